// Batch files and the autostart command through the real shell, command processor and registry
// command. A stand-in net.exe in the temporary folder (where the batch file changes to first)
// records the arguments it receives, split by the standard argument rules.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "drive/drive.h"
#include "platform/platform.h"
#include "platform/win32/system_win32.h"
#include "tests/common/win32_folders.h"

namespace zyl {
namespace {

using testfs::RemoveTree;

using namespace std::chrono_literals;
using Arguments = std::vector<std::wstring>;

// No window is ever made here.
class NoForms final : public FormsBackend {
 public:
  std::unique_ptr<WindowBackend> createWindow(const WindowDesign&, WindowEvents&) override { return nullptr; }
  void messageBox(const std::wstring&, WindowBackend*) override {}
  void errorBox(const std::wstring&, WindowBackend*) override {}
  void runMessageLoop() override {}
  void endLoop() override {}
  [[noreturn]] void endProgram() override { std::abort(); }
};

// Polls every 50 ms. The condition is tested before the deadline, so it is tried at least once
// even with a zero timeout, and the steady clock keeps a change of the system time from shortening
// or stretching the wait.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::wstring FromUtf8(const std::string& bytes) {
  // The conversion call fails for a length of zero, so empty input returns early. Otherwise the
  // first call measures and the second fills; with the length given explicitly, no terminator is
  // counted in the size.
  if (bytes.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// Arguments as a readable list: [a] [b] ..., control characters as \xNN.
std::string Show(const Arguments& args) {
  std::string out;
  for (const auto& a : args) {
    std::wstring escaped;
    for (wchar_t c : a) {
      if (c < 0x20) {
        // Room for the four characters of an escape and the terminator: a tab becomes \x09.
        // Without this, control characters would be invisible in a failure message.
        wchar_t hex[8];
        swprintf(hex, 8, L"\\x%02X", static_cast<unsigned>(c));
        escaped += hex;
      } else {
        escaped += c;
      }
    }
    out += '[';
    out += Utf8(escaped);
    out += "] ";
  }
  return out;
}

std::string ReadBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
  CloseHandle(file);
  return bytes;
}

std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH + 1] = {};
  const DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH + 1);
  // On success the length excludes the terminator; when the buffer is too small the result is the
  // size needed, which is above MAX_PATH. Such a value is treated like an unset one instead of
  // being read from a buffer that was not filled.
  return n > 0 && n <= MAX_PATH ? std::wstring(value, n) : std::wstring();
}

std::wstring StubPath() {
  // The drive is put in front here, so the path set by the build must be absolute and carry no
  // drive letter of its own.
  std::wstring path = L"Z:" + FromUtf8(ZYL_NET_STUB_PATH);
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::optional<std::wstring> AutostartValue() {
  wchar_t data[1024] = {};
  // The size is in bytes, not characters. A missing value, one of another type and one that does
  // not fit all give nullopt.
  DWORD size = sizeof data;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"ZYLDrive", RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(data);
}

// The real system under a temporary folder of the test's own, which the started shell and
// command processor inherit, with the stand-in net.exe in it.
class BatchFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTemp_ = Environment(L"TEMP");
    ASSERT_FALSE(savedTemp_.empty());
    // The process id keeps test processes that run at the same time out of each other's folders.
    temp_ = savedTemp_ + L"\\zyl-batch-" + std::to_wstring(GetCurrentProcessId());
    // Creating a folder that exists fails, so remains of an earlier run with the same process id
    // have to go first.
    RemoveTree(temp_);
    ASSERT_TRUE(CreateDirectoryW(temp_.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(StubPath().c_str(), (temp_ + L"\\net.exe").c_str(), FALSE)) << Utf8(StubPath());
    SetEnvironmentVariableW(L"TEMP", temp_.c_str());
  }

  void TearDown() override {
    SetEnvironmentVariableW(L"TEMP", savedTemp_.c_str());
    RemoveTree(temp_);
  }

  // The calls the stand-in has recorded so far.
  std::vector<Arguments> Calls() {
    const std::wstring text = FromUtf8(ReadBytes(temp_ + L"\\zyl-net-record.txt"));
    std::vector<Arguments> calls;
    // Each record line is one call. A newline at the end of the record adds no empty call, because
    // the next start then equals the text's size.
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
      end = text.find(L'\n', start);
      if (end == std::wstring::npos) end = text.size();
      const std::wstring line = text.substr(start, end - start);
      Arguments args;
      // Splits at the 0x1F separator and keeps empty arguments. In a line of "use", separator,
      // "L:", the separator is at 3, so the first argument is characters 0 to 2; the search goes
      // on at 4, finds none, takes the rest and stops.
      for (size_t a = 0, sep;; a = sep + 1) {
        sep = line.find(L'\x1f', a);
        args.push_back(line.substr(a, sep == std::wstring::npos ? std::wstring::npos : sep - a));
        if (sep == std::wstring::npos) break;
      }
      calls.push_back(args);
    }
    return calls;
  }

  bool WaitForCalls(size_t count) {
    // The record is the only sign that a batch file has run, so the test polls it. More calls than
    // asked for also end the wait.
    return WaitUntil([&] { return Calls().size() >= count; }, 30s);
  }

  Win32System system_;
  NoForms forms_;
  // Built from `forms_` and `system_`, so it must be declared after both. The one system object
  // fills all six remaining places.
  Platform platform_{forms_, system_, system_, system_, system_, system_, system_};
  std::wstring savedTemp_;
  std::wstring temp_;
};

