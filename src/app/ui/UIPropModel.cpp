/*
 * Shows bound items in a row of slots, uses one on a tap and runs a sweep over the slot while it
 * cools down. init finds the buttons and calls updatePropIcon, which the shortcut and item events
 * call again. refresh copies the shortcut, bag and config data into a Slot, and pushPropButtons
 * acts only on what was stored there. Slot numbers start at 1 for callers and at 0 in the array.
 */
#include "app/ui/UIPropModel.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ProgressTimer.h"
#include "host/Text.h"

#include <array>

namespace UIPropModel {

namespace {

// The widgets are held weakly, so a destroyed panel just leaves expired slots. itemPosition
// decides what a tap does: with a value the item is used, without one the shortcut editor opens.
struct Slot {
    std::weak_ptr<host::Button> button;
    std::weak_ptr<host::ImageView> icon;
    std::weak_ptr<host::Text> count;
    std::weak_ptr<host::ProgressTimer> mark;
    std::optional<int> iconId;
    double coolDown = 1;
    std::optional<int> itemPosition;
    int32_t itemType = 0;
    bool cooling = false;
};

struct State {
    std::array<Slot, kSlots> slots;
};
State state;

// Cool-downs outside (0, 8) seconds count as 1 second.
double coolDownOf(int64_t dc) {
    return dc > 0 && dc < 8 ? double(dc) : 1.0;
}

// index starts at 1 and is added to SHORT_SKILL_END to find the shortcut entry. A missing entry, a
// param of 0 and a bag without the item all end in the same cleared slot.
void refresh(Slot& s, int index) {
    auto icon = s.icon.lock();
    auto count = s.count.lock();
    std::optional<int32_t> typeId;
    if (auto it = NetClient.mShortCut.find(Const::SHORT_SKILL_END + index);
        it != NetClient.mShortCut.end() && it->second.param != 0)
        typeId = it->second.param;
    int64_t num = typeId ? NetClient.getTypeItemNum(*typeId) : 0;
    if (typeId && num >= 1) {
        if (count)
            count->setString(util::numberText(num));
        if (const ItemCfg* cfg = ItemConfig.GetConfig(*typeId)) {
            if (const AttrCfg* attr = AttrConfig.GetConfig(cfg->AttrId)) {
                s.coolDown = coolDownOf(attr->DC);
                // This runs on each item event, so the texture is loaded only when the icon id
                // differs. The id is stored only after a load, so a slot without an icon widget
                // never claims to show one.
                if (s.iconId != cfg->IconId && icon) {
                    icon->loadTexture("picicon/" + std::to_string(cfg->IconId) + ".png");
                    icon->setScale(1.2f);
                    s.iconId = cfg->IconId;
                }
            }
        }
        s.itemPosition = NetClient.getNetItemById(*typeId);
        s.itemType = *typeId;
        return;
    }
    if (count)
        count->setString("");
    if (icon)
        icon->loadTexture("null", host::TextureResType::Plist);
    s.itemPosition.reset();
    // Forgetting the id makes the same item load its picture again when it returns, since the
    // picture has just been replaced.
    s.iconId.reset();
    s.itemType = 0;
}

void showCoolDown(Slot& s) {
    auto mark = s.mark.lock();
    auto button = s.button.lock();
    if (host::Node::isNull(mark) || host::Node::isNull(button))
        return;
    mark->setVisible(true);
    button->setPressedActionEnabled(false);
    s.cooling = true;
    // The plain pointer stays valid because the slots sit in a static array that is never moved.
    Slot* slot = &s;
    std::weak_ptr<host::Button> weakButton = button;
    auto end = host::CallFunc::create([slot, weakButton] {
        slot->cooling = false;
        if (auto m = slot->mark.lock())
            m->setVisible(false);
        if (auto b = weakButton.lock())
            b->setPressedActionEnabled(true);
    });
    mark->stopAllActions();
    // The sweep lasts half a second longer than the cool-down: 3 gives 3.5 seconds. The end call
    // must follow it in the sequence, as it alone clears cooling in a running slot, and taps are
    // refused until then.
    mark->runAction(host::Sequence::create({host::ProgressFromTo::create(s.coolDown + 0.5, 100, 0), end}));
}

} // namespace

void updatePropIcon() {
    // Slots whose button was not found or has since been destroyed are skipped.
    for (int i = 0; i < kSlots; ++i)
        if (!state.slots[i].button.expired())
            refresh(state.slots[i], i + 1);
}

void pushPropButtons(int index) {
    if (index < 1 || index > kSlots)
        return;
    Slot& s = state.slots[index - 1];
    // The cool-down belongs to the slot, not the item, so a different item bound here meanwhile
    // has to wait too.
    if (s.cooling)
        return;
    if (s.itemPosition) {
        NetClient.BagUseItem(*s.itemPosition, s.itemType, 1);
        // Starts right after the request, whatever comes of it.
        showCoolDown(s);
        return;
    }
    HudPart::openPanel("panel_quickset", {{"mParam", {{"type", 2}}}});
}

SlotView slot(int index) {
    // A number out of range gives an empty view with the default cool-down of 1.
    if (index < 1 || index > kSlots)
        return {};
    const Slot& s = state.slots[index - 1];
    return {s.iconId, s.coolDown, s.itemPosition, s.cooling};
}

void init(const host::WidgetPtr& panelRect) {
    state = State{};
    if (host::Node::isNull(panelRect))
        return;
    for (int i = 1; i <= kSlots; ++i) {
        auto button = HudPart::find<host::Button>(panelRect, "btn_props" + std::to_string(i));
        if (!button)
            continue;
        Slot& s = state.slots[i - 1];
        s.button = button;
        button->setPressedActionEnabled(true);
        auto icon = HudPart::find<host::ImageView>(button, "img_icon");
        if (icon)
            icon->setScale(0.75f);
        s.icon = icon;
        s.count = HudPart::find<host::Text>(button, "lbl_props_num");
        UIRedPoint::addUIPoint(button, [i](host::Widget&, host::TouchEventType) { pushPropButtons(i); });
        auto mark = host::ProgressTimer::create(host::Sprite::create("picicon/mark_circle.png"));
        mark->setType(host::ProgressTimer::Type::Radial);
        mark->setReverseDirection(true);
        mark->setScale(0.8f);
        host::Size sz = button->getContentSize();
        mark->setPosition(sz.width / 2, sz.height / 2);
        mark->setVisible(false);
        // As a child of the button the sweep moves and goes away with it; the high order draws it
        // over the icon and count.
        button->addChild(mark, 100);
        s.mark = mark;
    }
    // Has to follow the loop, because updatePropIcon passes over slots that have no button yet.
    updatePropIcon();
    NetClient.proxy(panelRect)
        .addEventListener(std::string(Notify::EVENT_SET_SHORTCUT), [](const NotifyEvent&) { updatePropIcon(); })
        .addEventListener(std::string(Notify::EVENT_ITEM_CHANGE), [](const NotifyEvent&) { updatePropIcon(); });
}

} // namespace UIPropModel
