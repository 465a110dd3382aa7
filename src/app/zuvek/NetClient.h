// The one network client: the game-server session, message dispatch by id, the per-session mirror
// of the character's state, and the event hub of the whole client.
#pragma once
#include "app/Const.h"
#include "app/util/Capped.h"
#include "app/zuvek/GameMirror.h"
#include "app/zuvek/NetMessages.h"
#include "app/zuvek/NetMessagesOwn.h"
#include "app/zuvek/NetMessagesSocial.h"
#include "app/zuvek/NetMessagesWorld.h"
#include "app/zuvek/NetOwnRecords.h"
#include "app/zuvek/NetRecords.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {
class ByteArray;
class SocketManager;
struct NativeMessageIds;
} // namespace core
#include "host/Types.h"

namespace host {
class Node;
class KeyValueStore;
} // namespace host
struct NotifyEvent;

struct CONNECT_TYPES {
    static constexpr int KUAFU = 1; // to the cross-server battlefield
    static constexpr int BACK = 2;  // back to the home server
};

// Answer of the function-opening queries: (opened, level, funcname); level and name are absent
// when the answer is "just true".
struct FuncOpenState { // NOLINT(bugprone-exception-escape): plain data, nothing to throw
    bool opened = true;
    nlohmann::json level;
    nlohmann::json funcname;
};

// The server's view of the running face-to-face trade.
struct TradeInfo {
    int32_t mTradeResult = 0;

    // Both offers, confirm flags and the partner.
    int64_t mTradeGameMoney = 0;
    int64_t mTradeVcoin = 0;
    int32_t mTradeSubmit = 0;
    std::string mTradeTarget;
    int64_t mTradeDesGameMoney = 0;
    int64_t mTradeDesVcoin = 0;
    int32_t mTradeDesSubmit = 0;
    int32_t mTradeDesLevel = 0;
};

// Calls into neighbours that may not be installed yet (scenes, the alert layer, the phone bridge,
// the native client, the chat history). An empty link does nothing.
struct NetClientLinks {
    // The game scene's lost-connection path.
    std::function<void()> sceneGameSocketError;
    // Replace the running scene by the cross-server switch scene.
    std::function<void()> enterKuaFuScene;
    // Run fn after the given seconds on the running scene (dropped with the scene).
    std::function<void(double seconds, std::function<void()> fn)> runOnScene;
    // The system's modal alert; onButton gets the 1-based index of the pressed button.
    std::function<void(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                       std::function<void(int)> onButton)>
        showAlert;
    // Phone bridge.
    std::function<int()> getPlatformId;
    std::function<std::string(const std::string& key)> getConfigString;
    std::function<void(const std::string& text, double seconds)> showMsg;
    std::function<void(const nlohmann::json& params)> callPlatformFunc;
    // Native client (the core's by default).
    std::function<void(uint16_t id, bool on)> setNetMsgListen;
    // Tells the native client which ids carry the messages it consumes.
    std::function<void(const core::NativeMessageIds& ids)> setNativeMessageIds;
    std::function<void()> initClient;
    // The main role (installed with it) and the game scene.
    std::function<bool()> isInGame; // MAIN_IS_IN_GAME
    std::function<void(const std::string& mapId, int x, int y, int flag)> startAutoMoveToMap;
    std::function<void()> checkAutoMove;
    std::function<void()> MoveToContinueTask;
    std::function<void()> startAutoFight;
    // The map's searched monsters; an empty map id clears the main role's list.
    std::function<void(const std::string& mapId, const std::map<int32_t, NetMapGhost>& list)> setMapGhostList;
    std::function<void(int64_t ghostId)> completeCollect;
    std::function<bool()> cruiseOpen; // MainRole._cruiseOpen
    std::function<void(const std::string& name)> setTargetNPCName;
    // The game scene's clean-up of effects and unused resources at a map entry.
    std::function<void()> clearMapEffects;
    std::function<void()> resetLeftTopTick; // UILeftTop.resetTick
    // Screen point of the bag button's full mark, where picked-up items fly.
    std::function<std::optional<host::Vec2>()> bagButtonPoint;
    std::function<void(const std::string& name)> setPrivatePlayerName;            // UILeftBottom.setPrivatePlayerName
    std::function<void(int64_t ghostId, const std::string& text)> addTypewritter; // speech bubble over an actor
    // Whether the panel manager has a screen of that key open.
    std::function<bool(const std::string& key)> isPanelOpen;
    // --- own character: the main role, the item tips and the HUD's shared displays
    // MainRole's cached fields (after MainRole.updateAttr). Empty while the main role module is not
    // loaded: the combat and skill handlers then do nothing.
    struct MainRoleState {
        uint32_t mID = 0;
        int mX = 0, mY = 0, mDir = 0;
    };
    std::function<MainRoleState()> mainRole;
    // MainRole.updateAttr: refreshes the cached fields; false without a main avatar.
    std::function<bool()> mainRoleUpdateAttr;
    std::function<void(int dir)> setMainRoleDir;
    // MainRole.checkCollect: the aim is a collectable monster and collecting started.
    std::function<bool()> checkCollect;
    // MainRole.checkSkillCastDistance and getGhostDistance on the ghost of that id (-1: no ghost).
    std::function<bool(int skillId, uint32_t ghostId)> checkSkillCastDistance;
    std::function<double(uint32_t ghostId)> getGhostDistance;
    std::function<void(uint32_t ghostId)> checkMonKilled;
    std::function<void(uint32_t attacker)> handleAttacked;
    std::function<void(bool autoFight)> doAutoPick;
    std::function<void(bool keepCruise)> stopAutoFight;
    // MainRole.randMove: one step ahead or to a random side; true when a step started.
    std::function<bool()> randMove;
    // MainRole.bodyEff with effid, layer and efftime.
    std::function<void(int effid, int layer, double efftime)> bodyEff;
    // The main avatar's actionUseSkill: effect type, target tile and id, effect resource, level.
    std::function<void(int effectType, int x, int y, uint32_t targetId, int resId, int level)> actionUseSkill;
    // MainRole._mainAvatar from the native ghost manager, after the character load.
    std::function<void()> setMainAvatar;
    // UIQuickSuccession.useCheckJiCheng: true when it takes the use of the bag item over.
    std::function<bool(int position)> useCheckJiCheng;
    // util.handleAttrChange: floating lines of the rises (nothing while the HUD's info part is absent).
    std::function<void(std::map<std::string, double>& diff)> handleAttrChange;
};

