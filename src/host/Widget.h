// The widget base: touch handling for the touch dispatcher, enabled/bright/highlight state,
// content-size adaptation to the picture or text a kind shows, and deep cloning.
#pragma once
#include "host/Node.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host {

class Widget;
using WidgetPtr = std::shared_ptr<Widget>;

enum class TouchEventType { Began, Moved, Ended, Canceled };
const char* touchEventName(TouchEventType t); // "began", "moved", "ended", "canceled"

// Where a picture name points: a file in the search paths, or a frame of the loaded sprite sheets.
enum class TextureResType { Local, Plist };

// One finger, in world (design) coordinates.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

// Node kinds that know how to copy themselves; widget cloning copies such children deeply.
struct Cloneable {
    virtual ~Cloneable() = default;
    virtual NodePtr cloneNode() const = 0;
};
// Deep copy of any node: Cloneable kinds copy themselves, plain nodes copy their properties; children follow.
NodePtr cloneTree(const Node& node);
// Adds deep copies of from's children to to, in order and with their z-orders.
void cloneChildrenTo(const Node& from, Node& to);

// Picture sizes come from the texture and sprite-frame caches, which live elsewhere: they install a
// resolver. Without one, or for an unknown picture, the size is 0 x 0 (a missing picture is normal).
using PictureSizeResolver = std::function<std::optional<Size>(const std::string& name, TextureResType type)>;
void setPictureSizeResolver(PictureSizeResolver resolver);
Size pictureSize(const std::string& name, TextureResType type);

// Widgets with time-based motion (auto-scroll, page turns) register here while they move.
// The Director calls advanceWidgetAnimations once per frame with the frame's delta.
void advanceWidgetAnimations(float dt);

class Widget : public Node, public Cloneable {
public:
    static WidgetPtr create();
    Widget();
    const char* typeName() const override { return "Widget"; }

    // --- touch
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // A swallowing widget that takes a touch hides it from everything beneath (default on).
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }
    // Whether this widget's touches are offered to enclosing scroll views (default on).
    void setPropagateTouchEvents(bool on) { m_propagate = on; }
    bool isPropagateTouchEvents() const { return m_propagate; }
    // The widget's one touch listener: a new registration replaces the old one.
    using TouchCallback = std::function<void(Widget& sender, TouchEventType type)>;
    void addTouchEventListener(TouchCallback cb);
    bool hasTouchEventListener() const { return static_cast<bool>(m_touchCallback); }
    // Called after the touch listener when a touch is released over the widget.
    using ClickCallback = std::function<void(Widget& sender)>;
    void addClickEventListener(ClickCallback cb);
    Vec2 getTouchBeganPosition() const { return m_touchBegan; }
    Vec2 getTouchMovePosition() const { return m_touchMove; }
    Vec2 getTouchEndPosition() const { return m_touchEnd; }

    // --- state
    // Disabled widgets take no touches; disabling also dims (bright off), as the host does.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    // Pressed look: on while a touch that began here stays over the widget.
    void setHighlighted(bool hl);
    bool isHighlighted() const { return m_highlighted; }
    enum class BrightStyle { Normal, Pressed, Disabled };
    BrightStyle getBrightStyle() const;

    // --- geometry
    // True when the world point lies in the content rectangle (0,0)-(w,h) of this widget.
    virtual bool hitTest(Vec2 worldPoint) const;
    // True unless a clipping ancestor (a clipping panel or scroll view) excludes the point.
    bool isClippingParentContainsPoint(Vec2 worldPoint) const;
    // With "ignore" on (the default for pictures and texts) the content size follows what the
    // widget shows; setContentSize then only records the custom size.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    void setContentSize(Size s) override;
    Size getCustomSize() const { return m_customSize; }
    // Size of what the widget shows (picture, text); 0 x 0 when unknown.
    virtual Size getVirtualRendererSize() const { return {}; }
    // Whether descendants are clipped to this widget's rectangle (panels with clipping, scroll views).
    virtual bool clipsChildren() const { return false; }

    // --- cloning: a deep copy of the widget, its properties, listeners and whole subtree.
    WidgetPtr clone() const;
    NodePtr cloneNode() const override { return clone(); }

    // --- entry points of the touch dispatcher
    // Eligible: touch enabled, enabled, visible and not released, with enabled and visible ancestors.
    bool canTakeTouches() const;
    virtual bool onTouchBegan(const Touch& t);
    virtual void onTouchMoved(const Touch& t);
    virtual void onTouchEnded(const Touch& t);
    virtual void onTouchCancelled(const Touch& t);
    // A descendant's touch event offered to its ancestors; scroll views take it to scroll.
    virtual void interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t);
    // Ends the pressed look of a touch in progress: its release becomes a cancel.
    void cancelPress();

protected:
    virtual WidgetPtr createCloneInstance() const { return create(); }
    // Each kind copies its own fields from the model (called on the new instance).
    virtual void copySpecialProperties(const Widget& model) { (void)model; }
    // Recomputes the content size from the custom size or the renderer size.
    void updateContentSize();
    // The picture a kind shows; its size is what the content size follows.
    struct Picture {
        std::string name;
        TextureResType type = TextureResType::Local;
        Size size;
    };
    // Takes the new picture and refits the content size; an empty name or a released widget changes nothing.
    void loadPicture(Picture& picture, const std::string& name, TextureResType type);
    // Nine-slice scaling of the picture kinds: on, the picture stretches to the widget's size (the size no
    // longer follows the picture); the cap insets are the stretchable centre, in the picture's own pixels.
    struct NineSlice {
        bool enabled = false;
        Rect capInsets;
    };
    void setNineSliceEnabled(NineSlice& slice, bool on);
    virtual void onPressStateChanged() {}
    void propagateTouchEvent(TouchEventType type, Widget& sender, const Touch& t);
    void startAnimating();
    // Called by advanceWidgetAnimations while animating; return false to stop.
    virtual bool stepAnimation(float dt) {
        (void)dt;
        return false;
    }
    // Children that belong to the kind itself (inner container of a scroll view) are not cloned as children.
    virtual bool isOwnPart(const Node& child) const {
        (void)child;
        return false;
    }
    void onRelease() override;
    void fireTouch(TouchEventType type);
    // A touch released over the widget: the Ended event and the click listener.
    virtual void releaseUpEvent();

    bool m_ignoreSize = false;

private:
    friend void advanceWidgetAnimations(float dt);
    void copyWidgetProperties(const Widget& model);

    bool m_touchEnabled = false;
    bool m_swallow = true;
    bool m_propagate = true;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_pressStolen = false;
    bool m_animating = false;
    int m_touchId = -1;
    Size m_customSize;
    Vec2 m_touchBegan, m_touchMove, m_touchEnd;
    TouchCallback m_touchCallback;
    ClickCallback m_clickCallback;
};

} // namespace host
