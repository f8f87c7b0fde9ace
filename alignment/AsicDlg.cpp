/*
 * Builds the Alignment Window from the AlignmentFields table. Each field gets a row with a label,
 * an editable value, a spin buddied to it and a read-only reference, and every control is kept in
 * a map by its id. Display fills the value and reference fields from the image's alignment block.
 * SetRanges sets spin limits and disables the fields a model lacks. ApplyAdjustments turns the
 * entered numbers back into block bytes. Write, Save and Restore all go through the block. While
 * the window exists, the image's alignmentRouting is 1.
 */
#include "AsicDlg.h"

#include "link/RadioFiles.h"
#include "qtlink/QtSession.h"
#include "ui/NumSpin.h"
#include "ui/NumericEdit.h"
#include "ui/UiServices.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace k900 {

namespace {

// Ids of the radio information fields. They are used as object names and as keys in m_fields next
// to the table's ids.
constexpr int kModelField = 1384;
constexpr int kFirmwareField = 1385;
constexpr int kBandFields[3] = {1386, 1387, 1388};

const char* GroupTitle(AlignmentGroup group)
{
    switch (group) {
    case AlignmentGroup::ToneDevN: return "TONE DEV.(N BAND)";
    case AlignmentGroup::ToneDevS: return "TONE DEV.(S BAND)";
    case AlignmentGroup::MaxDevN: return "MAX DEV.(N BAND)";
    case AlignmentGroup::MaxDevS: return "MAX DEV.(S BAND)";
    case AlignmentGroup::TxPowerHigh: return "TX POWER(HIGH)";
    case AlignmentGroup::TxPowerMiddle: return "TX POWER(MIDDLE)";
    case AlignmentGroup::TxPowerLow: return "TX POWER(LOW)";
    }
    return "";
}

CNumericEdit* ReadOnlyField(QWidget* parent, int id)
{
    auto* edit = new CNumericEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    // Three digits and a range of 0 to 255 fit one block byte. The id as object name lets Field
    // and tests find the control.
    edit->SetDigits(3, 0);
    edit->SetRange(0, 255);
    edit->setFixedWidth(48);
    return edit;
}

}  // namespace

CAsicDlg::CAsicDlg(CRadioImage& image, std::function<QString()> portName, QWidget* parent)
    : QDialog(parent), m_image(image)
{
    setWindowTitle(QStringLiteral("Alignment Window"));
    setObjectName(QStringLiteral("dialog188"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));

    // The session owns the radio link for this window. Its callbacks below need m_write, which
    // only exists after BuildControls.
    m_session = std::make_unique<CQtSession>(m_image, kAlignmentWindowMessage, this);
    m_session->portName = std::move(portName);
    m_session->onButtons = [this](bool enabled) { m_write->setEnabled(enabled); };
    m_session->onRecordProblem = [this](const QString& text) { m_recordProblems << text; };
    m_session->onFinished = [this](SessionOutcome outcome) {
        // A finished write has applied the adjustments to the block, so the fields are redisplayed
        // from it.
        if (outcome == SessionOutcome::AlignmentWritten) Display();
        // Told once the radio is done with, not in the middle of the write.
        if (!m_recordProblems.isEmpty())
            ShowMessage(this, m_recordProblems.join(QLatin1Char('\n')), QStringLiteral("Warning"), MsgIcon::Warning);
        m_recordProblems.clear();
    };

    // Must run before the calls below, because they reach controls through m_fields, m_spins and
    // m_groups by id.
    BuildControls();
    // The receive thread now signals this window.
    m_image.alignmentRouting = 1;
    ShowRadioInformation();
    Display();
    // The tone groups were hidden in BuildControls and are shown only after their values have been
    // displayed.
    for (AlignmentGroup g : {AlignmentGroup::ToneDevN, AlignmentGroup::ToneDevS}) m_groups[g]->setVisible(true);
    SetRanges();
}

CAsicDlg::~CAsicDlg()
{
    // The session is cancelled and routing is set back to 0 both here and in done, so either way
    // of closing leaves the image unrouted.
    m_session->Session().Cancel();
    m_image.alignmentRouting = 0;
}

void CAsicDlg::done(int result)
{
    m_session->Session().Cancel();
    m_image.alignmentRouting = 0;
    QDialog::done(result);
}

void CAsicDlg::SetOpenFailureNote(std::function<QString()> note)
{
    m_session->openFailureNote = std::move(note);
}