// The own character; the attribute messages fill the rest of it.
struct NetCharacter {
    uint32_t mID = 0;
    int mType = Const::GHOST_THIS;
    int32_t mCloth = -1;
    int32_t mWeapon = -1;
    int32_t mMount = -1;
    int32_t mX = 0, mY = 0;

    // Team and guild.
    int32_t mGroupID = 0; // 0: no team
    int32_t mGroupPickMode = 0;
    std::string mGroupName;
    std::string mGroupLeader;
    std::string mGuildName;
    int32_t mGuildTitle = 0;
    std::string mGuildSeedId;
    // The attributes by their position in the attribute message (0: read and not kept); absent
    // until the first one.
    // clang-format off
#define NET_CHARACTER_ATTRS(X) \
    X(1, mMaxHp) X(2, mMaxMp) X(3, mMaxBurden) X(4, mBurden) X(5, mMaxLoad) X(6, mLoad) X(7, mMaxBrawn) \
    X(8, mBrawn) X(9, mMaxAC) X(10, mAC) X(11, mMaxMAC) X(12, mMAC) X(13, mMaxDC) X(14, mDC) X(15, mMaxMC) \
    X(16, mMC) X(17, mMaxSC) X(18, mSC) X(19, mAccuracy) X(20, mDodge) X(21, mDropProb) X(22, mDoubleAttProb) \
    X(23, mTotalUpdLevel) X(24, mFightPoint) X(25, mLuck) X(26, mHonor) X(27, mXishou) X(28, critProb) \
    X(29, critPoint) X(30, tenacity) X(31, holyDam) X(32, mPreventQiege) X(33, mPreventBaoji) X(34, mPreventMabi) \
    X(37, step_effid) X(38, guanghuanid) X(39, attackSpeed) X(40, mXixueProb)
    // clang-format on
#define NET_CHARACTER_DECLARE(pos, name) std::optional<int64_t> name;
    NET_CHARACTER_ATTRS(NET_CHARACTER_DECLARE)
#undef NET_CHARACTER_DECLARE

    std::optional<double> mCurExperience;
    std::optional<double> mCurrentLevelMaxExp;
    std::optional<int32_t> ExperienceChangeValue;
    std::optional<int32_t> mLevel;
    std::optional<int64_t> mGameMoney, mGameMoneyBind, mVCoin, mVCoinBind, mVoucher;
    std::map<int32_t, TotalAttr> mTotalAttrs;
};

// State of one session: everything here starts anew at NetClient.init().
struct NetSession {
    int64_t isGM = 0;
    // The server's Unix time in seconds, advanced by the client clock; empty after a server-day push
    // without it.
    std::optional<int64_t> serverTime = 0;
    // Opening and last merge time as the server sent them (number or numeric text); "" for none.
    std::string server_start_time, server_merge_time;
    // Enhancement levels of the equipment parts, from the push "changeQiangHuaLev".
    nlohmann::json equipTable;
    NetCharacter mCharacter;
    std::unordered_map<int32_t, ItemDesp> mItemDesp;
    std::unordered_map<int64_t, UpgradeDesp> mUpgradeDesp;
    util::TableOrder<int32_t> mItemDespOrder;
    util::TableOrder<int64_t> mUpgradeDespOrder;
    int64_t severDay = 0, mergeDay = 0, mergeTimes = 0;
    std::optional<int32_t> mSortFlag;
    bool mIsBagShowRedDot = false;

    // Function opening.
    nlohmann::json m_func = nlohmann::json::object();
    bool menuChange = false;
    // Functions that "newfunc" added, oldest first (kind, function), so the oldest can go at the cap.
    std::deque<std::pair<std::string, std::string>> m_funcAdded;
    std::map<nlohmann::json, nlohmann::json> mAllFuncs;
    nlohmann::json mExtendButtons;
    nlohmann::json mBasicButtons = nlohmann::json::object();
    nlohmann::json mFuncPreview;

    // Notices: the eight queues, oldest first.
    std::deque<std::string> m_alertListAlert, m_alertListRight, m_alertListMid, m_alertListBottom, m_alertListPost,
        m_alertListMap, m_alertListCenterMoney, m_alertListCenterInnerPower;
    int32_t mBlackBoardFlags = 0;
    std::string mBlackBoardTitle, mBlackBoardMsg;
    // Bottom tips: tip key to its pending entries.
    std::map<std::string, std::vector<nlohmann::json>> tipsMsg;
    // "Do not show again" choices of the confirm and alert tips by check-box key.
    std::map<std::string, bool> AlertCheckbox;

    // Chat: the history (oldest first; a deque, as every line past the cap drops the oldest), horn
    // lines, the last channel used and the last world message.
    std::deque<netChat> mChatHistroy;
    std::vector<std::string> mHornChat;
    std::optional<std::string> lastChatChannel;
    int64_t WorldChatTime = 0;

    // The map: where the character stands, what it allows, its exits, NPCs, spawn points and the
    // monster search; options and the map-link graph last the session.
    NetMap mNetMap;
    std::map<std::string, NetMapOption> mapOption;
    std::map<std::string, NetMapConn> mMapConn;
    std::map<std::string, std::vector<std::string>> mMiniMapConn;
    // The cross-map walk: the rest of the route (the target map first, the next map to enter last),
    // whether it runs, and its target map and tile.
    std::vector<std::string> mCrossMapPath;
    bool mCrossAutoMove = false;
    std::string mTargetMap;
    int32_t mTargetMapX = 0, mTargetMapY = 0;
    std::vector<NetMiniNpc> mMiniNpc;
    std::vector<NetMonGen> mMapMonGen;
    std::string mMapMonGenId;
    std::map<int32_t, NetMapGhost> mMapGhostList;
    std::string mMapGhostMapId;
    std::optional<std::string> mMapGhostReq, mMapGhostRes;
    bool m_bReqCollect = false, m_bCollecting = false;
    int64_t m_collectTime = 0, m_reqCollectTime = 0;

