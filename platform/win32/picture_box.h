#pragma once
// The picture box: a window class of its own that paints one picture from the program's
// resources over the window's face colour.
#include <windows.h>

namespace zyl {

// A bitmap resource of 32 bits per pixel, colours premultiplied by alpha as AlphaBlend takes
// them, which the system loads as it is: drawn unscaled at 96 dpi and scaled with the window's
// DPI above that. The bitmap for the current DPI is made when the DPI is set, so that painting
// only blends.
class Picture {
 public:
  explicit Picture(int resourceId);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // The DPI of the window it is shown in, which the window's layout follows.
  void setDpi(UINT dpi);

  void draw(HDC dc) const;

 private:
  HBITMAP loaded_ = nullptr;  // the resource as loaded, which is the picture at 96 dpi
  int width_ = 0;
  int height_ = 0;
  UINT dpi_ = 96;
  HBITMAP bitmap_ = nullptr;  // the one drawn: loaded_ or a scaled copy of it
  int bitmapWidth_ = 0;
  int bitmapHeight_ = 0;
};

// The picture box's window procedure; the window's creation parameter is its Picture (or null).
LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zyl
