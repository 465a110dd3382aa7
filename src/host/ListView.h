// A list view: a scroll view whose inner container stacks its items in one direction,
// with a margin between them; laid out at once on every change.
#pragma once
#include "host/ScrollView.h"

#include <vector>

namespace host {

class ListView;
using ListViewPtr = std::shared_ptr<ListView>;

enum class ListViewEventType { OnSelectedItemStart, OnSelectedItemEnd };

class ListView : public ScrollView {
public:
    // Placement across the list's direction.
    enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };
    static ListViewPtr create();
    ListView() = default;
    const char* typeName() const override { return "ListView"; }

    using ScrollView::addChild;
    void addChild(const NodePtr& child, int localZOrder) override;
    void removeAllChildren(bool /*cleanup*/ = true) override { removeAllItems(); }

    void pushBackCustomItem(const WidgetPtr& item);
    // Index past the end appends.
    void insertCustomItem(const WidgetPtr& item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    WidgetPtr getItem(size_t index) const;
    const std::vector<WidgetPtr>& getItems() const { return m_items; }
    // -1 when the widget is not an item.
    long getIndex(const Widget* item) const;
    // A template: the default items are clones of it.
    void setItemModel(const WidgetPtr& model) { m_model = model; }
    void pushBackDefaultItem();
    void insertDefaultItem(size_t index);

    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_margin; }
    void setGravity(Gravity g);
    Gravity getGravity() const { return m_gravity; }
    void setDirection(Direction d);
    void setContentSize(Size s) override;
    // Places the items and sizes the inner container; done after every change.
    void doLayout();

    // Brings the item's anchor point (itemAnchor, 0..1 of the item) to the point positionRatioInView
    // (0..1 of the view), as far as the scroll range allows.
    void jumpToItem(size_t index, Vec2 positionRatioInView, Vec2 itemAnchor);
    void scrollToItem(size_t index, Vec2 positionRatioInView, Vec2 itemAnchor, float time = 0.3f);
    // The item of the latest touch on an item, -1 before any.
    long getCurSelectedIndex() const { return m_curSelected; }
    using ListEventCallback = std::function<void(ListView& sender, ListViewEventType type)>;
    void addListEventListener(ListEventCallback cb) { m_listEvent = std::move(cb); }

    void interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) override;

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;
    void onRelease() override;

private:
    Vec2 itemTarget(size_t index, Vec2 ratio, Vec2 anchor) const;
    void prune();
    std::vector<WidgetPtr> m_items;
    WidgetPtr m_model;
    float m_margin = 0;
    Gravity m_gravity = Gravity::CenterVertical;
    long m_curSelected = -1;
    ListEventCallback m_listEvent;
};

} // namespace host
