#pragma once
// Drive letters, the batch files that carry the drive commands, and the commands themselves.
#include <string>

#include "platform/forms.h"
#include "platform/platform.h"

namespace zyl {

inline constexpr const wchar_t* kConnectBatchFile = L"ZYLDriveConnect.bat";
inline constexpr const wchar_t* kDisconnectBatchFile = L"ZYLDriveDisconnect.bat";

// True when the drive's root lists an entry that is neither hidden nor system (folders count).
// Takes the letter with spaces around it, in lower case or with a colon; never fails.
bool DriveIsPresent(Platform& platform, const std::wstring& letter);

// Fills the list with the letters D to Z that are absent, plus the current letter ("L" when the
// list's text is empty), and selects the current letter.
void FillDriveList(Platform& platform, ComboBox& list);

// "TEMP", a backslash and the name, joined with nothing removed or added.
std::wstring BatchFilePath(Platform& platform, const std::wstring& name);

// Writes the three lines of the batch file (in the console's code page, in which the command
// processor reads it) and has the shell open it in a normal window.
void RunBatchFile(Platform& platform, const std::wstring& name, const std::wstring& command);

// The command line that writes (enable) or removes the autostart value "ZYLDrive" under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run through the command processor.
std::wstring AutostartCommand(bool enable, const std::wstring& programPath);

// The three typed values of the mapping command.
enum class CommandValue { Server, UserName, Password };

// True when the value (trimmed server or user name, the password as typed) reaches net.exe as
// exactly the intended argument once the command processor has read the batch file: the
// console's code page holds every character as itself; no double quote, control character or
// DEL; no space, tab or & | < > ^ ( ) in the user name, which stands unquoted after /user:; and
// no backslash at the end of the password or user name, which would escape a closing quote.
bool CommandCanCarry(Platform& platform, const std::wstring& value, CommandValue kind);

// net use L: "\\sshfs.r\user@server!2223\ZylData\DataRoot\user" "password" /user:user
std::wstring MappingCommand(const std::wstring& letter, const std::wstring& server, const std::wstring& user,
                            const std::wstring& password);

// net use L: /delete /y
std::wstring UnmappingCommand(const std::wstring& letter);

// The command as a batch line: every per-cent sign written twice.
std::wstring BatchForm(const std::wstring& command);

// The command with every double-quoted occurrence of the password replaced by "********".
std::wstring MaskPassword(const std::wstring& command, const std::wstring& password);

}  // namespace zyl
