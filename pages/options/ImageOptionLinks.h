// What the Option1 and Option2 pages tell the other pages, read from the
// image: their answers while they are not made yet. Until then the image holds
// what they would (a new configuration's values; every load makes all pages),
// so these are the answers the pages give once made.
#pragma once

#include "pages/PageHost.h"

namespace k900 {

class CImageOptionLinks : public IOption1Links, public IMemoryChannelLinks {
public:
    explicit CImageOptionLinks(CPageHost& host) : m_host(host) {}

    ChannelRef PriorityChannel() const override;
    ChannelRef EmergencyChannel() const override;
    bool EmergencyIsFixedChannel() const override;
    bool IsMemoryChannel(int groupNumber, int channelNumber) const override;

private:
    CPageHost& m_host;
};

}  // namespace k900
