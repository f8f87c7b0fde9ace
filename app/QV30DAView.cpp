/*
 * Builds the main form's header and tab control, and moves the radio configuration between the
 * frame's image, the editor pages and data files. The header shows the image's model, band,
 * signaling flags and firmware, and RefreshHeader rewrites it from the image after each change.
 * New, a model change and Open first pass the frame's discard check, then rewrite the image, then
 * either give the built pages their defaults or reload the pages from the image, and then tell the
 * change tracker. Save and PagesImage run the page save sequence so that the image holds what the
 * pages show before it is written or copied.
 */
#include "QV30DAView.h"

#include "ChangeTracker.h"
#include "MainFrm.h"
#include "QV30DADoc.h"
#include "image/ChannelFields.h"
#include "image/ChannelRef.h"
#include "image/Firmware.h"
#include "image/HeaderFields.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "pages/PageHost.h"
#include "pages/channels/ChannelDlg.h"
#include "ui/TabPage.h"
#include "ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k900 {

namespace {

// Indexed by the Tab enum, so the order here must match kTabChannel through kTabFiveTone.
const char* const kTabTitles[CQV30DAView::kTabCount] = {
    "  Channel  ", "  Option1  ", "  Option2  ", "  Key Setting  ", "  DTMF  ", "  2-Tone  ", "  5-Tone  "};

// Indexed by signaling type 0..2; the same index picks the check box in m_signalingBoxes and the
// type passed to the image's signaling calls.
const char* const kSignalingNames[3] = {"DTMF", "2-Tone", "5-Tone"};

const QString kAllDataCleared = QStringLiteral("All data will be cleared.");

}  // namespace

CQV30DAView::CQV30DAView(CMainFrame& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    auto* header = new QHBoxLayout;

    auto* modelBox = new QGridLayout;
    m_modelCombo = new QComboBox(this);
    m_modelCombo->setObjectName(QStringLiteral("modelCombo"));
    m_bandEdit = new QLineEdit(this);
    m_bandEdit->setReadOnly(true);
    m_bandEdit->setAlignment(Qt::AlignCenter);
    m_bandEdit->setObjectName(QStringLiteral("frequencyRange"));
    modelBox->addWidget(new QLabel(QStringLiteral("Model"), this), 0, 0);
    modelBox->addWidget(m_modelCombo, 0, 1);
    modelBox->addWidget(new QLabel(QStringLiteral("Frequency Range"), this), 1, 0);
    modelBox->addWidget(m_bandEdit, 1, 1);
    header->addLayout(modelBox);

    auto* signaling = new QGroupBox(QStringLiteral("Available Signaling Type"), this);
    auto* signalingLayout = new QHBoxLayout(signaling);
    for (int type = 0; type < 3; ++type) {
        m_signalingBoxes[type] = new QCheckBox(QString::fromLatin1(kSignalingNames[type]), signaling);
        signalingLayout->addWidget(m_signalingBoxes[type]);
        // Each box's lambda carries its own type index. clicked fires only on user clicks, so the
        // setChecked calls in RefreshHeader and OnSignalingClicked do not run the handler again.
        connect(m_signalingBoxes[type], &QCheckBox::clicked, this,
                [this, type](bool checked) { OnSignalingClicked(type, checked); });
    }
    header->addWidget(signaling);

    auto* firmwareBox = new QHBoxLayout;
    m_firmwareEdit = new QLineEdit(this);
    m_firmwareEdit->setReadOnly(true);
    m_firmwareEdit->setAlignment(Qt::AlignRight);
    m_firmwareEdit->setObjectName(QStringLiteral("firmwareVersion"));
    m_firmwareEdit->setMaximumWidth(60);
    firmwareBox->addWidget(new QLabel(QStringLiteral("Firmware Version"), this));
    firmwareBox->addWidget(m_firmwareEdit);
    header->addLayout(firmwareBox);
    header->addStretch(1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pageTabs"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_tabs, 1);

    // activated is emitted only for a user choice, not for setCurrentIndex, so RefreshHeader and
    // the revert in OnModelActivated do not start a model change.
    connect(m_modelCombo, &QComboBox::activated, this, &CQV30DAView::OnModelActivated);
}

void CQV30DAView::OnInitialUpdate()
{
    // The combo row equals the model code, which RefreshHeader and OnModelActivated rely on when
    // they use the code as an index.
    for (int model = 0; model < kModelCount; ++model)
        m_modelCombo->addItem(QString::fromStdString(ModelName(model)));
    m_modelCombo->setCurrentIndex(kQV30DB);
    // The frame made the pages for a new QV30DB, each with its defaults.
    m_currentModel = kQV30DB;
    m_bandEdit->setText(QStringLiteral("136~174 MHz"));
    m_firmwareEdit->setText(QStringLiteral("1.00"));

    // BuiltPages holds null for pages not made yet; their scroll areas stay empty until PlacePage
    // fills them.
    const auto pages = m_frame.BuiltPages();
    for (int tab = 0; tab < kTabCount; ++tab) {
        // A page taller or wider than the window scrolls instead of making
        // the window grow past its 873 x 580.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        m_scrolls[static_cast<std::size_t>(tab)] = scroll;
        if (pages[static_cast<std::size_t>(tab)]) scroll->setWidget(pages[static_cast<std::size_t>(tab)]);
        m_tabs->addTab(scroll, QString::fromLatin1(kTabTitles[tab]));
    }
    // A page not made yet is made as its tab comes into view.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // The index is -1 when the tab control has no current tab; Page is asked only for a real
        // index.
        if (tab >= 0) m_frame.Page(tab);
        // The row's channel ID and 5-tone format in the status bar are the
        // Channel tab's: they leave with it and come back with it.
        if (auto* channels = qobject_cast<CChannelDlg*>(m_frame.BuiltPages()[kTabChannel])) {
            if (tab == kTabChannel) channels->UpdateStatusLine();
            else channels->ClearStatusLine();
        }
    });
    m_tabs->setFocus();
}

