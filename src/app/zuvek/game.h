// The session table: who is logged in, the chosen server and character, the game clock counter,
// flags shared by screens, and the operations that start and end a session.
// The table lives for the whole run in one struct (`session`); the resets below assign fresh
// values to it or to its parts.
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

nlohmann::json emptyTimelimit();

// The server choice (emptied by initSvrVar).
struct ServerChoice {
    std::string serverIP;
    int serverPort = 0;
    std::string zoneId;
    std::string zoneName;
    std::optional<std::string> giftUrl;
    std::optional<std::string> renameUrl;
};

// The chosen character and the in-game flags (reset by initVar).
struct PlayState {
    std::string chrName;
    std::string seedName;
    std::string job;
    std::string gender;
    std::string level;
    std::string vip;
    bool bagFullFlag = false;
    bool wanderFight = false;
    bool panelTradeOpen = false;
    bool isChatOpen = false;
    std::vector<std::string> needLoadRes;
    int needLoadNum = 0;
    int totalLoadNum = 0;
    bool downLoading = false;
    bool downloadAll = false;
    bool isDownloadAllState = false;
    int isGetLoadAwarded = 0;
    bool guiding = false;
    bool isNewFunc = false;
    bool isNewSkill = false;
    bool equipsTipsOn = false;
    bool isStoryLine = false;
    bool rechargeOn = false;
    std::optional<bool> isQiangHua;
    bool isAutoMove = false;
    std::optional<Cell> aimPos;
    bool disEnterButton = false;
    TimerHandle itemSchedule;    // the item slot widget's global timer
    bool touchingRocker = false; // the joystick is being touched
};

// The whole session state: one struct, reset by assignment (resetSession), its parts by initSvrVar
// and initVar. New session state goes in here, never into a loose global.
struct Session {
    // account and login
    std::string gameKey;
    std::optional<std::string> loginKey;
    std::optional<std::string> loginUrl;
    std::string gameTicket;
    std::string accountId;
    std::string gameUserid;
    nlohmann::json annc;    // null until an announcement scene fills it
    nlohmann::json lastSvr; // null: no last server entry
    std::shared_ptr<ConnectListener> ManagerLogin;
    ServerChoice server;
    PlayState play;
    // character creation and the story line (used by the network client)
    std::string charName;              // the full name of the character now playing, as chrName
    bool newRole = false;              // a character was created in this run
    std::optional<int64_t> storyIndex; // position in the story line; unset by an accepted game entry
    // game clock and session-wide state
    std::int64_t ClockTick = 0;
    int mpaAreatype = 1;
    nlohmann::json timelimit = emptyTimelimit();
    TimerHandle serverTimeFreshActor;
    std::optional<std::int64_t> backtime;
    int chattype = 1;
    int tishengdsq = 0;
    host::NodeWeak tishengdsqpanel;
    host::NodeWeak tishengdsqpanelhelp;
    std::optional<std::string> testmling;
    bool isbagdagou = false;
    host::NodeWeak panel_vip;
    bool isPlayVoice = false;
    std::optional<std::int64_t> initTime; // host clock (ms) at the last successful connection
};
inline Session session;

inline const std::string sku = "rpgc"; // our choice: the product code

