// The forms backend's entry: windows, message boxes and the message loop. The pieces it is made of
// lie beside it: window_win32 (a window and its controls), picture_box, log_box, window_classes
// and dpi_win32.
#include "platform/win32/forms_win32.h"

#include "platform/win32/window_classes.h"
#include "platform/win32/window_win32.h"

namespace zyl {

HWND Win32WindowHandle(WindowBackend& window) { return dynamic_cast<Win32Window&>(window).hwnd(); }

Win32Forms::Win32Forms() { RegisterClasses(); }

Win32Forms::~Win32Forms() = default;

std::unique_ptr<WindowBackend> Win32Forms::createWindow(const WindowDesign& design, WindowEvents& events) {
  auto window = std::make_unique<Win32Window>(design, events);
  window->create();
  return window;
}

namespace {

// The box disables its owner until it closes. A window not shown yet (an error while the main
// window loads) owns no box: the box would have no taskbar button of its own.
HWND BoxOwner(WindowBackend* owner) {
  HWND hwnd = owner != nullptr ? Win32WindowHandle(*owner) : nullptr;
  return hwnd != nullptr && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

}  // namespace

void Win32Forms::messageBox(const std::wstring& text, WindowBackend* owner) {
  MessageBoxW(BoxOwner(owner), text.c_str(), L"ZYLShareLink", MB_OK);
}

void Win32Forms::errorBox(const std::wstring& text, WindowBackend* owner) {
  MessageBoxW(BoxOwner(owner), text.c_str(), L"shutdown", MB_OK | MB_ICONWARNING);
}

void Win32Forms::Deliver(MSG& msg) {
  HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (IsFormWindow(root) && IsDialogMessageW(root, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void Win32Forms::runMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) Deliver(msg);
}

void Win32Forms::endLoop() { PostQuitMessage(0); }

void Win32Forms::endProgram() { ExitProcess(1); }

}  // namespace zyl
