// The buttons of the item tips and the item actions behind them, the free-slot move and the
// building of a tips widget from its layout.
#include "app/Const.h"
#include "app/Notify.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITips.h"
#include "app/util/Encoding.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace UITips {

namespace {

// Keys of the user values that tie a button to its tips: the tips it belongs to, the use type of
// the main button and the open state of the toggle. Setter and getter must use the same key and
// the same value type.
constexpr const char* kOwnerKey = "tipsOwner";
constexpr const char* kUseTypeKey = "useType";
constexpr const char* kListOpenKey = "listOpen";

// Asks for the tips to be hidden through an event, so the button handlers never touch the tips
// widget themselves.
void hideTips() {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_TIPS, {{"visible", false}}));
}

// The button holds its tips weakly. The tips own their buttons as children, so a strong pointer
// here would form a cycle and keep both alive.
void setOwner(host::Widget& button, const host::WidgetPtr& tips) {
    button.setUserValue(kOwnerKey, host::NodeWeak(tips));
}

// Gives nothing when no owner was stored, when the tips have been released, or when the node
// counts as null. The press handlers rely on this to notice a press that outlives its tips.
host::NodePtr ownerOf(const host::Widget& button) {
    const host::NodeWeak* w = button.getUser<host::NodeWeak>(kOwnerKey);
    host::NodePtr tips = w ? w->lock() : nullptr;
    return host::Node::isNull(tips) ? nullptr : tips;
}

void openPanel(nlohmann::json fields) {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, std::move(fields)));
}

// One destination of changeItemPosTo: its key, the name shown when it is full, and its position
// range. The added slots are a pointer to a session field, so the count is read at the time of the
// move and not when the table is built.
struct MoveTarget {
    std::string_view target, name;
    int first, size;
    int64_t NetSession::*added;
};
// "treasure" covers the same positions as "bag"; the two rows differ only in their key.
const MoveTarget kMoveTargets[] = {
    {"depot", "仓库", Const::ITEM_DEPOT_BEGIN, Const::ITEM_DEPOT_SIZE, &NetSession::mDepotSlotAdd},
    {"bag", "背包", Const::ITEM_BAG_BEGIN, Const::ITEM_BAG_SIZE, &NetSession::mBagSlotAdd},
    {"treasure", "背包", Const::ITEM_BAG_BEGIN, Const::ITEM_BAG_SIZE, &NetSession::mBagSlotAdd},
};

} // namespace

// Tags must stay ascending, because buttonSetOf searches them by halves; a row put in the wrong
// place may not be found. The further titles are turned into widget names by title2Name, and
// pushTipsButtons picks the action by that name.
const std::vector<ButtonSet>& buttonsConfig() {
    using namespace USE_TYPE;
    // Built once and kept for the whole run, so the row pointers handed out by buttonSetOf stay
    // valid.
    static const std::vector<ButtonSet> sets{
        {111, "GENERAL_DRESSED_EQUIP", "卸下", UNDRESSEQUIP, {}},
        {221, "BAG_BAG_EQUIP", "装备", DRESSEQUIP, {"存放", "附魔", "寄售", "丢弃"}},
        {222, "BAG_BAG_DRUG", "使用", USEITEM, {"存放", "丢弃", "拆分", "寄售"}},
        {223, "BAG_BAG_OTHER", "使用", USEITEM, {"存放", "丢弃", "拆分"}},
        {321, "DEPOT_BAG_EQUIP", "存放", DEPOTIN, {"附魔", "丢弃"}},
        {322, "DEPOT_BAG_DRUG", "存放", DEPOTIN, {"存放", "丢弃", "拆分"}},
        {323, "DEPOT_BAG_OTHER", "存放", DEPOTIN, {"存放", "丢弃", "拆分"}},
        {331, "DEPOT_DEPOT_EQUIP", "取出", DEPOTOUT, {}},
        {332, "DEPOT_DEPOT_DRUG", "取出", DEPOTOUT, {}},
        {333, "DEPOT_DEPOT_OTHER", "取出", DEPOTOUT, {}},
        {421, "TRADE_BAG_EQUIP", "放入", CUSTOM, {}},
        {422, "TRADE_BAG_DRUG", "放入", CUSTOM, {}},
        {423, "TRADE_BAG_OTHER", "放入", CUSTOM, {}},
        {520, "CONSIGN_BAG_ALL", "寄售", CUSTOM, {}},
        {623, "GEM_BAG_OTHER", "镶嵌", CUSTOM, {}},
        {721, "UPGRADE_BAG_EQUIP", "放入", CUSTOM, {}},
        {733, "HUISHOU_GET_OUT", "取出", CUSTOM, {}},
        {743, "GEM_GET_OUT", "取下", CUSTOM, {}},
        {761, "UPGRADE_IN_EQUIP", "取出", CUSTOM, {}},
        {763, "HUISHOU_GET_IN", "投入", CUSTOM, {}},
        {920, "GUILD_BAG_ALL", "投入", CUSTOM, {}},
        {950, "GUILD_GUILD_ALL", "兑换", CUSTOM, {}},
        {954, "GUILD_GUILD_ALL_ADMIN", "兑换", CUSTOM, {"摧毁"}},
        {1040, "TREASURE_BAG_ALL", "取出", TREASURE, {}},
    };
    return sets;
}

