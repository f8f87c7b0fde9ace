// A session host for tests: a scripted radio (CRadioResponder) on a line with
// no port, timers on a fake clock, and a record of everything the session
// showed.
#pragma once

#include "link/CommQueue.h"
#include "link/RadioResponder.h"
#include "link/RadioSession.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace k900::test {

class CScriptedLine : public ISessionHost {
public:
    explicit CScriptedLine(CRadioImage& image) : session(image, queue, *this) {}

    CCommQueue queue;
    CRadioResponder radio;
    CRadioSession session;

    int openError = 0;
    bool linkOpen = false;
    int opens = 0;
    long long now = 0;   // ms on the fake clock
    long long stallUntil = 0;   // nothing reaches the queue before then (a busy receiver)
    std::vector<FrameBytes> sent;
    std::string log;
    std::vector<std::string> statuses;
    std::vector<std::pair<std::string, std::string>> errors;   // text, caption
    std::optional<SessionOutcome> outcome;
    bool buttonsEnabled = true;

    // Runs until the session ends or the fake clock passes limitMs.
    void Run(long long limitMs = 120000);
    // Bytes on the line that were not taken yet, with the time they arrive.
    struct Pending {
        long long at;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Pending> line;
    std::map<int, long long> timers;

    // The frames sent with this command, in order.
    std::vector<FrameView> SentFrames(std::uint8_t command) const;

    int OpenLink() override;
    void CloseLink() override { linkOpen = false; }
    void Send(const FrameBytes& frame) override;
    void StartTimer(int id, int ms) override { timers[id] = now + ms; }
    void StopTimer(int id) override { timers.erase(id); }
    void SetLog(const std::string& text) override { log = text; }
    void AppendLog(const std::string& text) override { log += text; }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void ShowError(const std::string& text, const std::string& caption) override { errors.emplace_back(text, caption); }
    void SetButtonsEnabled(bool enabled) override { buttonsEnabled = enabled; }
    void ProgressChanged() override {}
    void Finished(SessionOutcome o) override { outcome = o; }
};

}  // namespace k900::test
