// Screens that buy through a quantity dialog and a confirm tip: the tips layer in the scene, the
// remembered tip choices cleared around each test, the alerts shown, the requests on a channel and
// the balances.
#pragma once
#include "app/tips/UITipsManager.h"
#include "app/ui/AlertCheckbox.h"
#include "support/ScreenFixture.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace purchasetest {

class PurchaseScreen : public screentest::ScreenFixture {
protected:
    PurchaseScreen() {
        NetClient.AlertCheckbox.clear();
        UITipsManager::reset();
        tips = UITipsManager::init();
        scene->addChild(tips, 105);
    }
    ~PurchaseScreen() override {
        UITipsManager::reset();
        NetClient.AlertCheckbox.clear();
    }

    // The alerts shown since the last call.
    std::vector<std::string> takeAlerts() {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg"));
        events.clear();
        return out;
    }
    // The requests on the channel since the last call.
    std::vector<nlohmann::json> takeRequests(const std::string& path) {
        auto out = scriptsTo(path);
        forgetRequests();
        return out;
    }
    // The confirm tip shown, or null.
    host::NodePtr confirmTip() const {
        for (const auto& c : tips->getChildren())
            if (c && c->isVisible() && c->findByName("btnConfirm"))
                return c;
        return nullptr;
    }
    // A dialog's totals: (unbound, bound).
    std::pair<std::string, std::string> totalsOf(const host::NodePtr& dialog) {
        return {text(dialog, "totalpricesnum"), text(dialog, "totalpricesnumbind")};
    }
    static void setMoney(int64_t gold, int64_t bindGold, int64_t ingots, int64_t bindIngots) {
        NetClient.mCharacter.mGameMoney = gold;
        NetClient.mCharacter.mGameMoneyBind = bindGold;
        NetClient.mCharacter.mVCoin = ingots;
        NetClient.mCharacter.mVCoinBind = bindIngots;
    }

    host::WidgetPtr tips;
};

} // namespace purchasetest
