/*
 * Turns the link text stored on a touched label into an action. touchlink strips the "event:"
 * prefix, splits the rest at underscores and branches on the first field; "local" links go on to
 * runLocal, whose "goto" hands its text to litenerTaskLink, which also takes task texts directly.
 * The branches act by dispatching events on NetClient or by calling callbacks from services(),
 * each tested first because it may be unset. Unless a branch clears the close flag, the touch also
 * closes the parent panel and shows the main UI. setLink has to store the text, and the source of
 * player text, on the node beforehand.
 */
#include "app/util/Link.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/util/AnnounceText.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "host/Display.h"
#include "host/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace util {

namespace {

// Rows are found by key text, not by position, so the numbering may have gaps. act10 opens
// panel_boss at tab 3, act24 has no tab but the page "hongbao", and act23 names the panel alone.
// The array size must grow with each added row or the table does not compile.
constexpr std::array<PanelShowRow, 30> kPanelShow{{
    {"act1", "extend_newacti", 1, {}},     {"act2", "menu_shenjiang", 1, {}},
    {"act3", "menu_zhuling", 1, {}},       {"act4", "menu_forge", 1, {}},
    {"act5", "menu_mount", 1, {}},         {"act6", "menu_wing", 1, {}},
    {"act7", "extend_GuildNew", 1, {}},    {"act8", "menu_shenjiang", 1, {}},
    {"act9", "panel_boss", 1, {}},         {"act10", "panel_boss", 3, {}},
    {"act11", "menu_medal", 1, {}},        {"act12", "menu_zhuansheng", 1, {}},
    {"act13", "btn_main_rank", 1, {}},     {"act14", "menu_skill", 1, {}},
    {"act15", "menu_escort", 1, {}},       {"act16", "menu_furnace", 1, {}},
    {"act17", "menu_furnace", 2, {}},      {"act18", "menu_furnace", 3, {}},
    {"act19", "menu_furnace", 4, {}},      {"act20", "extend_xunbao", 1, {}},
    {"act21", "extend_lottery_ex", 1, {}}, {"act22", "extend_newacti", 3, {}},
    {"act23", "panel_chongzhi", {}, {}},   {"act24", "extend_GuildNew", {}, "hongbao"},
    {"act25", "main_forge", {}, {}},       {"act30", "panel_vip", {}, {}},
    {"act35", "btn_main_wing", {}, {}},    {"act40", "main_consign", 3, {}},
    {"act41", "extend_breakup", {}, {}},   {"act42", "extend_dice", {}, {}},
}};

constexpr std::string_view kPrefix = "event:";
// The parent for which "chat" and "goto" links act; under another parent they only close the
// screen.
constexpr const char* kChatParent = "panel_chatnew";

// A failed split becomes an empty vector, so callers test the size before they index. A field
// cannot itself hold an underscore: "local_itemname_a_b" has four fields, and f[2] is "a".
std::vector<std::string> fieldsOf(std::string_view text) {
    auto f = split(text, "_");
    return f ? std::move(*f) : std::vector<std::string>{};
}

void dispatch(std::string_view name, nlohmann::json fields = nlohmann::json::object()) {
    NetClient.dispatchEvent(NotifyEvent(name, std::move(fields)));
}

void closeAndShowMain(const std::string& parent) {
    dispatch(Notify::EVENT_CLOSE_PANEL, {{"str", parent}});
    dispatch(Notify::EVENT_MAINUI_VISIBLE, {{"visible", true}});
}

// The list keeps the leading fields too, so for a chat link it starts with "local" and "chat" and
// receivers have to count from there.
nlohmann::json fieldList(const std::vector<std::string>& fields) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& f : fields)
        list.push_back(f);
    return list;
}

// Numbers of link fields as JSON: whole values stay whole (5, not 5.0).
nlohmann::json jsonNumber(double v) {
    // The bound stays below 2^53, about 9.007e15, up to which a double holds whole numbers
    // exactly, and it keeps the cast in range. 12.0 becomes 12, while 1e16 stays a double.
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 9e15)
        return static_cast<int64_t>(v);
    // JSON has no infinity or NaN, and toNumber does return infinity for a text such as "1e999",
    // so those become 0.
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(0);
}

// A missing field and an unreadable one both give 0, so the receiver of the event finds a number
// in either case.
nlohmann::json numberOr0(const std::vector<std::string>& fields, size_t i) {
    if (i >= fields.size())
        return 0;
    auto n = toNumber(fields[i]);
    return n ? jsonNumber(*n) : nlohmann::json(0);
}

