// The donation ranking through the real panel manager: the data request and the three figure
// effects at opening, the amount box (its cap, letters, the emptying at the start of an edit that
// also drops the held amount), the three client checks in their order, the press before the first
// data that sends nothing, the drawing of a "reqData" push (thresholds shortened, own totals as
// sent, empty and malformed podium places, bonus texts), the two toggled panels, and pushes that
// change nothing.
#include "app/panels/events/PanelDonate.h"

#include "app/init.h"
#include "core/AnimationManager.h"
#include "host/EditBox.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_donate_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key opens the panel and finds its widgets, the path picks out the requests sent to its
// handler, and the type addresses pushes. Key and type hold the same word but are used for
// different lookups.
constexpr const char* kDonateKey = "PanelDonate";
constexpr const char* kDonatePath = "gui.PanelDonate.handlePanelData";
constexpr const char* kDonateType = "PanelDonate";

// Each place is a [name, amount] pair in a different state: a number, an amount written as text
// ("3000"), and an empty name with an amount that is no number. The two totals are large enough
// that a shortened figure would show at once.
json donateData() {
    return {
        {"1", {"甲", 5000}}, {"2", {"乙", "3000"}}, {"3", {"", "很多"}}, {"juanxian", 123456}, {"juanxianlj", 1500000}};
}
// A list of [attribute key, value] entries (braces alone would make a record of pairs).
json donateAttrs(std::initializer_list<std::pair<const char*, int>> entries) {
    // Starting from an explicit array keeps an empty list an empty array and not null.
    json out = json::array();
    for (const auto& [key, value] : entries)
        out.push_back(json::array({key, value}));
    return out;
}
// The minimum is taken as json so that a test can pass something that is not a number. The three
// perlimit values cover a whole shortened figure, a rounded one and one that stays as it is;
// buffinfo6 is an empty list.
json donateConf(json minimum = 100) {
    return {{"minimum", std::move(minimum)},
            {"perlimit1", 150000},
            {"perlimit2", 123456},
            {"perlimit3", 5000},
            {"buffinfo1", donateAttrs({{"DC", 10}, {"DCMax", 20}})},
            {"buffinfo2", donateAttrs({{"HpMax", 500}, {"AC", 5}, {"ACMax", 8}})},
            {"buffinfo3", donateAttrs({{"Luck", 1}})},
            {"buffinfo4", donateAttrs({{"MC", 3}, {"MCMax", 6}})},
            {"buffinfo5", donateAttrs({{"Hit", 7}})},
            {"buffinfo6", json::array()}};
}

// Holds the balances and the lookups shared by the tests. The panel is not opened here, so each
// test decides when the opening request goes out and whether data has arrived before a press.
class DonateScreen : public screentest::ScreenFixture {
protected:
    // 500 unbound and 10 bound ingots let an amount of 505 tell apart a check of the unbound
    // balance from a check of the sum.
    DonateScreen() {
        NetClient.mCharacter.mVCoin = 500;
        NetClient.mCharacter.mVCoinBind = 10;
    }
    // NetClient outlives the test, so both balances go back to unset and do not leak into the next
    // one.
    ~DonateScreen() override {
        NetClient.mCharacter.mVCoin.reset();
        NetClient.mCharacter.mVCoinBind.reset();
    }

