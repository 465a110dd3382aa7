#include "app/tips/TipsFly.h"

#include "app/ui/HudPart.h"
#include "app/util/NumberText.h"
#include "host/Action.h"
#include "host/Text.h"

using namespace TipsModuleUtil;

namespace {

// Whole seconds; a value that is no number counts as 0.
int64_t secondsOf(const nlohmann::json& v) {
    return v.is_number() ? util::jsonInteger(v).value_or(0) : 0;
}

std::string countText(int64_t t) {
    return std::to_string(t) + "秒后自动传送";
}

} // namespace

void TipsFly::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const nlohmann::json param = event.fields.value("param", nlohmann::json::object());
    m_flyId = param.is_object() ? param.value("flyId", nlohmann::json()) : nlohmann::json();
    m_time = param.is_object() ? secondsOf(param.value("time", nlohmann::json())) : 0;
    host::Rect s = HudPart::screen();
    self.xmlTips->setContentSize(s.size);
    self.xmlTips->setTouchEnabled(true);
    if (auto box = child<host::Widget>(self, "box_fly")) {
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(s.size.width / 2, s.size.height / 2);
    }
    setLabel(self, "lbl_confirm_time", countText(m_time));
    onTap(child<host::Widget>(self, "btn_confirm"), [this] { fly(); });
    host::WidgetPtr root = self.xmlTips;
    std::weak_ptr<host::Widget> weak = root;
    auto tick = host::CallFunc::create([this, weak] {
        auto r = weak.lock();
        if (!r || r->isReleased() || m_flown)
            return;
        if (m_time <= 0) {
            fly();
            return;
        }
        --m_time;
        if (auto label = std::dynamic_pointer_cast<host::Text>(r->findByName("lbl_confirm_time")))
            label->setString(countText(m_time));
    });
    root->runAction(host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(1), tick})));
}

void TipsFly::fly() {
    if (m_flown)
        return;
    m_flown = true;
    sendScript("player.reqDirectFly", nlohmann::json{{"flyId", m_flyId.value_or(nlohmann::json())}});
    hideTips(kKey);
}
