/*
 * Builds a dialog listing the settings that differ between the open configuration and another
 * file. A word-wrapped label gives the count and names the file, the list shows each given line
 * unchanged and stretches with the window, and Close rejects the dialog.
 */
#include "CompareDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace k900 {

CCompareDlg::CCompareDlg(const QString& fileName, const QStringList& lines, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Compare With %1").arg(fileName));
    setObjectName(QStringLiteral("compareDlg"));
    // The wording follows the count: one line gives "1 setting differs", while three give "3
    // settings differ".
    const QString count = lines.size() == 1 ? QStringLiteral("1 setting differs")
                                            : QStringLiteral("%1 settings differ").arg(lines.size());
    auto* label = new QLabel(
        QStringLiteral("%1. Each line shows the value in %2, then the value in the open configuration.")
            .arg(count, fileName),
        this);
    label->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->addItems(lines);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(640, 420);
}

}  // namespace k900