TEST_F(BatchFiles, ShellRunsTheCommandAsWrittenInTheConsoleCodePage) {
  // Written in the ANSI code page, the command processor would read "Mⁿller".
  RunBatchFile(platform_, kConnectBatchFile, L"net use L: \"M\u00fcller\" /y");
  ASSERT_TRUE(WaitForCalls(1)) << "the command did not run";
  // The quotes are gone and the umlaut is intact, and comparing the whole list also shows that
  // there was just one call.
  EXPECT_EQ(Calls(), (std::vector<Arguments>{{L"use", L"L:", L"M\u00fcller", L"/y"}}));
}

TEST_F(BatchFiles, AutostartLinesWriteAndRemoveTheRunValue) {
  const std::wstring program = L"C:\\Program Files\\ZYL Drive\\ZYLDrive.exe";
  // Clears a value left in the user's registry, so that the first wait cannot succeed on an old
  // one.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"ZYLDrive");
  system_.startProcess(AutostartCommand(true, program), kSwHide);
  // The path has blanks, so it arrives whole only if the quoting holds. The command runs in a
  // process of its own, hence the wait.
  EXPECT_TRUE(WaitUntil([&] { return AutostartValue() == program; }, 10s))
      << Utf8(AutostartValue().value_or(L"(none)"));
  system_.startProcess(AutostartCommand(false, L""), kSwHide);
  // This means something only because the value was seen to exist just before.
  EXPECT_TRUE(WaitUntil([] { return !AutostartValue(); }, 10s));
}

// ---- hostile values: refused, or carried exactly ----

struct Values {
  std::wstring server, user, password;
  bool mustCarry = false;  // a value the connect command has to take
};

std::vector<Values> HostileTable() {
  std::vector<Values> table;
  // Adds three rows, with the piece inside the server, the user and the password in turn. The
  // other two values stay plain, so a failure points to the place that caused it.
  const auto inEach = [&](const std::wstring& piece) {
    table.push_back({L"srv" + piece + L"x", L"anna", L"pw"});
    table.push_back({L"srv", L"an" + piece + L"na", L"pw"});
    table.push_back({L"srv", L"anna", L"p" + piece + L"w"});
  };
  // Inside the quotes the command processor's operators are plain characters; outside them,
  // after "/user:", only those that are no operator.
  const std::wstring quotedOnly = L"^&|<>()";
  for (wchar_t c : std::wstring(L"%!^&|<>()',;=@")) {
    inEach(std::wstring(1, c));
    // Counted from the end, the three rows just added are server, user and password. For "&" the
    // user row stays optional, as the character is in `quotedOnly`; for "," all three must be
    // carried.
    table[table.size() - 3].mustCarry = true;
    table[table.size() - 2].mustCarry = quotedOnly.find(c) == std::wstring::npos;
    table[table.size() - 1].mustCarry = true;
  }
  inEach(L"\"");
  for (const wchar_t* piece : {L"\t", L" ", L"  two  ", L"\uFF02", L"\uFF05", L"\u001A", L"M\u00fcller", L"\u00a7",
                               L"a\\b", L"\\\\", L"%TEMP%", L"%%", L"%1 %* %~dp0", L"!TEMP!", L"^\"&\"^", L"\u00a0"})
    inEach(piece);
  table.push_back({L" lead and trail ", L"anna", L" pw with spaces "});
  // By the standard argument rules, a single backslash before a quote makes the quote part of the
  // argument, so the argument would run on into the next one.
  table.push_back({L"srv\\", L"anna\\", L"pw\\"});  // a backslash before a closing quote
  table.push_back({L"srv", L"\\anna", L"\\pw"});
  std::wstring longValue;
  // Each piece is 15 characters plus its number, so the loop ends after number 12 with 211
  // characters. The numbers make the pieces differ, so a lost stretch cannot go unnoticed.
  for (int i = 0; longValue.size() < 200; ++i) longValue += L"seg%!^&()'=,;@\\" + std::to_wstring(i);
  table.push_back({longValue, L"anna", longValue});
  table.push_back({L"srv", L"u" + std::wstring(199, L'x'), L"pw"});
  return table;
}

