// Per-user data protection.
#include <windows.h>
// after windows.h, which it needs
#include <dpapi.h>

#include <string>

#include "platform/win32/system_win32.h"
#include "platform/win32/win32_error.h"

namespace zyl {
namespace {

DATA_BLOB Blob(const std::string& bytes) {
  DATA_BLOB blob{};
  blob.cbData = static_cast<DWORD>(bytes.size());
  blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  return blob;
}

}  // namespace

std::string Win32System::protect(const std::string& bytes) {
  if (bytes.size() > MAXDWORD) FailWin32(L"CryptProtectData", ERROR_INVALID_PARAMETER);
  DATA_BLOB in = Blob(bytes);
  DATA_BLOB out{};
  // For the current user only: never CRYPTPROTECT_LOCAL_MACHINE, which any user of the
  // workstation could open.
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    FailWin32(L"CryptProtectData");
  std::string result(reinterpret_cast<const char*>(out.pbData), out.cbData);
  LocalFree(out.pbData);
  return result;
}

std::optional<std::string> Win32System::unprotect(const std::string& bytes) {
  if (bytes.size() > MAXDWORD) return std::nullopt;
  DATA_BLOB in = Blob(bytes);
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
    LogWin32Failure(L"CryptUnprotectData", GetLastError());
    return std::nullopt;
  }
  std::string result(reinterpret_cast<const char*>(out.pbData), out.cbData);
  SecureZeroMemory(out.pbData, out.cbData);  // the plain text: don't leave it in freed memory
  LocalFree(out.pbData);
  return result;
}

}  // namespace zyl
