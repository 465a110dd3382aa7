/*
 * Connects engine events and the core's calls by name to plain C++ handlers. load() registers one
 * wrapper per handler, which unpacks the untyped argument list into typed parameters, and then
 * binds engine ids to some of those names; reset() takes both away again. The handlers look up the
 * player's character, the optional links and the download counters when they run. They answer by
 * playing sounds, dispatching panel or download events, pushing script tables to the server
 * connection or updating the nodes passed in.
 */
#include "app/GameEvent.h"

#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/init.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/AnimationManager.h"
#include "core/ByteArray.h"
#include "core/GhostManager.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "host/Action.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace EVENT {

namespace {
// Stringizes each name of the shared id list next to its constant, so the text and the number
// cannot drift apart; a new id is added in the list alone.
#define GAME_EVENT_ENTRY(name) Entry{#name, name},
constexpr std::array kTable{GAME_EVENT_LIST(GAME_EVENT_ENTRY)};
#undef GAME_EVENT_ENTRY
} // namespace

std::span<const Entry> table() {
    return kTable;
}

// Linear scan with an exact, case-sensitive match; an unknown name gives nullopt, not a reserved
// number.
std::optional<int> idOf(std::string_view name) {
    for (const auto& e : kTable)
        if (e.name == name)
            return e.id;
    return std::nullopt;
}

} // namespace EVENT

namespace {

using core::argAt;
using core::Args;

bool effectsOn() {
    return G_SwitchEffect == 1;
}

// The one way to a sound from this code; with the link empty the request is dropped silently.
void playEffect(const std::string& path) {
    if (GameEvent::links.playEffect)
        GameEvent::links.playEffect(path);
}

// A sound id reaches a resource path; ids are plain file stems.
bool safeSoundId(std::string_view id) {
    if (id.empty() || id.find("..") != std::string_view::npos)
        return false;
    // Path separators fail this test, so an id cannot name another folder. A dot is allowed, which
    // is why ".." is refused separately above. The cast to unsigned char is required because
    // isalnum() is undefined for negative char values.
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'))
            return false;
    return true;
}

// May be null, so callers test the result before reading attributes.
std::shared_ptr<core::PixesGhost> ownCharacter() {
    return game::GetMainRole();
}

struct SkillSound {
    std::string_view effect, file;
};
// Keys are effect ids as text, matched whole; two ids may share a file. The declared size must
// follow the rows: too many fail to compile, while too few leave blank entries that an empty id
// would match.
constexpr std::array<SkillSound, 17> kSkillSounds{{
    {"0", "zhang_attack.mp3"},
    {"2140008", "cishajianjue.mp3"},
    {"2110002", "cishajianjue.mp3"},
    {"2140002", "yemanchongzhuang.mp3"},
    {"2140003", "lieyanjianfa.mp3"},
    {"2140004", "guanrihongjianjue.mp3"},
    {"2140001", "banyuezhan.mp3"},
    {"24051", "tianleishu.mp3"},
    {"24091", "huoqiang.mp3"},
    {"24141", "bingxuepaoxiao.mp3"},
    {"24021", "kangjuguanghuan.mp3"},
    {"24121", "mofadunpai.mp3"},
    {"35041", "linghuofu.mp3"},
    {"35121", "zhiliaoshu.mp3"},
    {"35071", "yinshenshu.mp3"},
    {"35081", "youlinghuzhao.mp3"},
    {"35131", "zhaohuanshenshou.mp3"},
}};

// The packet of an engine message event: the core hands it as a shared byte array or a pointer.
core::ByteArray* packetOf(const core::Value& v) {
    // The raw pointer is borrowed: it is good only while the argument value holding the packet
    // lives, so a handler must not keep it after returning.
    if (auto p = core::toObject<core::ByteArray>(v))
        return p.get();
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a
    // foreign value falls through to nullptr.
    if (auto a = std::get_if<std::any>(&v))
        if (auto pp = std::any_cast<core::ByteArray*>(a))
            return *pp;
    return nullptr;
}

// Registers a function by its own name; handlers of this layer return nothing.
void reg(const char* name, std::function<void(const Args&)> f) {
    // The handler is moved into the wrapper, which owns it while registered and answers the core
    // with an empty value.
    core::ScriptEvents::getInstance().registerFunction(name, [f = std::move(f)](const Args& a) -> core::Value {
        f(a);
        return {};
    });
}

bool g_loaded = false;

} // namespace

