// The PNG decoder: the program's own picture, a file from a common encoder, every row filter,
// and damaged or foreign files, which must give no image and touch nothing outside the input.
#include "platform/png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace zyl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- writing test files ----

void Put32(Bytes& out, std::uint32_t value) {
  // Most significant byte first, as PNG stores its numbers and zlib its checksum: 0x01020304 is
  // written as 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// CRC-32 worked out bit by bit, without a table, so that the test does not share code with the
// decoder. The register starts with all bits set and is inverted at the end; empty data therefore
// gives 0.
std::uint32_t Crc(const Bytes& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t byte : data) {
    crc ^= byte;
    // Each round shifts out the lowest bit and applies the reflected polynomial only if that bit
    // was 1. Shifting the other way would need the polynomial's bits in the opposite order.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0);
  }
  return ~crc;
}

// The checksum at the end of a zlib stream: a is 1 plus the sum of the bytes, b the sum of all
// values a has taken. For the single byte 7 both become 8, giving 0x00080008; empty data gives 1.
std::uint32_t Adler(const Bytes& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    // Reducing after every byte keeps both sums below 65521, so neither can overflow, however long
    // the data is.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// Wraps data as length, type, data and checksum. The type has to be four characters, since the
// reader expects a field of fixed width.
Bytes Chunk(const std::string& type, const Bytes& data) {
  Bytes body(type.begin(), type.end());
  body.insert(body.end(), data.begin(), data.end());
  Bytes out;
  // The length counts the data alone, while the checksum below covers type and data. An empty
  // chunk thus has length 0 but still a checksum over its type.
  Put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc(body));
  return out;
}

// The 13 data bytes of an IHDR chunk: two 4-byte sizes and five single bytes. The defaults
// describe 8-bit RGBA without interlacing, so a test names only the values up to the one it wants
// to be unsupported.
Bytes Header(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8, std::uint8_t colour = 6,
             std::uint8_t compression = 0, std::uint8_t filter = 0, std::uint8_t interlace = 0) {
  Bytes out;
  Put32(out, width);
  Put32(out, height);
  out.insert(out.end(), {depth, colour, compression, filter, interlace});
  return out;
}

// Puts the signature in front and joins the parts as they are, without checking them. A part need
// not be a real chunk, which lets a test add stray bytes after the end.
Bytes File(std::initializer_list<Bytes> chunks) {
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
  return out;
}

// A zlib stream around deflate data that inflates to raw.
Bytes Zlib(const Bytes& deflate, const Bytes& raw) {
  // The two header bytes, read as one number, must be a multiple of 31: 0x7801 is 30721, or 31 x
  // 991.
  Bytes out{0x78, 0x01};
  out.insert(out.end(), deflate.begin(), deflate.end());
  // The checksum comes from raw, not from what the deflate data really yields. Tests use this to
  // pair a faulty stream with the checksum of the good image.
  Put32(out, Adler(raw));
  return out;
}

