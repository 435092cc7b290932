#include "tests/e2e/driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <stdexcept>
#include <thread>

#include "app/main_design.h"

namespace zyl::e2e {
namespace {

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const kMainCaption = L"ZYL Drive";
constexpr UINT kSendTimeoutMs = 5000;

std::wstring Environment(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  if (n == 0 || n >= value.size()) return {};
  value.resize(n);
  return value;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The top-level windows of a process: the visible ones, or all of them.
std::vector<HWND> TopLevelWindows(DWORD pid, bool shownOnly = true) {
  struct Search {
    DWORD pid;
    bool shownOnly;
    std::vector<HWND> found;
  } search{pid, shownOnly, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->pid && (!s->shownOnly || IsWindowVisible(window))) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The driver's environment with some variables set to other values (or added).
std::wstring EnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& changes) {
  std::wstring block;
  wchar_t* current = GetEnvironmentStringsW();
  for (const wchar_t* entry = current; entry != nullptr && *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::wstring line(entry);
    // Names like "=C:" begin with "=": the separator is the first "=" after the first character.
    const std::wstring name = line.substr(0, line.find(L'=', 1));
    bool changed = false;
    for (const auto& change : changes) changed = changed || _wcsicmp(change.first.c_str(), name.c_str()) == 0;
    if (!changed) block += line + L'\0';
  }
  if (current != nullptr) FreeEnvironmentStringsW(current);
  for (const auto& change : changes) {
    block += change.first;
    block += L'=';
    block += change.second;
    block += L'\0';
  }
  block.push_back(L'\0');
  return block;
}

// For its lifetime the calling thread sees other programs' windows in the screen's pixels.
class ScreenPixels {
 public:
  ScreenPixels() : former_(SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
    if (former_ == nullptr) former_ = SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
  ~ScreenPixels() {
    if (former_ != nullptr) SetThreadDpiAwarenessContext(former_);
  }
  ScreenPixels(const ScreenPixels&) = delete;
  ScreenPixels& operator=(const ScreenPixels&) = delete;

 private:
  DPI_AWARENESS_CONTEXT former_;
};

Box FromRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

void CopyOrFail(const std::wstring& from, const std::wstring& to) {
  if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
    throw std::runtime_error("cannot copy " + Utf8(from) + " to " + Utf8(to) + ": error " +
                             std::to_string(GetLastError()));
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
}

ForeignWindow::ForeignWindow() {
  struct Start {
    HWND hwnd = nullptr;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  } start;
  threadHandle_ = CreateThread(
      nullptr, 0,
      [](void* param) -> DWORD {
        auto* s = static_cast<Start*>(param);
        HWND hwnd = CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                    300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        s->hwnd = hwnd;
        SetEvent(s->ready);  // the starter's frame is not touched after this
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        if (hwnd != nullptr) DestroyWindow(hwnd);
        return 0;
      },
      &start, 0, &thread_);
  // Until the thread has signalled: it writes into this frame up to then.
  if (threadHandle_ != nullptr) WaitForSingleObject(start.ready, INFINITE);
  CloseHandle(start.ready);
  hwnd_ = start.hwnd;
}

ForeignWindow::~ForeignWindow() {
  if (threadHandle_ == nullptr) return;
  PostThreadMessageW(thread_, WM_QUIT, 0, 0);
  WaitForSingleObject(threadHandle_, 10000);
  CloseHandle(threadHandle_);
}

bool ForeignWindow::bringToFront() {
  if (hwnd_ == nullptr) return false;
  return WaitUntil(
      [&] {
        SetForegroundWindow(hwnd_);
        return GetForegroundWindow() == hwnd_;
      },
      5s);
}

std::wstring WindowsPath(const std::string& unixPath) {
  std::wstring path = L"Z:" + FromUtf8(unixPath);
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

std::wstring ProgramUnderTest() { return WindowsPath(ZYL_EXE_PATH); }
std::wstring NetStub() { return WindowsPath(ZYL_NET_STUB_PATH); }

std::wstring TempFolder() {
  const std::wstring temp = Environment(L"TEMP");
  if (temp.empty()) throw std::runtime_error("TEMP is not set");
  return temp;
}

std::wstring TestRoot() {
  // Wine hands the Unix environment to Windows programs, WINEPREFIX included.
  const std::wstring prefix = Environment(L"WINEPREFIX");
  if (prefix.empty()) throw std::runtime_error("WINEPREFIX is not set: run under scripts/test.sh");
  return WindowsPath(Utf8(prefix)) + L"\\zyl-e2e";
}

std::wstring ShareFolder(wchar_t letter) { return TestRoot() + L"\\share-" + std::wstring(1, letter); }

std::string ReadBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
  CloseHandle(file);
  return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + Utf8(path));
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || written != bytes.size()) throw std::runtime_error("short write to " + Utf8(path));
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

std::wstring FromUtf8(const std::string& bytes) {
  if (bytes.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

void InstallNetStub(const std::wstring& folder, const std::vector<std::wstring>& config) {
  CreateFolders(folder);
  CopyOrFail(NetStub(), folder + L"\\net.exe");
  std::wstring text;
  for (const auto& line : config) text += line + L"\r\n";
  WriteBytes(folder + L"\\zyl-net.cfg", Utf8(text));
  DeleteFileW((folder + L"\\zyl-net-record.txt").c_str());
}

std::vector<std::vector<std::wstring>> NetCalls(const std::wstring& folder) {
  const std::wstring text = FromUtf8(ReadBytes(folder + L"\\zyl-net-record.txt"));
  std::vector<std::vector<std::wstring>> calls;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring line = text.substr(start, end - start);
    std::vector<std::wstring> args;
    size_t a = 0;
    for (;;) {
      const size_t sep = line.find(L'\x1f', a);
      args.push_back(line.substr(a, sep == std::wstring::npos ? std::wstring::npos : sep - a));
      if (sep == std::wstring::npos) break;
      a = sep + 1;
    }
    calls.push_back(args);
    start = end + 1;
  }
  return calls;
}

std::optional<std::wstring> AutostartValue() {
  wchar_t data[1024] = {};
  DWORD size = sizeof data;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"ZYLDrive", RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(data);
}

void DeleteAutostartValue() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"ZYLDrive"); }

// ---- windows ----

std::wstring WindowText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length)) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                           kSendTimeoutMs, &copied))
    return {};
  text.resize(copied);
  return text;
}

