// A session against the radio responder over a hostile line, on a fake
// clock: every frame either way may be lost, split, late, repeated, preceded
// by noise or a stray frame, or have a byte flipped, and a timer and data due
// at the same moment come in either order. What happens is chosen by an
// IChoices: a seeded random source for the property test, the fuzzer's bytes
// for the fuzz target. Plain C++, so that both can use it.
#pragma once

#include "link/CommQueue.h"
#include "link/RadioResponder.h"
#include "link/RadioSession.h"

#include <cstdint>
#include <functional>
#include <string>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace k900::test {

class IChoices {
public:
    virtual ~IChoices() = default;
    // Which of kinds faults strikes now: 0 (none) most of the time.
    virtual int Fault(int kinds) = 0;
    // Any of 0 .. n - 1.
    virtual int Any(int n) = 0;
};

class CRandomChoices : public IChoices {
public:
    CRandomChoices(std::uint32_t seed, int faultPercent) : m_random(seed), m_faultPercent(faultPercent) {}
    int Fault(int kinds) override;
    int Any(int n) override;

private:
    std::mt19937 m_random;
    int m_faultPercent;
};

// The fuzzer's bytes, one a choice; once they run out the line is clean.
class CByteChoices : public IChoices {
public:
    CByteChoices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    int Fault(int kinds) override { return Any(kinds); }
    int Any(int n) override;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

enum class SessionKindUnderTest { Write, Read, AlignmentRead, AlignmentWrite };

class CHostileLine : public ISessionHost {
public:
    CHostileLine(CRadioImage& image, IChoices& choices);

    CCommQueue queue;
    CRadioResponder radio;
    CRadioSession session;

    // Runs the session to its end; false when it had not ended by limitMs
    // or was left waiting with nothing on the line and no timer running.
    bool Run(long long limitMs);

    long long now = 0;
    std::optional<SessionOutcome> outcome;
    // A byte was flipped or noise put on the line: a checksum of 8 bits can
    // be fooled by such changes made on purpose, so the fuzz target checks
    // the bytes only on lines that lost, split or delayed frames.
    bool bytesChanged = false;
    int framesSent = 0;
    // What happened when, for finding out why a run failed.
    std::function<void(const std::string&)> journal;

    int OpenLink() override;
    void CloseLink() override { m_linkOpen = false; }
    void Send(const FrameBytes& frame) override;
    void StartTimer(int id, int ms) override { m_timers[id] = now + ms; }
    void Note(const std::string& text) const;
    void StopTimer(int id) override { m_timers.erase(id); }
    void SetLog(const std::string&) override {}
    void AppendLog(const std::string&) override {}
    void SetStatus(const std::string&) override {}
    void ShowError(const std::string&, const std::string&) override {}
    void SetButtonsEnabled(bool) override {}
    void ProgressChanged() override {}
    void Finished(SessionOutcome o) override { outcome = o; }

private:
    struct Arrival {
        long long at;
        bool toRadio;
        std::vector<std::uint8_t> bytes;
    };

    void ToProgram(const std::uint8_t* bytes, int count, long long delayMs);
    void ToRadio(const FrameBytes& frame);
    void Put(long long at, bool toRadio, std::vector<std::uint8_t> bytes);
    void FlipOne(std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> Noise();

    IChoices& m_choices;
    bool m_linkOpen = false;
    long long m_lastToRadio = 0;
    std::vector<Arrival> m_line;
    std::map<int, long long> m_timers;
};

// A configuration of the model whose groups hold n channel slots in all, every
// byte a session moves set from the seed; byte 159 holds n as a write leaves it.
void MakeTestConfiguration(CRadioImage& image, int model, int n, std::uint8_t seed);

// A new configuration of the model with one channel, in slot 1 of group 1,
// made as the Channel tab makes it (its step code and count follow).
void MakeOneChannelConfiguration(CRadioImage& image, int model, const std::string& frequency);

// The fake-clock time within which any session must end, from the retry
// rules: planned answers, and for every time-out one more answer at most.
long long SessionTimeBound(int planned);

// One whole session of the given kind over a hostile line, checked: it ends
// within the bound; a success leaves exactly the right bytes (in the radio
// after a write, in the image after a read); a failure leaves the
// configuration as it was. Empty when all holds, else what went wrong.
struct HostileRun {
    SessionKindUnderTest kind = SessionKindUnderTest::Write;
    int model = kQV30DA;
    int channels = 16;
    bool radioOfAnotherModel = false;
    bool checkBytesEvenIfChanged = true;
    std::function<void(const std::string&)> journal;
};
std::string RunHostileSession(const HostileRun& run, IChoices& choices, SessionOutcome* outcome = nullptr);

}  // namespace k900::test
