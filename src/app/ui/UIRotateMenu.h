// A carousel: a ring of items turned by horizontal drags, the front item largest and opaque,
// settling on the nearest slot when the drag ends.
#pragma once
#include "host/Layer.h"

#include <functional>
#include <optional>
#include <vector>

class UIRotateMenu;
using UIRotateMenuPtr = std::shared_ptr<UIRotateMenu>;

struct UIRotateMenuParams {
    float offset_x = 0, offset_y = 0;
    double disXFactor = 1.0 / 5;
    double disYFactor = -1.0 / 8;
    double hideScale = 0.75;
    double animationDuration = 0.3;
};

class UIRotateMenu : public host::Layer {
public:
    using Params = UIRotateMenuParams;
    using Settled = std::function<void(const std::vector<host::NodePtr>& items, int frontIndex)>;

    // Listens to every touch on the screen and lets each go on to other listeners.
    static UIRotateMenuPtr create(const Params& params = {});
    explicit UIRotateMenu(const Params& params);
    const char* typeName() const override { return "UIRotateMenu"; }

    // The caller adds the item to the scene itself.
    void addMenuItem(const host::NodePtr& item, std::optional<size_t> amount = std::nullopt, bool noAnimation = false);
    void changeCurItem(int forward, bool noAnimation = false);
    // From 1; 0 for an empty ring.
    int getCurrentItemIndex() const;
    host::NodePtr getCurrentItem() const;
    void addActionEndAnime(Settled f) { m_settled = std::move(f); }
    void updatePosition();
    void updatePositionWithAnimation();
    void rectify(bool forward);
    double disToAngle(float distance) const;

    double getAngle() const { return m_angle; }
    double getUnitAngle() const { return m_unitAngle; }
    const std::vector<host::NodePtr>& getItems() const { return m_items; }

    // Touch steps, also driven by the screen-wide listener.
    void touchBegan(host::Vec2 p);
    void touchMoved(host::Vec2 p, host::Vec2 previous);
    void touchEnded(host::Vec2 p);

private:
    struct Place {
        host::Vec2 position;
        uint8_t opacity;
        float scale;
        int order;
    };
    Place placeOf(size_t i) const;

    Params m_params;
    host::Size m_size;
    double m_angle = 0, m_unitAngle = 0;
    std::vector<host::NodePtr> m_items;
    std::optional<int> m_touchIndex;
    bool m_moved = false;
    host::Vec2 m_touchStart;
    Settled m_settled;
};
