/*
 * Picks a default font file at start-up, then opens fonts on request and remembers each result.
 * font turns a name into a path through resolve and caches by path, size and outline, while
 * advance caches widths per opened font and character. Fonts stay open until the destructor, so
 * the pointers handed out, which are also keys of m_advances, hold for the library's lifetime.
 */
#include "desktop/FontLibrary.h"

#include "host/FileUtils.h"
#include "host/Log.h"

#include <algorithm>
#include <filesystem>

namespace desktop {

namespace {
// CJK fonts first: the interface is Chinese. The last entry covers Latin text only.
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The match is case-sensitive and needs something before the extension: "a.ttf" passes, "a.TTF"
// and ".ttf" do not.
bool isFontFile(const std::string& name) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".ttf") || ends(".ttc") || ends(".otf");
}
} // namespace

FontLibrary::FontLibrary() {
    // On failure the default path stays empty, so ok() is false and font returns null.
    if (TTF_Init() != 0) {
        host::log(std::string("font library not started: ") + TTF_GetError());
        return;
    }
    m_ttfUp = true;
    for (const char* p : kSystemFonts) {
        std::error_code ec;
        // The error_code form reports an unreadable path as false instead of throwing.
        if (std::filesystem::is_regular_file(p, ec)) {
            m_defaultPath = p;
            break;
        }
    }
    if (m_defaultPath.empty())
        host::log("no font file found: texts are not drawn");
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit. The map also holds nulls from failed opens.
    for (auto& [key, f] : m_fonts)
        if (f)
            TTF_CloseFont(f);
    if (m_ttfUp)
        TTF_Quit();
}

const std::string& FontLibrary::resolve(const std::string& fontName) {
    if (fontName.empty() || !isFontFile(fontName))
        return m_defaultPath;
    auto it = m_paths.find(fontName);
    if (it != m_paths.end())
        return it->second;
    // A name that is not found is remembered with the default path, so the search runs once per
    // name. The returned reference stays valid because unordered_map does not move its elements
    // when it grows.
    std::string full = host::FileUtils::getInstance().fullPathForFilename(fontName);
    if (full.empty())
        full = m_defaultPath;
    return m_paths.emplace(fontName, full).first->second;
}

TTF_Font* FontLibrary::font(const std::string& fontName, int pixels, int outline) {
    if (!m_ttfUp || m_defaultPath.empty())
        return nullptr;
    // Clamped before the lookup, so requests for 600 and 512 pixels share one font.
    pixels = std::clamp(pixels, 1, kMaxPixels);
    outline = std::clamp(outline, 0, kMaxOutline);
    const std::string& path = resolve(fontName);
    // Looked up without copying the path: this runs for every line drawn.
    auto it = m_fonts.find(std::tuple<const std::string&, int, int>(path, pixels, outline));
    if (it != m_fonts.end())
        return it->second;
    auto key = std::make_tuple(path, pixels, outline);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixels);
    if (!f && path != m_defaultPath) {
        host::log("font not opened, using the default: " + fontName);
        f = TTF_OpenFont(m_defaultPath.c_str(), pixels);
    }
    if (f) {
        TTF_SetFontKerning(f, 0);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0)
            TTF_SetFontOutline(f, outline);
    }
    // Stored under the path asked for even when the default was opened instead or f is null. A bad
    // file is therefore tried and logged once per size and outline, not on every line drawn.
    m_fonts.emplace(key, f);
    return f;
}

float FontLibrary::advance(TTF_Font* font, char32_t cp) {
    if (!font || cp == U'\r' || cp == U'\n')
        return 0;
    auto key = std::make_pair(font, cp);
    auto it = m_advances.find(key);
    if (it != m_advances.end())
        return it->second;
    int adv = 0;
    // A failed glyph query counts as zero width, and that zero is cached too.
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &adv) != 0)
        adv = 0;
    float a = static_cast<float>(adv);
    m_advances.emplace(key, a);
    return a;
}

} // namespace desktop
