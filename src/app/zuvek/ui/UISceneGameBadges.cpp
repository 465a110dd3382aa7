// The automatic-action badges, the cruise bar, the collect bar, task animations and task hints.
#include "app/GameEvent.h"
#include "app/MainRole.h"
#include "app/init.h"
#include "app/util/AnnounceText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "app/zuvek/ui/UISceneGameModules.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Action.h"
#include "host/Display.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <cmath>

namespace {

// Showing and hiding must use the same id, because hideAutoActionAnima ignores an id that isn't
// the current one.
constexpr int kWalkBadge = 1140001;

} // namespace

// State 1 starts automatic walking and state 0 ends it; other values change nothing. Session flag,
// badge and target cell are kept in step here.
void UISceneGameObject::mainrole_auto_move(int64_t state, int64_t x, int64_t y) {
    if (state == 0) {
        game::session.play.isAutoMove = false;
        // This takes the badge down only if the walking badge is the current one, so another
        // automatic action's badge stays up.
        hideAutoActionAnima(kWalkBadge);
        game::session.play.aimPos.reset();
    } else if (state == 1) {
        game::session.play.isAutoMove = true;
        const mainrole::MainRoleState* role = mainRole.state ? mainRole.state() : nullptr;
        const bool autoFight = role && role->_autoFight;
        // The badge is left out when the walk came from a touch on the map or when automatic
        // fighting is on.
        if (!m_st.touchMap && !autoFight)
            showAutoActionAnima(kWalkBadge);
        // The touch mark counts for one walk. If it stayed set, the next walk would lose its badge
        // too.
        m_st.touchMap = false;
        // The pair (0, 0) means no target was given and leaves the earlier aimPos standing,
        // whereas (0, 12) is taken as a real cell.
        if (x != 0 || y != 0)
            game::session.play.aimPos = game::Cell{static_cast<int>(x), static_cast<int>(y)};
    }
}

// Asking for the badge already current returns at once, so repeated calls don't restart its
// animation. The holder and sprite are made on first use and reused for later effects.
void UISceneGameObject::showAutoActionAnima(int effectId) {
    if ((m_st.curAcitonId && *m_st.curAcitonId == effectId) || host::Node::isNull(m_st.scene))
        return;
    if (host::Node::isNull(m_st.autoActionWidget)) {
        auto holder = host::Node::create();
        holder->setPosition(screenSize().width / 2 - 50, screenSize().height / 2 - 150);
        m_st.scene->addChild(holder, 0);
        auto sprite = host::Sprite::create();
        sprite->setAnchorPoint({0.5f, 0.5f});
        holder->addChild(sprite, 0);
        m_st.autoActionWidget = holder;
        m_st.autoActionSprite = sprite;
    }
    m_st.autoActionWidget->setVisible(false);
    // The sprite is shared by the effects, so the previous loop has to stop before another one
    // runs on it.
    m_st.autoActionSprite->stopAllActions();
    auto& am = core::AnimationManager::getInstance();
    if (auto anim = am.getAnimation(AVATAR_RES::EFFECT, effectId, 4)) {
        m_st.curAcitonId = effectId;
        m_st.autoActionWidget->setVisible(true);
        // The loop count is changed on a copy, which leaves the animation handed out by the
        // manager as it was for other users.
        auto looping = std::make_shared<core::Animation>(*anim);
        looping->loops = 0;
        am.runOn(m_st.autoActionSprite, looping);
    }
}

// Acts just when the given effect is the current one, so a late call for an earlier action can't
// hide its successor. It also hides the direct-fly button.
void UISceneGameObject::hideAutoActionAnima(int effectId) {
    if (!m_st.curAcitonId || *m_st.curAcitonId != effectId)
        return;
    if (!host::Node::isNull(m_st.autoActionWidget))
        m_st.autoActionWidget->setVisible(false);
    if (!host::Node::isNull(m_st.directFlyWidget))
        m_st.directFlyWidget->setVisible(false);
    if (!host::Node::isNull(m_st.autoActionSprite))
        m_st.autoActionSprite->stopAllActions();
    // Clearing the id lets the same badge be shown again; showAutoActionAnima would otherwise take
    // it as already running.
    m_st.curAcitonId.reset();
}

