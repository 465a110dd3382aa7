// The guild screen: the page chosen at opening and by the tabs, the create dialog's name checks,
// the join rows, the member cap, the escaped notice and its editor, the member list's order, the
// action box and its requests, the leave box, and the guild list without the own guild.
#include "app/panels/guild/PanelGuildNew.h"

#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/EditBox.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace panel_guild_new_test {

using utiltest::tapThrough;

// A guild as the server lists it.
struct GuildNewRow {
    // The seed is what a war declaration sends back as guildId. The level picks the member cap,
    // masterLevel fills the guild_xz column, and entering set to 1 marks a guild the player has
    // already applied to.
    std::string name, seed, leader;
    int32_t members = 0, level = 1, entering = 0, masterLevel = 0;
};

// A member entry as the server sends it.
struct GuildNewMember {
    std::string name;
    // The defaults describe an online warrior with the plain member title, so a test names a field
    // where it matters. Title 1000 is the guild leader, and a higher title sorts nearer the top.
    int16_t title = 102, online = 1, job = 100, level = 40;
};

// A typed request read back: its id, the string and number it starts with, where it has them, and
// the strings after the first.
struct GuildNewRequest {
    GuildNewRequest() = default;
    // Lets the expectation tables write a request in braces. The default constructor has to stay
    // beside it because typed() starts from an empty request and fills it in.
    GuildNewRequest(uint16_t id, std::string text, int32_t number, std::vector<std::string> more = {})
        : id(id), text(std::move(text)), number(number), more(std::move(more)) {}
    uint16_t id = 0;
    std::string text;
    int32_t number = 0;
    std::vector<std::string> more;
    // Compares id, text, number and the further strings, so a request with the right id but a
    // wrong argument fails the test too.
    bool operator==(const GuildNewRequest&) const = default;
};
// Googletest finds this through the argument's namespace and prints readable requests when two
// lists differ. The switch back to std::dec matters: std::hex stays set on a stream, so 101 would
// otherwise print as 65.
std::ostream& operator<<(std::ostream& os, const GuildNewRequest& r) {
    os << "{0x" << std::hex << r.id << std::dec << " \"" << r.text << "\" " << r.number;
    for (const auto& t : r.more)
        os << " \"" << t << "\"";
    return os << "}";
}

