// The settings file: writing, reading, the password at rest and the safe save.
#include "settings/settings.h"

#include "test_support.h"

namespace zyl::testing {
namespace {

// A missing file gives a text no save would write, so a comparison fails with a readable message.
std::string Ini(Tool& t) { return t.fake.fileBytes(kIni).value_or("<missing>"); }

TEST(SettingsFile, SaveThenStartRestoresAllSixValues) {
  Tool first;
  ASSERT_TRUE(first.start());
  // Blanks at both ends show any trimming, the equals signs a split at the wrong place.
  first.enter(L"  host=name ", L" bob ", L" p=w%d ");
  // The drive and both boxes get values other than the defaults L, 1 and 1, so a value that was
  // not restored cannot pass for one that was.
  first.main().pick(kIdCboDrive, L"Q");
  first.main().tick(kIdChkStartWithWindows, 0);
  first.main().tick(kIdChkConnectOnStart, 2);
  ASSERT_TRUE(first.click(kIdCmdSave));
  const std::string bytes = Ini(first);

  // The seven lines, CR LF after each, no byte-order mark, the password not in clear.
  EXPECT_EQ(bytes.rfind("[Settings]\r\nServer=  host=name \r\nUser= bob \r\nPassword=", 0), 0u);
  EXPECT_NE(bytes.find("\r\nDrive=Q\r\nStartWithWindows=0\r\nConnectOnStart=2\r\n"), std::string::npos);
  // Together with the two texts above this rules out additional lines.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 7);
  EXPECT_EQ(bytes.find("p=w%d"), std::string::npos);

  Tool second;
  // The second tool shares nothing with the first but these bytes. Its fake has the same default
  // user, so the protected password can be opened again.
  second.fake.addFile(kIni, bytes);
  ASSERT_TRUE(second.start());
  EXPECT_EQ(second.main().text(kIdTxtServer), L"  host=name ");
  EXPECT_EQ(second.main().text(kIdTxtUser), L" bob ");
  EXPECT_EQ(second.main().text(kIdTxtPassword), L" p=w%d ");
  EXPECT_EQ(second.drive(), L"Q");
  EXPECT_EQ(second.main().checkState(kIdChkStartWithWindows), 0);
  EXPECT_EQ(second.main().checkState(kIdChkConnectOnStart), 2);

  // Empty values round-trip as empty.
  Tool empty;
  ASSERT_TRUE(empty.start());
  ASSERT_TRUE(empty.click(kIdCmdSave));
  // An empty password is stored as nothing at all, not as the protected form of an empty text.
  EXPECT_EQ(Ini(empty), Lines({"[Settings]", "Server=", "User=", "Password=", "Drive=L", "StartWithWindows=1",
                               "ConnectOnStart=1"}));
}

TEST(SettingsFile, ReaderRules) {
  // Lines end at CR, a key must match exactly, and the value is all that follows the first equals
  // sign: "Server=a=b=c" gives "a=b=c". A drive counts only if it is one letter that the list
  // offers, in either case.
  struct Case {
    const char* name;
    // A std::string, so that one case can hold a NUL. That case gives its length of 12, because a
    // plain literal would end at the NUL.
    std::string file;
    std::wstring server;
    std::wstring drive;
  } cases[] = {
      {"plain", "Server=a\r\n", L"a", L"L"},
      {"value with =", "Server=a=b=c\r\n", L"a=b=c", L"L"},
      {"empty value empties", "Server=\r\n", L"", L"L"},
      {"key in lower case", "server=a\r\n", L"design", L"L"},
      {"blank before key", " Server=a\r\n", L"design", L"L"},
      {"blank before =", "Server =a\r\n", L"design", L"L"},
      {"lines without =", "[Other]\r\n; comment\r\n\r\nServer=a\r\n", L"a", L"L"},
      {"later line wins", "Server=a\r\nServer=b\r\n", L"b", L"L"},
      {"CR only", "Server=a\rDrive=M\r", L"a", L"M"},
      {"lone LF stays", "Server=a\nb\r\n", L"a\nb", L"L"},
      {"NUL dropped", std::string("Server=a\0b\r\n", 12), L"ab", L"L"},
      {"no final line end", "Drive=M\r\nServer=z", L"z", L"M"},
      {"BOM belongs to the first line", "\xEF\xBB\xBFServer=a\r\nDrive=N\r\n", L"design", L"N"},
      {"empty drive ignored", "Drive=\r\n", L"design", L"L"},
      {"lower-case drive", "Drive=m\r\n", L"design", L"M"},
      {"drive with colon ignored", "Drive=M:\r\n", L"design", L"L"},
      {"drive with blank ignored", "Drive= M\r\n", L"design", L"L"},
      {"letter taken at start ignored", "Drive=E\r\n", L"design", L"L"},
      {"empty file", "", L"design", L"L"},
  };
  for (const auto& c : cases) {
    Tool t;
    // E: is in use before the start, so the list does not offer it and a file naming it changes
    // nothing.
    t.fake.mountDrive(L'E');
    t.fake.addFile(kIni, c.file);
    ASSERT_TRUE(t.start()) << c.name;
    // "design" stands for the text box's design value, which is empty but distinguishable here.
    const std::wstring server = t.main().text(kIdTxtServer);
    if (c.server == L"design")
      EXPECT_EQ(server, L"") << c.name;
    else
      EXPECT_EQ(server, c.server) << c.name;
    EXPECT_EQ(t.drive(), c.drive) << c.name;
  }
}

TEST(SettingsFile, ADriveSelectedFromTheFileRefreshesTheStatus) {
  Tool t;
  // With L:, the default letter, present, the status would not be "Disconnected". The file moves
  // the selection to M:, which is absent, so the text proves that the drive was looked at again
  // after the file was read.
  t.fake.mountDrive(L'L');
  t.fake.addFile(kIni, Lines({"Drive=M", "ConnectOnStart=0"}));
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.status(), L"Disconnected");
}

TEST(SettingsFile, FlagValues) {
  struct Case {
    const char* value;
    int state;  // or the error number
    bool fails;
  } cases[] = {
      {" 1 ", 1, false}, {"0.5", 0, false}, {"0.6", 1, false}, {"2", 2, false}, {"1.5", 2, false},
      {"", 13, true},    {"abc", 13, true}, {"-1", 380, true}, {"2147483648", 6, true}, {"3", 380, true},
  };
  for (const auto& c : cases) {
    Tool t;
    t.fake.addFile(kIni, Lines({"Server=kept", (std::string("StartWithWindows=") + c.value).c_str(), "ConnectOnStart=0"}));
    const bool started = t.start();
    if (c.fails) {
      EXPECT_FALSE(started) << c.value;
      ASSERT_EQ(t.fake.errorReports.size(), 1u) << c.value;
      EXPECT_EQ(t.fake.errorReports[0].rfind(L"Run-time error '" + std::to_wstring(c.state) + L"'\r\n\r\n", 0), 0u)
          << c.value;
      EXPECT_TRUE(t.fake.windows.empty());
    } else {
      ASSERT_TRUE(started) << c.value;
      EXPECT_EQ(t.main().checkState(kIdChkStartWithWindows), c.state) << c.value;
    }
  }
}

TEST(SettingsFile, AnEqualsSignBeyondTheSixteenBitPositionOverflows) {
  Tool t;
  t.fake.addFile(kIni, std::string(32767, 'x') + "=1\r\n");
  EXPECT_FALSE(t.start());
  EXPECT_EQ(t.fake.errorReports, std::vector<std::wstring>{L"Run-time error '6'\r\n\r\nOverflow"});
  Tool ok;
  ok.fake.addFile(kIni, std::string(32766, 'x') + "=1\r\nConnectOnStart=0\r\n");
  EXPECT_TRUE(ok.start());
}

TEST(SettingsFile, AMissingOrUnusableFile) {
  {
    Tool hidden;  // a hidden file counts as missing, and the next save fails
    hidden.fake.addFile(kIni, Lines({"Server=secret", "ConnectOnStart=0"}), kAttrHidden);
    ASSERT_TRUE(hidden.start());
    EXPECT_EQ(hidden.main().text(kIdTxtServer), L"");
    EXPECT_FALSE(hidden.click(kIdCmdSave));
    EXPECT_EQ(hidden.fake.errorReports, std::vector<std::wstring>{L"Run-time error '-2147467259'\r\n\r\nUnspecified error"});
  }
  {
    Tool folder;
    folder.fake.addFolder(kIni);
    EXPECT_TRUE(folder.start());
  }
  {
    Tool locked;
    locked.fake.addFile(kIni, "Server=x\r\n");
    locked.fake.lockedFiles.insert(L"C:\\PROGRAM FILES\\ZYL\\ZYLDRIVE.INI");
    EXPECT_FALSE(locked.start());
    EXPECT_EQ(locked.fake.errorReports.size(), 1u);
  }
  {
    Tool unreachable;  // a listing error beyond the ordinary codes is reported
    unreachable.fake.driveErrors[L'C'] = 21;
    EXPECT_FALSE(unreachable.start());
  }
}

TEST(Password, StoredFormsAreRead) {
  Tool t;
  const std::wstring protectedValue = ProtectPassword(t.platform, L"Pässwörd \x4E2D");
  // Protected for user 2, so the default user cannot open it. The reader then takes it for a
  // scrambled value, and the expected text below is computed the same way.
  const std::wstring otherUser = [&] {
    fake::FakePlatform other;
    // Set before the value is protected, because the result depends on the user.
    other.user = 2;
    Platform p = other.platform();
    return ProtectPassword(p, L"x");
  }();
  struct Case {
    std::wstring value, password;
  } cases[] = {
      {protectedValue, L"Pässwörd \x4E2D"},
      {ScramblePassword(t.platform, L"abc~"), L"abc~"},
      {L"", L""},
      {otherUser, UnscramblePassword(t.platform, otherUser).value_or(L"")},  // read as scrambled
      {L"a\x0002", L""},  // neither form
  };
  for (const auto& c : cases) EXPECT_EQ(ReadStoredPassword(t.platform, c.value), c.password);
  // Scrambling moves each character up by three, so "abc" becomes "def". A character 1 cannot be
  // moved back down by three, hence no result.
  EXPECT_EQ(UnscramblePassword(t.platform, L"\x0001"), std::nullopt);
  EXPECT_EQ(ScramblePassword(t.platform, L"abc"), L"def");
}

// The file is read in the system's code page; the codes of a scrambled value, and the characters
// of the codes after the offset, are those of the user's code page where the two differ.
TEST(Password, AScrambledValueCountsInTheUsersCodePage) {
  struct Case {
    int system, user;
    const char* line;
    const wchar_t* password;
  } cases[] = {
      // € is 0x80 in 1252 but 0x88 in 1251; ¤ (0xA4 in both) gives 0xA1, Ў in 1251 but ¡ in
      // 1252; É, which 1251 lacks, counts as its best fit E
      {1252, 1251, "Password=d\x80\xA4\xC9", L"a\u2026\u040EB"},
      // € is 0x80 in 1252; Ж, which 1252 lacks, counts as "?"
      {1251, 1252, "Password=d\x88\xC6", L"a}<"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Tool t;
    t.fake.ansiCodePage = c.system;
    t.fake.userAnsiCodePage = c.user;
    t.fake.addFile(kIni, Lines({c.line}));
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.main().text(kIdTxtPassword), c.password);
  }
}

TEST(Password, AScrambledValueIsReplacedByTheProtectedFormAtTheNextSave) {
  Tool t;
  // "def" is the scrambled form of "abc", which the start must recognise without any marker in the
  // file.
  t.fake.addFile(kIni, Lines({"Password=def", "ConnectOnStart=0"}));
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.main().text(kIdTxtPassword), L"abc");
  ASSERT_TRUE(t.click(kIdCmdSave));
  const std::string ini = Ini(t);
  EXPECT_EQ(ini.find("Password=def"), std::string::npos);
  // A fresh start on the saved bytes shows that the new form can be read, not just that the old
  // one is gone.
  Tool again;
  again.fake.addFile(kIni, ini);
  ASSERT_TRUE(again.start());
  EXPECT_EQ(again.main().text(kIdTxtPassword), L"abc");
}

