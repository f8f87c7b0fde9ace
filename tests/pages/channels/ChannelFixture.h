// A channel page on its own host, shown and active, with message boxes and
// dialogs answered by a script, and the user's hands: typing into cells and
// double-clicking them.
#pragma once

#include "image/RadioImage.h"
#include "pages/channels/ChannelDlg.h"
#include "tests/fixtures/FakePageHost.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/ScriptedUi.h"
#include "ui/MSFlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QtTest>

#include <functional>
#include <memory>

namespace k900::test {

// Shows a window and makes it the active one, so that focus changes happen.
inline void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }))
        qWarning("%s is not the active window", window.metaObject()->className());
}

struct FakeOption1 : IOption1Links {
    ChannelRef priority;
    ChannelRef emergency;
    bool fixed = true;
    ChannelRef PriorityChannel() const override { return priority; }
    ChannelRef EmergencyChannel() const override { return emergency; }
    bool EmergencyIsFixedChannel() const override { return fixed; }
};

struct FakeMemoryChannels : IMemoryChannelLinks {
    QList<ChannelRef> rows;
    bool IsMemoryChannel(int group, int channel) const override { return rows.contains(ChannelRef{group, channel}); }
};

struct ChannelFixture {
    CScriptedUi ui;
    CFakePageHost host;
    FakeOption1 option1;
    FakeMemoryChannels memory;
    std::unique_ptr<CChannelDlg> page;

    explicit ChannelFixture(int model = kQV30DA) : host(model)
    {
        host.option1 = &option1;
        host.memoryChannels = &memory;
        page = std::make_unique<CChannelDlg>(host);
        host.channelPage = page.get();
        page->resize(1000, 500);
        ShowActive(*page);
        page->LoadFromImage();
    }

    CRadioImage& Image() { return host.image; }

    // Answers the next modal dialog: shows it active and lets `work` use it.
    template <class Dialog>
    void OnNextDialog(std::function<void(Dialog&)> work)
    {
        ui.modalHandlers << [work](QDialog& dialog) {
            auto& dlg = static_cast<Dialog&>(dialog);
            ShowActive(dlg);
            work(dlg);
            dlg.hide();
            return dlg.result();
        };
    }
    CMSFlexGrid& Grid() { return page->Grid(); }
    QString Cell(int row, int col) { return Grid().TextMatrix(row, col); }
    QByteArray Record(int row, int group = 1)
    {
        return Bytes(Image(), Image().ChannelRecordOffset(group - 1, row - 1), kChannelRecordSize);
    }

    void Select(int row, int col)
    {
        Grid().setFocus();
        Grid().SetRow(row);
        Grid().SetCol(col);
    }
    // Types into a cell as a user does: the first character on the grid
    // opens the overlay edit, the rest goes into it, Enter ends the entry.
    void Type(int row, int col, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        Select(row, col);
        if (!text.isEmpty()) QTest::keyClicks(&Grid(), text.left(1));
        if (!page->OverlayEdit()->isVisible()) {
            QTest::keyClick(&Grid(), Qt::Key_Return);
            page->OverlayEdit()->clear();
            QTest::keyClicks(page->OverlayEdit(), text);
        } else {
            QTest::keyClicks(page->OverlayEdit(), text.mid(1));
        }
        QTest::keyClick(page->OverlayEdit(), end);
    }
    void DoubleClick(int row, int col)
    {
        Grid().scrollToItem(Grid().item(row - 1, col - 1));
        const QPoint at = Grid().CellRect(row, col).center();
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, at);
    }
    void PressDelete(int row, int col)
    {
        Select(row, col);
        QTest::keyClick(&Grid(), Qt::Key_Delete);
    }
    // A channel typed into a row of the group shown.
    void AddChannel(int row, const QString& mhz = QStringLiteral("146.52"))
    {
        Type(row, 1, mhz);
    }
};

}  // namespace k900::test
