#include "ReportValues.h"

#include "image/RadioImage.h"
#include "pages/signaling/FiveToneCodes.h"
#include "pages/signaling/TwoToneCodes.h"

namespace k900 {

namespace {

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

// A global channel number (1-based, 0 = none) as group and channel numbers.
void GroupAndChannel(const CRadioImage& image, int global, int& group, int& channel)
{
    group = channel = 0;
    int before = 0;
    for (int g = 1; global > 0 && g <= kGroupCount; ++g) {
        const int capacity = image.GroupCapacity(g);
        if (global <= before + capacity) {
            group = g;
            channel = global - before;
            return;
        }
        before += capacity;
    }
}

constexpr int kEmergencyChannelByte = 29;
constexpr int kPriorityChannelByte = 49;

}  // namespace

void FillReportValuesFromImage(const CRadioImage& image, ReportInputs& in)
{
    GroupAndChannel(image, image.ReadByte(kPriorityChannelByte), in.priorityGroup, in.priorityChannel);
    GroupAndChannel(image, image.ReadByte(kEmergencyChannelByte), in.emergencyGroup, in.emergencyChannel);
    for (int k = 0; k < kTwoToneTxCount; ++k) in.twoToneTx[k] = ToReportRow(ReadTwoToneTx(image, k));
    for (int k = 0; k < kTwoToneRxCount; ++k) in.twoToneRx[k] = ToReportRow(ReadTwoToneRx(image, k));

    const FiveToneSettings fiveTone = ReadFiveToneSettings(image);
    in.fiveToneSelcall = fiveTone.selcall;
    in.fiveToneLedBlink = fiveTone.action.led;
    in.fiveToneIconBlink = fiveTone.action.icon;
    in.fiveToneAlertTone = fiveTone.action.alert;
    in.fiveToneSquelch = fiveTone.action.codeSquelch;
    for (int k = 0; k < kFiveToneTxCount; ++k) in.fiveToneTx[k] = ToReportRow(ReadFiveToneCode(image, false, k));
    for (int k = 0; k < kFiveToneRxCount; ++k) in.fiveToneRx[k] = ToReportRow(ReadFiveToneCode(image, true, k));
}

}  // namespace k900
