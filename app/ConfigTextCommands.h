// The File menu's commands on the configuration as text: Export Channels and
// Import Channels (the channels as a spreadsheet's CSV plan, or a list in
// CHIRP's layout) and Compare With
// (the settings that differ from a data file or a JSON export). The work is
// the core's; this is the window's shell around it.
#pragma once

#include <QString>

#include <cstddef>
#include <string>

namespace k900 {

class CMainFrame;
class CRadioImage;

class CConfigTextCommands {
public:
    explicit CConfigTextCommands(CMainFrame& frame);

    void OnExportChannels();
    void OnImportChannels();
    void OnCompareWith();

private:
    // The whole text of a file of at most limit bytes (one byte more tells a
    // larger file); false after saying why it could not be read.
    bool ReadText(const QString& path, std::size_t limit, std::string& text);
    void ImportChirpList(const QString& path, const std::string& text, CRadioImage& work);

    CMainFrame& m_frame;
};

}  // namespace k900