// Deflate's stored blocks, at most blockSize bytes each.
Bytes Stored(const Bytes& raw, std::size_t blockSize = 65535) {
  Bytes out;
  std::size_t at = 0;
  // The body runs before the test, so empty input still gives one block, which is marked as the
  // last.
  do {
    // The length field has 16 bits, so blockSize must not exceed 65535; 0 would never advance
    // through nonempty data.
    const std::size_t n = std::min(blockSize, raw.size() - at);
    // Bit 0 marks the last block and the two type bits above it are 0 for stored. The rest of the
    // byte is padding, because a stored block's length starts on a byte boundary.
    out.push_back(at + n == raw.size() ? 1 : 0);
    // The length and its complement, low byte first. Seven bytes of data give 07 00 F8 FF.
    out.insert(out.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                           static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  return out;
}

// Bits as deflate packs them: fields least significant bit first, Huffman codes most significant
// bit first.
class Bits {
 public:
  // Appends count bits of value, starting with the lowest. Calls chain, so a block reads in the
  // order of its fields: field(1, 1).field(1, 2) gives the bits 1, 1, 0 and so a first byte of
  // 0x03.
  Bits& field(unsigned value, int count) {
    for (int i = 0; i < count; ++i) put((value >> i) & 1);
    return *this;
  }
  // Huffman codes go in from their highest bit, because a decoder recognises a code by extending
  // it one bit at a time.
  Bits& code(unsigned value, int length) {
    for (int i = length - 1; i >= 0; --i) put((value >> i) & 1);
    return *this;
  }
  // A partly filled last byte comes out with zeros in its unused high bits, because put() adds
  // each new byte as 0.
  Bytes bytes() const { return out_; }

 private:
  void put(unsigned bit) {
    // A new byte is opened only when a bit needs it, so a stream that ends on a byte boundary gets
    // no extra byte.
    if (used_ % 8 == 0) out_.push_back(0);
    out_.back() |= static_cast<std::uint8_t>(bit << (used_ % 8));
    ++used_;
  }
  Bytes out_;
  int used_ = 0;
};

// Codes of the fixed Huffman table.
unsigned FixedLiteral(unsigned byte) { return 0x30 + byte; }  // 8 bits for 0..143
// Symbols 256 to 279 have 7-bit codes counted from 0. The end of block is therefore 0, and a
// length symbol is written as its number minus 256, as in 261 - 256.
constexpr unsigned kFixedEnd = 0;                             // 7 bits

// ---- images ----

std::uint8_t Sample(int x, int y, int channel) {
  // Each channel follows its own formula, so swapped channels, rows or columns show up in a
  // comparison. Pixel (1, 0) is 60, 251, 0, 195. Up to 5 x 4 pixels the values fit a byte; in
  // larger images the cast would wrap them.
  const int values[4] = {60 * x + 5 * y, 250 - 60 * y + x, (37 * x * y) % 256, y % 2 == 0 ? 255 - 60 * x : 40 * y + x};
  return static_cast<std::uint8_t>(values[channel]);
}

// Rows from top to bottom, four bytes a pixel, the same layout as the decoder's rgba, so the two
// can be compared directly.
Bytes Pixels(int width, int height, const std::function<std::uint8_t(int, int, int)>& sample = Sample) {
  Bytes out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) out.push_back(sample(x, y, c));
  return out;
}

// The value a PNG row filter predicts for a byte from its neighbours. The inputs are int so that
// left + up can pass 255 before it is halved: 255 and 254 give 254. Filter 0 falls to the default
// and predicts nothing.
int Predict(int filter, int left, int up, int upLeft) {
  switch (filter) {
    case 1: return left;
    case 2: return up;
    case 3: return (left + up) / 2;
    case 4: {
      // Paeth picks the neighbour nearest to left + up - upLeft. With left 10, up 20 and upLeft 12
      // the estimate is 18, the distances are 8, 2 and 6, and up is chosen.
      const int p = left + up - upLeft;
      const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
      // On equal distances left wins over up, and up over upLeft. The decoder must break ties in
      // the same order, or its rows would drift from the original.
      return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
    }
    default: return 0;
  }
}

// Each row with its filter type byte in front, filtered with that type.
Bytes Filtered(const Bytes& rgba, int width, int filter) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  Bytes out;
  // One pass for each row; rgba must hold whole rows, or the last pass would read past its end.
  for (std::size_t y = 0; y * stride < rgba.size(); ++y) {
    out.push_back(static_cast<std::uint8_t>(filter));
    for (std::size_t x = 0; x < stride; ++x) {
      auto at = [&](std::size_t row, std::size_t column) { return static_cast<int>(rgba[row * stride + column]); };
      // The left neighbour is the same channel of the previous pixel, four bytes back. Neighbours
      // outside the image count as 0. They are taken from the unfiltered pixels, because the
      // decoder predicts from bytes it has already restored.
      const int left = x >= 4 ? at(y, x - 4) : 0;
      const int up = y > 0 ? at(y - 1, x) : 0;
      const int upLeft = x >= 4 && y > 0 ? at(y - 1, x - 4) : 0;
      // The cast keeps the difference modulo 256. A byte 5 predicted as 250 gives -245, stored as
      // 11; adding 250 again gives 261, which wraps back to 5.
      out.push_back(static_cast<std::uint8_t>(at(y, x) - Predict(filter, left, up, upLeft)));
    }
  }
  return out;
}

// A valid file of a 3 x 2 image, unfiltered, in stored blocks.
Bytes SmallFile() {
  // The two rows take 13 bytes each, a filter byte and three pixels, so raw has 26 bytes. The data
  // chunk starts at offset 33, behind 8 bytes of signature and 25 of header chunk; tests below
  // rely on these offsets.
  const Bytes raw = Filtered(Pixels(3, 2), 3, 0);
  return File({Chunk("IHDR", Header(3, 2)), Chunk("IDAT", Zlib(Stored(raw), raw)), Chunk("IEND", {})});
}