std::vector<Values> RandomValues() {
  // Characters that pass, and now and then one that a value may not hold (in the user name,
  // which stands outside quotes once, the command processor's operators and blanks too), so
  // that most values are carried and some are refused.
  const std::wstring passing = L"abcdefxyzABCXYZ0123456789-_.~#$*+/:?[]{}%%!!'',,;;==@@\\\u00fc\u00e9\u00df\u00a0";
  const std::wstring quotedPassing = passing + L"  \t^^&&||<>()";
  const std::wstring quotedRefused = L"\"\u00a7\u20ac\u3000\uFF02";
  const std::wstring userRefused = quotedRefused + L" \t^&|<>()";
  // The fixed seed gives the same values on each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(20240624);
  std::uniform_int_distribution<int> length(1, 24);
  std::uniform_int_distribution<int> odds(0, 99);
  const auto value = [&](const std::wstring& common, const std::wstring& rare) {
    std::wstring v;
    for (int n = length(random); n > 0; --n) {
      // One character in a hundred comes from the rare set. With three values of 1 to 24
      // characters, about seven sets in ten hold none.
      const std::wstring& from = odds(random) == 0 ? rare : common;
      // Both bounds of the distribution are inclusive, hence the size less one.
      v += from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    }
    return v;
  };
  std::vector<Values> values;
  for (int i = 0; i < 40; ++i) {
    Values v;
    v.server = value(quotedPassing, quotedRefused);
    v.user = value(passing, userRefused);
    v.password = value(quotedPassing, quotedRefused);
    values.push_back(v);
  }
  return values;
}

TEST_F(BatchFiles, MappingCommandCarriesEveryValueItAcceptsExactly) {
  std::vector<Values> all = HostileTable();
  for (const auto& v : RandomValues()) all.push_back(v);

  std::vector<Values> carried;
  for (const auto& v : all) {
    // The three values share one command line, so one refused value rules out the set. A refusal
    // counts as a failure only where `mustCarry` is set.
    if (CommandCanCarry(platform_, v.server, CommandValue::Server) &&
        CommandCanCarry(platform_, v.user, CommandValue::UserName) &&
        CommandCanCarry(platform_, v.password, CommandValue::Password)) {
      carried.push_back(v);
    } else if (v.mustCarry) {
      ADD_FAILURE() << "refused: " << Show({v.server, v.user, v.password});
    }
  }

  // Several batch files at a time; each call is found in the record by its arguments.
  constexpr size_t kWave = 8;
  for (size_t first = 0; first < carried.size(); first += kWave) {
    const size_t last = std::min(first + kWave, carried.size());
    // Calls of earlier waves stay in the record, so this wave's calls are those after this count.
    const size_t before = Calls().size();
    std::vector<Arguments> expected;
    for (size_t i = first; i < last; ++i) {
      const Values& v = carried[i];
      const std::wstring path = L"\\\\sshfs.r\\" + v.user + L"@" + v.server + L"!2223\\ZylData\\DataRoot\\" + v.user;
      expected.push_back({L"use", L"L:", path, v.password, L"/user:" + v.user});
      // The index in the name gives each batch file its own file; with a shared name, files
      // running side by side would overwrite each other.
      RunBatchFile(platform_, L"zyl-case-" + std::to_wstring(i) + L".bat",
                   BatchForm(MappingCommand(L"L", v.server, v.user, v.password)));
    }
    // The result is not checked here: after a timeout the comparison below names the calls that
    // are missing.
    WaitUntil([&] { return Calls().size() >= before + expected.size(); }, 20s);
    std::vector<Arguments> seen = Calls();
    // The record reads as empty when it cannot be opened, so the count is capped to keep the erase
    // inside the vector.
    seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(std::min(before, seen.size())));
    for (const auto& e : expected) {
      // The files run side by side and finish in any order, so each call is looked up by its
      // arguments. A match is taken out, so two equal calls need two records and whatever remains
      // is a call that arrived changed.
      const auto match = std::find(seen.begin(), seen.end(), e);
      if (match != seen.end()) {
        seen.erase(match);
      } else {
        ADD_FAILURE() << "not carried exactly: " << Show(e);
      }
    }
    for (const auto& s : seen) ADD_FAILURE() << "net.exe saw instead: " << Show(s);
  }
}

}  // namespace
}  // namespace zyl
