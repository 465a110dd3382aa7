#include "app/panels/recharge/PanelDailyRecharge.h"

#include "app/init.h"
#include "app/panels/recharge/PanelCharge.h"
#include "app/panels/recharge/PanelFirstRecharge.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "core/AnimationManager.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextAtlas.h"

#include <string>

namespace {

constexpr float kDailyDigitWidth = 20, kDailyDigitHeight = 60;
constexpr host::Vec2 kDailyDigitsAt{391, 335};
constexpr host::Vec2 kDailyGlowAt{32, 32};
constexpr int kDailyGlowOrder = 10;
constexpr float kDailyClaimEffectX = 67, kDailyClaimEffectY = 18;

// The looping glow over a reward holder, added once.
void dailyGlow(const host::WidgetPtr& holder) {
    if (!holder || holder->getChildByName(PanelDailyRecharge::kGlowName))
        return;
    auto sprite = host::Sprite::create();
    sprite->setName(PanelDailyRecharge::kGlowName);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(kDailyGlowAt);
    sprite->setBlendAdditive(true);
    holder->addChild(sprite, kDailyGlowOrder);
    core::AnimationManager::getInstance().loadAnimationAsync(sprite, AVATAR_RES::EFFECT,
                                                             PanelDailyRecharge::kGlowEffect, 4, 0, 5, true);
}

void dailyArt(const host::WidgetPtr& button, const char* art) {
    if (auto b = std::dynamic_pointer_cast<host::Button>(button))
        b->loadTextures(art, art, "", host::TextureResType::Plist);
}

} // namespace

PanelDailyRecharge::PanelDailyRecharge() : ScriptPanel({kModule, kPath, {}}) {
    on("updateRechargeAwards", [this](const nlohmann::json& body) { onAwards(body); });
}

host::WidgetPtr PanelDailyRecharge::initView(const NotifyEvent& record) {
    (void)record;
    m_action = Action::None;
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panelBg", kBackground);
    auto digits = host::TextAtlas::create("0", kDigits, kDailyDigitWidth, kDailyDigitHeight, U'0');
    digits->setName(kDigitLabel);
    digits->setAnchorPoint({0.5f, 0.5f});
    digits->setPosition(kDailyDigitsAt);
    root->addChild(digits);
    if (auto button = find("btnState")) {
        button->setVisible(false);
        UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { tapButton(); });
    }
    for (int i = 1; i <= kItems; ++i)
        dailyGlow(find("icon" + std::to_string(i)));
    return root;
}

void PanelDailyRecharge::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqUpdateData");
}

void PanelDailyRecharge::onAwards(const nlohmann::json& body) {
    // Amounts and flags that are missing or no number read 0.
    const double missing = number(body, "againc").value_or(0);
    const double claimed = number(body, "ling").value_or(0);
    static const nlohmann::json kNoData = nlohmann::json::object();
    const nlohmann::json* found = object(body, "dataTable");
    const nlohmann::json& data = found ? *found : kNoData;

    if (auto digits = find<host::TextAtlas>(kDigitLabel))
        digits->setString(util::numberText(missing));
    setText("labAllVcion", "价值：" + text(data, "value") + "灵符");

    const nlohmann::json* ids = list(data, "ids");
    const nlohmann::json* nums = list(data, "nums");
    for (int i = 1; i <= kItems; ++i)
        PanelFirstRecharge::showItem(find("icon" + std::to_string(i)), ids, nums, i);

    auto button = find("btnState");
    if (claimed == 0 && missing == 0) {
        dailyArt(button, "btn_lqjl");
        m_action = Action::Claim;
        util::addEffect(button, kButtonEffect, AVATAR_RES::EFFECT, kClaimEffect,
                        util::OptionalPos{kDailyClaimEffectX, kDailyClaimEffectY});
    } else if (claimed == 0 && missing > 0) {
        const double need = number(data, "need").value_or(0);
        dailyArt(button, need == 600 || need == 700 ? "btn_cdxq" : "btn_jxcz");
        m_action = Action::Recharge;
    }
    // Already claimed today: the art and the action stay as they were.
    const bool hide = flag(body, "hideBtn");
    if (button)
        button->setVisible(!hide);
    if (auto mark = find("imgYlq"))
        mark->setVisible(hide);
}

void PanelDailyRecharge::tapButton() {
    switch (m_action) {
    case Action::Recharge:
        HudPart::openPanel(PanelCharge::kKey);
        break;
    case Action::Claim:
        send("receive");
        break;
    case Action::None:
        break;
    }
}
