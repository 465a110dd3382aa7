// The review of join applications: the requests at opening, at a membership change and at closing
// (typed requests read back as bytes, in order), the applicants' rows and the three job names,
// accept, refuse and accept-all, redraws from the applicants' map on every member list, and the
// dialog working alike with the guild screen open beneath it or closed.
#include "app/panels/guild/Panelexamine.h"

#include "app/panels/guild/PanelGuildNew.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace panelexamine_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kExamineKey = "extend_examine";
constexpr const char* kExamineGuildScreen = "extend_GuildNew";
constexpr const char* kExaminePath = "gui.PanelGuildNew.onPanelData";
constexpr const char* kExamineGuild = "青龙会";

struct ExamineApplicant {
    std::string name;
    int16_t job = 100;
    int16_t level = 30;
};

class ExamineScreen : public screentest::ScreenFixture {
protected:
    ExamineScreen() { makeRole(10, 10, kExamineGuild); }

    // The guild list as the server answers it: one short record per name.
    static void guildList(const std::vector<std::string>& names) {
        core::ByteArray m = nettest::msg(NetProtocol::cResListGuild);
        m.writeInt(static_cast<int32_t>(names.size()));
        for (const auto& n : names)
            m.writeString(n).writeInt(20).writeString("").writeInt(3).writeString("会长" + n);
        NetClient.ParseMsg(m);
    }
    static void memberList(const std::string& guild, int32_t type, const std::vector<ExamineApplicant>& people) {
        core::ByteArray m = nettest::msg(NetProtocol::cResListGuildMember);
        m.writeString(guild).writeInt(type).writeInt(static_cast<int32_t>(people.size()));
        for (const auto& p : people) {
            m.writeString(p.name).writeShort(type == 100 ? 101 : 102).writeShort(1).writeShort(0);
            m.writeShort(p.job).writeShort(p.level).writeInt(1000).writeInt(0).writeInt(1700000000);
        }
        NetClient.ParseMsg(m);
    }
    static void memberChange() {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyGuildMemberChange);
        NetClient.ParseMsg(m);
    }
    static void guildInfo(const std::string& name) {
        core::ByteArray m = nettest::msg(NetProtocol::cResGetGuildInfo);
        m.writeString(name).writeInt(30).writeString("desp").writeString("公告").writeString("会长");
        m.writeInt(2).writeInt(100).writeString("key");
        NetClient.ParseMsg(m);
    }
    // The guild list with the player's guild and its applicants, drawn.
    void applicants(const std::vector<ExamineApplicant>& people) {
        guildList({"白虎堂", kExamineGuild});
        memberList(kExamineGuild, 100, people);
        frames(2); // the table fills its cells on the frame after it makes them
    }
    static std::vector<ExamineApplicant> threeJobs() { return {{"a甲", 100, 31}, {"b乙", 101, 42}, {"c丙", 102, 53}}; }

    void openReview() {
        open(kExamineKey);
        frames(1);
    }
    Panelexamine* review() { return module<Panelexamine>(kExamineKey); }
    std::shared_ptr<UITableView> list() { return widget<UITableView>(kExamineKey, "datalist"); }
    static std::string cellText(const host::WidgetPtr& cell, const std::string& name) {
        auto t = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    using Row = std::tuple<std::string, std::string, std::string>;
    // What the built cells show, as (name, level, job), row by row.
    std::vector<Row> shown() {
        std::vector<Row> out;
        auto view = list();
        for (int64_t row = 1; view && row <= view->getTotalLength(); ++row)
            if (auto cell = view->getModelByIndex(row))
                out.emplace_back(cellText(cell, "name"), cellText(cell, "jjie"), cellText(cell, "job"));
        return out;
    }
    void tapIn(int64_t row, const std::string& button) {
        auto cell = list()->getModelByIndex(row);
        ASSERT_TRUE(cell);
        tapThrough(cell->findByName(button));
    }

    // Every request since the last mark, decoded: the two guild requests by their fields, a script
    // request as its path and JSON, anything else by its id.
    void mark() {
        (void)requests();
        base = peer.messageCount();
    }
    std::vector<std::string> sentSinceMark() {
        (void)requests(); // everything sent has arrived
        std::vector<std::string> out;
        auto all = peer.messages();
        for (size_t i = base; i < all.size(); ++i) {
            core::ByteArray& m = all[i];
            const uint16_t id = m.readUShort();
            if (id == 0xfffe) // the fixture's own sync marks
                continue;
            if (id == NetProtocol::cReqListGuild) {
                out.push_back("ListGuild(" + std::to_string(m.readInt()) + ")");
            } else if (id == NetProtocol::cReqListGuildMember) {
                const std::string name = m.readString();
                out.push_back("ListGuildMember(" + name + "," + std::to_string(m.readInt()) + ")");
            } else if (id == NetProtocol::cReqPushScriptTable) {
                const std::string path = m.readString();
                if (path != LayerPanel::kGuidePath) // the manager's own report of every opening and closing
                    out.push_back(path + " " + json::parse(m.readString()).dump());
            } else {
                out.push_back("id " + std::to_string(id));
            }
        }
        return out;
    }
    static std::string reviewRequest(const json& body) { return std::string(kExaminePath) + " " + body.dump(); }

    size_t base = 0;
};

