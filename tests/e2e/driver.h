#pragma once
// Drives the real ZYLDrive.exe from another process, as a user would: its window and message
// boxes found by caption, its controls reached by id. Every wait is bounded.
#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/win32_folders.h"

namespace zyl::e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

// Polls the condition until it holds or the time is up; true when it held.
bool WaitUntil(const std::function<bool()>& condition, Duration timeout);

// ---- where things are ----

// A path of the Unix file system as Windows programs under Wine see it ("/a/b" is "Z:\a\b").
std::wstring WindowsPath(const std::string& unixPath);
std::wstring ProgramUnderTest();  // the built ZYLDrive.exe
std::wstring NetStub();           // the built stand-in net.exe
std::wstring TempFolder();        // %TEMP%, where the tool writes its batch files
// The test's own folder inside the prefix; the drive links of the prefix point into it.
std::wstring TestRoot();
// The folder behind a drive letter of the prefix (see prepare-prefix.sh); the letter is present
// exactly while it exists.
std::wstring ShareFolder(wchar_t letter);

// ---- files ----

using testfs::Exists;
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
using testfs::CreateFolders;
using testfs::RemoveTree;
std::string Utf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& bytes);

// ---- the stand-in provider ----

// Puts the stub as net.exe into the folder, with this configuration (key=value lines), and
// clears its record.
void InstallNetStub(const std::wstring& folder, const std::vector<std::wstring>& config);
// The calls the stub has seen, each as the arguments it was given.
std::vector<std::vector<std::wstring>> NetCalls(const std::wstring& folder);

// ---- the autostart value ----

std::optional<std::wstring> AutostartValue();
void DeleteAutostartValue();

// ---- windows ----

// The text of a window of the program (WM_GETTEXT; empty when it does not answer in time).
std::wstring WindowText(HWND window);

// ---- geometry, in the screen's own pixels ----
// (A driver that is not DPI-aware would see another program's windows scaled to 96 dpi.)

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};
std::string Describe(const Box& box);  // "(left, top) width x height", for failure messages

Box OuterBox(HWND window);              // the whole window, in screen coordinates
Box ClientBox(HWND window);             // the client area's size (left and top are 0)
Box ChildBox(HWND parent, HWND child);  // a child, in its parent's client coordinates
Box ScreenBox();                        // the primary screen
// Where a window of this outer rectangle stands when centred on the primary screen.
Box CentredOnScreen(const Box& outer);
// Moves and resizes a top-level window's outer rectangle.
void PlaceWindow(HWND window, const Box& outer);

// ---- another program ----

// A window of another program (the driver's own, served by a thread of its own) that is made the
// foreground window, as when the user goes on working elsewhere.
class ForeignWindow {
 public:
  ForeignWindow();
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  // Makes it the foreground window; true when it is.
  bool bringToFront();

 private:
  HWND hwnd_ = nullptr;
  DWORD thread_ = 0;
  HANDLE threadHandle_ = nullptr;
};

// ---- the running program ----

struct MessageBoxInfo {
  HWND window = nullptr;
  std::wstring text;
};

struct StartOptions {
  // Variables that the program sees with other values than the driver's environment gives.
  std::vector<std::pair<std::wstring, std::wstring>> environment;
  // The program's current folder; its own folder when empty.
  std::wstring workingFolder;
};

class App {
 public:
  // Copies ZYLDrive.exe into the folder (created when missing) and starts it from there.
  explicit App(const std::wstring& folder, const StartOptions& options = {});
  ~App();  // ends the program if it still runs
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const std::wstring& programPath() const { return programPath_; }

  // The main window once it shows; nullptr when it did not within the time.
  HWND mainWindow(Duration timeout = 15s);

  HWND control(int id);
  std::wstring text(int id);
  void setText(int id, const std::wstring& text);
  bool enabled(int id);
  // Posted, so a click that opens a message box does not hold the driver.
  void click(int id);
  int checkState(int id);
  // Clicks the check box until it shows the state (0 clear, 1 ticked).
  void setChecked(int id, bool ticked);
  // Picks an entry of a drop-down list as a user does; false when the list lacks it.
  bool pick(int id, const std::wstring& entry);

  std::wstring status();
  std::wstring log();
  // The messages of the log, each line checked to be "hh:mm:ss  message" CR LF.
  std::vector<std::wstring> logMessages();
  // Waits until the status line reads the text.
  bool waitForStatus(const std::wstring& text, Duration timeout);
  // Waits until a log line's message is the text.
  bool waitForLog(const std::wstring& message, Duration timeout);

  // A message box of the program with this caption (and this text, when one is given); no window
  // when none showed in time.
  MessageBoxInfo waitForMessageBox(const std::wstring& caption, Duration timeout, const std::wstring& text = {});
  void pressOk(const MessageBoxInfo& box);

  // The program's top-level windows (not message boxes) with this caption, shown or hidden.
  std::vector<HWND> windows(const std::wstring& caption);
  // Its one shown window with this caption; nullptr when none showed in time.
  HWND waitForWindow(const std::wstring& caption, Duration timeout);

  // The program's active window, and the window that holds its keyboard focus.
  HWND activeWindow();
  HWND focusWindow();
  // The control of the main window that holds the focus (its id; 0 for none or another window).
  int focusedControl();
  // A key as the window's message loop gets it, at the control that has the focus.
  void pressKey(WORD key);

  bool waitForExit(Duration timeout);
  bool running();
  // The exit code once the program has ended (STILL_ACTIVE while it runs).
  DWORD exitCode();

 private:
  std::wstring programPath_;
  PROCESS_INFORMATION process_{};
  HWND main_ = nullptr;
};

// The lines of a log text; every line must be "hh:mm:ss  message" followed by CR LF.
struct LogLine {
  int secondOfDay;
  std::wstring message;
};
std::vector<LogLine> LogLines(const std::wstring& log);
std::vector<std::wstring> LogMessages(const std::wstring& log);

}  // namespace zyl::e2e
