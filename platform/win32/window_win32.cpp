#include "platform/win32/window_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <stdexcept>

#include "platform/win32/dpi_win32.h"
#include "platform/win32/forms_win32.h"
#include "platform/win32/log_box.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/window_classes.h"

namespace zyl {
namespace {

constexpr int kDroppedItems = 10;  // entries the open drop-down list shows before it scrolls

COLORREF ColourRef(const Colour& colour) {
  return colour.system ? GetSysColor(colour.systemIndex) : RGB(colour.r, colour.g, colour.b);
}

std::size_t WindowTextLength(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

// Whether an edit control's selection is empty and at the position.
bool SelectionIs(HWND edit, std::size_t position) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start == position && end == position;
}

struct EnumState {
  HWND self;
  std::vector<HWND>* found;
};

BOOL CALLBACK CollectEnabledForms(HWND hwnd, LPARAM lParam) {
  auto* state = reinterpret_cast<EnumState*>(lParam);
  if (hwnd != state->self && IsFormWindow(hwnd) && IsWindowEnabled(hwnd)) state->found->push_back(hwnd);
  return TRUE;
}

}  // namespace

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Window* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The form's handlers catch what the logic throws; this catches what the backend itself might.
  try {
    return self->HandleMessage(hwnd, message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT Win32Window::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (lParam != 0) OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_TIMER:
      events_.onEvent(static_cast<int>(wParam), EventKind::Tick);
      return 0;
    case WM_CLOSE:
      // The form runs its close road and calls destroy() when the close goes ahead.
      events_.onCloseRequest();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // closing is never refused or questioned
    case WM_ENDSESSION:
      // The process may be ended as soon as this returns: the close road runs now, whatever
      // modal window or message box is open (a cancelled end, FALSE, changes nothing).
      if (wParam != FALSE) events_.onSessionEnd();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      if (LRESULT brush = OnControlColour(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return brush;
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd, focus)) focus_ = focus;
      }
      break;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_NCDESTROY:
      OnNcDestroy();
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32Window::OnCommand(HWND control, UINT code) {
  Child* c = childByHandle(control);
  if (c == nullptr) return;
  switch (c->design->kind) {
    case ControlKind::CommandButton:
      if (code == BN_CLICKED) events_.onEvent(c->design->id, EventKind::Click);
      break;
    case ControlKind::CheckBox:
      // A click only ever toggles clear and ticked; the greyed state is set by the program.
      if (code == BN_CLICKED) {
        const LRESULT state = SendMessageW(control, BM_GETCHECK, 0, 0);
        SendMessageW(control, BM_SETCHECK, state == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      }
      break;
    case ControlKind::DropDownList:
      // Escape in the open list restores the old entry without a CBN_SELCHANGE: the close-up
      // reports that return too.
      if (code == CBN_SELCHANGE || code == CBN_CLOSEUP) reportSelection(*c);
      break;
    default:
      break;
  }
}

void Win32Window::reportSelection(Child& c) {
  const int selected = static_cast<int>(SendMessageW(c.hwnd, CB_GETCURSEL, 0, 0));
  if (selected == c.reportedSelection) return;
  c.reportedSelection = selected;
  events_.onEvent(c.design->id, EventKind::SelectionChange);
}

LRESULT Win32Window::OnControlColour(UINT message, HDC dc, HWND control) {
  Child* c = childByHandle(control);
  if (c == nullptr) return 0;
  const ControlDesign& d = *c->design;
  if (d.hasBackground) {
    SetTextColor(dc, ColourRef(d.foreground));
    SetBkColor(dc, ColourRef(d.background));
    if (d.background.system) return reinterpret_cast<LRESULT>(GetSysColorBrush(d.background.systemIndex));
    if (c->fixedBrush == nullptr) c->fixedBrush = CreateSolidBrush(ColourRef(d.background));
    return reinterpret_cast<LRESULT>(c->fixedBrush);
  }
  if (message == WM_CTLCOLORSTATIC &&
      (d.kind == ControlKind::Label || d.kind == ControlKind::CheckBox || d.kind == ControlKind::Frame)) {
    // Transparent on the window's own face colour.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return 0;
}

void Win32Window::OnSetFocus() {
  HWND target = focus_;
  if (target == nullptr || !IsWindow(target) || !IsChild(hwnd_, target) || !IsWindowEnabled(target) ||
      !IsWindowVisible(target))
    target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  if (target != nullptr) SetFocus(target);
}

void Win32Window::OnDpiChanged(UINT dpi, const RECT& suggested) {
  RECT client;
  GetClientRect(hwnd_, &client);
  const bool designedSize = client.right == Scale(design_.clientWidth, dpi_) &&
                            client.bottom == Scale(design_.clientHeight, dpi_);
  dpi_ = dpi;
  std::map<long, HFONT> old;
  old.swap(fonts_);
  layoutChildren();
  releaseFonts(old);
  loadIcons();
  // Where the system suggests; a window still at its designed size keeps exactly the designed
  // client area for the new DPI, one the user has resized takes the suggested size.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (designedSize) applySize();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Window::OnNcDestroy() {
  hwnd_ = nullptr;
  focus_ = nullptr;
  for (Child& c : children_) c.hwnd = nullptr;
  releaseResources();
}

void Win32Window::releaseResources() {
  releaseFonts(fonts_);
  for (Child& c : children_) {
    if (c.fixedBrush != nullptr) DeleteObject(c.fixedBrush);
    c.fixedBrush = nullptr;
  }
  pictures_.clear();
  if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
  bigIcon_ = smallIcon_ = nullptr;
}

void Win32Window::releaseFonts(std::map<long, HFONT>& fonts) {
  for (auto& entry : fonts) DeleteObject(entry.second);
  fonts.clear();
}

HFONT Win32Window::font(double points) {
  const long key = std::lround(points * 100);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  HFONT created = CreateFontW(FontHeightForDpi(points, dpi_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, design_.fontFace);
  if (created == nullptr) FailWin32(L"CreateFontW");
  fonts_.emplace(key, created);
  return created;
}

DWORD Win32Window::style() const {
  DWORD s = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  if (design_.border == BorderStyle::Sizable) s |= WS_THICKFRAME;
  if (design_.minimizeBox) s |= WS_MINIMIZEBOX;
  if (design_.maximizeBox) s |= WS_MAXIMIZEBOX;
  return s;
}

DWORD Win32Window::exStyle() const {
  return design_.border == BorderStyle::FixedDialog ? WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT : WS_EX_CONTROLPARENT;
}

void Win32Window::create() {
  // Made at its size for the primary monitor's DPI, so that only a window that opens at another
  // DPI needs resizing (every move or resize of a window costs a round trip to the display).
  const UINT likelyDpi = SystemDpi();
  const RECT outer = OuterRect(Scale(design_.clientWidth, likelyDpi), Scale(design_.clientHeight, likelyDpi), style(),
                               exStyle(), likelyDpi);
  const FormClass formClass = FormClassFor(design_.icon);
  classIconDpi_ = formClass.iconDpi;
  CreateWindowExW(exStyle(), MAKEINTATOM(formClass.atom), design_.caption, style(), CW_USEDEFAULT, CW_USEDEFAULT,
                  outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, Instance(), this);
  if (hwnd_ == nullptr) FailWin32(L"CreateWindowExW");
  dpi_ = WindowDpi(hwnd_);
  applySize();
  // Tab order is the z-order of the tab stops, and a new child goes beneath its siblings: the
  // controls that take the focus are made first, in design order. Labels and frames take no
  // focus, so they go beneath everything: the text boxes then cover the labels they overlap,
  // and the log box lies on its frame.
  children_.reserve(design_.controls.size());
  for (const ControlDesign& control : design_.controls)
    if (control.kind != ControlKind::Label && control.kind != ControlKind::Frame) createChild(control);
  for (ControlKind kind : {ControlKind::Label, ControlKind::Frame})
    for (const ControlDesign& control : design_.controls)
      if (control.kind == kind) createChild(control);
  loadIcons();
}

void Win32Window::createChild(const ControlDesign& d) {
  const wchar_t* className = L"STATIC";
  DWORD s = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  DWORD ex = 0;
  void* param = nullptr;
  switch (d.kind) {
    case ControlKind::TextBox:
      className = L"EDIT";
      s |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
      ex = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::PasswordBox:
      className = L"EDIT";
      s |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD;
      ex = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::LogBox:
      // No ES_AUTOHSCROLL and no scroll bars: long lines wrap at the right edge.
      className = L"EDIT";
      s |= ES_LEFT | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
      ex = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::DropDownList:
      className = L"COMBOBOX";
      s |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
      break;
    case ControlKind::CheckBox:
      // BS_3STATE so that the greyed state can be set; clicks are handled in OnCommand.
      className = L"BUTTON";
      s |= WS_TABSTOP | BS_3STATE | BS_VCENTER | BS_MULTILINE;
      break;
    case ControlKind::CommandButton:
      className = L"BUTTON";
      s |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
    case ControlKind::Label:
      s |= SS_LEFT | SS_NOPREFIX;
      break;
    case ControlKind::Frame:
      className = L"BUTTON";
      s |= BS_GROUPBOX;
      break;
    case ControlKind::PictureBox:
      className = kPictureClass;
      s |= WS_TABSTOP;
      if (d.image != 0) {
        pictures_.push_back(std::make_unique<Picture>(d.image));
        param = pictures_.back().get();
      }
      break;
  }
  // Made in place at the window's DPI: layoutChildren is for a change of DPI.
  const int x = Scale(d.left, dpi_), y = Scale(d.top, dpi_);
  const int width = Scale(d.width, dpi_), height = Scale(d.height, dpi_);
  const bool dropDown = d.kind == ControlKind::DropDownList;
  HWND hwnd = CreateWindowExW(ex, className, d.text, s, x, y, width, dropDown ? height * 4 : height, hwnd_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(d.id)), Instance(), param);
  if (hwnd == nullptr) FailWin32(L"CreateWindowExW");
  children_.push_back(Child{&d, hwnd, -1, nullptr, static_cast<Picture*>(param)});
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font(d.fontPoints)), FALSE);
  if (dropDown) sizeDropDown(children_.back(), x, y, width, height, true);
  if (children_.back().picture != nullptr) children_.back().picture->setDpi(dpi_);
  switch (d.kind) {
    case ControlKind::PasswordBox:
      SendMessageW(hwnd, EM_SETPASSWORDCHAR, L'*', 0);
      break;
    case ControlKind::LogBox:
      SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // 0: the largest limit there is
      SetWindowSubclass(hwnd, LogBoxProc, 1, 0);
      SendMessageW(hwnd, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(LogWordBreak));
      children_.back().logLength = WindowTextLength(hwnd);
      break;
    case ControlKind::CheckBox:
      SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(d.value), 0);
      break;
    default:
      break;
  }
}

void Win32Window::layoutChildren() {
  for (Child& c : children_) {
    c.logTopLine = -1;  // a new size can take the caret out of view
    const ControlDesign& d = *c.design;
    SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font(d.fontPoints)), FALSE);
    const int x = Scale(d.left, dpi_), y = Scale(d.top, dpi_);
    const int width = Scale(d.width, dpi_), height = Scale(d.height, dpi_);
    if (c.picture != nullptr) c.picture->setDpi(dpi_);
    if (d.kind == ControlKind::DropDownList)
      sizeDropDown(c, x, y, width, height);
    else
      SetWindowPos(c.hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(c.hwnd, nullptr, TRUE);
  }
}

