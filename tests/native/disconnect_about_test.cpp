// The disconnect request and its check, and the about window.
#include "test_support.h"

namespace zyl::testing {
namespace {

// A started tool with drive L: present and no connection begun, since ConnectOnStart=0. The
// settings file and the drive go into the fake before start(), which reads them.
struct Connected : Tool {
  Connected() {
    fake.addFile(kIni, Lines({"Server=host", "ConnectOnStart=0"}));
    fake.mountDrive(L'L');
    // ASSERT_TRUE cannot be used in a constructor, so a failed start is recorded and the test body
    // still runs.
    EXPECT_TRUE(start());
  }
};

TEST(Disconnect, AnEmptyLetterOnlyAsks) {
  Connected t;
  // -1 is the index of no selection, so the request has no letter to work on and must stop before
  // it writes the batch file or starts the check timer.
  t.main().control(kIdCboDrive).selected = -1;
  ASSERT_TRUE(t.run([&] { t.form->DisconnectDrive(); }));
  EXPECT_EQ(t.fake.messages, std::vector<std::wstring>{L"Please enter the drive letter."});
  EXPECT_EQ(t.logMessages().size(), 2u);
  EXPECT_FALSE(t.fake.fileBytes(kDisconnectBat));
  EXPECT_FALSE(t.main().timerRunning(kIdTmrDisconnectCheck));
}

TEST(Disconnect, RunsTheUnmappingCommandAndReportsAtTheTick) {
  // Both outcomes of one request: the drive is gone by the tick, or still there. A new tool for
  // each pass keeps log, timers and recorded starts apart.
  for (bool goes : {true, false}) {
    Connected t;
    const auto ini = t.fake.fileBytes(kIni);
    ASSERT_TRUE(t.click(kIdCmdDisconnect));
    EXPECT_EQ(t.logMessages().back(), L"Disconnecting drive L:");
    EXPECT_EQ(t.fake.fileBytes(kDisconnectBat), "@echo off\r\ncd /d \"%TEMP%\"\r\nnet use L: /delete /y\r\n");
    EXPECT_EQ(t.status(), L"Disconnecting");
    EXPECT_FALSE(t.connectEnabled());  // as the refresh left them
    EXPECT_TRUE(t.disconnectEnabled());
    // The fake records a started command but does not carry it out, so the test itself has to take
    // the drive away.
    if (goes) t.fake.unmountDrive(L'L');
    ASSERT_TRUE(t.advance(3000));
    EXPECT_FALSE(t.main().timerRunning(kIdTmrDisconnectCheck));
    EXPECT_EQ(t.status(), goes ? L"Disconnected" : L"Disconnect Failed");
    EXPECT_EQ(t.logMessages().back(), goes ? L"Drive disconnected" : L"Disconnect failed");
    EXPECT_EQ(t.connectEnabled(), goes);
    EXPECT_EQ(t.disconnectEnabled(), !goes);
    // Nothing saved, the autostart value untouched: only the shell was started.
    EXPECT_EQ(t.fake.fileBytes(kIni), ini);
    ASSERT_EQ(t.fake.starts.size(), 1u);
    EXPECT_EQ(t.fake.starts[0].commandLine, L"explorer.exe \"" + kDisconnectBat + L"\"");
  }
}

TEST(Disconnect, TwoClicksGiveTwoRunsButOneTick) {
  Connected t;
  ASSERT_TRUE(t.click(kIdCmdDisconnect));
  // The second click comes at 1000 while the check timer is already running. It does not restart
  // the countdown, so the tick still falls at 3000, which the next advance reaches.
  ASSERT_TRUE(t.advance(1000));
  ASSERT_TRUE(t.click(kIdCmdDisconnect));
  ASSERT_TRUE(t.advance(2000));
  EXPECT_EQ(t.fake.starts.size(), 2u);
  const auto log = t.logMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(), L"Disconnecting drive L:"), 2);
  EXPECT_EQ(t.logMessages().back(), L"Disconnect failed");
  ASSERT_TRUE(t.advance(10000));
  EXPECT_EQ(t.logMessages().back(), L"Disconnect failed");
  // Two lines that were there before the clicks, one for each click and one from the single tick.
  EXPECT_EQ(t.logMessages().size(), 5u);
}

