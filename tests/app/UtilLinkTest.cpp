/*
 * Checks what happens when a link in text is touched: which service is called, which event or
 * message goes out, and whether the parent panel closes. The fixture replaces the services with
 * recorders that write one line per call, while events and sent messages are collected by the
 * common fixture. Links pass through the same steps as in the client, first attached to a label
 * together with their source and then touched with the key of the parent. Task links and the web
 * address check are called directly, without a label.
 */
#include "UtilWidgetFixture.h"

#include "app/NetProtocol.h"
#include "app/util/Link.h"
#include "host/Log.h"
#include "host/Text.h"

namespace util_link_test {

using utiltest::UtilWidgetFixture;

struct Link : UtilWidgetFixture {
    Link() {
        // The services are shared and these functions hold this fixture, so they must not be
        // called after it is gone.
        auto& s = util::services();
        // The two ids differ so that a mix-up shows: an item talk has to read item 77 4242 7, with
        // the item before the talk id.
        s.npcTalkId = [] { return int64_t(4242); };
        s.itemTalkId = [] { return int64_t(77); };
        s.NpcTalk = [this](int64_t id, const std::string& p) {
            calls.push_back("npc " + std::to_string(id) + " " + p);
        };
        s.PlayerTalk = [this](int64_t id, const std::string& p) {
            calls.push_back("player " + std::to_string(id) + " " + p);
        };
        s.ItemTalk = [this](int64_t item, int64_t id, const std::string& p) {
            calls.push_back("item " + std::to_string(item) + " " + std::to_string(id) + " " + p);
        };
        s.JoinGuild = [this](const std::string& n, int f) { calls.push_back("join " + n + " " + std::to_string(f)); };
        s.DirectFly = [this](const std::string& id) { calls.push_back("fly " + id); };
        s.startAutoMoveToPos = [this](int x, int y, int mode) {
            calls.push_back("pos " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(mode));
        };
        s.startAutoMoveToMap = [this](const std::string& m, int x, int y, int mode) {
            calls.push_back("map " + m + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(mode));
        };
        s.setTargetNPCName = [this](const std::string& n) { calls.push_back("target " + n); };
        s.startAutoFight = [this] { calls.push_back("autofight"); };
    }

    // touchlink gets only the node and the parent, so the effect of the source has to travel with
    // the label from setLink.
    void touch(const std::string& link, const std::string& parent, util::LinkSource source = util::LinkSource::Server) {
        auto label = host::Text::create();
        util::setLink(*label, link, source);
        util::touchlink(label.get(), parent);
    }
    // Expects exactly one close event for this parent and one that shows the main interface.
    // Events left from an earlier touch would break the count, so callers clear them first.
    bool closed(const std::string& parent) const {
        auto c = named(Notify::EVENT_CLOSE_PANEL);
        auto m = named(Notify::EVENT_MAINUI_VISIBLE);
        return c.size() == 1 && c[0].get<std::string>("str") == parent && m.size() == 1 && m[0].get<bool>("visible");
    }

