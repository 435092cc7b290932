// The Win32 forms backend against the real controls, with a small window of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/resource_ids.h"
#include "platform/win32/forms_win32.h"
#include "tests/common/list_find_cases.h"

namespace zyl {
namespace {

// The tests build a small window through `Win32Forms`, drive its real controls with window
// messages and check the backend's answers, the controls' own state and the events a `Recorder`
// collected. These ids tie the parts together: the design gives them to the controls, the fixture
// finds the handles by them, and events report them. Each test gets a fresh window, not yet shown.
// Sent messages act at once, while posted ones and timer ticks arrive only when a test pumps the
// queue or a modal loop runs. Positions in the design are pixels at 96 dpi and must be scaled
// before they are compared with the screen.
enum : int {
  kLabel = 3001,
  kText,
  kPassword,
  kButtonA,
  kLog,
  kCheck,
  kFrame,
  kList,
  kPicture,
  kButtonB,
  kTimer = 3101,
};

using K = ControlKind;

// Overlaps on purpose: the label runs under the text box, the log box lies on its frame.
const ControlDesign kControls[] = {
    {K::Label, "lbl", kLabel, 1, 10, 12, 60, 20, 9.75, L"Name"},
    {K::TextBox, "txt", kText, 2, 60, 10, 120, 20, 9.75, L""},
    {K::PasswordBox, "pwd", kPassword, 3, 60, 40, 120, 20, 9.75, L""},
    {K::CommandButton, "cmdA", kButtonA, 4, 10, 70, 80, 30, 8.25, L"A"},
    {K::LogBox, "log", kLog, 5, 200, 34, 150, 100, 8.25, L"", 0, 0, true, Colour{false, 0, 207, 226, 243},
     Colour{false, 0, 0, 0, 0}},
    {K::CheckBox, "chk", kCheck, 6, 10, 110, 120, 24, 9.75, L"Tick", 1},
    {K::Frame, "frm", kFrame, 7, 190, 10, 170, 130, 11.25, L"Log"},
    {K::DropDownList, "cbo", kList, 8, 10, 140, 60, 25, 9.75, L""},
    {K::PictureBox, "pic", kPicture, 9, 100, 140, 96, 85, 8.25, L"", 0, ZYL_IDR_PICTURE},
    {K::CommandButton, "cmdB", kButtonB, 10, 10, 180, 80, 30, 8.25, L"B"},
};

// Tests that count events rely on this timer staying still until they call `timerStart`.
const TimerDesign kTimers[] = {{"tmr", kTimer, 10, false}};

const WindowDesign kDesign{"frmTest", L"Forms test", 380, 230, BorderStyle::Sizable, true, false, ZYL_IDI_MAIN,
                           L"Segoe UI", 8.25, kControls, kTimers};

const WindowDesign kDialogDesign{"frmDialog", L"Forms test dialog", 200, 100, BorderStyle::FixedDialog, false,
                                 false, 0, L"Segoe UI", 8.25, {}, {}};

struct Recorder final : WindowEvents {
  std::vector<std::pair<int, EventKind>> events;
  int closeRequests = 0;
  int sessionEnds = 0;
  std::function<void(int, EventKind)> hook;
  void onEvent(int id, EventKind kind) override {
    events.emplace_back(id, kind);
    if (hook) hook(id, kind);
  }
  void onCloseRequest() override { ++closeRequests; }
  void onSessionEnd() override { ++sessionEnds; }
};

// Empties the thread's queue without waiting. Messages go through the backend's `Deliver`, as the
// Tab test does, and not straight to the window procedure.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Win32Forms::Deliver(msg);
}

// Delivers messages until the condition holds; gives up after a generous bound so that a
// missing event fails the test instead of hanging it.
bool PumpUntil(const std::function<bool()>& done) {
  const ULONGLONG giveUp = GetTickCount64() + 10000;
  while (!done()) {
    if (GetTickCount64() > giveUp) return false;
    // Sleeps until a message arrives, but at most 50 ms, so the condition and the time limit are
    // looked at again even when the queue stays quiet.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
  }
  return true;
}

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = forms.createWindow(kDesign, events);
    hwnd = Win32WindowHandle(*window);
    Pump();
  }
  void TearDown() override {
    // The window is destroyed while `forms` and `events` still exist, and messages left in the
    // queue are then drained so that they do not reach the next test.
    window.reset();
    Pump();
  }
  HWND item(int id) const { return GetDlgItem(hwnd, id); }
  LONG_PTR style(int id) const { return GetWindowLongPtrW(item(id), GWL_STYLE); }
  // At 144 dpi a design width of 380 becomes 570. `MulDiv` rounds to the nearest pixel.
  int scaled(int value) const { return MulDiv(value, static_cast<int>(GetDpiForWindow(hwnd)), 96); }

  Win32Forms forms;
  Recorder events;
  std::unique_ptr<WindowBackend> window;
  HWND hwnd = nullptr;
};