// Tests feed server packets into NetClient or raise its events, work the widgets by name, and then
// compare what is visible, which notices appeared and which requests went out.
class GuildNewScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = PanelGuildNew::kKey;
    static constexpr const char* kOwn = "青龙会";
    // The avatar's own name. The notice editor depends on a guild record naming this player as
    // leader, so tests put it in the leader field to unlock the editor.
    static constexpr const char* kMe = "侠客";

    GuildNewScreen() {
        // NetClient is shared between tests, so guilds listed by an earlier one have to go before
        // the screen can read them. The destructor clears the list again for whatever runs next.
        NetClient.mGuildList.clear();
        makeRole(10, 10);
        role->setNetValue(Const::net_name, std::string(kMe));
    }
    ~GuildNewScreen() override { NetClient.mGuildList.clear(); }

    // Writes straight to the avatar's values and raises no event itself. An open screen therefore
    // stays on its page until something, such as a push, makes it look at the name again.
    void setGuild(const std::string& name, int64_t title = 102) {
        role->setNetValue(Const::net_guild_name, name);
        role->setNetValue(Const::net_guild_title, title);
    }

    // The full guild list: begin, one item per guild, end.
    void listGuilds(const std::vector<GuildNewRow>& rows) {
        // A new listing replaces the previous one: after a second call with a single guild, the
        // client holds just that guild.
        core::ByteArray begin = nettest::msg(NetProtocol::cNotifyListGuildBegin);
        NetClient.ParseMsg(begin);
        for (const auto& r : rows) {
            core::ByteArray m = nettest::msg(NetProtocol::cNotifyListGuildItem);
            // The write order is the packet's field order and must match what ParseMsg reads. The
            // empty string and the closing zeros hold the places of fields these tests don't use;
            // leaving one out would shift the fields behind it.
            m.writeString(r.name).writeString(r.seed).writeInt(r.members).writeString("");
            m.writeInt(r.masterLevel).writeInt(r.entering).writeString(r.leader).writeInt(r.level);
            m.writeInt(0).writeInt(0).writeInt(0);
            NetClient.ParseMsg(m);
        }
        core::ByteArray end = nettest::msg(NetProtocol::cNotifyListGuildEnd);
        NetClient.ParseMsg(end);
    }
    // A detail record for one guild, which adds the notice that the listing lacks. Its level
    // replaces the listed one: listed at level 1 and then sent here at level 2, a guild of 8 shows
    // 8/90 and not 8/100.
    void guildInfo(const std::string& name, int32_t members, const std::string& notice, const std::string& leader,
                   int32_t level) {
        core::ByteArray m = nettest::msg(NetProtocol::cResGetGuildInfo);
        m.writeString(name).writeInt(members).writeString("").writeString(notice).writeString(leader);
        m.writeInt(level).writeInt(0).writeString("seed-" + name);
        NetClient.ParseMsg(m);
    }
    // Type 101 is the member list and 100 the applicants' list, which the members page ignores.
    // The entry count goes ahead of the entries, so it is taken from the vector and can't disagree
    // with them.
    void memberList(const std::string& guild, int32_t type, const std::vector<GuildNewMember>& members) {
        core::ByteArray m = nettest::msg(NetProtocol::cResListGuildMember);
        m.writeString(guild).writeInt(type).writeInt(static_cast<int32_t>(members.size()));
        for (const auto& e : members) {
            m.writeString(e.name).writeShort(e.title).writeShort(e.online).writeShort(200).writeShort(e.job);
            m.writeShort(e.level).writeInt(1000).writeInt(0).writeInt(0);
        }
        NetClient.ParseMsg(m);
    }

    void openScreen() {
        // Two frames pass before the check so that the screen can finish opening. A failed ASSERT
        // in a helper leaves just the helper, so the calling test runs on after it.
        open(kKey);
        frames(2);
        ASSERT_TRUE(isOpen(kKey));
    }
    PanelGuildNew* screen() { return module<PanelGuildNew>(kKey); }

    // Call this right before the action under test. It drops both the requests and the events, so
    // notices and sends from opening the screen or from an earlier case don't count.
    void forget() {
        forgetRequests();
        events.clear();
    }
    // The typed requests since forget(); script requests are left to scriptsTo.
    std::vector<GuildNewRequest> typed() {
        // Each request is decoded by its id, reading the fields in the order they were written.
        // Parts a request doesn't carry keep their defaults, which is why the expectations spell
        // them as an empty string or 0.
        std::vector<GuildNewRequest> out;
        for (auto& sent : requests()) {
            core::ByteArray& m = sent.fields;
            GuildNewRequest r;
            r.id = sent.id;
            switch (r.id) {
            case NetProtocol::cReqListGuild:
                r.number = m.readInt();
                break;
            case NetProtocol::cReqGetGuildInfo:
            case NetProtocol::cReqCreateGuild:
            case NetProtocol::cReqJoinGuild:
            case NetProtocol::cReqListGuildMember:
            case NetProtocol::cReqFriendChange:
                r.text = m.readString();
                r.number = m.readInt();
                break;
            case NetProtocol::cReqSetGuildInfo:
                // Three strings and no number: the guild, the panel's name and the notice. The
                // first goes to text and the other two to more.
                r.text = m.readString();
                r.more.push_back(m.readString());
                r.more.push_back(m.readString());
                break;
            case NetProtocol::cReqLeaveGuild:
            case NetProtocol::cReqInfoPlayer:
                r.text = m.readString();
                break;
            case NetProtocol::cReqPushScriptTable:
                // Inside the switch this continues the loop, so the script request skips the
                // push_back below. A press that sends both kinds, such as the kick button, can
                // then be checked on each list separately.
                continue;
            default:
                // A request with no case here is still added with its id alone, so an unexpected
                // send makes the comparison fail and doesn't pass unnoticed.
                break;
            }
            out.push_back(r);
        }
        return out;
    }
    std::vector<nlohmann::json> guildScripts() { return scriptsTo("gui.PanelGuildNew.onPanelData"); }

    // Runs no frame afterwards, unlike touchAt and pressInRow. A test that depends on the next
    // frame has to call frames itself.
    void press(const std::string& name) { tapThrough(widget(kKey, name)); }
    // A finger put down and lifted at a point of the screen.
    void touchAt(host::Vec2 at) {
        // Goes through the dispatcher with a position and not a widget, so whatever lies under the
        // point gets the touch. That lets a test show that an open box doesn't cover the finger.
        // Both calls use touch id 1 to form one tap.
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
        frames(1);
    }
    // The cell of a list's row, once the list has drawn it.
    host::WidgetPtr row(const std::string& list, int64_t index) {
        // Rows count from 1. The result is null when the list is missing or has no cell at that
        // index, and tests use that null to show that a list has ended.
        auto view = widget<UITableView>(kKey, list);
        return view ? view->getModelByIndex(index) : nullptr;
    }
    std::string rowText(const std::string& list, int64_t index, const std::string& name) {
        // The bracketed markers keep a missing row or widget apart from a label that is really
        // empty, so an expected empty string can't be met by a row that isn't there.
        auto cell = row(list, index);
        if (!cell)
            return "<no row>";
        auto node = cell->findByName(name);
        if (auto* t = dynamic_cast<host::Text*>(node.get()))
            return t->getString();
        if (auto* b = dynamic_cast<host::Button*>(node.get()))
            return b->getTitleText();
        return "<none>";
    }
    void pressInRow(const std::string& list, int64_t index, const std::string& name) {
        // The ASSERT stops before the cell is used, since a row past the end gives null. The frame
        // at the end lets boxes opened or closed by the tap settle.
        auto cell = row(list, index);
        ASSERT_TRUE(cell) << list << " row " << index;
        tapThrough(cell->findByName(name));
        frames(1);
    }
    // Types into an edit box of the screen as the keyboard does, finishing with return.
    void typeInto(const std::string& box, const std::string& text) {
        auto b = widget<host::EditBox>(kKey, box);
        ASSERT_TRUE(b);
        // Emptied first so that the typed text replaces what an earlier case left behind. With an
        // empty text the keyboard still opens and return is still pressed, which is how the tests
        // submit nothing.
        b->setText("");
        b->openKeyboard();
        host::keyboard::type(text);
        host::keyboard::pressReturn();
    }
    std::string noticeText() {
        // Joins the text pieces of the rich label and skips other element kinds. Mark-up that had
        // been interpreted would lose its tags here, so seeing the tags in the result proves they
        // were shown as plain text.
        auto label = widget<UIRichLabel>(kKey, "guild_miaoshu");
        std::string out;
        if (label)
            for (const auto& e : label->getRichText()->getElements())
                if (e.type == host::RichElement::Type::Text)
                    out += e.text;
        return out;
    }
    int shownPage() {
        // Gives 0 when no page is visible and -1 when more than one is. With pages 2 and 3 both
        // showing, page becomes 2 and then -1, so a page left visible by mistake can't pass for
        // the right one.
        int page = 0;
        const char* names[] = {"join_guild", "home_guild", "member_guild", "list_guild"};
        for (int i = 0; i < 4; ++i)
            if (seen(kKey, names[i]))
                page = page ? -1 : i + 1;
        return page;
    }
    std::vector<bool> rings() {
        // One entry per tab, true when the tab is seen and its ring is lit. The tab is tested
        // first, so the ring isn't looked up on a tab that doesn't show. Page 1 has no tab and
        // gives three times false.
        std::vector<bool> out;
        for (int i = 1; i <= 3; ++i)
            out.push_back(seen(kKey, "liebiao_" + std::to_string(i)) &&
                          widget(kKey, "liebiao_" + std::to_string(i))->findByName("guangquan")->isVisible());
        return out;
    }
};

