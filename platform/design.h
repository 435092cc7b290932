#pragma once
// Window design data: what the forms runtime builds a window and its controls from. Positions,
// sizes and font heights are for 96 dots per inch; the backend scales them to the window's DPI.
#include <cstdint>
#include <span>

namespace zyl {

enum class ControlKind {
  TextBox,       // single line
  PasswordBox,   // single line, every character shown as "*"
  LogBox,        // multi-line, read-only, wrapped, no scroll bars, no length limit
  DropDownList,  // the user picks an entry and cannot type
  CheckBox,      // states 0 clear, 1 ticked, 2 greyed
  CommandButton,
  Label,         // transparent, wraps at word boundaries, never takes the focus
  Frame,         // group frame with its caption in the top edge
  PictureBox,    // shows one image unscaled from its top-left corner; a tab stop
};

enum class BorderStyle { Sizable, FixedDialog };

struct Colour {
  bool system = true;   // a system colour index, looked up when drawn
  int systemIndex = 0;  // COLOR_* value when system
  uint8_t r = 0, g = 0, b = 0;
};

struct ControlDesign {
  ControlKind kind;
  const char* name;
  int id;        // control id of the child window
  int tabIndex;  // only the order matters; creation (z-) order follows it
  int left, top, width, height;
  double fontPoints;
  const wchar_t* text = L"";  // caption or initial text
  int value = 0;              // initial state of a check box
  int image = 0;              // resource id of a picture box's bitmap
  bool hasBackground = false; // fixed background/text colours (the log box)
  Colour background{};
  Colour foreground{};
};

struct TimerDesign {
  const char* name;
  int id;
  unsigned intervalMs;
  bool enabled;
};

struct WindowDesign {
  const char* name;
  const wchar_t* caption;
  int clientWidth, clientHeight;
  BorderStyle border;
  bool minimizeBox;
  bool maximizeBox;
  int icon;  // resource id of the window icon (0: none)
  const wchar_t* fontFace;
  double fontPoints;
  std::span<const ControlDesign> controls;
  std::span<const TimerDesign> timers;
};

// Looks up a control or timer id by name; throws std::logic_error for a name the design lacks.
int DesignId(const WindowDesign& design, const char* name);
const ControlDesign* FindControl(const WindowDesign& design, int id);

}  // namespace zyl
