// The Channel tab: the channels of one group in a grid, edited in place.
// Unlike the other pages it writes every change into the image at once.
#pragma once

#include "pages/PageHost.h"
#include "ui/TabPage.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace k900 {

class CAdditionalOption;
class CGridEditor;
class CGroupDlg;
class CMSFlexGrid;
class CRadioImage;
class CSubaudioTone;
struct ChannelRowValues;

// What Auto Channel Entry asks the page to enter.
struct AutoEntryParams {
    int first = 1;
    int last = 1;
    double startMHz = 0;
    double intervalMHz = 0;
    QString spacing;  // "N" or "W"
    QString power;    // "L" or "H"
};

class CChannelDlg : public CTabPage, public IChannelPageLinks {
    Q_OBJECT
public:
    explicit CChannelDlg(CPageHost& host, QWidget* parent = nullptr);

    void SetDefaults() override;
    void LoadFromImage() override;
    void RebuildGrid() override;
    void RefreshSignalingColumn() override;

    CPageHost& Host() const { return m_host; }
    CRadioImage& Image() const;
    int CurrentGroup() const { return m_group; }
    CMSFlexGrid& Grid() const { return *m_grid; }
    // The status line for the grid's current row.
    void UpdateStatusLine();
    // The tab is left: the row's status line goes with it.
    void ClearStatusLine();

    // The group combo's choice.
    void SelectGroup(int groupNumber);
    // The "Group" button: the Group Configuration dialog, then the re-pack.
    void OnGroupButton();
    // The commit of a frequency or name typed into a cell.
    void CommitEntry(int row, int col, const QString& text);
    // Deletes the channel of a row of the current group; false when refused.
    bool DeleteChannel(int row);
    // Enters a range of channels of the current group; false (and nothing
    // written) when the range is not within the group.
    bool AutoFill(const AutoEntryParams& params);

    // Ctrl+C: the selected rows to the clipboard, as tab-separated text in the
    // order of the column heads (and as records, for a paste in this program).
    void CopyRows();
    // Ctrl+V: the clipboard's rows into the rows from the first selected one
    // on; rows that would not be taken typed are listed in one message.
    void PasteRows();
    // Delete on several rows: their channels after one question, but for the
    // priority, emergency and memory channels. False when nothing was deleted.
    bool DeleteRows(const std::vector<int>& rows);

    // Controls, for tests.
    QComboBox* GroupCombo() const { return m_groupCombo; }
    QLineEdit* GroupNameEdit() const { return m_groupName; }
    QPushButton* GroupButton() const { return m_groupButton; }
    QLineEdit* OverlayEdit() const { return m_overlay; }
    CGridEditor& Editor() const { return *m_editor; }
    // The page's dialogs, made when first opened.
    CGroupDlg& GroupDialog();
    CSubaudioTone& SubaudioDialog();
    CAdditionalOption& SignalingDialog();

private:
    void Layout();
    void Fill();
    void FillGroupCombo();
    void MarkRow(int row, const QString& prefix, const QColor& color);
    void OnCellAction(int row, int col);
    void Toggle(int row, int col);
    int GroupIndex() const { return m_group - 1; }
    int Capacity() const;
    // Group 1, or the first group with slots when group 1 has none (a
    // capacity of 0 typed for it, or a file that came so).
    int FirstGroup() const;
    // The channels of the current group that hold a frequency.
    int ProgrammedCount() const;
    bool IsPriorityChannel(int row) const;
    // Why the channel of a row cannot be deleted; empty when it can.
    QString DeleteRefusal(int row) const;
    void ClearChannel(int row);
    // Why a pasted row cannot be stored in a row; empty when it can.
    QString PasteRefusal(int row, const ChannelRowValues& values) const;

    CPageHost& m_host;
    int m_group = 1;
    bool m_statusShown = false;   // the status line shows the row's text
    QComboBox* m_groupCombo = nullptr;
    QLineEdit* m_groupName = nullptr;
    QPushButton* m_groupButton = nullptr;
    CMSFlexGrid* m_grid = nullptr;
    QLineEdit* m_overlay = nullptr;
    CGridEditor* m_editor = nullptr;
    CGroupDlg* m_groupDlg = nullptr;
    CSubaudioTone* m_subaudio = nullptr;
    CAdditionalOption* m_signaling = nullptr;
};

}  // namespace k900
