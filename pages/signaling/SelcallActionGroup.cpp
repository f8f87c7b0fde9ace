/*
 * Builds the Selcall Action box as a grid of OFF/ON lists with fixed control numbers, supplies the
 * matching setting lines for a page, and enables or disables the lists together.
 */
#include "SelcallActionGroup.h"

#include "SignalingPage.h"
#include "image/SignalingCodes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace k900 {

CSelcallActionGroup::CSelcallActionGroup(const QString& title, const QString& squelchLabel, QWidget* parent)
    : QGroupBox(title, parent)
{
    auto* form = new QGridLayout(this);
    // The code squelch setting is kept and saved but not offered.
    m_squelch = AddListRow(*form, 0, squelchLabel, OffOnList(), IDC_CODE_SQUELCH);
    // Column 0 of row 0 holds the squelch list's label, which is hidden along with the list so the
    // row shows nothing.
    m_squelch->hide();
    form->itemAtPosition(0, 0)->widget()->hide();
    m_led = AddListRow(*form, 1, QStringLiteral("LED Blinking"), OffOnList(), IDC_LED_BLINKING);
    m_icon = AddListRow(*form, 2, QStringLiteral("ICON Blinking"), OffOnList(), IDC_ICON_BLINKING);
    m_alert = AddListRow(*form, 3, QStringLiteral("Alert Tone"), OffOnList(), IDC_ALERT_TONE);
}

std::vector<SettingBinding> CSelcallActionGroup::Bindings(const std::string& page)
{
    return {
        {IDC_LED_BLINKING, page + ".led_blinking", true},
        {IDC_ICON_BLINKING, page + ".icon_blinking"},
        {IDC_ALERT_TONE, page + ".alert_tone"},
        {IDC_CODE_SQUELCH, page + ".code_squelch"},
    };
}

void CSelcallActionGroup::FollowSignalingOperation(bool selcall)
{
    // The hidden squelch list is switched too, so its enabled state matches the others.
    for (QComboBox* list : {m_led, m_icon, m_alert, m_squelch}) list->setEnabled(selcall);
}

}  // namespace k900
