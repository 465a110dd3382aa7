/*
 * Draws a tree of host nodes through an SDL renderer, one drawFrame per picture. The frame's
 * transform from design units to pixels goes down the tree in visit together with opacity and
 * clips, and drawOwn paints a node's own pixels according to its class. Pictures, letters and
 * shapes then pass through a few helpers that choose between a plain copy, a turned copy and
 * triangles. On a software renderer, panels and fills that come again can be copied from textures
 * composed earlier. The clip stack, frame number, cache key and vertex buffers are members shared
 * by these steps, so one drawing step has to finish before the next begins.
 */
#include "desktop/NodeRenderer.h"

#include "desktop/WindowFit.h"

#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/ClippingNode.h"
#include "host/DrawNode.h"
#include "host/EditBox.h"
#include "host/ImageView.h"
#include "host/Layer.h"
#include "host/Layout.h"
#include "host/LoadingBar.h"
#include "host/ProgressTimer.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "host/TextField.h"
#include "host/Utf8.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace desktop {

namespace {

using host::Affine;
using host::Rect;
using host::Size;
using host::Vec2;

// The six numbers are a, b, c, d and the shift: a step along local x moves a point by (a, b), one
// along local y by (c, d). The lengths and angles in planQuad rest on this order.
Affine translate(float x, float y) {
    return {1, 0, 0, 1, x, y};
}

// Clamped first, so a value out of range stops at 0 or 255 instead of wrapping round in the Uint8.
// It rounds to nearest: 0.5 gives 127.5 and so 128.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toColor(host::Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

// A colour tinted by a node's own colour.
SDL_Color tinted(SDL_Color c, host::Color3B node) {
    // Whole-number division rounds down: 200 tinted by 128 is 25600 / 255, which gives 100, while
    // a node colour of 255 leaves the channel as it was. Alpha passes through untouched, as the
    // node's opacity is multiplied in later.
    return {static_cast<Uint8>(c.r * node.r / 255), static_cast<Uint8>(c.g * node.g / 255),
            static_cast<Uint8>(c.b * node.b / 255), c.a};
}

// The node as the class its kind says it is, or null.
template <class T> T* nodeRendererAs(host::Node& node, bool is) {
    // The cast itself checks nothing, so the flag must come from the kind that kindOf found with
    // dynamic_cast for this very node.
    return is ? static_cast<T*>(&node) : nullptr;
}

// Nine-slice cap insets in picture pixels; none given means the centre third, as the host's panels do.
Rect effectiveInsets(Rect insets, float w, float h) {
    if (insets.size.width <= 0 || insets.size.height <= 0)
        return Rect(w / 3, h / 3, w / 3, h / 3);
    // The origin is pulled into the picture first and the size then cut to what is left, so no
    // border comes out negative: an inset at 40, 30 wide, in a picture 50 wide becomes 10 wide.
    float x = std::clamp(insets.origin.x, 0.0f, w);
    float y = std::clamp(insets.origin.y, 0.0f, h);
    return Rect(x, y, std::clamp(insets.size.width, 0.0f, w - x), std::clamp(insets.size.height, 0.0f, h - y));
}

} // namespace

NodeRenderer::NodeRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : m_renderer(renderer), m_fonts(std::move(fonts)), m_textures(renderer), m_texts(renderer) {
    // The shortcuts that stand in for SDL calls rest on how its software renderer rounds and blends;
    // a GPU draws the pieces in one batch anyway, at fractional positions no such copy would match.
    SDL_RendererInfo info{};
    // All three conditions must hold. The cached paths draw into textures of their own, so a
    // software renderer that has no target textures keeps to the plain calls too.
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                 (info.flags & SDL_RENDERER_TARGETTEXTURE);
    // SDL blends a filled triangle through a surface in the output's format, or in ARGB8888 when the
    // output has no alpha; without a window the output is the front end's ARGB8888 canvas.
    SDL_Window* w = SDL_RenderGetWindow(renderer);
    constexpr Uint32 kArgb = SDL_PIXELFORMAT_ARGB8888;
    Uint32 out = w ? SDL_GetWindowPixelFormat(w) : kArgb;
    // A window format that is unknown or has no alpha ends up as ARGB8888. cachedFill creates its
    // textures in this format, so that a fill blended from one rounds as SDL's own would.
    m_fillFormat = out != SDL_PIXELFORMAT_UNKNOWN && SDL_ISPIXELFORMAT_ALPHA(out) ? out : kArgb;
}

void NodeRenderer::setFastPaths(bool on) {
    // The switch covers more than the cache: the tests that leave out what is off the view, in
    // quad, fillRect and pushClip, look at it as well. Turning it off also drops the composed
    // textures, which nothing would use then.
    m_fast = on;
    if (!on)
        m_cache.clear();
}

void NodeRenderer::drawFrame(host::Node* root, const host::Display& display) {
    // The number goes along with each request for a picture or a text line below, and the same
    // number is handed to the trim at the end, which therefore has to come after the drawing.
    ++m_frame;
    m_stats = {};
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
    SDL_RenderClear(m_renderer);
    m_clips.clear();
    // Without a root the output has already been cleared, so the last scene does not stay on it.
    if (!root || root->isReleased())
        return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    // Set before the first pushClip and before any node is visited, as the clips and the tests for
    // what is in view compare with this size.
    m_outW = outW, m_outH = outH;
    Viewport vp = fitViewport(display.getFrameSize(), Size(static_cast<float>(outW), static_cast<float>(outH)));
    // The two scales multiply, and y is turned over by measuring up from the viewport's lower
    // edge. With a product of 1, a viewport 600 high at the top of the output and a visible origin
    // at y 20, design y 100 lands on row 600 + 20 - 100 = 520.
    float s = display.getScale(), k = vp.scale;
    Vec2 o = display.getVisibleOrigin();
    // Design units (y up) to output pixels (y down).
    Affine toPixels{s * k, 0, 0, -s * k, vp.x - o.x * s * k, vp.y + vp.height + o.y * s * k};
    // Between bars, nothing is drawn on them.
    if (vp.x > 0 || vp.y > 0)
        pushClip(SDL_Rect{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(std::lround(vp.width)),
                          static_cast<int>(std::lround(vp.height))});
    visit(*root, toPixels, 1);
    // The viewport's own clip has no popClip to match it, so the stack is emptied here.
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_texts.trim(m_frame);
}

// Looks the class up by the address of its type_info and fills the entry at the first meeting.
// visit keeps the returned reference while the children below add classes of their own, so m_kinds
// must be a container that leaves its entries in place on insertion, as the standard maps do.
const NodeRenderer::KindInfo& NodeRenderer::kindOf(const host::Node& node) {
    // The casts below cost more than the drawing of a small node: done once per class.
    const std::type_info* type = &typeid(node);
    if (auto it = m_kinds.find(type); it != m_kinds.end())
        return it->second;
    const host::Node* n = &node;
    KindInfo k;
    // These three flags are kept apart from the kind because they matter beside it: a widget may
    // clip its children whichever kind it is drawn as, and a clipping node needs no kind at all.
    k.button = dynamic_cast<const host::Button*>(n) != nullptr;
    k.widget = dynamic_cast<const host::Widget*>(n) != nullptr;
    k.clipping = dynamic_cast<const host::ClippingNode*>(n) != nullptr;
    // The first that matches, in this order, as a subclass may be several.
    if (dynamic_cast<const host::Text*>(n))
        k.kind = Kind::Text;
    else if (k.button)
        k.kind = Kind::Button;
    else if (dynamic_cast<const host::ImageView*>(n))
        k.kind = Kind::ImageView;
    else if (dynamic_cast<const host::Sprite*>(n))
        k.kind = Kind::Sprite;
    else if (dynamic_cast<const host::LayerColor*>(n))
        k.kind = Kind::LayerColor;
    else if (dynamic_cast<const host::LoadingBar*>(n))
        k.kind = Kind::LoadingBar;
    else if (dynamic_cast<const host::CheckBox*>(n))
        k.kind = Kind::CheckBox;
    else if (dynamic_cast<const host::EditBox*>(n))
        k.kind = Kind::EditBox;
    else if (dynamic_cast<const host::TextField*>(n))
        k.kind = Kind::TextField;
    else if (dynamic_cast<const host::TextBMFont*>(n))
        k.kind = Kind::TextBMFont;
    else if (dynamic_cast<const host::TextAtlas*>(n))
        k.kind = Kind::TextAtlas;
    else if (dynamic_cast<const host::Layout*>(n))
        k.kind = Kind::Layout;
    else if (dynamic_cast<const host::ProgressTimer*>(n))
        k.kind = Kind::ProgressTimer;
    else if (dynamic_cast<const host::DrawNode*>(n))
        k.kind = Kind::DrawNode;
    return m_kinds.emplace(type, k).first->second;
}

