// The contacts screen: the page it opens on, the mail page's requests and guide reports, the
// friends page's stores, selection and tips, and what each page does when the screen closes.
#include "app/panels/social/PanelContact.h"
#include "app/UserConfig.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/KeyValueStore.h"
#include "support/ScreenFixture.h"

namespace panel_contact_test {

using utiltest::tapThrough;

// Plays the server towards the contacts screen with hand-built messages, taps its cells and
// buttons, and checks the requests, guide reports, tip events and saved settings that follow.
// NetClient and UserConfig are shared with the screen: relations and pending tips go in through
// them, and the stored records are read back from them. Tables are read after a few frames,
// because a message or a list switch is drawn later. Tests drop earlier requests and events before
// the step they measure, since the helpers return all that has been recorded so far.
class ContactScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = PanelContact::kKey;
    static constexpr const char* kGuide = "gui.constraintGuidance.handlePanelData";

    ContactScreen() { UserConfig::loadConfig(); }

    // A relation as the server sends it.
    void relation(const std::string& name, int title, int online, int level, const std::string& guild) {
        core::ByteArray m = nettest::msg(NetProtocol::cResFriendChange);
        // The fields must be written in the order the parser reads them. Title 100 puts the player
        // on the friends' list, 101 on the enemies' list, and 0 takes the player off; online is 1
        // or 0.
        m.writeString(name).writeString("seed-" + name).writeInt(title).writeInt(online);
        m.writeInt(1).writeInt(0).writeInt(level).writeString(guild);
        NetClient.ParseMsg(m);
    }
    struct MailSpec {
        std::string id, title;
        int date = 0;
    };
    // Each mail's body is "text of " plus its title, which is how the tests tell whose text is on
    // show. The count goes first and must match the number of mails written. The frames at the end
    // let the table rebuild before its cells are read.
    void mailList(const std::vector<MailSpec>& mails) {
        core::ByteArray m = nettest::msg(NetProtocol::cResGetMails);
        m.writeInt(int32_t(mails.size()));
        for (const auto& s : mails) {
            m.writeString(s.id).writeString(s.title).writeString("text of " + s.title);
            m.writeInt(s.date).writeInt(0).writeInt(0).writeInt(1).writeInt(30010001).writeInt64(2);
        }
        NetClient.ParseMsg(m);
        frames(2);
    }
    // The guide steps reported so far.
    std::vector<int64_t> guideSteps() {
        std::vector<int64_t> out;
        // The check runs on every report, so a wrong action fails the test that asked for the
        // steps. A report without an index becomes -1 and cannot match an expected step.
        for (const auto& body : scriptsTo(kGuide)) {
            EXPECT_EQ(body.value("actionid", ""), "check");
            out.push_back(body.value("index", int64_t(-1)));
        }
        return out;
    }
    // The first text of every request of that id: the mail ids of the mail requests.
    std::vector<std::string> sentIds(uint16_t id) {
        std::vector<std::string> out;
        for (auto& m : sentWith(id))
            out.push_back(m.readString());
        return out;
    }
    // Counts by id alone and reads no body, so it also suits requests that carry no text.
    size_t sentCount(uint16_t id) {
        size_t n = 0;
        for (const auto& r : requests())
            n += r.id == id;
        return n;
    }
    PanelContact* screen(const std::string& key = kKey) { return module<PanelContact>(key); }
    // Rows count from 1, as the tests use them. A missing list or cell gives null, not a crash.
    host::WidgetPtr cell(const std::string& list, int64_t row, const std::string& name) {
        auto view = widget<UITableView>(kKey, list);
        auto c = view ? view->getModelByIndex(row) : nullptr;
        return c ? w(c, name) : nullptr;
    }
    std::string cellText(const std::string& list, int64_t row, const std::string& name) {
        auto view = widget<UITableView>(kKey, list);
        auto c = view ? view->getModelByIndex(row) : nullptr;
        // The marker keeps a missing row apart from a cell whose text is empty.
        return c ? text(c, name) : "<no cell>";
    }
    // A missing widget counts as not shown, so a false result does not prove that the cell exists.
    static bool shows(const host::WidgetPtr& w) { return w && w->isVisible(); }
    std::vector<NotifyEvent> tips() { return named(Notify::EVENT_SHOW_TIPS); }
};

