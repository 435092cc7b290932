#include "app/form1.h"

#include "app/about/my_form.h"
#include "drive/drive.h"
#include "platform/strings.h"
#include "platform/textfile.h"
#include "settings/settings.h"

namespace zyl {

namespace {

// dispatch passes this table to DispatchBound, so a new control event needs a row here as well as
// a handler.
const EventBinding<Form1> kEvents[] = {
    {"cmdExit", EventKind::Click, &Form1::OnExitClick},
    {"cboDrive", EventKind::SelectionChange, &Form1::OnDriveSelected},
    {"cmdSave", EventKind::Click, &Form1::OnSaveClick},
    {"cmdConnect", EventKind::Click, &Form1::OnConnectClick},
    {"tmrStartupConnect", EventKind::Tick, &Form1::OnStartupConnectTimer},
    {"tmrCheckDrive", EventKind::Tick, &Form1::OnCheckDriveTimer},
    {"cmdDisconnect", EventKind::Click, &Form1::OnDisconnectClick},
    {"tmrDisconnectCheck", EventKind::Tick, &Form1::OnDisconnectCheckTimer},
    {"cmdAbout", EventKind::Click, &Form1::OnAboutClick},
};

// At the timer's interval of 3000 ms, five checks give a connection about 15 seconds to appear.
// The log and status texts spell out the 5, so they must change together with this value.
constexpr int16_t kCheckLimit = 5;

}  // namespace

Form1::Form1(Runtime& runtime, Platform& platform) : Form(runtime, MainWindowDesign()), platform_(platform) {}
// Defined here, where MyForm is a complete type: the unique_ptr could not delete the class that
// the header only declares.
Form1::~Form1() = default;

void Form1::dispatch(int id, EventKind kind) { DispatchBound(*this, kEvents, id, kind); }

// ---- start-up, log, status, closing ----

void Form1::OnLoad() {
  tmrStartupConnect.setEnabled(false);
  tmrCheckDrive.setEnabled(false);
  tmrDisconnectCheck.setEnabled(false);
  FillDriveList();
  LoadSettings();
  AppendLog(L"ZYL Share Link app started");
  // Comes after LoadSettings so that the check uses the letter the settings left selected. It also
  // replaces the design's "Not connected" caption, which bench/launch.cpp takes as the sign that
  // start-up has got this far.
  UpdateStatus();
  // Only the value 1 starts the timer; any other value leaves connecting to the user.
  if (chkConnectOnStart.value() == 1) {
    AppendLog(L"Connect on start is enabled");
    AppendLog(L"Waiting 5 seconds before connecting...");
    tmrStartupConnect.setEnabled(true);
  } else {
    AppendLog(L"Connect on start is not enabled");
  }
}

void Form1::AppendLog(const std::wstring& message) {
  const std::wstring line = FormatTime(platform_.clock.now(), platform_.clock.timeSeparator()) + L"  " + message + L"\r\n";
  // Appending at the end gives the same text as rewriting it whole, without the cost that grows
  // with the log.
  txtLog.append(line);
  txtLog.setCaret(txtLog.length());
}

// Asks the system each time instead of remembering what the program did, so a drive mapped
// elsewhere also counts as connected. Exactly one of the two buttons is enabled afterwards.
void Form1::UpdateStatus() {
  if (DriveIsPresent(cboDrive.text())) {
    lblStatus.setCaption(L"Connected - drive " + platform_.text.upper(cboDrive.text()) + L": is available");
    cmdConnect.setEnabled(false);
    cmdDisconnect.setEnabled(true);
  } else {
    lblStatus.setCaption(L"Disconnected");
    cmdConnect.setEnabled(true);
    cmdDisconnect.setEnabled(false);
  }
}

void Form1::OnDriveSelected() { UpdateStatus(); }

void Form1::OnExitClick() { close(); }

void Form1::OnQueryUnload(int16_t& cancel, int16_t /*reason*/) {
  cancel = 0;
  // The connect batch file carries the password: it goes with the check that was waiting for it.
  if (tmrCheckDrive.enabled()) StopConnectionCheck();
}

// ---- drive letters ----

bool Form1::DriveIsPresent(const std::wstring& letter) { return zyl::DriveIsPresent(platform_, letter); }

// The zyl:: prefix is needed: without it, name lookup would stop at this member function, which
// takes no arguments.
void Form1::FillDriveList() { zyl::FillDriveList(platform_, cboDrive); }

// ---- settings file ----

std::wstring Form1::SettingsFilePath() { return zyl::SettingsFilePath(platform_); }

void Form1::SaveSettings() {
  // Protected before anything is written, so a refusal leaves the file as it was.
  const std::wstring storedPassword = ProtectPassword(platform_, txtPassword.text());
  // The texts are handed on as typed; trimming is left to the code that checks or builds a
  // command.
  const SettingsValues values{txtServer.text(), txtUser.text(), storedPassword, cboDrive.text(),
                              chkStartWithWindows.value(), chkConnectOnStart.value()};
  platform_.files.replaceFile(SettingsFilePath(), EncodeLines(platform_.text, SettingsLines(values), CodePage::Ansi));
}

void Form1::LoadSettings() {
  // With no settings file, as on a first run, the controls keep their initial values.
  if (platform_.files.findFirstEntry(SettingsFilePath(), kAttrNone).empty()) return;
  const std::string bytes = platform_.files.readFile(SettingsFilePath());
  // Values are applied line by line, so the order of the keys does not matter. A repeated key ends
  // with its last value, a missing one leaves its control unchanged, and an unknown one is passed
  // over.
  for (const std::wstring& line : DecodeLines(platform_.text, bytes, CodePage::Ansi)) {
    const auto pair = SplitSettingsLine(line);
    if (!pair) continue;
    const auto& [key, value] = *pair;
    if (key == L"Server") {
      txtServer.setText(value);
    } else if (key == L"User") {
      txtUser.setText(value);
    } else if (key == L"Password") {
      txtPassword.setText(ReadStoredPassword(platform_, value));
    } else if (key == L"Drive") {
      cboDrive.setText(value);
    } else if (key == L"StartWithWindows") {
      chkStartWithWindows.setValue(platform_.text.textToLong(value));
    } else if (key == L"ConnectOnStart") {
      chkConnectOnStart.setValue(platform_.text.textToLong(value));
    }
  }
}

// ---- batch files, autostart, save ----

void Form1::RunBatchFile(const std::wstring& name, const std::wstring& command) {
  zyl::RunBatchFile(platform_, name, command);
}

std::wstring Form1::ProgramFilePath() {
  if (auto path = platform_.files.programFilePath(); path && !path->empty()) return *path;
  return platform_.files.programFolder() + L"\\ZYLDrive.exe";
}

void Form1::SetAutostart(bool enable) {
  // Removing the entry needs no path, so the path is looked up only when enabling. kSwHide keeps
  // the command processor's console window out of sight.
  platform_.processes.startProcess(AutostartCommand(enable, enable ? ProgramFilePath() : L""), kSwHide);
}

void Form1::OnSaveClick() {
  SaveSettings();
  SetAutostart(chkStartWithWindows.value() != 0);
  runtime().messageBox(L"Settings saved");
}

// ---- connect ----

void Form1::OnConnectClick() {
  // Saving comes before the validation in ConnectDrive, so incomplete entries are stored too. The
  // start-up timer goes to ConnectDrive without saving.
  SaveSettings();
  SetAutostart(chkStartWithWindows.value() != 0);
  ConnectDrive();
}

void Form1::OnStartupConnectTimer() {
  // Switched off first so that it fires once. ConnectDrive can open a message box, and further
  // ticks could arrive while that is showing.
  tmrStartupConnect.setEnabled(false);
  AppendLog(L"Starting connection...");
  ConnectDrive();
}

// Works in two passes: first all four values must be present, then the command must be able to
// carry three of them. The first problem shows one message and ends the check.
bool Form1::ValidateInputs() {
  const struct {
    std::wstring value;
    const wchar_t* message;
  } required[] = {
      {Trim(txtServer.text()), L"Please enter the server."},
      {Trim(txtUser.text()), L"Please enter the username."},
      {Trim(txtPassword.text()), L"Please enter the password."},
      {Trim(cboDrive.text()), L"Please enter the drive letter."},
  };
  for (const auto& r : required) {
    if (r.value.empty()) {
      runtime().messageBox(r.message);
      return false;
    }
  }
  if (!CommandCanCarry(platform_, Trim(txtServer.text()), CommandValue::Server)) {
    runtime().messageBox(L"The server contains a character that the connect command cannot carry.");
    return false;
  }
  if (!CommandCanCarry(platform_, Trim(txtUser.text()), CommandValue::UserName)) {
    runtime().messageBox(L"The username contains a character that the connect command cannot carry.");
    return false;
  }
  // Checked untrimmed because ConnectDrive sends it untrimmed, so outer spaces count as part of
  // the password. One made of spaces alone has already been refused as empty.
  if (!CommandCanCarry(platform_, txtPassword.text(), CommandValue::Password)) {
    runtime().messageBox(L"The password contains a character that the connect command cannot carry.");
    return false;
  }
  return true;
}

void Form1::ConnectDrive() {
  if (!ValidateInputs()) return;
  const std::wstring server = Trim(txtServer.text());
  const std::wstring user = Trim(txtUser.text());
  const std::wstring password = txtPassword.text();
  const std::wstring letter = platform_.text.upper(Trim(cboDrive.text()));
  const std::wstring command = MappingCommand(letter, server, user, password);
  AppendLog(L"Connecting drive " + letter + L":");
  // Masks the command before BatchForm changes it: a password a%b would stand there as a%%b, and
  // MaskPassword would no longer find it.
  AppendLog(MaskPassword(command, password));
  RunBatchFile(kConnectBatchFile, BatchForm(command));
  lblStatus.setCaption(L"Connecting...");
  // Reset before the timer starts, so that each attempt gets its full five checks.
  checkCount_ = 0;
  tmrCheckDrive.setEnabled(true);
}

// ---- connection check ----

void Form1::StopConnectionCheck() {
  // The disabled timer also tells OnQueryUnload that there is no pending batch file left to
  // delete.
  tmrCheckDrive.setEnabled(false);
  platform_.files.deleteFile(BatchFilePath(platform_, kConnectBatchFile));  // a failed delete is ignored
}

// The count rises before it is compared, so ticks 1 to 4 can report "not found yet" and tick 5
// ends the attempt. Presence is tested first, so a drive that turns up on the fifth tick still
// counts as connected.
void Form1::OnCheckDriveTimer() {
  ++checkCount_;
  if (DriveIsPresent(cboDrive.text())) {
    StopConnectionCheck();
    lblStatus.setCaption(L"Connected - drive " + platform_.text.upper(cboDrive.text()) + L": is available");
    AppendLog(L"Connected successfully");
    UpdateStatus();
  } else if (checkCount_ >= kCheckLimit) {
    StopConnectionCheck();
    AppendLog(L"Connection failed after 5 checks");
    UpdateStatus();
    // Set after UpdateStatus, which would otherwise replace it with "Disconnected".
    lblStatus.setCaption(L"Connection failed - drive not found");
  } else {
    const std::wstring count = std::to_wstring(checkCount_);
    lblStatus.setCaption(L"Connecting... check " + count + L" of 5");
    AppendLog(L"Connection check " + count + L" - drive not found yet");
  }
}

// ---- disconnect ----

void Form1::OnDisconnectClick() { DisconnectDrive(); }

void Form1::DisconnectDrive() {
  if (Trim(cboDrive.text()).empty()) {
    runtime().messageBox(L"Please enter the drive letter.");
    return;
  }
  const std::wstring letter = platform_.text.upper(Trim(cboDrive.text()));
  AppendLog(L"Disconnecting drive " + letter + L":");
  RunBatchFile(kDisconnectBatchFile, UnmappingCommand(letter));
  // Gives the batch file one interval of 3 seconds before the result is judged.
  tmrDisconnectCheck.setEnabled(true);
  UpdateStatus();
  lblStatus.setCaption(L"Disconnecting");
}

void Form1::OnDisconnectCheckTimer() {
  // A single check decides; unlike connecting, there is no second try.
  tmrDisconnectCheck.setEnabled(false);
  UpdateStatus();
  if (DriveIsPresent(cboDrive.text())) {
    lblStatus.setCaption(L"Disconnect Failed");
    AppendLog(L"Disconnect failed");
  } else {
    lblStatus.setCaption(L"Disconnected");
    AppendLog(L"Drive disconnected");
  }
}

// ---- about ----

void Form1::OnAboutClick() {
  if (!frmAbout_) frmAbout_ = std::make_unique<MyForm>(runtime());
  frmAbout_->showModal();
}

}  // namespace zyl
