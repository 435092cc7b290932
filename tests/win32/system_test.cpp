// The Win32 implementation of the non-window platform operations against the real API, and the
// shared conversion cases that the fake is held to.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/textfile.h"
#include "platform/win32/system_win32.h"
#include "platform/win32/win32_error.h"
#include "tests/common/codec_cases.h"
#include "tests/common/shown.h"

namespace zyl {
namespace {

using cases::Hex;
using cases::Shown;

// The buffer starts at 32768 characters, about the longest path Windows can give.
// GetModuleFileNameW returns the number of characters it copied without the closing zero, so the
// resize leaves exactly the path, or an empty text if the call fails.
std::wstring ModulePath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// Drops the last backslash too: "C:\a\b.exe" gives "C:\a". A file in a drive root gives "C:", so
// tests about a root compare with a literal instead of this result.
std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// When this program runs as a copy planted under the name of a system program, it only leaves a
// marker file beside itself and ends: the process-start test can then tell who was started.
// Run under the name kPathReport, it writes what it finds as its own folder and path into a
// file beside itself (UTF-16, one per line) and ends, so a test can copy it to other places.
constexpr wchar_t kPathReport[] = L"zyl-path-report.exe";

// Writes the raw UTF-16 units with no byte order mark, which is how ReportFrom reads them back. An
// older file is replaced, and an empty text still creates the file, which is all a marker needs.
void WriteReport(const std::wstring& path, const std::wstring& text) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(h);
}

[[maybe_unused]] const bool kRanAsCopy = [] {
  const std::wstring path = ModulePath();
  const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
  if (lstrcmpiW(name.c_str(), L"cmd.exe") == 0) {
    WriteReport(FolderOf(path) + L"\\planted-copy-ran.txt", L"");
    ExitProcess(0);
  }
  if (lstrcmpiW(name.c_str(), kPathReport) == 0) {
    Win32System system;
    const std::wstring folder = system.programFolder();
    WriteReport(path + L".txt", folder + L"\n" + system.programFilePath().value_or(L"<none>"));
    ExitProcess(0);
  }
  return false;
}();

// Characters from 0x10000 up become a surrogate pair. For U+1F600, v is 0xF600; its upper bits
// give 0xD800 + 0x3D = 0xD83D and its low ten bits give 0xDC00 + 0x200 = 0xDE00.
std::wstring Utf16(char32_t ch) {
  if (ch < 0x10000) return std::wstring(1, static_cast<wchar_t>(ch));
  const char32_t v = ch - 0x10000;
  return {static_cast<wchar_t>(0xD800 + (v >> 10)), static_cast<wchar_t>(0xDC00 + (v & 0x3FF))};
}

// The buffer starts zeroed, so a call that writes nothing gives an empty text.
std::wstring LocaleText(LCTYPE type) {
  wchar_t buffer[16] = {};
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 16);
  return buffer;
}

// Every number other than kAnsi1252 is taken as the OEM page, so a case table with a third code
// page would need a new branch here.
CodePage PageOf(int codePage) {
  return codePage == cases::kAnsi1252 ? CodePage::Ansi : CodePage::Oem;
}

// The tables hold what the calls answer for ANSI 1252, OEM 437 and the en-US number symbols.
bool TablesApply() {
  // The symbols come from the user's own settings, so an en-US machine with a changed decimal or
  // thousands sign doesn't count either.
  return GetACP() == 1252 && GetOEMCP() == 437 && LocaleText(LOCALE_SDECIMAL) == L"." &&
         LocaleText(LOCALE_STHOUSAND) == L"," && LocaleText(LOCALE_SCURRENCY) == L"$" &&
         LocaleText(LOCALE_SNEGATIVESIGN) == L"-" && LocaleText(LOCALE_SPOSITIVESIGN).empty();
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and from a helper
// function it would leave only the helper while the test went on. The do/while makes it a single
// statement.
#define SKIP_UNLESS_TABLES_APPLY()                                                  \
  do {                                                                              \
    if (!TablesApply()) {                                                           \
      GTEST_SKIP() << "the cases are for code pages 1252/437 and the en-US locale"; \
    }                                                                               \
  } while (false)

// Runs the call and gives the run-time error number it throws, or 0.
template <typename F>
int32_t ErrorOf(F&& call) {
  try {
    // Only RuntimeError is caught. Any other exception passes through to GoogleTest, which reports
    // it as a failure of the test.
    call();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// ---- conversions ----

TEST(SystemCodec, TextToLongFollowsTheTable) {
  SKIP_UNLESS_TABLES_APPLY();
  Win32System system;
  for (const auto& c : cases::kTextToLong) {
    SCOPED_TRACE(Shown(c.text));
    if (c.error == 0) {
      EXPECT_EQ(system.textToLong(c.text), c.value);
    } else {
      // The lambda drops the result, since only the error number matters for these rows. A call
      // that wrongly succeeds gives 0 and so doesn't match.
      EXPECT_EQ(ErrorOf([&] { system.textToLong(c.text); }), c.error);
    }
  }
}

TEST(SystemCodec, TextToLongErrorsCarryTheRuntimeTexts) {
  Win32System system;
  try {
    system.textToLong(L"abc");
    // FAIL() returns from the test, so if the first call doesn't throw, the overflow case below
    // isn't tried.
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.text(), L"Type mismatch");
  }
  try {
    // The text is a well-formed number but lies far beyond 2147483647, the 32-bit limit, so the
    // error must be about range and not about form.
    system.textToLong(L"99999999999");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.text(), L"Overflow");
  }
}

TEST(SystemCodec, EncodeAndHoldsExactlyFollowTheTable) {
  SKIP_UNLESS_TABLES_APPLY();
  for (const auto& c : cases::kCodePage) {
    SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned long>(c.ch)) + " in " +
                 std::to_string(c.codePage));
    EXPECT_EQ(HoldsExactlyIn(c.codePage, c.ch), c.holds);
    EXPECT_EQ(Hex(EncodeIn(c.codePage, Utf16(c.ch))), Hex(c.bytes));
  }
}

