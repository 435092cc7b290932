/*
 * Declares the form that joins the main design's controls to the code that acts on them. Events
 * enter through dispatch, the handlers call the procedures, and these reach files, processes and
 * the clock through the Platform reference. Beyond what the controls hold, the form remembers only
 * the check count and the about window.
 */
#pragma once
// frmMain: the tool's main window and all of its state.
#include <cstdint>
#include <memory>
#include <string>

#include "app/main_design.h"
#include "platform/forms.h"
#include "platform/platform.h"

namespace zyl {

class MyForm;

class Form1 final : public Form {
 public:
  Form1(Runtime& runtime, Platform& platform);
  ~Form1() override;

  // The strings must equal the names in the main design's tables. The Form base is constructed,
  // with that design, before these members receive *this.
  TextBox txtServer{*this, "txtServer"};
  TextBox txtUser{*this, "txtUser"};
  TextBox txtPassword{*this, "txtPassword"};
  ComboBox cboDrive{*this, "cboDrive"};
  CheckBox chkStartWithWindows{*this, "chkStartWithWindows"};
  CheckBox chkConnectOnStart{*this, "chkConnectOnStart"};
  CommandButton cmdConnect{*this, "cmdConnect"};
  CommandButton cmdDisconnect{*this, "cmdDisconnect"};
  CommandButton cmdSave{*this, "cmdSave"};
  CommandButton cmdExit{*this, "cmdExit"};
  CommandButton cmdAbout{*this, "cmdAbout"};
  Label lblStatus{*this, "lblStatus"};
  TextBox txtLog{*this, "txtLog"};
  Timer tmrStartupConnect{*this, "tmrStartupConnect"};
  Timer tmrCheckDrive{*this, "tmrCheckDrive"};
  Timer tmrDisconnectCheck{*this, "tmrDisconnectCheck"};

  int16_t checkCount() const { return checkCount_; }
  // Null until About is first clicked; the form keeps ownership.
  MyForm* frmAbout() const { return frmAbout_.get(); }

  // Event handlers.
  void OnExitClick();
  void OnDriveSelected();
  void OnSaveClick();
  void OnConnectClick();
  void OnStartupConnectTimer();
  void OnCheckDriveTimer();
  void OnDisconnectClick();
  void OnDisconnectCheckTimer();
  void OnAboutClick();

  // Procedures.
  void AppendLog(const std::wstring& message);
  void UpdateStatus();
  bool DriveIsPresent(const std::wstring& letter);
  void FillDriveList();
  std::wstring SettingsFilePath();
  void SaveSettings();
  void LoadSettings();
  void RunBatchFile(const std::wstring& name, const std::wstring& command);
  std::wstring ProgramFilePath();
  void SetAutostart(bool enable);
  bool ValidateInputs();
  void ConnectDrive();
  void DisconnectDrive();

 protected:
  void OnLoad() override;
  void OnQueryUnload(int16_t& cancel, int16_t reason) override;
  void dispatch(int id, EventKind kind) override;

 private:
  void StopConnectionCheck();

  // Held by reference, so the Platform must outlive the form.
  Platform& platform_;
  // Runs from 0 to 5: ConnectDrive resets it and each tick of tmrCheckDrive adds one.
  int16_t checkCount_ = 0;
  std::unique_ptr<MyForm> frmAbout_;  // created on the first About click, kept for the run
};

}  // namespace zyl