// ---- geometry ----

std::string Describe(const Box& box) {
  char text[80];
  std::snprintf(text, sizeof text, "(%d, %d) %d x %d", box.left, box.top, box.width, box.height);
  return text;
}

Box OuterBox(HWND window) {
  ScreenPixels pixels;
  RECT r{};
  GetWindowRect(window, &r);
  return FromRect(r);
}

Box ClientBox(HWND window) {
  ScreenPixels pixels;
  RECT r{};
  GetClientRect(window, &r);
  return FromRect(r);
}

Box ChildBox(HWND parent, HWND child) {
  ScreenPixels pixels;
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return FromRect(r);
}

Box ScreenBox() {
  ScreenPixels pixels;
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Box CentredOnScreen(const Box& outer) {
  const Box screen = ScreenBox();
  return {(screen.width - outer.width) / 2, (screen.height - outer.height) / 2, outer.width, outer.height};
}

void PlaceWindow(HWND window, const Box& outer) {
  ScreenPixels pixels;
  SetWindowPos(window, nullptr, outer.left, outer.top, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- App ----

App::App(const std::wstring& folder, const StartOptions& options) : programPath_(folder + L"\\ZYLDrive.exe") {
  CreateFolders(folder);
  CopyOrFail(ProgramUnderTest(), programPath_);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Seen once under Wine: a start right after the copy failed; a second try is the harness's own
  // affair, not the program's.
  DWORD error = 0;
  std::wstring block = options.environment.empty() ? std::wstring() : EnvironmentBlock(options.environment);
  const std::wstring& current = options.workingFolder.empty() ? folder : options.workingFolder;
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::wstring commandLine = L"\"" + programPath_ + L"\"";
    if (CreateProcessW(programPath_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                       block.empty() ? nullptr : block.data(), current.c_str(), &startup, &process_))
      return;
    error = GetLastError();
    std::fprintf(stderr, "starting %s failed with error %lu\n", Utf8(programPath_).c_str(), error);
    Sleep(500);
  }
  throw std::runtime_error("cannot start " + Utf8(programPath_) + ": error " + std::to_string(error));
}

App::~App() {
  if (running()) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 10000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

HWND App::mainWindow(Duration timeout) {
  if (main_ && IsWindow(main_)) return main_;
  WaitUntil(
      [&] {
        for (HWND w : TopLevelWindows(process_.dwProcessId))
          if (ClassName(w) != L"#32770" && WindowText(w) == kMainCaption) main_ = w;
        return main_ != nullptr || !running();
      },
      timeout);
  return main_;
}

HWND App::control(int id) { return GetDlgItem(mainWindow(), id); }

std::wstring App::text(int id) { return WindowText(GetDlgItem(mainWindow(), id)); }

void App::setText(int id, const std::wstring& text) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(GetDlgItem(mainWindow(), id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
}

bool App::enabled(int id) { return IsWindowEnabled(GetDlgItem(mainWindow(), id)) != FALSE; }

void App::click(int id) { PostMessageW(GetDlgItem(mainWindow(), id), BM_CLICK, 0, 0); }

int App::checkState(int id) {
  DWORD_PTR state = 0;
  SendMessageTimeoutW(GetDlgItem(mainWindow(), id), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &state);
  return static_cast<int>(state);
}

void App::setChecked(int id, bool ticked) {
  for (int i = 0; i < 3 && (checkState(id) == BST_CHECKED) != ticked; ++i) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetDlgItem(mainWindow(), id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
  }
}

bool App::pick(int id, const std::wstring& entry) {
  HWND list = GetDlgItem(mainWindow(), id);
  DWORD_PTR index = 0;
  SendMessageTimeoutW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()),
                      SMTO_ABORTIFHUNG, kSendTimeoutMs, &index);
  if (static_cast<LRESULT>(index) == CB_ERR) return false;
  // A user's pick notifies the parent; a programmatic selection does not, so the driver does.
  PostMessageW(mainWindow(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  return true;
}

std::wstring App::status() { return text(kIdLblStatus); }
std::wstring App::log() { return text(kIdTxtLog); }
std::vector<std::wstring> App::logMessages() { return LogMessages(log()); }

bool App::waitForStatus(const std::wstring& expected, Duration timeout) {
  return WaitUntil([&] { return status() == expected; }, timeout);
}

bool App::waitForLog(const std::wstring& message, Duration timeout) {
  return WaitUntil(
      [&] {
        for (const auto& m : LogMessages(log()))
          if (m == message) return true;
        return false;
      },
      timeout);
}

MessageBoxInfo App::waitForMessageBox(const std::wstring& caption, Duration timeout, const std::wstring& text) {
  MessageBoxInfo box;
  WaitUntil(
      [&] {
        for (HWND w : TopLevelWindows(process_.dwProcessId)) {
          if (ClassName(w) != L"#32770" || WindowText(w) != caption) continue;
          const std::wstring shown = WindowText(GetDlgItem(w, 0xFFFF));
          if (!text.empty() && shown != text) continue;
          box.window = w;
          box.text = shown;
          return true;
        }
        return !running();
      },
      timeout);
  return box;
}

void App::pressOk(const MessageBoxInfo& box) {
  if (!box.window) return;
  if (HWND ok = GetDlgItem(box.window, IDOK)) {
    PostMessageW(ok, BM_CLICK, 0, 0);
  } else {
    PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  WaitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); }, 5s);
}

std::vector<HWND> App::windows(const std::wstring& caption) {
  std::vector<HWND> found;
  for (HWND w : TopLevelWindows(process_.dwProcessId, false))
    if (ClassName(w) != L"#32770" && WindowText(w) == caption) found.push_back(w);
  return found;
}

HWND App::waitForWindow(const std::wstring& caption, Duration timeout) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : windows(caption))
          if (IsWindowVisible(w)) found = w;
        return found != nullptr || !running();
      },
      timeout);
  return found;
}

