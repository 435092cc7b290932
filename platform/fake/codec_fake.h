#pragma once
// Code pages 1252 and 1251 (ANSI: the system's and a user's that may differ) and 437 (OEM),
// upper-casing and the automation text-to-number conversion, as the Win32 calls do them. The
// Win32 tests check the real calls against the same table of cases as the native tests check
// these, so the two agree.
#include <cstdint>
#include <string>
#include <string_view>

namespace zyl::fake {

// VarI4FromStr under an en-US user locale: 13 "Type mismatch" or 6 "Overflow" on failure.
int32_t TextToLong(std::wstring_view text);

// WideCharToMultiByte with no flags: a character the page lacks becomes its best fit, else "?".
std::string Encode(std::wstring_view text, int codePage);

// MultiByteToWideChar with no flags.
std::wstring Decode(std::string_view bytes, int codePage);

// The page holds the character as one byte of its own: no best fit, no default character.
bool HoldsExactly(char32_t ch, int codePage);

// CharUpperBuffW: one character for one, Latin, Greek, Cyrillic, Armenian and fullwidth letters.
std::wstring Upper(std::wstring_view text);

}  // namespace zyl::fake
