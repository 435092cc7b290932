// Message boxes of the real program belong to its window in front (About while it is open, else
// the main window), also while another program is the active one, so that window takes no input
// until the box is closed. And a modal window closed from outside under a box, then opened again,
// leaves the program whole.
#include "app/about/about_design.h"
#include "tests/e2e/fixture.h"

namespace zyl::e2e {
namespace {

const std::wstring kAboutCaption = L"About ZYL Drive";
const std::wstring kCaption = L"ZYLShareLink";

class MessageBoxes : public EndToEnd {
 protected:
  // Starts without a settings file: 5 s later the delayed connect asks for the server. Opens About
  // first when asked (about_); then another program takes the foreground before the box comes.
  MessageBoxInfo StartAndWaitForTheDelayedBox(bool withAbout) {
    App& app = Start();
    about_ = nullptr;
    if (withAbout) {
      app.click(kIdCmdAbout);
      about_ = app.waitForWindow(kAboutCaption, 4s);
      EXPECT_NE(about_, nullptr) << "About did not open";
    }
    AnotherProgramTakesTheForeground(app);
    MessageBoxInfo box = app.waitForMessageBox(kCaption, 15s);
    EXPECT_EQ(box.text, L"Please enter the server.");
    return box;
  }

  void AnotherProgramTakesTheForeground(App& app) {
    other_ = std::make_unique<ForeignWindow>();
    EXPECT_TRUE(WaitUntil([&] { return other_->bringToFront() && app.activeWindow() == nullptr; }, 5s))
        << "another program's window could not take the foreground from the tool";
  }

  // Opens About and closes it with its Close button; false when either did not happen.
  bool OpenAndCloseAbout(App& app) {
    app.click(kIdCmdAbout);
    about_ = app.waitForWindow(kAboutCaption, 15s);
    if (about_ == nullptr) return false;
    PostMessageW(GetDlgItem(about_, kIdAboutCmdClose), BM_CLICK, 0, 0);
    return WaitUntil([&] { return !IsWindow(about_) && Enabled(app.mainWindow()); }, 10s);
  }

  std::unique_ptr<ForeignWindow> other_;
  HWND about_ = nullptr;

  static bool Enabled(HWND window) { return IsWindowEnabled(window) != FALSE; }
};

TEST_F(MessageBoxes, BelongToTheToolsWindowInFrontWhileAnotherProgramIsActive) {
  for (bool withAbout : {false, true}) {
    SCOPED_TRACE(withAbout ? "About open" : "main window alone");
    const MessageBoxInfo box = StartAndWaitForTheDelayedBox(withAbout);
    ASSERT_NE(box.window, nullptr);
    App& app = *app_;
    HWND about = about_;
    HWND front = withAbout ? about : app.mainWindow();
    EXPECT_EQ(GetWindow(box.window, GW_OWNER), front);
    EXPECT_FALSE(Enabled(app.mainWindow())) << "the main window takes input behind the box";
    if (withAbout) {
      EXPECT_FALSE(Enabled(about)) << "About takes input behind the box";
    }

    app.pressOk(box);
    EXPECT_TRUE(WaitUntil([&] { return Enabled(front); }, 5s)) << "the box's window stays disabled";
    if (withAbout) {
      EXPECT_FALSE(Enabled(app.mainWindow())) << "the main window takes input behind About";
      PostMessageW(GetDlgItem(about, kIdAboutCmdClose), BM_CLICK, 0, 0);
      EXPECT_TRUE(WaitUntil([&] { return Enabled(app.mainWindow()); }, 5s));
    }
    EXPECT_TRUE(app.running());
    app_.reset();
  }
}

TEST_F(MessageBoxes, AboutClosedFromOutsideUnderABoxAndOpenedAgainLeavesTheProgramWhole) {
  const MessageBoxInfo first = StartAndWaitForTheDelayedBox(true);
  ASSERT_NE(first.window, nullptr);
  App& app = *app_;

  // Another program closes About while the box waits (a task list's "End task").
  PostMessageW(about_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about_); }, 10s)) << "About did not close";
  ASSERT_TRUE(WaitUntil([&] { return Enabled(app.mainWindow()); }, 5s)) << "the main window stays disabled";

  ASSERT_TRUE(OpenAndCloseAbout(app)) << "About again, closed again";

  // A connect whose batch file carries the password, then Save and its box.
  TypeValues(app, L"wrong");
  app.setChecked(kIdChkStartWithWindows, false);
  app.click(kIdCmdConnect);
  ASSERT_TRUE(app.waitForStatus(L"Connecting...", 15s)) << Utf8(app.status());
  EXPECT_TRUE(Exists(ConnectBatchFile()));
  app.click(kIdCmdSave);
  const MessageBoxInfo saved = app.waitForMessageBox(kCaption, 15s, L"Settings saved");
  ASSERT_NE(saved.window, nullptr) << "no \"Settings saved\"";
  app.pressOk(saved);
  // Whatever is left of the first box is answered too.
  if (IsWindow(first.window)) app.pressOk(first);

  // The program still answers and takes input, and ends cleanly.
  EXPECT_TRUE(app.running()) << "the program ended with exit code " << app.exitCode();
  ASSERT_TRUE(WaitUntil([&] { return Enabled(app.mainWindow()); }, 5s));
  ASSERT_TRUE(OpenAndCloseAbout(app)) << "the program takes no input";
  app.click(kIdCmdExit);
  EXPECT_TRUE(app.waitForExit(10s));
  EXPECT_EQ(app.exitCode(), 0u);
  EXPECT_FALSE(Exists(ConnectBatchFile())) << "the password stays behind in %TEMP%";
}

TEST_F(MessageBoxes, AnotherProgramsCloseOfTheMainWindowUnderABoxOverAboutEndsTheProgram) {
  const MessageBoxInfo box = StartAndWaitForTheDelayedBox(true);
  ASSERT_NE(box.window, nullptr);
  App& app = *app_;
  PostMessageW(app.mainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(app.waitForExit(10s)) << "the program goes on without its window";
  EXPECT_EQ(app.exitCode(), 0u);
}

TEST_F(MessageBoxes, TheErrorReportOverAboutBelongsToAboutAndItsOkEndsTheProgram) {
  // The delayed connect fails to write its batch file into a temporary folder that is not there.
  WriteSettings({"[Settings]", "Server=h", "User=u", "Password=sz", "StartWithWindows=0", "ConnectOnStart=1"});
  const std::wstring missing = TestRoot() + L"\\no-such-temp";
  RemoveTree(missing);
  app_ = std::make_unique<App>(folder_, StartOptions{{{L"TEMP", missing}}, {}});
  App& app = *app_;
  ASSERT_NE(app.mainWindow(), nullptr);
  app.click(kIdCmdAbout);
  HWND about = app.waitForWindow(kAboutCaption, 4s);
  ASSERT_NE(about, nullptr);
  AnotherProgramTakesTheForeground(app);
  const MessageBoxInfo report = app.waitForMessageBox(L"shutdown", 15s);
  ASSERT_NE(report.window, nullptr) << "no error report";
  EXPECT_EQ(GetWindow(report.window, GW_OWNER), about);
  EXPECT_FALSE(Enabled(about));
  EXPECT_FALSE(Enabled(app.mainWindow()));
  app.pressOk(report);
  EXPECT_TRUE(app.waitForExit(10s)) << "the program goes on after the report";
}

}  // namespace
}  // namespace zyl::e2e
