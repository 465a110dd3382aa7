/*
 * Shows the donation ranking and sends the player's donation. A "reqData" push replaces the
 * ranking and the settings, takes the minimum from the settings and redraws the labels. The edit
 * box keeps m_gold in step with the typed text; a donate press checks that amount against the live
 * ingot balance and the held minimum, then sends it and clears it. Two side panels, one for
 * bonuses and one for input, are opened by toggles that close each other.
 */
#include "app/panels/events/PanelDonate.h"

#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/AttrList.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/EditBox.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <cmath>
#include <string>

namespace {

constexpr float kDonateBoxWidth = 180, kDonateBoxHeight = 45, kDonateBoxFont = 25;
constexpr float kDonateBoxX = 115, kDonateBoxY = 23;
constexpr int kDonatePlaces = 3;

// The figure effects around the first place: sprite name, position, scale and effect id.
struct DonateEffect {
    const char* name;
    float x, y, scale;
    int id;
};
constexpr DonateEffect kDonateEffects[] = {
    {"effectSprite", 60, -60, 1, 1340002},
    {"effectSprite1", -190, -140, 1, 1340003},
    {"effectSprite2", 330, -90, 1.5f, 1340001},
};

// Falls back to a shared empty object, so callers can look up fields without a null check.
// Otherwise the reference points into the body and must be copied before the body goes, as the
// push handler does.
const nlohmann::json& donateRecord(const nlohmann::json& body, const char* key) {
    static const nlohmann::json kNone = nlohmann::json::object();
    const nlohmann::json* found = ScriptPanel::object(body, key);
    return found ? *found : kNone;
}

// Searches below the given root because the three podium plates use the same label names; a search
// from the whole screen could not tell them apart.
void donateLabel(const host::NodePtr& root, const char* name, const std::string& value) {
    if (auto label = HudPart::find<host::Text>(root, name))
        label->setString(value);
}

} // namespace

PanelDonate::PanelDonate() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("reqData", [this](const nlohmann::json& body) {
        m_ranking = donateRecord(body, "data");
        m_conf = donateRecord(body, "dataconf");
        // Taken from the settings just stored; a push without a numeric "minimum" leaves no
        // minimum, and donate() then sends nothing. draw() comes last because it reads both
        // records.
        m_minimum = number(m_conf, "minimum");
        draw();
    });
}

host::WidgetPtr PanelDonate::initView(const NotifyEvent& record) {
    (void)record;
    // A rebuilt view starts without the ranking, minimum or typed amount of the last one.
    m_ranking = nlohmann::json::object();
    m_conf = nlohmann::json::object();
    m_minimum.reset();
    m_gold = 0;
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto holder = find("PanelDonate_bj9")) {
        util::EditBoxParams p;
        p.image = std::string("picicon/null.png");
        p.size = {kDonateBoxWidth, kDonateBoxHeight};
        p.name = kAmountBox;
        p.fontSize = kDonateBoxFont;
        p.x = kDonateBoxX;
        p.y = kDonateBoxY;
        // Centred on its position: a width of 180 at x 115 covers 25 to 205 inside the holder.
        p.anchor = host::Vec2{0.5f, 0.5f};
        p.listener = [this](const std::string& event, host::EditBox& box) { onEdit(event, box); };
        auto box = util::newEditBox(p);
        box->setText("");
        holder->addChild(box);
    }
    playEffects();

    if (auto button = find("Button1"))
        UIRedPoint::addUIPoint(button,
                               [this](host::Widget&, host::TouchEventType) { toggle("att_panel", "shuru_panel"); });
    if (auto button = find("Button2"))
        UIRedPoint::addUIPoint(button,
                               [this](host::Widget&, host::TouchEventType) { toggle("shuru_panel", "att_panel"); });
    for (const char* name : {"att_panel", "shuru_panel"}) {
        auto panel = find(name);
        if (!panel)
            continue;
        // The listener hangs on a child of the panel; a strong pointer here would form a cycle and
        // keep the panel alive.
        std::weak_ptr<host::Widget> weak = panel;
        if (auto close = HudPart::find<host::Widget>(panel, "close"))
            UIRedPoint::addUIPoint(close, [weak](host::Widget&, host::TouchEventType) {
                if (auto p = weak.lock())
                    p->setVisible(false);
            });
    }
    // "Button" is looked up inside the input panel, since so general a name may occur elsewhere in
    // the layout.
    if (auto panel = find("shuru_panel"))
        if (auto button = HudPart::find<host::Widget>(panel, "Button"))
            UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { donate(); });
    return root;
}

void PanelDonate::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData");
}

// "12000000" gives 9999999 and "abc" gives 0. A negative number passes through and is refused
// later by donate(). NaN is caught by itself because it would slip past the upper-limit
// comparison.
double PanelDonate::typedAmount(const std::string& text) {
    const auto value = util::toNumber(text);
    if (!value || std::isnan(*value))
        return 0;
    return *value > kMaxAmount ? kMaxAmount : *value;
}

std::string PanelDonate::bonusText(const nlohmann::json* attrs) {
    if (!attrs)
        return "";
    std::string out;
    // Each entry ends in two spaces, so two entries read "label+value  label+value  ". A list that
    // cannot be converted gives an empty text.
    for (const auto& [label, value] : util::BUffAttclearup(*attrs).value_or(std::vector<util::AttrRow>{}))
        out += label + "+" + value + "  ";
    return out;
}

