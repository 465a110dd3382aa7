/*
 * Merges the network client's relations with locally stored records and draws the result as a
 * selectable list. Each redraw rebuilds m_entries through setFriendListInfos, drops a selection
 * that is no longer listed and refills the table. Taps work on names looked up again in m_entries,
 * so a player who has gone is ignored. The page widget is held weakly, and drawing stops once it
 * is gone or released.
 */
#include "app/panels/social/PanelFriend.h"

#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

namespace {

constexpr const char* kFriendListView = "list_friend";

// Reads an integer from a stored record, or gives the fallback if there is none. Larger values are
// clamped to the 32-bit range before the cast: a stored 3000000000 becomes 2147483647 instead of
// wrapping to a negative number.
int32_t friendField(const nlohmann::json& stored, std::string_view key, int32_t fallback) {
    auto v = ScriptPanel::integer(stored, key);
    if (!v)
        return fallback;
    return static_cast<int32_t>(
        std::clamp<int64_t>(*v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void friendLabel(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto label = HudPart::find<host::Text>(root, name))
        label->setString(value);
}

} // namespace

// Must stay in step with relationOf(): setFriendListInfos() uses both for the same list, and a
// mismatch would delete records from the wrong store. Friend is handled by the default branch in
// each.
const char* PanelFriend::storeOf(List list) {
    switch (list) {
    case List::Enemy:
        return "EnemyList";
    case List::Black:
        return "BlackList";
    default:
        return "FriendList";
    }
}

int32_t PanelFriend::relationOf(List list) {
    switch (list) {
    case List::Enemy:
        return Relation::Enemy;
    case List::Black:
        return Relation::Black;
    default:
        return Relation::Friend;
    }
}

// The name inside the record must match the player's, otherwise info is left untouched. Level,
// job, gender and guild are replaced one by one: with a network level of 1 and a stored level of
// 40, the result is 40. The online state is not read here.
bool PanelFriend::readStored(const nlohmann::json& stored, FriendInfo& info) {
    if (!stored.is_object() || ScriptPanel::text(stored, "name") != info.name)
        return false;
    // A field of the wrong kind keeps what the network client knows.
    info.level = friendField(stored, "level", info.level);
    info.job = friendField(stored, "job", info.job);
    info.gender = friendField(stored, "gender", info.gender);
    if (auto guild = stored.find("guild"); guild != stored.end() && guild->is_string())
        info.guild = guild->get<std::string>();
    return true;
}

// Works in two passes: first it removes records that no longer belong to the list, then it builds
// the entries and refreshes the records of online players. Calling it therefore writes to the
// settings as well as reading them.
std::vector<PanelFriend::Entry> PanelFriend::setFriendListInfos(List list) {
    const std::string store = storeOf(list);
    const int32_t relation = relationOf(list);
    std::vector<Entry> out;
    bool changed = false;
    // The store keeps the list's players only: a removed one, or one moved to another list, goes.
    for (const std::string& name : UserConfig::infoKeys(store)) {
        auto it = NetClient.mFriends.find(name);
        // One player has one relation code at a time, so somebody moved from friends to enemies
        // fails this test for "FriendList" and is dropped there when that list is next read.
        if (it == NetClient.mFriends.end() || it->second.title != relation) {
            UserConfig::setInfos(name, nullptr, store);
            changed = true;
        }
    }
    for (const auto& [name, f] : NetClient.mFriends) {
        if (f.title != relation)
            continue;
        Entry e{f, false};
        if (f.online_state == 1) {
            // Written only when the record changed: the page redraws often while a player is online.
            nlohmann::json record(f);
            // Whole records are compared, so a change in any field written to the JSON counts.
            if (UserConfig::getInfos(name, store) != record) {
                UserConfig::setInfos(name, record, store);
                changed = true;
            }
        } else {
            // Without a usable record the entry keeps the network's values and stored stays false.
            e.stored = readStored(UserConfig::getInfos(name, store), e.info);
            // Any state other than 1 is shown as offline, so it is normalised to 0 here.
            e.info.online_state = 0;
        }
        out.push_back(std::move(e));
    }
    // One save covers all removals and updates of this pass, and an unchanged list causes none.
    if (changed)
        UserConfig::save(store);
    return out;
}

void PanelFriend::onRevenge(const nlohmann::json& body) {
    const auto words = ScriptPanel::textOf(body, "str");
    if (!words)
        return;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_REVENGE_CHANGE, {{"str", *words}}));
}

void PanelFriend::init(host::Widget& page) {
    m_page = std::static_pointer_cast<host::Widget>(page.shared_from_this());
    auto root = page.shared_from_this();
    const std::pair<const char*, List> lists[] = {
        {"btn_list_friend", List::Friend}, {"btn_list_enemy", List::Enemy}, {"btn_list_black", List::Black}};
    // The list value is copied into each handler because the array it comes from ends with init().
    for (const auto& [name, list] : lists)
        if (auto b = HudPart::find<host::Widget>(root, name))
            UIRedPoint::addUIPoint(b, [this, list = list](host::Widget&, host::TouchEventType) { showList(list); });
    if (auto b = HudPart::find<host::Widget>(root, "btn_xuanyan"))
        UIRedPoint::addUIPoint(b, [](host::Widget&, host::TouchEventType) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_TIPS, {{"str", "revenge"}}));
        });
    if (auto b = HudPart::find<host::Widget>(root, "btn_enemytrack"))
        UIRedPoint::addUIPoint(b, [this](host::Widget&, host::TouchEventType) { trackEnemy(); });
}

