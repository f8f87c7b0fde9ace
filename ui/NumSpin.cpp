/*
 * Draws two auto-repeating arrow buttons that step the number held as text in a QLineEdit buddy.
 * The spin keeps no value of its own: GetPos parses the buddy each time, and SetPos rewrites it
 * with m_places decimals and emits PosChanged. SetBuddy must come before SetBuddyTakesInput, which
 * installs an event filter on the buddy for arrow keys, Page keys and the wheel, and ends typed
 * entries through EndTypedEntry. m_lastGood holds the number a bad typed text falls back to.
 */
#include "NumSpin.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace k900 {

CNumSpin::CNumSpin(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // Holding a button repeats its clicks; NoFocus keeps the focus in the buddy.
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, &CNumSpin::StepUp);
    connect(m_down, &QToolButton::clicked, this, &CNumSpin::StepDown);
    setFixedSize(16, 22);
}

void CNumSpin::SetRangeAndDelta(double low, double high, double delta)
{
    m_low = std::min(low, high);
    m_high = std::max(low, high);
    // A delta of zero or below would never move, so it becomes 1.
    m_delta = delta > 0 ? delta : 1;
}

void CNumSpin::SetBuddyTakesInput(bool on)
{
    // Without a buddy nothing happens, and repeating the current state installs no second filter
    // or connection.
    if (!m_buddy || m_buddyInput == on) return;
    m_buddyInput = on;
    if (on) {
        m_buddy->installEventFilter(this);
        connect(m_buddy, &QLineEdit::editingFinished, this, &CNumSpin::EndTypedEntry);
    } else {
        m_buddy->removeEventFilter(this);
        disconnect(m_buddy, &QLineEdit::editingFinished, this, &CNumSpin::EndTypedEntry);
    }
}

void CNumSpin::EndTypedEntry()
{
    // Only what was typed: a number put there by the program stays as it is.
    if (!m_buddy || !isEnabled() || m_buddy->isReadOnly() || !m_buddy->isModified()) return;
    m_buddy->setModified(false);
    bool ok = false;
    const double typed = m_buddy->text().toDouble(&ok);
    // Typed text is brought into range, e.g. 150 in 0..100 gives 100, and a text that is not a
    // number goes back to m_lastGood.
    const double value = ok ? std::clamp(typed, m_low, m_high) : m_lastGood;
    // The text is rewritten only when it differs from the formatted number, e.g. "7" with one
    // place becomes "7.0"; PosChanged comes only then.
    if (m_buddy->text() != QString::number(value, 'f', m_places)) SetPos(value);
    m_lastGood = value;
}

bool CNumSpin::eventFilter(QObject* watched, QEvent* event)
{
    // Only the events below: others come while the buddy is being destroyed.
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::KeyPress && type != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    if (watched != m_buddy || !isEnabled() || m_buddy->isReadOnly()) return QWidget::eventFilter(watched, event);
    switch (type) {
    case QEvent::FocusIn: {
        bool ok = false;
        const double value = m_buddy->text().toDouble(&ok);
        m_lastGood = ok ? value : m_low;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_PageUp || key == Qt::Key_Down || key == Qt::Key_PageDown) {
            EndTypedEntry();
            // The typed entry is ended first so the step starts from its clamped value.
            Step(key == Qt::Key_Up || key == Qt::Key_PageUp ? +1 : -1);
            m_lastGood = GetPos();
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        EndTypedEntry();
        // The buddy's wheel is handled as the spin's own, and consumed so the edit does nothing
        // more with it.
        wheelEvent(static_cast<QWheelEvent*>(event));
        m_lastGood = GetPos();
        return true;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void CNumSpin::SetPos(double value)
{
    if (!m_buddy) return;
    m_buddy->setText(QString::number(value, 'f', m_places));
    emit PosChanged(value);
}

double CNumSpin::GetPos() const
{
    bool ok = false;
    const double value = m_buddy ? m_buddy->text().toDouble(&ok) : 0;
    return ok ? value : m_low;
}

void CNumSpin::Step(int direction)
{
    if (!isEnabled()) return;
    SetPos(std::clamp(GetPos() + direction * m_delta, m_low, m_high));
}

void CNumSpin::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0) StepUp();
    else if (event->angleDelta().y() < 0) StepDown();
    event->accept();
}

}  // namespace k900