    void openDonate() {
        open(kDonateKey);
        frames(1);
    }
    void donatePush(const json& data, const json& conf) {
        push(kDonateType, json{{"cmd", "reqData"}, {"data", data}, {"dataconf", conf}});
        frames(1);
    }
    // Names such as "playername" occur under several plates, so the search runs below a named
    // container. A missing container gives null, which the callers handle.
    host::NodePtr donateNode(const std::string& container, const std::string& name) {
        auto box = widget(kDonateKey, container);
        return box ? box->findByName(name) : nullptr;
    }
    std::string donateText(const std::string& container, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(donateNode(container, name));
        return t ? t->getString() : "<none>";
    }
    std::string donateLabel(const std::string& name) {
        auto t = widget<host::Text>(kDonateKey, name);
        return t ? t->getString() : "<none>";
    }
    // False stands for a hidden widget as well as for a missing one.
    bool donateShown(const std::string& name) {
        auto w = widget(kDonateKey, name);
        return w && w->isVisible();
    }
    host::EditBoxPtr donateBox() { return widget<host::EditBox>(kDonateKey, "PanelDonate_edit"); }
    // A tap into the box, then the typed text; with enter, the return key, else the keyboard closes.
    void donateType(const std::string& typed, bool enter) {
        auto box = donateBox();
        ASSERT_TRUE(box);
        // Opening the keyboard starts the edit, which empties the box, so typed text replaces the
        // old amount and is not added to it.
        box->openKeyboard();
        host::keyboard::type(typed);
        // The two endings differ in effect: after the return key the box shows the capped amount,
        // after a plain close it keeps the typed text.
        if (enter)
            host::keyboard::pressReturn();
        else
            host::keyboard::close();
    }
    // Button2 is a toggle, so a tap while the entry panel is open would close it. The check first
    // makes the helper usable after a refusal as well as after a donation.
    void showEntry() {
        if (!donateShown("shuru_panel"))
            tapThrough(widget(kDonateKey, "Button2"));
        ASSERT_TRUE(donateShown("shuru_panel"));
    }
    void pressDonate() {
        auto button = donateNode("shuru_panel", "Button");
        ASSERT_TRUE(button);
        tapThrough(button);
        frames(1);
    }
    // Joins text and kind as "msg|type", so one comparison covers both, and leaves out events
    // other than alerts.
    std::vector<std::string> donateNotices() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.name == Notify::EVENT_ADD_ALERT)
                out.push_back(e.get<std::string>("msg", "") + "|" + e.get<std::string>("type", ""));
        return out;
    }
    std::vector<json> donateSent() { return scriptsTo(kDonatePath); }
    // Opens with a first "reqData" in, nothing asked for and no notice.
    void openWithData(json minimum = 100) {
        // The requests and events are dropped last, after opening and push, so that later counts
        // start from zero.
        openDonate();
        donatePush(donateData(), donateConf(std::move(minimum)));
        forgetRequests();
        events.clear();
    }
};

TEST_F(DonateScreen, OpeningAsksForTheDataAndPlaysTheThreeFigureEffectsUnderTheFirstPlace) {
    // The atlases must exist before the panel opens and asks for its effects, and the device
    // object has to live until the sprites have been checked.
    screentest::DeviceFiles device;
    for (int id : {1340001, 1340002, 1340003})
        device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
    openDonate();
    ASSERT_TRUE(isOpen(kDonateKey));
    EXPECT_EQ(donateSent(), (std::vector<json>{{{"actionid", "reqData"}}}));

    auto box = donateBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getParent(), widget(kDonateKey, "PanelDonate_bj9").get());
    EXPECT_EQ(box->getText(), "");
    EXPECT_FLOAT_EQ(box->getContentSize().width, 180);
    EXPECT_FLOAT_EQ(box->getContentSize().height, 45);
    EXPECT_FLOAT_EQ(box->getFontSize(), 25);
    EXPECT_FLOAT_EQ(box->getPositionX(), 115);
    EXPECT_FLOAT_EQ(box->getPositionY(), 23);
    EXPECT_FLOAT_EQ(box->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(box->getBackground(), "picicon/null.png");

    // The animation manager is ticked by hand, in turn with the frames, before the sprites are
    // looked up.
    for (int i = 0; i < 3; ++i) {
        core::AnimationManager::getInstance().update();
        frames(1);
    }
    auto effects = donateNode("player1", "effects");
    ASSERT_TRUE(effects);
    struct Want {
        const char* name;
        float x, y, scale;
        int id;
    };
    // The ids do not follow the sprite names: the plain "effectSprite" plays 1340002, and 1340001
    // belongs to the enlarged third one.
    const Want wants[] = {{"effectSprite", 60, -60, 1, 1340002},
                          {"effectSprite1", -190, -140, 1, 1340003},
                          {"effectSprite2", 330, -90, 1.5f, 1340001}};
    for (const auto& w : wants) {
        SCOPED_TRACE(w.name);
        auto sprite = std::dynamic_pointer_cast<host::Sprite>(effects->getChildByName(w.name));
        ASSERT_TRUE(sprite);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), w.x);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), w.y);
        EXPECT_FLOAT_EQ(sprite->getScale(), w.scale);
        // The sprite carries its animation as user data. The lookup gives a pointer to a shared
        // pointer, so both levels are tested before use.
        const auto* anim = sprite->getUser<core::AnimationPtr>("animation");
        ASSERT_TRUE(anim && *anim);
        EXPECT_EQ((*anim)->id, w.id);
        EXPECT_EQ((*anim)->group, AVATAR_RES::EFFECT);
    }
    EXPECT_EQ(effects->getChildren().size(), 3u);
}

