// Every message box, file dialog and modal dialog of the program goes through
// this one interface, so that tests can answer them without a window ever
// blocking. The program installs the Qt implementation; tests install a
// scripted one.
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace k900 {

enum class MsgIcon { None, Error, Warning, Question, Information };
enum class MsgButtons { Ok, YesNo, OkCancel, SaveDiscardCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Save, Discard };

// The button that Enter presses: the first of the set (Ok, Yes, Ok, Save).
MsgAnswer FirstAnswer(MsgButtons buttons);
// The answer that changes nothing (No, Cancel), as closing the box gives.
MsgAnswer SafeAnswer(MsgButtons buttons);

class CUiServices {
public:
    virtual ~CUiServices() = default;
    // defaultAnswer names the button that Enter presses.
    virtual MsgAnswer MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                 MsgIcon icon, MsgButtons buttons, MsgAnswer defaultAnswer) = 0;
    // An empty result means the user cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // The save dialog, then "... already exists. Do you want to replace it?"
    // when the chosen file exists (No opens the dialog again), so that no
    // command replaces a file the user did not mean. ownFile is the file the
    // command saves to already (Save of the open file): choosing it again
    // asks nothing. chosenFilter, when given, gets the filter the user left
    // selected (a choice of layouts). Empty when the user cancelled.
    QString SaveFileName(QWidget* parent, const QString& folder, const QString& filter, const QString& defaultSuffix,
                         const QString& ownFile = QString(), QString* chosenFilter = nullptr);
    // The dialog alone: it must not ask about replacing a file itself. A
    // dialog that offers no choice leaves chosenFilter at the first filter.
    virtual QString SaveFileDialog(QWidget* parent, const QString& folder, const QString& filter,
                                   const QString& defaultSuffix, QString* chosenFilter) = 0;
    // Runs a dialog modally; returns QDialog::Accepted or QDialog::Rejected.
    virtual int RunModal(QDialog& dialog) = 0;
    // Asks the desktop to open a document (the help file) with its program.
    virtual bool OpenDocument(const QString& path) = 0;
};

// The services in use. Never null: the Qt implementation until another is set.
CUiServices& Ui();
// Installs other services (tests); nullptr puts the Qt implementation back.
void SetUiServices(CUiServices* services);

// The shortcuts the program uses most.
inline MsgAnswer ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                             MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok)
{
    return Ui().MessageBox(parent, text, caption, icon, buttons, FirstAnswer(buttons));
}
inline bool AskYesNo(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Warning"))
{
    return Ui().MessageBox(parent, text, caption, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes) ==
           MsgAnswer::Yes;
}
// A question whose Yes destroys data: Enter answers No, so that a stray key
// loses nothing.
inline bool AskBeforeDestroying(QWidget* parent, const QString& text,
                                const QString& caption = QStringLiteral("Warning"))
{
    return Ui().MessageBox(parent, text, caption, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) ==
           MsgAnswer::Yes;
}

// The question before an existing file is replaced.
QString ReplaceFileQuestion(const QString& path);

// The caption of boxes that carry the application's title.
QString AppTitle();

}  // namespace k900
