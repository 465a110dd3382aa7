// A tab-group panel: a panel whose child buttons act as tabs. A tap on one selects it, gives the
// selected title colour to it and the normal one to the others, and is reported to the listener
// with the tapped button. Buttons are found among the direct children, in child order.
#pragma once
#include "host/Button.h"
#include "host/Layout.h"

#include <vector>

namespace host {

class TouchGroup;
using TouchGroupPtr = std::shared_ptr<TouchGroup>;

class TouchGroup : public Layout {
public:
    static TouchGroupPtr create();
    const char* typeName() const override { return "TouchGroup"; }

    using TabCallback = std::function<void(TouchGroup& group, Button& tab)>;
    void addTabEventListener(TabCallback cb);
    // Title colours of the normal and of the selected tabs; applied at once.
    void setTextColor(Color3B normal, Color3B selected);
    Color3B getNormalTextColor() const { return m_normalColor; }
    Color3B getSelectedTextColor() const { return m_selectedColor; }
    // The last tapped tab that is still one of the group's buttons, or null.
    ButtonPtr getSelectedTab() const;
    std::vector<ButtonPtr> getTabs() const;

    void interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) override;

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;
    void onRelease() override;

private:
    void applyColors();
    TabCallback m_listener;
    bool m_colorsSet = false;
    Color3B m_normalColor{255, 255, 255}, m_selectedColor{255, 255, 255};
    std::weak_ptr<Button> m_selected;
};

} // namespace host
