// Programs 1, 4 and 8 virtual radios at once, each paced to the 19200-baud
// line, through the fleet job (write and verify, as a dealer runs it), and
// prints the total time of each against the time of one radio. The radios
// work in parallel, so the aim is that eight take at most 1.2 times as long
// as one.
#include "cli/VirtualRadio.h"
#include "fleet/FleetJob.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace k900;

namespace {

constexpr double kTarget = 1.2;

// A configuration of 64 channels: about a third of the slots, as a fleet's
// common configuration might hold.
void MakeConfiguration(CRadioImage& image)
{
    image.MakeNew(kQV30DB);
    for (int g = 1; g <= 4; ++g) {
        image.SetGroupCapacity(g, 16);
        image.SetGroupUsed(g, 16);
    }
    for (int c = 0; c < 64; ++c) {
        const std::string frequency = "14" + std::to_string(6000 + c * 12) + "50";
        image.WriteFrequency(c / 16, c % 16, true, frequency);
        image.WriteFrequency(c / 16, c % 16, false, frequency);
    }
}

// Seconds for the job on n radios; negative when a radio failed.
double Run(int n, const CRadioImage& image, bool verify, const std::filesystem::path& records)
{
    std::vector<std::unique_ptr<CVirtualRadio>> radios;
    FleetOptions options;
    options.verify = verify;
    options.recording.backups = false;
    options.recording.ledgerPath = records / "ledger.jsonl";
    options.recording.tracesFolder = records / "traces";
    options.recording.backupsFolder = records / "backups";
    for (int i = 0; i < n; ++i) {
        auto radio = std::make_unique<CVirtualRadio>();
        radio->responder.MakeNew(kQV30DB, 0x19);
        radio->pace = true;
        int error = 0;
        if (!radio->Start(error)) {
            std::fprintf(stderr, "cannot make a pseudo-terminal\n");
            return -1;
        }
        options.ports.push_back(radio->PortPath());
        radios.push_back(std::move(radio));
    }
    CFleetJob job(image, options);
    const auto start = std::chrono::steady_clock::now();
    job.Start();
    job.Wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const RadioResult& r : job.Results()) {
        if (!r.ok) {
            std::fprintf(stderr, "%s: %s\n", r.port.c_str(), r.result.c_str());
            return -1;
        }
    }
    return seconds;
}

}  // namespace

int main()
{
    char folder[] = "/tmp/k900-bench-fleet-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    const std::filesystem::path records = folder;
    CRadioImage image;
    MakeConfiguration(image);

    bool ok = true;
    for (const bool verify : {false, true}) {
        std::printf("%s, 64 channels, radios paced to 19200 baud\n", verify ? "write and verify" : "write");
        double one = 0;
        for (const int n : {1, 4, 8}) {
            const double seconds = Run(n, image, verify, records);
            if (seconds < 0) {
                std::printf("  %d radios: failed\n", n);
                ok = false;
                continue;
            }
            if (n == 1) one = seconds;
            const double ratio = one > 0 ? seconds / one : 0;
            std::printf("  %d radio%s %7.3f s   %.2f x one radio%s\n", n, n == 1 ? ": " : "s:", seconds, ratio,
                        n == 8 ? (ratio <= kTarget ? "   (target 1.2: met)" : "   (target 1.2: missed)") : "");
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(records, ec);
    return ok ? 0 : 1;
}