// The two fields after the item's id or name carry the levels: "local_itemid_1001_3_2" gives
// mLevel 3 and mZLevel 2, and "local_itemid_1001" gives 0 for both.
void showItemTip(const ItemCfg& cfg, const std::vector<std::string>& fields) {
    host::Size screen = host::Display::getInstance().getVisibleSize();
    dispatch(Notify::EVENT_HANDLE_TIPS, {{"typeId", cfg.Id},
                                         {"visible", true},
                                         {"mLevel", numberOr0(fields, 3)},
                                         {"mZLevel", numberOr0(fields, 4)},
                                         {"titleText", std::string(Const::str_close)},
                                         {"tipsPos", {{"x", screen.width / 2}, {"y", screen.height * 0.47}}}});
}

// Without a main role the result is empty, which applyToGuild reads the same way as a role that
// has no guild.
std::string mainGuildName() {
    auto role = game::GetMainRole();
    return role ? core::toText(role->NetAttr(Const::net_guild_name)) : std::string();
}

void applyToGuild(const std::string& name) {
    if (!mainGuildName().empty()) {
        NetClient.alertLocalMsg("<font color='#30ff00'>当前已加入帮会，无法继续申请！");
        return;
    }
    if (services().JoinGuild)
        services().JoinGuild(name, 0);
    // The name came from the link text: keep it from opening mark-up of its own.
    NetClient.alertLocalMsg("<font color='#30ff00'>正在申请加入[" + escapeRichText(name) + "]帮会！");
}

void serverButton(const std::string& action, bool fly) {
    nlohmann::ordered_json payload;
    payload["actionid"] = action;
    // The key is present only for FlyTo; for SeverOpen the payload holds nothing but actionid.
    if (fly)
        payload["fly"] = 1;
    NetClient.PushScriptTable("gui.moduleGuiButton.handlePanelData", encode(payload));
}

// Runs the "local" kinds; true when the parent screen is to be closed.
bool runLocal(const std::vector<std::string>& f, const std::string& link, const std::string& parent) {
    // f[0] is "local" here. A link with no second field gets an empty action, matches no branch
    // and ends up closing the parent.
    const std::string action = f.size() > 1 ? f[1] : std::string();
    if (action == "chat") {
        if (parent != kChatParent)
            return true;
        dispatch(Notify::EVENT_TALK_PANEL, {{"result", fieldList(f)}});
        return false;
    }
    if (action == "goto") {
        if (parent != kChatParent)
            return true;
        // The text is passed on from "local" onwards, because litenerTaskLink splits it again and
        // expects the kind in its first field. touchlink has already checked the prefix, so the
        // substr cannot start past the end. The result is not used: the chat stays open either
        // way.
        litenerTaskLink(link.substr(kPrefix.size()));
        return false;
    }
    if (action == "itemname") {
        // An item that is not found shows nothing, yet the parent still stays open, as it does for
        // "itemid".
        const ItemCfg* cfg = f.size() > 2 ? ItemConfig.GetConfigByName(f[2]) : nullptr;
        if (cfg)
            showItemTip(*cfg, f);
        return false;
    }
    if (action == "itemid") {
        // The id is read as a number, not compared as text, so "12", "12.0" and "0xc" all look up
        // item 12.
        auto id = f.size() > 2 ? toNumber(f[2]) : std::nullopt;
        const ItemCfg* cfg = id && std::isfinite(*id) ? ItemConfig.GetConfig(static_cast<int64_t>(*id)) : nullptr;
        if (cfg)
            showItemTip(*cfg, f);
        return false;
    }
    if (action == "OpenPanel") {
        const PanelShowRow* row = f.size() > 2 ? findPanelShow(f[2]) : nullptr;
        if (row) {
            // The tab wins over the page, and a row with neither sends the panel name alone. For
            // act10 the event is {"str": "panel_boss", "tab": 3}.
            nlohmann::json ev{{"str", std::string(row->panel)}};
            if (row->tab)
                ev["tab"] = *row->tab;
            else if (row->page)
                ev["page"] = std::string(*row->page);
            dispatch(Notify::EVENT_OPEN_PANEL, std::move(ev));
        }
        // The parent closes even when the key is not in the table and no panel was opened.
        return true;
    }
    if ((action == "SeverOpen" || action == "FlyTo") && f.size() > 2)
        serverButton(f[2], action == "FlyTo");
    return true;
}

// Cuts a fraction towards zero, so "12.9" gives 12, unlike the overload taking a double, which
// refuses fractions. The 1e9 limit keeps the cast inside a 32-bit int.
std::optional<int> wholeNumber(const std::string& text) {
    auto n = toNumber(text);
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 1e9)
        return std::nullopt;
    return static_cast<int>(*n);
}

} // namespace

