#pragma once
// Text files as the tool reads and writes them: lines in a code page, no byte-order mark.
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace zyl {

// Each line encoded in the code page and followed by CR LF, the last one included.
std::string EncodeLines(TextCodec& codec, const std::vector<std::wstring>& lines, CodePage page);

// A line is the run of bytes up to the next CR; an LF right after that CR belongs to the line
// end, a lone LF is an ordinary character, NUL bytes are dropped; a last line without a line end
// ends at the end of the bytes, and a final line end gives no empty line after it. No
// byte-order mark is recognised. Each line is decoded from the code page.
std::vector<std::wstring> DecodeLines(TextCodec& codec, std::string_view bytes, CodePage page);

}  // namespace zyl
