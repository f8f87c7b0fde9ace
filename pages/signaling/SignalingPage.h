// What the DTMF, 2-Tone and 5-Tone pages have in common: their host, their
// drop-down lists and the look of their code grids.
#pragma once

#include "ui/TabPage.h"

#include <QStringList>

#include <string>
#include <vector>

class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;

namespace k900 {

class CMSFlexGrid;
class CPageHost;

class CSignalingPage : public CTabPage {
    Q_OBJECT
public:
    CSignalingPage(CPageHost& host, QWidget* parent);

protected:
    CPageHost& Host() const { return m_host; }

private:
    CPageHost& m_host;
};

QStringList ToQStringList(const std::vector<std::string>& texts);

// A drop-down list holding the items.
QComboBox* MakeDropList(const std::vector<std::string>& items, QWidget* parent);
// A labelled list as one row of a form: label in column 0, list in column 1.
QComboBox* AddListRow(QGridLayout& form, int row, const QString& label, const std::vector<std::string>& items);

// The selection index of a list as the image stores it (-1, no selection,
// is stored as 0xFF), and back.
std::uint8_t ListIndex(const QComboBox& list);
void SelectIndex(QComboBox& list, int index);

// Fixed first row and column, widths in twips, every column centred at the top.
// The grid is as wide as its columns and as high as visibleRows rows; more
// rows scroll.
void SetUpCodeGrid(CMSFlexGrid& grid, int rows, const std::vector<int>& widths, int visibleRows);
// The widths (twips, column 0 first) with each column from 1 on widened
// where the grid's font would cut its title.
std::vector<int> WidenedToTitles(const CMSFlexGrid& grid, std::vector<int> widths, const QStringList& titles);
// Clears every cell, then writes the column titles into row 0 (from column 1)
// and the row labels into column 0 (from row 1).
void WriteGridHeaders(CMSFlexGrid& grid, const QStringList& titles, const QStringList& rowLabels);
// "Confirm" (the default button, accepts) and "Cancel" (rejects), on the right.
QHBoxLayout* ConfirmCancelButtons(QDialog& dialog);

// "1" .. "count".
QStringList RowNumbers(int count);

}  // namespace k900
