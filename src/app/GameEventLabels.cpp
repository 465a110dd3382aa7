// Name plates: the texts, colours, marks and countdowns the native core asks for by name.
#include "app/GameEvent.h"

#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/init.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/AnimationManager.h"
#include "core/GhostManager.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <charconv>

namespace {

constexpr host::Color4B kBlack{0, 0, 0, 255};
constexpr host::Color4B kWhite{255, 255, 255, 255};
// The tick stops the countdown by this tag, so its closure needs no pointer to the repeating
// action that owns it.
constexpr int kCountdownTag = 0x5EC0;

// Gives null for a missing plate, a missing child, a child that is not a Text, or a node that
// isNull rejects, so callers need to test only one pointer.
std::shared_ptr<host::Text> textChild(const host::NodePtr& plate, const std::string& name) {
    if (host::Node::isNull(plate))
        return nullptr;
    auto t = std::dynamic_pointer_cast<host::Text>(plate->getChildByName(name));
    return host::Node::isNull(t) ? nullptr : t;
}

// The label comes back unattached and unplaced; the caller must position it and add it to the
// plate. The name set here is what textChild finds on the next call, which is how repeated calls
// reuse one label.
std::shared_ptr<host::Text> makeLabel(const std::string& name, float size, host::Color4B colour) {
    auto t = host::Text::create();
    t->setName(name);
    t->setFontName(std::string(FONT_NAME));
    t->setFontSize(size);
    t->setTextColor(colour);
    t->enableOutline(kBlack, 1);
    return t;
}

// The kill count in a name-prefix text: the first "|" part that begins with "guanwei_".
int64_t killCount(const std::string& prefix) {
    size_t start = 0;
    // The "<=" lets an empty last part be looked at too; the loop ends once start is one past the
    // size. For "a|guanwei_12|b" the second part runs from 2 to 12, and its digits give 12.
    while (start <= prefix.size()) {
        size_t end = prefix.find('|', start);
        if (end == std::string::npos)
            end = prefix.size();
        std::string_view part(prefix.data() + start, end - start);
        if (part.starts_with("guanwei_")) {
            std::string_view num = part.substr(8);
            int64_t v = 0;
            auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
            // The whole rest of the part must be a number: "guanwei_12" gives 12, while
            // "guanwei_", "guanwei_12x" and a value too large for int64_t give 0. The first
            // matching part decides, even when it is malformed.
            return (ec == std::errc() && p == num.data() + num.size() && !num.empty()) ? v : 0;
        }
        start = end + 1;
    }
    return 0;
}

// No value means "start nothing". Flag 0 also ends up here, and show_npc_flags then tells it apart
// from unknown flags.
std::optional<int> npcMarkAnimation(int64_t flag) {
    switch (flag) {
    case -10:
        return 50010;
    case 10:
        return 50011;
    case 1:
        return 50012;
    default:
        return std::nullopt;
    }
}

void startNpcMark(const host::NodePtr& mark, int animation) {
    // The mark is reused when its flag changes, so the actions of the previous animation must end
    // before the next one is loaded.
    mark->stopAllActions();
    core::AnimationManager::getInstance().loadAnimationAsync(mark, AVATAR_RES::EFFECT, animation, 4, 0);
}

std::string ownGuildName() {
    auto own = game::GetMainRole();
    return own ? core::toText(own->NetAttr(Const::net_guild_name)) : std::string();
}

// The formatter is an optional hook; without it the text is just the fixed prefix.
std::string countdownText(int64_t left) {
    std::string t = GameEvent::links.setTimeFormat2 ? GameEvent::links.setTimeFormat2(left) : std::string();
    return "复活时间：" + t;
}

} // namespace

// Changes an existing label only; unlike show_dart_name it creates none when the plate lacks one.
void show_monster_name(int64_t /*flags*/, const std::shared_ptr<host::Node>& plate, const std::string& name) {
    if (auto label = textChild(plate, "mNameLabel"))
        label->setString(name);
}

