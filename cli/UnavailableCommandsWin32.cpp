// The commands that the Windows build of k900 has not: the report needs Qt,
// the virtual radio a pseudo-terminal.
#include "Commands.h"

namespace k900::cli {

int RunReport(const Args&)
{
    PrintError("report is not in the Windows build of k900: it needs Qt. Make the report with k900 report on "
               "Linux.");
    return kExitUsage;
}

int RunRadioSim(const Args&)
{
    PrintError("radio-sim is not in the Windows build of k900: it needs a Linux pseudo-terminal. Run the virtual "
               "radio with k900 radio-sim on Linux.");
    return kExitUsage;
}

}  // namespace k900::cli
