// A code list of the DTMF or 5-Tone page: a grid of numbered rows with a Code
// and a Text column, in an RX list followed by the five flag columns, and
// the in-place edit that changes them.
//
// Double-click or Enter opens the current cell when it is a Code cell or its
// row holds a code: Code and Text in the edit, a flag is toggled, any other
// column goes to the page. A code character typed on a Code cell opens the
// edit with it. Delete empties the row.
#pragma once

#include "image/SignalingCodes.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

namespace k900 {

class CGridEditor;
class CMSFlexGrid;

class CCodeListGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int kCodeColumn = 1;
    static constexpr int kTextColumn = 2;
    static constexpr int kTextLength = 8;

    struct Layout {
        int rows = 8;                   // code rows, without the title row
        int visibleRows = 8;
        std::vector<int> widths;        // twips, column 0 first
        QStringList titles;             // from column 1
        int codeLength = 16;
        int firstFlagColumn = -1;       // RX lists: 3
    };

    CCodeListGrid(const Layout& layout, QWidget* parent);

    CMSFlexGrid& Grid() const { return *m_grid; }
    CGridEditor& Editor() const { return *m_editor; }
    QLineEdit& Edit() const { return *m_edit; }
    int Rows() const { return m_layout.rows; }
    bool HasFlags() const { return m_layout.firstFlagColumn > 0; }
    int FirstFlagColumn() const { return m_layout.firstFlagColumn; }

    // Empty cells under the titles and row numbers.
    void Reset();
    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString& text);
    // The five flag cells of an RX row.
    FlagCells Flags(int row) const;
    void SetFlags(int row, const FlagCells& flags);

    // Which characters a code takes, and as what (upper case).
    std::function<bool(QChar&)> codeChar;
    // A committed, non-empty code for row 1..Rows(): the page applies its rules.
    std::function<void(int row, const QString& code)> codeCommitted;
    // The page's own columns (double-click or Enter on a row with a code).
    std::function<void(int row, int col)> otherColumn;
    // After Delete has emptied a row.
    std::function<void(int row)> rowDeleted;

private:
    void OnCellAction(int row, int col);
    void OnCommit(int row, int col, const QString& text);

    Layout m_layout;
    CMSFlexGrid* m_grid = nullptr;
    CGridEditor* m_editor = nullptr;
    QLineEdit* m_edit = nullptr;
};

}  // namespace k900
