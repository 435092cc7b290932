// Files: the first-entry listing, whole-file reads and writes, the safe replace, and the
// program's own path.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <utility>

#include "platform/win32/system_win32.h"
#include "platform/win32/win32_error.h"

namespace zyl {
namespace {

// System error codes up to this one (file not found, path not found, access denied, ...) make
// a listing that can't be opened count as empty.
constexpr DWORD kLastQuietListingError = 12;

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }
  // Closes now and reports whether the system accepted it (buffered data may fail here).
  bool close() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != FALSE;
  }

 private:
  HANDLE h_;
};

class FindHandle {
 public:
  explicit FindHandle(HANDLE h) : h_(h) {}
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle() { FindClose(h_); }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

// Deletes the file when it goes out of scope, unless released: a failed replace leaves no
// temporary file behind and the old file as it was.
class TempFile {
 public:
  explicit TempFile(std::wstring path) : path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  void release() { path_.clear(); }

 private:
  std::wstring path_;
};

std::wstring FullPathName(const std::wstring& path, DWORD* error) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0) {
      *error = GetLastError();
      return {};
    }
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(n);  // n is the size needed, terminator included
  }
}

// An existing read-only, hidden or system file, or a folder, is never written over. Windows
// refuses CREATE_ALWAYS for the first three by itself, but not every implementation does (Wine
// running as root writes them), and the rename of a replace would not ask.
void RefuseProtectedTarget(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  constexpr DWORD kProtected = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kProtected) != 0)
    FailWin32(L"GetFileAttributesW", ERROR_ACCESS_DENIED);
}

// Writes all bytes to an open file, then flushes them to the disk.
void WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) FailWin32(L"WriteFile");
    if (written != chunk) FailWin32(L"WriteFile", ERROR_WRITE_FAULT);
    done += written;
  }
  if (!FlushFileBuffers(file)) FailWin32(L"FlushFileBuffers");
}

void WriteAndClose(Handle& file, const std::string& bytes) {
  WriteAll(file.get(), bytes);
  if (!file.close()) FailWin32(L"CloseHandle");
}

// The running program's path, read whole however long it is; nullopt, with the error, when the
// call fails.
std::optional<std::wstring> ModuleFileName(DWORD* error) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) {
      *error = GetLastError();
      return std::nullopt;
    }
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    // A full buffer means a cut path; no path is longer than 32767 characters.
    if (path.size() >= 0x10000) {
      *error = ERROR_INSUFFICIENT_BUFFER;
      return std::nullopt;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::wstring Win32System::findFirstEntry(const std::wstring& path, unsigned mask) {
  DWORD error = 0;
  const std::wstring pattern = FullPathName(ListingPattern(path), &error);
  HANDLE found = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  if (!pattern.empty()) {
    found = FindFirstFileW(pattern.c_str(), &data);
    if (found == INVALID_HANDLE_VALUE) error = GetLastError();
  }
  if (found == INVALID_HANDLE_VALUE) {
    if (error <= kLastQuietListingError) return L"";
    FailWin32(pattern.empty() ? L"GetFullPathNameW" : L"FindFirstFileW", error);
  }
  FindHandle listing(found);
  do {
    if (EntryPasses(data.dwFileAttributes, mask)) return data.cFileName;
  } while (FindNextFileW(listing.get(), &data));
  // A listing that breaks off before its end yields what it gave so far: nothing passed.
  const DWORD ended = GetLastError();
  if (ended != ERROR_NO_MORE_FILES) LogWin32Failure(L"FindNextFileW", ended);
  return L"";
}

std::string Win32System::readFile(const std::wstring& path) {
  Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) FailWin32(L"CreateFileW");
  std::string bytes;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 && size.QuadPart < INT_MAX)
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  // Read to the end whatever the size said: others may write the file meanwhile.
  char chunk[64 * 1024];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr)) FailWin32(L"ReadFile");
    if (read == 0) break;
    bytes.append(chunk, read);
  }
  return bytes;
}

void Win32System::writeFile(const std::wstring& path, const std::string& bytes) {
  RefuseProtectedTarget(path);
  Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) FailWin32(L"CreateFileW");
  WriteAndClose(file, bytes);
}

void Win32System::replaceFile(const std::wstring& path, const std::string& bytes) {
  RefuseProtectedTarget(path);

  // The new content goes to a file of its own beside the old one. CREATE_NEW never opens
  // something that is already there (a leftover, or a link someone planted).
  const std::wstring stem = path + L"." + std::to_wstring(GetCurrentProcessId());
  std::wstring temp;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
    temp = stem + (attempt == 0 ? L"" : L"-" + std::to_wstring(attempt)) + L".tmp";
    created = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      FailWin32(L"CreateFileW");
  }
  if (created == INVALID_HANDLE_VALUE) FailWin32(L"CreateFileW", ERROR_FILE_EXISTS);

  TempFile pending(temp);  // declared first so that the handle is closed before the delete
  Handle file(created);
  WriteAndClose(file, bytes);
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    FailWin32(L"MoveFileExW");
  pending.release();
}

bool Win32System::deleteFile(const std::wstring& path) {
  if (DeleteFileW(path.c_str())) return true;
  LogWin32Failure(L"DeleteFileW", GetLastError());
  return false;
}

std::wstring Win32System::programFolder() {
  DWORD error = 0;
  const std::optional<std::wstring> path = ModuleFileName(&error);
  if (!path) FailWin32(L"GetModuleFileNameW", error);
  const std::size_t cut = path->find_last_of(L"\\/");
  if (cut == std::wstring::npos) FailWin32(L"GetModuleFileNameW", ERROR_BAD_PATHNAME);
  std::wstring folder = path->substr(0, cut);
  if (!folder.empty() && folder.back() == L':') folder += L'\\';  // a drive root keeps it
  return folder;
}

std::optional<std::wstring> Win32System::programFilePath() {
  DWORD error = 0;
  return ModuleFileName(&error);
}

}  // namespace zyl