TEST(SystemCodec, EveryByteDecodesAsTheTableSaysAndBack) {
  SKIP_UNLESS_TABLES_APPLY();
  for (const auto& [codePage, table] : {std::pair{cases::kAnsi1252, cases::kDecode1252},
                                        std::pair{cases::kAnsi1251, cases::kDecode1251},
                                        std::pair{cases::kOem437, cases::kDecode437}}) {
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE("byte " + std::to_string(b) + " of " + std::to_string(codePage));
      const std::string byte(1, static_cast<char>(b));
      const char32_t expected = b < 0x80 ? static_cast<char32_t>(b) : table[b - 0x80];
      const std::wstring text = DecodeIn(codePage, byte);
      ASSERT_EQ(text.size(), 1u);
      EXPECT_EQ(static_cast<char32_t>(text[0]), expected);
      EXPECT_TRUE(HoldsExactlyIn(codePage, expected));
      EXPECT_EQ(EncodeIn(codePage, text), byte);
    }
  }
}

TEST(SystemCodec, TextsConvertCharacterByCharacter) {
  SKIP_UNLESS_TABLES_APPLY();
  Win32System system;
  for (const auto& c : cases::kTexts) {
    SCOPED_TRACE(Shown(c.text));
    EXPECT_EQ(Hex(system.encode(c.text, PageOf(c.codePage))), Hex(c.bytes));
  }
  // The same letter has a different byte in each page: U+00FC is 0xFC in 1252 and 0x81 in 437.
  // Mixing up the two pages would make one of these lines fail.
  EXPECT_EQ(system.decode("M\xFCller \x80", CodePage::Ansi), L"M\u00FCller \u20AC");
  EXPECT_EQ(system.decode("M\x81ller", CodePage::Oem), L"M\u00FCller");
  // The lengths are given because both literals hold a zero, where a plain conversion from the
  // literal would stop. decode must carry the zero through as an ordinary character.
  EXPECT_EQ(system.decode(std::string("a\0b", 3), CodePage::Ansi), std::wstring(L"a\0b", 3));
}

TEST(SystemCodec, HoldsExactlyRefusesWhatIsNoCharacter) {
  Win32System system;
  // The first and last surrogate, and the first number above U+10FFFF, the end of Unicode. None of
  // them is a character in any code page, so no check of the machine's settings is needed.
  for (const char32_t ch : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    EXPECT_FALSE(system.holdsExactly(ch, CodePage::Ansi));
    EXPECT_FALSE(system.holdsExactly(ch, CodePage::Oem));
  }
}

