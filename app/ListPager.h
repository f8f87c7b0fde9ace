// Above a long list of the workshop store: a search on unit values, the
// previous and next page, and which rows of how many are shown. The list
// asks the store for Page() whenever changed() is told.
#pragma once

#include "store/PgStore.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace k900 {

constexpr int kStorePageRows = 100;

class CListPager : public QWidget {
    Q_OBJECT
public:
    // noun: what the list holds, plural ("radios").
    CListPager(const QString& noun, const char* name, QWidget* parent);

    ListPage Page() const;
    // The store's answer for page: the counts and how many rows came.
    void Show(const ListPage& page, const ListCounts& counts, int rows);

    QLineEdit* SearchField() const { return m_search; }
    QPushButton* PreviousButton() const { return m_previous; }
    QPushButton* NextButton() const { return m_next; }
    QLabel* CountLabel() const { return m_count; }

signals:
    void changed();

private:
    void MoveTo(std::int64_t offset);

    QString m_noun;
    std::int64_t m_offset = 0;
    QLineEdit* m_search = nullptr;
    QTimer* m_typing = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_count = nullptr;
};

}  // namespace k900
