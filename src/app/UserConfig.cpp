/*
 * Keeps the settings in memory as named JSON objects, one per store, and moves them to and from a
 * key-value storage. loadConfig reads the known stores, fills gaps in "Data" from the defaults and
 * replays every setting through setConf, which passes the value to the player settings, the global
 * mirrors and the avatars on screen. Changes stay in memory until save writes a store. The scene
 * is reached only through the ghosts links, which may be empty.
 */
#include "app/UserConfig.h"

#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/PlayAudio.h"
#include "app/util/Encoding.h"
#include "core/Codec.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <cmath>
#include <map>

using nlohmann::json;

namespace UserConfig {
namespace {

// The first text is the store's name in the program, the second its key in the storage. Only
// stores listed here are loaded and can be saved.
constexpr StoreInfo kStores[] = {
    {"Data", "userconf"},
    {"LotteryList", "LotteryList"},
    {"FriendList", "FriendList"},
    {"EnemyList", "EnemyList"},
    {"BlackList", "BlackList"},
    {"DieRecords", "DieRecords"},
    {"GongXunOpenAward", "GongXunOpenAward"},
};

// The literal list holds the single settings; the loops below add the numbered and per-kind keys.
// A key added here also reaches existing players, because loadConfig copies in whatever their
// store lacks.
json buildDefaults() {
    json d = {
        // automatic potions and return
        {"SmartEatHP", true},
        {"SmartEatHPPercent", 60},
        {"Smart_reply_HP_Item1", 20001004},
        {"Smart_reply_HP_Item2", 20001005},
        {"Smart_reply_HP_Item3", 20001006},
        {"SmartEatMP", true},
        {"SmartEatMPPercent", 60},
        {"SmartLowHP", false},
        {"SmartLowHPPercent", 10},
        {"SmartLowHPItem", 32010002},
        // automatic pick-up
        {"AutoPickEquip", true},
        {"AutoPickDrug", true},
        {"AutoPickStaff", true},
        {"AutoPickCoin", true},
        {"AutoPickOther", true},
        {"AutoPickEquipLevel", 10},
        {"AutoPickVcoin", true},
        // fighting
        {"AutoShield", true},
        {"AutoLock", true},
        {"AutoFightBack", false},
        {"AutoLiehuo", true},
        {"AutoRoar", true},
        {"AutoCall", true},
        {"AutoCiSha", true},
        {"AutoHuoqiang", false},
        {"AutoRetrieve", false},
        {"AutoHuiShou", 1},
        // display, privacy and controls
        {"ShieldMonster", false},
        {"ShieldTitle", false},
        {"ShieldGuild", false},
        {"ShieldPet", false},
        {"ShieldAddFriend", false},
        {"CloseTrade", false},
        {"OpenRocker", true},
        {"ShieldWing", false},
        {"ShieldAllPlayer", false},
        {"ShieldShadow", false},
        {"ShieldRedWaring", false},
        {"ShieldEffect", false},
        {"ShieldGSM", false},
        {"ShieldBOSS", false},
        {"ShieldHair", false},
        {"ShieldGoHome", false},
        {"PerformanceModel", false},
        {"SaveEnergy", false},
        // sound and voice
        {"SwitchMusic", false},
        {"SwitchEffect", false},
        {"VoiceChannelNear", false},
        {"VoiceChannelWorld", false},
        {"VoiceChannelGroup", false},
        {"VoiceChannelGuild", false},
        {"VoiceInTime", false},
        {"VoiceInTimeChannel", ""},
        {"VoiceModel", ""},
        {"MicOnOrOff", false},
        {"SpkOnOrOff", false},
        {"VoiceAuthority", 1},
        // team, recycling and records
        {"GroupType", 2},
        {"recyleCheck10", false},
        {"recyleCheck15", false},
        {"recyleCheck20", false},
        {"recyleCheck25", false},
        {"recyleCheck30", false},
        {"LastChrName", ""},
        {"AlertCheckbox", json::array()},
        {"ChatRecord", json::array()},
    };
    for (int i = 1; i <= 8; ++i)
        d["Skill" + std::to_string(i)] = false;
    for (int i = 1; i <= 4; ++i)
        d["Medicine" + std::to_string(i)] = false;
    // The item filter: an "Auto" and a "Show" key per item kind.
    static const char* kinds[] = {"DJD1", "DJD2", "DJD3",     "DJD4",     "DJD5",      "EP10",      "EP15", "EP20",
                                  "EP25", "EP30", "Vcoin100", "Vcoin500", "Vcoin1000", "Vcoin5000", "YP1",  "YP2",
                                  "YP3",  "HD1",  "HD2",      "HD3",      "HZ1",       "HZ2",       "ZG1",  "ZG2",
                                  "ZSD1", "ZSD2", "ZSD3",     "GND1",     "GND2",      "FBJZ"};
    // Both switches start on: kind "EP10" gives "AutoEP10" and "ShowEP10".
    for (const char* k : kinds) {
        d[std::string("Auto") + k] = true;
        d[std::string("Show") + k] = true;
    }
    return d;
}

// storage is not owned; while it is null, the process-wide KeyValueStore is used.
struct State {
    std::map<std::string, json, std::less<>> stores;
    host::KeyValueStore* storage = nullptr;
};

State& st() {
    static State s;
    return s;
}

host::KeyValueStore& storage() {
    return st().storage ? *st().storage : host::KeyValueStore::getInstance();
}

const StoreInfo* infoOf(std::string_view store) {
    for (const auto& i : kStores)
        if (i.store == store)
            return &i;
    return nullptr;
}

// Creates the store as an empty object on first use, so even a read makes hasStore true. The
// reference stays valid while other stores are added, but not across reset or loadConfig, which
// drop entries.
json& storeRef(const std::string& store) {
    auto& stores = st().stores;
    auto it = stores.find(store);
    if (it == stores.end())
        it = stores.emplace(store, json::object()).first;
    return it->second;
}

// Truth of a stored value: present and not false.
bool truthy(const json& v) {
    // 0 and an empty text count as true here, unlike in confOn, where both are off.
    return !v.is_null() && !(v.is_boolean() && !v.get<bool>());
}

// A stored text back into a store object; nothing when it does not decode.
std::optional<json> decodeStore(std::string_view store, const std::string& text) {
    std::string plain = text;
    // Only "Data" is kept as base64, matching save; the other stores are plain JSON text.
    if (store == "Data") {
        auto raw = core::codec::base64Decode(text);
        if (!raw)
            return std::nullopt;
        plain = std::move(*raw);
    }
    // The shared decoder also refuses texts nested too deep to copy safely.
    std::optional<json> v = util::decode(plain);
    // Only an object is a store; anything else counts as damaged.
    if (!v || !v->is_object())
        return std::nullopt;
    return v;
}

template <class F> void forOwnAndNearbyPlayers(F&& f) {
    if (ghosts.mainAvatar)
        if (auto me = ghosts.mainAvatar())
            f(*me);
    if (ghosts.nearbyAvatars)
        for (GhostId g : ghosts.nearbyAvatars(Const::GHOST_PLAYER))
            f(g);
}

template <class F> void forNearby(int kind, F&& f) {
    if (ghosts.nearbyAvatars)
        for (GhostId g : ghosts.nearbyAvatars(kind))
            f(g);
}

void nameLabel(GhostId g, std::string_view child, bool visible) {
    if (ghosts.setNameLabelVisible)
        ghosts.setNameLabelVisible(g, child, visible);
}

void spriteChild(GhostId g, std::string_view child, bool visible) {
    if (ghosts.setSpriteChildVisible)
        ghosts.setSpriteChildVisible(g, child, visible);
}

// Most branches follow the stored value, which differs from the passed one when setConf ran with
// nosave and another value. A removed setting reads as null and so counts as off. Keys without a
// branch change nothing here.
void applyLiveEffect(const std::string& key, const json& passed, const json& stored) {
    const bool on = truthy(stored);
    if (key == "NameShow") {
        forOwnAndNearbyPlayers([&](GhostId g) { nameLabel(g, "", on); });
    } else if (key == "BloodText" || key == "BloodBar") {
        const char* child = key == "BloodText" ? "mBloodText" : "mBloodBar";
        forOwnAndNearbyPlayers([&](GhostId g) { spriteChild(g, child, on); });
        forNearby(Const::GHOST_MONSTER, [&](GhostId g) { spriteChild(g, child, on); });
    } else if (key == "MonsterNameShow") {
        forNearby(Const::GHOST_MONSTER, [&](GhostId g) { nameLabel(g, "", on); });
    } else if (key == "RoleNameShow") {
        forOwnAndNearbyPlayers([&](GhostId g) {
            nameLabel(g, "mOfficialTitle", !on);
            nameLabel(g, "mGuildLabel", !on);
        });
    } else if (key == "RemnantBloodShow") {
        G_Settings_RemnantBloodShow = on ? 1 : 0;
    } else if (key == "PlayerClothing") {
        G_Settings_PlayerClothing = on ? 1 : 0;
    } else if (key == "MonsterClothing") {
        G_Settings_MonsterClothing = on ? 1 : 0;
    } else if (key == "HideEffect") {
        if (ghosts.setGlobalHideEffects)
            ghosts.setGlobalHideEffects(on);
        forOwnAndNearbyPlayers([&](GhostId g) {
            if (ghosts.setEffectsHidden)
                ghosts.setEffectsHidden(g, on);
        });
    } else if (key == "HidePlayer" || key == "HideMonster") {
        // Goes through nearby avatars only, so HidePlayer does not ask for the own avatar to be
        // hidden.
        int kind = key == "HidePlayer" ? Const::GHOST_PLAYER : Const::GHOST_MONSTER;
        forNearby(kind, [&](GhostId g) {
            if (ghosts.setAvatarVisible)
                ghosts.setAvatarVisible(g, !on);
        });
    } else if (key == "HideTitle") {
        forOwnAndNearbyPlayers([&](GhostId g) {
            if (ghosts.setTitleHidden)
                ghosts.setTitleHidden(g, on);
        });
    } else if (key == "SwitchMusic") {
        // Stopping a slot that holds nothing does nothing, so an idle player needs no check.
        if (truthy(passed))
            PlayAudio::stop("music");
    }
}

} // namespace

std::span<const StoreInfo> storeInfos() {
    return kStores;
}

const json& GameConf() {
    static const json defaults = buildDefaults();
    return defaults;
}

// The caller keeps ownership and must keep the store alive while it is set; nullptr returns to the
// process-wide one.
void setStorage(host::KeyValueStore* store) {
    st().storage = store;
}

// Drops unsaved changes as well; the chosen storage stays.
void reset() {
    st().stores.clear();
}

void loadConfig() {
    auto& kv = storage();
    for (const auto& info : kStores) {
        std::string text = kv.get(info.storageKey).value_or(std::string());
        // The old entry goes first, so a store that is now absent or damaged does not keep values
        // from an earlier load.
        st().stores.erase(std::string(info.store));
        if (text.empty())
            continue;
        if (auto v = decodeStore(info.store, text))
            st().stores[std::string(info.store)] = std::move(*v);
        else
            host::log("settings store " + std::string(info.store) + " does not decode; taken as absent");
    }
    json& data = storeRef("Data");
    // Defaults added after the store was written join it; stored values win.
    for (auto it = GameConf().begin(); it != GameConf().end(); ++it)
        if (!data.contains(it.key()))
            data[it.key()] = it.value();

    // The replay runs over a copy, because code reached through setConf may change "Data" and
    // would otherwise disturb the iteration. The last argument skips the store write, as the
    // values are already there.
    json snapshot = data;
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it)
        setConf(it.key(), it.value(), true);
    // Cleared on every load, so ticked alerts last for one run; the save below puts the empty list
    // on disk too.
    Data()["AlertCheckbox"] = json::array();
    save();
}

