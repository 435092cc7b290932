// The forms runtime's shared rules: timers, the drop-down list's text, check box states and the
// standard error report.
#include "test_support.h"
#include "tests/common/list_find_cases.h"

namespace zyl::testing {
namespace {

// A tiny window whose handlers a test can script.
const ControlDesign kControls[] = {
    {ControlKind::DropDownList, "cboList", 10, 1, 0, 0, 40, 20, 8.25},
    {ControlKind::CheckBox, "chkBox", 11, 2, 0, 30, 40, 20, 8.25},
    {ControlKind::CommandButton, "cmdGo", 12, 3, 0, 60, 40, 20, 8.25, L"Go"},
};
const TimerDesign kTimers[] = {{"tmrOne", 20, 1000, false}};
const WindowDesign kDesign{"frmProbe", L"Probe", 100, 100, BorderStyle::Sizable, true, false, 0,
                           L"Segoe UI", 8.25, kControls, kTimers};
const WindowDesign kModalDesign{"frmModal", L"Modal", 100, 100, BorderStyle::FixedDialog, false, false, 0,
                                L"Segoe UI", 8.25, kControls, kTimers};

class Probe final : public Form {
 public:
  using Form::Form;
  ComboBox cboList{*this, "cboList"};
  CheckBox chkBox{*this, "chkBox"};
  Timer tmrOne{*this, "tmrOne"};
  std::function<void()> onTick, onClick;
  int selections = 0;
  std::vector<int16_t> closeReasons;
  std::vector<uint64_t> ticks;
  fake::FakePlatform* fake = nullptr;

