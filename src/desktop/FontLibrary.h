// The fonts texts are measured and drawn with: a font file the text names when it is found through
// the search paths, else the system's CJK font (the interface texts are Chinese). Fonts are opened
// once per pixel size and outline width. Kerning is off, so a drawn line is as wide as the sum of
// its advances, which is what the metrics report.
#pragma once
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace desktop {

class FontLibrary {
public:
    // Opens nothing yet; false from ok() when no usable font file exists on this machine.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const { return !m_defaultPath.empty(); }
    const std::string& defaultPath() const { return m_defaultPath; }
    // Sizes are clamped to 1..kMaxPixels; outline 0..kMaxOutline. Null when the font cannot be opened.
    TTF_Font* font(const std::string& fontName, int pixels, int outline = 0);
    // Advance of one character in a font, in its pixels (cached).
    float advance(TTF_Font* font, char32_t cp);

    static constexpr int kMaxPixels = 512;
    static constexpr int kMaxOutline = 16;

private:
    const std::string& resolve(const std::string& fontName);

    std::string m_defaultPath;
    bool m_ttfUp = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*, std::less<>> m_fonts;
    std::unordered_map<std::string, std::string> m_paths;
    std::map<std::pair<TTF_Font*, char32_t>, float> m_advances;
};

} // namespace desktop