// Puts a countdown above the name of a neutral ghost. It needs a positive collect time and an
// existing name label, which serves as the anchor, and checks both before it creates or changes a
// node.
void show_ghost_name(int64_t ghostId, const std::shared_ptr<host::Node>& plate, const std::string& /*name*/) {
    auto ghost = core::GhostManager::getInstance().getPixesGhostByID(ghostId);
    if (!ghost || ghost->getType() != Const::GHOST_NEUTRAL)
        return;
    auto nameLabel = textChild(plate, "mNameLabel");
    if (!nameLabel)
        return;
    core::Value attr = ghost->NetAttr(Const::net_collecttime);
    if (core::isNothing(attr))
        return;
    const int64_t collect = core::toInt(attr);
    if (collect <= 0)
        return;
    auto label = textChild(plate, "lbl_refresh_time");
    if (!label) {
        label = makeLabel("lbl_refresh_time", 16, game::getColor4(0xFF3E3E));
        label->setPosition(nameLabel->getPositionX(), nameLabel->getPositionY() + 25);
        plate->addChild(label);
    }
    // The end is kept as an absolute time in whole seconds, and each tick works out the rest from
    // the clock, so late ticks add no drift. With the clock at 1000 and a collect time of 30 the
    // end is 1030, and a tick at 1012 shows 18.
    const int64_t endTime = host::Clock::millis() / 1000 + collect;
    label->setString(countdownText(endTime - host::Clock::millis() / 1000));
    // A repeated call reuses the label, so the old countdown has to stop first; otherwise two
    // ticks with different end times would write to it in turn.
    label->stopAllActions();
    // The label runs the action that holds this closure, so a strong pointer here would form an
    // ownership cycle.
    host::NodeWeak weak = label;
    auto tick = host::CallFunc::create([weak, endTime] {
        auto l = std::dynamic_pointer_cast<host::Text>(weak.lock());
        if (host::Node::isNull(l))
            return;
        const int64_t left = endTime - host::Clock::millis() / 1000;
        // Zero is still shown; the action stops on the first tick past the end, and the label
        // keeps its last text.
        if (left >= 0)
            l->setString(countdownText(left));
        else
            l->stopActionByTag(kCountdownTag);
    });
    // The delay comes first in each round because the starting text has already been set above.
    auto repeat = host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(1), tick}));
    repeat->setTag(kCountdownTag);
    label->runAction(repeat);
}

// An absent name leaves the plate untouched, whereas an empty string is written and blanks the
// label.
void show_dart_name(const std::shared_ptr<host::Node>& plate, std::optional<std::string> name) {
    if (host::Node::isNull(plate) || !name)
        return;
    auto label = textChild(plate, "mNameLabel");
    if (!label) {
        label = makeLabel("mNameLabel", 18, kWhite);
        plate->addChild(label);
        // The plate is placed only when its label is created, so later name changes do not move
        // it.
        plate->setPosition(TILE_WIDTH * 0.5f, 140 - TILE_HEIGHT * 0.5f);
    }
    label->setString(*name);
}

// The first call creates the mark sprite; later calls find it by name and switch its animation, or
// remove it for flag 0.
void show_npc_flags(int64_t flag, const std::shared_ptr<host::Node>& plate, const std::string& name) {
    if (host::Node::isNull(plate))
        return;
    auto mark = plate->getChildByName("npc_task");
    if (host::Node::isNull(mark)) {
        host::Vec2 pos{0, 0};
        // The position is read before the label is moved, so even for this one name the mark is
        // placed 50 above the label's earlier position.
        if (auto label = plate->getChildByName("mNameLabel")) {
            pos = label->getPosition();
            if (name == "城主雕像")
                label->setPositionY(-200);
        }
        auto sprite = host::Sprite::create();
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(pos.x, pos.y + 50);
        sprite->setName("npc_task");
        sprite->setTag(10086);
        sprite->setBlendAdditive(true);
        plate->addChild(sprite);
        if (auto anim = npcMarkAnimation(flag))
            startNpcMark(sprite, *anim);
        return;
    }
    // Flags -10, 10 and 1 restart the mark with their animation, 0 removes it, and other values
    // leave it as it is.
    if (auto anim = npcMarkAnimation(flag))
        startNpcMark(mark, *anim);
    else if (flag == 0)
        mark->removeFromParent();
}

