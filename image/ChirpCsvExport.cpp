// The channels in CHIRP's layout: one row per programmed channel.
#include "ChirpCsv.h"

#include "ChirpTone.h"
#include "CsvText.h"
#include "Settings.h"

#include <cstdio>
#include <map>
#include <optional>

namespace k900 {

namespace {

// CHIRP's cells for a value it does not use.
const char* kUnusedTone = "88.5";
const char* kUnusedCode = "023";

// Hz of a catalogue frequency text ("146.52000").
long long HzOf(const std::string& text)
{
    // Reads up to six decimals, padding the fraction: "146.52000" gives 146520000 Hz. The caller
    // skips an empty TX text.
    const auto dot = text.find('.');
    long long hz = std::stoll(text.substr(0, dot)) * 1000000;
    if (dot != std::string::npos) hz += std::stoll((text.substr(dot + 1) + "000000").substr(0, 6));
    return hz;
}

// Six decimals: an offset of 600000 Hz gives "0.600000".
std::string MHz(long long hz)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%06lld", hz / 1000000, hz % 1000000);
    return buf;
}

// Pads to three digits: 23 gives "023".
std::string Code(int code)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", code);
    return buf;
}

// The tone columns of a channel: Tone, rToneFreq, cToneFreq, DtcsCode,
// DtcsPolarity, RxDtcsCode, CrossMode, by CHIRP's rules for its tone modes.
struct ToneCells {
    // An empty mode is no tone. The other defaults are the placeholders written for columns the
    // mode leaves unused.
    std::string mode;
    std::string rTone = kUnusedTone;
    std::string cTone = kUnusedTone;
    std::string dtcs = kUnusedCode;
    std::string polarity = "NN";
    std::string rxDtcs = kUnusedCode;
    std::string cross = "Tone->Tone";
};

// The polarity is set in every case, then the first mode that fits is chosen: none, Tone, TSQL
// with equal tones, DTCS with equal codes, else Cross. Tones of 100.0 and 123.0 give "Tone->Tone",
// and a receive tone alone gives "->Tone".
ToneCells ToneCellsOf(const ChirpTone& tx, const ChirpTone& rx)
{
    ToneCells cells;
    cells.polarity = std::string(tx.kind == ChirpTone::Dcs && tx.inverted ? "R" : "N") +
                     (rx.kind == ChirpTone::Dcs && rx.inverted ? "R" : "N");
    if (tx.kind == ChirpTone::None && rx.kind == ChirpTone::None) return cells;
    if (tx.kind == ChirpTone::Ctcss && rx.kind == ChirpTone::None) {
        cells.mode = "Tone";
        cells.rTone = ChirpToneHz(tx.tenths);
        return cells;
    }
    if (tx.kind == ChirpTone::Ctcss && rx.kind == ChirpTone::Ctcss && tx.tenths == rx.tenths) {
        cells.mode = "TSQL";
        cells.rTone = cells.cTone = ChirpToneHz(tx.tenths);
        return cells;
    }
    if (tx.kind == ChirpTone::Dcs && rx.kind == ChirpTone::Dcs && tx.code == rx.code) {
        cells.mode = "DTCS";
        cells.dtcs = cells.rxDtcs = Code(tx.code);
        return cells;
    }
    const auto side = [](ChirpTone::Kind kind) {
        return kind == ChirpTone::Ctcss ? "Tone" : kind == ChirpTone::Dcs ? "DTCS" : "";
    };
    cells.mode = "Cross";
    cells.cross = std::string(side(tx.kind)) + "->" + side(rx.kind);
    if (tx.kind == ChirpTone::Ctcss) cells.rTone = ChirpToneHz(tx.tenths);
    if (tx.kind == ChirpTone::Dcs) cells.dtcs = Code(tx.code);
    if (rx.kind == ChirpTone::Ctcss) cells.cTone = ChirpToneHz(rx.tenths);
    if (rx.kind == ChirpTone::Dcs) cells.rxDtcs = Code(rx.code);
    return cells;
}

// CHIRP's tuning step in kHz: the most usual step the frequency lies on.
std::string StepText(long long hz)
{
    // Tries 5, then 6.25, then 2.5 kHz: 146520000 Hz gives "5.00" and 446006250 Hz gives "6.25".
    // Anything else is given 3.125 without a check.
    for (const auto& [stepHz, text] : {std::pair<long long, const char*>{5000, "5.00"}, {6250, "6.25"}, {2500, "2.50"}})
        if (hz % stepHz == 0) return text;
    return "3.125";
}