// ANSI codes go through the user default locale's ANSI code page, which may differ from the
// system's (the settings file's); the other pages are the system's.
TEST(SystemCodec, AnsiCodesAreThoseOfTheUserLocalesCodePage) {
  DWORD locale = 0;
  ASSERT_NE(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPWSTR>(&locale), sizeof locale / sizeof(wchar_t)),
            0);
  const UINT user = locale != 0 ? locale : GetACP();
  EXPECT_EQ(CodePageNumber(CodePage::UserAnsi), user);
  EXPECT_EQ(CodePageNumber(CodePage::Ansi), GetACP());
  EXPECT_EQ(CodePageNumber(CodePage::Oem), GetOEMCP());
  Win32System system;
  for (const wchar_t ch : {L'~', L'\u00FC', L'\u20AC', L'\u0416'}) {
    SCOPED_TRACE(Shown(std::wstring(1, ch).c_str()));
    char byte = 0;
    ASSERT_EQ(WideCharToMultiByte(user, 0, &ch, 1, &byte, 1, nullptr, nullptr), 1);
    const int code = static_cast<unsigned char>(byte);
    EXPECT_EQ(AnsiCode(system, ch), code);
    wchar_t back = 0;
    ASSERT_EQ(MultiByteToWideChar(user, 0, &byte, 1, &back, 1), 1);
    EXPECT_EQ(AnsiChar(system, code), std::wstring(1, back));
  }
}

TEST(SystemCodec, UpperFollowsTheTable) {
  Win32System system;
  // There is no skip here, so the table's results have to hold whatever the user's locale is.
  for (const auto& c : cases::kUpper) {
    SCOPED_TRACE(Shown(c.text));
    EXPECT_EQ(system.upper(c.text), c.upper);
  }
}

// ---- files ----

