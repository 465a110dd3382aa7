// The gateway recharge screen: its opening request with the device and channel, the ingot balance
// following the money changes, the tier cells, the chosen amount, and the payment buttons, which
// open only a web address built from the server's address, or report that no tier was chosen.
#include "app/panels/recharge/PanelCharge.h"

#include "RechargeFixture.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <string>
#include <vector>

namespace panel_charge_test {

using utiltest::tapThrough;

// The address ends in "money=" because the screen appends the amount directly to it, followed by
// the payment type: 68 paid by the first button gives "...&money=68&type=1".
constexpr const char* kChargeKey = "panel_charge";
constexpr const char* kChargePath = "gui.PanelCharge.onPanelData";
constexpr const char* kChargeGateway = "https://pay.example.com/gw?uid=7&money=";

class ChargeScreen : public rechargetest::RechargeFixture {
protected:
    void openCharge() {
        open(kChargeKey);
        frames(1);
    }
    // The "fresh" answer with the given address and the tiers of these prices.
    void pushTiers(const std::string& gateway, const std::vector<nlohmann::json>& prices) {
        nlohmann::json data = nlohmann::json::array();
        int n = 0;
        // The counter is raised in the first field and read in the last; a braced list is
        // evaluated from left to right, so both see the same number. Prices {6, 68} give 100
        // ingots for 6 with "icon_01" and 200 for 68 with "icon_02". The prices are JSON values,
        // so a test can also pass a fraction.
        for (const auto& p : prices)
            data.push_back({{"vcoin", ++n * 100}, {"num", p}, {"res", "icon_0" + std::to_string(n)}});
        push("PanelCharge", nlohmann::json{{"cmd", "fresh"}, {"gateWay", gateway}, {"data", data}});
        frames(1);
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kChargeKey, name);
        return t ? t->getString() : "<none>";
    }
    std::shared_ptr<UITableView> tiers() { return widget<UITableView>(kChargeKey, "chargeList"); }
    // Cells are counted from 1. A missing list, a missing cell, an unknown name and a widget of
    // another type all give null.
    template <class T = host::Widget> std::shared_ptr<T> inCell(int64_t index, const std::string& name) {
        auto view = tiers();
        auto c = view ? view->getModelByIndex(index) : nullptr;
        return c ? std::dynamic_pointer_cast<T>(c->findByName(name)) : nullptr;
    }
    std::string cellText(int64_t index, const std::string& name) {
        auto t = inCell<host::Text>(index, name);
        return t ? t->getString() : "<none>";
    }
    void tapTier(int64_t index) { tapThrough(inCell(index, "btn_charge")); }
    void tapPay(const std::string& name) { tapThrough(widget(kChargeKey, name)); }
    std::vector<nlohmann::json> sent() { return scriptsTo(kChargePath); }
    // Counts the lines of refusal and not just their presence, because the tests ask for exactly
    // one for each refused payment.
    size_t refusedLines() const {
        size_t n = 0;
        for (const auto& l : logs)
            n += l.find("refused a gateway address") != std::string::npos;
        return n;
    }
};

TEST_F(ChargeScreen, TheOpeningNamesTheDeviceAndTheChannel) {
    struct Case {
        PlatformKind kind;
        int platformId;
        const char* sys;
    };
    // An id of 0 stands for a host that has not reported its start: hostStarted is then not
    // called, and the request is expected to carry 0.
    for (const Case& c : {Case{PlatformKind::Desktop, 0, "windows"}, Case{PlatformKind::Android, 1001, "android"},
                          Case{PlatformKind::Ios, 77, "ios"}}) {
        SCOPED_TRACE(c.sys);
        // The device and the channel are set before the opening, as the request that names them is
        // sent by the opening itself.
        useBridge(c.kind);
        if (c.platformId)
            hostStarted(c.platformId);
        // Drops the opening request of the case before, which went to the same path.
        forgetRequests();
        openCharge();
        EXPECT_EQ(sent(),
                  (std::vector<nlohmann::json>{{{"actionid", "fresh"}, {"sys", c.sys}, {"platformId", c.platformId}}}));
        close(kChargeKey);
        frames(1);
    }
}

