/*
 * Keeps an undo history as whole-image snapshots. Parallel deques hold each step's bytes and its
 * document number, m_current indexes the step in use, and a map holds each document's kept image
 * for the "anything to lose" test. Record and StartDocument feed Push, which drops redo steps,
 * trims to the depth and forgets the kept images of documents left with no step. Undo and Redo
 * only move m_current.
 */
#include "ImageHistory.h"

#include <algorithm>
#include <iterator>

namespace k900 {

// The depth is at least 1, so a push never trims away the step it has just added. The history
// starts with one all-zero step of document 0, which is also document 0's kept image.
CImageHistory::CImageHistory(std::size_t imageSize, std::size_t depth)
    : m_size(imageSize), m_depth(std::max<std::size_t>(depth, 1)), m_steps(1, Snapshot(imageSize, 0)),
      m_documents(1, 0)
{
    m_kept[0] = m_steps.front();
}

CImageHistory::Snapshot CImageHistory::Copy(const std::uint8_t* image) const
{
    return Snapshot(image, image + m_size);
}

bool CImageHistory::SameAs(const Snapshot& snapshot, const std::uint8_t* image) const
{
    return std::equal(snapshot.begin(), snapshot.end(), image);
}

void CImageHistory::Reset(const std::uint8_t* image)
{
    m_steps.assign(1, Copy(image));
    m_documents.assign(1, 0);
    m_current = 0;
    m_lastDocument = 0;
    m_kept.clear();
    m_kept[0] = m_steps.front();
}

void CImageHistory::Push(const std::uint8_t* image, int document)
{
    const auto next = static_cast<std::ptrdiff_t>(m_current) + 1;
    m_steps.erase(m_steps.begin() + next, m_steps.end());
    m_documents.erase(m_documents.begin() + next, m_documents.end());
    m_steps.push_back(Copy(image));
    m_documents.push_back(document);
    // Depth counts undoable steps, so depth + 1 snapshots stay. With 200, a history of 201 steps
    // stays whole and the next push drops the front step.
    if (m_steps.size() > m_depth + 1) {
        m_steps.pop_front();
        m_documents.pop_front();
    }
    m_current = m_steps.size() - 1;
    // Documents no step belongs to any more are gone for good.
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = std::find(m_documents.begin(), m_documents.end(), it->first) == m_documents.end() ? m_kept.erase(it)
                                                                                             : std::next(it);
}

bool CImageHistory::Record(const std::uint8_t* image)
{
    // An unchanged image adds no step, so a commit without an edit leaves Undo and Redo as they
    // were.
    if (SameAs(Current(), image)) return false;
    Push(image, CurrentDocument());
    return true;
}

int CImageHistory::StartDocument(const std::uint8_t* image)
{
    const int document = ++m_lastDocument;
    // An unchanged image only relabels the current step, so starting a document from the same
    // bytes adds no undo step.
    if (SameAs(Current(), image)) m_documents[m_current] = document;
    else Push(image, document);
    m_kept[document] = Copy(image);
    return document;
}

void CImageHistory::ReplaceCurrent(const std::uint8_t* image)
{
    m_steps[m_current] = Copy(image);
}

const CImageHistory::Snapshot* CImageHistory::Undo()
{
    if (!CanUndo()) return nullptr;
    return &m_steps[--m_current];
}

const CImageHistory::Snapshot* CImageHistory::Redo()
{
    if (!CanRedo()) return nullptr;
    return &m_steps[++m_current];
}

void CImageHistory::MarkKept(const std::uint8_t* image)
{
    m_kept[CurrentDocument()] = Copy(image);
}

bool CImageHistory::IsKept(const std::uint8_t* image) const
{
    const auto it = m_kept.find(CurrentDocument());
    return it != m_kept.end() && SameAs(it->second, image);
}

}  // namespace k900
