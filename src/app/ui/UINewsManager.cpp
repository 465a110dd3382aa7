/*
 * Keeps a set of notice icons in step with NetClient.tipsMsg and acts on a tap. init scans the
 * known keys once; later each bottom event names one key whose icon is added or dropped. Both
 * routes end in updateButtonList, which reloads the table with updateTipsList as the function that
 * fills a cell. A tap goes to prsItemClick, which either opens a panel and drops the icon, or
 * takes one entry off the key's list and asks for confirmation.
 */
#include "app/ui/UINewsManager.h"

#include "app/Notify.h"
#include "app/ui/UIRedPoint.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Button.h"

#include <algorithm>
#include <array>

namespace UINewsManager {
namespace {

State g_state;

// Rows are looked up by key and sorted by their number, so the number alone fixes an icon's place.
// A row with an empty panel name needs its own branch in prsItemClick.
constexpr std::array<ConfigRow, 9> kRows = {{
    {"tip_red_packet", 1, "null", "extend_GuildNew", std::nullopt, "hongbao"},
    {"tip_private", 2, "word_chat", "panel_chatnew", 6, ""},
    {"tip_guild", 3, "word_guild", "extend_examine", std::nullopt, "apply"},
    {"tip_trade", 4, "word_yi", "", std::nullopt, ""},
    {"tip_friend", 5, "word_friend", "panel_groupapply", std::nullopt, ""},
    {"tip_mail", 6, "word_mail", "extend_Contact", std::nullopt, ""},
    {"tip_group", 7, "word_group", "panel_groupapply", std::nullopt, ""},
    {"tip_king", 8, "word_huang", "", std::nullopt, ""},
    {"tip_activity", 9, "word_huo", "panel_acttip", std::nullopt, ""},
}};

// Uses find because operator[] would add an empty list for a key that is not there yet.
bool hasEntries(const std::string& key) {
    auto it = NetClient.tipsMsg.find(key);
    return it != NetClient.tipsMsg.end() && !it->second.empty();
}

// The callbacks travel as refs beside the JSON fields, since JSON cannot hold a function. With an
// empty onNo no cancel callback is attached.
void confirm(const std::string& message, const std::string& yes, const std::string& no, std::function<void()> onYes,
             std::function<void()> onNo) {
    NotifyEvent e(Notify::EVENT_SHOW_TIPS,
                  {{"str", "confirm"}, {"lblConfirm", message}, {"btnConfirm", yes}, {"btnCancel", no}});
    e.setRef("confirmCallBack", std::move(onYes));
    if (onNo)
        e.setRef("cancelCallBack", std::move(onNo));
    NetClient.dispatchEvent(e);
}

// Gives empty text when v is no object or the field is absent or null; a value that is not a
// string is dumped as JSON, so the number 5 becomes "5".
std::string textOf(const nlohmann::json& v, const char* key) {
    if (!v.is_object())
        return {};
    auto it = v.find(key);
    if (it == v.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

} // namespace

const ConfigRow* configTable(std::string_view key) {
    for (const ConfigRow& r : kRows)
        if (r.key == key)
            return &r;
    return nullptr;
}

State& state() {
    return g_state;
}

void init(const UITableViewPtr& list) {
    // Cleared before the null check, so a call without a list still forgets the old icons.
    g_state = State{};
    if (host::Node::isNull(list))
        return;
    g_state.list = list;
    list->setTouchEnabled(false);
    NetClient.proxy(list).addEventListener(std::string(Notify::EVENT_SHOW_BOTTOM), handleBottomHandler);
    initAfter();
}

void initAfter() {
    bool any = false;
    for (const ConfigRow& r : kRows)
        if (hasEntries(std::string(r.key))) {
            // The pointer stays valid because kRows is a constant that lives as long as the
            // program.
            g_state.listData[std::string(r.key)] = &r;
            any = true;
        }
    if (any)
        updateButtonList();
}

void handleBottomHandler(const NotifyEvent& event) {
    auto str = event.fields.find("str");
    if (str == event.fields.end() || !str->is_string())
        return;
    const std::string key = str->get<std::string>();
    const ConfigRow* row = configTable(key);
    if (!row)
        return;
    const bool entries = !NetClient.tipsMsg[key].empty();
    const bool shown = g_state.listData.count(key) != 0;
    // Redraws only when the set of icons changes; further entries for an icon already shown alter
    // nothing on screen.
    if (!shown && entries) {
        g_state.listData[key] = row;
        updateButtonList();
    } else if (shown && !entries) {
        g_state.listData.erase(key);
        updateButtonList();
    }
}

std::vector<std::string> shownKeys() {
    std::vector<const ConfigRow*> rows;
    for (const auto& [key, row] : g_state.listData)
        rows.push_back(row);
    // The map is ordered by key text, which puts tip_friend before tip_guild; sorting by number
    // puts tip_guild (3) ahead of tip_friend (5).
    std::sort(rows.begin(), rows.end(), [](const ConfigRow* a, const ConfigRow* b) { return a->order < b->order; });
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const ConfigRow* r : rows)
        out.emplace_back(r->key);
    return out;
}

void updateButtonList() {
    auto list = g_state.list.lock();
    if (host::Node::isNull(list))
        return;
    const size_t n = g_state.listData.size();
    list->reloadData(static_cast<double>(n), updateTipsList);
    // Moves the list left by half an icon width for each icon: three icons give -1160 - 57 x 3 / 2
    // = -1245.5.
    list->setPosition(-1160 - kIconWidth * static_cast<float>(n) / 2, 300);
}

void updateTipsList(host::Widget& cell) {
    const auto keys = shownKeys();
    // Entry indexes start at 1, hence the lower bound below and the - 1 at the lookup.
    const int64_t i = UITableView::entryIndexOf(cell);
    if (i < 1 || i > static_cast<int64_t>(keys.size()))
        return;
    auto button = std::dynamic_pointer_cast<host::Button>(cell.findByName("imgWord"));
    if (!button)
        return;
    const std::string& key = keys[static_cast<size_t>(i - 1)];
    // configTable cannot give null here, as only known keys are ever put into listData.
    button->loadTextureNormal(std::string(configTable(key)->image), host::TextureResType::Plist);
    button->setUserValue("key", key);
    button->setTouchEnabled(true);
    UIRedPoint::addUIPoint(button, [key](host::Widget&, host::TouchEventType) { prsItemClick(key); });
}

void prsItemClick(const std::string& key) {
    const ConfigRow* row = configTable(key);
    if (!row)
        return;
    if (!row->panel.empty()) {
        NotifyEvent open(Notify::EVENT_OPEN_PANEL, {{"str", row->panel}});
        if (row->tab)
            open.set("tab", *row->tab);
        else {
            open.set("key", key);
            if (!row->page.empty())
                open.set("page", row->page);
        }
        // Erased before the event goes out, so code that runs during the dispatch finds the icon
        // already gone. The entries in tipsMsg stay, so a later bottom event for the key shows the
        // icon again.
        g_state.listData.erase(key);
        NetClient.dispatchEvent(open);
        updateButtonList();
        return;
    }
    auto& list = NetClient.tipsMsg[key];
    if (key == "tip_trade" && !list.empty()) {
        // The name is copied first because the erase destroys the entry it comes from. The entry
        // is off the list before the question is asked, whichever answer follows.
        const std::string name = list.front().is_string() ? list.front().get<std::string>() : std::string();
        list.erase(list.begin());
        confirm(
            "[" + name + "]请求与您交易", "交易", "取消", [name] { NetClient.AgreeTradeInvite(name); },
            [name] {
                NetClient.CloseTrade();
                NetClient.PrivateChat(name, "[" + game::chrName + "]拒绝了您的交易请求");
            });
    } else if (key == "tip_king" && !list.empty()) {
        const nlohmann::json entry = list.front();
        list.erase(list.begin());
        const std::string path = textOf(entry, "callFunc"), book = textOf(entry, "book");
        confirm(textOf(entry, "msg"), "确定", "取消", [path, book] { NetClient.PushScriptTable(path, book); }, {});
    }
    // The icon stays while entries remain: with two invitations the first tap leaves one, and the
    // second removes the icon.
    if (NetClient.tipsMsg[key].empty())
        g_state.listData.erase(key);
    updateButtonList();
}

void reset() {
    g_state = State{};
}

} // namespace UINewsManager
