// Start-up, log lines, status refresh, drive list and closing of the main window.
#include "drive/drive.h"
#include "test_support.h"

namespace zyl::testing {
namespace {

// The tests run the real main form on a fake platform and compare what the user would see: log
// lines, status text, button states and message boxes. Files, drives and the clock are set on the
// fake before `start()`, since start-up already reads and logs them. After that, time moves
// through `advance()`, so a delay is checked to the millisecond without waiting. `DriveIsPresent`
// is also called directly, with no window started.
TEST(Startup, WithoutSettingsFileBothOptionsAreTickedAndTheDelayedConnectIsArmed) {
  Tool t;
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.main().checkState(kIdChkStartWithWindows), 1);
  EXPECT_EQ(t.main().checkState(kIdChkConnectOnStart), 1);
  EXPECT_EQ(t.logMessages(), (std::vector<std::wstring>{L"ZYL Share Link app started", L"Connect on start is enabled",
                                                        L"Waiting 5 seconds before connecting..."}));
  EXPECT_TRUE(t.main().timerRunning(kIdTmrStartupConnect));
  EXPECT_FALSE(t.main().timerRunning(kIdTmrCheckDrive));
  EXPECT_EQ(t.status(), L"Disconnected");
  EXPECT_TRUE(t.main().shown);
  // Its single tick stops at the first empty value.
  ASSERT_TRUE(t.advance(4999));
  // 4999 ms is one short of the five seconds announced in the log, so the next single millisecond
  // must bring the tick.
  EXPECT_TRUE(t.fake.messages.empty());
  ASSERT_TRUE(t.advance(1));
  EXPECT_EQ(t.fake.messages, std::vector<std::wstring>{L"Please enter the server."});
  EXPECT_EQ(t.logMessages().back(), L"Starting connection...");
  EXPECT_FALSE(t.main().timerRunning(kIdTmrStartupConnect));
  // Another minute without a second message shows that the delayed connect fires once and does not
  // repeat.
  ASSERT_TRUE(t.advance(60000));
  EXPECT_EQ(t.fake.messages.size(), 1u);
}

TEST(Startup, ConnectOnStartOtherThanOneIsNotEnabled) {
  // The value 2 shows that the option is compared with 1, not taken as on for every non-zero
  // number.
  for (const char* value : {"0", "2"}) {
    Tool t;
    t.fake.addFile(kIni, Lines({"[Settings]", (std::string("ConnectOnStart=") + value).c_str()}));
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.logMessages(),
              (std::vector<std::wstring>{L"ZYL Share Link app started", L"Connect on start is not enabled"}))
        << value;
    EXPECT_FALSE(t.main().timerRunning(kIdTmrStartupConnect));
  }
}

TEST(Log, LinesCarryTheTimeInTwentyFourHoursWithTheUsersSeparator) {
  struct Case {
    LocalTime time;
    std::wstring separator, prefix;
  } cases[] = {
      {{9, 5, 3}, L":", L"09:05:03  "},
      {{21, 0, 0}, L":", L"21:00:00  "},
      {{9, 5, 3}, L".", L"09.05.03  "},
  };
  for (const auto& c : cases) {
    Tool t;
    t.fake.startTime = c.time;
    t.fake.separator = c.separator;
    // The key is found although no section header stands before it. Switching the option off keeps
    // the log at two lines.
    t.fake.addFile(kIni, Lines({"ConnectOnStart=0"}));
    ASSERT_TRUE(t.start());
    // The stamp is eight characters and two blanks, the ten characters that `logMessages()` cuts
    // off each line.
    EXPECT_EQ(t.log(), c.prefix + L"ZYL Share Link app started\r\n" + c.prefix + L"Connect on start is not enabled\r\n");
    EXPECT_EQ(t.main().control(kIdTxtLog).caret, t.log().size());  // scrolled to the last line
  }
}

TEST(Status, FollowsThePresenceOfTheSelectedLetter) {
  Tool t;
  t.fake.mountDrive(L'L');
  t.fake.mountDrive(L'M');
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.status(), L"Connected - drive L: is available");
  EXPECT_FALSE(t.connectEnabled());
  EXPECT_TRUE(t.disconnectEnabled());

  t.main().pick(kIdCboDrive, L"N");
  EXPECT_EQ(t.status(), L"Disconnected");
  EXPECT_TRUE(t.connectEnabled());
  EXPECT_FALSE(t.disconnectEnabled());

  // Picking the selected entry again raises nothing.
  t.main().setText(kIdLblStatus, L"untouched");
  // A refresh would overwrite the marker text, so its survival shows that no change event came.
  t.main().pick(kIdCboDrive, L"N");
  EXPECT_EQ(t.status(), L"untouched");
}