// Returns a copy, and null for a missing key; changing the result does not change the store.
json getInfos(const std::string& key, const std::string& store) {
    json& s = storeRef(store);
    auto it = s.find(key);
    return it == s.end() ? json() : *it;
}

std::vector<std::string> infoKeys(const std::string& store) {
    std::vector<std::string> keys;
    const json& s = storeRef(store);
    if (s.is_object())
        for (const auto& [key, value] : s.items())
            keys.push_back(key);
    return keys;
}

// A null value removes the key. For a "Data" key with a default, the default returns at the next
// loadConfig, not before.
void setInfos(const std::string& key, const json& value, const std::string& store) {
    json& s = storeRef(store);
    if (value.is_null())
        s.erase(key);
    else
        s[key] = value;
}

json getConf(const std::string& key) {
    return getInfos(key, "Data");
}

// Only true and non-zero numbers are on; texts, lists and missing keys are off, so the text "1" is
// off as well.
bool confOn(const std::string& key) {
    const json v = getConf(key);
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() != 0;
    return false;
}

// The store is written first because applyLiveEffect gets its value by reading it back. Despite
// its name, nosave only skips this write in memory; neither way reaches the disk, which takes a
// call of save.
void setConf(const std::string& key, const json& value, bool nosave) {
    if (!nosave)
        setInfos(key, value, "Data");
    UserSettingManager::procPlayerSetting(key, value);
    GlobalDef::mirror(key, value);
    applyLiveEffect(key, value, getConf(key));
}

