#include "platform/win32/picture_box.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/png.h"
#include "platform/win32/dpi_win32.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/window_classes.h"

namespace zyl {
namespace {

Bgra Premultiplied(const PngImage& image) {
  Bgra out(image.rgba.size());
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const unsigned alpha = image.rgba[i + 3];
    for (int c = 0; c < 3; ++c)
      out[i + 2 - c] = static_cast<std::uint8_t>((image.rgba[i + c] * alpha + 127) / 255);
    out[i + 3] = static_cast<std::uint8_t>(alpha);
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

Picture::Picture(int resourceId) {
  HRSRC resource = FindResourceW(Instance(), MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (resource == nullptr) FailWin32(L"FindResourceW");
  HGLOBAL loaded = LoadResource(Instance(), resource);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(Instance(), resource);
  if (bytes == nullptr || size == 0) FailWin32(L"LoadResource");
  const auto image = DecodePng(std::span(static_cast<const std::uint8_t*>(bytes), size));
  if (!image) FailWin32(L"DecodePng", ERROR_INVALID_DATA);
  width_ = image->width;
  height_ = image->height;
  pixels_ = Premultiplied(*image);
}

Picture::~Picture() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

void Picture::setDpi(UINT dpi) {
  if (bitmap_ != nullptr && dpi == dpi_) return;
  dpi_ = dpi;
  const int width = Scale(width_, dpi_), height = Scale(height_, dpi_);
  if (width <= 0 || height <= 0) return;
  const Bgra scaled = width == width_ && height == height_ ? Bgra() : Scaled(pixels_, width_, height_, width, height);
  const Bgra& source = scaled.empty() ? pixels_ : scaled;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as decoded
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) FailWin32(L"CreateDIBSection", ERROR_OUTOFMEMORY);
  std::copy(source.begin(), source.end(), static_cast<std::uint8_t*>(bits));
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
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
