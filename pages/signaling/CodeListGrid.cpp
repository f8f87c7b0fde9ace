/*
 * Wraps one CMSFlexGrid with a CGridEditor and a centred line edit, and turns editor signals into
 * cell changes and calls to the page's hooks. OnCellAction decides what a double-click or Enter
 * does in each column. OnCommit filters what the edit returns and hands it on. The code rules stay
 * with the page, through codeCommitted.
 */
#include "CodeListGrid.h"

#include "image/SignalingCodes.h"
#include "SignalingPage.h"
#include "ui/GridEditor.h"
#include "ui/MSFlexGrid.h"

#include <QLineEdit>

namespace k900 {

CCodeListGrid::CCodeListGrid(const Layout& layout, QWidget* parent)
    : QObject(parent), m_layout(layout), m_grid(new CMSFlexGrid(parent))
{
    SetUpCodeGrid(*m_grid, m_layout.rows + 1, m_layout.widths, m_layout.visibleRows);
    m_editor = new CGridEditor(*m_grid);
    m_edit = new QLineEdit(parent);
    m_edit->setAlignment(Qt::AlignCenter);
    m_editor->AddEditor(*m_edit);
    // A typed character opens the edit only on the Code column, and only after the page has set
    // codeChar, which may upper-case it.
    m_editor->SetTypedFilter([this](int, int col, QChar& ch) {
        return col == kCodeColumn && codeChar && codeChar(ch);
    });
    connect(m_editor, &CGridEditor::CellAction, this, &CCodeListGrid::OnCellAction);
    connect(m_editor, &CGridEditor::Commit, this,
            [this](QLineEdit*, int row, int col, const QString& text) { OnCommit(row, col, text); });
    Reset();
}

void CCodeListGrid::Reset()
{
    WriteGridHeaders(*m_grid, m_layout.titles, RowNumbers(m_layout.rows));
}

QString CCodeListGrid::Cell(int row, int col) const
{
    return m_grid->TextMatrix(row, col);
}

void CCodeListGrid::SetCell(int row, int col, const QString& text)
{
    m_grid->SetTextMatrix(row, col, text);
}

FlagCells CCodeListGrid::Flags(int row) const
{
    FlagCells flags;
    if (HasFlags())
        for (int i = 0; i < kFlagCount; ++i) flags[i] = Cell(row, m_layout.firstFlagColumn + i).toStdString();
    return flags;
}

void CCodeListGrid::SetFlags(int row, const FlagCells& flags)
{
    if (!HasFlags()) return;
    for (int i = 0; i < kFlagCount; ++i) SetCell(row, m_layout.firstFlagColumn + i, QString::fromStdString(flags[i]));
}

void CCodeListGrid::OnCellAction(int row, int col)
{
    if (row < 1 || row > m_layout.rows || col < 1) return;
    if (m_editor->KeyMarker() == CGridEditor::kDeleteKey) {
        // Delete clears every column after 0, including the flags and the page's own columns,
        // before calling rowDeleted.
        for (int c = 1; c < m_grid->Cols(); ++c) SetCell(row, c, {});
        if (rowDeleted) rowDeleted(row);
        return;
    }
    // A row without a code opens only its Code cell.
    if (col != kCodeColumn && Cell(row, kCodeColumn).isEmpty()) return;
    if (col == kCodeColumn) {
        m_editor->OpenEdit(*m_edit, m_layout.codeLength, [this](QChar& ch) { return codeChar && codeChar(ch); });
    } else if (col == kTextColumn) {
        m_editor->OpenEdit(*m_edit, kTextLength);
    } else if (HasFlags() && col >= m_layout.firstFlagColumn && col < m_layout.firstFlagColumn + kFlagCount) {
        FlagCells flags = Flags(row);
        ToggleFlag(flags, col - m_layout.firstFlagColumn);
        SetFlags(row, flags);
    } else if (otherColumn) {
        otherColumn(row, col);
    }
}

void CCodeListGrid::OnCommit(int row, int col, const QString& text)
{
    if (col == kCodeColumn) {
        // Typing never gets other characters in, but pasting may.
        QString code;
        for (QChar ch : text)
            if (codeChar && codeChar(ch)) code += ch;
        // A paste whose characters are all rejected commits nothing. The cell is not set here, so
        // codeCommitted must show the code.
        if (!code.isEmpty() && codeCommitted) codeCommitted(row, code);
    } else if (col == kTextColumn && !text.isEmpty()) {
        SetCell(row, kTextColumn, text);
    }
    // An empty edit changes nothing; Delete empties a row.
}

}  // namespace k900
