// The teleport countdown, the quick-buy dialog and the use-item card through the tips queue:
// pushes as real bytes, requests read back from the send buffer, the virtual clock.
#include "TipsFixture.h"

#include "app/tips/TipsQuickBuy.h"
#include "app/ui/UIItem.h"
#include "core/ByteArray.h"
#include "host/ImageView.h"

namespace tips_event_test {

class TipsEvents : public tipstest::TipsFixture {
protected:
    ~TipsEvents() override {
        NetClient.mCharacter.mVCoin.reset();
        NetClient.mItems.clear();
    }
    // A quick-buy request as the gem shop raises it, its commit recording the counts.
    void quickBuy(int64_t price) {
        NotifyEvent e(Notify::EVENT_SHOW_TIPS, {{"str", "quickBuy"}, {"itemPrice", price}});
        e.setRef("commitCallFunc", TipsQuickBuy::CommitCall([this](int64_t n) { commits.push_back(n); }));
        show(e);
    }
    // The last request's id and its first three ints (position, type, count of a bag use).
    std::pair<uint16_t, std::vector<int32_t>> lastInts() {
        core::ByteArray c(sendBuffer->bytes());
        const uint16_t id = c.readUShort();
        std::vector<int32_t> v;
        if (id == NetProtocol::cReqBagUseItem)
            for (int i = 0; i < 3; ++i)
                v.push_back(c.readInt());
        return {id, v};
    }
    std::vector<int64_t> commits;
};

TEST_F(TipsEvents, TheTeleportCountsDownToZeroThenFliesOneSecondLater) {
    push("openTips", R"({"name":"taskFly","flyId":"fly7","time":3})");
    EXPECT_EQ(label("lbl_confirm_time"), "3秒后自动传送");
    for (const char* shown : {"2秒后自动传送", "1秒后自动传送", "0秒后自动传送"}) {
        seconds(1);
        EXPECT_EQ(label("lbl_confirm_time"), shown);
    }
    EXPECT_TRUE(tip());
    seconds(1);
    EXPECT_EQ(lastScript(), (std::pair<std::string, std::string>{"player.reqDirectFly", R"({"flyId":"fly7"})"}));
    EXPECT_FALSE(tip());

    // The button flies at once and the countdown never fires after.
    push("openTips", R"({"name":"taskFly","flyId":"fly8","time":3})");
    seconds(1);
    const size_t before = sentCount();
    tap("btn_confirm");
    EXPECT_EQ(lastScript().second, R"({"flyId":"fly8"})");
    const size_t after = sentCount();
    EXPECT_EQ(after, before + 1);
    seconds(5);
    EXPECT_EQ(sentCount(), after);
    // A time that is no number counts as 0: the flight comes after one second.
    push("openTips", R"({"name":"taskFly","flyId":"fly9","time":"soon"})");
    EXPECT_EQ(label("lbl_confirm_time"), "0秒后自动传送");
    seconds(1);
    EXPECT_EQ(lastScript().second, R"({"flyId":"fly9"})");
}

TEST_F(TipsEvents, QuickBuyStaysWithinTheBalance) {
    NetClient.mCharacter.mVCoin = 100;
    quickBuy(30);
    EXPECT_EQ(label("lbl_buy_num"), "1");
    EXPECT_EQ(label("lbl_price_total"), "30");
    tap("btn_buy_inc");
    tap("btn_buy_inc");
    EXPECT_EQ(label("lbl_price_total"), "90");
    tap("btn_buy_inc");
    EXPECT_EQ(label("lbl_buy_num"), "3");
    tap("btn_buy_dec");
    tap("btn_buy_max");
    EXPECT_EQ(label("lbl_buy_num"), "3");
    for (int i = 0; i < 3; ++i)
        tap("btn_buy_dec");
    EXPECT_EQ(label("lbl_buy_num"), "1");
    tap("btn_buy_max");
    tap("btn_commit");
    EXPECT_EQ(commits, (std::vector<int64_t>{3}));
    EXPECT_FALSE(tip());

    // A balance below one unit: the count stays 1, the maximum is 0 and its commit buys nothing.
    NetClient.mCharacter.mVCoin = 20;
    quickBuy(30);
    tap("btn_buy_inc");
    EXPECT_EQ(label("lbl_buy_num"), "1");
    tap("btn_buy_max");
    EXPECT_EQ(label("lbl_buy_num"), "0");
    EXPECT_EQ(label("lbl_price_total"), "0");
    tap("btn_commit");
    EXPECT_EQ(commits.size(), 1u);
    EXPECT_FALSE(tip());

    // A unit price of 0: the maximum keeps the count.
    quickBuy(0);
    tap("btn_buy_inc");
    tap("btn_buy_max");
    EXPECT_EQ(label("lbl_buy_num"), "2");
    tap("btn_cancel");
    EXPECT_FALSE(tip());
    EXPECT_EQ(commits.size(), 1u);
}

TEST_F(TipsEvents, UseItemTakesTheTypesFirstBagPositionWithoutPos) {
    NetItem item;
    item.mTypeID = 5001;
    NetClient.mItems[12] = item;
    // Fields of the server push come in its param.
    push("openTips", R"({"name":"useItem","typeId":5001,"num":2})");
    tap("btn_use");
    EXPECT_EQ(lastInts(), (std::pair<uint16_t, std::vector<int32_t>>{NetProtocol::cReqBagUseItem, {12, 5001, 2}}));
    EXPECT_FALSE(tip());
    // With pos given it is used as it comes; without the type in the bag nothing is sent.
    show("useItem", {{"typeId", 5001}, {"pos", 3}});
    tap("btn_use");
    EXPECT_EQ(lastInts().second, (std::vector<int32_t>{3, 5001, 1}));
    const size_t sent = sentCount();
    show("useItem", {{"typeId", 6001}});
    tap("btn_use");
    EXPECT_EQ(sentCount(), sent);
    EXPECT_FALSE(tip());
}

TEST_F(TipsEvents, AFinishedAchievementIgnoresBackgroundTapsAndGoesAfterSevenSeconds) {
    push("openTips", R"({"name":"achieveComplete","config":{"name":"屠龙","time":"2026-12-28","achieveValue":15,
                         "huizhang":"badge_3","jiangli":"../x"}})");
    EXPECT_EQ(label("achievename"), "屠龙");
    EXPECT_EQ(label("cangetjf"), "15");
    auto icon = widget<host::ImageView>("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getTextureName(), "needload/badge_3.png");
    EXPECT_FLOAT_EQ(icon->getScale(), 0.55f);
    EXPECT_NE(widget<host::ImageView>("imgtaskfinish")->getTextureName(), "needload/../x.png")
        << "an unsafe name loads nothing";
    EXPECT_TRUE(widget<host::Widget>("btn_go")->getChildByName("img_bln"));
    tapAt({5, 5});
    EXPECT_TRUE(tip());
    seconds(6.9);
    EXPECT_TRUE(tip());
    seconds(0.2);
    EXPECT_FALSE(tip());
    // Its button goes to the achievement screen.
    push("openTips", R"({"name":"achieveComplete","config":{}})");
    events.clear();
    tap("btn_go");
    ASSERT_EQ(named(Notify::EVENT_OPEN_PANEL).size(), 1u);
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL)[0].get<std::string>("str"), "main_achieve");
    EXPECT_FALSE(tip());
}

