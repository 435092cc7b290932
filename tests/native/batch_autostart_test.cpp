// The batch-file runner, the autostart command and the Save button.
#include "drive/drive.h"
#include "test_support.h"

namespace zyl::testing {
namespace {

// Exercises the batch-file runner alone and the Save button through the whole tool, both against
// the fake platform, and judges them by what the fake recorded: file bytes, process starts,
// message boxes and error reports. The runner tests need no start() and hand t.platform straight
// to RunBatchFile, while the Save tests must load the main window before they can click. Common to
// both is the order under test: the file is written first, the process starts second, and a
// failure stops whatever would follow.
TEST(BatchFile, ThreeLinesInTheConsoleCodePageThenTheShellOpensIt) {
  struct Case {
    const char* name;
    std::optional<std::wstring> temp;
    std::wstring path;
  } cases[] = {
      {"plain", kTemp, kTemp + L"\\ZYLDriveDisconnect.bat"},
      {"trailing backslash", kTemp + L"\\", kTemp + L"\\\\ZYLDriveDisconnect.bat"},
      {"unset", std::nullopt, L"\\ZYLDriveDisconnect.bat"},
  };
  for (const auto& c : cases) {
    Tool t;
    // With TEMP absent the folder part is empty, which leaves a path starting at the backslash.
    // The runner adds its own backslash without looking, hence the doubled one in the second case.
    if (c.temp)
      t.fake.env[L"TEMP"] = *c.temp;
    else
      t.fake.env.erase(L"TEMP");
    RunBatchFile(t.platform, kDisconnectBatchFile, L"net use L: /delete /y");
    EXPECT_EQ(t.fake.fileBytes(c.path), "@echo off\r\ncd /d \"%TEMP%\"\r\nnet use L: /delete /y\r\n") << c.name;
    ASSERT_EQ(t.fake.starts.size(), 1u);
    EXPECT_EQ(t.fake.starts[0].commandLine, L"explorer.exe \"" + c.path + L"\"") << c.name;
    EXPECT_EQ(t.fake.starts[0].showState, kSwShowNormal);
  }
}

TEST(BatchFile, IsRewrittenWholeAndWrittenInTheOemCodePage) {
  Tool t;
  RunBatchFile(t.platform, kConnectBatchFile, L"first command that is long");
  RunBatchFile(t.platform, kConnectBatchFile, L"echo M\x00FCller");
  // 0x81 is "ü" in code page 437 (0xFC in 1252).
  EXPECT_EQ(t.fake.fileBytes(kConnectBat), "@echo off\r\ncd /d \"%TEMP%\"\r\necho M\x81ller\r\n");
  // 29 is the fixed frame: 11 bytes for the echo line, 16 for the cd line and 2 for the last line
  // end. A leftover tail of the longer first command would raise the total.
  EXPECT_EQ(t.fake.fileBytes(kConnectBat)->size(), std::string("echo M\x81ller").size() + 29);
  EXPECT_EQ(t.fake.starts.size(), 2u);
}

TEST(BatchFile, AFailedWriteLaunchesNothingAndAFailedLaunchKeepsTheFile) {
  {
    Tool full;
    full.fake.diskFull = true;
    EXPECT_THROW(RunBatchFile(full.platform, kConnectBatchFile, L"x"), RuntimeError);
    EXPECT_TRUE(full.fake.starts.empty());
  }
  {
    Tool noTemp;
    noTemp.fake.env[L"TEMP"] = L"C:\\missing";
    EXPECT_THROW(RunBatchFile(noTemp.platform, kConnectBatchFile, L"x"), RuntimeError);
    EXPECT_TRUE(noTemp.fake.starts.empty());
  }
  {
    Tool noShell;
    noShell.fake.failStarts = true;
    EXPECT_THROW(RunBatchFile(noShell.platform, kConnectBatchFile, L"x"), RuntimeError);
    // The write came before the failed launch, and the runner does not take it back.
    EXPECT_TRUE(noShell.fake.fileBytes(kConnectBat));
  }
}

// Only a prefix: the quote opened after /c stays open until the case adds the quoted program path
// and /f with the closing quote.
const std::wstring kAdd =
    L"cmd.exe /c \"reg add HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run /v ZYLDrive /t REG_SZ /d ";
const std::wstring kDelete = L"cmd.exe /c \"reg delete HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run /v ZYLDrive /f\"";

TEST(Save, WritesTheFileThenTheAutostartCommandThenConfirms) {
  struct Case {
    int box;
    std::optional<std::wstring> module;
    std::wstring command;
  } cases[] = {
      {1, L"C:\\Program Files\\ZYL\\ZYLDrive.exe", kAdd + L"\"C:\\Program Files\\ZYL\\ZYLDrive.exe\" /f\""},
      {2, L"C:\\Tools\\zyl.exe", kAdd + L"\"C:\\Tools\\zyl.exe\" /f\""},
      // Letters that the ANSI code page lacks, "&" and parentheses go into the line as they are.
      {1, L"D:\\\u0394\u03BF\u03BA\u03B9\u03BC\u03AE & \u0422\u0435\u0441\u0442 (x86)\\ZYLDrive.exe",
       kAdd + L"\"D:\\\u0394\u03BF\u03BA\u03B9\u03BC\u03AE & \u0422\u0435\u0441\u0442 (x86)\\ZYLDrive.exe\" /f\""},
      {1, std::nullopt, kAdd + L"\"C:\\Program Files\\ZYL\\ZYLDrive.exe\" /f\""},  // fallback: folder + fixed name
      {0, L"C:\\Tools\\zyl.exe", kDelete},
  };
  for (const auto& c : cases) {
    Tool t;
    t.fake.moduleFileName = c.module;
    if (!c.module) t.fake.programFolderPath = L"C:\\Program Files\\ZYL";
    ASSERT_TRUE(t.start());
    t.main().tick(kIdChkStartWithWindows, c.box);
    std::vector<std::string> order;
    t.fake.onStart = [&](const fake::ProcessStart&) { order.push_back(t.fake.fileBytes(kIni) ? "file+start" : "start"); };
    t.fake.onMessageBox = [&](const std::wstring&) { order.push_back("message"); };
    ASSERT_TRUE(t.click(kIdCmdSave));
    EXPECT_EQ(order, (std::vector<std::string>{"file+start", "message"}));
    ASSERT_EQ(t.fake.starts.size(), 1u);
    EXPECT_EQ(t.fake.starts[0].commandLine, c.command);
    EXPECT_EQ(t.fake.starts[0].showState, kSwHide);
    EXPECT_EQ(t.fake.messages, std::vector<std::wstring>{L"Settings saved"});
    // Save writes no log line, changes no status and no button.
    EXPECT_EQ(t.logMessages().size(), 3u);
  }
}

TEST(Save, AFailedStartStillLeavesTheFileButNoConfirmation) {
  Tool t;
  ASSERT_TRUE(t.start());
  t.fake.failStarts = true;
  // A false return means that the error report ended the program.
  EXPECT_FALSE(t.click(kIdCmdSave));
  EXPECT_TRUE(t.fake.fileBytes(kIni));
  EXPECT_TRUE(t.fake.messages.empty());
  EXPECT_EQ(t.fake.errorReports.size(), 1u);
}

}  // namespace
}  // namespace zyl::testing
