#pragma once
#include "options.h"

namespace app {

// Runs the game with these options; returns the process's exit code:
// 0 done, 1 the autoplay lost a day, 2 bad input (a file or an option).
int Run(const Options& options);

}  // namespace app
