/*
 * Copies the page values of the report out of the image. The priority and emergency channels are
 * stored as one global number each, and the file splits that number into a group and a channel.
 * The key function names are indexed by their code. Each 2-tone and 5-tone code is turned into a
 * report row, whose flag columns are taken from the code's flags array in one fixed order. The
 * 5-tone selcall and its four action switches come from a single settings read.
 */
#include "ReportValues.h"

#include "image/KeySettings.h"
#include "image/ChannelRef.h"
#include "image/RadioImage.h"
#include "image/SettingFields.h"
#include "image/FiveToneCodes.h"
#include "image/TwoToneCodes.h"

namespace k900 {

namespace {

// The row's flag fields are read from code.flags in the order LED, icon, alert, stun, revive.
TwoToneReportRow ToReportRow(const TwoToneCode& code)
{
    return {code.freq1,         code.freq2,         code.dur1,          code.dur2,
            code.gap,           code.text,          code.tolerance,     code.flags[kFlagLed],
            code.flags[kFlagIcon], code.flags[kFlagAlert], code.flags[kFlagStun], code.flags[kFlagRevive]};
}

FiveToneReportRow ToReportRow(const FiveToneCode& code)
{
    return {code.code, code.text, code.editable, code.flags[kFlagLed], code.flags[kFlagIcon], code.flags[kFlagAlert],
            code.flags[kFlagStun], code.flags[kFlagRevive]};
}

// Reads the setting's stored value as a global channel number and splits it with ChannelOfGlobal
// into the group and the channel that the report prints.
void SetChannel(const CRadioImage& image, const char* setting, int& group, int& channel)
{
    const ChannelRef ref = ChannelOfGlobal(image, ReadSettingField(image, setting));
    group = ref.group;
    channel = ref.channel;
}

}  // namespace

void FillReportValuesFromImage(const CRadioImage& image, ReportInputs& in)
{
    SetChannel(image, "option1.priority_channel", in.priorityGroup, in.priorityChannel);
    SetChannel(image, "option1.emergency_channel", in.emergencyGroup, in.emergencyChannel);
    // Each name goes under its function's code, so a later table entry with the same code replaces
    // an earlier one.
    for (const KeyFunction& f : kKeyFunctions) in.keyFunctionNames[f.code] = f.name;
    // Slot k of each list comes from the image's code k, so the report rows keep the image's
    // order.
    for (int k = 0; k < kTwoToneTxCount; ++k) in.twoToneTx[k] = ToReportRow(ReadTwoToneTx(image, k));
    for (int k = 0; k < kTwoToneRxCount; ++k) in.twoToneRx[k] = ToReportRow(ReadTwoToneRx(image, k));

    const FiveToneSettings fiveTone = ReadFiveToneSettings(image);
    in.fiveToneSelcall = fiveTone.selcall;
    in.fiveToneLedBlink = fiveTone.action.led;
    in.fiveToneIconBlink = fiveTone.action.icon;
    in.fiveToneAlertTone = fiveTone.action.alert;
    in.fiveToneSquelch = fiveTone.action.codeSquelch;
    // The boolean picks the list: false fills the TX rows here, true fills the RX rows below.
    for (int k = 0; k < kFiveToneTxCount; ++k) in.fiveToneTx[k] = ToReportRow(ReadFiveToneCode(image, false, k));
    for (int k = 0; k < kFiveToneRxCount; ++k) in.fiveToneRx[k] = ToReportRow(ReadFiveToneCode(image, true, k));
}

}  // namespace k900
