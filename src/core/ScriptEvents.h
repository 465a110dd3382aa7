// The event listener through which the native core reaches the client: engine event ids bound
// to the names of client functions, and client functions registered by name.
//
// The client registers each of its global functions once by name (registerFunction) and binds
// the engine events it handles to those names (registerEvent). The core raises an event by id
// (dispatchEvent) or calls a fixed function directly by name (call). Every call runs on the main
// thread inside host::guarded; a missing function is logged once per name and yields nothing.
#pragma once
#include "core/ScriptValue.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace core {

// Engine event ids the core raises (the client's event table is built from these numbers).
enum ScriptEventId : int {
    SCRIPTEVENT_ASYNCLOAD_FRAMES = 2,      // (atlas file name)
    SCRIPTEVENT_SOCKET_ERROR = 3,          // (error code)
    SCRIPTEVENT_ON_MESSAGE = 4,            // (kind, packet)
    SCRIPTEVENT_AFTER_ADD_NET_GHOST = 5,   // (ghost id)
    SCRIPTEVENT_WALK_UPDATE = 6,           // (movement kind: 1 walk, 2 run)
    SCRIPTEVENT_SCENE_GAME_ENTER = 12,     // (scene)
    SCRIPTEVENT_SCENE_GAME_EXIT = 13,      // (scene)
    SCRIPTEVENT_SCENE_GAME_UPDATE = 14,    // (time step)
    SCRIPTEVENT_SELECT_SOME_ONE = 15,      // (selected flag, drawn ghost)
    SCRIPTEVENT_ON_ATTACKED = 16,          // (kind)
    SCRIPTEVENT_AUTOMOVE_START = 21,       // (target x, target y, flag)
    SCRIPTEVENT_AUTOMOVE_END = 22,         // (target x, target y, flag)
    SCRIPTEVENT_MAINROLE_ACTIONSTART = 27, // (phase, main avatar) -> 1 when the client took it over
    SCRIPTEVENT_MAINROLE_ACTIONEND = 28,   // (main avatar)
    SCRIPTEVENT_MAP_MEET = 29,             // (ghost id)
    SCRIPTEVENT_MAP_BYE = 30,              // (ghost id)
    SCRIPTEVENT_GHOST_DIE = 31,            // (ghost id, drawn ghost or nothing)
    SCRIPTEVENT_MAINROLE_STATUS = 32,      // (status id, duration, parameter)
    SCRIPTEVENT_MAINROLE_AUTOMOVE = 33,    // (move state 1 start / 0 stop, target x, target y)
    SCRIPTEVENT_CAST_SKILL = 34,           // (caster id, cast kind, effect id)
    SCRIPTEVENT_DOWNLOAD_SUCCESS = 35,     // (file name)
    SCRIPTEVENT_DOWNLOAD_PROGRESS = 36,
    SCRIPTEVENT_DOWNLOAD_FAILED = 37, // (file name)
    SCRIPTEVENT_PLAY_HURT = 41,
    SCRIPTEVENT_SHOW_HP_MP_CHANGE = 46, // (ghost id, HP change, MP change, delay, flag)
    SCRIPTEVENT_APPLICATION_DID_ENTER_BACKGROUND = 101,
    SCRIPTEVENT_APPLICATION_WILL_ENTER_FOREGROUND = 102,
};

// Client functions the core calls by name, without any registration of an event id.
namespace fn {
inline constexpr const char *play_effect_sound = "play_effect_sound";   // (sound id text, frame, owner id)
inline constexpr const char *set_relive_time = "set_relive_time";       // (seconds, label)
inline constexpr const char *set_item_sprite = "set_item_sprite";       // (item type id, drop sprite)
inline constexpr const char *set_blood_pos = "set_blood_pos";           // (y, sprite, ghost id)
inline constexpr const char *show_monster_name = "show_monster_name";   // (flags, plate, name)
inline constexpr const char *show_ghost_name = "show_ghost_name";       // (ghost id, plate, name)
inline constexpr const char *show_dart_name = "show_dart_name";         // (plate, name)
inline constexpr const char *show_npc_flags = "show_npc_flags";         // (task flag, plate, name)
inline constexpr const char *show_player_title = "show_player_title";   // (ghost id, plate)
inline constexpr const char *show_monster_title = "show_monster_title"; // (ghost id, plate)
inline constexpr const char *updateNameColor = "updateNameColor";       // (ghost id)
inline constexpr const char *show_player_vip = "show_player_vip";       // (ghost id)
inline constexpr const char *check_touch_pos = "check_touch_pos";       // (kind, cloth id) -> bool
inline constexpr const char *handleTouchPixels = "handleTouchPixels";   // (cloth id, x, y) -> bool
} // namespace fn

class ScriptEvents {
public:
    using Function = std::function<Value(const Args &)>;

    static ScriptEvents &getInstance();

    // Client functions by name; registering a name again replaces the function.
    void registerFunction(const std::string &name, Function f);
    void unregisterFunction(const std::string &name);
    bool hasFunction(const std::string &name) const;

    // Binds an engine event id to a function name (a later binding of the same id replaces it).
    void registerEvent(int eventId, const std::string &functionName);
    void unregisterEvent(int eventId);
    // The function name bound to an id, or the empty text.
    std::string getEventFunction(int eventId) const;

    // Raises an engine event: calls the bound function with the arguments. An id without a
    // binding does nothing and yields nothing.
    Value dispatchEvent(int eventId, const Args &args);
    // Calls a client function by name; a missing function is logged once and yields nothing,
    // an exception is reported by the guard and yields nothing.
    Value call(const std::string &name, const Args &args);

    // Forgets every function and binding (tests and a full client restart).
    void reset();

private:
    std::unordered_map<std::string, Function> m_functions;
    std::map<int, std::string> m_events;
    std::set<std::string> m_reportedMissing;
    int m_depth = 0;
};

} // namespace core
