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
  // first when asked; then another program takes the foreground before the box comes.
  MessageBoxInfo StartAndWaitForTheDelayedBox(bool withAbout, ForeignWindow& other, HWND* about) {
    App& app = Start();
    *about = nullptr;
    if (withAbout) {
      app.click(kIdCmdAbout);
      *about = app.waitForWindow(kAboutCaption, 4s);
      EXPECT_NE(*about, nullptr) << "About did not open";
    }
    EXPECT_TRUE(other.bringToFront()) << "another program's window could not take the foreground";
    EXPECT_EQ(app.activeWindow(), nullptr) << "the tool is still the active program";
    MessageBoxInfo box = app.waitForMessageBox(kCaption, 15s);
    EXPECT_EQ(box.text, L"Please enter the server.");
    return box;
  }

  static bool Enabled(HWND window) { return IsWindowEnabled(window) != FALSE; }
};

TEST_F(MessageBoxes, BelongToTheToolsWindowInFrontWhileAnotherProgramIsActive) {
  for (bool withAbout : {false, true}) {
    SCOPED_TRACE(withAbout ? "About open" : "main window alone");
    ForeignWindow other;
    HWND about = nullptr;
    const MessageBoxInfo box = StartAndWaitForTheDelayedBox(withAbout, other, &about);
    ASSERT_NE(box.window, nullptr);
    App& app = *app_;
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
  ForeignWindow other;
  HWND about = nullptr;
  const MessageBoxInfo first = StartAndWaitForTheDelayedBox(true, other, &about);
  ASSERT_NE(first.window, nullptr);
  App& app = *app_;

  // Another program closes About while the box waits (a task list's "End task").
  PostMessageW(about, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about); }, 10s)) << "About did not close";
  ASSERT_TRUE(WaitUntil([&] { return Enabled(app.mainWindow()); }, 5s)) << "the main window stays disabled";

  // About again, closed again.
  app.click(kIdCmdAbout);
  about = app.waitForWindow(kAboutCaption, 15s);
  ASSERT_NE(about, nullptr) << "About did not open again";
  PostMessageW(GetDlgItem(about, kIdAboutCmdClose), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about) && Enabled(app.mainWindow()); }, 10s));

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
  app.click(kIdCmdAbout);
  about = app.waitForWindow(kAboutCaption, 15s);
  ASSERT_NE(about, nullptr) << "the program takes no input";
  PostMessageW(GetDlgItem(about, kIdAboutCmdClose), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about) && Enabled(app.mainWindow()); }, 10s));
  app.click(kIdCmdExit);
  EXPECT_TRUE(app.waitForExit(10s));
  EXPECT_EQ(app.exitCode(), 0u);
  EXPECT_FALSE(Exists(ConnectBatchFile())) << "the password stays behind in %TEMP%";
}

TEST_F(MessageBoxes, AnotherProgramsCloseOfTheMainWindowUnderABoxOverAboutEndsTheProgram) {
  ForeignWindow other;
  HWND about = nullptr;
  const MessageBoxInfo box = StartAndWaitForTheDelayedBox(true, other, &about);
  ASSERT_NE(box.window, nullptr);
  App& app = *app_;
  PostMessageW(app.mainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(app.waitForExit(10s)) << "the program goes on without its window";
  EXPECT_EQ(app.exitCode(), 0u);
}

}  // namespace
}  // namespace zyl::e2e