// A minimum of 1 and a balance above the cap take the other two checks out of play, so each
// refusal here comes from reading the number.
TEST_F(DonateScreen, TheTypedAmountIsCappedReadAsANumberAndSentAsItStands) {
    openWithData(1);
    // Set after the push: the large amounts pass only because the balance is read at the press.
    NetClient.mCharacter.mVCoin = 99999999;
    // An empty goldnum also selects the branch below: a refusal that keeps panel and text, where a
    // value expects a send that closes the panel.
    struct Case {
        std::string typed;
        bool enter;
        std::string boxAfter;
        std::optional<json> goldnum; // nothing: refused with the notice
        std::string notice;
    };
    // "1e9" is read as 1000000000 and cut to 9999999, while 12.5 keeps its fraction. "0.5" is
    // above zero but under 1 and gets the same notice as letters, not the one about the minimum.
    const std::vector<Case> cases{
        {"100", false, "100", 100, ""},
        {"100", true, "100", 100, ""},
        {"12345678", true, "9999999", 9999999, ""},
        {"12345678", false, "12345678", 9999999, ""}, // only the return key writes the cap back
        {"9999999", true, "9999999", 9999999, ""},
        {"1e9", true, "9999999", 9999999, ""},
        {"12.5", true, "12.5", 12.5, ""},
        {"abc", true, "abc", std::nullopt, "输入数量错误！|alert"},
        {"", true, "", std::nullopt, "输入数量错误！|alert"},
        {"-5", true, "-5", std::nullopt, "输入数量错误！|alert"},
        {"0.5", true, "0.5", std::nullopt, "输入数量错误！|alert"},
    };
    // The cases share one open panel. A refused amount left by one case does not reach the next,
    // because the new edit drops it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + (c.enter ? " with return" : ""));
        showEntry();
        donateType(c.typed, c.enter);
        // Checked before the press, since a successful donation empties the box.
        EXPECT_EQ(donateBox()->getText(), c.boxAfter);
        forgetRequests();
        events.clear();
        pressDonate();
        if (c.goldnum) {
            // The json library compares numbers by value, so 100 matches whether it is sent as an
            // integer or as a float.
            EXPECT_EQ(donateSent(), (std::vector<json>{{{"actionid", "donate"}, {"goldnum", *c.goldnum}}}));
            EXPECT_EQ(donateNotices(), std::vector<std::string>{});
            EXPECT_FALSE(donateShown("shuru_panel")) << "the entry panel closes";
            EXPECT_EQ(donateBox()->getText(), "") << "and its box is emptied";
        } else {
            EXPECT_EQ(donateSent(), std::vector<json>{});
            EXPECT_EQ(donateNotices(), std::vector<std::string>{c.notice});
            EXPECT_TRUE(donateShown("shuru_panel")) << "a refusal keeps the panel";
            EXPECT_EQ(donateBox()->getText(), c.boxAfter) << "and the box";
        }
    }
}

