// Local settings and small per-player lists, kept in named stores over the host's key-value store.
//
// `Data` holds the settings (base64 of its JSON text under "userconf"); the other stores are plain
// JSON. Every setConf is mirrored into the switch G_ + key and into UserSettingManager, and a few
// display keys change the ghosts on the map at once. A save writes one store in one store write
// and flushes it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/UserSettingManager.h"

namespace host {
class KeyValueStore;
}

namespace UserConfig {

struct StoreInfo {
    std::string_view store;
    std::string_view storageKey;
};
std::span<const StoreInfo> storeInfos();
// The defaults of a new Data store.
const nlohmann::json& GameConf();

// Ghosts and their nodes as the live effects reach them; empty links do nothing.
using GhostId = int64_t;
struct GhostLinks {
    std::function<std::optional<GhostId>()> mainAvatar;          // the ghost manager's main avatar
    std::function<std::vector<GhostId>(int kind)> nearbyAvatars; // near the player, with an avatar
    // Visibility of the name label (child "") or of a named child under it.
    std::function<void(GhostId, std::string_view child, bool visible)> setNameLabelVisible;
    // Visibility of a named child of the body sprite ("mBloodText", "mBloodBar").
    std::function<void(GhostId, std::string_view child, bool visible)> setSpriteChildVisible;
    std::function<void(GhostId, bool hidden)> setEffectsHidden;
    std::function<void(GhostId, bool visible)> setAvatarVisible;
    std::function<void(GhostId, bool hidden)> setTitleHidden;
    std::function<void(bool hidden)> setGlobalHideEffects; // the ghost manager's switch
    std::function<std::string(GhostId)> guildName;         // net_guild_name
    // MainRole._mainAvatar: the main role's cached avatar.
    std::function<std::optional<GhostId>()> mainRoleAvatar;
};
inline GhostLinks ghosts;

// The key-value store in use; nullptr selects the client's shared store.
void setStorage(host::KeyValueStore* store);
// Forgets every store in memory (a fresh process, for tests).
void reset();

// Loads every store, fills in the defaults (also the ones an older Data lacks), mirrors every
// setting, empties AlertCheckbox and writes Data back.
void loadConfig();
// The entry (null when absent); creates the store empty in memory when missing.
nlohmann::json getInfos(const std::string& key, const std::string& store);
// The keys of the store's entries.
std::vector<std::string> infoKeys(const std::string& store);
// Sets the entry (null removes it); no mirror, no save.
void setInfos(const std::string& key, const nlohmann::json& value, const std::string& store);
nlohmann::json getConf(const std::string& key);
// A switch setting: true or a number other than 0; anything else, or nothing stored, is off.
bool confOn(const std::string& key);
// Sets a setting: stored unless nosave, mirrored, live effect applied. A null value removes it.
void setConf(const std::string& key, const nlohmann::json& value = nullptr, bool nosave = false);
// Writes one store and flushes; false when it did not reach the store.
bool save(const std::string& store = "Data");
// The Data store itself (direct writes are not mirrored).
nlohmann::json& Data();
bool hasStore(const std::string& store);

// A setting as a number; the fallback when absent or not a number.
double confNumber(const std::string& key, double fallback);

} // namespace UserConfig

// Per-ghost visitors for the ghost manager's for-each-by-name operation.
void UserConfig_ShieldPet(int kind, UserConfig::GhostId ghost);
void UserConfig_ShieldGuild(int kind, UserConfig::GhostId ghost);