TEST_F(ChargeScreen, TheIngotBalanceFollowsTheMoneyChanges) {
    openCharge();
    EXPECT_EQ(label("lblVcoin"), "0") << "no balance yet";
    core::ByteArray m = nettest::moneyChange(10, 0, 4321, 5);
    NetClient.ParseMsg(m);
    // Read without running a frame in between: the label has to follow the message at once.
    EXPECT_EQ(label("lblVcoin"), "4321");
    close(kChargeKey);
    frames(1);
    openCharge();
    EXPECT_EQ(label("lblVcoin"), "4321") << "shown at once on opening";
}

TEST_F(ChargeScreen, EachTierCellShowsItsIngotsPricePictureAndButton) {
    openCharge();
    // Written as raw text to mix the types the server may send: ingots as a number, as a text and
    // as null, a price that is no number, and a third tier without a picture. Here the answer also
    // comes in packed, where the other tests push it plainly.
    pushZipped("PanelCharge",
               std::string(R"({"cmd":"fresh","gateWay":"https://pay.example.com/?m=","limit6Charge":1,"data":[)"
                           R"({"vcoin":680,"num":68,"res":"icon_05"},{"vcoin":"1,280","num":128,"res":"../x"},)"
                           R"({"vcoin":null,"num":"abc"}]})"));
    frames(1);
    ASSERT_TRUE(tiers());
    EXPECT_EQ(tiers()->getTotalLength(), 3);
    EXPECT_EQ(cellText(1, "vcoin"), "680");
    EXPECT_EQ(cellText(2, "vcoin"), "1,280") << "shown as sent";
    EXPECT_EQ(cellText(1, "rmb2"), "68");
    EXPECT_EQ(cellText(2, "rmb2"), "128");
    // A price that is no number reads as 0 and the tier keeps its cell, so the list still counts
    // three.
    EXPECT_EQ(cellText(3, "rmb2"), "0");
    auto icon = inCell<host::ImageView>(1, "icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getTextureName(), "icon_05");
    EXPECT_EQ(icon->getTextureType(), host::TextureResType::Plist);
    // The name "../x" would lead out of the picture folder, so the cell shows "icon_04" instead,
    // the same picture a tier without a name gets.
    EXPECT_EQ(inCell<host::ImageView>(2, "icon")->getTextureName(), "icon_04") << "an unsafe name is not loaded";
    for (int64_t i : {1, 2}) {
        SCOPED_TRACE(i);
        auto button = inCell<host::Button>(i, "btn_charge");
        ASSERT_TRUE(button);
        // The button carries the price of its tier as its tag.
        EXPECT_EQ(button->getTag(), i == 1 ? 68 : 128);
        EXPECT_TRUE(button->isScale9Enabled());
        EXPECT_FLOAT_EQ(button->getContentSize().width, 122);
        EXPECT_FLOAT_EQ(button->getContentSize().height, 43);
    }
}

TEST_F(ChargeScreen, OnTheGoogleChannelEveryTierReadsRecharge) {
    hostStarted(1001);
    openCharge();
    pushTiers(kChargeGateway, {6, 68, 328});
    for (int64_t i = 1; i <= 3; ++i)
        EXPECT_EQ(cellText(i, "rmb2"), "充值") << i;
    hostStarted(1002);
    // The tiers are pushed again after the channel has changed, and the price then takes the place
    // of the word.
    pushTiers(kChargeGateway, {6});
    EXPECT_EQ(cellText(1, "rmb2"), "6");
}

TEST_F(ChargeScreen, TheChosenTierOpensTheGatewayWithItsAmountAndThePaymentType) {
    openCharge();
    pushTiers(kChargeGateway, {6, 68, 328});
    // Tier 3 costs 328 and tier 2 costs 68. Tapping a tier replaces the choice and does not add to
    // it.
    tapTier(3);
    tapTier(2); // the later tier wins
    EXPECT_EQ(label("info"), "充值金额：68元");
    // The choice survives a payment: the second button opens the same amount, and the type at the
    // end of the address is what differs.
    tapPay("alipay");
    tapPay("wechat");
    EXPECT_EQ(host.urls, (std::vector<std::string>{std::string(kChargeGateway) + "68&type=1",
                                                   std::string(kChargeGateway) + "68&type=2"}));
    // The opening's request has not been forgotten here, so the loop allows "fresh" and fails on
    // anything else, such as a "charge" report.
    for (const auto& r : sent())
        EXPECT_EQ(r.value("actionid", ""), "fresh") << "no request beside the opening's";
    EXPECT_TRUE(notices().empty());

    // A fractional price goes out as the texts write it.
    pushTiers(kChargeGateway, {0.5});
    tapTier(1);
    EXPECT_EQ(label("info"), "充值金额：0.5元");
    tapPay("alipay");
    EXPECT_EQ(host.urls.back(), std::string(kChargeGateway) + "0.5&type=1");
}

TEST_F(ChargeScreen, WithoutAChosenTierAPaymentReportsPayId10000AndTheNotice) {
    openCharge();
    pushTiers(kChargeGateway, {68, 0, -6});
    // The 0 must come first, since a tapped tier stays chosen for the rounds after it. The tier of
    // 68 is never tapped, so no valid choice can slip in.
    for (int64_t tier : {0, 2, 3}) { // none, a tier of 0, a negative tier
        SCOPED_TRACE(tier);
        if (tier)
            tapTier(tier);
        for (const char* button : {"alipay", "wechat"}) {
            SCOPED_TRACE(button);
            forgetRequests();
            events.clear();
            tapPay(button);
            EXPECT_EQ(sent(), (std::vector<nlohmann::json>{{{"actionid", "charge"}, {"payId", 10000}}}));
            EXPECT_EQ(notices(), std::vector<std::string>{"请前往GM盒子充值|alert"});
        }
    }
    // Checked once after the loop, for the six payments together.
    EXPECT_TRUE(host.urls.empty());
}

TEST_F(ChargeScreen, OnlyAWebAddressIsOpenedAndARefusalIsOneLogLine) {
    openCharge();
    struct Case {
        const char* gateway;
        bool opens;
    };
    const Case cases[] = {
        {"https://pay.example.com/gw?m=", true},
        {"HTTP://pay.example.com/?m=", true},
        {"", false},
        {"javascript:alert(1);//", false},
        {"file:///etc/passwd?", false},
        {"http://", false},
        {"https://pay.example.com/a b?m=", false},
        {"https://pay.example.com/\n?m=", false},
        {"https://pay.example.com\\@evil/?m=", false},
        {"market://details?id=", false},
        // The host must end before the amount.
        {"https://pay.example.com", false},
        {"http://10.0.0.1", false},
        {"https://pay.example.com:8443", false},
        {"https://pay.example.com?m=", true},
        {"http://10.0.0.1:8080/pay/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gateway);
        pushTiers(c.gateway, {68});
        // A valid tier is chosen in each case, so the address is the one thing left that can stop
        // the payment.
        tapTier(1);
        host.urls.clear();
        // Cleared just before the tap, so that the line counted below belongs to this payment.
        logs.clear();
        forgetRequests();
        tapPay("alipay");
        if (c.opens) {
            EXPECT_EQ(host.urls, std::vector<std::string>{std::string(c.gateway) + "68&type=1"});
            EXPECT_EQ(refusedLines(), 0u);
        } else {
            EXPECT_TRUE(host.urls.empty());
            EXPECT_EQ(refusedLines(), 1u);
        }
        EXPECT_TRUE(sent().empty()) << "a refused address is not a missing tier";
    }
}

TEST_F(ChargeScreen, AReusedCellKeepsNothingOfTheTierItShowedBefore) {
    openCharge();
    pushTiers(kChargeGateway, {68, 128});
    // Makes sure the second cell has shown a picture of its own; otherwise finding the template's
    // picture later would prove nothing.
    ASSERT_EQ(inCell<host::ImageView>(2, "icon")->getTextureName(), "icon_02");
    // The first tier is not a record, the second names no picture.
    push("PanelCharge", R"({"cmd":"fresh","gateWay":"https://pay.example.com/?m=","data":[7,{"vcoin":60,"num":6}]})");
    frames(1);
    // The 7 is no record but still takes a place in the list, as an empty tier with price 0.
    ASSERT_EQ(tiers()->getTotalLength(), 2);
    struct Want {
        std::string vcoin, rmb2;
        int tag;
    };
    const Want want[] = {{"", "0", 0}, {"60", "6", 6}};
    for (int64_t i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cellText(i, "vcoin"), want[i - 1].vcoin);
        EXPECT_EQ(cellText(i, "rmb2"), want[i - 1].rmb2);
        auto icon = inCell<host::ImageView>(i, "icon");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getTextureName(), "icon_04") << "the template's picture";
        auto button = inCell<host::Button>(i, "btn_charge");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getTag(), want[i - 1].tag);
    }
    // The button of an entry that is not a tier chooses nothing.
    tapTier(1);
    // The prompt is still there after the tap, and the payment below is reported like one without
    // a choice.
    EXPECT_EQ(label("info"), "请选择充值金额");
    forgetRequests();
    tapPay("alipay");
    EXPECT_EQ(sent(), (std::vector<nlohmann::json>{{{"actionid", "charge"}, {"payId", 10000}}}));
    EXPECT_TRUE(host.urls.empty());
    tapTier(2);
    tapPay("alipay");
    EXPECT_EQ(host.urls, std::vector<std::string>{"https://pay.example.com/?m=6&type=1"});
}