namespace GameEvent {

std::optional<std::string_view> skillSound(std::string_view effectId) {
    for (const auto& s : kSkillSounds)
        if (s.effect == effectId)
            return s.file;
    return std::nullopt;
}

bool loaded() {
    return g_loaded;
}

// Undoes load() by name and by id. Both lists here have to mirror what load() registers, otherwise
// a forgotten entry would stay callable after the reset.
void reset() {
    auto& se = core::ScriptEvents::getInstance();
    for (const char* name : {"on_message",
                             "on_socket_error",
                             "on_bing_dong",
                             "on_jie_dong",
                             "cast_skill_effect",
                             "frames_callback",
                             "attacked_callback",
                             "walk_update",
                             "play_hurt",
                             "mainrole_status",
                             "downFileSuccess",
                             "showBloodEff",
                             core::fn::play_effect_sound,
                             core::fn::set_relive_time,
                             core::fn::set_item_sprite,
                             core::fn::set_blood_pos,
                             core::fn::show_monster_name,
                             core::fn::show_ghost_name,
                             core::fn::show_dart_name,
                             core::fn::show_npc_flags,
                             core::fn::show_player_title,
                             core::fn::show_monster_title,
                             core::fn::updateNameColor,
                             core::fn::show_player_vip,
                             core::fn::handleMonsterVisible})
        se.unregisterFunction(name);
    for (int id :
         {EVENT::SCRIPTEVENT_ON_MESSAGE, EVENT::SCRIPTEVENT_SOCKET_ERROR, EVENT::SCRIPTEVENT_BING_DONG,
          EVENT::SCRIPTEVENT_JIE_DONG, EVENT::SCRIPTEVENT_CAST_SKILL, EVENT::SCRIPTEVENT_ASYNCLOAD_FRAMES,
          EVENT::SCRIPTEVENT_ON_ATTACKED, EVENT::SCRIPTEVENT_WALK_UPDATE, EVENT::SCRIPTEVENT_PLAY_HURT,
          EVENT::SCRIPTEVENT_MAINROLE_STATUS, EVENT::SCRIPTEVENT_DOWNLOAD_SUCCESS, EVENT::SCRIPTEVENT_SHOW_AUTOBLOOD})
        se.unregisterEvent(id);
    clearFramesCallback();
    // Drops the installed links as well, so they must be installed again after a reset before
    // handlers can reach their neighbours. Clearing the flag afterwards lets load() run anew.
    links = Links{};
    g_loaded = false;
}

void load() {
    if (g_loaded)
        return;
    g_loaded = true;
    auto& se = core::ScriptEvents::getInstance();

    // Name plates carry text labels.
    core::GhostManager::getInstance().setLabelFactory([](const std::string& name) -> host::NodePtr {
        auto t = host::Text::create();
        t->setName(name);
        t->setFontName(std::string(FONT_NAME));
        return t;
    });

    // Handlers bound to engine ids, in binding order.
    reg("on_message", [](const Args& a) {
        // A message whose second argument holds no packet is dropped here, so on_message() can
        // take a reference and needs no null test.
        if (auto* packet = packetOf(argAt(a, 1)))
            on_message(static_cast<int>(core::toInt(argAt(a, 0))), *packet);
    });
    reg("on_socket_error", [](const Args& a) { on_socket_error(static_cast<int>(core::toInt(argAt(a, 0)))); });
    reg("on_bing_dong", [](const Args& a) { on_bing_dong(core::toInt(argAt(a, 0))); });
    reg("on_jie_dong", [](const Args& a) { on_jie_dong(core::toInt(argAt(a, 0))); });
    reg("cast_skill_effect", [](const Args& a) {
        cast_skill_effect(core::toInt(argAt(a, 0)), core::toInt(argAt(a, 1)), core::toInt(argAt(a, 2)));
    });
    reg("frames_callback", [](const Args& a) {
        // Only a real string is accepted. Other values are skipped, not converted to text, since
        // the atlas name has to match the one the load was queued under.
        if (auto s = std::get_if<std::string>(&argAt(a, 0)))
            frames_callback(*s);
    });
    reg("attacked_callback", [](const Args& a) { attacked_callback(core::toInt(argAt(a, 0))); });
    reg("walk_update", [](const Args& a) { walk_update(core::toInt(argAt(a, 0))); });
    reg("play_hurt", [](const Args& a) { play_hurt(core::toInt(argAt(a, 0))); });
    reg("mainrole_status", [](const Args& a) {
        mainrole_status(core::toInt(argAt(a, 0)), core::toInt(argAt(a, 1)), core::toInt(argAt(a, 2)));
    });
    reg("downFileSuccess", [](const Args& a) {
        if (auto s = std::get_if<std::string>(&argAt(a, 0)))
            downFileSuccess(*s);
    });
    reg("showBloodEff", [](const Args& a) { showBloodEff(core::toInt(argAt(a, 0))); });

    // Binding is by name, so each string must equal one registered above; a misspelt one would
    // compile all the same.
    const std::pair<int, const char*> bindings[] = {
        {EVENT::SCRIPTEVENT_ON_MESSAGE, "on_message"},
        {EVENT::SCRIPTEVENT_SOCKET_ERROR, "on_socket_error"},
        {EVENT::SCRIPTEVENT_BING_DONG, "on_bing_dong"},
        {EVENT::SCRIPTEVENT_JIE_DONG, "on_jie_dong"},
        {EVENT::SCRIPTEVENT_CAST_SKILL, "cast_skill_effect"},
        {EVENT::SCRIPTEVENT_ASYNCLOAD_FRAMES, "frames_callback"},
        {EVENT::SCRIPTEVENT_ON_ATTACKED, "attacked_callback"},
        {EVENT::SCRIPTEVENT_WALK_UPDATE, "walk_update"},
        {EVENT::SCRIPTEVENT_PLAY_HURT, "play_hurt"},
        {EVENT::SCRIPTEVENT_MAINROLE_STATUS, "mainrole_status"},
        {EVENT::SCRIPTEVENT_DOWNLOAD_SUCCESS, "downFileSuccess"},
        {EVENT::SCRIPTEVENT_SHOW_AUTOBLOOD, "showBloodEff"},
    };
    for (const auto& [id, name] : bindings)
        se.registerEvent(id, name);

    // Functions the core calls by name.
    reg(core::fn::play_effect_sound, [](const Args& a) {
        play_effect_sound(core::toText(argAt(a, 0)), core::toInt(argAt(a, 1)), core::toInt(argAt(a, 2)));
    });
    reg(core::fn::set_relive_time,
        [](const Args& a) { set_relive_time(core::toInt(argAt(a, 0)), core::toNode(argAt(a, 1))); });
    reg(core::fn::set_item_sprite,
        [](const Args& a) { set_item_sprite(core::toInt(argAt(a, 0)), core::toNode(argAt(a, 1))); });
    reg(core::fn::set_blood_pos, [](const Args& a) {
        set_blood_pos(core::toNumber(argAt(a, 0)), core::toNode(argAt(a, 1)), core::toInt(argAt(a, 2)));
    });
    reg(core::fn::show_monster_name, [](const Args& a) {
        show_monster_name(core::toInt(argAt(a, 0)), core::toNode(argAt(a, 1)), core::toText(argAt(a, 2)));
    });
    reg(core::fn::show_ghost_name, [](const Args& a) {
        show_ghost_name(core::toInt(argAt(a, 0)), core::toNode(argAt(a, 1)), core::toText(argAt(a, 2)));
    });
    reg(core::fn::show_dart_name, [](const Args& a) {
        // This call passes the plate first and the name second. A missing name becomes nullopt, so
        // the handler can tell it from an empty text.
        const core::Value& n = argAt(a, 1);
        show_dart_name(core::toNode(argAt(a, 0)),
                       core::isNothing(n) ? std::nullopt : std::optional<std::string>(core::toText(n)));
    });
    reg(core::fn::show_npc_flags, [](const Args& a) {
        show_npc_flags(core::toInt(argAt(a, 0)), core::toNode(argAt(a, 1)), core::toText(argAt(a, 2)));
    });
    reg(core::fn::show_player_title,
        [](const Args& a) { show_player_title(core::toInt(argAt(a, 0)), core::toNode(argAt(a, 1))); });
    reg(core::fn::show_monster_title,
        [](const Args& a) { show_monster_title(core::toInt(argAt(a, 0)), core::toNode(argAt(a, 1))); });
    reg(core::fn::updateNameColor, [](const Args& a) { updateNameColor(core::toInt(argAt(a, 0))); });
    reg(core::fn::show_player_vip, [](const Args& a) { show_player_vip(core::toInt(argAt(a, 0))); });
    reg(core::fn::handleMonsterVisible, [](const Args& a) {
        // The ghost travels as a typed object rather than an id, so the handler receives the
        // instance itself.
        handleMonsterVisible(core::toInt(argAt(a, 0)), core::toObject<core::PixesGhost>(argAt(a, 1)));
    });
}

} // namespace GameEvent