    // NPC, player and item dialogs.
    int64_t m_nNpcTalkId = 0;
    std::string m_strNpcTalkMsg;
    int64_t m_nItemTalkId = 0;
    // NPC shops.
    NetShopNpc mShopNpc;
    std::vector<NetShopItem> mShopItemInfo;
    std::optional<int64_t> mVcoinShopNpcID;
    std::vector<NetShopItem> mVcoinShopItem;
    // Tasks; the main task's kill target.
    std::map<int32_t, NetTask> mTasks;
    std::optional<std::string> mTaskTargetMon, mTaskTargetMap;

    TradeInfo mTradeInfo;

    // --- relations and the team
    std::map<std::string, FriendInfo> mFriends;
    // Recent private-chat partners, most recent first, one per name.
    std::vector<FriendInfo> chatRecent;
    std::optional<std::string> m_strPrivateChatTarget;
    std::string m_strApplyerName;
    // While set, team changes raise no notices; the first team message after a reset reports a
    // team that already exists, so it starts set.
    bool isFirstGetGroupInfoChange = true;

    // --- guilds
    std::vector<GuildRecord> mGuildList;
    std::vector<std::string> GuildWar;
    std::string mKingGuild;
    std::string mKingOfKings;

    // --- face-to-face trade
    TradeRecordValues mTradeRecord;
    std::map<int32_t, TradeItem> mThisTradeItems, mDesTradeItems;
    std::map<int32_t, bool> mThisChangeItems, mDesChangeItems;
    std::map<int32_t, TradeItem> mChatTradeItemList;
    std::string mTradeInviter;
    // Finished-trade records, newest first; each character loads its own from the store.
    std::vector<std::string> mTradeLocalRecord;
    // The seed name whose stored records the list was loaded for.
    std::string mTradeRecordSeed;
    // The result already recorded for the running trade.
    bool m_tradeRecorded = false;

    // --- mail, rankings, inspection
    // Mails of the last list; unset before the first list of the session.
    std::optional<int32_t> mailCount;
    std::map<int32_t, ChartList> mChartData;
    std::optional<int32_t> mChartType;
    std::map<std::string, playerEquip> m_PlayerEquip;
    std::string checkTargetName;

    int64_t mBagSlotAdd = 0, mDepotSlotAdd = 0, mWarState = 0, lastCallFriendTime = 0, mUseItemSendTag = 0,
            mSkillSendTag = 0;

    // --- own items
    std::map<int32_t, NetItem> mItems;
    // Items of the last inspected player, by position.
    std::map<int32_t, NetOtherItem> mOthersItems;
    // Gem items by position: no message fills it; an item change removes its position.
    std::map<int32_t, NetItem> mGemItems;
    int32_t mBagMaxSlot = 0; // kept, not read
    // Item id to its daily-limit entry {id, leftTimes, totalTimes}.
    std::map<int64_t, nlohmann::json> itemDailyUseLimit;
    // Recycle groups by sale type (entry n-1 for sale type n), appended by the server's pushes.
    nlohmann::json Recitemnet_to;

    // --- attributes, models and parameters
    std::map<std::string, int64_t> mCharAttr;
    std::map<uint32_t, std::map<int32_t, int32_t>> mModels;
    std::map<uint32_t, std::map<int32_t, std::string>> mParam;
    util::TableOrder<uint32_t> mModelsOrder;
    util::TableOrder<uint32_t> mParamOrder;
    std::optional<GameParam> mGameParam;
    std::vector<std::string> mExtendHalos;

    // --- skills and shortcuts
    std::vector<SkillDesp> m_skillsDesp;
    std::map<int32_t, netSkill> m_netSkill;
    bool m_bBanYueOn = false, m_bCiShaOn = false;
    // The armed ground skill; the skill the skill wheel queued during automatic fighting.
    std::optional<int32_t> mSelectGridSkill, mCDWaitNextSKill;
    // The last selected ghost and the first attack after a new selection (the scene's selection sets them).
    int64_t mLastAimGhost = 0;
    bool mChangeAimFirst = false;
    bool mLiehuoAction = false;
    int32_t mLiehuoType = 0;
    std::map<int32_t, int64_t> mSkillCDTime, mPublicCDTime;
    // Game-clock time of the skill request's last random step (a target on the role's own tile).
    std::optional<int64_t> mLastRandMoveTime;
    // Skills whose box on the skill wheel shows a cool-down; only the wheel sets and clears them.
    std::set<int32_t> m_skillCD;
    std::map<int32_t, ShortCut> mShortCut;

    // --- combat, buffs and relive
    std::map<uint32_t, std::map<int32_t, NetBuff>> mNetBuff;
    std::map<int64_t, StatusDef> mStatusDesp;
    // Our start value: no mode confirmed yet (outside the mode table).
    int32_t mAttackMode = 0;
    std::map<uint32_t, MonsterOwner> mMonsterOwner;
    // Our start value: no pet state received yet, so no automatic summoning before the server says 0.
    int32_t mSlaveState = -1;
    int32_t m_nCountDownDelay = 0;
    std::string m_strCountDownMsg;
};

// State that outlives init(): only a new client object (the module reload) starts it afresh.
struct NetLasting {
    std::vector<NetChar> _netChars;
    bool _reqChar = false;
    bool _connected = false;
    std::vector<std::string> PKMapIds{"zozozeBattle"};
    std::map<int, std::string> guideTab;
    std::optional<KuaFuInfo> kuaFuInfo;
    bool kuaFuState = false;
    // Team and mail state kept across sessions, as the object was built with it.
    std::map<int64_t, NearbyGroup> nearByGroupInfo;
    std::vector<GroupMember> mGroupMembers;
    std::vector<nlohmann::json> applyList;
    std::vector<singleMail> mails;

    // Game-clock time of the last spawn-point request sent; client-wide, never reset by init.
    std::optional<int64_t> last_ReqMapMonGen_time;
    // Skill book red dots by skill id.
    std::map<int32_t, bool> skillRed;
    // Floating attribute-rise lines; made by the first attribute table and kept from then on.
    std::optional<std::deque<std::string>> msgMid;
    // Throttle of the coin sound: it plays while below 2; set to 1 again when a pick-up flight ends.
    int coinMusicNum = 1;
    // Robbery count of the own escort cart last seen.
    int32_t stolenTimes = 0;