// A fresh folder in the temporary folder, removed with everything in it afterwards.
class SystemFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
    static int counter = 0;
    // GetTempPathW ends its result with a backslash, so the name is appended directly. The process
    // id keeps runs at the same time apart and the counter keeps the tests of one run apart, as in
    // "zyl-system-1234-2".
    dir_ = std::wstring(temp) + L"zyl-system-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
    RemoveTree(dir_);  // a leftover of an earlier run with the same process id
    ASSERT_TRUE(CreateDirectoryW(dir_.c_str(), nullptr));
    // Remembered because some tests move into dir_; TearDown goes back to this folder.
    GetCurrentDirectoryW(MAX_PATH + 1, cwd_);
  }
  void TearDown() override {
    // This must come before the removal, since Windows doesn't remove a folder that is the current
    // folder of a running process.
    SetCurrentDirectoryW(cwd_);
    RemoveTree(dir_);
  }

  // Empties the folder depth first, because RemoveDirectoryW takes only empty folders. For a
  // folder that doesn't exist the search finds nothing and the last call just fails, so SetUp can
  // call this without looking first.
  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        // Without this the recursion would enter the same folder again through "." and climb into
        // its parent through "..". In a do/while, continue goes to the condition, so the search
        // still moves on.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        // The tests leave read-only files behind, and DeleteFileW refuses those until the
        // attribute is cleared.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(path);
        } else {
          DeleteFileW(path.c_str());
        }
      } while (FindNextFileW(h, &data));
      // Closed before the folder is removed, as an open search handle would keep it in place.
      FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
  }

  std::wstring path(const std::wstring& name) const { return dir_ + L"\\" + name; }

  void makeFile(const std::wstring& name, const std::string& bytes = "x", DWORD attributes = 0) {
    // CREATE_NEW fails if the name is taken, so a test can't silently reuse a file. An ASSERT in
    // this helper ends only the helper: the test is marked as failed but goes on.
    HANDLE h = CreateFileW(path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(h);
    // Attributes are set once the content is written and the handle is closed, so they can't get
    // in the way of the writing. 0 leaves the file as an ordinary one.
    if (attributes != 0) {
      ASSERT_TRUE(SetFileAttributesW(path(name).c_str(), attributes));
    }
  }

  void makeFolder(const std::wstring& name, DWORD attributes = 0) {
    ASSERT_TRUE(CreateDirectoryW(path(name).c_str(), nullptr));
    if (attributes != 0) {
      ASSERT_TRUE(SetFileAttributesW(path(name).c_str(), attributes | FILE_ATTRIBUTE_DIRECTORY));
    }
  }

  // Reads through the Windows calls and not through system, so that what system writes is checked
  // independently of its own readFile. Sharing both ways lets it open a file that another handle
  // holds for writing.
  std::string bytesOf(const std::wstring& name) {
    HANDLE h = CreateFileW(path(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    // A text no test writes, so a missing file can't be mistaken for an empty one.
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char buf[4096];
    DWORD read = 0;
    while (ReadFile(h, buf, sizeof buf, &read, nullptr) && read > 0) bytes.append(buf, read);
    CloseHandle(h);
    return bytes;
  }

  // The order is whatever the file system gives, so tests compare the list only when at most one
  // name is expected, and otherwise just its length.
  std::vector<std::wstring> names() const {
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((dir_ + L"\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return found;
    do {
      const std::wstring name = data.cFileName;
      if (name != L"." && name != L"..") found.push_back(name);
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return found;
  }

  Win32System system;
  std::wstring dir_;
  wchar_t cwd_[MAX_PATH + 1] = {};
};

TEST_F(SystemFiles, ListingGivesTheFirstEntryThatPassesTheMask) {
  makeFolder(L"sub");
  makeFile(L"a.txt");
  // A folder's own listing starts with "." and "..", which pass as folders do.
  const std::wstring first = system.findFirstEntry(dir_ + L"\\", kAttrDirectory);
  EXPECT_TRUE(first == L"." || first == L"..") << first.size();
  // Without the folder attribute only the file passes.
  EXPECT_EQ(system.findFirstEntry(dir_ + L"\\", kAttrNone), L"a.txt");
  // A forward slash at the end asks for a listing just as a backslash does.
  EXPECT_EQ(system.findFirstEntry(dir_ + L"/", kAttrNone), L"a.txt");
}

TEST_F(SystemFiles, HiddenAndSystemEntriesDoNotPass) {
  // Many hidden and system entries, so that the visible one is unlikely to come first.
  for (int i = 0; i < 12; ++i) {
    makeFile(L"h" + std::to_wstring(i) + L".txt", "x", FILE_ATTRIBUTE_HIDDEN);
    makeFile(L"s" + std::to_wstring(i) + L".txt", "x", FILE_ATTRIBUTE_SYSTEM);
    makeFolder(L"f" + std::to_wstring(i), FILE_ATTRIBUTE_HIDDEN);
  }
  // An empty text is the answer when no entry passes; it isn't an error.
  EXPECT_EQ(system.findFirstEntry(dir_ + L"\\", kAttrNone), L"");
  EXPECT_EQ(system.findFirstEntry(path(L"h0.txt"), kAttrNone), L"");
  // Asking for folders doesn't let a hidden one through, even when it is named directly.
  EXPECT_EQ(system.findFirstEntry(path(L"f0"), kAttrDirectory), L"");
  // Read-only and archive must not keep an entry from passing. The search now has to step over the
  // 36 entries made above to reach this one.
  makeFile(L"visible.txt", "x", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(system.findFirstEntry(dir_ + L"\\", kAttrNone), L"visible.txt");
}

TEST_F(SystemFiles, APathWithoutAnEndingNamesOneEntry) {
  makeFile(L"ZYLDrive.ini");
  makeFolder(L"folder");
  EXPECT_EQ(system.findFirstEntry(path(L"ZYLDrive.ini"), kAttrNone), L"ZYLDrive.ini");
  EXPECT_EQ(system.findFirstEntry(path(L"folder"), kAttrNone), L"");
  EXPECT_EQ(system.findFirstEntry(path(L"folder"), kAttrDirectory), L"folder");
  // Made absolute against the current folder first; a doubled backslash is one.
  ASSERT_TRUE(SetCurrentDirectoryW(dir_.c_str()));
  EXPECT_EQ(system.findFirstEntry(L"ZYLDrive.ini", kAttrNone), L"ZYLDrive.ini");
  EXPECT_EQ(system.findFirstEntry(dir_ + L"\\\\ZYLDrive.ini", kAttrNone), L"ZYLDrive.ini");
}

TEST_F(SystemFiles, ListingsThatCannotBeOpenedWithCodesUpTo12AreEmpty) {
  wchar_t freeLetter = 0;
  // Bit 0 stands for A:, bit 1 for B: and so on, so a letter is free when the bit at its distance
  // from 'A' is 0; for Y that is bit 24.
  const DWORD drives = GetLogicalDrives();
  for (wchar_t letter = L'Y'; letter >= L'D' && freeLetter == 0; --letter)
    if ((drives & (1u << (letter - L'A'))) == 0) freeLetter = letter;
  ASSERT_NE(freeLetter, 0) << "every letter holds a drive";
  const std::wstring root = std::wstring(1, freeLetter) + L":\\";
  for (const std::wstring& p :
       {root, std::wstring(L":\\"), path(L"missing.ini"), path(L"missing\\x.ini")}) {
    SCOPED_TRACE(std::string(p.begin(), p.end()));
    // The four paths are a drive that doesn't exist, a root without a letter, a missing file and a
    // missing folder. Windows reports a missing file as code 2 and a missing folder as code 3,
    // both within the limit.
    EXPECT_EQ(system.findFirstEntry(p, kAttrDirectory), L"");
  }
}

TEST_F(SystemFiles, OtherListingFailuresThrowEFail) {
  // A file listed as if it were a folder fails with a code above 12 (Wine: 123, invalid name).
  makeFile(L"ZYLDrive.ini");
  try {
    system.findFirstEntry(path(L"ZYLDrive.ini\\"), kAttrDirectory);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrFail);
    // The text belongs to E_FAIL and not to the code Windows gave for the listing. It is fetched
    // at run time because it depends on the language of Windows.
    EXPECT_EQ(e.text(), SystemMessage(static_cast<unsigned long>(E_FAIL)));
    // Without this, two failed lookups would compare as equal empty texts.
    EXPECT_FALSE(e.text().empty());
  }
}

TEST_F(SystemFiles, WrittenBytesAreReadBackExactly) {
  // The length is given because of the zero byte inside. 26 also takes in the literal's closing
  // zero, so the content ends in a zero byte that must survive the round trip.
  const std::string bytes = std::string("[Settings]\r\nServer=a\0b\xFF\r\n", 26);
  system.writeFile(path(L"f.ini"), bytes);
  EXPECT_EQ(bytesOf(L"f.ini"), bytes);
  EXPECT_EQ(system.readFile(path(L"f.ini")), bytes);
  system.writeFile(path(L"f.ini"), "short");  // truncated, nothing of the old content left
  EXPECT_EQ(system.readFile(path(L"f.ini")), "short");
  // Empty content leaves an existing, empty file, and reading that gives an empty text instead of
  // an error.
  system.writeFile(path(L"f.ini"), "");
  EXPECT_EQ(system.readFile(path(L"f.ini")), "");
}

TEST_F(SystemFiles, TextLinesGoOutInTheAnsiCodePageWithCrLfAndNoMark) {
  SKIP_UNLESS_TABLES_APPLY();
  system.writeFile(
      path(L"t.ini"),
      EncodeLines(system, {L"[Settings]", L"Server=M\u00FCller\u4E2D\uFF01"}, CodePage::Ansi));
  // U+4E2D has no place in 1252 and becomes "?", while the full-width U+FF01 becomes the plain "!"
  // it resembles. The last line gets its CR LF too.
  EXPECT_EQ(Hex(bytesOf(L"t.ini")), Hex("[Settings]\r\nServer=M\xFCller?!\r\n"));
}

TEST_F(SystemFiles, AFileOpenForWritingElsewhereCanStillBeRead) {
  makeFile(L"open.ini", "content");
  HANDLE other =
      CreateFileW(path(L"open.ini").c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  // The other handle has write access, so this open succeeds only if readFile shares writing as
  // well as reading.
  EXPECT_EQ(system.readFile(path(L"open.ini")), "content");
  system.writeFile(path(L"open.ini"), "new");
  CloseHandle(other);
  EXPECT_EQ(bytesOf(L"open.ini"), "new");
}

TEST_F(SystemFiles, ReadingWhatIsNoReadableFileThrowsEFail) {
  makeFolder(L"folder");
  // A missing file is an error here, unlike in findFirstEntry, which answers it with an empty
  // text.
  EXPECT_EQ(ErrorOf([&] { system.readFile(path(L"missing.ini")); }), kErrFail);
  EXPECT_EQ(ErrorOf([&] { system.readFile(path(L"folder")); }), kErrFail);
  EXPECT_EQ(ErrorOf([&] { system.readFile(path(L"missing\\x.ini")); }), kErrFail);
}

TEST_F(SystemFiles, WritingIsRefusedForProtectedFilesAndMissingFolders) {
  for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_READONLY}, DWORD{FILE_ATTRIBUTE_HIDDEN},
                                 DWORD{FILE_ATTRIBUTE_SYSTEM}}) {
    SCOPED_TRACE(attributes);
    // The attribute values 1, 2 and 4 give p1.bat, p2.bat and p4.bat, so each round has its own
    // file.
    const std::wstring name = L"p" + std::to_wstring(attributes) + L".bat";
    makeFile(name, "old", attributes);
    // Hidden and system files must be refused just like read-only ones, and before anything is
    // truncated: the next line expects the old bytes.
    EXPECT_EQ(ErrorOf([&] { system.writeFile(path(name), "new"); }), kErrFail);
    EXPECT_EQ(bytesOf(name), "old");
  }
  EXPECT_EQ(ErrorOf([&] { system.writeFile(path(L"missing\\x.bat"), "new"); }), kErrFail);
}

TEST_F(SystemFiles, ReplaceSwapsTheWholeContentAndLeavesNothingBeside) {
  system.replaceFile(path(L"r.ini"), "first");  // a file that isn't there yet
  EXPECT_EQ(bytesOf(L"r.ini"), "first");
  system.replaceFile(path(L"r.ini"), "second\r\n");
  EXPECT_EQ(bytesOf(L"r.ini"), "second\r\n");
  EXPECT_EQ(names(), std::vector<std::wstring>{L"r.ini"});
}

TEST_F(SystemFiles, ReplaceRefusesProtectedTargetsAndKeepsTheirBytes) {
  makeFolder(L"folder.ini");
  for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_READONLY}, DWORD{FILE_ATTRIBUTE_HIDDEN},
                                 DWORD{FILE_ATTRIBUTE_SYSTEM}}) {
    SCOPED_TRACE(attributes);
    const std::wstring name = L"p" + std::to_wstring(attributes) + L".ini";
    makeFile(name, "old\r\nbytes", attributes);
    EXPECT_EQ(ErrorOf([&] { system.replaceFile(path(name), "new"); }), kErrFail);
    EXPECT_EQ(bytesOf(name), "old\r\nbytes");
    // A refused replacement must not have cleared the attribute on the way, for example to make
    // room for the new file.
    EXPECT_EQ(GetFileAttributesW(path(name).c_str()) & attributes, attributes);
  }
  EXPECT_EQ(ErrorOf([&] { system.replaceFile(path(L"folder.ini"), "new"); }), kErrFail);
  EXPECT_EQ(ErrorOf([&] { system.replaceFile(path(L"missing\\x.ini"), "new"); }), kErrFail);
  // The four are folder.ini, p1.ini, p2.ini and p4.ini.
  EXPECT_EQ(names().size(), 4u);  // no temporary file left behind
}

