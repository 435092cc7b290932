// The connect request, its validation and command, and the connection check.
#include <optional>

#include "drive/drive.h"
#include "test_support.h"

namespace zyl::testing {
namespace {

// Follows a connect request from the typed values to the verdict on the drive, on a tool whose
// clock, files and processes are fakes. The button saves the settings, sets autostart and
// validates; only accepted values are logged, written to the batch file and launched, and then a
// timer starts. The startup road runs 5000 ms after loading and skips the saving and autostart.
// Ticks come every 3000 ms and look for the drive up to five times; success, failure or closing
// the window deletes the batch file. Time moves only through advance, so each test places its
// events between ticks.
const std::wstring kCommand =
    L"net use L: \"\\\\sshfs.r\\bob@host!2223\\ZylData\\DataRoot\\bob\" \"pw\" /user:bob";

// A loaded tool with ConnectOnStart=0, so that no automatic attempt mixes with the clicks of a
// test. The start is checked with EXPECT because ASSERT returns from the function, which a
// constructor does not allow.
struct ConnectTool : Tool {
  ConnectTool() {
    fake.addFile(kIni, Lines({"ConnectOnStart=0"}));
    EXPECT_TRUE(start());
  }
  // The marker keeps a deleted file apart from an empty one.
  std::string batch() { return fake.fileBytes(kConnectBat).value_or("<gone>"); }
  std::wstring lastLog() { return logMessages().back(); }
};

TEST(Validation, EmptyValuesInOrder) {
  struct Case {
    std::wstring server, user, password;
    bool noLetter;
    std::wstring message;
  } cases[] = {
      {L"", L"", L"", true, L"Please enter the server."},
      {L" \x3000 ", L"u", L"p", false, L"Please enter the server."},
      {L"h", L"  ", L"p", false, L"Please enter the username."},
      {L"h", L"u", L"   ", false, L"Please enter the password."},
      {L"h", L"u", L"p", true, L"Please enter the drive letter."},
  };
  for (const auto& c : cases) {
    ConnectTool t;
    t.enter(c.server, c.user, c.password);
    // -1 is a combo box without a selection.
    if (c.noLetter) t.main().control(kIdCboDrive).selected = -1;
    ASSERT_TRUE(t.click(kIdCmdConnect));
    EXPECT_EQ(t.fake.messages, std::vector<std::wstring>{c.message});
    EXPECT_FALSE(t.fake.fileBytes(kConnectBat));
    EXPECT_FALSE(t.main().timerRunning(kIdTmrCheckDrive));
    // The two lines come from loading; a refusal adds none.
    EXPECT_EQ(t.logMessages().size(), 2u);
    EXPECT_EQ(t.status(), L"Disconnected");
  }
}

// The rules differ by where a value stands in the command. Server and password appear only inside
// quotes, so spaces, tabs and operators pass there; the user name also follows /user: without
// quotes, so the same characters are refused. A backslash at the end is refused where a closing
// quote comes next, after the password and after the user name in the path. The server is followed
// by "!2223", so "host\" is accepted.
TEST(Validation, RefusedCharactersPerField) {
  const std::wstring server = L"The server contains a character that the connect command cannot carry.";
  const std::wstring user = L"The username contains a character that the connect command cannot carry.";
  const std::wstring password = L"The password contains a character that the connect command cannot carry.";
  struct Case {
    std::wstring server, user, password, message;  // "" message: accepted
  } cases[] = {
      {L"host", L"bob", L"pw", L""},
      {L"a\"b", L"bob", L"pw", server},
      {L"host", L"b\"ob", L"pw", user},
      {L"host", L"bob", L"p\"w", password},
      {L"a\rb", L"bob", L"pw", server},
      {L"host", L"bob", L"p\nw", password},
      {L"host", L"bob", L"p\x001Aw", password},  // ends a batch line
      {L"host", L"bob", L"p\x0001w", password},
      {L"ho\x007Fst", L"bob", L"pw", server},
      {L"host", L"bob", L"p\tw", L""},  // tab passes in the password and the server
      {L"ho\tst", L"bob", L"pw", L""},
      {L"host", L"b\tob", L"pw", user},
      {L"host", L"b ob", L"pw", user},
      {L"host", L" bob ", L"pw", L""},  // spaces at the ends are trimmed away
      {L"host", L"bob", L" p w ", L""},
      {L"host", L"b&ob", L"pw", user},
      {L"host", L"b|o", L"pw", user},
      {L"host", L"b<o", L"pw", user},
      {L"host", L"b>o", L"pw", user},
      {L"host", L"b^o", L"pw", user},
      {L"host", L"b(o", L"pw", user},
      {L"host", L"b)o", L"pw", user},
      {L"host", L"bob", L"&|<>^()!%,;=@'", L""},  // quoted: harmless
      {L"host", L"b%o!b,;=@'", L"pw", L""},
      {L"host", L"bob", L"M\x00FCller", L""},  // the console's code page holds it
      {L"host", L"bob", L"p\x00A7", password},  // best-fits to a control byte in 437
      {L"host", L"bob", L"p\x20AC", password},  // no euro sign in 437
      {L"host", L"bob", L"p\xFF02", password},  // best-fits to a double quote
      {L"host", L"bob", L"p\xFF05", password},
      {L"h\x4E2D", L"bob", L"pw", server},
      {L"host", L"bob", L"pw\\", password},  // would escape the closing quote
      {L"host", L"bob\\", L"pw", user},
      {L"host", L"bob", L"p\\w", L""},
      {L"host\\", L"b\\ob", L"pw", L""},
  };
  for (const auto& c : cases) {
    ConnectTool t;
    t.enter(c.server, c.user, c.password);
    ASSERT_TRUE(t.click(kIdCmdConnect));
    if (c.message.empty()) {
      EXPECT_TRUE(t.fake.messages.empty()) << c.server.c_str() << "|" << c.user.c_str();
      EXPECT_TRUE(t.fake.fileBytes(kConnectBat));
    } else {
      EXPECT_EQ(t.fake.messages, std::vector<std::wstring>{c.message});
      EXPECT_FALSE(t.fake.fileBytes(kConnectBat));
      EXPECT_FALSE(t.main().timerRunning(kIdTmrCheckDrive));
      // The button's road saved the values before the refusal.
      EXPECT_TRUE(t.fake.fileBytes(kIni));
    }
  }
}

TEST(Command, IsBuiltFromTrimmedValuesAndLoggedWithThePasswordMasked) {
  ConnectTool t;
  t.enter(L"\x3000 host ", L" bob ", L"pw");
  t.main().pick(kIdCboDrive, L"L");
  ASSERT_TRUE(t.click(kIdCmdConnect));
  const auto log = t.logMessages();
  // Two lines from loading, then two from the request.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], L"Connecting drive L:");
  EXPECT_EQ(log[3], L"net use L: \"\\\\sshfs.r\\bob@host!2223\\ZylData\\DataRoot\\bob\" \"********\" /user:bob");
  // Copying wchar_t to char one by one is right only because kCommand is plain ASCII.
  EXPECT_EQ(t.batch(), "@echo off\r\ncd /d \"%TEMP%\"\r\n" + std::string(kCommand.begin(), kCommand.end()) + "\r\n");
  // The batch launch is the last start, since the button's road runs the autostart command before
  // it.
  EXPECT_EQ(t.fake.starts.back().commandLine, L"explorer.exe \"" + kConnectBat + L"\"");
  EXPECT_EQ(t.status(), L"Connecting...");
  EXPECT_EQ(t.form->checkCount(), 0);
  EXPECT_TRUE(t.main().timerRunning(kIdTmrCheckDrive));
  EXPECT_EQ(t.log().find(L"\"pw\""), std::wstring::npos);
}

// The mask replaces the password only together with the quotes around it. A user name equal to the
// password therefore stays readable in the path and after /user:, and an empty password changes
// nothing.
TEST(Command, MaskingAndPerCentSigns) {
  EXPECT_EQ(MaskPassword(L"a \"x\" b \"x\"", L"x"), L"a \"********\" b \"********\"");
  // The first match uses up the second quote, so the remaining aaa has no opening quote and stays.
  EXPECT_EQ(MaskPassword(L"\"aaa\"aaa\"", L"aaa"), L"\"********\"aaa\"");  // no overlap
  EXPECT_EQ(MaskPassword(L"\"ABC\"", L"abc"), L"\"ABC\"");                  // no case folding
  EXPECT_EQ(MaskPassword(L"cmd \"\"", L""), L"cmd \"\"");
  EXPECT_EQ(MaskPassword(MappingCommand(L"L", L"h", L"same", L"same"), L"same"),
            L"net use L: \"\\\\sshfs.r\\same@h!2223\\ZylData\\DataRoot\\same\" \"********\" /user:same");
  // The mask has eight stars whatever the length, so the log does not show how long the password
  // is.
  EXPECT_EQ(MaskPassword(L"\"" + std::wstring(300, L'p') + L"\"", std::wstring(300, L'p')), L"\"********\"");

  ConnectTool t;
  t.enter(L"h%o", L"b%b", L"p%w");
  ASSERT_TRUE(t.click(kIdCmdConnect));
  EXPECT_EQ(t.logMessages()[3], L"net use L: \"\\\\sshfs.r\\b%b@h%o!2223\\ZylData\\DataRoot\\b%b\" \"********\" /user:b%b");
  // Per cent signs are doubled only in the batch file, where the command processor reads %% as
  // one; the log shows the command with single ones.
  EXPECT_NE(t.batch().find("net use L: \"\\\\sshfs.r\\b%%b@h%%o!2223\\ZylData\\DataRoot\\b%%b\" \"p%%w\" /user:b%%b\r\n"),
            std::string::npos);
}

TEST(ConnectRoad, SavesThenAutostartsThenValidates) {
  ConnectTool t;
  t.main().tick(kIdChkStartWithWindows, 2);
  std::vector<std::string> order;
  t.fake.onStart = [&](const fake::ProcessStart& s) {
    // The autostart command runs through cmd.exe and the batch file through explorer.exe, so the
    // start of the line tells them apart.
    order.push_back(s.commandLine.rfind(L"cmd.exe", 0) == 0 ? "autostart" : "batch");
  };
  t.fake.onMessageBox = [&](const std::wstring&) { order.push_back(t.fake.fileBytes(kIni) ? "saved+message" : "message"); };
  ASSERT_TRUE(t.click(kIdCmdConnect));  // empty values
  EXPECT_EQ(order, (std::vector<std::string>{"autostart", "saved+message"}));
  EXPECT_NE(t.fake.starts[0].commandLine.find(L"reg add"), std::wstring::npos);  // greyed asks for it too
}

TEST(StartupRoad, ConnectsWithoutSavingOrAutostartAndNeverRetries) {
  Tool t;
  t.fake.addFile(kIni, Lines({"Server=host", "User=bob", "Password=", "ConnectOnStart=1"}));
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.advance(5000));
  EXPECT_EQ(t.fake.messages, std::vector<std::wstring>{L"Please enter the password."});
  EXPECT_EQ(t.logMessages().back(), L"Starting connection...");
  EXPECT_TRUE(t.fake.starts.empty());
  // Unchanged bytes show that this road did not save.
  EXPECT_EQ(t.fake.fileBytes(kIni), Lines({"Server=host", "User=bob", "Password=", "ConnectOnStart=1"}));
  ASSERT_TRUE(t.advance(30000));
  EXPECT_EQ(t.fake.messages.size(), 1u);

