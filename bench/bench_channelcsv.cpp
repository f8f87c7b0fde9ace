// The cost of a CSV channel plan's import as the plan grows: rows of RX cells
// only (each takes the next free slot of group 1), up to the radio's 255
// slots, then plans far past them, which are refused as soon as their rows
// are counted. Each time should grow with the text's length, not its square.
#include "image/ChannelCsv.h"
#include "image/RadioImage.h"
#include "image/Settings.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace k900;

namespace {

double Seconds(int rows, std::size_t& problems)
{
    std::string plan = "RX\n";
    for (int i = 0; i < rows; ++i) plan += "146.52\n";
    CRadioImage image;
    MakeNewConfiguration(image, kQV30DB);
    const auto start = std::chrono::steady_clock::now();
    problems = ImportChannelsCsv(plan, image).size();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    std::printf("%8s  %10s  %s\n", "ROWS", "SECONDS", "PROBLEMS");
    for (const int rows : {16, 64, 255, 8000, 100000}) {
        std::size_t problems = 0;
        const double seconds = Seconds(rows, problems);
        std::printf("%8d  %10.4f  %zu\n", rows, seconds, problems);
    }
    return 0;
}
