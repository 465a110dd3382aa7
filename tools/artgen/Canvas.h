// A small RGBA picture to draw stand-in art on, and its PNG encoding.
//
// Colours are 0xRRGGBBAA. Drawing is clipped to the picture; text uses a built-in 5 by 7 pixel
// font of digits, letters (lower case drawn as upper case) and a few signs, one pixel apart.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Inline: every drawn pixel passes here.
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return 0;
        return m_pixels[static_cast<size_t>(y) * m_width + x];
    }
    // Plain write (no blending); outside the picture nothing happens.
    void set(int x, int y, uint32_t rgba) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        m_pixels[static_cast<size_t>(y) * m_width + x] = rgba;
    }
    // Blends rgba over the pixel by its alpha.
    void blend(int x, int y, uint32_t rgba);

    void fillRect(int x, int y, int w, int h, uint32_t rgba);
    // A border `thickness` pixels wide inside the rectangle.
    void frameRect(int x, int y, int w, int h, uint32_t rgba, int thickness = 1);
    void line(int x0, int y0, int x1, int y1, uint32_t rgba, int thickness = 1);
    void fillEllipse(int cx, int cy, int rx, int ry, uint32_t rgba);
    void fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t rgba);
    // Text with its top-left corner at (x, y), `scale` pixels per font pixel, cut at maxWidth
    // pixels (0: no cut). Returns the width drawn.
    int text(int x, int y, std::string_view s, uint32_t rgba, int scale = 1, int maxWidth = 0);
    static int textWidth(std::string_view s, int scale = 1);
    static constexpr int kGlyphHeight = 7;

    // Copies `src` with its top-left corner at (x, y), no blending.
    void paste(const Canvas& src, int x, int y);
    // Mirrored left to right.
    Canvas mirrored() const;

    const std::vector<uint32_t>& pixels() const { return m_pixels; }

private:
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
};

// A colour with its alpha replaced.
constexpr uint32_t withAlpha(uint32_t rgba, uint8_t alpha) {
    return (rgba & 0xffffff00u) | alpha;
}
// Each colour channel times factor (0 to 2), alpha kept.
uint32_t shade(uint32_t rgba, float factor);
// A well-spread opaque colour for a number: the same number always gives the same colour.
uint32_t colourOf(uint64_t key);

// The PNG file of a picture (8-bit RGBA, no interlace); the same picture always gives the same
// bytes.
std::vector<uint8_t> encodePng(const Canvas& canvas);

} // namespace artgen
