// Starts a program, waits until its top-level window is visible (for ZYLDrive.exe: and its
// start-up sequence has set the status line), prints the time that took and the program's peak
// working set, then closes it.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <string>

#include "app/main_design.h"

namespace {

// Carries the process id into Enum and the window handle back out.
struct Found {
  DWORD pid;
  HWND hwnd;
};

BOOL CALLBACK Enum(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<Found*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // Owned windows, such as dialogs, and hidden ones are passed over. Returning FALSE ends the
  // enumeration at the first match.
  if (pid == f->pid && IsWindowVisible(hwnd) && GetWindow(hwnd, GW_OWNER) == nullptr) {
    f->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

// UpdateStatus replaces the design's "Not connected" during OnLoad, so any other text means
// start-up has got that far. A missing label counts as not ready, while other programs are ready
// once their window is visible.
bool StartupDone(HWND hwnd, bool zyl) {
  if (!zyl) return true;
  // The bool parameter does not hide the namespace, since a name before :: is looked up only among
  // namespaces and types.
  HWND status = GetDlgItem(hwnd, zyl::kIdLblStatus);
  wchar_t text[64] = {};
  GetWindowTextW(status, text, 64);
  return status && std::wstring(text) != L"Not connected";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fwprintf(stderr, L"usage: launch <program.exe>\n");
    return 2;
  }
  const std::wstring program = argv[1];
  const bool zyl = program.find(L"ZYLDrive") != std::wstring::npos;
  // The quotes keep a path with spaces together. The string is not const because CreateProcessW
  // may write to its buffer.
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  LARGE_INTEGER frequency, start, ready;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::fwprintf(stderr, L"cannot start %ls\n", program.c_str());
    return 1;
  }
  Found found{pi.dwProcessId, nullptr};
  for (int i = 0; i < 60000; ++i) {
    found.hwnd = nullptr;
    EnumWindows(Enum, reinterpret_cast<LPARAM>(&found));
    if (found.hwnd && StartupDone(found.hwnd, zyl)) break;
    Sleep(1);
  }
  // Taken before the settling pause, so those 200 ms do not count.
  QueryPerformanceCounter(&ready);
  if (!found.hwnd) {
    std::fwprintf(stderr, L"no window\n");
    TerminateProcess(pi.hProcess, 1);
    return 1;
  }
  Sleep(200);  // let it settle, so the peak includes the first paint
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(pi.hProcess, &counters, sizeof(counters));
  PostMessageW(found.hwnd, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // At 10,000,000 ticks per second, a difference of 1,500,000 ticks gives 150 ms.
  const double ms = 1000.0 * static_cast<double>(ready.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  std::printf("ready_ms=%.2f peak_kb=%llu\n", ms, static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024));
  return 0;
}
