// The one network client: the game-server session, message dispatch by id, the per-session mirror
// of the character's state, and the event hub of the whole client.
#pragma once
#include "app/Const.h"
#include "app/zuvek/NetMessages.h"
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
}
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

// The last face-to-face trade; the trade messages fill the rest of it.
struct TradeInfo {
    int32_t mTradeResult = 0;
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
};

// The own character; the attribute messages fill the rest of it.
struct NetCharacter {
    uint32_t mID = 0;
    int mType = Const::GHOST_THIS;
    int32_t mCloth = -1;
    int32_t mWeapon = -1;
    int32_t mMount = -1;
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
    int64_t mBagSlotAdd = 0, mDepotSlotAdd = 0, mWarState = 0, lastCallFriendTime = 0, mUseItemSendTag = 0,
            mSkillSendTag = 0;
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

class NetClientObject : public NetSession {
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

    // --- lasting state (survives init)
    std::vector<NetChar> _netChars;
    bool _reqChar = false;
    bool _connected = false;
    std::vector<std::string> PKMapIds{"zozozeBattle"};
    std::map<int, std::string> guideTab;
    std::optional<KuaFuInfo> kuaFuInfo;
    bool kuaFuState = false;

    // Keep-alive counters: module state, never reset by init.
    int64_t ping_time = 0;
    int ping_delay_times = 0;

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

    core::SocketManager* m_socket = nullptr;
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