TEST(Disconnect, TheTickTestsTheLetterSelectedThen) {
  Connected t;
  ASSERT_TRUE(t.click(kIdCmdDisconnect));
  // L: stays mounted and M: never was. The tick looks for M:, finds nothing and reports success,
  // although the request was for L:.
  t.main().pick(kIdCboDrive, L"M");
  ASSERT_TRUE(t.advance(3000));
  EXPECT_EQ(t.status(), L"Disconnected");
  EXPECT_EQ(t.logMessages().back(), L"Drive disconnected");
}

TEST(Disconnect, RunsBesideAConnectionCheckAndTheLaterHandlerDecides) {
  Connected t;
  t.type(kIdTxtUser, L"bob");
  t.type(kIdTxtPassword, L"pw");
  t.fake.unmountDrive(L'L');
  // Unmounting alone does not refresh the form. Selecting another letter and then L again makes it
  // look at the drive anew, which enables Connect for the click below.
  t.main().pick(kIdCboDrive, L"M");
  t.main().pick(kIdCboDrive, L"L");
  ASSERT_TRUE(t.click(kIdCmdConnect));  // at 0: check ticks at 3000, 6000 ...
  ASSERT_TRUE(t.advance(1000));
  t.fake.mountDrive(L'L');
  // Called directly, so the request does not depend on whether the Disconnect button is enabled.
  ASSERT_TRUE(t.run([&] { t.form->DisconnectDrive(); }));  // at 1000: its tick at 4000
  ASSERT_TRUE(t.advance(2000));
  EXPECT_EQ(t.logMessages().back(), L"Connected successfully");
  // At 3000 the connection check found L: and logged success. At 4000 the disconnect tick finds
  // the same drive still present and overwrites the status with a failure.
  ASSERT_TRUE(t.advance(1000));
  EXPECT_EQ(t.logMessages().back(), L"Disconnect failed");
  EXPECT_EQ(t.status(), L"Disconnect Failed");
}

TEST(About, OneModalWindowForTheWholeRunWhileTimersGoOn) {
  Tool t;
  t.fake.addFile(kIni, Lines({"Server=h", "User=u", "Password=sv", "ConnectOnStart=0"}));
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.click(kIdCmdConnect));
  // The click returns while the modal window is still open, so the test can go on acting on both
  // windows.
  ASSERT_TRUE(t.click(kIdCmdAbout));
  MyForm* about = t.form->frmAbout();
  ASSERT_NE(about, nullptr);
  fake::FakeWindow* window = t.fake.window("frmAbout");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->modal);
  EXPECT_EQ(window->text(kIdAboutLabel3), kAboutText);
  EXPECT_TRUE(t.main().disabled);
  // Clicks on the main window do nothing; the check still logs behind the about window.
  ASSERT_TRUE(t.click(kIdCmdExit));
  EXPECT_TRUE(t.form->loaded());
  ASSERT_TRUE(t.advance(3000));
  EXPECT_EQ(t.logMessages().back(), L"Connection check 1 - drive not found yet");

  ASSERT_TRUE(t.run([&] { window->click(kIdAboutCmdClose); }));
  EXPECT_EQ(t.fake.window("frmAbout"), nullptr);
  EXPECT_FALSE(t.main().disabled);

  ASSERT_TRUE(t.click(kIdCmdAbout));
  EXPECT_EQ(t.form->frmAbout(), about);  // the same object, its window built anew
  // Looked up again because the earlier window left the fake when it closed. This time the
  // window's own close box ends it instead of the button.
  window = t.fake.window("frmAbout");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(t.run([&] { window->pressClose(); }));
  EXPECT_EQ(t.fake.window("frmAbout"), nullptr);
  EXPECT_FALSE(t.main().disabled);
}

}  // namespace
}  // namespace zyl::testing