  Tool ok;
  ok.fake.addFile(kIni, Lines({"Server=host", "User=bob", "Password=gfg", "ConnectOnStart=1"}));  // scrambled "dcd"
  ASSERT_TRUE(ok.start());
  ASSERT_TRUE(ok.advance(5000));
  ASSERT_EQ(ok.fake.starts.size(), 1u);  // only the batch file, no autostart command
  EXPECT_EQ(ok.fake.starts[0].commandLine, L"explorer.exe \"" + kConnectBat + L"\"");
  EXPECT_EQ(ok.status(), L"Connecting...");
}

TEST(Check, SucceedsAtTheFirstTick) {
  ConnectTool t;
  t.enter(L"host", L"bob", L"pw");
  ASSERT_TRUE(t.click(kIdCmdConnect));
  // Mounted after the click and before the first tick, so the first look finds it.
  t.fake.mountDrive(L'L');
  ASSERT_TRUE(t.advance(3000));
  EXPECT_EQ(t.form->checkCount(), 1);
  EXPECT_FALSE(t.main().timerRunning(kIdTmrCheckDrive));
  EXPECT_EQ(t.batch(), "<gone>");
  EXPECT_EQ(t.status(), L"Connected - drive L: is available");
  EXPECT_EQ(t.lastLog(), L"Connected successfully");
  EXPECT_FALSE(t.connectEnabled());
  EXPECT_TRUE(t.disconnectEnabled());
}

TEST(Check, WaitsUpToFiveChecksThenFails) {
  ConnectTool t;
  t.enter(L"host", L"bob", L"pw");
  ASSERT_TRUE(t.click(kIdCmdConnect));
  for (int n = 1; n <= 4; ++n) {
    ASSERT_TRUE(t.advance(3000));
    EXPECT_EQ(t.status(), L"Connecting... check " + std::to_wstring(n) + L" of 5");
    EXPECT_EQ(t.lastLog(), L"Connection check " + std::to_wstring(n) + L" - drive not found yet");
    // The batch file has to stay while checks are still to come.
    EXPECT_NE(t.batch(), "<gone>");
  }
  // The fifth miss, at 15000 ms, gives the verdict in place of another "not found yet" line, which
  // is why "check 5" must not appear in the log.
  ASSERT_TRUE(t.advance(3000));
  EXPECT_EQ(t.lastLog(), L"Connection failed after 5 checks");
  EXPECT_EQ(t.status(), L"Connection failed - drive not found");
  EXPECT_TRUE(t.connectEnabled());
  EXPECT_FALSE(t.disconnectEnabled());
  EXPECT_EQ(t.batch(), "<gone>");
  EXPECT_FALSE(t.main().timerRunning(kIdTmrCheckDrive));
  const std::wstring log = t.log();
  EXPECT_EQ(log.find(L"check 0"), std::wstring::npos);
  EXPECT_EQ(log.find(L"check 5"), std::wstring::npos);

  // A second attempt counts from 1 again.
  ASSERT_TRUE(t.click(kIdCmdConnect));
  ASSERT_TRUE(t.advance(3000));
  EXPECT_EQ(t.lastLog(), L"Connection check 1 - drive not found yet");
}

TEST(Check, TheFifthTickStillSucceeds) {
  ConnectTool t;
  t.enter(L"host", L"bob", L"pw");
  ASSERT_TRUE(t.click(kIdCmdConnect));
  // Four misses, at 3000, 6000, 9000 and 12000. The drive then appears before the last look, which
  // must come before the verdict of failure.
  ASSERT_TRUE(t.advance(12000));
  t.fake.mountDrive(L'L');
  ASSERT_TRUE(t.advance(3000));
  EXPECT_EQ(t.lastLog(), L"Connected successfully");
  EXPECT_EQ(t.log().find(L"failed"), std::wstring::npos);
}

TEST(Check, ASecondConnectResetsTheCountButNotThePeriod) {
  ConnectTool t;
  t.enter(L"host", L"bob", L"pw");
  ASSERT_TRUE(t.click(kIdCmdConnect));  // at 0: ticks at 3000, 6000, 9000 ...
  ASSERT_TRUE(t.advance(9000));
  ASSERT_TRUE(t.advance(1000));
  ASSERT_TRUE(t.click(kIdCmdConnect));  // at 10000
  EXPECT_EQ(t.status(), L"Connecting...");
  // This stops at 11999, 1 ms before the tick. The last log line is still the command of the
  // second click.
  ASSERT_TRUE(t.advance(1999));
  EXPECT_EQ(t.lastLog().rfind(L"net use", 0), 0u);
  // A restarted timer would tick at 13000 instead. The count did restart, or this would be check 4
  // after the three misses up to 9000.
  ASSERT_TRUE(t.advance(1));  // 12000, on the old schedule
  EXPECT_EQ(t.lastLog(), L"Connection check 1 - drive not found yet");
}

TEST(Check, TestsTheLetterSelectedAtTheTick) {
  ConnectTool t;
  t.enter(L"host", L"bob", L"pw");
  ASSERT_TRUE(t.click(kIdCmdConnect));
  // The check reads the drive list anew at each tick, so all five looks go to M and the drive
  // mounted as L is not noticed.
  t.main().pick(kIdCboDrive, L"M");
  t.fake.mountDrive(L'L');  // shows up under the old letter
  ASSERT_TRUE(t.advance(15000));
  EXPECT_EQ(t.lastLog(), L"Connection failed after 5 checks");
}

TEST(Check, EveryCloseDuringTheCheckDeletesTheBatchFileAndEndsTheProgram) {
  enum class Open { Nothing, About, MessageBox };  // what stands open over the main window
  const struct {
    const char* how;
    Open open;
    void (*close)(fake::FakeWindow& main);
  } cases[] = {
      {"Exit", Open::Nothing, [](fake::FakeWindow& main) { main.click(kIdCmdExit); }},
      {"close box", Open::Nothing, [](fake::FakeWindow& main) { main.pressClose(); }},
      {"session end", Open::Nothing, [](fake::FakeWindow& main) { main.endSession(); }},
      {"session end behind About", Open::About, [](fake::FakeWindow& main) { main.endSession(); }},
      {"session end behind a message box", Open::MessageBox, [](fake::FakeWindow& main) { main.endSession(); }},
      {"another program's close behind About", Open::About, [](fake::FakeWindow& main) { main.requestClose(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ConnectTool t;
    t.enter(L"host", L"bob", L"pw");
    ASSERT_TRUE(t.click(kIdCmdConnect));
    ASSERT_TRUE(t.advance(3000));
    ASSERT_NE(t.batch(), "<gone>");
    t.type(kIdTxtServer, L"changed");  // no close saves it
    std::optional<std::string> saved;
    auto closeNow = [&] {
      saved = t.fake.fileBytes(kIni);
      c.close(t.main());
    };
    switch (c.open) {
      case Open::Nothing:
        ASSERT_TRUE(t.run(closeNow));
        break;
      case Open::About:
        ASSERT_TRUE(t.click(kIdCmdAbout));
        ASSERT_TRUE(t.main().disabled);
        ASSERT_TRUE(t.run(closeNow));
        break;
      case Open::MessageBox:
        t.fake.onMessageBox = [&](const std::wstring&) { closeNow(); };
        ASSERT_TRUE(t.click(kIdCmdSave));
        break;
    }
    EXPECT_EQ(t.batch(), "<gone>");
    EXPECT_FALSE(t.form->loaded());
    EXPECT_TRUE(t.fake.windows.empty()) << "a window outlived the main window";
    EXPECT_TRUE(t.fake.loopEnded);
    EXPECT_EQ(t.fake.fileBytes(kIni), saved);
    const std::size_t shown = t.fake.messages.size();
    EXPECT_TRUE(t.advance(30000));  // no tick after the close
    EXPECT_EQ(t.fake.messages.size(), shown);
  }
}

TEST(Check, ClosingDuringTheCheckDeletesTheBatchFile) {
  {
    // The close that follows the standard error report takes the same road.
    ConnectTool t;
    t.enter(L"host", L"bob", L"pw");
    ASSERT_TRUE(t.click(kIdCmdConnect));
    t.fake.failStarts = true;
    EXPECT_FALSE(t.click(kIdCmdSave));
    EXPECT_EQ(t.batch(), "<gone>");
  }
  {
    // A delete that fails is ignored.
    ConnectTool t;
    t.enter(L"host", L"bob", L"pw");
    ASSERT_TRUE(t.click(kIdCmdConnect));
    t.fake.lockedFiles.insert(L"C:\\USERS\\USER\\APPDATA\\LOCAL\\TEMP\\ZYLDRIVECONNECT.BAT");
    ASSERT_TRUE(t.advance(15000));
    EXPECT_EQ(t.lastLog(), L"Connection failed after 5 checks");
    EXPECT_TRUE(t.fake.messages.empty());
  }
}

}  // namespace
}  // namespace zyl::testing
