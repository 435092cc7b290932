#pragma once
// The DPI a window is shown at and the sizes that follow from it: the DPI functions of Windows 10
// where the system has them, the older ones where it doesn't. Designs are in pixels at 96 dpi.
#include <windows.h>

namespace zyl {

UINT WindowDpi(HWND hwnd);

// The DPI a new top-level window most likely gets: that of the primary monitor.
UINT SystemDpi();

int SystemMetric(int index, UINT dpi);

// The window rectangle around a client area of that size.
RECT OuterRect(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);

// A length of the design (pixels at 96 dpi) at the DPI.
int Scale(int value, UINT dpi);

// Font height in logical units for a size in points at a DPI: 8.25 pt is -11 at 96 dpi, -16 at
// 144 dpi (a fraction of a pixel is dropped).
int FontHeightForDpi(double points, unsigned dpi);

}  // namespace zyl
