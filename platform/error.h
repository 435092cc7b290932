#pragma once
// The one error type of the tool. The logic has no error handling of its own: a failing
// conversion, control or platform step throws RuntimeError, and the forms runtime catches it at
// the event boundary and shows the standard error report.
#include <cstdint>
#include <exception>
#include <string>

namespace zyl {

inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrTypeMismatch = 13;
inline constexpr int32_t kErrInvalidPropertyValue = 380;
inline constexpr int32_t kErrFail = static_cast<int32_t>(0x80004005u);  // E_FAIL

class RuntimeError : public std::exception {
 public:
  RuntimeError(int32_t number, std::wstring text);
  int32_t number() const { return number_; }
  const std::wstring& text() const { return text_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int32_t number_;
  std::wstring text_;
  std::string what_;
};

[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseTypeMismatch();
[[noreturn]] void RaiseInvalidPropertyValue();

// "Run-time error '<n>'" CR LF CR LF and the error's text.
std::wstring StandardReportText(const RuntimeError& error);

}  // namespace zyl