void CQV30DAView::PlacePage(int tab, CTabPage* page)
{
    // Before OnInitialUpdate the scroll areas are still null, so a page placed then is ignored.
    if (QScrollArea* scroll = m_scrolls[static_cast<std::size_t>(tab)]) scroll->setWidget(page);
}

void CQV30DAView::RefreshHeader()
{
    CRadioImage& image = m_frame.Image();
    const int model = image.ModelCode();
    // A code beyond the model list leaves the combo with no selection, while m_currentModel still
    // keeps the code, so a later choice of any listed model counts as a change.
    m_modelCombo->setCurrentIndex(model < kModelCount ? model : -1);
    m_currentModel = model;
    const std::string band = ModelBandText(model);
    // An empty band text leaves the previous band shown rather than blanking the field.
    if (!band.empty()) m_bandEdit->setText(QString::fromStdString(band));

    for (int type = 0; type < 3; ++type) m_signalingBoxes[type]->setChecked(SignalingTypeOn(image, type));

    m_firmwareEdit->setText(QString::fromStdString(k900::FirmwareText(image.FirmwareCode())));
    ClearHeaderRefresh(image);
}

void CQV30DAView::SetDefaultsPages()
{
    // The image holds a new configuration, which is what a page not made yet
    // would save: it stays unmade.
    for (CTabPage* page : m_frame.BuiltPages())
        if (page) page->SetDefaults();
}

void CQV30DAView::LoadPagesFromImage()
{
    for (CTabPage* page : m_frame.PageObjects())
        if (page) page->LoadFromImage();
}

void CQV30DAView::ReloadPages()
{
    LoadPagesFromImage();
    RefreshHeader();
}

void CQV30DAView::SavePages()
{
    // A page not made yet holds its defaults, already in the image.
    const auto pages = m_frame.BuiltPages();
    // The loop starts at kTabOption1, so the Channel page's SaveToImage is never called here.
    for (int tab = kTabOption1; tab < kTabCount; ++tab)
        if (pages[tab]) pages[tab]->SaveToImage();
}

std::vector<std::uint8_t> CQV30DAView::PagesImage()
{
    CRadioImage& image = m_frame.Image();
    // Order: copy the image, let the pages write into it, copy the result, then put the first copy
    // back; the caller gets the saved bytes and the image ends byte for byte as it started.
    const std::vector<std::uint8_t> held(image.ImageData(), image.ImageData() + kImageSize);
    SavePages();
    std::vector<std::uint8_t> saved(image.ImageData(), image.ImageData() + kImageSize);
    image.CopyIn(held.data(), 0, 0, kImageSize);
    return saved;
}

void CQV30DAView::OnFileNew()
{
    // Both questions must pass; the frame's discard check comes second, so declining the first
    // skips it.
    if (!AskBeforeDestroying(this, kAllDataCleared) || !m_frame.MayDiscardChanges()) return;
    SelectTab(kTabChannel);
    CRadioImage& image = m_frame.Image();
    // The new configuration keeps the image's current model.
    MakeNewConfiguration(image, image.ModelCode());
    SetDefaultsPages();
    RefreshHeader();
    m_frame.Changes().StartNew();
}