// Written by libpng (6 x 5 pixels): dynamic Huffman codes, rows filtered Sub, Paeth and Up.
Bytes LibpngFile() {
  return {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x06, 0x00, 0x00, 0x00, 0x05, 0x08, 0x06, 0x00, 0x00, 0x00, 0x66, 0x58, 0x9d, 0xe6, 0x00, 0x00, 0x00,
    0x61, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x5d, 0xc9, 0xa1, 0x0a, 0x80, 0x30, 0x14, 0x05, 0xd0, 0xab, 0x6c,
    0xbc, 0x20, 0x43, 0x2e, 0x58, 0xb6, 0xf0, 0x60, 0xbc, 0x60, 0x33, 0x09, 0x66, 0x3f, 0xc0, 0xaf, 0xf0, 0x67,
    0xed, 0x56, 0xab, 0xd5, 0xba, 0x6a, 0x59, 0x10, 0xc3, 0x49, 0xa7, 0xc1, 0x01, 0x08, 0x3a, 0x15, 0x64, 0x15,
    0x2c, 0x2a, 0xd8, 0x54, 0xb0, 0xab, 0x03, 0x3c, 0x43, 0xf1, 0x1c, 0x7e, 0x1c, 0xd0, 0x33, 0x94, 0x8e, 0xe9,
    0xe9, 0x99, 0x3f, 0x1c, 0x10, 0x6b, 0x44, 0x8e, 0x77, 0xe4, 0x54, 0xb5, 0x80, 0x31, 0x14, 0x63, 0x7a, 0x8c,
    0xe3, 0x6d, 0x9c, 0x2f, 0xe3, 0x7a, 0x1a, 0x5f, 0xa3, 0xc6, 0x1a, 0xed, 0xaf, 0xba, 0xe0, 0x5a, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
}

// A 64-bit hash that lets one constant stand for the whole decoded picture. The multiplication is
// meant to wrap, which unsigned arithmetic defines.
std::uint64_t Fnv1a(const Bytes& data) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (std::uint8_t byte : data) hash = (hash ^ byte) * 0x100000001b3u;
  return hash;
}

std::filesystem::path PicturePath() {
  // Found from the path of this source, not from the working directory. The compiler must
  // therefore put a path into __FILE__ that can still be opened when the test runs.
  return std::filesystem::path(__FILE__).parent_path() / "../../resources/picture.png";
}

Bytes ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps Windows from translating line ends inside the picture. A file that cannot be
  // opened gives an empty result, so callers must check for that.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- tests ----

TEST(Png, DecodesTheProgramsPicture) {
  const Bytes file = ReadFile(PicturePath());
  ASSERT_FALSE(file.empty()) << PicturePath();
  const auto image = DecodePng(file);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 96);
  EXPECT_EQ(image->height, 96);
  // Checked with ASSERT because the lambda below indexes rgba without a bounds check.
  ASSERT_EQ(image->rgba.size(), 96u * 96 * 4);
  // Pixels and checksum as Python's zlib reads the file.
  auto pixel = [&](int x, int y) {
    // Four bytes a pixel and 96 pixels a row: (48, 30) starts at (30 x 96 + 48) x 4 = 11712.
    const auto at = image->rgba.begin() + (y * 96 + x) * 4;
    return Bytes(at, at + 4);
  };
  EXPECT_EQ(pixel(0, 0), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(pixel(48, 30), (Bytes{82, 110, 150, 255}));
  EXPECT_EQ(pixel(70, 50), (Bytes{34, 49, 76, 255}));
  EXPECT_EQ(Fnv1a(image->rgba), 0x0d296454a6198424u);
}

TEST(Png, DecodesACommonEncodersOutput) {
  const Bytes file = LibpngFile();
  const auto image = DecodePng(file);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 6);
  EXPECT_EQ(image->height, 5);
  // The expected pixels come from a formula instead of a second table. Pixel (2, 1), for instance,
  // is 40, 182, 49, 77.
  EXPECT_EQ(image->rgba, Pixels(6, 5, [](int x, int y, int c) {
              const int values[4] = {(x * y * 13 + 7 * x) % 256, 200 - x * y * 9, (x * x * 11 + y * y * 5) % 256,
                                     x * 30 + y * 17};
              return static_cast<std::uint8_t>(values[c]);
            }));
}