void NodeRenderer::visit(host::Node& node, const Affine& parentToPixels, float parentOpacity) {
    // Leaving here drops the whole subtree, not just the node.
    if (node.isReleased() || !node.isVisible())
        return;
    const KindInfo& kind = kindOf(node);
    Affine m = parentToPixels * node.nodeToParentTransform();
    if (kind.button) {
        if (auto& b = static_cast<host::Button&>(node); b.getPressedZoom() != 0) {
            // Zoom about the anchor while pressed.
            float k = 1 + b.getPressedZoom();
            // The shift keeps the anchor where it was. With a zoom of 0.1 and the anchor at x 50,
            // k is 1.1 and the shift is 50 * -0.1 = -5: x 50 stays at 50 while x 100 goes to 105.
            // The children inherit the zoom, as they are drawn with the same m.
            Vec2 a = b.getAnchorPointInPoints();
            m = m * Affine{k, 0, 0, k, a.x * (1 - k), a.y * (1 - k)};
        }
    }
    Context c;
    c.toPixels = m;
    c.opacity = parentOpacity * static_cast<float>(node.getOpacity()) / 255.0f;
    // Output pixels per local unit, taken from the area the transform gives a unit square; turning
    // does not change it. A scale of 4 across and 1 up gives 2, the even scale of the same area.
    c.pixelScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    c.grey = node.getShading().kind == host::NodeShading::Kind::Grey;
    // With cascading off the children start from full opacity again, which also drops what the
    // nodes further up had passed down.
    float down = node.isCascadeOpacityEnabled() ? c.opacity : 1;
    ++m_stats.nodes;

    // Already in draw order (the node orders its children before handing them out), with empty
    // slots where children left.
    const std::vector<host::NodePtr>* kids = &node.getChildSlots();
    bool clip = false;
    SDL_Rect clipRect{};
    auto* cn = kind.clipping ? static_cast<host::ClippingNode*>(&node) : nullptr;
    if (kind.widget && static_cast<host::Widget&>(node).clipsChildren()) {
        Size cs = node.getContentSize();
        clip = true;
        clipRect = pixelBounds(Rect(0, 0, cs.width, cs.height), m);
    } else if (cn && !cn->isInverted()) {
        // The stencil's outline is approximated by its screen rectangle; inverted stencils do not clip.
        if (const host::NodePtr& st = cn->getStencil(); st && !st->isReleased()) {
            // The stencil is placed in the clipping node's own space, so its transform goes on top
            // of m, like a child's.
            Affine sm = m * st->nodeToParentTransform();
            Size ss = st->getContentSize();
            Rect local(0, 0, ss.width, ss.height);
            if (auto* dn = dynamic_cast<host::DrawNode*>(st.get()); dn && (ss.width <= 0 || ss.height <= 0)) {
                // A shape drawn without a content size is measured by its points; the widths of
                // lines and dots are not counted. The limits start the wrong way round, so with no
                // points at all x1 stays below x0 and the empty rectangle is taken.
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (const auto& p : dn->getPrimitives())
                    for (Vec2 v : p.points) {
                        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
                        x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
                    }
                local = x1 >= x0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
            }
            clip = true;
            clipRect = pixelBounds(local, sm);
        }
    }

    // Children below zero go under the node's own pixels; a clip applies to the children only.
    size_t i = 0;
    // Runs twice over one shared index: the first call stops at the first child with a z order of
    // zero or more, the second goes on from there, which works because the slots are sorted. When
    // the clip leaves nothing to see the loop still runs, so that the index gets past the children
    // below zero. pushClip adds to the stack even when it returns false, hence popClip whenever a
    // clip was set.
    auto drawChildren = [&](bool below) {
        bool show = !clip || pushClip(clipRect);
        for (; i < kids->size(); ++i) {
            host::Node* child = (*kids)[i].get();
            if (!child)
                continue;
            if (below && child->getLocalZOrder() >= 0)
                break;
            if (show)
                visit(*child, m, down);
        }
        if (clip)
            popClip();
    };
    drawChildren(true);
    drawOwn(node, kind.kind, c);
    drawChildren(false);
}

// --- the kinds

void NodeRenderer::drawOwn(host::Node& node, Kind kind, const Context& c) {
    // Only the node's own pixels are left out here. visit still goes on to the children, and they
    // may be visible where opacity does not cascade.
    if (c.opacity <= 0)
        return;
    Size cs = node.getContentSize();
    Rect box(0, 0, cs.width, cs.height);
    host::Color3B col = node.getColor();
    Tint tint{col.r / 255.0f, col.g / 255.0f, col.b / 255.0f, c.opacity};

    if (auto* t = nodeRendererAs<host::Text>(node, kind == Kind::Text)) {
        drawText(*t, c);
    } else if (auto* b = nodeRendererAs<host::Button>(node, kind == Kind::Button)) {
        const host::Text& title = b->getTitleRenderer();
        if (!b->getCurrentTexture().empty()) {
            if (b->isScale9Enabled())
                drawNineSlice(b->getCurrentTexture(), b->getNormalTextureType(), b->getCapInsets(), box, c, tint);
            else
                drawPicture(b->getCurrentTexture(), b->getNormalTextureType(), box, c, tint);
        } else {
            // Nothing would show where it can be clicked.
            placeholder(box, c, title.getString().empty() ? b->getName() : std::string());
        }
        if (!title.getString().empty()) {
            Size ts = title.getContentSize();
            Context tc = c;
            // Centred by a shift in the button's own units, so the title follows its zoom and
            // turn: a title 60 wide on a button 100 wide moves by 20. A title larger than the
            // button gets a negative shift and sticks out evenly on both sides.
            tc.toPixels = c.toPixels * translate((cs.width - ts.width) / 2, (cs.height - ts.height) / 2);
            drawText(title, tc);
        }
    } else if (auto* iv = nodeRendererAs<host::ImageView>(node, kind == Kind::ImageView)) {
        if (iv->isScale9Enabled()) {
            drawNineSlice(iv->getTextureName(), iv->getTextureType(), iv->getCapInsets(), box, c, tint);
        } else if (!iv->getTextureName().empty()) {
            Size size = cs;
            Picture p = m_textures.get(iv->getTextureName(), iv->getTextureType(), m_frame, c.grey);
            // Both the returned context and the size may differ from the node's own, so the
            // rectangle below must be built from the size after this call.
            Context at = unsizedPicture(p, node, c, size);
            drawPicture(p, iv->getTextureName(), Rect(0, 0, size.width, size.height), at, tint, false, false);
        }
    } else if (auto* s = nodeRendererAs<host::Sprite>(node, kind == Kind::Sprite)) {
        drawSpritePicture(*s, c, cs);
    } else if (auto* lc = nodeRendererAs<host::LayerColor>(node, kind == Kind::LayerColor)) {
        host::Color4B k = lc->getColor4B();
        // The fill is given full alpha and c.opacity alone makes it see-through; the alpha held in
        // the layer's colour is not used.
        SDL_Color fill{k.r, k.g, k.b, 255};
        fillRect(box, c, fill, fill, c.opacity);
    } else if (auto* lb = nodeRendererAs<host::LoadingBar>(node, kind == Kind::LoadingBar)) {
        float f = std::clamp(lb->getPercent() / 100.0f, 0.0f, 1.0f);
        if (f <= 0 || lb->getTextureName().empty())
            return;
        float w = cs.width * f;
        // A bar that does not start at the left is held at the right edge: 200 wide at 25 percent,
        // it is 50 wide and starts at 150.
        float x = lb->getDirection() == host::LoadingBar::Direction::Left ? 0 : cs.width - w;
        if (lb->isScale9Enabled()) {
            // The whole picture is fitted into the shown width, so its caps stay visible at any
            // percentage. The plain bar further down keeps the picture's scale and cuts a part out
            // of it instead.
            drawNineSlice(lb->getTextureName(), lb->getTextureType(), lb->getCapInsets(), Rect(x, 0, w, cs.height), c,
                          tint);
            return;
        }
        Picture p = m_textures.get(lb->getTextureName(), lb->getTextureType(), m_frame, c.grey);
        if (!p) {
            placeholder(Rect(x, 0, w, cs.height), c, lb->getTextureName());
            return;
        }
        float tw = 0, th = 0;
        int iw = 0, ih = 0;
        SDL_QueryTexture(p.texture, nullptr, nullptr, &iw, &ih);
        tw = static_cast<float>(iw), th = static_cast<float>(ih);
        float u0 = p.source.x / tw, uw = p.source.w / tw;
        // The part cut from the picture matches the part of the bar that shows: from the right at
        // 25 percent, it begins three quarters of the way across the source and takes its last
        // quarter.
        float ux = lb->getDirection() == host::LoadingBar::Direction::Left ? u0 : u0 + uw * (1 - f);
        quad(p.texture, Rect(x, 0, w, cs.height), SDL_FRect{ux, p.source.y / th, uw * f, p.source.h / th}, c, tint);
    } else if (auto* cb = nodeRendererAs<host::CheckBox>(node, kind == Kind::CheckBox)) {
        if (!cb->getBackgroundTexture().empty())
            drawPicture(cb->getBackgroundTexture(), host::TextureResType::Local, box, c, tint);
        if (cb->isSelected() && !cb->getCrossTexture().empty())
            drawPicture(cb->getCrossTexture(), host::TextureResType::Local, box, c, tint);
    } else if (auto* eb = nodeRendererAs<host::EditBox>(node, kind == Kind::EditBox)) {
        if (const auto& bg = eb->getBackgroundImage(); bg && !bg->isReleased()) {
            if (bg->isScale9Enabled())
                drawNineSlice(bg->getTextureName(), bg->getTextureType(), bg->getCapInsets(), box, c, tint);
            else
                drawPicture(bg->getTextureName(), bg->getTextureType(), box, c, tint);
        } else if (!eb->getBackground().empty()) {
            drawNineSlice(eb->getBackground(), eb->getBackgroundType(), Rect(), box, c, tint);
        }
        bool empty = eb->getText().empty();
        std::string shown = empty ? eb->getPlaceHolder() : eb->getText();
        // One star for each code point, not for each byte: a letter stored in two bytes still
        // shows one star. The placeholder is never starred, as it is shown only while the text is
        // empty.
        if (!empty && eb->getInputFlag() == host::EditBox::InputFlag::Password)
            shown = std::string(host::utf8::decode(shown).size(), '*');
        float size = empty ? eb->getPlaceholderFontSize() : eb->getFontSize();
        host::TextStyle st{eb->getFontName(), size, 0};
        host::TextLayout l = host::textMetrics().layout(shown, st, 0);
        SDL_Color color = toColor(empty ? eb->getPlaceholderFontColor() : eb->getFontColor());
        // A margin of 4 units is kept at both ends; the line starts at the left and is centred
        // from top to bottom. The colours are used as they stand, while the text field below tints
        // its own with the node's colour.
        drawLines(l.lines, l.lineWidths, l.lineHeight, st.fontName, size, Rect(4, 0, cs.width - 8, cs.height), 0, 1,
                  color, c);
    } else if (auto* tf = nodeRendererAs<host::TextField>(node, kind == Kind::TextField)) {
        host::TextStyle st{tf->getFontName(), tf->getFontSize(), 0};
        host::TextLayout l = host::textMetrics().layout(tf->getDisplayedString(), st, 0);
        SDL_Color color = toColor(tf->isShowingPlaceHolder() ? tf->getPlaceHolderColor() : tf->getTextColor());
        drawLines(l.lines, l.lineWidths, l.lineHeight, st.fontName, st.fontSize, box, 0, 0, tinted(color, col), c);
    } else if (auto* bm = nodeRendererAs<host::TextBMFont>(node, kind == Kind::TextBMFont)) {
        // Bitmap-font files are not read: the text is drawn with the default font at the nominal size.
        host::TextStyle st{"", host::TextBMFont::kNominalSize, bm->getLetterSpacing()};
        host::TextLayout l = host::textMetrics().layout(bm->getString(), st, 0);
        drawLines(l.lines, l.lineWidths, l.lineHeight, "", st.fontSize, box, 0, 0, tinted({255, 255, 255, 255}, col), c,
                  0, {}, nullptr, {}, st.letterSpacing);
    } else if (auto* ta = nodeRendererAs<host::TextAtlas>(node, kind == Kind::TextAtlas)) {
        drawAtlas(*ta, c, tint);
    } else if (auto* lay = nodeRendererAs<host::Layout>(node, kind == Kind::Layout)) {
        using BG = host::Layout::BackGroundColorType;
        // The background has an opacity of its own on top of the node's: 51 of 255 in a node at
        // 0.5 gives 0.1. The picture drawn over it below is not affected by it.
        float a = c.opacity * lay->getBackGroundColorOpacity() / 255.0f;
        if (lay->getBackGroundColorType() == BG::Solid) {
            host::Color3B k = lay->getBackGroundColor();
            fillRect(box, c, {k.r, k.g, k.b, 255}, {k.r, k.g, k.b, 255}, a);
        } else if (lay->getBackGroundColorType() == BG::Gradient) {
            host::Color3B s0 = lay->getBackGroundStartColor(), s1 = lay->getBackGroundEndColor();
            // The start colour goes to the top edge of the box and the end colour to the bottom
            // one.
            fillRect(box, c, {s0.r, s0.g, s0.b, 255}, {s1.r, s1.g, s1.b, 255}, a);
        }
        if (!lay->getBackGroundImage().empty()) {
            if (lay->isBackGroundImageScale9Enabled())
                drawNineSlice(lay->getBackGroundImage(), lay->getBackGroundImageType(),
                              lay->getBackGroundImageCapInsets(), box, c, tint);
            else
                drawPicture(lay->getBackGroundImage(), lay->getBackGroundImageType(), box, c, tint);
        }
    } else if (auto* pt = nodeRendererAs<host::ProgressTimer>(node, kind == Kind::ProgressTimer)) {
        drawProgress(*pt, c);
    } else if (auto* dn = nodeRendererAs<host::DrawNode>(node, kind == Kind::DrawNode)) {
        drawPrimitives(*dn, c);
    }
}

