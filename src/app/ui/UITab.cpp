/*
 * Lays out a bar of tab buttons in a row or a column and keeps one of them highlighted. The
 * constructor copies one of two fixed styles, applies the caller's overrides and builds the
 * buttons. A button's tag, counted from 1, is its index throughout. Clicks and setSelectedTab go
 * through select, which updates the tabs and then calls the listener; setTabSelected takes the
 * same path without the call. The setters change the stored style values and apply them to the
 * existing buttons.
 */
#include "app/ui/UITab.h"

#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Guard.h"

#include <cmath>

namespace {

const UITab::Style kHorizon{"tab_red", "tab_red_sel", 0xf1e8d0, 0xf1e8d0, {4, 0}, 10, 20, {0, 0}};
const UITab::Style kVertical{"tab_v1", "tab_v2", 0xc3ad88, 0xfddfae, {0, -4}, 10, 20, {2, 0}};

// Null when the tab has no such child or it is not a text, so callers check the result.
host::TextPtr titleOf(const host::Button& tab) {
    return std::dynamic_pointer_cast<host::Text>(tab.getChildByName("lblTitle"));
}

// Lines of a vertical title: three bytes per character of the interface texts.
float titleLines(const std::string& title) {
    // Rounds up: 6 bytes give 2 lines and 7 bytes give 3.
    return std::ceil(static_cast<float>(title.size()) / 3);
}

} // namespace

const UITab::Style& UITab::styleOf(const std::string& name) {
    // Any name other than "vertical" falls back to the horizontal style.
    return name == "vertical" ? kVertical : kHorizon;
}

UITabPtr UITab::create(const Params& params) {
    return std::make_shared<UITab>(params);
}

// The starting index is only stored: nothing is highlighted and no listener runs until a tab is
// selected. m_style is initialised from m_styleName, so it must stay declared after it in the
// class.
UITab::UITab(const Params& params)
    : m_curIndex(params.defaultTab.value_or(1)), m_styleName(params.style == "vertical" ? "vertical" : "horizon"),
      m_style(styleOf(m_styleName)) {
    if (params.normal)
        m_style.normal = *params.normal;
    if (params.select)
        m_style.select = *params.select;
    // An infinite or NaN margin would spoil the position of every tab that uses it.
    if (params.itemsMargin && std::isfinite(*params.itemsMargin))
        m_style.itemsMargin = *params.itemsMargin;
    m_normalColour = game::getColor(m_style.normalColour);
    m_selectColour = game::getColor(m_style.selectColour);
    m_fontSize = m_style.fontSize;
    setAnchorPoint({0, 0});
    // Has to precede build, because placeAt reads the bar's width for vertical tabs.
    setContentSize(params.size);
    build(params.titles);
}

// Slots count from 1. In a column, tabs hang from the right edge downwards: with a start of -4,
// height 60 and margin 10, slot 1 is centred at -34 and slot 2 at -104. In a row with a start of 4
// and width 100, slot 2 begins at 114.
void UITab::placeAt(host::Button& tab, int slot) const {
    host::Size b = tab.getContentSize();
    float k = static_cast<float>(slot - 1);
    if (vertical()) {
        tab.setAnchorPoint({1, 0.5f});
        tab.setPosition(getContentSize().width,
                        m_style.start.y - 0.5f * b.height - (b.height + m_style.itemsMargin) * k);
    } else {
        tab.setAnchorPoint({0, 0});
        tab.setPosition(m_style.start.x + (b.width + m_style.itemsMargin) * k, 0);
    }
}

void UITab::build(const std::vector<std::string>& titles) {
    int i = 0;
    for (const auto& title : titles) {
        ++i;
        auto tab = host::Button::create(m_style.normal, m_style.select, "", host::TextureResType::Plist);
        tab->setTouchEnabled(true);
        // The tag is what select, getItemByIndex and the click handler go by.
        tab->setTag(i);
        tab->setName("tab" + std::to_string(i));
        placeAt(*tab, i);
        host::Size b = tab->getContentSize();
        util::LabelParams lp;
        lp.text = title;
        lp.fontSize = m_fontSize;
        lp.anchor = host::Vec2{0.5f, 0.5f};
        lp.outlineColor = host::Color4B{0, 0, 0, 255};
        lp.outlineStrength = 1;
        lp.position = host::Vec2{b.width / 2, b.height / 2} + m_style.titleOffset;
        lp.mName = "lblTitle";
        lp.color = m_normalColour;
        auto label = util::newUILabel(lp);
        // On a tall tab the text area is one character wide, so the title runs downwards: 6 bytes
        // at size 20 give an area of 20 by 48.
        if (vertical() && b.height > b.width)
            label->setTextAreaSize({m_fontSize, titleLines(title) * (m_fontSize + 4)});
        tab->addChild(label);
        addChild(tab);
        m_tabs.push_back(tab);
    }
    for (auto& tab : m_tabs) {
        // The bar is found through the tab, so a copied tab never reaches a bar that is gone.
        tab->addClickEventListener([](host::Widget& sender) {
            if (auto* bar = dynamic_cast<UITab*>(sender.getParent()); bar && !bar->isReleased())
                bar->select(sender.getTag(), false);
        });
    }
}

