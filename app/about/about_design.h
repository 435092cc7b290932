#pragma once
#include "platform/design.h"

namespace zyl {

enum AboutWindowIds : int {
  kIdAboutCmdClose = 2001,
  kIdAboutLabel1,
  kIdAboutLabel2,
  kIdAboutLabel3,
};

const WindowDesign& AboutWindowDesign();

// The about text: three paragraphs, each followed by CR LF CR LF.
extern const wchar_t* const kAboutText;

}  // namespace zyl
