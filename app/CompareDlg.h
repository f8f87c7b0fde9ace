// The differences between the open configuration and another one, a line per
// setting as k900 diff prints them.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace k900 {

class CCompareDlg : public QDialog {
    Q_OBJECT
public:
    // lines: "name: before -> after"; fileName: the other configuration.
    CCompareDlg(const QString& fileName, const QStringList& lines, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};

}  // namespace k900