// Passes over the whole bar, so the previous tab is released in the same loop. An index without a
// tab would release them all and leave m_curIndex unchanged, which is why the public setters check
// it first.
void UITab::select(int index, bool silent) {
    host::ButtonPtr chosen;
    for (auto& tab : m_tabs) {
        auto title = titleOf(*tab);
        if (tab->getTag() == index) {
            chosen = tab;
            m_curIndex = index;
            tab->setHighlighted(true);
            // The chosen tab stops taking touches, so a second click does not report it again.
            tab->Widget::setTouchEnabled(false);
            if (title)
                title->setTextColor({m_selectColour.r, m_selectColour.g, m_selectColour.b, 255});
        } else {
            tab->setHighlighted(false);
            tab->Widget::setTouchEnabled(true);
            tab->setScale(1);
            if (title)
                title->setTextColor({m_normalColour.r, m_normalColour.g, m_normalColour.b, 255});
        }
    }
    if (!silent && chosen && m_listener) {
        // Calls a copy, because the listener may install another one through addTabEventListener
        // and so destroy the function while it runs.
        auto listener = m_listener;
        host::guarded("tab listener", [&] { listener(*chosen); });
    }
}

UITab& UITab::addTabEventListener(Listener listener) {
    m_listener = std::move(listener);
    return *this;
}

// Tells the listener; an unknown index leaves the present selection as it is.
UITab& UITab::setSelectedTab(int index) {
    if (getItemByIndex(index))
        select(index, false);
    return *this;
}

// The silent form, for bringing the bar in line without triggering the listener.
UITab& UITab::setTabSelected(int index) {
    if (getItemByIndex(index))
        select(index, true);
    return *this;
}

// The list is complete, not added to earlier ones: tabs missing from it are shown again. The
// visible ones close ranks, so hiding {2} of four puts tabs 1, 3 and 4 into slots 1, 2 and 3.
UITab& UITab::hideTab(const std::vector<int>& indexes) {
    int slot = 0;
    for (auto& tab : m_tabs) {
        bool hide = std::find(indexes.begin(), indexes.end(), tab->getTag()) != indexes.end();
        tab->setVisible(!hide);
        if (!hide)
            placeAt(*tab, ++slot);
    }
    return *this;
}

// Unlike hideTab, moves nothing, so a hidden tab leaves its gap.
UITab& UITab::setTabVisible(int index, bool visible) {
    if (auto tab = getItemByIndex(index))
        tab->setVisible(visible);
    return *this;
}

UITab& UITab::setTabRes(const std::string& normal, const std::string& selected, host::TextureResType type) {
    for (auto& tab : m_tabs) {
        tab->loadTextures(normal, selected, "", type);
        // New textures can change the button's size, on which its position depends.
        placeAt(*tab, tab->getTag());
    }
    // Called with the present size to fit and centre the titles on the resized buttons.
    return setFontSize(m_fontSize);
}

UITab& UITab::setTabColor(host::Color3B normal, host::Color3B selected) {
    m_normalColour = normal;
    m_selectColour = selected;
    for (auto& tab : m_tabs) {
        if (auto title = titleOf(*tab)) {
            // Keeps the current tab in its own colour without running a selection.
            host::Color3B c = tab->getTag() == m_curIndex ? selected : normal;
            title->setTextColor({c.r, c.g, c.b, 255});
        }
    }
    return *this;
}

UITab& UITab::setFontSize(float size) {
    if (!std::isfinite(size) || size <= 0)
        return *this;
    m_fontSize = size;
    for (auto& tab : m_tabs) {
        auto title = titleOf(*tab);
        if (!title)
            continue;
        host::Size b = tab->getContentSize();
        if (vertical()) {
            float lines = titleLines(title->getString());
            // Tall tabs stack the characters, wide ones set them side by side: 6 bytes at size 20
            // give an area of 20 by 48 or of 44 by 28. Titles of a horizontal bar keep the area
            // they have.
            if (b.height > b.width)
                title->setTextAreaSize({size, lines * (size + 4)});
            else
                title->setTextAreaSize({lines * (size + 2), size + 8});
        }
        title->setFontSize(size);
        title->setPosition(b.width / 2, b.height / 2);
    }
    return *this;
}

UITab& UITab::setItemMargin(float margin) {
    // NaN is refused explicitly, since it equals nothing and would slip past the comparison.
    if (!std::isfinite(margin) || margin == m_style.itemsMargin)
        return *this;
    m_style.itemsMargin = margin;
    for (auto& tab : m_tabs)
        placeAt(*tab, tab->getTag());
    return *this;
}

UITab& UITab::setScaleEnabled(bool /*flag*/) {
    for (auto& tab : m_tabs)
        tab->setScale(1);
    return *this;
}

// Returns null for an index that no tab carries; the setters rely on this to ignore it.
host::ButtonPtr UITab::getItemByIndex(int index) const {
    for (const auto& tab : m_tabs)
        if (tab->getTag() == index)
            return tab;
    return nullptr;
}

UITab& UITab::setTouchEnabled(bool flag) {
    for (auto& tab : m_tabs)
        tab->setTouchEnabled(flag);
    // The qualified call reaches the base class; without it this method would call itself
    // endlessly.
    Widget::setTouchEnabled(flag);
    return *this;
}
