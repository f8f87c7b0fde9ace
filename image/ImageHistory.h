// The configuration's past as whole images: every committed change is one
// step that Undo and Redo move between, and the image last opened, saved,
// read or written tells whether there is anything to lose. An image is
// 9600 bytes, so keeping it whole is simpler and surer than recording edits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace k900 {

class CImageHistory {
public:
    using Snapshot = std::vector<std::uint8_t>;
    static constexpr std::size_t kDefaultDepth = 200;

    explicit CImageHistory(std::size_t imageSize, std::size_t depth = kDefaultDepth);

    // Starts over from this image (Open, New): nothing to undo or redo, and
    // the image is the kept one.
    void Reset(const std::uint8_t* image);
    // A new step when the image differs from the current one. What could be
    // redone is dropped then; the oldest step goes past the depth. True when
    // a step was recorded.
    bool Record(const std::uint8_t* image);
    // Makes the image the current step without adding one.
    void ReplaceCurrent(const std::uint8_t* image);

    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current + 1 < m_steps.size(); }
    std::size_t UndoCount() const { return m_current; }
    std::size_t RedoCount() const { return m_steps.size() - 1 - m_current; }
    // Moves one step back or forward and returns the image of that step, or
    // null when there is none.
    const Snapshot* Undo();
    const Snapshot* Redo();
    const Snapshot& Current() const { return m_steps[m_current]; }

    // The image last opened, saved, read or written.
    void MarkKept(const std::uint8_t* image);
    bool IsKept(const std::uint8_t* image) const;

private:
    Snapshot Copy(const std::uint8_t* image) const;
    bool SameAs(const Snapshot& snapshot, const std::uint8_t* image) const;

    std::size_t m_size;
    std::size_t m_depth;
    std::deque<Snapshot> m_steps;
    std::size_t m_current = 0;
    Snapshot m_kept;
};

}  // namespace k900
