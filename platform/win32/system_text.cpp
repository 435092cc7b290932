// Code pages, upper case and text to number; the clock; the environment.
#include <windows.h>
// after windows.h, which it needs
#include <oleauto.h>

#include <climits>
#include <string>

#include "platform/error.h"
#include "platform/win32/system_win32.h"
#include "platform/win32/win32_error.h"

namespace zyl {
namespace {

// The Win32 calls take lengths as int. A larger size would turn negative in the cast, and these
// conversion calls read -1 as "up to the NUL", so it fails here first.
int Length(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) FailWin32(L"length", ERROR_ARITHMETIC_OVERFLOW);
  return static_cast<int>(size);
}

// From U+10000 on, a character becomes a surrogate pair: U+1F600 leaves v = 0xF600, whose upper
// bits 0x3D give D83D and whose lower ten bits 0x200 give DE00. The caller has to refuse
// surrogates and values above 0x10FFFF beforehand.
std::wstring Utf16(char32_t ch) {
  if (ch < 0x10000) return std::wstring(1, static_cast<wchar_t>(ch));
  const char32_t v = ch - 0x10000;
  return {static_cast<wchar_t>(0xD800 + (v >> 10)), static_cast<wchar_t>(0xDC00 + (v & 0x3FF))};
}

// The user default locale's own ANSI code page. A locale that has none (0) means CP_ACP, the
// system's; so does a failure, after it is logged.
UINT UserAnsiCodePage() {
  DWORD number = 0;
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&number), sizeof number / sizeof(wchar_t)) == 0) {
    LogWin32Failure(L"GetLocaleInfoW", GetLastError());
    return GetACP();
  }
  return number != 0 ? number : GetACP();
}

}  // namespace

unsigned CodePageNumber(CodePage page) {
  switch (page) {
    case CodePage::Ansi: return GetACP();
    case CodePage::UserAnsi: return UserAnsiCodePage();
    case CodePage::Oem: return GetOEMCP();
  }
  return GetACP();
}

std::string EncodeIn(unsigned cp, std::wstring_view text) {
  if (text.empty()) return {};
  const int length = Length(text.size());
  const int size = WideCharToMultiByte(cp, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) FailWin32(L"WideCharToMultiByte");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(cp, 0, text.data(), length, bytes.data(), size, nullptr, nullptr) != size)
    FailWin32(L"WideCharToMultiByte");
  return bytes;
}

std::wstring DecodeIn(unsigned cp, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = Length(bytes.size());
  const int size = MultiByteToWideChar(cp, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) FailWin32(L"MultiByteToWideChar");
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(cp, 0, bytes.data(), length, text.data(), size) != size)
    FailWin32(L"MultiByteToWideChar");
  return text;
}

bool HoldsExactlyIn(unsigned cp, char32_t ch) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
  const std::wstring text = Utf16(ch);
  // UTF-8 and UTF-7 take neither flags nor the default-character question, and hold everything.
  const bool unicode = cp == CP_UTF8 || cp == CP_UTF7;
  BOOL usedDefault = FALSE;
  char bytes[16];
  const int size = WideCharToMultiByte(cp, unicode ? 0 : WC_NO_BEST_FIT_CHARS, text.data(),
                                       static_cast<int>(text.size()), bytes, sizeof bytes, nullptr,
                                       unicode ? nullptr : &usedDefault);
  if (size <= 0 || usedDefault) return false;
  wchar_t back[4];
  const int count = MultiByteToWideChar(cp, 0, bytes, size, back, 4);
  return count == static_cast<int>(text.size()) && text.compare(0, text.size(), back, count) == 0;
}

std::string Win32System::encode(std::wstring_view text, CodePage page) {
  return EncodeIn(CodePageNumber(page), text);
}

std::wstring Win32System::decode(std::string_view bytes, CodePage page) {
  return DecodeIn(CodePageNumber(page), bytes);
}

bool Win32System::holdsExactly(char32_t ch, CodePage page) {
  return HoldsExactlyIn(CodePageNumber(page), ch);
}

std::wstring Win32System::upper(std::wstring_view text) {
  std::wstring result(text);
  // The call works in place, one unit for one, so the length stays the same.
  if (!result.empty()) CharUpperBuffW(result.data(), static_cast<DWORD>(Length(result.size())));
  return result;
}

int32_t Win32System::textToLong(std::wstring_view text) {
  std::wstring copy(text);  // NUL-terminated; the call reads up to the first NUL
  LONG value = 0;
  const HRESULT hr =
      VarI4FromStr(const_cast<OLECHAR*>(copy.c_str()), LOCALE_USER_DEFAULT, 0, &value);
  if (hr == S_OK) return static_cast<int32_t>(value);
  if (hr == DISP_E_OVERFLOW) RaiseOverflow();
  RaiseTypeMismatch();
}

LocalTime Win32System::now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return LocalTime{t.wHour, t.wMinute, t.wSecond};
}

std::wstring Win32System::timeSeparator() {
  wchar_t separator[8] = {};
  // On success n counts the terminator, so 1 means an empty separator, which also gets the
  // fallback.
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIME, separator, 8);
  if (n <= 1) {
    // The locale always has one (at most four characters); should it fail, the common one.
    LogWin32Failure(L"GetLocaleInfoEx", GetLastError());
    return L":";
  }
  return std::wstring(separator, static_cast<std::size_t>(n - 1));
}

std::optional<std::wstring> Win32System::variable(const std::wstring& name) {
  std::wstring value(256, L'\0');
  for (;;) {
    // A leftover ERROR_ENVVAR_NOT_FOUND would make a variable with an empty value look unset.
    SetLastError(ERROR_SUCCESS);
    const DWORD n =
        GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      // 0 is both "unset" and "set to the empty text"; only the error code tells them apart.
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::wstring();
    }
    // On success n leaves the terminator out, so it is below the buffer size. A value of 300
    // characters first returns 301, the buffer grows to that, and the next pass returns 300.
    // Looping also covers a value that grows between two calls.
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    value.resize(n);  // n is the size needed, terminator included
  }
}

}  // namespace zyl
