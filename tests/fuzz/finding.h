#pragma once
// How a fuzz target reports what it found: a line saying what, the texts involved with every
// character outside printable ASCII as its code, then an abort that libFuzzer records with the input.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace zyl::fuzzing {

[[noreturn]] inline void Finding(const char* what, std::initializer_list<std::wstring> details = {}) {
  std::fprintf(stderr, "finding: %s\n", what);
  for (const std::wstring& detail : details) {
    std::fputs("  [", stderr);
    for (const wchar_t c : detail) {
      if (c >= 0x20 && c < 0x7F)
        std::fputc(static_cast<char>(c), stderr);
      else
        std::fprintf(stderr, "\\x{%X}", static_cast<unsigned>(c));
    }
    std::fputs("]\n", stderr);
  }
  std::abort();
}

}  // namespace zyl::fuzzing
