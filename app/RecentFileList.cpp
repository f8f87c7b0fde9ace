/*
 * Keeps a most-recent-first list of up to size_ data file paths and writes it to the profile under
 * File1, File2 and on, after every change.
 */
#include "RecentFileList.h"

#include "ui/Profile.h"

#include <QFileInfo>

namespace k900 {

namespace {
const QString kSection = QStringLiteral("Recent File List");
QString EntryName(int i)
{
    return QStringLiteral("File%1").arg(i + 1);
}
}  // namespace

CRecentFileList::CRecentFileList(int size) : size_(size) {}

void CRecentFileList::Load()
{
    auto settings = OpenProfile();
    files_.clear();
    settings->beginGroup(kSection);
    for (int i = 0; i < size_; ++i) {
        const QString path = settings->value(EntryName(i)).toString();
        // Empty entries are skipped, so later entries move up and fill the gap.
        if (!path.isEmpty()) files_.append(path);
    }
    settings->endGroup();
}

void CRecentFileList::Save() const
{
    auto settings = OpenProfile();
    settings->beginGroup(kSection);
    for (int i = 0; i < size_; ++i) {
        if (i < files_.size())
            settings->setValue(EntryName(i), files_[i]);
        else
            settings->remove(EntryName(i));
    }
    settings->endGroup();
}

void CRecentFileList::Add(const QString& path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    // Paths are made absolute first, so two spellings of one file count once. Example with size 4
    // and [a, b, c, d]: Add(c) gives [c, a, b, d]; Add(e) then gives [e, c, a, b].
    files_.removeAll(full);
    files_.prepend(full);
    while (files_.size() > size_) files_.removeLast();
    Save();
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= files_.size()) return;
    files_.removeAt(index);
    Save();
}

}  // namespace k900