TEST(Base64, IsStandardAndStrict) {
  EXPECT_EQ(Base64Encode(""), L"");
  EXPECT_EQ(Base64Encode("f"), L"Zg==");
  EXPECT_EQ(Base64Encode("fo"), L"Zm8=");
  EXPECT_EQ(Base64Encode("foo"), L"Zm9v");
  // The bits split into 62, 63 and 60, so the last two characters of the alphabet are covered as
  // well as the padding.
  EXPECT_EQ(Base64Encode("\xFB\xFF"), L"+/8=");
  // In turn: a length that is no multiple of four, too much padding, data after padding, a line
  // end, a character of the URL variant, and padding in front.
  for (const wchar_t* bad : {L"Zg=", L"Z===", L"Zg=a", L"Zm9v\r\n", L"Zm-v", L"=Zm9"})
    EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
  EXPECT_EQ(Base64Decode(L"Zm8="), std::optional<std::string>("fo"));
}

TEST(SafeSave, AFailingWriteKeepsThePreviousFileByteForByte) {
  const std::string before = Lines({"[Settings]", "Server=old", "ConnectOnStart=0"});
  {
    Tool full;
    full.fake.addFile(kIni, before);
    ASSERT_TRUE(full.start());
    // Changes a value, so that a save which got through in spite of the full disk would be
    // noticed.
    full.type(kIdTxtServer, L"new");
    // Set only after the start, so that just the save meets the full disk.
    full.fake.diskFull = true;
    EXPECT_FALSE(full.click(kIdCmdSave));
    EXPECT_EQ(Ini(full), before);
    EXPECT_EQ(full.fake.errorReports.size(), 1u);
    EXPECT_TRUE(full.fake.starts.empty());  // nothing after the failed save
    EXPECT_TRUE(full.fake.messages.empty());
  }
  {
    Tool readOnly;
    readOnly.fake.addFile(kIni, before, 0x1);
    ASSERT_TRUE(readOnly.start());
    // Nothing is edited here, yet a successful save would still show, since it writes all seven
    // lines and this file has three.
    EXPECT_FALSE(readOnly.click(kIdCmdSave));
    EXPECT_EQ(Ini(readOnly), before);
  }
  {
    Tool refused;  // protection refused: nothing written, never the password in clear
    refused.fake.addFile(kIni, before);
    ASSERT_TRUE(refused.start());
    refused.type(kIdTxtPassword, L"secret");
    // A refused protection must stop the whole save. Going on with an empty or plain password
    // would either lose the password or expose it.
    refused.fake.refuseProtect = true;
    EXPECT_FALSE(refused.click(kIdCmdSave));
    EXPECT_EQ(Ini(refused), before);
  }
}

}  // namespace
}  // namespace zyl::testing
