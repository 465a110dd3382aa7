/*
 * Plays picture and frame effects on nodes, loads item icons, builds animations from files or
 * atlas frames, and opens the panel tied to certain items. Native loops started at once go through
 * runForever, while playEffectOn runs a counted number of passes and times their end with a second
 * action. Plays that reuse a node first stop its actions, as the runners would otherwise draw over
 * one another. The animation builders hold their guard node weakly, so a node that has gone gets
 * no callback.
 */
#include "app/util/Effects.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/SpriteFrameManager.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace util {

namespace {

// Plays a native animation on the node again and again.
void runForever(const host::NodePtr& node, const core::AnimationPtr& anim) {
    if (!anim)
        return;
    // The loop count is changed on a copy, so the animation handed in keeps its own; 0 loops means
    // without end.
    auto forever = std::make_shared<core::Animation>(*anim);
    forever->loops = 0;
    core::AnimationManager::getInstance().runOn(node, forever);
}

// Ids arrive as 64 bits but the manager is given an int; an id outside 1 to the int maximum gives
// no animation instead of being cut down to another id.
core::AnimationPtr effectAnimation(int64_t id, int group, int param, int extra) {
    if (id <= 0 || id > std::numeric_limits<int>::max())
        return nullptr;
    return core::AnimationManager::getInstance().getAnimation(group, static_cast<int>(id), param, extra);
}

std::string iconFile(const ItemCfg& cfg) {
    const char* folder = game::IsEquipment(cfg.Id) ? "pic/equip/" : "pic/item/";
    return folder + std::to_string(cfg.IconId) + ".png";
}

void setPicture(host::Node& node, const std::string& file) {
    if (auto* sprite = dynamic_cast<host::Sprite*>(&node))
        sprite->setTexture(file);
    else if (auto* img = dynamic_cast<host::ImageView*>(&node))
        img->loadTexture(file);
}

host::Animation makeAnimation(std::vector<std::string> frames, float delay) {
    host::Animation a;
    a.frames = std::move(frames);
    a.delayPerUnit = delay;
    return a;
}

bool allExist(const std::vector<std::string>& list) {
    auto& fu = host::FileUtils::getInstance();
    for (const auto& f : list)
        if (!fu.isFileExist(f))
            return false;
    return true;
}

} // namespace

host::SpritePtr addEffect(const host::NodePtr& parent, const std::string& name, std::optional<int> group,
                          std::optional<int> id, std::optional<OptionalPos> pos, std::optional<host::Vec2> anchor,
                          bool async, std::optional<float> zoom) {
    if (host::Node::isNull(parent) || name.empty() || !id)
        return nullptr;
    const int g = group.value_or(AVATAR_RES::EFFECT);
    host::SpritePtr sprite;
    // The name is the identity of the effect under its parent: a second call with it reuses the
    // sprite. A child of that name which is no sprite blocks the effect and gives null.
    if (host::NodePtr child = parent->getChildByName(name)) {
        sprite = std::dynamic_pointer_cast<host::Sprite>(child);
        if (!sprite)
            return nullptr;
        // Played again on the same sprite (each push of a screen): the new loop replaces the old
        // one, running or still loading, instead of running beside it.
        sprite->stopAllActions();
        if (!async) // a background play replaces a waiting one itself
            core::AnimationManager::getInstance().cancelPending(sprite);
    } else {
        sprite = host::Sprite::create();
        parent->addChild(sprite);
    }
    sprite->setName(name);
    auto& anims = core::AnimationManager::getInstance();
    if (async)
        anims.loadAnimationAsync(sprite, g, *id, 4, 0, 3, true);
    else
        runForever(sprite, anims.getAnimation(g, *id, 4, 3));
    // Each axis is set alone, so a missing one keeps what the sprite had. Without pos the sprite
    // goes to the middle: a 200 by 100 parent puts it at 100, 50.
    if (pos) {
        if (pos->x)
            sprite->setPositionX(*pos->x);
        if (pos->y)
            sprite->setPositionY(*pos->y);
    } else {
        host::Size s = parent->getContentSize();
        sprite->setPosition(s.width / 2, s.height / 2);
    }
    sprite->setAnchorPoint(anchor.value_or(host::Vec2{0.5f, 0.5f}));
    if (zoom)
        parent->setScale(*zoom);
    return sprite;
}

