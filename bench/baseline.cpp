// A bare Win32 program: a window of the main window's size with the same child controls, shown
// at once, and with the same application manifest (baseline.rc), so that its controls are drawn
// by the same common controls as ZYLDrive.exe's. Start-up and memory of ZYLDrive.exe are measured
// against it.
#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <map>

#include "app/main_design.h"

namespace {

// Closing destroys the window, and its destruction posts the quit message that ends the loop in
// wWinMain. Without that message the process would go on running with no window.
LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Returns the window class and overwrites style with the full set of flags. Several kinds share a
// class and differ only in style: a frame, a check box and a push button are all BUTTON.
const wchar_t* ClassOf(zyl::ControlKind kind, DWORD& style) {
  using K = zyl::ControlKind;
  style = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    case K::TextBox: style |= WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP; return L"EDIT";
    case K::PasswordBox: style |= WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP; return L"EDIT";
    case K::LogBox: style |= WS_BORDER | ES_MULTILINE | ES_READONLY; return L"EDIT";
    case K::DropDownList: style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP; return L"COMBOBOX";
    case K::CheckBox: style |= BS_3STATE | WS_TABSTOP; return L"BUTTON";
    case K::CommandButton: style |= BS_PUSHBUTTON | WS_TABSTOP; return L"BUTTON";
    case K::Frame: style |= BS_GROUPBOX; return L"BUTTON";
    case K::PictureBox: style |= SS_BITMAP; return L"STATIC";
    // The default label also covers a kind with no case of its own, so a class is returned for
    // every value.
    case K::Label: default: return L"STATIC";
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof(icc);
  icc.dwICC = ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&icc);
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour index stands in for a brush only with 1 added, because index 0 would otherwise
  // look like no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"ZylBaseline";
  RegisterClassW(&wc);
  const auto& design = zyl::MainWindowDesign();
  RECT r{0, 0, design.clientWidth, design.clientHeight};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
  // Grows the client size by caption and frame. This makes left and top negative, so the width is
  // right minus left, not right alone.
  AdjustWindowRect(&r, style, FALSE);
  HWND hwnd = CreateWindowW(L"ZylBaseline", L"ZYL Baseline", style, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, instance, nullptr);
  // The controls' own font sizes, one font for each size.
  std::map<long, HFONT> fonts;
  for (const auto& c : design.controls) {
    // The size in hundredths of a point is the key, so 8.25 becomes 825. A new key starts with a
    // null handle, which leads to the font being created below.
    HFONT& font = fonts[std::lround(c.fontPoints * 100)];
    // Converts points to pixels at 96 dpi: 11.25 * 96 / 72 = 15. The minus sign asks for character
    // height instead of cell height.
    if (font == nullptr)
      font = CreateFontW(-static_cast<int>(std::lround(c.fontPoints * 96 / 72)), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                         FALSE, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, design.fontFace);
    DWORD childStyle = 0;
    const wchar_t* cls = ClassOf(c.kind, childStyle);
    // For a child window the menu argument carries the control id.
    HWND child = CreateWindowW(cls, c.text, childStyle, c.left, c.top, c.width, c.height, hwnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Deleted only after the loop, when the controls that used the fonts are gone.
  for (auto& entry : fonts) DeleteObject(entry.second);
  return 0;
}
