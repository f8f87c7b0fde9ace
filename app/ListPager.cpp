/*
 * Keeps the offset and search text of one paged list and turns paging and searching into changed()
 * signals. Every move goes through MoveTo, which sets the offset and emits changed(). The owner
 * then calls Page() and later hands the store's answer to Show, which updates the label and
 * buttons, or moves once more if the page came back empty past the end.
 */
#include "ListPager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace k900 {

CListPager::CListPager(const QString& noun, const char* name, QWidget* parent) : QWidget(parent), m_noun(noun)
{
    setObjectName(QLatin1String(name));
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search unit values, e.g. emergency_id=101"));
    m_search->setClearButtonEnabled(true);
    m_previous = new QPushButton(QStringLiteral("< Previous"), this);
    m_next = new QPushButton(QStringLiteral("Next >"), this);
    for (QPushButton* b : {m_previous, m_next}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    m_count = new QLabel(this);
    // The store is asked once typing pauses, not for every key.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(400);
    // Each keystroke restarts the single-shot timer, so it fires only after 400 ms without typing;
    // Return stops it and searches at once.
    connect(m_search, &QLineEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    // A new search always starts from the first row.
    connect(m_typing, &QTimer::timeout, this, [this] { MoveTo(0); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_typing->stop();
        MoveTo(0);
    });
    connect(m_previous, &QPushButton::clicked, this,
            [this] { MoveTo(std::max<std::int64_t>(m_offset - kStorePageRows, 0)); });
    connect(m_next, &QPushButton::clicked, this, [this] { MoveTo(m_offset + kStorePageRows); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_search, 1);
    layout->addWidget(m_count);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
}

ListPage CListPager::Page() const
{
    return ListPage{kStorePageRows, m_offset, m_search->text().trimmed().toStdString()};
}

void CListPager::MoveTo(std::int64_t offset)
{
    m_offset = offset;
    emit changed();
}

void CListPager::Show(const ListPage& page, const ListCounts& counts, int rows)
{
    if (page.search != Page().search) return;   // typed on meanwhile: the next answer is the one
    m_offset = page.offset;
    // The list got shorter than the page asked (radios gone, a narrower search): its last page.
    if (rows == 0 && m_offset > 0 && counts.matching > 0) {
        // With 100 rows a page and 250 matching: (249 / 100) * 100 = 200, the page of rows
        // 201-250. The changed() this emits fetches that page, and Show runs again.
        MoveTo((counts.matching - 1) / kStorePageRows * kStorePageRows);
        return;
    }
    QString text;
    const QString noun = m_noun.left(1).toUpper() + m_noun.mid(1);
    if (rows == 0) text = page.search.empty() ? QStringLiteral("No %1").arg(m_noun) : QStringLiteral("None match");
    else text = QStringLiteral("%1 %2-%3 of %4").arg(noun).arg(m_offset + 1).arg(m_offset + rows).arg(counts.matching);
    if (!page.search.empty()) text += QStringLiteral(" (%1 in all)").arg(counts.all);
    m_count->setText(text);
    m_previous->setEnabled(m_offset > 0);
    // Next stays on only while rows lie beyond this page: on the last page, 200 + 50 < 250 is
    // false.
    m_next->setEnabled(m_offset + rows < counts.matching);
}

}  // namespace k900
