// At the size the window opens at, 873 x 580, a page shows whole: nothing to
// scroll, no list, label or column head narrower than its text.
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "ui/MSFlexGrid.h"
#include "ui/TabPage.h"

#include <QtTest>
#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

using namespace k900;
using namespace k900::test;

namespace {

QScrollArea* ScrollAreaOf(QWidget* page)
{
    for (QWidget* w = page; w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) return scroll;
    return nullptr;
}

QString NameOf(const QWidget* w, const QString& text)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

// The controls of the page narrower than their text wants.
QStringList CutTexts(QWidget* page)
{
    QStringList cut;
    for (QComboBox* list : page->findChildren<QComboBox*>()) {
        if (!list->isVisibleTo(page) || list->count() == 0) continue;
        // The widest item of the list, as the list lays it out.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (list->width() < list->sizeHint().width()) cut << NameOf(list, list->currentText());
    }
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->isVisibleTo(page) && !label->wordWrap() && label->width() < label->sizeHint().width())
            cut << NameOf(label, label->text());
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(page) && !button->text().isEmpty() && button->width() < button->sizeHint().width())
            cut << NameOf(button, button->text());
    // A control that reaches past the box it sits in is cut by the box's edge.
    for (QWidget* control : page->findChildren<QWidget*>()) {
        QWidget* box = control->parentWidget();
        if (!control->isVisibleTo(page) || control->isWindow() || !box || box == page) continue;
        if (!box->rect().contains(control->geometry()))
            cut << NameOf(control, QStringLiteral("past its box's edge"));
    }
    for (CMSFlexGrid* grid : page->findChildren<CMSFlexGrid*>()) {
        const QHeaderView* header = grid->horizontalHeader();
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString title = grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString();
            if (header->sectionSize(c) < header->fontMetrics().horizontalAdvance(title) + margins)
                cut << NameOf(grid, title);
        }
    }
    return cut;
}

}  // namespace

class TestPageLayout : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        MakeFrame();
        frame->resize(873, 580);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    }
    void cleanup() { DropFrame(); }

    void pageShowsWholeAtTheOpeningSize_data()
    {
        QTest::addColumn<int>("tab");
        // The Channel tab's grid keeps the form's own column widths (M.IDLE's
        // head touches its edges), and the grid scrolls by design.
        QTest::newRow("Option1") << int(CQV30DAView::kTabOption1);
        QTest::newRow("Option2") << int(CQV30DAView::kTabOption2);
        QTest::newRow("Key Setting") << int(CQV30DAView::kTabKeySetting);
        QTest::newRow("DTMF") << int(CQV30DAView::kTabDtmf);
        QTest::newRow("2-Tone") << int(CQV30DAView::kTabTwoTone);
        QTest::newRow("5-Tone") << int(CQV30DAView::kTabFiveTone);
    }
    void pageShowsWholeAtTheOpeningSize()
    {
        QFETCH(int, tab);
        frame->View()->SelectTab(tab);
        QWidget* page = frame->PageObjects()[tab];
        QVERIFY(page);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QCOMPARE(frame->size(), QSize(873, 580));

        // K900_SHOTS_DIR: where to keep a picture of the window, to look at.
        if (const QString shots = qEnvironmentVariable("K900_SHOTS_DIR"); !shots.isEmpty())
            frame->grab().save(QDir(shots).filePath(QStringLiteral("tab-%1.png").arg(QTest::currentDataTag())));

        QScrollArea* scroll = ScrollAreaOf(page);
        QVERIFY(scroll);
        QVERIFY2(scroll->verticalScrollBar()->maximum() == 0,
                 qPrintable(QStringLiteral("scrolls %1 px down").arg(scroll->verticalScrollBar()->maximum())));
        QVERIFY2(scroll->horizontalScrollBar()->maximum() == 0,
                 qPrintable(QStringLiteral("scrolls %1 px across").arg(scroll->horizontalScrollBar()->maximum())));
        const QStringList cut = CutTexts(page);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestPageLayout)
#include "tst_PageLayout.moc"