TEST_F(ContactScreen, OpensOnTheFriendsPageUnlessTheRecordOrTheKeyAsksForMail) {
    // The page follows from the record's "key" or from the key the screen is opened by. A "key"
    // that is not text, such as 6, falls back to the friends page.
    const struct {
        const char* key;
        nlohmann::json extra;
        const char* page;
    } cases[] = {
        {kKey, nlohmann::json::object(), PanelContact::kFriendPage},
        {kKey, {{"key", "tip_mail"}}, PanelContact::kMailPage},
        {kKey, {{"key", "tip_friend"}}, PanelContact::kFriendPage},
        {kKey, {{"key", 6}}, PanelContact::kFriendPage},
        {"menu_friend", nlohmann::json::object(), PanelContact::kFriendPage},
        {"menu_mail", nlohmann::json::object(), PanelContact::kMailPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.extra.dump());
        // Also drops the guide reports, so each case sees only its own: without this, step 6 of a
        // mail case would still be there in the next one.
        forgetRequests();
        open(c.key, c.extra);
        ASSERT_TRUE(screen(c.key));
        EXPECT_EQ(screen(c.key)->currentPage(), c.page);
        // Wrapping the page in std::string compares the characters, not the addresses of two
        // constants.
        const bool mail = std::string(c.page) == PanelContact::kMailPage;
        // A page is built only when shown: the mail page asks for the mails and reports step 6.
        EXPECT_EQ(holder(c.key)->findByName("Button10") != nullptr, mail);
        EXPECT_EQ(holder(c.key)->findByName("list_friend") != nullptr, !mail);
        EXPECT_EQ(sentCount(NetProtocol::cReqGetMails), mail ? 1u : 0u);
        EXPECT_EQ(guideSteps(), mail ? std::vector<int64_t>{6} : std::vector<int64_t>{});
        close(c.key);
    }

    // The page buttons switch; the mail page is built, and reported, once.
    open(kKey);
    forgetRequests();
    // The second round shows both pages again after they have been built, so a page rebuilt on
    // each switch would give two reports and two mail requests below.
    for (int i = 0; i < 2; ++i) {
        tapThrough(widget(kKey, "btn_page_mail"));
        EXPECT_EQ(screen()->currentPage(), PanelContact::kMailPage);
        // The page is hidden, not removed: its list can still be found, and it is the list's
        // parent that is invisible.
        EXPECT_FALSE(widget(kKey, "list_friend")->getParent()->isVisible());
        tapThrough(widget(kKey, "btn_page_friend"));
        EXPECT_EQ(screen()->currentPage(), PanelContact::kFriendPage);
    }
    EXPECT_EQ(guideSteps(), std::vector<int64_t>{6});
    EXPECT_EQ(sentCount(NetProtocol::cReqGetMails), 1u);
}

// The team button opens the invitation of nearby players, by its key.
TEST_F(ContactScreen, TheTeamButtonOpensTheInvitationScreen) {
    open(kKey);
    auto team = widget(kKey, "btn_page_team");
    ASSERT_TRUE(team);
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(team)->getTitleText(), "组队");
    // Proves that the screen was closed before, so the check at the end can only be met by the
    // tap.
    EXPECT_FALSE(isOpen("extend_Invite"));
    tapThrough(team);
    frames(1);
    EXPECT_TRUE(isOpen("extend_Invite"));
}

