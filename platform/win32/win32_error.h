#pragma once
// The one road from a failing Win32 call to the tool's error.
#include <string>

namespace zyl {

// The system's text for an error or HRESULT code, without the trailing line break.
std::wstring SystemMessage(unsigned long code);

// Tells the debugger which call failed, with the code and the system's text for it. Never pass
// anything but a function name: no paths, no file content, no password.
void LogWin32Failure(const wchar_t* function, unsigned long error);

// Logs the failure (GetLastError, or the given code) and throws RuntimeError with E_FAIL and the
// system's text for E_FAIL, which is what the standard error report shows.
[[noreturn]] void FailWin32(const wchar_t* function);
[[noreturn]] void FailWin32(const wchar_t* function, unsigned long error);

}  // namespace zyl
