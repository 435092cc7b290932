/*
 * Decodes a PNG in one pass over its chunks, then in two steps over the gathered image data.
 * Decode checks each chunk's checksum, takes the size from the header and joins the data chunks.
 * Unzlib inflates them into a buffer sized from that header, and Unfilter turns the result into
 * plain RGBA rows. The inflater and the Huffman decoder share one BitReader, so the calls must
 * follow the order of the fields in the stream. A failed check at any depth throws Malformed,
 * which unwinds to DecodePng.
 */
#include "platform/png.h"

#include <array>
#include <cstddef>
#include <cstdlib>

namespace zyl {
namespace {

// Thrown inside the decoder only: DecodePng turns it into "no image".
struct Malformed {};

[[noreturn]] void Fail() { throw Malformed{}; }

// Far more than any picture of the program; keeps a forged header from asking for gigabytes.
constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;
constexpr std::size_t kBytesPerPixel = 4;

// The casts keep the shifts unsigned: as an int, a byte of 0x80 or more shifted by 24 would reach
// the sign bit.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// ---- inflate (the zlib stream inside IDAT) ----

// Deflate's bit order: least significant bit of each byte first.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> in) : in_(in) {}

  // New bytes go above the bits already held. With 3 bits held and count 5, one byte is fetched,
  // the low 5 of the 11 bits are returned and 6 stay. At most 15 bits are held before a fetch, so
  // buffer_ can't overflow. A count of 0 reads nothing and returns 0.
  unsigned bits(int count) {  // count <= 16
    while (held_ < count) {
      if (next_ >= in_.size()) Fail();
      buffer_ |= static_cast<std::uint32_t>(in_[next_++]) << held_;
      held_ += 8;
    }
    const unsigned value = buffer_ & ((1u << count) - 1);
    buffer_ >>= count;
    held_ -= count;
    return value;
  }

  // Bits are fetched a byte at a time only as needed, so what is held is the rest of one byte.
  void skipToByte() {
    buffer_ = 0;
    held_ = 0;
  }