TEST_F(ContactScreen, TheMailListShowsTitlesATapReadsAMailAndButton10TakesItsAttachment) {
    open(kKey, {{"key", "tip_mail"}});
    // Newest first; the second has no id.
    mailList({{"m1", "<b>奖励</b>", 300}, {"", "无编号", 200}, {"m3", "公告", 100}});
    // The angle brackets of a title are shown as their full-width forms, so the mark-up stays
    // plain text. The literal is split after \x9C because a hex escape takes in every hex digit
    // that follows, and "b" is one.
    EXPECT_EQ(cellText("list_mail", 1, "lbl_title"), "\xEF\xBC\x9C"
                                                     "b\xEF\xBC\x9E奖励\xEF\xBC\x9C/b\xEF\xBC\x9E");
    EXPECT_EQ(cellText("list_mail", 2, "lbl_title"), "无编号");
    // mailList sends no sender name, so this label is the screen's own text.
    EXPECT_EQ(cellText("list_mail", 3, "lbl_sender"), "系统");
    // Opening on the mail page has already reported step 6; it is dropped so that the button's
    // step 7 stands alone.
    forgetRequests();

    // Nothing read yet: the button reports its step and asks for nothing.
    tapThrough(widget(kKey, "Button10"));
    EXPECT_EQ(guideSteps(), std::vector<int64_t>{7});
    EXPECT_EQ(sentCount(NetProtocol::cReqReceiveMailItems), 0u);

    // A mail without an id is shown but cannot be read.
    tapThrough(cell("list_mail", 2, "btn_mail"));
    EXPECT_EQ(sentCount(NetProtocol::cReqOpenMail), 0u);
    EXPECT_EQ(text(holder(kKey), "lbl_content"), "");
    EXPECT_EQ(screen()->mailPage()->shown(), "");

    tapThrough(cell("list_mail", 3, "btn_mail"));
    // The request carries the id of the tapped mail. The text shows without any answer from the
    // server, as the list already brought it.
    EXPECT_EQ(sentIds(NetProtocol::cReqOpenMail), std::vector<std::string>{"m3"});
    EXPECT_EQ(text(holder(kKey), "lbl_content"), "text of 公告");
    EXPECT_TRUE(shows(cell("list_mail", 3, "img_selected")));
    EXPECT_FALSE(shows(cell("list_mail", 1, "img_selected")));

    // The first tap on Button10 reported 7 as well; without this the steps would be 7 and 7.
    forgetRequests();
    tapThrough(widget(kKey, "Button10"));
    EXPECT_EQ(guideSteps(), std::vector<int64_t>{7});
    EXPECT_EQ(sentIds(NetProtocol::cReqReceiveMailItems), std::vector<std::string>{"m3"});

    // A new list keeps the mail on show while it is there.
    mailList({{"m3", "公告", 100}});
    EXPECT_EQ(text(holder(kKey), "lbl_content"), "text of 公告");
    // Here m3 is gone from the list, so the text and the shown id are both cleared; the new mail
    // m4 is not opened in its place.
    mailList({{"m4", "新邮件", 400}});
    EXPECT_EQ(text(holder(kKey), "lbl_content"), "");
    EXPECT_EQ(screen()->mailPage()->shown(), "");
}