// The search gives the first tag that is not below the wanted one, so equality must still be
// checked. Tag 222 finds its own row; tag 225 lands on 321, does not match and gives nothing.
const ButtonSet* buttonSetOf(int64_t tag) {
    const auto& sets = buttonsConfig();
    auto it = std::lower_bound(sets.begin(), sets.end(), tag, [](const ButtonSet& s, int64_t t) { return s.tag < t; });
    return it != sets.end() && it->tag == tag ? &*it : nullptr;
}

// A title without an entry gets a name that no branch of pushTipsButtons knows, so pressing such a
// button only hides the tips. A new further button therefore needs an entry here and a branch
// there.
std::string_view title2Name(std::string_view title) {
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"存放", "btn_tips_store"}, {"附魔", "btn_tips_upgrade"}, {"寄售", "btn_tips_consign"},
        {"丢弃", "btn_tips_drop"},  {"拆分", "btn_tips_split"},   {"摧毁", "btn_tips_destory"},
    };
    for (const auto& [t, n] : names)
        if (t == title)
            return n;
    return "btn_tips_default";
}

// Gives 0 for a node without tips fields, and no button set has that tag. Otherwise the three
// parts are put together as decimal digits: type 2, position 2 and item 1 give 221, the set for
// equipment in the bag.
int64_t getTipsTag(const host::NodePtr& tips) {
    auto f = tipsFields(tips);
    if (!f)
        return 0;
    const int64_t type = f->tipsType.value_or(0);
    int64_t pos = 0;
    // A position class given by the request wins over the real position, but 0 counts as not
    // given. When no range matches either, the class stays 0.
    if (f->enmuPos && *f->enmuPos != 0)
        pos = *f->enmuPos;
    else if (game::IsPosInAvatar(f->itemPos))
        pos = 1;
    else if (game::IsPosInBag(f->itemPos))
        pos = 2;
    else if (game::IsPosInDepot(f->itemPos))
        pos = 3;
    else if (game::IsPosInLottoryDepot(f->itemPos))
        pos = 4;
    // The class by item type: 1 for equipment, 2 for drugs, 3 for the rest. It never gives 0, so
    // the sets ending in 0 need an item class from the request or the consign case below.
    auto classOfType = [&]() -> int64_t {
        if (game::IsEquipment(f->typeId))
            return 1;
        return game::IsDrug(f->typeId) ? 2 : 3;
    };
    // Unlike the position class, a given item class of 0 is taken as it stands. That is how a tag
    // such as 1040 comes about: 10 x 100 + 4 x 10 + 0.
    int64_t item = f->enmuItemType ? *f->enmuItemType : classOfType();
    // Consign tips have one set for all items, so both lower digits are fixed whatever the request
    // says.
    if (type == Const::TIPS_TYPE::CONSIGN) {
        pos = 2;
        item = 0;
    } else if (type == Const::TIPS_TYPE::TRADE) {
        // For trade tips the class comes from the item type again, which overrides an item class
        // given by the request.
        item = classOfType();
    }
    return type * 100 + pos * 10 + item;
}

