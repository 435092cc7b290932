#include "platform/win32/dpi_win32.h"

#include <cmath>

namespace zyl {
namespace {

// The DPI functions of Windows 10; older systems (and older Wine) lack them, so they are looked
// up at run time.
template <class Fn>
Fn LoadProc(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

struct DpiFunctions {
  UINT(WINAPI* getDpiForSystem)() = nullptr;
  UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
  BOOL(WINAPI* adjustWindowRectExForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
  int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
};

const DpiFunctions& Dpi() {
  static const DpiFunctions functions = [] {
    DpiFunctions f;
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
      f.getDpiForSystem = LoadProc<decltype(f.getDpiForSystem)>(user32, "GetDpiForSystem");
      f.getDpiForWindow = LoadProc<decltype(f.getDpiForWindow)>(user32, "GetDpiForWindow");
      f.adjustWindowRectExForDpi = LoadProc<decltype(f.adjustWindowRectExForDpi)>(user32, "AdjustWindowRectExForDpi");
      f.getSystemMetricsForDpi = LoadProc<decltype(f.getSystemMetricsForDpi)>(user32, "GetSystemMetricsForDpi");
    }
    return f;
  }();
  return functions;
}

}  // namespace

UINT WindowDpi(HWND hwnd) {
  if (Dpi().getDpiForWindow != nullptr) {
    const UINT dpi = Dpi().getDpiForWindow(hwnd);
    if (dpi != 0) return dpi;
  }
  HDC dc = GetDC(hwnd);
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc != nullptr) ReleaseDC(hwnd, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

UINT SystemDpi() {
  if (Dpi().getDpiForSystem != nullptr) {
    const UINT dpi = Dpi().getDpiForSystem();
    if (dpi != 0) return dpi;
  }
  return WindowDpi(nullptr);
}

int SystemMetric(int index, UINT dpi) {
  if (Dpi().getSystemMetricsForDpi != nullptr) return Dpi().getSystemMetricsForDpi(index, dpi);
  return GetSystemMetrics(index);
}

RECT OuterRect(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi) {
  RECT rect{0, 0, clientWidth, clientHeight};
  if (Dpi().adjustWindowRectExForDpi != nullptr)
    Dpi().adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, dpi);
  else
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  return rect;
}

int Scale(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }

// Exact in whole hundredths of a point; a fraction of a pixel is dropped rather than rounded up,
// so that above 96 dpi a text never grows faster than the box that was designed around it (the
// design's sizes are whole pixels at 96 dpi, where nothing is dropped).
int FontHeightForDpi(double points, unsigned dpi) {
  const long long hundredths = std::llround(points * 100);
  return -static_cast<int>(hundredths * static_cast<long long>(dpi) / 7200);
}

}  // namespace zyl