// Only player text leaves a source mark; touchlink lets a link without a mark through. Clearing
// the key matters when a node is used again, since an old Player mark would otherwise still
// restrict the new server link.
void setLink(host::Node& widget, const std::string& link, LinkSource source) {
    widget.setUserValue(kLinkUserData, link);
    if (source == LinkSource::Player)
        widget.setUserValue(kLinkSourceKey, source);
    else
        widget.clearUserValue(kLinkSourceKey);
}

bool isClientLink(std::string_view link) {
    if (!link.starts_with(kPrefix))
        return false;
    auto f = fieldsOf(link.substr(kPrefix.size()));
    // The size test must come first, as f[1] is read below. "event:local_itemid_5" passes;
    // "event:local_itemid" is too short, and "event:local_OpenPanel_act1" has an action that is
    // not in the list.
    if (f.size() < 3 || f[0] != "local")
        return false;
    return f[1] == "goto" || f[1] == "chat" || f[1] == "itemid" || f[1] == "itemname";
}

bool isLinkAllowed(std::string_view link, LinkSource source) {
    return source == LinkSource::Server || isClientLink(link);
}

bool isWebUrl(std::string_view text) {
    // The loop variable is unsigned so that the bytes of UTF-8 text, 0x80 and up, do not turn
    // negative and fail the blank test. Backslashes are refused because browsers may read them as
    // slashes and so end the host elsewhere.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == '\\')
            return false;
    // Only the text is folded to lower case, so the prefix has to be given in lower case.
    auto startsNoCase = [&](std::string_view prefix) {
        if (text.size() < prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
                return false;
        return true;
    };
    std::string_view rest;
    if (startsNoCase("https://"))
        rest = text.substr(8);
    else if (startsNoCase("http://"))
        rest = text.substr(7);
    else
        return false;
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The host starts after the last "@". With nothing behind it the host is empty and the address
    // is refused at the end.
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    // A bracketed IPv6 address has colons of its own, so the port is looked for only behind the
    // bracket: "[::1]:80" gives the host "::1" and the port ":80".
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = authority.substr(1, close - 1);
        port = authority.substr(close + 1);
        if (!port.empty() && port.front() != ':')
            return false;
    } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        // The port keeps its colon here, which tells "no port" (empty) from "a colon with no
        // digits" (":"), and the latter is refused below.
        port = authority.substr(colon);
    }
    if (!port.empty()) {
        port.remove_prefix(1);
        if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    return !host.empty();
}

std::span<const PanelShowRow> panel_show() {
    return kPanelShow;
}

// The pointer leads into the constant table, so it stays valid and must not be freed; an unknown
// key gives nullptr.
const PanelShowRow* findPanelShow(std::string_view key) {
    for (const auto& row : kPanelShow)
        if (row.key == key)
            return &row;
    return nullptr;
}

void touchlink(host::Node* widget, const std::string& parent, host::Node* /*richlabel*/) {
    if (host::Node::isNull(widget))
        return;
    const std::string* stored = widget->getUser<std::string>(kLinkUserData);
    if (!stored || stored->empty())
        return;
    // A copy, because the events and callbacks below could replace or release the widget's stored
    // text while the link is still in use.
    const std::string link = *stored;
    if (!link.starts_with(kPrefix))
        return;
    const LinkSource* source = widget->getUser<LinkSource>(kLinkSourceKey);
    // A link without a source mark counts as server text. A refused link returns before the
    // closing step, so the screen stays as it was.
    if (source && !isLinkAllowed(link, *source)) {
        host::log("link refused from player text: " + link);
        return;
    }
    const auto f = fieldsOf(std::string_view(link).substr(kPrefix.size()));
    const int64_t talkId = services().npcTalkId ? services().npcTalkId() : 0;
    const std::string kind = f.empty() ? std::string() : f[0];

    // Closing is the default, so an unknown kind or a link with too few fields still closes the
    // parent.
    bool close = true;
    if (kind == "talk") {
        if (f.size() > 1) {
            const std::string& p = f[1];
            auto& s = services();
            // The parent screen decides which callback gets the parameter; for "event:talk_3" that
            // is "3". From another screen the link only closes it.
            if (parent == "panel_npctalk" && s.NpcTalk)
                s.NpcTalk(talkId, p);
            else if (parent == "panel_playertalk" && s.PlayerTalk)
                s.PlayerTalk(talkId, p);
            else if (parent == "panel_itemtalk" && s.ItemTalk)
                s.ItemTalk(s.itemTalkId ? s.itemTalkId() : 0, talkId, p);
        }
    } else if (kind == "local") {
        close = runLocal(f, link, parent);
    } else if (kind == "voice") {
        // Nothing else is done for this kind here: with three or more fields the screen stays
        // open, with fewer it closes.
        close = f.size() < 3;
    } else if (kind == "sell") {
        if (f.size() == 6) {
            dispatch(Notify::EVENT_SHOW_CHAT_SELL, {{"params", fieldList(f)}});
            close = false;
        }
    } else if (kind == "panel") {
        // The split took the underscore out of the panel key, so it is put back:
        // "event:panel_menu_forge" opens "menu_forge". The open event goes out before the parent
        // is closed.
        if (f.size() > 2)
            dispatch(Notify::EVENT_OPEN_PANEL, {{"str", f[1] + "_" + f[2]}});
    } else if (kind == "guild") {
        if (f.size() > 1) {
            applyToGuild(f[1]);
            close = false;
        }
    }
    if (close)
        closeAndShowMain(parent);
}

