#pragma once
// Cases for the platform's conversions, shared by the native tests (against the fake) and the
// Win32 tests (against the real calls, under Wine), so that the fake can't drift from the system.
// Expectations are what the system calls answer under an en-US user locale, ANSI code page 1252
// and OEM code page 437; code page 1251 stands for a user's ANSI code page that is not the
// system's.
#include <cstdint>

namespace zyl::cases {

// ---- text to number (VarI4FromStr) ----

struct TextToLongCase {
  const wchar_t* text;
  int32_t value;  // when error is 0
  int32_t error;  // 0, 13 "Type mismatch" or 6 "Overflow"
};

inline constexpr int32_t kMismatch = 13;
inline constexpr int32_t kOverflow = 6;

inline constexpr TextToLongCase kTextToLong[] = {
    // plain numbers and the ends of the range
    {L"1", 1, 0},
    {L"0", 0, 0},
    {L"-0", 0, 0},
    {L"00000000000000000000001", 1, 0},
    {L"2147483647", 2147483647, 0},
    {L"-2147483648", -2147483647 - 1, 0},
    {L"2147483648", 0, kOverflow},
    {L"-2147483649", 0, kOverflow},
    {L"4294967296", 0, kOverflow},
    {L"99999999999", 0, kOverflow},
    {L"12345678901234567890123", 0, kOverflow},
    // blanks before and after, never inside
    {L" 1 ", 1, 0},
    {L"\t5\t", 5, 0},
    {L"5\r\n", 5, 0},
    {L"\n5", 5, 0},
    {L"\u00A05", 5, 0},
    {L"\u30005\u3000", 5, 0},
    {L"1 2", 0, kMismatch},
    {L"1 000", 0, kMismatch},
    {L"\u200B5", 0, kMismatch},
    // signs: one of each before, or after
    {L"-1", -1, 0},
    {L"+7", 7, 0},
    {L"7-", -7, 0},
    {L"7+", 7, 0},
    {L"- 5", -5, 0},
    {L"+-5", -5, 0},
    {L"--5", 0, kMismatch},
    {L"5-6", 0, kMismatch},
    {L"-", 0, kMismatch},
    // fractions round to the nearest integer, halves to the even one, exactly in decimal
    {L"0.5", 0, 0},
    {L"0.6", 1, 0},
    {L"1.5", 2, 0},
    {L"2.5", 2, 0},
    {L"3.5", 4, 0},
    {L"-2.5", -2, 0},
    {L"-0.5", 0, 0},
    {L".5", 0, 0},
    {L".6", 1, 0},
    {L"1.", 1, 0},
    {L"1.06", 1, 0},
    {L"0.50000001", 1, 0},
    {L"0.49999999999999999999", 0, 0},
    {L"2.50000000000000000001", 3, 0},
    {L"2147483647.4", 2147483647, 0},
    {L"2147483647.5", 0, kOverflow},
    {L"-2147483648.5", -2147483647 - 1, 0},
    {L"-2147483648.6", 0, kOverflow},
    {L".", 0, kMismatch},
    {L"1.2.3", 0, kMismatch},
    {L"1..5", 0, kMismatch},
    // exponents
    {L"1e2", 100, 0},
    {L"1E+2", 100, 0},
    {L"1e-1", 0, 0},
    {L"1.5e1", 15, 0},
    {L"25e-1", 2, 0},
    {L"15e-1", 2, 0},
    {L"2e9", 2000000000, 0},
    {L"-2e9", -2000000000, 0},
    {L"3e9", 0, kOverflow},
    {L"1e400", 0, kOverflow},
    {L"1e-400", 0, 0},
    {L"1e", 0, kMismatch},
    {L"1e-", 0, kMismatch},
    {L"1e2.5", 0, kMismatch},
    {L"1d2", 0, kMismatch},
    // digit grouping: anywhere after the first digit
    {L"1,000", 1000, 0},
    {L"1,0,0", 100, 0},
    {L"1,5", 15, 0},
    {L"100,", 100, 0},
    {L"1,000.5", 1000, 0},
    {L",100", 0, kMismatch},
    // currency symbol and parentheses
    {L"$5", 5, 0},
    {L"$-5", -5, 0},
    {L"-$5", -5, 0},
    {L"$ 5", 5, 0},
    {L"1$", 1, 0},
    {L"($5)", -5, 0},
    {L"$$5", 0, kMismatch},
    {L"$", 0, kMismatch},
    {L"$1e2", 0, kMismatch},
    {L"(5)", -5, 0},
    {L"( 5 )", -5, 0},
    {L"(-5)", -5, 0},
    {L"(5", 0, kMismatch},
    {L"5)", 0, kMismatch},
    {L"()", 0, kMismatch},
    // hexadecimal and octal: the 32 bits as they stand
    {L"&H10", 16, 0},
    {L"&h1f", 31, 0},
    {L" &H10 ", 16, 0},
    {L"&H7FFFFFFF", 2147483647, 0},
    {L"&H80000000", -2147483647 - 1, 0},
    {L"&HFFFFFFFF", -1, 0},
    {L"&H100000000", 0, kOverflow},
    {L"&O17", 15, 0},
    {L"&o777", 511, 0},
    {L"&O37777777777", -1, 0},
    {L"&O40000000000", 0, kOverflow},
    {L"&O8", 0, kMismatch},
    {L"&H", 0, kMismatch},
    {L"&Hg", 0, kMismatch},
    {L"&H 1", 0, kMismatch},
    {L"&B101", 0, kMismatch},
    {L"0x10", 0, kMismatch},
    // not numbers
    {L"", 0, kMismatch},
    {L" ", 0, kMismatch},
    {L"abc", 0, kMismatch},
    {L"True", 0, kMismatch},
    {L"#5#", 0, kMismatch},
    {L"\uFF11", 0, kMismatch},  // a fullwidth digit
};

// ---- code pages (WideCharToMultiByte, MultiByteToWideChar) ----

inline constexpr int kAnsi1252 = 1252;
inline constexpr int kAnsi1251 = 1251;
inline constexpr int kOem437 = 437;

struct CodePageCase {
  char32_t ch;
  int codePage;
  bool holds;         // encodes to one byte of its own and decodes back to itself
  const char* bytes;  // what encoding gives with no flags: its byte, a best fit or "?"
};

inline constexpr CodePageCase kCodePage[] = {
    // 1252
    {U'A', kAnsi1252, true, "A"},
    {0x15, kAnsi1252, true, "\x15"},
    {0x7F, kAnsi1252, true, "\x7F"},
    {0xFC, kAnsi1252, true, "\xFC"},    // ü
    {0xA7, kAnsi1252, true, "\xA7"},    // §
    {0xA0, kAnsi1252, true, "\xA0"},    // no-break space
    {0x20AC, kAnsi1252, true, "\x80"},  // €
    {0x2018, kAnsi1252, true, "\x91"},
    {0x0178, kAnsi1252, true, "\x9F"},  // Ÿ
    {0x0081, kAnsi1252, true, "\x81"},  // an unassigned byte comes back as itself
    {0x03A9, kAnsi1252, false, "O"},    // Ω
    {0x2126, kAnsi1252, false, "?"},    // ohm sign
    {0x03B1, kAnsi1252, false, "a"},    // α
    {0x03B2, kAnsi1252, false, "\xDF"}, // β as ß
    {0xFF01, kAnsi1252, false, "!"},
    {0xFF02, kAnsi1252, false, "\""},
    {0xFF5E, kAnsi1252, false, "~"},
    {0x3000, kAnsi1252, false, " "},
    {0x2003, kAnsi1252, false, " "},
    {0x0100, kAnsi1252, false, "A"},    // Ā
    {0x0141, kAnsi1252, false, "L"},    // Ł
    {0x0110, kAnsi1252, false, "\xD0"}, // Đ as Ð
    {0x2500, kAnsi1252, false, "-"},
    {0x2591, kAnsi1252, false, "\xA6"},
    {0x4E2D, kAnsi1252, false, "?"},
    {0x263A, kAnsi1252, false, "?"},
    {0x1F600, kAnsi1252, false, "??"},  // two UTF-16 code units
    // 1251
    {U'A', kAnsi1251, true, "A"},
    {0x0416, kAnsi1251, true, "\xC6"},  // Ж
    {0x0451, kAnsi1251, true, "\xB8"},  // ё
    {0x0490, kAnsi1251, true, "\xA5"},  // Ґ
    {0x20AC, kAnsi1251, true, "\x88"},  // € stands elsewhere than in 1252
    {0x2116, kAnsi1251, true, "\xB9"},  // №
    {0xA7, kAnsi1251, true, "\xA7"},    // §
    {0x0098, kAnsi1251, true, "\x98"},  // the unassigned byte comes back as itself
    {0xFC, kAnsi1251, false, "u"},      // ü
    {0xC9, kAnsi1251, false, "E"},      // É
    {0x0178, kAnsi1251, false, "Y"},    // Ÿ
    {0x2219, kAnsi1251, false, "\x95"}, // bullet operator as bullet
    {0x2510, kAnsi1251, false, "\xAC"},
    {0xFF01, kAnsi1251, false, "!"},
    {0xDE, kAnsi1251, false, "?"},      // Þ
    {0x03A9, kAnsi1251, false, "?"},    // Ω
    {0x4E2D, kAnsi1251, false, "?"},
    {0x1F600, kAnsi1251, false, "??"},
    // 437
    {U'A', kOem437, true, "A"},
    {0x15, kOem437, true, "\x15"},
    {0xFC, kOem437, true, "\x81"},    // ü
    {0xE9, kOem437, true, "\x82"},    // é
    {0xFF, kOem437, true, "\x98"},    // ÿ
    {0xDF, kOem437, true, "\xE1"},    // ß
    {0xA0, kOem437, true, "\xFF"},
    {0x0192, kOem437, true, "\x9F"},  // ƒ
    {0x03A9, kOem437, true, "\xEA"},  // Ω
    {0x03B1, kOem437, true, "\xE0"},  // α
    {0x2500, kOem437, true, "\xC4"},
    {0xA7, kOem437, false, "\x15"},   // § falls on a control byte
    {0xB6, kOem437, false, "\x14"},   // ¶
    {0x263A, kOem437, false, "\x01"},
    {0x2022, kOem437, false, "\x07"},
    {0x2190, kOem437, false, "\x1B"},
    {0x2302, kOem437, false, "\x7F"},
    {0x20AC, kOem437, false, "?"},    // €
    {0x0081, kOem437, false, "?"},
    {0xC0, kOem437, false, "A"},      // À
    {0xD7, kOem437, false, "x"},      // ×
    {0xA9, kOem437, false, "c"},      // ©
    {0x2018, kOem437, false, "`"},
    {0x2019, kOem437, false, "'"},
    {0x201C, kOem437, false, "\""},
    {0x2013, kOem437, false, "-"},
    {0x2026, kOem437, false, "."},
    {0x2122, kOem437, false, "T"},
    {0x2021, kOem437, false, "\xD8"},
    {0x2126, kOem437, false, "\xEA"}, // ohm sign as Ω
    {0xFF02, kOem437, false, "\""},
    {0x3000, kOem437, false, " "},
    {0x0152, kOem437, false, "O"},    // Œ
    {0x4E2D, kOem437, false, "?"},
    {0x1F600, kOem437, false, "??"},
};

// Whole texts: each character on its own, nothing dropped or added.
struct TextCase {
  const wchar_t* text;
  int codePage;
  const char* bytes;
};

inline constexpr TextCase kTexts[] = {
    {L"", kAnsi1252, ""},
    {L"M\u00FCller \u20AC\u4E2D\uFF01", kAnsi1252, "M\xFCller \x80?!"},
    {L"M\u00FCller \u20AC\u4E2D\uFF01", kOem437, "M\x81ller ?" "?!"},
    {L"cd /d %TEMP%\r\n", kOem437, "cd /d %TEMP%\r\n"},
};

// The character of each byte from 0x80 to 0xFF (bytes below 0x80 are themselves).
inline constexpr char16_t kDecode1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

inline constexpr char16_t kDecode1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

inline constexpr char16_t kDecode437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// ---- upper case (CharUpperBuffW) ----

struct UpperCase {
  const wchar_t* text;
  const wchar_t* upper;
};

inline constexpr UpperCase kUpper[] = {
    {L"", L""},
    {L"l", L"L"},
    {L" d: ", L" D: "},
    {L"abcxyz 09!~", L"ABCXYZ 09!~"},
    {L"\u00E4\u00F6\u00FC\u00E0\u00FE", L"\u00C4\u00D6\u00DC\u00C0\u00DE"},
    {L"\u00FF", L"\u0178"},
    {L"\u00DF\u00F7", L"\u00DF\u00F7"},  // ß and ÷ stay
    {L"\u00B5\u0131\u017F", L"\u00B5\u0131\u017F"},  // no round trip: left alone
    {L"\u0101\u0142\u017E\u0149", L"\u0100\u0141\u017D\u0149"},
    {L"\u03C9\u03AC\u03CD\u03C2", L"\u03A9\u0386\u038E\u03C2"},
    {L"\u044F\u0451\u0463\u04C2", L"\u042F\u0401\u0462\u04C1"},
    {L"\u0561", L"\u0531"},
    {L"\u1E01\u1EF9", L"\u1E00\u1EF8"},
    {L"\u2170\u24D0\uFF41", L"\u2160\u24B6\uFF21"},
};

}  // namespace zyl::cases
