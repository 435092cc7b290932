// The process start.
#include <windows.h>

#include <string>

#include "platform/win32/system_win32.h"
#include "platform/win32/win32_error.h"

namespace zyl {
namespace {

// The program named at the start of a command line, by the rule CreateProcessW uses when it is
// given no application name: up to the closing quote, or to the first blank.
std::wstring FirstToken(const std::wstring& commandLine) {
  std::size_t start = commandLine.find_first_not_of(L" \t");
  if (start == std::wstring::npos) return {};
  if (commandLine[start] == L'"') {
    ++start;
    const std::size_t end = commandLine.find(L'"', start);
    return commandLine.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
  }
  const std::size_t end = commandLine.find_first_of(L" \t", start);
  return commandLine.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

std::wstring SystemFolder(UINT(WINAPI* get)(LPWSTR, UINT)) {
  std::wstring folder(MAX_PATH, L'\0');
  UINT n = get(folder.data(), static_cast<UINT>(folder.size()));
  if (n >= folder.size()) {
    folder.resize(n);
    n = get(folder.data(), static_cast<UINT>(folder.size()));
  }
  if (n == 0 || n >= folder.size()) return {};
  folder.resize(n);
  return folder;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A program named without a folder is taken from the system folder, then the Windows folder,
// and from nowhere else: the standard search would try the tool's own folder and the current
// folder first, where anyone who can write there could put a cmd.exe or explorer.exe of their
// own. Empty when it is in neither.
std::wstring SystemProgram(std::wstring name) {
  if (name.find(L'.') == std::wstring::npos) name += L".exe";
  for (const auto get : {&GetSystemDirectoryW, &GetWindowsDirectoryW}) {
    const std::wstring folder = SystemFolder(get);
    if (folder.empty()) continue;
    const std::wstring path = folder + (folder.back() == L'\\' ? L"" : L"\\") + name;
    if (IsFile(path)) return path;
  }
  return {};
}

}  // namespace

uint32_t Win32System::startProcess(const std::wstring& commandLine, int showState) {
  if (commandLine.empty()) FailWin32(L"CreateProcessW", ERROR_INVALID_PARAMETER);

  const std::wstring program = FirstToken(commandLine);
  if (program.empty() || program.find_first_of(L"*?") != std::wstring::npos)
    FailWin32(L"CreateProcessW", ERROR_INVALID_NAME);
  std::wstring application;
  if (program.find_first_of(L"\\/:") == std::wstring::npos) {
    application = SystemProgram(program);
    if (application.empty()) FailWin32(L"CreateProcessW", ERROR_FILE_NOT_FOUND);
  }

  std::wstring writable = commandLine;  // CreateProcessW may write into its command line
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showState);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application.empty() ? nullptr : application.c_str(), writable.data(), nullptr,
                      nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process)) {
    FailWin32(L"CreateProcessW");
  }
  WaitForInputIdle(process.hProcess, 10000);  // a console program isn't idle-aware: no matter
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<uint32_t>(process.dwProcessId);
}

}  // namespace zyl
