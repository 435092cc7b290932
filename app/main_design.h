#pragma once
// The main window's design: controls, captions, layout and timers.
#include "platform/design.h"

namespace zyl {

// Control ids of the main window (also what a test driver addresses).
enum MainWindowIds : int {
  kIdLblServer = 1001,
  kIdTxtServer,
  kIdLblUser,
  kIdLblPassword,
  kIdLblDrive,
  kIdTxtUser,
  kIdTxtPassword,
  kIdCmdConnect,
  kIdCmdDisconnect,
  kIdLabel1,
  kIdCmdSave,
  kIdCmdExit,
  kIdChkStartWithWindows,
  kIdChkConnectOnStart,
  kIdLblStatus,
  kIdTxtLog,
  kIdFrame1,
  kIdCboDrive,
  kIdPicture1,
  kIdLabel2,
  kIdLabel3,
  kIdCmdAbout,
  kIdTmrStartupConnect = 1101,
  kIdTmrCheckDrive,
  kIdTmrDisconnectCheck,
};

const WindowDesign& MainWindowDesign();

}  // namespace zyl
