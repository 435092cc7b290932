// ZYLDrive.exe: the Win32 platform under the tool's logic.
#include <windows.h>

#include <commctrl.h>

#include "app/program.h"
#include "platform/win32/forms_win32.h"
#include "platform/win32/system_win32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Probing a card reader or an optical drive without a medium must fail at once, not ask.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // DLLs loaded after start (crypt32 on first use of a stored password) come from the system
  // folder only, never from the program's folder, which may be a downloads folder.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  zyl::Win32System system;
  zyl::Win32Forms forms;
  zyl::Platform platform{forms, system, system, system, system, system, system};
  return zyl::RunProgram(platform);
}