HWND App::activeWindow() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(process_.dwThreadId, &info) ? info.hwndActive : nullptr;
}

HWND App::focusWindow() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(process_.dwThreadId, &info) ? info.hwndFocus : nullptr;
}

int App::focusedControl() {
  HWND main = mainWindow();
  if (main == nullptr) return 0;
  // The focus may sit in a part of a control (the field of a combo box).
  for (HWND w = focusWindow(); w != nullptr; w = GetParent(w))
    if (GetParent(w) == main) return GetDlgCtrlID(w);
  return 0;
}

void App::pressKey(WORD key) {
  HWND target = focusWindow();
  if (target == nullptr) target = mainWindow();
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(target, WM_KEYDOWN, key, scan | 1);
  PostMessageW(target, WM_KEYUP, key, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

bool App::waitForExit(Duration timeout) {
  return WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

bool App::running() { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

DWORD App::exitCode() {
  DWORD code = 0;
  return GetExitCodeProcess(process_.hProcess, &code) ? code : STILL_ACTIVE;
}

std::vector<std::wstring> LogMessages(const std::wstring& log) {
  std::vector<std::wstring> messages;
  for (const auto& line : LogLines(log)) messages.push_back(line.message);
  return messages;
}

std::vector<LogLine> LogLines(const std::wstring& log) {
  std::vector<LogLine> lines;
  size_t start = 0;
  while (start < log.size()) {
    const size_t end = log.find(L"\r\n", start);
    if (end == std::wstring::npos) {
      ADD_FAILURE() << "log line without CR LF at its end: " << Utf8(log.substr(start));
      break;
    }
    const std::wstring line = log.substr(start, end - start);
    const auto digit = [&](size_t i) { return i < line.size() && std::iswdigit(line[i]); };
    const bool stamped = digit(0) && digit(1) && line.size() > 10 && line[2] == L':' && digit(3) && digit(4) &&
                         line[5] == L':' && digit(6) && digit(7) && line.compare(8, 2, L"  ") == 0;
    if (stamped) {
      const auto number = [&](size_t i) { return (line[i] - L'0') * 10 + (line[i + 1] - L'0'); };
      lines.push_back({number(0) * 3600 + number(3) * 60 + number(6), line.substr(10)});
    } else {
      ADD_FAILURE() << "log line not of the form \"hh:mm:ss  message\": " << Utf8(line);
    }
    start = end + 2;
  }
  return lines;
}

}  // namespace zyl::e2e