    // Keep-alive counters: module state, never reset by init.
    int64_t ping_time = 0;
    int ping_delay_times = 0;
};

class NetClientObject;
using NetEventListener = std::function<void(const NotifyEvent&)>;

// Subscribes listeners on the hub; bound to a node, its listeners go when the node is released.
class NetEventProxy {
public:
    NetEventProxy(NetClientObject& hub, const std::shared_ptr<host::Node>& owner);
    explicit NetEventProxy(NetClientObject& hub);
    NetEventProxy& addEventListener(const std::string& name, NetEventListener listener);
    // Drops the listeners added through this proxy.
    void removeAllEventListeners();

private:
    NetClientObject* m_hub;
    std::weak_ptr<host::Node> m_owner;
    bool m_bound = false;
    uint64_t m_tag;
};

class NetClientObject : public NetSession, public NetLasting {
public:
    NetClientObject();
    ~NetClientObject();
    NetClientObject(const NetClientObject&) = delete;
    NetClientObject& operator=(const NetClientObject&) = delete;

    // --- wiring (the application does this once; tests point it at their own parts)
    // The ids whose messages the native client also hands on, in flagging order.
    static std::span<const uint16_t> listenIds();
    // Sets those flags through the native-client link (again after the link is installed), and
    // tells the native client the ids of the messages it consumes.
    void setNativeListenFlags();
    void setSocketManager(core::SocketManager* socket);
    core::SocketManager& socket();
    // Routes the socket manager's messages through the native client's consumer to the engine hook
    // on_message, and its errors to on_socket_error.
    void attachSocketCallbacks();
    // Installs this client as the session table's network client (init, connect, disconnect and the
    // cross-server address while a transfer is recorded).
    void installGameHooks();
    NetClientLinks links;

    // --- event hub
    void dispatchEvent(const NotifyEvent& event);
    void removeAllEventListeners();
    NetEventProxy proxy(const std::shared_ptr<host::Node>& owner) { return NetEventProxy(*this, owner); }
    NetEventProxy proxy() { return NetEventProxy(*this); }
    size_t listenerCount(std::string_view name) const;

    // --- session, dispatch and connection
    void init();
    // The module reload: the client starts as a new object would. Every listener, the session and
    // the lasting state (character list, transfer record, keep-alive counters) go, a pending
    // connect guard stops and its answer is dropped, and the native listen flags are set again.
    // The socket itself is left as it is.
    void reload();
    void ParseMsg(core::ByteArray& ba);
    void Ping();
    void connect(const std::string& host, int port, std::optional<int> connectType = std::nullopt);
    void disconnect(bool reinit = false);
    // Forgets the transfer record and the cross-server flag (the way home and the return to login).
    void clearKuaFu();
    void sendMsg(core::ByteArray& ba);
    bool connectGuardRunning() const { return m_socketdelay != 0; }
    bool hasHandler(uint16_t id) const { return m_netFunc.count(id) != 0; }
    size_t handlerCount() const { return m_netFunc.size(); }
    // Every id of the handler table, in no particular order.
    std::vector<uint16_t> handledIds() const;

    // --- session and character messages
    void Authenticate(int32_t type, const std::string& ticket, int32_t seed);
    void ListCharacter();
    void DeleteCharacter(const std::string& name);
    void EnterGame(const std::string& name, const std::string& seedName);
    void CreateCharacter(const std::string& name, int32_t job, int32_t gender, int32_t svrid,
                         const std::optional<std::string>& youke = std::nullopt);

    // --- server-script channel
    void PushScriptTable(const std::string& path, const std::string& payload);
    void ServerScript(const std::string& text);

    // --- function opening
    FuncOpenState checkFuncOpened(const std::string& name) const;
    FuncOpenState checkFuncOpenedByID(const nlohmann::json& id) const;
    bool checkGuiButton(const std::string& name) const;

    // --- item definitions
    void GetItemDesp(int32_t typeId, const std::string& itemName);
    const ItemDesp* getItemDefByID(int32_t typeId);
    const ItemDesp* getItemDefByName(const std::string& name);

    // --- chat
    void NormalChat(const std::string& msg);
    void MapChat(const std::string& msg);
    void PrivateChat(const std::string& target, const std::string& msg);
    void WorldChat(const std::string& msg);
    void HornChat(const std::string& msg);
    void GuildChat(const std::string& msg);
    void GroupChat(const std::string& msg);
    void sendChatToLastChannel(const std::string& msg);
    // Adds a message to the history unless its sender is blacklisted or its channel refused.
    void addToMsgHistory(netChat chat);
    void privateChatTo(const std::string& name);
    void addChatRecentPlayer(const std::string& name);
    // The text to show and the voice parts of a chat text.
    static VoiceParts SeparateVipAndMsg(const std::string& strMsg);
    // A chat name or text from the server as the chat keeps it: at most maxBytes, cut at a
    // character boundary, without control characters.
    static std::string chatText(std::string_view text, size_t maxBytes);
    // Channels of the chat handlers.
    enum ChatChannel {
        kNearChannel,
        kMapChannel,
        kPrivateChannel,
        kWorldChannel,
        kHornChannel,
        kGuildChannel,
        kGroupChannel
    };

    // --- map, movement, pick-up, collecting and stones
    void PickUp(int32_t itemid, int32_t x = 0, int32_t y = 0);
    void PickUpAll();
    void StartCollect(int64_t id);
    void DirectFly(int32_t flyId);
    void ReqMapMonGen(const std::string& param = "");
    void reqFindMapGhost(const std::string& mapid, int16_t num, const std::string& name = "", int16_t gtype = 0);
    // Resets the per-map state of the client at each map entry.
    void GameEnterMap();
    bool has_near_player() const;
    void useBackStone();
    void useRandomStone();
    void useBackStoneMainland();

