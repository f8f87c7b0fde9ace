// The parts of the settings catalogue, one per group of pages. Internal to
// the catalogue: everyone else asks SettingsOf.
#pragma once

#include "Settings.h"

#include <vector>

namespace k900 {

void AddHeaderSettings(const CRadioImage& image, std::vector<Setting>& out);
void AddGroupSettings(const CRadioImage& image, std::vector<Setting>& out);
void AddChannelSettings(const CRadioImage& image, std::vector<Setting>& out);
void AddOption1Settings(const CRadioImage& image, std::vector<Setting>& out);
void AddOption2Settings(const CRadioImage& image, std::vector<Setting>& out);
void AddKeySettings(const CRadioImage& image, std::vector<Setting>& out);
void AddDtmfSettings(const CRadioImage& image, std::vector<Setting>& out);
void AddTwoToneSettings(const CRadioImage& image, std::vector<Setting>& out);
void AddFiveToneSettings(const CRadioImage& image, std::vector<Setting>& out);
void AddUserToneSettings(const CRadioImage& image, std::vector<Setting>& out);

}  // namespace k900
