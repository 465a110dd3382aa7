/*
 * Draws shapes and pixel text into a row-major array of packed colours and turns that array into
 * PNG bytes. Text is built from fillRect squares; translucent rectangles, ellipses and triangles
 * go through blend pixel by pixel, while opaque rectangles, line and paste overwrite what is
 * there. Writes are clipped or bounds-checked, so shapes may lie partly or wholly outside the
 * picture. The order of drawing calls matters, since later ones cover or mix with earlier ones;
 * encodePng only reads the finished pixels.
 */
#include "Canvas.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace artgen {

namespace {

// 5 by 7 glyphs, one byte per row, bit 4 the leftmost pixel.
struct CanvasGlyph {
    char c;
    std::array<uint8_t, 7> rows;
};

// Searched from the top for each character drawn. Letters are stored in upper case only, because
// canvasGlyph folds lower case first. A row of 0x11 is binary 10001 and lights the first and last
// of the five columns.
constexpr CanvasGlyph kCanvasFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'_', {0, 0, 0, 0, 0, 0, 0x1F}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'@', {0x0E, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0E}},
    {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},
    {'+', {0, 0x04, 0x04, 0x1F, 0x04, 0x04, 0}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},
    {'=', {0, 0, 0x1F, 0, 0x1F, 0, 0}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
};
// Drawn for any other character.
constexpr std::array<uint8_t, 7> kCanvasUnknown = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

// Works on single bytes, so a character encoded in several bytes gets one placeholder box per
// byte. The returned reference points into a constant table and stays valid.
const std::array<uint8_t, 7>& canvasGlyph(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    for (const auto& g : kCanvasFont)
        if (g.c == c)
            return g.rows;
    return kCanvasUnknown;
}

// Shift 24 gives red, 16 green, 8 blue and 0 alpha.
uint8_t channel(uint32_t rgba, int shift) {
    return static_cast<uint8_t>((rgba >> shift) & 0xff);
}

// PNG stores its integers most significant byte first, so the bytes are shifted out explicitly,
// whatever the host's byte order; 258 becomes 0, 0, 1, 2.
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// Exactly four characters are read from type. The length written first counts the data alone, not
// the type or the checksum.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putBe32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length field, because the checksum covers the type and the data but not the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putBe32(out, static_cast<uint32_t>(crc));
}

} // namespace

// Sizes below 1 become 1, so a picture has at least one pixel. The pixel count uses the clamped
// members, which works because they are declared, and so initialised, before m_pixels.
Canvas::Canvas(int width, int height, uint32_t fill)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill) {}

// An opaque colour replaces the pixel and a fully transparent one leaves it alone; only the alphas
// between need the arithmetic. Example: 0xFFFFFF80 over opaque black has a = 128 and da = 255, so
// outA = 128 + 127 = 255, each channel is 255 * 128 / 255 = 128, and the pixel becomes 0x808080FF.
void Canvas::blend(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint32_t a = rgba & 0xff;
    if (a == 255) {
        set(x, y, rgba);
        return;
    }
    if (a == 0)
        return;
    uint32_t dst = at(x, y);
    uint32_t da = dst & 0xff;
    // Straight-alpha "over": the result alpha and each channel weighted by the coverage.
    uint32_t outA = a + da * (255 - a) / 255;
    if (outA == 0)
        return;
    uint32_t out = outA;
    for (int shift : {24, 16, 8}) {
        uint32_t s = channel(rgba, shift), d = channel(dst, shift);
        // Dividing by outA undoes the alpha weighting, since stored colours are not premultiplied.
        // The largest product, 255 * 255 * 255, fits in 32 bits.
        uint32_t c = (s * a + d * da * (255 - a) / 255) / outA;
        out |= std::min<uint32_t>(c, 255) << shift;
    }
    set(x, y, out);
}