void NodeRenderer::drawSpritePicture(const host::Sprite& s, const Context& c, Size size) {
    if (s.getPictureName().empty())
        return;
    host::Color3B col = s.getColor();
    Tint tint{col.r / 255.0f, col.g / 255.0f, col.b / 255.0f, c.opacity};
    Picture p = m_textures.get(s.getPictureName(), s.getPictureType(), m_frame, c.grey);
    Context at = unsizedPicture(p, s, c, size);
    // The blend mode belongs to the texture and not to the draw, so it has to go back to normal
    // blending afterwards; else whatever uses the same texture next would be added to the output
    // too.
    if (p && s.isBlendAdditive())
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_ADD);
    drawPicture(p, s.getPictureName(), Rect(0, 0, size.width, size.height), at, tint, s.isFlippedX(), s.isFlippedY());
    if (p && s.isBlendAdditive())
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
}

void NodeRenderer::drawAtlas(const host::TextAtlas& a, const Context& c, Tint tint) {
    const auto& glyphs = a.getGlyphs();
    if (glyphs.empty())
        return;
    Picture p = m_textures.get(a.getPictureName(), a.getPictureType(), m_frame, c.grey);
    if (!p) {
        Size run = a.getVirtualRendererSize();
        placeholder(Rect(0, 0, run.width, run.height), c, a.getPictureName());
        return;
    }
    int iw = 1, ih = 1;
    SDL_QueryTexture(p.texture, nullptr, nullptr, &iw, &ih);
    auto pw = static_cast<float>(p.source.w), ph = static_cast<float>(p.source.h);
    for (const auto& g : glyphs) {
        // Only the cell's part of the picture; a cell past the picture's end draws nothing.
        float x0 = std::max(g.source.minX(), 0.0f), y0 = std::max(g.source.minY(), 0.0f);
        // What is left of a cell that is cut stays in its place. A cell 10 high starting at row 10
        // of a picture 16 high keeps rows 10 to 16 and is drawn from y 4 to y 10 of its box, at
        // the top.
        float x1 = std::min(g.source.maxX(), pw), y1 = std::min(g.source.maxY(), ph);
        if (!(x1 > x0) || !(y1 > y0))
            continue;
        // One local unit per picture pixel; the cell's top row is at the top of its box.
        Rect dst(g.x + (x0 - g.source.minX()), g.source.size.height - (y1 - g.source.minY()), x1 - x0, y1 - y0);
        SDL_FRect uv{(static_cast<float>(p.source.x) + x0) / static_cast<float>(iw),
                     (static_cast<float>(p.source.y) + y0) / static_cast<float>(ih), (x1 - x0) / static_cast<float>(iw),
                     (y1 - y0) / static_cast<float>(ih)};
        quad(p.texture, dst, uv, c, tint);
    }
}

NodeRenderer::Context NodeRenderer::unsizedPicture(const Picture& p, const host::Node& node, const Context& c,
                                                   Size& size) {
    // One side of zero or less is enough to count as unsized. When the picture is missing the size
    // stays as it was, and drawPicture then draws nothing for an empty rectangle, not even a
    // placeholder.
    if (!p || (size.width > 0 && size.height > 0))
        return c;
    // A file the size caches never saw leaves the node 0 x 0: draw the picture at its own size,
    // placed by the anchor as if the node had that size.
    size = Size(static_cast<float>(p.source.w), static_cast<float>(p.source.h));
    // A picture 100 by 40 with its anchor in the middle is moved by -50 and -20, so the anchor
    // point falls on the node's origin.
    Vec2 a = node.getAnchorPoint();
    Context at = c;
    at.toPixels = c.toPixels * translate(-a.x * size.width, -a.y * size.height);
    return at;
}

void NodeRenderer::drawText(const host::Text& t, const Context& c) {
    // The lines come from the layout the node already holds, so the text is not measured again
    // here. An enabled outline is at least 1 unit wide, and a null shadow offset tells drawLines
    // to draw no shadow.
    const host::TextLayout& l = t.getLayout();
    Size cs = t.getContentSize();
    SDL_Color color = tinted(toColor(t.getTextColor()), t.getColor());
    const host::TextOutline& o = t.getOutline();
    const host::TextShadow& sh = t.getShadow();
    drawLines(l.lines, l.lineWidths, l.lineHeight, t.getFontName(), t.getFontSize(), Rect(0, 0, cs.width, cs.height),
              static_cast<int>(t.getTextHorizontalAlignment()), static_cast<int>(t.getTextVerticalAlignment()), color,
              c, o.enabled ? std::max(o.size, 1) : 0, toColor(o.color), sh.enabled ? &sh.offset : nullptr,
              toColor(sh.color), t.getLetterSpacing());
}