void PanelFriend::showList(List list) {
    // A selection belongs to one list. Tapping the button of the list already open keeps it and
    // only redraws.
    if (list != m_list)
        m_selected.clear();
    m_list = list;
    redraw();
}

void PanelFriend::redraw() {
    auto page = m_page.lock();
    if (!page || page->isReleased())
        return;
    m_entries = setFriendListInfos(m_list);
    // Runs after m_entries is replaced, so a selected player who has left the list cannot stay the
    // target of tracking.
    if (!entryOf(m_selected))
        m_selected.clear();
    // The revenge words and the tracking belong to the enemies.
    for (const char* name : {"btn_xuanyan", "btn_enemytrack"})
        if (auto b = HudPart::find<host::Widget>(page, name))
            b->setVisible(m_list == List::Enemy);
    auto view = HudPart::find<UITableView>(page, kFriendListView);
    if (!view)
        return;
    // The filler keeps its own copy of the entries, so a cell filled later still matches the row
    // count given here. The selection is read live from m_selected instead.
    ScriptPanel::reloadList(
        *view, static_cast<int64_t>(m_entries.size()), [this, entries = m_entries](host::Widget& cell, int64_t i) {
            // Rows count from 1: row 1 shows entries[0], and with 3 entries rows 0 and 4 are
            // ignored.
            if (i < 1 || i > static_cast<int64_t>(entries.size()))
                return;
            const FriendInfo& f = entries[static_cast<size_t>(i - 1)].info;
            auto root = cell.shared_from_this();
            friendLabel(root, "lbl_name", f.name);
            friendLabel(root, "lbl_level", std::to_string(f.level) + "级");
            friendLabel(root, "lbl_guild", f.guild);
            friendLabel(root, "lbl_online", f.online_state == 1 ? "在线" : "离线");
            if (auto mark = HudPart::find<host::Widget>(root, "img_selected"))
                mark->setVisible(f.name == m_selected);
            // Cells are reused: each fill binds its button to its own entry.
            if (auto b = HudPart::find<host::Widget>(root, "btn_entry"))
                UIRedPoint::addUIPoint(b,
                                       [this, name = f.name](host::Widget&, host::TouchEventType) { tapEntry(name); });
        });
}

// The pointer leads into m_entries and is good only until the next redraw replaces that vector. An
// empty name, meaning no selection, gives null.
const PanelFriend::Entry* PanelFriend::entryOf(const std::string& name) const {
    if (name.empty())
        return nullptr;
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.info.name == name; });
    return it == m_entries.end() ? nullptr : &*it;
}

void PanelFriend::tapEntry(const std::string& name) {
    const Entry* e = entryOf(name);
    if (!e)
        return;
    // The first tap only moves the mark. With A selected, a tap on B selects B, and another tap on
    // B goes on to open the menu.
    if (m_selected != name) {
        m_selected = name;
        drawSelection();
        return;
    }
    nlohmann::json tip{{"str", "friendOperate"}, {"data", nlohmann::json(e->info)}};
    // Only entries of the friend list carry the "call" button type; enemies and blacklisted
    // players open the menu without it.
    if (m_list == List::Friend)
        tip["btnType"] = "call";
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_TIPS, tip));
}

// Updates the marks in place without rereading the stores or reloading the table. A row without a
// cell is skipped and gets its mark when the filler runs for it.
void PanelFriend::drawSelection() {
    auto page = m_page.lock();
    auto view = page && !page->isReleased() ? HudPart::find<UITableView>(page, kFriendListView) : nullptr;
    if (!view)
        return;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (auto cell = view->getModelByIndex(static_cast<int64_t>(i + 1)))
            if (auto mark = HudPart::find<host::Widget>(cell, "img_selected"))
                mark->setVisible(m_entries[i].info.name == m_selected);
}

void PanelFriend::trackEnemy() {
    // The list and the selection are checked again at the tap, so nothing is sent unless a listed
    // enemy is selected.
    if (m_list != List::Enemy || !entryOf(m_selected))
        return;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_TIPS, {{"str", "enemytrack"}, {"enemyName", m_selected}}));
}

void PanelFriend::close() {
    UserConfig::save("FriendList");
    // A store without a storage key: the request is made, nothing is written.
    UserConfig::save("recentContacts");
    // Empties the pending private tips but keeps their entry in the map.
    if (auto it = NetClient.tipsMsg.find("tip_private"); it != NetClient.tipsMsg.end())
        it->second.clear();
}
