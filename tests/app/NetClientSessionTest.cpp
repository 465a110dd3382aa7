/*
 * Follows a session from authentication through listing, creating and deleting characters to
 * entering the game, moving to a cross server and being closed. Replies are written field by field
 * in wire order and fed to net; requests are read back the same way. Alerts, delayed calls and
 * platform calls leave net through the callbacks in net.links, which the tests replace with
 * lambdas that note what was asked for. Order matters for the character list: a reply counts only
 * after ListCharacter() has set _reqChar. Much of the state lives in the game globals, which the
 * tests set before they act.
 */
#include "NetTestUtil.h"

#include "app/Notify.h"
#include "app/util.h"

namespace net_client_session_test {

using namespace nettest;

// Writes one list entry in wire order: five integers with the server id in fourth place, two
// strings, then five more integers. The values differ so that a field read from the wrong place
// shows up, such as 10 for the level and 5 for the wing.
core::ByteArray& writeChar(core::ByteArray& b, int svrid, const std::string& name) {
    b.writeInt(10).writeInt(100).writeInt(200).writeInt(svrid).writeInt(0);
    b.writeString(name).writeString("seed_" + name);
    b.writeInt(1).writeInt(2).writeInt(3).writeInt(4).writeInt(5);
    return b;
}

core::ByteArray charList(int error, const std::vector<std::pair<int, std::string>>& entries) {
    core::ByteArray b = msg(NetProtocol::cResListCharacter);
    // The header is the error code, a zero, and the number of entries that follow; the count has
    // to match what the loop writes.
    b.writeInt(error).writeInt(0).writeInt(int(entries.size()));
    for (const auto& [svr, name] : entries)
        writeChar(b, svr, name);
    return b;
}

// Reduces the list to names in their stored order, so that one comparison checks both the
// filtering and the order.
std::vector<std::string> namesOf(const std::vector<NetChar>& l) {
    std::vector<std::string> out;
    for (const auto& c : l)
        out.push_back(c.mName);
    return out;
}

struct Session : NetFixture {
    Session() {
        record({std::string(Notify::EVENT_LOADCHAR_LIST), std::string(Notify::EVENT_SERVER_BUZY),
                std::string(Notify::EVENT_AUTHENTICATE), std::string(Notify::EVENT_CREATECHARACTOR),
                std::string(Notify::EVENT_RES_ENTER_GAME), std::string(Notify::EVENT_KUAFU_ENTER_MAIN_SERVER)});
        net.links.showAlert = [this](const std::string& title, const std::string& text,
                                     const std::vector<std::string>& buttons, std::function<void(int)> cb) {
            // An alert may come without buttons, so the first label is read only when there is
            // one.
            alerts.push_back({title, text, buttons.empty() ? "" : buttons[0]});
            // Only the latest callback is kept; a test presses the button by calling it.
            alertButton = std::move(cb);
        };
    }
    struct Alert {
        std::string title, text, button;
    };
    std::vector<Alert> alerts;
    std::function<void(int)> alertButton;
};

TEST_F(Session, AuthenticateWritesItsSixFieldsInOrder) {
    game::zoneId = "12";
    net.links.getPlatformId = [] { return 7; };
    net.links.getConfigString = [](const std::string& key) { return key == "system_code" ? "dev-1" : ""; };
    net.Authenticate(101, "ticket-x", 0);
    core::ByteArray m = lastSent();
    EXPECT_EQ(lastId, 0x7000);
    EXPECT_EQ(m.readInt(), 101);
    EXPECT_EQ(m.readString(), "ticket-x");
    EXPECT_EQ(m.readInt(), 0);
    EXPECT_EQ(m.readInt(), 7);
    EXPECT_EQ(m.readString(), "dev-1");
    // The zone id is held as the text "12" but travels as an integer.
    EXPECT_EQ(m.readInt(), 12);
    // Nothing may be left over, so a seventh field added to the request would fail here.
    EXPECT_EQ(m.available(), 0u);
}

TEST_F(Session, CreateCharacterPrefixesTheZoneAndUsesItsOwnId) {
    game::zoneId = "3";
    net.CreateCharacter("张丰", 101, 201, 0);
    core::ByteArray m = lastSent();
    EXPECT_EQ(lastId, 0x7132);
    // The server part is built from the zone id: "3" gives the prefix "s3." in front of the typed
    // name.
    EXPECT_EQ(m.readString(), "s3.张丰");
    EXPECT_EQ(m.readInt(), 101);
    EXPECT_EQ(m.readInt(), 201);
    EXPECT_EQ(m.readInt(), 0);
    EXPECT_EQ(m.readString(), ""); // missing guest mark
    // Both globals take the prefixed name, since entering the game later sends chrName as it is.
    EXPECT_EQ(game::chrName, "s3.张丰");
    EXPECT_EQ(game::charName, "s3.张丰");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Session, CreateCharacterRefusesBadNamesWithoutSending) {
    // A digit passes the character check but is a blocked substring; the others fail the check
    // itself or contain a blocked word or letter.
    ASSERT_FALSE(util::checkInvalidChar("xyz7"));
    // Plain "xyz" is accepted at the end of this test, so in "xyz7", "xy z" and "xyzX" it is the
    // extra character that is refused.
    for (const char* name : {"xyz7", "Xyz", "xy z", "王八蛋Axyz", "充值xyz", "xyzX", "admin", "😀xyz", "五"}) {
        alerts.clear();
        uint64_t before = sentCount();
        net.CreateCharacter(name, 100, 200, 0);
        // A refused name must cost no request, only the one alert checked below.
        EXPECT_EQ(sentCount(), before) << name;
        ASSERT_EQ(alerts.size(), 1u) << name;
        EXPECT_EQ(alerts[0].title, "");
        EXPECT_EQ(alerts[0].text, "名称中包含非法字符");
        EXPECT_EQ(alerts[0].button, "确定");
    }
    // The name is stored only once it has passed the checks, so none of the refused ones is left
    // here.
    EXPECT_EQ(game::chrName, "");
    net.CreateCharacter("xyz", 100, 200, 0);
    lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqCreateCharacter);
}

