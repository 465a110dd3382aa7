// The cash-out screen and the cumulative-recharge claim through the real panel manager, the
// keyboard stand-in and a real settings store. Cash-out: the remembered account and name in their
// boxes, the server's captions, count and account, a request only with both texts filled (then
// both remembered), the index a button carries only once captioned, neither text logged. Claim:
// each tier's number with the empty account, the hidden box, the looping effect. The pictures of
// the three framed screens and both layouts.
#include "app/panels/recharge/PanelTiXian.h"
#include "app/panels/recharge/PanelOffline.h"

#include "LayoutSizes.h"
#include "app/UserConfig.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/EditBox.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_ti_xian_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key opens the panel and finds its widgets, the path picks out the requests it sends, and the
// type addresses pushes to it. The type's spelling matters: one test pushes the same word with
// other capitals and expects no effect.
constexpr const char* kTixianKey = "panel_tixian";
constexpr const char* kTixianPath = "gui.PanelTixian.onPanelData";
constexpr const char* kTixianType = "PanelTixian";
constexpr const char* kOfflineKey = "PanelOffline";
constexpr const char* kOfflinePath = "npc.voskui.a1leichong.onPanelData";
// The order is the index order, not just a list of names. A button's position plus one is the
// index its request carries, so btn_30 sends 3, and the sixth caption of a push lands on btn_100.
// The layout test also takes the first three as the upper row.
const std::vector<std::string> kTixianButtons{"btn_10", "btn_20", "btn_30", "btn_40", "btn_50", "btn_100"};

class CashOutScreens : public screentest::ScreenFixture {
protected:
    void openTixian() {
        open(kTixianKey);
        frames(1);
    }
    // The edit box is a child of a holder widget, so the lookup goes through the holder and then
    // by child name. The result is null when either is missing or when the child is not an edit
    // box.
    host::EditBoxPtr tixianBox(const char* holder, const char* name) {
        auto h = widget(kTixianKey, holder);
        return h ? std::dynamic_pointer_cast<host::EditBox>(h->getChildByName(name)) : nullptr;
    }
    host::EditBoxPtr accountBox() { return tixianBox("lbl_edit", "tixian_account"); }
    host::EditBoxPtr nameBox() { return tixianBox("name_edit", "tixian_name"); }
    // Types into the emptied box as the keyboard does.
    static void tixianType(const host::EditBoxPtr& box, const std::string& typed) {
        // A fatal assertion leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(box);
        // Without this the new text would join what the box held. In the request test the second
        // case types no account, and the first case's account would otherwise still be there and
        // count as filled.
        box->setText("");
        box->openKeyboard();
        // Empty text still opens and closes the keyboard, so an empty entry takes the same path as
        // a typed one and just leaves the box empty.
        if (!typed.empty())
            host::keyboard::type(typed);
        host::keyboard::close();
    }
    void tixianTap(const std::string& button) {
        tapThrough(widget(kTixianKey, button));
        frames(1);
    }
    void tixianFresh(const json& body) {
        // The command is set last, on a copy, so it replaces any "cmd" in the body. A test that
        // wants another command has to call push itself.
        json b = body;
        b["cmd"] = "fresh";
        push(kTixianType, b);
        frames(1);
    }
    std::string tixianCaption(const std::string& button) {
        auto b = widget<host::Button>(kTixianKey, button);
        return b ? b->getTitleText() : "<none>";
    }
    // Shown buttons as "name caption", in index order.
    std::vector<std::string> tixianShown() {
        // Hidden buttons are left out, so one comparison checks visibility, captions and order
        // together.
        std::vector<std::string> out;
        for (const auto& b : kTixianButtons)
            if (seen(kTixianKey, b))
                out.push_back(b + " " + tixianCaption(b));
        return out;
    }
    std::string tixianCount() {
        auto t = widget<host::Text>(kTixianKey, "tx_sum_null");
        return t ? t->getString() : "<none>";
    }
    // Each alert becomes "message|type", for example "请输入正确的提现账号或名称|alert". A field the event
    // lacks reads as empty, so the bar is still there.
    std::vector<std::string> tixianNotices() const {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg", "") + "|" + e.get<std::string>("type", ""));
        return out;
    }
    static json tixianStored(const char* key) { return UserConfig::getConf(key); }
};

