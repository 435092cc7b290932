#pragma once
// The Win32 implementation of the platform's non-window operations: files, code pages and
// numbers, clock, process start, environment and data protection.
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"

namespace zyl {

class Win32System final : public FileSystem,
                          public TextCodec,
                          public Clock,
                          public Processes,
                          public Environment,
                          public DataProtection {
 public:
  // FileSystem
  std::wstring findFirstEntry(const std::wstring& path, unsigned mask) override;
  std::string readFile(const std::wstring& path) override;
  void writeFile(const std::wstring& path, const std::string& bytes) override;
  void replaceFile(const std::wstring& path, const std::string& bytes) override;
  bool deleteFile(const std::wstring& path) override;
  std::wstring programFolder() override;
  std::optional<std::wstring> programFilePath() override;

  // TextCodec
  std::string encode(std::wstring_view text, CodePage page) override;
  std::wstring decode(std::string_view bytes, CodePage page) override;
  // Tells beforehand whether encode would keep the character; encode itself puts a substitute in
  // its place without reporting it.
  bool holdsExactly(char32_t ch, CodePage page) override;
  std::wstring upper(std::wstring_view text) override;
  int32_t textToLong(std::wstring_view text) override;

  // Clock
  LocalTime now() override;
  std::wstring timeSeparator() override;

  // Processes
  uint32_t startProcess(const std::wstring& commandLine, int showState) override;

  // Environment
  std::optional<std::wstring> variable(const std::wstring& name) override;

  // DataProtection
  std::string protect(const std::string& bytes) override;
  // An empty result is an ordinary answer: ReadStoredPassword takes it as a sign to try the older
  // scrambled form.
  std::optional<std::string> unprotect(const std::string& bytes) override;
};

// The number of the code page a CodePage stands for, asked anew on every call.
unsigned CodePageNumber(CodePage page);

// The codec's conversions in a code page given by number.
std::string EncodeIn(unsigned codePage, std::wstring_view text);
std::wstring DecodeIn(unsigned codePage, std::string_view bytes);
bool HoldsExactlyIn(unsigned codePage, char32_t ch);

}  // namespace zyl
