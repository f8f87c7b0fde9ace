// The four most recently used data files, kept in the profile.
#pragma once

#include <QString>
#include <QStringList>

namespace k900 {

class CRecentFileList {
public:
    explicit CRecentFileList(int size = 4);
    void Load();
    void Save() const;
    // Moves (or puts) the path at the top.
    void Add(const QString& path);
    void Remove(int index);
    const QStringList& Files() const { return files_; }

private:
    int size_;
    QStringList files_;
};

}  // namespace k900
