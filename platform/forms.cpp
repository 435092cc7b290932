#include "platform/forms.h"

#include <algorithm>
#include <exception>
#include <new>

namespace zyl {

// ---- Runtime ----

void Runtime::formOpened(Form* form) {
  if (std::find(open_.begin(), open_.end(), form) == open_.end()) open_.push_back(form);
}

void Runtime::formClosed(Form* form) {
  open_.erase(std::remove(open_.begin(), open_.end(), form), open_.end());
  if (open_.empty()) backend_.endLoop();
}

void Runtime::fatal(const RuntimeError& error) {
  if (!reporting_) {
    reporting_ = true;
    backend_.errorBox(StandardReportText(error), frontWindow());
    // Newest first, so a modal window goes before the window beneath it.
    while (!open_.empty()) {
      Form* form = open_.back();
      try {
        form->closeRoad(kCloseByCode);
      } catch (...) {
        // The report has been shown once; whatever fails while closing is not reported again.
      }
      if (!open_.empty() && open_.back() == form) formClosed(form);
    }
  }
  backend_.endProgram();
  std::terminate();  // endProgram does not return
}

void Runtime::endSession() {
  if (!open_.empty()) open_.front()->closeRoad(kCloseBySessionEnd);
}

WindowBackend* Runtime::frontWindow() const { return open_.empty() ? nullptr : &open_.back()->window(); }

// The forms opened after this one, newest first.
std::vector<Form*> Runtime::openedAfter(const Form* form) const {
  const auto at = std::find(open_.begin(), open_.end(), form);
  if (at == open_.end()) return {};
  return std::vector<Form*>(open_.rbegin(), std::make_reverse_iterator(at + 1));
}

// ---- Controls ----

Control::Control(Form& form, const char* name) : form_(form), id_(DesignId(form.design(), name)) {}
// Fetched on each call, because every load() puts a new backend object in place.
WindowBackend& Control::window() const { return form_.window(); }

std::wstring TextBox::text() const { return window().text(id_); }
void TextBox::setText(std::wstring_view text) { window().setText(id_, text); }
std::size_t TextBox::length() const { return window().textLength(id_); }
void TextBox::append(std::wstring_view text) { window().appendText(id_, text); }
void TextBox::setCaret(std::size_t position) { window().setCaret(id_, position); }

std::wstring Label::caption() const { return window().text(id_); }
void Label::setCaption(std::wstring_view caption) { window().setText(id_, caption); }

bool CommandButton::enabled() const { return window().enabled(id_); }
void CommandButton::setEnabled(bool enabled) { window().setEnabled(id_, enabled); }
std::wstring CommandButton::caption() const { return window().text(id_); }

int32_t CheckBox::value() const { return window().checkState(id_); }
void CheckBox::setValue(int32_t value) {
  if (value < 0 || value > 2) RaiseInvalidPropertyValue();
  window().setCheckState(id_, value);
}

std::wstring ComboBox::text() const { return window().text(id_); }
void ComboBox::clear() { window().listClear(id_); }
void ComboBox::addItem(std::wstring_view item) { window().listAdd(id_, item); }
int ComboBox::count() const { return window().listCount(id_); }
std::wstring ComboBox::item(int index) const { return window().listItem(id_, index); }

void ComboBox::setText(std::wstring_view text) {
  const int index = window().listFind(id_, text);
  // Text not in the list leaves the selection alone without an error. Setting the current entry
  // raises no event, so a handler that repeats the same choice does not recurse.
  if (index < 0 || index == window().listSelected(id_)) return;
  window().listSelect(id_, index);
  // The platform raises nothing for a programmatic selection; the handler runs nested, as for
  // a user's choice.
  form_.onEvent(id_, EventKind::SelectionChange);
}

Timer::Timer(Form& form, const char* name) : form_(form), id_(DesignId(form.design(), name)), interval_(0) {
  for (const auto& t : form.design().timers) {
    if (t.id == id_) {
      interval_ = t.intervalMs;
      enabled_ = t.enabled;
    }
  }
  form.registerTimer(this);
}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;  // an enabled timer's countdown goes on unchanged
  enabled_ = enabled;
  // Before loading only the flag changes; load() then starts the timers it finds enabled.
  if (!form_.loaded()) return;
  if (enabled)
    form_.window().timerStart(id_, interval_);
  else
    form_.window().timerStop(id_);
}

// ---- Form ----

Form::Form(Runtime& runtime, const WindowDesign& design) : runtime_(runtime), design_(design) {}

Form::~Form() {
  // A form still open here goes without OnQueryUnload, so nothing can cancel it.
  if (open_) {
    runtime_.formClosed(this);
    window_->destroy();
  }
}

WindowBackend& Form::window() { return *window_; }

void Form::guarded(const std::function<void()>& handler) {
  // The specific types must come before std::exception, which would catch them too. Anything not
  // derived from it passes through.
  try {
    handler();
  } catch (const RuntimeError& error) {
    runtime_.fatal(error);
  } catch (const std::bad_alloc&) {
    runtime_.fatal(RuntimeError(7, L"Out of memory"));
  } catch (const std::exception&) {
    runtime_.fatal(RuntimeError(kErrFail, L"Unspecified error"));
  }
}

void Form::load() {
  if (open_) return;
  guarded([this] {
    window_ = runtime_.backend().createWindow(design_, *this);
    // The form is marked open and listed before OnLoad runs, so if OnLoad fails, fatal() finds the
    // form and closes it.
    open_ = true;
    runtime_.formOpened(this);
    for (Timer* t : timers_)
      if (t->enabled_) window_->timerStart(t->id_, t->interval_);
    OnLoad();
  });
}

void Form::show() {
  load();
  // OnLoad may already have closed the form, and then there is nothing to show.
  if (open_) window_->show();
}

void Form::showModal() {
  load();
  if (!open_) return;
  // Kept here, not only in window_: a handler inside the loop can close this form and load it
  // anew, which replaces window_ while this loop is still on the stack.
  const std::shared_ptr<WindowBackend> window = window_;
  window->showModal();
}

bool Form::close() { return closeRoad(kCloseByCode); }

bool Form::closeRoad(int16_t reason) {
  if (!open_) return true;
  int16_t cancel = 0;
  OnQueryUnload(cancel, reason);
  if (cancel != 0) return false;
  // A modal window shown from this one goes with it: left open, it would keep the program
  // running with its owner gone.
  for (Form* above : runtime_.openedAfter(this)) above->closeRoad(reason);
  for (Timer* t : timers_) {
    if (t->enabled_) window_->timerStop(t->id_);
    t->enabled_ = false;
  }
  open_ = false;
  runtime_.formClosed(this);
  // The backend object stays until the next load: a modal wait for it may still be on the stack.
  window_->destroy();
  return true;
}

void Form::onEvent(int id, EventKind kind) {
  if (!open_) return;
  if (kind == EventKind::Tick) {
    for (Timer* t : timers_) {
      if (t->id_ != id) continue;
      if (!t->enabled_ || t->running_) return;  // stopped, or its handler still runs: dropped
      t->running_ = true;
      // The destructor clears the flag even when an exception leaves guarded(); otherwise every
      // later tick of this timer would be dropped.
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{t->running_};
      guarded([&] { dispatch(id, kind); });
      return;
    }
    return;
  }
  guarded([&] { dispatch(id, kind); });
}

void Form::onCloseRequest() {
  guarded([this] { closeRoad(kCloseByControlMenu); });
}

void Form::onSessionEnd() {
  guarded([this] { runtime_.endSession(); });
}

}  // namespace zyl
