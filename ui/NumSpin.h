// A spin button that steps the number in its buddy edit: a floating-point
// range, a step and a number of decimal places. A step beyond a bound gives
// the bound; a text that is not a number steps from the lower bound.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace k900 {

class CNumSpin : public QWidget {
    Q_OBJECT
public:
    explicit CNumSpin(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    // The buddy takes input too: a number typed (brought into the range when
    // the entry ends, the last number kept for a text that is none), Up and
    // Down, Page Up and Page Down, and the wheel step as the arrows do.
    void SetBuddyTakesInput(bool on);
    // Ends a number being typed into the buddy as leaving it would; nothing
    // when nothing was typed.
    void EndTypedEntry();
    QLineEdit* Buddy() const { return m_buddy; }
    void SetRangeAndDelta(double low, double high, double delta);
    double Low() const { return m_low; }
    double High() const { return m_high; }
    void SetDecimalPlaces(int places) { m_places = places; }

    void SetPos(double value);
    double GetPos() const;
    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

signals:
    void PosChanged(double value);

protected:
    void wheelEvent(class QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int direction);

    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    double m_low = 0;
    double m_high = 100;
    double m_delta = 1;
    int m_places = 0;
    bool m_buddyInput = false;
    double m_lastGood = 0;
};

}  // namespace k900
