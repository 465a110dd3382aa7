// Draws the host's node tree with an SDL renderer, every frame, in the tree's own draw order:
// children below zero first, then the node, then the other children.
//
// Each node kind draws its own pixels in its local space, transformed to the output through the
// display's design-to-frame mapping, so rotation, scale and flips all come out of one transform.
// Clipping panels, scroll views and clipping nodes clip to the screen rectangle around their
// (stencil's) bounds. A picture that cannot be found is a see-through outline of the size the node
// has with the missing name in its corner, never a failure, and never hiding what lies under it; a
// button without a picture is such an outline around its title (or its name when it has none).
// The frame is scaled evenly into an output of another size, centred between bars.
#pragma once
#include "desktop/FontLibrary.h"
#include "desktop/TextCache.h"
#include "desktop/TextureStore.h"
#include "host/Display.h"
#include "host/Node.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace host {
class DrawNode;
class ProgressTimer;
class Sprite;
class Text;
class TextAtlas;
} // namespace host

namespace desktop {

class NodeRenderer {
public:
    NodeRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);

    // Clears the output and draws the tree under root (nothing when root is null or released).
    void drawFrame(host::Node* root, const host::Display& display);

    struct Stats {
        int nodes = 0;        // nodes visited and drawn
        int placeholders = 0; // pictures drawn as placeholders
        int textLines = 0;    // lines of text drawn
    };
    // Of the last frame.
    const Stats& stats() const { return m_stats; }

    static constexpr SDL_Color kClearColor{0, 0, 0, 255};
    static constexpr SDL_Color kPlaceholderEdge{200, 200, 200, 255};
    // The missing name's size in output pixels; boxes smaller than it on screen show no name.
    static constexpr int kPlaceholderTextPixels = 12;

private:
    struct Tint {
        float r = 1, g = 1, b = 1, a = 1;
    };
    struct Context {
        host::Affine toPixels; // local -> output pixels
        float opacity = 1;     // displayed opacity 0..1
        float pixelScale = 1;  // output pixels per local unit (for text sharpness)
        bool grey = false;     // the node's own pictures in grey shading
    };

    void visit(host::Node& node, const host::Affine& parentToPixels, float parentOpacity);
    void drawOwn(host::Node& node, const Context& c);
    void drawSpritePicture(const host::Sprite& s, const Context& c, host::Size size);
    Context unsizedPicture(const Picture& p, const host::Node& node, const Context& c, host::Size& size);
    // Each glyph's cell cut from the label's picture.
    void drawAtlas(const host::TextAtlas& a, const Context& c, Tint tint);
    void drawText(const host::Text& t, const Context& c);
    // Laid-out lines in a local box; alignments 0 left/top, 1 centre, 2 right/bottom.
    void drawLines(const std::vector<std::string>& lines, const std::vector<float>& widths, float lineHeight,
                   const std::string& fontName, float fontSize, host::Rect box, int hAlign, int vAlign, SDL_Color color,
                   const Context& c, int outline = 0, SDL_Color outlineColor = {}, const host::Size* shadow = nullptr,
                   SDL_Color shadowColor = {}, float letterSpacing = 0);
    void drawProgress(const host::ProgressTimer& pt, const Context& c);
    void drawPrimitives(const host::DrawNode& dn, const Context& c);
    // The picture to stretch over a non-empty local rectangle with its texture's size, or nothing
    // (after drawing its placeholder when it is missing).
    Picture pictureFor(const std::string& name, host::TextureResType type, host::Rect dst, const Context& c, int& iw,
                       int& ih);
    // A picture stretched over a local rectangle, or its placeholder when missing.
    void drawPicture(const std::string& name, host::TextureResType type, host::Rect dst, const Context& c, Tint tint,
                     bool flipX = false, bool flipY = false);
    void drawNineSlice(const std::string& name, host::TextureResType type, host::Rect insets, host::Rect dst,
                       const Context& c, Tint tint);
    void quad(SDL_Texture* tex, host::Rect dst, SDL_FRect uv, const Context& c, Tint tint);
    void fillRect(host::Rect dst, const Context& c, SDL_Color top, SDL_Color bottom, float alpha);
    // The outline of a local rectangle, one output pixel wide, with a label in its top-left corner.
    void placeholder(host::Rect dst, const Context& c, const std::string& label);
    void placeholderLabel(const SDL_Rect& box, const std::string& label, Uint8 alpha);
    // A convex polygon in local units, one colour.
    void polygon(const std::vector<host::Vec2>& pts, const Context& c, SDL_Color color);
    void segment(host::Vec2 from, host::Vec2 to, float halfWidth, const Context& c, SDL_Color color);
    // Screen rectangle around a local rectangle; false when it is empty.
    SDL_Rect pixelBounds(host::Rect local, const host::Affine& toPixels) const;
    bool pushClip(const SDL_Rect& r);
    void popClip();

    SDL_Renderer* m_renderer;
    std::shared_ptr<FontLibrary> m_fonts;
    TextureStore m_textures;
    TextCache m_texts;
    std::vector<SDL_Rect> m_clips;
    std::vector<host::Node*> m_order; // scratch for children out of order
    std::vector<SDL_Vertex> m_verts;
    std::vector<int> m_indices;
    uint64_t m_frame = 0;
    Stats m_stats;
};

} // namespace desktop
