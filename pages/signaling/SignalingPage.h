// What the DTMF, 2-Tone and 5-Tone pages have in common: their host, their
// settings' controls bound to the catalogue, their drop-down lists and the
// look of their code grids.
#pragma once

#include "pages/SettingBinding.h"
#include "ui/TabPage.h"

#include <QStringList>

#include <memory>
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
    ~CSignalingPage() override;

protected:
    CPageHost& Host() const { return m_host; }
    // The page's table of (control number, setting name) lines: its
    // settings' lists and boxes show, load and store through the catalogue.
    void BindSettings(const std::string& page, std::vector<SettingBinding> lines);
    const CSettingBinder& Binder() const { return *m_binder; }

private:
    CPageHost& m_host;
    std::unique_ptr<CSettingBinder> m_binder;
};

QStringList ToQStringList(const std::vector<std::string>& texts);

// A drop-down list holding the items.
QComboBox* MakeDropList(const std::vector<std::string>& items, QWidget* parent);
// A labelled list as one row of a form: label in column 0, list in column 1,
// with its control number.
QComboBox* AddListRow(QGridLayout& form, int row, const QString& label, const std::vector<std::string>& items,
                      int id = 0);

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