// ---------------------------------------------------------------- handlers

void on_bing_dong(int64_t /*option*/) {
    // The panel is named only in the event data; on_jie_dong() must send the same name to close
    // what this opens.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "panel_struggle"}}));
}

void on_jie_dong(int64_t /*option*/) {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", "panel_struggle"}}));
}

// Handles two independent things: a cast sound for the player's own casts, and, for cast kind 30,
// an animation on nearby monsters. The sound comes first because the early return for hidden
// effects must not silence it. Effect 24051 cast by the player plays "sound/tianleishu.mp3"; the
// same cast by somebody else is silent.
void cast_skill_effect(int64_t casterId, int64_t castKind, int64_t effectId) {
    const std::string effect = std::to_string(effectId);
    auto own = core::NativeNetClient::getInstance().getMainGhost();
    // The fallback of -1 keeps a character without a network id from matching a caster id of 0.
    if (own && core::toInt(own->NetAttr(Const::net_id), -1) == casterId)
        if (auto file = GameEvent::skillSound(effect))
            playEffect("sound/" + std::string(*file));

    // An empty link counts as "not hidden", so the animation shows by default.
    const bool hideEffect = GameEvent::links.isConfSet && GameEvent::links.isConfSet("HideEffect");
    if (hideEffect || castKind != 30)
        return;
    auto& gm = core::GhostManager::getInstance();
    for (int64_t id : core::NativeNetClient::getInstance().getNearGhost(Const::GHOST_MONSTER)) {
        auto ghost = gm.getPixesGhostByID(id);
        // A listed id may have no ghost, or a ghost whose sprite is already released; both are
        // passed over, as nothing could carry the animation.
        if (!ghost || host::Node::isNull(ghost->getSprite()))
            continue;
        auto anim =
            core::AnimationManager::getInstance().getAnimation(AVATAR_RES::SKILL, static_cast<int>(effectId), 4, 3);
        if (!anim)
            continue;
        auto sprite = host::Sprite::create();
        sprite->setName("SliceingAll");
        ghost->getSprite()->addChild(sprite, 1000);
        // Copies the frames and timing into a separate animation with one loop, leaving the one
        // from the manager untouched. The sequence then removes the sprite after the last frame;
        // without that step every cast would leave a child on each monster.
        host::Animation once{anim->frames, anim->delayPerUnit, 1};
        sprite->runAction(host::Sequence::create({host::Animate::create(once), host::RemoveSelf::create()}));
    }
}

