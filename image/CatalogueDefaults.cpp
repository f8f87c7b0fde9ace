#include "CatalogueDefaults.h"

#include "ChannelFields.h"
#include "RadioImage.h"
#include "SignalingLayout.h"
#include "SystemOptions.h"
#include "ToneTables.h"

#include <cstdint>

namespace k900 {

namespace {

constexpr std::uint8_t kEmpty = 0xFF;  // an empty digit, in codes and IDs

void Fill(CRadioImage& image, int offset, int count)
{
    for (int i = 0; i < count; ++i) image.WriteByte(offset + i, kEmpty);
}

// Empty codes: the first `count` entries of a list, each `width` bytes.
void FillCodes(CRadioImage& image, int first, int entrySize, int count, int width)
{
    for (int n = 0; n < count; ++n) Fill(image, first + entrySize * n, width);
}

// The user 5-tone table of a new image: tone frequencies in hertz.
constexpr int kDefaultUserFiveTones[kFiveToneDigitCount] = {2400, 1060, 1160, 1270, 1400, 1530, 1670, 1830,
                                                            2000, 2200, 2800, 810,  970,  885,  2600};
constexpr int kDefaultTonePeriodLow = 70;       // Tone Period 70 ms
constexpr int kDefaultBetweenSeqLow = 140;      // Between Seq 140 ms
constexpr int kDefaultToleranceIndex = 8;       // 4.5 %

// The 30 user CTCSS tones of a new image, in tenths of a hertz.
constexpr int kDefaultUserCtcss[kUserToneSlots] = {300,  350,  380,  400,  420,  444,  475,  492,  500,  512,
                                                   530,  549,  568,  588,  607,  615,  625,  635,  647,  690,
                                                   710,  1492, 1535, 1655, 1980, 2027, 2520, 2570, 2693, 777};

// The 30 user DCS codes of a new image, written as their octal digits.
constexpr int kDefaultUserDcs[kUserToneSlots] = {010,  015,  020,  030,  037,  057,  067,  077,  0147, 0176,
                                                 0216, 0270, 0370, 0376, 0470, 0475, 0534, 0614, 0644, 0655,
                                                 0666, 0710, 0715, 0725, 0737, 0747, 0760, 0766, 0770, 0776};

}  // namespace

void WriteNewConfigurationDefaults(CRadioImage& image)
{
    Fill(image, kEmergencyIdDigits, 16);
    Fill(image, kLoneWorkerIdDigits, 16);
    Fill(image, kPttIdDigits, 16);
    for (int n = 0; n < kChannelSlots; ++n) ClearChannelIdOfSlot(image, n);

    FillCodes(image, kDtmfTxCodes, kDtmfTxEntrySize, kDtmfCodeCount, kDtmfCodeWidth);
    FillCodes(image, kDtmfRxCodes, kDtmfRxEntrySize, kDtmfCodeCount, kDtmfCodeWidth);
    FillCodes(image, kTwoToneTxCodes, kTwoToneTxEntrySize, kTwoToneTxCount, kTwoToneFrequencyDigits / 2);
    FillCodes(image, kTwoToneRxCodes, kTwoToneRxEntrySize, kTwoToneRxCount, kTwoToneFrequencyDigits / 2);
    FillCodes(image, kFiveToneTxCodes, kFiveToneEntrySize, kFiveToneTxCount, kFiveToneCodeDigits / 2);
    // Only the first eight RX codes start empty; the rest start as zeros,
    // as every new configuration has always had them.
    FillCodes(image, kFiveToneRxCodes, kFiveToneEntrySize, 8, kFiveToneCodeDigits / 2);

    image.WriteByte(kUserTonePeriodLow, kDefaultTonePeriodLow);
    image.WriteByte(kUserBetweenSeqLow, kDefaultBetweenSeqLow);
    image.WriteByte(kUserTolerance, kDefaultToleranceIndex);
    for (int n = 0; n < kFiveToneDigitCount; ++n) {
        image.WriteWord(kUserToneFrequencies + 2 * n, BinaryToBcd(kDefaultUserFiveTones[n]));
        image.WriteWord(kUserTonePeriods + 2 * n, TonePeriod(kDefaultUserFiveTones[n]));
    }
    for (int slot = 1; slot <= kUserToneSlots; ++slot) {
        WriteUserCtcss(image, slot, kDefaultUserCtcss[slot - 1]);
        WriteUserDcs(image, slot, kDefaultUserDcs[slot - 1]);
    }
}

}  // namespace k900