void removeEffect(const host::NodePtr& parent, const std::string& name) {
    if (host::Node::isNull(parent))
        return;
    if (host::NodePtr child = parent->getChildByName(name)) {
        child->stopAllActions();
        child->removeFromParent(true);
    }
}

void updateEffect(const host::NodePtr& parent, const std::string& name, int id, int group) {
    if (host::Node::isNull(parent) || name.empty())
        return;
    playEffectLoop(parent->getChildByName(name), id, group);
}

bool playEffectOn(const host::SpritePtr& sprite, int64_t id, std::function<void()> onEnd, const EffectRun& run) {
    if (host::Node::isNull(sprite))
        return false;
    // Looked up before anything is stopped: if there is no animation the sprite keeps its running
    // actions, and onEnd is not called.
    auto anim = effectAnimation(id, run.group, run.param, run.extra);
    if (!anim)
        return false;
    // A replay drops the running passes and their end, so an old end never cuts the new play short.
    sprite->stopAllActions();
    const int runs = std::max(run.runs, 1);
    auto passes = std::make_shared<core::Animation>(*anim);
    passes->loops = runs;
    core::AnimationManager::getInstance().runOn(sprite, passes);
    // The end waits as long as the passes hold their frames, so it falls right after the last one.
    const double unit = passes->delayPerUnit > 0 ? passes->delayPerUnit : 1.0 / 30;
    // At 0.1 s per unit, 8 units and 2 runs the end comes after 1.6 s. A delay of 0 or less counts
    // as 1/30 s.
    const double length = unit * passes->totalUnits() * runs;
    // A released parent releases the sprite and stops its actions: the end never comes after it.
    std::vector<host::ActionPtr> steps{host::DelayTime::create(length)};
    if (onEnd)
        steps.push_back(host::CallFunc::create(std::move(onEnd)));
    // Removal comes after onEnd in the sequence, so the callback runs before the sprite takes
    // itself out.
    if (!run.keep)
        steps.push_back(host::RemoveSelf::create());
    sprite->runAction(host::Sequence::create(std::move(steps)));
    return true;
}

host::SpritePtr playEffectOnce(const host::NodePtr& parent, int64_t id, host::Vec2 pos, std::function<void()> onEnd,
                               const EffectRun& run) {
    // The animation is checked before a sprite is made, so a bad id leaves no empty sprite under
    // the parent.
    if (host::Node::isNull(parent) || !effectAnimation(id, run.group, run.param, run.extra))
        return nullptr;
    auto sprite = host::Sprite::create();
    sprite->setPosition(pos);
    parent->addChild(sprite);
    playEffectOn(sprite, id, std::move(onEnd), run);
    return sprite;
}

bool playEffectLoop(const host::NodePtr& holder, int64_t id, int group, int param, int extra) {
    if (host::Node::isNull(holder))
        return false;
    // As in playEffectOn, a failed lookup leaves the old loop running. On success all actions of
    // the holder stop, also those that have nothing to do with effects.
    auto anim = effectAnimation(id, group, param, extra);
    if (!anim)
        return false;
    // The runner adds an action; the old loop would otherwise keep drawing over the new one.
    holder->stopAllActions();
    runForever(holder, anim);
    return true;
}

void loadItemIconSprite(const host::NodePtr& sprite, int64_t itemId) {
    if (host::Node::isNull(sprite))
        return;
    const ItemCfg* cfg = ItemConfig.GetConfig(itemId);
    if (!cfg) {
        setPicture(*sprite, kMissingItemIcon);
        return;
    }
    // A moving icon shows its first frame as a still here; createItemIconSprite is the one that
    // plays it. Without frames, or on a node that is no sprite, the picture stays unchanged.
    if (cfg->IconDynamic == 1) {
        auto anim = core::AnimationManager::getInstance().getAnimation(AVATAR_RES::EQUIP, cfg->IconId, 4, 3);
        if (auto* s = dynamic_cast<host::Sprite*>(sprite.get()); s && anim && !anim->frames.empty())
            s->setSpriteFrame(anim->frames.front());
        return;
    }
    setPicture(*sprite, iconFile(*cfg));
}

