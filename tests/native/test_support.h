#pragma once
// A running tool on the fake platform, and small readers of what the user sees.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/about/about_design.h"
#include "app/about/my_form.h"
#include "app/form1.h"
#include "app/main_design.h"
#include "platform/fake/fake_platform.h"

namespace zyl::testing {

inline const std::wstring kIni = L"C:\\Program Files\\ZYL\\ZYLDrive.ini";
inline const std::wstring kTemp = L"C:\\Users\\user\\AppData\\Local\\Temp";
inline const std::wstring kConnectBat = kTemp + L"\\ZYLDriveConnect.bat";
inline const std::wstring kDisconnectBat = kTemp + L"\\ZYLDriveDisconnect.bat";

// Bytes of a file in the ANSI code page, lines joined with CR LF.
inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

class Tool {
 public:
  fake::FakePlatform fake;
  Platform platform = fake.platform();
  Runtime runtime{fake};
  std::unique_ptr<Form1> form;

  // Starts the tool: the main window loads and shows. False when the program ended.
  bool start() {
    form = std::make_unique<Form1>(runtime, platform);
    return run([&] { form->show(); });
  }

  // Runs a user action; false when it ended the program (the standard error report).
  template <class F>
  bool run(F&& action) {
    try {
      action();
      return true;
    } catch (const fake::ProgramEnded&) {
      return false;
    }
  }

  fake::FakeWindow& main() { return *fake.window("frmMain"); }
  bool click(int id) { return run([&] { main().click(id); }); }
  bool advance(uint64_t ms) { return run([&] { fake.advance(ms); }); }
  void type(int id, const std::wstring& text) { main().type(id, text); }

  std::wstring status() { return main().text(kIdLblStatus); }
  std::wstring log() { return main().text(kIdTxtLog); }
  // The log's messages without their time stamps.
  std::vector<std::wstring> logMessages() {
    std::vector<std::wstring> out;
    const std::wstring text = log();
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find(L"\r\n", at);
      const std::wstring line = text.substr(at, end - at);
      out.push_back(line.size() > 10 ? line.substr(10) : line);
      at = end == std::wstring::npos ? text.size() : end + 2;
    }
    return out;
  }
  bool connectEnabled() { return main().enabled(kIdCmdConnect); }
  bool disconnectEnabled() { return main().enabled(kIdCmdDisconnect); }
  std::wstring drive() { return main().text(kIdCboDrive); }
  std::vector<std::wstring> driveItems() { return main().control(kIdCboDrive).items; }

  // Fills the three text boxes as a user types them.
  void enter(const std::wstring& server, const std::wstring& user, const std::wstring& password) {
    type(kIdTxtServer, server);
    type(kIdTxtUser, user);
    type(kIdTxtPassword, password);
  }
};

}  // namespace zyl::testing
