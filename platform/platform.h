#pragma once
// Everything the tool needs of the platform, one small interface per area. The logic sees the
// platform only through this; platform/win32 implements it on the Win32 API, platform/fake in
// memory for tests.
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "platform/text.h"

namespace zyl {

struct Platform {
  FormsBackend& forms;
  FileSystem& files;
  TextCodec& text;
  Clock& clock;
  Processes& processes;
  Environment& environment;
  DataProtection& protection;
};

}  // namespace zyl
