/*
 * Sets up the welcome card: stretches it over the screen, places its box and picture, and wires
 * the start button. The guide script gets one report when the card is shown and another on a tap,
 * which also sends the task request and hides the card.
 */
#include "app/tips/TipsWelcome.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/util/Effects.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"

using namespace TipsModuleUtil;

namespace {

// The guide's progress report: 0 when the card is shown, 1 when its button is tapped.
void reportGuide(int index) {
    sendScript(TipsWelcome::kGuidePath, nlohmann::json{{"actionid", "check"}, {"index", index}});
}

} // namespace

void TipsWelcome::initView(TipRecord& self, const NotifyEvent& event) {
    (void)event;
    if (!self.xmlTips)
        return;
    host::Rect s = HudPart::screen();
    self.xmlTips->setContentSize(s.size);
    self.xmlTips->setTouchEnabled(true);
    self.xmlTips->setSwallowTouches(true);
    if (auto box = child<host::Widget>(self, "box_start_game")) {
        box->setAnchorPoint({0.5f, 0.5f});
        // With the centre anchor set above, the box's middle lies at 60% of the height: 384 on a
        // screen 640 high.
        box->setPosition(s.size.width / 2, 0.6f * s.size.height);
    }
    if (auto picture = child<host::ImageView>(self, "img_start_game"))
        picture->loadTexture("needload/img_start_game.png");
    auto start = child<host::Widget>(self, "btn_start_game");
    util::addEffect(start, "spriteEffect", AVATAR_RES::EFFECT, 1, util::OptionalPos{520.f, 32.5f}, std::nullopt, true);
    reportGuide(0);
    // The handler captures neither the record nor the button, so the report after hideTips does
    // not rely on the card still existing.
    onTap(start, [] {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CONTINUE_TASK));
        NetClient.PushScriptTable("task.task1000.reqTaskTips", "");
        hideTips(kKey);
        reportGuide(1);
    });
}