TEST_F(ContactScreen, TheCloseButtonReports8AndTheMailPageEmptiesItsPendingList) {
    // Step 8 belongs to the button alone. Emptying the pending list and sending one bottom event
    // happen on either way of closing.
    const struct {
        bool byButton;
        nlohmann::json extra;
    } cases[] = {
        {true, {{"key", "tip_mail"}}},
        {true, {{"key", "tip_mail"}, {"from", "panel_menu"}}},
        {false, {{"key", "tip_mail"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.byButton ? "button " : "event ") + c.extra.dump());
        // Set on every pass, because closing the screen empties it.
        NetClient.tipsMsg["tip_mail"] = {"m1", "m2"};
        open(kKey, c.extra);
        // Without this the step 6 reported on opening would come before the expected 8.
        forgetRequests();
        events.clear();
        if (c.byButton)
            tapThrough(widget(kKey, "panel_close"));
        else
            close(kKey);
        EXPECT_FALSE(isOpen(kKey));
        EXPECT_EQ(guideSteps(), c.byButton ? std::vector<int64_t>{8} : std::vector<int64_t>{});
        EXPECT_TRUE(NetClient.tipsMsg["tip_mail"].empty());
        auto bottom = named(Notify::EVENT_SHOW_BOTTOM);
        ASSERT_EQ(bottom.size(), 1u);
        EXPECT_EQ(bottom[0].get<std::string>("str"), "tip_mail");
        // The close button still reopens the screen it was opened from.
        const bool reopens = c.extra.contains("from");
        EXPECT_EQ(isOpen("panel_menu"), reopens);
        // A menu left open here would fail the next case, which expects it closed.
        if (reopens)
            close("panel_menu");
    }
    // Without a mail page nothing of the mail is touched.
    NetClient.tipsMsg["tip_mail"] = {"m1"};
    open(kKey);
    events.clear();
    tapThrough(widget(kKey, "panel_close"));
    EXPECT_FALSE(isOpen(kKey));
    // The entry put in above is still there, since the mail page was never built.
    EXPECT_EQ(NetClient.tipsMsg["tip_mail"].size(), 1u);
    EXPECT_TRUE(named(Notify::EVENT_SHOW_BOTTOM).empty());
}

TEST_F(ContactScreen, AnOnlineFriendIsStoredAtOnceAndShownFromTheStoreWhenOffline) {
    relation("ann", 100, 1, 55, "青龙");
    relation("bob", 100, 0, 12, "");
    relation("eve", 101, 1, 70, "白虎");
    open(kKey);
    frames(2);
    // eve has title 101, so she is not among the friends.
    ASSERT_EQ(screen()->friendPage()->entries().size(), 2u);
    EXPECT_EQ(cellText("list_friend", 1, "lbl_name"), "ann");
    EXPECT_EQ(cellText("list_friend", 1, "lbl_online"), "在线");
    EXPECT_EQ(cellText("list_friend", 2, "lbl_online"), "离线");

    // Saved before the screen closes: a new run finds ann, and only in the friends' store.
    reopenSettings();
    UserConfig::loadConfig();
    const nlohmann::json ann = UserConfig::getInfos("ann", "FriendList");
    EXPECT_EQ(ann.value("level", 0), 55);
    EXPECT_EQ(ann.value("guild", ""), "青龙");
    EXPECT_EQ(ann.value("online_state", -1), 1);
    EXPECT_TRUE(UserConfig::getInfos("bob", "FriendList").is_null()) << "offline players are not stored";
    EXPECT_TRUE(UserConfig::getInfos("eve", "EnemyList").is_null()) << "the enemies were not shown";
    close(kKey);

    // ann goes offline with what the server now says; the page shows her as last seen online.
    relation("ann", 100, 0, 1, "");
    open(kKey);
    frames(2);
    const auto& entries = screen()->friendPage()->entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].stored);
    EXPECT_EQ(entries[0].info.online_state, 0);
    EXPECT_EQ(cellText("list_friend", 1, "lbl_level"), "55级");
    EXPECT_EQ(cellText("list_friend", 1, "lbl_guild"), "青龙");
    EXPECT_EQ(cellText("list_friend", 1, "lbl_online"), "离线");
    // bob has not been online, so he has no record and shows the level 12 the server sent.
    EXPECT_FALSE(entries[1].stored);
    EXPECT_EQ(cellText("list_friend", 2, "lbl_level"), "12级");

    // The enemies' list stores into its own store, and a relation change redraws the open list.
    tapThrough(widget(kKey, "btn_list_enemy"));
    frames(2);
    EXPECT_EQ(cellText("list_friend", 1, "lbl_name"), "eve");
    EXPECT_EQ(UserConfig::getInfos("eve", "EnemyList").value("level", 0), 70);
    // Arrives while the enemies' list is open: fay must appear as its second row and be stored
    // without a new tap.
    relation("fay", 101, 1, 33, "");
    frames(2);
    EXPECT_EQ(cellText("list_friend", 2, "lbl_name"), "fay");
    reopenSettings();
    UserConfig::loadConfig();
    EXPECT_EQ(UserConfig::getInfos("fay", "EnemyList").value("level", 0), 33);
    EXPECT_TRUE(UserConfig::getInfos("eve", "FriendList").is_null());
}

TEST_F(ContactScreen, AFriendWhoLeavesTheListLosesItsRecordAndAnUnchangedRecordIsNotWrittenAgain) {
    relation("ann", 100, 1, 55, "青龙");
    relation("bob", 100, 1, 12, "");
    open(kKey);
    frames(2);
    // What a redraw that saves the friends' store would overwrite.
    auto& kv = host::KeyValueStore::getInstance();
    const std::string saved = kv.get("FriendList").value_or("");
    ASSERT_NE(saved.find("ann"), std::string::npos);
    // Any save of the friends' store would replace this text, so finding it unchanged later proves
    // that none was made.
    kv.set("FriendList", "probe");
    relation("cat", 101, 1, 20, ""); // a relation change redraws the page, the friends unchanged
    frames(2);
    EXPECT_EQ(kv.get("FriendList"), "probe") << "nothing changed, nothing written";
    // Puts the real text back, so the steps below start from the store as it was saved.
    kv.set("FriendList", saved);

    // ann is removed, bob becomes an enemy: both records leave the friends' store, saved at once.
    relation("ann", 0, 0, 55, "青龙");
    relation("bob", 101, 1, 12, "");
    frames(2);
    ASSERT_EQ(screen()->friendPage()->entries().size(), 0u);
    reopenSettings();
    UserConfig::loadConfig();
    EXPECT_TRUE(UserConfig::getInfos("ann", "FriendList").is_null());
    EXPECT_TRUE(UserConfig::getInfos("bob", "FriendList").is_null());
    EXPECT_TRUE(UserConfig::getInfos("bob", "EnemyList").is_null()) << "the enemies' page was not shown";
    // A changed record is written.
    relation("dan", 100, 1, 40, "");
    frames(2);
    // Only the level differs from the record just stored, 40 against 41, and that is enough for a
    // new save.
    relation("dan", 100, 1, 41, "");
    frames(2);
    reopenSettings();
    UserConfig::loadConfig();
    EXPECT_EQ(UserConfig::getInfos("dan", "FriendList").value("level", 0), 41);
}

