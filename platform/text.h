#pragma once
// Code pages, case and number conversion as the platform does them.
#include <cstdint>
#include <string>
#include <string_view>

namespace zyl {

enum class CodePage {
  Ansi,      // the system's ANSI code page (CP_ACP), in which the settings file is kept
  UserAnsi,  // the default ANSI code page of the user's default locale; the two may differ
  Oem,       // the console's OEM code page, in which the command processor reads batch files
};

class TextCodec {
 public:
  virtual ~TextCodec() = default;
  // Text to bytes of the code page; a character the code page lacks becomes the platform's
  // best-fit or default character (WideCharToMultiByte with no flags).
  virtual std::string encode(std::wstring_view text, CodePage page) = 0;
  // Bytes of the code page to text (MultiByteToWideChar with no flags).
  virtual std::wstring decode(std::string_view bytes, CodePage page) = 0;
  // True when the code page holds the character (a Unicode scalar value) as itself: it encodes
  // without best fit and without the default character, and decodes back to the same character.
  virtual bool holdsExactly(char32_t ch, CodePage page) = 0;
  // The platform's upper-casing of a whole text.
  virtual std::wstring upper(std::wstring_view text) = 0;
  // Text to a signed 32-bit integer by the standard conversion for automation values
  // (VarI4FromStr, user locale). Fails with 13 "Type mismatch" or 6 "Overflow".
  virtual int32_t textToLong(std::wstring_view text) = 0;
};

// The ANSI code of a character and the character of an ANSI code, both in the user's ANSI code
// page (CodePage::UserAnsi), even where the text came from a file read in the system's.
int AnsiCode(TextCodec& codec, wchar_t ch);
std::wstring AnsiChar(TextCodec& codec, int code);

}  // namespace zyl