TEST_F(ExamineScreen, OpeningAsksForTheGuildListAndThenTheApplicants) {
    mark();
    openReview();
    ASSERT_TRUE(review());
    EXPECT_EQ(sentSinceMark(),
              (std::vector<std::string>{"ListGuild(0)", std::string("ListGuildMember(") + kExamineGuild + ",100)"}));
    EXPECT_EQ(list()->getTotalLength(), 0);
    for (const char* name : {"yijian", "datalist"})
        EXPECT_TRUE(seen(kExamineKey, name)) << name;
}

TEST_F(ExamineScreen, ApplicantsAreListedInTheMapsOrderWithLevelAndTheirJobsName) {
    openReview();
    applicants({{"c丙", 102, 53}, {"a甲", 100, 31}, {"b乙", 101, 42}, {"d丁", 105, 1}});
    EXPECT_EQ(shown(), (std::vector<Row>{Row{"a甲", "31", "战士"}, Row{"b乙", "42", "法师"}, Row{"c丙", "53", "道士"},
                                         Row{"d丁", "1", ""}}));
}

TEST_F(ExamineScreen, EachRowAcceptsOrRefusesItsOwnApplicantAndRedrawsNothing) {
    const struct {
        int64_t row;
        const char* button;
        json body;
    } cases[] = {
        {2, "Button1", {{"actionid", "agreeJoin"}, {"memberName", "b乙"}}},
        {3, "Button2", {{"actionid", "refuseJoin"}, {"memberName", "c丙"}}},
        {1, "Button2", {{"actionid", "refuseJoin"}, {"memberName", "a甲"}}},
    };
    openReview();
    applicants(threeJobs());
    const std::vector<Row> before = shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.dump());
        mark();
        tapIn(c.row, c.button);
        EXPECT_EQ(sentSinceMark(), std::vector<std::string>{reviewRequest(c.body)});
        frames(2);
        EXPECT_EQ(shown(), before);
    }
}

