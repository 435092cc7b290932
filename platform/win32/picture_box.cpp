#include "platform/win32/picture_box.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/win32/dpi_win32.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/window_classes.h"

namespace zyl {
namespace {

// The picture's pixels as AlphaBlend takes them: blue, green, red, alpha, colours premultiplied by
// alpha.
using Bgra = std::vector<std::uint8_t>;

// A 32-bit DIB section's pixels, top row first.
Bgra TopDown(const DIBSECTION& dib) {
  const int width = dib.dsBm.bmWidth, height = dib.dsBm.bmHeight;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
  Bgra out(row * height);
  for (int y = 0; y < height; ++y) {
    const int from = dib.dsBmih.biHeight > 0 ? height - 1 - y : y;  // bottom-up unless the height is negative
    std::copy_n(bits + static_cast<std::size_t>(from) * dib.dsBm.bmWidthBytes, row, &out[y * row]);
  }
  return out;
}

// Whole multiples repeat each pixel, which keeps it sharp; other factors interpolate linearly
// between pixel centres (premultiplied, so that transparent pixels lend no colour to the edges).
Bgra Scaled(const Bgra& pixels, int width, int height, int toWidth, int toHeight) {
  Bgra out(static_cast<std::size_t>(toWidth) * toHeight * 4);
  auto at = [&](int x, int y, int c) { return static_cast<double>(pixels[(static_cast<std::size_t>(y) * width + x) * 4 + c]); };
  const bool whole = toWidth % width == 0 && toHeight % height == 0;
  for (int y = 0; y < toHeight; ++y) {
    for (int x = 0; x < toWidth; ++x) {
      std::uint8_t* target = &out[(static_cast<std::size_t>(y) * toWidth + x) * 4];
      if (whole) {
        for (int c = 0; c < 4; ++c) target[c] = pixels[(static_cast<std::size_t>(y * height / toHeight) * width + x * width / toWidth) * 4 + c];
        continue;
      }
      const double sx = std::clamp((x + 0.5) * width / toWidth - 0.5, 0.0, width - 1.0);
      const double sy = std::clamp((y + 0.5) * height / toHeight - 0.5, 0.0, height - 1.0);
      const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
      const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
      const double fx = sx - x0, fy = sy - y0;
      for (int c = 0; c < 4; ++c) {
        const double top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
        const double bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
        target[c] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * fy));
      }
    }
  }
  return out;
}

void PaintPicture(HWND hwnd, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (auto* picture = reinterpret_cast<const Picture*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
    picture->draw(dc);
}

}  // namespace

// A DIB section keeps the bitmap's own 32 bits, alpha included, where a device bitmap would take
// the display's format.
Picture::Picture(int resourceId) {
  loaded_ = static_cast<HBITMAP>(
      LoadImageW(Instance(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (loaded_ == nullptr) FailWin32(L"LoadImageW");
  DIBSECTION dib{};
  if (GetObjectW(loaded_, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel != 32 || dib.dsBm.bmBits == nullptr) {
    DeleteObject(loaded_);
    FailWin32(L"LoadImageW", ERROR_INVALID_DATA);
  }
  width_ = dib.dsBm.bmWidth;
  height_ = dib.dsBm.bmHeight;
}

Picture::~Picture() {
  if (bitmap_ != nullptr && bitmap_ != loaded_) DeleteObject(bitmap_);
  DeleteObject(loaded_);
}

void Picture::setDpi(UINT dpi) {
  if (bitmap_ != nullptr && dpi == dpi_) return;
  dpi_ = dpi;
  const int width = Scale(width_, dpi_), height = Scale(height_, dpi_);
  if (width <= 0 || height <= 0) return;
  HBITMAP bitmap = loaded_;
  if (width != width_ || height != height_) {
    DIBSECTION dib{};
    GetObjectW(loaded_, sizeof dib, &dib);
    const Bgra scaled = Scaled(TopDown(dib), width_, height_, width, height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as scaled
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) FailWin32(L"CreateDIBSection", ERROR_OUTOFMEMORY);
    std::copy(scaled.begin(), scaled.end(), static_cast<std::uint8_t*>(bits));
  }
  if (bitmap_ != nullptr && bitmap_ != loaded_) DeleteObject(bitmap_);
  bitmap_ = bitmap;
  bitmapWidth_ = width;
  bitmapHeight_ = height;
}

void Picture::draw(HDC dc) const {
  if (bitmap_ == nullptr) return;
  HDC source = CreateCompatibleDC(dc);
  if (source == nullptr) return;
  HGDIOBJ former = SelectObject(source, bitmap_);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, 0, 0, bitmapWidth_, bitmapHeight_, source, 0, 0, bitmapWidth_, bitmapHeight_, blend);
  SelectObject(source, former);
  DeleteDC(source);
}

LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      break;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the whole box
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintPicture(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintPicture(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);  // a tab stop: a click gives it the focus too
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace zyl