TEST_F(Session, CharacterListKeepsTheCurrentServerAndServerlessEntries) {
    struct Case {
        nlohmann::json lastSvr;
        std::vector<std::pair<int, std::string>> entries;
        std::vector<std::string> kept;
    };
    // The first case keeps server 7 and the entry with server 0, and drops 9. In the second the
    // serial is a number instead of text; it does not filter, so 8 and 9 both stay.
    const Case cases[] = {
        {{{"serial", "7"}}, {{7, "a"}, {0, "b"}, {9, "c"}}, {"a", "b"}},
        {{{"serial", 7}}, {{8, "a"}, {9, "b"}}, {"a", "b"}},
        {{{"serial", "x7"}}, {{7, "a"}, {9, "b"}}, {"a", "b"}}, // not a number: 0, keeps all
        {nullptr, {{1, "a"}, {2, "b"}, {0, "c"}}, {"a", "c"}},  // no server chosen: server 1
    };
    for (const Case& c : cases) {
        game::lastSvr = c.lastSvr;
        events.clear();
        // Each round has to ask again, because an accepted reply clears the request mark.
        net.ListCharacter();
        lastSent();
        EXPECT_EQ(lastId, NetProtocol::cReqListCharacter);
        feed(charList(0, c.entries));
        EXPECT_EQ(namesOf(net._netChars), c.kept) << c.lastSvr.dump();
        EXPECT_EQ(countOf(Notify::EVENT_LOADCHAR_LIST), 1u);
        EXPECT_FALSE(net._reqChar);
    }
    // This is entry "a" of the last case, used to check that the fields land where writeChar() put
    // them.
    const NetChar& first = net._netChars.front();
    EXPECT_EQ(first.mLevel, 10);
    EXPECT_EQ(first.mSeedName, "seed_a");
    EXPECT_EQ(first.mWing, 5);
}

TEST_F(Session, CharacterListUnaskedOrFullOrBroken) {
    // Nobody asked for this list, so it is ignored: no entries and no event.
    feed(charList(0, {{0, "a"}}));
    EXPECT_TRUE(net._netChars.empty());
    EXPECT_EQ(countOf(Notify::EVENT_LOADCHAR_LIST), 0u);

    // Server full: entries kept, no list event, request mark stays, and the alert shows.
    net.ListCharacter();
    feed(charList(-1, {{0, "a"}}));
    EXPECT_EQ(namesOf(net._netChars), std::vector<std::string>{"a"});
    EXPECT_EQ(countOf(Notify::EVENT_SERVER_BUZY), 1u);
    EXPECT_EQ(countOf(Notify::EVENT_LOADCHAR_LIST), 0u);
    EXPECT_TRUE(net._reqChar);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "提示");
    EXPECT_EQ(alerts[0].text, "服务器已满，请选择新开的服务器");

    // A truncated list and an impossible count leave the kept list and the mark as they were.
    core::ByteArray cut = charList(0, {{0, "b"}, {0, "c"}});
    std::vector<uint8_t> bytes = cut.bytes();
    // Three bytes are missing from the last integer of "c", while "b" is complete. That "a" is
    // still listed afterwards shows that the list is replaced only once all entries have been
    // read.
    bytes.resize(bytes.size() - 3);
    feed(core::ByteArray(bytes));
    core::ByteArray huge = msg(NetProtocol::cResListCharacter);
    // The count claims over two billion entries and none follow, so it has to be turned down
    // against the data that is there, not used to reserve space.
    huge.writeInt(0).writeInt(0).writeInt(0x7fffffff);
    feed(huge);
    EXPECT_EQ(namesOf(net._netChars), std::vector<std::string>{"a"});
    // The mark stays set, so a proper reply could still be accepted.
    EXPECT_TRUE(net._reqChar);
    EXPECT_EQ(countOf(Notify::EVENT_SERVER_BUZY), 1u);
}

