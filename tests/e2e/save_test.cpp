// The Save button on the real program: the settings file's bytes and the autostart value.
#include "tests/e2e/fixture.h"

namespace zyl::e2e {
namespace {

// The tests read the settings file right after SaveAndConfirm returns, without polling, so they
// rely on the file being complete once the confirmation shows. The autostart value may lag behind,
// so it is polled instead.
class Save : public EndToEnd {
 protected:
  // Clicks Save and closes its confirmation.
  void SaveAndConfirm(App& app) {
    app.click(kIdCmdSave);
    const MessageBoxInfo box = app.waitForMessageBox(L"ZYLShareLink", 15s);
    // A failed ASSERT leaves only this helper; the calling test records the failure but carries on
    // with its next statement.
    ASSERT_NE(box.window, nullptr) << "no confirmation";
    EXPECT_EQ(box.text, L"Settings saved");
    app.pressOk(box);
  }

  // The settings file split at CR LF; it must end with one and hold no byte-order mark.
  std::vector<std::string> SettingsLines() {
    const std::string bytes = ReadBytes(SettingsFile());
    // With position 0, rfind can match only at the very start, so a mark further in does not count
    // here.
    EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark";
    EXPECT_TRUE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
    std::vector<std::string> lines;
    // Stepping by end + 2 skips the CR LF. For "a\r\nb\r\n" (6 bytes) start is 0, 3, then 6, which
    // ends the loop, so the final CR LF adds no empty line.
    for (size_t start = 0, end; start < bytes.size(); start = end + 2) {
      end = bytes.find("\r\n", start);
      if (end == std::string::npos) end = bytes.size();
      const std::string line = bytes.substr(start, end - start);
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "lone CR or LF in " << line;
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(Save, WritesTheSevenLinesAndFollowsStartWithWindows) {
  // Connect on start must be off: its delayed attempt can raise a box with the same caption as the
  // confirmation that SaveAndConfirm waits for.
  WriteSettings({"[Settings]", "ConnectOnStart=0"});
  App& app = Start();
  TypeValues(app);
  SaveAndConfirm(app);

  std::vector<std::string> lines = SettingsLines();
  ASSERT_EQ(lines.size(), 7u);
  const std::string password = lines[3];
  EXPECT_EQ(password.rfind("Password=", 0), 0u);
  EXPECT_GT(password.size(), std::string("Password=").size()) << "the password must be stored";
  EXPECT_EQ(password.find(Utf8(kPassword)), std::string::npos) << "password in clear";
  // The stored form of the password is not predicted, so a fixed text takes its place and the
  // other six lines can be compared exactly, order included.
  lines[3] = "Password=(stored)";
  EXPECT_EQ(lines, (std::vector<std::string>{"[Settings]", "Server=files.example.net", "User=anna",
                                             "Password=(stored)", "Drive=L", "StartWithWindows=1",
                                             "ConnectOnStart=0"}));
  // The registry command runs in the background.
  EXPECT_TRUE(WaitUntil([&] { return AutostartValue() == app.programPath(); }, 10s))
      << "autostart value: " << Utf8(AutostartValue().value_or(L"(none)"));

  app.setChecked(kIdChkStartWithWindows, false);
  SaveAndConfirm(app);
  EXPECT_EQ(SettingsLines().at(5), "StartWithWindows=0");
  EXPECT_TRUE(WaitUntil([] { return !AutostartValue(); }, 10s)) << "autostart value stays";
}

TEST_F(Save, EmptyFieldsAreSavedAsEmpty) {
  // Drive and StartWithWindows are left out on purpose: the saved file must still hold their
  // defaults, L and 1.
  WriteSettings({"[Settings]", "Server=old", "ConnectOnStart=0"});
  App& app = Start();
  app.setText(kIdTxtServer, L"");
  SaveAndConfirm(app);
  EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"[Settings]", "Server=", "User=", "Password=", "Drive=L",
                                                       "StartWithWindows=1", "ConnectOnStart=0"}));
}

TEST_F(Save, InAFolderNamedOutsideTheAnsiCodePageTheRunValueNamesTheProgram) {
  // Greek and Cyrillic letters (none of them in code page 1252), spaces, "&" and parentheses.
  UseProgramFolder(TestRoot() + L"\\programs\\\u0394\u03BF\u03BA\u03B9\u03BC\u03AE & \u0422\u0435\u0441\u0442 (x86)");
  WriteSettings({"[Settings]", "ConnectOnStart=0"});
  App& app = Start();
  // Without a settings file connect on start is enabled, so this message shows that the file in
  // this folder was found and read.
  EXPECT_EQ(app.logMessages().back(), L"Connect on start is not enabled") << "the settings file was not read";
  TypeValues(app);
  SaveAndConfirm(app);
  EXPECT_EQ(SettingsLines().size(), 7u);
  EXPECT_TRUE(WaitUntil([&] { return AutostartValue() == folder_ + L"\\ZYLDrive.exe"; }, 10s))
      << "autostart value: " << Utf8(AutostartValue().value_or(L"(none)"));

  // The first run must have ended before the restart, so the values checked below, the password
  // among them, come from the saved file.
  app.click(kIdCmdExit);
  ASSERT_TRUE(app.waitForExit(10s));
  App& next = Restart();
  EXPECT_EQ(next.text(kIdTxtServer), kServer);
  EXPECT_EQ(next.text(kIdTxtUser), kUser);
  EXPECT_EQ(next.text(kIdTxtPassword), kPassword);
}

}  // namespace
}  // namespace zyl::e2e
