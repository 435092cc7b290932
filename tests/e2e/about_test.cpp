// The About window of the real program: modal over the main window, never more than one, the
// same each time it opens, and the connection check going on behind it.
#include "app/about/about_design.h"
#include "tests/e2e/fixture.h"

namespace zyl::e2e {
namespace {

const std::wstring kAboutCaption = L"About ZYL Drive";

class About : public EndToEnd {
 protected:
  // Clicks About and checks the window that opens; nullptr when none did.
  static HWND Open(App& app) {
    app.click(kIdCmdAbout);
    HWND about = app.waitForWindow(kAboutCaption, 15s);
    if (about == nullptr) {
      ADD_FAILURE() << "About opened no window";
      return nullptr;
    }
    EXPECT_EQ(app.windows(kAboutCaption).size(), 1u) << "more than one About window";
    EXPECT_EQ(ClientBox(about), (Box{0, 0, 377, 300}));
    const Box outer = OuterBox(about);
    EXPECT_EQ(outer, CentredOnScreen(outer)) << "on a screen of " << Describe(ScreenBox());
    // Built from its design each time: every control in its place with its text (Label3's is
    // the about text).
    for (const ControlDesign& c : AboutWindowDesign().controls) {
      HWND control = GetDlgItem(about, c.id);
      if (control == nullptr) {
        ADD_FAILURE() << c.name << " is missing";
        continue;
      }
      EXPECT_EQ(ChildBox(about, control), (Box{c.left, c.top, c.width, c.height})) << c.name;
      EXPECT_EQ(WindowText(control), c.text) << c.name;
    }
    EXPECT_TRUE(WaitUntil([&] { return app.focusWindow() == GetDlgItem(about, kIdAboutCmdClose); }, 5s))
        << "Close does not hold the focus";
    EXPECT_FALSE(IsWindowEnabled(app.mainWindow())) << "the main window takes input behind About";
    return about;
  }

  // The About window has gone and the main window takes input again.
  static void ExpectBackAtTheMainWindow(App& app, HWND about) {
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }, 10s)) << "About did not close";
    EXPECT_TRUE(app.windows(kAboutCaption).empty());
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.mainWindow()) != FALSE; }, 5s))
        << "the main window stays disabled";
    EXPECT_TRUE(WaitUntil([&] { return app.activeWindow() == app.mainWindow(); }, 5s))
        << "the main window is not the active one";
  }

  static int CheckLines(App& app) {
    int n = 0;
    for (const auto& message : app.logMessages()) n += message.rfind(L"Connection check ", 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(About, OpensModallyOnceAndAgainWhileTheConnectionCheckGoesOn) {
  WriteSettings({"[Settings]", "StartWithWindows=0", "ConnectOnStart=0"});
  App& app = Start();
  // A password the provider refuses: the check goes on looking for the drive for 15 s.
  TypeValues(app, L"wrong");
  app.click(kIdCmdConnect);
  HWND about = Open(app);
  ASSERT_NE(about, nullptr);

  const std::wstring next = L"Connection check " + std::to_wstring(CheckLines(app) + 1) + L" - drive not found yet";
  ASSERT_TRUE(app.waitForLog(next, 10s)) << "no check behind About: " << Utf8(app.log());
  EXPECT_TRUE(IsWindowVisible(about));
  EXPECT_FALSE(IsWindowEnabled(app.mainWindow()));

  PostMessageW(GetDlgItem(about, kIdAboutCmdClose), BM_CLICK, 0, 0);
  ExpectBackAtTheMainWindow(app, about);

  // The close box does what Close does.
  about = Open(app);
  ASSERT_NE(about, nullptr);
  PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
  ExpectBackAtTheMainWindow(app, about);
  EXPECT_TRUE(app.running());
}

}  // namespace
}  // namespace zyl::e2e
