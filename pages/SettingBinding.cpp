/*
 * Binds page controls to catalogue settings by name and moves values between those controls and an
 * image. Lines that are added at run time live in one process-wide list guarded by a mutex, and
 * PageBindings appends them to a page's own table. The binder resolves each line's setting row,
 * finds the line's control or makes one, and tags the control with the setting's name so that
 * BoundControl can find it later. ShowDefaults and Load put each row's text into its control
 * through Show. Save reads the text back through Shown, writes it through the row, and restores
 * the owned bits of any refused value from a copy taken beforehand.
 */
#include "SettingBinding.h"

#include "DropList.h"
#include "image/SettingFields.h"
#include "image/Settings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <mutex>
#include <set>

namespace k900 {

namespace {

// One added line: the page whose table it joins, and the id its AddedSettingBinding uses to remove
// it again.
struct AddedLine {
    int id;
    std::string page;
    SettingBinding line;
};

// The property that names the setting a bound control shows.
constexpr const char* kBoundSetting = "k900BoundSetting";

// Guards both added and lastAdded, because bindings can be added, removed and listed from
// different places.
std::mutex addedMutex;
std::vector<AddedLine> added;
// Only ever incremented, so each live AddedSettingBinding has its own id and its destructor
// removes just its own entry.
int lastAdded = 0;

// The rows of the settings the lines name, made once for the image.
std::map<std::string, Setting> RowsOf(const CRadioImage& image, const std::vector<std::string>& names)
{
    std::map<std::string, Setting> rows;
    std::set<std::string> parts;
    for (const std::string& name : names) {
        // SettingsOfPart lists every setting of a part, so each part key is visited once. A later
        // name with the same key is already covered by the first visit, and its rows were kept
        // then if they were named.
        if (!parts.insert(SettingPartKey(name)).second) continue;
        for (Setting& s : SettingsOfPart(image, name))
            if (std::find(names.begin(), names.end(), s.name) != names.end()) rows.emplace(s.name, std::move(s));
    }
    return rows;
}

// A control of the row's kind for a line the page has no control for.
QWidget* MakeControl(const Setting& row, int id, QWidget* parent)
{
    // A choice row gets a drop list filled with its choices; every other kind gets a line edit.
    if (row.kind == SettingKind::Choice) {
        auto* list = new CDropList(id, parent);
        list->SetItems(ToItems(row.choices));
        return list;
    }
    auto* edit = new QLineEdit(parent);
    SetControlId(edit, id);
    // A positive high caps the typed length of a non-Number row; for a Number row the edit's
    // length is left open.
    if (row.high > 0 && row.kind != SettingKind::Number) edit->setMaxLength(row.high);
    return edit;
}

}  // namespace

std::vector<SettingBinding> PageBindings(const std::string& page, std::vector<SettingBinding> own)
{
    // The page's own lines come first, then the added lines for that page in the order they were
    // added.
    const std::lock_guard<std::mutex> lock(addedMutex);
    for (const AddedLine& a : added)
        if (a.page == page) own.push_back(a.line);
    return own;
}

AddedSettingBinding::AddedSettingBinding(const std::string& page, SettingBinding line)
{
    const std::lock_guard<std::mutex> lock(addedMutex);
    // Pre-increment, so the first id is 1.
    id_ = ++lastAdded;
    added.push_back({id_, page, std::move(line)});
}

AddedSettingBinding::~AddedSettingBinding()
{
    const std::lock_guard<std::mutex> lock(addedMutex);
    // Removes only the entries carrying this object's id, so the lines of other live objects stay.
    std::erase_if(added, [this](const AddedLine& a) { return a.id == id_; });
}

QWidget* BoundControl(const QWidget& page, const std::string& setting)
{
    const QString name = QString::fromStdString(setting);
    // Looks through every descendant of the page and returns the first one whose kBoundSetting
    // property equals the name; the binder's constructor sets that property.
    for (QWidget* w : page.findChildren<QWidget*>())
        if (w->property(kBoundSetting).toString() == name) return w;
    return nullptr;
}

CSettingBinder::CSettingBinder(QWidget& page, std::vector<SettingBinding> lines, QWidget* spare)
{
    // The rows are resolved against a fresh QV30DB image only to learn each setting's kind, label
    // and choices. The values themselves come later, from the image passed to ShowDefaults, Load
    // or Save.
    CRadioImage image;
    image.MakeNew(kQV30DB);
    std::vector<std::string> names;
    for (const SettingBinding& b : lines) names.push_back(b.setting);
    const std::map<std::string, Setting> rows = RowsOf(image, names);
    for (SettingBinding& b : lines) {
        const auto row = rows.find(b.setting);
        // In a debug build the assertion stops here. Otherwise a line whose setting has no
        // catalogue row is dropped.
        Q_ASSERT_X(row != rows.end(), "CSettingBinder", b.setting.c_str());
        if (row == rows.end()) continue;
        QWidget* control = FindControl<QWidget>(&page, b.control);
        Line line{std::move(b), control, row->second.choices};
        if (!line.control && spare) {
            auto* grid = qobject_cast<QGridLayout*>(spare->layout());
            // A spare widget that has no grid layout yet gets one; new rows go below any rows it
            // already holds, at rowCount.
            if (!grid) grid = new QGridLayout(spare);
            line.control = MakeControl(row->second, line.binding.control, spare);
            AddLabelledRow(grid, grid->rowCount(), QString::fromStdString(row->second.label), line.control);
            spare->show();
        }
        // A line that still has no control, because the page lacks it and there is no spare, is
        // dropped in a release build.
        Q_ASSERT_X(line.control, "CSettingBinder", line.binding.setting.c_str());
        if (!line.control) continue;
        line.control->setProperty(kBoundSetting, QString::fromStdString(line.binding.setting));
        m_lines.push_back(std::move(line));
    }
}

void CSettingBinder::Show(const Line& line, const std::optional<std::string>& text)
{
    QWidget* w = line.control;
    // For radio buttons the text's position among the choices is the button id. A missing text, or
    // one that is not a choice, gives the position choices.size(), which no button has, so nothing
    // is checked.
    if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->group()) {
        const auto it = text ? std::find(line.choices.begin(), line.choices.end(), *text) : line.choices.end();
        if (QAbstractButton* button = radio->group()->button(static_cast<int>(it - line.choices.begin())))
            button->setChecked(true);
    } else if (auto* box = qobject_cast<QAbstractButton*>(w)) {
        // Any other button is checked only for "ON"; "OFF", an empty text or nothing leaves it
        // unchecked.
        box->setChecked(text && *text == "ON");
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        // findText gives -1 when no item matches exactly, which clears the selection.
        list->setCurrentIndex(text ? list->findText(QString::fromStdString(*text), Qt::MatchExactly) : -1);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Latin-1 in both directions, so Shown returns the same bytes this puts in.
        edit->setText(text ? QString::fromLatin1(*text) : QString());
    }
}

