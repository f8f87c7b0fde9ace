/*
 * Builds a dialog that shows one standard five-tone format read-only beside editable user tone and
 * timing boxes. The user boxes carry control ids that UserToneBindings maps to setting names, so
 * the CSettingBinder fills them from the image on opening and writes them back in accept. The
 * format combo drives ShowStandardFormat, and leaving a time box clamps its value. accept will not
 * save while a tone is out of range, and it settles the two time boxes just before saving.
 */
#include "UserToneSetting.h"

#include "SignalingPage.h"
#include "image/Settings.h"
#include "pages/DropList.h"
#include "pages/SettingBinding.h"
#include "ui/UiServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace k900 {

namespace {

// Character limits: four digits for each tone and for the tone period, three for between seq.
constexpr int kToneBoxLength = 4;
constexpr int kTonePeriodLength = 4;
constexpr int kBetweenSeqLength = 3;
// Tones 0..7 fill the first column and tones 8..14 the second.
constexpr int kTonesInFirstColumn = 8;

constexpr const char* kTonePeriod = "user_tones.five_tone.tone_period";
constexpr const char* kBetweenSeq = "user_tones.five_tone.between_seq";

// Pairs each user control id with its setting name; the tones become tone_0 .. tone_9 and tone_A
// .. tone_E, in step with IDC_FIRST_TONE + t.
std::vector<SettingBinding> UserToneBindings()
{
    using D = CUserToneSetting;
    std::vector<SettingBinding> lines = {
        {D::IDC_TONE_PERIOD, kTonePeriod},
        {D::IDC_BETWEEN_SEQ, kBetweenSeq},
        {D::IDC_TOLERANCE, "user_tones.five_tone.tolerance"},
    };
    // Each name is made in its line's own string: GCC 12 at -O2 takes a
    // moved-in temporary for an overrun of the line (a false -Warray-bounds).
    for (int t = 0; t < kFiveToneDigitCount; ++t) {
        SettingBinding& line = lines.emplace_back();
        line.control = D::IDC_FIRST_TONE + t;
        line.setting = "user_tones.five_tone.tone_";
        // Index t picks the tone's digit: t = 10 appends 'A' and gives
        // "user_tones.five_tone.tone_A".
        line.setting += "0123456789ABCDE"[t];
    }
    return lines;
}

// Example: tone 12 gives "Tone C(Hz)".
QString ToneLabel(int tone)
{
    return QStringLiteral("Tone %1(Hz)").arg(QChar(QLatin1Char("0123456789ABCDE"[tone])));
}

// The fifteen tone boxes in two columns, then the three timing rows.
void PlaceTones(QGridLayout& grid, const std::array<QLineEdit*, kFiveToneDigitCount>& boxes, int firstRow)
{
    for (int t = 0; t < kFiveToneDigitCount; ++t) {
        // Example: tone 10 lands on row firstRow + 2, with its label in column 2 and its box in
        // column 3.
        const int row = firstRow + t % kTonesInFirstColumn;
        const int col = t < kTonesInFirstColumn ? 0 : 2;
        grid.addWidget(new QLabel(ToneLabel(t), grid.parentWidget()), row, col);
        grid.addWidget(boxes[static_cast<std::size_t>(t)], row, col + 1);
    }
}

// The three rows start at firstRow, each with its label in column 0 and its widget in column 1.
void PlaceTiming(QGridLayout& grid, int firstRow, QWidget* period, QWidget* between, QWidget* tolerance)
{
    const QString labels[3] = {QStringLiteral("Tone Period(ms)"), QStringLiteral("Between Seq(ms)"),
                               QStringLiteral("Tolerance(%)")};
    QWidget* boxes[3] = {period, between, tolerance};
    for (int i = 0; i < 3; ++i) {
        grid.addWidget(new QLabel(labels[i], grid.parentWidget()), firstRow + i, 0);
        grid.addWidget(boxes[i], firstRow + i, 1);
    }
}

// The validator accepts empty text, so a box can be cleared. The fixed width fits six digits plus
// a margin, which is wider than any allowed length.
QLineEdit* DigitsBox(int maxLength, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return box;
}

// The box is disabled because the standard side is for reading only; ShowStandardFormat writes its
// text.
QLineEdit* ShownBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setEnabled(false);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return box;
}

}  // namespace