std::string UISceneGameObject::cruiseLabel(double share) {
    // Rounded to 9 decimals first, so 0.07 of the bar reads 7 % and not 8 %.
    const double percent = std::round(share * 100 * 1e9) / 1e9;
    // Rounding up makes a started percent count: a share of 0.001 reads 1 %, 0.071 reads 8 %, and
    // 0 stays 0 %.
    return "正在返回，点击屏幕中断，进度" + std::to_string(static_cast<int64_t>(std::ceil(percent))) + "%";
}

// The first call builds the bar and starts filling it. While the bar is up, a further call just
// refreshes the percentage, and its seconds and done are ignored.
void UISceneGameObject::showCruiseProgress(double seconds, std::function<void()> done) {
    if (host::Node::isNull(m_st.scene))
        return;
    if (!host::Node::isNull(m_st.cruiseProgressMainBg)) {
        host::NodePtr fill = m_st.cruiseProgressMainBg->getChildByName("cruiseProgress");
        auto label =
            std::dynamic_pointer_cast<host::Text>(m_st.cruiseProgressMainBg->getChildByName("cruiseProgressLabel"));
        // The fill's horizontal scale runs from 0 to 1 and doubles as the progress value, so no
        // separate counter is kept.
        if (!host::Node::isNull(fill) && label)
            label->setString(cruiseLabel(fill->getScaleX()));
        return;
    }
    auto bg = host::Sprite::createWithSpriteFrameName("Cruise_progressMainBg");
    bg->setAnchorPoint({0, 0.5f});
    bg->setPosition(screenSize().width / 2 - 115, screenSize().height / 2 - 80);
    m_st.scene->addChild(bg, 0);
    auto track = host::Sprite::createWithSpriteFrameName("Cruise_progressBg");
    track->setName("cruiseProgressBg");
    track->setAnchorPoint({0, 0.5f});
    track->setPosition(5, 30);
    bg->addChild(track, 0);
    auto fill = host::Sprite::createWithSpriteFrameName("Cruise_progress");
    fill->setName("cruiseProgress");
    // Anchored at its left edge, the fill grows to the right; a centred anchor would make it
    // spread both ways.
    fill->setAnchorPoint({0, 0.5f});
    fill->setPosition(30, 30);
    fill->setScaleX(0);
    bg->addChild(fill, 0);
    util::LabelParams lp;
    lp.text = cruiseLabel(0);
    lp.fontSize = 20;
    lp.anchor = host::Vec2{0.5f, 0.5f};
    auto label = util::newUILabel(lp);
    label->setName("cruiseProgressLabel");
    label->setPosition(120, 70);
    bg->addChild(label, 0);
    m_st.cruiseProgressMainBg = bg;
    // A negative, zero or non-finite time becomes 0, so the bar fills at once and done still
    // follows after the 0.1 second pause.
    const double time = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    std::weak_ptr<host::Node> weakBg = bg;
    fill->runAction(host::Sequence::create({host::ScaleTo::create(time, 1, 1), host::DelayTime::create(0.1),
                                            host::CallFunc::create([this, done = std::move(done), weakBg] {
                                                // The bar is still registered while done runs, and
                                                // done may itself hide it or put up a new one. Hence
                                                // the stored bar is dropped only if it is still this
                                                // one, and the weak pointer is locked afterwards.
                                                if (done)
                                                    done();
                                                auto b = weakBg.lock();
                                                if (b && m_st.cruiseProgressMainBg == b)
                                                    m_st.cruiseProgressMainBg.reset();
                                                if (b)
                                                    b->removeFromParent();
                                            })}));
}

