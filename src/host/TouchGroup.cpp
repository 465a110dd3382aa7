/*
 * Turns taps on child buttons into tab selection. Touch events from a pressed widget climb to
 * interceptTouchEvent, which traces a finished tap to the direct child holding the sender, stores
 * that button, recolours the titles and then calls the listener. The selection is a weak pointer
 * checked again on each read, so a button that was released or moved elsewhere stops counting as
 * selected.
 */
#include "host/TouchGroup.h"

#include "host/Guard.h"

namespace host {

TouchGroupPtr TouchGroup::create() {
    return std::make_shared<TouchGroup>();
}

void TouchGroup::addTabEventListener(TabCallback cb) {
    if (!isReleased())
        m_listener = std::move(cb);
}

void TouchGroup::setTextColor(Color3B normal, Color3B selected) {
    if (isReleased())
        return;
    m_colorsSet = true;
    m_normalColor = normal;
    m_selectedColor = selected;
    applyColors();
}

std::vector<ButtonPtr> TouchGroup::getTabs() const {
    std::vector<ButtonPtr> tabs;
    for (auto& c : getChildren())
        if (auto b = std::dynamic_pointer_cast<Button>(c); b && !b->isReleased())
            tabs.push_back(b);
    return tabs;
}

ButtonPtr TouchGroup::getSelectedTab() const {
    auto b = m_selected.lock();
    return b && !b->isReleased() && b->getParent() == this ? b : nullptr;
}

void TouchGroup::applyColors() {
    // Until colours are given, the tabs keep the title colours they came with.
    if (!m_colorsSet)
        return;
    auto selected = getSelectedTab();
    // With no valid selection the comparison matches nothing, and the tabs all get the normal
    // colour.
    for (auto& b : getTabs())
        b->setTitleColor(b == selected ? m_selectedColor : m_normalColor);
}

void TouchGroup::interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) {
    auto keep = shared_from_this();
    Layout::interceptTouchEvent(type, sender, t);
    // A release still over the button (not dragged away, not taken by a scroll view) is a tap.
    if (type != TouchEventType::Ended || isReleased() || !sender.isHighlighted())
        return;
    ButtonPtr tab;
    // The sender may sit deeper inside a tab, so the walk climbs to the direct child. If that
    // child is a panel rather than a button, the cast gives null and the tap is ignored.
    for (Node* n = &sender; n; n = n->getParent()) {
        if (n->getParent() == this) {
            tab = std::dynamic_pointer_cast<Button>(n->shared_from_this());
            break;
        }
    }
    if (!tab)
        return;
    // Stored before the listener runs, so getSelectedTab already answers with the new tab there.
    // Tapping the selected tab again reports it again.
    m_selected = tab;
    applyColors();
    if (!m_listener)
        return;
    // A copy, since the listener may replace itself or release the group while it runs.
    auto cb = m_listener;
    guarded("tab group listener", [&] { cb(*this, *tab); });
}

void TouchGroup::onRelease() {
    Layout::onRelease();
    m_listener = nullptr;
}

void TouchGroup::copySpecialProperties(const Widget& model) {
    Layout::copySpecialProperties(model);
    // The cast relies on clone() pairing objects of the same type. m_selected is not copied, as it
    // points at a button of the model.
    auto& m = static_cast<const TouchGroup&>(model);
    m_listener = m.m_listener;
    m_colorsSet = m.m_colorsSet;
    m_normalColor = m.m_normalColor;
    m_selectedColor = m.m_selectedColor;
}

} // namespace host