TEST_F(CashOutScreens, OpeningAsksForTheStateAndShowsTheRememberedAccountAndName) {
    UserConfig::setConf("TixianAccount", "pay@example.com");
    UserConfig::setConf("TixianName", "张三");
    // The values go out to the store and are loaded back before the panel opens, so the boxes must
    // be filled from what was written and not from what the setters left in memory.
    ASSERT_TRUE(UserConfig::save());
    reopenSettings();
    UserConfig::loadConfig();
    forgetRequests();
    openTixian();
    ASSERT_TRUE(isOpen(kTixianKey));
    // The whole list is compared: opening sends exactly one request, and it carries nothing but
    // the action.
    EXPECT_EQ(scriptsTo(kTixianPath), std::vector<json>{json({{"actionid", "fresh"}})});
    struct Box {
        host::EditBoxPtr box;
        const char* text;
        const char* placeHolder;
    };
    // The two boxes share their size and both font sizes and differ only in text and placeholder.
    // The placeholder also names the failing box in the trace.
    for (const auto& b :
         {Box{accountBox(), "pay@example.com", "请输入支付宝账号"}, Box{nameBox(), "张三", "请输入支付宝姓名"}}) {
        SCOPED_TRACE(b.placeHolder);
        ASSERT_TRUE(b.box);
        EXPECT_EQ(b.box->getText(), b.text);
        EXPECT_EQ(b.box->getContentSize(), (host::Size{220, 30}));
        EXPECT_EQ(b.box->getFontSize(), 24);
        EXPECT_EQ(b.box->getPlaceholderFontSize(), 18);
        EXPECT_EQ(b.box->getPlaceHolder(), b.placeHolder);
    }
    // No push has arrived yet, so the count and the six captions are the ones the layout file
    // holds. The layout test at the end lists the same values.
    EXPECT_EQ(tixianCount(), "1");
    EXPECT_EQ(tixianShown(), (std::vector<std::string>{"btn_10 ￥10", "btn_20 ￥20", "btn_30 ￥30", "btn_40 ￥40",
                                                       "btn_50 ￥50", "btn_100 ￥100"}));

    // The server's account replaces the remembered one; the name stays; no account empties the box.
    tixianFresh({{"config", {"￥10"}}, {"account", "server@example.com"}});
    EXPECT_EQ(accountBox()->getText(), "server@example.com");
    EXPECT_EQ(nameBox()->getText(), "张三");
    tixianFresh({{"config", {"￥10"}}});
    EXPECT_EQ(accountBox()->getText(), "");
    EXPECT_EQ(nameBox()->getText(), "张三");
}

// A stored number and a stored list stand where text is expected. The boxes must open empty, not
// showing "12345" or a dump of the list.
TEST_F(CashOutScreens, RememberedValuesOfAnotherKindReadAsNone) {
    UserConfig::setConf("TixianAccount", 12345);
    UserConfig::setConf("TixianName", json::array({"x"}));
    openTixian();
    EXPECT_EQ(accountBox()->getText(), "");
    EXPECT_EQ(nameBox()->getText(), "");
}

