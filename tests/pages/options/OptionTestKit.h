// What the option page tests share: working a page's lists the way a user
// does, and a configuration with programmed channels.
#pragma once

#include "image/RadioImage.h"
#include "pages/options/DropList.h"
#include "tests/fixtures/FakePageHost.h"

#include <QtTest>
#include <QAbstractItemView>

#include <memory>

namespace k900::test {

// A page on a fake host of its own, shown in an active window.
template <class Page>
struct PageFixture {
    std::unique_ptr<CFakePageHost> host;
    std::unique_ptr<Page> page;

    void Make(int model)
    {
        page.reset();
        host = std::make_unique<CFakePageHost>(model);
        page = std::make_unique<Page>(*host);
        page->show();
        QApplication::setActiveWindow(page.get());
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
    }
    void Reset()
    {
        page.reset();
        host.reset();
    }
};

// Opens the list, moves to the item with the text and takes it with Enter,
// as a user does. Fails the test when the open list lacks the item.
inline void ClickItem(QComboBox* list, const QString& text)
{
    list->showPopup();
    const int index = list->findText(text, Qt::MatchExactly);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("no item ") + text));
    QAbstractItemView* view = list->view();
    QVERIFY(view->isVisible());
    view->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!view->isVisible());
}

// As ClickItem, for a choice the page takes.
inline void Pick(QComboBox* list, const QString& text)
{
    ClickItem(list, text);
    QCOMPARE(list->currentText(), text);
}

template <class T>
T* Ctl(const QWidget& page, int id)
{
    T* control = FindControl<T>(&page, id);
    if (!control) qFatal("control %d missing", id);
    return control;
}

inline CDropList* List(const QWidget& page, int id)
{
    return Ctl<CDropList>(page, id);
}

// Programs channel (1-based) of group with a frequency, lookback on or off.
inline void Program(CRadioImage& image, int group, int channel, bool lookback = false)
{
    image.WriteFrequency(group - 1, channel - 1, true, "146.52000");
    image.SetChannelFlag(group - 1, channel - 1, kFlagLookback, lookback);
    image.SetGroupUsed(group, image.GroupUsed(group) + 1);
}

inline QByteArray Bytes(const CRadioImage& image, int first, int count)
{
    return QByteArray(reinterpret_cast<const char*>(image.ImageData()) + first, count);
}

}  // namespace k900::test