TEST(Png, UndoesEachRowFilter) {
  const struct {
    int width, height;
  } sizes[] = {{5, 4}, {1, 3}, {4, 1}};
  // The same filter is used on all rows, the first included, so prediction from missing neighbours
  // is tested for every type.
  for (int filter = 0; filter <= 4; ++filter) {
    for (const auto& size : sizes) {
      const Bytes pixels = Pixels(size.width, size.height);
      const Bytes raw = Filtered(pixels, size.width, filter);
      const auto image = DecodePng(File({Chunk("IHDR", Header(static_cast<std::uint32_t>(size.width),
                                                               static_cast<std::uint32_t>(size.height))),
                                         Chunk("IDAT", Zlib(Stored(raw), raw)), Chunk("IEND", {})}));
      ASSERT_TRUE(image.has_value()) << "filter " << filter << ", " << size.width << " x " << size.height;
      EXPECT_EQ(image->rgba, pixels) << "filter " << filter << ", " << size.width << " x " << size.height;
    }
  }
}

// Image data in several chunks and blocks, ancillary chunks and a suggested palette between,
// bytes after the end: all as the format allows.
TEST(Png, JoinsDataChunksAndSkipsWhatItMayIgnore) {
  const Bytes pixels = Pixels(5, 4);
  const Bytes raw = Filtered(pixels, 5, 0);
  // The 84 raw bytes become twelve stored blocks of 7, each with 5 bytes in front. With header and
  // checksum the stream has 150 bytes.
  const Bytes stream = Zlib(Stored(raw, 7), raw);
  // The cut at byte 50 falls inside a block. Chunk borders mean nothing to the compressed stream,
  // so the decoder has to join the chunks before or while it inflates; the last one holds just the
  // final checksum byte.
  const auto third = static_cast<std::ptrdiff_t>(stream.size() / 3);
  const auto image = DecodePng(
      File({Chunk("IHDR", Header(5, 4)), Chunk("tEXt", {'a', 0, 'b'}), Chunk("PLTE", {1, 2, 3}),
            Chunk("IDAT", Bytes(stream.begin(), stream.begin() + third)), Chunk("IDAT", {}),
            Chunk("IDAT", Bytes(stream.begin() + third, stream.end() - 1)), Chunk("IDAT", Bytes(stream.end() - 1, stream.end())),
            Chunk("tIME", {1, 2, 3, 4, 5, 6, 7}), Chunk("IEND", {}), Bytes{'x', 'y'}}));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->rgba, pixels);
}

// A back reference one byte back repeats that byte, copying what it writes as it goes.
TEST(Png, CopiesAnOverlappingBackReference) {
  const Bytes raw{0, 7, 7, 7, 7, 7, 7, 7, 7};  // filter type, then 2 x 1 pixels
  Bits deflate;
  deflate.field(1, 1).field(1, 2);  // last block, fixed codes
  // Two literals, the filter type 0 and the first 7. The reference that follows supplies the other
  // seven bytes of raw.
  deflate.code(FixedLiteral(0), 8).code(FixedLiteral(7), 8);
  // Only one 7 has been written when the copy starts, so the source runs into its own output.
  // Copying the block as a whole would take bytes not yet written.
  deflate.code(261 - 256, 7).code(0, 5);  // length 7, distance 1
  deflate.code(kFixedEnd, 7);
  const auto image =
      DecodePng(File({Chunk("IHDR", Header(2, 1)), Chunk("IDAT", Zlib(deflate.bytes(), raw)), Chunk("IEND", {})}));
  ASSERT_TRUE(image.has_value());
  // Round brackets matter: this is eight bytes of value 7, whereas braces would make a list of 8
  // and 7.
  EXPECT_EQ(image->rgba, Bytes(8, 7));
}