CRadioSession& CAsicDlg::Session()
{
    return m_session->Session();
}

QLineEdit* CAsicDlg::Field(int id) const
{
    // Unlike the operator[] lookups used inside this class, these lookups add nothing to the maps
    // and return nullptr for an unknown id.
    const auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second;
}

CNumSpin* CAsicDlg::Spin(int id) const
{
    const auto it = m_spins.find(id);
    return it == m_spins.end() ? nullptr : it->second;
}

QGroupBox* CAsicDlg::Group(AlignmentGroup group) const
{
    const auto it = m_groups.find(group);
    return it == m_groups.end() ? nullptr : it->second;
}

void CAsicDlg::BuildControls()
{
    auto* top = new QGridLayout(this);

    auto* info = new QGroupBox(QStringLiteral("RADIO INFORMATION"), this);
    auto* infoLayout = new QGridLayout(info);
    const char* infoLabels[5] = {"MODEL", "FIRMWARE VER.", "LOW BAND", "MIDDLE BAND", "HIGH BAND"};
    const int infoIds[5] = {kModelField, kFirmwareField, kBandFields[0], kBandFields[1], kBandFields[2]};
    for (int i = 0; i < 5; ++i) {
        infoLayout->addWidget(new QLabel(QString::fromLatin1(infoLabels[i]), info), i, 0);
        auto* edit = new QLineEdit(info);
        edit->setObjectName(QString::number(infoIds[i]));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        infoLayout->addWidget(edit, i, 1);
        m_fields[infoIds[i]] = edit;
    }
    top->addWidget(info, 0, 0);

    const AlignmentGroup order[] = {AlignmentGroup::ToneDevN, AlignmentGroup::ToneDevS, AlignmentGroup::MaxDevN,
                                    AlignmentGroup::MaxDevS, AlignmentGroup::TxPowerHigh, AlignmentGroup::TxPowerMiddle,
                                    AlignmentGroup::TxPowerLow};
    // Each point is (grid row, grid column) for the group at the same position in order; the
    // information box takes (0, 0) and the buttons (2, 2).
    const QPoint place[] = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}};
    int slot = 0;
    for (AlignmentGroup g : order) {
        auto* box = new QGroupBox(QString::fromLatin1(GroupTitle(g)), this);
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const AlignmentField& f : AlignmentFields()) {
            if (f.group != g) continue;
            grid->addWidget(new QLabel(QString::fromLatin1(f.label), box), row, 0);
            CNumericEdit* value = ReadOnlyField(box, f.valueId);
            auto* spin = new CNumSpin(box);
            spin->setObjectName(QString::number(f.spinId));
            // The value edit is the spin's buddy and takes typed input, so the arrows and typing
            // both change it. The reference edit changes only in Display.
            spin->SetBuddy(value);
            spin->SetBuddyTakesInput(true);
            CNumericEdit* reference = ReadOnlyField(box, f.referenceId);
            grid->addWidget(value, row, 1);
            grid->addWidget(spin, row, 2);
            grid->addWidget(reference, row, 3);
            m_fields[f.valueId] = value;
            m_fields[f.referenceId] = reference;
            m_spins[f.spinId] = spin;
            ++row;
        }
        // The tone deviation groups start hidden and appear once initialised.
        if (g == AlignmentGroup::ToneDevN || g == AlignmentGroup::ToneDevS) box->setVisible(false);
        m_groups[g] = box;
        top->addWidget(box, place[slot].x(), place[slot].y());
        ++slot;
    }

    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("save1427"));
    m_restore = new QPushButton(QStringLiteral("Restore"), this);
    m_restore->setObjectName(QStringLiteral("restore1426"));
    m_write = new QPushButton(QStringLiteral("Write"), this);
    m_write->setObjectName(QStringLiteral("write1078"));
    for (QPushButton* b : {m_save, m_restore, m_write}) {
        // Turning auto-default off means Enter in a value field does not press Save, Restore or
        // Write.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(m_save, &QPushButton::clicked, this, &CAsicDlg::OnSave);
    connect(m_restore, &QPushButton::clicked, this, &CAsicDlg::OnRestore);
    connect(m_write, &QPushButton::clicked, this, &CAsicDlg::OnWrite);
    top->addLayout(buttons, 2, 2, Qt::AlignBottom | Qt::AlignRight);
}