 protected:
  void OnQueryUnload(int16_t& cancel, int16_t reason) override {
    cancel = 0;
    closeReasons.push_back(reason);
  }
  void dispatch(int id, EventKind kind) override {
    if (id == tmrOne.id() && kind == EventKind::Tick) {
      ticks.push_back(fake->nowMs);
      if (onTick) onTick();
    } else if (id == cboList.id() && kind == EventKind::SelectionChange) {
      ++selections;
    } else if (id == 12 && kind == EventKind::Click && onClick) {
      onClick();
    }
  }
};

// The order of the members matters: the runtime refers to the fake and the form to the runtime, so
// each is built after what it uses and destroyed before it.
struct ProbeTool {
  fake::FakePlatform fake;
  Runtime runtime{fake};
  Probe form{runtime, kDesign};
  ProbeTool() {
    form.fake = &fake;
    form.show();
  }
  // Only for use while the window is open; the lookup's result is dereferenced unchecked.
  fake::FakeWindow& window() { return *fake.window("frmProbe"); }
};

TEST(Timers, EnablingAnEnabledTimerDoesNotRestartItsCountdown) {
  ProbeTool p;
  p.form.tmrOne.setEnabled(true);
  p.fake.advance(600);
  // At 600 the timer is already running. A restart would move the first tick to 1600, but it comes
  // at 1000.
  p.form.tmrOne.setEnabled(true);
  p.fake.advance(400);
  EXPECT_EQ(p.form.ticks, std::vector<uint64_t>{1000});
  p.form.tmrOne.setEnabled(false);
  p.fake.advance(5000);
  EXPECT_EQ(p.form.ticks.size(), 1u);
  // The clock stands at 6000 here, so the next tick is due at 7000.
  p.form.tmrOne.setEnabled(true);  // enabled again: first tick one interval later
  p.fake.advance(1000);
  EXPECT_EQ(p.form.ticks, (std::vector<uint64_t>{1000, 7000}));
}

TEST(Timers, ATickDueWhileItsOwnHandlerRunsIsDroppedAndTicksGoOnBehindAMessageBox) {
  ProbeTool p;
  int depth = 0;
  p.form.onTick = [&] {
    ++depth;
    // Only the first tick opens a box; a second box at 4000 would advance the clock again.
    if (p.form.ticks.size() == 1) p.runtime.messageBox(L"wait");  // the user takes 2.5 s to answer
    --depth;
  };
  // Lets time pass while the box is open: it appears at 1000 and closes at 3500. The next tick
  // keeps to the timer's rhythm and comes at 4000, not one interval after the answer.
  p.fake.onMessageBox = [&](const std::wstring&) { p.fake.advance(2500); };
  p.form.tmrOne.setEnabled(true);
  p.fake.advance(1000);
  EXPECT_EQ(p.form.ticks, std::vector<uint64_t>{1000});  // 2000 and 3000 fell due inside: dropped
  p.fake.advance(1000);
  EXPECT_EQ(p.form.ticks, (std::vector<uint64_t>{1000, 4000}));

  // Another timer's handler, or a click, still runs while a box is open.
  ProbeTool q;
  q.form.onClick = [&] { q.runtime.messageBox(L"wait"); };
  q.fake.onMessageBox = [&](const std::wstring&) { q.fake.advance(2000); };
  q.form.tmrOne.setEnabled(true);
  // The tick handler is not running here, only the click's, so both ticks that fall due behind the
  // box are delivered.
  q.window().click(12);
  EXPECT_EQ(q.form.ticks, (std::vector<uint64_t>{1000, 2000}));
}

TEST(Closing, TheCloseRequestIsToldWhyAndTakesAModalWindowAlong) {
  const struct {
    const char* how;
    void (*close)(ProbeTool&);
    int16_t reason;
  } cases[] = {
      {"another program's WM_CLOSE", [](ProbeTool& p) { p.window().requestClose(); }, kCloseByControlMenu},
      {"the program's code", [](ProbeTool& p) { p.form.close(); }, kCloseByCode},
      {"the session's end", [](ProbeTool& p) { p.window().endSession(); }, kCloseBySessionEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ProbeTool p;
    Probe modal{p.runtime, kDesign};
    modal.showModal();  // the fake's modal show returns at once, leaving the window open
    ASSERT_TRUE(p.window().disabled);
    p.form.tmrOne.setEnabled(true);
    c.close(p);
    EXPECT_EQ(p.form.closeReasons, std::vector<int16_t>{c.reason});
    EXPECT_EQ(modal.closeReasons, std::vector<int16_t>{c.reason});
    EXPECT_FALSE(modal.loaded());
    EXPECT_FALSE(p.form.loaded());
    EXPECT_TRUE(p.fake.windows.empty());
    EXPECT_TRUE(p.fake.loopEnded);
    p.fake.advance(5000);
    EXPECT_TRUE(p.form.ticks.empty());
  }
}

TEST(ModalShow, AFormShownAgainWhileItsEarlierLoopWaitsBelowABoxLeavesThatLoopItsWindow) {
  ProbeTool p;
  Probe modal{p.runtime, kModalDesign};
  modal.fake = &p.fake;
  int showings = 0;
  p.fake.whileModal = [&](fake::FakeWindow& window) {
    if (++showings > 1) {
      window.pressClose();  // the second showing is closed at once
      return;
    }
    // A handler of the first showing waits for a box that belongs to no window, so it stays open
    // when the modal window goes: closed from outside, then shown anew from inside the box.
    p.fake.onMessageBox = [&](const std::wstring&) {
      window.requestClose();
      modal.showModal();
    };
    p.fake.messageBox(L"wait", nullptr);
  };
  modal.showModal();
  // Both loops returned, the first one last, its window object still there to read.
  EXPECT_EQ(p.fake.modalLoopsEnded, (std::vector<std::string>{"frmModal", "frmModal"}));
  EXPECT_EQ(modal.closeReasons, (std::vector<int16_t>{kCloseByControlMenu, kCloseByControlMenu}));
  EXPECT_FALSE(modal.loaded());
  ASSERT_EQ(p.fake.windows.size(), 1u);
  EXPECT_FALSE(p.window().disabled);
  int clicks = 0;
  p.form.onClick = [&] { ++clicks; };
  p.window().click(12);
  EXPECT_EQ(clicks, 1);
}

TEST(MessageBoxes, BelongToTheFormInFrontWhichTakesNoInputUntilTheyClose) {
  ProbeTool p;
  Probe modal{p.runtime, kModalDesign};
  int clicks = 0;
  p.form.onClick = [&] { ++clicks; };
  p.fake.onMessageBox = [&](const std::wstring&) {
    p.window().click(12);
    if (modal.loaded()) p.fake.window("frmModal")->pressClose();
  };
  p.runtime.messageBox(L"main");
  EXPECT_FALSE(p.window().disabled);  // enabled again once the box has closed
  modal.showModal();
  p.runtime.messageBox(L"modal");
  EXPECT_TRUE(modal.loaded());  // its close box took no click while the box was open
  EXPECT_TRUE(p.window().disabled);
  EXPECT_EQ(p.fake.boxOwners, (std::vector<std::string>{"frmProbe", "frmModal"}));
  EXPECT_EQ(clicks, 0);
  // The standard error report too; a form not shown yet owns no box.
  Probe hidden{p.runtime, kDesign};
  hidden.load();
  EXPECT_THROW(p.runtime.fatal(RuntimeError(13, L"Type mismatch")), fake::ProgramEnded);
  EXPECT_EQ(p.fake.boxOwners.back(), "");
}

TEST(DropDownList, SetTextSelectsTheFirstWholeMatchIgnoringCaseAndRaisesOnlyOnChange) {
  ProbeTool p;
  for (const wchar_t* item : {L"D", L"L", L"M", L"l"}) p.form.cboList.addItem(item);
  EXPECT_EQ(p.form.cboList.text(), L"");
  struct Step {
    std::wstring text, selected;
    int selections;
  } steps[] = {
      {L"l", L"L", 1},  // the first match, not the later equal-case one
      {L"L", L"L", 1},  // already selected: no event
      {L"L:", L"L", 1}, {L" M", L"L", 1}, {L"", L"L", 1}, {L"Q", L"L", 1},  // no match: nothing
      {L"m", L"M", 2},
  };
  // The steps build on each other: the selection carries over and the counter is a running total,
  // so their order must not change.
  for (const auto& s : steps) {
    p.form.cboList.setText(s.text);
    EXPECT_EQ(p.form.cboList.text(), s.selected) << s.text.c_str();
    EXPECT_EQ(p.form.selections, s.selections) << s.text.c_str();
  }
  // Clearing drops the selection but raises no event, hence the count stays at 2.
  p.form.cboList.clear();
  EXPECT_EQ(p.form.cboList.text(), L"");
  EXPECT_EQ(p.form.cboList.count(), 0);
  EXPECT_EQ(p.form.selections, 2);
}

TEST(DropDownList, TheFakeSearchesLikeTheRealControl) {
  ProbeTool p;
  for (const wchar_t* item : cases::kListEntries) p.form.cboList.addItem(item);
  // The search is run with an entry selected, as the shared cases assume. The other tests of the
  // list trust the fake to find entries as these cases say.
  p.window().listSelect(p.form.cboList.id(), cases::kListSelected);
  for (const auto& c : cases::kListFind)
    EXPECT_EQ(p.window().listFind(p.form.cboList.id(), c.text), c.index) << c.text;
}

TEST(CheckBox, TakesTheThreeStatesAndRefusesOthers) {
  ProbeTool p;
  for (int v : {0, 1, 2}) {
    p.form.chkBox.setValue(v);
    EXPECT_EQ(p.form.chkBox.value(), v);
  }
  for (int v : {-1, 3, 1000}) {
    try {
      p.form.chkBox.setValue(v);
      // Reached only if setValue() returned instead of throwing.
      ADD_FAILURE() << v;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 380);
      EXPECT_EQ(e.text(), L"Invalid property value");
    }
  }
}

TEST(ErrorReport, IsShownOnceThenEveryWindowClosesAndTheProgramEnds) {
  ProbeTool p;
  p.form.onClick = [] { RaiseTypeMismatch(); };
  EXPECT_THROW(p.window().click(12), fake::ProgramEnded);
  EXPECT_EQ(p.fake.errorReports, std::vector<std::wstring>{L"Run-time error '13'\r\n\r\nType mismatch"});
  EXPECT_TRUE(p.fake.windows.empty());
  EXPECT_TRUE(p.fake.ended);
  EXPECT_EQ(StandardReportText(RuntimeError(kErrFail, L"Unspecified error")),
            L"Run-time error '-2147467259'\r\n\r\nUnspecified error");
}

}  // namespace
}  // namespace zyl::testing