void NodeRenderer::drawLines(const std::vector<std::string>& lines, const std::vector<float>& widths, float lineHeight,
                             const std::string& fontName, float fontSize, Rect box, int hAlign, int vAlign,
                             SDL_Color color, const Context& c, int outline, SDL_Color outlineColor, const Size* shadow,
                             SDL_Color shadowColor, float letterSpacing) {
    if (lines.empty() || !std::isfinite(fontSize) || fontSize <= 0 || c.pixelScale <= 0)
        return;
    // Drawn at the output's pixel size so text stays sharp under any scale.
    int pixels = std::clamp(static_cast<int>(std::lround(fontSize * c.pixelScale)), 1, FontLibrary::kMaxPixels);
    TTF_Font* font = m_fonts->font(fontName, pixels);
    if (!font)
        return;
    // Turns sizes of the text textures back into local units. Size 20 at a pixel scale of 1.5
    // opens the font at 30 pixels, so the factor is 1.5 and a texture 60 wide covers 40 units.
    // Where the limit on font pixels holds the size down, the factor drops with it and the texture
    // is stretched to the right size.
    float fs = pixels / fontSize; // texture pixels per local unit
    // The outline is part of the font that is opened, so it needs whole pixels: 2 units at a
    // factor of 1.5 are 3. It never goes below one pixel, so that it does not vanish on small
    // text.
    int outlinePx = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * fs))) : 0;
    TTF_Font* outlineFont = outlinePx > 0 ? m_fonts->font(fontName, pixels, outlinePx) : nullptr;
    float total = lineHeight * static_cast<float>(lines.size());
    // The top of the first line, with y running up. For a box 100 high and two lines of 20, the
    // text starts at 100 when aligned to the top, at 70 when centred and at 40 when aligned to the
    // bottom.
    float top = box.maxY();
    if (vAlign == 1)
        top = box.maxY() - (box.size.height - total) / 2;
    else if (vAlign == 2)
        top = box.minY() + total;

    // Draws one texture with its upper edge at lineTop. An outlined texture has a border around
    // the letters; grow, that border in local units, moves it left and up so that the outline lies
    // evenly round the plain letters drawn over it.
    auto run = [&](TTF_Font* f, const std::string& text, float x, float lineTop, SDL_Color k, float grow) {
        TextCache::Line ln = m_texts.line(f, text, m_frame);
        if (!ln.texture)
            return;
        float w = ln.width / fs, h = ln.height / fs;
        Tint tint{k.r / 255.0f, k.g / 255.0f, k.b / 255.0f, k.a / 255.0f * c.opacity};
        quad(ln.texture, Rect(x - grow, lineTop + grow - h, w, h), SDL_FRect{0, 0, 1, 1}, c, tint, false, &ln.ink);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        if (text.empty())
            continue;
        // Widths are matched to lines by index, and a line without one counts as 0 wide, which
        // matters only to centred and right-aligned text.
        float lw = i < widths.size() ? widths[i] : 0;
        float x = box.minX();
        if (hAlign == 1)
            x = box.minX() + (box.size.width - lw) / 2;
        else if (hAlign == 2)
            x = box.maxX() - lw;
        float lineTop = top - lineHeight * static_cast<float>(i);
        // The order counts: shadow first, then the outline, then the letters, each covering the
        // one before.
        auto piece = [&](const std::string& part, float px) {
            if (shadow)
                run(font, part, px + shadow->width, lineTop + shadow->height, shadowColor, 0);
            if (outlineFont)
                run(outlineFont, part, px, lineTop, outlineColor, outlinePx / fs);
            run(font, part, px, lineTop, color, 0);
        };
        // Letter spacing draws character by character; else the whole line at once.
        if (letterSpacing != 0) {
            float px = x;
            for (char32_t cp : host::utf8::decode(text)) {
                piece(host::utf8::encode(std::u32string(1, cp)), px);
                // The font's advance is in texture pixels and the spacing in local units, so only
                // the first is divided: an advance of 30 at a factor of 1.5 with a spacing of 2
                // moves the next letter by 22.
                px += m_fonts->advance(font, cp) / fs + letterSpacing;
            }
        } else {
            piece(text, x);
        }
        ++m_stats.textLines;
    }
}

void NodeRenderer::drawProgress(const host::ProgressTimer& pt, const Context& c) {
    const host::SpritePtr& sp = pt.getSprite();
    if (!sp || sp->isReleased() || sp->getPictureName().empty())
        return;
    float f = std::clamp(pt.getPercentage() / 100.0f, 0.0f, 1.0f);
    if (f <= 0)
        return;
    Size size = sp->getContentSize();
    Picture p = m_textures.get(sp->getPictureName(), sp->getPictureType(), m_frame);
    // A sprite without a size borrows the timer's own, and failing that the picture's. With no
    // picture either, nothing is drawn at all, as there is no rectangle to outline.
    if (p && (size.width <= 0 || size.height <= 0))
        size = pt.getContentSize().width > 0 && pt.getContentSize().height > 0
                   ? pt.getContentSize()
                   : Size(static_cast<float>(p.source.w), static_cast<float>(p.source.h));
    if (size.width <= 0 || size.height <= 0)
        return;
    host::Color3B col = sp->getColor();
    // The colour is the sprite's and the opacity is both multiplied together; the timer's own
    // colour plays no part.
    Tint tint{col.r / 255.0f, col.g / 255.0f, col.b / 255.0f, c.opacity * sp->getOpacity() / 255.0f};
    int iw = 1, ih = 1;
    if (p)
        SDL_QueryTexture(p.texture, nullptr, nullptr, &iw, &ih);
    // A point of the unit square (y up) to local units and texture coordinates.
    auto vertex = [&](Vec2 q) {
        // Shapes are worked out in a square from 0 to 1 and stretched to the size only here.
        // Texture rows run down while y runs up, hence 1 - q.y for the texture coordinate.
        Vec2 local(q.x * size.width, q.y * size.height);
        Vec2 px = c.toPixels.apply(local);
        SDL_Vertex v;
        v.position = {px.x, px.y};
        v.color = {byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
        if (p)
            v.tex_coord = {(p.source.x + q.x * p.source.w) / iw, (p.source.y + (1 - q.y) * p.source.h) / ih};
        else
            v.tex_coord = {0, 0};
        return v;
    };
    std::vector<Vec2> poly;
    Vec2 mid = pt.getMidpoint();
    if (pt.getType() == host::ProgressTimer::Type::Bar) {
        Vec2 r = pt.getBarChangeRate();
        // A change rate of 1 ties that side to the percentage and a rate of 0 keeps it full. At 25
        // percent with rates (1, 0) the part is 0.25 wide and full height; with the midpoint at x
        // 0.5 it spans 0.375 to 0.625, with the midpoint at 0 it grows from the left.
        Vec2 grow(1 - r.x + r.x * f, 1 - r.y + r.y * f);
        Vec2 lo(mid.x * (1 - grow.x), mid.y * (1 - grow.y));
        Vec2 hi(lo.x + grow.x, lo.y + grow.y);
        poly = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    } else {
        // A clockwise sweep from twelve o'clock around the midpoint (anticlockwise reversed),
        // through the square's corners so its edge stays straight.
        mid = Vec2(std::clamp(mid.x, 0.0f, 1.0f), std::clamp(mid.y, 0.0f, 1.0f));
        float sweep = 2 * std::numbers::pi_v<float> * f;
        float dir = pt.isReverseDirection() ? -1.0f : 1.0f;
        auto edge = [&](float a) {
            // Goes from the midpoint in direction a, where 0 is straight up, and stops at the
            // nearest side of the square. Sides that the direction runs along are left out, as
            // dividing by almost zero would give a useless distance. From the centre, a quarter
            // turn gives direction (1, 0) and a distance of 0.5, so the point (1, 0.5).
            Vec2 d(dir * std::sin(a), std::cos(a));
            float t = 1e9f;
            if (d.x > 1e-6f)
                t = std::min(t, (1 - mid.x) / d.x);
            if (d.x < -1e-6f)
                t = std::min(t, -mid.x / d.x);
            if (d.y > 1e-6f)
                t = std::min(t, (1 - mid.y) / d.y);
            if (d.y < -1e-6f)
                t = std::min(t, -mid.y / d.y);
            return Vec2(mid.x + d.x * t, mid.y + d.y * t);
        };
        std::vector<float> angles{0, sweep};
        for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
            // The corner's angle in the same measure as the sweep, moved from atan2's range to 0
            // up to a full turn. At 50 percent from the centre, the two right-hand corners at an
            // eighth and three eighths of a turn fall inside the sweep and are kept, the left-hand
            // ones are not.
            float a = std::atan2(dir * (corner.x - mid.x), corner.y - mid.y);
            if (a < 0)
                a += 2 * std::numbers::pi_v<float>;
            if (a < sweep)
                angles.push_back(a);
        }
        // The corners were added after both ends of the sweep, and the outline must follow the
        // angle or its triangles would overlap.
        std::sort(angles.begin(), angles.end());
        poly.push_back(mid);
        for (float a : angles)
            poly.push_back(edge(a));
    }
    if (!p) {
        // The revealed part's outline only.
        float t = c.pixelScale > 0 ? 1 / c.pixelScale : 1;
        SDL_Color e = kPlaceholderEdge;
        e.a = byte(tint.a);
        for (size_t k = 0; k < poly.size(); ++k) {
            Vec2 a = poly[k], b = poly[(k + 1) % poly.size()];
            segment({a.x * size.width, a.y * size.height}, {b.x * size.width, b.y * size.height}, t / 2, c, e);
        }
        ++m_stats.placeholders;
        return;
    }
    m_verts.clear();
    m_indices.clear();
    for (Vec2 q : poly)
        m_verts.push_back(vertex(q));
    // A fan from the first vertex: n points make n - 2 triangles. For a sweep that vertex is the
    // midpoint, from which the whole shape can be seen, so the fan is right even past half a turn,
    // when the shape is no longer convex.
    for (size_t k = 1; k + 1 < m_verts.size(); ++k) {
        m_indices.push_back(0);
        m_indices.push_back(static_cast<int>(k));
        m_indices.push_back(static_cast<int>(k + 1));
    }
    SDL_RenderGeometry(m_renderer, p.texture, m_verts.data(), static_cast<int>(m_verts.size()), m_indices.data(),
                       static_cast<int>(m_indices.size()));
}