    // --- NPC, player and item dialogs, shops and tasks
    void NpcTalk(int64_t npcid, const std::string& param);
    void PlayerTalk(int64_t seed, const std::string& param);
    void ItemTalk(int64_t itemid, int64_t seed, const std::string& param);
    void NpcShop(int64_t npcId, int32_t page);
    // Buys num of the id-th (1-based) good of the last shop answer.
    void NpcBuy(size_t id, int32_t num);
    void VcoinShopList(int32_t shopId, int32_t flags);
    void VcoinShopBuy(size_t id, int32_t num);
    void NPCSell(int32_t npcId, int32_t pos, int32_t typeId, int32_t number, int32_t flag);
    // (step, sub-state) of a task, or nothing when the task is unknown.
    std::optional<std::pair<int32_t, int32_t>> checkTaskState(int32_t taskid) const;
    // Stores a task record whole, keeps the main task's kill target, and announces the change.
    void setTask(NetTask task);

    // --- notices
    // The colour of a gain in a right notice.
    static constexpr const char* kGainColour = "30FF00";
    void alertLocalMsg(const std::string& msg, const std::string& mtype = "alert",
                       nlohmann::json param = nlohmann::json(), bool firstInQueue = false);
    void dispatchChangeAlertMsg(const std::string& str1, const std::string& str2, int64_t change);
    // The queue of a notice kind, or nothing for a kind outside the eight.
    std::deque<std::string>* alertQueue(std::string_view kind);
    // Drops the newest pending entry of a bottom-tip key whose "name" is that text; false when none is.
    bool removeTipNamed(const std::string& key, const std::string& name);

    // Pushes that keep state: recycle settings by type, the skills the server casts itself, the
    // daily use limits by item type, the siege candidate guild.
    nlohmann::json Recitemnet_to;
    nlohmann::json NetAutoSkills;
    std::map<int64_t, nlohmann::json> itemDailyUseLimit;
    std::string KHcandidate;
    // --- relations and the team
    void FriendChange(const std::string& name, int32_t title);
    void FriendApplyAgree(const std::string& name, int32_t agree);
    void FriendFresh();
    void CreateGroup(int32_t flags);
    void LeaveGroup();
    // Creates a team first when the player has none.
    void InviteGroup(const std::string& name);
    void JoinGroup(int32_t groupId);
    void GroupKickMember(const std::string& name);
    void GroupSetLeader(const std::string& name);
    void AgreeInviteGroup(const std::string& leader, int32_t groupId);
    void AgreeJoinGroup(const std::string& name);
    int32_t getRelation(const std::string& name) const;
    // The relation record, else a record built from a nearby player (then also kept), else nothing.
    std::optional<FriendInfo> getPlayerInfo(const std::string& name);
    bool isGroupMember(const std::string& name) const;
    // Drops a partner from the recent private-chat list.
    void removeChatRecentPlayer(const std::string& name);

    // --- guilds
    void ListGuild(int32_t tag);
    void GetGuildInfo(const std::string& name, int32_t flags);
    void SetGuildInfo(const std::string& name, const std::string& desp, const std::string& notice);
    void CreateGuild(const std::string& name, int32_t flags);
    void JoinGuild(const std::string& name, int32_t flags);
    void ListGuildMember(const std::string& name, int32_t listType);
    void ChangeGuildMemberTitle(const std::string& guild, const std::string& member, int32_t dir);
    void LeaveGuild(const std::string& name);
    void GuildReperotry();
    void reqGuildRedPacketLog();
    void reqGuildItemLog();
    const GuildRecord* getGuildByName(const std::string& name) const;

    // --- face-to-face trade
    void TradeInvite(const std::string& name);
    void AgreeTradeInvite(const std::string& inviter);
    void TradeAddItem(int32_t pos, int32_t typeId, int64_t price, int32_t flag);
    void TradeSubItem(int32_t pos, int32_t typeId);
    void TradeBuyItem(const std::string& chrName, int32_t pos, int32_t typeId, int32_t lock, int32_t flag);
    void TradeAddVcoin(int64_t amount);
    void TradeAddGameMoney(int64_t amount);
    void TradeSubmit();
    void CloseTrade();
    // Writes the finished-trade records under kTradeRecordKey + name (the character's seed name by
    // default); false when nothing was written.
    static constexpr const char* kTradeRecordKey = "tradeRecord";
    bool storeTradeRecord(const std::optional<std::string>& name = std::nullopt);
    // The key-value store of the trade records; nullptr selects the client's shared store.
    void setKeyValueStore(host::KeyValueStore* store) { m_store = store; }
    // That store, from which the trade window reads the records back.
    host::KeyValueStore& keyValueStore() const;

    // --- mail, market, rankings, inspection
    void getMails();
    void readMail(const std::string& id);
    void getMailAward(const std::string& id);
    void deleteMail(const std::string& id);
    void checkMailRedPoint();
    void consignItem(const ConsignOrder& result);
    void reqConsignableItems(const ConsignQuery& result);
    void reqBuyConsignItem(const ConsignItem& result);
    void reqTakeBackConsignableItem(const ConsignItem& result);
    void reqTakeBackVcoin();
    void GetChartInfo(int32_t type, int32_t page);
    void InfoPlayer(const std::string& name);
    void CheckPlayerEquip(const std::string& name);
    // --- own items: requests
    void BagUseItem(int32_t position, int32_t typeId, std::optional<int32_t> num = std::nullopt);
    bool BagUseItemByType(int32_t typeId);
    void UndressItem(int32_t position);
    void ItemPositionExchange(int32_t from, int32_t to);
    void DropItem(int32_t pos, int32_t typeId, int32_t number);
    void SortItem(int32_t flag);
    void SplitItem(int32_t pos, int32_t typeId, int32_t num);
    void DestoryItem(int32_t pos, int32_t typeId);
    void AddBagSlot();
    void AddDepotSlot();
    bool takeItemFromLottory(int32_t itemPos);
    // --- own items: queries
    const NetItem* getNetItem(int32_t pos) const;
    const ItemCfg* getItemCfgByPos(int32_t pos) const;
    int32_t getItemPosByType(int32_t typeId) const;
    bool hasItem(const std::string& name) const;
    std::optional<int32_t> getNetItemById(int32_t typeId) const;
    int64_t getTypeItemNum(int32_t typeId) const;
    int getBagCount() const;
    bool isBagFull() const;
    bool isPosInBag(int32_t pos) const;
    int getLeftBagNum() const;
    bool canItemUse(int64_t typeId) const;
    bool check_better_item(int32_t pos) const;
    bool check_better_item(const NetItem& item) const;
    void checkBagFull();
    void checkBagRedDot();
    void showItemCountChange(const NetItem* oldItem, const NetItem& newItem);
    // One past the last bag position of every bag scan and free-slot search.
    int bagEnd() const;
    // Whether a position lies in a container (bag, depot, lottery depot, gem store, fashion depot, worn).
    bool isItemPosition(int32_t pos) const;
    // The mirror as the shared rules read it.
    ItemMirrorView itemMirror();
    // The automatic recycling over the bag.
    void GetRecItemList();

