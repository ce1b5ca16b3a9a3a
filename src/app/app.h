#pragma once
// The executable's run: configuration, settings and language, the window (or the off-screen
// target), the start-up scenes and the frame loop.

#include "app/command_line.h"

namespace tess::app {

// The process exit code: 0 on a normal end, 1 when the program cannot start (no display, no fonts,
// a broken configuration), 2 for a refused command line.
int run(const CommandLine& commandLine);

}  // namespace tess::app