void Canvas::fillRect(int x, int y, int w, int h, uint32_t rgba) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(m_width, x + w), y1 = std::min(m_height, y + h);
    // The row fill below needs x0 <= x1, so an empty or fully clipped width must stop here. An
    // empty height needs no test, as the row loops then do not run.
    if (x0 >= x1)
        return;
    if ((rgba & 0xff) == 255) { // opaque: a plain fill of each row
        for (int yy = y0; yy < y1; ++yy) {
            auto row = m_pixels.begin() + static_cast<ptrdiff_t>(yy) * m_width;
            std::fill(row + x0, row + x1, rgba);
        }
        return;
    }
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            blend(xx, yy, rgba);
}

// Top and bottom strips take the full width and the sides only the height between them, so on a
// rectangle with room for all four strips a translucent colour does not blend twice at the
// corners.
void Canvas::frameRect(int x, int y, int w, int h, uint32_t rgba, int thickness) {
    // Limited to half the smaller side so opposite strips do not overlap, yet at least 1; a 10 by
    // 6 rectangle with thickness 5 gets 3.
    thickness = std::max(1, std::min({thickness, w / 2, h / 2}));
    fillRect(x, y, w, thickness, rgba);
    fillRect(x, y + h - thickness, w, thickness, rgba);
    fillRect(x, y + thickness, thickness, h - 2 * thickness, rgba);
    fillRect(x + w - thickness, y + thickness, thickness, h - 2 * thickness, rgba);
}

// Stamps a square at each step along the longer axis. Pixels are written with set, so a
// translucent colour replaces the old pixel, alpha included, and overlapping squares do not build
// up.
void Canvas::line(int x0, int y0, int x1, int y1, uint32_t rgba, int thickness) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    // At least 1, so a line whose ends coincide does not divide by zero.
    int steps = std::max({dx, dy, 1});
    // Odd thicknesses are centred and even ones lean right and down: 3 covers offsets -1 to 1, 2
    // covers 0 to 1.
    int half = (thickness - 1) / 2;
    for (int i = 0; i <= steps; ++i) {
        int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
        for (int oy = -half; oy < thickness - half; ++oy)
            for (int ox = -half; ox < thickness - half; ++ox)
                set(x + ox, y + oy, rgba);
    }
}

void Canvas::fillEllipse(int cx, int cy, int rx, int ry, uint32_t rgba) {
    if (rx <= 0 || ry <= 0)
        return;
    // Tests x²/rx² + y²/ry² <= 1 multiplied out to stay in integers, with 64 bits for the
    // fourth-power products. The rim counts as inside, so rx = 2 spans 5 pixels.
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if (static_cast<int64_t>(x) * x * ry * ry + static_cast<int64_t>(y) * y * rx * rx <=
                static_cast<int64_t>(rx) * rx * ry * ry)
                blend(cx + x, cy + y, rgba);
}

void Canvas::fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t rgba) {
    int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    // The sign tells on which side of the line from a to b the point lies, and zero means on it.
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return static_cast<int64_t>(bx - ax) * (py - ay) - static_cast<int64_t>(by - ay) * (px - ax);
    };
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            int64_t a = edge(x0, y0, x1, y1, x, y), b = edge(x1, y1, x2, y2, x, y), c = edge(x2, y2, x0, y0, x, y);
            // Accepting all signs alike in either direction makes the corner order irrelevant, and
            // pixels on an edge are included. For corners (0,0), (4,0), (0,4), the point (1,1)
            // gives 4, 8 and 4, so it is drawn.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0))
                blend(x, y, rgba);
        }
}

// Each character advances 6 font pixels, 5 of glyph and 1 of gap, and the last gap is dropped:
// three characters at scale 2 take 3 * 12 - 2 = 34.
int Canvas::textWidth(std::string_view s, int scale) {
    return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * scale - scale;
}

int Canvas::text(int x, int y, std::string_view s, uint32_t rgba, int scale, int maxWidth) {
    int drawn = 0;
    for (char c : s) {
        // Only whole glyphs are drawn. With maxWidth 10 at scale 1 the first fits in 5, the second
        // would end at 11, so drawing stops and 5 is returned.
        if (maxWidth > 0 && drawn + 5 * scale > maxWidth)
            break;
        const auto& rows = canvasGlyph(c);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[static_cast<size_t>(row)] & (0x10 >> col))
                    fillRect(x + drawn + col * scale, y + row * scale, scale, scale, rgba);
        drawn += 6 * scale;
    }
    return std::max(0, drawn - scale);
}