// A drop-down list's window height is that of the open list; the closed field's height follows
// the font unless the field's item height is set, which makes it the designed height. The field
// is measured with the window at a working height of four fields, which a new list has already.
void Win32Window::sizeDropDown(const Child& c, int x, int y, int width, int height, bool atWorkingHeight) {
  if (!atWorkingHeight) SetWindowPos(c.hwnd, nullptr, x, y, width, height * 4, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT field;
  // What CB_GETITEMHEIGHT reports need not be what CB_SETITEMHEIGHT took (Wine adds a margin),
  // so the field is measured after each step.
  LRESULT item = SendMessageW(c.hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int step = 0; step < 4 && item > 0; ++step) {
    GetWindowRect(c.hwnd, &field);
    const int fieldHeight = field.bottom - field.top;
    if (fieldHeight == height) break;
    item += height - fieldHeight;
    if (item <= 0) break;
    SendMessageW(c.hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
  }
  LRESULT entry = SendMessageW(c.hwnd, CB_GETITEMHEIGHT, 0, 0);
  if (entry <= 0) entry = height;
  GetWindowRect(c.hwnd, &field);
  SetWindowPos(c.hwnd, nullptr, x, y, width, (field.bottom - field.top) + static_cast<int>(entry) * kDroppedItems + 2,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::applySize() {
  const int width = Scale(design_.clientWidth, dpi_);
  const int height = Scale(design_.clientHeight, dpi_);
  const RECT outer = OuterRect(width, height, style(), exStyle(), dpi_);
  RECT client, window;
  GetWindowRect(hwnd_, &window);
  if (window.right - window.left != outer.right - outer.left || window.bottom - window.top != outer.bottom - outer.top) {
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(hwnd_, &window);
  }
  // Whatever the frame really takes, the client area gets the designed size.
  GetClientRect(hwnd_, &client);
  if (client.right != width || client.bottom != height)
    SetWindowPos(hwnd_, nullptr, 0, 0, (window.right - window.left) + width - client.right,
                 (window.bottom - window.top) + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Centred on the whole primary screen, not the work area.
void Win32Window::centre() {
  RECT window;
  GetWindowRect(hwnd_, &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::loadIcons() {
  if (design_.icon == 0) return;
  if (bigIcon_ == nullptr && dpi_ == classIconDpi_) return;  // the class's icons fit
  HICON newBig = LoadIconSized(design_.icon, SystemMetric(SM_CXICON, dpi_));
  HICON newSmall = LoadIconSized(design_.icon, SystemMetric(SM_CXSMICON, dpi_));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(newBig));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(newSmall));
  if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
  bigIcon_ = newBig;
  smallIcon_ = newSmall;
}

void Win32Window::show() {
  if (hwnd_ == nullptr) return;
  centre();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
}

void Win32Window::showModal() {
  if (hwnd_ == nullptr) return;
  HWND former = GetActiveWindow();
  // Owned by the window it was opened from, so that it stays above it and the taskbar button
  // of that window brings it forward.
  if (IsFormWindow(former) && former != hwnd_)
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(former));
  disabled_.clear();
  EnumState state{hwnd_, &disabled_};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledForms, reinterpret_cast<LPARAM>(&state));
  for (HWND other : disabled_) EnableWindow(other, FALSE);
  modal_ = true;
  show();

  bool quit = false;
  WPARAM quitCode = 0;
  while (hwnd_ != nullptr) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quitCode = msg.wParam;
      break;
    }
    if (got == -1) break;
    Win32Forms::Deliver(msg);
  }
  enableOthers();
  if (former != nullptr && IsWindow(former) && IsWindowEnabled(former)) SetActiveWindow(former);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

// Before the modal window goes, so that the system activates the window beneath it.
void Win32Window::enableOthers() {
  if (!modal_) return;
  modal_ = false;
  for (HWND other : disabled_)
    if (IsWindow(other)) EnableWindow(other, TRUE);
  disabled_.clear();
}

void Win32Window::destroy() {
  if (hwnd_ == nullptr) return;
  enableOthers();
  DestroyWindow(hwnd_);
}

Child& Win32Window::child(int id) {
  for (Child& c : children_)
    if (c.design->id == id && c.hwnd != nullptr) return c;
  throw std::logic_error("no such control in the window");
}

Child* Win32Window::childByHandle(HWND hwnd) {
  for (Child& c : children_)
    if (c.hwnd == hwnd && hwnd != nullptr) return &c;
  return nullptr;
}

std::wstring Win32Window::text(int id) {
  Child& c = child(id);
  if (c.design->kind == ControlKind::DropDownList) {
    const int selected = listSelected(id);
    return selected < 0 ? std::wstring() : listItem(id, selected);
  }
  const int length = GetWindowTextLengthW(c.hwnd);
  std::wstring result(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(c.hwnd, result.data(), length + 1);
  result.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return result;
}

void Win32Window::setText(int id, std::wstring_view text) {
  Child& c = child(id);
  const std::wstring value(text);
  if (!SetWindowTextW(c.hwnd, value.c_str())) FailWin32(L"SetWindowTextW");
  if (c.design->kind == ControlKind::LogBox) {
    c.logLength = WindowTextLength(c.hwnd);
    c.logTopLine = -1;
  }
}

std::size_t Win32Window::textLength(int id) {
  Child& c = child(id);
  return c.design->kind == ControlKind::LogBox ? c.logLength : WindowTextLength(c.hwnd);
}

// The edit control finds a character position by walking its lines from the first (Wine's does),
// so every message that places or scrolls to the caret costs time in proportion to the log. An
// append sends the insertion alone where it can: it leaves the caret after the new text and
// scrolls it into view. The caret is put at the end first only if it isn't there (a click in the
// log moves it).
void Win32Window::appendText(int id, std::wstring_view text) {
  Child& c = child(id);
  const bool log = c.design->kind == ControlKind::LogBox;
  const std::wstring value(text);
  std::size_t end = textLength(id);
  if (!SelectionIs(c.hwnd, end)) {
    if (log) end = c.logLength = WindowTextLength(c.hwnd);
    SendMessageW(c.hwnd, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
  }
  SendMessageW(c.hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(value.c_str()));
  if (log) {
    c.logLength = end + std::wcslen(value.c_str());  // the control takes the text up to a NUL
    c.logTopLine = static_cast<int>(SendMessageW(c.hwnd, EM_GETFIRSTVISIBLELINE, 0, 0));
  }
}

void Win32Window::setCaret(int id, std::size_t position) {
  Child& c = child(id);
  // Right after an append the caret is at the end and in view; placing it there again would cost
  // two walks of the whole log. Nothing has moved it or scrolled the view if the selection and the
  // first visible line are still the ones the append left.
  if (c.design->kind == ControlKind::LogBox && c.logTopLine >= 0 && position == c.logLength &&
      SelectionIs(c.hwnd, position) && SendMessageW(c.hwnd, EM_GETFIRSTVISIBLELINE, 0, 0) == c.logTopLine)
    return;
  SendMessageW(c.hwnd, EM_SETSEL, static_cast<WPARAM>(position), static_cast<LPARAM>(position));
  SendMessageW(c.hwnd, EM_SCROLLCARET, 0, 0);
  c.logTopLine = -1;
}

bool Win32Window::enabled(int id) { return IsWindowEnabled(control(id)) != FALSE; }

void Win32Window::setEnabled(int id, bool enabled) {
  HWND c = control(id);
  // A control that loses its Enabled state hands the focus on, as Tab would, so that the
  // keyboard still has somewhere to go.
  if (!enabled && GetFocus() == c) {
    HWND next = GetNextDlgTabItem(hwnd_, c, FALSE);
    if (next != nullptr && next != c) SetFocus(next);
  }
  EnableWindow(c, enabled ? TRUE : FALSE);
}

int Win32Window::checkState(int id) {
  switch (SendMessageW(control(id), BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
      return 1;
    case BST_INDETERMINATE:
      return 2;
    default:
      return 0;
  }
}

void Win32Window::setCheckState(int id, int state) {
  const WPARAM check = state == 1 ? BST_CHECKED : state == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
  SendMessageW(control(id), BM_SETCHECK, check, 0);
}

void Win32Window::listClear(int id) {
  Child& c = child(id);
  SendMessageW(c.hwnd, CB_RESETCONTENT, 0, 0);
  c.reportedSelection = -1;
}

void Win32Window::listAdd(int id, std::wstring_view item) {
  const std::wstring value(item);
  const LRESULT index = SendMessageW(control(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value.c_str()));
  if (index == CB_ERRSPACE) throw RuntimeError(7, L"Out of memory");
  if (index < 0) FailWin32(L"CB_ADDSTRING", ERROR_INVALID_PARAMETER);
}

int Win32Window::listCount(int id) {
  const LRESULT count = SendMessageW(control(id), CB_GETCOUNT, 0, 0);
  return count > 0 ? static_cast<int>(count) : 0;
}

std::wstring Win32Window::listItem(int id, int index) {
  HWND combo = control(id);
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) throw RuntimeError(kErrInvalidPropertyValue, L"Invalid property value");
  std::wstring result(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(result.data()));
  result.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return result;
}

int Win32Window::listFind(int id, std::wstring_view text) {
  const std::wstring value(text);
  // Start index -1: the search begins at the first entry.
  const LRESULT index =
      SendMessageW(control(id), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

int Win32Window::listSelected(int id) {
  const LRESULT index = SendMessageW(control(id), CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void Win32Window::listSelect(int id, int index) {
  Child& c = child(id);
  SendMessageW(c.hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  c.reportedSelection = static_cast<int>(SendMessageW(c.hwnd, CB_GETCURSEL, 0, 0));
}

void Win32Window::timerStart(int id, unsigned intervalMs) {
  if (hwnd_ == nullptr) return;
  if (SetTimer(hwnd_, static_cast<UINT_PTR>(id), intervalMs, nullptr) == 0) FailWin32(L"SetTimer");
}

void Win32Window::timerStop(int id) {
  if (hwnd_ != nullptr) KillTimer(hwnd_, static_cast<UINT_PTR>(id));
}

}  // namespace zyl
