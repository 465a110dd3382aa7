/*
 * Ties the code box, the claim button and the reward slots together around m_code. Edit events
 * write it, a claim sends and then empties it, so what goes out is the last value an event stored
 * rather than the box's text at that moment. Opening asks for "init", whose answer fills the
 * slots.
 */
#include "app/panels/recharge/PanelZBZL.h"

#include "app/GameEvent.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/game.h"
#include "config.h"
#include "host/EditBox.h"
#include "host/Text.h"

namespace {

constexpr host::Color4B kZbzlWhite{255, 255, 255, 255};
constexpr float kZbzlBoxWidth = 200, kZbzlBoxHeight = 45, kZbzlBoxFont = 25;

} // namespace

PanelZBZL::PanelZBZL() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("init", [this](const nlohmann::json& body) { drawRewards(list(body, "items")); });
}

host::WidgetPtr PanelZBZL::initView(const NotifyEvent& record) {
    (void)record;
    m_code.clear();
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto button = find("zbzl_btn"))
        GameEvent::addClickEventListener(button, [this](host::Widget&) { claim(); });
    if (auto label = find<host::Text>("zbzl_label")) {
        label->setTextColor(kZbzlWhite);
        util::EditBoxParams p;
        p.image = std::string("picicon/null.png");
        p.size = {kZbzlBoxWidth, kZbzlBoxHeight};
        p.name = kCodeBox;
        p.fontSize = kZbzlBoxFont;
        p.color = kZbzlWhite;
        // Half the label's size centres the box in it: a label of 300 by 50 puts it at 150, 25.
        const host::Size area = label->getContentSize();
        p.x = area.width / 2;
        p.y = area.height / 2;
        p.listener = [this](const std::string& event, host::EditBox& box) { onEdit(event, box); };
        auto box = util::newEditBox(p);
        box->setText("");
        label->addChild(box);
    }
    return root;
}

void PanelZBZL::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    reportGuideStep(kGuideOpened);
    send("init");
}

void PanelZBZL::onClosedByButton(const std::string& key, const std::string& from) {
    (void)key;
    (void)from;
    reportGuideStep(kGuideClosed);
}

void PanelZBZL::onEdit(const std::string& event, host::EditBox& box) {
    const std::string& fallback = buildSwitches.CONFIG_DEFAULT_GIFT_CODE;
    if (event == "began") {
        // The box sits inside this label, so the label's own text is emptied to keep it from
        // showing behind what is typed.
        if (auto label = find<host::Text>("zbzl_label"))
            label->setString("");
        // The box itself stays empty: the default shows only once confirmed.
        m_code = box.getText().empty() ? fallback : box.getText();
    } else if (event == "changed") {
        // No default here: erasing all the text leaves an empty code, and a claim made before
        // return sends it empty.
        m_code = box.getText();
    } else if (event == "return") {
        m_code = box.getText().empty() ? fallback : box.getText();
        box.setText(m_code);
        game::testmling = m_code;
        reportGuideStep(kGuideConfirmed);
    }
}

void PanelZBZL::claim() {
    // Sent as it stands, an empty code included: the server judges it. Never logged.
    send("claim", {{"str", m_code}});
    // Emptied only after the send has read it; a second tap without a new edit sends an empty
    // code.
    m_code.clear();
    if (auto box = find<host::EditBox>(kCodeBox))
        box->setText("");
    reportGuideStep(kGuideClaimed);
}

void PanelZBZL::drawRewards(const nlohmann::json* items) {
    // Runs through all the slots even for a short list: with five items, slots 6 to 18 are filled
    // with nothing.
    for (int n = 1; n <= kRewards; ++n)
        TimeLimitedOffer::fillSlot(find("zbzl_item" + std::to_string(n)), items ? at(*items, n) : nullptr);
}