void attacked_callback(int64_t /*kind*/) {
    if (!effectsOn())
        return;
    auto own = ownCharacter();
    // The injury cry needs more than 10000 hit points: at 10000 it stays silent, at 10001 it
    // plays.
    if (!own || core::toInt(own->NetAttr(Const::net_hp)) <= 10000)
        return;
    const bool male = core::toInt(own->NetAttr(Const::net_gender)) == Const::SEX_MALE;
    playEffect(std::string(male ? Const::SOUND::injure_male : Const::SOUND::injure_female));
}

// The step sound depends only on the effect switch. The table push below runs with sound off too,
// but needs a main character, the model link and a VIP level of at least 2.
void walk_update(int64_t /*kind*/) {
    if (effectsOn())
        playEffect("sound/walk.mp3");
    auto own = ownCharacter();
    if (!own || !GameEvent::links.getPlayerModel)
        return;
    const int64_t vip = GameEvent::links.getPlayerModel(core::toInt(own->NetAttr(Const::net_id)), 5);
    if (vip < 2)
        return;
    // The ordered variant keeps Hs1 to Hs21 in insertion order; the plain json object would sort
    // keys as text and put Hs10 before Hs2.
    nlohmann::ordered_json hs = nlohmann::ordered_json::object();
    for (int i = 1; i <= 21; ++i) {
        double v = GameEvent::links.tabHuishou ? GameEvent::links.tabHuishou(i) : 0;
        std::string key = "Hs" + std::to_string(i);
        // Whole numbers are written as integers, so 3.0 goes out as 3 while 2.5 stays 2.5. NaN and
        // infinity become 0.0, because JSON has no number for them. The 9e15 limit lies just below
        // 2^53, where a double still holds every integer exactly, and keeps the cast in range.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15)
            hs[key] = static_cast<int64_t>(v);
        else
            hs[key] = std::isfinite(v) ? v : 0.0;
    }
    NetClient.PushScriptTable("gui.StepZiDongHS.handlePanelData", hs.dump());
}

void play_hurt(int64_t /*kind*/) {
    playEffect("sound/hurt.mp3");
}

