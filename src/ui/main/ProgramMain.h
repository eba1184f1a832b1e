#pragma once
// The program's run from entry to end: the speech engine, the services, the exit routine,
// MainWindow (hidden) and the event loop. Program entry calls it; tests of the whole program
// may adjust the services first (for example to point the notice check at a test server).

#include <functional>

namespace kivola {

struct Services;

int RunProgram(int argc, char** argv, const std::function<void(Services&)>& adjust = {});

} // namespace kivola