TEST_F(DonateScreen, TheThreeChecksRunInTheirOrderAndOnlyUnboundIngotsCount) {
    // An empty ingots value stands for a balance that is not known yet; it counts as too little
    // even for 1 ingot.
    struct Case {
        std::optional<int64_t> ingots;
        std::string typed;
        std::vector<std::string> notices;
        bool sends;
    };
    const std::string low = "当前身上没有这么多元宝！|alert";
    const std::string minimum = "最低捐献100元宝！|alert";
    // The order shows where two checks would fail. 50 with 40 ingots is over the balance and under
    // 100, and gives the balance notice alone; 0 is under the minimum too, but is refused as a
    // number. Both limits are inclusive: 100 and 500 are sent.
    const std::vector<Case> cases{
        {500, "505", {low}, false}, // 500 ingots and 10 bound ones: 505 is too much
        {500, "50", {minimum}, false},
        {500, "99.5", {minimum}, false},
        {40, "50", {low}, false}, // the balance is checked before the minimum
        {500, "0", {"输入数量错误！|alert"}, false},
        {std::nullopt, "1", {low}, false},
        {500, "100", {}, true},
        {500, "500", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case opens its own panel and closes it at the end, so the entry panel left open by
        // a refusal and the notices of one case do not reach the next.
        openWithData();
        NetClient.mCharacter.mVCoin = c.ingots;
        showEntry();
        donateType(c.typed, true);
        pressDonate();
        EXPECT_EQ(donateNotices(), c.notices);
        EXPECT_EQ(donateSent().size(), c.sends ? 1u : 0u);
        close(kDonateKey);
        frames(1);
    }
}

TEST_F(DonateScreen, StartingAnEditEmptiesTheBoxAndTheHeldAmount) {
    openWithData();
    showEntry();
    // The "num" label is visible before the edit, which gives the later check for its
    // disappearance a meaning.
    ASSERT_TRUE(donateShown("num"));
    donateType("100", true);
    donateBox()->openKeyboard(); // a tap into the box after typing 100
    EXPECT_EQ(donateBox()->getText(), "");
    EXPECT_FALSE(donateShown("num"));
    EXPECT_EQ(donateLabel("num"), "");
    // Closing without typing must not bring the 100 back; the press after it is refused as no
    // number.
    host::keyboard::close();
    pressDonate();
    EXPECT_EQ(donateSent(), std::vector<json>{}) << "the emptied box sends nothing";
    EXPECT_EQ(donateNotices(), std::vector<std::string>{"输入数量错误！|alert"});

    // After a donation the held amount is spent: a second press sends nothing more.
    events.clear();
    showEntry();
    donateType("200", false);
    pressDonate();
    // The donation closed the entry panel, so it is opened again for the second press. That press
    // gives the one notice expected below, and the request list still holds the single donation of
    // 200.
    showEntry();
    pressDonate();
    EXPECT_EQ(donateSent(), (std::vector<json>{{{"actionid", "donate"}, {"goldnum", 200}}}));
    EXPECT_EQ(donateNotices(), std::vector<std::string>{"输入数量错误！|alert"});
}

TEST_F(DonateScreen, APressBeforeTheFirstDataOrWithoutAMinimumSendsNothing) {
    openDonate();
    // Drops the request made at opening, so that an empty list below means the press sent nothing.
    forgetRequests();
    showEntry();
    // 100 passes the number and balance checks and stops at the unknown minimum, which ends the
    // press without a request and without a notice.
    donateType("100", true);
    pressDonate();
    EXPECT_EQ(donateSent(), std::vector<json>{});
    EXPECT_EQ(donateNotices(), std::vector<std::string>{});
    // The other checks still speak.
    donateType("600", true);
    pressDonate();
    EXPECT_EQ(donateNotices(), std::vector<std::string>{"当前身上没有这么多元宝！|alert"});

    // A push without a number for the minimum leaves it unknown.
    donatePush(donateData(), donateConf("少")); // not a number
    donateType("100", true);
    pressDonate();
    EXPECT_EQ(donateSent(), std::vector<json>{});

    // The amount is not typed again: the 100 held since the last edit outlives both the silent
    // press and this push, and goes out once the minimum is known.
    donatePush(donateData(), donateConf(100));
    pressDonate();
    EXPECT_EQ(donateSent(), (std::vector<json>{{{"actionid", "donate"}, {"goldnum", 100}}}));
}

TEST_F(DonateScreen, AReqDataPushDrawsThePodiumTheTotalsTheThresholdsAndTheBonuses) {
    openWithData();
    // A shortened figure is divided by 10000 and rounded to two places: 150000 gives 15W and
    // 123456 gives 12.35W, while 5000 is printed whole.
    EXPECT_EQ(donateLabel("info3"), "累计捐献15W元宝获得");
    EXPECT_EQ(donateLabel("info5"), "累计捐献12.35W元宝获得");
    EXPECT_EQ(donateLabel("info7"), "累计捐献5000元宝获得");
    EXPECT_EQ(donateLabel("info9"), "累计捐献：1500000") << "own totals are never shortened";
    // The same 123456 that reads 12.35W as a threshold stays whole as a total.
    EXPECT_EQ(donateLabel("juanxianed"), "今日捐献：123456");
    // These three texts come from neither record of the push.
    EXPECT_EQ(donateLabel("info1"), "1.捐献前三名分别获得额外属性加成");
    EXPECT_EQ(donateLabel("info2"), "2.富豪榜每日零点清空重新计算");
    EXPECT_EQ(donateLabel("info4"), "永久称号:国王");

    struct Place {
        const char* plate;
        std::string name, amount, bonus;
    };
    // A value and its Max join into one range, so DC 10 and DCMax 20 read +10-20; HpMax alone
    // stays a single value. The second list sends HpMax first, yet the defence is written first,
    // so the text does not follow the order sent. Each bonus ends in two spaces.
    const std::vector<Place> places{
        {"player1", "甲", "已捐：5000", "攻击:+10-20  "},
        {"player2", "乙", "已捐：3000", "防御:+5-8  生命值:+500  "},
        {"player3", "虚名以待", "已捐：0", "幸运:+1  "},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.plate);
        EXPECT_EQ(donateText(p.plate, "playername"), p.name);
        EXPECT_EQ(donateText(p.plate, "juanxian"), p.amount);
        EXPECT_EQ(donateText(p.plate, "attinfo"), p.bonus);
        auto name = std::dynamic_pointer_cast<host::Text>(donateNode(p.plate, "playername"));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->getOutline().color, (host::Color4B{0, 0, 0, 255}));
        EXPECT_EQ(name->getOutline().size, 1);
    }
    // The fourth to sixth bonus lists feed the three lines of the attribute panel, and the empty
    // sixth list gives an empty text.
    EXPECT_EQ(donateText("att_panel", "att_num1"), "法术:+3-6  ");
    EXPECT_EQ(donateText("att_panel", "att_num2"), "命中:+7  ");
    EXPECT_EQ(donateText("att_panel", "att_num3"), "");
    EXPECT_EQ(donateText("shuru_panel", "gold"), "500") << "ingots only";

    // The balance is unset before the push that redraws the gold label, which then shows 0 and not
    // the old 500.
    NetClient.mCharacter.mVCoin.reset();
    json conf = donateConf();
    // One list is missing and one is a plain text. Both must clear the bonus drawn by the first
    // push, not leave it standing.
    conf.erase("buffinfo1");
    conf["buffinfo2"] = "攻击";
    donatePush(donateData(), conf);
    EXPECT_EQ(donateText("player1", "attinfo"), "") << "no list, no bonus";
    EXPECT_EQ(donateText("player2", "attinfo"), "");
    EXPECT_EQ(donateText("shuru_panel", "gold"), "0");
}

