// Any bytes as the settings file at start: the main window loads, or the tool ends with the
// standard error report for one of the errors a settings file can cause. Anything else aborts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/error.h"
#include "tests/fuzz/finding.h"
#include "tests/native/test_support.h"

namespace {

using zyl::fuzzing::Finding;

// A flag value's conversion and check box (6, 13, 380), and a first "=" beyond character 32767 (6).
// E_FAIL is not among them here: it would come from finding, opening or reading the file, which
// cannot fail on this fake, so an E_FAIL means a C++ exception escaped the logic and the runtime
// reported it.
bool AllowedReport(const std::wstring& report) {
  static const std::wstring allowed[] = {
      zyl::StandardReportText(zyl::RuntimeError(zyl::kErrOverflow, L"Overflow")),
      zyl::StandardReportText(zyl::RuntimeError(zyl::kErrTypeMismatch, L"Type mismatch")),
      zyl::StandardReportText(zyl::RuntimeError(zyl::kErrInvalidPropertyValue, L"Invalid property value")),
  };
  for (const auto& a : allowed)
    if (report == a) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  zyl::testing::Tool t;
  t.fake.addFile(zyl::testing::kIni, std::string(reinterpret_cast<const char*>(data), size));
  if (t.start()) {
    if (!t.fake.errorReports.empty()) Finding("the window loaded after an error report", {t.fake.errorReports[0]});
    if (!t.fake.messages.empty()) Finding("a message box while loading", {t.fake.messages[0]});
    if (!t.main().shown) Finding("the main window loaded but is not shown");
  } else {
    if (t.fake.errorReports.size() != 1) Finding("the program ended without exactly one error report");
    if (!AllowedReport(t.fake.errorReports[0]))
      Finding("an error a settings file cannot cause", {t.fake.errorReports[0]});
    if (!t.fake.ended || !t.fake.windows.empty()) Finding("the error report did not end the program");
  }
  return 0;
}