TEST(DriveList, HoldsTheFreeLettersAndTheDefaultL) {
  auto letters = [](wchar_t from, wchar_t to) {
    std::vector<std::wstring> out;
    for (wchar_t c = from; c <= to; ++c) out.emplace_back(1, c);
    return out;
  };
  {
    Tool t;
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.driveItems(), letters(L'D', L'Z'));
    EXPECT_EQ(t.drive(), L"L");
  }
  {
    Tool t;
    // With every letter taken, L is still offered, because the default stays in the list whether
    // it is free or not.
    for (wchar_t c = L'D'; c <= L'Z'; ++c) t.fake.mountDrive(c);
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.driveItems(), std::vector<std::wstring>{L"L"});
    EXPECT_EQ(t.drive(), L"L");
  }
  {
    Tool t;
    t.fake.mountDrive(L'E');
    t.fake.mountDrive(L'L');
    ASSERT_TRUE(t.start());
    auto expected = letters(L'D', L'Z');
    // E is mounted and drops out; L is mounted too but stays as the default.
    std::erase(expected, L"E");
    EXPECT_EQ(t.driveItems(), expected);
    EXPECT_EQ(t.drive(), L"L");
  }
}

TEST(DrivePresence, ReadsTheRootOfTheLetter) {
  Tool t;
  t.fake.mountDrive(L'L');
  t.fake.drives.insert(L'H');  // a root with nothing visible in it
  t.fake.addFolder(L"H:\\$Recycle.Bin", kAttrDirectory | kAttrHidden | kAttrSystem);
  t.fake.addFile(L"H:\\pagefile.sys", "", kAttrHidden);
  t.fake.drives.insert(L'V');  // a visible file after hidden ones
  t.fake.addFile(L"V:\\hidden", "", kAttrHidden);
  t.fake.addFile(L"V:\\readme.txt", "", 0x1 | 0x20);
  t.fake.drives.insert(L'O');  // only "." and ".."
  t.fake.dotEntries.insert(L'O');
  t.fake.driveErrors[L'R'] = 21;  // a card reader without a medium
  // Case, surrounding blanks and a trailing colon do not matter, and blank text means absent. H is
  // absent because both its entries are hidden, V is present because the search goes on past the
  // hidden file, and O shows that dot entries count as visible.
  struct Case {
    std::wstring letter;
    bool present;
  } cases[] = {
      {L"L", true}, {L"l", true}, {L"  L ", true}, {L"L:", true}, {L"l:", true}, {L"", false},
      {L"   ", false}, {L"H", false}, {L"V", true}, {L"O", true}, {L"R", false}, {L"Q", false},
  };
  for (const auto& c : cases) EXPECT_EQ(zyl::DriveIsPresent(t.platform, c.letter), c.present) << c.letter.c_str();
}

TEST(Closing, ExitEndsTheProgramWithoutAQuestionAndNoTickFollows) {
  Tool t;
  ASSERT_TRUE(t.start());
  EXPECT_TRUE(t.click(kIdCmdExit));
  EXPECT_FALSE(t.form->loaded());
  EXPECT_TRUE(t.fake.loopEnded);
  EXPECT_TRUE(t.fake.windows.empty());
  EXPECT_TRUE(t.fake.messages.empty());
  EXPECT_FALSE(t.fake.fileBytes(kIni));  // closing saves nothing
  // Ten seconds pass the five-second delay armed at start-up, so a timer that outlived the window
  // would show its message here.
  EXPECT_TRUE(t.advance(10000));
  EXPECT_TRUE(t.fake.messages.empty());
}

TEST(Closing, TheCloseBoxTakesTheSameRoad) {
  Tool t;
  ASSERT_TRUE(t.start());
  // True means that the action came back without ending the program through the error report.
  EXPECT_TRUE(t.run([&] { t.main().pressClose(); }));
  EXPECT_FALSE(t.form->loaded());
  EXPECT_TRUE(t.fake.loopEnded);
}

}  // namespace
}  // namespace zyl::testing
