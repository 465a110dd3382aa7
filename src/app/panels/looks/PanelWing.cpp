/*
 * Draws the wing's current and next tier, attributes and blessing progress from "update" replies,
 * and can repeat the upgrade request on a timer. Opening the screen sends "panel"; the handler set
 * in the constructor stores each accepted body in m_panelData and lets only complete updates reach
 * updatePageChiBang. The timed chain in trainStep reads that stored body to learn when to stop,
 * and an update with a different tier ends it as well. A second timer counts down to the daily
 * clearing of the blessing.
 */
#include "app/panels/looks/PanelWing.h"

#include "app/Const.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/WidgetBuilders.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

namespace {

// Every field of an "update" reply and the numbers among them; a reply without one of them, or
// with one of another kind, is not drawn at all.
constexpr const char* kWingNumberFields[] = {"wingLv",   "levelName",     "isaction", "blessvalue",
                                             "maxValue", "num_of_lingyu", "nostuff",  "need_num_of_lingyu"};
constexpr const char* kWingListFields[] = {"wingAttr", "nextAttr"};

// The attribute labels and the element of the tier's list each shows (from 1).
constexpr struct {
    const char* now;
    const char* next;
    int64_t element;
} kWingAttrLabels[] = {
    {"txt_mdc_now", "txt_mdc_next", 1}, {"txt_mac_now", "txt_mac_next", 4}, {"txt_mmac_now", "txt_mmac_next", 5}};

// updatePageChiBang dereferences these fields without testing them again, so this check is its
// precondition. A field newly read that way there has to be added to the tables above.
bool wingReplyComplete(const nlohmann::json& body) {
    for (const char* key : kWingNumberFields)
        if (!ScriptPanel::number(body, key))
            return false;
    for (const char* key : kWingListFields)
        if (!ScriptPanel::list(body, key))
            return false;
    // Read as a whole number below: a size past the 64-bit range is no level.
    return ScriptPanel::integer(body, "levelName").has_value();
}

// A tier list too short for the element gives an empty text, which blanks the label instead of
// leaving the old value.
std::string wingElementText(const nlohmann::json* element) {
    return element ? ScriptPanel::text(*element) : std::string();
}

} // namespace

const std::vector<std::string>& PanelWing::despLines() {
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>翅膀升阶说明</font>",
        "<font color=#f1e8d0>1.翅膀升阶失败后会产生祝福值,提高下次升阶成功率，</font>",
        "<font color=#ff0000>2.祝福值每天早上6点清空(1、2、3阶翅膀升级祝福值不清零)</font>",
        "<font color=#f1e8d0>3.祝福值越高,翅膀升阶的成功率越高,当祝福值达到满值时,翅膀升阶将100%成功</font>",
    };
    return lines;
}

// Gives an effect id for whole tiers from 0 to kTopTier: tier 3 gives kPreviewBase + 3, while 2.5,
// -1 and NaN give none. The range is tested before the cast because converting NaN or a value too
// large for the integer type is undefined.
std::optional<int64_t> PanelWing::previewEffect(double tier) {
    if (!std::isfinite(tier) || tier != std::floor(tier) || tier < 0 || tier > static_cast<double>(kTopTier))
        return std::nullopt;
    return kPreviewBase + static_cast<int64_t>(tier);
}

// Finds the next clean hour in the device's local time. With a clean hour of 6, for instance,
// 05:00 gives 3600 seconds and 07:30 gives 81000, barring a clock change in between. A failed time
// conversion gives 0.
int64_t PanelWing::secondsToCleanUp(int64_t unixSeconds) {
    const std::time_t now = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!localtime_r(&now, &tm))
        return 0;
    // At the clean hour itself the target is already tomorrow. Day 32 of a month is fine here,
    // since mktime carries it into the next month.
    if (tm.tm_hour >= kCleanHour)
        ++tm.tm_mday;
    tm.tm_hour = kCleanHour;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // The zone's own rule decides summer time at the target, not the one in force now.
    tm.tm_isdst = -1;
    const std::time_t target = std::mktime(&tm);
    if (target == static_cast<std::time_t>(-1))
        return 0;
    return std::max<int64_t>(static_cast<int64_t>(target) - unixSeconds, 0);
}

std::string PanelWing::cleanTipText(int64_t seconds) {
    // The formatter is handed milliseconds, hence the factor.
    return std::string(kCleanPrefix) + util::setTimeFormat(seconds * 1000);
}

std::string PanelWing::leftTierText(int64_t levelName) {
    if (levelName == 0)
        return "体验";
    // Levels 1 to 21 get a numeral; others, such as 22, show the bare suffix. The range test also
    // keeps the narrowing to int from cutting a large 64-bit level.
    const bool named = levelName >= 1 && levelName <= 21;
    return std::string(named ? Const::nums(static_cast<int>(levelName)) : std::string_view()) + "阶";
}

