/*
 * Edits the capacity and name of each channel group in a grid whose row 0 holds the heads and
 * whose rows 1 to kGroupCount are the groups. Prepare reads the image and a snapshot of the record
 * layout. CGridEditor turns clicks and keys into OnCellAction, and its Commit signal reaches
 * OnCommit and CommitCapacity. Both write to the image at once and refresh the remaining-capacity
 * label. A blank Capacity cell stands for a group that does not exist, which the name and delete
 * paths check. m_layout stays as Prepare read it, so LastProgrammedChannel sees the records where
 * they lay when the dialog was prepared.
 */
#include "GroupDlg.h"

#include "image/RadioImage.h"
#include "ui/GridEditor.h"
#include "ui/ImageText.h"
#include "ui/MSFlexGrid.h"
#include "ui/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace k900 {

namespace {

// Grid column order; kGroupColumns is the count used for SetCols and the loops.
enum GroupColumn : int { kColNumber = 0, kColCapacity, kColUse, kColName, kGroupColumns };
// Three typed digits at most; the value is still checked against the remaining capacity.
constexpr int kCapacityLength = 3;

}  // namespace

CGroupDlg::CGroupDlg(CRadioImage& image, QWidget* parent) : QDialog(parent), m_image(image)
{
    setWindowTitle(QStringLiteral("Group Configuration"));
    m_grid = new CMSFlexGrid;
    m_grid->setObjectName(QStringLiteral("groupGrid"));
    m_grid->SetCols(kGroupColumns);
    // One head row plus one row per group.
    m_grid->SetRows(kGroupCount + 1);
    m_grid->SetColWidth(kColNumber, 400);
    m_grid->SetColWidth(kColCapacity, 900);
    m_grid->SetColWidth(kColUse, 900);
    m_grid->SetColWidth(kColName, 1000);
    m_grid->setMinimumSize(260, 320);

    m_remains = new QLabel;
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_remains);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    m_capacityEdit = new QLineEdit;
    m_capacityEdit->setAlignment(Qt::AlignCenter);
    // Only digits can enter the capacity editor, both through this validator and through the typed
    // filter below.
    m_capacityEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_nameEdit = new QLineEdit;
    m_nameEdit->setAlignment(Qt::AlignCenter);
    m_editor = new CGridEditor(*m_grid);
    m_editor->AddEditor(*m_capacityEdit);
    m_editor->AddEditor(*m_nameEdit);
    // Typing starts an edit only for digits in Capacity and for any key in Name; the number and
    // Use columns take no typing.
    m_editor->SetTypedFilter([](int, int col, QChar& ch) {
        return (col == kColCapacity && ch.isDigit()) || col == kColName;
    });
    connect(m_editor, &CGridEditor::CellAction, this, &CGroupDlg::OnCellAction);
    connect(m_editor, &CGridEditor::Commit, this, &CGroupDlg::OnCommit);
}

void CGroupDlg::Prepare()
{
    // Read again on every showing, so checks work against the image's current record layout.
    m_layout = ReadCapacities(m_image);
    m_grid->Clear();
    static const char* const kTitles[kGroupColumns] = {"", "Capacity", "Use", "Name"};
    for (int c = 0; c < kGroupColumns; ++c) m_grid->SetTextMatrix(0, c, QString::fromLatin1(kTitles[c]));
    for (int g = 1; g <= kGroupCount; ++g) m_grid->SetTextMatrix(g, kColNumber, QString::number(g));
    for (int r = 0; r <= kGroupCount; ++r) {
        m_grid->SetRow(r);
        for (int c = 0; c < kGroupColumns; ++c) {
            m_grid->SetCol(c);
            m_grid->SetCellAlignment(kFlexCenterTop);
            if (r == 0 || c == kColNumber) m_grid->SetCellFontBold(true);
        }
    }
    for (int g = 1; g <= kGroupCount; ++g) {
        // A group of capacity 0 keeps blank cells, which the handlers read as an absent group.
        if (m_image.GroupCapacity(g) == 0) continue;
        m_grid->SetTextMatrix(g, kColCapacity, QString::number(m_image.GroupCapacity(g)));
        m_grid->SetTextMatrix(g, kColUse, QString::number(m_image.GroupUsed(g)));
        m_grid->SetTextMatrix(g, kColName, FromImageText(m_image.ReadGroupName(g)));
    }
    // Starts on group 1's Capacity cell.
    m_grid->SetRow(1);
    m_grid->SetCol(1);
    m_grid->setFocus();
    // OnCellAction reads the key marker to tell Delete from other actions, so it starts cleared.
    m_editor->SetKeyMarker(CGridEditor::kNoKey);
    RefreshRemains();
}

