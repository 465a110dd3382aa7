// Item requests with their checks, and the queries over the item mirror.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/PlayAudio.h"
#include "app/config/ItemConfig.h"
#include "app/util/Effects.h"
#include "app/zuvek/GameRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/PixesGhost.h"

#include <algorithm>
#include <climits>

using nlohmann::json;

// ---------------------------------------------------------------- requests

void NetClientObject::BagUseItem(int32_t position, int32_t typeId, std::optional<int32_t> num) {
    // Gems are not used through a request: the panel opens and the function ends before the send
    // tag moves.
    if (game::IsGem(typeId)) {
        notify(Notify::EVENT_OPEN_PANEL,
               {{"str", "extend_Avatarnew"}, {"tab", 5}, {"mParam", {{"tab", 5}, {"index", 5}}}});
        return;
    }
    auto openPanel = [this](std::string_view panel, int id) {
        notify(Notify::EVENT_OPEN_PANEL, {{"str", std::string(panel)}, {"id", id}});
    };
    // The second check runs only if the first returns false. Either one returning true means the
    // use was handled locally and nothing is sent.
    if (game::useItemOpen(typeId, openPanel) || util::useItemOpen(typeId))
        return;
    // useCheckJiCheng is an optional hook, so it is tested for being set before the call. If it
    // returns true, it takes the place of the request.
    if (game::checkEquipDress(position) && links.useCheckJiCheng && links.useCheckJiCheng(position))
        return;
    // The tag is raised before it is written, and only for requests that get past the checks
    // above. With the tag at 4, the next request carries 5.
    ++mUseItemSendTag;
    core::ByteArray& ba = BuildBA(NetProtocol::cReqBagUseItem);
    ba.writeInt(position);
    ba.writeInt(typeId);
    ba.writeInt(num.value_or(1));
    ba.writeInt(int32_t(mUseItemSendTag));
    sendMsg(ba);
}

// Uses one item from the lowest bag position holding this type. True means such an item was found,
// not that a request went out, because BagUseItem may open a panel instead.
bool NetClientObject::BagUseItemByType(int32_t typeId) {
    auto pos = getNetItemById(typeId);
    if (!pos)
        return false;
    BagUseItem(*pos, typeId, 1);
    return true;
}

void NetClientObject::UndressItem(int32_t position) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqUndressItem);
    ba.writeInt(position);
    sendMsg(ba);
}

void NetClientObject::ItemPositionExchange(int32_t from, int32_t to) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqItemPositionExchange);
    ba.writeInt(from);
    ba.writeInt(to);
    ba.writeInt(0);
    sendMsg(ba);
}

void NetClientObject::DropItem(int32_t pos, int32_t typeId, int32_t number) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqDropItem);
    ba.writeInt(pos);
    ba.writeInt(typeId);
    ba.writeInt(number);
    sendMsg(ba);
}

void NetClientObject::SortItem(int32_t flag) {
    PlayAudio::play("sound/bagsort.mp3");
    core::ByteArray& ba = BuildBA(NetProtocol::cReqSortItem);
    ba.writeInt(flag);
    sendMsg(ba);
    // The flag stays set until onNotifyItemPanelFresh resets it.
    mSortFlag = flag;
}

void NetClientObject::SplitItem(int32_t pos, int32_t typeId, int32_t num) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqSplitItem);
    ba.writeInt(pos);
    ba.writeInt(typeId);
    ba.writeInt(num);
    sendMsg(ba);
}

void NetClientObject::DestoryItem(int32_t pos, int32_t typeId) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqDestoryItem);
    ba.writeInt(pos);
    ba.writeInt(typeId);
    sendMsg(ba);
}

void NetClientObject::AddBagSlot() {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqAddBagSlot);
    sendMsg(ba);
}

void NetClientObject::AddDepotSlot() {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqAddDepotSlot);
    sendMsg(ba);
}