TEST(Png, RejectsDamagedAndForeignFiles) {
  const Bytes pixels = Pixels(3, 2);
  const Bytes raw = Filtered(pixels, 3, 0);
  const Bytes stream = Zlib(Stored(raw), raw);
  auto file = [](const Bytes& header, const Bytes& idat) {
    return File({Chunk("IHDR", header), Chunk("IDAT", idat), Chunk("IEND", {})});
  };
  // Chunk() computes a fresh checksum for the altered stream, so the fault gets past the chunk
  // check and must be found while inflating.
  auto withStream = [&](const Bytes& zlibStream) { return file(Header(3, 2), zlibStream); };
  auto withDeflate = [&](const Bytes& deflate) { return withStream(Zlib(deflate, raw)); };
  // Works on a copy, so the shared stream and header stay intact for the other cases. at() throws
  // if an offset no longer fits.
  auto changed = [](Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
  };
  Bytes rowFilter5 = raw;
  // Index 13 is the filter byte of the second row: the first row takes one filter byte and 12
  // bytes of pixels.
  rowFilter5[13] = 5;
  Bytes longer = raw;
  longer.push_back(0);
  const Bytes header = Header(3, 2);
  // One byte short; the checksum is that of the whole image with a zero at the end.
  const Bytes shorter(raw.begin(), raw.end() - 1);
  Bytes shorterPadded = shorter;
  shorterPadded.push_back(0);

  // Offsets in these cases follow the file layout: 32 is the last byte of the header's checksum
  // and 33 the first of the data chunk's length. In the stream, 5 is the first byte of the
  // length's complement, after two header bytes, the block byte and two length bytes. In the
  // dynamic blocks symbol 18 repeats zero 11 times plus its 7-bit value, so 127 and 109 give 138 +
  // 120 = 258 zeros, exactly the 257 + 1 lengths declared.
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"signature only", File({})},
      {"wrong signature", changed(SmallFile(), 1, 'p')},
      {"no end chunk", File({Chunk("IHDR", Header(3, 2)), Chunk("IDAT", stream)})},
      {"no image data", File({Chunk("IHDR", Header(3, 2)), Chunk("IEND", {})})},
      {"chunk checksum", changed(SmallFile(), 32, SmallFile()[32] ^ 1)},  // the header's
      {"chunk longer than the file", changed(SmallFile(), 33, 0x7F)},
      {"header not first", File({Chunk("tEXt", {'a', 0}), Chunk("IHDR", Header(3, 2)), Chunk("IDAT", stream), Chunk("IEND", {})})},
      {"header too short", file(Bytes(header.begin(), header.end() - 1), stream)},
      {"second header", File({Chunk("IHDR", Header(3, 2)), Chunk("IHDR", Header(3, 2)), Chunk("IDAT", stream), Chunk("IEND", {})})},
      {"unknown critical chunk", File({Chunk("IHDR", Header(3, 2)), Chunk("ZYLX", {}), Chunk("IDAT", stream), Chunk("IEND", {})})},
      {"data chunks apart", File({Chunk("IHDR", Header(3, 2)), Chunk("IDAT", Bytes(stream.begin(), stream.begin() + 4)),
                                  Chunk("tEXt", {'a', 0}), Chunk("IDAT", Bytes(stream.begin() + 4, stream.end())), Chunk("IEND", {})})},
      {"width 0", file(Header(0, 2), stream)},
      {"height 0", file(Header(3, 0), stream)},
      {"too many pixels", file(Header(100000, 100000), stream)},
      {"width above 2^31", file(Header(0x80000000u, 1), stream)},
      {"RGB", file(Header(3, 2, 8, 2), stream)},
      {"palette", file(Header(3, 2, 8, 3), stream)},
      {"16 bits", file(Header(3, 2, 16), stream)},
      {"compression method 1", file(Header(3, 2, 8, 6, 1), stream)},
      {"filter method 1", file(Header(3, 2, 8, 6, 0, 1), stream)},
      {"interlaced", file(Header(3, 2, 8, 6, 0, 0, 1), stream)},
      {"row filter 5", withStream(Zlib(Stored(rowFilter5), rowFilter5))},
      {"zlib method 7", withStream(changed(stream, 0, 0x77))},
      {"zlib check bits", withStream(changed(stream, 1, 0x02))},
      {"zlib preset dictionary", withStream(changed(stream, 1, 0x20))},  // 0x7820 is a multiple of 31
      {"zlib checksum", withStream(changed(stream, stream.size() - 1, stream.back() ^ 1))},
      {"zlib checksum missing", withStream(Bytes(stream.begin(), stream.end() - 4))},
      {"block type 3", withDeflate(Bits().field(1, 1).field(3, 2).bytes())},
      {"stored length complement", withStream(changed(stream, 5, 0x00))},
      {"data short of the image", withStream(Zlib(Stored(shorter), shorterPadded))},
      {"data beyond the image", withStream(Zlib(Stored(longer), longer))},
      {"no last block", withDeflate(changed(Stored(raw), 0, 0))},
      {"back reference before the start",
       withDeflate(Bits().field(1, 1).field(1, 2).code(FixedLiteral(0), 8).code(FixedLiteral(7), 8)
                       .code(261 - 256, 7).code(2, 5).code(kFixedEnd, 7).bytes())},
      {"length symbol 286", withDeflate(Bits().field(1, 1).field(1, 2).code(0xC6, 8).bytes())},
      {"distance symbol 30",
       withDeflate(Bits().field(1, 1).field(1, 2).code(FixedLiteral(0), 8).code(261 - 256, 7).code(30, 5).bytes())},
      // Dynamic blocks: 257 literal/length codes, 1 distance code, lengths of the code length
      // code given for its symbols 16, 17, 18, 0.
      {"over-subscribed code",
       withDeflate(Bits().field(1, 1).field(2, 2).field(0, 5).field(0, 5).field(0, 4)
                       .field(1, 3).field(1, 3).field(1, 3).field(1, 3).bytes())},
      {"repeat with nothing before",  // codes: 0 -> "0", 16 -> "1"
       withDeflate(Bits().field(1, 1).field(2, 2).field(0, 5).field(0, 5).field(0, 4)
                       .field(1, 3).field(0, 3).field(0, 3).field(1, 3).code(1, 1).field(0, 2).bytes())},
      {"no end-of-block code",  // codes: 0 -> "0", 18 -> "1"; 138 + 120 zeros
       withDeflate(Bits().field(1, 1).field(2, 2).field(0, 5).field(0, 5).field(0, 4)
                       .field(0, 3).field(0, 3).field(1, 3).field(1, 3)
                       .code(1, 1).field(127, 7).code(1, 1).field(109, 7).bytes())},
      {"lengths past the last code",  // 138 + 138 zeros for 258 lengths
       withDeflate(Bits().field(1, 1).field(2, 2).field(0, 5).field(0, 5).field(0, 4)
                       .field(0, 3).field(0, 3).field(1, 3).field(1, 3)
                       .code(1, 1).field(127, 7).code(1, 1).field(127, 7).bytes())},
  };
  // The undamaged file has to decode first; otherwise a decoder that refuses everything would pass
  // all the cases.
  ASSERT_TRUE(DecodePng(SmallFile()).has_value());
  for (const auto& c : cases) EXPECT_FALSE(DecodePng(c.file).has_value()) << c.what;
}

