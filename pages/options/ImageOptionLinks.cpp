#include "ImageOptionLinks.h"

#include "image/SystemOptions.h"

namespace k900 {

ChannelRef CImageOptionLinks::PriorityChannel() const
{
    return ChannelOfGlobal(m_host.Image(), DecodeOption1(m_host.Image()).priorityGlobal);
}

ChannelRef CImageOptionLinks::EmergencyChannel() const
{
    return ChannelOfGlobal(m_host.Image(), DecodeOption1(m_host.Image()).emergencyGlobal);
}

bool CImageOptionLinks::EmergencyIsFixedChannel() const
{
    return DecodeOption1(m_host.Image()).emergencyType == 0;
}

bool CImageOptionLinks::IsMemoryChannel(int groupNumber, int channelNumber) const
{
    const ChannelRef wanted{groupNumber, channelNumber};
    for (int global : DecodeOption2(m_host.Image()).memoryGlobal) {
        const ChannelRef ref = ChannelOfGlobal(m_host.Image(), global);
        if (ref.IsSet() && ref == wanted) return true;
    }
    return false;
}

}  // namespace k900
