// The character's own items: the full list, single changes with their notices and sounds, depot
// slots, sort completion and the items of an inspected player.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/PlayAudio.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/util/Encoding.h"
#include "app/util/Format.h"
#include "app/util/Recycle.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "host/Log.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// More records than every container together holds: a bigger count is a broken message.
constexpr int32_t kMaxItemRecords = 10000;
// Depot slots can be added up to the lottery depot.
constexpr int32_t kMaxDepotSlotAdd = Const::ITEM_LOTTERYDEPOT_BEGIN - Const::ITEM_DEPOT_END;
// Item id of the title upgrade material.
constexpr int32_t kTitleMaterial = 40000019;

// The end is exclusive, and 64-bit so that a depot end with added slots is compared without
// narrowing.
bool inRange(int32_t pos, int32_t begin, int64_t end) {
    return pos >= begin && pos < end;
}

// Whether a position lies in one of the containers, given where the bag and the depot end.
bool inAnyContainer(int32_t pos, int bagEnd, int64_t depotEnd) {
    // Each container is its own half-open range, so a position in a gap between two of them is
    // refused. The last range holds worn items, from -998 to -1; -999 stays outside because the
    // item queries return it for "not found".
    return inRange(pos, Const::ITEM_BAG_BEGIN, bagEnd) || inRange(pos, Const::ITEM_DEPOT_BEGIN, depotEnd) ||
           inRange(pos, Const::ITEM_LOTTERYDEPOT_BEGIN, Const::ITEM_LOTTERYDEPOT_BEGIN + Const::ITEM_LOTTERYSIZE) ||
           inRange(pos, Const::ITEM_XUANJING_BEGIN, Const::ITEM_XUANJING_BEGIN + Const::ITEM_XUANJING_SIZE) ||
           inRange(pos, Const::ITEM_FASHIONDEPOT_BEGIN, Const::ITEM_FASHIONDEPOT_BEGIN + Const::ITEM_FASHIONSIZEE) ||
           (pos > -999 && pos < 0);
}

