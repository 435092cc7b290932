// Closing the real program from outside while a connection check runs: the end of the Windows
// session and another program's close request. Either way the close road runs, the connect
// batch file (it carries the password) goes, and the program ends.
#include "tests/e2e/fixture.h"

namespace zyl::e2e {
namespace {

const std::wstring kAboutCaption = L"About ZYL Drive";

// What stands open over the main window when the close comes.
enum class Open { Nothing, About, MessageBox };

class Closing : public EndToEnd {
 protected:
  // Starts a connect whose drive never shows up (the provider refuses the password), so the
  // check runs for 15 s with its batch file in %TEMP%.
  App& StartChecking() {
    WriteSettings({"[Settings]", "StartWithWindows=0", "ConnectOnStart=0"});
    App& app = Start();
    TypeValues(app, L"wrong");
    app.click(kIdCmdConnect);
    EXPECT_TRUE(app.waitForLog(L"Connection check 1 - drive not found yet", 15s)) << Utf8(app.log());
    EXPECT_TRUE(Exists(ConnectBatchFile()));
    return app;
  }

  // Opens what the case puts over the main window; false when it did not open.
  bool OpenOver(App& app, Open open) {
    switch (open) {
      case Open::Nothing:
        return true;
      case Open::About:
        app.click(kIdCmdAbout);
        return app.waitForWindow(kAboutCaption, 15s) != nullptr;
      case Open::MessageBox:
        app.click(kIdCmdSave);
        return app.waitForMessageBox(L"ZYLShareLink", 15s).window != nullptr;
    }
    return false;
  }

  // Sends a message to the main window as the system does, and waits for its answer.
  static LRESULT Send(App& app, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutW(app.mainWindow(), message, wParam, lParam, SMTO_ABORTIFHUNG, 10000, &result))
        << "no answer to message " << message;
    return static_cast<LRESULT>(result);
  }
};

TEST_F(Closing, TheSessionsEndRunsTheCloseRoadBeforeItsMessageReturns) {
  for (Open open : {Open::Nothing, Open::About, Open::MessageBox}) {
    SCOPED_TRACE(static_cast<int>(open));
    App& app = StartChecking();
    ASSERT_TRUE(OpenOver(app, open));
    const std::string settings = ReadBytes(SettingsFile());

    // An end that is cancelled changes nothing.
    EXPECT_EQ(Send(app, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    Send(app, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(Exists(ConnectBatchFile()));
    EXPECT_TRUE(app.running());

    EXPECT_EQ(Send(app, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    Send(app, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    // The system may end the process now: the batch file must be gone already.
    EXPECT_FALSE(Exists(ConnectBatchFile())) << "the password stays behind in %TEMP%";
    EXPECT_TRUE(app.waitForExit(10s)) << "the program goes on without its window";
    EXPECT_EQ(app.exitCode(), 0u);
    EXPECT_EQ(ReadBytes(SettingsFile()), settings) << "a close saves nothing";
    app_.reset();
  }
}

TEST_F(Closing, AnotherProgramsCloseBehindTheAboutWindowEndsTheProgram) {
  App& app = StartChecking();
  ASSERT_TRUE(OpenOver(app, Open::About));
  // As a task list's "End task" does: a WM_CLOSE to the main window, which About disables.
  PostMessageW(app.mainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(app.waitForExit(10s)) << "the program goes on without its window";
  EXPECT_EQ(app.exitCode(), 0u);
  EXPECT_FALSE(Exists(ConnectBatchFile()));
}

}  // namespace
}  // namespace zyl::e2e
