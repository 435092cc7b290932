#pragma once
// The settings file: where it lies, its lines, and the password at rest.
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zyl {

// The program folder and "\ZYLDrive.ini".
std::wstring SettingsFilePath(Platform& platform);

// The stored form of a password: the Base64 text of its UTF-16LE code units protected for the
// current user; the empty password stays empty. Fails (E_FAIL) when protection is refused.
std::wstring ProtectPassword(Platform& platform, const std::wstring& password);

// The password a stored value holds: protected form first, then the older scrambled form; ""
// when it is in neither.
std::wstring ReadStoredPassword(Platform& platform, const std::wstring& value);

// The older scrambled form: every character's ANSI code less the offset; empty when a code
// falls outside 0..255.
std::optional<std::wstring> UnscramblePassword(Platform& platform, const std::wstring& value);
std::wstring ScramblePassword(Platform& platform, const std::wstring& password);  // for tests and old files
inline constexpr int kScrambleOffset = 3;

// Standard Base64 (RFC 4648 section 4) with padding; Decode accepts only well-formed text.
std::wstring Base64Encode(const std::string& bytes);
std::optional<std::string> Base64Decode(const std::wstring& text);

struct SettingsValues {
  std::wstring server, user, storedPassword, drive;
  int32_t startWithWindows = 1, connectOnStart = 1;
};

// The seven lines of the file.
std::vector<std::wstring> SettingsLines(const SettingsValues& values);

// A read line split at its first "=": key and value; empty when the line has none. A first "="
// beyond character 32767 fails with 6 "Overflow".
std::optional<std::pair<std::wstring, std::wstring>> SplitSettingsLine(const std::wstring& line);

}  // namespace zyl
