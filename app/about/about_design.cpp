/*
 * Supplies the about window as constant data: its text, its controls and its fixed frame, handed
 * out by reference for the form to build itself from.
 */
#include "app/about/about_design.h"

#include "app/resource_ids.h"

namespace zyl {

// The header's extern declaration gives this constant external linkage; without it the name would
// be local to this file.
const wchar_t* const kAboutText =
    L"ZYL Share Link is a front end for the utility programs WinFsp and SSHFS-Win. \r\n\r\n"
    L"WinFsp and SSHFS-Win are used to map a drive using SFTP.\r\n\r\n"
    L"You can exit the program at any time, its only needed to make the drive connection, or "
    L"disconnect it if needed.\r\n\r\n";

namespace {

using K = ControlKind;

const ControlDesign kControls[] = {
    {K::CommandButton, "cmdClose", kIdAboutCmdClose, 1, 299, 258, 67, 34, 8.25, L"Close"},
    {K::Label, "Label1", kIdAboutLabel1, 11, 14, 9, 188, 36, 18, L"ZYL Share Link"},
    {K::Label, "Label2", kIdAboutLabel2, 12, 225, 10, 150, 28, 8.25, L"\x00A9 2026 ZYL Software"},
    {K::Label, "Label3", kIdAboutLabel3, 13, 23, 72, 339, 184, 11.25, kAboutText},
};

// The empty braces at the end stand where the main window passes its timers.
const WindowDesign kAboutWindow{
    "frmAbout", L"About ZYL Drive", 377, 300, BorderStyle::FixedDialog, false, false,
    ZYL_IDB_ABOUT_ICON, L"Segoe UI", 8.25, kControls, {},
};

}  // namespace

const WindowDesign& AboutWindowDesign() { return kAboutWindow; }

}  // namespace zyl
