#pragma once
// The window classes of the tool's top-level windows and of the picture box, and the icons the
// windows take.
#include <windows.h>

namespace zyl {

inline constexpr wchar_t kPictureClass[] = L"ZYLDrivePicture";

// The program's module, which holds the classes' procedures and the resources.
inline HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// The tool's top-level windows have one class per window icon: a window takes its class's icons
// when it is made, where icons set on the window afterwards make the display take them again.
struct FormClass {
  int icon = 0;
  UINT iconDpi = 0;  // the DPI the class's icons are sized for
  ATOM atom = 0;
};

// Whether the window is one of the tool's top-level windows.
bool IsFormWindow(HWND hwnd);

HICON LoadIconSized(int resource, int size);

// The class for windows with the icon (0: none), registered on first use with the icons for the
// primary monitor's DPI.
FormClass FormClassFor(int icon);

// Registers the picture box's class.
void RegisterClasses();

}  // namespace zyl
