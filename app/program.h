#pragma once
#include "platform/platform.h"

namespace zyl {

// Creates the main window, loads and shows it and runs the message loop until the last window
// of the tool has closed. Returns the process exit code.
int RunProgram(Platform& platform);

}  // namespace zyl
