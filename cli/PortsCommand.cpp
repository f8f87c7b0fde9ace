// k900 ports: the serial ports that the COM Port menu offers, each with the
// name udev gives its cable, for people and for the shell completions.
#include "Commands.h"

#include "link/PortList.h"

#include <cstdio>

namespace k900::cli {

int RunPorts(const Args& args)
{
    if (!args.positional.empty()) {
        PrintError("usage: k900 ports");
        return kExitUsage;
    }
    // Said, not fatal: the machine's own ports are listed all the same.
    if (const std::string problem = VirtualPortProblem(); !problem.empty()) PrintError(problem);
    for (const std::string& port : ListSerialPorts()) {
        const std::string cable = CableName(port);
        if (cable.empty()) std::printf("%s\n", port.c_str());
        else std::printf("%s\t%s\n", port.c_str(), cable.c_str());
    }
    return kExitOk;
}

}  // namespace k900::cli
