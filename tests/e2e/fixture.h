#pragma once
// A clean stage per test: no share folder behind the prefix's drive letters, no batch files, no
// autostart value, the stand-in net.exe in %TEMP%, and a fresh program folder.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "app/main_design.h"
#include "tests/e2e/driver.h"

namespace zyl::e2e {

inline const std::wstring kServer = L"files.example.net";
inline const std::wstring kUser = L"anna";
// Spaces and a per-cent sign: the batch file must double the one, the quotes keep the others.
inline const std::wstring kPassword = L"Secret pw 42%";
inline const std::wstring kMaskedCommand =
    L"net use L: \"\\\\sshfs.r\\anna@files.example.net!2223\\ZylData\\DataRoot\\anna\" \"********\" /user:anna";

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = TempFolder();
    Clean();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    UseProgramFolder(TestRoot() + L"\\programs\\" + FromUtf8(std::string(info->test_suite_name()) + "." + info->name()));
    UseProvider({});
    // The letters are made by prepare-prefix.sh before the wineserver starts; without them no
    // test here could see a drive come or go.
    CreateShare(L'L');
    ASSERT_TRUE(DrivePresent(L'L')) << "drive L: does not follow " << Utf8(ShareFolder(L'L'))
                                    << ": run tests/e2e/prepare-prefix.sh in a new prefix first";
    RemoveTree(ShareFolder(L'L'));
    ASSERT_FALSE(DrivePresent(L'L'));
  }

  void TearDown() override {
    app_.reset();
    Clean();
  }

  // The program is copied to and started from this folder, made anew and empty (the test's
  // name gives the one it starts with).
  void UseProgramFolder(const std::wstring& folder) {
    folder_ = folder;
    RemoveTree(folder_);
    CreateFolders(folder_);
  }

  // The stand-in provider with these settings beside the letters' folders.
  void UseProvider(std::initializer_list<std::wstring> settings) {
    std::vector<std::wstring> config{L"password=" + kPassword};
    for (wchar_t letter : {L'L', L'M', L'N'}) config.push_back(std::wstring(1, letter) + L"=" + ShareFolder(letter));
    config.insert(config.end(), settings);
    InstallNetStub(temp_, config);
  }

  void WriteSettings(std::initializer_list<const char*> lines) {
    std::string bytes;
    for (const char* line : lines) bytes += std::string(line) + "\r\n";
    WriteBytes(SettingsFile(), bytes);
  }

  App& Start() {
    app_ = std::make_unique<App>(folder_);
    EXPECT_NE(app_->mainWindow(), nullptr) << "the main window did not show";
    return *app_;
  }

  // Starts the program anew in the same folder (after the last one has ended).
  App& Restart() {
    app_.reset();
    return Start();
  }

  void CreateShare(wchar_t letter) {
    CreateFolders(ShareFolder(letter));
    WriteBytes(ShareFolder(letter) + L"\\README.txt", "prepared by the test\r\n");
  }

  static bool DrivePresent(wchar_t letter) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((std::wstring(1, letter) + L":\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
  }

  std::wstring SettingsFile() const { return folder_ + L"\\ZYLDrive.ini"; }
  std::wstring ConnectBatchFile() const { return temp_ + L"\\ZYLDriveConnect.bat"; }
  std::wstring DisconnectBatchFile() const { return temp_ + L"\\ZYLDriveDisconnect.bat"; }

  // Types the connection values into the window.
  void TypeValues(App& app, const std::wstring& password = kPassword) {
    app.setText(kIdTxtServer, kServer);
    app.setText(kIdTxtUser, kUser);
    app.setText(kIdTxtPassword, password);
  }

  // Neither the log nor the settings file holds the password in clear.
  void ExpectPasswordKept(App& app, const std::wstring& password = kPassword) {
    EXPECT_EQ(app.log().find(password), std::wstring::npos) << Utf8(app.log());
    EXPECT_EQ(ReadBytes(SettingsFile()).find(Utf8(password)), std::string::npos) << ReadBytes(SettingsFile());
  }

  std::wstring temp_;
  std::wstring folder_;
  std::unique_ptr<App> app_;

 private:
  void Clean() {
    for (wchar_t letter : {L'L', L'M', L'N'}) {
      RemoveTree(ShareFolder(letter));
      RemoveTree(ShareFolder(letter) + L".unmapped");
    }
    for (const wchar_t* name : {L"ZYLDriveConnect.bat", L"ZYLDriveDisconnect.bat", L"zyl-net.cfg",
                                L"zyl-net-record.txt", L"net.exe"})
      DeleteFileW((temp_ + L"\\" + name).c_str());
    DeleteAutostartValue();
  }
};

}  // namespace zyl::e2e
