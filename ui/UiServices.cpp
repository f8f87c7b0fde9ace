/*
 * Implements CUiServices with real Qt dialogs. It also holds the replace-file loop that every
 * implementation shares. Ui() returns the services set by SetUiServices, or else a function-local
 * static Qt instance. SaveFileName is not virtual and is built only on the virtual SaveFileDialog
 * and MessageBox. Scripted services therefore get the same replace question and re-prompt as the
 * real program.
 */
#include "UiServices.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace k900 {

namespace {

// Maps each program answer to a QMessageBox button. NoButton is returned only for a value outside
// the enum.
QMessageBox::StandardButton StandardButton(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    case MsgAnswer::Save: return QMessageBox::Save;
    case MsgAnswer::Discard: return QMessageBox::Discard;
    }
    return QMessageBox::NoButton;
}

class CQtUiServices final : public CUiServices {
public:
    MsgAnswer MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons, MsgAnswer defaultAnswer) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        }
        switch (buttons) {
        case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::SaveDiscardCancel:
            box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            break;
        }
        // button() finds nothing when the default answer is not among the buttons shown, such as
        // Save with YesNo. The box then keeps Qt's own default.
        if (QAbstractButton* button = box.button(StandardButton(defaultAnswer)))
            box.setDefaultButton(static_cast<QPushButton*>(button));
        switch (box.exec()) {
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Save: return MsgAnswer::Save;
        case QMessageBox::Discard: return MsgAnswer::Discard;
        default: return SafeAnswer(buttons);  // closed by the window frame or Escape
        }
    }

    QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override
    {
        QFileDialog dialog(parent, QString(), folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(defaultSuffix);
        // value(0) gives an empty string if no file was selected, which callers read as a cancel.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString SaveFileDialog(QWidget* parent, const QString& folder, const QString& filter,
                           const QString& defaultSuffix, QString* chosenFilter) override
    {
        QFileDialog dialog(parent, QString(), folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        // SaveFileName asks itself, after the suffix is added, for every
        // implementation of the dialog alike.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (dialog.exec() != QDialog::Accepted) return {};
        if (chosenFilter) *chosenFilter = dialog.selectedNameFilter();
        return dialog.selectedFiles().value(0);
    }

    int RunModal(QDialog& dialog) override { return dialog.exec(); }

    bool OpenDocument(const QString& path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

// A function-local static is created on first use, so Ui() works before anything has been
// installed.
CQtUiServices& QtServices()
{
    static CQtUiServices services;
    return services;
}

CUiServices* g_services = nullptr;

}  // namespace

QString CUiServices::SaveFileName(QWidget* parent, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix, const QString& ownFile, QString* chosenFilter)
{
    QString start = folder;
    for (;;) {
        // The first filter is preset before each dialog, so an implementation that never writes
        // chosenFilter leaves the first one. For example, "Images (*.png);;All (*)" gives "Images
        // (*.png)".
        if (chosenFilter) *chosenFilter = filter.section(QStringLiteral(";;"), 0, 0);
        const QString path = SaveFileDialog(parent, start, filter, defaultSuffix, chosenFilter);
        if (path.isEmpty()) return path;
        const QFileInfo chosen(path);
        // No question is needed when the path is not an existing file, or when it names the same
        // file as ownFile by QFileInfo comparison, as in Save of the open document.
        if (!chosen.isFile() || (!ownFile.isEmpty() && chosen == QFileInfo(ownFile))) return path;
        // Enter answers No: a stray key replaces nothing.
        if (MessageBox(parent, ReplaceFileQuestion(path), QStringLiteral("Confirm Save As"), MsgIcon::Warning,
                       MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes)
            return path;
        // A No reopens the dialog at the rejected file, so the user can edit that name rather than
        // start again from the folder.
        start = path;   // the dialog again, at the file, for another name
    }
}

QString ReplaceFileQuestion(const QString& path)
{
    // Only the file name is shown, not the full path.
    return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
}

// Mirrors a box closed without a choice: the answer that changes nothing in each button set, and
// Ok for the Ok-only box.
MsgAnswer SafeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::SaveDiscardCancel: return MsgAnswer::Cancel;
    case MsgButtons::Ok: break;
    }
    return MsgAnswer::Ok;
}

// Gives the leftmost button of each set, which ShowMessage makes the Enter default.
MsgAnswer FirstAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo: return MsgAnswer::Yes;
    case MsgButtons::SaveDiscardCancel: return MsgAnswer::Save;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: break;
    }
    return MsgAnswer::Ok;
}

CUiServices& Ui()
{
    // A null pointer falls back to the Qt services, which is why SetUiServices(nullptr) restores
    // them.
    return g_services ? *g_services : QtServices();
}

void SetUiServices(CUiServices* services)
{
    g_services = services;
}

QString AppTitle()
{
    return QStringLiteral("QV30DA");
}

}  // namespace k900