TEST_F(DonateScreen, APlaceThatIsNotANameAndAnAmountIsAnEmptyPlace) {
    openWithData();
    // The shapes are a bare text, an array as the name, one element, three elements, an object,
    // null and an empty array. Only exactly two elements with a readable name make a place.
    const std::vector<json> bad{"甲",
                                json::array({json::array(), 2}),
                                json::array({"甲"}),
                                json::array({"甲", 1, 2}),
                                json::object(),
                                nullptr,
                                json::array()};
    for (const auto& entry : bad) {
        SCOPED_TRACE(entry.dump());
        // A valid place is drawn first in each round; without it, the placeholder left by the
        // round before would pass for the result of this entry.
        donatePush(donateData(), donateConf());
        ASSERT_EQ(donateText("player1", "playername"), "甲");
        // A number for a name reads as its text.
        json numbered = donateData();
        numbered["1"] = json::array({1, 2});
        donatePush(numbered, donateConf());
        EXPECT_EQ(donateText("player1", "playername"), "1");
        EXPECT_EQ(donateText("player1", "juanxian"), "已捐：2");
        json data = donateData();
        data["1"] = entry;
        donatePush(data, donateConf());
        EXPECT_EQ(donateText("player1", "playername"), "虚名以待");
        EXPECT_EQ(donateText("player1", "juanxian"), "已捐：0");
        // The bonus comes from the configuration record, so it does not depend on who holds the
        // place.
        EXPECT_EQ(donateText("player1", "attinfo"), "攻击:+10-20  ") << "the place's bonus stays";
    }
    json data = donateData();
    data.erase("1");
    donatePush(data, donateConf());
    EXPECT_EQ(donateText("player1", "playername"), "虚名以待");
    // A record that is no record empties everything it fed.
    push(kDonateType, json{{"cmd", "reqData"}, {"data", "x"}, {"dataconf", json::array()}});
    frames(1);
    // The second place was 乙 until this push, so the placeholder shows that old values are cleared
    // and not kept.
    EXPECT_EQ(donateText("player2", "playername"), "虚名以待");
    EXPECT_EQ(donateLabel("info3"), "累计捐献0元宝获得");
    EXPECT_EQ(donateLabel("info9"), "累计捐献：0");
}

