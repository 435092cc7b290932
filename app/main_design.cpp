/*
 * Holds the main window as constant tables that the form builds itself from. A control row gives
 * kind, name, id, tab index, left, top, width, height, font size in points and text, with optional
 * extras after these. Form1 refers to controls and timers by the names given here, so a renamed
 * row needs the same change there. bench/baseline.cpp creates its window from the same design, so
 * a layout change reaches the benchmark too.
 */
#include "app/main_design.h"

#include "app/resource_ids.h"

namespace zyl {
namespace {

using K = ControlKind;

// Listed in tab-index order, which is also the order the controls are created in.
constexpr ControlDesign kControls[] = {
    {K::Label, "lblServer", kIdLblServer, 1, 30, 62, 48, 23, 9.75, L"Server"},
    {K::TextBox, "txtServer", kIdTxtServer, 2, 70, 60, 202, 20, 9.75, L""},
    {K::Label, "lblUser", kIdLblUser, 3, 8, 101, 59, 23, 9.75, L"Username"},
    {K::Label, "lblPassword", kIdLblPassword, 4, 11, 140, 67, 18, 9.75, L"Password"},
    {K::Label, "lblDrive", kIdLblDrive, 5, 35, 180, 36, 21, 9.75, L"Drive"},
    {K::TextBox, "txtUser", kIdTxtUser, 6, 70, 100, 140, 20, 9.75, L""},
    {K::PasswordBox, "txtPassword", kIdTxtPassword, 7, 70, 140, 140, 20, 9.75, L""},
    {K::CommandButton, "cmdConnect", kIdCmdConnect, 9, 19, 269, 150, 40, 8.25, L"Connect"},
    {K::CommandButton, "cmdDisconnect", kIdCmdDisconnect, 10, 19, 315, 150, 40, 8.25, L"Disconnect"},
    {K::Label, "Label1", kIdLabel1, 11, 14, 9, 188, 36, 18, L"ZYL Share Link"},
    {K::CommandButton, "cmdSave", kIdCmdSave, 12, 179, 269, 150, 40, 8.25, L"Save"},
    {K::CommandButton, "cmdExit", kIdCmdExit, 14, 179, 315, 150, 40, 8.25, L"Exit"},
    {K::CheckBox, "chkStartWithWindows", kIdChkStartWithWindows, 15, 80, 205, 191, 40, 9.75,
     L"Start when Windows starts", 1},
    {K::CheckBox, "chkConnectOnStart", kIdChkConnectOnStart, 16, 81, 234, 200, 34, 9.75,
     L"Connect when started", 1},
    {K::Label, "lblStatus", kIdLblStatus, 17, 210, 16, 305, 28, 12.75, L"Not connected"},
    {K::LogBox, "txtLog", kIdTxtLog, 18, 294, 83, 261, 172, 8.25, L"", 0, 0, true,
     Colour{false, 0, 207, 226, 243}, Colour{false, 0, 0, 0, 0}},
    {K::Frame, "Frame1", kIdFrame1, 21, 285, 59, 280, 203, 11.25, L"Log"},
    {K::DropDownList, "cboDrive", kIdCboDrive, 22, 72, 178, 44, 25, 9.75, L""},
    {K::PictureBox, "Picture1", kIdPicture1, 23, 372, 281, 96, 85, 8.25, L"", 0, ZYL_IDR_PICTURE},
    {K::Label, "Label2", kIdLabel2, 24, 490, 323, 111, 22, 8.25, L"www.zyl.example"},
    {K::Label, "Label3", kIdLabel3, 25, 514, 346, 81, 15, 7.5, L"v24.06.2026"},
    {K::CommandButton, "cmdAbout", kIdCmdAbout, 26, 497, 16, 61, 35, 8.25, L"About"},
};

// Each row gives name, id, interval in milliseconds and whether the timer starts enabled. None
// does, because Form1 turns them on when needed. The 5000 has to agree with the "Waiting 5
// seconds" line that OnLoad logs.
constexpr TimerDesign kTimers[] = {
    {"tmrStartupConnect", kIdTmrStartupConnect, 5000, false},
    {"tmrCheckDrive", kIdTmrCheckDrive, 3000, false},
    {"tmrDisconnectCheck", kIdTmrDisconnectCheck, 3000, false},
};

// 579 by 367 is the client area; the caption and frame come on top of it.
const WindowDesign kMainWindow{
    "frmMain", L"ZYL Drive", 579, 367, BorderStyle::Sizable, true, false, ZYL_IDI_MAIN,
    L"Segoe UI", 8.25, kControls, kTimers,
};

}  // namespace

const WindowDesign& MainWindowDesign() { return kMainWindow; }

}  // namespace zyl