// ---- the player's guild

TEST_F(GuildNewScreen, TheGuildNameTellsNoAvatarApartAndTheScreenTakesItAsNoGuild) {
    // The fixture has already made an avatar, so it is dropped here to reach the state without
    // one. That state reads as nullopt, while an avatar with no guild reads as an empty string.
    role.reset();
    EXPECT_EQ(PanelGuildNew::Getplaeyrguild_name(), std::nullopt);
    openScreen();
    EXPECT_EQ(screen()->index(), PanelGuildNew::kJoin) << "no main avatar counts as no guild";
    EXPECT_EQ(shownPage(), 1);
    close(kKey);
    frames(1);

    makeRole(10, 10);
    EXPECT_EQ(PanelGuildNew::Getplaeyrguild_name(), std::optional<std::string>(""));
    setGuild(kOwn);
    EXPECT_EQ(PanelGuildNew::Getplaeyrguild_name(), std::optional<std::string>(kOwn));
}

// A guild name on the avatar at opening selects the home page, otherwise the join page shows. The
// home page adds its own list and info requests to the list request that opening sends, hence two
// list requests in the second case.
TEST_F(GuildNewScreen, OpeningChoosesThePageAndAsksForTheGuild) {
    struct Case {
        std::string guild;
        int page;
        std::vector<bool> rings;
        std::vector<GuildNewRequest> sent;
    };
    namespace P = NetProtocol;
    const Case cases[] = {
        {"", 1, {false, false, false}, {{P::cReqListGuild, "", 0}}},
        {kOwn,
         2,
         {true, false, false},
         {{P::cReqListGuild, "", 0}, {P::cReqListGuild, "", 0}, {P::cReqGetGuildInfo, kOwn, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guild);
        // Set before opening, because the page is chosen at that moment. Closing at the end of the
        // round makes the next case a fresh opening.
        setGuild(c.guild);
        forget();
        openScreen();
        EXPECT_EQ(shownPage(), c.page);
        EXPECT_EQ(rings(), c.rings);
        EXPECT_EQ(typed(), c.sent);
        close(kKey);
        frames(1);
    }
}

TEST_F(GuildNewScreen, TabsShowTheirPagesAndAskWithTheGuildNameEvenWhenEmpty) {
    namespace P = NetProtocol;
    openScreen();
    struct Step {
        int tab, page;
        std::vector<GuildNewRequest> sent;
    };
    // The steps build on each other: each one starts from the page the last one left. Tab n shows
    // page n + 1, and the second press of tab 1 sends nothing because its page is already up.
    const Step steps[] = {
        {1, 2, {{P::cReqListGuild, "", 0}, {P::cReqGetGuildInfo, "", 0}}},
        {1, 2, {}}, // the page already shown
        {2, 3, {{P::cReqListGuildMember, "", 101}}},
        {3, 4, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        forget();
        press("liebiao_" + std::to_string(s.tab));
        frames(1);
        EXPECT_EQ(shownPage(), s.page);
        std::vector<bool> ring(3, false);
        // Pages 2 to 4 belong to tabs 1 to 3, and the vector counts from 0. Page 3 therefore
        // lights index 1, the ring of the second tab.
        ring[static_cast<size_t>(s.page - 2)] = true;
        EXPECT_EQ(rings(), ring);
        EXPECT_EQ(typed(), s.sent);
    }
}

TEST_F(GuildNewScreen, WithoutAGuildTheHomeAndMembersPagesStayEmpty) {
    openScreen();
    // The create dialog is left open on purpose, so that the tab presses below can show that it
    // goes away together with the join page.
    press("Button_join");
    ASSERT_TRUE(seen(kKey, "establish_panel"));
    // Records of another guild arrive while the player has none: none of them is the player's.
    listGuilds({{"甲会", "s1", "甲", 12, 1}});
    guildInfo("甲会", 12, "甲会的公告", "甲", 1);
    memberList("甲会", 101, {{"甲", 1000}, {"乙", 102}});
    frames(2);
    struct Case {
        int tab, page;
        std::vector<std::string> emptyLabels;
    };
    const Case cases[] = {
        {1, 2, {"guild_name", "guild_num", "guild_hz"}},
        {2, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        press("liebiao_" + std::to_string(c.tab));
        frames(2);
        EXPECT_EQ(shownPage(), c.page);
        EXPECT_FALSE(seen(kKey, "establish_panel")) << "the create dialog leaves with page 1";
        for (const auto& label : c.emptyLabels)
            EXPECT_EQ(text(widget(kKey, "home_guild"), label), "") << label;
        EXPECT_EQ(noticeText(), "");
        // Looks for the editor in the widget tree and not for its visibility: for anyone but the
        // leader it must not exist at all, rather than be hidden.
        EXPECT_FALSE(holder(kKey)->findByName("edit_guild_notice"));
        EXPECT_TRUE(screen()->membersList().empty());
        EXPECT_FALSE(row("medatalist", 1)) << "the members list has no rows";
    }
}

TEST_F(GuildNewScreen, AnyPushMovesAnAcceptedPlayerToTheHomePage) {
    openScreen();
    // The push names another target and carries nothing about guilds. It shows that any push makes
    // the screen read the guild name again, and that an empty name leaves it on the join page.
    push("SomethingElse", R"({"cmd":"x"})");
    frames(1);
    EXPECT_EQ(shownPage(), 1) << "still without a guild";
    setGuild(kOwn);
    forget();
    push("SomethingElse", R"({"cmd":"x"})");
    frames(1);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(rings(), (std::vector<bool>{true, false, false}));
    // The same three requests as an opening with a guild, so a player accepted while the screen is
    // open gets the same fresh data.
    const std::vector<GuildNewRequest> sent{{NetProtocol::cReqListGuild, "", 0},
                                            {NetProtocol::cReqListGuild, "", 0},
                                            {NetProtocol::cReqGetGuildInfo, kOwn, 0}};
    EXPECT_EQ(typed(), sent);
}

// ---- page 1: create and join

TEST(GuildNewRules, CreateNamesAreCheckedInOrder) {
    const char* length = "行会名称长度不符合要求,最多5个中文！";
    const char* sign = "名称中包含非法字符";
    // The order is empty, sign, length, number. Width counts 2 for a Chinese character and 1 for a
    // Latin one, with a limit of 10, so abcdefghijk at 11 is refused. The number check covers
    // exponents and hexadecimal, so 1e5 is refused but 1e5a passes.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", "请输入行会名称！"},
        {"青龙白虎朱", std::nullopt}, // five Chinese: width 10
        {"青龙白虎朱雀", length},     // six: width 12
        {"abcdefghij", std::nullopt},
        {"abcdefghijk", length},
        {"123456789012", length}, // the length notice comes before the number notice
        {"12345", "不能用纯数字!"},
        {"1e5", "不能用纯数字!"},
        {"0x1F", "不能用纯数字!"},
        {"1e5a", std::nullopt},
        {"a@b", sign},
        {"a~b", sign},
        {"a^b", sign},
        {"a<b", sign},
        {"a>b", sign},
        {"@@@@@@@@@@@@", sign}, // the sign comes before the length
    };
    for (const auto& [name, refusal] : cases)
        EXPECT_EQ(PanelGuildNew::createNameRefusal(name), refusal) << '"' << name << '"';
    // Two Chinese characters and one letter: 2 + 2 + 1 = 5.
    EXPECT_EQ(PanelGuildNew::nameWidth("青龙a"), 5);
}

TEST_F(GuildNewScreen, TheCreateDialogSendsOnlyANameThatPasses) {
    struct Case {
        std::string name;
        const char* notice; // nullptr: sent
    };
    const Case cases[] = {
        {"青龙白虎朱", nullptr},
        {"青龙白虎朱雀", "行会名称长度不符合要求,最多5个中文！"},
        {"abcdefghij", nullptr},
        {"abcdefghijk", "行会名称长度不符合要求,最多5个中文！"},
        {"123456789012", "行会名称长度不符合要求,最多5个中文！"},
        {"1e5", "不能用纯数字!"},
        {"a@b", "名称中包含非法字符"},
        {"a~b", "名称中包含非法字符"},
        {"a^b", "名称中包含非法字符"},
        {"a<b", "名称中包含非法字符"},
        {"a>b", "名称中包含非法字符"},
    };
    openScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with the dialog closed. A sent name closes it by itself, while a
        // refused one leaves it open and the round has to press close.
        press("Button_join");
        ASSERT_TRUE(seen(kKey, "establish_panel"));
        forget();
        typeInto("m_account", c.name);
        EXPECT_EQ(screen()->hmd(), c.name);
        press("est_button");
        if (c.notice) {
            EXPECT_EQ(alertTexts(), std::vector<std::string>{c.notice});
            EXPECT_EQ(typed(), std::vector<GuildNewRequest>{});
            EXPECT_TRUE(seen(kKey, "establish_panel"));
            press("close");
        } else {
            EXPECT_EQ(alertTexts(), std::vector<std::string>{});
            EXPECT_EQ(typed(), (std::vector<GuildNewRequest>{{NetProtocol::cReqCreateGuild, c.name, 0}}));
            // After a send both the remembered name and the box are emptied, so reopening the
            // dialog can't send the same name twice by accident.
            EXPECT_EQ(screen()->hmd(), "");
            EXPECT_EQ(widget<host::EditBox>(kKey, "m_account")->getText(), "");
        }
        EXPECT_FALSE(seen(kKey, "establish_panel"));
    }
    // A refused name stays typed; emptied, it is the empty-name notice.
    press("Button_join");
    // The last case was refused with a>b, and neither the refusal nor closing the dialog cleared
    // it.
    EXPECT_EQ(screen()->hmd(), "a>b");
    typeInto("m_account", "");
    forget();
    press("est_button");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"请输入行会名称！"});

    // The name changes with no push behind it, so the join page and its button are still there to
    // press. The refusal now comes from the button itself, before the dialog opens.
    setGuild(kOwn);
    press("close");
    forget();
    press("Button_join");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"你已经加入公会不可创建！"});
    EXPECT_FALSE(seen(kKey, "establish_panel"));
}

