// The main window of the real program as the screen shows it: every control where the window's
// design puts it, the window centred, the tab order, and the layout after a resize and at 144 dpi.
#include <cmath>
#include <cstdlib>

#include "tests/e2e/fixture.h"

namespace zyl::e2e {
namespace {

using Names = std::vector<std::string>;

// The dots per inch of the current user's screen, for the programs started while it lives.
class ScreenDpi {
 public:
  explicit ScreenDpi(DWORD dpi) {
    DWORD size = sizeof former_;
    hadValue_ =
        RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &former_, &size) == ERROR_SUCCESS;
    set(dpi);
  }
  ~ScreenDpi() {
    if (hadValue_)
      set(former_);
    else
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
  }
  ScreenDpi(const ScreenDpi&) = delete;
  ScreenDpi& operator=(const ScreenDpi&) = delete;

 private:
  static constexpr const wchar_t* kKey = L"Control Panel\\Desktop";
  static constexpr const wchar_t* kValue = L"LogPixels";
  static void set(DWORD dpi) {
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &dpi, sizeof dpi);
    EXPECT_EQ(status, ERROR_SUCCESS) << "cannot set LogPixels";
  }
  DWORD former_ = 0;
  bool hadValue_ = false;
};

std::string NameOf(int id) {
  const ControlDesign* control = FindControl(MainWindowDesign(), id);
  return control != nullptr ? control->name : "(id " + std::to_string(id) + ")";
}

class Layout : public EndToEnd {
 protected:
  App& StartQuietly() {
    WriteSettings({"[Settings]", "ConnectOnStart=0"});
    return Start();
  }

  // Every control of the design, at its designed place and size times the scale, give or take
  // the tolerance for rounding.
  static void ExpectControlsAsDesigned(App& app, double scale, int tolerance) {
    const auto scaled = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
    const auto within = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    for (const ControlDesign& c : MainWindowDesign().controls) {
      HWND child = app.control(c.id);
      ASSERT_NE(child, nullptr) << c.name << " is missing";
      const Box actual = ChildBox(app.mainWindow(), child);
      const Box expected{scaled(c.left), scaled(c.top), scaled(c.width), scaled(c.height)};
      EXPECT_TRUE(within(actual.left, expected.left) && within(actual.top, expected.top) &&
                  within(actual.width, expected.width) && within(actual.height, expected.height))
          << c.name << " is at " << Describe(actual) << ", designed " << Describe(expected);
    }
  }

  // Presses Tab until the focus is on txtServer, then goes once round: the stops by name, from
  // txtServer back to it.
  static Names TabRound(App& app) {
    for (int i = 0; i < 20 && app.focusedControl() != kIdTxtServer; ++i) PressTab(app);
    Names round{NameOf(app.focusedControl())};
    for (int i = 0; i < 20; ++i) {
      PressTab(app);
      round.push_back(NameOf(app.focusedControl()));
      if (app.focusedControl() == kIdTxtServer) break;
    }
    return round;
  }

  static void PressTab(App& app) {
    const int before = app.focusedControl();
    app.pressKey(VK_TAB);
    WaitUntil([&] { return app.focusedControl() != before; }, 5s);
  }
};

TEST_F(Layout, ControlsStandWhereDesignedInACentredWindowWhateverItsSize) {
  App& app = StartQuietly();
  HWND main = app.mainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(ClientBox(main), (Box{0, 0, 579, 367}));
  const Box outer = OuterBox(main);
  EXPECT_EQ(outer, CentredOnScreen(outer)) << "on a screen of " << Describe(ScreenBox());
  ExpectControlsAsDesigned(app, 1.0, 0);

  // Nothing is anchored to the right or bottom: a larger or smaller window moves no control.
  const struct { int dx, dy; } resizes[] = {{200, 150}, {-250, -200}};
  for (const auto& r : resizes) {
    SCOPED_TRACE("window resized by " + std::to_string(r.dx) + ", " + std::to_string(r.dy));
    PlaceWindow(main, {outer.left, outer.top, outer.width + r.dx, outer.height + r.dy});
    EXPECT_EQ(ClientBox(main), (Box{0, 0, 579 + r.dx, 367 + r.dy}));
    ExpectControlsAsDesigned(app, 1.0, 0);
  }
}

TEST_F(Layout, TabWalksTheStopsInDesignOrderPassingOverTheDisabledButton) {
  App& app = StartQuietly();
  const auto stops = [](int connectOrDisconnect) {
    Names names;
    for (int id : std::initializer_list<int>{kIdTxtServer, kIdTxtUser, kIdTxtPassword, connectOrDisconnect, kIdCmdSave,
                                             kIdCmdExit, kIdChkStartWithWindows, kIdChkConnectOnStart, kIdCboDrive,
                                             kIdPicture1, kIdCmdAbout, kIdTxtServer})
      names.push_back(NameOf(id));
    return names;
  };
  EXPECT_TRUE(WaitUntil([&] { return app.focusedControl() == kIdTxtServer; }, 5s))
      << "the first stop does not have the focus at start but " << NameOf(app.focusedControl());
  ASSERT_FALSE(app.enabled(kIdCmdDisconnect));
  EXPECT_EQ(TabRound(app), stops(kIdCmdConnect));

  // The drive appears and is picked again: Connect is disabled, Disconnect enabled.
  CreateShare(L'L');
  ASSERT_TRUE(app.pick(kIdCboDrive, L"M"));
  ASSERT_TRUE(app.waitForStatus(L"Disconnected", 5s));
  ASSERT_TRUE(app.pick(kIdCboDrive, L"L"));
  ASSERT_TRUE(app.waitForStatus(L"Connected - drive L: is available", 5s)) << Utf8(app.status());
  ASSERT_FALSE(app.enabled(kIdCmdConnect));
  EXPECT_EQ(TabRound(app), stops(kIdCmdDisconnect));
}

TEST_F(Layout, At144DpiTheWholeLayoutIsScaledByOneAndAHalf) {
  const ScreenDpi dpi(144);
  App& app = StartQuietly();
  HWND main = app.mainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(ClientBox(main), (Box{0, 0, 869, 551})) << "the program did not start at 144 dpi";
  const Box outer = OuterBox(main);
  EXPECT_EQ(outer, CentredOnScreen(outer)) << "on a screen of " << Describe(ScreenBox());
  ExpectControlsAsDesigned(app, 1.5, 1);
}

}  // namespace
}  // namespace zyl::e2e
