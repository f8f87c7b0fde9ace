// The "Selcall Action" box of the DTMF and 5-Tone pages: LED Blinking, ICON
// Blinking, Alert Tone and the hidden Code Squelch list. With the Signaling
// Operation "ANI" the lists are disabled; their values stay and are saved.
#pragma once

#include "image/DtmfCodes.h"

#include <QGroupBox>

class QComboBox;

namespace k900 {

class CSelcallActionGroup : public QGroupBox {
    Q_OBJECT
public:
    CSelcallActionGroup(const QString& title, const QString& squelchLabel, QWidget* parent);

    SelcallAction Value() const;
    void SetValue(const SelcallAction& action);
    // Enabled for "Selcall", disabled for "ANI".
    void FollowSignalingOperation(bool selcall);

    QComboBox* Led() const { return m_led; }
    QComboBox* Icon() const { return m_icon; }
    QComboBox* Alert() const { return m_alert; }
    QComboBox* CodeSquelch() const { return m_squelch; }

private:
    QComboBox* m_led = nullptr;
    QComboBox* m_icon = nullptr;
    QComboBox* m_alert = nullptr;
    QComboBox* m_squelch = nullptr;
};

}  // namespace k900
