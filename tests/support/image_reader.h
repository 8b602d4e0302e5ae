// Reads the pictures that the rendering tests get back: PNG (8-bit RGB or
// RGBA, not interlaced, as a browser's screenshot is; needs zlib) and binary
// PPM (as pdftoppm writes it), both into rows of RGB pixels.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef KMAP_HAVE_ZLIB
#include <zlib.h>
#endif

namespace kmap::test {

struct Rgb {
    int red = 0, green = 0, blue = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row by row, three bytes a pixel
    // Pixels lie row after row, so in an image 10 wide the pixel at x 3, y 2 starts at byte (2 *
    // 10 + 3) * 3 = 69. The caller must keep x below the width: a larger x lands in a later row,
    // and at() throws only past the end of the data.
    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
        return {rgb.at(i), rgb.at(i + 1), rgb.at(i + 2)};
    }
};

// Expects one leading character, then six hex digits: "#ff8000" gives 255, 128, 0. The first
// character is dropped without a look at it.
inline Rgb parseRgb(const std::string& hex) {
    const unsigned long value = std::stoul(hex.substr(1), nullptr, 16);
    return {static_cast<int>((value >> 16) & 255), static_cast<int>((value >> 8) & 255),
            static_cast<int>(value & 255)};
}

// Each channel is judged on its own and a difference equal to the tolerance still passes.
inline bool near(Rgb a, Rgb b, int tolerance) {
    const auto off = [](int x, int y) { return x > y ? x - y : y - x; };
    return off(a.red, b.red) <= tolerance && off(a.green, b.green) <= tolerance &&
           off(a.blue, b.blue) <= tolerance;
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A binary PPM ("P6", maximum 255).
inline Image readPpm(const std::string& path) {
    const std::string bytes = fileBytes(path);
    std::istringstream in(bytes);
    std::string magic;
    int maximum = 0;
    Image image;
    in >> magic >> image.width >> image.height >> maximum;
    if (magic != "P6" || maximum != 255) throw std::runtime_error("not an 8-bit binary PPM: " + path);
    // Exactly one whitespace byte separates the header from the pixels. Skipping more would
    // swallow pixel bytes that happen to have the value of a blank or a newline.
    in.get();
    const auto start = static_cast<std::size_t>(in.tellg());
    image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    if (image.rgb.size() < static_cast<std::size_t>(image.width) * image.height * 3) {
        throw std::runtime_error("short PPM: " + path);
    }
    return image;
}

#ifdef KMAP_HAVE_ZLIB
inline std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The cast to an unsigned byte matters where char is signed: 0xFF would otherwise widen to -1
    // and set all the higher bits.
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

// Picks the neighbour closest to a + b - c, where a is left, b above and c above left; ties go to
// a, then b. With 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and the result
// is 20.
inline int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the filter of each scanline in place; `stride` bytes a pixel.
inline void unfilter(std::vector<std::uint8_t>& data, int width, int height, int stride) {
    const std::size_t line = static_cast<std::size_t>(width) * stride;
    // Rows go from top to bottom and bytes from left to right because each prediction uses
    // neighbours that are already restored. A row starts with its filter byte, which stays in
    // place; `above` points past that byte and `row` points at it.
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &data[y * (line + 1)];
        const std::uint8_t* above = y > 0 ? &data[(y - 1) * (line + 1) + 1] : nullptr;
        const int filter = row[0];
        for (std::size_t i = 0; i < line; ++i) {
            // Left means the same channel of the previous pixel, hence a step of `stride` bytes.
            // Neighbours outside the picture count as 0.
            const int a = i >= static_cast<std::size_t>(stride) ? row[1 + i - stride] : 0;
            const int b = above != nullptr ? above[i] : 0;
            const int c = above != nullptr && i >= static_cast<std::size_t>(stride) ? above[i - stride] : 0;
            int predictor = 0;
            if (filter == 1) predictor = a;
            if (filter == 2) predictor = b;
            if (filter == 3) predictor = (a + b) / 2;
            if (filter == 4) predictor = paeth(a, b, c);
            if (filter > 4) throw std::runtime_error("bad PNG filter");
            // The sum wraps modulo 256, as the filter requires: 250 plus a prediction of 10 gives
            // 4.
            row[1 + i] = static_cast<std::uint8_t>(row[1 + i] + predictor);
        }
    }
}

inline Image readPng(const std::string& path) {
    const std::string bytes = fileBytes(path);
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) throw std::runtime_error("not a PNG: " + path);
    Image image;
    int colourType = -1;
    std::string compressed;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, which makes the
    // step to the next one 12 plus the length.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = bigEndian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "IHDR") {
            image.width = static_cast<int>(bigEndian(bytes, at + 8));
            image.height = static_cast<int>(bigEndian(bytes, at + 12));
            colourType = static_cast<std::uint8_t>(bytes.at(at + 17));
            if (bytes.at(at + 16) != 8 || bytes.at(at + 20) != 0) throw std::runtime_error("unsupported PNG");
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of a single zlib stream, so they are joined before
            // inflating.
            compressed += bytes.substr(at + 8, length);
        }
        at += 12 + length;
    }
    // Also catches a file without an IHDR chunk, where the type is still -1.
    if (colourType != 2 && colourType != 6) throw std::runtime_error("PNG is not RGB or RGBA");
    const int stride = colourType == 6 ? 4 : 3;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(image.height) * (image.width * stride + 1));
    // Goes in as the room available and comes back as the bytes written; any difference from the
    // expected size is rejected.
    uLongf size = data.size();
    if (uncompress(data.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                   compressed.size()) != Z_OK ||
        size != data.size()) {
        throw std::runtime_error("cannot inflate " + path);
    }
    unfilter(data, image.width, image.height, stride);
    image.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The extra 1 per row skips the filter byte. Copying three bytes drops the alpha value
            // of RGBA pixels.
            const std::uint8_t* pixel = &data[y * (image.width * stride + 1) + 1 + x * stride];
            image.rgb.insert(image.rgb.end(), pixel, pixel + 3);
        }
    }
    return image;
}
#endif

}  // namespace kmap::test