// True only when the text was both set and flushed. A listed store that was never used is created
// on the way and written as "{}".
bool save(const std::string& store) {
    const StoreInfo* info = infoOf(store);
    if (!info) {
        // A store without a storage key lives for the run only.
        return false;
    }
    std::string text;
    try {
        // Texts from the server may carry bytes that are no UTF-8; they must not stop every save.
        text = storeRef(store).dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const json::exception& e) {
        host::log("settings store " + store + " not written: " + e.what());
        return false;
    }
    // Must stay in step with decodeStore, which treats a "Data" text that is not base64 as
    // damaged.
    if (store == "Data")
        text = core::codec::base64Encode(text);
    auto& kv = storage();
    // One write per store, committed by the flush: a crash leaves the old text or the new one.
    if (!kv.set(info->storageKey, text)) {
        host::log("settings store " + store + " not written: " + kv.lastError());
        return false;
    }
    return kv.flush();
}

// A live reference: writing through it bypasses setConf, so mirrors and avatars are not told.
json& Data() {
    return storeRef("Data");
}

bool hasStore(const std::string& store) {
    return st().stores.count(store) != 0;
}

// Texts are not converted: a stored "60" gives the fallback, as do infinity and NaN.
double confNumber(const std::string& key, double fallback) {
    json v = getConf(key);
    if (!v.is_number())
        return fallback;
    double d = v.get<double>();
    return std::isfinite(d) ? d : fallback;
}

} // namespace UserConfig

void UserConfig_ShieldPet(int, UserConfig::GhostId) {}

// Shows or hides one avatar of the own guild according to G_ShieldGuild: 1 hides it, any other
// value shows it again. The own avatar and members of other guilds are left as they are.
void UserConfig_ShieldGuild(int kind, UserConfig::GhostId ghost) {
    using namespace UserConfig;
    if (!ghosts.mainRoleAvatar || !ghosts.guildName || kind == Const::GHOST_THIS)
        return;
    auto me = ghosts.mainRoleAvatar();
    if (!me)
        return;
    std::string theirs = ghosts.guildName(ghost);
    // Without the empty check, two players who have no guild would compare equal and count as
    // guild mates.
    if (theirs.empty() || theirs != ghosts.guildName(*me))
        return;
    if (ghosts.setAvatarVisible)
        ghosts.setAvatarVisible(ghost, G_ShieldGuild != 1);
}