CUserToneSetting::CUserToneSetting(CRadioImage& image, QWidget* parent) : QDialog(parent), m_image(image)
{
    setWindowTitle(QStringLiteral("User Tone Setting"));

    auto* standardSide = new QWidget(this);
    auto* left = new QGridLayout(standardSide);
    left->setContentsMargins(0, 0, 0, 0);
    m_format = new QComboBox(standardSide);
    // Items follow the order of StandardToneTables, so a combo index is also a table index.
    for (const StandardToneTable& table : StandardToneTables()) m_format->addItem(QString::fromLatin1(table.name));
    left->addWidget(new QLabel(QStringLiteral("Format"), standardSide), 0, 0);
    left->addWidget(m_format, 0, 1);
    // Makes all eighteen boxes: the fifteen tones, then the three timing values.
    for (QLineEdit*& box : m_standard) box = ShownBox(standardSide);
    std::array<QLineEdit*, kFiveToneDigitCount> standardTones{};
    // PlaceTones takes exactly the fifteen tone boxes, so the first fifteen are copied into an
    // array of that size.
    std::copy_n(m_standard.begin(), kFiveToneDigitCount, standardTones.begin());
    PlaceTones(*left, standardTones, 1);
    // Row 9 lies directly under the eight tone rows that begin at row 1.
    PlaceTiming(*left, kTonesInFirstColumn + 1, m_standard[15], m_standard[16], m_standard[17]);

    auto* userSide = new QWidget(this);
    auto* right = new QGridLayout(userSide);
    right->setContentsMargins(0, 0, 0, 0);
    // The heading spans both columns of row 0, above tones 0..7.
    right->addWidget(new QLabel(QStringLiteral("User Tone"), userSide), 0, 0, 1, 2);
    for (QLineEdit*& box : m_userTones) box = DigitsBox(kToneBoxLength, userSide);
    PlaceTones(*right, m_userTones, 1);
    m_tonePeriod = DigitsBox(kTonePeriodLength, userSide);
    m_betweenSeq = DigitsBox(kBetweenSeqLength, userSide);
    m_tolerance = MakeDropList(UserToleranceList(), userSide);
    // The ids must be set before the binder is built below, because the bindings find their
    // controls by these ids.
    for (int t = 0; t < kFiveToneDigitCount; ++t) SetControlId(m_userTones[static_cast<std::size_t>(t)], IDC_FIRST_TONE + t);
    SetControlId(m_tonePeriod, IDC_TONE_PERIOD);
    SetControlId(m_betweenSeq, IDC_BETWEEN_SEQ);
    SetControlId(m_tolerance, IDC_TOLERANCE);
    PlaceTiming(*right, kTonesInFirstColumn + 1, m_tonePeriod, m_betweenSeq, m_tolerance);

    auto* halves = new QHBoxLayout;
    // Two halves of one width, so that the dividing line runs between them.
    halves->addWidget(standardSide, 1, Qt::AlignTop);
    // This gap holds the dividing line that paintEvent draws.
    halves->addSpacing(48);
    halves->addWidget(userSide, 1, Qt::AlignTop);


    auto* layout = new QVBoxLayout(this);
    layout->addLayout(halves);
    layout->addSpacing(12);
    layout->addLayout(ConfirmCancelButtons(*this));

    connect(m_format, &QComboBox::currentIndexChanged, this, &CUserToneSetting::ShowStandardFormat);
    // Leaving a time box clamps it at once, with the same limit that accept applies.
    connect(m_tonePeriod, &QLineEdit::editingFinished, this,
            [this] { m_tonePeriod->setText(QString::fromStdString(ClampBox(m_tonePeriod->text().toStdString(), kMaxTonePeriodMs))); });
    connect(m_betweenSeq, &QLineEdit::editingFinished, this,
            [this] { m_betweenSeq->setText(QString::fromStdString(ClampBox(m_betweenSeq->text().toStdString(), kMaxBetweenSeqMs))); });

    // The combo was already at index 0 when its items were added, before this connection existed,
    // so the first table has to be shown by a direct call.
    ShowStandardFormat(0);
    m_binder = std::make_unique<CSettingBinder>(*this, UserToneBindings(), nullptr);
    // Reads the image into the bound user boxes; nothing is written back until accept.
    m_binder->Load(m_image);
}

CUserToneSetting::~CUserToneSetting() = default;

void CUserToneSetting::ShowStandardFormat(int index)
{
    // A cleared combo reports -1, and such indexes leave the boxes as they are.
    if (index < 0 || index >= kStandardFormatCount) return;
    const StandardToneTable& table = StandardToneTables()[static_cast<std::size_t>(index)];
    for (int t = 0; t < kFiveToneDigitCount; ++t)
        m_standard[static_cast<std::size_t>(t)]->setText(QString::fromLatin1(table.tones[static_cast<std::size_t>(t)]));
    m_standard[15]->setText(QString::fromLatin1(table.tonePeriod));
    m_standard[16]->setText(QString::fromLatin1(table.betweenSeq));
    m_standard[17]->setText(QString::fromLatin1(table.tolerance));
}

void CUserToneSetting::SettleTime(QLineEdit& box, const char* setting, int limit)
{
    if (box.text().isEmpty() && !ReadSetting(m_image, setting)) return;
    // The box text is replaced by the number BoxNumber makes of the clamped text, so Save reads
    // the settled value.
    box.setText(QString::number(BoxNumber(ClampBox(box.text().toStdString(), limit))));
}

void CUserToneSetting::accept()
{
    std::array<std::string, kFiveToneDigitCount> tones;
    for (int t = 0; t < kFiveToneDigitCount; ++t)
        tones[static_cast<std::size_t>(t)] = m_userTones[static_cast<std::size_t>(t)]->text().toStdString();
    // Only the first bad tone is reported. Its box gets the corrected value and the dialog stays
    // open with nothing saved.
    if (const auto wrong = FirstToneOutOfRange(tones)) {
        QLineEdit* box = m_userTones[static_cast<std::size_t>(wrong->tone)];
        box->setText(QString::fromStdString(wrong->corrected));
        ShowMessage(this, QStringLiteral("Frequency Range: 300 ~ 3000 Hz"), AppTitle());
        box->setFocus();
        return;
    }
    // These must run before Save, because the binder stores whatever the boxes hold at that
    // moment.
    SettleTime(*m_tonePeriod, kTonePeriod, kMaxTonePeriodMs);
    SettleTime(*m_betweenSeq, kBetweenSeq, kMaxBetweenSeqMs);
    m_binder->Save(m_image);
    // The dialog closes only after the image has been written.
    QDialog::accept();
}

void CUserToneSetting::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // The line sits at half the width, in the 48-pixel gap between the two equal-stretch halves.
    // It runs from 50 pixels below the top to 20 pixels above the bottom.
    painter.drawLine(width() / 2, 50, width() / 2, height() - 20);
}

}  // namespace k900
