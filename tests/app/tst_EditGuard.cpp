// Never losing an edit, through the real main window: the question before
// unsaved work is replaced, the default answers of destructive questions, the
// modified mark, Save and Save As, and Undo and Redo of changes on every page.
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "image/RadioImage.h"
#include "pages/DropList.h"
#include "pages/channels/ChannelDlg.h"
#include "pages/channels/ChannelRecord.h"
#include "pages/channels/GroupDlg.h"
#include "pages/options/OptionDlg.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/SettingPlaces.h"
#include "tests/fixtures/TestFiles.h"
#include "ui/MSFlexGrid.h"

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

using namespace k900;
using namespace k900::test;

namespace {

// Drives the real main window through the frame fixture, with a scripted UI that answers
// questions, supplies file paths and records every message it shows. Each test opens a data file
// built by DataFile, edits it with keys and clicks as a user would, and then checks the image
// bytes, the status text and whether Undo and Redo are enabled. Answers and paths have to be
// queued in ui before the action that asks for them. SavedImage and VerifyPagesShow save the pages
// into the image before comparing, so the bytes checked are the ones Save would write. init clears
// the settings and builds a fresh frame for each test.
QByteArray ImageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize);
}

// A data file of the model with channels 1..count of group 1 and DTMF on.
QByteArray DataFile(int model, int count = 3)
{
    // Starts from a blank image of the model. count can be at most 4, because freqs holds four
    // values. Channel c of group index 0 is the group 1 that SetGroupUsed counts.
    CRadioImage img;
    img.MakeNew(model);
    const char* freqs[] = {"146.52000", "147.00000", "150.25000", "151.00000"};
    for (int c = 0; c < count; ++c) {
        // Writes the same value to both directions. true is the receive side, the one kColRxFreq
        // shows and VerifyPagesShow reads.
        img.WriteFrequency(0, c, true, freqs[c]);
        img.WriteFrequency(0, c, false, freqs[c]);
        img.WriteChannelName(0, c, "CH");
    }
    // Group 1 counts exactly the channels filled above, so the file passes the open check without
    // the group-table warning.
    img.SetGroupUsed(1, count);
    PutByteOf(img, "signaling_types", 0x01);
    return QByteArray(reinterpret_cast<const char*>(img.ImageData()), kImageSize);
}

// The image as Save would write it: the pages' values saved into it.
QByteArray SavedImage(CQV30DAView& view)
{
    // Without this step the bytes would be what was last loaded, not what the pages hold now.
    view.SavePages();
    return ImageBytes();
}

// Lets the snapshot that follows input in the window be taken.
void Settle()
{
    // A second pass runs the events posted while the first one ran, such as the snapshot an edit
    // schedules.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// One value per row of undoAndRedoRestoreEveryPage; Do carries out each one.
enum class Edit { Frequency, Delete, GroupRepack, Option1, Option2, KeySetting, Dtmf, TwoTone, FiveTone, SignalingType, Model, Import };

}  // namespace

// Lets Edit be a QTest data column. initTestCase registers it at run time as well.
Q_DECLARE_METATYPE(Edit)

