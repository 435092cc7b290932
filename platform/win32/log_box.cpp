#include "platform/win32/log_box.h"

#include <algorithm>

namespace zyl {
namespace {

bool IsWordGap(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

// A multi-line edit asks the dialog keyboard for every key, Tab included, which would trap the
// focus in the log once a click has put it there. The log takes no typing, so Tab and Enter go
// back to the window: Tab moves on as it does from any other control.
LRESULT CALLBACK LogBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  if (message == WM_GETDLGCODE)
    return DefSubclassProc(hwnd, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, LogBoxProc, id);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Where the log wraps a line too wide for the box: at word starts, a word being a run of
// characters other than spaces and tabs. The edit control's own rule analyses the whole text
// again each time the text changes (Wine's does), so a wrapped line would cost in proportion to
// the log; this one looks at the line alone.
int CALLBACK LogWordBreak(LPWSTR text, int current, int count, int code) {
  if (text == nullptr) return 0;
  current = std::clamp(current, 0, std::max(count, 0));
  switch (code) {
    case WB_ISDELIMITER:
      return current < count && IsWordGap(text[current]) ? TRUE : FALSE;
    case WB_LEFT: {  // the start of the word before the position
      int i = current > 0 ? current - 1 : 0;
      while (i > 0 && IsWordGap(text[i])) --i;
      while (i > 0 && !IsWordGap(text[i - 1])) --i;
      return i;
    }
    case WB_RIGHT: {  // the start of the word after the position
      int i = current;
      while (i < count && !IsWordGap(text[i])) ++i;
      while (i < count && IsWordGap(text[i])) ++i;
      return i;
    }
    default:
      return 0;
  }
}

}  // namespace zyl
