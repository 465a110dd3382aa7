#include "app/tips/TipsDefendResult.h"

#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "host/Button.h"
#include "host/ImageView.h"

#include <cstdint>

using namespace TipsModuleUtil;

namespace {

// An award's slot: its type and count, or an empty slot for an id that is no number.
void fillSlot(const host::WidgetPtr& slot, const nlohmann::json* award) {
    ItemSlotParam p;
    p.parent = slot;
    if (award && award->is_object()) {
        auto id = award->find("id");
        if (id != award->end() && id->is_number())
            if (auto n = util::jsonInteger(*id); n && *n >= 0 && *n <= INT32_MAX) {
                p.typeId = static_cast<int32_t>(*n);
                auto count = award->find("count");
                if (count != award->end() && count->is_number())
                    p.num = ItemCount(count->get<double>());
            }
    }
    UIItem::getItem(p);
}

} // namespace

void TipsDefendResult::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const nlohmann::json param = event.fields.value("param", nlohmann::json::object());
    auto field = [&](const char* key) {
        return param.is_object() && param.contains(key) ? param[key] : nlohmann::json();
    };
    host::Rect s = HudPart::screen();
    self.xmlTips->setAnchorPoint({0.5f, 0.5f});
    self.xmlTips->setPosition(s.size.width / 2, 0.6f * s.size.height);
    auto confirm = child<host::Button>(self, "btn_confirm");
    if (confirm)
        confirm->setTitleText("确定");
    auto result = child<host::ImageView>(self, "word_defend_result");
    auto bg = child<host::ImageView>(self, "tips_bg");
    if (field("success") == true) {
        const bool sweep = field("successType") == "sweep";
        if (result) {
            result->setVisible(true);
            result->loadTexture(sweep ? "word_defend_success_sweep" : "word_defend_success_challenge",
                                host::TextureResType::Plist);
        }
        if (bg)
            bg->loadTexture("needload/img_defend_success_bg.png");
        m_successType = field("successType");
        m_defendLevel = field("defendLevel");
    } else {
        if (result)
            result->setVisible(false);
        if (bg)
            bg->loadTexture("needload/img_defend_failure_bg.png");
    }
    const nlohmann::json awards = field("awards");
    const bool withAwards = awards.is_array() && !awards.empty();
    if (auto failure = child<host::Widget>(self, "word_defend_failure_tips"))
        failure->setVisible(!withAwards);
    if (withAwards && confirm)
        confirm->setTitleText("领取奖励");
    for (size_t i = 0; i < 3; ++i) {
        auto slot = child<host::Widget>(self, "award_icon" + std::to_string(i + 1));
        if (!slot)
            continue;
        slot->setVisible(withAwards);
        if (withAwards)
            fillSlot(slot, i < awards.size() ? &awards[i] : nullptr);
    }
    onTap(confirm, [] { hideTips(kKey); });
}

void TipsDefendResult::closeCall(TipRecord& self) {
    (void)self;
    nlohmann::json body{{"actionid", "getAward"}};
    if (m_successType)
        body["awardType"] = *m_successType;
    if (m_defendLevel)
        body["level"] = *m_defendLevel;
    sendScript("gui.PanelDefend.onPanelData", body);
}