TEST_F(SystemFiles, ReplaceThatCannotTakeThePlaceKeepsTheOldFile) {
  makeFile(L"locked.ini", "old");
  // Open without delete sharing: the new file can't take the old one's place.
  HANDLE other =
      CreateFileW(path(L"locked.ini").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ErrorOf([&] { system.replaceFile(path(L"locked.ini"), "new"); }), kErrFail);
  // Has to be closed before the test ends, since TearDown can't delete the file while this handle
  // denies deletion.
  CloseHandle(other);
  EXPECT_EQ(bytesOf(L"locked.ini"), "old");
  EXPECT_EQ(names(), std::vector<std::wstring>{L"locked.ini"});
}

TEST_F(SystemFiles, DeleteTellsWhetherItDeleted) {
  makeFile(L"d.bat");
  EXPECT_TRUE(system.deleteFile(path(L"d.bat")));
  // A file that is already gone is answered with false, not with an exception.
  EXPECT_FALSE(system.deleteFile(path(L"d.bat")));
  EXPECT_TRUE(names().empty());
}

// ---- program path ----

// Copies this program to a folder, runs it there in its report mode and gives the report's lines.
std::vector<std::wstring> ReportFrom(const std::wstring& folder) {
  // The folder must not be empty, since its last character is read. A root such as "C:\" already
  // ends in a backslash and gets no second one.
  const std::wstring copy = folder + (folder.back() == L'\\' ? L"" : L"\\") + kPathReport;
  const std::wstring report = copy + L".txt";
  std::vector<std::wstring> lines;
  // FALSE lets the copy overwrite one left by an earlier run. An empty list tells the caller that
  // no report could be had.
  if (!CopyFileW(ModulePath().c_str(), copy.c_str(), FALSE)) return lines;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets a string of its own. The quotes
  // keep a path with spaces together.
  std::wstring commandLine = L"\"" + copy + L"\"";
  if (CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    // The copy writes its report before it ends, so the file is read only after this wait, which
    // gives up after a minute.
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    HANDLE h = CreateFileW(report.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      wchar_t buffer[4096];
      DWORD read = 0;
      ReadFile(h, buffer, sizeof buffer, &read, nullptr);
      CloseHandle(h);
      // ReadFile counts bytes, so the count is divided to get UTF-16 units.
      const std::wstring text(buffer, read / sizeof(wchar_t));
      const std::size_t cut = text.find(L'\n');
      // If there is no line feed, the whole text becomes the first line and the second is empty. A
      // list that isn't empty therefore has exactly two entries, which lets callers read
      // report[1].
      lines = {text.substr(0, cut), cut == std::wstring::npos ? L"" : text.substr(cut + 1)};
    }
  }
  DeleteFileW(report.c_str());
  DeleteFileW(copy.c_str());
  return lines;
}

