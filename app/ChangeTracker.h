// Keeps track of the configuration's changes for the main window: a snapshot
// of the whole image after every committed change (Undo and Redo move
// between them), the data file it belongs to, and whether it differs from
// what was last opened, saved or read. The radio is another place than the
// file: a write leaves the configuration as modified as it was, and the
// status bar says that the radio holds it.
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
#include <map>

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
    // The image was written to a file: nothing modified. Take a snapshot
    // (Capture) before the save or write begins.
    void Saved(const QString& path);
    // The image was written to the radio: modified or not as before.
    void Written();
    // The radio's configuration replaced the image: one step to undo, and a
    // configuration without a file, unmodified while it is what was read.
    void ReadFromRadio();
    // A model change cleared the image: one step to undo, and Untitled.
    void ClearedToUntitled();

    // A snapshot when the configuration differs from the last one.
    void Capture();
    // Replaces the whole image as one step.
    void Replace(const std::uint8_t* bytes);

    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    // Each shows the page of the step it takes (a change on another tab
    // brings that tab into view).
    void Undo();
    void Redo();
    // The step Undo or Redo would take, in the pages' words ("Start Logo",
    // "Channel 4", "Option1"); empty when there is none or it has no one name.
    QString StepName(bool redo) const;

    // Compares the image as the page save sequence leaves it with the kept one.
    bool IsModified();
    // The data file the configuration belongs to; empty when none.
    QString Path() const;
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
    void Restore(const CImageHistory::Snapshot& snapshot, const CImageHistory::Snapshot& from);
    void Update();
    // A new document of the history, from the image as it is now.
    void StartDocument(Origin origin);

    // Where each document of the history came from.
    struct Source {
        QString path;
        Origin origin = Origin::New;
    };
    const Source& CurrentSource() const;

    CMainFrame& m_frame;
    CImageHistory m_history;
    std::map<int, Source> m_sources;    // by the history's document
    CImageHistory::Snapshot m_written;  // what the radio got last
    bool m_modified = false;
    bool m_onRadio = false;             // the image is what the radio got last
    bool m_scheduled = false;
    bool m_restoring = false;
    QTimer* m_retry = nullptr;
};

}  // namespace k900
