// The one network client: the game-server session, message dispatch by id, the per-session mirror
// of the character's state, and the event hub of the whole client.
#pragma once
#include "app/Const.h"
#include "app/zuvek/NetMessages.h"
#include "app/zuvek/NetMessagesSocial.h"
#include "app/zuvek/NetRecords.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
struct FuncOpenState {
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
    // Chat history: a line from the server's notices (source id, text, channel label).
    std::function<void(uint32_t srcId, const std::string& text, const std::string& label)> addToMsgHistory;

    // --- social
    // The chat's private message request, with its checks (the trade refusal answers by it).
    std::function<void(const std::string& target, const std::string& text)> PrivateChat;
};

// The own character; the attribute messages fill the rest of it.
struct NetCharacter {
    uint32_t mID = 0;
    int mType = Const::GHOST_THIS;
    int32_t mCloth = -1;
    int32_t mWeapon = -1;
    int32_t mMount = -1;

    // Team and guild.
    int32_t mGroupID = 0; // 0: no team
    int32_t mGroupPickMode = 0;
    std::string mGroupName;
    std::string mGroupLeader;
    std::string mGuildName;
    int32_t mGuildTitle = 0;
    std::string mGuildSeedId;
};

// State of one session: everything here starts anew at NetClient.init().
struct NetSession {
    int64_t isGM = 0;
    int64_t serverTime = 0;
    NetCharacter mCharacter;
    std::unordered_map<int32_t, ItemDesp> mItemDesp;
    std::unordered_map<int64_t, UpgradeDesp> mUpgradeDesp;
    int64_t severDay = 0, mergeDay = 0, mergeTimes = 0;
    std::optional<int32_t> mSortFlag;
    bool mIsBagShowRedDot = false;

    // Function opening.
    nlohmann::json m_func = nlohmann::json::object();
    bool menuChange = false;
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

    // --- notices
    void alertLocalMsg(const std::string& msg, const std::string& mtype = "alert",
                       nlohmann::json param = nlohmann::json(), bool firstInQueue = false);
    void dispatchChangeAlertMsg(const std::string& str1, const std::string& str2, int64_t change);
    // The queue of a notice kind, or nothing for a kind outside the eight.
    std::deque<std::string>* alertQueue(std::string_view kind);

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
    // Writes the finished-trade records under "tradeRecord" + name (the character's seed name by
    // default); false when nothing was written.
    bool storeTradeRecord(const std::optional<std::string>& name = std::nullopt);
    // The key-value store of the trade records; nullptr selects the client's shared store.
    void setKeyValueStore(host::KeyValueStore* store) { m_store = store; }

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

    // Push types the client handles itself; each row receives (type, decoded value or null, body text).
    using PushHandler = void (NetClientObject::*)(const std::string& type, const nlohmann::json* value,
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
    void pushAllGuiButtons(const std::string& type, const nlohmann::json* value, const std::string& body);
    void pushAllFunc(const std::string& type, const nlohmann::json* value, const std::string& body);
    void pushNewFunc(const std::string& type, const nlohmann::json* value, const std::string& body);
    void pushFuncPreview(const std::string& type, const nlohmann::json* value, const std::string& body);
    void pushTipGuild(const std::string& type, const nlohmann::json* value, const std::string& body);
    void pushTipsMsg(const std::string& type, const nlohmann::json* value, const std::string& body);
    void pushShowBottomMsg(const std::string& type, const nlohmann::json* value, const std::string& body);
    void pushActivityOpen(const std::string& type, const nlohmann::json* value, const std::string& body);

    // Item configuration and definitions.
    void onNotifyItemConfigList(netmsg::ItemConfigList&& m);
    void onNotifyAttrConfigList(netmsg::AttrConfigList&& m);
    void onNotifyListItemDesp(netmsg::ItemDespList&& m);
    void onNotifyItemDesp(netmsg::NotifyItemDesp&& m);
    void onNotifyListUpgradeDesp(netmsg::UpgradeDespList&& m);
    void onNotifyItemPlusDespGroup(netmsg::ItemPlusDespGroup&& m);

    // Notices.
    void onNotifyAlert(netmsg::NotifyAlert&& m);
    void onNotifyBlackBoard(netmsg::NotifyBlackBoard&& m);
    void onNotifyLableInfo(netmsg::NotifyLableInfo&& m);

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

    core::SocketManager* m_socket = nullptr;
    host::KeyValueStore* m_store = nullptr;
    std::unordered_map<uint16_t, Handler> m_netFunc;
    std::unordered_map<std::string, PushHandler> m_pushTable;
    std::unordered_map<std::string, std::vector<std::shared_ptr<Listener>>> m_listeners;
    uint64_t m_lastTag = 0;
    uint64_t m_socketdelay = 0; // connect guard timer, 0 when not running
    uint64_t m_connectAttempt = 0;
    std::unordered_map<uint16_t, int64_t> m_lastDropLog; // id -> host millis of its last drop line
};

// The application's network client.
extern NetClientObject& NetClient;

// Engine hooks: the native side hands a message on, or reports a socket error.
void on_message(int type, core::ByteArray& ba);
void on_socket_error(int code);