TEST(SystemProgram, ADriveRootKeepsItsBackslash) {
  const std::vector<std::wstring> report = ReportFrom(L"C:\\");
  // Writing to the root of C: often needs administrator rights, so a failed copy says nothing
  // about the code under test.
  if (report.empty()) GTEST_SKIP() << "can't run a copy from C:\\";
  // The backslash matters here: "C:" alone would mean the current folder on that drive, not its
  // root.
  EXPECT_EQ(report[0], L"C:\\");
  EXPECT_EQ(report[1], std::wstring(L"C:\\") + kPathReport);
}

TEST(SystemProgram, FolderAndPathKeepTheLettersTheAnsiCodePageLacks) {
  // Greek, Cyrillic and Chinese letters, none of them in code page 1252 (Western systems'),
  // besides "&" and parentheses.
  const std::wstring folder =
      L"C:\\zyl-\u0394\u03BF\u03BA\u03B9\u03BC\u03AE & \u0422\u0435\u0441\u0442 (\u4E2D\u6587)";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::vector<std::wstring> report = ReportFrom(folder);
  RemoveDirectoryW(folder.c_str());
  ASSERT_EQ(report.size(), 2u) << "the copy did not run";
  EXPECT_EQ(report[0], folder) << Shown(report[0].c_str());
  EXPECT_EQ(report[1], folder + L"\\" + kPathReport) << Shown(report[1].c_str());
}