// "began" clears the hint, the box and the amount; "changed" and "return" both read the amount, so
// a donate press works without a confirmed entry. Other events are ignored.
void PanelDonate::onEdit(const std::string& event, host::EditBox& box) {
    if (event == "began") {
        if (auto num = find("num")) {
            num->setVisible(false);
            setText("num", "");
        }
        box.setText("");
        // The box is empty now, so the held amount is too: a donate press sends only what is typed.
        m_gold = 0;
        return;
    }
    if (event != "changed" && event != "return")
        return;
    // The raw number is kept beside m_gold, which is already capped and no longer tells whether
    // the text was too large.
    const auto typed = util::toNumber(box.getText());
    m_gold = typedAmount(box.getText());
    // The text is corrected only on "return", not under the player's fingers: after typing
    // 12000000 the amount is already 9999999, and the box follows when editing ends.
    if (event == "return" && typed && *typed > kMaxAmount)
        box.setText(util::numberText(kMaxAmount));
}

void PanelDonate::donate() {
    // Refuses 0, negatives and fractions below 1 such as 0.5; written as a negation so that a NaN
    // would be refused too.
    if (!(m_gold >= 1)) {
        NetClient.alertLocalMsg("输入数量错误！", "alert");
        return;
    }
    // Bound ingots do not count.
    if (static_cast<double>(NetClient.mCharacter.mVCoin.value_or(0)) < m_gold) {
        NetClient.alertLocalMsg("当前身上没有这么多元宝！", "alert");
        return;
    }
    // Before the server has told the smallest donation there is nothing to check against.
    if (!m_minimum)
        return;
    if (m_gold < *m_minimum) {
        NetClient.alertLocalMsg("最低捐献" + util::numberText(*m_minimum) + "元宝！", "alert");
        return;
    }
    if (auto panel = find("shuru_panel")) {
        panel->setVisible(false);
        if (auto box = HudPart::find<host::EditBox>(panel, kAmountBox))
            box->setText("");
    }
    // A whole amount is sent as an integer, 100 and not 100.0; one with a fraction goes as the
    // floating-point value.
    nlohmann::ordered_json fields;
    if (const auto whole = util::wholeNumber(m_gold))
        fields["goldnum"] = *whole;
    else
        fields["goldnum"] = m_gold;
    send("donate", fields);
    // Cleared after sending, so another press is refused by the first check until something new is
    // typed.
    m_gold = 0;
}

// If the panel to show is missing, the other one is left as it is.
void PanelDonate::toggle(const char* shown, const char* other) {
    auto panel = find(shown);
    if (!panel)
        return;
    // A second press on the same button closes its panel and does not bring the other back.
    if (panel->isVisible()) {
        panel->setVisible(false);
        return;
    }
    panel->setVisible(true);
    if (auto hide = find(other))
        hide->setVisible(false);
}

void PanelDonate::playEffects() {
    auto player = find("player1");
    auto effects = player ? HudPart::find<host::Node>(player, "effects") : nullptr;
    if (!effects)
        return;
    for (const auto& e : kDonateEffects)
        if (auto sprite = util::addEffect(effects, e.name, AVATAR_RES::EFFECT, e.id, util::OptionalPos{e.x, e.y},
                                          std::nullopt, true))
            sprite->setScale(e.scale);
}

void PanelDonate::draw() {
    const struct {
        const char* label;
        const char* field;
    } thresholds[] = {{"info3", "perlimit1"}, {"info5", "perlimit2"}, {"info7", "perlimit3"}};
    for (const auto& t : thresholds) {
        const auto it = m_conf.find(t.field);
        // A missing or non-numeric threshold is written as 0.
        const double value = it != m_conf.end() ? ScriptPanel::number(*it).value_or(0) : 0;
        setText(t.label, "累计捐献" + util::CurrencyTransition(value) + "元宝获得");
    }
    // The player's own totals as sent, never shortened.
    auto own = [this](const char* field) {
        const std::string shown = text(m_ranking, field);
        return shown.empty() ? std::string("0") : shown;
    };
    setText("info9", "累计捐献：" + own("juanxianlj"));
    setText("juanxianed", "今日捐献：" + own("juanxian"));

    for (int n = 1; n <= kDonatePlaces; ++n) {
        const std::string place = std::to_string(n);
        auto plate = find("player" + place);
        if (!plate)
            continue;
        // A place that is not [name, amount] is an empty place.
        std::string name;
        double amount = 0;
        // Places are keyed by the texts "1" to "3". An entry needs exactly two elements, and
        // without a name its amount is shown as 0, whatever was sent.
        if (const auto it = m_ranking.find(place); it != m_ranking.end() && it->is_array() && it->size() == 2) {
            name = ScriptPanel::text((*it)[0]);
            amount = name.empty() ? 0 : ScriptPanel::number((*it)[1]).value_or(0);
        }
        donateLabel(plate, "attinfo", bonusText(list(m_conf, "buffinfo" + place)));
        if (auto label = HudPart::find<host::Text>(plate, "playername")) {
            label->setString(name.empty() ? "虚名以待" : name);
            label->enableOutline(host::Color4B{0, 0, 0, 255}, 1);
        }
        donateLabel(plate, "juanxian", "已捐：" + util::numberText(amount));
    }

    // The settings number the bonus lists in one run: buffinfo1 to buffinfo3 belong to the podium,
    // buffinfo4 to buffinfo6 to this panel, so att_num1 shows buffinfo4.
    if (auto panel = find("att_panel"))
        for (int n = 1; n <= 3; ++n)
            donateLabel(panel, ("att_num" + std::to_string(n)).c_str(),
                        bonusText(list(m_conf, "buffinfo" + std::to_string(n + 3))));
    // The balance as of this push; it is not refreshed when the ingots change, whereas donate()
    // reads the current value.
    if (auto panel = find("shuru_panel"))
        donateLabel(panel, "gold", util::numberText(NetClient.mCharacter.mVCoin.value_or(0)));
}
