// The cost of one log line on the real edit control, with the log holding 100 and 10,000 lines:
// the tool's own AppendLog on a main window built by the Win32 backend.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/form1.h"
#include "platform/win32/forms_win32.h"
#include "platform/win32/system_win32.h"

namespace {

double MedianAppendMs(zyl::Form1& form, int samples) {
  LARGE_INTEGER f, a, b;
  QueryPerformanceFrequency(&f);
  std::vector<double> ms;
  for (int i = 0; i < samples; ++i) {
    QueryPerformanceCounter(&a);
    form.AppendLog(L"Connection check 3 - drive not found yet");
    QueryPerformanceCounter(&b);
    ms.push_back(1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart));
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

void FillTo(zyl::Form1& form, int lines, int& have) {
  for (; have < lines; ++have) form.AppendLog(L"Connection check 3 - drive not found yet");
}

}  // namespace

int wmain() {
  zyl::Win32System system;
  zyl::Win32Forms forms;
  zyl::Platform platform{forms, system, system, system, system, system, system};
  zyl::Runtime runtime(forms);
  zyl::Form1 form(runtime, platform);
  form.show();
  form.tmrStartupConnect.setEnabled(false);
  int have = 3;
  FillTo(form, 100, have);
  const double at100 = MedianAppendMs(form, 41);
  have += 41;
  FillTo(form, 10000, have);
  const double at10000 = MedianAppendMs(form, 41);
  std::printf("append_100_ms=%.4f append_10000_ms=%.4f\n", at100, at10000);
  return 0;
}
