// The shop pages and buy boxes that show the character's money: built from the server's rows,
// they show the amounts held and follow every money change while the screen is open, shown or
// hidden, each amount in the label that names it.
#include "app/panels/growth/PanelBossPictrue.h"
#include "app/panels/growth/PanelHuWei.h"
#include "app/panels/growth/PanelYuanshen.h"
#include "app/panels/looks/PanelCheng.h"
#include "app/panels/looks/PanelFaBao.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace screen_money_labels_test {

using nlohmann::json;

// Gives the test three amounts that differ from each other, so a label that shows the wrong one
// fails its comparison, and a way to read a label by name. The amounts sit in NetClient, which
// outlives the fixture, so the destructor clears them again.
class ScreenMoneyLabels : public screentest::ScreenFixture {
protected:
    ScreenMoneyLabels() {
        NetClient.mCharacter.mVCoin = 1200;
        NetClient.mCharacter.mVCoinBind = 30;
        NetClient.mCharacter.mGameMoney = 99999;
    }
    ~ScreenMoneyLabels() override {
        NetClient.mCharacter.mVCoin.reset();
        NetClient.mCharacter.mVCoinBind.reset();
        NetClient.mCharacter.mGameMoney.reset();
    }
    // Runs three single frames, so that whatever a screen puts off to a later frame is done before
    // the checks.
    void settleScreen() {
        for (int i = 0; i < 3; ++i)
            frames(1);
    }
    static std::string labelIn(const host::WidgetPtr& page, const std::string& name) {
        auto t = page ? std::dynamic_pointer_cast<host::Text>(page->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
};

TEST_F(ScreenMoneyLabels, APageThatShowsMoneyFollowsEveryChangeWhileItsScreenIsOpen) {
    using Page = std::function<host::WidgetPtr(const PanelModule*)>;
    // The PanelFaBao cases use this one too: their module must also cast to PanelCheng, otherwise
    // the result is null and the ASSERT on the page stops the test.
    auto cheng = [](bool shop) -> Page {
        return [shop](const PanelModule* m) {
            auto* s = dynamic_cast<const PanelCheng*>(m);
            return s ? (shop ? s->shopPage() : s->switchPage()) : nullptr;
        };
    };
    auto huWei = [](bool exp) -> Page {
        return [exp](const PanelModule* m) {
            auto* s = dynamic_cast<const PanelHuWei*>(m);
            return s ? (exp ? s->expBox() : s->danBox()) : nullptr;
        };
    };
    const Page spirit = [](const PanelModule* m) {
        auto* s = dynamic_cast<const PanelYuanshen*>(m);
        return s ? s->buyPage() : nullptr;
    };
    const Page lianHun = [](const PanelModule* m) {
        auto* s = dynamic_cast<const PanelBossPictrue*>(m);
        return s ? s->drawer() : nullptr;
    };
    // Each label with the amount it shows: "coin" ingots, "bind" bound ingots, "gold" gold.
    const struct {
        const char* key;
        const char* type;
        const char* cmd;
        Page page;
        // Two labels may share one amount: on the shop page lblcoin and lblVcoin both follow the
        // ingots.
        std::vector<std::pair<const char*, const char*>> labels;
    } cases[] = {
        {PanelCheng::kKey,
         "PanelCheng",
         "senderData",
         cheng(true),
         {{"lblcoin", "coin"}, {"lblbindcoin", "bind"}, {"lblVcoin", "coin"}, {"lblMoney", "gold"}}},
        {PanelCheng::kKey, "PanelCheng", "senderData2", cheng(false), {{"lblcoin", "coin"}, {"lblbindcoin", "bind"}}},
        {PanelFaBao::kKey,
         "PanelFaBao",
         "senderData",
         cheng(true),
         {{"lblcoin", "coin"}, {"lblbindcoin", "bind"}, {"lblVcoin", "coin"}, {"lblMoney", "gold"}}},
        {PanelFaBao::kKey, "PanelFaBao", "senderData2", cheng(false), {{"lblcoin", "coin"}, {"lblbindcoin", "bind"}}},
        {PanelHuWei::kKey, "PanelHuWei", "senderExpData", huWei(true), {{"lblVcoin", "coin"}, {"lblMoney", "gold"}}},
        {PanelHuWei::kKey, "PanelHuWei", "senderDanData", huWei(false), {{"lblVcoin", "coin"}, {"lblMoney", "gold"}}},
        {PanelYuanshen::kKey, "PanelYuanshen", "senderysData", spirit, {{"lblcoin", "coin"}, {"lblbindcoin", "bind"}}},
        {PanelBossPictrue::kKey,
         "PanelBossPictrue",
         "senderLinHunData",
         lianHun,
         {{"lblcoin", "coin"}, {"lblbindcoin", "bind"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.cmd);
        // The case before leaves 60, no bound amount and 8 behind, so the start values are set
        // anew before the next screen opens.
        NetClient.mCharacter.mVCoin = 1200;
        NetClient.mCharacter.mVCoinBind = 30;
        NetClient.mCharacter.mGameMoney = 99999;
        open(c.key);
        settleScreen();
        ASSERT_TRUE(isOpen(c.key));
        // The row list is empty: the page and its money labels must be there without a single row.
        push(c.type, json{{"cmd", c.cmd}, {"data", json::array()}});
        settleScreen();
        auto page = c.page(panels->moduleOf(c.key));
        ASSERT_TRUE(page);
        auto expect = [&](const std::string& coin, const std::string& bind, const std::string& gold) {
            for (const auto& [label, amount] : c.labels) {
                const std::string want = std::string(amount) == "coin"   ? coin
                                         : std::string(amount) == "bind" ? bind
                                                                         : gold;
                EXPECT_EQ(labelIn(page, label), want) << label;
            }
        };
        // The test has dispatched no money event in this case yet, so the page must have read the
        // amounts by itself.
        expect("1200", "30", "99999");

        // A change while the page shows, and one while it is hidden.
        NetClient.mCharacter.mVCoin = 50;
        // The bound amount loses its value altogether, and its label must then read "0", neither
        // keeping 30 nor going blank.
        NetClient.mCharacter.mVCoinBind.reset();
        NetClient.mCharacter.mGameMoney = 7;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
        expect("50", "0", "7");
        // The amounts change once more, 50 to 60 and 7 to 8, so text left over from the visible
        // page cannot pass for an update.
        page->setVisible(false);
        NetClient.mCharacter.mVCoin = 60;
        NetClient.mCharacter.mGameMoney = 8;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
        expect("60", "0", "8");

        // Once the screen is closed a change reaches nothing of it.
        close(c.key);
        settleScreen();
        ASSERT_FALSE(isOpen(c.key));
        // No label is read after this: the check is that the dispatch returns normally with the
        // screen closed.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    }
}

} // namespace screen_money_labels_test