void CAsicDlg::ShowRadioInformation()
{
    // An unknown model leaves the model and band fields empty. The firmware text is still shown.
    const RadioInformation info = AlignmentRadioInformation(m_image.radioModel);
    m_fields[kModelField]->setText(QString::fromStdString(info.model));
    m_fields[kFirmwareField]->setText(QString::fromStdString(FirmwareText(m_image.radioFirmware)));
    m_fields[kBandFields[0]]->setText(QString::fromStdString(info.lowBand));
    m_fields[kBandFields[1]]->setText(QString::fromStdString(info.middleBand));
    m_fields[kBandFields[2]]->setText(QString::fromStdString(info.highBand));
}

void CAsicDlg::Display()
{
    const int model = m_image.radioModel;
    for (const AlignmentField& f : AlignmentFields()) {
        const int index = AlignmentIndex(f, model);
        // The value and reference fields both get the same block byte. A field not used on this
        // model gets blank text.
        const QString text = index < 0 ? QString() : QString::number(m_image.alignment[static_cast<std::size_t>(index)]);
        m_fields[f.valueId]->setText(text);
        m_fields[f.referenceId]->setText(text);
    }
}

void CAsicDlg::SetRanges()
{
    const int model = m_image.radioModel;
    for (const AlignmentField& f : AlignmentFields()) {
        const SpinRange range = AlignmentRange(f, model);
        CNumSpin* spin = m_spins[f.spinId];
        spin->SetRangeAndDelta(range.low, range.high, 1);
        spin->SetDecimalPlaces(0);
        // "TX POWER(MIDDLE)" only on the three-power models.
        spin->setEnabled(AlignmentIndex(f, model) >= 0);
        // The value takes typed numbers where its arrows work.
        m_fields[f.valueId]->setReadOnly(!spin->isEnabled());
    }
}

void CAsicDlg::ApplyAdjustments()
{
    // An entry still being typed is brought into its range first.
    for (const auto& [id, spin] : m_spins) spin->EndTypedEntry();
    std::map<int, int> values;
    for (const AlignmentField& f : AlignmentFields()) {
        bool ok = false;
        const int v = m_fields[f.valueId]->text().toInt(&ok);
        // A blank or non-numeric text, such as an unused field's empty value, fails toInt and is
        // left out of the map, so its bytes are not changed.
        if (ok) values[f.valueId] = v;
    }
    // The member function's name hides the free function, so the namespace qualifier is needed to
    // call the layout version.
    k900::ApplyAdjustments(m_image.alignment, m_image.radioModel, values);
}

void CAsicDlg::OnWrite()
{
    m_session->Recorder().NewRecord();
    // A new record is started before each write. ApplyAdjustments is handed to the session as a
    // callback, so the session decides when the block is adjusted.
    m_session->Session().StartAlignmentWrite([this] { ApplyAdjustments(); });
}

void CAsicDlg::OnSave()
{
    const QString path = Ui().SaveFileName(this, QDir::currentPath(), FileFilter(), QStringLiteral("qva"));
    if (path.isEmpty()) return;
    // The entered values are applied to the image's block itself before the 128 bytes are written,
    // so saving also changes the block in memory.
    ApplyAdjustments();
    const FileResult saved = WriteFileReplacing(path.toStdString(), m_image.alignment.data(), kAlignmentSize);
    if (!saved.ok) {
        ShowMessage(this, QStringLiteral("Fail to save!"), AppTitle());
        // On failure, a second message gives the error number from WriteFileReplacing.
        ShowMessage(this, QString::asprintf("CFileException: %d", saved.error), AppTitle());
    }
}

void CAsicDlg::OnRestore()
{
    const QString path = Ui().OpenFileName(this, QDir::currentPath(), FileFilter(), QStringLiteral("qva"));
    if (path.isEmpty()) return;
    // The file is read directly into the image's alignment block.
    const FileResult file = ReadAlignmentFile(path.toStdString(), m_image.alignment);
    if (!file.ok) {
        QString text = QStringLiteral("Fail to open this file!");
        // The reason is added only when ReadAlignmentFile gives one.
        if (!file.reason.empty()) text += QStringLiteral("\n\n") + QString::fromStdString(file.reason);
        ShowMessage(this, text, QStringLiteral("Error"), MsgIcon::Error);
        return;
    }
    // The fields are refreshed only after a successful read.
    Display();
}

}  // namespace k900