QString CGroupDlg::RemainsText() const
{
    return m_remains->text();
}

void CGroupDlg::RefreshRemains()
{
    // kChannelSlots minus the sum of all capacities; e.g. a total of 200 shows kChannelSlots −
    // 200.
    m_remains->setText(QString::asprintf("Capacity Remains: %d / 255", kChannelSlots - m_image.TotalCapacity()));
}

// Group 1 is never deleted. A group with a nonzero used count, or with any programmed channel in
// m_layout, is left as it is without a message.
void CGroupDlg::DeleteGroup(int group)
{
    // The records decide, not only the count: a file may bring a count of 0
    // for a group that holds channels.
    if (group == 1 || m_image.GroupUsed(group) != 0 || LastProgrammedChannel(m_image, m_layout, group) != 0) return;
    // Blanking the cells marks the group absent for the other handlers.
    for (int c = kColCapacity; c < kGroupColumns; ++c) m_grid->SetTextMatrix(group, c, {});
    m_image.SetGroupCapacity(group, 0);
    m_image.SetGroupUsed(group, 0);
    m_image.WriteGroupName(group, "");
    RefreshRemains();
}

void CGroupDlg::OnCellAction(int row, int col)
{
    // Actions on the head row are ignored.
    if (row < 1 || row > kGroupCount) return;
    const bool deleteKey = m_editor->KeyMarker() == CGridEditor::kDeleteKey;
    if (col == kColCapacity) {
        // Delete in Capacity removes the group when DeleteGroup allows it; any other action opens
        // the digits-only capacity editor, kCapacityLength long.
        if (deleteKey) DeleteGroup(row);
        else m_editor->OpenEdit(*m_capacityEdit, kCapacityLength, [](QChar& ch) { return ch.isDigit(); });
    } else if (col == kColName) {
        // Delete in Name clears the name in both grid and image; editing is offered only for a
        // group that exists.
        if (deleteKey) {
            m_grid->SetTextMatrix(row, kColName, {});
            m_image.WriteGroupName(row, "");
        } else if (!m_grid->TextMatrix(row, kColCapacity).isEmpty()) {
            m_editor->OpenEdit(*m_nameEdit, kNameWidth);
        }
    }
}

void CGroupDlg::OnCommit(QLineEdit* edit, int row, int, const QString& text)
{
    if (row < 1 || row > kGroupCount) return;
    if (edit == m_capacityEdit) {
        CommitCapacity(row, text);
    } else if (!text.isEmpty()) {
        m_image.WriteGroupName(row, ToImageText(text));
        // The cell shows the name read back from the image, so it matches what ToImageText stored.
        m_grid->SetTextMatrix(row, kColName, FromImageText(m_image.ReadGroupName(row)));
    }
}

void CGroupDlg::CommitCapacity(int group, const QString& text)
{
    // Clearing the capacity deletes an existing group; on a blank row it does nothing.
    if (text.isEmpty()) {
        if (!m_grid->TextMatrix(group, kColCapacity).isEmpty()) DeleteGroup(group);
        return;
    }
    const int n = text.toInt();
    const int old = m_grid->TextMatrix(group, kColCapacity).toInt();
    const int used = m_grid->TextMatrix(group, kColUse).toInt();
    const int remains = kChannelSlots - m_image.TotalCapacity();
    // The old capacity counts as free, so n may go up to remains + old and no lower than the used
    // count; e.g. remains 20, old 30 and used 10 allow 10 to 50.
    if (remains + old < n || n < used) {
        ShowMessage(this, QStringLiteral("Wrong Capacity"), QStringLiteral("Error"));
        return;
    }
    const int last = LastProgrammedChannel(m_image, m_layout, group);
    // The group must still reach its last programmed channel; e.g. a last channel of 40 rules out
    // a capacity of 39.
    if (last != 0 && n < last) {
        ShowMessage(this, QStringLiteral("The index of last channel: %1").arg(last), QStringLiteral("Error"));
        return;
    }
    // A blank Use cell means a new group, which gets Use 0 and the name "GROUP n", written to the
    // image too.
    if (m_grid->TextMatrix(group, kColUse).isEmpty()) {
        const QString name = QStringLiteral("GROUP %1").arg(group);
        m_grid->SetTextMatrix(group, kColUse, QStringLiteral("0"));
        m_grid->SetTextMatrix(group, kColName, name);
        m_image.WriteGroupName(group, ToImageText(name));
    }
    m_grid->SetTextMatrix(group, kColCapacity, text);
    m_image.SetGroupCapacity(group, n);
    RefreshRemains();
    // Moves to the next group's row for the next entry; on the last group the row stays.
    if (group < kGroupCount) m_grid->SetRow(group + 1);
}

}  // namespace k900
