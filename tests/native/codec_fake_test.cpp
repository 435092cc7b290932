// The fake's code pages, upper case and number conversion against the cases that the Win32 tests
// check on the real calls.
#include "platform/fake/codec_fake.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/error.h"
#include "tests/common/codec_cases.h"
#include "tests/common/shown.h"

namespace zyl {
namespace {

using cases::Hex;
using cases::Shown;

// Drives the fake's conversion functions from shared tables, one loop per table, with the current
// row in the trace so that a failure names its input. Number conversion must give either the row's
// value or a RuntimeError with the row's number. Both code pages are also walked byte by byte,
// decoding and encoding back, and a few literals cover embedded NULs and values that are no
// characters.
TEST(CodecFake, TextToLongFollowsTheTable) {
  for (const auto& c : cases::kTextToLong) {
    SCOPED_TRACE(Shown(c.text));
    if (c.error == 0) {
      EXPECT_EQ(fake::TextToLong(c.text), c.value);
    } else {
      try {
        const int32_t value = fake::TextToLong(c.text);
        ADD_FAILURE() << "gave " << value << ", expected error " << c.error;
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), c.error);
      }
    }
  }
}

TEST(CodecFake, TextToLongReadsUpToANul) {
  // The explicit length 4 keeps the NUL and the x in the string; without it the constructor would
  // stop after "12" and the case would test nothing.
  EXPECT_EQ(fake::TextToLong(std::wstring(L"12\0x", 4)), 12);
}

TEST(CodecFake, EncodeAndHoldsExactlyFollowTheTable) {
  for (const auto& c : cases::kCodePage) {
    SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned long>(c.ch)) + " in " +
                 std::to_string(c.codePage));
    EXPECT_EQ(fake::HoldsExactly(c.ch, c.codePage), c.holds);
    // One wchar_t per row, so where wchar_t has 16 bits this holds for characters up to U+FFFF.
    const std::wstring text(1, static_cast<wchar_t>(c.ch));
    EXPECT_EQ(Hex(fake::Encode(text, c.codePage)), Hex(c.bytes));
  }
}

TEST(CodecFake, EveryByteDecodesAsTheTableSaysAndBack) {
  for (const auto& [codePage, table] : {std::pair{cases::kAnsi1252, cases::kDecode1252},
                                        std::pair{cases::kAnsi1251, cases::kDecode1251},
                                        std::pair{cases::kOem437, cases::kDecode437}}) {
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE("byte " + std::to_string(b) + " of " + std::to_string(codePage));
      const char byte = static_cast<char>(b);
      const char32_t expected = b < 0x80 ? static_cast<char32_t>(b) : table[b - 0x80];
      const std::wstring text = fake::Decode(std::string(1, byte), codePage);
      ASSERT_EQ(text.size(), 1u);
      EXPECT_EQ(static_cast<char32_t>(text[0]), expected);
      EXPECT_TRUE(fake::HoldsExactly(expected, codePage));
      EXPECT_EQ(fake::Encode(text, codePage), std::string(1, byte));
    }
  }
}

TEST(CodecFake, TextsConvertCharacterByCharacter) {
  for (const auto& c : cases::kTexts) {
    SCOPED_TRACE(Shown(c.text));
    EXPECT_EQ(Hex(fake::Encode(c.text, c.codePage)), Hex(c.bytes));
  }
  EXPECT_EQ(fake::Decode("M\xFCller \x80", cases::kAnsi1252), L"M\u00FCller \u20AC");
  EXPECT_EQ(fake::Decode("M\x81ller", cases::kOem437), L"M\u00FCller");
  // Unlike TextToLong, Decode treats a NUL as an ordinary character.
  EXPECT_EQ(fake::Decode(std::string("a\0b", 3), cases::kAnsi1252), std::wstring(L"a\0b", 3));
}

TEST(CodecFake, HoldsExactlyRefusesWhatIsNoCharacter) {
  // Both ends of the surrogate range and the first value past U+10FFFF.
  for (const char32_t ch : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    EXPECT_FALSE(fake::HoldsExactly(ch, cases::kAnsi1252));
    EXPECT_FALSE(fake::HoldsExactly(ch, cases::kOem437));
  }
}

TEST(CodecFake, UpperFollowsTheTable) {
  for (const auto& c : cases::kUpper) {
    SCOPED_TRACE(Shown(c.text));
    EXPECT_EQ(fake::Upper(c.text), c.upper);
  }
}

}  // namespace
}  // namespace zyl