std::string PanelWing::rightTierText(int64_t levelName) {
    // Level 20 still names a next tier, 21; from 21 on the text says the top is reached. Returning
    // here also keeps the addition below from overflowing.
    if (levelName > 20)
        return "已满阶";
    const int64_t next = levelName + 1;
    const bool named = next >= 1;
    return std::string(named ? Const::nums(static_cast<int>(next)) : std::string_view()) + "阶";
}

PanelWing::PanelWing() : ScriptPanel({kModule, kPath, {}}) {
    onBody(kModule, [this](const nlohmann::json& body) {
        const bool update = text(body, "cmd") == "update";
        // An incomplete update is dropped before it is stored, so m_panelData keeps the earlier
        // body. Bodies with other commands are stored but not drawn.
        if (update && !wingReplyComplete(body))
            return;
        m_panelData = body;
        if (update)
            updatePageChiBang(body);
    });
}

host::WidgetPtr PanelWing::initView(const NotifyEvent& record) {
    (void)record;
    m_panelData = nullptr;
    m_winglv.reset();
    m_actFlag = false;
    m_training = false;
    // A new view has new widgets, so their listeners must be attached again by initPageChiBang().
    m_isInit = false;
    m_trainButton.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panel_wing_bg", "needload/img_wing_bg.jpg");
    util::asyncload(root, "page_bg", "needload/PanelWing/wing_left.png");
    util::asyncload(root, "page_bg2", "needload/PanelWing/wing_right.png");
    // The wrapped bar does not take its picture's layout flag; like the upgrade button it waits for
    // the first reply.
    if (auto bar = find<UILoadingBar>("progressBar"))
        bar->setVisible(false);
    return root;
}

void PanelWing::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    if (!m_isInit)
        initPageChiBang();
    m_isInit = true;
    // Cleared before the request, so the first update after opening does not play the success
    // effect.
    m_actFlag = false;
    send("panel");
}

void PanelWing::onPanelClose() {
    // A step still waiting on its timer finds the flag off and sends nothing more.
    m_training = false;
    m_actFlag = false;
}

void PanelWing::initPageChiBang() {
    UIRedPoint::addUIPoint(find("btn_upgrade"), [this](host::Widget&, host::TouchEventType) {
        send("upgrade", {{"param", false}});
    });
    auto ask = find("Button_ask");
    util::addHaloToButton(ask, kHalo);
    bindHoldTips(ask, despLines());
    auto train = find("btn_upgrade_ato");
    m_trainButton = train;
    util::addEffect(train, kEffectName, AVATAR_RES::EFFECT, kButtonEffect);
    UIRedPoint::addUIPoint(train, [this](host::Widget&, host::TouchEventType) {
        // Switching on sends the first request at once; switching off makes trainStep() return at
        // its first test.
        setTraining(!m_training);
        trainStep();
    });
    if (auto bar = find<UILoadingBar>("progressBar"))
        bar->setLabelVisible(false);
}

void PanelWing::setTraining(bool on) {
    m_training = on;
    setText("btn_upgrade_ato", on ? kTrainOn : kTrainOff);
}

// One link of the automatic chain: send an upgrade, stop if the stored body reports "nostuff",
// otherwise wait kStepSeconds and run again.
void PanelWing::trainStep() {
    if (!m_training)
        return;
    send("upgrade", {{"param", false}});
    // Tested after sending, so switching on with "nostuff" at 1 sends a single request and then
    // switches off. Before the first reply there is no value, which does not equal 1, and the
    // chain goes on.
    if (number(m_panelData, "nostuff") == 1.0) {
        setTraining(false);
        return;
    }
    // The button is held weakly and carries the waiting action, so once it is gone no further step
    // is scheduled.
    auto button = m_trainButton.lock();
    if (host::Node::isNull(button))
        return;
    // One step waits at a time: a step still waiting from before a quick off and on again gives way,
    // so only one chain of steps runs.
    button->stopAllActionsByTag(kStepTag);
    auto next = host::Sequence::create(
        {host::DelayTime::create(kStepSeconds), host::CallFunc::create([this] { trainStep(); })});
    next->setTag(kStepTag);
    button->runAction(next);
}

