// The report's view of an image: every value found by its setting's name in
// the catalogue, so that the report names no byte of its own.
#pragma once

#include "image/Printf.h"
#include "image/RadioImage.h"
#include "image/SettingFields.h"
#include "image/Settings.h"
#include "image/SignalingCodes.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace k900 {

class SettingValues {
public:
    explicit SettingValues(const CRadioImage& image) : image_(image) {}

    // The number the setting's bits hold: a list index, a flag's bit, a byte.
    int operator()(const std::string& name) const
    {
        asked_.insert(name);
        return ReadSettingField(image_, name);
    }
    bool On(const std::string& name) const { return (*this)(name) != 0; }

    // The page's list text of the setting's value. A byte beyond the list (a
    // file from elsewhere) is printed as the radio counts it: format of value.
    template <typename T>
    std::string Listed(const std::string& name, const char* format, T value) const
    {
        const std::string text = SettingChoice(name, (*this)(name), (*this)("model"));
        return text.empty() ? Printf(format, value) : text;
    }

    // The text the catalogue reads (a name, digits, a code); empty when it
    // reads none.
    std::string Text(const std::string& name) const
    {
        asked_.insert(name);
        std::vector<Setting>& rows = parts_[SettingPartKey(name)];
        if (rows.empty()) rows = SettingsOfPart(image_, name);
        for (const Setting& s : rows)
            if (s.name == name) return s.read(image_).value_or(std::string());
        return {};
    }

    const CRadioImage& Image() const { return image_; }

    // The settings of a part of the catalogue ("option1") that nothing above
    // has asked for yet, in the catalogue's order: what a page of the report
    // has not printed in its own layout.
    std::vector<Setting> NotAsked(const std::string& part) const
    {
        std::vector<Setting> out;
        for (Setting& s : SettingsOfPart(image_, part + "."))
            if (!asked_.count(s.name)) out.push_back(std::move(s));
        return out;
    }

private:
    const CRadioImage& image_;
    mutable std::map<std::string, std::vector<Setting>> parts_;
    mutable std::set<std::string> asked_;
};

// "label: OFF", or "label: value unit", of a list that starts with OFF.
inline std::string OffOr(const char* label, const std::string& listed, const char* unit)
{
    return std::string(label) + ": " + (listed == "OFF" ? listed : listed + " " + unit);
}

}  // namespace k900