void NodeRenderer::drawPrimitives(const host::DrawNode& dn, const Context& c) {
    auto color = [&](const host::Color4F& k) {
        return SDL_Color{byte(k.r), byte(k.g), byte(k.b), byte(k.a * c.opacity)};
    };
    for (const auto& p : dn.getPrimitives()) {
        using K = host::DrawNode::Primitive::Kind;
        switch (p.kind) {
        case K::Polygon:
            if (p.fill.a > 0)
                polygon(p.points, c, color(p.fill));
            // The border is a separate segment for each side, and the modulo joins the last point
            // to the first. It is drawn over the fill, half its width on either side of the edge.
            if (p.width > 0 && p.border.a > 0)
                for (size_t i = 0; i < p.points.size(); ++i)
                    segment(p.points[i], p.points[(i + 1) % p.points.size()], p.width / 2, c, color(p.border));
            break;
        case K::Line:
            if (p.points.size() >= 2)
                segment(p.points[0], p.points[1], std::max(p.width, 1.0f) / 2, c, color(p.fill));
            break;
        case K::Segment:
            if (p.points.size() >= 2)
                segment(p.points[0], p.points[1], p.width, c, color(p.fill));
            break;
        case K::Dot:
            if (!p.points.empty()) {
                std::vector<Vec2> ring;
                // A dot is a polygon of 16 sides whose radius is the width.
                for (int k = 0; k < 16; ++k) {
                    float a = 2 * std::numbers::pi_v<float> * k / 16;
                    ring.push_back({p.points[0].x + p.width * std::cos(a), p.points[0].y + p.width * std::sin(a)});
                }
                polygon(ring, c, color(p.fill));
            }
            break;
        }
    }
}

// --- drawing helpers

Picture NodeRenderer::pictureFor(const std::string& name, host::TextureResType type, Rect dst, const Context& c,
                                 int& iw, int& ih) {
    // An empty target returns before the picture is asked for. On success iw and ih get the size
    // of the whole texture, which the picture's source rectangle may fill only in part; on failure
    // they are left alone and the placeholder is already drawn.
    if (dst.size.width <= 0 || dst.size.height <= 0)
        return {};
    Picture p = m_textures.get(name, type, m_frame, c.grey);
    if (!p) {
        placeholder(dst, c, name);
        return {};
    }
    SDL_QueryTexture(p.texture, nullptr, nullptr, &iw, &ih);
    return p;
}

void NodeRenderer::drawPicture(const std::string& name, host::TextureResType type, Rect dst, const Context& c,
                               Tint tint, bool flipX, bool flipY) {
    if (dst.size.width <= 0 || dst.size.height <= 0)
        return;
    drawPicture(m_textures.get(name, type, m_frame, c.grey), name, dst, c, tint, flipX, flipY);
}

void NodeRenderer::drawPicture(const Picture& p, const std::string& name, Rect dst, const Context& c, Tint tint,
                               bool flipX, bool flipY) {
    if (dst.size.width <= 0 || dst.size.height <= 0)
        return;
    if (!p) {
        placeholder(dst, c, name);
        return;
    }
    int iw = 1, ih = 1;
    SDL_QueryTexture(p.texture, nullptr, nullptr, &iw, &ih);
    // Fractions of the whole texture: a picture 32 wide at column 64 of a texture 256 wide starts
    // at 0.25 and spans 0.125.
    SDL_FRect uv{static_cast<float>(p.source.x) / iw, static_cast<float>(p.source.y) / ih,
                 static_cast<float>(p.source.w) / iw, static_cast<float>(p.source.h) / ih};
    // A mirrored picture starts at its far edge with a negative span, here 0.375 and -0.125 for
    // the same picture. planQuad reads the sign as a flip, and the triangles in quad follow it by
    // themselves.
    if (flipX) {
        uv.x += uv.w;
        uv.w = -uv.w;
    }
    if (flipY) {
        uv.y += uv.h;
        uv.h = -uv.h;
    }
    quad(p.texture, dst, uv, c, tint, p.opaque);
}

void NodeRenderer::drawNineSlice(const std::string& name, host::TextureResType type, Rect insets, Rect dst,
                                 const Context& c, Tint tint) {
    int iw = 1, ih = 1;
    Picture p = pictureFor(name, type, dst, c, iw, ih);
    if (!p)
        return;
    float pw = static_cast<float>(p.source.w), ph = static_cast<float>(p.source.h);
    Rect in = effectiveInsets(insets, pw, ph);
    // Source columns and rows in picture pixels (rows from the top), destination ones in local units
    // (rows from the bottom); fixed borders shrink together when the widget is smaller than them.
    float sx[4] = {0, in.minX(), in.maxX(), pw};
    float sy[4] = {0, in.minY(), in.maxY(), ph};
    float left = in.minX(), right = pw - in.maxX(), topB = in.minY(), bottom = ph - in.maxY();
    // Borders of 30 and 30 on a panel 40 wide are both scaled by 40 / 60 to 20, so they meet in
    // the middle and nothing is left for the centre column. Sides and rows are scaled apart from
    // each other.
    float kx = left + right > dst.size.width ? dst.size.width / (left + right) : 1;
    float ky = topB + bottom > dst.size.height ? dst.size.height / (topB + bottom) : 1;
    float dx[4] = {dst.minX(), dst.minX() + left * kx, dst.maxX() - right * kx, dst.maxX()};
    float dy[4] = {dst.maxY(), dst.maxY() - topB * ky, dst.minY() + bottom * ky, dst.minY()};
    Rect pieces[9];
    SDL_FRect uvs[9];
    int n = 0;
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            float w = dx[col + 1] - dx[col], h = dy[r] - dy[r + 1];
            float sw = sx[col + 1] - sx[col], shh = sy[r + 1] - sy[r];
            // Columns or rows without any width are passed over, on the panel and in the picture
            // alike, so n may end below 9.
            if (w <= 0 || h <= 0 || sw <= 0 || shh <= 0)
                continue;
            uvs[n] = SDL_FRect{(p.source.x + sx[col]) / iw, (p.source.y + sy[r]) / ih, sw / iw, shh / ih};
            pieces[n++] = Rect(dx[col], dy[r + 1], w, h);
        }
    SDL_Color k{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    if (k.a == 0)
        return;
    // True means the panel is dealt with. Otherwise nothing of it has been painted yet, and the
    // loop below draws the pieces one by one.
    if (m_fast && m_software && cachedNineSlice(p.texture, iw, ih, pieces, uvs, n, c, k))
        return;
    for (int i = 0; i < n; ++i)
        quad(p.texture, pieces[i], uvs[i], c, tint, p.opaque);
}

// Decides how quad and cachedNineSlice put a rectangle on the output and fills in the copy. Both
// have to go through here, so that a composed panel lands on the same pixels as its separate
// pieces.
NodeRenderer::QuadPath NodeRenderer::planQuad(int iw, int ih, Rect dst, SDL_FRect uv, const Affine& m, Copy& out) {
    // Upright (the usual case), the lengths, angle and its sine and cosine below are exact without
    // the calls: hypot(a, 0) = |a|, atan2(+-0, a > 0) = +-0, sin(+-0) = +-0, cos(+-0) = 1.
    bool upright = m.b == 0 && m.c == 0 && m.a > 0;
    float exLen = upright ? m.a : std::hypot(m.a, m.b), eyLen = upright ? std::fabs(m.d) : std::hypot(m.c, m.d);
    // A copy can turn and stretch but not skew, so the two axes must be at right angles, within a
    // tolerance that goes with their lengths. Written as a negation, the test also sends a
    // transform with a NaN to the triangles.
    if (!(exLen > 0 && eyLen > 0 && std::fabs(m.a * m.c + m.b * m.d) < 1e-4f * exLen * eyLen))
        return QuadPath::Triangles;
    // No skew: a (rotated) copy, far cheaper than triangles on the software renderer.
    float u0 = std::min(uv.x, uv.x + uv.w), v0 = std::min(uv.y, uv.y + uv.h);
    // Back from fractions to whole texture pixels. The smaller end and the absolute span give the
    // same source rectangle for a mirrored picture; the mirroring is told by the flip flags.
    SDL_Rect src{static_cast<int>(std::lround(u0 * iw)), static_cast<int>(std::lround(v0 * ih)),
                 static_cast<int>(std::lround(std::fabs(uv.w) * iw)),
                 static_cast<int>(std::lround(std::fabs(uv.h) * ih))};
    float w = exLen * dst.size.width, h = eyLen * dst.size.height;
    if (src.w <= 0 || src.h <= 0 || !(w > 0) || !(h > 0))
        return QuadPath::Nothing;
    Vec2 centre = m.apply({dst.minX() + dst.size.width / 2, dst.minY() + dst.size.height / 2});
    // The picture's x axis runs along local x; its rows run down along local -y.
    float angle = upright ? m.b : std::atan2(m.b, m.a);
    float downX = -(upright ? angle : std::sin(angle)), downY = upright ? 1.0f : std::cos(angle);
    // Compares where the picture's rows would run after the turn alone with where the transform
    // sends them, down along local -y. If the two are opposed, the transform mirrors the picture.
    // A negative span in uv mirrors it once more, and two mirrorings cancel out.
    bool flipV = (downX * -m.c + downY * -m.d < 0) != (uv.h < 0);
    bool flipH = uv.w < 0;
    out.flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    out.src = src;
    // Placed about its centre, because quad passes no pivot and SDL then turns the copy about the
    // middle of this rectangle.
    out.dst = SDL_FRect{centre.x - w / 2, centre.y - h / 2, w, h};
    out.angle = angle * 180 / std::numbers::pi_v<float>;
    if (angle == 0) {
        // SDL truncates the corner and the size each to whole pixels, so two pictures that meet at a
        // fractional edge leave a column or row between them unpainted. Both edges go to the pixel
        // grid instead: a shared edge lands on the same pixel for both. Each picture computes the
        // edge on its own, a rounding step apart, so an edge just short of a pixel counts as on it.
        constexpr float kOnGrid = 1.0f / 256;
        auto grid = [](float v) { return std::floor(v + kOnGrid); };
        // Two pieces that meet at 10.5 both take 10 as their edge. An edge at 10.999 counts as 11,
        // since adding 1 / 256 carries it over. A piece between 10.2 and 10.8 has both edges on 10
        // and so covers no pixel at all.
        float x0 = grid(out.dst.x), y0 = grid(out.dst.y), x1 = grid(out.dst.x + w), y1 = grid(out.dst.y + h);
        if (!(x1 > x0) || !(y1 > y0))
            return QuadPath::Nothing;
        out.dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    }
    return QuadPath::Copy;
}

