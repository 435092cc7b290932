// Typed server, user name and password against the mapping command: whenever the values pass
// the command's character test, the batch line must reach net.exe as exactly the intended five
// arguments, with nothing else run; and the running tool must write such a line exactly then.
//
// Input: a first byte that chooses how the rest is decoded (even: UTF-8, odd: UTF-16LE), then the
// server, the user name and the password, separated by the byte 0xFF in UTF-8 (no UTF-8 text holds
// it) or by the unit U+FFFF in UTF-16. Malformed UTF-8 becomes U+FFFD; lone surrogates stay.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drive/drive.h"
#include "platform/strings.h"
#include "platform/textfile.h"
#include "tests/fuzz/command_reference.h"
#include "tests/fuzz/finding.h"
#include "tests/native/test_support.h"

namespace {

using zyl::fuzzing::Finding;

std::u32string FromUtf8(std::string_view bytes) {
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int more = lead < 0x80                 ? 0
                     : lead >= 0xC2 && lead < 0xE0 ? 1
                     : lead >= 0xE0 && lead < 0xF0 ? 2
                     : lead >= 0xF0 && lead < 0xF5 ? 3
                                                   : -1;  // continuation bytes, C0, C1, F5 to FF
    char32_t c = more == 0 ? lead : more == 1 ? lead & 0x1F : more == 2 ? lead & 0x0F : lead & 0x07;
    bool ok = more >= 0 && i + more < bytes.size();
    for (int k = 1; ok && k <= more; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    const char32_t least = more == 2 ? 0x800 : more == 3 ? 0x10000 : 0;  // no overlong forms
    ok = ok && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    out += ok ? c : U'\xFFFD';
    i += ok ? static_cast<std::size_t>(more) + 1 : 1;
  }
  return out;
}

// Surrogate pairs joined; a lone surrogate stays as it is, as a text box holds it.
std::u32string FromUtf16(const std::u16string& units) {
  std::u32string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      out += 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else {
      out += u;
    }
  }
  return out;
}

std::wstring Wide(const std::u32string& text) {
  std::wstring out;
  for (const char32_t c : text) {
    if constexpr (sizeof(wchar_t) == 2) {
      if (c >= 0x10000) {
        out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        continue;
      }
    }
    out += static_cast<wchar_t>(c);
  }
  return out;
}

// Server, user name and password; missing ones are empty, further separators belong to the password.
template <class Text>
std::vector<Text> SplitInThree(const Text& text, typename Text::value_type separator) {
  std::vector<Text> fields;
  std::size_t at = 0;
  for (int field = 0; field < 2; ++field) {
    const std::size_t end = std::min(text.find(separator, at), text.size());
    fields.push_back(text.substr(at, end - at));
    at = std::min(end + 1, text.size());
  }
  fields.push_back(text.substr(at));
  return fields;
}

std::vector<std::wstring> TypedValues(const uint8_t* data, std::size_t size) {
  std::vector<std::wstring> values;
  if (size > 0 && data[0] % 2 == 0) {
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const auto& field : SplitInThree(bytes, '\xFF')) values.push_back(Wide(FromUtf8(field)));
  } else {
    std::u16string units;
    for (std::size_t i = 1; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    for (const auto& field : SplitInThree(units, u'\xFFFF')) values.push_back(Wide(FromUtf16(field)));
  }
  return values;
}

std::wstring Joined(const std::vector<std::wstring>& args) {
  std::wstring out;
  for (const auto& a : args) out += (out.empty() ? L"<" : L" <") + a + L">";
  return out;
}

// The batch file's bytes as the command processor runs them: `lineCount` lines, the last of
// which must start net.exe with exactly `expected` as its arguments.
void CheckBatch(zyl::TextCodec& codec, const std::string& bytes, std::size_t lineCount,
                const std::vector<std::wstring>& expected, const std::vector<std::wstring>& typed) {
  const auto lines = zyl::reference::BatchLines(bytes);
  const std::wstring values = L"server, user name, password: " + Joined(typed);
  if (lines.size() != lineCount) Finding("the batch file holds another number of lines", {values});
  const auto read = zyl::reference::ReadBatchLine(codec.decode(lines.back(), zyl::CodePage::Oem));
  if (read.operatorSeen) Finding("the command processor sees an operator", {values, read.commandLine});
  if (read.expansionSeen) Finding("the command processor sees a single %", {values, read.commandLine});
  const auto args = zyl::reference::SplitArguments(read.commandLine);
  if (args != expected)
    Finding("net.exe gets other arguments", {values, L"got " + Joined(args), L"want " + Joined(expected)});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<std::wstring> typed = TypedValues(data, size);
  const std::wstring server = zyl::Trim(typed[0]), user = zyl::Trim(typed[1]), password = typed[2];

  static zyl::fake::FakePlatform codecs;
  static zyl::Platform platform = codecs.platform();
  const bool carried = zyl::CommandCanCarry(platform, server, zyl::CommandValue::Server) &&
                       zyl::CommandCanCarry(platform, user, zyl::CommandValue::UserName) &&
                       zyl::CommandCanCarry(platform, password, zyl::CommandValue::Password);
  const std::vector<std::wstring> expected{
      L"net", L"use", L"L:", L"\\\\sshfs.r\\" + user + L"@" + server + L"!2223\\ZylData\\DataRoot\\" + user,
      password, L"/user:" + user};

  // Empty values never get as far as the command: they are refused first (an empty user name would
  // leave "DataRoot\" before the closing quote).
  const bool filled = !server.empty() && !user.empty() && !zyl::Trim(password).empty();

  // The command on its own.
  if (carried && filled) {
    const std::wstring line = zyl::BatchForm(zyl::MappingCommand(L"L", server, user, password));
    CheckBatch(codecs, zyl::EncodeLines(codecs, {line}, zyl::CodePage::Oem), 1, expected, typed);
  }

  // The same values typed into the running tool, then Connect.
  zyl::testing::Tool t;
  if (!t.start()) Finding("the tool did not start");
  t.enter(typed[0], typed[1], typed[2]);
  if (!t.click(zyl::kIdCmdConnect))
    Finding("Connect ended the program", {t.fake.errorReports.empty() ? L"" : t.fake.errorReports[0]});
  const auto batch = t.fake.fileBytes(zyl::testing::kConnectBat);
  if (carried && filled) {
    if (!batch) Finding("the tool refused values the command can carry", {Joined(typed)});
    if (!t.fake.messages.empty()) Finding("a message box for values the command can carry", {t.fake.messages[0]});
    CheckBatch(t.fake, *batch, 3, expected, typed);
  } else {
    if (batch) Finding("the tool wrote a batch file for values it must refuse", {Joined(typed)});
    if (t.fake.messages.size() != 1) Finding("not exactly one message box for refused values", {Joined(typed)});
  }
  return 0;
}