// The sprite has no parent yet; the caller adds it. An unknown item falls through to
// loadItemIconSprite and gets the missing-item picture.
host::SpritePtr createItemIconSprite(int64_t itemId, const std::optional<std::string>& name) {
    auto sprite = host::Sprite::create();
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(0, 0);
    if (name)
        sprite->setName(*name);
    const ItemCfg* cfg = ItemConfig.GetConfig(itemId);
    if (cfg && cfg->IconDynamic == 1)
        runForever(sprite, core::AnimationManager::getInstance().getAnimation(AVATAR_RES::EQUIP, cfg->IconId, 4, 3));
    else
        loadItemIconSprite(sprite, itemId);
    return sprite;
}

// Both ends count: path "a", 1 to 3, 2 digits and suffix "png" give a/01.png, a/02.png and
// a/03.png. A reversed range gives an empty list.
std::vector<std::string> getFilelist(const std::string& path, int first, int last, int digits,
                                     const std::string& suffix) {
    std::vector<std::string> out;
    // A list longer than any real sequence is a caller's mistake, not a reason to exhaust memory.
    constexpr int kMaxFrames = 10000;
    if (last < first || last - first >= kMaxFrames)
        return out;
    // At most 20 digits fit the 32-byte buffer with its end mark, and 0 means no padding.
    digits = std::clamp(digits, 0, 20);
    for (int n = first; n <= last; ++n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%0*d", digits, n);
        out.push_back(path + "/" + buf + "." + suffix);
    }
    return out;
}

// With a callback the return value is always empty and the result comes through the callback;
// without one the loading happens inside the call and the animation is returned.
std::optional<host::Animation> getAnimateByFileList(const std::vector<std::string>& list, const host::NodePtr& node,
                                                    float delay, AnimationCallback callback) {
    if (list.empty())
        return std::nullopt;
    auto& fu = host::FileUtils::getInstance();
    auto& cache = core::CacheManager::getInstance();
    const bool complete = allExist(list);
    if (callback) {
        host::NodeWeak weak = node;
        // Without a node there is nothing to watch, so alive is always true; with one the callback
        // is dropped once the node has gone.
        const bool guarded = static_cast<bool>(node);
        auto alive = [weak, guarded] { return !guarded || !host::Node::isNull(weak.lock()); };
        // With a file missing only the first picture is used, as a single frame with a delay of 1;
        // with that one missing too the callback is never called.
        if (!complete) {
            if (!fu.isFileExist(list.front()))
                return std::nullopt;
            const std::string& first = list.front();
            cache.addImageAsync(first, [alive, callback, first](const std::string&, const core::TexturePtr&) {
                if (alive())
                    callback(makeAnimation({first}, 1));
            });
            return std::nullopt;
        }
        // All loads share this count and the last one to finish makes the call, in whatever order
        // they arrive. A file listed twice counts twice.
        auto left = std::make_shared<size_t>(list.size());
        for (const auto& f : list) {
            cache.addImageAsync(f, [left, alive, callback, list, delay](const std::string&, const core::TexturePtr&) {
                if (--*left == 0 && alive())
                    callback(makeAnimation(list, delay));
            });
        }
        return std::nullopt;
    }
    if (!complete) {
        if (fu.isFileExist(list.front()) && cache.addImage(list.front()))
            return makeAnimation({list.front()}, 1);
        return std::nullopt;
    }
    for (const auto& f : list)
        if (!cache.addImage(f))
            return std::nullopt;
    return makeAnimation(list, delay);
}

