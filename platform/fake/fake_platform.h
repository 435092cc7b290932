#pragma once
// An in-memory platform for tests: a virtual clock that drives the timers, drives and files,
// environment, recorded process starts and message boxes. Nothing happens unless the test says
// so. It follows the rules of the Win32 backend; where a rule is checked against the real API,
// the fake is checked against the same table.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zyl::fake {

// Thrown by endProgram: the program has ended (the Win32 backend ends the process).
struct ProgramEnded {};

struct Entry {
  std::wstring path;  // full path, e.g. L"C:\\Program Files\\ZYL\\ZYLDrive.ini"
  unsigned attributes = 0;
  std::string bytes;
};

struct ProcessStart {
  std::wstring commandLine;
  int showState;
};

class FakeWindow;

class FakePlatform final : public FormsBackend,
                           public FileSystem,
                           public TextCodec,
                           public Clock,
                           public Processes,
                           public Environment,
                           public DataProtection {
 public:
  FakePlatform();
  ~FakePlatform() override;
  Platform platform() { return Platform{*this, *this, *this, *this, *this, *this, *this}; }

  // ---- virtual time ----
  uint64_t nowMs = 0;
  LocalTime startTime{9, 5, 3};
  std::wstring separator = L":";
  // Moves the clock forward, delivering every timer tick that falls due, in time order.
  void advance(uint64_t ms);

  // ---- drives and files ----
  std::set<wchar_t> drives{L'C'};      // letters that hold a drive
  std::map<wchar_t, int> driveErrors;  // listing this root fails with the system error code
  std::set<wchar_t> dotEntries;        // roots that list "." and ".." first
  std::vector<Entry> entries;          // in the order the file system gives them
  std::set<std::wstring> readOnlyFolders;
  std::set<std::wstring> lockedFiles;  // can't be opened, read or deleted
  bool diskFull = false;               // writes fail after the file was opened
  std::wstring programFolderPath = L"C:\\Program Files\\ZYL";
  std::optional<std::wstring> moduleFileName = L"C:\\Program Files\\ZYL\\ZYLDrive.exe";

  void addFolder(const std::wstring& path, unsigned attributes = kAttrDirectory);
  void addFile(const std::wstring& path, const std::string& bytes, unsigned attributes = 0);
  const Entry* find(const std::wstring& path) const;
  std::optional<std::string> fileBytes(const std::wstring& path) const;
  bool folderExists(const std::wstring& path) const;
  // A drive letter becomes present (a visible folder in its root) or absent.
  void mountDrive(wchar_t letter);
  void unmountDrive(wchar_t letter);

  // ---- environment ----
  std::map<std::wstring, std::wstring> env;

  // ---- processes ----
  std::vector<ProcessStart> starts;
  bool failStarts = false;
  std::function<void(const ProcessStart&)> onStart;  // plays the started program

  // ---- data protection ----
  int user = 1;  // protected bytes open only for the same user
  bool refuseProtect = false;

  // ---- code pages ----
  int ansiCodePage = 1252;
  int userAnsiCodePage = 1252;  // the user's locale's, which ANSI codes go through
  int oemCodePage = 437;

  // ---- forms ----
  std::vector<std::wstring> messages;      // every message box, in order
  std::vector<std::wstring> errorReports;  // every standard error report
  std::vector<std::string> boxOwners;      // every box's owner window by design name; "" for none
  std::function<void(const std::wstring&)> onMessageBox;  // runs while a box is open
  // Runs inside a modal show, as its message loop: what happens while the window is open. Without
  // it the modal show returns at once and leaves the window open.
  std::function<void(FakeWindow&)> whileModal;
  std::vector<std::string> modalLoopsEnded;  // design names, in the order their loops returned
  bool loopEnded = false;
  bool ended = false;
  std::vector<FakeWindow*> windows;  // open windows, oldest first
  FakeWindow* window(const char* designName) const;

  // FormsBackend
  std::unique_ptr<WindowBackend> createWindow(const WindowDesign& design, WindowEvents& events) override;
  void messageBox(const std::wstring& text, WindowBackend* owner) override;
  void errorBox(const std::wstring& text, WindowBackend* owner) override;
  void runMessageLoop() override {}
  void endLoop() override { loopEnded = true; }
  [[noreturn]] void endProgram() override;

  // FileSystem
  std::wstring findFirstEntry(const std::wstring& path, unsigned mask) override;
  std::string readFile(const std::wstring& path) override;
  void writeFile(const std::wstring& path, const std::string& bytes) override;
  void replaceFile(const std::wstring& path, const std::string& bytes) override;
  bool deleteFile(const std::wstring& path) override;
  std::wstring programFolder() override { return programFolderPath; }
  std::optional<std::wstring> programFilePath() override { return moduleFileName; }

  // TextCodec
  std::string encode(std::wstring_view text, CodePage page) override;
  std::wstring decode(std::string_view bytes, CodePage page) override;
  bool holdsExactly(char32_t ch, CodePage page) override;
  std::wstring upper(std::wstring_view text) override;
  int32_t textToLong(std::wstring_view text) override;

  // Clock
  LocalTime now() override;
  std::wstring timeSeparator() override { return separator; }

  // Processes
  uint32_t startProcess(const std::wstring& commandLine, int showState) override;

  // Environment
  std::optional<std::wstring> variable(const std::wstring& name) override;

  // DataProtection
  std::string protect(const std::string& bytes) override;
  std::optional<std::string> unprotect(const std::string& bytes) override;

 private:
  friend class FakeWindow;
  struct Scheduled {
    FakeWindow* window;
    int id;
    unsigned interval;
    uint64_t due;
  };
  std::vector<Scheduled> timers_;
  std::vector<FakeWindow*> boxOwnersOpen_;  // of the boxes open now; null once the owner has gone
  uint32_t nextPid_ = 100;
  // Shows a box as the system does: its owner takes no input until it closes.
  void showBox(const std::wstring& text, WindowBackend* owner, bool runHook);
  [[noreturn]] void fail(int code);
  void checkWritable(const std::wstring& path);
  int codePage(CodePage page) const;
};

