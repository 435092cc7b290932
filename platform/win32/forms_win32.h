#pragma once
// The forms backend on the Win32 API: top-level windows and standard controls built from the
// design tables, scaled to the window's DPI.
//
// Contract of the controls (which calls raise an event and which do not):
//   - Button click (mouse, Space, Enter on the focused button) raises Click.
//   - Drop-down list: a user's choice that changes the selection raises SelectionChange;
//     listSelect, listClear and listAdd raise nothing (the portable runtime raises the event
//     for a programmatic selection itself).
//   - Check box: a user click toggles clear/ticked (a greyed box becomes ticked) and raises
//     nothing; setCheckState accepts 0, 1 and 2.
//   - Timer: timerStart arms SetTimer, so it is only called for a stopped timer; every WM_TIMER
//     raises Tick.
//   - Close box, system menu, Alt+F4, WM_CLOSE from anywhere: onCloseRequest; the window is
//     destroyed only by destroy().
//   - WM_QUERYENDSESSION is answered TRUE; WM_ENDSESSION with TRUE raises onSessionEnd before it
//     returns.
#include <memory>
#include <string>

#include <windows.h>

#include "platform/forms.h"
#include "platform/win32/dpi_win32.h"  // FontHeightForDpi

namespace zyl {

class Win32Forms final : public FormsBackend {
 public:
  Win32Forms();
  ~Win32Forms() override;
  Win32Forms(const Win32Forms&) = delete;
  Win32Forms& operator=(const Win32Forms&) = delete;

  std::unique_ptr<WindowBackend> createWindow(const WindowDesign& design, WindowEvents& events) override;
  void messageBox(const std::wstring& text, WindowBackend* owner) override;
  void errorBox(const std::wstring& text, WindowBackend* owner) override;
  void runMessageLoop() override;
  void endLoop() override;
  [[noreturn]] void endProgram() override;

  // Hands one retrieved message to the dialog keyboard handling of the tool's window it belongs
  // to (Tab, Shift+Tab, Space, Enter), or translates and dispatches it.
  static void Deliver(MSG& msg);
};

// The top-level window of a backend window, for tests that operate its controls directly.
HWND Win32WindowHandle(WindowBackend& window);

}  // namespace zyl