void Canvas::paste(const Canvas& src, int x, int y) {
    // The part of src that lands inside this picture, copied a row at a time.
    int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    // Example: a source 10 wide pasted at x = -3 into a picture 5 wide copies its columns 3 to 7
    // to columns 0 to 4.
    int sx1 = std::min(src.width(), m_width - x), sy1 = std::min(src.height(), m_height - y);
    if (sx0 >= sx1)
        return;
    for (int yy = sy0; yy < sy1; ++yy) {
        auto from = src.m_pixels.begin() + static_cast<ptrdiff_t>(yy) * src.m_width;
        std::copy(from + sx0, from + sx1, m_pixels.begin() + static_cast<ptrdiff_t>(y + yy) * m_width + (x + sx0));
    }
}

Canvas Canvas::mirrored() const {
    Canvas out(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        auto row = m_pixels.begin() + static_cast<ptrdiff_t>(y) * m_width;
        std::reverse_copy(row, row + m_width, out.m_pixels.begin() + static_cast<ptrdiff_t>(y) * m_width);
    }
    return out;
}

uint32_t shade(uint32_t rgba, float factor) {
    uint32_t out = rgba & 0xff;
    for (int shift : {24, 16, 8}) {
        float c = static_cast<float>(channel(rgba, shift)) * factor;
        // Clamped before shifting, as a value above 255 would spill into the neighbouring channel.
        // 0x80FF10FF times 1.5 gives 0xC0FF18FF.
        out |= static_cast<uint32_t>(std::clamp(c, 0.f, 255.f)) << shift;
    }
    return out;
}

uint32_t colourOf(uint64_t key) {
    // A hue from the key's mixed bits, at a fixed saturation and lightness readable under text.
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    double hue = static_cast<double>(h % 360);
    // c is the spread between the strongest and weakest channel, m the floor added to all three,
    // and x the middle channel, which rises and falls with the hue. Channels thus stay between 64
    // and 204; key 0 has hue 0 and gives 0xCC4040FF.
    double c = 0.55, x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1)), m = 0.25;
    double r = 0, g = 0, b = 0;
    int sector = static_cast<int>(hue / 60.0);
    switch (sector) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    auto byte = [m](double v) { return static_cast<uint32_t>(std::lround((v + m) * 255.0)); };
    return (byte(r) << 24) | (byte(g) << 16) | (byte(b) << 8) | 0xffu;
}

// The chunk order is fixed: the header first, then the pixel data, then the empty end chunk.
std::vector<uint8_t> encodePng(const Canvas& canvas) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBe32(header, static_cast<uint32_t>(canvas.width()));
    putBe32(header, static_cast<uint32_t>(canvas.height()));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter choice, no interlace
    putChunk(out, "IHDR", header);

    const size_t width = static_cast<size_t>(canvas.width());
    // Each row takes one filter byte plus four bytes per pixel, so a picture 2 wide and 3 high
    // needs 3 * 9 = 27 bytes.
    std::vector<uint8_t> raw(static_cast<size_t>(canvas.height()) * (width * 4 + 1));
    const uint32_t* pixel = canvas.pixels().data();
    uint8_t* to = raw.data();
    for (int y = 0; y < canvas.height(); ++y) {
        *to++ = 0; // no filter: flat stand-in art compresses well without one
        for (size_t x = 0; x < width; ++x, ++pixel) {
            uint32_t p = *pixel;
            *to++ = channel(p, 24);
            *to++ = channel(p, 16);
            *to++ = channel(p, 8);
            *to++ = channel(p, 0);
        }
    }
    // zlib's upper bound for the packed size. compress2 overwrites size with the real length, and
    // the buffer must shrink to it before the chunk is written, because putChunk takes its length
    // from the vector.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(size);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

} // namespace artgen