    // --- attributes, money, experience and level
    void freshHPMP();
    void ChangeMount();
    int32_t getPlayerModel(uint32_t ghostId, int32_t modelId) const;
    // The parameter text of the own ghost, or nothing (the number 0 of the callers) when none is stored.
    std::optional<std::string> getServerParam(int32_t index) const;
    void addExtendHalo(const std::optional<std::string>& name);
    std::optional<size_t> checkExtendHalo(const std::string& name) const;

    // --- skills, cool-downs and shortcuts
    void UseSkill(int32_t skillId, int32_t x, int32_t y, uint32_t targetId);
    void Turn(int32_t dir);
    // One step of the own character onto (x, y) facing dir: cReqWalk at walk pace, cReqRun at run pace.
    void Walk(int32_t x, int32_t y, int32_t dir);
    void Run(int32_t x, int32_t y, int32_t dir);
    void SaveShortcut(bool notDispatch = false);
    void checkSkillRedPoint();

    // --- combat, buffs and relive
    void ChangeAttackMode(int32_t mode);
    void Relive(int32_t kind);
    void CountDownFinish();
    const MonsterOwner* getMonsterOwner(uint32_t monsterId) const;

    // Push types the client handles itself; each row receives (type, decoded value or null, body text).
    // The value is decoded once for the row, which may move from it.
    using PushHandler = void (NetClientObject::*)(const std::string& type, nlohmann::json* value,
                                                  const std::string& body);

private:
    friend class NetEventProxy;
    // A row of the handler table: decodes the message and applies it only when it read whole;
    // false when it was dropped.
    using Handler = bool (*)(NetClientObject&, core::ByteArray&);

    struct Listener {
        uint64_t tag;
        bool bound;
        std::weak_ptr<host::Node> owner;
        NetEventListener fn;
        bool removed = false;
    };
    uint64_t newProxyTag() { return ++m_lastTag; }
    void addListener(uint64_t tag, bool bound, std::weak_ptr<host::Node> owner, const std::string& name,
                     NetEventListener fn);
    void removeListenersOf(uint64_t tag);
    void notify(std::string_view name, nlohmann::json fields = nlohmann::json::object());

    core::ByteArray& BuildBA(uint16_t id);
    void buildNetFunc();
    void buildPushTable();
    void onConnectResult(uint64_t attempt, std::optional<int> connectType, bool ok);
    int64_t wallSeconds() const;
    // Logs a message dropped whole, at most once a second per id.
    void logDropped(uint16_t id);

    // Apply steps of the handler table: each takes its message decoded whole (see NetMessages.h).
    // Session and character.
    void onResAuthenticate(netmsg::Result&& m);
    void onNotifyYouKeSessionID(netmsg::Text&& m);
    void onResListCharacter(netmsg::ResListCharacter&& m);
    void onResDeleteCharacter(netmsg::Result&& m);
    void onResCreateCharacter(netmsg::ResCreateCharacter&& m);
    void onResEnterGame(netmsg::Result&& m);
    void onResServerClose(netmsg::Empty&& m);
    void onNotifySessionClosed(netmsg::Text&& m);
    void onNotifyKuafuInfo(netmsg::NotifyKuafuInfo&& m);
    void onResKuafuAuth(netmsg::Result&& m);
    void onNotifyKuafuEnterMainServer(netmsg::NotifyKuafuEnterMainServer&& m);

    // Server-script channel.
    void onNotifyPushScriptTable(netmsg::NotifyPushScriptTable&& m);
    void pushAllGuiButtons(const std::string& type, nlohmann::json* value, const std::string& body);
    void pushAllFunc(const std::string& type, nlohmann::json* value, const std::string& body);
    void pushNewFunc(const std::string& type, nlohmann::json* value, const std::string& body);
    void pushFuncPreview(const std::string& type, nlohmann::json* value, const std::string& body);
    void pushTipGuild(const std::string& type, nlohmann::json* value, const std::string& body);
    void pushTipsMsg(const std::string& type, nlohmann::json* value, const std::string& body);
    void pushShowBottomMsg(const std::string& type, nlohmann::json* value, const std::string& body);
    void pushActivityOpen(const std::string& type, nlohmann::json* value, const std::string& body);
    void buildClientPushes();
#define NET_CLIENT_PUSH(name) void name(const std::string& type, nlohmann::json* value, const std::string& body);
    NET_CLIENT_PUSH(pushOpen)
    NET_CLIENT_PUSH(pushClose)
    NET_CLIENT_PUSH(pushNpcEcho)
    NET_CLIENT_PUSH(pushTalkNpc)
    NET_CLIENT_PUSH(pushFreshNpc)
    NET_CLIENT_PUSH(pushAlert)
    NET_CLIENT_PUSH(pushOpenTips)
    NET_CLIENT_PUSH(pushCloseTips)
    NET_CLIENT_PUSH(pushShowConfirm)
    NET_CLIENT_PUSH(pushShowFun)
    NET_CLIENT_PUSH(pushCallFriend)
    NET_CLIENT_PUSH(pushInfoEvent)
    NET_CLIENT_PUSH(pushExtendVisible)
    NET_CLIENT_PUSH(pushSwitchUIMode)
    NET_CLIENT_PUSH(pushRedPoint)
    NET_CLIENT_PUSH(pushGuide)
    NET_CLIENT_PUSH(pushGestureGuide)
    NET_CLIENT_PUSH(pushTaskChange)
    NET_CLIENT_PUSH(pushContinueTask)
    NET_CLIENT_PUSH(pushFieldEvent)
    NET_CLIENT_PUSH(pushShowFly)
    NET_CLIENT_PUSH(pushAutoFight)
    NET_CLIENT_PUSH(pushAutoCast)
    NET_CLIENT_PUSH(pushSwitchAutoCast)
    NET_CLIENT_PUSH(pushAddStatus)
    NET_CLIENT_PUSH(pushKHcandidate)
    NET_CLIENT_PUSH(pushItemDailyLimit)
    NET_CLIENT_PUSH(pushRecitemnet)
    NET_CLIENT_PUSH(pushDissolveGroup)
    NET_CLIENT_PUSH(pushClearTradeRecord)
    NET_CLIENT_PUSH(pushCallFriendIntime)
    NET_CLIENT_PUSH(pushClearExploitAward)
    NET_CLIENT_PUSH(pushDieRecord)
    NET_CLIENT_PUSH(pushNothing)
#undef NET_CLIENT_PUSH
    // The bottom-tip list of a key; nothing when the key is new and tipsMsg holds its cap of keys.
    std::vector<nlohmann::json>* tipList(const std::string& key);
    void capTipList(std::vector<nlohmann::json>& list, util::Oldest oldest);