TEST_F(GuildNewScreen, JoinRowsShowTheCapAndRefuseASecondApplication) {
    openScreen();
    listGuilds(
        {{"甲会", "s1", "甲", 12, 1, 1, 0}, {"乙会", "s2", "乙", 40, 7, 0, 0}, {"丙会", "s3", "丙", 5, 9, 0, 0}});
    frames(2);
    struct Shown {
        const char *name, *leader, *count, *button;
    };
    // Levels 1, 7 and 9 give the caps 100, 50 and 30, the last being the fallback for a level
    // outside the table. The first guild was listed with entering set to 1, so its button reads as
    // already applied.
    const Shown shown[] = {
        {"甲会", "甲", "12/100", "已申请"}, {"乙会", "乙", "40/50", "加入"}, {"丙会", "丙", "5/30", "加入"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rowText("datalist", i + 1, "guild_name"), shown[i].name);
        EXPECT_EQ(rowText("datalist", i + 1, "guild_hz"), shown[i].leader);
        EXPECT_EQ(rowText("datalist", i + 1, "guild_num"), shown[i].count);
        EXPECT_EQ(rowText("datalist", i + 1, "guild_military"), "无");
        EXPECT_EQ(rowText("datalist", i + 1, "Button"), shown[i].button);
    }

    // A record without a name takes no row.
    NetClient.mGuildList.insert(NetClient.mGuildList.begin() + 1, GuildRecord{});
    // The list was changed directly, so the event has to be raised by hand for the screen to
    // redraw. The nameless record sits second, not last, to show that the rows behind it move up.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GUILD_LIST));
    frames(2);
    EXPECT_EQ(rowText("datalist", 2, "guild_name"), "乙会");
    // Four records are held but three have a name, so a fourth row would mean that the nameless
    // one was drawn.
    EXPECT_FALSE(row("datalist", 4));

    forget();
    pressInRow("datalist", 1, "Button");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"请勿重复申请！"});
    EXPECT_EQ(typed(), std::vector<GuildNewRequest>{});

    forget();
    // The request must name the guild shown in the row. The nameless record still sits ahead of it
    // in the client's list, so a row number used directly as a list position would pick another
    // record.
    pressInRow("datalist", 2, "Button");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{});
    EXPECT_EQ(typed(), (std::vector<GuildNewRequest>{{NetProtocol::cReqJoinGuild, "乙会", 0}}));

    // Being in a guild is checked ahead of the application state: the same row, applied to a
    // moment ago, now gives the notice about joining twice and not the one about applying twice.
    setGuild(kOwn);
    forget();
    pressInRow("datalist", 2, "Button");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"请勿重复加入"});
    EXPECT_EQ(typed(), std::vector<GuildNewRequest>{});
}