TEST_F(Session, CreationResultsCarryTheirTexts) {
    const std::pair<int, const char*> cases[] = {
        {100, "角色创建成功"},
        {101, "角色创建失败,系统错误"},
        {102, "角色创建失败,不能创建更多的人物了"},
        {103, "角色创建失败,名称重复"},
        {104, "角色创建失败, 名称中包含非法字符"},
        {105, "开服三天"},
    };
    // Failures raise the same event as success; only the code and its text tell them apart, and
    // the seed name is passed on in each case.
    for (const auto& [result, text] : cases) {
        events.clear();
        core::ByteArray m = msg(NetProtocol::cResCreateCharacter);
        m.writeInt(result).writeString("seed9");
        feed(m);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, Notify::EVENT_CREATECHARACTOR);
        EXPECT_EQ(events[0].get<int>("result"), result);
        EXPECT_EQ(events[0].get<std::string>("msg"), text);
        EXPECT_EQ(events[0].get<std::string>("seedname"), "seed9");
    }
    // Looked at only after all six results, so this does not show which of them set it.
    EXPECT_TRUE(game::newRole);
}

TEST_F(Session, CreationInsideTheCrossServerEntersAtOnce) {
    // This state makes a successful creation skip the event and send the enter request straight
    // away, with the stored chrName and the seed name from the reply.
    zuvekKuaFu.state = 1;
    game::chrName = "s1.abc";
    core::ByteArray m = msg(NetProtocol::cResCreateCharacter);
    m.writeInt(100).writeString("seedK");
    feed(m);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(zuvekKuaFu.ServerStatus, 1);
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, 0x7142);
    EXPECT_EQ(sent.readString(), "s1.abc");
    EXPECT_EQ(sent.readString(), "seedK");
}

TEST_F(Session, AuthenticationAndEntry) {
    core::ByteArray ok = msg(NetProtocol::cResAuthenticate);
    ok.writeInt(100);
    feed(ok);
    // The transfer test below feeds the same reply with a record present, and there it does send
    // the enter request.
    EXPECT_EQ(sentCount(), 0u); // no transfer record: only the event
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<int>("result"), 100);

    core::ByteArray guest = msg(NetProtocol::cNotifyYouKeSessionID);
    guest.writeString("guest-42");
    feed(guest);
    EXPECT_EQ(events.back().get<std::string>("result"), "guest-42");

    for (int result : {100, 103, 101}) {
        // Set again in each round, because results 100 and 103 clear it while 101 leaves it alone.
        game::storyIndex = 5;
        core::ByteArray m = msg(NetProtocol::cResEnterGame);
        m.writeInt(result);
        feed(m);
        EXPECT_EQ(game::storyIndex.has_value(), result == 101) << result;
        EXPECT_EQ(events.back().name, Notify::EVENT_RES_ENTER_GAME);
    }

    // Both globals get values that EnterGame() must overwrite, so the checks below cannot pass by
    // chance.
    game::ClockTick = 99;
    game::mpaAreatype = 0;
    net.EnterGame("s1.abc", "seed1");
    lastSent();
    EXPECT_EQ(lastId, 0x7142);
    EXPECT_EQ(game::ClockTick, 0);
    EXPECT_EQ(game::mpaAreatype, 1);
}

