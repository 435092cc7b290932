/*
 * Turns a failing call's error code into a debugger line and then into an exception. The detail
 * goes to the debugger only, while the exception carries the same general text whichever call
 * failed.
 */
#include "platform/win32/win32_error.h"

#include <windows.h>

#include "platform/error.h"

namespace zyl {

std::wstring SystemMessage(unsigned long code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system stores a new buffer's address through the cast pointer, and
  // LocalFree has to release it. IGNORE_INSERTS leaves placeholders as they are, since no
  // arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length != 0 && buffer != nullptr) text.assign(buffer, length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
    text.pop_back();
  return text;
}

void LogWin32Failure(const wchar_t* function, unsigned long error) {
  std::wstring line = L"ZYLDrive: ";
  line += function;
  line += L" failed with error ";
  line += std::to_wstring(error);
  line += L": ";
  line += SystemMessage(error);
  line += L"\n";
  OutputDebugStringW(line.c_str());
}

// The code is read before anything else runs, as later calls could overwrite it.
void FailWin32(const wchar_t* function) { FailWin32(function, GetLastError()); }

void FailWin32(const wchar_t* function, unsigned long error) {
  LogWin32Failure(function, error);
  std::wstring text = SystemMessage(static_cast<unsigned long>(E_FAIL));
  if (text.empty()) text = L"Unspecified error";
  throw RuntimeError(kErrFail, text);
}

}  // namespace zyl
