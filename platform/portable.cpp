// Portable helpers of the platform layer that both backends share.
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/design.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace zyl {

// Pads each part to two digits: 7, 5 and 9 with ":" give 07:05:09.
std::wstring FormatTime(const LocalTime& time, const std::wstring& separator) {
  auto two = [](int v) {
    std::wstring s = std::to_wstring(v);
    return s.size() < 2 ? L"0" + s : s;
  };
  return two(time.hour) + separator + two(time.minute) + separator + two(time.second);
}

int AnsiCode(TextCodec& codec, wchar_t ch) {
  const std::string bytes = codec.encode(std::wstring_view(&ch, 1), CodePage::UserAnsi);
  if (bytes.empty()) return 0;
  if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
  // A double-byte character: lead byte in the high half, as the classic runtime gives it.
  const int code = (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
  return code - (code >= 0x8000 ? 0x10000 : 0);
}

std::wstring AnsiChar(TextCodec& codec, int code) {
  const char byte = static_cast<char>(code & 0xFF);
  return codec.decode(std::string_view(&byte, 1), CodePage::UserAnsi);
}

// A path ending in a separator or drive colon lists everything there; any other path is itself the
// pattern.
std::wstring ListingPattern(const std::wstring& path) {
  if (path.empty()) return L"*.*";
  const wchar_t last = path.back();
  if (last == L'\\' || last == L':' || last == L'/') return path + L"*.*";
  return path;
}

// Hidden, system and directory entries pass only if the mask has each of those bits they carry;
// other attributes never exclude an entry.
bool EntryPasses(unsigned attributes, unsigned mask) {
  const unsigned special = attributes & (kAttrHidden | kAttrSystem | kAttrDirectory);
  return (special & ~mask) == 0;
}

// The window's own name gives 0. Names are case-sensitive, and an unknown one throws, also from
// DispatchBound when it compares such a row.
int DesignId(const WindowDesign& design, const char* name) {
  const std::string wanted(name);
  if (wanted == design.name) return 0;
  for (const auto& c : design.controls)
    if (wanted == c.name) return c.id;
  for (const auto& t : design.timers)
    if (wanted == t.name) return t.id;
  throw std::logic_error("no control named " + wanted);
}

// Timers are not searched, so a timer's id gives null.
const ControlDesign* FindControl(const WindowDesign& design, int id) {
  for (const auto& c : design.controls)
    if (c.id == id) return &c;
  return nullptr;
}

// The last line gets a line end too.
std::string EncodeLines(TextCodec& codec, const std::vector<std::wstring>& lines, CodePage page) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += codec.encode(line, page);
    bytes += "\r\n";
  }
  return bytes;
}

// CR or CR LF ends a line, while a lone LF stays in it. Zero bytes are dropped but still count as
// content.
std::vector<std::wstring> DecodeLines(TextCodec& codec, std::string_view bytes, CodePage page) {
  std::vector<std::wstring> lines;
  std::string line;
  bool pending = false;  // bytes seen since the last line end
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char b = bytes[i];
    if (b == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(codec.decode(line, page));
      line.clear();
      pending = false;
    } else {
      pending = true;
      if (b != '\0') line += b;
    }
  }
  // Text that ends with a line end gets no extra empty line.
  if (pending) lines.push_back(codec.decode(line, page));
  return lines;
}

}  // namespace zyl
