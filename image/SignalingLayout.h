// Where the selective-call settings sit in the image: the DTMF block
// (6711..7111), the 2-tone block (7112..7319, byte 89 bit 7 and the RX
// single-tone flags at 8240), the 5-tone block (7320..7844, 7909 and 8578)
// and the user 5-tone format (7845..7908, 8577), with the limits of their
// values. The pages, the report and the settings catalogue all read them here.
#pragma once

#include <cstdint>

namespace k900 {

// --- DTMF --------------------------------------------------------------------

constexpr int kDtmfFlags = 6711;        // bit 0 Side Tone, 1 Transponder, 2 Selcall; 3..7 Channel Scan No
constexpr int kDtmfSelcallAction = 6712;
constexpr int kDtmfTimes = 6713;        // 7 list indexes: First Tone Delay, First Tone Time, TX Hold, Mark,
                                        // Space, Auto Reset, Remind
constexpr int kDtmfTxCodes = 6720;
constexpr int kDtmfTxEntrySize = 24;
constexpr int kDtmfRxCodes = 6912;
constexpr int kDtmfRxEntrySize = 25;
constexpr int kDtmfCodeCount = 8;       // in each list
constexpr int kDtmfCodeWidth = 16;      // digits, one a byte
constexpr int kDtmfTextOffset = 16;     // in an entry
constexpr int kDtmfTextWidth = 8;
constexpr int kDtmfActionsOffset = 24;  // RX entries only

// --- 2-tone ------------------------------------------------------------------

constexpr int kTwoToneSquelchByte = 89;   // bit 7
constexpr std::uint8_t kTwoToneSquelchBit = 0x80;
constexpr int kTwoToneFirstToneDelay = 7112;
constexpr int kTwoToneAutoReset = 7113;
constexpr int kTwoToneRemind = 7114;
constexpr int kTwoToneTxCodes = 7115;
constexpr int kTwoToneTxEntrySize = 17;
constexpr int kTwoToneTxCount = 8;
constexpr int kTwoToneRxCodes = 7251;
constexpr int kTwoToneRxEntrySize = 23;
constexpr int kTwoToneRxCount = 3;        // "S", "G", "I"
constexpr int kTwoToneSingleFlags = 8240; // bit 2 "S", bit 1 "G", bit 0 "I"
constexpr int kTwoToneTextWidth = 8;
constexpr int kTwoToneFrequencyDigits = 6;  // packed in 3 bytes

// Offsets in a TX entry.
constexpr int kTwoTxFreq1 = 0;
constexpr int kTwoTxFreq2 = 3;
constexpr int kTwoTxDur1 = 6;
constexpr int kTwoTxDur2 = 7;
constexpr int kTwoTxGap = 8;
constexpr int kTwoTxText = 9;
// Offsets in an RX entry: each frequency has its tone period beside it.
constexpr int kTwoRxFreq1 = 0;
constexpr int kTwoRxPeriod1 = 3;
constexpr int kTwoRxFreq2 = 5;
constexpr int kTwoRxPeriod2 = 8;
constexpr int kTwoRxDur1 = 10;
constexpr int kTwoRxDur2 = 11;
constexpr int kTwoRxGap = 12;
constexpr int kTwoRxTolerance = 13;
constexpr int kTwoRxText = 14;
constexpr int kTwoRxActions = 22;

constexpr double kTwoToneMinHz = 288.5;
constexpr double kTwoToneMaxHz = 3106.0;

// --- 5-tone ------------------------------------------------------------------

constexpr int kFiveToneFlags = 7320;         // bit 0 Selcall, bit 1 Code List Display Type "Text"
constexpr int kFiveToneSelcallAction = 7321;
constexpr int kFiveToneFirstToneDelay = 7322;
constexpr int kFiveToneAutoReset = 7323;
constexpr int kFiveToneRemind = 7324;
constexpr int kFiveToneTxCodes = 7325;
constexpr int kFiveToneTxCount = 16;
constexpr int kFiveToneRxCodes = 7533;
constexpr int kFiveToneRxCount = 24;
constexpr int kFiveToneEntrySize = 13;
constexpr int kFiveToneTextOffset = 4;
constexpr int kFiveToneLastByte = 12;        // TX: editable-digit mask, RX: actions
constexpr int kFiveToneAutoOpen = 7909;
constexpr int kFiveToneFirstToneTime = 8578;
constexpr int kFiveToneCodeDigits = 8;       // packed two a byte
constexpr int kFiveToneTextWidth = 8;

// --- the user 5-tone format ------------------------------------------------------

constexpr int kFiveToneDigitCount = 15;     // tones "0".."9", "A".."E"
constexpr int kUserToneFrequencies = 7845;  // 15 x 2 bytes, whole hertz as 4 BCD digits
constexpr int kUserTonePeriods = 7875;      // 15 x 2 bytes, big-endian
constexpr int kUserTonePeriodHigh = 7905;   // Tone Period (ms) = 7905 x 256 + 8577
constexpr int kUserTonePeriodLow = 8577;
constexpr int kUserBetweenSeqLow = 7906;    // Between Seq (ms) = 7908 x 256 + 7906
constexpr int kUserTolerance = 7907;        // index into the tolerance list
constexpr int kUserBetweenSeqHigh = 7908;

constexpr int kUserToneMinHz = 300;
constexpr int kUserToneMaxHz = 3000;
constexpr int kMaxTonePeriodMs = 1000;
constexpr int kMaxBetweenSeqMs = 300;

}  // namespace k900
