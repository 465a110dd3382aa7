// The recharge pop-up and the recharge screen: the pop-up's pay id and price as the opener gives
// them, its voucher request (whatever the balance) and its phone payment only for an offer with
// both; the recharge screen's offer cells, their redraw, and the custom amount's rules; and the
// layouts of the three payment screens.
#include "app/panels/recharge/PanelRecharge.h"
#include "app/panels/recharge/PanelrechargePop.h"

#include "RechargeFixture.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/EditBox.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace panel_recharge_test {

using utiltest::tapThrough;

constexpr const char* kRechargeKey = "extend_Recharge";
constexpr const char* kRechargePopKey = "extend_rechargePop";
constexpr const char* kRechargePath = "gui.PanelRecharge.onPanelData";

class RechargeScreens : public rechargetest::RechargeFixture {
protected:
    RechargeScreens() {
        for (int id : {10001, 10002, 10003}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "礼包" + std::to_string(id);
            c.Type = Const::ITEM_TYPE_MATERIAL;
            ItemConfig.LoadConfig(c);
        }
    }

    std::string label(const std::string& key, const std::string& name) {
        auto t = widget<host::Text>(key, name);
        return t ? t->getString() : "<none>";
    }
    void openPop(nlohmann::json fields) {
        open(kRechargePopKey, std::move(fields));
        frames(1);
        forgetRequests();
    }
    void openRecharge() {
        open(kRechargeKey);
        frames(1);
    }
    std::shared_ptr<UITableView> offers() { return widget<UITableView>(kRechargeKey, "datalist"); }
    host::WidgetPtr cell(int64_t index) {
        auto view = offers();
        return view ? view->getModelByIndex(index) : nullptr;
    }
    template <class T = host::Widget> std::shared_ptr<T> inCell(int64_t index, const std::string& name) {
        auto c = cell(index);
        return c ? std::dynamic_pointer_cast<T>(c->findByName(name)) : nullptr;
    }
    std::string cellText(int64_t index, const std::string& name) {
        auto t = inCell<host::Text>(index, name);
        return t ? t->getString() : "<none>";
    }
    bool cellShows(int64_t index, const std::string& name) {
        auto w = inCell(index, name);
        return w && w->isVisible();
    }
    // The item type in one of a cell's item boxes; 0 for an empty slot.
    int32_t slotType(int64_t index, const std::string& box) {
        auto b = inCell(index, box);
        auto st = b ? UIItem::slotState(b->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId.value_or(0) : -1;
    }
    host::EditBoxPtr amountBox() { return widget<host::EditBox>(kRechargeKey, "PanelRecharge_edit"); }
    // Types into the emptied box as the keyboard does; with enter, confirms with the return key.
    void typeAmount(const std::string& typed, bool enter) {
        auto box = amountBox();
        ASSERT_TRUE(box);
        box->setText("");
        box->openKeyboard();
        host::keyboard::type(typed);
        if (enter)
            host::keyboard::pressReturn();
        else
            host::keyboard::close();
    }
    void tapPay() {
        auto holder = widget(kRechargeKey, "PanelRecharge_bj1");
        ASSERT_TRUE(holder);
        tapThrough(holder->getChildByName("Button"));
    }
    std::vector<nlohmann::json> sent() { return scriptsTo(kRechargePath); }
};

nlohmann::json rechargeOffer(int64_t goldid, int64_t gold, nlohmann::json items, const std::string& info, int lingq) {
    return {{"goldid", goldid}, {"gold", gold}, {"item", std::move(items)}, {"info", info}, {"lingq", lingq}};
}

TEST_F(RechargeScreens, ThePopUpReadsPayIdAndPriceAsNumbersAndTheVoucherButtonSendsThemWhateverTheBalance) {
    NetClient.mCharacter.mVoucher = 5; // below every price: the server judges the balance
    struct Case {
        nlohmann::json fields;
        std::string shownPrice;
        nlohmann::json request;
    };
    const std::vector<Case> cases{
        {{{"key", "101"}, {"num", 68}}, "/68", {{"actionid", "chargels"}, {"payId", 101}, {"num", 68}}},
        {nlohmann::json::object(), "/0", {{"actionid", "chargels"}, {"payId", 0}, {"num", 0}}},
        {{{"key", 205}, {"num", "30"}}, "/30", {{"actionid", "chargels"}, {"payId", 205}, {"num", 30}}},
        {{{"key", "abc"}, {"num", nullptr}}, "/0", {{"actionid", "chargels"}, {"payId", 0}, {"num", 0}}},
        {{{"key", {1, 2}}, {"num", 0.5}}, "/0.5", {{"actionid", "chargels"}, {"payId", 0}, {"num", 0.5}}},
        // A pay id is whole: a fraction, or one beyond what a number holds exactly, reads as none.
        {{{"key", 101.5}, {"num", 6}}, "/6", {{"actionid", "chargels"}, {"payId", 0}, {"num", 6}}},
        {{{"key", 1e20}, {"num", "68"}}, "/68", {{"actionid", "chargels"}, {"payId", 0}, {"num", 68}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        openPop(c.fields);
        ASSERT_TRUE(isOpen(kRechargePopKey));
        EXPECT_EQ(label(kRechargePopKey, "gold"), "5");
        EXPECT_EQ(label(kRechargePopKey, "gold_xh"), c.shownPrice);
        tapThrough(widget(kRechargePopKey, "Button1"));
        frames(1);
        EXPECT_EQ(sent(), std::vector<nlohmann::json>{c.request});
        EXPECT_FALSE(isOpen(kRechargePopKey)) << "the pop-up closes after the request";
    }
}

TEST_F(RechargeScreens, ThePopUpsBalanceIsReadOnceAtOpeningAndAbsentReadsZero) {
    openPop({{"key", 9}, {"num", 6}});
    EXPECT_EQ(label(kRechargePopKey, "gold"), "0");
    NetClient.mCharacter.mVoucher = 300;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_EQ(label(kRechargePopKey, "gold"), "0");
}

TEST_F(RechargeScreens, ThePhoneButtonPaysOnlyAnOfferWithPayIdAndPrice) {
    phoneWithCentre();
    struct Case {
        nlohmann::json fields;
        bool pays;
    };
    const std::vector<Case> cases{
        {nlohmann::json::object(), false},       {{{"key", 0}, {"num", 68}}, false},
        {{{"key", 101}, {"num", 0}}, false},     {{{"key", -3}, {"num", 68}}, false},
        {{{"key", "101"}, {"num", "68"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        openPop(c.fields);
        host.calls.clear();
        tapThrough(widget(kRechargePopKey, "Button2"));
        frames(1);
        if (!c.pays) {
            EXPECT_EQ(host::Http::getInstance().pendingCount(), 0u) << "no order asked for";
            EXPECT_TRUE(isOpen(kRechargePopKey)) << "the tap does nothing";
            EXPECT_TRUE(notices().empty());
            close(kRechargePopKey);
            frames(1);
            continue;
        }
        EXPECT_FALSE(isOpen(kRechargePopKey));
        ASSERT_TRUE(pollHttpUntil([&] { return !host.calls.empty(); }));
        const auto order = lastOrder();
        ASSERT_TRUE(order.is_object());
        EXPECT_EQ(order.value("playerId", -1), 101);
        EXPECT_EQ(order.value("total", -1.0), 68);
        EXPECT_EQ(order.value("dist", -1), 5);
        EXPECT_EQ(order.value("loginKey", ""), kPhoneLoginKey);
        EXPECT_EQ(host.calls[0]["func"], "pay");
        EXPECT_EQ(host.calls[0]["goodsID"], 101);
        EXPECT_EQ(host.calls[0]["amount"], 68);
        EXPECT_FALSE(host.prints.empty()) << "the payment is logged";
        EXPECT_EQ(secretLines(), std::vector<std::string>{}) << "neither the login key nor the order id is logged";
    }
    EXPECT_TRUE(sent().empty()) << "a phone payment goes to the channel, not to the script";
}

TEST_F(RechargeScreens, TheRechargeScreenAsksForItsOffersAndFillsOneCellPerOffer) {
    openRecharge();
    ASSERT_EQ(sent(), (std::vector<nlohmann::json>{{{"actionid", "fresh"}}}));
    EXPECT_EQ(label(kRechargeKey, "shuru"), "");
    ASSERT_TRUE(amountBox());
    EXPECT_EQ(amountBox()->getText(), "自定义金额");
    EXPECT_EQ(amountBox()->getPlaceHolder(), "");

    nlohmann::json data = nlohmann::json::array({
        rechargeOffer(101, 68, {{10001, 2}, {10002, 1}}, "0", 0),
        rechargeOffer(102, 128, {{10003, 5}, {10001, 1}}, "加送10%", 1),
        // Items that are not [id, count] leave their slots empty; only "0" is no caption.
        rechargeOffer(103, 6, {{10001, 2, 3}, "x"}, "", 0),
    });
    pushZipped("PanelRecharge", nlohmann::json{{"cmd", "reqData"}, {"data", data}});
    frames(1);
    ASSERT_TRUE(offers());
    EXPECT_EQ(offers()->getTotalLength(), 3);

    struct Want {
        std::string gold;
        int32_t item1, item2;
        bool info;
        std::string caption;
        bool taken;
    };
    const Want want[] = {{"$68", 10001, 10002, false, "", false},
                         {"$128", 10003, 10001, true, "加送10%", true},
                         {"$6", 0, 0, true, "", false}};
    for (int64_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const Want& w = want[i - 1];
        auto icon = inCell<host::ImageView>(i, "PanelRecharge_icon1");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getTextureName(), "PanelRecharge_icon" + std::to_string(i));
        EXPECT_EQ(icon->getTextureType(), host::TextureResType::Plist);
        EXPECT_EQ(cellText(i, "gold"), w.gold);
        EXPECT_EQ(slotType(i, "itembox_1"), w.item1);
        EXPECT_EQ(slotType(i, "itembox_2"), w.item2);
        EXPECT_EQ(cellShows(i, "info"), w.info);
        EXPECT_EQ(cellShows(i, "info1"), w.info);
        if (w.info) {
            EXPECT_EQ(cellText(i, "info1"), w.caption);
        }
        EXPECT_EQ(cellShows(i, "chognzhimain"), !w.taken);
        EXPECT_EQ(cellShows(i, "yilingqu"), w.taken);
    }

    // A taken offer's button still opens the pop-up with its pay id and price.
    tapThrough(inCell(2, "Button"));
    frames(1);
    auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_FALSE(opens.empty());
    EXPECT_EQ(opens.back().fields, (nlohmann::json{{"str", "extend_rechargePop"}, {"key", 102}, {"num", 128}}));
    completeAtlas(kRechargePopKey);
    frames(1);
    ASSERT_TRUE(isOpen(kRechargePopKey));
    EXPECT_EQ(label(kRechargePopKey, "gold_xh"), "/128");
}

TEST_F(RechargeScreens, MalformedOfferListsGiveNoCellsOrLeaveTheirCellsAlone) {
    openRecharge();
    for (const char* body : {R"({"cmd":"reqData"})", R"({"cmd":"reqData","data":{"1":{"gold":6}}})",
                             R"({"cmd":"reqData","data":"list"})", "not json"}) {
        SCOPED_TRACE(body);
        push("PanelRecharge", std::string(body));
        frames(1);
        ASSERT_TRUE(offers());
        EXPECT_EQ(offers()->getTotalLength(), 0);
    }
    // A cell whose row is not a record keeps what its template shows.
    push("PanelRecharge", R"({"cmd":"reqData","data":[7,{"goldid":"x","gold":"abc","item":5,"lingq":"many"}]})");
    frames(1);
    EXPECT_EQ(offers()->getTotalLength(), 2);
    EXPECT_EQ(cellText(1, "gold"), "$0");
    EXPECT_EQ(cellText(2, "gold"), "$abc");
    EXPECT_EQ(slotType(2, "itembox_1"), 0);
    EXPECT_TRUE(cellShows(2, "chognzhimain"));
    EXPECT_FALSE(cellShows(2, "yilingqu"));
    EXPECT_TRUE(isOpen(kRechargeKey));
}

TEST_F(RechargeScreens, AReusedCellKeepsNothingOfTheOfferItShowedBefore) {
    openRecharge();
    push("PanelRecharge", nlohmann::json{{"cmd", "reqData"},
                                         {"data",
                                          {rechargeOffer(101, 68, {{10001, 2}, {10002, 1}}, "加送10%", 1),
                                           rechargeOffer(102, 128, {{10003, 5}, {10001, 1}}, "首充", 1)}}});
    frames(1);
    ASSERT_EQ(cellText(1, "gold"), "$68");
    ASSERT_EQ(slotType(2, "itembox_1"), 10003);

    // The first row is not a record, the second has only its pay id and price.
    push("PanelRecharge", R"({"cmd":"reqData","data":[7,{"goldid":105,"gold":6}]})");
    frames(1);
    ASSERT_EQ(offers()->getTotalLength(), 2);
    struct Want {
        std::string gold;
        bool info;
    };
    const Want want[] = {{"$0", false}, {"$6", true}};
    for (int64_t i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cellText(i, "gold"), want[i - 1].gold);
        EXPECT_EQ(slotType(i, "itembox_1"), 0);
        EXPECT_EQ(slotType(i, "itembox_2"), 0);
        EXPECT_EQ(cellShows(i, "info"), want[i - 1].info);
        EXPECT_EQ(cellShows(i, "info1"), want[i - 1].info);
        if (want[i - 1].info) {
            EXPECT_EQ(cellText(i, "info1"), "");
        }
        EXPECT_TRUE(cellShows(i, "chognzhimain"));
        EXPECT_FALSE(cellShows(i, "yilingqu"));
    }

    events.clear();
    tapThrough(inCell(1, "Button"));
    frames(1);
    EXPECT_TRUE(named(Notify::EVENT_OPEN_PANEL).empty()) << "the button of a row that is not an offer does nothing";
    tapThrough(inCell(2, "Button"));
    frames(1);
    auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].fields, (nlohmann::json{{"str", "extend_rechargePop"}, {"key", 105}, {"num", 6}}));
}

TEST_F(RechargeScreens, AnUpdateAfterAReloadIsComparedWithTheReloadedList) {
    openRecharge();
    const auto offersOf = [](const char* cmd, int64_t secondPrice) {
        return nlohmann::json{{"cmd", cmd},
                              {"data",
                               {rechargeOffer(101, 68, {{10001, 2}, {10002, 1}}, "0", 0),
                                rechargeOffer(102, secondPrice, {{10003, 5}, {10001, 1}}, "0", 0)}}};
    };
    push("PanelRecharge", offersOf("reqData", 128));
    push("PanelRecharge", offersOf("upreqData", 198));
    frames(1);
    ASSERT_EQ(cellText(2, "gold"), "$198");

    // A reload, then the earlier update's list again: the cells show it.
    push("PanelRecharge", offersOf("reqData", 500));
    frames(1);
    ASSERT_EQ(cellText(2, "gold"), "$500");
    push("PanelRecharge", offersOf("upreqData", 198));
    frames(1);
    EXPECT_EQ(cellText(2, "gold"), "$198");
    tapThrough(inCell(2, "Button"));
    frames(1);
    auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_FALSE(opens.empty());
    EXPECT_EQ(opens.back().fields, (nlohmann::json{{"str", "extend_rechargePop"}, {"key", 102}, {"num", 198}}));

    // A reload, then an update with the reloaded values: nothing is redrawn.
    push("PanelRecharge", offersOf("reqData", 648));
    frames(1);
    inCell<host::Text>(2, "gold")->setString("mark");
    push("PanelRecharge", offersOf("upreqData", 648));
    frames(1);
    EXPECT_EQ(cellText(2, "gold"), "mark");
}

TEST_F(RechargeScreens, AnUpdateRedrawsOnlyTheShownCellsAndOnlyWhenItsValuesDiffer) {
    openRecharge();
    push("PanelRecharge", nlohmann::json{{"cmd", "reqData"},
                                         {"data",
                                          {rechargeOffer(101, 68, {{10001, 2}, {10002, 1}}, "0", 0),
                                           rechargeOffer(102, 128, {{10003, 5}, {10001, 1}}, "0", 0)}}});
    frames(1);
    ASSERT_EQ(offers()->getTotalLength(), 2);

    // Longer than the cells: the two cells take the new values, no third cell appears.
    const nlohmann::json longer{{"cmd", "upreqData"},
                                {"data",
                                 {rechargeOffer(101, 68, {{10001, 2}, {10002, 1}}, "0", 1),
                                  rechargeOffer(102, 198, {{10003, 5}, {10001, 1}}, "首充", 0),
                                  rechargeOffer(103, 328, {{10001, 9}, {10002, 9}}, "0", 0)}}};
    push("PanelRecharge", longer);
    frames(1);
    EXPECT_EQ(offers()->getTotalLength(), 2);
    EXPECT_FALSE(cell(3));
    EXPECT_TRUE(cellShows(1, "yilingqu"));
    EXPECT_EQ(cellText(2, "gold"), "$198");
    EXPECT_EQ(cellText(2, "info1"), "首充");
    ASSERT_NE(module<PanelRecharge>(kRechargeKey), nullptr);
    EXPECT_EQ(module<PanelRecharge>(kRechargeKey)->rows().size(), 3u);

    // The same values again: the cells are not redrawn.
    inCell<host::Text>(2, "gold")->setString("mark");
    push("PanelRecharge", longer);
    frames(1);
    EXPECT_EQ(cellText(2, "gold"), "mark");

    // Other values: they are.
    nlohmann::json changed = longer;
    changed["data"][1]["gold"] = 648;
    push("PanelRecharge", changed);
    frames(1);
    EXPECT_EQ(cellText(2, "gold"), "$648");

    // The button of a redrawn cell opens the pop-up with its new price.
    tapThrough(inCell(2, "Button"));
    completeAtlas(kRechargePopKey);
    frames(1);
    ASSERT_TRUE(isOpen(kRechargePopKey));
    EXPECT_EQ(label(kRechargePopKey, "gold_xh"), "/648");
}

TEST_F(RechargeScreens, TheCustomAmountIsANumberAboveZeroAtMost9999) {
    openRecharge();
    struct Case {
        const char* typed;
        bool enter;
        double amount;
        const char* boxAfter; // the box's text once editing ends
        bool pays;
    };
    const Case cases[] = {
        {"12000", true, 9999, "9999", true}, {"0", true, 0, "0", false},     {"-5", true, -5, "-5", false},
        {"abc", true, 0, "0", false},        {"1e999", true, 0, "0", false}, {"12.5", true, 12.5, "12.5", true},
        {" 30 ", true, 30, "30", true},      {"45", false, 45, "45", true},  {"0x10", true, 16, "16", true},
        {"", true, 0, "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        forgetRequests();
        events.clear();
        typeAmount(c.typed, c.enter);
        auto* screen = module<PanelRecharge>(kRechargeKey);
        ASSERT_NE(screen, nullptr);
        EXPECT_DOUBLE_EQ(screen->amount(), c.amount);
        EXPECT_EQ(amountBox()->getText(), c.boxAfter);
        tapPay();
        if (c.pays) {
            EXPECT_TRUE(notices().empty());
            EXPECT_EQ(sent(), (std::vector<nlohmann::json>{
                                  {{"actionid", "charge"}, {"payId", 1}, {"current", 0}, {"accu", 0}}}))
                << "the desktop's test-mode payment of pay id 1";
        } else {
            EXPECT_EQ(notices(), std::vector<std::string>{"输入充值额度错误|alert"});
            EXPECT_TRUE(sent().empty()) << "nothing is sent";
        }
    }
}

TEST_F(RechargeScreens, TheUntouchedAmountBoxGivesTheNoticeAndBeganEmptiesTheHint) {
    openRecharge();
    auto hint = widget<host::Text>(kRechargeKey, "shuru");
    ASSERT_TRUE(hint);
    forgetRequests();
    tapPay();
    EXPECT_EQ(notices(), std::vector<std::string>{"输入充值额度错误|alert"});
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(amountBox()->getText(), "自定义金额");

    hint->setString("请输入");
    amountBox()->openKeyboard();
    EXPECT_EQ(hint->getString(), "") << "began empties the hint";
    host::keyboard::close();
}

TEST_F(RechargeScreens, TheCustomAmountIsPaidThroughThePhoneWithPayIdOne) {
    phoneWithCentre();
    openRecharge();
    for (auto [typed, amount] : {std::pair{"12000", 9999.0}, std::pair{"6.5", 6.5}}) {
        SCOPED_TRACE(typed);
        host.calls.clear();
        typeAmount(typed, true);
        tapPay();
        ASSERT_TRUE(pollHttpUntil([&] { return !host.calls.empty(); }));
        EXPECT_EQ(host.calls[0]["func"], "pay");
        EXPECT_EQ(host.calls[0]["goodsID"], 1);
        EXPECT_DOUBLE_EQ(host.calls[0]["amount"].get<double>(), amount);
        const auto order = lastOrder();
        ASSERT_TRUE(order.is_object());
        EXPECT_EQ(order.value("playerId", -1), 1);
        EXPECT_DOUBLE_EQ(order.value("total", -1.0), amount);
        EXPECT_EQ(order.value("dist", -1), 5);
        EXPECT_EQ(order.value("loginKey", ""), kPhoneLoginKey);
    }
    EXPECT_EQ(secretLines(), std::vector<std::string>{}) << "neither the login key nor the order id is logged";
}

// --- layouts

enum RechargeKind { kRechargePanel = 0, kRechargeImage = 1, kRechargeButton = 2, kRechargeText = 3, kRechargeList = 9 };

TEST(RechargeLayouts, EveryFileHoldsItsNamedNodes) {
    constexpr const char* pop = "uilayout/PanelrechargePop.uif";
    constexpr const char* recharge = "uilayout/PanelRecharge.uif";
    constexpr const char* charge = "uilayout/PanelCharge.uif";
    struct Root {
        const char* path;
        std::string name;
        float w, h;
    };
    const Root roots[] = {
        {pop, "PanelrechargePop", 520, 320}, {recharge, "PanelRecharge", 1000, 620}, {charge, "PanelCharge", 844, 600}};
    const std::vector<screentest::LayoutNode> want{
        {pop, "Button1", "PanelrechargePop", kRechargeButton, std::nullopt, true},
        {pop, "Button2", "PanelrechargePop", kRechargeButton, std::nullopt, true},
        {pop, "gold", "PanelrechargePop", kRechargeText, std::nullopt, true},
        {pop, "gold_xh", "PanelrechargePop", kRechargeText, std::nullopt, true},
        {pop, "panel_close", "PanelrechargePop", kRechargeButton, std::nullopt, true},

        {recharge, "datalist", "PanelRecharge", kRechargeList, std::nullopt, true},
        {recharge, "render", "datalist", kRechargePanel, std::nullopt, true},
        {recharge, "PanelRecharge_icon1", "render", kRechargeImage, std::nullopt, true},
        {recharge, "gold", "render", kRechargeText, std::nullopt, true},
        {recharge, "itembox_1", "render", kRechargeImage, std::nullopt, true},
        {recharge, "itembox_2", "render", kRechargeImage, std::nullopt, true},
        {recharge, "info", "render", kRechargeImage, std::nullopt, false},
        {recharge, "info1", "render", kRechargeText, std::nullopt, true},
        {recharge, "Button", "render", kRechargeButton, std::nullopt, true},
        {recharge, "chognzhimain", "Button", kRechargeImage, std::nullopt, true},
        {recharge, "yilingqu", "Button", kRechargeImage, std::nullopt, false},
        {recharge, "PanelRecharge_bj1", "PanelRecharge", kRechargePanel, std::nullopt, true},
        {recharge, "shuru", "PanelRecharge_bj1", kRechargeText, std::nullopt, true},
        {recharge, "Button", "PanelRecharge_bj1", kRechargeButton, std::nullopt, true},

        {charge, "panel_bg", "PanelCharge", kRechargeImage, std::nullopt, true},
        {charge, "Image_1", "PanelCharge", kRechargeImage, std::nullopt, true},
        {charge, "chargeList", "PanelCharge", kRechargeList, std::nullopt, true, "4|4|0|0"},
        {charge, "render", "chargeList", kRechargePanel, std::nullopt, true},
        {charge, "itembg", "render", kRechargeImage, std::nullopt, true},
        {charge, "btn_charge", "render", kRechargeButton, std::nullopt, true, "outline(0e0600,1);zoomscale(-0.12)"},
        {charge, "icon", "render", kRechargeImage, std::nullopt, true},
        {charge, "img_jinqian_1", "render", kRechargeImage, std::nullopt, true},
        {charge, "vcointag", "render", kRechargeImage, std::nullopt, true},
        {charge, "vcoin", "render", kRechargeText, "500000", true},
        {charge, "rmb2", "render", kRechargeText, "5000", true},
        {charge, "img_kuang", "PanelCharge", kRechargeImage, std::nullopt, true},
        {charge, "titl", "img_kuang", kRechargeText, "充 值", true},
        {charge, "img_vcoin_all", "PanelCharge", kRechargeImage, std::nullopt, true},
        {charge, "lblVcoin", "PanelCharge", kRechargeText, "-1", true},
        {charge, "panel_close", "PanelCharge", kRechargeButton, std::nullopt, true},
        {charge, "info", "PanelCharge", kRechargeText, "请选择充值金额", true},
        {charge, "alipay", "PanelCharge", kRechargeButton, std::nullopt, true},
        {charge, "wechat", "PanelCharge", kRechargeButton, std::nullopt, true},
    };
    // The gateway screen's pictures, as its table names them.
    const std::vector<std::pair<std::string, std::string>> chargePictures{{"Image_1", "img_daojukuang_ditu"},
                                                                          {"itembg", "img_sl_bg"},
                                                                          {"btn_charge", "btn_buycz"},
                                                                          {"icon", "icon_04"},
                                                                          {"img_jinqian_1", "img_jinqian"},
                                                                          {"vcointag", "vcoin_bind"},
                                                                          {"img_kuang", "img_vcoin_kuang"},
                                                                          {"img_vcoin_all", "vcoin_bind"},
                                                                          {"panel_close", "btn_panel_close"},
                                                                          {"alipay", "alipay"},
                                                                          {"wechat", "wechat"}};

    for (const auto& root : roots) {
        SCOPED_TRACE(root.path);
        screentest::expectLayoutRows(root.path, root.name, want);
        auto built = UILayoutLoader::load(root.path);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->getName(), root.name);
        EXPECT_FLOAT_EQ(built->getContentSize().width, root.w);
        EXPECT_FLOAT_EQ(built->getContentSize().height, root.h);
    }

    // The gateway screen's pictures and its title's size.
    auto chargeRows = UILayoutLoader::readRows(charge);
    ASSERT_TRUE(chargeRows);
    for (const auto& w : want) {
        if (w.file != std::string_view(charge))
            continue;
        const auto found = screentest::layoutRowsUnder(*chargeRows, w.name, w.parent);
        ASSERT_EQ(found.size(), 1u) << w.name;
        for (const auto& [name, res] : chargePictures)
            if (name == w.name) {
                EXPECT_EQ(found[0]->res, res) << name;
            }
        if (w.name == "titl") {
            EXPECT_EQ(found[0]->fs, 32);
        }
    }

    // The gateway screen's sizes: the nine-slice frame, the vertical tier list and its cell.
    auto rows = UILayoutLoader::readRows(charge);
    ASSERT_TRUE(rows);
    struct Sized {
        std::string name;
        double w, h;
    };
    for (const Sized& s : {Sized{"Image_1", 752, 474}, Sized{"chargeList", 735, 390}, Sized{"render", 185, 195}}) {
        SCOPED_TRACE(s.name);
        const UILayoutNode* row = nullptr;
        for (const auto& r : *rows)
            if (r.n == s.name)
                row = &r;
        ASSERT_TRUE(row);
        EXPECT_EQ(row->w, s.w);
        EXPECT_EQ(row->h, s.h);
        if (s.name == "Image_1") {
            EXPECT_EQ(row->ss, true);
        }
        if (s.name == "chargeList") {
            EXPECT_NE(row->d, 2) << "vertical";
        }
    }
}

} // namespace panel_recharge_test
