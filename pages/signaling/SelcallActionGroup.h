// The "Selcall Action" box of the DTMF and 5-Tone pages: LED Blinking, ICON
// Blinking, Alert Tone and the hidden Code Squelch list. With the Signaling
// Operation "ANI" the lists are disabled; their values stay and are saved.
#pragma once

#include "pages/SettingBinding.h"

#include <QGroupBox>

#include <string>
#include <vector>

class QComboBox;

namespace k900 {

class CSelcallActionGroup : public QGroupBox {
    Q_OBJECT
public:
    // Control numbers of the four lists, the same on both pages.
    enum { IDC_CODE_SQUELCH = 1101, IDC_LED_BLINKING, IDC_ICON_BLINKING, IDC_ALERT_TONE };

    CSelcallActionGroup(const QString& title, const QString& squelchLabel, QWidget* parent);

    // The lists bound to the action settings of a page ("dtmf", "five_tone").
    // The action byte holds these four alone: the save clears its other bits.
    static std::vector<SettingBinding> Bindings(const std::string& page);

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