// One window of the fake backend: the controls' state, and what a user can do with them.
class FakeWindow final : public WindowBackend {
 public:
  FakeWindow(FakePlatform& platform, const WindowDesign& design, WindowEvents& events);
  ~FakeWindow() override;

  const WindowDesign& design() const { return design_; }
  bool shown = false;
  bool modal = false;
  bool disabled = false;  // a modal window is open above it
  bool destroyed = false;
  int showCount = 0;

  // What a user does. Clicks on a disabled control or a disabled window do nothing.
  void click(int id);
  void type(int id, const std::wstring& text);
  void pick(int id, const std::wstring& item);  // chooses a list entry as the user does
  void tick(int id, int state);                 // a user's click on a check box
  void pressClose();                            // the close box
  // What the system or another program sends, which reaches a disabled window too: WM_CLOSE
  // (a task list's "End task"), and WM_ENDSESSION for a session that ends.
  void requestClose();
  void endSession();
  bool timerRunning(int id) const;

  // WindowBackend
  void show() override;
  void showModal() override;
  void destroy() override;
  std::wstring text(int id) override;
  void setText(int id, std::wstring_view text) override;
  std::size_t textLength(int id) override { return control(id).text.size(); }
  void appendText(int id, std::wstring_view text) override { control(id).text += text; }
  void setCaret(int id, std::size_t position) override { control(id).caret = position; }
  bool enabled(int id) override { return control(id).enabled; }
  void setEnabled(int id, bool enabled) override { control(id).enabled = enabled; }
  int checkState(int id) override { return control(id).check; }
  void setCheckState(int id, int state) override { control(id).check = state; }
  void listClear(int id) override;
  void listAdd(int id, std::wstring_view item) override { control(id).items.emplace_back(item); }
  int listCount(int id) override { return static_cast<int>(control(id).items.size()); }
  std::wstring listItem(int id, int index) override { return control(id).items.at(index); }
  int listFind(int id, std::wstring_view text) override;
  int listSelected(int id) override { return control(id).selected; }
  void listSelect(int id, int index) override { control(id).selected = index; }
  void timerStart(int id, unsigned intervalMs) override;
  void timerStop(int id) override;

  struct ControlState {
    std::wstring text;
    bool enabled = true;
    int check = 0;
    std::vector<std::wstring> items;
    int selected = -1;
    std::size_t caret = 0;
  };
  ControlState& control(int id);

 private:
  friend class FakePlatform;
  FakePlatform& platform_;
  const WindowDesign& design_;
  WindowEvents& events_;
  std::map<int, ControlState> controls_;
  std::vector<FakeWindow*> disabledByMe_;
};

}  // namespace zyl::fake
