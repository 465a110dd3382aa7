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
//
// On the software renderer, where every SDL call is paid per piece and per pixel, a nine-slice
// frame is composed once per picture, insets and on-screen pieces into one texture and copied
// whole, and a colour fill likewise; a draw that lies wholly outside the output or the clip is not
// issued at all. These shortcuts change no pixel: setFastPaths(false) draws everything piece by
// piece, and the tests compare the two.
#pragma once
#include "desktop/DrawCache.h"
#include "desktop/FontLibrary.h"
#include "desktop/TextCache.h"
#include "desktop/TextureStore.h"
#include "host/Display.h"
#include "host/Node.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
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
        int fromCache = 0;    // nine-slice frames and fills copied whole from the draw cache
        int culled = 0;       // draws left out as wholly outside the output or the clip
    };
    // Of the last frame.
    const Stats& stats() const { return m_stats; }

    // On by default. Off: no draw cache and no culling, every piece drawn as it comes.
    void setFastPaths(bool on);
    bool fastPaths() const { return m_fast; }
    const DrawCache& drawCache() const { return m_cache; }

    static constexpr size_t kCacheEntries = 1024;
    static constexpr size_t kCachePixels = 8u << 20;

    static constexpr SDL_Color kClearColor{0, 0, 0, 255};
    static constexpr SDL_Color kPlaceholderEdge{200, 200, 200, 255};
    // The missing name's size in output pixels; boxes smaller than it on screen show no name.
    static constexpr int kPlaceholderTextPixels = 12;

private:
    struct Tint {
        float r = 1, g = 1, b = 1, a = 1;
    };
    // What the draw of a node's own pixels depends on, found once per node class.
    enum class Kind : uint8_t {
        None,
        Text,
        Button,
        ImageView,
        Sprite,
        LayerColor,
        LoadingBar,
        CheckBox,
        EditBox,
        TextField,
        TextBMFont,
        TextAtlas,
        Layout,
        ProgressTimer,
        DrawNode
    };
    struct KindInfo {
        Kind kind = Kind::None;
        bool button = false, widget = false, clipping = false;
    };
    struct Context {
        host::Affine toPixels; // local -> output pixels
        float opacity = 1;     // displayed opacity 0..1
        float pixelScale = 1;  // output pixels per local unit (for text sharpness)
        bool grey = false;     // the node's own pictures in grey shading
    };

    const KindInfo& kindOf(const host::Node& node);
    void visit(host::Node& node, const host::Affine& parentToPixels, float parentOpacity);
    void drawOwn(host::Node& node, Kind kind, const Context& c);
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
    // The same with the picture already looked up (null: the name's placeholder).
    void drawPicture(const Picture& p, const std::string& name, host::Rect dst, const Context& c, Tint tint, bool flipX,
                     bool flipY);
    void drawNineSlice(const std::string& name, host::TextureResType type, host::Rect insets, host::Rect dst,
                       const Context& c, Tint tint);
    // One SDL copy as quad() issues it for a transform without skew.
    struct Copy {
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        int flip = 0;
    };
    enum class QuadPath { Nothing, Copy, Triangles };
    static QuadPath planQuad(int iw, int ih, host::Rect dst, SDL_FRect uv, const host::Affine& m, Copy& out);
    // `opaque`: every pixel of the texture is fully opaque. `ink`: the part of the whole texture
    // that is not wholly transparent (a line of text).
    void quad(SDL_Texture* tex, host::Rect dst, SDL_FRect uv, const Context& c, Tint tint, bool opaque = false,
              const SDL_Rect* ink = nullptr);
    // An SDL copy at the tint, without blending when that changes nothing.
    void copyTinted(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color k, bool opaque);
    // The nine pieces as one copy from the draw cache; false when they must be drawn one by one.
    bool cachedNineSlice(SDL_Texture* tex, int iw, int ih, const host::Rect (&dst)[9], const SDL_FRect (&uv)[9],
                         int count, const Context& c, SDL_Color k);
    bool composeNineSlice(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect* dst, int count, int w, int h,
                          DrawCache::Entry& out);
    void fillRect(host::Rect dst, const Context& c, SDL_Color top, SDL_Color bottom, float alpha);
    bool cachedFill(const SDL_Vertex (&v)[4]);
    // Whether nothing in these output pixels can show: outside the clip or the output.
    bool offView(float x0, float y0, float x1, float y1);
    // The output (or clip) rectangle drawing can reach.
    SDL_Rect visibleRect() const;
    // Whether the SDL copies or triangles covering these whole pixels are cut by nothing.
    bool wholeInView(const SDL_Rect& r) const;
    // Back to the output with the clip in force, after composing into a texture.
    void restoreTarget();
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
    bool m_software = false; // a software renderer that can draw into textures
    bool m_fast = true;
    Uint32 m_fillFormat = 0; // of the surface SDL blends a filled triangle from
    int m_outW = 0, m_outH = 0;
    std::shared_ptr<FontLibrary> m_fonts;
    TextureStore m_textures;
    TextCache m_texts;
    DrawCache m_cache{kCacheEntries, kCachePixels};
    std::unordered_map<const std::type_info*, KindInfo> m_kinds;
    std::string m_key; // scratch for draw cache keys
    std::vector<SDL_Rect> m_clips;
    std::vector<host::Node*> m_order; // scratch for children out of order
    std::vector<SDL_Vertex> m_verts;
    std::vector<int> m_indices;
    uint64_t m_frame = 0;
    Stats m_stats;
};

} // namespace desktop