class TestEditGuard : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    // Every file a test writes goes here and is removed together with the test object.
    QTemporaryDir dir;

    CQV30DAView& View() { return *frame->View(); }
    // Assumes page 0 is the channel page, the same index as kTabChannel.
    CChannelDlg& Channels() { return *qobject_cast<CChannelDlg*>(frame->PageObjects()[0]); }
    void Trigger(int command) { frame->Action(command)->trigger(); }
    // Absolute, so it compares equal with the paths the frame reports in saveDialogStarts and
    // RecentFiles.
    QString Path(const QString& name) { return QFileInfo(dir.filePath(name)).absoluteFilePath(); }

    QString OpenFile(const QByteArray& content, const QString& name = QStringLiteral("radio.qvd"))
    {
        const QString path = Path(name);
        WriteAll(path, content);
        // Opens through the view directly, not through the Open command, so no path has to be
        // queued. Any Save changes? question still takes a queued answer.
        View().OpenDataFile(path);
        Settle();
        return path;
    }

    // Types into a cell of the channel grid and ends the entry with Enter.
    void TypeIntoGrid(int row, int col, const QString& text)
    {
        View().SelectTab(0);
        CMSFlexGrid& grid = Channels().Grid();
        grid.setFocus();
        grid.SetRow(row);
        grid.SetCol(col);
        // The first key goes to the grid and starts the overlay editor. The rest go to that
        // editor, and Return commits the whole entry as one edit.
        QTest::keyClicks(&grid, text.left(1));
        QTest::keyClicks(Channels().OverlayEdit(), text.mid(1));
        QTest::keyClick(Channels().OverlayEdit(), Qt::Key_Return);
        Settle();
    }

    // One step down or up in the first list of a page that offers another item.
    void ChangeList(int tab, Qt::Key key = Qt::Key_Down)
    {
        View().SelectTab(tab);
        for (QComboBox* list : frame->PageObjects()[tab]->findChildren<QComboBox*>()) {
            // Skips lists a keypress cannot change: disabled, hidden, single-item or editable
            // ones.
            if (!list->isEnabled() || !list->isVisible() || list->count() < 2 || list->isEditable()) continue;
            // At the last item Down would change nothing, so it steps Up. Every call therefore
            // changes a value.
            if (list->currentIndex() == list->count() - 1) key = Qt::Key_Up;
            list->setFocus();
            QTest::keyClick(list, key);
            Settle();
            return;
        }
        // Runs only when no list qualified. QFAIL also returns from the function.
        QFAIL("no list to change on this page");
    }

    void Do(Edit edit)
    {
        switch (edit) {
        case Edit::Frequency: TypeIntoGrid(5, kColRxFreq, QStringLiteral("155.5")); break;
        case Edit::Delete: {
            View().SelectTab(0);
            CMSFlexGrid& grid = Channels().Grid();
            grid.setFocus();
            grid.SetRow(2);
            grid.SetCol(kColRxFreq);
            QTest::keyClick(&grid, Qt::Key_Delete);
            Settle();
            break;
        }
        case Edit::GroupRepack:
            // Queued before the click so the modal group dialog finds it. It types into rows 1 and
            // 2 of the dialog grid and accepts, which changes the group table.
            ui->modalHandlers << [](QDialog& d) {
                auto& dlg = static_cast<CGroupDlg&>(d);
                dlg.Grid().setFocus();
                dlg.Grid().SetRow(1);
                dlg.Grid().SetCol(1);
                QTest::keyClicks(&dlg.Grid(), QStringLiteral("1"));
                QTest::keyClicks(dlg.CapacityEdit(), QStringLiteral("2"));
                QTest::keyClick(dlg.CapacityEdit(), Qt::Key_Return);
                dlg.Grid().SetRow(2);
                QTest::keyClicks(&dlg.Grid(), QStringLiteral("8"));
                QTest::keyClick(dlg.CapacityEdit(), Qt::Key_Return);
                return int(QDialog::Accepted);
            };
            View().SelectTab(0);
            QTest::mouseClick(Channels().GroupButton(), Qt::LeftButton);
            Settle();
            break;
        case Edit::Option1: ChangeList(CQV30DAView::kTabOption1); break;
        case Edit::Option2: ChangeList(CQV30DAView::kTabOption2); break;
        case Edit::KeySetting: ChangeList(CQV30DAView::kTabKeySetting); break;
        case Edit::Dtmf: ChangeList(CQV30DAView::kTabDtmf); break;
        case Edit::TwoTone: ChangeList(CQV30DAView::kTabTwoTone); break;
        case Edit::FiveTone: ChangeList(CQV30DAView::kTabFiveTone); break;
        case Edit::SignalingType:
            QTest::mouseClick(View().SignalingBox(2), Qt::LeftButton);
            Settle();
            break;
        case Edit::Model:
            // Answers the All data will be cleared. question that the model change asks.
            ui->answers << MsgAnswer::Yes;
            View().ModelCombo()->setFocus();
            QTest::keyClick(View().ModelCombo(), Qt::Key_Down);
            Settle();
            break;
        case Edit::Import: {
            // As an import replaces the configuration: another model's file.
            const QByteArray other = DataFile(kQU30DA, 2);
            // Replaces the whole configuration at once, as an import does. The data comes from a
            // different model, so every page changes.
            frame->ReplaceConfiguration(reinterpret_cast<const std::uint8_t*>(other.constData()));
            Settle();
            break;
        }
        }
    }

    // What the pages show is the image: saving them changes nothing, and the
    // channel grid has the frequencies of the image.
    void VerifyPagesShow(const QByteArray& image)
    {
        QCOMPARE(ImageBytes(), image);
        // Saving the pages again must leave the bytes equal to the image, which shows that nothing
        // shown differs from what is stored.
        View().SavePages();
        QCOMPARE(ImageBytes(), image);
        QCOMPARE(View().ModelCombo()->currentIndex(), int(RadioImage().ModelCode()));
        const int group = Channels().CurrentGroup();
        // One header row plus a row for each slot in the current group's capacity.
        QCOMPARE(Channels().Grid().Rows(), RadioImage().GroupCapacity(group) + 1);
        for (int row = 1; row < Channels().Grid().Rows(); ++row)
            QCOMPARE(Channels().Grid().TextMatrix(row, kColRxFreq),
                     QString::fromStdString(RadioImage().ReadFrequency(group - 1, row - 1, true)));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<Edit>();
    }

    void init()
    {
        // Clears the stored settings, such as the recent files, so no test sees what an earlier
        // one left behind.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Programmer for KORVA K900 Series"),
                  QStringLiteral("QV30DA")).clear();
        QVERIFY(ShowFrame());
    }

    void cleanup() { DropFrame(); }

    void replacingUnsavedWorkAsksFirst_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("open") << cmd::kOpen;
        QTest::newRow("recent file") << cmd::kRecentFirst;
        QTest::newRow("new") << cmd::kNew;
        // -1 is not a command; it stands for picking another model in the Model list.
        QTest::newRow("model change") << -1;
        QTest::newRow("exit") << cmd::kExit;
    }
    void replacingUnsavedWorkAsksFirst()
    {
        QFETCH(int, command);
        const QByteArray file = DataFile(kQV30DA);
        const QString path = OpenFile(file);
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("radio.qvd"));
        TypeIntoGrid(6, kColRxFreq, QStringLiteral("160"));
        const QByteArray changed = ImageBytes();
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("radio.qvd (modified)"));

        // New, a model change and Exit first ask a Yes/No question. Yes is queued for it, and Save
        // changes? is then the second message.
        const bool askedBefore = command == cmd::kNew || command == -1 || command == cmd::kExit;
        const auto run = [&](MsgAnswer answer) {
            ui->Clear();
            if (askedBefore) ui->answers << MsgAnswer::Yes;
            ui->answers << answer;
            if (command == cmd::kOpen) ui->openPaths << path;
            if (command == -1) {
                View().ModelCombo()->setCurrentIndex(kQU30DB);
                emit View().ModelCombo()->activated(kQU30DB);
            } else {
                Trigger(command);
            }
            // value() returns an empty message if fewer were shown, so the compare fails instead
            // of reading out of range.
            const ShownMessage& asked = ui->messages.value(askedBefore ? 1 : 0);
            QCOMPARE(asked.text, QStringLiteral("Save changes?"));
            QCOMPARE(asked.buttons, MsgButtons::SaveDiscardCancel);
            QCOMPARE(asked.defaultAnswer, MsgAnswer::Save);
        };

        // Cancel must leave every part unchanged: bytes, modified mark, window, model and the
        // typed cell.
        run(MsgAnswer::Cancel);
        QCOMPARE(ImageBytes(), changed);
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("radio.qvd (modified)"));
        QVERIFY(frame->isVisible());
        QCOMPARE(View().ModelText(), QStringLiteral("QV30DA"));
        QCOMPARE(Channels().Grid().TextMatrix(6, kColRxFreq), QStringLiteral("160.00000"));

        // Discard goes ahead. Exit hides the window, New and a model change leave a blank image,
        // and Open reloads the unchanged file from disk.
        run(MsgAnswer::Discard);
        if (command == cmd::kExit) {
            QVERIFY(!frame->isVisible());
        } else if (command == cmd::kNew || command == -1) {
            // A fresh blank image of the expected model is the reference for the model code.
            CRadioImage expected;
            expected.MakeNew(command == -1 ? kQU30DB : kQV30DA);
            View().SavePages();
            QCOMPARE(RadioImage().ModelCode(), expected.ModelCode());
            QCOMPARE(RadioImage().GroupUsed(1), 0);
        } else {
            QCOMPARE(ImageBytes(), file);
            QCOMPARE(frame->DocumentStatusText(), QStringLiteral("radio.qvd"));
        }
    }

    // Save in the question saves first, in the file dialog that offers the
    // open file; a save that does not happen replaces nothing.
    void saveChangesSavesBeforeReplacing()
    {
        const QString path = OpenFile(DataFile(kQV30DA));
        TypeIntoGrid(6, kColRxFreq, QStringLiteral("160"));
        const QByteArray changed = ImageBytes();
        const QString other = Path(QStringLiteral("other.qvd"));
        WriteAll(other, DataFile(kQV30DB, 1));

        ui->answers << MsgAnswer::Save;  // then the save dialog is cancelled
        ui->openPaths << other;
        Trigger(cmd::kOpen);
        // The save dialog starts at the open file. With no save path queued it is cancelled, and
        // the image stays the edited one.
        QCOMPARE(ui->saveDialogStarts, QStringList{path});
        QCOMPARE(ImageBytes(), changed);

        ui->answers << MsgAnswer::Save;
        ui->savePaths << path;
        ui->openPaths << other;
        Trigger(cmd::kOpen);
        // Only the first six channel records are compared; row 6, which was typed into, is the
        // last of them.
        QCOMPARE(ReadAll(path).mid(kChannelArea, kChannelRecordSize * 6),
                 changed.mid(kChannelArea, kChannelRecordSize * 6));
        QCOMPARE(ImageBytes(), DataFile(kQV30DB, 1));
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("other.qvd"));
    }

    // A model change clears everything: what is left is no file's, and a
    // save offers no file to put it over. Undo brings the file's back.
    void aModelChangeIsUntitled()
    {
        const QString path = OpenFile(DataFile(kQV30DA));
        TypeIntoGrid(6, kColRxFreq, QStringLiteral("160"));
        ui->answers << MsgAnswer::Yes << MsgAnswer::Discard;
        View().ModelCombo()->setCurrentIndex(kQU30DB);
        emit View().ModelCombo()->activated(kQU30DB);
        QCOMPARE(View().ModelText(), QStringLiteral("QU30DB"));
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("Untitled"));
        TypeIntoGrid(1, kColRxFreq, QStringLiteral("440"));
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("Untitled (modified)"));
        Trigger(cmd::kSave);
        // A model change leaves no file, so the save dialog starts in the current folder. Nothing
        // is queued, so nothing is written.
        QCOMPARE(ui->saveDialogStarts, QStringList{QDir::currentPath()});

        // The first Undo removes the 440 entry, which leaves the model-change result unmodified.
        Trigger(cmd::kUndo);
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("Untitled"));
        // The second Undo reverses the model change. The file's name comes back, still modified by
        // the earlier 160 entry.
        Trigger(cmd::kUndo);
        QCOMPARE(View().ModelText(), QStringLiteral("QV30DA"));
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("radio.qvd (modified)"));
        Trigger(cmd::kSave);
        QCOMPARE(ui->saveDialogStarts.last(), path);
        Trigger(cmd::kRedo);
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("Untitled"));
        // Every save dialog here was cancelled, so the file on disk is still the original.
        QCOMPARE(ReadAll(path), DataFile(kQV30DA));
        QCOMPARE(ui->messages.size(), 2);   // the two questions of the model change
    }

    void aChangeAndItsReversalAreNoChange()
    {
        OpenFile(DataFile(kQV30DB));
        ChangeList(CQV30DAView::kTabOption2);
        QVERIFY(frame->IsModified());
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("radio.qvd (modified)"));
        // Stepping Up returns the list to the value it had when the file opened. The modified mark
        // is cleared, because the image again matches the opened file.
        ChangeList(CQV30DAView::kTabOption2, Qt::Key_Up);
        QVERIFY(!frame->IsModified());
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("radio.qvd"));
        ui->answers << MsgAnswer::Yes;
        // close() goes through the exit question. With nothing modified, no Save changes? follows
        // it.
        QVERIFY(frame->close());  // nothing to save: only the exit question
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("Do you wish to exit ?")});
    }

    // Tab from the grid once reached the Model list, where Down and a stray
    // Enter cleared everything: every question whose Yes destroys data has
    // No as the answer of Enter.
    void enterAnswersNoWhereYesDestroys_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("new") << "All data will be cleared.";
        QTest::newRow("model") << "All data will be cleared.";
        QTest::newRow("signaling type") << "The channels use DTMF Signaling will be initialized.";
        QTest::newRow("exit") << "Do you wish to exit ?";
    }
    void enterAnswersNoWhereYesDestroys()
    {
        QFETCH(QString, question);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        OpenFile(DataFile(kQV30DB));
        // Only one branch runs per row. Each one raises a question and leaves its answer to the
        // scripted default.
        if (row == QLatin1String("new")) Trigger(cmd::kNew);
        if (row == QLatin1String("model")) {
            View().ModelCombo()->setFocus();
            QTest::keyClick(View().ModelCombo(), Qt::Key_Down);
        }
        if (row == QLatin1String("signaling type")) QTest::mouseClick(View().SignalingBox(0), Qt::LeftButton);
        if (row == QLatin1String("exit")) frame->close();
        QCOMPARE(ui->Texts(), QStringList{question});
        QCOMPARE(ui->messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(ui->messages[0].defaultAnswer, MsgAnswer::No);
        // No answer was queued, so the default No applied and the image is untouched.
        QCOMPARE(ImageBytes(), DataFile(kQV30DB));
    }

    void undoAndRedoRestoreEveryPage_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("typed frequency") << Edit::Frequency;
        QTest::newRow("deleted channel") << Edit::Delete;
        QTest::newRow("group re-pack") << Edit::GroupRepack;
        QTest::newRow("Option1") << Edit::Option1;
        QTest::newRow("Option2") << Edit::Option2;
        QTest::newRow("Key Setting") << Edit::KeySetting;
        QTest::newRow("DTMF") << Edit::Dtmf;
        QTest::newRow("2-Tone") << Edit::TwoTone;
        QTest::newRow("5-Tone") << Edit::FiveTone;
        QTest::newRow("signaling type") << Edit::SignalingType;
        QTest::newRow("model change") << Edit::Model;
        QTest::newRow("import") << Edit::Import;
    }
    void undoAndRedoRestoreEveryPage()
    {
        QFETCH(Edit, edit);
        OpenFile(DataFile(kQV30DB));
        const QByteArray opened = SavedImage(View());
        QVERIFY(!frame->Action(cmd::kUndo)->isEnabled());
        // A change before, so that Undo has to stop at the right step.
        TypeIntoGrid(4, kColName, QStringLiteral("X"));
        const QByteArray before = SavedImage(View());
        Do(edit);
        const QByteArray after = SavedImage(View());
        QVERIFY(after != before);

        Trigger(cmd::kUndo);
        VerifyPagesShow(before);
        QVERIFY(frame->Action(cmd::kRedo)->isEnabled());
        Trigger(cmd::kRedo);
        VerifyPagesShow(after);
        // Redo is disabled once the newest step is back in place.
        QVERIFY(!frame->Action(cmd::kRedo)->isEnabled());
        Trigger(cmd::kUndo);
        // Two Undos go back past the edit and the name entry to the opened file, with nothing left
        // to undo.
        Trigger(cmd::kUndo);
        VerifyPagesShow(opened);
        QVERIFY(!frame->IsModified());
        QVERIFY(!frame->Action(cmd::kUndo)->isEnabled());
    }

    // Typed as a user types, the keys coming through the window: an entry in
    // a text field is one step. Undo and Redo from another tab show the
    // page of the step, and the Edit menu names it.
    void aTypedEntryIsOneStepThatUndoShowsAndNames()
    {
        OpenFile(DataFile(kQV30DB));
        View().SelectTab(CQV30DAView::kTabOption1);
        auto* logo = frame->PageObjects()[CQV30DAView::kTabOption1]->findChild<QLineEdit*>(ControlName(COptionDlg::IDC_START_LOGO));
        QVERIFY(logo);
        const QString before = logo->text();
        logo->setFocus();
        logo->selectAll();
        Settle();   // the focus that left the tabs is taken before the keys, as a click would be
        // Keys go to the window handle, which routes them to the focused field, instead of
        // directly to the field.
        for (char c : QByteArray("DEALER1")) QTest::keyClick(frame->windowHandle(), c);
        QTest::keyClick(frame->windowHandle(), Qt::Key_Tab);
        Settle();
        QCOMPARE(logo->text(), QStringLiteral("DEALER1"));

        // Falls back to the first menu in case no title matches &Edit.
        auto* editMenu = frame->menuBar()->findChildren<QMenu*>().value(0);
        for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
            if (menu->title() == QLatin1String("&Edit")) editMenu = menu;
        View().SelectTab(CQV30DAView::kTabChannel);
        // The frame updates the Undo and Redo texts when the menu is about to show. The texts name
        // the step even when another tab is current.
        emit editMenu->aboutToShow();
        QCOMPARE(frame->Action(cmd::kUndo)->text(), QStringLiteral("&Undo Start Logo\tAlt+Backspace"));
        Trigger(cmd::kUndo);
        QCOMPARE(View().CurrentTab(), int(CQV30DAView::kTabOption1));
        QCOMPARE(logo->text(), before);
        QVERIFY(!frame->Action(cmd::kUndo)->isEnabled());   // the whole entry was one step

        View().SelectTab(CQV30DAView::kTabDtmf);
        emit editMenu->aboutToShow();
        // The step was undone, so Undo has no name and Redo names the entry.
        QCOMPARE(frame->Action(cmd::kUndo)->text(), QStringLiteral("&Undo\tAlt+Backspace"));
        QCOMPARE(frame->Action(cmd::kRedo)->text(), QStringLiteral("&Redo Start Logo\tCtrl+Y"));
        Trigger(cmd::kRedo);
        QCOMPARE(View().CurrentTab(), int(CQV30DAView::kTabOption1));
        QCOMPARE(logo->text(), QStringLiteral("DEALER1"));
    }

    // Alt+Backspace and Ctrl+Y, from the grid and from a field that edits
    // text of its own; Ctrl+Z stays the previous tab.
    void undoKeysAndAHundredSteps()
    {
        const QByteArray file = DataFile(kQV30DB);
        OpenFile(file);
        const QByteArray opened = SavedImage(View());
        QList<QByteArray> steps;
        // 120 alternating steps, one image saved after each. All of them are kept, not just a
        // hundred.
        for (int i = 0; i < 120; ++i) {
            ChangeList(CQV30DAView::kTabOption2, i % 2 ? Qt::Key_Up : Qt::Key_Down);
            steps << SavedImage(View());
        }
        QWidget* field = frame->PageObjects()[CQV30DAView::kTabOption2]->findChild<QLineEdit*>();
        QVERIFY(field);
        field->setFocus();
        // Alt+Backspace in a line edit reaches the frame's Undo, not the field's own text undo.
        // Going from steps[119], each press goes back one, down to steps[0].
        for (int i = 118; i >= 0; --i) {
            QTest::keyClick(field, Qt::Key_Backspace, Qt::AltModifier);
            QCOMPARE(ImageBytes(), steps[i]);
        }
        // The 120th Undo gets back to the file as opened.
        QTest::keyClick(field, Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(ImageBytes(), opened);
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ImageBytes(), steps[0]);
        QCOMPARE(View().CurrentTab(), int(CQV30DAView::kTabOption2));
        // Ctrl+Z is not Undo here. The test expects it to move to the tab before Option2.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(View().CurrentTab(), int(CQV30DAView::kTabOption1));

        // Open starts over.
        ui->answers << MsgAnswer::Discard;
        OpenFile(file, QStringLiteral("again.qvd"));
        // A new open clears both the undo and the redo history.
        QVERIFY(!frame->Action(cmd::kUndo)->isEnabled());
        QVERIFY(!frame->Action(cmd::kRedo)->isEnabled());
    }

    void saveOffersTheOpenFileAndSaveAsMakesANewOne()
    {
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("Untitled"));
        const QString path = OpenFile(DataFile(kQV30DB));
        TypeIntoGrid(6, kColRxFreq, QStringLiteral("160"));
        // Save offers the open file and gets that same path back, so it overwrites the file and
        // clears the modified mark.
        ui->savePaths << path;
        Trigger(cmd::kSave);
        QCOMPARE(ui->saveDialogStarts, QStringList{path});
        QCOMPARE(ReadAll(path), ImageBytes());
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("radio.qvd"));

        TypeIntoGrid(7, kColRxFreq, QStringLiteral("161"));
        const QString copy = Path(QStringLiteral("copy.qvd"));
        ui->savePaths << copy;
        Trigger(cmd::kSaveAs);
        // Save As also starts at the current file. The copy then becomes the open file and the
        // first recent file.
        QCOMPARE(ui->saveDialogStarts.last(), path);
        QCOMPARE(ReadAll(copy), ImageBytes());
        QVERIFY(ReadAll(path) != ImageBytes());
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("copy.qvd"));
        QCOMPARE(frame->RecentFiles().Files().value(0), copy);
        // Save now offers the copy, not the first file.
        Trigger(cmd::kSave);
        QCOMPARE(ui->saveDialogStarts.last(), copy);
    }

    // A file whose group table counts more channels than it holds (a write
    // cut short) opens as it is, with a warning that names the groups.
    void groupsCountingMissingChannelsAreNamed()
    {
        QByteArray file = DataFile(kQV30DB, 2);
        file[DerivedBitsOf("groups[0].used").offset] = 4;  // group 1 counts 4, holds 2
        file[At("groups[1].capacity")] = 5;                // group 2: 5 slots ...
        file[DerivedBitsOf("groups[1].used").offset] = 3;  // ... counting 3, holding none
        const QString path = Path(QStringLiteral("cut.qvd"));
        WriteAll(path, file);
        ui->openPaths << path;
        Trigger(cmd::kOpen);
        // The file opens with exactly one message, and that message is a warning, not an error.
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages[0].caption, QStringLiteral("Warning"));
        QVERIFY2(ui->LastText().startsWith(QStringLiteral("The group table counts more channels than groups 1, 2 hold.")),
                 qPrintable(ui->LastText()));
        // The group table is kept exactly as the file has it, without correcting the counts.
        QCOMPARE(ImageBytes().mid(kGroupTable, kGroupCount * kGroupEntrySize),
                 file.mid(kGroupTable, kGroupCount * kGroupEntrySize));
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("cut.qvd"));
    }
};

// Builds the test's own main, which creates the application object and runs every slot in turn.
QTEST_MAIN(TestEditGuard)
#include "tst_EditGuard.moc"
