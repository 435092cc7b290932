#pragma once
// The forms runtime. The backend (Win32 or fake) creates windows and controls from design data
// and delivers their events; this portable part holds the rules that both backends share:
// event dispatch with the error boundary, timers (an enabled timer is not restarted by being
// enabled again; a tick due while its own handler runs is dropped), the drop-down list's text
// rule (a programmatic selection raises the selection event itself, since Win32 sends none),
// the check box's states, the standard error report and the close road.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/design.h"
#include "platform/error.h"

namespace zyl {

enum class EventKind { Click, SelectionChange, Tick };

// Why a window closes, as its close request is told: the close box, the system menu, Alt+F4 or
// another program's WM_CLOSE; the program's own code; the end of the Windows session.
constexpr int16_t kCloseByControlMenu = 0;
constexpr int16_t kCloseByCode = 1;
constexpr int16_t kCloseBySessionEnd = 2;

// What a backend window reports to its form.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void onEvent(int id, EventKind kind) = 0;
  // The close box, the system menu, Alt+F4 or WM_CLOSE: the form decides and closes.
  virtual void onCloseRequest() = 0;
  // The Windows session ends (log-off, restart, shut-down): the process may be ended as soon as
  // this returns, so every window of the tool is closed before it does.
  virtual void onSessionEnd() = 0;
};

// One window of the backend. Control operations address a child by its design id.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // Shows the window centred on the whole primary screen.
  virtual void show() = 0;
  // Shows the window centred, disables the tool's other top-level windows and runs the message
  // loop until the window is destroyed; then re-enables them and returns.
  virtual void showModal() = 0;
  // Destroys the window (no close request).
  virtual void destroy() = 0;

  virtual std::wstring text(int id) = 0;  // caption or text; a list's selected entry
  virtual void setText(int id, std::wstring_view text) = 0;
  virtual std::size_t textLength(int id) = 0;
  // Appends at the end of an edit control without rewriting its text.
  virtual void appendText(int id, std::wstring_view text) = 0;
  // Places the caret at a character position and scrolls it into view.
  virtual void setCaret(int id, std::size_t position) = 0;

  virtual bool enabled(int id) = 0;
  virtual void setEnabled(int id, bool enabled) = 0;

  virtual int checkState(int id) = 0;
  virtual void setCheckState(int id, int state) = 0;  // 0, 1 or 2

  virtual void listClear(int id) = 0;
  virtual void listAdd(int id, std::wstring_view item) = 0;
  virtual int listCount(int id) = 0;
  virtual std::wstring listItem(int id, int index) = 0;
  // First entry from the start that equals the text as a whole, ignoring case
  // (CB_FINDSTRINGEXACT); -1 when none.
  virtual int listFind(int id, std::wstring_view text) = 0;
  virtual int listSelected(int id) = 0;  // -1 when none
  virtual void listSelect(int id, int index) = 0;  // raises no event

  virtual void timerStart(int id, unsigned intervalMs) = 0;
  virtual void timerStop(int id) = 0;
};

class FormsBackend {
 public:
  virtual ~FormsBackend() = default;
  virtual std::unique_ptr<WindowBackend> createWindow(const WindowDesign& design, WindowEvents& events) = 0;
  // OK only, no icon, caption "ZYLShareLink"; returns when closed. The box belongs to the owner,
  // which takes no input meanwhile; a null owner, or one not shown yet, leaves it ownerless.
  virtual void messageBox(const std::wstring& text, WindowBackend* owner) = 0;
  // The standard error report's box: warning icon, OK, caption "shutdown"; owned as above.
  virtual void errorBox(const std::wstring& text, WindowBackend* owner) = 0;
  // Runs the message loop until endLoop().
  virtual void runMessageLoop() = 0;
  virtual void endLoop() = 0;
  // Ends the program at once (after the error report has closed every window).
  [[noreturn]] virtual void endProgram() = 0;
};

class Form;

// The program-wide part of the runtime: the open forms and the standard error report.
class Runtime {
 public:
  explicit Runtime(FormsBackend& backend) : backend_(backend) {}
  FormsBackend& backend() { return backend_; }

  // Modal to the tool's window in front: the modal window on top while one is open, else the
  // main window. Not the system's active window, which is none while another program is in front.
  void messageBox(const std::wstring& text) { backend_.messageBox(text, frontWindow()); }

  // The error boundary's end: shows the report once, closes every window through the normal
  // close road and ends the program.
  [[noreturn]] void fatal(const RuntimeError& error);