void getAnimateByFrameList(const std::string& file, const std::string& ftype, const std::vector<std::string>& frames,
                           const host::NodePtr& node, float delay, AnimationCallback callback) {
    if (file.empty() || !callback)
        return;
    host::NodeWeak weak = node;
    const bool guarded = static_cast<bool>(node);
    // The atlas is read on the next frame, as an asynchronous load would deliver it.
    host::Director::getInstance().getScheduler().nextFrame(
        [=] {
            if (guarded && host::Node::isNull(weak.lock()))
                return;
            auto& frameCache = core::SpriteFrameManager::getInstance();
            frameCache.addSpriteFrames(file, ftype);
            // Names the atlas lacks are left out, so the callback can receive fewer frames than
            // asked for, or none.
            std::vector<std::string> names;
            for (const auto& f : frames)
                if (frameCache.hasSpriteFrame(f))
                    names.push_back(f);
            callback(makeAnimation(std::move(names), delay));
        },
        "frame list animation");
}

host::SpritePtr runEffect(const RunEffectParams& params) {
    auto sprite = host::Sprite::create();
    sprite->setBlendAdditive(params.addItive);
    if (!host::Node::isNull(params.parent))
        params.parent->addChild(sprite);
    sprite->setPosition(params.pos);
    if (params.name)
        sprite->setName(*params.name);

    struct State {
        int current;
        std::function<void()> frameCallBack;
    };
    auto state = std::make_shared<State>(State{params.startRes, params.startCallBack ? nullptr : params.frameCallBack});
    RunEffectParams p = params;
    // The action belongs to the sprite and the sprite to its parent; keeping the parent in the
    // action would hold it alive from below.
    p.parent = nullptr;
    auto show = host::CallFuncN::create([state, p](host::Node* n) {
        auto* s = dynamic_cast<host::Sprite*>(n);
        if (host::Node::isNull(s))
            return;
        const std::string number = std::to_string(state->current);
        if (p.plistType)
            s->setSpriteFrame(p.resPath + number);
        else
            s->setTexture(p.resPath + number + ".png");
        s->setBlendAdditive(p.addItive);
        state->current += 1;
        if (state->frameCallBack) {
            // Copied out before the clear, as emptying the stored function would destroy it ahead
            // of the call.
            auto cb = state->frameCallBack;
            if (!p.frameCallBackLoop)
                state->frameCallBack = nullptr;
            cb();
        }
        if (state->current > p.endRes) {
            // From 1 to 4 with loopStart 3 the pictures run 1, 2, 3, 4, 3, 4; without loopStart
            // they begin again at startRes.
            state->current = p.loopStart.value_or(p.startRes);
            if (p.once) {
                // The callback runs before the sprite is stopped and removed. With bNotClean the
                // sprite stays and holds its last picture.
                if (p.onceCallBack)
                    p.onceCallBack();
                s->stopAllActions();
                if (!p.bNotClean)
                    s->removeFromParent(true);
            }
        }
    });
    sprite->runAction(
        host::RepeatForever::create(host::Sequence::create({show, host::DelayTime::create(params.delay)})));
    return sprite;
}

const std::vector<ItemOpenRow>& itemsOpen() {
    static const std::vector<ItemOpenRow> rows{
        {28000012, "强化+20卷轴", "panel_quickAddEquip", 20},
        {28000013, "强化+15卷轴", "panel_quickAddEquip", 15},
        {28000014, "强化+12卷轴", "panel_quickAddEquip", 12},
    };
    return rows;
}

// True means the item has a row and the open event has gone out: 28000013 sends
// panel_quickAddEquip with value 15. Items outside the table give false and send nothing.
bool useItemOpen(int64_t typeId) {
    for (const auto& row : itemsOpen()) {
        if (row.typeId != typeId)
            continue;
        NetClient.dispatchEvent(NotifyEvent(
            Notify::EVENT_OPEN_PANEL, {{"str", std::string(row.panel)}, {"value", row.value}, {"id", row.typeId}}));
        return true;
    }
    return false;
}

} // namespace util