void NodeRenderer::copyTinted(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color k, bool opaque) {
    // The colour and alpha set here stay on the texture after the copy, so the next copy from it
    // has to set its own.
    SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(tex, k.a);
    // Fully opaque and untinted, a blended copy overwrites every pixel it covers, exactly as a plain
    // copy does, which SDL does row by row instead of pixel by pixel.
    SDL_BlendMode was = SDL_BLENDMODE_BLEND;
    // The bits joined by & give 255 only when all four are 255. A texture set to another blend
    // mode, such as an additive sprite's, keeps that mode.
    bool plain = opaque && (k.r & k.g & k.b & k.a) == 255 && SDL_GetTextureBlendMode(tex, &was) == 0 &&
                 was == SDL_BLENDMODE_BLEND;
    if (plain)
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(m_renderer, tex, src, &dst);
    if (plain)
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

void NodeRenderer::quad(SDL_Texture* tex, Rect dst, SDL_FRect uv, const Context& c, Tint tint, bool opaque,
                        const SDL_Rect* ink) {
    SDL_Color k{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    if (k.a == 0)
        return;
    const Affine& m = c.toPixels;
    int iw = 0, ih = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &iw, &ih);
    Copy cp;
    QuadPath path = planQuad(iw, ih, dst, uv, m, cp);
    if (path == QuadPath::Nothing)
        return;
    if (path == QuadPath::Copy) {
        if (m_fast) {
            // The turned rectangle's bounds.
            float hx = cp.dst.w / 2, hy = cp.dst.h / 2;
            // Half the width and height of the upright box around the turned one: 100 by 20 turned
            // a quarter gives 10 and 50. The box keeps the same centre, as the copy turns about
            // it.
            if (cp.angle != 0) {
                float rad = static_cast<float>(cp.angle) * std::numbers::pi_v<float> / 180;
                float ca = std::fabs(std::cos(rad)), sa = std::fabs(std::sin(rad));
                hx = (ca * cp.dst.w + sa * cp.dst.h) / 2, hy = (sa * cp.dst.w + ca * cp.dst.h) / 2;
            }
            float cx = cp.dst.x + cp.dst.w / 2, cy = cp.dst.y + cp.dst.h / 2;
            if (offView(cx - hx, cy - hy, cx + hx, cy + hy)) {
                ++m_stats.culled;
                return;
            }
        }
        // SDL copies an unturned, unflipped picture to the destination truncated to whole pixels.
        constexpr float kFar = 1 << 20;
        // An unturned rectangle already has whole-pixel edges from planQuad, so the casts lose
        // nothing; the upper limits keep them within the range of an int. Anything else goes to
        // the general call further down.
        if (m_fast && m_software && cp.angle == 0 && cp.flip == 0 && cp.dst.x >= 0 && cp.dst.y >= 0 &&
            cp.dst.x < kFar && cp.dst.y < kFar && cp.dst.w < kFar && cp.dst.h < kFar) {
            SDL_Rect at{static_cast<int>(cp.dst.x), static_cast<int>(cp.dst.y), static_cast<int>(cp.dst.w),
                        static_cast<int>(cp.dst.h)};
            // The ink rectangle counts in texture pixels, so it fits only when the whole texture
            // is drawn at one pixel to a pixel; a line drawn at another size is copied whole. A
            // line without ink has nothing to paint and is finished here.
            if (ink && cp.src.x == 0 && cp.src.y == 0 && cp.src.w == iw && cp.src.h == ih && at.w == iw && at.h == ih) {
                // At its own size, the see-through margin around a line's letters changes nothing.
                if (ink->w > 0 && ink->h > 0)
                    copyTinted(tex, ink, SDL_Rect{at.x + ink->x, at.y + ink->y, ink->w, ink->h}, k, false);
                return;
            }
            if (opaque) {
                copyTinted(tex, &cp.src, at, k, true);
                return;
            }
        }
        SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex, k.a);
        SDL_RenderCopyExF(m_renderer, tex, &cp.src, &cp.dst, cp.angle, nullptr, static_cast<SDL_RendererFlip>(cp.flip));
        return;
    }
    // What is left is skewed, and is drawn as two triangles that share the diagonal from the first
    // corner to the third.
    Vec2 corners[4] = {
        {dst.minX(), dst.minY()}, {dst.maxX(), dst.minY()}, {dst.maxX(), dst.maxY()}, {dst.minX(), dst.maxY()}};
    // Texture rows run down, local y up: the bottom edge takes the texture's lower row.
    SDL_FPoint tc[4] = {{uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}, {uv.x + uv.w, uv.y}, {uv.x, uv.y}};
    SDL_Vertex v[4];
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vec2 px = m.apply(corners[i]);
        v[i].position = {px.x, px.y};
        v[i].color = k;
        v[i].tex_coord = tc[i];
        x0 = std::min(x0, px.x), x1 = std::max(x1, px.x), y0 = std::min(y0, px.y), y1 = std::max(y1, px.y);
    }
    if (m_fast && offView(x0, y0, x1, y1)) {
        ++m_stats.culled;
        return;
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, tex, v, 4, idx, 6);
}

namespace {
// Appends the raw bytes of a value. It suits types without padding, such as the integers, colours
// and rectangles used here; stray bytes between fields would make equal values give different
// keys.
template <class T> void nodeRendererKey(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}
// True if the rectangle holds a pixel that is neither fully clear nor fully solid. The pitch is in
// pixels, not bytes, and alpha is the top byte, as in ARGB8888; the rectangle must lie within the
// buffer.
bool nodeRendererHalfSeen(const Uint32* px, int pitch, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            Uint32 a = px[static_cast<size_t>(y) * pitch + x] >> 24;
            if (a != 0 && a != 255)
                return true;
        }
    return false;
}
} // namespace

