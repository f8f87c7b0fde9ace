// A read-only table of whole rows, as the Fleet window's lists are.
#pragma once

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

namespace k900 {

inline QTableWidget* MakeListTable(QWidget* parent, const QStringList& headers, const char* name)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

}  // namespace k900
