/*
 * Implements in-place cell editing over a CMSFlexGrid. Grid signals for double-click, Enter,
 * Delete and typed keys all end in RunCellAction, which emits CellAction for the current cell with
 * m_marker telling how the action began; the page's slot then calls OpenEdit or OpenList, which
 * lay the widget over the cell through Place. An event filter on the open editor turns Enter, Tab,
 * Escape and focus loss into ReturnToGrid and Finish, and Finish emits Commit for a line edit
 * unless the marker says Escape. m_open, m_row and m_col hold the single open editor and its cell.
 */
#include "GridEditor.h"

#include "MSFlexGrid.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace k900 {

CGridEditor::CGridEditor(CMSFlexGrid& grid) : QObject(&grid), m_grid(grid)
{
    connect(&grid, &CMSFlexGrid::DblClick, this, &CGridEditor::RunCellAction);
    connect(&grid, &CMSFlexGrid::KeyEnter, this, &CGridEditor::RunCellAction);
    // Marker 46 is set before the action so the page can tell a deletion from a double-click.
    connect(&grid, &CMSFlexGrid::KeyDelete, this, [this] {
        m_marker = kDeleteKey;
        RunCellAction();
    });
    connect(&grid, &CMSFlexGrid::KeyTyped, this, [this](QChar ch) {
        // Without a filter, or when it refuses, the key starts nothing; the filter may rewrite ch,
        // and the rewritten character is the one stored.
        if (!m_typedFilter || !m_typedFilter(m_grid.Row(), m_grid.Col(), ch)) return;
        m_marker = kTypedKey;
        m_typed = QString(ch);
        RunCellAction();
    });
}

void CGridEditor::RunCellAction()
{
    emit CellAction(m_grid.Row(), m_grid.Col());
    // m_typed only lives through the synchronous emit, so a page must open its edit from within
    // the CellAction slot to receive the character.
    m_typed.clear();
    // An edit left with Escape meanwhile keeps its marker until it commits.
    if (m_marker != kEscapeKey) m_marker = kNoKey;
}

// The event filter is what lets eventFilter see this editor's keys and focus loss once it is open.
void CGridEditor::AddEditor(QLineEdit& edit)
{
    edit.setParent(m_grid.viewport());
    edit.hide();
    edit.installEventFilter(this);
}

void CGridEditor::AddList(QComboBox& list)
{
    list.setParent(m_grid.viewport());
    list.hide();
    list.installEventFilter(this);
    connect(&list, &QComboBox::currentIndexChanged, this, [this, &list](int index) {
        // index >= 0 skips the -1 of an emptied list, and the m_open check ignores changes the
        // page makes while filling the list before opening it.
        if (m_open == &list && index >= 0) emit ListChosen(&list, m_row, m_col, index);
    });
}

void CGridEditor::Place(QWidget& editor)
{
    // Only one editor is open at a time: opening a different one first finishes, and so commits,
    // the one open.
    if (m_open && m_open != &editor) Finish();
    m_row = m_grid.Row();
    m_col = m_grid.Col();
    m_grid.scrollTo(m_grid.currentIndex());
    QRect rect = m_grid.CellRect(m_row, m_col);
    // The rectangle grows to the editor's minimum height: an 18 px row with a 24 px size hint
    // gives a 24 px editor.
    rect.setHeight(std::max(rect.height(), editor.minimumSizeHint().height()));
    editor.setGeometry(rect);
    m_open = &editor;
    editor.show();
    editor.raise();
    editor.setFocus(Qt::OtherFocusReason);
}

void CGridEditor::OpenEdit(QLineEdit& edit, int maxLength, CharFilter filter)
{
    m_charFilter = std::move(filter);
    edit.setMaxLength(maxLength);
    // The typed character is consumed here, so a later OpenEdit without a new typed key shows the
    // cell's text again.
    if (m_marker == kTypedKey) {
        m_marker = kNoKey;
        edit.setText(m_typed);
    } else {
        edit.setText(m_grid.TextMatrix(m_grid.Row(), m_grid.Col()));
    }
    Place(edit);
    // Set after Place, so the caret lands at the end of the text just given.
    edit.setCursorPosition(edit.text().size());
}

void CGridEditor::OpenList(QComboBox& list)
{
    Place(list);
}

void CGridEditor::ReturnToGrid()
{
    m_grid.setFocus(Qt::OtherFocusReason);
    // Without an active window no focus change is reported: end it here.
    Finish();
}

void CGridEditor::Finish()
{
    QWidget* editor = m_open;
    if (!editor) return;
    m_open = nullptr;
    editor->hide();
    // The discard decision is read before the marker is reset, so the next edit is not discarded
    // too.
    const bool discard = m_marker == kEscapeKey;
    if (discard) m_marker = kNoKey;
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // A list commits nothing here; its choices were reported through ListChosen.
    if (!edit) return;
    if (discard) {
        edit->clear();
        return;
    }
    emit Commit(edit, m_row, m_col, edit->text());
    edit->clear();
}

bool CGridEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Events of editors that are not open pass through untouched.
    if (watched != m_open) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // A context menu or the list's own popup is no end of the edit.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) Finish();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnToGrid();
        // After the commit Enter moves one row down, unless the edit was on the last row.
        if (m_spreadsheet && m_grid.Row() + 1 < m_grid.Rows()) m_grid.SetRow(m_grid.Row() + 1);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Without spreadsheet keys, or with Ctrl or Alt held, Tab goes on as an ordinary key.
        if (!m_spreadsheet || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) break;
        ReturnToGrid();
        m_grid.MoveToNextCell(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Escape:
        m_marker = kEscapeKey;
        ReturnToGrid();
        return true;
    default: break;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const QString text = key->text();
    // Only a single printable character typed without Ctrl or Alt reaches the character filter;
    // anything else goes on to the edit.
    if (!edit || !m_charFilter || text.size() != 1 || !text[0].isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QChar ch = text[0];
    // A refused character is swallowed, so the edit never sees it.
    if (!m_charFilter(ch)) return true;
    // An unchanged character is left to the edit's own handling; a changed one, such as an
    // upper-cased letter, is inserted instead and the original key is swallowed.
    if (ch == text[0]) return false;
    edit->insert(QString(ch));
    return true;
}

}  // namespace k900
