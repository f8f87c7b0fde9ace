// The page leg of the property test (tst_EveryWay.cpp): one model's pages
// on a bench, and the values of a round set on them as a user sets them.
//
// Each value is set as a user sets it, on the pages that bind their
// controls by name (kPageAreas): Option1, Option2 with its memory channel
// grid, the Key Setting page, the DTMF, 2-Tone and 5-Tone pages with their
// code lists (CodeCellOf, TwoToneCellOf) and the 5-Tone Editable Digit
// dialog, the dialogs that a page's button opens (kDialogsOfPages), and the
// Channel tab's grid, whose cells it types into and toggles and whose
// dialogs it fills in (kChannelCells), with the Group Configuration dialog
// (GroupCellOf). What no page of the bench sets goes through its catalogue
// row, and kSetBesideThePages says why.
#pragma once

#include "image/RadioImage.h"
#include "image/Settings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace k900 {
class CChannelDlg;
class CTabPage;
}  // namespace k900

namespace k900::test {

class CFakePageHost;
class CScriptedUi;
struct PageArea;

// The configuration every leg starts from.
struct Start {
    QJsonObject doc;  // the JSON import that makes it
    CRadioImage image;
};

// Values for several settings, set at once: one value each, in catalogue order.
struct Entry {
    const Setting* setting;
    std::string value;
};
using Batch = std::vector<Entry>;

struct Outcome {
    std::map<std::string, std::string> refused;  // by setting name: why the leg refuses its value
    QByteArray bytes;                             // the image, when the leg takes every value
    std::map<std::string, QString> shown;         // the page leg: what the page shows once saved and loaded
};

QByteArray BytesOf(const CRadioImage& image);

// One model's pages on one host, made once, in the order of the main
// form's tabs (kPageAreas): the page leg loads the start into every page,
// sets the controls and saves every page, as the program does.
struct Bench {
    int model = 0;
    CScriptedUi* ui = nullptr;
    std::unique_ptr<CFakePageHost> host;
    std::map<SettingArea, std::unique_ptr<CTabPage>> pages;

    Bench();
    ~Bench();
    void Make();
    CChannelDlg& Channels();
    CTabPage& Page(const PageArea& area);
};

// "groups[0].channels[0].rx" -> "groups[].channels[].rx".
std::string Family(const std::string& name);

// Empty when the page leg can set the setting on this bench; else why not.
std::string PageLegCannot(Bench& b, const Setting& s);

// Why the page leg stores the setting through its row; empty when a page
// or a dialog of the bench sets it.
std::string StoredThroughRow(const Setting& s);

// The title of the report's page that prints the setting; nothing where the
// report has no page for it.
const char* ReportPageOf(const Setting& s);

// What the page needs beside a value that the catalogue does not ask: the
// Sub-audio Tone dialog keeps a user tone that a channel uses; the Editable
// Digit dialog has a box for each digit of the code only, so a round sets
// an editable digit where its code has one.
bool PageTakesBeside(const Setting& s, const CRadioImage& image, const std::string& value);

// Every page loads the start; the controls take the values in catalogue
// order; every page saves, and loads again to show what it stored.
Outcome ThroughPages(Bench& b, const Start& start, const Batch& batch);

}  // namespace k900::test