TEST_F(FormsTest, DropDownListFindsWholeEntryIgnoringCaseFromTheStart) {
  for (const wchar_t* entry : cases::kListEntries) window->listAdd(kList, entry);
  // An entry is selected first, since a search has to begin at the top of the list wherever the
  // selection stands.
  window->listSelect(kList, cases::kListSelected);
  for (const auto& c : cases::kListFind)
    EXPECT_EQ(window->listFind(kList, c.text), c.index) << "text \"" << c.text << "\"";
}

TEST_F(FormsTest, DropDownListReportsOnlyTheUsersChanges) {
  EXPECT_EQ(window->text(kList), L"");
  EXPECT_EQ(window->listSelected(kList), -1);
  for (const wchar_t* entry : {L"D", L"E", L"F"}) window->listAdd(kList, entry);
  EXPECT_EQ(window->listCount(kList), 3);
  EXPECT_EQ(window->listItem(kList, 2), L"F");
  EXPECT_EQ(window->listSelected(kList), -1);  // adding selects nothing

  window->listSelect(kList, 1);
  // Pumped before the check, so that an event that was only posted would be caught as well.
  Pump();
  EXPECT_EQ(window->text(kList), L"E");
  EXPECT_TRUE(events.events.empty()) << "a programmatic selection raised an event";

  // The user moves the selection with the arrow key: one event, the new entry selected.
  SendMessageW(item(kList), WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  // Fatal on purpose, since the next line reads the first element.
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0], std::make_pair(static_cast<int>(kList), EventKind::SelectionChange));
  EXPECT_EQ(window->text(kList), L"F");

  // A notification without a change (the user picks the entry that is selected) raises nothing.
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(item(kList)));
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kList, CBN_CLOSEUP), reinterpret_cast<LPARAM>(item(kList)));
  EXPECT_EQ(events.events.size(), 1u);

  window->listClear(kList);
  EXPECT_EQ(window->listCount(kList), 0);
  EXPECT_EQ(window->text(kList), L"");
  EXPECT_EQ(window->listSelected(kList), -1);
  // Clearing takes the selection from F to none, yet it comes from the program and so adds no
  // event.
  EXPECT_EQ(events.events.size(), 1u);
}

TEST_F(FormsTest, CheckBoxHoldsThreeStatesAndAClickOnlyTicksOrClears) {
  EXPECT_EQ(window->checkState(kCheck), 1);  // the design value
  const struct {
    int state;
    int afterClick;
  } cases[] = {{0, 1}, {1, 0}, {2, 1}};
  for (const auto& c : cases) {
    window->setCheckState(kCheck, c.state);
    EXPECT_EQ(window->checkState(kCheck), c.state);
    // The click is sent, not posted, so the new state can be read on return.
    SendMessageW(item(kCheck), BM_CLICK, 0, 0);
    EXPECT_EQ(window->checkState(kCheck), c.afterClick) << "click from " << c.state;
  }
  Pump();
  EXPECT_TRUE(events.events.empty());
}

TEST_F(FormsTest, ButtonClickAndTimerTickReachTheEvents) {
  SendMessageW(item(kButtonB), BM_CLICK, 0, 0);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0], std::make_pair(static_cast<int>(kButtonB), EventKind::Click));

  window->timerStart(kTimer, 10);
  // Windows makes a timer message only when the queue is asked for one, so a plain sleep would
  // never see the tick. More than one may come before the stop, hence at least two events.
  EXPECT_TRUE(PumpUntil([&] { return events.events.size() >= 2; }));
  window->timerStop(kTimer);
  EXPECT_EQ(events.events[1], std::make_pair(static_cast<int>(kTimer), EventKind::Tick));
}