// Moves a lottery depot item to the lowest empty bag slot, and returns false if the source is
// empty or the bag has no gap. mItems is not changed here: the slot goes on counting as free until
// an item change for it arrives.
bool NetClientObject::takeItemFromLottory(int32_t itemPos) {
    if (!game::IsPosInLottoryDepot(itemPos) || !getNetItem(itemPos))
        return false;
    for (int pos = Const::ITEM_BAG_BEGIN; pos < bagEnd(); ++pos) {
        if (!getNetItem(pos)) {
            ItemPositionExchange(itemPos, pos);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- queries

const NetItem* NetClientObject::getNetItem(int32_t pos) const {
    auto it = mItems.find(pos);
    return it == mItems.end() ? nullptr : &it->second;
}

const ItemCfg* NetClientObject::getItemCfgByPos(int32_t pos) const {
    const NetItem* item = getNetItem(pos);
    return item ? ItemConfig.GetConfig(item->mTypeID) : nullptr;
}

// Returns -999 when the bag holds none. Worn items sit at negative positions, so -1 could be
// mistaken for a real one, while -999 lies outside every container.
int32_t NetClientObject::getItemPosByType(int32_t typeId) const {
    for (const auto& [pos, item] : mItems)
        if (isPosInBag(pos) && item.mTypeID == typeId)
            return pos;
    return -999;
}

bool NetClientObject::hasItem(const std::string& name) const {
    const ItemCfg* cfg = ItemConfig.GetConfigByName(name);
    // An unknown name gives false, and so does an item that is only worn or in a depot, since the
    // search covers bag positions alone.
    return cfg && getItemPosByType(cfg->Id) != -999;
}

std::optional<int32_t> NetClientObject::getNetItemById(int32_t typeId) const {
    // The map is ordered: the first bag hit is the lowest position.
    for (const auto& [pos, item] : mItems)
        if (isPosInBag(pos) && item.mTypeID == typeId)
            return pos;
    return std::nullopt;
}

// Adds up the stacks across the bag: two stacks of 99 and 20 give 119. The sum is 64-bit, so many
// large stacks do not overflow it.
int64_t NetClientObject::getTypeItemNum(int32_t typeId) const {
    int64_t sum = 0;
    for (const auto& [pos, item] : mItems)
        if (isPosInBag(pos) && item.mTypeID == typeId)
            sum += item.mNumber;
    return sum;
}

int NetClientObject::getBagCount() const {
    int n = 0;
    // The bool adds 0 or 1, so this counts occupied slots and not the items stacked in them.
    for (const auto& [pos, item] : mItems)
        n += isPosInBag(pos);
    return n;
}

bool NetClientObject::isBagFull() const {
    return getBagCount() >= bagEnd() - Const::ITEM_BAG_BEGIN;
}

// The range is half open: bagEnd() is the first position past the bag.
bool NetClientObject::isPosInBag(int32_t pos) const {
    return pos >= Const::ITEM_BAG_BEGIN && pos < bagEnd();
}

int NetClientObject::getLeftBagNum() const {
    return bagEnd() - Const::ITEM_BAG_BEGIN - getBagCount();
}

bool NetClientObject::canItemUse(int64_t typeId) const {
    // A type without an entry has no daily limit. An entry whose leftTimes is missing or not a
    // number counts as used up, so the item is refused.
    auto it = itemDailyUseLimit.find(typeId);
    if (it == itemDailyUseLimit.end())
        return true;
    // Both branches yield a temporary, and binding it to the const reference keeps it alive until
    // the function returns.
    const json& left = it->second.is_object() ? it->second.value("leftTimes", json()) : json();
    return left.is_number() && left.get<double>() > 0;
}

bool NetClientObject::check_better_item(int32_t pos) const {
    if (pos < 0)
        return false;
    const NetItem* item = getNetItem(pos);
    return item && check_better_item(*item);
}

// Ranks items by config id, a higher id being better. Gloves and rings have two slots and compare
// with both; other items compare with what is worn under the same SubType. An item without a
// config is never better.
bool NetClientObject::check_better_item(const NetItem& item) const {
    const ItemCfg* cfg = ItemConfig.GetConfig(item.mTypeID);
    if (!cfg)
        return false;
    auto pairBetter = [&](int first, int second) {
        const NetItem* a = getNetItem(first);
        const NetItem* b = getNetItem(second);
        // Better unless both slots are filled with ids at least as high. With 105 and 110 worn,
        // 107 is better because it beats 105, while 105 is not. An empty slot makes the item
        // better at once.
        return !(a && b && cfg->Id <= a->mTypeID && cfg->Id <= b->mTypeID);
    };
    if (game::IsGlove(cfg->Id))
        return pairBetter(Const::ITEM_GLOVE1_POSITION, Const::ITEM_GLOVE2_POSITION);
    if (game::IsRing(cfg->Id))
        return pairBetter(Const::ITEM_RING1_POSITION, Const::ITEM_RING2_POSITION);
    if (!game::GetMainRole())
        return false;
    for (const auto& [pos, worn] : mItems) {
        if (pos >= 0)
            break; // the map is ordered: worn positions come first
        const ItemCfg* wornCfg = ItemConfig.GetConfig(worn.mTypeID);
        // An equal id is enough to refuse: with 120 worn, 120 fails and 130 passes. If nothing of
        // this SubType is worn, the loop finds no rival and the item counts as better.
        if (wornCfg && wornCfg->SubType == cfg->SubType && wornCfg->Id >= cfg->Id)
            return false;
    }
    return true;
}

void NetClientObject::checkBagFull() {
    // The event goes out on both sides of the limit, so a listener can also hide its notice: 3
    // free slots send true, 4 send false.
    notify(Notify::EVENT_BAG_UNFULL, {{"vis", getLeftBagNum() <= 3}});
}

void NetClientObject::checkBagRedDot() {
    bool show = false;
    for (const auto& [pos, item] : mItems)
        if (isPosInBag(pos) && game::checkItemShowUse(item.mTypeID)) {
            show = true;
            break;
        }
    mIsBagShowRedDot = show;
    // One of the two events is sent on each call, even if the state has not changed since the last
    // one.
    notify(show ? Notify::EVENT_SHOW_REDPOINT : Notify::EVENT_REMOVE_REDPOINT, {{"lv", 2071}, {"index", 1}});
}

// The callbacks capture this client and read its maps when called, so the view must not outlive
// it. mBagSlotAdd and avatarJob are copied now and do not follow later changes.
ItemMirrorView NetClientObject::itemMirror() {
    ItemMirrorView v;
    v.getNetItem = [this](int pos) -> std::optional<RuleItem> {
        const NetItem* item = getNetItem(pos);
        if (!item)
            return std::nullopt;
        return RuleItem{item->mTypeID, item->mLevel};
    };
    v.getItemDefByID = [this](int typeId) -> std::optional<FightRecord> {
        // A miss has a side effect: getItemDefByID sends a description request, so the first
        // lookup of an unknown type gives nothing and a later one may succeed.
        const ItemDesp* d = getItemDefByID(typeId);
        if (!d)
            return std::nullopt;
        return toFightRecord(*d);
    };
    v.getUpgradeDesp = [this](int64_t key) -> std::optional<UpgradeBonus> {
        auto it = mUpgradeDesp.find(key);
        if (it == mUpgradeDesp.end())
            return std::nullopt;
        UpgradeBonus b;
#define UPGRADE_BONUS_COPY(name) b.name = it->second.name;
        // The field list expands to one copy per field, so a field added to UPGRADE_BONUS_FIELDS
        // is carried over without an edit here.
        UPGRADE_BONUS_FIELDS(UPGRADE_BONUS_COPY)
#undef UPGRADE_BONUS_COPY
        return b;
    };
    // Clamping comes before the cast, so a large 64-bit value cannot wrap when narrowed to int.
    v.mBagSlotAdd = int(std::clamp<int64_t>(mBagSlotAdd, 0, Const::ITEM_DEPOT_BEGIN));
    // Without a main role avatarJob keeps the default it has in ItemMirrorView.
    if (auto avatar = game::GetMainRole())
        v.avatarJob = int(std::clamp<int64_t>(core::toInt(avatar->NetAttr(Const::net_job)), INT32_MIN, INT32_MAX));
    return v;
}
