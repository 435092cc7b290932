#pragma once
// Decoding of the PNG images the program carries as resources: 8 bits per channel RGBA, not
// interlaced, which is what its image script writes. Every read is checked against the input
// and every write against the image's size, so a damaged or foreign file yields no image rather
// than a read or write outside the buffers.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zyl {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top-down, R G B A per pixel, alpha not premultiplied
};

// No image for anything but a well-formed 8-bit RGBA, non-interlaced PNG whose checksums hold.
std::optional<PngImage> DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace zyl
