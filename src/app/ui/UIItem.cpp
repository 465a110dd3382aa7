/*
 * Turns a parent widget into an item slot: getItem builds or reuses one child with fixed named
 * parts, fills it from an item position or from a type id, and puts the tap handling on the
 * parent. A slot with a position follows item changes through its proxy and redraws from what
 * NetClient holds; a slot with a type id shows what its parameter gave and redraws when the
 * description event for that type arrives. The slot carries its state in a SlotRecord, while the
 * parent carries the icon record and its saved touch flags. dropSlot undoes a fill, and getItems
 * lays out a row of slots.
 */
#include "app/ui/UIItem.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/TipsRequest.h"
#include "app/ui/UITips.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/ItemGesture.h"
#include "app/util/NumberText.h"
#include "app/util/Services.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Action.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <array>
#include <cmath>

namespace UIItem {

namespace {

constexpr const char* kStateKey = "slotState";

constexpr const char* kBetterArrow = "img_better_equip";

// The slot's state and the listeners of its latest build.
struct SlotRecord {
    // A release overwrites the contents but keeps the object, so a pointer obtained from slotState
    // stays tied to the slot across refills.
    std::shared_ptr<SlotState> state = std::make_shared<SlotState>();
    // Empty until a fill names a position or a type id. A refill removes the old listeners first,
    // or one change would be handled twice.
    std::optional<NetEventProxy> proxy;
    // Every item change re-decides the arrow of every slot on screen: it is kept, not looked up.
    host::NodeWeak betterArrow;
};

// Null for a dead node and for a widget that newItem did not build; getItem and dropSlot use this
// to tell a real slot from a child that merely shares its name.
std::shared_ptr<SlotRecord> recordOf(const host::NodePtr& slot) {
    if (host::Node::isNull(slot))
        return nullptr;
    auto r = slot->getUser<std::shared_ptr<SlotRecord>>(kStateKey);
    return r ? *r : nullptr;
}

// Null for a missing part and for one of another type, so the setters below skip such a part
// silently.
template <class T> std::shared_ptr<T> part(const host::NodePtr& slot, const char* name) {
    if (host::Node::isNull(slot))
        return nullptr;
    return std::dynamic_pointer_cast<T>(slot->getChildByName(name));
}

// Set only when it differs: the same text lays out the same.
void setText(const host::NodePtr& slot, const char* name, const std::string& text) {
    if (auto t = part<host::Text>(slot, name); t && t->getString() != text)
        t->setString(text);
}

void setShown(const host::NodePtr& slot, const char* name, bool shown) {
    if (auto w = part<host::Node>(slot, name))
        w->setVisible(shown);
}

std::string plusLevel(int32_t level) {
    return level > 0 ? "+" + std::to_string(level) : std::string();
}

// The picture starts hidden, so whoever decides a mark must also show it. An empty frame makes a
// blank view whose texture is loaded later.
host::ImageViewPtr picture(const host::WidgetPtr& slot, const char* name, const std::string& frame, host::Vec2 anchor,
                           host::Vec2 at, float scale = 1) {
    auto img = frame.empty() ? host::ImageView::create() : host::ImageView::create(frame, host::TextureResType::Plist);
    img->setName(name);
    img->setAnchorPoint(anchor);
    img->setPosition(at);
    img->setScale(scale);
    img->setVisible(false);
    slot->addChild(img);
    return img;
}

host::TextPtr label(const host::WidgetPtr& slot, const char* name, float size, host::Color4B colour,
                    std::optional<std::pair<host::Color4B, int>> outline, host::Vec2 anchor, host::Vec2 at) {
    auto t = host::Text::create();
    t->setName(name);
    t->setFontSize(size);
    t->setTextColor(colour);
    if (outline)
        t->enableOutline(outline->first, outline->second);
    t->setAnchorPoint(anchor);
    t->setPosition(at);
    slot->addChild(t);
    return t;
}

// The reset of a rebuild and of an emptied position: the followed position stays.
void resetSlot(const host::WidgetPtr& slot) {
    auto st = slotState(slot);
    if (auto holder = part<host::Node>(slot, "img_icon"))
        holder->removeAllChildren();
    setShown(slot, "img_red_dot", false);
    // itemPos is kept so that an emptied position still matches the next item change and can fill
    // again. The callbacks stay for the same reason; only releaseSlot clears them.
    if (st) {
        st->typeId.reset();
        st->mLevel = 0;
        st->showBetter = false;
    }
    for (const char* name : {"lbl_upd_level", "lbl_zl_level", "lbl_num"})
        setText(slot, name, "");
    for (const char* name :
         {"img_better_equip", "img_bind_mark", "img_better_equipjie", "img_better_equipjiet", "img_better_jsnum"})
        setShown(slot, name, false);
    if (auto use = part<host::Node>(slot, "img_use_item")) {
        use->stopAllActions();
        use->setVisible(false);
    }
}

// Frame selects one of three looks: 100 and above shows a badge, such as tiansheng_100; 1 to 99
// shows the tier picture with the number in it; anything else, or a missing config, hides all
// three parts.
void setTierMarks(const host::WidgetPtr& slot, const ItemCfg* cfg) {
    const int32_t frame = cfg ? cfg->Frame : 0;
    auto badge = part<host::ImageView>(slot, "img_better_equipjiet");
    if (frame >= 100 && badge)
        badge->loadTexture("tiansheng_" + std::to_string(frame), host::TextureResType::Plist);
    if (auto num = part<host::TextBMFont>(slot, "img_better_jsnum"); num && frame >= 1 && frame <= 99)
        num->setString(std::to_string(frame));
    setShown(slot, "img_better_equipjiet", frame >= 100);
    setShown(slot, "img_better_equipjie", frame >= 1 && frame <= 99);
    setShown(slot, "img_better_jsnum", frame >= 1 && frame <= 99);
}

void setBindMark(const host::WidgetPtr& slot, int64_t flags) {
    setShown(slot, "img_bind_mark", (flags & Const::ITEM_FLAG_BIND) != 0);
}

host::NodePtr betterArrow(const host::WidgetPtr& slot, SlotRecord& rec) {
    auto arrow = rec.betterArrow.lock();
    // The cached arrow counts only while it is alive, still a child of this slot and still carries
    // its name; otherwise it is looked up and cached again.
    if (host::Node::isNull(arrow) || arrow->getParent() != slot.get() || arrow->getName() != kBetterArrow) {
        arrow = part<host::Node>(slot, kBetterArrow);
        rec.betterArrow = arrow;
    }
    return arrow;
}

// The better arrow of a position: equipment that beats what is worn (worn positions never do).
void decideBetter(const host::WidgetPtr& slot, SlotRecord& rec) {
    const SlotState& st = *rec.state;
    // A slot filled by type id has no position, so its arrow keeps what updateItemIconByTypeId
    // decided.
    if (!st.itemPos)
        return;
    const int32_t pos = *st.itemPos;
    const NetItem* item = NetClient.getNetItem(pos);
    bool show = false;
    if (item && game::IsEquipment(item->mTypeID))
        show = (pos >= 0 && NetClient.check_better_item(*item)) || game::checkBoxMatch(item->mTypeID);
    if (auto arrow = betterArrow(slot, rec))
        arrow->setVisible(show);
}

void decideBetter(const host::WidgetPtr& slot) {
    if (auto rec = recordOf(slot))
        decideBetter(slot, *rec);
}

struct Range {
    int64_t first, last;
};
// Both ends belong to the range: 2001 and 2003 match, while 2002 falls in the gap between two
// rows. A single id is written with first equal to last.
constexpr std::array<Range, 15> kRedItems{{
    {1000, 1010},
    {2000, 2001},
    {2003, 2005},
    {10004, 10007},
    {10011, 10018},
    {10046, 10046},
    {10052, 10052},
    {30000, 30009},
    {2000031, 2000040},
    {2000056, 2000057},
    {3000000, 3000039},
    {4000000, 4000009},
    {5000000, 5000005},
    {6000033, 6000043},
    {6000046, 6000054},
}};

} // namespace

bool isRedItem(int64_t typeId) {
    for (const auto& r : kRedItems)
        if (typeId >= r.first && typeId <= r.last)
            return true;
    return false;
}

// Picks the placeholder picture of an equipment position. Paired positions, such as the two rings,
// share one picture; a position outside the table gives nullopt, which leaves the placeholder
// hidden.
std::optional<std::string> equipFlagRes(int32_t pos) {
    static const std::pair<int32_t, const char*> table[] = {
        {Const::ITEM_WEAPON_POSITION, "PanelAvatarnew_wuqi"},
        {Const::ITEM_CLOTH_POSITION, "PanelAvatarnew_yifu"},
        {Const::ITEM_HAT_POSITION, "PanelAvatarnew_toukui"},
        {Const::ITEM_NICKLACE_POSITION, "PanelAvatarnew_xianglian"},
        {Const::ITEM_GLOVE1_POSITION, "PanelAvatarnew_shouzuo"},
        {Const::ITEM_GLOVE2_POSITION, "PanelAvatarnew_shouzuo"},
        {Const::ITEM_RING1_POSITION, "PanelAvatarnew_jiez"},
        {Const::ITEM_RING2_POSITION, "PanelAvatarnew_jiez"},
        {Const::ITEM_BELT_POSITION, "PanelAvatarnew_yaodai"},
        {Const::ITEM_BOOT_POSITION, "PanelAvatarnew_xiez"},
        {Const::ITEM_JADE_PENDANT_POSITION, "PanelAvatarnew_mabi"},
        {Const::ITEM_SHIELD_POSITION, "PanelAvatarnew_fantan"},
        {Const::ITEM_MIRROR_ARMOUR_POSITION, "PanelAvatarnew_fuhuo"},
        {Const::ITEM_FACE_CLOTH_POSITION, "PanelAvatarnew_shengli"},
        {Const::ITEM_DRAGON_HEART_POSITION, "PanelAvatarnew_yszr"},
        {Const::ITEM_WOLFANG_POSITION, "PanelAvatarnew_jslt"},
        {Const::ITEM_DRAGON_BONE_POSITION, "PanelAvatarnew_tyjp"},
        {Const::ITEM_CATILLA_POSITION, "PanelAvatarnew_wxlj"},
        {Const::ITEM_ACHIEVE_MEDAL_POSITION, "PanelAvatarnew_hdby"},
        {Const::ITEM_ACHIEVE_FABAO6_POSITION, "PanelAvatarnew_lhhj"},
    };
    for (const auto& [p, res] : table)
        if (p == pos)
            return std::string(res);
    return std::nullopt;
}

std::shared_ptr<SlotState> slotState(const host::NodePtr& slot) {
    auto r = recordOf(slot);
    return r ? r->state : nullptr;
}

// The other functions find the parts by the names given here, so a part renamed in only one place
// would silently stop updating. Places and the icon holder's size derive from the given size, so
// the slot has to be built at its final size.
host::WidgetPtr newItem(host::Size size) {
    const float w = size.width, h = size.height;
    auto slot = host::Widget::create();
    slot->setName(kSlotName);
    slot->setContentSize(size);
    slot->setAnchorPoint({0.5f, 0.5f});
    slot->setTouchEnabled(false);
    slot->setUserValue(kStateKey, std::make_shared<SlotRecord>());
    const host::Vec2 centre{w / 2, h / 2};
    picture(slot, "img_equip_flag", "", {0.5f, 0.5f}, centre);
    auto holder = host::Widget::create();
    holder->setName("img_icon");
    holder->setContentSize(size);
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setPosition(centre);
    slot->addChild(holder);
    const host::Color4B black{0, 0, 0, 255};
    // Sides up to 60 push this label closer to the corner: a 60 by 60 slot puts it at (57, 60), an
    // 80 by 80 slot at (72, 72).
    label(slot, "lbl_upd_level", 16, {48, 255, 0, 255}, std::pair{black, 1}, {1, 1},
          {w <= 60 ? 0.95f * w : 0.9f * w, h <= 60 ? h : 0.9f * h});
    label(slot, "lbl_zl_level", 20, {0, 255, 255, 255}, std::nullopt, {1, 0}, {0.9f * w, 0.1f * h});
    label(slot, "lbl_num", 20, {255, 255, 255, 255}, std::pair{black, 2}, {1, 0}, {w - 8, 2});
    picture(slot, "img_bind_mark", "lock", {0, 0}, {0.1f * w, 0.1f * h});
    picture(slot, "img_better_equip", "img_lvjiantou", {0, 1}, {0.1f * w, 0.9f * h});
    picture(slot, "img_better_equipjie", "newCommonUI_jie", {0, 1}, {0.65f * w, h}, 1.3f);
    picture(slot, "img_better_equipjiet", "", {0, 1}, {0.65f * w, h}, 1.3f);
    auto tier = host::TextBMFont::create("", "fonts/jieshu.fnt");
    tier->setName("img_better_jsnum");
    tier->setAnchorPoint({0.5f, 0.5f});
    tier->setPosition(0.85f * w, 0.7f * h);
    tier->setScale(1.2f);
    tier->setVisible(false);
    slot->addChild(tier);
    picture(slot, "img_use_item", "img_red_point", {0.5f, 0.5f}, {0.81f * w, 0.81f * h});
    picture(slot, "img_red_dot", "img_red_dot", {0, 1}, {0.7f * w, 0.93f * h}, 0.8f);
    return slot;
}

// A count has four outcomes: none given, or exactly 1, clears the label; text is shown unchanged;
// 250 goes through CurrencyTransitionhelp; 0 or NaN leaves what was there.
void updateItemNum(const host::WidgetPtr& slot, const std::optional<ItemCount>& num) {
    auto lbl = part<host::Text>(slot, "lbl_num");
    if (!lbl)
        return;
    const host::Size s = slot->getContentSize();
    lbl->setTextHorizontalAlignment(host::TextHAlignment::Right);
    lbl->setAnchorPoint({1, 0});
    lbl->setPosition(s.width - 8, 2);
    // The font size and the text lay the label out again: set only when they change.
    if (lbl->getFontSize() != 20)
        lbl->setFontSize(20);
    lbl->enableOutline({0, 0, 0, 255}, 2);
    auto show = [&](const std::string& text) {
        if (lbl->getString() != text)
            lbl->setString(text);
    };
    if (!num) {
        show("");
    } else if (const std::string* text = std::get_if<std::string>(&*num)) {
        show(*text);
    } else {
        const double n = std::get<double>(*num);
        // Below 1 (and anything that is no finite number) the label keeps its text.
        if (n == 1)
            show("");
        else if (std::isfinite(n) && n > 1)
            show(util::CurrencyTransitionhelp(n));
    }
}

void handleRedPoint(const host::WidgetPtr& slot) {
    auto st = slotState(slot);
    auto mark = part<host::Node>(slot, "img_use_item");
    if (!st || !mark)
        return;
    // Stopping and hiding first means that each early return below leaves the mark off, and that a
    // repeated call does not run two pulses at once.
    mark->stopAllActions();
    mark->setVisible(false);
    if (!game::IsPosInBag(st->itemPos) || !st->typeId || !game::checkItemShowUse(*st->typeId))
        return;
    // Every mark pulses in one phase with the clock: growing in the first half of each second.
    const int64_t t = game::getTime() % 1000;
    // m is the distance in milliseconds from the middle of the second, -500 to 499. At t = 250, m
    // is -250: the mark starts at 0.9 + 0.2 * 250 / 500 = 1.0 and has 0.25 s left to grow to 1.1.
    // At t = 750, m is 250: it starts at 1.1 - 0.2 * 250 / 500 = 1.0 and has 0.25 s left to shrink
    // to 0.9.
    const double m = std::floor(static_cast<double>(t - 500));
    using host::ScaleTo, host::Sequence, host::RepeatForever;
    float start;
    host::ActionPtr action;
    if (m >= 0) {
        start = static_cast<float>(1.1 - 0.2 * m / 500);
    } else {
        start = static_cast<float>(0.9 + 0.2 * (500 + m) / 500);
    }
    // At m = 0 the start is already the peak of 1.1, so the other branch takes it: a step of zero
    // length to 1.1, with shrinking next.
    if (m > 0)
        action = Sequence::create(
            {ScaleTo::create((500 - m) / 1000, 0.9f),
             RepeatForever::create(Sequence::create({ScaleTo::create(0.5, 1.1f), ScaleTo::create(0.5, 0.9f)}))});
    else
        action = Sequence::create(
            {ScaleTo::create(-m / 1000, 1.1f),
             RepeatForever::create(Sequence::create({ScaleTo::create(0.5, 0.9f), ScaleTo::create(0.5, 1.1f)}))});
    mark->setScale(start);
    mark->setVisible(true);
    mark->runAction(action);
}

// Both ways of filling a slot draw their icon here. The caller has to set mLevel beforehand,
// because the comparison at the end reads it. Count, bind mark and tier marks are left to the
// caller.
void updateItemIconByTypeId(const host::WidgetPtr& slot, int32_t typeId) {
    auto st = slotState(slot);
    auto holder = part<host::Widget>(slot, "img_icon");
    if (!st || !holder)
        return;
    st->typeId = typeId;
    holder->removeAllChildren();
    auto icon = util::createItemIconSprite(typeId, std::string("dyicon"));
    const host::Size s = holder->getContentSize();
    icon->setPosition(s.width / 2, s.height / 2);
    holder->addChild(icon);
    const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
    if (cfg && cfg->Banner > 0)
        util::addEffect(holder, "banner", AVATAR_RES::EFFECT, cfg->Banner, std::nullopt, std::nullopt, true);
    if (cfg && st->updateDesp)
        st->updateDesp(*cfg);
    // The probe stands for an item that need not exist in any container, so it carries only type
    // and level. This step can show the arrow but never hides it; that is left to resetSlot and,
    // for a slot with a position, to decideBetter.
    if (st->showBetter) {
        NetItem probe;
        probe.mTypeID = typeId;
        probe.mLevel = st->mLevel;
        if (game::IsEquipment(typeId) && NetClient.check_better_item(probe))
            setShown(slot, "img_better_equip", true);
    }
}

// Makes pos the followed position and redraws the slot from what NetClient holds there now. A
// filled position refreshes the parts one by one; an empty one is reset and may show the equipment
// placeholder instead.
void updateItemIconByPos(const host::WidgetPtr& slot, int32_t pos) {
    auto st = slotState(slot);
    if (!st)
        return;
    st->itemPos = pos;
    // A copy: the description callback may change the mirror.
    std::optional<NetItem> item;
    if (const NetItem* it = NetClient.getNetItem(pos))
        item = *it;
    if (item) {
        // The levels go into the state before the icon is drawn; in the other order the better
        // check would judge the new item by the level of the previous one.
        st->mLevel = item->mLevel;
        st->mZLevel = item->mZLevel;
        updateItemIconByTypeId(slot, item->mTypeID);
        setText(slot, "lbl_upd_level", plusLevel(item->mLevel));
        setText(slot, "lbl_zl_level", item->mZLevel > 0 ? std::to_string(item->mZLevel) : std::string());
        updateItemNum(slot, ItemCount(static_cast<double>(item->mNumber)));
        setBindMark(slot, item->mItemFlags);
        setTierMarks(slot, ItemConfig.GetConfig(item->mTypeID));
        handleRedPoint(slot);
    } else {
        resetSlot(slot);
    }
    // Runs for an empty position too, where it hides the arrow, and it overrides whatever the icon
    // step showed.
    decideBetter(slot);
    if (auto flag = part<host::ImageView>(slot, "img_equip_flag")) {
        // The placeholder needs all of this: a negative position, the option set by the fill, no
        // item there and an entry in the table.
        auto res = pos < 0 && st->mShowEquipFlag && !item ? equipFlagRes(pos) : std::nullopt;
        if (res)
            flag->loadTexture(*res, host::TextureResType::Plist);
        flag->setVisible(res.has_value());
    }
    // Called last, and for empty positions as well, so the callback finds the slot already
    // redrawn.
    if (st->updateFunc)
        st->updateFunc(pos);
}

namespace {

// The caller's shared pointer keeps rec alive even if updateFunc drops the slot during the redraw.
// After such a drop itemPos is empty, so the final decideBetter returns at once.
void onItemChange(const host::WidgetPtr& slot, SlotRecord& rec, const NotifyEvent& event) {
    const SlotState& st = *rec.state;
    // While a sort of the slot's own container runs, its slots wait for the sorting screen's redraw.
    if ((NetClient.mSortFlag == 0 && game::IsPosInBag(st.itemPos)) ||
        (NetClient.mSortFlag == 1 && game::IsPosInDepot(st.itemPos)))
        return;
    auto it = event.fields.find("pos");
    auto pos = it == event.fields.end() ? std::nullopt : util::jsonInteger(*it);
    if (pos && st.itemPos && *pos == *st.itemPos)
        updateItemIconByPos(slot, *st.itemPos);
    // Runs for a change at any position, since a change in what is worn can alter whether this
    // item is still better.
    decideBetter(slot, rec);
}

} // namespace

void handleItemChange(const host::WidgetPtr& slot, const NotifyEvent& event) {
    if (auto rec = recordOf(slot))
        onItemChange(slot, *rec, event);
}

// Matched by type id rather than position, so each bag slot showing that type refreshes its mark.
// An event without a usable typeId changes nothing.
void handleItemUseLimitChange(const host::WidgetPtr& slot, const NotifyEvent& event) {
    auto st = slotState(slot);
    if (!st || !game::IsPosInBag(st->itemPos) || !st->typeId)
        return;
    auto it = event.fields.find("typeId");
    auto typeId = it == event.fields.end() ? std::nullopt : util::jsonInteger(*it);
    if (typeId && *typeId == *st->typeId && NetClient.getNetItem(*st->itemPos))
        handleRedPoint(slot);
}

void singleClickItem(const host::WidgetPtr& slot) {
    auto st = slotState(slot);
    if (!st)
        return;
    // These two kinds run callBack in place of the tips and do nothing when there is none. Every
    // other kind, an unset one included, goes on to raise the tips event.
    if (st->iconType == Const::ICONTYPE::DEPOT || st->iconType == Const::ICONTYPE::NOTIP) {
        if (st->callBack)
            st->callBack();
        return;
    }
    TipsRequest r;
    r.visible = true;
    r.itemPos = st->itemPos;
    r.typeId = st->typeId;
    r.mLevel = st->mLevel;
    r.mZLevel = st->mZLevel;
    r.otherItem = st->otherItem;
    r.tipsType = st->tipsType;
    r.customCallFunc = st->customCallFunc;
    r.destoryCallFunc = st->destoryCallFunc;
    r.compare = st->compare;
    r.enmuPos = st->enmuPos;
    r.enmuItemType = st->enmuItemType;
    NetClient.dispatchEvent(r.toEvent());
}

void doubleClickItem(const host::WidgetPtr& slot) {
    auto st = slotState(slot);
    if (!st)
        return;
    if (st->doubleCall) {
        // Called through a copy: the callback may refill or drop this slot, which overwrites the
        // state and would destroy the function while it is running.
        auto fn = st->doubleCall;
        fn();
        return;
    }
    const auto kind = st->iconType;
    const bool moves =
        kind == Const::ICONTYPE::DEPOT || kind == Const::ICONTYPE::BAG || kind == Const::ICONTYPE::AVATAR;
    if (!moves)
        return;
    const NetItem* item = st->itemPos ? NetClient.getNetItem(*st->itemPos) : nullptr;
    if (!item)
        return;
    const int32_t pos = *st->itemPos;
    // The slot's kind decides the move: depot and avatar items go to the bag. A bag item goes to
    // the depot while panel_depot exists and is otherwise used, with its full count when
    // canBatchUse allows it.
    if (kind == Const::ICONTYPE::DEPOT || kind == Const::ICONTYPE::AVATAR) {
        UITips::changeItemPosTo(pos, "bag");
        return;
    }
    auto& s = util::services();
    if (s.getPanel && !host::Node::isNull(s.getPanel("panel_depot"))) {
        UITips::changeItemPosTo(pos, "depot");
        return;
    }
    if (game::canBatchUse(item->mTypeID))
        NetClient.BagUseItem(pos, item->mTypeID, item->mNumber);
    else
        NetClient.BagUseItem(pos, item->mTypeID);
}

namespace {

// User field of a slot's parent: its touch flags before it first became a slot. An emptied slot
// goes back to them, so it no longer takes (and swallows) the touches of what lies beneath; kept
// on the parent, they outlive a slot the screen took out itself.
constexpr const char* kParentTouchKey = "itemSlotParentTouch";
struct ParentTouch {
    bool touch = false, swallow = true;
};

// Undoes what a fill gave the parent of a slot.
void releaseSlotParent(host::Widget& parent) {
    parent.addTouchEventListener(nullptr);
    parent.clearUserValue(util::kItemIconKey);
    parent.clearUserValue(util::kHitTestCallKey);
    // The saved flags are read but not cleared, so every later fill and release comes back to the
    // same original values.
    if (const auto* was = parent.getUser<ParentTouch>(kParentTouchKey)) {
        parent.setTouchEnabled(was->touch);
        parent.setSwallowTouches(was->swallow);
    }
}

// Overwriting the state also lets go of the callbacks and whatever they captured.
void releaseSlot(SlotRecord& rec) {
    if (rec.proxy)
        rec.proxy->removeAllEventListeners();
    rec.proxy.reset();
    *rec.state = SlotState{};
}

} // namespace

// Does nothing when the child is not a slot built by newItem. Listeners and parent handlers go
// before the node does, and the local rec keeps the record valid until the end.
void dropSlot(host::Widget& parent) {
    auto slot = parent.getChildByName(kSlotName);
    std::shared_ptr<SlotRecord> rec = recordOf(slot);
    if (!rec)
        return;
    releaseSlot(*rec);
    releaseSlotParent(parent);
    slot->removeFromParent();
}

// pos wins over typeId. With a position, the count, bind mark and levels come from the item found
// there; num and bind are read only for a type id. With neither, the slot stays an empty frame
// that shows just the given levels and takes no taps of its own.
void getItem(const ItemSlotParam& param) {
    const host::WidgetPtr& parent = param.parent;
    if (host::Node::isNull(parent))
        return;
    auto slot = std::dynamic_pointer_cast<host::Widget>(parent->getChildByName(kSlotName));
    std::shared_ptr<SlotRecord> rec = recordOf(slot);
    // The flags are recorded on the first fill only; later the parent would report the values a
    // fill had set. A parent that began untouchable becomes touchable when filled, and a refill
    // with neither pos nor typeId makes it untouchable again.
    if (parent->getUser<ParentTouch>(kParentTouchKey))
        releaseSlotParent(*parent);
    else
        parent->setUserValue(kParentTouchKey, ParentTouch{parent->isTouchEnabled(), parent->isSwallowTouches()});
    if (!slot || !rec) {
        // A child with the slot's name but no record cannot be filled, so it is replaced by a new
        // slot.
        if (slot)
            slot->removeFromParent();
        slot = newItem(parent->getContentSize());
        const host::Size s = parent->getContentSize();
        slot->setPosition(s.width / 2, s.height / 2);
        parent->addChild(slot);
        rec = recordOf(slot);
    } else {
        resetSlot(slot);
        releaseSlot(*rec);
        setShown(slot, "img_equip_flag", false);
    }
    SlotState& st = *rec->state;
    st.mShowEquipFlag = param.mShowEquipFlag;
    st.mLevel = param.mLevel.value_or(0);
    st.mZLevel = param.mZLevel.value_or(0);
    st.showBetter = param.showBetter;
    st.otherItem = param.other;
    setText(slot, "lbl_upd_level", plusLevel(st.mLevel));
    setText(slot, "lbl_zl_level", plusLevel(st.mZLevel));
    if (!param.pos && !param.typeId)
        return;

    parent->setTouchEnabled(true);
    parent->setSwallowTouches(true);
    slot->setTouchEnabled(false);
    st.iconType = param.iconType;
    st.tipsType = param.tipsType;
    st.customCallFunc = param.customCallFunc;
    st.destoryCallFunc = param.destoryCallFunc;
    st.callBack = param.callBack;
    // customCallFunc, when given, takes the double tap as well and doubleCall is ignored.
    st.doubleCall = param.customCallFunc ? param.customCallFunc : param.doubleCall;
    st.updateDesp = param.updateDesp;
    st.updateFunc = param.updateFunc;
    st.compare = param.compare;
    st.enmuPos = param.enmuPos;
    st.enmuItemType = param.enmuItemType;
    util::ItemIconRecord icon;
    icon.itemPos = param.pos;
    icon.iconType = param.iconType.value_or(0);
    // The closure holds its own copy of the function, so it does not depend on the slot's state.
    if (st.doubleCall)
        icon.doubleCall = [fn = st.doubleCall](host::Widget&) { fn(); };
    parent->setUserValue(util::kItemIconKey, icon);
    if (param.hitTest)
        parent->setUserValue(util::kHitTestCallKey, util::HitTestCall(param.hitTest));
    setShown(slot, "img_red_dot", false);

    // The closures below outlive this call, and the click handlers sit on the parent. A strong
    // pointer in them would keep a removed slot alive, so they hold it weakly and do nothing once
    // it is gone.
    std::weak_ptr<host::Widget> weak = slot;
    auto live = [weak]() -> host::WidgetPtr {
        auto n = weak.lock();
        return host::Node::isNull(n) ? nullptr : n;
    };
    rec->proxy.emplace(NetClient.proxy(slot));
    if (param.pos) {
        const int32_t pos = *param.pos;
        updateItemIconByPos(slot, pos);
        // Every slot on screen hears every item change: the record is held, not looked up each time.
        std::weak_ptr<SlotRecord> weakRec = rec;
        rec->proxy
            ->addEventListener(std::string(Notify::EVENT_ITEM_CHANGE),
                               [live, weakRec](const NotifyEvent& e) {
                                   auto s = live();
                                   if (auto r = s ? weakRec.lock() : nullptr)
                                       onItemChange(s, *r, e);
                               })
            .addEventListener(std::string(Notify::EVENT_ITEM_USELIMIT_CHANGE), [live](const NotifyEvent& e) {
                if (auto s = live())
                    handleItemUseLimitChange(s, e);
            });
        const NetItem* item = NetClient.getNetItem(pos);
        if (pos >= 0 && pos <= Const::ITEM_BAG_MAX && item && isRedItem(item->mTypeID))
            setShown(slot, "img_red_dot", true);
    } else {
        const int32_t typeId = *param.typeId;
        updateItemIconByTypeId(slot, typeId);
        // Only an event for this slot's own type id redraws it; the redraw fetches the config
        // again and gives it to updateDesp.
        rec->proxy->addEventListener(std::string(Notify::EVENT_NOTIFY_GETITEMDESP),
                                     [live, typeId](const NotifyEvent& e) {
                                         auto it = e.fields.find("type_id");
                                         auto id = it == e.fields.end() ? std::nullopt : util::jsonInteger(*it);
                                         if (auto s = live(); s && id && *id == typeId)
                                             updateItemIconByTypeId(s, typeId);
                                     });
        // The label is empty at this point, so a count such as 0, which leaves the text alone,
        // shows nothing.
        if (param.num)
            updateItemNum(slot, param.num);
        if (param.bind)
            setBindMark(slot, *param.bind);
        setTierMarks(slot, ItemConfig.GetConfig(typeId));
    }
    // With isshowtip set the parent still takes touches but gets no click handlers;
    // releaseSlotParent has already removed those of an earlier fill.
    if (!param.isshowtip)
        util::addMutilClickListener(
            parent,
            [live](host::Widget&) {
                if (auto s = live())
                    singleClickItem(s);
            },
            [live](host::Widget&) {
                if (auto s = live())
                    doubleClickItem(s);
            });
}

host::LayoutPtr getItems(const std::vector<std::pair<int32_t, ItemCount>>& items, std::optional<float> itemSpacing) {
    auto row = host::Layout::create();
    // An empty list gives a row without cells or a set size, not null, and avoids the negative
    // spacing that n - 1 would produce below.
    if (items.empty())
        return row;
    const float s = itemSpacing.value_or(kDefaultSpacing);
    const float n = static_cast<float>(items.size());
    row->setAnchorPoint({0.5f, 0.5f});
    // There is one gap fewer than there are cells: with cells of 80 and a spacing of 10, three
    // items make 80 * 3 + 10 * 2 = 260.
    row->setContentSize({kCellSize * n + s * (n - 1), kCellSize});
    float j = 1;
    for (const auto& [typeId, count] : items) {
        auto cell = host::ImageView::create("PanelMapTransfer_cellbox", host::TextureResType::Plist);
        cell->setAnchorPoint({0.5f, 0.5f});
        // j counts from 1 and the anchor is the cell's centre. With the same numbers the centres
        // are 40, 130 and 220, and the last cell ends at 260, the width of the row.
        cell->setPosition(kCellSize * j - kCellSize / 2 + s * (j - 1), kCellSize / 2);
        row->addChild(cell);
        ItemSlotParam p;
        // The cell image is the slot's parent, so the slot takes its size from that image.
        p.parent = cell;
        p.typeId = typeId;
        p.num = count;
        getItem(p);
        ++j;
    }
    return row;
}

} // namespace UIItem
