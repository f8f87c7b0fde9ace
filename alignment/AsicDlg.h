// The Alignment Window (dialog 188): the radio's tone deviation, maximum
// deviation and transmit power values, written back to the radio and kept
// in alignment files. Shown modally by the Program Window after an
// alignment read.
#pragma once

#include "AlignmentLayout.h"
#include "link/RadioSession.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace k900 {

class CNumericEdit;
class CNumSpin;
class CQtSession;

class CAsicDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 188;

    CAsicDlg(CRadioImage& image, std::function<QString()> portName, QWidget* parent = nullptr);
    ~CAsicDlg() override;
    // Added below "Failed to open COM port." (the chosen port is unplugged).
    void SetOpenFailureNote(std::function<QString()> note);

    void OnWrite();
    void OnSave();
    void OnRestore();
    // The numbers in the value fields into the block.
    void ApplyAdjustments();
    // Every field from the block (initialisation step 4).
    void Display();

    // Controls by their dialog id, for tests.
    QLineEdit* Field(int id) const;
    CNumSpin* Spin(int id) const;
    QGroupBox* Group(AlignmentGroup group) const;
    QPushButton* WriteButton() const { return m_write; }
    CRadioSession& Session();

    static QString FileFilter() { return QStringLiteral("K900 Series Alignment File (*.qva)"); }

public slots:
    void done(int result) override;

private:
    void BuildControls();
    void ShowRadioInformation();
    void SetRanges();

    CRadioImage& m_image;
    std::unique_ptr<CQtSession> m_session;
    QStringList m_recordProblems;   // backups or traces that could not be stored
    std::map<int, QLineEdit*> m_fields;     // value, reference and information fields
    std::map<int, CNumSpin*> m_spins;
    std::map<AlignmentGroup, QGroupBox*> m_groups;
    QPushButton* m_write = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_restore = nullptr;
};

}  // namespace k900
