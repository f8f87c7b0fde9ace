#include "ImageHistory.h"

#include <algorithm>

namespace k900 {

CImageHistory::CImageHistory(std::size_t imageSize, std::size_t depth)
    : m_size(imageSize), m_depth(std::max<std::size_t>(depth, 1)), m_steps(1, Snapshot(imageSize, 0)),
      m_kept(imageSize, 0)
{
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
    m_current = 0;
    m_kept = m_steps.front();
}

bool CImageHistory::Record(const std::uint8_t* image)
{
    if (SameAs(Current(), image)) return false;
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_current) + 1, m_steps.end());
    m_steps.push_back(Copy(image));
    if (m_steps.size() > m_depth + 1) m_steps.pop_front();
    m_current = m_steps.size() - 1;
    return true;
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
    m_kept = Copy(image);
}

bool CImageHistory::IsKept(const std::uint8_t* image) const
{
    return SameAs(m_kept, image);
}

}  // namespace k900