void CQV30DAView::OnModelActivated(int index)
{
    // Choosing the model already shown is no change and asks nothing.
    if (index == m_currentModel) return;
    if (!AskBeforeDestroying(this, kAllDataCleared) || !m_frame.MayDiscardChanges()) {
        // Refused: the combo, already moved by the user, is set back to the old model, or to no
        // selection for an unlisted code.
        m_modelCombo->setCurrentIndex(m_currentModel < kModelCount ? m_currentModel : -1);
        return;
    }
    // A step of its own, which Undo takes back with the old model.
    m_frame.ConfigurationChanged();
    SelectTab(kTabChannel);
    // index is the combo row, which equals the model code.
    MakeNewConfiguration(m_frame.Image(), index);
    RefreshHeader();
    SetDefaultsPages();
    // All data cleared: no file holds it, and a save must not put it over one.
    m_frame.Changes().ClearedToUntitled();
}

CQV30DAView::OpenOutcome CQV30DAView::LoadFile(const QString& path, const QString& questionNote)
{
    // The file is read and checked before the discard question, so a bad file is reported without
    // asking about the open one.
    const CQV30DADoc::ReadResult file = CQV30DADoc::ReadDataFile(path);
    if (!file.ok) {
        QString text = QStringLiteral("Fail to open this file!");
        if (!file.reason.isEmpty()) text += QStringLiteral("\n\n") + file.reason;
        ShowMessage(this, text, QStringLiteral("Error"), MsgIcon::Error);
        // A failed result with opened set maps to Refused, any other failure to CannotOpen; only
        // CannotOpen makes OpenRecentFile report false.
        return file.opened ? OpenOutcome::Refused : OpenOutcome::CannotOpen;
    }
    // Declined: the image and the pages are untouched and Kept is returned.
    if (!m_frame.MayDiscardChanges(questionNote)) return OpenOutcome::Kept;
    // All kImageSize bytes replace the image before the pages read it, then the header is
    // refreshed and the tracker starts on this path.
    m_frame.Image().CopyIn(file.bytes.data(), 0, 0, kImageSize);
    LoadPagesFromImage();
    RefreshHeader();
    m_frame.Changes().StartFile(path);
    m_frame.RecentFiles().Add(path);
    m_frame.RefreshRecentFileMenu();
    m_currentModel = m_frame.Image().ModelCode();
    // Runs last, once the file is fully open, so the warning concerns the open file.
    WarnOfMissingChannels();
    return OpenOutcome::Opened;
}

void CQV30DAView::WarnOfMissingChannels()
{
    const std::vector<int> groups = GroupsCountingMissingChannels(m_frame.Image());
    if (groups.empty()) return;
    QStringList names;
    for (int g : groups) names << QString::number(g);
    const bool one = groups.size() == 1;
    // Example: groups {3, 7} give "than groups 3, 7 hold." and "check the channels of these
    // groups"; a single group 3 gives "group 3 holds" and "this group".
    const QString text =
        (one ? QStringLiteral("The group table counts more channels than group %1 holds.")
             : QStringLiteral("The group table counts more channels than groups %1 hold.")).arg(names.join(QStringLiteral(", "))) +
        QStringLiteral(" The file may come from a write or read that was cut short: check the channels of %1 before "
                       "you use it.").arg(one ? QStringLiteral("this group") : QStringLiteral("these groups"));
    ShowMessage(this, text,
                QStringLiteral("Warning"), MsgIcon::Warning);
}

void CQV30DAView::OnFileOpen()
{
    const QString path = Ui().OpenFileName(this, QDir::currentPath(), CQV30DADoc::FileFilter(),
                                           CQV30DADoc::DefaultSuffix());
    // A cancelled dialog loads nothing but still refreshes the header from the image.
    if (!path.isEmpty()) OpenDataFile(path);
    else RefreshHeader();
}

void CQV30DAView::OpenDataFile(const QString& path, const QString& questionNote)
{
    SelectTab(kTabChannel);
    // Every outcome, including a refused or declined open, is followed by a header refresh from
    // whatever the image holds.
    LoadFile(path, questionNote);
    RefreshHeader();
}