TEST_F(Session, CrossServerTransfer) {
    bool switched = false;
    net.links.enterKuaFuScene = [&] { switched = true; };
    core::ByteArray info = msg(NetProtocol::cNotifyKuafuInfo);
    // Twelve fields in wire order; the ports are strings and only the ticket seed, 33, is an
    // integer. The first address pair belongs to the cross server and the second to the home side.
    info.writeString("tk").writeString("login").writeString("s9.hero").writeString("10.0.0.1").writeString("7001");
    info.writeString("param").writeInt(33).writeString("127.0.0.1").writeString("7000").writeString("pt");
    info.writeString("sv").writeString("area");
    feed(info);
    // Stops the test here if there is no record, since the lines below dereference it.
    ASSERT_TRUE(net.kuaFuInfo);
    EXPECT_TRUE(net.kuaFuState);
    EXPECT_TRUE(switched);
    EXPECT_EQ(net.kuaFuInfo->kuafuip, "10.0.0.1");
    EXPECT_EQ(net.kuaFuInfo->kuafuport, "7001");
    EXPECT_EQ(net.kuaFuInfo->ticketseed, 33);
    EXPECT_EQ(net.kuaFuInfo->localArea, "area");

    // Survives a session reset; authentication 100 now enters the game.
    net.init();
    record({std::string(Notify::EVENT_AUTHENTICATE), std::string(Notify::EVENT_KUAFU_ENTER_MAIN_SERVER)});
    // The player's own name differs from the record's "s9.hero", so the two enter requests below
    // show which source each of them used.
    game::chrName = "s1.me";
    game::seedName = "seedMe";
    core::ByteArray ok = msg(NetProtocol::cResAuthenticate);
    ok.writeInt(100);
    feed(ok);
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqEnterGame);
    EXPECT_EQ(sent.readString(), "s1.me");
    // The event still goes out alongside the automatic enter request.
    EXPECT_EQ(countOf(Notify::EVENT_AUTHENTICATE), 1u);

    core::ByteArray kauth = msg(NetProtocol::cResKuafuAuth);
    kauth.writeInt(100);
    feed(kauth);
    sent = lastSent();
    // After the cross-server authentication the name comes from the transfer record, while the
    // seed name is still the player's own.
    EXPECT_EQ(sent.readString(), "s9.hero");
    EXPECT_EQ(sent.readString(), "seedMe");

    core::ByteArray back = msg(NetProtocol::cNotifyKuafuEnterMainServer);
    back.writeString("home-ticket").writeString("ok");
    feed(back);
    ASSERT_FALSE(events.empty());
    // The two strings of the way back are wrapped in one object under data, with the ticket first
    // on the wire.
    EXPECT_EQ(events.back().fields["data"]["ticket"], "home-ticket");
    EXPECT_EQ(events.back().fields["data"]["result"], "ok");
}

TEST_F(Session, ServerCloseAndSessionClosed) {
    nlohmann::json bridged;
    bool initClient = false;
    net.links.callPlatformFunc = [&](const nlohmann::json& j) { bridged = j; };
    net.links.initClient = [&] { initClient = true; };
    // Set by hand so that the drop to false can be seen.
    net._connected = true;
    feed(msg(NetProtocol::cResServerClose)); // 0x7084, inside the pick-up family
    EXPECT_FALSE(net._connected);
    EXPECT_FALSE(initClient); // the native state stays
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "有新版本，请重新加载");
    // The exit request is sent from the alert's callback, so it waits for the button.
    alertButton(1);
    EXPECT_EQ(bridged, nlohmann::json({{"func", "exit"}}));

    std::function<void()> later;
    double delay = 0;
    std::string shown;
    // Keeps the function instead of running it, which lets the test see the three-second delay and
    // the moment before the message shows.
    net.links.runOnScene = [&](double s, std::function<void()> fn) {
        delay = s;
        later = std::move(fn);
    };
    net.links.showMsg = [&](const std::string& t, double) { shown = t; };
    core::ByteArray closed = msg(NetProtocol::cNotifySessionClosed);
    closed.writeString("被踢下线");
    feed(closed);
    EXPECT_EQ(delay, 3.0);
    // The text must not appear when the message arrives, only once the delayed function runs.
    EXPECT_EQ(shown, "");
    ASSERT_TRUE(later);
    later();
    EXPECT_EQ(shown, "被踢下线");
}

TEST_F(Session, DeleteAsksForTheListAgainOnSuccess) {
    net.DeleteCharacter("s1.old");
    lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqDeleteCharacter);
    core::ByteArray no = msg(NetProtocol::cResDeleteCharacter);
    no.writeInt(101);
    feed(no);
    // A failed deletion asks for nothing, so the mark stays clear.
    EXPECT_FALSE(net._reqChar);
    core::ByteArray yes = msg(NetProtocol::cResDeleteCharacter);
    yes.writeInt(100);
    feed(yes);
    // Success goes through the normal list request, which sets the mark; without it the reply
    // would be ignored as unasked.
    EXPECT_TRUE(net._reqChar);
    lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqListCharacter);
}

} // namespace net_client_session_test