// The compressed stream of a file (its first data chunk) with one byte changed, in a file whose
// checksums hold.
std::size_t DataLength(const Bytes& file) {
  // Valid only if the data chunk directly follows a 13-byte header chunk. The caller checks for
  // its type at offset 37 before it uses this length.
  return static_cast<std::size_t>(file[33]) << 24 | file[34] << 16 | file[35] << 8 | file[36];
}

// The position must lie below DataLength(file). Later data chunks of the file are not carried
// over.
Bytes Damaged(const Bytes& file, std::uint32_t width, std::uint32_t height, std::size_t at, std::uint8_t flip) {
  // The data starts at 41: offset 33 plus 4 bytes of length and 4 of type.
  Bytes stream(file.begin() + 41, file.begin() + 41 + static_cast<std::ptrdiff_t>(DataLength(file)));
  // XOR with a value other than 0 changes the byte whatever it held, so no pass decodes the intact
  // stream by accident.
  stream[at] ^= flip;
  return File({Chunk("IHDR", Header(width, height)), Chunk("IDAT", stream), Chunk("IEND", {})});
}

// Every cut-off file fails; a damaged compressed stream either fails or gives an image of the
// declared size. (The native build runs this under the address sanitizer, which catches any
// access outside the buffers.)
TEST(Png, DamageNeverReachesOutsideTheBuffers) {
  const Bytes whole = SmallFile();
  // Stops one short of the full size, because the whole file is valid. Length 0 is included.
  for (std::size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(DecodePng(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n))).has_value()) << n;

  const struct {
    Bytes file;
    std::uint32_t width, height;
    std::size_t step;  // the program's picture: a sample of its bytes, each decode takes a while
  } sources[] = {{LibpngFile(), 6, 5, 1}, {ReadFile(PicturePath()), 96, 96, 401}};
  for (const auto& source : sources) {
    ASSERT_EQ(std::string(source.file.begin() + 37, source.file.begin() + 41), "IDAT");
    for (std::size_t at = 0; at < DataLength(source.file); at += source.step) {
      // The lowest bit, a middle one, the highest and all eight together, so that lengths, codes
      // and checksums are changed by small and large amounts.
      for (std::uint8_t flip : {0x01, 0x08, 0x80, 0xFF}) {
        const auto image = DecodePng(Damaged(source.file, source.width, source.height, at, flip));
        // Damage need not be detected here, so a missing image is no failure. An image that is
        // returned must have the full size.
        if (image) {
          EXPECT_EQ(image->rgba.size(), std::size_t{source.width} * source.height * 4);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zyl
