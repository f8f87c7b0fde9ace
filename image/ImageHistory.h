// The configuration's past as whole images: every committed change is one
// step that Undo and Redo move between, and the image last opened, saved or
// read tells whether there is anything to lose. An image is 9600 bytes, so
// keeping it whole is simpler and surer than recording edits.
//
// Each step belongs to a document: a model change or a read starts another
// one (with its own kept image) without dropping the steps before it, so
// that Undo back over it is again the document it was (its file, and
// whether it differs from that file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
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
    // The image as the step of a new document, which keeps it. An image the
    // same as the current step's makes that step the new document's. Returns
    // the document's number (Reset's document is 0).
    int StartDocument(const std::uint8_t* image);
    // The document of the current step.
    int CurrentDocument() const { return m_documents[m_current]; }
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
    // The steps Undo and Redo would go to, without going; null when none.
    const Snapshot* Previous() const { return CanUndo() ? &m_steps[m_current - 1] : nullptr; }
    const Snapshot* Next() const { return CanRedo() ? &m_steps[m_current + 1] : nullptr; }

    // The image last opened, saved or read, of the current step's document.
    void MarkKept(const std::uint8_t* image);
    bool IsKept(const std::uint8_t* image) const;

private:
    Snapshot Copy(const std::uint8_t* image) const;
    bool SameAs(const Snapshot& snapshot, const std::uint8_t* image) const;

    std::size_t m_size;
    std::size_t m_depth;
    void Push(const std::uint8_t* image, int document);

    std::deque<Snapshot> m_steps;
    std::deque<int> m_documents;      // each step's document
    std::size_t m_current = 0;
    std::map<int, Snapshot> m_kept;   // by document
    int m_lastDocument = 0;
};

}  // namespace k900
