// Disconnecting on the real program: the unmapping command and the one check 3 s later.
#include "tests/e2e/fixture.h"

namespace zyl::e2e {
namespace {

using Messages = std::vector<std::wstring>;

class Disconnect : public EndToEnd {};

TEST_F(Disconnect, AfterAConnectTheDriveGoes) {
  WriteSettings({"[Settings]", "StartWithWindows=0", "ConnectOnStart=0"});
  App& app = Start();
  TypeValues(app);
  app.click(kIdCmdConnect);
  ASSERT_TRUE(app.waitForStatus(L"Connected - drive L: is available", 30s)) << Utf8(app.status());

  app.click(kIdCmdDisconnect);
  ASSERT_TRUE(app.waitForStatus(L"Disconnecting", 15s)) << Utf8(app.status());
  EXPECT_EQ(app.logMessages().back(), L"Disconnecting drive L:");
  ASSERT_TRUE(app.waitForLog(L"Drive disconnected", 15s));
  EXPECT_EQ(app.status(), L"Disconnected");
  EXPECT_TRUE(app.enabled(kIdCmdConnect));
  EXPECT_FALSE(app.enabled(kIdCmdDisconnect));
  EXPECT_FALSE(DrivePresent(L'L'));
  EXPECT_EQ(NetCalls(temp_).back(), (std::vector<std::wstring>{L"use", L"L:", L"/delete", L"/y"}));
  EXPECT_TRUE(Exists(DisconnectBatchFile())) << "it carries no secret and stays";
}

TEST_F(Disconnect, DriveThatStaysShowsDisconnectFailed) {
  UseProvider({L"refuse_unmap=1"});
  CreateShare(L'L');
  WriteSettings({"[Settings]", "ConnectOnStart=0"});
  App& app = Start();
  app.click(kIdCmdDisconnect);
  ASSERT_TRUE(app.waitForLog(L"Disconnect failed", 15s));
  EXPECT_EQ(app.status(), L"Disconnect Failed");
  EXPECT_FALSE(app.enabled(kIdCmdConnect));
  EXPECT_TRUE(app.enabled(kIdCmdDisconnect));
  EXPECT_EQ(NetCalls(temp_), (std::vector<std::vector<std::wstring>>{{L"use", L"L:", L"/delete", L"/y"}}));
}

}  // namespace
}  // namespace zyl::e2e