void show_player_title(int64_t ghostId, const std::shared_ptr<host::Node>& plate) {
    if (host::Node::isNull(plate))
        return;
    auto ghost = core::NativeNetClient::getInstance().getGhostByID(ghostId);
    // A missing ghost, or a prefix without a valid count, shows as 0 kills.
    const int64_t kills = ghost ? killCount(core::toText(ghost->NetAttr(Const::net_name_pre))) : 0;
    auto title = textChild(plate, "mOfficialTitle");
    if (!title) {
        title = makeLabel("mOfficialTitle", 16, kWhite);
        title->setPosition(0, 40);
        plate->addChild(title);
    }
    title->setString("击杀" + std::to_string(kills) + "人");

    const std::string guild = ghost ? core::toText(ghost->NetAttr(Const::net_guild_name)) : std::string();
    if (auto guildLabel = textChild(plate, "mGuildLabel")) {
        std::string line =
            guild +
            std::string(game::guildTitleSuffix(ghost ? core::toInt(ghost->NetAttr(Const::net_guild_title)) : 0));
        // With a guild the title sits at 40 and the guild line at 20; without one the title drops
        // to 20 to close the gap. The plate offset below follows the same choice, -20 or -10.
        if (!guild.empty()) {
            if (GameEvent::links.KHcandidate && guild == GameEvent::links.KHcandidate())
                line = "[赤垣城]" + line;
            guildLabel->setPositionY(20);
            title->setPositionY(40);
        } else {
            title->setPositionY(20);
        }
        guildLabel->setString(line);
    }
    plate->setPositionY(guild.empty() ? -10 : -20);
    // Runs last so that a title label just created in white is coloured too. It finds the labels
    // through the ghost's own name sprite, not through the plate passed in here.
    updateNameColor(ghostId);
}

void show_monster_title(int64_t ghostId, const std::shared_ptr<host::Node>& plate) {
    auto ghost = core::GhostManager::getInstance().getPixesGhostByID(ghostId);
    if (!ghost)
        return;
    if (ghost->getType() == Const::GHOST_DART) {
        if (GameEvent::links.showDartHalo)
            GameEvent::links.showDartHalo(ghost->getType(), ghost);
        return;
    }
    // Done before the plate check, so a monster without a plate still gets its visibility updated.
    if (ghost->getType() == Const::GHOST_MONSTER)
        handleMonsterVisible(ghost->getType(), ghost);
    if (host::Node::isNull(plate))
        return;
    plate->setPosition(TILE_WIDTH * 0.5f, 110 - TILE_HEIGHT / 2.f);
    plate->removeChildByName("mTitleSprite");
}

void updateNameColor(int64_t ghostId) {
    auto ghost = core::GhostManager::getInstance().getPixesGhostByID(ghostId);
    if (!ghost)
        return;
    auto plate = ghost->getNameSprite();
    if (host::Node::isNull(plate))
        return;
    host::Color4B colour = kWhite;
    // In a war state only guild membership decides the colour, and the PK values are not read.
    if (NetClient.mWarState != 0) {
        const std::string guild = core::toText(ghost->NetAttr(Const::net_guild_name));
        colour = guild == ownGuildName() ? host::Color4B{28, 178, 255, 255} : host::Color4B{255, 150, 0, 255};
    } else {
        const int64_t pkValue = core::toInt(ghost->NetAttr(Const::net_pkvalue));
        const int64_t pkState = core::toInt(ghost->NetAttr(Const::net_pkstate));
        // The order sets the priority. A value of 600 gives 0xF50428 whatever the state; 300 with
        // state 1 gives 0x7E5D48, 300 with state 0 gives 0xE4ED50, and 199 with state 0 stays
        // white.
        if (pkValue >= 500)
            colour = game::getColor4(0xF50428);
        else if (pkState > 0)
            colour = game::getColor4(0x7E5D48);
        else if (pkValue >= 200)
            colour = game::getColor4(0xE4ED50);
    }
    for (const char* name : {"mNameLabel", "mGuildLabel", "mOfficialTitle"})
        if (auto label = textChild(plate, name))
            label->setTextColor(colour);
}

void show_player_vip(int64_t /*ghostId*/) {}

void handleMonsterVisible(int64_t /*kind*/, const std::shared_ptr<core::PixesGhost>& ghost) {
    if (!ghost || ghost->getType() != Const::GHOST_MONSTER || host::Node::isNull(ghost->getSprite()))
        return;
    const bool boss = core::toInt(ghost->NetAttr(Const::net_monType)) == Const::MONSTER_TYPE_BOSS;
    // Bosses stay visible whatever the switch says. Visibility is set both ways, so a hidden
    // monster reappears on the next call after the switch leaves 1.
    ghost->getSprite()->setVisible(boss || G_ShieldMonster != 1);
}
