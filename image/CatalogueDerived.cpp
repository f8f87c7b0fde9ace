// The values that follow from other settings, in the catalogue: their bits
// and how they are computed.
#include "ChannelArea.h"
#include "RadioImage.h"
#include "Settings.h"
#include "SystemOptions.h"

#include <string>

namespace k900 {

namespace {

std::vector<DerivedBytes> MakeDerived()
{
    std::vector<DerivedBytes> out;
    for (int g = 1; g <= kGroupCount; ++g) {
        out.push_back({{{CRadioImage::GroupEntryOffset(g) + 1, 0xFF}},
                       [g](CRadioImage& image) {
                           int used = 0;
                           for (int c = 0; c < image.GroupCapacity(g); ++c) used += image.HoldsChannel(g - 1, c);
                           image.SetGroupUsed(g, used);
                       },
                       "groups[" + std::to_string(g - 1) + "].used"});
    }
    // A start logo is present.
    out.push_back({{{kOptionByte2, kStartLogoBit}},
                   [](CRadioImage& image) {
                       image.SetFlag(kOptionByte2, kStartLogoBit,
                                     !image.ReadText(kStartLogoText, kStartLogoWidth).empty());
                   },
                   "start_logo_present"});
    // More than one group has slots: the radio reads it.
    out.push_back({{{kOptionByte2, kSeveralGroupsBit}}, [](CRadioImage& image) { UpdateSeveralGroupsFlag(image); },
                   "several_groups"});
    DerivedBytes copy;
    for (int i = 0; i < 40; ++i) copy.owned.push_back({kHeaderCopy + i, 0xFF});
    copy.compute = [](CRadioImage& image) { image.PrepareForWrite(); };
    copy.name = "header_copy";
    out.push_back(std::move(copy));
    return out;
}

}  // namespace

const std::vector<DerivedBytes>& Derived()
{
    static const std::vector<DerivedBytes> derived = MakeDerived();
    return derived;
}

// Two bits no row shows: whether a priority group is chosen (the Option1 page
// sets it with its choice) and whether more than one group has slots.
void SetPriorityGroupChosen(CRadioImage& image, bool chosen)
{
    image.SetFlag(kScanByte, kPriorityGroupChosenBit, chosen);
}

void SetSeveralGroups(CRadioImage& image, bool several)
{
    image.SetFlag(kOptionByte2, kSeveralGroupsBit, several);
}

void ComputeDerived(CRadioImage& image, const std::string& name)
{
    for (const DerivedBytes& d : Derived())
        if (d.name == name) d.compute(image);
}

}  // namespace k900
