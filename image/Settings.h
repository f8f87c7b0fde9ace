// The settings catalogue: every setting the program edits, with its stable
// name, the bits of the image it owns, its values in the words the pages show
// and the checks the pages make. The text formats, the comparison of two
// configurations and the pages' lists are built on it.
//
// A setting is a row of the catalogue: a name, a kind with its list or range,
// the bits it owns, and a reader and a writer of its value as text. The rows
// are made by the small factories of SettingKinds.h, so that a row reads like
// the page's control table. Bits that no setting owns are nobody's business
// here: the text formats carry them as they are.
#pragma once

#include "RadioImage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

enum class SettingArea { Header, Groups, Channels, Option1, Option2, Keys, Dtmf, TwoTone, FiveTone, UserTones };

// What a value looks like; Number is a whole number, every other kind a text.
enum class SettingKind { Choice, Number, Text, Digits, Frequency, Tone, Channel };

// Bits of one byte that a setting owns.
struct OwnedBits {
    int offset = 0;
    std::uint8_t mask = 0xFF;
};

struct Setting {
    // A path into the JSON export, which is also the name the comparison
    // shows: "option1.scan_speed", "groups[0].channels[2].rx".
    std::string name;
    std::string label;       // what the page calls it: "Scan Speed Time (s)"
    SettingArea area = SettingArea::Header;
    SettingKind kind = SettingKind::Choice;
    std::vector<std::string> choices;  // Choice: the list texts, in list order
    std::string domain;      // the values in words: "0..255", "136~174 MHz", "at most 8 characters"
    int low = 0;             // Number: the range
    int high = 0;
    std::vector<OwnedBits> owned;
    // Whether the setting exists in this image: a channel field only while
    // its slot holds a channel. Empty: always.
    std::function<bool(const CRadioImage&)> present;
    // The value as text; nothing when the bits hold no value the page shows.
    std::function<std::optional<std::string>(const CRadioImage&)> read;
    // Stores a value: an empty result, or the reason why the page would
    // refuse it (the image is then unchanged).
    std::function<std::string(CRadioImage&, const std::string&)> write;
    // The value a new configuration (for a channel field: a new channel) has;
    // empty when the new image's bytes are the default.
    std::function<std::string(const CRadioImage&)> fallback;
};

// The settings of an image: the header, the group table, the fields of every
// channel slot inside the groups, the options, the keys and the signaling, in
// the order in which they are written (a setting may depend on those before
// it: the band on the model, a channel on the group table).
std::vector<Setting> SettingsOf(const CRadioImage& image);

// The settings of one area only.
std::vector<Setting> SettingsOf(const CRadioImage& image, SettingArea area);

// The part of the catalogue a setting's name belongs to ("option1", "groups"
// for the group table, "channels" for the channel slots, ...), and that part
// alone: for finding a few settings by name without making the whole
// catalogue, most of which is the channel slots.
std::string SettingPartKey(const std::string& name);
std::vector<Setting> SettingsOfPart(const CRadioImage& image, const std::string& name);

// The settings of one channel slot (group and channel index 0-based), found
// by their key inside the slot ("rx", "power", "two_tone_group"): the rows
// the catalogue has for that slot, made for that slot alone, for the Channel
// tab and the report, which work a slot at a time. No rows for a slot beyond
// the 255 records.
class ChannelSlotSettings {
public:
    ChannelSlotSettings(const CRadioImage& image, int groupIndex, int channelIndex);
    const Setting* Find(const std::string& key) const;
    // Setting::read and Setting::write of the slot's row of that key: nothing,
    // or a reason, for a key the catalogue lacks.
    std::optional<std::string> Read(const CRadioImage& image, const std::string& key) const;
    std::string Write(CRadioImage& image, const std::string& key, const std::string& text) const;
    // Whether an OFF/ON setting reads ON.
    bool On(const CRadioImage& image, const std::string& key) const
    {
        return Read(image, key) == std::optional<std::string>("ON");
    }
    const std::vector<Setting>& Rows() const { return rows_; }

private:
    std::string prefix_;
    std::vector<Setting> rows_;
};

// Rows added to a part of the catalogue ("option2", ...) beside its own, for
// as long as this object lives: the catalogue's own parts are made the same
// way, so an added row is in every list, text format, comparison and page
// binding the part's own rows are in. An unknown part adds nothing.
using SettingRows = std::function<void(const CRadioImage& image, std::vector<Setting>& out)>;
class AddedSettingRows {
public:
    AddedSettingRows(const std::string& part, SettingRows rows);
    ~AddedSettingRows();
    AddedSettingRows(const AddedSettingRows&) = delete;
    AddedSettingRows& operator=(const AddedSettingRows&) = delete;

private:
    int id_ = 0;
};

// A setting's value as text (Setting::read), and storing one (Setting::write:
// empty, or the reason it is refused), found by name in its part of the
// catalogue. Nothing, or a reason, for a name the catalogue lacks.
std::optional<std::string> ReadSetting(const CRadioImage& image, const std::string& name);
std::string WriteSetting(CRadioImage& image, const std::string& name, const std::string& text);

// The value of a setting in an image when storing that text gives back
// exactly the bits the setting owns; nothing otherwise (a value no page can
// show, or one the page would store differently). This is what the text
// formats and the comparison use.
std::optional<std::string> ValueOf(const Setting& setting, const CRadioImage& image);

// ValueOf for many settings of one image, without copying the image for each.
class SettingReader {
public:
    explicit SettingReader(const CRadioImage& image);
    ~SettingReader();
    SettingReader(const SettingReader&) = delete;
    SettingReader& operator=(const SettingReader&) = delete;
    std::optional<std::string> ValueOf(const Setting& setting);

private:
    const CRadioImage& image_;
    CRadioImage* scratch_;
};

bool IsPresent(const Setting& setting, const CRadioImage& image);

// The list texts of a list setting as its page shows them, in a new
// configuration of the model: SettingChoices("option1.scan_speed"). Empty
// for a name that is no list setting. The pages and the report take their
// lists from here.
std::vector<std::string> SettingChoices(const std::string& name, int model = kQV30DB);
// One text of that list; empty when index is outside it.
std::string SettingChoice(const std::string& name, int index, int model = kQV30DB);

// The bits a setting owns as "bytes 0A FF": how a setting whose bytes hold no
// value a page can show is written out.
std::string OwnedBytesText(const Setting& setting, const CRadioImage& image);

// A new configuration of the model (0..5) as the program makes it: the new
// image with group 1, then every setting's default.
void MakeNewConfiguration(CRadioImage& image, int model);

// Values that follow from other settings and that the program recomputes:
// the programmed-channel counts of the groups, the start-logo bit and the
// copy of bytes 2..9 and 56..87 for the radio.
struct DerivedBytes {
    std::vector<OwnedBits> owned;
    std::function<void(CRadioImage&)> compute;
    std::string name;  // "start_logo_present", "groups[0].used", "header_copy"
};
const std::vector<DerivedBytes>& Derived();
// Computes the derived value of that name anew.
void ComputeDerived(CRadioImage& image, const std::string& name);
// Whether the image holds what the derived value would compute.
bool DerivedHolds(const DerivedBytes& derived, const CRadioImage& image);

// "groups[0].channels[2].rx" -> {"groups", 0, "channels", 2, "rx"} as path
// steps: a key, or an index into the array the key before it names.
struct PathStep {
    std::string key;   // empty for an index
    int index = -1;
};
std::vector<PathStep> SplitName(const std::string& name);

}  // namespace k900
