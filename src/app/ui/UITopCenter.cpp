/*
 * Runs the star display, the return question and the collection bar inside one widget tree, which
 * init_ui stores as a weak pointer. Pushed panel data enters at handlePanelData, which picks the
 * star display or the question. A progress start enters at showProgressBar, whose fill animation
 * ends by calling hideProgressBar. Children are looked up by name on each call, so init_ui has to
 * run first, and a part missing from the layout is skipped.
 */
#include "app/ui/UITopCenter.h"

#include "app/Notify.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILoadingBar.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"

#include <functional>

namespace UITopCenter {

namespace {

struct State {
    std::weak_ptr<host::Widget> topCenter;
};
State state;

host::WidgetPtr child(const std::string& name) {
    return HudPart::find<host::Widget>(state.topCenter.lock(), name);
}

void askTownReturn() {
    NotifyEvent tip(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                              {"lblConfirm", "恭喜完成通关点击确认回城？"},
                                              {"btnConfirm", "取消"},
                                              {"btnCancel", "确定"}});
    // The button titled "确定" is the cancel button: it is the one that goes back to town.
    tip.setRef("cancelCallBack", std::function<void()>([] {
                   HudPart::sendScript("gui.PanelBag.handlePanelData", {{"actionid", "useRandomhuicheng"}});
               }));
    NetClient.dispatchEvent(tip);
}

} // namespace

void showPassStar(const nlohmann::json& data) {
    auto layer = child("layerPassStar");
    if (!layer)
        return;
    layer->setVisible(true);
    // No usable count means 0, which hides all three stars. With 2, img_star1 and img_star2 show
    // and img_star3 is hidden.
    int64_t stars = HudPart::integer(data, "passStar").value_or(0);
    // Our stars: places 1..3 lit up to the number won.
    for (int i = 1; i <= 3; ++i)
        if (auto star = HudPart::find<host::Widget>(layer, "img_star" + std::to_string(i)))
            star->setVisible(i <= stars);
    // The sequence lasts 3.6 seconds (0.3 + 0.3 + 3) before it hides the layer. Without this stop,
    // a second result inside that time would be hidden early by the first one's Hide.
    layer->stopAllActions();
    layer->runAction(host::Sequence::create({host::ScaleTo::create(0.3, 1.4f), host::ScaleTo::create(0.3, 1.f),
                                             host::DelayTime::create(3), host::Hide::create()}));
}

void handlePanelData(const NotifyEvent& event) {
    if (auto body = HudPart::pushOfType(event, "showPassStar"))
        showPassStar(*body);
    else if (auto type = event.fields.find("type");
             type != event.fields.end() && type->is_string() && *type == "PanelApotheosizetk")
        askTownReturn();
}

void showProgressBar(const NotifyEvent& event) {
    auto bg = child("progress_bar_bg");
    auto bar = HudPart::find<UILoadingBar>(state.topCenter.lock(), "progress_bar");
    if (!bg || !bar)
        return;
    bg->setVisible(true);
    if (event.has("info"))
        if (auto tip = child("img_lbl_tip")) {
            // Stopping by tag keeps a repeated start from stacking a second blink, and leaves
            // other actions of the tip alone.
            tip->stopAllActionsByTag(kBlinkTag);
            auto blink = host::RepeatForever::create(
                host::Sequence::create({host::FadeIn::create(0.5), host::FadeOut::create(0.5)}));
            blink->setTag(kBlinkTag);
            tip->runAction(blink);
        }
    // A time of 0 or less keeps the bar's earlier fill time.
    double time = event.get<double>("time", 0);
    if (time > 0)
        bar->setProgressTime(time);
    NetClient.m_bCollecting = true;
    bar->setPercent(0, 100);
    bar->setPercentWithAnimation(100, 100, [] { hideProgressBar(); });
}

void hideProgressBar() {
    if (auto bg = child("progress_bar_bg"))
        bg->setVisible(false);
    if (auto bar = HudPart::find<UILoadingBar>(state.topCenter.lock(), "progress_bar")) {
        bar->stopAllActions();
        bar->setPercent(0, 100);
    }
    if (auto tip = child("img_lbl_tip")) {
        tip->stopAllActionsByTag(kBlinkTag);
        // The blink may have been stopped halfway through a fade, so full opacity is put back by
        // hand.
        tip->setOpacity(255);
    }
}

void init_ui(const host::WidgetPtr& r) {
    // Cleared before the null test, so a call without a widget also lets go of the previous tree.
    state = State{};
    if (host::Node::isNull(r))
        return;
    state.topCenter = r;
    r->setAnchorPoint({0.5f, 1});
    HudPart::alignToScreen(*r, {0.5f, 1});
    if (auto w = child("layerFuben"))
        w->setVisible(false);
    if (auto w = child("layerPassStar"))
        w->setVisible(false);
    if (auto bg = child("progress_bar_bg")) {
        // The offset follows the screen height: 720 gives -180.
        bg->setPositionY(-0.25f * HudPart::screen().size.height);
        bg->setVisible(false);
    }
    if (auto bar = HudPart::find<UILoadingBar>(r, "progress_bar")) {
        bar->setFormatString("");
        bar->setPositionY(12);
    }
    NetClient.proxy(r).addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), handlePanelData);
}

} // namespace UITopCenter