TEST_F(ContactScreen, StoredRecordsThatDoNotDecodeShowTheOfflinePlayerAsNotStored) {
    // A text, a number, an array, a record with another player's name and a record with no name.
    // None may be used: the page must show the server's 12, not the stored 90.
    const nlohmann::json bad[] = {
        "garbage", 42, nlohmann::json::array({1, 2}), {{"name", "someone"}, {"level", 90}}, {{"level", 90}}};
    // bob is offline, so the page looks for a stored record; for an online player it would write
    // one instead.
    relation("bob", 100, 0, 12, "玄武");
    for (const auto& stored : bad) {
        SCOPED_TRACE(stored.dump());
        UserConfig::setInfos("bob", stored, "FriendList");
        open(kKey);
        frames(2);
        const auto& entries = screen()->friendPage()->entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_FALSE(entries[0].stored);
        EXPECT_EQ(cellText("list_friend", 1, "lbl_level"), "12级");
        EXPECT_EQ(cellText("list_friend", 1, "lbl_guild"), "玄武");
        close(kKey);
    }
    // Fields of the wrong kind keep what the server said; the rest come from the store.
    UserConfig::setInfos("bob", {{"name", "bob"}, {"level", "x"}, {"guild", 7}, {"job", 2}}, "FriendList");
    open(kKey);
    frames(2);
    const auto& entries = screen()->friendPage()->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].stored);
    // The server's message does not set this job to 2 by name or title; it is the stored field
    // that shows the record was taken. Level "x" and guild 7 have the wrong kind, so 12 and 玄武
    // remain.
    EXPECT_EQ(entries[0].info.job, 2);
    EXPECT_EQ(cellText("list_friend", 1, "lbl_level"), "12级");
    EXPECT_EQ(cellText("list_friend", 1, "lbl_guild"), "玄武");
}

TEST_F(ContactScreen, ASecondTapOnTheSelectedEntryOpensThePlayerMenu) {
    relation("ann", 100, 1, 55, "青龙");
    relation("bob", 100, 1, 20, "");
    relation("eve", 101, 1, 70, "");
    open(kKey);
    frames(2);
    events.clear();
    // A first tap only selects. Tapping another entry moves the selection, and no menu has opened
    // by then.
    tapThrough(cell("list_friend", 1, "btn_entry"));
    EXPECT_EQ(screen()->friendPage()->selected(), "ann");
    EXPECT_TRUE(shows(cell("list_friend", 1, "img_selected")));
    tapThrough(cell("list_friend", 2, "btn_entry"));
    EXPECT_EQ(screen()->friendPage()->selected(), "bob");
    EXPECT_FALSE(shows(cell("list_friend", 1, "img_selected")));
    EXPECT_TRUE(tips().empty());

    // bob is already selected, so this tap opens his menu. "call" is the button type that the
    // friends' list adds.
    tapThrough(cell("list_friend", 2, "btn_entry"));
    ASSERT_EQ(tips().size(), 1u);
    const NotifyEvent tip = tips()[0];
    EXPECT_EQ(tip.get<std::string>("str"), "friendOperate");
    EXPECT_EQ(tip.get<std::string>("btnType"), "call");
    ASSERT_TRUE(tip.fields["data"].is_object());
    EXPECT_EQ(tip.fields["data"].value("name", ""), "bob");
    EXPECT_EQ(tip.fields["data"].value("level", 0), 20);

    // On the enemies' list the menu has no summons row; switching lists drops the selection.
    tapThrough(widget(kKey, "btn_list_enemy"));
    frames(2);
    EXPECT_EQ(screen()->friendPage()->selected(), "");
    // Removes bob's menu from the record. The selection was dropped with the switch, so eve needs
    // two taps, and only the second gives a tip.
    events.clear();
    tapThrough(cell("list_friend", 1, "btn_entry"));
    tapThrough(cell("list_friend", 1, "btn_entry"));
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0].fields["data"].value("name", ""), "eve");
    EXPECT_FALSE(tips()[0].fields.contains("btnType"));
}