TEST_F(ExamineScreen, AcceptAllSendsEveryListedNameInOneRequestAndNothingForNone) {
    const struct {
        const char* what;
        std::vector<ExamineApplicant> people;
        std::vector<std::string> sent;
    } cases[] = {
        {"none", {}, {}},
        {"three",
         threeJobs(),
         {reviewRequest({{"actionid", "yijian"}, {"memberName", json::array({"a甲", "b乙", "c丙"})}})}},
        {"one", {{"z", 100, 1}}, {reviewRequest({{"actionid", "yijian"}, {"memberName", json::array({"z"})}})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openReview();
        applicants(c.people);
        const std::vector<Row> before = shown();
        mark();
        tapThrough(widget(kExamineKey, "yijian"));
        EXPECT_EQ(sentSinceMark(), c.sent);
        // The accepted stay listed until the server's new list.
        frames(2);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(list()->getTotalLength(), static_cast<int64_t>(c.people.size()));
        close(kExamineKey);
        frames(1);
    }
}

TEST_F(ExamineScreen, AcceptAllRedrawsAtOnceFromTheRecord) {
    openReview();
    applicants(threeJobs());
    // The record loses an applicant without any event: only the accept-all button's own redraw
    // can show it.
    GuildRecord* record = nullptr;
    for (auto& g : NetClient.mGuildList)
        if (g.mName == kExamineGuild)
            record = &g;
    ASSERT_TRUE(record);
    ASSERT_EQ(record->mEnteringMembers.erase("b乙"), 1u);
    mark();
    tapThrough(widget(kExamineKey, "yijian"));
    // The names sent are those listed when the button was pressed.
    EXPECT_EQ(sentSinceMark(), std::vector<std::string>{reviewRequest(
                                   {{"actionid", "yijian"}, {"memberName", json::array({"a甲", "b乙", "c丙"})}})});
    EXPECT_EQ(list()->getTotalLength(), 2);
    ASSERT_TRUE(review());
    EXPECT_EQ(review()->applicants().size(), 2u);
    frames(2);
    EXPECT_EQ(shown(), (std::vector<Row>{Row{"a甲", "31", "战士"}, Row{"c丙", "53", "道士"}}));
}

TEST_F(ExamineScreen, ClosingAsksForTheGuildListAndThenTheRealMembers) {
    openReview();
    applicants(threeJobs());
    // Held here so that it outlives the dialog: a dialog that still drew into it would show.
    const std::shared_ptr<UITableView> table = list();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->getTotalLength(), 3);
    mark();
    close(kExamineKey);
    frames(1);
    EXPECT_FALSE(isOpen(kExamineKey));
    EXPECT_EQ(sentSinceMark(),
              (std::vector<std::string>{"ListGuild(0)", std::string("ListGuildMember(") + kExamineGuild + ",101)"}));
    // Lists after closing reach no table and ask for nothing.
    mark();
    applicants({{"x", 100, 1}});
    memberChange();
    EXPECT_EQ(table->getTotalLength(), 3);
    EXPECT_TRUE(sentSinceMark().empty());
    EXPECT_FALSE(isOpen(kExamineKey));
}

TEST_F(ExamineScreen, AMemberListWhileOpenRedrawsTheApplicantsOfTheRecord) {
    openReview();
    applicants(threeJobs());
    // The record's applicants change without an event; the real members' list then redraws them.
    NetClient.mGuildList.back().mEnteringMembers.erase("b乙");
    memberList(kExamineGuild, 101, {{"m1", 100, 80}, {"m2", 101, 81}});
    frames(2);
    EXPECT_EQ(shown(), (std::vector<Row>{Row{"a甲", "31", "战士"}, Row{"c丙", "53", "道士"}}));
    ASSERT_TRUE(review());
    EXPECT_EQ(review()->applicants().size(), 2u);
}

TEST_F(ExamineScreen, TheChangeNoticeAsksAgainAndTheNewListDropsTheDecided) {
    openReview();
    applicants(threeJobs());
    mark();
    memberChange();
    EXPECT_EQ(sentSinceMark(),
              (std::vector<std::string>{"ListGuild(0)", std::string("ListGuildMember(") + kExamineGuild + ",100)"}));
    applicants({{"c丙", 102, 53}});
    EXPECT_EQ(shown(), (std::vector<Row>{Row{"c丙", "53", "道士"}}));
}

TEST_F(ExamineScreen, WithoutTheGuildsRecordOrAMainAvatarTheListIsEmpty) {
    const struct {
        const char* what;
        bool avatar;
        std::vector<std::string> guilds;
        std::string asked; // the guild name the requests carry
    } cases[] = {
        {"the list lacks the player's guild", true, {"白虎堂"}, kExamineGuild},
        {"no main avatar", false, {"白虎堂", kExamineGuild}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.avatar)
            makeRole(10, 10, kExamineGuild);
        else
            role.reset();
        mark();
        openReview();
        guildList(c.guilds);
        memberList(kExamineGuild, 100, threeJobs());
        frames(2);
        EXPECT_EQ(list()->getTotalLength(), 0);
        tapThrough(widget(kExamineKey, "yijian"));
        EXPECT_EQ(sentSinceMark(), (std::vector<std::string>{"ListGuild(0)", "ListGuildMember(" + c.asked + ",100)"}));
        close(kExamineKey);
        frames(1);
    }
}

TEST_F(ExamineScreen, GuildInfoReachesTheGuildScreenOnlyWhileItIsOpen) {
    // Opened from the bottom notice with the guild screen closed.
    open(kExamineKey, {{"key", "tip_guild"}, {"page", "apply"}});
    frames(1);
    ASSERT_TRUE(review());
    EXPECT_EQ(review()->guildScreen(), nullptr);
    applicants(threeJobs());
    mark();
    guildInfo(kExamineGuild);
    frames(2);
    EXPECT_TRUE(sentSinceMark().empty());
    EXPECT_EQ(shown().size(), 3u);
    close(kExamineKey);
    frames(1);

    // Opened from the members page, over the guild screen.
    open(kExamineGuildScreen);
    frames(1);
    ASSERT_TRUE(module<PanelGuildNew>(kExamineGuildScreen));
    openReview();
    ASSERT_TRUE(review());
    EXPECT_EQ(review()->guildScreen(), module<PanelGuildNew>(kExamineGuildScreen));
    guildInfo(kExamineGuild);
    frames(2);
    EXPECT_TRUE(isOpen(kExamineGuildScreen));
    EXPECT_TRUE(isOpen(kExamineKey));

    // The guild screen closes beneath the dialog: guild info then reaches nothing.
    applicants(threeJobs());
    close(kExamineGuildScreen);
    frames(1);
    ASSERT_FALSE(isOpen(kExamineGuildScreen));
    ASSERT_TRUE(isOpen(kExamineKey));
    ASSERT_TRUE(review());
    EXPECT_EQ(review()->guildScreen(), nullptr);
    const std::vector<Row> before = shown();
    ASSERT_EQ(before.size(), 3u);
    mark();
    guildInfo(kExamineGuild);
    frames(2);
    EXPECT_TRUE(sentSinceMark().empty());
    EXPECT_TRUE(isOpen(kExamineKey));
    EXPECT_FALSE(isOpen(kExamineGuildScreen));
    EXPECT_EQ(shown(), before);
}

TEST_F(ExamineScreen, ClosingGivesTheGuildScreensMembersPageTheRealMembers) {
    const auto memberNames = [this] {
        std::vector<std::string> out;
        auto view = widget<UITableView>(kExamineGuildScreen, "medatalist");
        for (int64_t row = 1; view && row <= view->getTotalLength(); ++row)
            if (auto cell = view->getModelByIndex(row))
                out.push_back(cellText(cell, "player_name"));
        std::sort(out.begin(), out.end());
        return out;
    };
    open(kExamineGuildScreen);
    frames(2);
    ASSERT_TRUE(isOpen(kExamineGuildScreen));
    tapThrough(widget(kExamineGuildScreen, "liebiao_2")); // the members page
    frames(1);
    guildList({"白虎堂", kExamineGuild});
    memberList(kExamineGuild, 101, {{"m1", 100, 80}});
    frames(2);
    ASSERT_EQ(memberNames(), std::vector<std::string>{"m1"});

    tapThrough(widget(kExamineGuildScreen, "apply"));
    frames(1);
    ASSERT_TRUE(isOpen(kExamineKey));
    applicants({{"新人", 101, 20}});
    ASSERT_EQ(shown(), (std::vector<Row>{Row{"新人", "20", "法师"}}));
    // The applicants' list leaves the members page as it was.
    EXPECT_EQ(memberNames(), std::vector<std::string>{"m1"});

    mark();
    close(kExamineKey);
    frames(1);
    EXPECT_EQ(sentSinceMark(),
              (std::vector<std::string>{"ListGuild(0)", std::string("ListGuildMember(") + kExamineGuild + ",101)"}));
    // The server's answers: the applicant was accepted meanwhile.
    guildList({"白虎堂", kExamineGuild});
    memberList(kExamineGuild, 101, {{"m1", 100, 80}, {"新人", 101, 20}});
    frames(2);
    EXPECT_TRUE(isOpen(kExamineGuildScreen));
    EXPECT_EQ(memberNames(), (std::vector<std::string>{"m1", "新人"}));
}

TEST_F(ExamineScreen, TheMostApplicantsAMessageCarriesBuildOnlyTheVisibleCellsAndGoInOneRequest) {
    std::vector<ExamineApplicant> many;
    for (int i = 0; i < int(Const::CAP::screenRows); ++i)
        many.push_back({"p" + std::to_string(100000 + i), static_cast<int16_t>(100 + i % 3), 10});
    openReview();
    applicants(many);
    ASSERT_TRUE(review());
    EXPECT_EQ(list()->getTotalLength(), int(Const::CAP::screenRows));
    EXPECT_LE(shown().size(), 8u);
    EXPECT_FALSE(shown().empty());
    mark();
    tapThrough(widget(kExamineKey, "yijian"));
    const std::vector<std::string> sent = sentSinceMark();
    ASSERT_EQ(sent.size(), 1u);
    const json body = json::parse(sent[0].substr(sent[0].find(' ') + 1));
    ASSERT_TRUE(body["memberName"].is_array());
    EXPECT_EQ(body["memberName"].size(), Const::CAP::screenRows);
    EXPECT_EQ(body["memberName"].front(), "p100000");
}

} // namespace panelexamine_test