// Draws a panel as one copy of a texture composed from its pieces. False means that nothing was
// painted and the caller must draw the pieces; true also covers a panel with no pixel to show.
bool NodeRenderer::cachedNineSlice(SDL_Texture* tex, int iw, int ih, const Rect (&dst)[9], const SDL_FRect (&uv)[9],
                                   int count, const Context& c, SDL_Color k) {
    const Affine& m = c.toPixels;
    // Upright and unflipped, every piece is a plain SDL copy; others are drawn as they come.
    if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d < 0))
        return false;
    SDL_Rect src[9], out[9];
    int n = 0;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    SDL_Rect texRect{0, 0, iw, ih};
    for (int i = 0; i < count; ++i) {
        Copy cp;
        QuadPath path = planQuad(iw, ih, dst[i], uv[i], m, cp);
        if (path == QuadPath::Nothing)
            continue;
        // One piece that is turned, flipped or skewed sends the whole panel back to the caller, as
        // the composed texture holds plain copies only.
        if (path != QuadPath::Copy || cp.angle != 0 || cp.flip != 0)
            return false;
        constexpr float kFar = 1 << 20;
        if (!(cp.dst.x >= 0 && cp.dst.y >= 0 && cp.dst.x + cp.dst.w < kFar && cp.dst.y + cp.dst.h < kFar))
            return false;
        // As SDL's software renderer takes a copy: the source cut to the texture, the destination's
        // position and size truncated to whole pixels.
        SDL_Rect s;
        if (!SDL_IntersectRect(&cp.src, &texRect, &s))
            continue;
        SDL_Rect d{static_cast<int>(cp.dst.x), static_cast<int>(cp.dst.y), static_cast<int>(cp.dst.w),
                   static_cast<int>(cp.dst.h)};
        if (d.w <= 0 || d.h <= 0)
            continue;
        src[n] = s;
        out[n++] = d;
        x0 = std::min(x0, d.x), y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x + d.w), y1 = std::max(y1, d.y + d.h);
    }
    // No piece covers a pixel, so drawing them one by one would show nothing either.
    if (n == 0)
        return true;
    // Pieces drawn one by one blend twice where they overlap; a composed texture would not.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (SDL_HasIntersection(&out[i], &out[j]))
                return false;
    SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    // Cut by the clip, SDL would scale a piece from a cut source: drawn as they come then.
    if (!wholeInView(box) || static_cast<size_t>(box.w) * static_cast<size_t>(box.h) > kCachePixels / 16)
        return false;
    m_key.clear();
    // The letter keeps panels apart from the fills of cachedFill, which share the cache. The
    // texture is known by its address, so an entry is right only as long as that texture lives on
    // with the same pixels. Tint and place on the output are left out, as both are applied when
    // copying.
    m_key.push_back('N');
    nodeRendererKey(m_key, reinterpret_cast<std::uintptr_t>(tex));
    for (int i = 0; i < n; ++i) {
        // Measured from the panel's own corner from here on, so the same panel at another place
        // finds the same entry and compose can draw at 0, 0.
        out[i].x -= x0, out[i].y -= y0;
        nodeRendererKey(m_key, src[i]);
        nodeRendererKey(m_key, out[i]);
    }
    const DrawCache::Entry* e = m_cache.find(m_key);
    if (!e) {
        DrawCache::Entry made;
        // A panel is composed only once seenBefore answers yes for its key. Until then, or when
        // composing fails, it is drawn in pieces.
        if (!m_cache.seenBefore(m_key) || !composeNineSlice(tex, src, out, n, box.w, box.h, made))
            return false;
        e = m_cache.insert(m_key, made);
    }
    copyTinted(e->texture, nullptr, box, k, e->opaque);
    // Composing clears a piece from one of the two textures, so no pixel is painted by both and
    // their order does not matter. The second is twice as wide as the box and is copied at half
    // its width.
    if (e->stretched) {
        SDL_SetTextureColorMod(e->stretched, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(e->stretched, k.a);
        SDL_Rect all{0, 0, 2 * box.w, box.h};
        SDL_RenderCopy(m_renderer, e->stretched, &all, &box);
    }
    ++m_stats.fromCache;
    return true;
}

// Draws the pieces into a new target texture, and into a second one if blending needs it. On
// success the textures pass to the caller through out; on failure they are destroyed and out's
// textures stay unset. Either way the output is the render target again.
bool NodeRenderer::composeNineSlice(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect* dst, int count, int w, int h,
                                    DrawCache::Entry& out) {
    Uint32 format = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0)
        return false;
    SDL_Texture* whole = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!whole)
        return false;
    SDL_Texture* stretched = nullptr;
    // The target goes back first, as one of the textures about to be destroyed may be the current
    // one.
    auto fail = [&] {
        restoreTarget();
        SDL_DestroyTexture(whole);
        if (stretched)
            SDL_DestroyTexture(stretched);
        return false;
    };
    auto scaled = [&](int i) { return src[i].w != dst[i].w || src[i].h != dst[i].h; };
    if (SDL_SetRenderTarget(m_renderer, whole) != 0)
        return fail();
    // The pieces' own pixels, untinted and unblended, on a see-through ground.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // This mode and colour stay set to the end: the rectangles filled further down erase to
    // see-through because of them.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    SDL_BlendMode was = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &was);
    // The source texture is shared with other drawing, so its blend mode is noted and put back as
    // soon as the pieces are copied, before the later steps that can fail.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    bool anyScaled = false;
    for (int i = 0; i < count; ++i) {
        SDL_RenderCopy(m_renderer, tex, &src[i], &dst[i]);
        anyScaled = anyScaled || scaled(i);
    }
    SDL_SetTextureBlendMode(tex, was);
    // Untinted, SDL blends a piece at its own size with its plain blitter and a stretched piece with
    // its scaling one, and the two round half-transparent pixels differently. When stretched pieces
    // have such pixels they go to a second texture, each pixel twice side by side: copied at half
    // its width it takes the scaling blitter too, and lands on the same pixels.
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0)
        return fail();
    bool split = false;
    // Looks only at pieces drawn at another size than their source, and stops at the first one
    // with half-transparent pixels. If no piece was scaled, the loop does not start.
    for (int i = 0; i < count && anyScaled && !split; ++i)
        split = scaled(i) && nodeRendererHalfSeen(px.data(), w, dst[i]);
    // Gaps between pieces have alpha 0 and so count against it. Only a texture that is solid
    // throughout may later be copied without blending.
    out.opaque = !split && std::all_of(px.begin(), px.end(), [](Uint32 p) { return (p >> 24) == 255; });
    if (split) {
        stretched = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, 2 * w, h);
        if (!stretched || SDL_SetRenderTarget(m_renderer, stretched) != 0)
            return fail();
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_RenderClear(m_renderer);
        SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_NONE);
        SDL_Rect all{0, 0, 2 * w, h};
        SDL_RenderCopy(m_renderer, whole, nullptr, &all);
        for (int i = 0; i < count; ++i)
            if (!scaled(i)) {
                // Pieces at their own size are wiped from the second texture, where x counts
                // double: a piece at 5, 10 wide, is cleared from 10 and 20 wide. The scaled pieces
                // are then wiped from the first.
                SDL_Rect twice{2 * dst[i].x, dst[i].y, 2 * dst[i].w, dst[i].h};
                SDL_RenderFillRect(m_renderer, &twice);
            }
        if (SDL_SetRenderTarget(m_renderer, whole) != 0)
            return fail();
        SDL_RenderSetClipRect(m_renderer, nullptr);
        for (int i = 0; i < count; ++i)
            if (scaled(i))
                SDL_RenderFillRect(m_renderer, &dst[i]);
        SDL_SetTextureBlendMode(stretched, SDL_BLENDMODE_BLEND);
    }
    // copyTinted takes its plain copy only from a texture set to normal blending, and otherwise
    // relies on the mode set here.
    SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
    restoreTarget();
    out.texture = whole;
    out.stretched = stretched;
    out.w = w;
    out.h = h;
    return true;
}

// Goes back to the default target, not to the one before, so a frame has to be drawn to the
// default one. The draw colour is not put back; drawFrame sets its own before it clears.
void NodeRenderer::restoreTarget() {
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(m_renderer, m_clips.empty() ? nullptr : &m_clips.back());
}

void NodeRenderer::fillRect(Rect dst, const Context& c, SDL_Color top, SDL_Color bottom, float alpha) {
    if (dst.size.width <= 0 || dst.size.height <= 0 || alpha <= 0)
        return;
    Uint8 a = byte(alpha);
    // The colour's alpha and the fill's opacity are multiplied in whole numbers: 128 with an
    // opacity byte of 128 gives 16384 / 255, so 64.
    SDL_Color lo{bottom.r, bottom.g, bottom.b, static_cast<Uint8>(bottom.a * a / 255)};
    SDL_Color hi{top.r, top.g, top.b, static_cast<Uint8>(top.a * a / 255)};
    Vec2 corners[4] = {
        {dst.minX(), dst.minY()}, {dst.maxX(), dst.minY()}, {dst.maxX(), dst.maxY()}, {dst.minX(), dst.maxY()}};
    SDL_Vertex v[4];
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vec2 px = c.toPixels.apply(corners[i]);
        v[i].position = {px.x, px.y};
        // The first two corners are the lower edge in local units, so they take the bottom colour.
        v[i].color = i < 2 ? lo : hi;
        v[i].tex_coord = {0, 0};
        x0 = std::min(x0, px.x), x1 = std::max(x1, px.x), y0 = std::min(y0, px.y), y1 = std::max(y1, px.y);
    }
    if (m_fast) {
        if (offView(x0, y0, x1, y1)) {
            ++m_stats.culled;
            return;
        }
        if (m_software && cachedFill(v))
            return;
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, nullptr, v, 4, idx, 6);
}