TEST_F(FormsTest, LogBoxTakesFortyThousandCharactersAndWraps) {
  std::wstring expected;
  for (int line = 0; line < 40; ++line) {
    // 998 letters and CR LF make 1000 characters, and 40 lines pass the 32,767 an edit control
    // takes by default. Neighbouring lines use different letters, so a lost or swapped line shows.
    const std::wstring text = std::wstring(998, static_cast<wchar_t>(L'a' + line % 26)) + L"\r\n";
    window->appendText(kLog, text);
    expected += text;
  }
  ASSERT_EQ(expected.size(), 40000u);
  EXPECT_EQ(window->textLength(kLog), 40000u);
  EXPECT_EQ(window->text(kLog), expected);

  window->setCaret(kLog, expected.size());
  DWORD start = 0, end = 0;
  // Equal start and end mean a bare caret with nothing selected.
  SendMessageW(item(kLog), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 40000u);
  EXPECT_EQ(end, 40000u);

  const LONG_PTR s = style(kLog);
  EXPECT_TRUE(s & ES_READONLY);
  EXPECT_TRUE(s & ES_MULTILINE);
  // Without horizontal scrolling a multiline edit control wraps, so the missing styles are what
  // make long lines break.
  EXPECT_FALSE(s & (ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL));
}

// A line wider than the box goes on at the start of a word; a word wider than the box alone is
// cut where it reaches the edge.
TEST_F(FormsTest, LogBoxWrapsLongLinesAtWordStarts) {
  HWND log = item(kLog);
  auto lineStarts = [&] {
    std::vector<int> starts;
    // Counts rows as displayed after wrapping, not the lines of the text.
    const int count = static_cast<int>(SendMessageW(log, EM_GETLINECOUNT, 0, 0));
    for (int line = 0; line < count; ++line)
      starts.push_back(static_cast<int>(SendMessageW(log, EM_LINEINDEX, static_cast<WPARAM>(line), 0)));
    return starts;
  };

  const std::wstring words = L"12:00:00  Connection check 3 - drive not found yet, still waiting for the drive\r\n";
  window->appendText(kLog, words);
  window->appendText(kLog, words);
  std::vector<int> starts = lineStarts();
  ASSERT_GT(starts.size(), 4u);  // each line takes two rows or more, and the empty last row
  for (int start : starts) {
    // Leaves out the first row, which has no character before it, and the empty row after the last
    // line break.
    if (start == 0 || start >= static_cast<int>(words.size() * 2)) continue;
    // The text is the same line twice, so the remainder maps a position in the second copy back
    // onto the first. A row starting exactly at the second copy gives the last index, which is the
    // line feed.
    const wchar_t before = words[(start - 1) % words.size()];
    EXPECT_TRUE(before == L' ' || before == L'\n') << "row starts inside a word at " << start;
  }
  // Wrapping is display only: no line break may find its way into the text.
  EXPECT_EQ(window->text(kLog), words + words);

  window->setText(kLog, L"");
  const std::wstring word(200, L'w');
  window->appendText(kLog, word);
  starts = lineStarts();
  ASSERT_GT(starts.size(), 1u);
  // The second row starts inside the word, so the word was cut and not pushed out of sight.
  EXPECT_GT(starts[1], 0);
  EXPECT_LT(starts[1], 200);
  EXPECT_EQ(window->text(kLog), word);
}

TEST_F(FormsTest, TabWalksTheStopsInDesignOrderAndSkipsDisabledOnes) {
  for (int id : {kLabel, kLog, kFrame}) EXPECT_FALSE(style(id) & WS_TABSTOP) << id;

  auto walk = [&] {
    std::vector<int> order;
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // The search wraps round at the end, so the walk stops on meeting the first stop again. The
    // limit of 20 ends it if that never happens.
    for (HWND at = first; at != nullptr && order.size() < 20;) {
      order.push_back(GetDlgCtrlID(at));
      at = GetNextDlgTabItem(hwnd, at, FALSE);
      if (at == first) break;
    }
    return order;
  };
  EXPECT_EQ(walk(), (std::vector<int>{kText, kPassword, kButtonA, kCheck, kList, kPicture, kButtonB}));
  window->setEnabled(kButtonA, false);
  EXPECT_FALSE(window->enabled(kButtonA));
  EXPECT_EQ(walk(), (std::vector<int>{kText, kPassword, kCheck, kList, kPicture, kButtonB}));
}

TEST_F(FormsTest, TextBoxesCoverLabelsAndTheLogBoxLiesOnItsFrame) {
  auto topmostAt = [&](int x, int y) {
    // CWP_ALL skips no child for being hidden or disabled, so the answer depends on stacking order
    // alone. The window need not be shown for this.
    return GetDlgCtrlID(ChildWindowFromPointEx(hwnd, POINT{scaled(x), scaled(y)}, CWP_ALL));
  };
  EXPECT_EQ(topmostAt(65, 20), kText);  // inside both the label and the text box
  EXPECT_EQ(topmostAt(250, 80), kLog);  // inside both the frame and the log box
  // The frame starts at 190 and the log box at 200, so only the frame lies at 195.
  EXPECT_EQ(topmostAt(195, 80), kFrame);
}

