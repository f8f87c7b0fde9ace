/*
 * Shared receive steps: queue the received bytes, then notify the window chosen by the image's
 * routing flag.
 */
#include "SerialLink.h"

#include "Trace.h"
#include "image/RadioImage.h"

namespace k900 {

void CSerialLink::Deliver(const std::uint8_t* bytes, int count)
{
    // A chunk larger than the free room is dropped whole, never in part.
    if (count < m_queue.Room() + 1) {
        for (int i = 0; i < count; ++i) m_queue.PutByte(bytes[i]);
    } else {
        Trace("m_QueueRead FULL!\n");
    }
}

void CSerialLink::NotifyReceived()
{
    if (m_notify) {
        const bool alignment = RadioImage().alignmentRouting.load() != 0;
        m_notify(alignment ? kAlignmentWindowMessage : kProgramWindowMessage, m_notifyId);
    }
}

}  // namespace k900