// Captions are handed out by position: a button past the end of the list is hidden, and a caption
// past the sixth is dropped. The cases share one open panel, so the second also proves that btn_50
// and btn_100, hidden by the first, come back.
TEST_F(CashOutScreens, FreshCaptionsTheButtonsItNamesAndHidesTheOthers) {
    openTixian();
    struct Case {
        const char* what;
        json config;
        std::vector<std::string> shown;
    };
    // An entry of an odd kind still keeps its button: null and an object are captioned "0", and
    // 12.5 keeps its fraction. Only the length of the list hides buttons, and a config that is no
    // list at all counts as an empty one.
    const std::vector<Case> cases{
        {"four captions",
         {"￥10", "￥20", "￥30", "￥40"},
         {"btn_10 ￥10", "btn_20 ￥20", "btn_30 ￥30", "btn_40 ￥40"}},
        {"eight: six used",
         {"一", "二", "三", "四", "五", "六", "七", "八"},
         {"btn_10 一", "btn_20 二", "btn_30 三", "btn_40 四", "btn_50 五", "btn_100 六"}},
        {"numbers and other kinds",
         {5, 12.5, nullptr, json::object()},
         {"btn_10 5", "btn_20 12.5", "btn_30 0", "btn_40 0"}},
        {"none", json::array(), {}},
        {"not a list", "￥10", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tixianFresh({{"config", c.config}, {"count", 3}});
        EXPECT_EQ(tixianShown(), c.shown);
    }
}

TEST_F(CashOutScreens, TheCountShowsNumbersAndReadsAnythingElseAsZero) {
    openTixian();
    struct Case {
        json count;
        std::string shown;
    };
    // Text that holds a number is shown as that number, while other text, null and lists give 0.
    // The two long counts lie above 2^53, about 9.007e15, where a double no longer holds every
    // whole number; a detour through double would change their last digits.
    const std::vector<Case> cases{{12, "12"},
                                  {3.5, "3.5"},
                                  {"7", "7"},
                                  {"abc", "0"},
                                  {nullptr, "0"},
                                  {json::array({1}), "0"},
                                  // Large whole counts keep every digit.
                                  {int64_t{123456789012345678}, "123456789012345678"},
                                  {"98765432109876543", "98765432109876543"},
                                  {-4, "-4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count.dump());
        tixianFresh({{"config", {"￥10"}}, {"count", c.count}});
        EXPECT_EQ(tixianCount(), c.shown);
    }
    // The last case left "-4" on the screen, so "0" here shows that a push without a count resets
    // the text and does not keep the old one.
    tixianFresh({{"config", {"￥10"}}});
    EXPECT_EQ(tixianCount(), "0") << "no count";
}

TEST_F(CashOutScreens, ARequestNeedsBothTheAccountAndTheName) {
    openTixian();
    // The push captions three buttons so that btn_30 has an index to send. Without it the accepted
    // request would lack the "index" of 3 expected below.
    tixianFresh({{"config", {"￥10", "￥20", "￥30"}}});
    struct Case {
        std::string account, name;
        bool sends;
    };
    const std::vector<Case> cases{
        {"only@example.com", "", false}, {"", "李四", false}, {"", "", false}, {"pay@example.com", "李四", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account + "/" + c.name);
        // Both records are emptied in each round, so the lists checked after the tap hold only
        // what this round caused.
        forgetRequests();
        events.clear();
        // Read before the typing and the tap. A refused request must leave exactly these values,
        // whatever the settings held when the test began.
        const json storedAccount = tixianStored("TixianAccount");
        const json storedName = tixianStored("TixianName");
        tixianType(accountBox(), c.account);
        tixianType(nameBox(), c.name);
        tixianTap("btn_30");
        if (!c.sends) {
            // One filled box is refused just like none: no request goes out and a single alert
            // appears.
            EXPECT_EQ(scriptsTo(kTixianPath), std::vector<json>{});
            EXPECT_EQ(tixianNotices(), std::vector<std::string>{"请输入正确的提现账号或名称|alert"});
            EXPECT_EQ(tixianStored("TixianAccount"), storedAccount) << "nothing remembered";
            EXPECT_EQ(tixianStored("TixianName"), storedName);
            continue;
        }
        // Objects of nlohmann::json keep their keys sorted, so this comparison checks fields and
        // values but not the order in which they were sent. The next test but one compares the raw
        // text for that; here index 3 comes from btn_30 being third.
        const json want{{"actionid", "tixian"},
                        {"param", {{"account", "pay@example.com"}, {"index", 3}, {"name", "李四"}}}};
        EXPECT_EQ(scriptsTo(kTixianPath), std::vector<json>{want});
        EXPECT_EQ(tixianNotices(), std::vector<std::string>{});
    }
    // Both remembered, and written: a new run reads them.
    reopenSettings();
    UserConfig::loadConfig();
    EXPECT_EQ(tixianStored("TixianAccount"), json("pay@example.com"));
    EXPECT_EQ(tixianStored("TixianName"), json("李四"));
    for (const auto& line : logs) {
        EXPECT_EQ(line.find("pay@example.com"), std::string::npos) << line;
        EXPECT_EQ(line.find("only@example.com"), std::string::npos) << line;
        EXPECT_EQ(line.find("李四"), std::string::npos) << line;
    }
}

TEST_F(CashOutScreens, AButtonCarriesItsIndexOnlyOnceAPushHasCaptionedIt) {
    openTixian();
    tixianType(accountBox(), "a1");
    tixianType(nameBox(), "n1");
    forgetRequests();
    // The layout already shows ￥20 on this button, but no push has captioned it, so its request
    // holds the account and the name and has no "index" field at all.
    tixianTap("btn_20");
    // This gives btn_20 the index 2 and replaces the typed a1 with a2, while the typed n1 stays.
    // The next two requests therefore pair the pushed account with the typed name.
    tixianFresh({{"config", {"￥10", "￥20"}}, {"account", "a2"}});
    tixianTap("btn_20");
    tixianTap("btn_10");
    EXPECT_EQ(
        scriptsTo(kTixianPath),
        (std::vector<json>{{{"actionid", "tixian"}, {"param", {{"account", "a1"}, {"name", "n1"}}}},
                           {{"actionid", "tixian"}, {"param", {{"account", "a2"}, {"index", 2}, {"name", "n1"}}}},
                           {{"actionid", "tixian"}, {"param", {{"account", "a2"}, {"index", 1}, {"name", "n1"}}}}}));
    // The fields go in the order the script reads them.
    auto sent = requests();
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().payload, R"({"actionid":"tixian","param":{"account":"a2","index":1,"name":"n1"}})");
}

TEST_F(CashOutScreens, PushesOfAnotherTypeOrCmdOrNoJsonChangeNothing) {
    openTixian();
    // The starting state differs from the layout's own, two buttons instead of six and a count of
    // 4 instead of 1, so a fall back to the defaults would be noticed as well.
    tixianFresh({{"config", {"￥10", "￥20"}}, {"count", 4}, {"account", "keep"}});
    const auto shown = tixianShown();
    // This type differs from the panel's only in its capitals. Had it been accepted, the empty
    // config would hide both buttons and the count would read 9.
    push("PanelTiXian", json{{"cmd", "fresh"}, {"config", json::array()}, {"count", 9}});
    push(kTixianType, json{{"cmd", "update"}, {"config", json::array()}, {"count", 9}});
    // The text breaks off inside the list, so it does not parse. It must be dropped whole,
    // although the command in it could be read by eye.
    push(kTixianType, "{\"cmd\":\"fresh\",\"config\":[");
    frames(1);
    EXPECT_EQ(tixianShown(), shown);
    EXPECT_EQ(tixianCount(), "4");
    EXPECT_EQ(accountBox()->getText(), "keep");
}

// The claim panel reads its account from a box under a hidden holder. The box stays empty in
// normal use, and the number in a button's name is the action it sends.
TEST_F(CashOutScreens, EachClaimButtonSendsItsTierWithTheEmptyAccount) {
    open(kOfflineKey);
    frames(1);
    ASSERT_TRUE(isOpen(kOfflineKey));
    auto holder = widget(kOfflineKey, "lbl_edit");
    ASSERT_TRUE(holder);
    // The holder is hidden but not removed: the box under it still exists and is found by name,
    // though it does not count as seen.
    EXPECT_FALSE(holder->isVisible());
    auto box = std::dynamic_pointer_cast<host::EditBox>(holder->getChildByName("offline_account"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getContentSize(), (host::Size{180, 30}));
    EXPECT_EQ(box->getFontSize(), 24);
    EXPECT_EQ(box->getPlaceHolder(), "输入支付宝账号");
    EXPECT_FALSE(seen(kOfflineKey, "offline_account"));

    auto effect = widget<host::Sprite>(kOfflineKey, "spriteEffect");
    ASSERT_TRUE(effect);
    ASSERT_TRUE(effect->getParent());
    // The parent is checked before the position, because a position is counted from the parent and
    // 485, 250 would mean another place under another node.
    EXPECT_EQ(effect->getParent()->getName(), "PanelOffline") << "on the screen's root";
    EXPECT_EQ(effect->getPosition(), (host::Vec2{485, 250}));

    forgetRequests();
    // The taps run 107, 100, 108, not in rising order, and the requests must arrive in the same
    // order.
    for (const char* b : {"btn_107", "btn_100", "btn_108"}) {
        EXPECT_TRUE(seen(kOfflineKey, b)) << b;
        tapThrough(widget(kOfflineKey, b));
        frames(1);
    }
    EXPECT_EQ(scriptsTo(kOfflinePath),
              (std::vector<json>{
                  {{"actionid", 107}, {"zh", ""}}, {{"actionid", 100}, {"zh", ""}}, {{"actionid", 108}, {"zh", ""}}}));

    // A box that holds text sends nothing.
    forgetRequests();
    // The same button sent its request a moment ago with the box empty, so the silence that
    // follows comes from the text and not from the button.
    box->setText("x");
    tapThrough(widget(kOfflineKey, "btn_107"));
    frames(1);
    EXPECT_EQ(scriptsTo(kOfflinePath), std::vector<json>{});
}

TEST_F(CashOutScreens, TheFramedScreensLoadTheirPictures) {
    screentest::DeviceFiles device;
    struct Case {
        const char* key;
        const char* picture;
    };
    for (const auto& c : {Case{kTixianKey, "needload/tixian.png"}, Case{kOfflineKey, "needload/leijichongzhi.png"},
                          Case{"extend_breakup", "needload/tbdalibao.png"}}) {
        SCOPED_TRACE(c.key);
        // The picture has to exist before the panel opens and asks for it, and the name is read
        // only after settle.
        device.file(c.picture);
        open(c.key);
        settle();
        auto picture = widget<host::ImageView>(c.key, "box_recharge");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getTextureName(), c.picture);
        // The panels share the widget name box_recharge, so each is closed before the next opens
        // and the lookup goes by panel key.
        close(c.key);
        frames(1);
    }
}

TEST(CashOutLayouts, BothLayoutsHoldTheirNamedNodes) {
    using screentest::LayoutNode;
    const char* tixian = "uilayout/PanelTiXian.uif";
    const char* offline = "uilayout/PanelOffline.uif";
    const std::string zoom = "zoomscale(-0.12)";
    // The rows of both files sit in one list, and the same list goes to both checks below; the
    // file in the first field tells them apart. The button rows are added in the loop, since they
    // differ only in name and caption.
    std::vector<LayoutNode> want{
        {tixian, "Panel_1", "PanelTiXian", 0, std::nullopt, true},
        {tixian, "box_recharge", "Panel_1", 1, std::nullopt, true},
        {tixian, "panel_close", "Panel_1", 2, "", true, zoom},
        {tixian, "Image_4", "Panel_1", 1, std::nullopt, true},
        {tixian, "title_text", "Image_4", 3, "活动兑换", true, std::nullopt, 28},
        {tixian, "tx_sum", "Image_4", 3, "已兑穹铭币：", true, std::nullopt, 16},
        {tixian, "tx_sum_null", "Image_4", 3, "1", true, std::nullopt, 16},
        {tixian, "content", "Panel_1", 1, std::nullopt, true},
        {tixian, "lbl_edit", "content", 1, std::nullopt, true},
        {tixian, "name_edit", "content", 1, std::nullopt, true},
        {tixian, "title", "content", 3, "输入支付宝账号:", true, std::nullopt, 16},
        {tixian, "title_name", "content", 3, "输入支付宝姓名:", true, std::nullopt, 16},
        {tixian, "tips1", "content", 3, "每天支付宝账户只能兑换一次，兑换后24小时内自动到账", true, std::nullopt, 16},
        {tixian, "tips2", "content", 3, "兑换比例100:1", true, std::nullopt, 18},
        {offline, "Panel_1", "PanelOffline", 0, std::nullopt, true},
        {offline, "box_recharge", "Panel_1", 1, std::nullopt, true},
        {offline, "panel_close", "Panel_1", 2, "", true},
        {offline, "content", "Panel_1", 1, std::nullopt, true},
        {offline, "btn_100", "content", 2, "", true},
        {offline, "btn_107", "content", 2, "", true},
        {offline, "btn_108", "content", 2, "", true},
        {offline, "lbl_edit", "content", 1, std::nullopt, false},
    };
    const char* captions[] = {"￥10", "￥20", "￥30", "￥40", "￥50", "￥100"};
    // Captions are paired with buttons by position, so a new button in kTixianButtons needs a
    // caption at the same place, or this reads past the array.
    for (size_t i = 0; i < kTixianButtons.size(); ++i)
        want.push_back({tixian, kTixianButtons[i], "content", 2, captions[i], true});
    screentest::expectLayoutRows(tixian, "PanelTiXian", want);
    screentest::expectLayoutRows(offline, "PanelOffline", want);
    screentest::expectBuiltRoot(tixian, "PanelTiXian", 938, 487);
    screentest::expectBuiltRoot(offline, "PanelOffline", 938, 487);

    // The given pictures and sizes, the red ratio line, the two rows of three and the far holder.
    struct Sized {
        const char* file;
        const char* name;
        std::optional<std::string> res;
        double w, h;
    };
    const std::vector<Sized> sized{
        {tixian, "box_recharge", std::nullopt, 829, 463}, {tixian, "panel_close", "btn_panel_close3", 38, 30},
        {tixian, "content", std::nullopt, 500, 400},      {tixian, "lbl_edit", "img_mingzidi", 120, 45},
        {tixian, "name_edit", "img_mingzidi", 120, 45},   {tixian, "btn_50", "btn_green", 120, 45},
        {offline, "Panel_1", std::nullopt, 938, 487},     {offline, "box_recharge", std::nullopt, 829, 463},
        {offline, "panel_close", "guanbi1", 45, 45},      {offline, "content", std::nullopt, 888, 625},
        {offline, "btn_107", "uileichong1", 31, 31},
    };
    for (const auto& s : sized) {
        // The file belongs in the trace because names repeat: panel_close is 38 by 30 in one
        // layout and 45 by 45 in the other.
        SCOPED_TRACE(std::string(s.file) + " " + s.name);
        auto rows = UILayoutLoader::readRows(s.file);
        ASSERT_TRUE(rows);
        screentest::expectRowSized(*rows, s.name, s.res, s.w, s.h);
    }
    auto rows = UILayoutLoader::readRows(tixian);
    ASSERT_TRUE(rows);
    std::vector<double> top, bottom;
    // A check inside an if says nothing when its row is absent. That tips2, Image_4 and the six
    // buttons exist is covered by the list above.
    for (const auto& r : *rows) {
        if (r.n == "tips2") {
            EXPECT_EQ(r.color, std::optional<std::string>("255|0|0"));
        }
        if (r.n == "Image_4") {
            EXPECT_EQ(r.res, std::optional<std::string>("title_chzh"));
        }
        for (size_t i = 0; i < kTixianButtons.size(); ++i)
            if (r.n == kTixianButtons[i])
                (i < 3 ? top : bottom).push_back(r.y.value_or(0));
    }
    // The counts guard the indexing below and also catch a button that is absent or appears twice.
    ASSERT_EQ(top.size(), 3u);
    ASSERT_EQ(bottom.size(), 3u);
    EXPECT_TRUE(top[0] == top[1] && top[1] == top[2] && bottom[0] == bottom[1] && bottom[1] == bottom[2]);
    // A larger y lies higher up, so the first three buttons must have the greater value.
    EXPECT_GT(top[0], bottom[0]) << "btn_10 to btn_30 above";
    auto offRows = UILayoutLoader::readRows(offline);
    ASSERT_TRUE(offRows);
    for (const auto& r : *offRows)
        if (r.n == "lbl_edit") {
            EXPECT_EQ(r.res, std::optional<std::string>("img_mingzidi1"));
            // The panel is 938 by 487, so an offset beyond either measure is enough: a holder at x
            // -1000 passes with any y.
            EXPECT_TRUE(r.x.value_or(0) < -938 || r.y.value_or(0) < -487) << "far outside the panel";
        }
}

} // namespace panel_ti_xian_test
