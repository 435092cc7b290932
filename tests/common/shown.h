#pragma once
// Readable forms of bytes and texts for test messages.
#include <cstdio>
#include <string>

namespace zyl::cases {

// "41 0D 0A "
inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char b : bytes) {
    const auto v = static_cast<unsigned char>(b);
    out += digits[v >> 4];
    out += digits[v & 0xF];
    out += ' ';
  }
  return out;
}

// The text in quotes, printable ASCII as itself and every other unit as \uXXXX.
inline std::string Shown(const wchar_t* text) {
  std::string out;
  for (const wchar_t* p = text; *p; ++p) {
    const auto c = static_cast<unsigned long>(*p);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u%04lX", c);
      out += buf;
    }
  }
  return "\"" + out + "\"";
}

}  // namespace zyl::cases