TEST_F(ContactScreen, TheEnemyButtonsOpenTheRevengeAndTrackingTips) {
    relation("eve", 101, 1, 70, "");
    open(kKey);
    frames(2);
    // Both buttons exist on the friends' list but stay hidden until the enemies' list is chosen.
    EXPECT_FALSE(widget(kKey, "btn_xuanyan")->isVisible());
    EXPECT_FALSE(widget(kKey, "btn_enemytrack")->isVisible());
    tapThrough(widget(kKey, "btn_list_enemy"));
    frames(2);
    ASSERT_TRUE(widget(kKey, "btn_enemytrack")->isVisible());
    events.clear();
    // Tracking needs a selected enemy.
    tapThrough(widget(kKey, "btn_enemytrack"));
    EXPECT_TRUE(tips().empty());
    // A single tap selects eve without opening her menu, so the two tips counted below come from
    // the two buttons.
    tapThrough(cell("list_friend", 1, "btn_entry"));
    tapThrough(widget(kKey, "btn_enemytrack"));
    tapThrough(widget(kKey, "btn_xuanyan"));
    ASSERT_EQ(tips().size(), 2u);
    EXPECT_EQ(tips()[0].get<std::string>("str"), "enemytrack");
    EXPECT_EQ(tips()[0].get<std::string>("enemyName"), "eve");
    EXPECT_EQ(tips()[1].get<std::string>("str"), "revenge");
}

TEST_F(ContactScreen, AGetRevengePushBecomesTheRevengeChangeEvent) {
    // An empty text still makes an event, and the number 5 becomes the text "5". A missing text,
    // an array or another command makes none.
    const struct {
        const char* body;
        const char* words; // nullptr: no event
    } cases[] = {
        {R"({"cmd":"getRevenge","str":"血债血偿"})", "血债血偿"},
        {R"({"cmd":"getRevenge","str":""})", ""},
        {R"({"cmd":"getRevenge"})", nullptr},
        {R"({"cmd":"getRevenge","str":5})", "5"},
        {R"({"cmd":"getRevenge","str":[5]})", nullptr},
        {R"({"cmd":"other","str":"x"})", nullptr},
    };
    // Whichever page is on show.
    open(kKey, {{"key", "tip_mail"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        events.clear();
        push("PanelFriend", c.body);
        auto changes = named(Notify::EVENT_REVENGE_CHANGE);
        // Must stop the case on a wrong count, because the first event is read right after it.
        ASSERT_EQ(changes.size(), c.words ? 1u : 0u);
        if (c.words) {
            EXPECT_EQ(changes[0].get<std::string>("str"), c.words);
        }
    }
}

TEST_F(ContactScreen, ClosingTheFriendsPageSavesTheFriendsStoreAndEmptiesThePrivateTips) {
    const struct {
        nlohmann::json extra;
        bool friendsShown;
    } cases[] = {{nlohmann::json::object(), true}, {{{"key", "tip_mail"}}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.dump());
        // Set again for each case, as closing the friends page empties it. On the mail page alone
        // it must stay.
        NetClient.tipsMsg["tip_private"] = {{{"name", "ann"}, {"msg", "hi"}}};
        open(kKey, c.extra);
        // A record written into the store without saving it.
        UserConfig::setInfos("zed", {{"name", "zed"}, {"level", 9}}, "FriendList");
        close(kKey);
        EXPECT_EQ(NetClient.tipsMsg["tip_private"].empty(), c.friendsShown);
        // setInfos changes only the store in memory, so after reloading, zed is found only if
        // closing the screen saved the friends' store.
        reopenSettings();
        UserConfig::loadConfig();
        EXPECT_EQ(UserConfig::getInfos("zed", "FriendList").is_null(), !c.friendsShown);
        // Null removes the record, and the save makes that last. Otherwise the zed saved in the
        // first case would be found in the second, which expects none.
        UserConfig::setInfos("zed", nullptr, "FriendList");
        UserConfig::save("FriendList");
    }
}

} // namespace panel_contact_test
