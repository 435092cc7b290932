#pragma once
// The log box is a read-only multi-line edit control; it gets two rules of its own on top of the
// control's: how it takes the keyboard and where it wraps a line.
#include <windows.h>

#include <commctrl.h>

namespace zyl {

// The log box's subclass procedure (SetWindowSubclass).
LRESULT CALLBACK LogBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR);

// The log box's word-break procedure (EM_SETWORDBREAKPROC).
int CALLBACK LogWordBreak(LPWSTR text, int current, int count, int code);

}  // namespace zyl