TEST_F(DonateScreen, TheTwoButtonsToggleTheirPanelsAndAtMostOneShows) {
    openWithData();
    EXPECT_FALSE(donateShown("att_panel"));
    EXPECT_FALSE(donateShown("shuru_panel"));
    struct Step {
        std::string container, button; // container "" for the screen's buttons
        bool att, entry;
    };
    // Each row gives the state after its tap, and each tap starts from the state the row before it
    // left. Opening one panel while the other shows swaps them, a second tap on the same button
    // closes its panel, and each panel's own close button does the same.
    const std::vector<Step> steps{
        {"", "Button1", true, false},           {"", "Button2", false, true},         {"", "Button2", false, false},
        {"", "Button2", false, true},           {"", "Button1", true, false},         {"", "Button1", false, false},
        {"", "Button1", true, false},           {"att_panel", "close", false, false}, {"", "Button2", false, true},
        {"shuru_panel", "close", false, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        SCOPED_TRACE(std::to_string(i) + " " + s.container + "/" + s.button);
        // Both panels have a button called "close", so the container decides which one is tapped.
        tapThrough(s.container.empty() ? widget(kDonateKey, s.button) : donateNode(s.container, s.button));
        EXPECT_EQ(donateShown("att_panel"), s.att);
        EXPECT_EQ(donateShown("shuru_panel"), s.entry);
    }
    EXPECT_EQ(donateSent(), std::vector<json>{}) << "toggling asks for nothing";
}

TEST_F(DonateScreen, OtherCommandsAndTypesChangeNothing) {
    openWithData();
    json data = donateData();
    // The first place differs from the one already drawn, so a push taken by mistake would be
    // seen. One push below has the right type with another command, the other the right command
    // with another type.
    data["1"] = json::array({"丙", 9});
    push(kDonateType, json{{"cmd", "update"}, {"data", data}, {"dataconf", donateConf()}});
    push("PanelDart", json{{"cmd", "reqData"}, {"data", data}, {"dataconf", donateConf()}});
    frames(1);
    EXPECT_EQ(donateText("player1", "playername"), "甲");
    EXPECT_EQ(donateText("player1", "juanxian"), "已捐：5000");
}

} // namespace panel_donate_test
