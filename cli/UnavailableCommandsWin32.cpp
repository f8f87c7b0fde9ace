// The commands that the Windows build of k900 has not: the report needs Qt,
// the virtual radio a pseudo-terminal.
#include "Commands.h"

namespace k900::cli {

int RunReport(const Args&)
{
    PrintError("report is not in this Windows build (it needs Qt): print or export the report with the "
               "programmer, or run k900 report on Linux");
    return kExitUsage;
}

int RunRadioSim(const Args&)
{
    PrintError("radio-sim is not in this Windows build (it serves a Linux pseudo-terminal): run the virtual "
               "radio on Linux");
    return kExitUsage;
}

}  // namespace k900::cli
