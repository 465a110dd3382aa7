// The session table: who is logged in, the chosen server and character, the game clock counter,
// flags shared by screens, and the operations that start and end a session.
// The table lives for the whole run; the resets below reset its fields, never replace it.
// Work that belongs to the network client, the main role, scenes and the phone bridge goes
// through `game::hooks`, installed by those modules; a hook that is not installed does nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Node.h"

namespace core {
class PixesGhost;
}

namespace game {

// Handle of a scheduler entry: cancelling it stops the entry; an empty handle holds nothing.
struct TimerHandle {
    std::function<void()> cancel;
    explicit operator bool() const { return static_cast<bool>(cancel); }
    // Cancels the entry (once) and empties the handle.
    void reset() {
        auto c = std::move(cancel);
        cancel = nullptr;
        if (c)
            c();
    }
};

// What `Conneted` calls on every successful connection: the login manager.
struct ConnectListener {
    virtual ~ConnectListener() = default;
    virtual void onConnected() = 0;
};

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

// ---- account, login and server choice ----
inline std::string gameKey;
inline std::optional<std::string> loginKey;
inline std::optional<std::string> loginUrl;
inline std::string gameTicket;
inline std::string accountId;
inline std::string gameUserid;
inline const std::string sku = "rpgc"; // our choice: the product code
inline std::string serverIP;
inline int serverPort = 0;
inline std::string zoneId;
inline std::string zoneName;
inline std::optional<std::string> giftUrl;
inline std::optional<std::string> renameUrl;
inline nlohmann::json annc;    // null until an announcement scene fills it
inline nlohmann::json lastSvr; // null: no last server entry
inline std::shared_ptr<ConnectListener> ManagerLogin;

// ---- the chosen character (reset by initVar) ----
inline std::string chrName;
inline std::string seedName;
inline std::string job;
inline std::string gender;
inline std::string level;
inline std::string vip;

// ---- character creation and the story line (used by the network client) ----
inline std::string charName;              // the full name of the character now playing, as chrName
inline bool newRole = false;              // a character was created in this run
inline std::optional<int64_t> storyIndex; // position in the story line; unset by an accepted game entry

// ---- game clock and session-wide state ----
inline std::int64_t ClockTick = 0;
inline int mpaAreatype = 1;
nlohmann::json emptyTimelimit();
inline nlohmann::json timelimit = emptyTimelimit();
inline TimerHandle serverTimeFreshActor;
inline std::optional<std::int64_t> backtime;
inline int chattype = 1;
inline int tishengdsq = 0;
inline host::NodeWeak tishengdsqpanel;
inline host::NodeWeak tishengdsqpanelhelp;
inline std::optional<std::string> testmling;
inline bool isbagdagou = false;
inline host::NodeWeak panel_vip;
inline bool isPlayVoice = false;
inline std::optional<std::int64_t> initTime; // host clock (ms) at the last successful connection

// ---- in-game flags (reset by initVar) ----
inline bool bagFullFlag = false;
inline bool wanderFight = false;
inline bool panelTradeOpen = false;
inline bool isChatOpen = false;
inline std::vector<std::string> needLoadRes;
inline int needLoadNum = 0;
inline int totalLoadNum = 0;
inline bool downLoading = false;
inline bool downloadAll = false;
inline bool isDownloadAllState = false;
inline int isGetLoadAwarded = 0;
inline bool guiding = false;
inline bool isNewFunc = false;
inline bool isNewSkill = false;
inline bool equipsTipsOn = false;
inline bool isStoryLine = false;
inline bool rechargeOn = false;
inline std::optional<bool> isQiangHua;
inline bool isAutoMove = false;
inline std::optional<Cell> aimPos;
inline bool disEnterButton = false;
inline TimerHandle itemSchedule;    // the item slot widget's global timer
inline bool touchingRocker = false; // the joystick is being touched

// Services of other modules, installed by them.
struct Hooks {
    std::function<void(const std::string&)> bridgeLog; // phone bridge log; absent: bridge not loaded
    std::function<void()> releaseNativeCaches;         // animations, sprite frames, unused cache
    std::function<void()> netInit;                     // NetClient:init (drops every listener)
    std::function<void(bool reinit)> netDisconnect;    // NetClient:disconnect
    std::function<void(const std::string& host, int port, int connectType)> netConnect;
    std::function<std::optional<std::pair<std::string, int>>()> kuaFuAddress; // set while kuaFuState
    std::function<void()> setKuaFuHome;                                       // zuvekKuaFu.state = 0
    std::function<void(bool)> setInGame;                                      // MAIN_IS_IN_GAME
    std::function<void()> mainRoleInitVar;                                    // MainRole.initVar()
    std::function<std::optional<int>()> mainRoleLevel;                        // net_level of the main avatar
    // MainRole._mainAvatar, fetched through MainRole.updateAttr() when empty; null without one.
    std::function<std::shared_ptr<core::PixesGhost>()> getMainRole;
    std::function<bool()> isWindows; // absent: the desktop build, true
    std::function<void(const std::string& atlas, std::function<void()> loaded)> loadAtlasAsync;
    std::function<void()> showLoginScene; // replace the running scene by a login scene
    std::function<void(int type, int relogin)> showRoleScene;
    std::function<void()> sdkLogout;
    std::function<void()> sdkLogout2;
    std::function<std::int64_t()> clockMs; // host clock in ms; absent: a steady clock
};
inline Hooks hooks;

// Server fields to empty.
void initSvrVar();
// Character fields and in-game flags to their reset values; cancels the item timer it drops.
void initVar();
// Zeroes the clock counter, clears native caches, resets the network client and the main role.
void cleanGame();
// Back to the login scene (server choice forgotten).
void ExitToRelogin();
void ExitToRelogin2();
// Back to the character choice on the same server (or the cross-server battlefield).
void ExitToReSelect();
void ShowExit();
// Called by the network client after every successful connection.
void Conneted();
void ConnetedMore();
bool MainRoleLevelHigherThen(int level);
// The own character's avatar, or null before the native core has one.
std::shared_ptr<core::PixesGhost> GetMainRole();

// Host clock in milliseconds.
std::int64_t getTime();
// Milliseconds since the last successful connection; 0 before the first.
std::int64_t getSkipTime();

} // namespace game
