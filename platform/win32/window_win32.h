#pragma once
// A top-level window of the forms backend: made from its design table, its controls as children
// scaled to the window's DPI, its messages turned into the form's events, and the modal show.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/win32/picture_box.h"

namespace zyl {

// A control of the window.
struct Child {
  const ControlDesign* design = nullptr;
  HWND hwnd = nullptr;
  int reportedSelection = -1;  // drop-down list: the selection the form knows of
  HBRUSH fixedBrush = nullptr; // fixed background colour
  Picture* picture = nullptr;   // a picture box's image
  // Log box: it is read-only, so only this backend changes its text and can keep its length.
  std::size_t logLength = 0;
  int logTopLine = -1;  // first visible line as the last append left it, caret at the end; -1: unknown
};

class Win32Window final : public WindowBackend {
 public:
  Win32Window(const WindowDesign& design, WindowEvents& events) : design_(design), events_(events) {}
  ~Win32Window() override {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    releaseResources();
  }
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void create();
  HWND hwnd() const { return hwnd_; }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // WindowBackend
  void show() override;
  void showModal() override;
  void destroy() override;
  std::wstring text(int id) override;
  void setText(int id, std::wstring_view text) override;
  std::size_t textLength(int id) override;
  void appendText(int id, std::wstring_view text) override;
  void setCaret(int id, std::size_t position) override;
  bool enabled(int id) override;
  void setEnabled(int id, bool enabled) override;
  int checkState(int id) override;
  void setCheckState(int id, int state) override;
  void listClear(int id) override;
  void listAdd(int id, std::wstring_view item) override;
  int listCount(int id) override;
  std::wstring listItem(int id, int index) override;
  int listFind(int id, std::wstring_view text) override;
  int listSelected(int id) override;
  void listSelect(int id, int index) override;
  void timerStart(int id, unsigned intervalMs) override;
  void timerStop(int id) override;

 private:
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(HWND control, UINT code);
  LRESULT OnControlColour(UINT message, HDC dc, HWND control);
  void OnSetFocus();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void OnNcDestroy();

  DWORD style() const;
  DWORD exStyle() const;
  void createChild(const ControlDesign& control);
  void layoutChildren();
  void sizeDropDown(const Child& child, int x, int y, int width, int height, bool atWorkingHeight = false);
  void applySize();
  void centre();
  void loadIcons();
  HFONT font(double points);
  void releaseFonts(std::map<long, HFONT>& fonts);
  void releaseResources();
  void enableOthers();
  void reportSelection(Child& child);

  Child& child(int id);
  Child* childByHandle(HWND hwnd);
  HWND control(int id) { return child(id).hwnd; }

  const WindowDesign& design_;
  WindowEvents& events_;
  HWND hwnd_ = nullptr;
  UINT dpi_ = 96;
  std::vector<Child> children_;
  std::map<long, HFONT> fonts_;  // one per size, keyed by hundredths of a point
  std::vector<std::unique_ptr<Picture>> pictures_;
  UINT classIconDpi_ = 0;
  HICON bigIcon_ = nullptr;  // icons of the window's own, for a DPI other than its class's
  HICON smallIcon_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the window was deactivated
  // Modal state.
  bool modal_ = false;
  std::vector<HWND> disabled_;
};

}  // namespace zyl