void PanelWing::updatePageChiBang(const nlohmann::json& body) {
    const double tier = *number(body, "wingLv");
    // The first update after the view is built also counts as a change, since m_winglv is still
    // empty.
    if (!m_winglv || *m_winglv != tier)
        setTraining(false);
    // The flag is tested before it is set below, so the effect needs an earlier update in this
    // opening as well as "isaction" at 1.
    if (m_actFlag && number(body, "isaction") == 1.0)
        successAnimate();
    m_actFlag = true;
    m_winglv = tier;
    showWingAnimation(tier);

    auto root = view();
    for (const char* name : {"progressBar", "btn_upgrade"})
        if (auto w = find(name))
            w->setVisible(true);
    util::addEffect(root, kEffectName, AVATAR_RES::EFFECT, kButtonEffect);

    setText("label_progressbar", text(body, "blessvalue"));
    setText("Txt_lingyu", text(body, "num_of_lingyu") + "/" + text(body, "need_num_of_lingyu"));

    const double maxValue = *number(body, "maxValue");
    // Only the bar is capped; the label above shows the value as sent. A blessing of 120 with a
    // maximum of 100 fills the bar and reads 120.
    const double bless = std::min(*number(body, "blessvalue"), maxValue);
    if (auto bar = find<UILoadingBar>("progressBar"))
        bar->setPercent(bless, maxValue);

    const nlohmann::json& now = *list(body, "wingAttr");
    const nlohmann::json& next = *list(body, "nextAttr");
    for (const auto& l : kWingAttrLabels) {
        setText(l.now, wingElementText(at(now, l.element)));
        setText(l.next, wingElementText(at(next, l.element)));
    }

    const int64_t levelName = *integer(body, "levelName");
    setText("level_left", leftTierText(levelName));
    setText("level_right", rightTierText(levelName));

    if (auto tip = find("clean_tip"))
        tip->setVisible(false);
    // The tip was just hidden, so it comes back only for a tier above kKeptTier that has some
    // blessing to lose.
    if (tier > static_cast<double>(kKeptTier) && bless > 0)
        startCleanCountdown();
}

void PanelWing::showWingAnimation(double tier) {
    // The next tier shows only beside a current one: below tier 0 there is no preview at all.
    const std::optional<int64_t> current = previewEffect(tier);
    const struct {
        const char* holder;
        const char* sprite;
        std::optional<int64_t> effect;
    } previews[] = {{"img_wing_view", "img_wing", current},
                    {"img_wing_view2", "img_wingr", current ? previewEffect(tier + 1) : std::nullopt}};
    for (const auto& p : previews) {
        auto holder = find(p.holder);
        if (!holder)
            continue;
        auto sprite = std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName(p.sprite));
        if (!sprite) {
            // A child of that name that is not a sprite is left alone, and no second child is
            // added under the same name.
            if (holder->getChildByName(p.sprite))
                continue;
            sprite = host::Sprite::create();
            sprite->setName(p.sprite);
            const host::Size s = holder->getContentSize();
            sprite->setPosition(s.width / 2, s.height / 2);
            holder->addChild(sprite);
        }
        // Hidden first, so a tier without a preview does not leave the previous wing on show.
        sprite->setVisible(false);
        const std::optional<int64_t> id = p.effect;
        if (!id)
            continue;
        // The earlier loop has to stop first, or two animations would change the same sprite.
        sprite->stopAllActions();
        util::playEffectLoop(sprite, *id, AVATAR_RES::EFFECT, kPreviewParam, kPreviewRate);
        sprite->setScale(1);
        sprite->setVisible(true);
    }
}

void PanelWing::successAnimate() {
    auto root = view();
    if (host::Node::isNull(root))
        return;
    const host::Size s = root->getContentSize();
    util::playEffectOnce(root, kSuccessEffect, {s.width / 2, s.height / 2});
}

void PanelWing::startCleanCountdown() {
    auto tip = find<host::Text>("clean_tip");
    if (!tip)
        return;
    tip->setVisible(true);
    // The count is shared by pointer, so it outlives this call and every tick lowers the same
    // number.
    auto left = std::make_shared<int64_t>(secondsToCleanUp(host::Clock::wallSeconds()));
    tip->setString(cleanTipText(*left));
    // Each qualifying update starts a countdown anew; without this the old one would go on writing
    // to the label as well.
    tip->stopAllActions();
    // The label comes in as the action's target and is not captured: a captured tip would own the
    // action that owns it, and neither would be released.
    auto tick = host::CallFuncN::create([left](host::Node* n) {
        auto* label = dynamic_cast<host::Text*>(n);
        if (host::Node::isNull(label))
            return;
        // Zero is still shown for one tick; the next one falls to -1 and takes a fresh span from
        // the clock.
        if (--*left < 0)
            *left = secondsToCleanUp(host::Clock::wallSeconds());
        label->setString(cleanTipText(*left));
    });
    auto loop = host::Repeat::create(host::Sequence::create({host::DelayTime::create(1), tick}), kCountdownTicks);
    loop->setTag(kCountdownTag);
    tip->runAction(loop);
}