// Can run again on a kept widget: the old further buttons are removed first, so a refill does not
// pile them up. The buttons depend on the tips fields through getTipsTag, so those must be set
// before this call.
void updateTipsButtons(const host::WidgetPtr& tips) {
    auto list = widgetIn<host::ListView>(tips, "list_buttons");
    if (list)
        list->removeAllItems();
    const ButtonSet* row = buttonSetOf(getTipsTag(tips));
    auto use = widgetIn<host::Button>(tips, "btn_tips_use");
    if (use) {
        // The use type is reset before the row is looked at. Without a row the button then carries
        // no action left over from the item shown before.
        use->setUserValue(kUseTypeKey, USE_TYPE::NONE);
        if (row && !row->mainTitle.empty()) {
            use->setTitleText(std::string(row->mainTitle));
            use->setVisible(true);
            use->setUserValue(kUseTypeKey, row->useType);
        } else {
            use->setVisible(false);
        }
    }
    if (row && !row->more.empty() && use && list) {
        for (std::string_view title : row->more) {
            // Further buttons are copies of the main button, so they share its look. Name, title,
            // visibility and owner are set anew on each copy, as the press handler needs the
            // copy's own name and owner.
            auto button = std::dynamic_pointer_cast<host::Button>(use->clone());
            if (!button)
                continue;
            button->setName(std::string(title2Name(title)));
            button->setTitleText(std::string(title));
            button->setVisible(true);
            setOwner(*button, tips);
            UIRedPoint::addUIPoint(button, [](host::Widget& b, host::TouchEventType) { pushTipsButtons(b); });
            list->pushBackCustomItem(button);
        }
        // The height fits the buttons with a margin between them but none after the last: four
        // buttons give (34 + 3) x 4 - 3 = 145, a single one gives 34.
        const float n = static_cast<float>(row->more.size());
        host::Size s = list->getContentSize();
        list->setContentSize({s.width, (kButtonHeight + kButtonsMargin) * n - kButtonsMargin});
    }
    if (auto more = widgetIn<host::Widget>(tips, "btn_tips_more"))
        more->setVisible(false);
}

// Wires the widgets that come with the layout. The copies made later by updateTipsButtons get
// their owner and handler there. Each widget is optional, so a layout without one of them still
// works.
void initTipsButtons(const host::WidgetPtr& tips) {
    if (auto more = widgetIn<host::Widget>(tips, "btn_tips_more")) {
        setOwner(*more, tips);
        more->setUserValue(kListOpenKey, false);
        UIRedPoint::addUIPoint(more, [](host::Widget& b, host::TouchEventType) {
            // A missing flag counts as closed, so the press then opens the list.
            const bool* open = b.getUser<bool>(kListOpenKey);
            handleButtonsListVisible(b, !(open && *open));
        });
    }
    if (auto use = widgetIn<host::Widget>(tips, "btn_tips_use")) {
        setOwner(*use, tips);
        UIRedPoint::addUIPoint(use, [](host::Widget& b, host::TouchEventType) { pushTipsUseButton(b); });
    }
    // A split button of the layout goes through the same handler as the copies, which is chosen by
    // its widget name.
    if (auto split = widgetIn<host::Widget>(tips, "btn_tips_split")) {
        setOwner(*split, tips);
        UIRedPoint::addUIPoint(split, [](host::Widget& b, host::TouchEventType) { pushTipsButtons(b); });
    }
    if (auto list = widgetIn<host::ListView>(tips, "list_buttons"))
        list->setItemsMargin(kButtonsMargin);
}

// The new state is stored on the toggle itself, where the next press reads it back. It is stored
// even if the tips or their list are gone.
void handleButtonsListVisible(host::Widget& sender, bool visible) {
    sender.setUserValue(kListOpenKey, visible);
    if (auto list = widgetIn<host::ListView>(ownerOf(sender), "list_buttons"))
        list->setVisible(visible);
    // Flips the flag image upside down while the list is open.
    if (auto flag = sender.getChildByName("img_more_flag"))
        flag->setScaleY(visible ? -1.f : 1.f);
}