TEST(GuildNewRules, TheMemberCountIsShownAgainstTheLevelsCap) {
    // Levels 1, 2, 6 and 7 have caps of 100, 90, 55 and 50, while 0, 8 and -1 fall back to 30. The
    // count isn't cut to the cap, so 60 members at level 6 show as 60/55.
    const std::tuple<int32_t, int32_t, const char*> cases[] = {
        {12, 1, "12/100"}, {0, 2, "0/90"}, {60, 6, "60/55"}, {50, 7, "50/50"},
        {3, 0, "3/30"},    {3, 8, "3/30"}, {3, -1, "3/30"},
    };
    for (const auto& [members, level, shown] : cases)
        EXPECT_EQ(PanelGuildNew::memberCount(members, level), shown) << "level " << level;
}

// ---- page 2: home

TEST_F(GuildNewScreen, TheNoticeIsShownEscapedAndOnlyTheLeaderEditsIt) {
    // The player holds the leader's title while the record names someone else as leader. The
    // editor must stay away, which shows that the name decides and not the title.
    setGuild(kOwn, 1000);
    openScreen();
    listGuilds({{kOwn, "s1", "别人", 8, 1}});
    guildInfo(kOwn, 8, "<font color='#ff0000'>红</font><a href='x'>点</a>", "别人", 2);
    frames(1);
    EXPECT_EQ(text(widget(kKey, "home_guild"), "guild_num"), "8/90");
    EXPECT_EQ(noticeText(), "＜font color='#ff0000'＞红＜/font＞＜a href='x'＞点＜/a＞")
        << "the player's mark-up shows as text";
    EXPECT_FALSE(holder(kKey)->findByName("edit_guild_notice")) << "the editor is the leader's, by name";
    // The screen escapes on its own, whatever the record holds.
    for (auto& g : NetClient.mGuildList)
        if (g.mName == kOwn)
            g.mNotice = "<b>粗</b>";
    // The notice was written into the record directly, past the packet handling. The check follows
    // without a frame, so the handler has to update the label at once.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GUILD_INFO));
    EXPECT_EQ(noticeText(), "＜b＞粗＜/b＞");

    // The record now names the player as leader, which brings the editor into being. The count and
    // leader are refreshed although the empty notice is not taken over.
    guildInfo(kOwn, 9, "", kMe, 2);
    frames(1);
    EXPECT_EQ(text(widget(kKey, "home_guild"), "guild_hz"), kMe);
    EXPECT_EQ(text(widget(kKey, "home_guild"), "guild_num"), "9/90");
    EXPECT_EQ(noticeText(), "＜b＞粗＜/b＞") << "an empty notice keeps the last";
    ASSERT_TRUE(holder(kKey)->findByName("edit_guild_notice"));

    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "字";
    forget();
    // 61 characters, one over the limit. The box is emptied on this refusal, unlike the create
    // dialog, which keeps a refused name.
    typeInto("edit_guild_notice", sixty + "字");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"行会公告最多60个中文！"});
    EXPECT_EQ(typed(), std::vector<GuildNewRequest>{});
    EXPECT_EQ(widget<host::EditBox>(kKey, "edit_guild_notice")->getText(), "");

    forget();
    // Return on an empty box is ignored, so a leader who opens the editor and changes nothing
    // doesn't wipe the notice.
    typeInto("edit_guild_notice", "");
    EXPECT_EQ(typed(), std::vector<GuildNewRequest>{});
    typeInto("edit_guild_notice", "<i>斜</i>");
    EXPECT_EQ(noticeText(), "＜i＞斜＜/i＞") << "a typed notice shows escaped too";

    // An ordinary notice and one of exactly 60 characters, the longest that is accepted.
    for (const std::string& notice : {std::string("今晚八点攻城"), sixty}) {
        SCOPED_TRACE(notice);
        forget();
        typeInto("edit_guild_notice", notice);
        // The new text shows straight away, before any reply from the server. The info request
        // that follows the save asks for the record again.
        EXPECT_EQ(noticeText(), notice);
        EXPECT_EQ(typed(),
                  (std::vector<GuildNewRequest>{{NetProtocol::cReqSetGuildInfo, kOwn, 0, {"PanelGuildNew", notice}},
                                                {NetProtocol::cReqGetGuildInfo, kOwn, 10}}));
        EXPECT_EQ(widget<host::EditBox>(kKey, "edit_guild_notice")->getText(), "");
    }
}

// ---- page 3: members

