// Platform steps that fail on the real program: the standard error report for E_FAIL, the
// program ends, and what the failing step was to replace is left as it was.
#include <algorithm>

#include "tests/e2e/fixture.h"

namespace zyl::e2e {
namespace {

using Lines = std::vector<std::string>;

// The system's text for an error code, without its line break.
std::wstring SystemText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  return text;
}

// The names in a folder, sorted.
std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

class Faults : public EndToEnd {
 protected:
  // The report for E_FAIL comes once; its OK ends the program.
  static void ExpectFailReportThenExit(App& app) {
    const std::wstring failText = SystemText(static_cast<DWORD>(E_FAIL));
    ASSERT_FALSE(failText.empty()) << "the system has no text for E_FAIL";
    const MessageBoxInfo box = app.waitForMessageBox(L"shutdown", 30s);
    ASSERT_NE(box.window, nullptr) << "no error report";
    EXPECT_EQ(box.text, L"Run-time error '-2147467259'\r\n\r\n" + failText);
    app.pressOk(box);
    EXPECT_TRUE(app.waitForExit(10s)) << "the program goes on after the report";
  }

  Lines SettingsLines() {
    const std::string bytes = ReadBytes(SettingsFile());
    Lines lines;
    for (size_t start = 0, end; start < bytes.size(); start = end + 2) {
      end = bytes.find("\r\n", start);
      if (end == std::string::npos) end = bytes.size();
      lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
  }
};

TEST_F(Faults, ConnectWithoutATemporaryFolderReportsAndLaunchesNothing) {
  WriteSettings({"[Settings]", "StartWithWindows=0", "ConnectOnStart=0"});
  const std::wstring missing = TestRoot() + L"\\no-such-temp";
  RemoveTree(missing);
  app_ = std::make_unique<App>(folder_, StartOptions{{{L"TEMP", missing}}, {}});
  App& app = *app_;
  ASSERT_NE(app.mainWindow(), nullptr);
  TypeValues(app);
  app.click(kIdCmdConnect);
  ExpectFailReportThenExit(app);

  EXPECT_FALSE(Exists(missing));
  EXPECT_FALSE(Exists(ConnectBatchFile()));
  EXPECT_TRUE(NetCalls(temp_).empty()) << "the provider was called";
  // The settings were saved whole before the connect request failed.
  Lines lines = SettingsLines();
  ASSERT_EQ(lines.size(), 7u) << ReadBytes(SettingsFile());
  EXPECT_EQ(lines[3].rfind("Password=", 0), 0u);
  EXPECT_GT(lines[3].size(), std::string("Password=").size());
  lines[3] = "Password=(stored)";
  EXPECT_EQ(lines, (Lines{"[Settings]", "Server=files.example.net", "User=anna", "Password=(stored)", "Drive=L",
                          "StartWithWindows=0", "ConnectOnStart=0"}));
}

TEST_F(Faults, SaveOverAReadOnlySettingsFileReportsAndLeavesItAsItWas) {
  WriteSettings({"[Settings]", "Server=old.example.net", "User=bert", "Password=", "Drive=L", "StartWithWindows=0",
                 "ConnectOnStart=0"});
  const std::string before = ReadBytes(SettingsFile());
  ASSERT_TRUE(SetFileAttributesW(SettingsFile().c_str(), FILE_ATTRIBUTE_READONLY));
  App& app = Start();
  TypeValues(app);
  app.click(kIdCmdSave);
  ExpectFailReportThenExit(app);

  EXPECT_EQ(ReadBytes(SettingsFile()), before);
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::wstring>{L"ZYLDrive.exe", L"ZYLDrive.ini"}))
      << "something was left beside the settings file";
}

TEST_F(Faults, SaveAfterTheSettingsFolderWentReports) {
  WriteSettings({"[Settings]", "StartWithWindows=0", "ConnectOnStart=0"});
  // The running program's file cannot be deleted, but its folder can be moved away, once it is
  // not the program's current folder too: for the program the folder is gone.
  app_ = std::make_unique<App>(folder_, StartOptions{{}, TestRoot()});
  App& app = *app_;
  ASSERT_NE(app.mainWindow(), nullptr);
  const std::wstring aside = folder_ + L".gone";
  RemoveTree(aside);
  ASSERT_TRUE(MoveFileW(folder_.c_str(), aside.c_str())) << "error " << GetLastError();
  app.click(kIdCmdSave);
  ExpectFailReportThenExit(app);
  EXPECT_FALSE(Exists(folder_)) << "the save made the folder again";
  app_.reset();
  RemoveTree(aside);
}

}  // namespace
}  // namespace zyl::e2e
