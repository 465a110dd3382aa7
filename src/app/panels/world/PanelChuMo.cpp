/*
 * Sends one command for each button press and redraws the dialog from the state records that come
 * in. initView loads the view, hides both button boxes, binds the buttons and asks for a first
 * record with "panel". draw then fills the texts and stars and leaves the description and the
 * choice of box to its two helpers. What passes from a record to a later press is the flag on
 * btn_accept_task: drawState writes it and pressAccept reads it.
 */
#include "app/panels/world/PanelChuMo.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/panels/world/PanelNpcTalk.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ScrollView.h"
#include "host/Text.h"

#include <string>
#include <utility>

namespace {

constexpr float kChuMoLabelInset = 20;
constexpr float kChuMoLineSpace = 20;

void chuMoPictures(host::Button& button, const std::string& picture) {
    button.loadTextures(picture, picture, "", host::TextureResType::Plist);
}

} // namespace

PanelChuMo::PanelChuMo() : ScriptPanel({kModule, kPath, {}, "cmd"}) {
    onBody(kModule, [this](const nlohmann::json& body) { draw(body); });
}

host::WidgetPtr PanelChuMo::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // Neither box shows until a record's taskState has chosen one.
    for (const char* box : {"box_get_award", "box_accept_task"})
        if (auto w = find(box))
            w->setVisible(false);
    util::asyncload(root, "talk_bg", kBackground, true);
    // Stands until a record carries an npcName.
    setText("lbl_npc_name", "除魔使者");
    PanelNpcTalk::bindArrowClose(root, kKey);
    auto bind = [this](const char* name, std::function<void()> action) {
        if (auto button = find(name))
            UIRedPoint::addUIPoint(button,
                                   [action = std::move(action)](host::Widget&, host::TouchEventType) { action(); });
    };
    bind("btn_accept_task", [this] { pressAccept(); });
    bind("btn_refresh_star", [this] { send("freshTask"); });
    bind("btn_get_award", [this] { send("getAward1"); });
    bind("btn_double_award", [this] { send("getAward2"); });
    bind("btn_treble_award", [this] { send("getAward3"); });
    send("panel");
    return root;
}

// With the flag unset, as before the first record, the press counts as a first acceptance and
// sends acceptTask.
void PanelChuMo::pressAccept() {
    auto button = find("btn_accept_task");
    const bool* accepted = button ? button->getUser<bool>(kAcceptedFlag) : nullptr;
    send(accepted && *accepted ? "continueTask" : "acceptTask");
}

void PanelChuMo::draw(const nlohmann::json& state) {
    // The body handler is registered in the constructor, so a record can come while there is no
    // view to draw on.
    if (!state.is_object() || !view())
        return;
    if (auto name = textOf(state, "npcName"))
        setText("lbl_npc_name", *name);
    setText("lbl_times_remain", "今日剩余次数：" + text(state, "timesRemain"));

    // A missing price counts as 0: the label is hidden, and drawState gets the same 0 for its
    // choice of picture.
    const double cost = number(state, "acceptCost").value_or(0);
    if (auto label = find<host::Text>("lbl_accept_cost")) {
        label->setString(cost > 0 ? "花费" + util::numberText(cost) + "元宝" : "");
        label->setVisible(cost > 0);
    }
    // An award missing from the record leaves its label as it was.
    if (const nlohmann::json* award = object(state, "taskAward")) {
        for (auto [key, label] : {std::pair{"exp", "lbl_award_exp"}, std::pair{"reputation", "lbl_award_reputation"}})
            if (auto v = textOf(*award, key))
                setText(label, *v);
    }
    if (auto refresh = find("btn_refresh_star")) {
        const bool can = flag(state, "canRefresh");
        refresh->setBright(can);
        refresh->setTouchEnabled(can);
    }
    drawDescription(text(state, "taskDesp"));
    drawState(state, cost);

    // Level 3 fills stars 1 to 3 and leaves 4 to 10 as circles; a missing level counts as 1, and
    // one above kStars fills them all.
    const int64_t level = integer(state, "taskLevel").value_or(1);
    for (int i = 1; i <= kStars; ++i)
        if (auto star = find<host::ImageView>("img_star_" + std::to_string(i)))
            star->loadTexture(level >= i ? "img_task_star" : "img_task_star_circle", host::TextureResType::Plist);
}

void PanelChuMo::drawDescription(const std::string& markup) {
    auto area = find<host::ScrollView>("npc_scroll");
    if (!area)
        return;
    area->setContentSize({kAreaWidth, kAreaHeight});
    area->setInnerContainerSize({kAreaWidth, kAreaHeight});
    area->setClippingEnabled(true);
    // Each draw adds a new label, so the old one has to go first or the texts would overlap.
    area->removeAllChildren();
    UIRichLabel::Options o;
    o.size = {kAreaWidth - kChuMoLabelInset, 0};
    o.space = kChuMoLineSpace;
    auto label = UIRichLabel::create(o);
    label->setAnchorPoint({0, 0});
    label->setPosition(0, 0);
    area->addChild(label);
    // The height is known only once the markup is set, and the placing below needs it: a text 50
    // high goes to y = 130 - 50 = 80.
    const host::Size text = label->setRichLabel(markup, std::string(kKey), 20.f);
    // A short text starts at the top of the area.
    if (text.height < kAreaHeight)
        label->setPositionY(kAreaHeight - text.height);
    area->setInnerContainerSize({kAreaWidth, text.height});
    area->setBounceEnabled(true);
    // Comes after the inner size is set, since the top depends on it.
    area->jumpToTop();
}

void PanelChuMo::drawState(const nlohmann::json& state, double acceptCost) {
    auto awardBox = find("box_get_award");
    auto acceptBox = find("box_accept_task");
    // Hiding both first means that a record without taskState, or with one above TSCOMP, shows
    // neither box.
    if (awardBox)
        awardBox->setVisible(false);
    if (acceptBox)
        acceptBox->setVisible(false);
    const std::optional<int64_t> taskState = integer(state, "taskState");
    if (!taskState)
        return;
    // States below TSCOMP other than the two tested here show the box but keep the button's
    // earlier picture and flag.
    if (*taskState < Const::TSCOMP) {
        if (acceptBox)
            acceptBox->setVisible(true);
        auto button = find<host::Button>("btn_accept_task");
        if (!button)
            return;
        if (*taskState == Const::TSACCE) {
            chuMoPictures(*button, acceptCost > 0 ? "btn_buy_task" : "btn_accept_task");
            button->setUserValue(kAcceptedFlag, false);
        } else if (*taskState == Const::TSACED) {
            button->setUserValue(kAcceptedFlag, true);
            chuMoPictures(*button, "btn_continue_task");
        }
    } else if (*taskState == Const::TSCOMP) {
        if (awardBox)
            awardBox->setVisible(true);
        if (auto halo = find("img_treble_award_halo")) {
            // A new pulse in place of the running one, never a second beside it.
            halo->stopAllActions();
            // One pulse takes two kHaloSeconds, 0.5 out and 0.5 in, so one second.
            halo->runAction(host::RepeatForever::create(
                host::Sequence::create({host::FadeOut::create(kHaloSeconds), host::FadeIn::create(kHaloSeconds)})));
        }
    }
}
