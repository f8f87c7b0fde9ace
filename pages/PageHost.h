// What an editor page may ask of the program around it: the image, the status
// line, the header's signaling choices and the other pages it works with.
// The main frame implements it; tests give pages a small fake host.
#pragma once

#include "image/ChannelRef.h"

#include <QString>

namespace k900 {

class CRadioImage;

// The Option1 page's choices that the channel page, the DTMF page and the
// report use.
class IOption1Links {
public:
    virtual ~IOption1Links() = default;
    // As last chosen on the page.
    virtual ChannelRef PriorityChannel() const = 0;
    virtual ChannelRef EmergencyChannel() const = 0;
    // True while the emergency channel type is "Fixed Channel".
    virtual bool EmergencyIsFixedChannel() const = 0;
};

// The Option2 page's Memory Channel list.
class IMemoryChannelLinks {
public:
    virtual ~IMemoryChannelLinks() = default;
    virtual bool IsMemoryChannel(int groupNumber, int channelNumber) const = 0;
};

// What other pages ask of the channel page.
class IChannelPageLinks {
public:
    virtual ~IChannelPageLinks() = default;
    // Layout and fill again for the current group (row marks follow Option1).
    virtual void RebuildGrid() = 0;
    // Re-read the "Signaling" cells of the current group.
    virtual void RefreshSignalingColumn() = 0;
};

enum class SignalingType { Dtmf = 0, TwoTone = 1, FiveTone = 2 };

class CPageHost {
public:
    virtual ~CPageHost() = default;
    virtual CRadioImage& Image() = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // The check boxes of "Available Signaling Type" in the header.
    virtual bool SignalingTypeAvailable(SignalingType type) const = 0;
    // The other pages; null while a page does not exist. The main frame
    // answers for the option pages from the image until they are made.
    virtual IOption1Links* Option1() = 0;
    virtual IMemoryChannelLinks* MemoryChannels() = 0;
    virtual IChannelPageLinks* ChannelPage() = 0;
    // The Channel Scan No index that the Option1 page's save stores and the
    // DTMF page's save writes into byte 6711.
    virtual int& StoredChannelScanNo() = 0;
};

}  // namespace k900
