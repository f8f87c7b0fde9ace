// The setting-by-setting comparison of two configurations.
#include "ConfigText.h"

#include "RadioImage.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>

namespace k900 {

namespace {

// Bytes first..last inclusive, as space-separated hex, each ANDed with its mask so that only the
// unowned bits show: 0xA5 under mask 0x0F prints "05". Without a mask, whole bytes print.
std::string HexBytes(const CRadioImage& image, int first, int last, const std::array<std::uint8_t, kImageSize>* mask)
{
    std::string out;
    char buf[4];
    for (int i = first; i <= last; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", image.ReadByte(i) & (mask ? (*mask)[i] : 0xFF));
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

// What one side says: its settings in catalogue order with their texts, and
// the bits that some setting or derived value accounts for.
struct Side {
    // Keeps catalogue order for the output; index maps each name to its place in values.
    std::vector<std::pair<std::string, std::string>> values;
    std::map<std::string, std::size_t> index;
    // Per byte, the OR of the bit masks of every present setting, including those the area filter
    // leaves out, so their bits are never reported as unowned.
    std::array<std::uint8_t, kImageSize> covered{};
};

Side Describe(const CRadioImage& image, const CompareFilter& filter)
{
    Side side;
    SettingReader reader(image);
    for (const Setting& s : SettingsOf(image)) {
        if (!IsPresent(s, image)) continue;
        for (const OwnedBits& b : s.owned) side.covered[b.offset] |= b.mask;
        if (!filter.areas.empty() && !filter.areas.count(s.area)) continue;
        const std::optional<std::string> text = reader.ValueOf(s);
        side.index[s.name] = side.values.size();
        // Where the reader gives no text, the setting's owned bytes stand in, so a raw change
        // still shows.
        side.values.emplace_back(s.name, text ? *text : OwnedBytesText(s, image));
    }
    for (const DerivedBytes& d : Derived())
        if (DerivedHolds(d, image))
            for (const OwnedBits& b : d.owned) side.covered[b.offset] |= b.mask;
    return side;
}

// Which area each byte lies in, for unowned bytes when the comparison is
// limited to areas: the channel records and the group table by their place,
// other bytes by the settings that own bits of them or, for a byte no
// setting touches, of the nearest byte one owns.
std::array<std::optional<SettingArea>, kImageSize> AreaOfBytes(const CRadioImage& before, const CRadioImage& after)
{
    // Each offset takes the area of the first setting that owns bits of it, reading the before
    // image first.
    std::array<std::optional<SettingArea>, kImageSize> owner{};
    for (const CRadioImage* image : {&before, &after})
        for (const Setting& s : SettingsOf(*image))
            for (const OwnedBits& b : s.owned)
                if (!owner[b.offset]) owner[b.offset] = s.area;
    std::array<std::optional<SettingArea>, kImageSize> area{};
    for (int i = 0; i < kImageSize; ++i) {
        if (i >= kChannelArea && i <= kChannelAreaEnd) area[i] = SettingArea::Channels;
        else if (i >= kGroupTable && i < kChannelArea) area[i] = SettingArea::Groups;
        else area[i] = owner[i];
        // Searches outward, preferring the lower byte at equal distance; a byte with no owned byte
        // anywhere keeps no area and is dropped from an area-limited comparison.
        for (int d = 1; !area[i] && d < kImageSize; ++d) {
            if (i - d >= 0 && owner[i - d]) area[i] = owner[i - d];
            else if (i + d < kImageSize && owner[i + d]) area[i] = owner[i + d];
        }
    }
    return area;
}

}  // namespace

std::string DescribeDifference(const Difference& difference)
{
    return difference.name + ": " + difference.before + " -> " + difference.after;
}

std::vector<Difference> Compare(const CRadioImage& before, const CRadioImage& after, const CompareFilter& filter)
{
    const Side a = Describe(before, filter);
    const Side b = Describe(after, filter);
    std::vector<Difference> out;
    const std::string none = "(none)";
    // The before side's settings come first in catalogue order, marked "(none)" when the after
    // side lacks them; then come settings found only after.
    for (const auto& [name, text] : a.values) {
        const auto it = b.index.find(name);
        const std::string& other = it == b.index.end() ? none : b.values[it->second].second;
        if (other != text) out.push_back({name, text, other});
    }
    for (const auto& [name, text] : b.values)
        if (!a.index.count(name)) out.push_back({name, none, text});

    if (!filter.unownedBytes) return out;
    std::array<std::uint8_t, kImageSize> loose{};
    // A bit covered on either side is left out, so a setting present in one image only still hides
    // its bits.
    for (int i = 0; i < kImageSize; ++i) loose[i] = static_cast<std::uint8_t>(~(a.covered[i] | b.covered[i]));
    std::array<std::optional<SettingArea>, kImageSize> area{};
    if (!filter.areas.empty()) area = AreaOfBytes(before, after);
    // A byte counts when its unowned bits differ, the offset filter (if any) accepts it, and,
    // under an area filter, it lies in a chosen area.
    const auto differs = [&](int at) {
        return ((before.ReadByte(at) ^ after.ReadByte(at)) & loose[at]) != 0 &&
               (!filter.unownedOffset || filter.unownedOffset(at)) &&
               (filter.areas.empty() || (area[at] && filter.areas.count(*area[at])));
    };
    // Consecutive differing bytes are merged into one entry: 100..102 gives "unowned[100..102]", a
    // lone byte gives "unowned[100]".
    for (int i = 0; i < kImageSize;) {
        if (!differs(i)) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < kImageSize && differs(last + 1)) ++last;
        const std::string name = "unowned[" + std::to_string(i) + (last > i ? ".." + std::to_string(last) : "") + "]";
        out.push_back({name, HexBytes(before, i, last, &loose), HexBytes(after, i, last, &loose)});
        i = last + 1;
    }
    return out;
}

}  // namespace k900