    // Item configuration and definitions.
    void onNotifyItemConfigList(netmsg::ItemConfigList&& m);
    void onNotifyAttrConfigList(netmsg::AttrConfigList&& m);
    void onNotifyListItemDesp(netmsg::ItemDespList&& m);
    void onNotifyItemDesp(netmsg::NotifyItemDesp&& m);
    void onNotifyListUpgradeDesp(netmsg::UpgradeDespList&& m);
    void onNotifyItemPlusDespGroup(netmsg::ItemPlusDespGroup&& m);
    void putItemDesp(ItemDesp d);

    // Chat.
    bool chatAllowed(const std::string& msg, size_t limit);
    void sendChat(uint16_t id, const std::string& msg);
    netChat chatOf(const std::string& text, const std::string& label);
    bool channelRefused(const std::string& label);
    void addHornLine(std::string line);
    template <int Channel> void onResChat(netmsg::Text&& m);
    void onResPrivateChat(netmsg::ResPrivateChat&& m);
    template <int Channel> void onNotifyChat(netmsg::NotifyChat&& m);
    void onNotifyMonsterChat(netmsg::NotifyMonsterChat&& m);

    // Map and movement.
    void onNotifyMapEnter(netmsg::NotifyMapEnter&& m);
    void onNotifyMapLeave(netmsg::Empty&& m);
    void onNotifyMapOption(netmsg::NotifyMapOption&& m);
    void onNotifyMapConn(netmsg::NotifyMapConn&& m);
    void onNotifyMiniMapConn(netmsg::NotifyMiniMapConn&& m);
    void onNotifyMapMiniNpc(netmsg::NotifyMapMiniNpc&& m);
    void onNotifyNpcShowFlags(netmsg::NotifyNpcShowFlags&& m);
    void onNotifyFreeDirectFly(netmsg::NotifyFreeDirectFly&& m);
    void onNotifyFindRoadGotoNotify(netmsg::NotifyFindRoadGotoNotify&& m);
    void onNotifyGotoEndNotify(netmsg::Text&& m);
    void onNotifyForceMove(netmsg::NotifyForceMove&& m);
    void onNotifyMapMonGen(netmsg::NotifyMapMonGen&& m);
    void onResFindMapGhost(netmsg::ResFindMapGhost&& m);
    void onResPickUpAll(netmsg::ResPickUpAll&& m);
    void onNotifyShowProgressBar(netmsg::NotifyShowProgressBar&& m);
    void onNotifyCollectBreak(netmsg::Empty&& m);
    void onNotifyCollectEnd(netmsg::Result&& m);
    bool stoneRefused(const std::string& text);

    // NPC, player and item dialogs, shops and tasks.
    void onResNPCTalk(netmsg::ResNPCTalk&& m);
    void onNotifyPlayerTalk(netmsg::NotifyPlayerTalk&& m);
    void onNotifyItemTalk(netmsg::NotifyItemTalk&& m);
    void onResNPCShop(netmsg::ResNPCShop&& m);
    void onResVcoinShopList(netmsg::ResVcoinShopList&& m);
    void onNotifyTaskChange(netmsg::NotifyTaskChange&& m);
    void onReqTaskDesp(netmsg::Empty&& m);

    // Notices.
    void onNotifyAlert(netmsg::NotifyAlert&& m);
    void onNotifyBlackBoard(netmsg::NotifyBlackBoard&& m);
    void onNotifyLableInfo(netmsg::NotifyLableInfo&& m);
    // A text kept for display, cut to the record cap.
    std::string capRecordText(std::string text);

    // Relations and the team.
    void onResFriendApply(netmsg::ResFriendApply&& m);
    void onResFriendChange(netmsg::ResFriendChange&& m);
    void onResFriendFresh(netmsg::Empty&& m);
    void onNotifyTeamInfo(netmsg::NotifyTeamInfo&& m);
    void onNotifyGroupInfoChange(netmsg::NotifyGroupInfoChange&& m);
    void onNotifyGroupState(netmsg::NotifyGroupState&& m);
    void onNotifyGroupInfo(netmsg::NotifyGroupInfo&& m);
    void onNotifyInviteGroupToMember(netmsg::NotifyInviteGroupToMember&& m);
    void onNotifyJoinGroupToLeader(netmsg::Text&& m);
    // Appends a team request to "tip_group", replacing the first of the same kind and sender.
    void queueGroupRequest(nlohmann::json request);

