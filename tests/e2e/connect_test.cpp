// Connecting on the real program: the mapping command reaches the provider through the batch
// file, and the connection check follows the drive letter.
#include "tests/e2e/fixture.h"

namespace zyl::e2e {
namespace {

using Messages = std::vector<std::wstring>;

const std::vector<std::wstring> kMappingArguments{
    L"use", L"L:", L"\\\\sshfs.r\\anna@files.example.net!2223\\ZylData\\DataRoot\\anna", kPassword, L"/user:anna"};

// A check tick comes every 3 s; five of them with room for a slow machine.
constexpr Duration kCheckRun = 30s;

class Connect : public EndToEnd {
 protected:
  App& StartWithoutConnectOnStart() {
    WriteSettings({"[Settings]", "StartWithWindows=0", "ConnectOnStart=0"});
    return Start();
  }
};

TEST_F(Connect, GoodValuesMapTheDrive) {
  App& app = StartWithoutConnectOnStart();
  TypeValues(app);
  app.click(kIdCmdConnect);
  ASSERT_TRUE(app.waitForStatus(L"Connected - drive L: is available", kCheckRun)) << Utf8(app.status());

  const Messages log = app.logMessages();
  EXPECT_EQ(Messages(log.begin() + 2, log.end()),
            (Messages{L"Connecting drive L:", kMaskedCommand, L"Connected successfully"}));
  EXPECT_FALSE(app.enabled(kIdCmdConnect));
  EXPECT_TRUE(app.enabled(kIdCmdDisconnect));
  EXPECT_FALSE(Exists(ConnectBatchFile())) << "the batch file carries the password";
  EXPECT_EQ(NetCalls(temp_), (std::vector<std::vector<std::wstring>>{kMappingArguments}));
  EXPECT_TRUE(Exists(L"L:\\README.txt"));
  ExpectPasswordKept(app);
}

TEST_F(Connect, DriveThatShowsUpLateIsFoundByALaterCheck) {
  const std::wstring release = folder_ + L"\\release-mapping";
  UseProvider({L"wait_file=" + release});
  App& app = StartWithoutConnectOnStart();
  TypeValues(app);
  app.click(kIdCmdConnect);
  // The provider finishes only after the second check has missed the drive.
  ASSERT_TRUE(app.waitForLog(L"Connection check 2 - drive not found yet", kCheckRun));
  EXPECT_EQ(app.status(), L"Connecting... check 2 of 5");
  WriteBytes(release, "");
  ASSERT_TRUE(app.waitForStatus(L"Connected - drive L: is available", kCheckRun)) << Utf8(app.status());

  const Messages log = app.logMessages();
  EXPECT_EQ(Messages(log.begin() + 4, log.end()),
            (Messages{L"Connection check 1 - drive not found yet", L"Connection check 2 - drive not found yet",
                      L"Connected successfully"}));
}

TEST_F(Connect, WrongPasswordFailsAfterFiveChecks) {
  App& app = StartWithoutConnectOnStart();
  TypeValues(app, L"wrong");
  app.click(kIdCmdConnect);
  ASSERT_TRUE(app.waitForLog(L"Connection check 1 - drive not found yet", kCheckRun));
  EXPECT_TRUE(Exists(ConnectBatchFile())) << "written for the attempt";
  ASSERT_TRUE(app.waitForLog(L"Connection failed after 5 checks", kCheckRun));

  const Messages log = app.logMessages();
  EXPECT_EQ(Messages(log.begin() + 4, log.end()),
            (Messages{L"Connection check 1 - drive not found yet", L"Connection check 2 - drive not found yet",
                      L"Connection check 3 - drive not found yet", L"Connection check 4 - drive not found yet",
                      L"Connection failed after 5 checks"}));
  EXPECT_EQ(app.status(), L"Connection failed - drive not found");
  EXPECT_TRUE(app.enabled(kIdCmdConnect));
  EXPECT_FALSE(app.enabled(kIdCmdDisconnect));
  EXPECT_FALSE(Exists(ConnectBatchFile()));
  EXPECT_FALSE(DrivePresent(L'L'));
  ExpectPasswordKept(app, L"wrong");
}

TEST_F(Connect, ConnectOnStartUsesTheSavedPassword) {
  App& first = StartWithoutConnectOnStart();
  TypeValues(first);
  first.setChecked(kIdChkConnectOnStart, true);
  first.click(kIdCmdSave);
  const MessageBoxInfo saved = first.waitForMessageBox(L"ZYLShareLink", 15s);
  ASSERT_NE(saved.window, nullptr);
  first.pressOk(saved);
  first.click(kIdCmdExit);
  ASSERT_TRUE(first.waitForExit(10s));

  App& app = Restart();
  EXPECT_EQ(app.text(kIdTxtPassword), kPassword) << "read back from the settings file";
  ASSERT_TRUE(app.waitForStatus(L"Connected - drive L: is available", 5s + kCheckRun)) << Utf8(app.status());
  const std::vector<LogLine> log = LogLines(app.log());
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[2].message, L"Waiting 5 seconds before connecting...");
  EXPECT_EQ(log[3].message, L"Starting connection...");
  const int delay = (log[3].secondOfDay - log[2].secondOfDay + 86400) % 86400;
  EXPECT_GE(delay, 4);
  EXPECT_LE(delay, 8);
  EXPECT_EQ(log[5].message, kMaskedCommand);
  EXPECT_EQ(log[6].message, L"Connected successfully");
  EXPECT_EQ(NetCalls(temp_), (std::vector<std::vector<std::wstring>>{kMappingArguments}));
  ExpectPasswordKept(app);
}

TEST_F(Connect, ExitDuringTheCheckDeletesTheBatchFile) {
  App& app = StartWithoutConnectOnStart();
  TypeValues(app, L"wrong");
  app.click(kIdCmdConnect);
  ASSERT_TRUE(app.waitForLog(L"Connection check 1 - drive not found yet", kCheckRun));
  ASSERT_TRUE(Exists(ConnectBatchFile()));
  app.click(kIdCmdExit);
  EXPECT_TRUE(app.waitForExit(10s));
  EXPECT_FALSE(Exists(ConnectBatchFile()));
}

}  // namespace
}  // namespace zyl::e2e
