// Keeps track of the configuration's changes for the main window: a snapshot
// of the whole image after every committed change (Undo and Redo move
// between them), the data file it belongs to, and whether it differs from
// what was last opened, saved, read or written.
//
// The image is compared after the page save sequence, as Save would write it,
// so a change and its reversal are no change. Input in the main window takes
// a snapshot by itself once the event is handled; a dialog's change is taken
// when the dialog has closed.
#pragma once

#include "image/ImageHistory.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QTimer;

namespace k900 {

class CMainFrame;

class CChangeTracker : public QObject {
    Q_OBJECT
public:
    // Where the configuration came from, for the status bar.
    enum class Origin { New, File, Radio };
    // Steps kept for Undo.
    static constexpr std::size_t kUndoDepth = 200;

    explicit CChangeTracker(CMainFrame& frame);
    ~CChangeTracker() override;

    // Starts over after New or Open: nothing to undo, nothing modified.
    void StartNew();
    void StartFile(const QString& path);
    // The image was written to a file or to the radio: nothing modified.
    // Take a snapshot (Capture) before the save or write begins.
    void Saved(const QString& path);
    void Written();
    // The radio's configuration replaced the image: one step to undo.
    void ReadFromRadio();

    // A snapshot when the configuration differs from the last one.
    void Capture();
    // Replaces the whole image as one step.
    void Replace(const std::uint8_t* bytes);

    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    void Undo();
    void Redo();

    // Compares the image as the page save sequence leaves it with the kept one.
    bool IsModified();
    // The data file the configuration belongs to; empty when none.
    QString Path() const { return m_path; }
    // The file name and a modified mark, as the status bar shows it.
    QString StatusText() const;

signals:
    // The history or the modified state changed.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The image as the page save sequence leaves it, taken on a copy so that
    // the image itself is not touched before a command saves the pages.
    CImageHistory::Snapshot SavedImage();
    void Kept();
    void Schedule();
    void CaptureWhenIdle();
    void Restore(const CImageHistory::Snapshot& snapshot);
    void Update();

    CMainFrame& m_frame;
    CImageHistory m_history;
    QString m_path;
    Origin m_origin = Origin::New;
    bool m_modified = false;
    bool m_scheduled = false;
    bool m_restoring = false;
    QTimer* m_retry = nullptr;
};

}  // namespace k900