void mainrole_status(int64_t status, int64_t duration, int64_t param) {
    if (GameEvent::links.mainRoleSetStatus)
        GameEvent::links.mainRoleSetStatus(status, duration, param);
}

void downFileSuccess(const std::string& fileName) {
    if (fileName.empty())
        return;
    // Files are handled only while a counted pack or the download-all state is active, and only
    // until downloadAll is set; later arrivals cause neither counting nor an event.
    if (!((game::totalLoadNum > 0 || game::isDownloadAllState) && !game::downloadAll))
        return;
    // A listed file counts once, when it leaves the missing list: a file queued again while in
    // flight arrives twice, and files outside the pack arrive too.
    bool counts = true;
    // With an empty list every arriving file counts. Otherwise, take a and b missing with
    // needLoadNum at 2: a lowers it to 1, a second a is no longer listed and changes nothing, and
    // b brings it to 0.
    if (!game::needLoadRes.empty()) {
        auto it = std::find(game::needLoadRes.begin(), game::needLoadRes.end(), fileName);
        counts = it != game::needLoadRes.end();
        if (counts)
            game::needLoadRes.erase(it);
    }
    if (counts && game::needLoadNum > 0)
        --game::needLoadNum;
    // Completion needs a positive total, so the download-all state alone never finishes the pack.
    // The flag is set before the dispatch so that listeners already see the final state.
    if (game::totalLoadNum > 0 && game::needLoadNum <= 0)
        game::downloadAll = true;
    // Sent for uncounted files as well, since a listener may be waiting for a file outside the
    // pack.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_DOWNLOAD_SUCCESS, {{"file", fileName}}));
    // The download screen's listener ran inside the dispatch and may have changed the flags.
    const bool inGame = GameEvent::links.isInGame && GameEvent::links.isInGame();
    // The conditions are read here, not before the dispatch. As the check at the top turns files
    // away once downloadAll holds, this push can go out only in the call during which the flag
    // became true.
    if (game::isGetLoadAwarded <= 0 && game::downloadAll && inGame)
        NetClient.PushScriptTable("gui.PanelDownLoad.handlePanelData", "downall");
}

void showBloodEff(int64_t opcode) {
    if (GameEvent::links.showAutoBlood)
        GameEvent::links.showAutoBlood(opcode != 0);
}

// Frame and owner are part of the core's call but do not affect the sound.
void play_effect_sound(const std::string& soundId, int64_t /*frame*/, int64_t /*ownerId*/) {
    if (!effectsOn())
        return;
    std::string id = soundId;
    // Id 10000 depends on gender: a male character gets 10010, while others, or no character at
    // all, keep 10000. The swap precedes the check so that the id checked is the one that ends up
    // in the path.
    if (id == "10000") {
        auto own = ownCharacter();
        if (own && core::toInt(own->NetAttr(Const::net_gender)) == Const::SEX_MALE)
            id = "10010";
    }
    if (!safeSoundId(id)) {
        host::log("play_effect_sound: refused sound id " + id);
        return;
    }
    playEffect("sound/" + id + ".mp3");
}

void set_relive_time(int64_t seconds, const std::shared_ptr<host::Node>& label) {
    // The cast gives null for a node that is not a text label, so a wrong or released node leaves
    // the countdown unchanged.
    auto text = std::dynamic_pointer_cast<host::Text>(label);
    if (host::Node::isNull(text))
        return;
    std::string s;
    // Anything under 5 seconds, negative values included, shows the "soon" text instead of a
    // number.
    if (seconds < 5) {
        s = std::string(Const::str_soon_relive);
    } else {
        // Leading units that are zero are left out: 3725 seconds gives 01:02:05, 125 gives 02:05,
        // and 42 gives 42 followed by the word for seconds. The remainders keep minutes and
        // seconds within 0 to 59, while hours may grow past two digits.
        const int64_t h = seconds / 3600, m = (seconds % 3600) / 60, sec = seconds % 60;
        if (h > 0)
            s = util::formatText("%02d:%02d:%02d", {h, m, sec}) + std::string(Const::str_relive);
        else if (m > 0)
            s = util::formatText("%02d:%02d", {m, sec}) + std::string(Const::str_relive);
        else
            s = util::formatText("%02d", {sec}) + std::string(Const::str_second) + std::string(Const::str_relive);
    }
    text->setString(s);
}

// Does nothing, yet stays registered so that the core's call by this name finds a function; the
// sprite's position is left as the core set it.
void set_blood_pos(double /*y*/, const std::shared_ptr<host::Node>& /*sprite*/, int64_t /*ghostId*/) {}
