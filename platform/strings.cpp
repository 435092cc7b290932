/*
 * Trims and replaces wide text and converts it to and from UTF-16 little-endian bytes, giving the
 * same bytes whether wchar_t has two bytes or four. CodePoints joins surrogate pairs where wchar_t
 * is 16 bits wide, and Utf16LeBytes splits them again as it writes. Unpaired surrogates pass
 * through unchanged.
 */
#include "platform/strings.h"

namespace zyl {

namespace {
// The ordinary and the ideographic space; tabs and line ends are not trimmed.
bool Blank(wchar_t c) { return c == L' ' || c == L'\x3000'; }
}  // namespace

std::wstring Trim(std::wstring_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && Blank(text[begin])) ++begin;
  while (end > begin && Blank(text[end - 1])) --end;
  return std::wstring(text.substr(begin, end - begin));
}

std::vector<char32_t> CodePoints(std::wstring_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = static_cast<char32_t>(text[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
        const char32_t low = static_cast<char32_t>(text[i + 1]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          out.push_back(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
          ++i;
          continue;
        }
      }
    }
    out.push_back(c);
  }
  return out;
}

std::string Utf16LeBytes(std::wstring_view text) {
  std::string out;
  auto unit = [&out](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  for (char32_t c : CodePoints(text)) {
    if (c >= 0x10000) {
      // The reverse split: 0x1F600 leaves 0xF600, which gives 0xD83D and 0xDE00, written as 3D D8
      // 00 DE.
      c -= 0x10000;
      unit(0xD800 + (c >> 10));
      unit(0xDC00 + (c & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

std::wstring FromUtf16LeBytes(std::string_view bytes) {
  // An odd byte count gives the same empty result as empty input.
  if (bytes.size() % 2 != 0) return L"";
  std::wstring out;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const char32_t u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    if constexpr (sizeof(wchar_t) == 2) {
      out += static_cast<wchar_t>(u);
    } else {
      if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
        const char32_t low = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
          // Skips the low half; the loop's own step skips the high one.
          i += 2;
          continue;
        }
      }
      out += static_cast<wchar_t>(u);
    }
  }
  return out;
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
  // An empty pattern would match at every position without moving i, so the loop would never end.
  if (from.empty()) return std::wstring(text);
  std::wstring out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, from.size(), from) == 0) {
      // Matches are taken from the left and inserted text is not searched again: "aaa" with "aa"
      // replaced by "b" gives "ba".
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace zyl
