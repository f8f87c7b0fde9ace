// The application: one instance per user, the main window, and a data file
// named on the command line.
#pragma once

namespace k900 {

class CQV30DAApp {
public:
    int Run(int argc, char** argv);
};

}  // namespace k900
