/*
 * Answers the Option1 and memory-channel queries straight from the radio image: each reads a
 * stored setting field through the host's image, and the channel answers turn the stored global
 * channel number into a group and channel.
 */
#include "ImageOptionLinks.h"

#include "image/SettingFields.h"
#include "image/SystemOptions.h"

#include <string>

namespace k900 {

ChannelRef CImageOptionLinks::PriorityChannel() const
{
    return ChannelOfGlobal(m_host.Image(), ReadSettingField(m_host.Image(), "option1.priority_channel"));
}

ChannelRef CImageOptionLinks::EmergencyChannel() const
{
    return ChannelOfGlobal(m_host.Image(), ReadSettingField(m_host.Image(), "option1.emergency_channel"));
}

bool CImageOptionLinks::EmergencyIsFixedChannel() const
{
    return ReadSettingField(m_host.Image(), "option1.emergency_type") == 0;
}

bool CImageOptionLinks::IsMemoryChannel(int groupNumber, int channelNumber) const
{
    const ChannelRef wanted{groupNumber, channelNumber};
    // A slot whose reference is not set never matches, even when the wanted pair is the same.
    for (int r = 0; r < kMemoryChannelCount; ++r) {
        const int global = ReadSettingField(m_host.Image(), "option2.memory_channels[" + std::to_string(r) + "]");
        const ChannelRef ref = ChannelOfGlobal(m_host.Image(), global);
        if (ref.IsSet() && ref == wanted) return true;
    }
    return false;
}

}  // namespace k900