// Draws a fill as a copy of a texture made for its shape and colours. False leaves the output
// untouched, and fillRect goes on to its triangles.
bool NodeRenderer::cachedFill(const SDL_Vertex (&v)[4]) {
    // SDL's software triangles start from whole pixels: the vertices truncated. Filled into a
    // surface of their own and blended from there, they come out as a copy of this texture does.
    int px[4], py[4];
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int i = 0; i < 4; ++i) {
        constexpr float kFar = 1 << 20;
        if (!(v[i].position.x >= 0 && v[i].position.y >= 0 && v[i].position.x < kFar && v[i].position.y < kFar))
            return false;
        px[i] = static_cast<int>(v[i].position.x), py[i] = static_cast<int>(v[i].position.y);
        x0 = std::min(x0, px[i]), y0 = std::min(y0, py[i]), x1 = std::max(x1, px[i]), y1 = std::max(y1, py[i]);
    }
    // The last vertex's own pixel is counted in: corners at 10 and 19 make a box 10 wide.
    SDL_Rect box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    if (box.w < 2 || box.h < 2 || !wholeInView(box) ||
        static_cast<size_t>(box.w) * static_cast<size_t>(box.h) > kCachePixels / 16)
        return false;
    m_key.clear();
    m_key.push_back('F');
    SDL_Vertex rel[4];
    for (int i = 0; i < 4; ++i) {
        rel[i] = v[i];
        rel[i].position = {static_cast<float>(px[i] - x0), static_cast<float>(py[i] - y0)};
        nodeRendererKey(m_key, px[i] - x0);
        nodeRendererKey(m_key, py[i] - y0);
        // Opacity is already part of the vertex colours and so of the key: a fill that is fading
        // has a new key for each step of its alpha.
        nodeRendererKey(m_key, v[i].color);
    }
    const DrawCache::Entry* e = m_cache.find(m_key);
    if (!e) {
        if (!m_cache.seenBefore(m_key))
            return false;
        SDL_Texture* t = SDL_CreateTexture(m_renderer, m_fillFormat, SDL_TEXTUREACCESS_TARGET, box.w, box.h);
        if (!t)
            return false;
        if (SDL_SetRenderTarget(m_renderer, t) != 0) {
            restoreTarget();
            SDL_DestroyTexture(t);
            return false;
        }
        SDL_RenderSetClipRect(m_renderer, nullptr);
        // Without blending, the colours land in the texture together with their alpha; the
        // blending takes place once, when the texture is copied to the output.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_renderer);
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(m_renderer, nullptr, rel, 4, idx, 6);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        restoreTarget();
        e = m_cache.insert(m_key, DrawCache::Entry{t, nullptr, box.w, box.h});
    }
    // The texture already holds the final colours, so it is copied without any tint.
    SDL_SetTextureColorMod(e->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(e->texture, 255);
    SDL_RenderCopy(m_renderer, e->texture, nullptr, &box);
    ++m_stats.fromCache;
    return true;
}

// The top of the stack is enough, as each clip was cut to the one below it when it was pushed.
SDL_Rect NodeRenderer::visibleRect() const {
    return m_clips.empty() ? SDL_Rect{0, 0, m_outW, m_outH} : m_clips.back();
}

// Says yes only to what lies outside by more than the margin: on an output 800 wide a left edge at
// 803 is off, one at 802 is not. Comparisons with a NaN fail, so such a rectangle is still drawn.
bool NodeRenderer::offView(float x0, float y0, float x1, float y1) {
    // A pixel of margin for SDL's rounding of the edges, and another for turned pictures.
    constexpr float kMargin = 2;
    SDL_Rect v = visibleRect();
    return x1 + kMargin < static_cast<float>(v.x) || y1 + kMargin < static_cast<float>(v.y) ||
           x0 - kMargin > static_cast<float>(v.x + v.w) || y0 - kMargin > static_cast<float>(v.y + v.h);
}

// There is no margin here, as the rectangle is in whole pixels; one that just touches the edge
// from inside still counts as whole.
bool NodeRenderer::wholeInView(const SDL_Rect& r) const {
    SDL_Rect v = visibleRect();
    return r.x >= v.x && r.y >= v.y && r.x + r.w <= v.x + v.w && r.y + r.h <= v.y + v.h;
}

void NodeRenderer::placeholder(Rect dst, const Context& c, const std::string& label) {
    if (dst.size.width <= 0 || dst.size.height <= 0)
        return;
    // Counted before the opacity is looked at, so the count includes placeholders too faint to be
    // drawn.
    ++m_stats.placeholders;
    if (c.opacity <= 0)
        return;
    // One output pixel wide, just inside the rectangle, so neighbouring outlines do not merge.
    float t = c.pixelScale > 0 ? 1 / c.pixelScale : 1;
    // Half a line's width inwards, but never past the middle of a small box. At a pixel scale of 2
    // the line is 0.5 units wide and moves in by 0.25.
    float in = std::min({t / 2, dst.size.width / 2, dst.size.height / 2});
    SDL_Color e = kPlaceholderEdge;
    e.a = byte(c.opacity);
    Vec2 a(dst.minX() + in, dst.minY() + in), b(dst.maxX() - in, dst.minY() + in), cc(dst.maxX() - in, dst.maxY() - in),
        d(dst.minX() + in, dst.maxY() - in);
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, cc}, std::pair{cc, d}, std::pair{d, a}})
        segment(p, q, t / 2, c, e);
    // The name without its folders: the log line has the whole of it.
    size_t slash = label.find_last_of('/');
    std::string shown = slash == std::string::npos ? label : label.substr(slash + 1);
    if (!shown.empty())
        placeholderLabel(pixelBounds(dst, c.toPixels), shown, e.a);
}

// The box is in output pixels, so the name is written upright and at one size, however the node is
// turned or scaled. A box without room for a line of it gets the outline alone.
void NodeRenderer::placeholderLabel(const SDL_Rect& box, const std::string& label, Uint8 alpha) {
    constexpr int kPad = 3;
    if (box.w < 2 * kPad + kPlaceholderTextPixels || box.h < kPad + kPlaceholderTextPixels)
        return;
    TTF_Font* font = m_fonts->font("", kPlaceholderTextPixels);
    TextCache::Line ln = font ? m_texts.line(font, label, m_frame) : TextCache::Line{};
    if (!ln.texture)
        return;
    // Cut at the outline: a long name never spills over its neighbours.
    if (pushClip(SDL_Rect{box.x + 1, box.y + 1, box.w - 2, box.h - 2})) {
        SDL_SetTextureColorMod(ln.texture, kPlaceholderEdge.r, kPlaceholderEdge.g, kPlaceholderEdge.b);
        SDL_SetTextureAlphaMod(ln.texture, alpha);
        SDL_Rect at{box.x + kPad, box.y + 1, ln.width, ln.height};
        SDL_RenderCopy(m_renderer, ln.texture, nullptr, &at);
    }
    // Outside the condition on purpose: the clip is on the stack even when pushClip returned
    // false.
    popClip();
}

void NodeRenderer::segment(Vec2 from, Vec2 to, float halfWidth, const Context& c, SDL_Color color) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0 || color.a == 0)
        return;
    // A vector square to the line, as long as half its width. From (0, 0) to (10, 0) with a half
    // width of 2 it is (0, 2), and the corners lie at y 2 and -2. The test on the length above
    // keeps this from dividing by zero.
    Vec2 n(-dy / len * halfWidth, dx / len * halfWidth);
    polygon({from + n, to + n, to - n, from - n}, c, color);
}

// Fills the points as a fan from the first, so the shape must be convex, or at least open to view
// from that point. The vertex buffers are the ones drawProgress uses: they hold one shape at a
// time and are handed to SDL before the next is built.
void NodeRenderer::polygon(const std::vector<Vec2>& pts, const Context& c, SDL_Color color) {
    if (pts.size() < 3 || color.a == 0)
        return;
    m_verts.clear();
    m_indices.clear();
    for (Vec2 q : pts) {
        Vec2 px = c.toPixels.apply(q);
        SDL_Vertex v;
        v.position = {px.x, px.y};
        v.color = color;
        v.tex_coord = {0, 0};
        m_verts.push_back(v);
    }
    for (size_t k = 1; k + 1 < m_verts.size(); ++k) {
        m_indices.push_back(0);
        m_indices.push_back(static_cast<int>(k));
        m_indices.push_back(static_cast<int>(k + 1));
    }
    SDL_RenderGeometry(m_renderer, nullptr, m_verts.data(), static_cast<int>(m_verts.size()), m_indices.data(),
                       static_cast<int>(m_indices.size()));
}

SDL_Rect NodeRenderer::pixelBounds(Rect local, const Affine& toPixels) const {
    Vec2 pts[4] = {toPixels.apply({local.minX(), local.minY()}), toPixels.apply({local.maxX(), local.minY()}),
                   toPixels.apply({local.maxX(), local.maxY()}), toPixels.apply({local.minX(), local.maxY()})};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // A rectangle that cannot be placed becomes empty, and as a clip it hides everything under it.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return {0, 0, 0, 0};
    constexpr float kFar = 1e7f;
    // Kept within a range that an int can hold, as casting a larger float would be undefined.
    x0 = std::clamp(x0, -kFar, kFar), x1 = std::clamp(x1, -kFar, kFar);
    y0 = std::clamp(y0, -kFar, kFar), y1 = std::clamp(y1, -kFar, kFar);
    // Rounded outwards, so a pixel covered in part belongs to the bounds: 10.2 to 19.5 gives 10
    // and a width of 10.
    int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    return {ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy};
}

// Puts the clip, cut to the one around it, on the stack. It is pushed even when nothing is left of
// it, so a popClip has to follow whatever the result. On false SDL still has the clip from before,
// so the caller must draw nothing until then.
bool NodeRenderer::pushClip(const SDL_Rect& r) {
    SDL_Rect next = r;
    // Cut to the output as well, a clip wholly off it shows that nothing under it can be seen.
    SDL_Rect output{0, 0, m_outW, m_outH};
    if (!m_clips.empty() && !SDL_IntersectRect(&m_clips.back(), &r, &next))
        next = {0, 0, 0, 0};
    else if (m_fast && m_clips.empty() && !SDL_IntersectRect(&output, &r, &next))
        next = {0, 0, 0, 0};
    m_clips.push_back(next);
    if (next.w <= 0 || next.h <= 0)
        return false;
    SDL_RenderSetClipRect(m_renderer, &next);
    return true;
}

// The stack must not be empty here. SDL keeps one clip only, so the one now on top has to be set
// again, or none at all.
void NodeRenderer::popClip() {
    m_clips.pop_back();
    SDL_RenderSetClipRect(m_renderer, m_clips.empty() ? nullptr : &m_clips.back());
}

} // namespace desktop