  // Closes the start-up window, and with it every other, for the end of the session.
  void endSession();

  void formOpened(Form* form);
  void formClosed(Form* form);
  std::vector<Form*> openedAfter(const Form* form) const;

 private:
  WindowBackend* frontWindow() const;

  FormsBackend& backend_;
  std::vector<Form*> open_;
  bool reporting_ = false;
};

class Control {
 public:
  Control(Form& form, const char* name);
  int id() const { return id_; }

 protected:
  WindowBackend& window() const;
  Form& form_;
  int id_;
};

class TextBox : public Control {
 public:
  using Control::Control;
  std::wstring text() const;
  void setText(std::wstring_view text);
  std::size_t length() const;
  void append(std::wstring_view text);
  void setCaret(std::size_t position);
};

class Label : public Control {
 public:
  using Control::Control;
  std::wstring caption() const;
  void setCaption(std::wstring_view caption);
};

class CommandButton : public Control {
 public:
  using Control::Control;
  bool enabled() const;
  void setEnabled(bool enabled);
  std::wstring caption() const;
};

class CheckBox : public Control {
 public:
  using Control::Control;
  int32_t value() const;
  // 0 clear, 1 ticked, 2 greyed; any other value fails with 380 "Invalid property value".
  void setValue(int32_t value);
};

// A drop-down list. Clear and add raise no event; setText selects the first entry equal to the
// text as a whole without regard to case and raises the selection event only when that entry
// was not selected; a text that matches nothing changes nothing.
class ComboBox : public Control {
 public:
  using Control::Control;
  std::wstring text() const;
  void clear();
  void addItem(std::wstring_view item);
  void setText(std::wstring_view text);
  int count() const;
  std::wstring item(int index) const;
};

// Enabling a disabled timer gives its first tick one interval later; enabling an enabled one
// changes nothing; disabling stops its ticks.
class Timer {
 public:
  Timer(Form& form, const char* name);
  int id() const { return id_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  unsigned interval() const { return interval_; }

 private:
  friend class Form;
  Form& form_;
  int id_;
  unsigned interval_;
  bool enabled_ = false;
  bool running_ = false;  // its handler is running: a tick due now is dropped
};

// A window of the tool: design data plus handlers. A derived form binds (control, event) to its
// member functions in dispatch().
class Form : public WindowEvents {
 public:
  Form(Runtime& runtime, const WindowDesign& design);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const WindowDesign& design() const { return design_; }
  Runtime& runtime() { return runtime_; }
  bool loaded() const { return open_; }
  WindowBackend& window();

  // Creates the window from the design (hidden) and raises the load event.
  void load();
  // Loads when needed and shows the window (centred).
  void show();
  // Loads when needed and shows the window modally; returns when it has closed. The backend window
  // lives on while its modal loop runs, even when the form has been loaded again meanwhile (from
  // a message box that the loop's own handlers left open).
  void showModal();
  // The close road: the close request (OnQueryUnload), then the windows opened after this one
  // (a modal window shown from it) and then this one are destroyed. Returns false when the close
  // was refused.
  bool close();

  // WindowEvents
  void onEvent(int id, EventKind kind) override;
  void onCloseRequest() override;
  void onSessionEnd() override;

 protected:
  virtual void OnLoad() {}
  virtual void OnQueryUnload(int16_t& cancel, int16_t reason) { (void)cancel; (void)reason; }
  // Runs the handler bound to (id, kind); unbound events do nothing.
  virtual void dispatch(int id, EventKind kind) = 0;

 private:
  friend class Timer;
  friend class Runtime;
  void registerTimer(Timer* timer) { timers_.push_back(timer); }
  void guarded(const std::function<void()>& handler);
  bool closeRoad(int16_t reason);  // without the error boundary

  Runtime& runtime_;
  const WindowDesign& design_;
  std::shared_ptr<WindowBackend> window_;  // shared with a modal loop of it still on the stack
  std::vector<Timer*> timers_;
  bool open_ = false;
};

// One row of a form's event table.
template <class F>
struct EventBinding {
  const char* control;
  EventKind kind;
  void (F::*handler)();
};

// Runs the handler of the first row whose control id and kind match.
template <class F, std::size_t N>
void DispatchBound(F& form, const EventBinding<F> (&table)[N], int id, EventKind kind) {
  for (const auto& row : table) {
    if (row.kind == kind && DesignId(form.design(), row.control) == id) {
      (form.*row.handler)();
      return;
    }
  }
}

}  // namespace zyl
