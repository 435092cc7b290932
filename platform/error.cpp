#include "platform/error.h"

namespace zyl {

// what() carries only the number; the wording is reached through text().
RuntimeError::RuntimeError(int32_t number, std::wstring text)
    : number_(number), text_(std::move(text)), what_("Run-time error " + std::to_string(number)) {}

void RaiseOverflow() { throw RuntimeError(kErrOverflow, L"Overflow"); }
void RaiseTypeMismatch() { throw RuntimeError(kErrTypeMismatch, L"Type mismatch"); }
void RaiseInvalidPropertyValue() { throw RuntimeError(kErrInvalidPropertyValue, L"Invalid property value"); }

std::wstring StandardReportText(const RuntimeError& error) {
  return L"Run-time error '" + std::to_wstring(error.number()) + L"'\r\n\r\n" + error.text();
}

}  // namespace zyl