// A colour-JSON text of [text, colour] segments; server names may hold bytes that are no UTF-8.
std::string segments(const json& list) {
    // The replace handler swaps invalid bytes for the Unicode replacement character; with the
    // default handler dump() would throw on them.
    return list.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

// ---------------------------------------------------------------- decoders

netmsg::IntValue netmsg::IntValue::decode(core::ByteArray& ba) {
    return {ba.readInt()};
}

netmsg::ListItemChange netmsg::ListItemChange::decode(core::ByteArray& ba) {
    ListItemChange m;
    int32_t count = ba.readCount(kMaxItemRecords, NetItem::kMinWireBytes);
    m.items.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        m.items.push_back(NetItem::read(ba));
    return m;
}

netmsg::ItemChange netmsg::ItemChange::decode(core::ByteArray& ba) {
    ItemChange m;
    // The show flags come from the same record as the item. onNotifyItemChange compares them with
    // kSilent to decide on notices.
    m.item = NetItem::read(ba, &m.showFlags);
    return m;
}

netmsg::SlotAdd netmsg::SlotAdd::decode(core::ByteArray& ba) {
    SlotAdd m;
    m.depotAdd = ba.readInt();
    m.bagAdd = ba.readInt();
    m.bagMaxSlot = ba.readInt();
    // onNotifySlotAdd raises one event per added slot, so this range check also limits how many
    // events a single message can cause.
    if (m.depotAdd < 0 || m.depotAdd > kMaxDepotSlotAdd)
        ba.markBad();
    return m;
}

netmsg::InfoItemChange netmsg::InfoItemChange::decode(core::ByteArray& ba) {
    InfoItemChange m;
    m.ownerId = ba.readUInt();
    m.item = NetOtherItem::read(ba);
    return m;
}

// ---------------------------------------------------------------- bounds

int NetClientObject::bagEnd() const {
    return bagScanEnd(mBagSlotAdd);
}

bool NetClientObject::isItemPosition(int32_t pos) const {
    // At the upper limit the depot ends exactly where the lottery depot begins, so the two ranges
    // never overlap.
    int64_t depotAdd = std::clamp<int64_t>(mDepotSlotAdd, 0, kMaxDepotSlotAdd);
    return inAnyContainer(pos, bagEnd(), Const::ITEM_DEPOT_END + depotAdd);
}

// ---------------------------------------------------------------- apply

void NetClientObject::onNotifyListItemChange(netmsg::ListItemChange&& m) {
    // Merges the list into mItems: a listed position is overwritten, while positions the list
    // leaves out keep their items.
    size_t outside = 0;
    for (NetItem& item : m.items) {
        // Entries without a type or at -999 and below are skipped without being counted, so the
        // log line covers only real items at unknown positions.
        if (item.mTypeID <= 0 || item.position <= -999)
            continue;
        if (!isItemPosition(item.position)) {
            ++outside;
            continue;
        }
        int32_t pos = item.position;
        mItems.insert_or_assign(pos, std::move(item));
    }
    if (outside)
        host::log("net: " + std::to_string(outside) + " listed items outside every container dropped");
    notify(Notify::EVENT_ALL_ITEM_LOADED);
}

// Replaces one position. The old item is taken out first, the change is announced, the new item is
// stored, and only then are the bag checks run and listeners told. A type of 0 or less stores
// nothing, which empties the position.
void NetClientObject::onNotifyItemChange(netmsg::ItemChange&& m) {
    NetItem& item = m.item;
    const int32_t pos = item.position;
    const int32_t typeId = item.mTypeID;
    if (!isItemPosition(pos)) {
        host::log("net: item change at position " + std::to_string(pos) + " outside every container dropped");
        return;
    }
    const bool shown = m.showFlags != NetItem::kSilent;

    mGemItems.erase(pos);
    // The old item outlives its map entry because the count message and the oldType field still
    // need it.
    std::optional<NetItem> old;
    if (auto it = mItems.find(pos); it != mItems.end()) {
        old = std::move(it->second);
        mItems.erase(it);
    }
    if (game::isPinTu(typeId))
        PushScriptTable("gui.PanelBossPictrue.handlePanelData",
                        util::encode(ordered_json{{"actionid", "reqCheckRedPoint"}, {"params", json::object()}}));
    // Runs while the position is empty in mItems and before the new item is moved away. The bag
    // count read inside therefore leaves this position out.
    if (shown)
        showItemCountChange(old ? &*old : nullptr, item);

    if (typeId > 0) {
        mItems.insert_or_assign(pos, std::move(item));
        const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
        if (shown && cfg && game::IsPosInBag(pos)) {
            // Equipment is offered only if it beats what is worn; other pushable items are offered
            // as they are. check_better_item looks the position up in mItems, so the item has to
            // be stored first.
            if (cfg->CanPush == 1 && (!game::IsEquipment(typeId) || check_better_item(pos)))
                notify(Notify::EVENT_BETTER_ITEM, {{"itemPos", pos}, {"mTypeID", typeId}});
            notify(Notify::EVENT_ITEM_GOT_ANIMATION, {{"typeid", typeId}});
        }
        // Negative positions are worn items. The sounds depend on the position alone and play for
        // silent changes too.
        if (pos < 0) {
            if (pos == Const::ITEM_WEAPON_POSITION) {
                PlayAudio::play("sound/equipweapon.mp3");
            } else if (pos == Const::ITEM_MOUNT_POSITION) {
                PlayAudio::play("sound/equipcloth.mp3");
                notify(Notify::EVENT_MOUNT_CHANGE, {{"pos", pos}});
            } else {
                PlayAudio::play("sound/equipcloth.mp3");
            }
        }
    }

    const bool full = isBagFull();
    game::bagFullFlag = full;
    // Recycling starts at a full bag or from 81 occupied slots, and only with the setting switched
    // on. The count already includes the change just stored.
    if ((full || getBagCount() > 80) && UserConfig::confOn("RECAUTOCONFIG"))
        GetRecItemList();
    json fields = {{"pos", pos}};
    // oldType is left out when the position was empty, so a listener can tell a new item from a
    // replaced one.
    if (old)
        fields["oldType"] = old->mTypeID;
    notify(Notify::EVENT_ITEM_CHANGE, std::move(fields));
    if (shown)
        notify(Notify::EVENT_CHECK_BETTER_EQUIP);
    // Changes to worn or depot items leave the bag's free slots and red dot as they were, so both
    // checks are skipped for them.
    if (isPosInBag(pos)) {
        checkBagFull();
        checkBagRedDot();
    }
    if (typeId == kTitleMaterial)
        PushScriptTable("gui.PanelTitle.onPanelData",
                        util::encode(ordered_json{{"actionid", "reqTitleUp"}, {"params", json::object()}}));
    PushScriptTable("gui.PanelWelfareList.handlePanelData", util::encode(ordered_json{{"actionid", "reqRed"}}));
}

void NetClientObject::showItemCountChange(const NetItem* oldItem, const NetItem& newItem) {
    // An emptied position arrives with type 0, so the name and colour come from the old item. If
    // both are missing there is nothing to show.
    int32_t typeId = newItem.mTypeID != 0 ? newItem.mTypeID : (oldItem ? oldItem->mTypeID : 0);
    if (typeId == 0)
        return;
    const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
    if (!cfg)
        return;
    if (cfg->Type > 20)
        PushScriptTable("gui.PanelIllustrated.handlePanelData",
                        util::encode(ordered_json{{"actionid", "shouji"}, {"itemid", typeId}}));
    // Compares the numbers at this one position, widened so the subtraction cannot overflow. Going
    // from 10 to 7 gives -3, a first stack of 5 gives 5, and equal numbers end the function
    // without a message.
    const int64_t change = int64_t(newItem.mNumber) - (oldItem ? int64_t(oldItem->mNumber) : 0);
    if (change == 0)
        return;
    std::string label = "消耗 ";
    std::string colour = "FF3030";
    if (change > 0) {
        label = "获得:";
        colour = "30FF00";
        host::NodePtr panel = game::tishengdsqpanel.lock();
        // tishengdsq marks a running countdown: further gains start no second one until the
        // callback sets it back to 0. The panel is held weakly, so a closed panel simply means no
        // countdown.
        if (game::tishengdsq < 1 && !host::Node::isNull(panel)) {
            game::tishengdsq = 1;
            util::runCountDown(panel, 11, [this](host::Node&, int64_t remaining) {
                if (remaining >= 1)
                    return;
                PushScriptTable("gui.PanelTiSheng.handlePanelData",
                                util::encode(ordered_json{{"actionid", "guagnquan"}}));
                game::tishengdsq = 0;
            });
        }
    }
    if (getBagCount() > 25)
        PushScriptTable("gui.constraintGuidance.handlePanelData",
                        util::encode(ordered_json{{"actionid", "check"}, {"index", 21}}));
    // A config colour above 0 wins for the item name; otherwise the name shares the gain or loss
    // colour of the label.
    const std::string nameColour = cfg->Color > 0 ? util::getColorHex(cfg->Color) : colour;
    // The label already says gain or loss, so the amount is shown without a sign: -3 appears as 3.
    const int64_t amount = change < 0 ? -change : change;
    alertLocalMsg(segments(json::array({json::array({label, colour}),
                                        json::array({cfg->Name + " × " + std::to_string(amount), nameColour})})),
                  "right");
}

void NetClientObject::onNotifySlotAdd(netmsg::SlotAdd&& m) {
    const int64_t before = mDepotSlotAdd;
    mDepotSlotAdd = m.depotAdd;
    // The client's bag keeps its base slots whatever the server counts.
    mBagSlotAdd = 0;
    mBagMaxSlot = m.bagMaxSlot;
    // An unchanged depot size ends here: the new mBagMaxSlot is stored, but no event is raised.
    if (mDepotSlotAdd == before)
        return;
    // Each slot the message adds, from the old count on; a lower count only drops pages.
    for (int64_t i = std::max<int64_t>(before, 0); i < mDepotSlotAdd; ++i)
        notify(Notify::EVENT_ITEM_CHANGE, {{"pos", Const::ITEM_DEPOT_BEGIN + Const::ITEM_DEPOT_SIZE + i}});
    // Growing from 5 to 8 has raised three item changes by now, for added slots 5, 6 and 7.
    // Shrinking raises none of those, so this event is what announces it.
    notify(Notify::EVENT_SOLT_CHANGE);
}

void NetClientObject::onNotifyItemPanelFresh(netmsg::IntValue&& m) {
    // Ends the sort that SortItem recorded; the event carries the server's value, not the stored
    // flag.
    mSortFlag.reset();
    notify(Notify::EVENT_FRESH_ITEM_PANEL, {{"flag", m.value}});
}

void NetClientObject::onNotifyInfoItemChange(netmsg::InfoItemChange&& m) {
    const int32_t pos = m.item.mPosition;
    // The other player's bought slots are unknown: the bag and the depot may run up to the next container.
    if (!inAnyContainer(pos, Const::ITEM_DEPOT_BEGIN, Const::ITEM_LOTTERYDEPOT_BEGIN)) {
        // One line a minute however many a server sends.
        m_capLog.dropped("inspected items outside every container", 1, util::Dropped::Newest);
        return;
    }
    // The position is cleared first, so a record with type 0 or less removes the item. The event
    // follows in both cases.
    mOthersItems.erase(pos);
    if (m.item.mTypeID > 0)
        mOthersItems.insert_or_assign(pos, std::move(m.item));
    notify(Notify::EVENT_PLAYEREQUIP_INFO);
}

void NetClientObject::GetRecItemList() {
    // The scan itself lives in util and reads this client's bag through ownBagSource;
    // onNotifyItemChange calls here when the bag runs full.
    util::GetRecItemList(util::ownBagSource(*this, &Recitemnet_to));
}