TEST_F(FormsTest, WindowHasTheDesignedClientAreaAndFonts) {
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, scaled(380));
  EXPECT_EQ(client.bottom, scaled(230));
  RECT list;  // a drop-down list's window rectangle is its closed field
  GetWindowRect(item(kList), &list);
  EXPECT_EQ(list.bottom - list.top, scaled(25));

  const UINT dpi = GetDpiForWindow(hwnd);
  const struct {
    int id;
    double points;
  } fonts[] = {{kLabel, 9.75}, {kButtonA, 8.25}, {kFrame, 11.25}};
  for (const auto& f : fonts) {
    LOGFONTW font{};
    // A control without a font of its own answers with a null handle, for which `GetObjectW` gives
    // 0, so the check also catches a font that was never set.
    ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(item(f.id), WM_GETFONT, 0, 0)), sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, FontHeightForDpi(f.points, dpi)) << f.id;
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
  }
  EXPECT_EQ(SendMessageW(item(kPassword), EM_GETPASSWORDCHAR, 0, 0), L'*');
}

TEST_F(FormsTest, TabKeyMovesOnFromTheLogBox) {
  window->show();
  auto pressTab = [&] {
    // Built by hand for the focused control and given to `Deliver`, where the Tab handling has to
    // take place before the control sees the key.
    MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    Win32Forms::Deliver(msg);
  };
  SetFocus(item(kButtonA));
  pressTab();
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kCheck);  // over the log box, which is no stop
  // Not being a tab stop does not keep a control from having the focus. The walk then goes on from
  // the log box's own place, fifth, to the check box, sixth.
  SetFocus(item(kLog));  // a click puts the focus there
  pressTab();
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kCheck);
}

TEST_F(FormsTest, NewDpiScalesLayoutFontsAndClientArea) {
  RECT suggested{20, 20, 620, 420};
  // The low and high word carry the horizontal and vertical DPI, and the rectangle is the outer
  // size Windows would propose, here 600 by 400. The expected client area follows from the design
  // instead: 380 and 230 times 1.5.
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 570);
  EXPECT_EQ(client.bottom, 345);
  RECT box;
  GetWindowRect(item(kText), &box);
  // Turns the rectangle's two corners from screen to client coordinates. The text box at 60, 10
  // sized 120 by 20 then has to be at 90, 15 sized 180 by 30.
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.left, 90);
  EXPECT_EQ(box.top, 15);
  EXPECT_EQ(box.right - box.left, 180);
  EXPECT_EQ(box.bottom - box.top, 30);
  GetWindowRect(item(kList), &box);
  // 25 times 1.5 is 37.5, which is rounded up for the layout, unlike the font height below.
  EXPECT_EQ(box.bottom - box.top, 38);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(item(kLabel), WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -19);  // 9.75 pt at 144 dpi is 19.5 px: the half pixel is dropped
}

// The window shows its class's icons, made for the DPI it opens at; at another DPI it takes icons
// of its own in the sizes for that DPI.
TEST_F(FormsTest, WindowIconsFitTheDpi) {
  const auto sideOf = [](LONG_PTR handle) {
    // `GetIconInfo` makes new bitmaps that the caller must delete. A monochrome icon has only a
    // mask, holding two images one above the other, so the width is measured and not the height.
    // No icon gives 0.
    ICONINFO info{};
    if (handle == 0 || !GetIconInfo(reinterpret_cast<HICON>(handle), &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return static_cast<int>(bitmap.bmWidth);
  };
  EXPECT_EQ(sideOf(GetClassLongPtrW(hwnd, GCLP_HICON)), 32);
  EXPECT_EQ(sideOf(GetClassLongPtrW(hwnd, GCLP_HICONSM)), 16);
  // Zero means that the window has set no icon of its own yet and shows those of its class.
  EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);

  RECT suggested{20, 20, 620, 420};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(sideOf(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0)), 48);
  EXPECT_EQ(sideOf(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0)), 24);
}

