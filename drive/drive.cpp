/*
 * Builds the commands that map and unmap a drive and runs them through batch files in the
 * temporary folder. To connect, a caller checks the values with CommandCanCarry, then passes the
 * result of MappingCommand through BatchForm to RunBatchFile. RunBatchFile returns no result, so
 * DriveIsPresent is how a caller learns whether the drive came or went.
 */
#include "drive/drive.h"

#include "platform/error.h"
#include "platform/strings.h"
#include "platform/textfile.h"

namespace zyl {

bool DriveIsPresent(Platform& platform, const std::wstring& letter) {
  std::wstring root = platform.text.upper(Trim(letter));
  // Both " l" and "l:" end as "L:\". The empty test comes first because back() needs at least one
  // character.
  if (root.empty() || root.back() != L':') root += L':';
  root += L'\\';
  try {
    return !platform.files.findFirstEntry(root, kAttrDirectory).empty();
  } catch (const RuntimeError&) {
    return false;  // a root that can't be listed counts as absent
  }
}

void FillDriveList(Platform& platform, ComboBox& list) {
  std::wstring current = list.text();
  if (current.empty()) current = L"L";
  list.clear();
  for (wchar_t c = L'D'; c <= L'Z'; ++c) {
    const std::wstring letter(1, c);
    // The current letter stays in the list even while its drive is present, so a connected drive
    // remains selectable.
    if (!DriveIsPresent(platform, letter) || letter == current) list.addItem(letter);
  }
  list.setText(current);
}

std::wstring BatchFilePath(Platform& platform, const std::wstring& name) {
  return platform.environment.variable(L"TEMP").value_or(L"") + L"\\" + name;
}

void RunBatchFile(Platform& platform, const std::wstring& name, const std::wstring& command) {
  const std::wstring path = BatchFilePath(platform, name);
  // The folder is quoted: a temporary folder whose path holds "&" must not split the line.
  const std::vector<std::wstring> lines{L"@echo off", L"cd /d \"%TEMP%\"", command};
  platform.files.writeFile(path, EncodeLines(platform.text, lines, CodePage::Oem));
  platform.processes.startProcess(L"explorer.exe \"" + path + L"\"", kSwShowNormal);
}

std::wstring AutostartCommand(bool enable, const std::wstring& programPath) {
  const std::wstring key = L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  // The /f switch suppresses the confirmation prompt, which nobody could answer in a hidden
  // window.
  return enable ? L"cmd.exe /c \"reg add " + key + L" /v ZYLDrive /t REG_SZ /d \"" + programPath + L"\" /f\""
                : L"cmd.exe /c \"reg delete " + key + L" /v ZYLDrive /f\"";
}

bool CommandCanCarry(Platform& platform, const std::wstring& value, CommandValue kind) {
  const bool userName = kind == CommandValue::UserName;
  for (char32_t c : CodePoints(value)) {
    if (c == U'"' || c == 0x7F) return false;
    if (c < 0x20 && !(c == U'\t' && !userName)) return false;
    if (userName) {
      switch (c) {
        case U' ': case U'\t': case U'&': case U'|': case U'<': case U'>': case U'^': case U'(': case U')':
          return false;
        default:
          break;
      }
    }
    // RunBatchFile writes the file in this code page, so a character it lacks would arrive
    // changed.
    if (!platform.text.holdsExactly(c, CodePage::Oem)) return false;
  }
  // A server may end in a backslash because more text follows it before the closing quote.
  return kind == CommandValue::Server || value.empty() || value.back() != L'\\';
}

std::wstring MappingCommand(const std::wstring& letter, const std::wstring& server, const std::wstring& user,
                            const std::wstring& password) {
  return L"net use " + letter + L": \"\\\\sshfs.r\\" + user + L"@" + server + L"!2223\\ZylData\\DataRoot\\" + user +
         L"\" \"" + password + L"\" /user:" + user;
}

std::wstring UnmappingCommand(const std::wstring& letter) { return L"net use " + letter + L": /delete /y"; }

// In a batch file 50%%off is read back as 50%off.
std::wstring BatchForm(const std::wstring& command) { return ReplaceAll(command, L"%", L"%%"); }

std::wstring MaskPassword(const std::wstring& command, const std::wstring& password) {
  if (password.empty()) return command;
  // The quotes belong to the search text: a password of net must not also mask the command's own
  // first word.
  return ReplaceAll(command, L"\"" + password + L"\"", L"\"********\"");
}

}  // namespace zyl