    std::vector<std::string> calls;
};

// The parent's key picks the service, and only the first field after talk is passed on, so
// talk_a_b sends a. A parent without a talk service, or a link without an id, calls nothing but
// still closes the parent.
TEST_F(Link, TalkLinksGoToTheTalkOfTheirScreenThenClose) {
    struct Case {
        const char *link, *parent, *call;
    } cases[] = {
        {"event:talk_100", "panel_npctalk", "npc 4242 100"},
        {"event:talk_a_b", "panel_npctalk", "npc 4242 a"},
        {"event:talk_7", "panel_playertalk", "player 4242 7"},
        {"event:talk_7", "panel_itemtalk", "item 77 4242 7"},
        {"event:talk_7", "panel_bag", nullptr},
        {"event:talk", "panel_npctalk", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link + std::string(" in ") + c.parent);
        calls.clear();
        events.clear();
        touch(c.link, c.parent);
        if (c.call)
            EXPECT_EQ(calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(closed(c.parent));
    }
}

// Whether the parent closes depends on link and parent together: local_chat keeps panel_chatnew
// open but closes panel_chat. Item links keep the parent open even when the item is unknown. A
// link with too few fields falls back to plain closing: sell needs five, so sell_1_2_3_4 shows
// nothing and closes.
TEST_F(Link, WhatClosesTheParentAndWhatDoesNot) {
    addItem(1001, "屠龙");
    struct Case {
        const char *link, *parent;
        bool close;
        const char* event; // the one event besides the close pair, if any
    } cases[] = {
        {"event:", "panel_x", true, nullptr},
        {"event:local_chat_bob", "panel_chatnew", false, "EVENT_TALK_PANEL"},
        {"event:local_chat_bob", "panel_chat", true, nullptr},
        {"event:local_goto_m1_3_4", "panel_chat", true, nullptr},
        {"event:local_walkto_12_34", "panel_chatnew", true, nullptr},
        {"event:local_itemid_abc", "panel_x", false, nullptr},
        {"event:local_itemid_1001", "panel_x", false, "EVENT_HANDLE_TIPS"},
        {"event:local_itemname_屠龙_3_2", "panel_x", false, "EVENT_HANDLE_TIPS"},
        {"event:local_itemname_无名", "panel_x", false, nullptr},
        {"event:local_OpenPanel_act26", "panel_x", true, nullptr},
        {"event:local_OpenPanel_act24", "panel_x", true, "EVENT_OPEN_PANEL"},
        {"event:local_Nothing_1", "panel_x", true, nullptr},
        {"event:voice_a_b", "panel_x", false, nullptr},
        {"event:voice_a", "panel_x", true, nullptr},
        {"event:sell_1_2_3_4_5", "panel_x", false, "EVENT_SHOW_CHAT_SELL"},
        {"event:sell_1_2_3_4", "panel_x", true, nullptr},
        {"event:panel_menu_bag", "panel_x", true, "EVENT_OPEN_PANEL"},
        {"event:panel_menu", "panel_x", true, nullptr},
        {"event:guild", "panel_x", true, nullptr},
        {"event:bogus_1", "panel_x", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        events.clear();
        touch(c.link, c.parent);
        // The order counts as well: the link's own event comes first, then the close, then the
        // main interface.
        std::vector<std::string> expect;
        if (c.event)
            expect.push_back(c.event);
        if (c.close)
            expect.insert(expect.end(), {"EVENT_CLOSE_PANEL", "EVENT_MAINUI_VISIBLE"});
        EXPECT_EQ(names(), expect);
        if (c.close) {
            EXPECT_TRUE(closed(c.parent));
        }
    }
}

// Here not even the close pair may appear, unlike the bare prefix event: in the table above, which
// closes its parent.
TEST_F(Link, LinksWithoutThePrefixOrTextDoNothing) {
    touch("local_chat_bob", "panel_chatnew");
    touch("", "panel_chatnew");
    util::touchlink(host::Text::create().get(), "panel_chatnew");
    util::touchlink(nullptr, "panel_chatnew");
    EXPECT_TRUE(events.empty());
}

// The name is resolved to id 1001 through the item added here, and the trailing 3 and 2 become
// mLevel and mZLevel.
TEST_F(Link, EventRecordsCarryTheLinkFields) {
    addItem(1001, "屠龙");
    touch("event:local_itemname_屠龙_3_2", "p");
    touch("event:local_OpenPanel_act24", "p");
    touch("event:local_OpenPanel_act10", "p");
    touch("event:panel_extend_lottery_ex", "p");
    touch("event:sell_1_2_3_4_5", "p");
    touch("event:local_chat_bob", "panel_chatnew");

    auto tip = named(Notify::EVENT_HANDLE_TIPS).at(0).fields;
    EXPECT_EQ(tip["typeId"], 1001);
    EXPECT_EQ(tip["mLevel"], 3);
    EXPECT_EQ(tip["mZLevel"], 2);
    EXPECT_EQ(tip["visible"], true);
    EXPECT_EQ(tip["titleText"], "关闭");
    EXPECT_EQ(tip["tipsPos"]["x"], 960);
    // 1080 * 0.47 is 507.6, which a float cannot hold exactly, hence the tolerance.
    EXPECT_NEAR(tip["tipsPos"]["y"].get<double>(), 1080 * 0.47, 1e-3);

    auto open = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(open.size(), 3u);
    // act24 leads to a page and act10 to a tab. In the third link the fields extend and lottery
    // are joined to the panel's key and the trailing ex is left out.
    EXPECT_EQ(open[0].fields, (nlohmann::json{{"str", "extend_GuildNew"}, {"page", "hongbao"}}));
    EXPECT_EQ(open[1].fields, (nlohmann::json{{"str", "panel_boss"}, {"tab", 3}}));
    EXPECT_EQ(open[2].fields, (nlohmann::json{{"str", "extend_lottery"}}));
    // The parameters keep the leading word sell but not the prefix, and the numbers stay text.
    EXPECT_EQ(named(Notify::EVENT_SHOW_CHAT_SELL).at(0).fields["params"],
              (nlohmann::json{"sell", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(named(Notify::EVENT_TALK_PANEL).at(0).fields["result"], (nlohmann::json{"local", "chat", "bob"}));
}

// The action id has to stay a string: as a number, 0012 would arrive as 12. FlyTo uses the same
// handler with fly added, and without an id it sends nothing.
TEST_F(Link, ServerButtonsSendTheActionAsText) {
    touch("event:local_SeverOpen_0012", "p");
    auto s = lastSent();
    EXPECT_EQ(s.id, NetProtocol::cReqPushScriptTable);
    EXPECT_EQ(s.a, "gui.moduleGuiButton.handlePanelData");
    EXPECT_EQ(s.b, R"({"actionid":"0012"})");
    touch("event:local_FlyTo_7", "p");
    EXPECT_EQ(lastSent().b, R"({"actionid":"7","fly":1})");
    size_t before = sentCount();
    touch("event:local_FlyTo", "p");
    EXPECT_EQ(sentCount(), before);
}

// The third argument of makeRole is the guild name. Without a guild the link applies and says so;
// with one it only gives the notice.
TEST_F(Link, GuildApplicationDependsOnTheOwnGuild) {
    makeRole(1, 1, "");
    touch("event:guild_Dragons", "p");
    EXPECT_EQ(calls, std::vector<std::string>{"join Dragons 0"});
    EXPECT_EQ(NetClient.m_alertListAlert.back(), "<font color='#30ff00'>正在申请加入[Dragons]帮会！");
    calls.clear();
    makeRole(1, 1, "Tigers");
    touch("event:guild_Dragons", "p");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(NetClient.m_alertListAlert.back(), "<font color='#30ff00'>当前已加入帮会，无法继续申请！");
    // Events were not cleared between the touches, so this covers both: neither outcome closes the
    // parent, while a guild link without a name does.
    EXPECT_TRUE(named(Notify::EVENT_CLOSE_PANEL).empty());
}

TEST_F(Link, PlayerChatMayOnlyCarryTheClientsOwnLinks) {
    addItem(1001, "屠龙");
    makeRole(3, 4);
    const auto player = util::LinkSource::Player;
    // Refused: shown as plain text, so a touch does nothing at all.
    for (const char* link :
         {"event:talk_100", "event:local_SeverOpen_1", "event:local_FlyTo_1", "event:local_OpenPanel_act1",
          "event:panel_menu_bag", "event:guild_X", "event:sell_1_2_3_4_5", "event:local_walkto_1_2"}) {
        SCOPED_TRACE(link);
        // The same link passes for the server, so it is the source that refuses it and not its
        // form.
        EXPECT_FALSE(util::isLinkAllowed(link, player));
        EXPECT_TRUE(util::isLinkAllowed(link, util::LinkSource::Server));
        size_t before = sentCount();
        touch(link, "panel_npctalk", player);
        EXPECT_EQ(sentCount(), before);
    }
    // Checked before the allowed links run, since those fill both lists.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(events.empty());
    // Allowed: positions, private chat, item mentions.
    touch("event:local_goto_m1_3_4", "panel_chatnew", player);
    touch("event:local_chat_bob", "panel_chatnew", player);
    touch("event:local_itemid_1001", "panel_chatnew", player);
    EXPECT_EQ(calls, std::vector<std::string>{"map m1 3 4 2"});
    // None of the three closes panel_chatnew, and the position link shows up in calls instead of
    // here.
    EXPECT_EQ(names(), (std::vector<std::string>{"EVENT_TALK_PANEL", "EVENT_HANDLE_TIPS"}));
}

TEST_F(Link, PlayerNamesWithANewlineLogAsOneLine) {
    std::vector<std::string> lines;
    // The sink writes into a local list, so the old one has to be back before this test returns.
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    touch("event:guild_Bob\n[system] you are banned", "panel_chatnew", util::LinkSource::Player);
    util::litenerTaskLink("local_goto_m1_x_y_Eve\nforged line");
    host::setLogSink(old);
    ASSERT_FALSE(lines.empty());
    size_t refused = 0;
    for (const auto& l : lines) {
        EXPECT_EQ(l.find('\n'), std::string::npos) << l;
        // The line break must appear in the log as the two characters backslash and n, so that the
        // rest of the name cannot start a line of its own. The comparison adds 1 for each matching
        // line, and the refusal has to be logged exactly once.
        refused += l.find("link refused from player text: event:guild_Bob\\n[system] you are banned") == 0;
    }
    EXPECT_EQ(refused, 1u);
}

// For links that name a map, the result is true when the role already stands on the target, here
// 12, 34; with 12, 35 it is false. The move is started in both cases. Coordinates that are not
// numbers, or too few fields, give false and no call.
TEST_F(Link, TaskLinksWalkFlyAndGuide) {
    makeRole(12, 34);
    EXPECT_FALSE(util::litenerTaskLink("local_walkto_12_34"));
    EXPECT_TRUE(util::litenerTaskLink("local_goto_m2_12_34"));
    EXPECT_FALSE(util::litenerTaskLink("local_goto_m2_12_35"));
    EXPECT_TRUE(util::litenerTaskLink("local_walkto_m2_12_34_boss"));
    EXPECT_FALSE(util::litenerTaskLink("local_goto_m2_x_34"));
    EXPECT_FALSE(util::litenerTaskLink("local_goto_1"));
    util::litenerTaskLink("fly_55");
    util::litenerTaskLink("autofight");
    util::litenerTaskLink("guide_1");
    // goto moves with mode 2 and walkto with mode 1. The target's name is set before the move
    // begins, and guide_1 leaves no trace in calls or events.
    EXPECT_EQ(calls, (std::vector<std::string>{"pos 12 34 1", "map m2 12 34 2", "map m2 12 35 2", "target boss",
                                               "map m2 12 34 1", "fly 55", "autofight"}));

    util::litenerTaskLink("click_hello");
    EXPECT_EQ(lastSent().id, NetProtocol::cReqServerScript);
    EXPECT_EQ(lastSent().a, "hello");

    util::litenerTaskLink("open_menu_recycle_5");
    util::litenerTaskLink("open_menu_forge_7");
    util::litenerTaskLink("open_menu_getequip");
    util::litenerTaskLink("open_extend_richang_3");
    util::litenerTaskLink("open_menu");
    // Five links give three events: open_extend_richang_3 and the incomplete open_menu add none.
    // The trailing number travels as guideLv for recycle and as lv for forge.
    EXPECT_EQ(names(), (std::vector<std::string>{"EVENT_OPEN_PANEL", "EVENT_SHOW_GUIDE", "EVENT_TASK_GET_EQUIP"}));
    EXPECT_EQ(events[0].fields, (nlohmann::json{{"str", "menu_recycle"}, {"mParam", {{"guideLv", 5}}}}));
    EXPECT_EQ(events[1].fields, (nlohmann::json{{"lv", 7}}));
}

// A row may name a tab or a page but not both. act26 has no row, which is why its link above only
// closes the parent.
TEST_F(Link, PanelShowTable) {
    EXPECT_EQ(util::panel_show().size(), 30u);
    for (const auto& row : util::panel_show())
        EXPECT_FALSE(row.tab && row.page) << row.key;
    EXPECT_EQ(util::findPanelShow("act26"), nullptr);
    EXPECT_EQ(util::findPanelShow("act40")->panel, "main_consign");
}

// The gateway and the group link reach the system browser only through this check.
TEST(LinkWebUrl, OnlyHttpAddressesWithAHostAndNoBlanksPass) {
    // The scheme may be in any case, but a real host must follow: a user part or a port alone is
    // not enough. A port needs digits and nothing else, and a bracketed host must be closed,
    // filled and followed by a port, a path or the end. Blanks, control characters and backslashes
    // fail wherever they stand, while other non-ASCII text in the path passes.
    struct Case {
        // A std::string, because the last address holds a zero byte: its explicit length of 10
        // keeps the b behind it, where a C string would end at a and pass as a good address.
        std::string url;
        bool ok;
    } cases[] = {
        {"http://pay.example.com/gw?uid=7&amount=", true},
        {"https://example.com", true},
        {"HTTPS://Example.COM/path", true},
        {"https://example.com?x=1", true},
        {"https://example.com#top", true},
        {"http://10.0.0.1:8080/pay", true},
        {"http://[::1]:8080/", true},
        {"http://[::1]", true},
        {"https://user:pw@host.cn/x", true},
        {"http://qun.example.cn/加群", true},
        {"", false},
        {"www.example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"event:local_goto_1_2", false},
        {"httpx://host", false},
        {"http:/example.com", false},
        {"http://", false},
        {"https://", false},
        {"http:///path", false},
        {"https://?q=1", false},
        {"http://:80/", false},
        {"http://user@/x", false},
        {"http://host:/", false},
        {"http://host:80x/", false},
        {"http://[::1", false},
        {"http://[]/", false},
        {"http://[::1]x/", false},
        {"http:\\\\example.com", false},
        {"http://\\evil.com", false},
        {"http://exa mple.com", false},
        {"http://example.com/a b", false},
        {" http://example.com", false},
        {"http://example.com ", false},
        {"http://example.com\n", false},
        {"http://example.com\t/", false},
        {"http://example.com/\x7f", false},
        {std::string("http://a\0b", 10), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util::isWebUrl(c.url), c.ok) << c.url;
}

} // namespace util_link_test