// Cancels the return: stopping the fill's actions also stops the pending callback, so done isn't
// called.
void UISceneGameObject::hideCruiseProgress() {
    if (host::Node::isNull(m_st.cruiseProgressMainBg))
        return;
    if (host::NodePtr fill = m_st.cruiseProgressMainBg->getChildByName("cruiseProgress"); !host::Node::isNull(fill))
        fill->stopAllActions();
    m_st.cruiseProgressMainBg->removeFromParent();
    m_st.cruiseProgressMainBg.reset();
}

void UISceneGameObject::onShowProgressbar(const NotifyEvent& event) {
    scenemodules::call("UITopCenter", "showProgressBar", event);
}

void UISceneGameObject::onHideProgressbar(const NotifyEvent* event) {
    (void)event;
    scenemodules::call("UITopCenter", "hideProgressBar");
}

// Plays a task effect once above the middle of the screen and removes the sprite when its running
// time is over.
void UISceneGameObject::showTaskActionAnima(int effectId) {
    if (host::Node::isNull(m_st.scene))
        return;
    auto holder = host::Node::create();
    holder->setPosition(screenSize().width / 2, screenSize().height / 2);
    m_st.scene->addChild(holder, 10);
    auto& am = core::AnimationManager::getInstance();
    auto anim = am.getAnimation(AVATAR_RES::EFFECT, effectId, 4, 4);
    if (!anim)
        return;
    auto sprite = host::Sprite::create();
    sprite->setPosition(0, 200);
    holder->addChild(sprite, 0);
    auto once = std::make_shared<core::Animation>(*anim);
    once->loops = 1;
    am.runOn(sprite, once);
    // The running time is frames times delay: 30 frames at 0.1 give 3 seconds, and without a
    // usable delay the 1/30 fallback gives 1 second.
    const double length =
        static_cast<double>(once->frames.size()) * (once->delayPerUnit > 0 ? once->delayPerUnit : 1.0 / 30);
    sprite->runAction(host::Sequence::create({host::DelayTime::create(length), host::RemoveSelf::create()}));
}

void UISceneGameObject::onSwitchTaskAnim(const NotifyEvent& event) {
    // A missing effect_type becomes 0 and is ignored, and the upper bound keeps the cast to int
    // from changing the number.
    const int64_t id = event.get<int64_t>("effect_type", 0);
    if (id > 0 && id <= INT32_MAX)
        showTaskActionAnima(static_cast<int>(id));
}

// Shows one hint at a time for six seconds. An event without the tips field is ignored and leaves
// the present hint up.
void UISceneGameObject::showTaskTips(const NotifyEvent& event) {
    if (host::Node::isNull(m_st.scene) || !event.has("tips"))
        return;
    const std::string tips = event.get<std::string>("tips", "");
    // The old hint goes before the new one is built, so two never overlap.
    if (!host::Node::isNull(m_st.imgTaskTips))
        m_st.imgTaskTips->removeFromParent();
    m_st.imgTaskTips.reset();
    auto img = host::ImageView::create();
    img->setAnchorPoint({0.5f, 0});
    img->setPosition(screenSize().width / 2, screenSize().height / 2 - 160);
    m_st.scene->addChild(img, 10);
    m_st.imgTaskTips = img;
    std::weak_ptr<host::ImageView> weak = img;
    // The event's text becomes part of a file path, so it must pass the name check first; a text
    // of "a1" gives needload/a1.png.
    if (util::isSafeResName(tips, "task hint")) {
        const std::string path = "needload/" + tips + ".png";
        // The picture may arrive after the hint has been replaced or has timed out, and the weak
        // pointer then turns the callback into a no-op.
        asyncload_callback(path, img, [weak, path](const std::string&, const std::shared_ptr<core::Texture>& tex) {
            if (auto i = weak.lock(); i && tex)
                i->loadTexture(path);
        });
    }
    img->runAction(host::Sequence::create({host::DelayTime::create(6.0), host::CallFunc::create([this, weak] {
                                               auto i = weak.lock();
                                               // The comparison keeps an older hint's timer from
                                               // clearing the pointer to a newer hint.
                                               if (i && m_st.imgTaskTips == i)
                                                   m_st.imgTaskTips.reset();
                                               if (i)
                                                   i->removeFromParent();
                                           })}));
}
