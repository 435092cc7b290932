/*
 * Shows the main window, but skips the message loop if it did not load.
 */
#include "app/program.h"

#include "app/form1.h"

namespace zyl {

int RunProgram(Platform& platform) {
  Runtime runtime(platform.forms);
  Form1 frmMain(runtime, platform);
  frmMain.show();
  if (frmMain.loaded()) platform.forms.runMessageLoop();
  return 0;
}

}  // namespace zyl