TEST_F(TipsEvents, ADefenceResultWithTwoAwardsClaimsOncePerClose) {
    const char* won = R"({"name":"defendResult","success":true,"successType":"sweep","defendLevel":4,
                          "awards":[{"id":1001,"count":2},{"id":"x","count":1}]})";
    const std::string claim = R"({"actionid":"getAward","awardType":"sweep","level":4})";
    // Closed by its button, by the server's "closeTips" push, and by a background tap.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        push("openTips", won);
        ASSERT_TRUE(tip());
        EXPECT_EQ(widget<host::Button>("btn_confirm")->getTitleText(), "领取奖励");
        EXPECT_FALSE(widget<host::Widget>("word_defend_failure_tips")->isVisible());
        auto slotType = [&](int i) {
            auto slot = widget<host::Widget>("award_icon" + std::to_string(i));
            auto state = slot ? UIItem::slotState(slot->getChildByName(UIItem::kSlotName)) : nullptr;
            return state ? state->typeId : std::optional<int32_t>(-1);
        };
        EXPECT_EQ(slotType(1), 1001);
        EXPECT_EQ(slotType(2), std::nullopt) << "an id that is no number gives an empty slot";
        EXPECT_EQ(slotType(3), std::nullopt);
        const size_t before = sentCount();
        if (way == 0)
            tap("btn_confirm");
        else if (way == 1)
            push("closeTips", R"({"name":"defendResult"})");
        else
            tapAt({5, 5});
        EXPECT_FALSE(tip());
        EXPECT_EQ(sentCount(), before + 1);
        EXPECT_EQ(lastScript(), (std::pair<std::string, std::string>{"gui.PanelDefend.onPanelData", claim}));
    }
    // Lost without awards: the slots hide, the title stays, the claim carries no type or level.
    push("openTips", R"({"name":"defendResult","success":false})");
    EXPECT_EQ(widget<host::Button>("btn_confirm")->getTitleText(), "确定");
    EXPECT_FALSE(widget<host::Widget>("award_icon1")->isVisible());
    EXPECT_FALSE(widget<host::Widget>("word_defend_result")->isVisible());
    tap("btn_confirm");
    EXPECT_EQ(lastScript().second, R"({"actionid":"getAward"})");
}

} // namespace tips_event_test
