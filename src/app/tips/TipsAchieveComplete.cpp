#include "app/tips/TipsAchieveComplete.h"

#include "app/Notify.h"
#include "app/util/AnnounceText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/ImageView.h"

using namespace TipsModuleUtil;

namespace {

// A picture named by the push, from needload/, when the name is a safe resource name.
void loadPicture(const TipRecord& self, const char* widget, const nlohmann::json& config, const char* key,
                 float scale) {
    auto img = child<host::ImageView>(self, widget);
    const std::optional<std::string> name = text(config, key);
    if (!img || !name || !util::isSafeResName(*name, "achievement picture"))
        return;
    img->loadTexture("needload/" + *name + ".png");
    img->setScale(scale);
}

} // namespace

void TipsAchieveComplete::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    nlohmann::json config = nlohmann::json::object();
    if (auto param = event.fields.find("param"); param != event.fields.end() && param->is_object())
        if (auto c = param->find("config"); c != param->end() && c->is_object())
            config = *c;
    setLabel(self, "achievename", text(config, "name").value_or(""));
    setLabel(self, "lbl_time", text(config, "time").value_or(""));
    setLabel(self, "cangetjf", text(config, "achieveValue").value_or(""));
    loadPicture(self, "icon", config, "huizhang", 0.55f);
    loadPicture(self, "imgtaskfinish", config, "jiangli", 0.8f);
    if (auto go = child<host::Widget>(self, "btn_go")) {
        go->setScale(0.8f);
        util::addHaloToButton(go, "btn_normal_light3");
    }
    if (auto jf = child<host::Widget>(self, "img_jf"))
        jf->setScale(0.8f);
    auto click = [](const host::WidgetPtr& w, std::function<void()> action) {
        if (!w)
            return;
        w->setTouchEnabled(true);
        w->addTouchEventListener([action = std::move(action)](host::Widget&, host::TouchEventType t) {
            if (t == host::TouchEventType::Ended)
                action();
        });
    };
    click(child<host::Widget>(self, "btn_go"), [] {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "main_achieve"}}));
        hideTips(kKey);
    });
    click(child<host::Widget>(self, "btn_close"), [] { hideTips(kKey); });
    self.xmlTips->stopAllActions();
    self.xmlTips->runAction(
        host::Sequence::create({host::DelayTime::create(kSeconds), host::CallFunc::create([] { hideTips(kKey); })}));
}