std::optional<std::string> CSettingBinder::Shown(const Line& line)
{
    QWidget* w = line.control;
    if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->group()) {
        const int id = radio->group()->checkedId();
        // checkedId is -1 when no button is checked, and Save then receives nothing for this line.
        if (id < 0 || id >= static_cast<int>(line.choices.size())) return std::nullopt;
        return line.choices[static_cast<std::size_t>(id)];
    }
    // A check box always reports "ON" or "OFF"; it never reports nothing.
    if (auto* box = qobject_cast<QAbstractButton*>(w)) return std::string(box->isChecked() ? "ON" : "OFF");
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        if (list->currentIndex() < 0) return std::nullopt;
        return list->itemText(list->currentIndex()).toStdString();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toLatin1().toStdString();
    return std::nullopt;
}

std::map<std::string, Setting> CSettingBinder::Rows(const CRadioImage& image) const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) names.push_back(line.binding.setting);
    return RowsOf(image, names);
}

void CSettingBinder::ShowDefaults(const CRadioImage& image) const
{
    const std::map<std::string, Setting> rows = Rows(image);
    for (const Line& line : m_lines) {
        const auto row = rows.find(line.binding.setting);
        if (row == rows.end()) continue;
        const Setting& s = row->second;
        // A row without a fallback shows an empty string: an edit is cleared, a box is unchecked,
        // and a list selects no item unless one of its items is empty.
        Show(line,
             s.fallback ? std::optional<std::string>(s.fallback(image)) : std::optional<std::string>(std::string()));
    }
}

void CSettingBinder::Load(const CRadioImage& image) const
{
    const std::map<std::string, Setting> rows = Rows(image);
    for (const Line& line : m_lines) {
        const auto row = rows.find(line.binding.setting);
        // read may give nothing; Show then leaves the control with no selection or empty.
        if (row != rows.end()) Show(line, row->second.read(image));
    }
}

std::vector<std::string> CSettingBinder::Save(CRadioImage& image) const
{
    const std::map<std::string, Setting> rows = Rows(image);
    CRadioImage before;
    // Taken before any write, so a refused value can get back its bits as they were on entry.
    before.CopyIn(image.ImageData(), 0, 0, kImageSize);
    for (const Line& line : m_lines) {
        const auto row = rows.find(line.binding.setting);
        // All whole-byte clearing happens before any value is written. Clearing a byte after a
        // write would wipe the bits just stored there. Only the byte of the first owned range is
        // cleared.
        if (line.binding.wholeByte && row != rows.end() && !row->second.owned.empty())
            image.WriteByte(row->second.owned.front().offset, 0);
    }
    std::vector<std::string> refused;
    for (const Line& line : m_lines) {
        const auto row = rows.find(line.binding.setting);
        if (row == rows.end()) continue;
        const std::optional<std::string> text = Shown(line);
        // A control that shows nothing still gets a reason, so its bits are restored below, but
        // that reason is not reported.
        std::string reason = text ? row->second.write(image, *text) : std::string("nothing shown");
        if (reason.empty()) continue;
        // Its bits stay as they were, also in a byte the page clears.
        for (const OwnedBits& b : row->second.owned)
            image.WriteByte(b.offset, static_cast<std::uint8_t>((image.ReadByte(b.offset) & ~b.mask) |
                                                                (before.ReadByte(b.offset) & b.mask)));
        // Only the refusals of values that a control actually showed are returned to the page.
        if (text) refused.push_back(std::move(reason));
    }
    return refused;
}

}  // namespace k900
