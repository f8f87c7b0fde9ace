// The Group Configuration dialog: capacities and names of the 16 groups.
// Edits go to the image at once; the channel page moves the channel records
// to their new places after the dialog closes.
#pragma once

#include "image/ChannelArea.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace k900 {

class CGridEditor;
class CMSFlexGrid;
class CRadioImage;

class CGroupDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGroupDlg(CRadioImage& image, QWidget* parent = nullptr);

    // Fills the grid from the image; run before every showing.
    void Prepare();

    // Controls, for tests.
    CMSFlexGrid& Grid() const { return *m_grid; }
    QLineEdit* CapacityEdit() const { return m_capacityEdit; }
    QLineEdit* NameEdit() const { return m_nameEdit; }
    QString RemainsText() const;

private:
    void OnCellAction(int row, int col);
    void OnCommit(QLineEdit* edit, int row, int col, const QString& text);
    void CommitCapacity(int group, const QString& text);
    void DeleteGroup(int group);
    void RefreshRemains();

    CRadioImage& m_image;
    CMSFlexGrid* m_grid = nullptr;
    CGridEditor* m_editor = nullptr;
    QLineEdit* m_capacityEdit = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_remains = nullptr;
    // Where the channel records lie while the dialog is open.
    GroupCapacities m_layout{};
};

}  // namespace k900
