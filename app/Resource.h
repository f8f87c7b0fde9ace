// Command numbers of the menus and the toolbar. They are fixed: other parts of
// the program and the tests find actions by them.
#pragma once

namespace k900::cmd {

constexpr int kNew = 57600;
constexpr int kOpen = 57601;
constexpr int kSave = 57603;
constexpr int kSaveAs = 57604;
constexpr int kPrintSetup = 57606;
constexpr int kPrint = 57607;
constexpr int kPrintDirect = 57608;
constexpr int kPrintPreview = 57609;
constexpr int kRecentFirst = 57616;   // 57616..57631
constexpr int kExit = 57665;
constexpr int kUndo = 57643;
constexpr int kRedo = 57644;
constexpr int kAbout = 57664;
constexpr int kHelp = 57670;
constexpr int kViewToolbar = 59392;
constexpr int kViewStatusBar = 59393;
constexpr int kProgram = 32773;
constexpr int kWrite = 32788;
constexpr int kRead = 32789;
constexpr int kDatePane = 32790;
constexpr int kComPortFirst = 32791;  // 32791..32802
constexpr int kComPortMissing = 32803; // the chosen port while it is unplugged
constexpr int kAutoChannelEntry = 32812;
constexpr int kExportPdf = 32900;     // File, "Export PDF..."
constexpr int kOpenBackups = 32901;   // Help, "Open Backups Folder"
constexpr int kExportChannels = 32902; // File, "Export Channels..."
constexpr int kImportChannels = 32903; // File, "Import Channels..."
constexpr int kCompareWith = 32904;    // File, "Compare With..."
constexpr int kFleetProgramming = 32910;   // Program, "Fleet Programming..."

constexpr int kMaxComPorts = 12;
constexpr int kRecentFileCount = 4;

}  // namespace k900::cmd