bool CQV30DAView::OpenRecentFile(const QString& path)
{
    SelectTab(kTabChannel);
    const OpenOutcome outcome = LoadFile(path);
    RefreshHeader();
    // Refused and Kept both count as success, so only a file that could not be opened at all
    // leaves the recent list.
    return outcome != OpenOutcome::CannotOpen;
}

void CQV30DAView::OnFileSave()
{
    SaveDocument();
}

bool CQV30DAView::SaveDocument()
{
    CRadioImage& image = m_frame.Image();
    // A return of exactly 100 stops the save before the file dialog is shown.
    if (image.HasEmptyGroup() == 100) {
        ShowMessage(this, QStringLiteral("The empty group exists."), QStringLiteral("Error"), MsgIcon::Error);
        return false;
    }
    const QString open = m_frame.Changes().Path();
    // With a file open, the dialog starts at that path and offers its name; otherwise it starts in
    // the current folder.
    const QString path = Ui().SaveFileName(this, open.isEmpty() ? QDir::currentPath() : open,
                                           CQV30DADoc::FileFilter(), CQV30DADoc::DefaultSuffix(), open);
    if (path.isEmpty()) return false;
    // Steps run in this order: the change point is taken, the pages write into the image, the
    // image is prepared, then the bytes are written. A failed write leaves the image already
    // updated by the pages.
    m_frame.ConfigurationChanged();
    SavePages();
    image.PrepareForWrite();
    const CQV30DADoc::WriteResult result = CQV30DADoc::WriteDataFile(path, image.ImageData(), kImageSize);
    if (!result.ok) {
        // A failure shows two messages: a general one, then the write's error code and text.
        ShowMessage(this, QStringLiteral("Fail to save!"), AppTitle());
        ShowMessage(this, QString::asprintf("CFileException: %d", result.errorCode) + QStringLiteral("\n") +
                              result.errorText,
                    AppTitle());
        return false;
    }
    // Only a successful write makes path the open file and puts it in the recent list.
    m_frame.Changes().Saved(path);
    m_frame.RecentFiles().Add(path);
    m_frame.RefreshRecentFileMenu();
    return true;
}

void CQV30DAView::OnSignalingClicked(int type, bool checked)
{
    CRadioImage& image = m_frame.Image();
    if (checked) {
        // Turning a type on needs no question and touches no channel.
        SetSignalingType(image, type, true);
        return;
    }
    const QString question =
        QStringLiteral("The channels use %1 Signaling will be initialized.").arg(QString::fromLatin1(kSignalingNames[type]));
    if (!AskBeforeDestroying(this, question)) {
        // The click has already unchecked the box, so a refusal checks it again; setChecked does
        // not emit clicked.
        m_signalingBoxes[type]->setChecked(true);
        return;
    }
    // The channels using the type are reset first, the Channel page's column is redrawn, and only
    // then is the type's flag cleared in the image.
    ClearSignalingOfType(image, type);
    if (IChannelPageLinks* channels = m_frame.ChannelPage()) channels->RefreshSignalingColumn();
    SetSignalingType(image, type, false);
}

void CQV30DAView::SelectTab(int index)
{
    m_tabs->setCurrentIndex(index);
}

int CQV30DAView::CurrentTab() const
{
    return m_tabs->currentIndex();
}

void CQV30DAView::SelectPreviousTab()
{
    const int n = m_tabs->count();
    // Adding n - 1 instead of subtracting 1 keeps the index non-negative: with 7 tabs, from tab 0
    // this gives (0 + 6) % 7 = 6, the last tab.
    if (n > 0) m_tabs->setCurrentIndex((m_tabs->currentIndex() + n - 1) % n);
}

void CQV30DAView::SelectNextTab()
{
    const int n = m_tabs->count();
    // From the last tab, 6 of 7, (6 + 1) % 7 = 0 wraps to the Channel tab.
    if (n > 0) m_tabs->setCurrentIndex((m_tabs->currentIndex() + 1) % n);
}

QString CQV30DAView::ModelText() const
{
    return m_modelCombo->currentText();
}

QString CQV30DAView::BandText() const
{
    return m_bandEdit->text();
}

QString CQV30DAView::FirmwareText() const
{
    return m_firmwareEdit->text();
}

bool CQV30DAView::SignalingChecked(int type) const
{
    // An out-of-range type reads as unchecked rather than indexing past the array.
    return type >= 0 && type < 3 && m_signalingBoxes[type]->isChecked();
}

QCheckBox* CQV30DAView::SignalingBox(int type) const
{
    return type >= 0 && type < 3 ? m_signalingBoxes[type] : nullptr;
}

}  // namespace k900