// The guidance script is told of each press first, even when the tips turn out to be gone. The
// action then depends on the stored use type and on the item still lying in the place that the use
// type expects; in any case the tips are hidden at the end.
void pushTipsUseButton(host::Widget& button) {
    NetClient.PushScriptTable("gui.constraintGuidance.handlePanelData",
                              util::encode(nlohmann::ordered_json{{"actionid", "check"}, {"index", 11}}));
    const int* useType = button.getUser<int>(kUseTypeKey);
    auto tips = tipsFields(ownerOf(button));
    if (!tips || !useType) {
        hideTips();
        return;
    }
    // The tips' state at the press: the callback may refill the tips.
    const TipsWidget f = *tips;
    // The position may be missing. Each case that reads it first asks for its range, and that
    // check has to fail for an empty position before it is dereferenced.
    const std::optional<int> pos = f.itemPos;
    switch (*useType) {
    case USE_TYPE::USEITEM:
        if (game::IsPosInBag(pos)) {
            // Items that allow batch use are used up as a whole stack, which needs the item record
            // for its number. Otherwise the request goes out without a number.
            if (f.netItem && game::canBatchUse(f.typeId))
                NetClient.BagUseItem(*pos, f.typeId, f.netItem->mNumber);
            else
                NetClient.BagUseItem(*pos, f.typeId);
        }
        break;
    case USE_TYPE::DRESSEQUIP:
        if (game::IsPosInBag(pos))
            NetClient.BagUseItem(*pos, f.typeId);
        break;
    case USE_TYPE::UNDRESSEQUIP:
        if (game::IsPosInAvatar(pos))
            NetClient.UndressItem(*pos);
        break;
    case USE_TYPE::DEPOTIN:
        if (game::IsPosInBag(pos))
            changeItemPosTo(*pos, "depot");
        break;
    case USE_TYPE::DEPOTOUT:
        if (game::IsPosInDepot(pos))
            changeItemPosTo(*pos, "bag");
        break;
    case USE_TYPE::TREASURE:
        // The item is requested only from a treasure depot position. The message about the full
        // bag follows only when that call reports failure, not when the position is a wrong one.
        if (game::IsPosInLottoryDepot(pos) && !NetClient.takeItemFromLottory(*pos))
            NetClient.alertLocalMsg("<font color='#30ff00'>背包空间不足", "alert");
        break;
    case USE_TYPE::CUSTOM:
        if (f.customCallFunc)
            f.customCallFunc();
        break;
    default:
        break;
    }
    hideTips();
}

// One handler for all further buttons, told apart by widget name. A name without a branch falls
// through to hiding the tips.
void pushTipsButtons(host::Widget& button) {
    auto tips = tipsFields(ownerOf(button));
    if (!tips) {
        hideTips();
        return;
    }
    // Works on a copy, since the callbacks and events below may change the tips during the press.
    const TipsWidget f = *tips;
    const std::string& name = button.getName();
    if (name == "btn_tips_store") {
        if (f.itemPos)
            changeItemPosTo(*f.itemPos, "depot");
    } else if (name == "btn_tips_upgrade") {
        openPanel({{"str", "main_forge"}});
    } else if (name == "btn_tips_consign") {
        openPanel({{"str", "main_consign"}, {"tab", 2}});
    } else if (name == "btn_tips_drop") {
        if (f.itemPos) {
            // A bound item goes through the confirm first, while others are dropped at once. The
            // bind flag is known only from the item record.
            if (f.netItem && (f.netItem->mItemFlags & Const::ITEM_FLAG_BIND))
                DropBindItem(*f.itemPos, f.typeId);
            else
                NetClient.DropItem(*f.itemPos, f.typeId, 1);
        }
    } else if (name == "btn_tips_split") {
        // The split panel needs both plain data and records. The position is added only if there
        // is one, so the receiver has to cope with its absence.
        NotifyEvent ev(Notify::EVENT_OPEN_PANEL, {{"str", "extend_throwsplit"}});
        nlohmann::json item{{"windowType", 2}, {"typeId", f.typeId}};
        if (f.itemPos)
            item["itemPos"] = *f.itemPos;
        ev.set("item", item);
        // The records travel as references beside the plain fields of "item".
        if (f.netItem)
            ev.setRef("netItem", *f.netItem);
        ev.setRef("itemCfg", ItemConfig.GetConfig(f.typeId));
        NetClient.dispatchEvent(ev);
    } else if (name == "btn_tips_destory") {
        // A callback given with the tips replaces the standard request, so the owner of the tips
        // can decide what destroying means. Without callback and position nothing is sent.
        if (f.destoryCallFunc)
            f.destoryCallFunc();
        else if (f.itemPos)
            NetClient.DestoryItem(*f.itemPos, f.typeId);
    }
    hideTips();
}

