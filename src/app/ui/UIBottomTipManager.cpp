/*
 * Puts on better equipment that has waited long enough and clears the bottom tips that no longer
 * apply. The entries live in NetClient.tipsMsg; this module keeps only a weak root and a call
 * counter. update counts calls and sweeps "tip_equip" now and then, while item and bag events
 * remove tips in between. When no equipment entries remain, popAway takes the tip's widget off the
 * screen.
 */
#include "app/ui/UIBottomTipManager.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Clock.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace UIBottomTipManager {

namespace {

struct State {
    std::weak_ptr<host::Widget> root;
    int updateIndex = 0;
};
State state;

struct Record {
    int32_t itempos = 0, typeId = 0;
    int64_t time = 0;
};

// A "tip_equip" entry as a record; nothing for anything else (a tip id or key the server's push
// put there has no age).
std::optional<Record> recordOf(const nlohmann::json& entry) {
    if (!entry.is_object())
        return std::nullopt;
    auto pos = entry.find("itempos"), type = entry.find("typeid"), time = entry.find("time");
    // The position and type must be integers, while the time may be a fraction, which is cut to
    // whole seconds below.
    if (pos == entry.end() || type == entry.end() || time == entry.end() || !pos->is_number_integer() ||
        !type->is_number_integer() || !time->is_number())
        return std::nullopt;
    int64_t p = pos->get<int64_t>(), t = type->get<int64_t>();
    // Values that do not fit in 32 bits reject the entry; cutting them could point at another
    // item.
    if (p < INT32_MIN || p > INT32_MAX || t < INT32_MIN || t > INT32_MAX)
        return std::nullopt;
    return Record{int32_t(p), int32_t(t), time->get<int64_t>()};
}

void popAway(const std::string& name) {
    auto root = state.root.lock();
    if (host::Node::isNull(root))
        return;
    // The tip swells to 1.5 for a tenth of a second and then removes itself. A tip that is not on
    // screen is skipped.
    if (auto w = root->findByName(name))
        w->runAction(host::Sequence::create({host::ScaleTo::create(0.1, 1.5f), host::RemoveSelf::create()}));
}

void onItemChange(const NotifyEvent& e) {
    auto it = NetClient.tipsMsg.find("tip_equip");
    if (it == NetClient.tipsMsg.end() || it->second.empty())
        return;
    // INT64_MIN lies outside the range of a record, so an event without a position or old type
    // matches nothing.
    const int64_t pos = e.get<int64_t>("pos", INT64_MIN);
    const int64_t oldType = e.get<int64_t>("oldType", INT64_MIN);
    std::erase_if(it->second, [&](const nlohmann::json& entry) {
        auto r = recordOf(entry);
        // Both must match, so a record for another item at the same position stays.
        return r && r->itempos == pos && r->typeId == oldType;
    });
    if (it->second.empty())
        popAway("tip_equip");
}

void onBagUnfull() {
    auto it = NetClient.tipsMsg.find("tip_bag_full");
    if (it == NetClient.tipsMsg.end() || it->second.empty())
        return;
    auto root = state.root.lock();
    // Without the tip on screen its messages stay in the table.
    if (host::Node::isNull(root) || !root->findByName("tip_bag_full"))
        return;
    popAway("tip_bag_full");
    NetClient.tipsMsg.erase(it);
}

} // namespace

void init(const host::WidgetPtr& rightBottom) {
    state = State{};
    if (host::Node::isNull(rightBottom))
        return;
    state.root = rightBottom;
    NetClient.proxy(rightBottom)
        .addEventListener(std::string(Notify::EVENT_ITEM_CHANGE), [](const NotifyEvent& e) { onItemChange(e); })
        .addEventListener(std::string(Notify::EVENT_BAG_UNFULL), [](const NotifyEvent&) { onBagUnfull(); });
}

void update() {
    auto it = NetClient.tipsMsg.find("tip_equip");
    if (it == NetClient.tipsMsg.end() || it->second.empty())
        return;
    // Only calls made while entries wait are counted, since an empty list returns above.
    if (++state.updateIndex < kSweepEvery)
        return;
    state.updateIndex = 0;
    const int64_t now = host::Clock::wallSeconds();
    std::vector<nlohmann::json> kept, dressed;
    for (const nlohmann::json& entry : it->second) {
        auto r = recordOf(entry);
        if (!r)
            continue; // no record: dropped
        // An entry stamped 100 is still kept at 110 and is handled from 111 on.
        if (now - r->time <= kWaitSeconds) {
            kept.push_back(entry);
        } else if (NetClient.check_better_item(r->itempos)) {
            NetClient.BagUseItem(r->itempos, r->typeId, 1);
            dressed.push_back(entry);
        }
    }
    // Only the young records stay: the dropped and the dressed ones go.
    it = NetClient.tipsMsg.find("tip_equip");
    if (it != NetClient.tipsMsg.end())
        it->second = std::move(kept);
    // One message covers all items put on in this sweep.
    if (!dressed.empty())
        NetClient.alertLocalMsg("自动为您穿戴更好装备！", "alert");
    if (it == NetClient.tipsMsg.end() || it->second.empty())
        popAway("tip_equip");
}

void reset() {
    state = State{};
}

int updateIndex() {
    return state.updateIndex;
}

} // namespace UIBottomTipManager
