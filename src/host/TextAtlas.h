// A label drawn from one picture that holds a horizontal strip of fixed-size glyph cells: the
// first character takes the first cell, the next character code the next cell, and so on.
//
// A character outside the strip draws nothing and takes no width. The strip's length is the
// picture's width over the cell width; while the picture's size is unknown (not in the size
// caches) every character from the first one up counts, and a renderer skips the cells that lie
// outside the picture it finds.
#pragma once
#include "host/Types.h"
#include "host/Widget.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

class TextAtlas;
using TextAtlasPtr = std::shared_ptr<TextAtlas>;

class TextAtlas : public Widget {
public:
    // One drawn character.
    struct Glyph {
        Rect source; // its cell, in the picture's own pixels, rows from the top
        float x = 0; // left edge of the cell in the label's content space (bottom at 0)
        bool operator==(const Glyph&) const = default;
    };

    static TextAtlasPtr create();
    static TextAtlasPtr create(const std::string& text, const std::string& picture, float cellWidth, float cellHeight,
                               char32_t firstChar, TextureResType type = TextureResType::Local);
    TextAtlas() { m_ignoreSize = true; }
    const char* typeName() const override { return "TextAtlas"; }

    // Picture, cells and text at once. A cell side that is not a positive number draws nothing.
    void setProperty(const std::string& text, const std::string& picture, float cellWidth, float cellHeight,
                     char32_t firstChar, TextureResType type = TextureResType::Local);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    const std::string& getPictureName() const { return m_picture.name; }
    TextureResType getPictureType() const { return m_picture.type; }
    float getCellWidth() const { return m_cellWidth; }
    float getCellHeight() const { return m_cellHeight; }
    char32_t getFirstChar() const { return m_firstChar; }
    // Cells in the strip; empty while the picture's size is unknown.
    std::optional<size_t> getCellCount() const { return m_cellCount; }
    // The drawn characters in order, one cell each.
    const std::vector<Glyph>& getGlyphs() const { return m_glyphs; }
    // Drawn characters times the cell width, by the cell height.
    Size getVirtualRendererSize() const override { return m_rendererSize; }

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;

private:
    void relayout();
    std::string m_text;
    Picture m_picture;
    float m_cellWidth = 0, m_cellHeight = 0;
    char32_t m_firstChar = 0;
    std::optional<size_t> m_cellCount;
    std::vector<Glyph> m_glyphs;
    Size m_rendererSize;
};

} // namespace host