// Does nothing for an unknown target or when no item lies at the source position. Otherwise it
// takes the lowest free position, and if there is none it shows the message with the target's
// name.
void changeItemPosTo(int itemPos, const std::string& target) {
    const MoveTarget* t = nullptr;
    for (const auto& m : kMoveTargets)
        if (m.target == target)
            t = &m;
    if (!t || !NetClient.getNetItem(itemPos))
        return;
    // Added slots come from the server: held to what a 32-bit position can reach.
    const int64_t added = std::clamp<int64_t>(NetClient.*(t->added), std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
    // Summed in 64 bits, so a large number of added slots cannot overflow. The end is exclusive.
    const int64_t end = t->first + static_cast<int64_t>(t->size) + added;
    // No more positions can be taken than items are held: the first free one lies within that many.
    const int64_t last = std::min<int64_t>(end, t->first + static_cast<int64_t>(NetClient.mItems.size()) + 1);
    // With three items held, at most four positions are tried, and one of them must be free unless
    // the range ends earlier.
    for (int64_t p = t->first; p < last; ++p) {
        if (NetClient.getNetItem(static_cast<int32_t>(p)))
            continue;
        // For a source of 1000 or above and a free position below 300, -9999 is sent in place of
        // the position found. The search still matters then, as it proves that there is room.
        const int32_t to = itemPos >= 1000 && p < 300 ? -9999 : static_cast<int32_t>(p);
        NetClient.ItemPositionExchange(itemPos, to);
        return;
    }
    NetClient.alertLocalMsg(std::string(t->name) + "空间不足", "alert");
}

// Nothing is destroyed here: the request goes out only when the confirm calls back. The callback
// holds copies of position and type, so it does not depend on the tips that were open.
void DropBindItem(int itemPos, int typeId) {
    NotifyEvent ev(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                             {"lblConfirm", "绑定物品丢弃即摧毁(确认丢弃)"},
                                             {"btnConfirm", "确定"},
                                             {"btnCancel", "取消"}});
    ev.setRef("confirmCallBack", ConfirmCallBack([itemPos, typeId] { NetClient.DestoryItem(itemPos, typeId); }));
    NetClient.dispatchEvent(ev);
}

// Only builds and wires the widget. The titles and use types come later from updateTipsButtons,
// once the tips fields are known.
host::WidgetPtr newTips(int typeId) {
    host::WidgetPtr tips;
    if (game::IsEquipment(typeId)) {
        tips = UILayoutLoader::load(kEquipLayout);
        if (!tips)
            return nullptr;
        // Only equipment tips listen for pushed panel data, as the suit block belongs to them.
        NetClient.proxy(tips).addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), handlePanelData);
        for (const char* name : {"list_base_attr", "list_upd_attr"})
            if (auto list = widgetIn<host::ListView>(tips, name))
                list->setGravity(host::ListView::Gravity::Left);
        for (const char* name : {"lbl_zhuling_pre", "img_zhuling_bar_bg"})
            if (auto w = widgetIn<host::Widget>(tips, name))
                w->setVisible(false);
        // Only the height is fixed here; the width stays as the layout gives it.
        if (auto list = widgetIn<host::ListView>(tips, "list_base_attr"))
            list->setContentSize({list->getContentSize().width, 358});
        if (auto list = widgetIn<host::ListView>(tips, "list_upd_attr"))
            list->setContentSize({list->getContentSize().width, 145});
        for (const char* name : {"lbl_upd_pre", "list_upd_attr", "img_tips_line2"})
            if (auto w = widgetIn<host::Widget>(tips, name))
                w->setVisible(true);
    } else {
        tips = UILayoutLoader::load(kPropsLayout);
        if (!tips)
            return nullptr;
        for (const char* name : {"list_source", "list_desp"})
            if (auto list = widgetIn<host::ListView>(tips, name))
                list->setGravity(host::ListView::Gravity::Left);
        if (auto bg = widgetIn<host::Widget>(tips, "tips_bg"))
            bg->setContentSize({409, 480});
    }
    // Runs once for each new widget, after its layout is loaded, because the buttons are looked up
    // by name in it.
    initTipsButtons(tips);
    return tips;
}

} // namespace UITips
