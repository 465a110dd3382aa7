// The duel replay layer: two fighters act out the server's action lists on a fixed map, then the
// result panel and, after a win, the card flip for the prize.
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/layers/LayerBattle.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/AnnounceText.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/LoadingBar.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>

namespace LayerBattle {

namespace {

// Marks the waits of next() and the moves of moveOn() on an avatar, so that endDuel can stop them
// without touching other actions. The sequence of useSkill runs on the battle layer and does not
// carry it.
constexpr int kNextTag = 0x5b61; // a fighter's wait for its next entry
// The avatar's user value under this key is a weak pointer to its fighter; getAvatar sets it and
// instanceOf reads it.
constexpr const char* kInstanceKey = "Instance";
constexpr const char* kScript = "npc.menpai.onPanelData";
// The tiger companion's appearance (our choice: the art set has no tiger of its own yet).
constexpr int kDogCloth = 20013;

// All state of the one duel that can be shown. The root and map are weak because they belong to
// the scene; the layout and battle layer are held here until exitBattle lets them go.
struct Duel { // NOLINT(bugprone-exception-escape): its JSON member is only ever null or an object
    std::weak_ptr<host::Widget> root;
    std::weak_ptr<host::Widget> imgMap;
    host::WidgetPtr layout;
    host::NodePtr battleLayer;
    // The owning references to the fighters. Fighters, companions and callbacks point back weakly,
    // so resetting these two ends the replay and late callbacks find nothing.
    std::shared_ptr<player> mine, other;
    // Filled from the event before the fighters start, then read by the result panel and the
    // cards. It is null until the first duel, and lookups in it must allow for that.
    nlohmann::json battleResult;
    // The button and the countdown can both start the card flip; this lets only the first through.
    bool flipped = false;
    // The card tapped or picked by the countdown, 1 to 5. Once set, further choices are ignored.
    std::optional<int> chosen;
};
Duel duel;

host::WidgetPtr rootWidget() {
    auto r = duel.root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

template <class T> std::shared_ptr<T> inLayout(const std::string& name) {
    return HudPart::find<T>(duel.layout, name);
}

// Fractions are cut off, so [15.7, 18] gives tile 15, 18. The bound matters because converting a
// double outside the int range is undefined.
std::optional<core::Tile> tileOf(const nlohmann::json& entry) {
    auto it = entry.find("pos");
    if (it == entry.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return std::nullopt;
    const double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 100000 || std::fabs(y) > 100000)
        return std::nullopt;
    return core::Tile{static_cast<int>(x), static_cast<int>(y)};
}

// The limit of two thousand million lies within 32 bits, so callers may cast the result to int. A
// value beyond it counts as absent.
std::optional<int64_t> whole(const nlohmann::json& data, std::string_view key) {
    if (!data.is_object())
        return std::nullopt;
    auto v = HudPart::integer(data, key);
    if (!v || std::llabs(*v) > 2'000'000'000)
        return std::nullopt;
    return v;
}

std::string text(const nlohmann::json& data, std::string_view key) {
    return HudPart::textOf(data, key);
}

// The counterpart of showBattle and initLayerView, which hide these three parts between them.
void setMainParts(bool visible) {
    for (const host::WidgetPtr& part : {UISceneGame.m_ltPartUI, UISceneGame.m_rtPartUI, UISceneGame.m_lcPartUI})
        if (!host::Node::isNull(part))
            part->setVisible(visible);
}

void sendScript(const nlohmann::ordered_json& body) {
    HudPart::sendScript(kScript, body);
}

// The card number of the prize: 1 to 5, 1 when absent or out of range.
int selectedCard() {
    auto s = whole(duel.battleResult, "selected");
    return s && *s >= 1 && *s <= 5 ? static_cast<int>(*s) : 1;
}

// Cards count from 1. The pointer leads into duel.battleResult and is good only until that is
// changed, so callers use it at once.
const nlohmann::json* cardEntry(int card) {
    auto it = duel.battleResult.find("turncardTable");
    if (it == duel.battleResult.end() || !it->is_array() || card < 1 || static_cast<size_t>(card) > it->size())
        return nullptr;
    const nlohmann::json& e = (*it)[static_cast<size_t>(card - 1)];
    return e.is_object() ? &e : nullptr;
}

// An entry without a positive id leaves the cell as it is; a missing number counts as 1.
void itemInto(const host::WidgetPtr& cell, const nlohmann::json& entry) {
    auto id = whole(entry, "id");
    if (!cell || !id || *id <= 0)
        return;
    ItemSlotParam p;
    p.parent = cell;
    p.typeId = static_cast<int32_t>(*id);
    p.num = ItemCount(static_cast<double>(whole(entry, "num").value_or(1)));
    UIItem::getItem(p);
}

// Without an entry the card is hidden. With one, its visibility is left alone, so a card hidden
// earlier must be shown by the caller.
void fillCard(const host::WidgetPtr& card, const nlohmann::json* entry) {
    if (!card)
        return;
    if (!entry) {
        card->setVisible(false);
        return;
    }
    itemInto(HudPart::find<host::Widget>(card, "cellbg"), *entry);
    if (auto n = HudPart::find<host::Text>(card, "name"))
        n->setString(text(*entry, "name"));
    if (auto n = HudPart::find<host::Text>(card, "num"))
        n->setString(text(*entry, "num"));
}

void showFace(const host::WidgetPtr& card, bool face) {
    if (auto img = std::dynamic_pointer_cast<host::ImageView>(card))
        img->loadTexture(face ? "img_menpai_forgroud" : "img_card_background", host::TextureResType::Plist);
    for (const char* part : {"cellbg", "name", "num"})
        if (auto w = HudPart::find<host::Widget>(card, part))
            w->setVisible(face);
}

host::WidgetPtr cardWidget(int i) {
    return inLayout<host::Widget>("card" + std::to_string(i));
}

// All stages of the result panel count on this one label, the suffix telling what happens at zero.
// Without the label nothing counts and atZero is never called.
void countDown(int64_t seconds, const std::string& suffix, std::function<void()> atZero) {
    auto label = inLayout<host::Text>("lblcountdown");
    if (!label)
        return;
    util::runCountDown(label, seconds, [suffix, atZero = std::move(atZero)](host::Node& n, int64_t left) {
        if (auto* t = dynamic_cast<host::Text*>(&n))
            t->setString(std::to_string(left) + suffix);
        if (left <= 0 && atZero)
            atZero();
    });
}

void chooseCard(int card);

void startCardFlip() {
    if (duel.flipped || !duel.layout)
        return;
    // Set before the widgets are looked up, so a layout that lacks them is not tried again.
    duel.flipped = true;
    auto model = inLayout<host::Widget>("card");
    auto panel = inLayout<host::Widget>("PanelResult");
    if (!model || !panel)
        return;
    // The model only serves as a pattern. It is hidden before it is copied, which is why each copy
    // is made visible explicitly.
    model->setVisible(false);
    const host::Vec2 from = model->getPosition();
    for (int i = 1; i <= 5; ++i) {
        auto card = std::dynamic_pointer_cast<host::Widget>(host::cloneTree(*model));
        if (!card)
            continue;
        card->setName("card" + std::to_string(i));
        card->setPosition(from);
        model->getParent()->addChild(card);
        card->setVisible(true);
        // The contents are hidden before they are filled in, so the prize does not show on a card
        // lying face down. fillCard comes last because it may hide the whole card.
        showFace(card, false);
        fillCard(card, cardEntry(i));
        // The five cards spread from the model's place in steps of 140: card 1 goes 280 to the
        // left, card 3 stays and card 5 goes 280 to the right.
        card->runAction(host::MoveTo::create(0.2, {from.x + static_cast<float>(i - 3) * 140, from.y}));
        card->setTouchEnabled(true);
        card->addTouchEventListener([i](host::Widget&, host::TouchEventType t) {
            if (t == host::TouchEventType::Ended)
                chooseCard(i);
        });
    }
    if (auto btn = inLayout<host::Button>("btn_operate")) {
        btn->setPositionY(btn->getPositionY() - 60);
        // The title is more than a label: the handler set in showResult leaves the duel when it
        // reads this text. The button stays disabled until the chosen card has been turned.
        btn->setTitleText("退出");
        btn->setEnabled(false);
    }
    // Without a tap in ten seconds the prize's own card is chosen, so nothing has to be swapped.
    countDown(10, "秒后自动翻牌", [] {
        if (!duel.chosen)
            chooseCard(selectedCard());
    });
}

// The result was fixed before the tap: whichever card is tapped is given the prize. With card 2 as
// the prize and card 4 tapped, card 4 shows entry 2 and card 2 shows entry 4.
void chooseCard(int card) {
    if (duel.chosen || !duel.layout)
        return;
    duel.chosen = card;
    const int prize = selectedCard();
    auto chosenCard = cardWidget(card);
    if (card != prize) {
        // The chosen card always holds the prize; the prize card's place gets what it had.
        fillCard(cardWidget(prize), cardEntry(card));
        fillCard(chosenCard, cardEntry(prize));
        // The prize's place may have been hidden for want of an entry, and fillCard does not show
        // a card again.
        if (auto w = cardWidget(prize); w && cardEntry(card))
            w->setVisible(true);
    }
    // The id sent to the server is that of the prize entry, not of the entry that first lay on the
    // tapped card.
    const nlohmann::json* entry = cardEntry(prize);
    const std::optional<int64_t> cid = entry ? whole(*entry, "id") : std::nullopt;
    if (chosenCard) {
        chosenCard->setVisible(true);
        std::weak_ptr<host::Widget> weak = chosenCard;
        // The card is narrowed to a hundredth of its width, changes its face while it is almost
        // edge-on and widens again, 0.4 s each way. The callback holds the card weakly because the
        // action belongs to the card itself.
        chosenCard->runAction(
            host::Sequence::create({host::ScaleTo::create(0.4, 0.01f, 1.f), host::CallFunc::create([weak] {
                                        if (auto c = weak.lock())
                                            showFace(c, true);
                                    }),
                                    host::ScaleTo::create(0.4, 1.f, 1.f), host::CallFunc::create([cid] {
                                        // Leaving by the button and asking for the award both wait
                                        // for the end of the turn. The request goes out once,
                                        // since a second choice is refused above.
                                        if (auto btn = inLayout<host::Button>("btn_operate"))
                                            btn->setEnabled(true);
                                        if (cid)
                                            sendScript({{"actionid", "getBattleAward"}, {"cid", *cid}});
                                    })}));
    }
    // The five seconds start with the tap, while turning the card takes 0.8, so the award request
    // is sent before this countdown leaves the duel.
    countDown(5, "秒后自动退出", [] { exitBattle(); });
}

// Reached when a fighter's list comes to "win". Both lists are emptied, so callbacks still pending
// find nothing more to play.
void endDuel(const std::shared_ptr<player>& winner) {
    std::shared_ptr<player> loser = winner->getEnemy();
    for (const std::shared_ptr<player>& f : {winner, loser})
        if (f && f->_dog && !host::Node::isNull(f->_dog->node))
            f->_dog->node->removeFromParent();
    // Called without a tile, stand() only changes the pose and schedules no further entry.
    winner->stand();
    winner->seq.clear();
    if (loser) {
        loser->seq.clear();
        // Stops a move in progress, which would otherwise carry the fallen fighter on to its
        // target tile.
        if (auto a = loser->getAvatar())
            a->stopActionByTag(kNextTag);
        // Does nothing if the last hit has already put the loser in the dying state.
        loser->die();
    }
    showResult();
}

} // namespace

// ---------------------------------------------------------------- fighters

std::optional<std::string> headIcon(int job, int gender) {
    // Counted from 1: a male warrior is the first icon.
    const int index = (job - 100) * 2 + (gender - 199) - 1;
    // Job and gender are tested separately because a valid index does not prove a valid pair: job
    // 101 with gender 199 would give 1. Job 101 with gender 201 gives 1 * 2 + 2 - 1 = 3,
    // "head_ffs".
    if (job < 100 || job > 102 || gender < 200 || gender > 201 || index < 0 ||
        index >= static_cast<int>(head_key.size()))
        return std::nullopt;
    return std::string(head_key[static_cast<size_t>(index)]);
}

std::shared_ptr<player> instanceOf(const host::NodePtr& avatar) {
    if (host::Node::isNull(avatar))
        return nullptr;
    // The node stores a weak pointer because the fighter owns the node; a strong one would keep
    // both alive for ever.
    const auto* w = avatar->getUser<std::weak_ptr<player>>(kInstanceKey);
    return w ? w->lock() : nullptr;
}

std::shared_ptr<player> player::create(const nlohmann::json& data, const host::WidgetPtr& head) {
    auto p = std::make_shared<player>();
    // Set-up happens after make_shared because getAvatar stores weak_from_this(), which is still
    // empty inside a constructor.
    p->ctor(data, head);
    return p;
}

// Made on first use and hidden until ctor has finished with it. The fighter must already be owned
// by a shared_ptr, or the stored back reference stays empty.
host::NodePtr player::getAvatar() {
    if (!_avatar) {
        _avatar = host::Node::create();
        _avatar->setVisible(false);
        _avatar->setUserValue(kInstanceKey, std::weak_ptr<player>(weak_from_this()));
    }
    return _avatar;
}

void player::bindHeadLayout(const host::WidgetPtr& head) {
    headLayout = head;
    if (auto bar = HudPart::find<UILoadingBar>(head, "hp")) {
        bar->setProgressTime(0.4);
        bar->setFontSize(18);
    }
}

// Runs once from create with an empty object and again for each "new" entry. Only keys present in
// the data change anything, and without a head layout the data is not read at all. The order
// matters: gender is set before the default cloth is chosen, and direction before the layers are
// drawn.
void player::ctor(const nlohmann::json& data, const host::WidgetPtr& head) {
    if (head)
        bindHeadLayout(head);
    host::NodePtr avatar = getAvatar();
    if (headLayout && data.is_object()) {
        if (auto v = whole(data, "level")) {
            level = static_cast<int>(*v);
            if (auto t = HudPart::find<host::Text>(headLayout, "lv"))
                t->setString(util::numberText(level));
        }
        if (auto v = whole(data, "job"))
            job = static_cast<int>(*v);
        if (auto v = whole(data, "gender"))
            gender = static_cast<int>(*v);
        if (data.contains("job") || data.contains("gender"))
            if (auto img = HudPart::find<host::ImageView>(headLayout, "head")) {
                // Computed from the stored values, so an entry with only one of the two keys
                // combines it with what was known before.
                auto icon = headIcon(job, gender);
                img->setVisible(icon.has_value());
                if (icon)
                    img->loadTexture(*icon, host::TextureResType::Plist);
            }
        if (auto v = whole(data, "hp")) {
            // The value given is both the full and the current health; a negative one counts as 0.
            MaxHp = std::max<int64_t>(0, *v);
            hp = MaxHp;
            // A full value of 0 is replaced by 1, so the bar shows empty instead of getting a zero
            // range.
            if (auto bar = HudPart::find<UILoadingBar>(headLayout, "hp"))
                bar->setPercent(static_cast<double>(hp), MaxHp > 0 ? static_cast<double>(MaxHp) : 1.0);
        }
        if (data.contains("name")) {
            name = text(data, "name");
            if (auto t = HudPart::find<host::Text>(headLayout, "name"))
                t->setString(name);
            // Looked up by name so that a repeated "new" changes the text instead of adding a
            // second label.
            auto label = std::dynamic_pointer_cast<host::Text>(avatar->getChildByName("nameLabel"));
            if (!label) {
                label = host::Text::create();
                label->setName("nameLabel");
                label->setFontSize(20);
                label->setPosition(0, 140);
                label->enableOutline({0, 0, 0, 255}, 1);
                avatar->addChild(label, 100);
            }
            label->setString(name);
        }
        if (auto v = whole(data, "huweiLv"))
            guardLv = static_cast<int>(*v);
        if (auto v = whole(data, "dir"))
            direction = static_cast<int>(*v);
        if (auto v = whole(data, "clothId")) {
            // Cloth 0 stands for the default dress, 20000 for gender 200 and 10000 otherwise.
            // Weapon 0 and wing 0 have no such default and draw nothing.
            clothId = *v == 0 ? (gender == 200 ? 20000 : 10000) : static_cast<int>(*v);
            updateCloth(STATE::STAND);
        }
        if (auto v = whole(data, "weaponId")) {
            weaponId = static_cast<int>(*v);
            updateWeapon(STATE::STAND);
        }
        if (auto v = whole(data, "wingId")) {
            wingId = static_cast<int>(*v);
            updateWing(STATE::STAND);
        }
    }
    // Added once, since ctor may run again on the same avatar. It stands at full until subHp
    // changes it.
    if (!avatar->getChildByName("hpBar")) {
        auto bg = host::Sprite::create("picicon/blood_normal_bg.png");
        bg->setName("hpBarbg");
        bg->setPosition(0, 120);
        avatar->addChild(bg, 99);
        auto bar = host::LoadingBar::create("picicon/blood_normal.png");
        bar->setName("hpBar");
        bar->setPosition(0, 120);
        bar->setPercent(100);
        avatar->addChild(bar, 99);
    }
    avatar->setVisible(true);
}

// Health stays between 0 and MaxHp: with 30 left, a damage of 50 gives 0 and isDie() becomes true.
// Without a head layout damage is not counted.
void player::subHp(int64_t d) {
    if (!headLayout)
        return;
    hp = std::clamp<int64_t>(hp - d, 0, std::max<int64_t>(MaxHp, 0));
    if (auto bar = HudPart::find<UILoadingBar>(headLayout, "hp"))
        bar->setPercentWithAnimation(static_cast<double>(hp), MaxHp > 0 ? static_cast<double>(MaxHp) : 1.0);
    // The small bar over the avatar works in percent, so 60 of 200 gives 30; the bar in the head
    // layout takes the two values themselves.
    if (auto bar = std::dynamic_pointer_cast<host::LoadingBar>(getAvatar()->getChildByName("hpBar")))
        bar->setPercent(MaxHp > 0 ? static_cast<float>(100.0 * static_cast<double>(hp) / static_cast<double>(MaxHp))
                                  : 0.f);
}

// Draws one part of the avatar in an action and chains what follows: nextAction if given,
// otherwise standing. The chain runs on the part's own sprite, so stopping the avatar's actions
// does not stop it.
void player::updateLayer(const char* layer, int kind, int id, std::optional<int> action,
                         std::optional<int> nextAction) {
    // Id 0 means the part is not worn; its sprite, if there is one, is left as it is.
    if (id == 0 || !action)
        return;
    host::NodePtr avatar = getAvatar();
    const Facing fold = foldFacing(direction);
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(avatar->getChildByName(layer));
    if (!sprite) {
        sprite = host::Sprite::create();
        sprite->setName(layer);
        avatar->addChild(sprite);
    }
    sprite->setFlippedX(fold.mirrored);
    // Set on every change because the stacking depends on the facing: the weapon lies under the
    // cloth in facing 0 and above it in facing 1.
    sprite->setLocalZOrder(zorderOf(fold.dir, layer));
    // The resource number joins part and action: cloth 20000 running (2) is 2000002.
    host::ActionPtr anim = getActionAnimate(kind, 100 * id + *action, *action, fold.dir);
    // A part without pictures for this action is hidden, while the other parts go on without it.
    if (!anim) {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);
    sprite->stopAllActions();
    // The three parts change together, and only the cloth records the state that die() tests.
    if (std::string_view(layer) == "cloth")
        state = *action;
    // Nothing follows dying, so the fighter does not get up again.
    if (*action == STATE::DIE) {
        sprite->runAction(anim);
        return;
    }
    // Weak, because the fighter owns the avatar, the avatar the sprite and the sprite this action;
    // a strong pointer would close the circle.
    std::weak_ptr<player> self = weak_from_this();
    const std::string layerName = layer;
    auto then = [self, layerName, kind, id](std::optional<int> a) {
        auto p = self.lock();
        if (p)
            p->updateLayer(layerName == "cloth"    ? "cloth"
                           : layerName == "weapon" ? "weapon"
                                                   : "wing",
                           kind, id, a, std::nullopt);
    };
    // The following action is started without one of its own, so it falls into the other branch:
    // after an attack of 11 units comes the one-unit prepare pose, a wait of one second, then
    // standing. Standing renews itself in the same way.
    if (nextAction)
        sprite->runAction(
            host::Sequence::create({anim, host::CallFunc::create([then, nextAction] { then(nextAction); })}));
    else
        sprite->runAction(host::Sequence::create(
            {anim, host::DelayTime::create(1), host::CallFunc::create([then] { then(STATE::STAND); })}));
}

void player::updateCloth(std::optional<int> action, std::optional<int> next) {
    updateLayer("cloth", AVATAR_RES::CLOTH, clothId, action, next);
}
void player::updateWeapon(std::optional<int> action, std::optional<int> next) {
    updateLayer("weapon", AVATAR_RES::WEAPON, weaponId, action, next);
}
void player::updateWing(std::optional<int> action, std::optional<int> next) {
    updateLayer("wing", AVATAR_RES::WING, wingId, action, next);
}

// Schedules the next entry of the list. Each command must lead to exactly one such continuation:
// with none the list stops, with two it would run at double pace.
void player::next(double seconds) {
    std::weak_ptr<player> self = weak_from_this();
    auto wait = host::Sequence::create({host::DelayTime::create(std::max(0.0, seconds)), host::CallFunc::create([self] {
                                            if (auto p = self.lock())
                                                p->playActionSequence();
                                        })});
    wait->setTag(kNextTag);
    // Run on the avatar, so the stopAllActions() of a deadly hit also cancels the wait.
    getAvatar()->runAction(wait);
}

// With a tile it also places the fighter and schedules the next entry after 1.2 s; without one the
// caller has to continue the list. Without a map the position stays but the list still goes on.
void player::stand(std::optional<core::Tile> tile) {
    updateCloth(STATE::STAND);
    updateWeapon(STATE::STAND);
    updateWing(STATE::STAND);
    if (!tile)
        return;
    if (auto at = logicPosToPixesPos(tile->x, tile->y))
        getAvatar()->setPosition(*at);
    next(1.2);
}

void player::run(core::Tile tile) {
    moveOn(tile, STATE::RUN, 1);
}

void player::walk(core::Tile tile) {
    moveOn(tile, STATE::WALK, 2);
}

void player::moveOn(core::Tile tile, int action, double slower) {
    // Given as its own successor, the movement plays twice before the part returns to standing.
    updateCloth(action, action);
    updateWeapon(action, action);
    updateWing(action, action);
    auto to = logicPosToPixesPos(tile.x, tile.y);
    // Without a map there is no target to move to, so the entry is skipped and the list continues.
    if (!to) {
        next(0);
        return;
    }
    host::NodePtr avatar = getAvatar();
    std::weak_ptr<player> self = weak_from_this();
    // The arrival itself continues the list, so next() is not called here. Four tiles along one
    // axis take 16/30 * 2, about 1.07 s, for a run and twice that for a walk.
    auto move = host::Sequence::create(
        {host::MoveTo::create(slower * moveTime(avatar->getPosition(), *to), *to), host::CallFunc::create([self] {
             if (auto p = self.lock())
                 p->playActionSequence();
         })});
    move->setTag(kNextTag);
    avatar->runAction(move);
}

void player::attack(std::optional<int> nextAction) {
    updateCloth(STATE::ATTACK, nextAction);
    updateWeapon(STATE::ATTACK, nextAction);
    updateWing(STATE::ATTACK, nextAction);
}

void player::skill() {
    // Job 100 shows its skills with the attack movement, the others with the skill movement. Both
    // end in the prepare pose.
    if (job == 100) {
        attack(STATE::PREPARE);
        return;
    }
    updateCloth(STATE::SKILL, STATE::PREPARE);
    updateWeapon(STATE::SKILL, STATE::PREPARE);
    updateWing(STATE::SKILL, STATE::PREPARE);
}

void player::beizhan() {
    updateCloth(STATE::PREPARE);
    updateWeapon(STATE::PREPARE);
    updateWing(STATE::PREPARE);
}

void player::die() {
    // May be called twice for one death, by the hit that empties the health and by endDuel; the
    // second call must not restart the fall.
    if (state == STATE::DIE)
        return;
    updateCloth(STATE::DIE);
    updateWeapon(STATE::DIE);
    updateWing(STATE::DIE);
    host::NodePtr avatar = getAvatar();
    // The shield loops without end, so it has to be removed by name.
    if (auto shield = avatar->getChildByName("mofadunSprite"))
        shield->removeFromParent();
    // The companion is a sibling of the avatar in the battle layer, not its child, and is found by
    // the name Dog::create gave it.
    if (host::Node* parent = avatar->getParent())
        if (auto dog = parent->getChildByName(name + "dog"))
            dog->removeFromParent();
}

// Strings together the pose, the effect, the damage, a second's pause and the next entry. It runs
// on the battle layer because the effect action expects the layer that holds both avatars.
void player::useSkill(int skillId, int64_t damage) {
    std::shared_ptr<player> foe = getEnemy();
    host::NodePtr avatar = getAvatar();
    host::Node* layer = avatar->getParent();
    if (!layer) {
        next(0);
        return;
    }
    // A skill outside the table still counts: the pose plays, 1.4 s pass in place of the effect,
    // and the damage follows.
    host::ActionPtr effect = foe ? getSkillAction(skillId, avatar, foe->getAvatar(), direction) : nullptr;
    if (!effect)
        effect = host::DelayTime::create(1.4);
    std::weak_ptr<player> self = weak_from_this();
    auto cast = host::CallFunc::create([self] {
        if (auto p = self.lock())
            p->skill();
    });
    // Comes after the whole effect, so a long one such as the burning flames delays the damage to
    // its end.
    auto hit = host::CallFunc::create([self, damage] {
        auto p = self.lock();
        auto e = p ? p->getEnemy() : nullptr;
        if (!e)
            return;
        e->subHp(damage);
        if (e->isDie()) {
            // Ends the foe's pending wait or move before it falls. A cast of the foe already
            // running on the layer goes on, but its continuation stops at the isDie() test in
            // playActionSequence.
            e->getAvatar()->stopAllActions();
            e->die();
        }
    });
    auto go = host::CallFunc::create([self] {
        if (auto p = self.lock())
            p->playActionSequence();
    });
    layer->runAction(host::Sequence::create({cast, effect, hit, host::DelayTime::create(1), go}));
}

void player::callGuard(const std::string& guardName, std::optional<core::Tile> pos) {
    // Level 0 or less means the fighter has no guard; levels above 10 are refused by
    // Guard::create, which leaves _guard empty.
    if (guardLv <= 0)
        return;
    _guard = Guard::create(guardName, shared_from_this(), getEnemy(), direction, guardLv);
    if (_guard)
        _guard->guardAction(STATE::STAND, pos);
}

// Plays one entry and leaves it to that entry's action to call back here without a list. Both
// fighters run their lists this way, side by side and each at its own pace.
void player::playActionSequence(std::optional<nlohmann::json> list) {
    if (list) {
        seq.clear();
        if (list->is_array())
            for (auto& e : *list)
                seq.push_back(std::move(e));
    }
    // An empty list is the normal end: nothing is scheduled and the fighter keeps its last pose.
    if (seq.empty())
        return;
    // Taken out before pop_front(), which destroys the element at the front.
    const nlohmann::json entry = std::move(seq.front());
    seq.pop_front();
    // A dead fighter does nothing more, even if its list still holds "win" or "new".
    if (isDie()) {
        seq.clear();
        return;
    }
    const std::string cmd = text(entry, "cmd");
    if (cmd == "new") {
        ctor(entry);
        next(2);
    } else if (cmd == "em") {
        // stand() continues the list itself when it gets a tile, so next() is called here only
        // without one.
        auto tile = tileOf(entry);
        stand(tile);
        if (!tile)
            next(1.2);
    } else if (cmd == "sd") {
        stand();
        double t = 0;
        // A missing time counts as 0, and the value is held between 0 and one hour; one that is
        // not finite becomes 0.
        if (auto it = entry.find("t"); it != entry.end() && it->is_number())
            t = it->get<double>();
        next(std::isfinite(t) ? std::clamp(t, 0.0, 3600.0) : 0.0);
    } else if (cmd == "cg") {
        callGuard(name);
        next(0);
    } else if (cmd == "mt") {
        if (auto tile = tileOf(entry))
            run(*tile);
        else
            next(0);
    } else if (cmd == "usk") {
        // Continues the list at its own end, so no next() follows here. A missing skill id becomes
        // 0, which the table does not hold, and gives the plain wait.
        useSkill(static_cast<int>(whole(entry, "sid").value_or(0)), whole(entry, "dmg").value_or(0));
    } else if (cmd == "bz") {
        beizhan();
        // The prepare pose is a final entry: whatever follows it in the list is dropped.
        seq.clear();
    } else if (cmd == "win") {
        // The fighter whose list holds this entry is the winner.
        endDuel(shared_from_this());
    } else {
        // An unknown command is passed over, so the rest of the list still plays.
        next(0);
    }
}

// ---------------------------------------------------------------- companions

std::shared_ptr<Dog> Dog::create(const std::string& name, const std::shared_ptr<player>& owner,
                                 const std::shared_ptr<player>& enemy, int dir) {
    // The node is created in any case, but it is placed only when the owner's avatar already has a
    // parent.
    auto d = std::make_shared<Dog>();
    d->name = name;
    d->owner = owner;
    d->enemy = enemy;
    d->dir = dir;
    d->node = host::Sprite::create();
    d->node->setName(name + "dog");
    if (owner) {
        host::NodePtr avatar = owner->getAvatar();
        if (host::Node* parent = avatar->getParent()) {
            // A repeated summon replaces the companion, so there is one for each owner name in the
            // layer.
            if (auto old = parent->getChildByName(name + "dog"))
                old->removeFromParent();
            // One tile beside its owner, on the side away from the enemy.
            const float side = foldFacing(dir).mirrored || foldFacing(dir).dir == 0 ? 1.f : -1.f;
            // Facing 2 puts it one tile towards smaller x; facing 6 folds to 2 mirrored and puts
            // it one tile towards larger x.
            d->node->setPosition(avatar->getPosition() + host::Vec2(side * TILE_WIDTH, 0));
            parent->addChild(d->node, avatar->getLocalZOrder());
        }
    }
    return d;
}

// Standing loops, dying plays once and stays, and other actions play once and go back to the
// standing loop.
void Dog::doAction(int stateId) {
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(node);
    if (!sprite)
        return;
    const Facing fold = foldFacing(dir);
    sprite->setFlippedX(fold.mirrored);
    host::ActionPtr anim = getActionAnimate(AVATAR_RES::CLOTH, 100 * kDogCloth + stateId, stateId, fold.dir);
    // Stopped before the test for pictures, so a missing animation leaves the companion still
    // rather than in its former action.
    sprite->stopAllActions();
    if (!anim)
        return;
    if (stateId == STATE::STAND || stateId == STATE::DIE) {
        sprite->runAction(stateId == STATE::STAND ? host::RepeatForever::create(anim) : anim);
        return;
    }
    // The callback belongs to an action on this very sprite, so it holds the sprite weakly.
    std::weak_ptr<host::Sprite> weak = sprite;
    sprite->runAction(host::Sequence::create({anim, host::CallFunc::create([weak, fold] {
                                                  auto s = weak.lock();
                                                  // No state number is added to the resource because
                                                  // STAND is 0.
                                                  auto stand = getActionAnimate(AVATAR_RES::CLOTH, 100 * kDogCloth,
                                                                                STATE::STAND, fold.dir);
                                                  if (s && stand)
                                                      s->runAction(host::RepeatForever::create(stand));
                                              })}));
}

void Dog::skill() {
    doAction(STATE::ATTACK);
}

const std::array<Guard::Level, 10>& Guard::guardConfig() {
    static const std::array<Level, 10> table = [] {
        std::array<Level, 10> t{};
        // The ids follow from the level: level 3 has id 303003, weapon 60008 and cloth 20006.
        // Level 10 departs from the series with cloth 20012 instead of 20013, the number used for
        // the companion.
        for (int n = 1; n <= 10; ++n)
            t[static_cast<size_t>(n - 1)] = {"护卫" + std::to_string(n) + "级", 303000 + n, 60005 + n,
                                             n == 10 ? 20012 : 20003 + n};
        return t;
    }();
    return table;
}

std::shared_ptr<Guard> Guard::create(const std::string& name, const std::shared_ptr<player>& owner,
                                     const std::shared_ptr<player>& enemy, int dir, int guardLv) {
    // guardAction uses the level as an index into the table without testing it, so it has to be
    // within 1 to 10 from the start.
    if (guardLv < 1 || guardLv > 10)
        return nullptr;
    auto g = std::make_shared<Guard>();
    g->name = name;
    g->owner = owner;
    g->enemy = enemy;
    g->dir = dir;
    g->guardLv = guardLv;
    g->node = host::Node::create();
    g->node->setName(name + "guard");
    if (owner) {
        host::NodePtr avatar = owner->getAvatar();
        if (host::Node* parent = avatar->getParent()) {
            // The guard starts exactly on its owner's place; only a tile given to guardAction
            // moves it.
            g->node->setPosition(avatar->getPosition());
            parent->addChild(g->node, avatar->getLocalZOrder());
        }
    }
    return g;
}

void Guard::guardAction(int stateId, std::optional<core::Tile> pos) {
    if (host::Node::isNull(node))
        return;
    if (pos)
        if (auto at = logicPosToPixesPos(pos->x, pos->y))
            node->setPosition(*at);
    const Level& lv = guardConfig()[static_cast<size_t>(guardLv - 1)];
    const Facing fold = foldFacing(dir);
    // A guard has only these two parts, and the z-order comes from the same table as a fighter's,
    // so the weapon lies properly over or under the cloth.
    for (auto [layer, kind, id] :
         {std::tuple{"cloth", AVATAR_RES::CLOTH, lv.cloth}, std::tuple{"weapon", AVATAR_RES::WEAPON, lv.weapon}}) {
        auto sprite = std::dynamic_pointer_cast<host::Sprite>(node->getChildByName(layer));
        if (!sprite) {
            sprite = host::Sprite::create();
            sprite->setName(layer);
            node->addChild(sprite, zorderOf(fold.dir, layer));
        }
        sprite->setFlippedX(fold.mirrored);
        sprite->stopAllActions();
        host::ActionPtr anim = getActionAnimate(kind, 100 * id + stateId, stateId, fold.dir);
        // A part without pictures for the action is hidden until a later action has some.
        sprite->setVisible(anim != nullptr);
        // Unlike a fighter's parts, a guard repeats its action until the next call; only dying
        // plays once.
        if (anim)
            sprite->runAction(stateId == STATE::DIE ? anim : host::RepeatForever::create(anim));
    }
}

// ---------------------------------------------------------------- the layer

DuelView duelView() {
    return {rootWidget(), duel.layout, duel.battleLayer, duel.mine, duel.other, duel.battleResult, duel.chosen};
}

host::NodePtr init() {
    // Drops everything an earlier layer left behind, fighters included, before the new parts are
    // recorded.
    duel = Duel{};
    host::Rect s = HudPart::screen();
    auto root = host::Widget::create();
    root->setContentSize(s.size);
    root->setTouchEnabled(true);
    // While the duel shows, touches that reach the root go no further, so the game underneath does
    // not react to them.
    root->setSwallowTouches(true);
    auto bg = host::ImageView::create();
    bg->loadTexture("bg_4", host::TextureResType::Plist);
    bg->setName("bg");
    bg->setAnchorPoint({0, 0});
    root->addChild(bg);
    auto map = host::Widget::create();
    map->setName("imgMap");
    map->setAnchorPoint({0, 0});
    map->setPosition(0, 0);
    map->setContentSize({kMapSide, kMapSide});
    root->addChild(map);
    root->setVisible(false);
    duel.root = root;
    duel.imgMap = map;
    NetClient.proxy(root)
        .addEventListener(std::string(Notify::EVENT_MENPAI_BATTLE), msgHandler)
        .addEventListener(std::string(Notify::EVENT_CHANGE_MAP), [](const NotifyEvent&) {
            auto r = rootWidget();
            // The replay belongs to the map "menpai", so arriving anywhere else ends it. A missing
            // map id counts as another map, and a hidden layer ignores the event.
            if (r && r->isVisible() && NetClient.mNetMap.mMapID.value_or("") != "menpai")
                exitBattle();
        });
    return root;
}

void msgHandler(const NotifyEvent& event) {
    // An event without "visible" closes the duel.
    if (event.get<bool>("visible", false))
        showBattle(event);
    else
        exitBattle();
}

void showBattle(const NotifyEvent& event) {
    auto root = rootWidget();
    if (!root)
        return;
    root->setVisible(true);
    // No layout means that the atlas is not loaded either, because exitBattle drops both. The
    // event is copied into the callback since the loading may finish after this call.
    if (!duel.layout)
        asyncload_frames(
            kDuelAtlas, ".png", [event](const std::string&) { initLayerView(event); }, root);
    else
        initLayerView(event);
    if (!host::Node::isNull(UISceneGame.m_lcPartUI))
        UISceneGame.m_lcPartUI->setVisible(false);
}

void initLayerView(const NotifyEvent& event) {
    // Checked again because this can run from the loading callback, when the scene may already
    // have gone.
    auto root = rootWidget();
    if (!root)
        return;
    for (const host::WidgetPtr& part : {UISceneGame.m_ltPartUI, UISceneGame.m_rtPartUI})
        if (!host::Node::isNull(part))
            part->setVisible(false);
    const host::Rect s = HudPart::screen();
    // Built once for each showing; a second event during a duel reuses the layout and only
    // restarts the fight.
    if (!duel.layout) {
        duel.layout = UILayoutLoader::load("uilayout/MenPaiLayer.uif");
        if (!duel.layout)
            return;
        duel.layout->setContentSize(s.size);
        duel.layout->setAnchorPoint({0.5f, 0.5f});
        duel.layout->setPosition(s.size.width / 2, s.size.height / 2);
        root->addChild(duel.layout, 1);
        renderMap();
    }
    // A new replay starts with its cards unturned, even in a layout that has been used before.
    duel.flipped = false;
    duel.chosen.reset();
    auto exit = inLayout<host::Widget>("btnExit");
    if (!exit) {
        auto b = host::Button::create();
        b->loadTextures("btn_menpai_exit", "", "", host::TextureResType::Plist);
        b->setName("btnExit");
        b->setAnchorPoint({1, 0});
        b->setPosition(s.size.width - 20, 20);
        duel.layout->addChild(b, 10);
        exit = b;
    }
    exit->setVisible(true);
    exit->setTouchEnabled(true);
    exit->addTouchEventListener([](host::Widget&, host::TouchEventType t) {
        // Leaving by this button is the one way out here that does not send the script message.
        if (t == host::TouchEventType::Ended)
            exitBattle(true);
    });
    if (auto h = inLayout<host::Widget>("headLayout1")) {
        h->setAnchorPoint({0, 1});
        h->setPosition(0, s.size.height);
    }
    if (auto h = inLayout<host::Widget>("headLayout2")) {
        h->setAnchorPoint({1, 1});
        h->setPosition(s.size.width, s.size.height);
    }
    // May still be open from the previous replay in the same layout.
    if (auto p = inLayout<host::Widget>("PanelResult"))
        p->setVisible(false);
    if (auto c = inLayout<host::Widget>("battlecountdown")) {
        c->setVisible(true);
        auto number = std::dynamic_pointer_cast<host::TextBMFont>(c->getChildByName("countNumber"));
        if (!number) {
            number = host::TextBMFont::create("3", "fonts/font_green.fnt");
            number->setName("countNumber");
            c->addChild(number);
        }
        // Only an overlay: the fight is started below without waiting for it, so any pause at the
        // beginning has to come from the action lists. At zero the panel around the number is
        // hidden.
        util::runCountDown(number, 3, [](host::Node& n, int64_t left) {
            if (auto* t = dynamic_cast<host::TextBMFont*>(&n))
                t->setString(std::to_string(left));
            if (left <= 0 && n.getParent())
                n.getParent()->setVisible(false);
        });
    }
    battlePerformance(event);
}

void renderMap() {
    auto map = duel.imgMap.lock();
    if (host::Node::isNull(map))
        return;
    // Would take the battle layer along with the old pieces, so this must run before
    // battlePerformance adds it.
    map->removeAllChildren();
    const float h = HudPart::screen().size.height;
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 11; ++c) {
            auto piece = host::ImageView::create();
            piece->loadTexture("map/v406/v406_r" + std::to_string(r) + "_c" + std::to_string(c) + ".jpg");
            piece->setAnchorPoint({0, 1});
            // Pieces hang from their top left corner in steps of 256, rows going downwards. Row 1,
            // column 1 is at -730 and h + 640; row 2, column 4 is at 3 * 256 - 730 = 38 and h +
            // 384.
            piece->setPosition(static_cast<float>((c - 1) * 256 - 730), h - static_cast<float>((r - 1) * 256) + 640);
            piece->setTouchEnabled(true);
            piece->setSwallowTouches(true);
            piece->setName(std::to_string(r) + std::to_string(c));
            map->addChild(piece);
        }
}

void battlePerformance(const NotifyEvent& event) {
    auto map = duel.imgMap.lock();
    if (host::Node::isNull(map))
        return;
    if (!duel.battleLayer) {
        duel.battleLayer = host::Node::create();
        duel.battleLayer->setName("battleLayer");
        duel.battleLayer->setContentSize({kMapSide, kMapSide});
        // Half of what the map exceeds the window by, negated, which puts the middle of the layer
        // at the middle of the window.
        duel.battleLayer->setPosition(-(kMapSide - Const::WIN_WIDTH) / 2, -(kMapSide - Const::WIN_HEIGHT) / 2);
        map->addChild(duel.battleLayer, 3);
    }
    // Clears the avatars, companions and effects of the previous fight. Actions still running on
    // the layer itself hold their fighters weakly and find them gone.
    duel.battleLayer->removeAllChildren();
    duel.mine = player::create(nlohmann::json::object(), inLayout<host::Widget>("headLayout1"));
    duel.other = player::create(nlohmann::json::object(), inLayout<host::Widget>("headLayout2"));
    struct Side {
        std::shared_ptr<player>& fighter;
        const char* node;
        int x;
    };
    // Both stand in row 18, ten tiles apart. Without a map they stay at the layer's origin.
    for (const Side& side : {Side{duel.mine, "player1", 15}, Side{duel.other, "player2", 25}}) {
        host::NodePtr a = side.fighter->getAvatar();
        a->setName(side.node);
        if (auto at = logicPosToPixesPos(side.x, 18))
            a->setPosition(*at);
        duel.battleLayer->addChild(a, 3);
    }
    // Linked before the lists start, because the first entries run inside the calls below and a
    // skill needs its target.
    duel.mine->addEnemy(duel.other);
    duel.other->addEnemy(duel.mine);
    // The event does not outlive this call, so what the result panel and the cards need later is
    // copied. This too has to precede the lists, since a "win" at the very start would open the
    // panel at once.
    duel.battleResult = nlohmann::json::object();
    for (const char* key : {"result", "scoreTable", "turncardTable", "selected", "posChange", "rank"})
        if (auto it = event.fields.find(key); it != event.fields.end())
            duel.battleResult[key] = *it;
    // A missing or malformed side gives an empty list, and that fighter just stands idle.
    auto listOf = [&event](const char* side) {
        auto it = event.fields.find(side);
        if (it == event.fields.end() || !it->is_object())
            return nlohmann::json::array();
        auto s = it->find("seq");
        return s != it->end() && s->is_array() ? *s : nlohmann::json::array();
    };
    duel.mine->playActionSequence(listOf("mine"));
    duel.other->playActionSequence(listOf("other"));
}

void showResult(std::optional<nlohmann::json> data) {
    if (!duel.layout)
        return;
    // Data passed in replaces the stored result for this panel only; the cards go on reading
    // duel.battleResult.
    const nlohmann::json result = data && data->is_object() ? *data : duel.battleResult;
    auto panel = inLayout<host::Widget>("PanelResult");
    if (!panel)
        return;
    panel->setVisible(true);
    if (auto exit = inLayout<host::Widget>("btnExit"))
        exit->setVisible(false);
    if (auto it = result.find("scoreTable"); it != result.end() && it->is_object())
        itemInto(inLayout<host::Widget>("cellbg2"), *it);
    for (const char* cell : {"cellbg1", "cellbg3"})
        if (auto w = inLayout<host::Widget>(cell))
            w->setVisible(false);
    // Anything but "success", a missing result included, is shown as a defeat.
    const bool win = text(result, "result") == "success";
    // The rank is put into markup below, so characters with a meaning there have to be escaped.
    const std::string rank = util::escapeRichText(text(result, "rank"));
    std::string markup;
    // A posChange that is absent, null or false means that the rank stayed the same.
    if (win && result.contains("posChange") && !result["posChange"].is_null() && result["posChange"] != false)
        markup = "<font color=#30ff00 size=22>我的排名上升到" + rank + "</font>";
    else if (win)
        markup = "<font color=#30ff00 size=22>我的排名" + rank + "(排名不变)</font>";
    else
        markup =
            "<font color=#99958e>很遗憾挑战失败，您的排名依旧是</font><font color=#ffae00 size=24>" + rank + "</font>";
    if (auto chart = inLayout<host::Widget>("mychart")) {
        // Kept by name, so showing the result again replaces the text instead of laying a second
        // one over it.
        auto rich = std::dynamic_pointer_cast<UIRichLabel>(chart->getChildByName("richResult"));
        if (!rich) {
            UIRichLabelOptions o;
            o.size = chart->getContentSize();
            o.name = "richResult";
            rich = UIRichLabel::create(o);
            rich->setName("richResult");
            chart->addChild(rich);
        }
        rich->setRichLabel(markup, std::nullopt, 22.f);
    }
    if (auto img = inLayout<host::ImageView>("img_result"))
        img->loadTexture(win ? "img_menpai_vectory" : "img_menpai_lose", host::TextureResType::Plist);
    auto btn = inLayout<host::Button>("btn_operate");
    if (btn) {
        // This text also decides what a tap does: the exit title leaves the duel, the other one
        // starts the card flip.
        btn->setTitleText(win ? "领取翻牌" : "退出");
        btn->setEnabled(true);
        btn->addTouchEventListener([](host::Widget& w, host::TouchEventType t) {
            if (t != host::TouchEventType::Ended)
                return;
            auto* b = dynamic_cast<host::Button*>(&w);
            if (b && b->getTitleText() == "退出") {
                exitBattle();
                return;
            }
            // The tap comes before the countdown has ended, so it is stopped before the flip
            // starts its own on the same label.
            if (auto label = inLayout<host::Text>("lblcountdown"))
                label->stopAllActions();
            startCardFlip();
        });
    }
    if (win)
        countDown(5, "秒后开启翻牌", [] { startCardFlip(); });
    else
        countDown(5, "秒后自动退出", [] { exitBattle(); });
}

// The common end for the buttons, the countdowns, a map change and a closing event. It can also
// run when no duel is shown, and then still shows the main parts and, unless told not to, sends
// the message.
void exitBattle(bool noSend) {
    if (duel.layout)
        duel.layout->removeFromParent();
    if (duel.battleLayer)
        duel.battleLayer->removeFromParent();
    if (auto r = rootWidget())
        r->setVisible(false);
    setMainParts(true);
    duel.layout.reset();
    duel.battleLayer.reset();
    duel.battleResult = nlohmann::json::object();
    duel.mine.reset();
    duel.other.reset();
    // The widgets are removed and released first, so the atlas and textures are no longer needed
    // by the layout. The next showBattle finds no layout and loads the atlas anew.
    remove_frames(kDuelAtlas);
    core::CacheManager::getInstance().removeUnusedTextures();
    // Empties the whole animation cache, not just the duel's share, so later requests have to
    // build their animations again.
    core::AnimationManager::getInstance().removeAllAnimations();
    if (!noSend)
        sendScript({{"actionid", "freshlefttips"}});
}

} // namespace LayerBattle