// Takes the text without "event:". The walks are written local_goto_x_y, local_goto_map_x_y or
// local_goto_map_x_y_name, with "walkto" as the other verb, and the field count tells them apart.
bool litenerTaskLink(const std::string& text) {
    host::log(text);
    const auto f = fieldsOf(text);
    if (f.empty())
        return false;
    auto& s = services();
    const std::string& kind = f[0];
    if (kind == "local") {
        if (f.size() < 4 || f.size() > 6 || (f[1] != "goto" && f[1] != "walkto"))
            return false;
        const int mode = f[1] == "walkto" ? 1 : 2;
        // Four fields mean no map, so the tile is in f[2] and f[3]: "local_goto_10_20" walks to
        // 10, 20. This form returns false even when the walk was started.
        if (f.size() == 4) {
            auto x = wholeNumber(f[2]), y = wholeNumber(f[3]);
            if (!x || !y) {
                host::log("task link without a tile: " + text);
                return false;
            }
            if (s.startAutoMoveToPos)
                s.startAutoMoveToPos(*x, *y, mode);
            return false;
        }
        // With a map in f[2] the tile moves one field on. If either number is unreadable nothing
        // is started and no target name is set.
        auto x = wholeNumber(f[3]), y = wholeNumber(f[4]);
        if (!x || !y) {
            host::log("task link without a tile: " + text);
            return false;
        }
        if (f.size() == 6 && s.setTargetNPCName)
            s.setTargetNPCName(f[5]);
        if (s.startAutoMoveToMap)
            s.startAutoMoveToMap(f[2], *x, *y, mode);
        auto role = game::GetMainRole();
        if (!role)
            return false;
        // Compares the role's position, as read after the walk was requested, with the tile; the
        // map name takes no part in the result.
        return core::toInt(role->NetAttr(Const::net_x)) == *x && core::toInt(role->NetAttr(Const::net_y)) == *y;
    }
    if (kind == "fly") {
        if (f.size() > 1 && s.DirectFly)
            s.DirectFly(f[1]);
    } else if (kind == "click") {
        if (f.size() > 1)
            NetClient.ServerScript(f[1]);
    } else if (kind == "open") {
        if (f.size() < 3)
            return false;
        const std::string key = f[1] + "_" + f[2];
        // Stays null when the fourth field is missing or not a number, and the events below then
        // leave the level out. "open_menu_recycle_50" gives the key "menu_recycle" and the level
        // 50.
        nlohmann::json level;
        if (f.size() > 3)
            if (auto n = toNumber(f[3]))
                level = jsonNumber(*n);
        // Opens nothing for this key; without the test it would run into the guide branch below,
        // which takes every key not named here.
        if (key == "extend_richang")
            return false;
        if (key == "menu_recycle") {
            nlohmann::json param = nlohmann::json::object();
            if (!level.is_null())
                param["guideLv"] = level;
            dispatch(Notify::EVENT_OPEN_PANEL, {{"str", "menu_recycle"}, {"mParam", param}});
        } else if (key == "menu_getequip") {
            dispatch(Notify::EVENT_TASK_GET_EQUIP, {{"visible", true}});
        } else {
            nlohmann::json ev = nlohmann::json::object();
            if (!level.is_null())
                ev["lv"] = level;
            dispatch(Notify::EVENT_SHOW_GUIDE, std::move(ev));
        }
    } else if (kind == "autofight") {
        if (s.startAutoFight)
            s.startAutoFight();
    }
    return false;
}

} // namespace util
