// Starting the real program: what the window shows for the settings file and drives it finds.
#include "tests/e2e/fixture.h"

namespace zyl::e2e {
namespace {

using Messages = std::vector<std::wstring>;

class Startup : public EndToEnd {};

TEST_F(Startup, FirstStartWithoutSettingsFileConnectsAfterFiveSeconds) {
  // No settings file is written first, so the drive letter and the connect on start seen below are
  // the program's defaults.
  App& app = Start();
  // The whole log is compared, so this has to run before the five seconds are over and "Starting
  // connection..." is added.
  EXPECT_EQ(app.logMessages(), (Messages{L"ZYL Share Link app started", L"Connect on start is enabled",
                                         L"Waiting 5 seconds before connecting..."}));
  EXPECT_EQ(app.status(), L"Disconnected");
  EXPECT_EQ(app.text(kIdCboDrive), L"L");
  EXPECT_TRUE(app.enabled(kIdCmdConnect));
  EXPECT_FALSE(app.enabled(kIdCmdDisconnect));

  // The delayed connect stops at the first empty value.
  const MessageBoxInfo box = app.waitForMessageBox(L"ZYLShareLink", 15s);
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, L"Please enter the server.");
  app.pressOk(box);
  EXPECT_EQ(app.logMessages().back(), L"Starting connection...");
  // The missing server is reported before any command is written, so no batch file may be left
  // behind.
  EXPECT_FALSE(Exists(ConnectBatchFile()));
  EXPECT_FALSE(Exists(SettingsFile())) << "a start saves nothing";
}

TEST_F(Startup, SettingsFileSelectsFreeLetterAndExitEndsTheProgram) {
  // M differs from the default L, so the letter shown must come from the file.
  WriteSettings({"[Settings]", "Drive=M", "ConnectOnStart=0"});
  App& app = Start();
  EXPECT_EQ(app.text(kIdCboDrive), L"M");
  EXPECT_EQ(app.logMessages(), (Messages{L"ZYL Share Link app started", L"Connect on start is not enabled"}));
  EXPECT_EQ(app.status(), L"Disconnected");

  app.click(kIdCmdExit);
  EXPECT_TRUE(app.waitForExit(10s));
}

TEST_F(Startup, DrivePresentAtStartShowsConnectedUntilAnotherLetterIsPicked) {
  // The share has to exist before the program starts, because the status is checked with no letter
  // picked yet.
  CreateShare(L'L');
  WriteSettings({"[Settings]", "Drive=L", "ConnectOnStart=0"});
  App& app = Start();
  EXPECT_EQ(app.status(), L"Connected - drive L: is available");
  EXPECT_FALSE(app.enabled(kIdCmdConnect));
  EXPECT_TRUE(app.enabled(kIdCmdDisconnect));

  // The share for L stays in place throughout: the status follows the picked letter, so M reads as
  // disconnected and going back to L as connected.
  ASSERT_TRUE(app.pick(kIdCboDrive, L"M"));
  EXPECT_TRUE(app.waitForStatus(L"Disconnected", 5s)) << Utf8(app.status());
  EXPECT_TRUE(app.enabled(kIdCmdConnect));
  EXPECT_FALSE(app.enabled(kIdCmdDisconnect));
  ASSERT_TRUE(app.pick(kIdCboDrive, L"L"));
  EXPECT_TRUE(app.waitForStatus(L"Connected - drive L: is available", 5s)) << Utf8(app.status());
}

TEST_F(Startup, FlagThatIsNoNumberEndsTheProgramWithTheErrorReport) {
  WriteSettings({"[Settings]", "ConnectOnStart=abc"});
  // This run ends in an error report, so the App is built directly and the test waits for the
  // report's box.
  App app(folder_);
  const MessageBoxInfo box = app.waitForMessageBox(L"shutdown", 15s);
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, L"Run-time error '13'\r\n\r\nType mismatch");
  // The program is expected to exit once the report is closed, so OK comes before the wait.
  app.pressOk(box);
  EXPECT_TRUE(app.waitForExit(10s));
}

}  // namespace
}  // namespace zyl::e2e