    // Guilds.
    void onNotifyGuildInfo(netmsg::NotifyGuildInfo&& m);
    void onNotifyGuildCondition(netmsg::Text&& m);
    void onNotifyWarInfo(netmsg::NotifyWarInfo&& m);
    void onNotifyListGuildBegin(netmsg::Empty&& m);
    void onNotifyListGuildItem(netmsg::NotifyListGuildItem&& m);
    void onNotifyListGuildEnd(netmsg::Empty&& m);
    void onResListGuild(netmsg::ResListGuild&& m);
    void onResListGuildMember(netmsg::ResListGuildMember&& m);
    void onNotifyGuildMemberChange(netmsg::Empty&& m);
    void onNotifyGuildWar(netmsg::NotifyGuildWar&& m);
    void onResGetGuildInfo(netmsg::ResGetGuildInfo&& m);
    void onResListGuildDepot(netmsg::ResListGuildDepot&& m);
    void onResGuildRedPacketLog(netmsg::ResGuildRedPacketLog&& m);
    void onNotifyGuildRedPacketLog(netmsg::NotifyGuildRedPacketLog&& m);
    void onResGuildItemLog(netmsg::ResGuildItemLog&& m);
    // The record of that name, appended when missing (nothing when the list is full).
    GuildRecord* guildRecordFor(const std::string& name);

    // Face-to-face trade.
    void onNotifyTradeInvite(netmsg::Text&& m);
    void onNotifyTradeInfo(netmsg::NotifyTradeInfo&& m);
    void onNotifyTradeItemChange(netmsg::NotifyTradeItemChange&& m);
    void buildTradeRecord();

    // Mail, market, rankings, inspection.
    void onResGetMails(netmsg::ResGetMails&& m);
    void onNotifyMailNum(netmsg::Result&& m);
    void onNotifyMailReceiveSuccess(netmsg::Text&& m);
    void onResConsignItem(netmsg::Result&& m);
    void onResGetConsignableItems(netmsg::ResGetConsignableItems&& m);
    void onResBuyConsignableItem(netmsg::ConsignAnswer&& m);
    void onResTakeBackConsignableItem(netmsg::ConsignAnswer&& m);
    void onResTakeBackVCoin(netmsg::ResTakeBackVCoin&& m);
    void onResGetChartInfo(netmsg::ResGetChartInfo&& m);
    void onResInfoPlayer(netmsg::ResInfoPlayer&& m);
    // Own items.
    void onNotifyListItemChange(netmsg::ListItemChange&& m);
    void onNotifyItemChange(netmsg::ItemChange&& m);
    void onNotifySlotAdd(netmsg::SlotAdd&& m);
    void onNotifyItemPanelFresh(netmsg::IntValue&& m);
    void onNotifyInfoItemChange(netmsg::InfoItemChange&& m);

    // Attributes, money, experience and level.
    void onNotifyAttributeChange(netmsg::AttributeChange&& m);
    void onNotifyAttrChange(netmsg::AttrChange&& m);
    void onNotifyTotalAttrParam(netmsg::TotalAttrParam&& m);
    void onNotifyExpChange(netmsg::ExpChange&& m);
    void onNotifyLevelChange(netmsg::IntValue&& m);
    void onNotifyGameMoneyChange(netmsg::GameMoneyChange&& m);
    void onNotifyHPMPChange(netmsg::HPMPChange&& m);
    void onNotifyPowerChange(netmsg::PowerChange&& m);
    void onNotifySetModel(netmsg::SetModel&& m);
    void onNotifyParamData(netmsg::ParamData&& m);
    // Stores a ghost's server parameters, the oldest ghosts' tables going over the cap.
    void putParams(uint32_t ghostId, const std::vector<std::pair<int32_t, std::string>>& params);
    void onNotifyParamDataLsit(netmsg::ParamDataList&& m);
    void onNotifyGameParam(netmsg::NotifyGameParam&& m);
    void onNotifyAvatarChange(netmsg::AvatarChange&& m);
    void onNotifyCharacterLoad(netmsg::Empty&& m);
    void onIgnoredTwoInts(netmsg::Skipped<"ii">&& m);
    void onNotifyOfflineExpInfo(netmsg::Skipped<"iiiiiii">&& m);
    void onNotifyURL(netmsg::Skipped<"zzzzzzzzzzzz">&& m);

    // Skills and shortcuts.
    void onNotifySkillDesp(netmsg::NotifySkillDesp&& m);
    void onNotifySkillChange(netmsg::SkillChange&& m);
    void onResUseSkill(netmsg::ResUseSkill&& m);
    void onNotifyLoadShortcut(netmsg::LoadShortcut&& m);

    // Combat, buffs and relive.
    void onNotifyInjury(netmsg::Injury&& m);
    void onNotifyDie(netmsg::Die&& m);
    void onNotifyStatusDef(netmsg::NotifyStatusDef&& m);
    void onNotifyBuffChange(netmsg::BuffChange&& m);
    void onNotifyListBuff(netmsg::ListBuff&& m);
    void onResChangeAttackMode(netmsg::IntValue&& m);
    void onResRelive(netmsg::IntValue&& m);
    void onNotifyFreeReliveLevel(netmsg::Skipped<"i">&& m);
    void onNotifyCountDown(netmsg::CountDown&& m);
    void onNotifyMonExpHiterChange(netmsg::MonExpHiterChange&& m);
    void onNotifySlaveState(netmsg::IntValue&& m);
    void onNotifyListChargeDart(netmsg::ListChargeDart&& m);
    // Whether a ghost id is the main role's (ids read as signed ints compare as their unsigned bits).
    bool isMainRoleId(uint32_t ghostId) const;
    std::optional<NetBuff> makeBuff(int32_t buffId, double timeRemain) const;

    core::SocketManager* m_socket = nullptr;
    host::KeyValueStore* m_store = nullptr;
    std::unordered_map<uint16_t, Handler> m_netFunc;
    std::unordered_map<std::string, PushHandler> m_pushTable;
    std::unordered_map<std::string, std::vector<std::shared_ptr<Listener>>> m_listeners;
    uint64_t m_lastTag = 0;
    uint64_t m_socketdelay = 0; // connect guard timer, 0 when not running
    uint64_t m_connectAttempt = 0;
    std::unordered_map<uint16_t, int64_t> m_lastDropLog; // id -> host millis of its last drop line
    // Drops over the caps of what the server fills, logged once a minute per list.
    util::CapLog m_capLog;
};

// The application's network client.
extern NetClientObject& NetClient;

// Engine hooks: the native side hands a message on, or reports a socket error.
void on_message(int type, core::ByteArray& ba);
void on_socket_error(int code);