  // Returns a view into the input, not a copy. Held bits make it fail, so callers go through
  // skipToByte() first. next_ never passes the end, so the subtraction can't wrap.
  std::span<const std::uint8_t> bytes(std::size_t count) {
    if (held_ != 0 || in_.size() - next_ < count) Fail();
    const auto result = in_.subspan(next_, count);
    next_ += count;
    return result;
  }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t next_ = 0;
  std::uint32_t buffer_ = 0;
  int held_ = 0;
};

constexpr int kMaxCodeLength = 15;

// A canonical Huffman code given by the code length of each symbol, decoded a bit at a time by
// counting the codes of each length: small and with nothing to overrun.
class Huffman {
 public:
  // Lengths must be at most 15 and symbols at most 288, which the callers ensure; 0 means the
  // symbol has no code. Lengths {2, 1, 3, 3} give symbol 1 the code 0, symbol 0 the code 10,
  // symbol 2 the code 110 and symbol 3 the code 111, so symbol_ becomes 1, 0, 2, 3.
  void build(std::span<const std::uint8_t> lengths) {
    count_.fill(0);
    for (std::uint8_t length : lengths) ++count_[length];
    count_[0] = 0;
    int unused = 1;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
      // Each free bit string splits into two at the next length, and the codes of that length use
      // some up. Three codes of length 1 give 2 - 3 = -1 and fail.
      unused = unused * 2 - count_[length];
      if (unused < 0) Fail();  // more codes than the lengths leave room for
    }
    // An incomplete code is accepted; a bit string it lacks fails when it is read.
    std::array<std::uint16_t, kMaxCodeLength + 1> offset{};
    // offset[n] is where the symbols of length n start in symbol_. Filling in ascending symbol
    // order then keeps equal lengths in the order a canonical code demands.
    for (int length = 1; length < kMaxCodeLength; ++length) offset[length + 1] = offset[length] + count_[length];
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
      if (lengths[symbol] != 0) symbol_[offset[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
  }

  // first is the lowest code of the current length and index the place of its symbol in symbol_.
  // For the lengths {2, 1, 3, 3}, the bits 1, 1, 0 miss at length 1 (code 1, first 0) and at
  // length 2 (code 3, first 2), then hit at length 3 with code 6, first 6, index 2: symbol 2.
  int decode(BitReader& in) const {
    int code = 0, first = 0, index = 0;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
      code |= static_cast<int>(in.bits(1));
      const int count = count_[length];
      if (code - first < count) return symbol_[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    Fail();
  }

 private:
  std::array<std::uint16_t, kMaxCodeLength + 1> count_{};
  std::array<std::uint16_t, 288> symbol_{};
};

// Indexed by symbol - 257: the match length is the base plus the value of the extra bits. Symbol
// 266 has index 9, base 13 and one extra bit, so it means 13 or 14.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The same scheme for distances, indexed by the distance symbol itself: symbol 5 has base 7 and
// one extra bit, so 7 or 8. The largest distance is 24577 + 8191 = 32768.
constexpr std::uint16_t kDistanceBase[30] = {1,   2,   3,   4,    5,    7,    9,    13,   17,    25,
                                             33,  49,  65,  97,   129,  193,  257,  385,  513,   769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Inflates into out, which has exactly the size the image needs: a stream that would write more
// or less than that is malformed.
class Inflater {
 public:
  Inflater(BitReader& in, std::span<std::uint8_t> out) : in_(in), out_(out) {}

  // Each block begins with a last-block bit and a two-bit type. The bit position and written_
  // carry over from block to block, so a match may reach back into an earlier block's output.
  void run() {
    bool last = false;
    while (!last) {
      last = in_.bits(1) == 1;
      switch (in_.bits(2)) {
        case 0:
          stored();
          break;
        case 1:
          fixedCodes();
          codes();
          break;
        case 2:
          dynamicCodes();
          codes();
          break;
        default:
          Fail();
      }
    }
    // The writers refuse to go past the end, so this catches the stream that stops short.
    if (written_ != out_.size()) Fail();
  }

 private:
  void stored() {
    in_.skipToByte();
    const auto header = in_.bytes(4);
    // Low byte first, unlike the numbers of the PNG chunks. A length of 5 is stored as 05 00 FA
    // FF.
    const unsigned length = header[0] | header[1] << 8;
    const unsigned complement = header[2] | header[3] << 8;
    if ((length ^ 0xFFFFu) != complement) Fail();
    const auto data = in_.bytes(length);
    if (out_.size() - written_ < data.size()) Fail();
    for (std::uint8_t byte : data) out_[written_++] = byte;
  }

  void fixedCodes() {
    std::array<std::uint8_t, 288> lengths{};
    // All 288 symbols need a length, since each one shifts the codes that follow it. 286 and 287
    // thus get codes too, and codes() refuses them.
    for (int symbol = 0; symbol < 288; ++symbol)
      lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    literals_.build(lengths);
    std::array<std::uint8_t, 32> distances{};  // 30 and 31 have codes but mean nothing
    distances.fill(5);
    distances_.build(distances);
  }

  // The tables are themselves coded: a small code of 19 symbols is read first, and it decodes the
  // code lengths of the literal and distance tables.
  void dynamicCodes() {
    const unsigned literalCount = in_.bits(5) + 257;
    const unsigned distanceCount = in_.bits(5) + 1;
    const unsigned lengthCodeCount = in_.bits(4) + 4;
    // The five-bit fields could give up to 288 and 32; this limit keeps the run within the 316
    // entries of lengths.
    if (literalCount > 286 || distanceCount > 30) Fail();
    static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 19> lengthCodeLengths{};
    // The lengths arrive in the order of kOrder; symbols beyond lengthCodeCount keep length 0 and
    // so have no code.
    for (unsigned i = 0; i < lengthCodeCount; ++i) lengthCodeLengths[kOrder[i]] = static_cast<std::uint8_t>(in_.bits(3));
    Huffman lengthCode;
    lengthCode.build(lengthCodeLengths);

    std::array<std::uint8_t, 286 + 30> lengths{};
    // Both tables are read as one run because a repeat may cross from the literal lengths into the
    // distance lengths; they are split only afterwards.
    const unsigned total = literalCount + distanceCount;
    for (unsigned index = 0; index < total;) {
      const int symbol = lengthCode.decode(in_);
      if (symbol < 16) {
        lengths[index++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      std::uint8_t value = 0;
      unsigned repeat = 0;
      // 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18 writes 11 to
      // 138 zeros.
      if (symbol == 16) {
        if (index == 0) Fail();  // nothing to repeat
        value = lengths[index - 1];
        repeat = 3 + in_.bits(2);
      } else if (symbol == 17) {
        repeat = 3 + in_.bits(3);
      } else {
        repeat = 11 + in_.bits(7);
      }
      if (total - index < repeat) Fail();
      for (; repeat > 0; --repeat) lengths[index++] = value;
    }
    if (lengths[256] == 0) Fail();  // a block must be able to end
    literals_.build(std::span(lengths).first(literalCount));
    distances_.build(std::span(lengths).subspan(literalCount, distanceCount));
  }

  // Symbols below 256 are literal bytes, 256 ends the block, and higher ones start a match: length
  // symbol, its extra bits, distance symbol, its extra bits, read in that order.
  void codes() {
    for (;;) {
      const int symbol = literals_.decode(in_);
      if (symbol < 256) {
        if (written_ == out_.size()) Fail();
        out_[written_++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      if (symbol == 256) return;
      const int lengthIndex = symbol - 257;
      if (lengthIndex >= 29) Fail();
      const std::size_t length = kLengthBase[lengthIndex] + in_.bits(kLengthExtra[lengthIndex]);
      const int distanceIndex = distances_.decode(in_);
      if (distanceIndex >= 30) Fail();
      const std::size_t distance = kDistanceBase[distanceIndex] + in_.bits(kDistanceExtra[distanceIndex]);
      // The first test stops a read before the start of out, the second a write past its end. A
      // distance smaller than the length is valid: distance 1 and length 4 after an A write four
      // more.
      if (distance > written_ || out_.size() - written_ < length) Fail();
      // Byte by byte: the source may overlap what is being written.
      for (std::size_t i = 0; i < length; ++i, ++written_) out_[written_] = out_[written_ - distance];
    }
  }

  BitReader& in_;
  std::span<std::uint8_t> out_;
  std::size_t written_ = 0;
  Huffman literals_;
  Huffman distances_;
};

// a is 1 plus the sum of the bytes and b the sum of every a along the way. The bytes of "abc" give
// a = 295 and b = 589, so 0x024D0127; empty data gives 1.
std::uint32_t Adler32(std::span<const std::uint8_t> data) {
  constexpr std::uint32_t kBase = 65521;
  constexpr std::size_t kRun = 5552;  // the most bytes before the sums can overflow 32 bits
  std::uint32_t a = 1, b = 0;
  for (std::size_t start = 0; start < data.size(); start += kRun) {
    const std::size_t end = start + kRun < data.size() ? start + kRun : data.size();
    for (std::size_t i = start; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= kBase;
    b %= kBase;
  }
  return b << 16 | a;
}

void Unzlib(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out) {
  if (stream.size() < 2) Fail();
  const unsigned method = stream[0], flags = stream[1];
  // The low half of the first byte must name deflate, the high half a window of at most 32 KB, and
  // both bytes as one big-endian number must divide by 31: 0x789C is 30876 = 31 * 996.
  if ((method & 0x0F) != 8 || (method >> 4) > 7 || (method << 8 | flags) % 31 != 0) Fail();
  if ((flags & 0x20) != 0) Fail();  // a preset dictionary: not used by PNG
  BitReader in(stream.subspan(2));
  Inflater(in, out).run();
  // The last block may end inside a byte, while the checksum starts on a whole one.
  in.skipToByte();
  if (BigEndian32(in.bytes(4).data()) != Adler32(out)) Fail();
}

// ---- PNG ----

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  // Built at compile time: entry n is what byte n becomes after eight steps of the bit-reversed
  // CRC, low bit first, so Crc32 can take a byte per step.
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t byte : data) c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. Left 50, up 60 and upper
// left 40 give p = 70 and the distances 20, 10 and 30, so 60. The sums are ints because p may
// leave the range of a byte.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// raw holds each row as its filter type byte and the filtered bytes.
void Unfilter(std::span<const std::uint8_t> raw, std::size_t stride, std::span<std::uint8_t> out) {
  const std::size_t rows = out.size() / stride;
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* in = raw.data() + y * (stride + 1);
    const std::uint8_t filter = *in++;
    std::uint8_t* row = out.data() + y * stride;
    const std::uint8_t* above = y > 0 ? row - stride : nullptr;
    // The predictions use bytes already restored in out, so rows must run top-down and bytes left
    // to right. Neighbours outside the picture count as 0.
    for (std::size_t x = 0; x < stride; ++x) {
      const int left = x >= kBytesPerPixel ? row[x - kBytesPerPixel] : 0;
      const int up = above != nullptr ? above[x] : 0;
      const int upLeft = above != nullptr && x >= kBytesPerPixel ? above[x - kBytesPerPixel] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = left; break;
        case 2: predicted = up; break;
        case 3: predicted = (left + up) / 2; break;
        case 4: predicted = Paeth(left, up, upLeft); break;
        default: Fail();
      }
      // The sum wraps at 256, as the filter requires: 200 + 100 gives 44.
      row[x] = static_cast<std::uint8_t>(in[x] + predicted);
    }
  }
}

PngImage Decode(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < sizeof kSignature) Fail();
  for (std::size_t i = 0; i < sizeof kSignature; ++i)
    if (bytes[i] != kSignature[i]) Fail();

  PngImage image;
  std::vector<std::uint8_t> compressed;
  bool header = false, ended = false, inData = false, dataClosed = false;
  std::size_t at = sizeof kSignature;
  while (!ended) {
    // 12 bytes are the length, type and checksum around the data. A file that ends without its end
    // chunk also fails here, since at stops at the size.
    if (bytes.size() - at < 12) Fail();
    const std::uint32_t length = BigEndian32(&bytes[at]);
    if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) Fail();
    const auto typeAndData = bytes.subspan(at + 4, 4 + std::size_t{length});
    // The checksum covers type and data but not the length field.
    if (BigEndian32(&bytes[at + 8 + length]) != Crc32(typeAndData)) Fail();
    const auto data = typeAndData.subspan(4);
    const std::uint32_t type = BigEndian32(typeAndData.data());
    at += 12 + std::size_t{length};

    // The four ASCII letters of each type, read as one big-endian number.
    constexpr std::uint32_t kIhdr = 0x49484452, kIdat = 0x49444154, kIend = 0x49454E44, kPlte = 0x504C5445;
    if (!header) {
      if (type != kIhdr || length != 13) Fail();
      const std::uint32_t width = BigEndian32(&data[0]), height = BigEndian32(&data[4]);
      // Dividing avoids the overflow that width * height could have; a width of 5000 allows
      // heights up to 3355. The zero test must come first to protect the division.
      if (width == 0 || height == 0 || width > kMaxPixels || height > kMaxPixels / width) Fail();
      // 8 bits, colour type 6 (RGBA), deflate, adaptive filtering, no interlace.
      if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0) Fail();
      image.width = static_cast<int>(width);
      image.height = static_cast<int>(height);
      header = true;
    } else if (type == kIdat) {
      if (dataClosed) Fail();  // the image data must be one run of chunks
      inData = true;
      compressed.insert(compressed.end(), data.begin(), data.end());
    } else {
      // Any other chunk after image data closes the run, so a later data chunk fails.
      dataClosed = inData;
      // Bit 0x20 marks a lower-case letter: a tEXt chunk is skipped, while an unknown chunk with
      // an upper-case first letter is refused. A palette is accepted and ignored.
      const bool critical = (type >> 24 & 0x20) == 0;  // upper-case first letter
      if (type == kIend)
        ended = true;
      else if (type == kIhdr || (critical && type != kPlte))
        Fail();  // a second header, or a chunk that can't be skipped and isn't known here
    }
  }
  if (!inData) Fail();

  const std::size_t stride = static_cast<std::size_t>(image.width) * kBytesPerPixel;
  // One filter byte precedes each row: a picture 2 wide and 3 high has stride 8 and needs 27
  // bytes. Unzlib fills the buffer exactly, which Unfilter relies on.
  std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(image.height));
  Unzlib(compressed, raw);
  image.rgba.resize(stride * static_cast<std::size_t>(image.height));
  Unfilter(raw, stride, image.rgba);
  return image;
}

}  // namespace

// Only Malformed becomes an empty result; other exceptions, such as a failed allocation, reach the
// caller.
std::optional<PngImage> DecodePng(std::span<const std::uint8_t> bytes) {
  try {
    return Decode(bytes);
  } catch (const Malformed&) {
    return std::nullopt;
  }
}

}  // namespace zyl
