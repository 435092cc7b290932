/*
 * Registers the window classes and keeps a table of form classes, keyed by icon, that both making
 * and recognising forms rest on. FormClassFor adds an entry the first time an icon is asked for,
 * and IsFormWindow looks a window's class atom up there. The picture box's class is registered
 * apart and stays out of the table.
 */
#include "platform/win32/window_classes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/dpi_win32.h"
#include "platform/win32/picture_box.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/window_win32.h"

namespace zyl {
namespace {

constexpr wchar_t kFormClass[] = L"ZYLDriveForm";

std::vector<FormClass> g_formClasses;

HCURSOR ArrowCursor() { return LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */); }

}  // namespace

bool IsFormWindow(HWND hwnd) {
  if (hwnd == nullptr) return false;
  const auto atom = static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM));
  return std::any_of(g_formClasses.begin(), g_formClasses.end(), [&](const FormClass& c) { return c.atom == atom; });
}

// Loaded without LR_SHARED, so whoever holds the icon must free it with DestroyIcon; null if the
// load fails.
HICON LoadIconSized(int resource, int size) {
  return static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(resource), IMAGE_ICON, size, size, 0));
}

FormClass FormClassFor(int icon) {
  for (const FormClass& c : g_formClasses)
    if (c.icon == icon) return c;
  // Icon 0 gives "ZYLDriveForm", icon 5 "ZYLDriveForm.5".
  const std::wstring name = icon == 0 ? std::wstring(kFormClass) : kFormClass + (L"." + std::to_wstring(icon));
  FormClass entry{icon, SystemDpi(), 0};
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = Win32Window::WindowProc;
  form.hInstance = Instance();
  form.hCursor = ArrowCursor();
  form.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  form.lpszClassName = name.c_str();
  if (icon != 0) {
    form.hIcon = LoadIconSized(icon, SystemMetric(SM_CXICON, entry.iconDpi));
    form.hIconSm = LoadIconSized(icon, SystemMetric(SM_CXSMICON, entry.iconDpi));
  }
  entry.atom = RegisterClassExW(&form);
  if (entry.atom == 0) {
    if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) FailWin32(L"RegisterClassExW");
    // Icons of unknown size: every window sets its own.
    if (form.hIcon != nullptr) DestroyIcon(form.hIcon);
    if (form.hIconSm != nullptr) DestroyIcon(form.hIconSm);
    // No window has DPI 0, so the comparison in Win32Window::loadIcons fails and the window loads
    // its own icons.
    entry.iconDpi = 0;
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    entry.atom = static_cast<ATOM>(GetClassInfoExW(Instance(), name.c_str(), &existing));
  }
  // Reached only without a throw: a failed registration leaves no entry, and the next call tries
  // again.
  g_formClasses.push_back(entry);
  return entry;
}

// Must run before a form with a picture box is created; a repeated call does no harm.
void RegisterClasses() {
  WNDCLASSEXW picture{};
  picture.cbSize = sizeof picture;
  picture.lpfnWndProc = PictureProc;
  picture.hInstance = Instance();
  picture.hCursor = ArrowCursor();
  picture.lpszClassName = kPictureClass;
  if (RegisterClassExW(&picture) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    FailWin32(L"RegisterClassExW");
}

}  // namespace zyl