std::string PowerName(const std::string& level)
{
    // Any level other than H or M is written as Low.
    return level == "H" ? "High" : level == "M" ? "Mid" : "Low";
}

}  // namespace

std::string ExportChirpCsv(const CRadioImage& image, std::vector<CsvProblem>* unshown)
{
    std::string out;
    for (const std::string& column : ChirpCsvColumns()) out += column + ",";
    out.back() = '\n';

    const std::vector<Setting> settings = SettingsOf(image, SettingArea::Channels);
    SettingReader reader(image);
    int location = 0;
    for (std::size_t i = 0; i < settings.size();) {
        // Settings that share the first one's name up to its last dot form one channel; end stops
        // at the first setting outside it.
        const std::string prefix = settings[i].name.substr(0, settings[i].name.rfind('.') + 1);
        std::size_t end = i;
        while (end < settings.size() && settings[end].name.compare(0, prefix.size(), prefix) == 0) ++end;
        if (!IsPresent(settings[i], image)) {
            i = end;
            continue;
        }
        const std::vector<PathStep> steps = SplitName(settings[i].name);
        // The indices of the name's second and fourth steps, plus one, label the channel in
        // messages.
        const std::string channel = std::to_string(steps[1].index + 1) + "/" + std::to_string(steps[3].index + 1);
        std::map<std::string, std::string> values;
        std::string unreadable;
        for (; i < end; ++i) {
            const std::optional<std::string> value = reader.ValueOf(settings[i]);
            // Values are keyed by the name past the prefix, such as "rx". Only the first
            // unreadable setting's label is reported.
            if (value) values[settings[i].name.substr(prefix.size())] = *value;
            else if (unreadable.empty()) unreadable = settings[i].label;
        }
        // A missing key also leaves the channel out, which keeps the reads of values below to
        // values that were read.
        for (const char* key : {"rx", "tx", "rx_tone", "tx_tone", "space", "power", "sl", "name"})
            if (!values.count(key) && unreadable.empty()) unreadable = key;
        if (!unreadable.empty()) {
            if (unshown)
                unshown->push_back({0, {}, "channel " + channel + " is left out: its " + unreadable +
                                               " holds bytes that no value of the Channel tab shows"});
            continue;
        }

        const long long rx = HzOf(values["rx"]);
        std::string duplex;
        long long offset = 0;
        // An empty TX is written as duplex "off". An equal TX gives no duplex and offset 0; split
        // is never written. TX 146.34 on RX 146.94 gives "-" and "0.600000".
        if (values["tx"].empty()) {
            duplex = "off";
        } else if (const long long tx = HzOf(values["tx"]); tx != rx) {
            duplex = tx > rx ? "+" : "-";
            offset = tx > rx ? tx - rx : rx - tx;
        }
        const ChirpTone txTone = ChirpToneOf(image, values["tx_tone"]);
        const ChirpTone rxTone = ChirpToneOf(image, values["rx_tone"]);
        // A CTCSS side with no positive tone has nothing CHIRP can write, so the channel is left
        // out.
        if ((txTone.kind == ChirpTone::Ctcss && txTone.tenths <= 0) ||
            (rxTone.kind == ChirpTone::Ctcss && rxTone.tenths <= 0)) {
            if (unshown)
                unshown->push_back({0, {}, "channel " + channel + " is left out: its user tone slot holds no tone"});
            continue;
        }
        const ToneCells tones = ToneCellsOf(txTone, rxTone);
        // Location counts only the channels written, so a left-out channel takes no number.
        const std::string cells[] = {std::to_string(++location),
                                     values["name"],
                                     MHz(rx),
                                     duplex,
                                     MHz(offset),
                                     tones.mode,
                                     tones.rTone,
                                     tones.cTone,
                                     tones.dtcs,
                                     tones.polarity,
                                     tones.rxDtcs,
                                     tones.cross,
                                     values["space"] == "N" ? "NFM" : "FM",
                                     StepText(rx),
                                     values["sl"] == "OFF" ? "S" : "",
                                     PowerName(values["power"]),
                                     "",
                                     "",
                                     "",
                                     "",
                                     ""};
        // Only the name is the user's text, which a spreadsheet could take for
        // a formula; the other cells are numbers and CHIRP's own words ("+",
        // "-"), written bare as CHIRP writes and reads them.
        for (const std::string& cell : cells) out += (&cell == &cells[1] ? CsvField(cell) : cell) + ",";
        // Turns the row's trailing comma into its line end.
        out.back() = '\n';
    }
    return out;
}

}  // namespace k900