TEST_F(ChargeScreen, MistypedFieldsKeepTheListOrReadAsNothing) {
    openCharge();
    pushTiers(kChargeGateway, {6, 68});
    tapTier(2);
    // A list that is not a list keeps the tiers; the address is taken all the same.
    for (const char* data : {R"("x")", R"({"1":{"num":328}})", "5", "null"}) {
        SCOPED_TRACE(data);
        push("PanelCharge",
             std::string(R"({"cmd":"fresh","gateWay":"https://other.example.com/?m=","data":)") + data + "}");
        frames(1);
        EXPECT_EQ(tiers()->getTotalLength(), 2);
        EXPECT_EQ(cellText(2, "rmb2"), "68");
        host.urls.clear();
        tapPay("wechat");
        EXPECT_EQ(host.urls, std::vector<std::string>{"https://other.example.com/?m=68&type=2"});
    }
    // An address that is not a text is refused with one log line.
    for (const char* gateway :
         {"123", R"({"url":"https://pay.example.com/?m="})", R"(["https://pay.example.com/?m="])"}) {
        // Each of these replaces the good address from before. Had it been kept instead, the
        // payment would open it and log nothing.
        SCOPED_TRACE(gateway);
        push("PanelCharge", std::string(R"({"cmd":"fresh","gateWay":)") + gateway + "}");
        frames(1);
        host.urls.clear();
        logs.clear();
        tapPay("alipay");
        EXPECT_TRUE(host.urls.empty());
        EXPECT_EQ(refusedLines(), 1u);
    }
    // Ingots that are neither a number nor a text read as nothing.
    push(
        "PanelCharge",
        R"({"cmd":"fresh","gateWay":"https://pay.example.com/?m=","data":[{"vcoin":[1,2],"num":6},{"vcoin":{"a":1},"num":7}]})");
    frames(1);
    EXPECT_EQ(cellText(1, "vcoin"), "");
    EXPECT_EQ(cellText(2, "vcoin"), "");
    // The tier with unreadable ingots keeps its price; one bad field does not cost the others.
    EXPECT_EQ(cellText(2, "rmb2"), "7");
}

TEST_F(ChargeScreen, AnAnswerWithoutTiersKeepsTheListAndTakesTheNewAddress) {
    openCharge();
    pushTiers(kChargeGateway, {6, 68});
    // The choice is made before the new address arrives, and the payment below still uses it: 68
    // at the other host.
    tapTier(2);
    push("PanelCharge", R"({"cmd":"fresh","gateWay":"https://other.example.com/?m="})");
    frames(1);
    EXPECT_EQ(tiers()->getTotalLength(), 2);
    EXPECT_EQ(cellText(2, "rmb2"), "68");
    tapPay("wechat");
    EXPECT_EQ(host.urls, std::vector<std::string>{"https://other.example.com/?m=68&type=2"});

    // Other push types and commands change nothing.
    push("PanelRecharge", R"({"cmd":"fresh","gateWay":"https://third.example.com/?m=","data":[]})");
    push("PanelCharge", R"({"cmd":"other","gateWay":"https://third.example.com/?m=","data":[]})");
    frames(1);
    EXPECT_EQ(tiers()->getTotalLength(), 2);
    tapPay("wechat");
    EXPECT_EQ(host.urls.back(), "https://other.example.com/?m=68&type=2");
}

} // namespace panel_charge_test
