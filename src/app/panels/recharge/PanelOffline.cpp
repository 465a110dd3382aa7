/*
 * Loads the claim screen, completes it once it opens and turns a tap on a claim button into a
 * request. initView only brings in the view and starts the tier picture; the account box, the
 * effect and the button wiring wait for onScreenOpen. A button's name and the number it sends come
 * from the same entry of tiers(), so the two cannot drift apart.
 */
#include "app/panels/recharge/PanelOffline.h"

#include "app/GameEvent.h"
#include "app/init.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/EditBox.h"

namespace {

constexpr float kOfflineBoxWidth = 180, kOfflineBoxHeight = 30, kOfflineBoxFont = 24;

} // namespace

PanelOffline::PanelOffline() : ScriptPanel({kModule, kPath, {}}) {}

// Built on the first call and shared afterwards: six listed tiers plus 107 to 126 make 26 entries,
// 107 for instance giving "btn_107" with tier 107.
const std::vector<PanelOffline::Tier>& PanelOffline::tiers() {
    static const std::vector<Tier> all = [] {
        std::vector<Tier> out;
        for (int tier : {10, 20, 30, 40, 50, 100})
            out.push_back({"btn_" + std::to_string(tier), tier});
        for (int tier = 107; tier <= 126; ++tier)
            out.push_back({"btn_" + std::to_string(tier), tier});
        return out;
    }();
    return all;
}

void PanelOffline::addBox(const host::WidgetPtr& holder, util::EditBoxParams p, const std::string& text) {
    p.image = std::string("picicon/null.png");
    auto box = util::newEditBox(p);
    box->setText(text);
    holder->addChild(box);
}

// A missing content or button is skipped without a word, so a template need not carry every button
// that tiers() names. The tap is moved into the listener because it has to outlive this call.
void PanelOffline::showButton(const host::WidgetPtr& content, const std::string& name, std::function<void()> tap) {
    if (auto button = content ? HudPart::find<host::Widget>(content, name) : nullptr) {
        button->setVisible(true);
        GameEvent::addClickEventListener(button, [tap = std::move(tap)](host::Widget&) { tap(); });
    }
}

host::WidgetPtr PanelOffline::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto box = find("box_recharge"))
        util::asyncload(box->getParentPtr(), "box_recharge", kPicture);
    return root;
}

void PanelOffline::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    if (auto holder = find("lbl_edit")) {
        util::EditBoxParams p;
        p.size = {kOfflineBoxWidth, kOfflineBoxHeight};
        p.name = kAccountBox;
        p.fontSize = kOfflineBoxFont;
        p.placeHolder = "输入支付宝账号";
        const host::Size area = holder->getContentSize();
        // Half the holder's size puts the box at its middle: a holder of 200 by 40 gives 100, 20.
        p.x = area.width / 2;
        p.y = area.height / 2;
        addBox(holder, p, "");
    }
    util::addEffect(view(), kEffectName, AVATAR_RES::EFFECT, kEffectId, util::OptionalPos{kEffectX, kEffectY});
    auto content = find("content");
    for (const auto& t : tiers())
        showButton(content, t.button, [this, tier = t.tier] { claim(tier); });
}

void PanelOffline::claim(int tier) {
    // Only an empty account box sends; its holder is out of sight, so every tap does.
    auto box = find<host::EditBox>(kAccountBox);
    const std::string account = box ? box->getText() : std::string();
    if (!account.empty())
        return;
    // The tier goes as a number, which the screens' text action key cannot carry.
    const nlohmann::ordered_json body{{"actionid", tier}, {"zh", account}};
    NetClient.PushScriptTable(scriptPath(), util::encode(body));
}