// ---- clock and environment ----

TEST(SystemClock, GivesATimeOfDayAndTheLocaleSeparator) {
  Win32System system;
  const LocalTime t = system.now();
  EXPECT_GE(t.hour, 0);
  EXPECT_LE(t.hour, 23);
  EXPECT_LE(t.minute, 59);
  EXPECT_LE(t.second, 59);
  // Compared with the user's own setting and not with ":", since the separator differs between
  // locales.
  EXPECT_EQ(system.timeSeparator(), LocaleText(LOCALE_STIME));
  EXPECT_FALSE(system.timeSeparator().empty());
}

TEST(SystemEnvironment, TellsUnsetFromEmptyAndReadsLongValues) {
  Win32System system;
  ASSERT_TRUE(SetEnvironmentVariableW(L"ZYL_TEST_EMPTY", L""));
  // Passing null removes the variable. If it wasn't set, the call can fail with this error, which
  // is just as good a start for the test.
  ASSERT_TRUE(SetEnvironmentVariableW(L"ZYL_TEST_UNSET", nullptr) ||
              GetLastError() == ERROR_ENVVAR_NOT_FOUND);
  // Long enough that a small fixed buffer wouldn't do, so the value must be read by its real
  // length.
  const std::wstring longValue(5000, L'v');
  ASSERT_TRUE(SetEnvironmentVariableW(L"ZYL_TEST_LONG", longValue.c_str()));
  ASSERT_TRUE(SetEnvironmentVariableW(L"ZYL_TEST_TEMP", L"C:\\x y\\"));
  // GetEnvironmentVariableW returns 0 for an empty variable and for an unset one, and only the
  // last error tells them apart. These two lines hold variable() to that difference.
  EXPECT_EQ(system.variable(L"ZYL_TEST_EMPTY"), std::optional<std::wstring>(L""));
  EXPECT_EQ(system.variable(L"ZYL_TEST_UNSET"), std::nullopt);
  EXPECT_EQ(system.variable(L"ZYL_TEST_LONG"), std::optional<std::wstring>(longValue));
  EXPECT_EQ(system.variable(L"ZYL_TEST_TEMP"), std::optional<std::wstring>(L"C:\\x y\\"));
}

// ---- data protection ----

std::string Utf16LeBytes(const std::wstring& text) {
  std::string bytes;
  for (const wchar_t unit : text) {
    // The low byte goes first: U+20AC becomes AC 20. Units are taken one by one, so a surrogate
    // pair gives four bytes.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
  }
  return bytes;
}

TEST(SystemProtection, RoundTripsForTheCurrentUser) {
  Win32System system;
  for (const std::wstring& password :
       {std::wstring(L"secret"), std::wstring(L"p\u00E4ss \u4E2D\u20AC\U0001F600%&\"")}) {
    const std::string plain = Utf16LeBytes(password);
    const std::string sealed = system.protect(plain);
    EXPECT_GT(sealed.size(), plain.size());
    EXPECT_EQ(sealed.find(plain), std::string::npos);  // not there in clear
    EXPECT_EQ(system.unprotect(sealed), std::optional<std::string>(plain));
  }
}

TEST(SystemProtection, WhatWasNotProtectedHereDoesNotOpen) {
  Win32System system;
  EXPECT_EQ(system.unprotect(""), std::nullopt);
  EXPECT_EQ(system.unprotect("not protected at all, just bytes"), std::nullopt);
  std::string sealed = system.protect(Utf16LeBytes(L"secret"));
  // XOR with a value other than 0 is sure to change the byte. The length stays the same, so
  // unprotect must notice the altered content itself and give nothing instead of wrong plain text.
  sealed[sealed.size() - 3] = static_cast<char>(sealed[sealed.size() - 3] ^ 0x55);
  EXPECT_EQ(system.unprotect(sealed), std::nullopt);
}