// The session fields under their own names, as the modules read and write them.
inline std::string& gameKey = session.gameKey;
inline std::optional<std::string>& loginKey = session.loginKey;
inline std::optional<std::string>& loginUrl = session.loginUrl;
inline std::string& gameTicket = session.gameTicket;
inline std::string& accountId = session.accountId;
inline std::string& gameUserid = session.gameUserid;
inline nlohmann::json& annc = session.annc;
inline nlohmann::json& lastSvr = session.lastSvr;
inline std::shared_ptr<ConnectListener>& ManagerLogin = session.ManagerLogin;
inline std::string& serverIP = session.server.serverIP;
inline int& serverPort = session.server.serverPort;
inline std::string& zoneId = session.server.zoneId;
inline std::string& zoneName = session.server.zoneName;
inline std::optional<std::string>& giftUrl = session.server.giftUrl;
inline std::optional<std::string>& renameUrl = session.server.renameUrl;
inline std::string& chrName = session.play.chrName;
inline std::string& seedName = session.play.seedName;
inline std::string& job = session.play.job;
inline std::string& gender = session.play.gender;
inline std::string& level = session.play.level;
inline std::string& vip = session.play.vip;
inline bool& bagFullFlag = session.play.bagFullFlag;
inline bool& wanderFight = session.play.wanderFight;
inline bool& panelTradeOpen = session.play.panelTradeOpen;
inline bool& isChatOpen = session.play.isChatOpen;
inline std::vector<std::string>& needLoadRes = session.play.needLoadRes;
inline int& needLoadNum = session.play.needLoadNum;
inline int& totalLoadNum = session.play.totalLoadNum;
inline bool& downLoading = session.play.downLoading;
inline bool& downloadAll = session.play.downloadAll;
inline bool& isDownloadAllState = session.play.isDownloadAllState;
inline int& isGetLoadAwarded = session.play.isGetLoadAwarded;
inline bool& guiding = session.play.guiding;
inline bool& isNewFunc = session.play.isNewFunc;
inline bool& isNewSkill = session.play.isNewSkill;
inline bool& equipsTipsOn = session.play.equipsTipsOn;
inline bool& isStoryLine = session.play.isStoryLine;
inline bool& rechargeOn = session.play.rechargeOn;
inline std::optional<bool>& isQiangHua = session.play.isQiangHua;
inline bool& isAutoMove = session.play.isAutoMove;
inline std::optional<Cell>& aimPos = session.play.aimPos;
inline bool& disEnterButton = session.play.disEnterButton;
inline TimerHandle& itemSchedule = session.play.itemSchedule;
inline bool& touchingRocker = session.play.touchingRocker;
inline std::string& charName = session.charName;
inline bool& newRole = session.newRole;
inline std::optional<int64_t>& storyIndex = session.storyIndex;
inline std::int64_t& ClockTick = session.ClockTick;
inline int& mpaAreatype = session.mpaAreatype;
inline nlohmann::json& timelimit = session.timelimit;
inline TimerHandle& serverTimeFreshActor = session.serverTimeFreshActor;
inline std::optional<std::int64_t>& backtime = session.backtime;
inline int& chattype = session.chattype;
inline int& tishengdsq = session.tishengdsq;
inline host::NodeWeak& tishengdsqpanel = session.tishengdsqpanel;
inline host::NodeWeak& tishengdsqpanelhelp = session.tishengdsqpanelhelp;
inline std::optional<std::string>& testmling = session.testmling;
inline bool& isbagdagou = session.isbagdagou;
inline host::NodeWeak& panel_vip = session.panel_vip;
inline bool& isPlayVoice = session.isPlayVoice;
inline std::optional<std::int64_t>& initTime = session.initTime;

// Services of other modules, installed by them.
struct Hooks {
    std::function<void(const std::string&)> bridgeLog; // phone bridge log; absent: bridge not loaded
    std::function<void()> releaseNativeCaches;         // animations, sprite frames, unused cache
    std::function<void()> netInit;                     // NetClient.init() (drops every listener)
    std::function<void(bool reinit)> netDisconnect;    // NetClient.disconnect()
    std::function<void(const std::string& host, int port, int connectType)> netConnect;
    std::function<std::optional<std::pair<std::string, int>>()> kuaFuAddress; // set while kuaFuState
    std::function<void()> setKuaFuHome;                // leaves the cross-server: its state, ticket and record
    std::function<void(bool)> setInGame;               // MAIN_IS_IN_GAME
    std::function<void()> mainRoleInitVar;             // MainRole.initVar()
    std::function<std::optional<int>()> mainRoleLevel; // net_level of the main avatar
    // MainRole._moveToNearAttack cleared, then MainRole.stopAutoFight().
    std::function<void()> mainRoleStopAutoFight;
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

// Back to a fresh session: every field to its start value; cancels the timers it drops.
void resetSession();
// Server fields to empty.
void initSvrVar();
// Character fields and in-game flags to their reset values; cancels the item timer it drops.
void initVar();
// Zeroes the clock counter, clears native caches, resets the network client and the main role.
void cleanGame();
// Back to the login scene (server choice forgotten).
void ExitToRelogin();
// Connects to the cross-server (connect type 1) while a transfer record is held, else to the
// chosen home server (connect type 2).
void connectByTransfer();
void ExitToRelogin2();
// Back to the character choice on the same server (or the cross-server battlefield).
void ExitToReSelect();
void ShowExit();
// Called by the network client after every successful connection.
void Conneted();
void ConnetedMore();
bool MainRoleLevelHigherThen(int level);
// Ends the own avatar's automatic walk, the melee approach and automatic fighting.
void stopAutoFight();
// The own character's avatar, or null before the native core has one.
std::shared_ptr<core::PixesGhost> GetMainRole();

// Host clock in milliseconds.
std::int64_t getTime();
// Milliseconds since the last successful connection; 0 before the first.
std::int64_t getSkipTime();

} // namespace game
