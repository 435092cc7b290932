#pragma once
// Small text helpers shared by the logic.
#include <string>
#include <string_view>
#include <vector>

namespace zyl {

// Removes U+0020 and U+3000 at both ends, and nothing else.
std::wstring Trim(std::wstring_view text);

// The Unicode scalar values of a text (UTF-16 surrogate pairs joined where wchar_t is 16-bit).
std::vector<char32_t> CodePoints(std::wstring_view text);

// The text's UTF-16 code units as little-endian bytes, and back (an odd byte count gives "").
std::string Utf16LeBytes(std::wstring_view text);
std::wstring FromUtf16LeBytes(std::string_view bytes);

// Every occurrence of `from` replaced by `to`, scanning left to right without overlap.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to);

}  // namespace zyl