TEST_F(GuildNewScreen, MembersAreSortedByTitleWithoutATitleLast) {
    setGuild(kOwn);
    openScreen();
    press("liebiao_2");
    // Entries with parts left out: b has no title or level, c and e have no online state, d has a
    // title that isn't a number, and f isn't a record at all. Five of the six remain, because f is
    // dropped.
    nlohmann::json data = {
        {"a", {{"nick_name", "a"}, {"title", 102}, {"online", 1}, {"job", 101}, {"level", 30}}},
        {"b", {{"nick_name", "b"}, {"online", 0}, {"job", 102}}},
        {"c", {{"nick_name", "c"}, {"title", 1000}, {"job", 100}, {"level", 60}}},
        {"d", {{"nick_name", "d"}, {"title", "很高"}}},
        {"e", {{"nick_name", "e"}, {"title", 300}}},
        {"f", 5},
    };
    // Raised as an event and not sent through memberList, because that packet writes a value for
    // each of its fields and couldn't leave one out.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GUILD_MEMBER, {{"data", data}, {"memberType", 101}}));
    frames(2);
    std::vector<std::string> order;
    for (const auto& m : screen()->membersList())
        order.push_back(m.value("nick_name", ""));
    // Must be an ASSERT: the next line reads the first three entries and would run past the end of
    // a shorter list.
    ASSERT_EQ(order.size(), 5u);
    // Titles 1000, 300 and 102 put c, e and a first. The order of b and d, which have no usable
    // title, is left open.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3), (std::vector<std::string>{"c", "e", "a"}));

    struct Shown {
        const char *name, *level, *job, *post, *state;
    };
    const Shown shown[] = {{"c", "60", "战士", "会长", "离线"},
                           {"e", "引擎待添加", "", "副会长", "离线"},
                           {"a", "30", "法师", "弟子", "在线"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(shown[i].name);
        EXPECT_EQ(rowText("medatalist", i + 1, "player_name"), shown[i].name);
        EXPECT_EQ(rowText("medatalist", i + 1, "player_jjie"), shown[i].level);
        EXPECT_EQ(rowText("medatalist", i + 1, "player_job"), shown[i].job);
        EXPECT_EQ(rowText("medatalist", i + 1, "player_zw"), shown[i].post);
        EXPECT_EQ(rowText("medatalist", i + 1, "player_zt"), shown[i].state);
    }
    // Either b or d may be in this row, and the check holds for both because neither has a usable
    // title.
    EXPECT_EQ(rowText("medatalist", 4, "player_zw"), "引擎待添加");

    // The applicants' list leaves the page as it is.
    memberList(kOwn, 100, {{"申请人"}});
    frames(2);
    EXPECT_EQ(screen()->membersList().size(), 5u);
}

TEST_F(GuildNewScreen, RowTapsOpenAndCloseTheActionBoxAndItsButtonsActOnTheSelectedMember) {
    setGuild(kOwn);
    openScreen();
    press("liebiao_2");
    // Sorted by title, 1000, 200, 102, the rows become 甲, 丙, 乙. Row 2 is therefore the member sent
    // third, and the requests below must follow the sorted order.
    memberList(kOwn, 101, {{"甲", 1000}, {"乙", 102}, {"丙", 200}});
    frames(2);
    EXPECT_EQ(rowText("medatalist", 2, "player_name"), "丙");

    pressInRow("medatalist", 2, "player_bg");
    EXPECT_TRUE(seen(kKey, "check_panel"));
    EXPECT_EQ(screen()->pitchon(), 2);
    press("check_Button4");
    EXPECT_TRUE(seen(kKey, "appoint_panel"));
    forget();
    press("appoint_Button2");
    EXPECT_EQ(guildScripts(), (std::vector<nlohmann::json>{{{"actionid", "appointVice"}, {"memberName", "丙"}}}));
    EXPECT_TRUE(seen(kKey, "appoint_panel")) << "the post buttons leave the boxes open";

    // The tap closes the boxes yet still moves the selection. The next tap on row 3 opens the box
    // for the member in that row.
    pressInRow("medatalist", 3, "player_bg");
    EXPECT_FALSE(seen(kKey, "check_panel")) << "a tap on another row closes the box";
    EXPECT_FALSE(seen(kKey, "appoint_panel"));
    EXPECT_EQ(screen()->pitchon(), 3);

    struct Case {
        int button;
        std::vector<GuildNewRequest> sent;
        std::vector<nlohmann::json> scripts;
    };
    // Buttons 1 and 2 send one request each. Button 5 sends the kick as a script and also asks for
    // the member list again.
    const Case cases[] = {
        {1, {{NetProtocol::cReqInfoPlayer, "乙", 0}}, {}},
        {2, {{NetProtocol::cReqFriendChange, "乙", 100}}, {}},
        {5, {{NetProtocol::cReqListGuildMember, kOwn, 101}}, {{{"actionid", "kickOut"}, {"memberName", "乙"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A row tap toggles the box, so this relies on the previous button having closed it. Were
        // it still open, the tap would close it and the ASSERT below would stop the test.
        pressInRow("medatalist", 3, "player_bg");
        ASSERT_TRUE(seen(kKey, "check_panel"));
        forget();
        press("check_Button" + std::to_string(c.button));
        EXPECT_FALSE(seen(kKey, "check_panel"));
        EXPECT_EQ(typed(), c.sent);
        EXPECT_EQ(guildScripts(), c.scripts);
    }
}

TEST_F(GuildNewScreen, ActionButtonsDoNothingWhenTheSelectedMemberIsGone) {
    setGuild(kOwn);
    openScreen();
    press("liebiao_2");
    memberList(kOwn, 101, {{"甲", 1000}, {"乙", 102}, {"丙", 200}});
    frames(2);
    pressInRow("medatalist", 3, "player_bg");
    ASSERT_TRUE(seen(kKey, "check_panel"));
    // A shorter list arrives while row 3 is selected. The selection stays at 3 with two members
    // left, so it points past the end, and the two ASSERTs below confirm that state before any
    // button is pressed.
    memberList(kOwn, 101, {{"甲", 1000}, {"乙", 102}});
    frames(2);
    ASSERT_EQ(screen()->pitchon(), 3);
    ASSERT_EQ(screen()->membersList().size(), 2u);
    // A second name marks a post button, which can be reached through check_Button4 alone.
    const std::pair<const char*, const char*> presses[] = {
        {"check_Button1", nullptr},           {"check_Button2", nullptr},
        {"check_Button3", nullptr},           {"check_Button5", nullptr},
        {"check_Button4", "appoint_Button1"}, {"check_Button4", "appoint_Button2"},
        {"check_Button4", "appoint_Button3"}, {"check_Button4", "appoint_Button4"},
    };
    for (const auto& [button, post] : presses) {
        SCOPED_TRACE(testing::Message() << button << " " << (post ? post : ""));
        // The box must still be open in every round: with no member behind the selection, a button
        // neither acts nor closes it.
        ASSERT_TRUE(seen(kKey, "check_panel"));
        forget();
        press(button);
        if (post) {
            ASSERT_TRUE(seen(kKey, "appoint_panel"));
            press(post);
        }
        frames(1);
        EXPECT_EQ(typed(), std::vector<GuildNewRequest>{});
        EXPECT_EQ(guildScripts(), std::vector<nlohmann::json>{});
        EXPECT_TRUE(named(Notify::EVENT_OPEN_PANEL).empty());
        EXPECT_EQ(NetClient.m_strPrivateChatTarget, std::nullopt);
    }
}

TEST_F(GuildNewScreen, TheActionBoxOpensBesideTheFingerAndStaysInsideThePage) {
    setGuild(kOwn);
    openScreen();
    press("liebiao_2");
    // Six rows of equal title fill the list, so there is one near the top, one near the bottom and
    // some between. The cases go by row number and not by name.
    std::vector<GuildNewMember> six;
    for (const char* name : {"甲", "乙", "丙", "丁", "戊", "己"})
        six.push_back({name});
    memberList(kOwn, 101, six);
    frames(2);
    auto page = widget(kKey, "member_guild");
    auto box = widget(kKey, "check_panel");
    ASSERT_TRUE(page && box);
    const host::Size pageSize = page->getContentSize(), boxSize = box->getContentSize();
    // With the anchor at the lower left corner, getPosition is that corner, and adding the size
    // gives the opposite one. The edge sums below depend on it.
    ASSERT_EQ(box->getAnchorPoint(), (host::Vec2{0, 0}));

    enum class X { Right, Left }; // of the finger
    enum class Y { Centred, BottomEdge, TopEdge };
    struct Case {
        int64_t row;
        float across; // where on the row the finger goes, 0..1 of its width
        X x;
        Y y;
    };
    // Row 3 has room above and below, row 6 is too low and row 1 too high for a centred box. At
    // 0.99 of the row's width there is no room to the right, so the box goes to the left of the
    // finger.
    const Case cases[] = {
        {3, 0.3f, X::Right, Y::Centred}, {6, 0.3f, X::Right, Y::BottomEdge}, {1, 0.3f, X::Right, Y::TopEdge},
        {3, 0.99f, X::Left, Y::Centred}, {6, 0.99f, X::Left, Y::BottomEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.across);
        auto cell = row("medatalist", c.row);
        ASSERT_TRUE(cell);
        auto bg = cell->findByName("player_bg");
        ASSERT_TRUE(bg);
        const host::Size bgSize = bg->getContentSize();
        // The touch needs world coordinates, while the box is placed in the page's own, so the
        // point is converted once for each use.
        const host::Vec2 at = bg->convertToWorldSpace({bgSize.width * c.across, bgSize.height / 2});
        const host::Vec2 finger = page->convertToNodeSpace(at);
        touchAt(at);
        ASSERT_TRUE(seen(kKey, "check_panel"));
        EXPECT_EQ(screen()->pitchon(), c.row);
        const host::Vec2 p = box->getPosition();
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + boxSize.width, pageSize.width);
        EXPECT_LE(p.y + boxSize.height, pageSize.height);
        if (c.x == X::Right) {
            EXPECT_FLOAT_EQ(p.x, finger.x + 20);
        } else {
            ASSERT_GT(finger.x + 20 + boxSize.width, pageSize.width) << "the finger is far right";
            // On the left the gap is measured from the box's right edge, so the box ends 20 before
            // the finger and leaves it uncovered, as on the right.
            EXPECT_FLOAT_EQ(p.x + boxSize.width, finger.x - 20);
        }
        switch (c.y) {
        case Y::Centred:
            EXPECT_FLOAT_EQ(p.y, finger.y - boxSize.height / 2);
            break;
        case Y::BottomEdge:
            ASSERT_LT(finger.y, boxSize.height / 2) << "the row is low on the list";
            // A centred box would stick out, so it is pushed back to the edge. With a box 200 high
            // and the finger at 60, centring gives 60 - 100 = -40, which becomes 0.
            EXPECT_FLOAT_EQ(p.y, 0);
            break;
        case Y::TopEdge:
            ASSERT_GT(finger.y + boxSize.height / 2, pageSize.height) << "the row is high on the list";
            // The y axis points up, so the top limit is the page height less the box height. On a
            // page 400 high with a box of 200, a finger at 350 would give 250, which is held to
            // 200.
            EXPECT_FLOAT_EQ(p.y, pageSize.height - boxSize.height);
            break;
        }
        touchAt(at); // the box leaves the finger free: a second tap there reaches the row and closes it
        // The closed box is also what the next case needs, since its tap on another row would
        // otherwise close the box and not open it.
        EXPECT_FALSE(seen(kKey, "check_panel"));
    }
}

TEST_F(GuildNewScreen, TheChatButtonMakesTheMemberTheChatTarget) {
    setGuild(kOwn);
    openScreen();
    press("liebiao_2");
    memberList(kOwn, 101, {{"甲", 1000}, {"乙", 102}});
    frames(2);
    pressInRow("medatalist", 2, "player_bg");
    press("check_Button3");
    frames(2);
    EXPECT_EQ(NetClient.m_strPrivateChatTarget, std::optional<std::string>("乙"));
    // Nothing was forgotten in this test, so earlier panel openings may be in the list too. The
    // last one is the chat's, and the ASSERT keeps back() off an empty list.
    const auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_FALSE(opens.empty());
    EXPECT_EQ(opens.back().get<std::string>("str"), "panel_chatnew");
    // The fallback of 0 differs from the expected tab, so an event without a tab fails here.
    EXPECT_EQ(opens.back().fields.value("tab", 0), 6);
}

TEST_F(GuildNewScreen, TheLeaveBoxDismissesForTheLeaderAndLeavesOtherwise) {
    struct Case {
        int64_t title;
        bool leftBeforeConfirming; // the guild name is "" by the time the tip is confirmed
        const char* ask;
        std::vector<GuildNewRequest> sent;
        std::vector<nlohmann::json> scripts;
        bool closes;
    };
    // The leader dismisses the guild by script and the screen stays open. Others send the leave
    // request and the screen closes. In the third case the guild is gone before the confirmation,
    // so nothing is sent and the screen stays.
    const Case cases[] = {
        {1000, false, "你确认解散行会吗？", {}, {{{"actionid", "dismissGuild"}}}, false},
        {200, false, "你确认要退出行会吗", {{NetProtocol::cReqLeaveGuild, kOwn, 0}}, {}, true},
        {102, true, "你确认要退出行会吗", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << (c.leftBeforeConfirming ? " left first" : ""));
        setGuild(kOwn, c.title);
        openScreen();
        press("liebiao_2");
        press("quit");
        EXPECT_TRUE(seen(kKey, "quit_panel"));
        forget();
        press("quit_button");
        EXPECT_FALSE(seen(kKey, "quit_panel"));
        const auto asks = named(Notify::EVENT_SHOW_TIPS);
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks[0].get<std::string>("lblConfirm"), c.ask);
        EXPECT_EQ(asks[0].get<std::string>("btnConfirm"), "确认");
        EXPECT_EQ(asks[0].get<std::string>("btnCancel"), "取消");
        EXPECT_EQ(typed(), std::vector<GuildNewRequest>{}) << "nothing before the confirmation";
        // No tip panel is worked here: the callback is taken out of the event and called directly.
        // The guild name can so be changed between question and confirmation, which shows that it
        // is read when the callback runs.
        const auto* confirm = asks[0].ref<std::function<void()>>("confirmCallBack");
        ASSERT_TRUE(confirm && *confirm);
        if (c.leftBeforeConfirming)
            setGuild("", 100);
        (*confirm)();
        frames(1);
        EXPECT_EQ(typed(), c.sent);
        EXPECT_EQ(guildScripts(), c.scripts);
        EXPECT_EQ(isOpen(kKey), !c.closes);
        // The leave case has already closed the screen. The others are closed here so that each
        // case opens it anew with its own title.
        if (isOpen(kKey))
            close(kKey);
        frames(1);
    }
}

// ---- page 4: guild list and war

TEST(GuildNewRules, TheWarListLeavesOutTheOwnGuild) {
    const auto names = [](const std::vector<PanelGuildNew::GuildRow>& list) {
        std::vector<std::string> out;
        for (const auto& g : list)
            out.push_back(g.name);
        return out;
    };
    const auto guilds = [](std::vector<std::string> names) {
        std::vector<GuildRecord> out;
        for (auto& n : names) {
            GuildRecord g;
            g.mName = std::move(n);
            out.push_back(std::move(g));
        }
        return out;
    };
    using V = std::vector<std::string>;
    // The last guild takes the place of the own one, so the order can change: A, own, C, D becomes
    // A, D, C. When the own guild is last it just drops off, nameless records are left out, and a
    // list without the own guild keeps its order.
    const std::pair<V, V> cases[] = {
        {{"own", "B", "C"}, {"C", "B"}},
        {{"own"}, {}},
        {{"", "own", "B"}, {"B"}},
        {{"A", "own", "C", "D"}, {"A", "D", "C"}},
        {{"A", "B", "own"}, {"A", "B"}},
        {{"A", "B"}, {"A", "B"}},
        {{}, {}},
    };
    for (const auto& [list, shown] : cases)
        EXPECT_EQ(names(PanelGuildNew::warList(guilds(list), "own")), shown) << testing::PrintToString(list);
}

TEST_F(GuildNewScreen, TheGuildListPageDeclaresWarOnOthersOnly) {
    setGuild(kOwn);
    openScreen();
    // With the own guild first, the last one, 丙会, moves into its place and 乙会 stays second. That
    // is the order the rows below expect.
    listGuilds({{kOwn, "s0", "我", 3, 1, 0, 2}, {"乙会", "s2", "乙", 4, 1, 0, 5}, {"丙会", "s3", "丙", 6, 1, 0, 7}});
    press("liebiao_3");
    frames(2);
    EXPECT_EQ(rowText("istguild", 1, "guild_name"), "丙会");
    EXPECT_EQ(rowText("istguild", 1, "guild_rs"), "6");
    EXPECT_EQ(rowText("istguild", 1, "guild_xz"), "7");
    EXPECT_EQ(rowText("istguild", 2, "guild_name"), "乙会");
    EXPECT_EQ(rowText("istguild", 2, "guild_hz"), "乙");
    // Taking out the own guild must work on a copy, because the home page looks up the player's
    // guild in this same list.
    EXPECT_EQ(NetClient.mGuildList.size(), 3u) << "the network client's list stays whole";
    forget();
    pressInRow("istguild", 2, "Button1");
    // The war script identifies the guild by the seed from the listing and not by its name.
    EXPECT_EQ(guildScripts(), (std::vector<nlohmann::json>{{{"actionid", "guildWar"}, {"guildId", "s2"}}}));

    // A list of the own guild alone leaves the page empty.
    listGuilds({{kOwn, "s0", "我", 3}});
    // Pressing the tab of the page already shown does nothing, so the test goes to the home page
    // and back to have the list page built again from the new listing.
    press("liebiao_1");
    press("liebiao_3");
    frames(2);
    EXPECT_TRUE(screen()->shownWarList().empty());
    EXPECT_FALSE(row("istguild", 1));
}

} // namespace panel_guild_new_test
