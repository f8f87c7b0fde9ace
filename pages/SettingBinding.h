// A page's controls bound to the settings they show, by name: each page keeps
// a table of (control number, setting name) lines, and the binder moves the
// values between the controls and the image through the settings catalogue.
// What a page does beyond a value (enabling, combined values, its messages)
// stays in the page.
#pragma once

#include "image/RadioImage.h"
#include "image/Settings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace k900 {

struct SettingBinding {
    int control = 0;      // the control's number (IDC_...)
    std::string setting;  // the catalogue row's name: "option1.scan_speed"
    // The byte is the page's alone: its bits that no setting owns are cleared
    // when the page stores its values.
    bool wholeByte = false;
};

// A page's own table ("option1", "option2", ...) with the lines added for it
// (AddedSettingBinding). Every page makes its binder from this.
std::vector<SettingBinding> PageBindings(const std::string& page, std::vector<SettingBinding> own);

// A line added to a page's table for as long as this object lives: with a
// row added to the catalogue (AddedSettingRows), a new setting on a page.
class AddedSettingBinding {
public:
    AddedSettingBinding(const std::string& page, SettingBinding line);
    ~AddedSettingBinding();
    AddedSettingBinding(const AddedSettingBinding&) = delete;
    AddedSettingBinding& operator=(const AddedSettingBinding&) = delete;

private:
    int id_ = 0;
};

// The control a binder shows a setting in, found on the page by the setting's
// name ("option1.scan_speed"): for a group of radio buttons, the first one.
// Nothing when no binder of the page binds the setting.
QWidget* BoundControl(const QWidget& page, const std::string& setting);

class CSettingBinder {
public:
    // Finds each line's control on the page by its number: a list, a check
    // box, an edit, or the first of a group of radio buttons (the buttons'
    // ids are the list positions). A line whose control the page lacks gets a
    // labelled control of the row's kind in spare, which is shown then.
    CSettingBinder(QWidget& page, std::vector<SettingBinding> lines, QWidget* spare);

    // Every bound control shows the setting's default for a new
    // configuration, or its value in the image (nothing when the bits hold no
    // value of the list).
    void ShowDefaults(const CRadioImage& image) const;
    void Load(const CRadioImage& image) const;
    // Stores every value the controls show; a control that shows nothing
    // leaves its bits as they are. The reasons of refused values, if any.
    std::vector<std::string> Save(CRadioImage& image) const;

private:
    struct Line {
        SettingBinding binding;
        QWidget* control = nullptr;
        std::vector<std::string> choices;  // for radio buttons
    };
    static void Show(const Line& line, const std::optional<std::string>& text);
    static std::optional<std::string> Shown(const Line& line);
    // The rows of the bound settings, made for the image.
    std::map<std::string, Setting> Rows(const CRadioImage& image) const;

    std::vector<Line> m_lines;
};

}  // namespace k900
