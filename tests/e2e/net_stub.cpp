// A stand-in for the system's "net" command with an SSH file-system provider behind it.
//
// Every call appends one line to %TEMP%\zyl-net-record.txt: its arguments as the standard
// argument rules split them, in UTF-8, separated by U+001F. %TEMP%\zyl-net.cfg (UTF-8 lines
// key=value) says what the provider does:
//   password=<text>   the password a mapping must carry (any_password=1 accepts every one)
//   delay_ms=<n>      wait this long before a mapping takes effect
//   wait_file=<path>  ... or until this file exists (at most a minute)
//   refuse_unmap=1    "/delete" leaves the drive as it is
//   keep_on_unmap=1   "/delete" moves the share folder aside (to "<folder>.unmapped") instead
//                     of removing it, and the next mapping moves it back
//   <letter>=<folder> the folder that drive letter shows; the letter is present exactly while
//                     that folder exists
// A mapping is
//   use X: "\\sshfs.r\<user>@<server>!2223\ZylData\DataRoot\<user>" "<password>" /user:<user>
// and creates the folder with a README.txt in it; an unmapping is  use X: /delete /y.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tests/common/win32_folders.h"

namespace {

using zyl::testfs::CreateFolders;
using zyl::testfs::Exists;
using zyl::testfs::RemoveTree;

std::wstring Temp() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD n = GetEnvironmentVariableW(L"TEMP", buffer, MAX_PATH + 1);
  return n > 0 && n <= MAX_PATH ? std::wstring(buffer, n) : std::wstring(L".");
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                      nullptr);
  return bytes;
}

std::wstring FromUtf8(const std::string& bytes) {
  if (bytes.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

// Calls may overlap (a connect and a disconnect): the record is opened exclusively, one at a time.
void Record(const std::wstring& path, const std::string& line) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
      CloseHandle(file);
      return;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) return;
    Sleep(10);
  }
}

std::map<std::wstring, std::wstring> ReadConfig(const std::wstring& path) {
  std::map<std::wstring, std::wstring> config;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return config;
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
  CloseHandle(file);
  const std::wstring text = FromUtf8(bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    const size_t eq = line.find(L'=');
    if (eq != std::wstring::npos) config[line.substr(0, eq)] = line.substr(eq + 1);
    start = end + 1;
  }
  return config;
}

bool Flag(const std::map<std::wstring, std::wstring>& config, const wchar_t* key) {
  const auto it = config.find(key);
  return it != config.end() && it->second == L"1";
}

// "X:" gives the folder configured for X; empty when there is none.
std::wstring ShareFolder(const std::map<std::wstring, std::wstring>& config, const std::wstring& drive) {
  if (drive.size() != 2 || drive[1] != L':') return {};
  std::wstring letter(1, drive[0]);
  CharUpperBuffW(letter.data(), 1);
  const auto it = config.find(letter);
  return it == config.end() ? std::wstring() : it->second;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The network path names the same user as /user: and holds a server between "@" and the port.
bool PathFitsUser(const std::wstring& path, const std::wstring& user) {
  const std::wstring head = L"\\\\sshfs.r\\" + user + L"@";
  const std::wstring tail = L"!2223\\ZylData\\DataRoot\\" + user;
  return path.size() > head.size() + tail.size() && path.compare(0, head.size(), head) == 0 &&
         EndsWith(path, tail);
}

void WaitBeforeMapping(const std::map<std::wstring, std::wstring>& config) {
  if (const auto it = config.find(L"delay_ms"); it != config.end())
    Sleep(static_cast<DWORD>(_wtoi(it->second.c_str())));
  if (const auto it = config.find(L"wait_file"); it != config.end() && !it->second.empty()) {
    for (int i = 0; i < 1200 && !Exists(it->second); ++i) Sleep(50);
  }
}

int Map(const std::map<std::wstring, std::wstring>& config, const std::wstring& folder, const std::wstring& path,
        const std::wstring& password, const std::wstring& user) {
  const auto expected = config.find(L"password");
  const bool passwordOk =
      Flag(config, L"any_password") || (expected != config.end() && expected->second == password);
  if (!passwordOk || user.empty() || !PathFitsUser(path, user)) return 2;
  WaitBeforeMapping(config);
  const std::wstring aside = folder + L".unmapped";
  if (!Exists(folder) && Exists(aside)) MoveFileW(aside.c_str(), folder.c_str());
  CreateFolders(folder);
  const std::wstring readme = folder + L"\\README.txt";
  if (!Exists(readme)) {
    HANDLE file =
        CreateFileW(readme.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const std::string text = "This drive is served by the demonstration provider.\r\n";
      DWORD written = 0;
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      CloseHandle(file);
    }
  }
  return Exists(folder) ? 0 : 2;
}

int Unmap(const std::map<std::wstring, std::wstring>& config, const std::wstring& folder) {
  if (Flag(config, L"refuse_unmap") || !Exists(folder)) return 2;
  if (Flag(config, L"keep_on_unmap")) {
    const std::wstring aside = folder + L".unmapped";
    RemoveTree(aside);
    MoveFileW(folder.c_str(), aside.c_str());
  } else {
    RemoveTree(folder);
  }
  return Exists(folder) ? 2 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring temp = Temp();
  std::vector<std::wstring> args(argv + 1, argv + argc);

  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += '\x1f';
    line += Utf8(args[i]);
  }
  Record(temp + L"\\zyl-net-record.txt", line + "\n");

  const auto config = ReadConfig(temp + L"\\zyl-net.cfg");
  if (args.size() < 2 || _wcsicmp(args[0].c_str(), L"use") != 0) return 1;
  const std::wstring folder = ShareFolder(config, args[1]);
  if (folder.empty()) return 2;
  if (args.size() == 4 && _wcsicmp(args[2].c_str(), L"/delete") == 0 && _wcsicmp(args[3].c_str(), L"/y") == 0)
    return Unmap(config, folder);
  if (args.size() == 5 && _wcsnicmp(args[4].c_str(), L"/user:", 6) == 0)
    return Map(config, folder, args[2], args[3], args[4].substr(6));
  return 1;
}