// The picture box paints the bitmap from its top-left corner over the face colour, the rows below
// the box cut: as stored at 96 dpi, each pixel twice over at 192 dpi, and as stored again when the
// DPI goes back. Compared with the resource's own bytes, so that lost alpha, rows upside down or a
// second premultiplication show.
TEST_F(FormsTest, PictureBoxBlendsTheBitmapOverTheFaceColourAtEachDpi) {
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(ZYL_IDR_PICTURE), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
  ASSERT_NE(resource, nullptr);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, resource)));
  ASSERT_EQ(header->biBitCount, 32);
  const int width = header->biWidth, height = header->biHeight;  // bottom-up rows of B G R A
  const auto* rows = reinterpret_cast<const std::uint8_t*>(header + 1);
  const auto stored = [&](int x, int y) { return rows + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4; };
  int notPremultiplied = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) notPremultiplied += *std::max_element(stored(x, y), stored(x, y) + 3) > stored(x, y)[3];
  EXPECT_EQ(notPremultiplied, 0);

  const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
  const int face[3] = {GetBValue(faceColour), GetGValue(faceColour), GetRValue(faceColour)};
  for (const int dpi : {96, 192, 96}) {
    RECT suggested{20, 20, 20 + 4 * dpi, 20 + 3 * dpi};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    const int times = dpi / 96;
    RECT box;
    GetClientRect(item(kPicture), &box);
    ASSERT_EQ(box.right, 96 * times);
    ASSERT_EQ(box.bottom, 85 * times);

    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, box.right, -box.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(target, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ former = SelectObject(dc, target);
    SendMessageW(item(kPicture), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    int wrong = 0;
    for (int y = 0; y < box.bottom; ++y) {
      for (int x = 0; x < box.right; ++x) {
        const std::uint8_t* source = stored(x / times, y / times);
        const auto* painted = static_cast<const std::uint8_t*>(bits) + (static_cast<std::size_t>(y) * box.right + x) * 4;
        for (int c = 0; c < 3; ++c)
          if (std::abs(painted[c] - (source[c] + (face[c] * (255 - source[3]) + 127) / 255)) > 1) {
            ++wrong;
            break;
          }
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels unlike the bitmap over the face colour at " << dpi << " dpi";
    SelectObject(dc, former);
    DeleteDC(dc);
    DeleteObject(target);
  }
}

TEST(FontHeight, PointSizesGiveTheirPixelHeightsAt96Dpi) {
  const struct {
    double points;
    // The height is points times 96 / 72, so 9.75 points give 13 pixels. The minus sign tells
    // Windows that this is the height of the characters and not of the whole line cell.
    int height;
  } cases[] = {{7.5, -10}, {8.25, -11}, {9.75, -13}, {11.25, -15}, {12.75, -17}, {18, -24}};
  for (const auto& c : cases) EXPECT_EQ(FontHeightForDpi(c.points, 96), c.height) << c.points;
}

TEST_F(FormsTest, ShowCentresOnTheScreenAndCloseBoxOnlyAsks) {
  window->show();
  RECT outer;
  GetWindowRect(hwnd, &outer);
  // The outer size is used, frame and title bar included, not the client area of the design.
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);

  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(events.closeRequests, 1);
  EXPECT_TRUE(IsWindow(hwnd)) << "the close request alone must not destroy the window";
  window->destroy();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(FormsTest, TheSessionMayEndAndItsEndIsReportedOnlyWhenItHappens) {
  window->show();
  EXPECT_EQ(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  SendMessageW(hwnd, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);  // the end was cancelled
  EXPECT_EQ(events.sessionEnds, 0);
  SendMessageW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(events.sessionEnds, 1);
  EXPECT_EQ(events.closeRequests, 0);
}

TEST_F(FormsTest, ModalWindowDisablesTheOthersWhileTheirTimersGoOn) {
  window->show();
  Recorder dialogEvents;
  auto dialog = forms.createWindow(kDialogDesign, dialogEvents);
  bool wasDisabled = false;
  // Runs inside the loop of `showModal` below, the only moment at which the main window can be
  // seen disabled.
  events.hook = [&](int id, EventKind kind) {
    if (id != kTimer || kind != EventKind::Tick) return;
    wasDisabled = !IsWindowEnabled(hwnd);
    // Stopped before the dialog goes, so that no further tick destroys it again or reaches this
    // hook after the locals it refers to are gone.
    window->timerStop(kTimer);
    dialog->destroy();  // ends the modal loop
  };
  window->timerStart(kTimer, 10);
  dialog->showModal();  // returns once the tick above has destroyed it
  EXPECT_TRUE(wasDisabled);
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  // The `dialog` object still exists here; only the window behind its handle is gone.
  EXPECT_FALSE(IsWindow(Win32WindowHandle(*dialog)));
}

}  // namespace
}  // namespace zyl
