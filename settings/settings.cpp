/*
 * Converts passwords to and from their stored text, and builds and splits the lines of the
 * settings file. A password is turned into UTF-16LE bytes, protected and written as Base64;
 * reading takes the same steps backwards and falls back to the older scrambled form. SettingsLines
 * writes the stored password as given, so the caller has to run ProtectPassword first.
 */
#include "settings/settings.h"

#include "platform/error.h"
#include "platform/strings.h"

namespace zyl {

std::wstring SettingsFilePath(Platform& platform) { return platform.files.programFolder() + L"\\ZYLDrive.ini"; }

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return c - L'A';
  if (c >= L'a' && c <= L'z') return c - L'a' + 26;
  if (c >= L'0' && c <= L'9') return c - L'0' + 52;
  if (c == L'+') return 62;
  if (c == L'/') return 63;
  return -1;
}
}  // namespace

std::wstring Base64Encode(const std::string& bytes) {
  std::wstring out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned b0 = static_cast<unsigned char>(bytes[i]);
    const unsigned b1 = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned b2 = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    // Three bytes form 24 bits, cut into four groups of six. "Hi" is 48 69, padded with a zero
    // byte to 0x486900, which gives 18, 6, 36 and 0: "SGk" and then "=" for the byte that was not
    // there.
    const unsigned n = (b0 << 16) | (b1 << 8) | b2;
    out += static_cast<wchar_t>(kAlphabet[(n >> 18) & 63]);
    out += static_cast<wchar_t>(kAlphabet[(n >> 12) & 63]);
    out += i + 1 < bytes.size() ? static_cast<wchar_t>(kAlphabet[(n >> 6) & 63]) : L'=';
    out += i + 2 < bytes.size() ? static_cast<wchar_t>(kAlphabet[n & 63]) : L'=';
  }
  return out;
}

std::optional<std::string> Base64Decode(const std::wstring& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == L'=') ++padding;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    unsigned n = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const std::size_t at = i + j;
      int v = 0;
      // Only the one or two "=" counted at the end stand for zero bits; one anywhere else reaches
      // Sextet and is refused.
      if (at >= text.size() - padding) {
        if (text[at] != L'=') return std::nullopt;
      } else if ((v = Sextet(text[at])) < 0) {
        return std::nullopt;
      }
      n = (n << 6) | static_cast<unsigned>(v);
    }
    out += static_cast<char>((n >> 16) & 0xFF);
    out += static_cast<char>((n >> 8) & 0xFF);
    out += static_cast<char>(n & 0xFF);
  }
  // Each group added three bytes, so those that padding stood for are cut off: "SGk=" gives 48 69
  // 00 and keeps two.
  out.resize(out.size() - padding);
  return out;
}

std::wstring ProtectPassword(Platform& platform, const std::wstring& password) {
  // The empty password skips protection, and ReadStoredPassword returns "" for an empty value, so
  // the two agree.
  if (password.empty()) return L"";
  return Base64Encode(platform.protection.protect(Utf16LeBytes(password)));
}

std::optional<std::wstring> UnscramblePassword(Platform& platform, const std::wstring& value) {
  std::wstring out;
  for (wchar_t c : value) {
    // A stored "D" is 68, less 3 is 65, so it reads as "A". One code out of range rejects the
    // whole value.
    const int code = AnsiCode(platform.text, c) - kScrambleOffset;
    if (code < 0 || code > 255) return std::nullopt;
    out += AnsiChar(platform.text, code);
  }
  return out;
}

std::wstring ScramblePassword(Platform& platform, const std::wstring& password) {
  std::wstring out;
  for (wchar_t c : password) out += AnsiChar(platform.text, AnsiCode(platform.text, c) + kScrambleOffset);
  return out;
}

std::wstring ReadStoredPassword(Platform& platform, const std::wstring& value) {
  if (value.empty()) return L"";
  // Valid Base64 alone proves nothing: "test" scrambled is "whvw", which also decodes. Only when
  // unprotect accepts the bytes too is the value taken as protected.
  if (const auto raw = Base64Decode(value)) {
    // UTF-16LE needs two bytes a unit, so an odd count is not taken as a password.
    if (const auto plain = platform.protection.unprotect(*raw); plain && plain->size() % 2 == 0)
      return FromUtf16LeBytes(*plain);
  }
  return UnscramblePassword(platform, value).value_or(L"");
}

std::vector<std::wstring> SettingsLines(const SettingsValues& v) {
  return {
      L"[Settings]",
      L"Server=" + v.server,
      L"User=" + v.user,
      L"Password=" + v.storedPassword,
      L"Drive=" + v.drive,
      L"StartWithWindows=" + std::to_wstring(v.startWithWindows),
      L"ConnectOnStart=" + std::to_wstring(v.connectOnStart),
  };
}

std::optional<std::pair<std::wstring, std::wstring>> SplitSettingsLine(const std::wstring& line) {
  // Splitting at the first "=" keeps Base64 padding in the value: "Password=SGk=" gives "Password"
  // and "SGk=".
  const auto eq = line.find(L'=');
  if (eq == std::wstring::npos) return std::nullopt;
  // eq counts from 0 and the limit from 1, so index 32766 passes and 32767 overflows. A longer
  // line without "=" has already returned empty.
  if (eq + 1 > 32767) RaiseOverflow();  // the position is held in 16 bits
  return std::make_pair(line.substr(0, eq), line.substr(eq + 1));
}

}  // namespace zyl