// ---- process start ----

class SystemProcess : public ::testing::Test {
 protected:
  void SetUp() override { GetCurrentDirectoryW(MAX_PATH + 1, cwd_); }
  void TearDown() override {
    SetCurrentDirectoryW(cwd_);
    // Paths are listed as soon as planted() or marker() hands them out, so the files go even when
    // an ASSERT ends the test early. Deleting one that was never created just fails.
    for (const std::wstring& f : cleanup_) DeleteFileW(f.c_str());
  }

  // Waits for a started process to end, so that its files can be looked at and removed.
  static void WaitFor(uint32_t pid) {
    // SYNCHRONIZE is all that waiting needs. Tests wait because Windows doesn't delete a program
    // file while it is running.
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (h == nullptr) return;  // already gone
    WaitForSingleObject(h, 60000);
    CloseHandle(h);
  }

  std::wstring planted(const std::wstring& name) {
    // The folder of the running program is the place that matters, because CreateProcessW looks
    // there first for a program named without a folder.
    const std::wstring path = FolderOf(ModulePath()) + L"\\" + name;
    cleanup_.push_back(path);
    EXPECT_TRUE(CopyFileW(ModulePath().c_str(), path.c_str(), FALSE));
    return path;
  }

  std::wstring marker(const std::wstring& name) {
    const std::wstring path = FolderOf(ModulePath()) + L"\\" + name;
    cleanup_.push_back(path);
    // Removes a marker from an earlier run, so that finding the file later shows that it was
    // written in this test.
    DeleteFileW(path.c_str());
    return path;
  }

  static bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  Win32System system;
  std::vector<std::wstring> cleanup_;
  wchar_t cwd_[MAX_PATH + 1] = {};
};

TEST_F(SystemProcess, AnEmptyCommandLineFails) {
  EXPECT_EQ(ErrorOf([&] { system.startProcess(L"", kSwHide); }), kErrFail);
  // A command line of spaces alone names no program and must fail like an empty one.
  EXPECT_EQ(ErrorOf([&] { system.startProcess(L"   ", kSwHide); }), kErrFail);
}

TEST_F(SystemProcess, AProgramWithoutAFolderComesFromTheSystemFolders) {
  const std::wstring plantedCmd = planted(L"cmd.exe");
  const std::wstring plantRan = marker(L"planted-copy-ran.txt");
  const std::wstring realRan = marker(L"real-cmd-ran.txt");

  // The plant works: named with its folder, it is the one started.
  WaitFor(system.startProcess(L"\"" + plantedCmd + L"\" /c exit 0", kSwHide));
  // If the plant couldn't run or leave its marker, the checks below that the marker is absent
  // would prove nothing, so the test stops here.
  ASSERT_TRUE(Exists(plantRan));
  // Cleared so that the marker can only come back if one of the later starts picks the plant.
  DeleteFileW(plantRan.c_str());

  // Named without a folder, the system's cmd.exe runs, not the one beside this program (nor
  // one in the current folder).
  ASSERT_TRUE(SetCurrentDirectoryW(FolderOf(ModulePath()).c_str()));
  // The real cmd.exe carries out the echo and so creates its own marker, while the plant would
  // ignore its arguments. The path is quoted because it may contain spaces.
  const uint32_t pid = system.startProcess(L"cmd.exe /c echo ran>\"" + realRan + L"\"", kSwHide);
  EXPECT_NE(pid, 0u);
  WaitFor(pid);
  EXPECT_TRUE(Exists(realRan));
  EXPECT_FALSE(Exists(plantRan));
  WaitFor(system.startProcess(L"cmd /c exit 0", kSwHide));  // ".exe" is added
  EXPECT_FALSE(Exists(plantRan));
}

TEST_F(SystemProcess, AProgramOnlyBesideThisOneIsNotStarted) {
  // The copy is a program that can run, so the failure below comes from where it lies and not from
  // the file itself.
  planted(L"zyl-only-here.exe");
  EXPECT_EQ(ErrorOf([&] { system.startProcess(L"zyl-only-here.exe /c exit 0", kSwHide); }),
            kErrFail);
  EXPECT_EQ(ErrorOf([&] { system.startProcess(L"no-such-program-zyl", kSwHide); }), kErrFail);
}

}  // namespace
}  // namespace zyl
