/*
 * Owns the one client object that links the socket, the message handlers and the listeners of the
 * game. Received bytes go to the native client; messages that reach on_message pass through
 * ParseMsg, which finds a handler by id, decodes the whole message and applies it. Game code
 * subscribes through NetEventProxy and is called by dispatchEvent. Outgoing messages are built in
 * the socket's send buffer with BuildBA and sent by sendMsg. connect and disconnect number their
 * attempts so that late answers can be ignored, while init and reload reset the state at two
 * depths.
 */
#include "app/zuvek/NetClient.h"

#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClientHost.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/NativeNetClient.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Guard.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"
#include "host/Node.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

// Ids the native client consumes and also hands on, in the order they are flagged.
constexpr std::array<uint16_t, core::kNativeHandedOnCount> kListenIds = {
#define NET_NATIVE_LISTEN_ID(reader, name) NetProtocol::name,
    NATIVE_CONSUMED_MESSAGES(NET_NATIVE_LISTEN_ID)
#undef NET_NATIVE_LISTEN_ID
};

// Compares each id with the ones before it. The inner loop doesn't run for the first id, so its
// zero test is in the return statement, where an empty list fails too.
constexpr bool distinctNonZero(std::span<const uint16_t> ids) {
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (ids[i] == 0 || ids[i] == ids[j])
                return false;
    return !ids.empty() && ids[0] != 0;
}
#define NET_NATIVE_ID(reader, name) NetProtocol::name,
// Joins the ids of both message lists so that the assertion below covers duplicates between the
// lists as well as within each one. A clash stops the build instead of sending a message to the
// wrong reader.
constexpr uint16_t kConsumedIds[] = {NATIVE_CONSUMED_MESSAGES(NET_NATIVE_ID) NATIVE_ACTOR_MESSAGES(NET_NATIVE_ID)};
#undef NET_NATIVE_ID
static_assert(distinctNonZero(kConsumedIds), "each consumed message has its own id");

// The function-local static is constructed on the first call, and the NetClient reference below is
// bound to that same object.
NetClientObject& netClientInstance() {
    static NetClientObject client;
    return client;
}

} // namespace

NetClientObject& NetClient = netClientInstance();

std::span<const uint16_t> NetClientObject::listenIds() {
    return kListenIds;
}

// Passes the reader ids to the native client first and then flags the ids it must also hand on.
// Each link is tested on its own, so a client with only one of them set still does that half. The
// constructor and reload() both call this.
void NetClientObject::setNativeListenFlags() {
    if (links.setNativeMessageIds) {
        core::NativeMessageIds ids;
// The first macro argument names the field of NativeMessageIds and the second the protocol
// constant, so a new row in either message list needs a field of the same name.
#define NET_NATIVE_MESSAGE_ID(reader, name) ids.reader = NetProtocol::name;
        NATIVE_CONSUMED_MESSAGES(NET_NATIVE_MESSAGE_ID)
        NATIVE_ACTOR_MESSAGES(NET_NATIVE_MESSAGE_ID)
#undef NET_NATIVE_MESSAGE_ID
        links.setNativeMessageIds(ids);
    }
    if (!links.setNetMsgListen)
        return;
    for (uint16_t id : kListenIds)
        links.setNetMsgListen(id, true);
}

// ---------------------------------------------------------------- event hub

NetEventProxy::NetEventProxy(NetClientObject& hub, const std::shared_ptr<host::Node>& owner)
    : m_hub(&hub), m_owner(owner), m_bound(true), m_tag(hub.newProxyTag()) {}

// Without an owner node the proxy still takes a tag from the hub, because removeAllEventListeners
// finds its listeners by tag.
NetEventProxy::NetEventProxy(NetClientObject& hub) : m_hub(&hub), m_tag(hub.newProxyTag()) {}

// An empty listener is dropped here, so dispatchEvent can call each stored function without
// testing it. Returning the proxy lets subscriptions be chained.
NetEventProxy& NetEventProxy::addEventListener(const std::string& name, NetEventListener listener) {
    if (listener)
        m_hub->addListener(m_tag, m_bound, m_owner, name, std::move(listener));
    return *this;
}

void NetEventProxy::removeAllEventListeners() {
    m_hub->removeListenersOf(m_tag);
}

void NetClientObject::addListener(uint64_t tag, bool bound, std::weak_ptr<host::Node> owner, const std::string& name,
                                  NetEventListener fn) {
    // A proxy bound to a node that is already gone subscribes nothing.
    if (bound) {
        // The lock is only for this test. The listener stores a weak pointer, so a subscription
        // never keeps its node alive.
        auto node = owner.lock();
        if (host::Node::isNull(node))
            return;
    }
    // Held by shared pointer so that the list and the copy made by dispatchEvent refer to the same
    // entry; setting removed through one is seen through the other.
    auto l = std::make_shared<Listener>();
    l->tag = tag;
    l->bound = bound;
    l->owner = std::move(owner);
    l->fn = std::move(fn);
    m_listeners[name].push_back(std::move(l));
}

// Walks the lists of all event names, since one proxy may have subscribed to several.
void NetClientObject::removeListenersOf(uint64_t tag) {
    for (auto& [name, list] : m_listeners) {
        // Marking has to come before erasing. A dispatch in progress still holds these entries in
        // its copy, and the flag is what stops it from calling them.
        for (auto& l : list)
            if (l->tag == tag)
                l->removed = true;
        std::erase_if(list, [](const auto& l) { return l->removed; });
    }
}

// Marks each entry before clearing the map, so a delivery already under way calls none of the
// remaining listeners.
void NetClientObject::removeAllEventListeners() {
    for (auto& [name, list] : m_listeners)
        for (auto& l : list)
            l->removed = true;
    m_listeners.clear();
}

// Applies the same tests as dispatchEvent but erases nothing, so listeners of vanished nodes may
// still be in the list without being counted.
size_t NetClientObject::listenerCount(std::string_view name) const {
    auto it = m_listeners.find(std::string(name));
    if (it == m_listeners.end())
        return 0;
    return std::count_if(it->second.begin(), it->second.end(), [](const auto& l) {
        if (l->removed)
            return false;
        if (!l->bound)
            return true;
        auto node = l->owner.lock();
        return !host::Node::isNull(node);
    });
}

// A store set on this client takes precedence; otherwise the shared instance is used.
host::KeyValueStore& NetClientObject::keyValueStore() const {
    return m_store ? *m_store : host::KeyValueStore::getInstance();
}

void NetClientObject::dispatchEvent(const NotifyEvent& event) {
    auto it = m_listeners.find(event.name);
    if (it == m_listeners.end())
        return;
    // Listeners of gone nodes leave first; the rest are called from a copy, so a listener may
    // subscribe, unsubscribe or reset the hub while the event is being delivered.
    std::erase_if(it->second, [](const auto& l) {
        if (l->removed)
            return true;
        if (!l->bound)
            return false;
        auto node = l->owner.lock();
        return host::Node::isNull(node);
    });
    // Copies pointers rather than listeners. A listener added during delivery isn't in this copy
    // and first hears the next event, and the iterator isn't used after this line, so clearing the
    // map can't break the loop.
    std::vector<std::shared_ptr<Listener>> targets = it->second;
    for (const auto& l : targets) {
        // An earlier listener in this same loop may have removed this one after the copy was made.
        if (l->removed)
            continue;
        // The owner is tested again because an earlier listener may have destroyed the node since
        // the sweep above.
        if (l->bound) {
            auto node = l->owner.lock();
            if (host::Node::isNull(node))
                continue;
        }
        host::guarded(event.name, [&] { l->fn(event); });
    }
}

void NetClientObject::notify(std::string_view name, nlohmann::json fields) {
    dispatchEvent(NotifyEvent(name, std::move(fields)));
}

// ---------------------------------------------------------------- construction and reset

NetClientObject::NetClientObject() {
    // The links have to be assigned before setNativeListenFlags(), which skips any link that is
    // empty. Each lambda fetches the native client when called and keeps no reference to it.
    links.setNetMsgListen = [](uint16_t id, bool on) { core::NativeNetClient::getInstance().setNetMsgListen(id, on); };
    links.setNativeMessageIds = [](const core::NativeMessageIds& ids) {
        core::NativeNetClient::getInstance().setMessageIds(ids);
    };
    links.initClient = [] { core::NativeNetClient::getInstance().initClient(); };
    setNativeListenFlags();
    // Neither init() nor reload() calls the two build functions, so the handler and push tables
    // are filled only here.
    init();
    buildNetFunc();
    buildPushTable();
}

NetClientObject::~NetClientObject() = default;

// Drops all listeners and puts the session part back to its defaults. The connection attempt
// number and the enter-button timer aren't touched here; reload() deals with those.
void NetClientObject::init() {
    removeAllEventListeners();
    // The clock must not count on from the reset value.
    game::serverTimeFreshActor.reset();
    // The cast limits the assignment to the NetSession base, so members outside that base keep
    // their values.
    static_cast<NetSession&>(*this) = NetSession{};
}

// The deeper reset: besides the session it clears the NetLasting part, which init() leaves alone,
// and the times of the dropped-message log. It doesn't stop the socket; that is the work of
// disconnect().
void NetClientObject::reload() {
    if (m_socketdelay != 0) {
        netHost::stopTimer(m_socketdelay);
        m_socketdelay = 0;
    }
    // Makes the answer of a connection attempt still under way stale, so onConnectResult ignores
    // it after the reset.
    ++m_connectAttempt;
    init();
    static_cast<NetLasting&>(*this) = NetLasting{};
    m_lastDropLog.clear();
    setNativeListenFlags();
}

namespace {

// Reads the message type from the handler's signature. Only the form void(Msg&&) has a definition,
// so a handler with any other signature in the table fails to compile.
template <class Fn> struct ApplyArg;
template <class Msg> struct ApplyArg<void (NetClientObject::*)(Msg&&)> { using type = Msg; };

// The only way a handler runs: its message is decoded whole first, and a message the decoder
// marked bad is never applied.
template <auto Apply> bool decodeThenApply(NetClientObject& client, core::ByteArray& ba) {
    using Msg = typename ApplyArg<decltype(Apply)>::type;
    // Decoding fills a local message, so input that ends early or is malformed leaves the client's
    // state as it was. The false returned below makes ParseMsg log the drop.
    Msg m = Msg::decode(ba);
    if (ba.isBad())
        return false;
    (client.*Apply)(std::move(m));
    return true;
}

} // namespace

// A new handler is a message struct with its decode() (NetMessages.h), an apply member taking it
// by rvalue, one row here, and one valid sample in the message fuzz test.
void NetClientObject::buildNetFunc() {
    using C = NetClientObject;
    // Each row instantiates decodeThenApply for one member function and stores it under its
    // message id. The chat rows share a handler template and differ only in the channel given as
    // template argument. Ids without a row are ignored by ParseMsg.
    const std::pair<uint16_t, Handler> rows[] = {
        // session and character
        {NetProtocol::cResAuthenticate, &decodeThenApply<&C::onResAuthenticate>},
        {NetProtocol::cNotifyYouKeSessionID, &decodeThenApply<&C::onNotifyYouKeSessionID>},
        {NetProtocol::cResListCharacter, &decodeThenApply<&C::onResListCharacter>},
        {NetProtocol::cResDeleteCharacter, &decodeThenApply<&C::onResDeleteCharacter>},
        {NetProtocol::cResCreateCharacter, &decodeThenApply<&C::onResCreateCharacter>},
        {NetProtocol::cResEnterGame, &decodeThenApply<&C::onResEnterGame>},
        {NetProtocol::cResServerClose, &decodeThenApply<&C::onResServerClose>},
        {NetProtocol::cNotifySessionClosed, &decodeThenApply<&C::onNotifySessionClosed>},
        {NetProtocol::cNotifyKuafuInfo, &decodeThenApply<&C::onNotifyKuafuInfo>},
        {NetProtocol::cResKuafuAuth, &decodeThenApply<&C::onResKuafuAuth>},
        {NetProtocol::cNotifyKuafuEnterMainServer, &decodeThenApply<&C::onNotifyKuafuEnterMainServer>},
        // server-script channel
        {NetProtocol::cNotifyPushScriptTable, &decodeThenApply<&C::onNotifyPushScriptTable>},
        // item configuration and definitions
        {NetProtocol::cNotifyItemConfigList, &decodeThenApply<&C::onNotifyItemConfigList>},
        {NetProtocol::cNotifyAttrConfigList, &decodeThenApply<&C::onNotifyAttrConfigList>},
        {NetProtocol::cNotifyListItemDesp, &decodeThenApply<&C::onNotifyListItemDesp>},
        {NetProtocol::cNotifyItemDesp, &decodeThenApply<&C::onNotifyItemDesp>},
        {NetProtocol::cNotifyListUpgradeDesp, &decodeThenApply<&C::onNotifyListUpgradeDesp>},
        {NetProtocol::cNotifyItemPlusDespGroup, &decodeThenApply<&C::onNotifyItemPlusDespGroup>},
        // chat
        {NetProtocol::cResNormalChat, &decodeThenApply<&C::onResChat<C::kNearChannel>>},
        {NetProtocol::cResMapChat, &decodeThenApply<&C::onResChat<C::kMapChannel>>},
        {NetProtocol::cResWorldChat, &decodeThenApply<&C::onResChat<C::kWorldChannel>>},
        {NetProtocol::cResHornChat, &decodeThenApply<&C::onResChat<C::kHornChannel>>},
        {NetProtocol::cResGuildChat, &decodeThenApply<&C::onResChat<C::kGuildChannel>>},
        {NetProtocol::cResGroupChat, &decodeThenApply<&C::onResChat<C::kGroupChannel>>},
        {NetProtocol::cResPrivateChat, &decodeThenApply<&C::onResPrivateChat>},
        {NetProtocol::cNotifyNoramlChat, &decodeThenApply<&C::onNotifyChat<C::kNearChannel>>},
        {NetProtocol::cNotifyMapChat, &decodeThenApply<&C::onNotifyChat<C::kMapChannel>>},
        {NetProtocol::cNotifyPrivateChat, &decodeThenApply<&C::onNotifyChat<C::kPrivateChannel>>},
        {NetProtocol::cNotifyWorldChat, &decodeThenApply<&C::onNotifyChat<C::kWorldChannel>>},
        {NetProtocol::cNotifyHornChat, &decodeThenApply<&C::onNotifyChat<C::kHornChannel>>},
        {NetProtocol::cNotifyGuildChat, &decodeThenApply<&C::onNotifyChat<C::kGuildChannel>>},
        {NetProtocol::cNotifyGroupChat, &decodeThenApply<&C::onNotifyChat<C::kGroupChannel>>},
        {NetProtocol::cNotifyMonsterChat, &decodeThenApply<&C::onNotifyMonsterChat>},
        // map and movement
        {NetProtocol::cNotifyMapEnter, &decodeThenApply<&C::onNotifyMapEnter>},
        {NetProtocol::cNotifyMapLeave, &decodeThenApply<&C::onNotifyMapLeave>},
        {NetProtocol::cNotifyMapOption, &decodeThenApply<&C::onNotifyMapOption>},
        {NetProtocol::cNotifyMapConn, &decodeThenApply<&C::onNotifyMapConn>},
        {NetProtocol::cNotifyMiniMapConn, &decodeThenApply<&C::onNotifyMiniMapConn>},
        {NetProtocol::cNotifyMapMiniNpc, &decodeThenApply<&C::onNotifyMapMiniNpc>},
        {NetProtocol::cNotifyNpcShowFlags, &decodeThenApply<&C::onNotifyNpcShowFlags>},
        {NetProtocol::cNotifyFreeDirectFly, &decodeThenApply<&C::onNotifyFreeDirectFly>},
        {NetProtocol::cNotifyFindRoadGotoNotify, &decodeThenApply<&C::onNotifyFindRoadGotoNotify>},
        {NetProtocol::cNotifyGotoEndNotify, &decodeThenApply<&C::onNotifyGotoEndNotify>},
        {NetProtocol::cNotifyForceMove, &decodeThenApply<&C::onNotifyForceMove>},
        {NetProtocol::cNotifyMapMonGen, &decodeThenApply<&C::onNotifyMapMonGen>},
        {NetProtocol::cResFindMapGhost, &decodeThenApply<&C::onResFindMapGhost>},
        {NetProtocol::cResPickUpAll, &decodeThenApply<&C::onResPickUpAll>},
        {NetProtocol::cNotifyShowProgressBar, &decodeThenApply<&C::onNotifyShowProgressBar>},
        {NetProtocol::cNotifyCollectBreak, &decodeThenApply<&C::onNotifyCollectBreak>},
        {NetProtocol::cNotifyCollectEnd, &decodeThenApply<&C::onNotifyCollectEnd>},
        // NPC, player and item dialogs, shops and tasks
        {NetProtocol::cResNPCTalk, &decodeThenApply<&C::onResNPCTalk>},
        {NetProtocol::cNotifyPlayerTalk, &decodeThenApply<&C::onNotifyPlayerTalk>},
        {NetProtocol::cNotifyItemTalk, &decodeThenApply<&C::onNotifyItemTalk>},
        {NetProtocol::cResNPCShop, &decodeThenApply<&C::onResNPCShop>},
        {NetProtocol::cResVcoinShopList, &decodeThenApply<&C::onResVcoinShopList>},
        {NetProtocol::cNotifyTaskChange, &decodeThenApply<&C::onNotifyTaskChange>},
        {NetProtocol::cReqTaskDesp, &decodeThenApply<&C::onReqTaskDesp>},
        // notices
        {NetProtocol::cNotifyAlert, &decodeThenApply<&C::onNotifyAlert>},
        {NetProtocol::cNotifyBlackBoard, &decodeThenApply<&C::onNotifyBlackBoard>},
        {NetProtocol::cNotifyLableInfo, &decodeThenApply<&C::onNotifyLableInfo>},
        // relations and the team
        {NetProtocol::cResFriendApply, &decodeThenApply<&C::onResFriendApply>},
        {NetProtocol::cResFriendChange, &decodeThenApply<&C::onResFriendChange>},
        {NetProtocol::cResFriendFresh, &decodeThenApply<&C::onResFriendFresh>},
        {NetProtocol::cNotifyTeamInfo, &decodeThenApply<&C::onNotifyTeamInfo>},
        {NetProtocol::cNotifyGroupInfoChange, &decodeThenApply<&C::onNotifyGroupInfoChange>},
        {NetProtocol::cNotifyGroupState, &decodeThenApply<&C::onNotifyGroupState>},
        {NetProtocol::cNotifyGroupInfo, &decodeThenApply<&C::onNotifyGroupInfo>},
        {NetProtocol::cNotifyInviteGroupToMember, &decodeThenApply<&C::onNotifyInviteGroupToMember>},
        {NetProtocol::cNotifyJoinGroupToLeader, &decodeThenApply<&C::onNotifyJoinGroupToLeader>},
        // guilds
        {NetProtocol::cNotifyGuildInfo, &decodeThenApply<&C::onNotifyGuildInfo>},
        {NetProtocol::cNotifyGuildCondition, &decodeThenApply<&C::onNotifyGuildCondition>},
        {NetProtocol::cNotifyWarInfo, &decodeThenApply<&C::onNotifyWarInfo>},
        {NetProtocol::cNotifyListGuildBegin, &decodeThenApply<&C::onNotifyListGuildBegin>},
        {NetProtocol::cNotifyListGuildItem, &decodeThenApply<&C::onNotifyListGuildItem>},
        {NetProtocol::cNotifyListGuildEnd, &decodeThenApply<&C::onNotifyListGuildEnd>},
        {NetProtocol::cResListGuild, &decodeThenApply<&C::onResListGuild>},
        {NetProtocol::cResListGuildMember, &decodeThenApply<&C::onResListGuildMember>},
        {NetProtocol::cNotifyGuildMemberChange, &decodeThenApply<&C::onNotifyGuildMemberChange>},
        {NetProtocol::cNotifyGuildWar, &decodeThenApply<&C::onNotifyGuildWar>},
        {NetProtocol::cResGetGuildInfo, &decodeThenApply<&C::onResGetGuildInfo>},
        {NetProtocol::cResListGuildDepot, &decodeThenApply<&C::onResListGuildDepot>},
        {NetProtocol::cResGuildRedPacketLog, &decodeThenApply<&C::onResGuildRedPacketLog>},
        {NetProtocol::cNotifyGuildRedPacketLog, &decodeThenApply<&C::onNotifyGuildRedPacketLog>},
        {NetProtocol::cResGuildItemLog, &decodeThenApply<&C::onResGuildItemLog>},
        // face-to-face trade
        {NetProtocol::cNotifyTradeInvite, &decodeThenApply<&C::onNotifyTradeInvite>},
        {NetProtocol::cNotifyTradeInfo, &decodeThenApply<&C::onNotifyTradeInfo>},
        {NetProtocol::cNotifyTradeItemChange, &decodeThenApply<&C::onNotifyTradeItemChange>},
        // mail, market, rankings, inspection
        {NetProtocol::cResGetMails, &decodeThenApply<&C::onResGetMails>},
        {NetProtocol::cNotifyMailNum, &decodeThenApply<&C::onNotifyMailNum>},
        {NetProtocol::cNotifyMailReceiveSuccess, &decodeThenApply<&C::onNotifyMailReceiveSuccess>},
        {NetProtocol::cResConsignItem, &decodeThenApply<&C::onResConsignItem>},
        {NetProtocol::cResGetConsignableItems, &decodeThenApply<&C::onResGetConsignableItems>},
        {NetProtocol::cResBuyConsignableItem, &decodeThenApply<&C::onResBuyConsignableItem>},
        {NetProtocol::cResTakeBackConsignableItem, &decodeThenApply<&C::onResTakeBackConsignableItem>},
        {NetProtocol::cResTakeBackVCoin, &decodeThenApply<&C::onResTakeBackVCoin>},
        {NetProtocol::cResGetChartInfo, &decodeThenApply<&C::onResGetChartInfo>},
        {NetProtocol::cResInfoPlayer, &decodeThenApply<&C::onResInfoPlayer>},
        // own items
        {NetProtocol::cNotifyListItemChange, &decodeThenApply<&C::onNotifyListItemChange>},
        {NetProtocol::cNotifyItemChange, &decodeThenApply<&C::onNotifyItemChange>},
        {NetProtocol::cNotifySlotAdd, &decodeThenApply<&C::onNotifySlotAdd>},
        {NetProtocol::cNotifyItemPanelFresh, &decodeThenApply<&C::onNotifyItemPanelFresh>},
        {NetProtocol::cNotifyInfoItemChange, &decodeThenApply<&C::onNotifyInfoItemChange>},
        // attributes, money, experience and level
        {NetProtocol::cNotifyAttributeChange, &decodeThenApply<&C::onNotifyAttributeChange>},
        {NetProtocol::cNotifyAttrChange, &decodeThenApply<&C::onNotifyAttrChange>},
        {NetProtocol::cNotifyTotalAttrParam, &decodeThenApply<&C::onNotifyTotalAttrParam>},
        {NetProtocol::cNotifyExpChange, &decodeThenApply<&C::onNotifyExpChange>},
        {NetProtocol::cNotifyLevelChange, &decodeThenApply<&C::onNotifyLevelChange>},
        {NetProtocol::cNotifyGameMoneyChange, &decodeThenApply<&C::onNotifyGameMoneyChange>},
        {NetProtocol::cNotifyHPMPChange, &decodeThenApply<&C::onNotifyHPMPChange>},
        {NetProtocol::cNotifyPowerChange, &decodeThenApply<&C::onNotifyPowerChange>},
        {NetProtocol::cNotifySpeed, &decodeThenApply<&C::onIgnoredTwoInts>},
        {NetProtocol::cNotifySetModel, &decodeThenApply<&C::onNotifySetModel>},
        {NetProtocol::cNotifyParamData, &decodeThenApply<&C::onNotifyParamData>},
        {NetProtocol::cNotifyParamDataLsit, &decodeThenApply<&C::onNotifyParamDataLsit>},
        {NetProtocol::cNotifyGameParam, &decodeThenApply<&C::onNotifyGameParam>},
        {NetProtocol::cNotifyAvatarChange, &decodeThenApply<&C::onNotifyAvatarChange>},
        {NetProtocol::cNotifyCharacterLoad, &decodeThenApply<&C::onNotifyCharacterLoad>},
        {NetProtocol::cNotifyProsperityChange, &decodeThenApply<&C::onIgnoredTwoInts>},
        {NetProtocol::cNotifyCapacityChange, &decodeThenApply<&C::onIgnoredTwoInts>},
        {NetProtocol::cNotifyOfflineExpInfo, &decodeThenApply<&C::onNotifyOfflineExpInfo>},
        {NetProtocol::cNotifyURL, &decodeThenApply<&C::onNotifyURL>},
        // skills and shortcuts
        {NetProtocol::cNotifySkillDesp, &decodeThenApply<&C::onNotifySkillDesp>},
        {NetProtocol::cNotifySkillChange, &decodeThenApply<&C::onNotifySkillChange>},
        {NetProtocol::cResUseSkill, &decodeThenApply<&C::onResUseSkill>},
        {NetProtocol::cNotifyLoadShortcut, &decodeThenApply<&C::onNotifyLoadShortcut>},
        // combat, buffs and relive
        {NetProtocol::cNotifyInjury, &decodeThenApply<&C::onNotifyInjury>},
        {NetProtocol::cNotifyDie, &decodeThenApply<&C::onNotifyDie>},
        {NetProtocol::cNotifyStatusDef, &decodeThenApply<&C::onNotifyStatusDef>},
        {NetProtocol::cNotifyBuffChange, &decodeThenApply<&C::onNotifyBuffChange>},
        {NetProtocol::cNotifyListBuff, &decodeThenApply<&C::onNotifyListBuff>},
        {NetProtocol::cResChangeAttackMode, &decodeThenApply<&C::onResChangeAttackMode>},
        {NetProtocol::cResRelive, &decodeThenApply<&C::onResRelive>},
        {NetProtocol::cNotifyFreeReliveLevel, &decodeThenApply<&C::onNotifyFreeReliveLevel>},
        {NetProtocol::cNotifyCountDown, &decodeThenApply<&C::onNotifyCountDown>},
        {NetProtocol::cNotifyMonExpHiterChange, &decodeThenApply<&C::onNotifyMonExpHiterChange>},
        {NetProtocol::cNotifySlaveState, &decodeThenApply<&C::onNotifySlaveState>},
        {NetProtocol::cNotifyListChargeDart, &decodeThenApply<&C::onNotifyListChargeDart>},
    };
    // emplace doesn't overwrite, so if an id appeared in two rows the first one would stay in
    // force.
    for (const auto& [id, fn] : rows)
        m_netFunc.emplace(id, fn);
}

std::vector<uint16_t> NetClientObject::handledIds() const {
    std::vector<uint16_t> ids;
    ids.reserve(m_netFunc.size());
    for (const auto& [id, fn] : m_netFunc)
        ids.push_back(id);
    return ids;
}

// ---------------------------------------------------------------- dispatch

void NetClientObject::logDropped(uint16_t id) {
    // A server that repeats a broken message must not flood the log.
    int64_t now = host::Clock::millis();
    // The first drop of an id inserts the current time and is logged at once. Silent drops don't
    // move the stored time: with drops at 0, 400 and 1100 ms, the first and third are logged. Each
    // id has its own limit.
    auto [it, fresh] = m_lastDropLog.try_emplace(id, now);
    if (!fresh && now - it->second < 1000)
        return;
    it->second = now;
    host::log("net: dropped malformed " + std::string(NetProtocol::log(id)));
}

// Entry point for one message. It reads the id from the front and leaves the buffer at the body,
// which is where the handler's decode() continues.
void NetClientObject::ParseMsg(core::ByteArray& ba) {
    uint16_t id = ba.readUShort();
    // Must be tested before the id is used, because a failed read doesn't give a meaningful one.
    if (ba.isBad()) {
        host::log("net: dropped a message without an id");
        return;
    }
    // An id that the protocol has no name for is ignored without a log line.
    if (NetProtocol::log(id).empty())
        return;
    // The reply to Ping() is dealt with here and has no row in buildNetFunc. It restarts the
    // interval that Ping() measures and clears the count of late pings.
    if (id == NetProtocol::cResPing) {
        ping_time = wallSeconds();
        ping_delay_times = 0;
    }
    auto it = m_netFunc.find(id);
    if (it == m_netFunc.end())
        return;
    Handler h = it->second;
    // Starts as true so that only an explicit false from decodeThenApply is logged as malformed.
    // If the handler ends without returning a value, this stays true and no such line is written.
    bool applied = true;
    host::guarded(NetProtocol::log(id), [&] { applied = h(*this, ba); });
    if (!applied)
        logDropped(id);
}

void on_message(int /*type*/, core::ByteArray& ba) {
    NetClient.ParseMsg(ba);
}

void on_socket_error(int code) {
    host::log("on_socket_error " + std::to_string(code));
    // Cleared before the event goes out, so listeners that check the connection already see it as
    // down.
    NetClient._connected = false;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SOCKET_ERROR, {{"code", code}}));
}

// ---------------------------------------------------------------- sending

void NetClientObject::setSocketManager(core::SocketManager* s) {
    m_socket = s;
}

// Sending, connecting and callback set-up all go through this accessor, so a manager given to
// setSocketManager replaces the shared one for all of them; passing null returns to the shared
// one.
core::SocketManager& NetClientObject::socket() {
    return m_socket ? *m_socket : core::SocketManager::getInstance();
}

// Received data goes to the native client first, not straight to ParseMsg, since that client
// consumes some messages itself.
void NetClientObject::attachSocketCallbacks() {
    socket().setMessageCallback([](core::ByteArray& ba) { core::NativeNetClient::getInstance().onSocketMessage(ba); });
    socket().setErrorCallback([](int code) { on_socket_error(code); });
}

// Lets game code reach the client through plain function hooks. They capture this, so the client
// must outlive them.
void NetClientObject::installGameHooks() {
    game::hooks.netInit = [this] { init(); };
    game::hooks.netDisconnect = [this](bool reinit) { disconnect(reinit); };
    game::hooks.netConnect = [this](const std::string& h, int port, int type) {
        // Type 0 becomes an empty optional, and onConnectResult then sends no authentication of
        // its own.
        connect(h, port, type ? std::optional<int>(type) : std::nullopt);
    };
    game::hooks.setKuaFuHome = [this] {
        netHost::leaveKuaFuTable();
        clearKuaFu();
    };
    // Gives the cross-server address only while the state flag is set, a transfer record is held
    // and its port text is valid.
    game::hooks.kuaFuAddress = [this]() -> std::optional<std::pair<std::string, int>> {
        if (!kuaFuState || !kuaFuInfo)
            return std::nullopt;
        const std::string& text = kuaFuInfo->kuafuport;
        int port = 0;
        // The whole text has to be a number in the port range: "7000" passes, "7000x" stops before
        // the end, an empty text is a parse error, and "70000" parses but exceeds 65535.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
        if (ec != std::errc() || end != text.data() + text.size() || port <= 0 || port > 65535)
            return std::nullopt;
        return std::make_pair(kuaFuInfo->kuafuip, port);
    };
}

// Returns the socket's own send buffer with the id written, not a new object. Finish one message
// with sendMsg before starting another, or both would use the same buffer.
core::ByteArray& NetClientObject::BuildBA(uint16_t id) {
    core::ByteArray& ba = socket().getSendByteArray();
    ba.writeUShort(id);
    return ba;
}

// The argument isn't read; sendPacket() sends what is in the socket's buffer. Only an array
// obtained from BuildBA therefore reaches the server.
void NetClientObject::sendMsg(core::ByteArray& /*ba*/) {
    socket().sendPacket();
}

// ---------------------------------------------------------------- keep-alive

void NetClientObject::Ping() {
    int64_t now = wallSeconds();
    // Zero means nothing has been timed yet, so the first ping measures a gap of 0 and doesn't
    // count as late.
    if (ping_time == 0)
        ping_time = now;
    core::ByteArray& ba = BuildBA(NetProtocol::cReqPing);
    ba.writeDouble(double(now));
    sendMsg(ba);
    // The gap runs from the last ping or the last reply, whichever came later. With calls at 10,
    // 13, 16 and 19 seconds and no reply, the gaps are 0, 3, 3 and 3, so the count reaches three
    // at 19. A gap of exactly 2 isn't late and clears the count.
    if (now - ping_time > 2)
        ++ping_delay_times;
    else
        ping_delay_times = 0;
    if (ping_delay_times >= 3) {
        host::log("net: three late pings, connection lost");
        if (links.sceneGameSocketError)
            links.sceneGameSocketError();
        // After a report, three more late pings in a row are needed before the next one.
        ping_delay_times = 0;
    }
    ping_time = now;
}

// ---------------------------------------------------------------- connection

void NetClientObject::connect(const std::string& hostName, int port, std::optional<int> connectType) {
    // A running timer means a connect began within the last second, so a repeated call is ignored.
    // disconnect() and reload() stop the timer and lift this block.
    if (m_socketdelay != 0)
        return;
    // Has to come before the button is disabled, because disconnect() enables it again. It also
    // closes the previous socket and makes its pending answer stale.
    disconnect();
    netHost::setDisEnterButton(true);
    // The timer clears its own id when it fires; otherwise the test at the top would refuse later
    // connects.
    m_socketdelay = netHost::startTimer(1.0, [this] {
        m_socketdelay = 0;
        netHost::setDisEnterButton(false);
    });
    // The callback captures this number by value, and onConnectResult compares it with the current
    // one. If attempt 4 answers after a newer connect has begun, the numbers differ and the answer
    // is dropped.
    uint64_t attempt = ++m_connectAttempt;
    socket().startSocketAsync(hostName, port,
                              [this, attempt, connectType](bool ok) { onConnectResult(attempt, connectType, ok); });
}

void NetClientObject::onConnectResult(uint64_t attempt, std::optional<int> connectType, bool ok) {
    // The answer of an attempt that a later connect or disconnect replaced says nothing now.
    if (attempt != m_connectAttempt)
        return;
    _connected = ok;
    if (!ok) {
        netHost::setDisEnterButton(false);
        // Our addition: whoever asked for the connection can tell the player.
        notify(Notify::EVENT_CONNECT_FAIL);
        return;
    }
    // Listeners of EVENT_CONNECT_ON run before any authentication is sent below. An attempt
    // without a connect type matches none of the branches, so authentication is then left to the
    // caller.
    netHost::markConnected();
    notify(Notify::EVENT_CONNECT_ON);
    netHost::conneted();
    // The cross-server expects the ticket and seed its transfer record carries; the platform's
    // cross ticket is the fallback when no record is held.
    if (connectType == CONNECT_TYPES::KUAFU && kuaFuInfo)
        Authenticate(101, kuaFuInfo->ticket, kuaFuInfo->ticketseed);
    else if (connectType == CONNECT_TYPES::KUAFU)
        Authenticate(101, netHost::kuaFuTicket(), 0);
    else if (connectType == CONNECT_TYPES::BACK)
        Authenticate(101, netHost::kuaFuLocalTicket(), 0);
}

// Both members go together: the kuaFuAddress hook needs the flag and the record, while
// onConnectResult looks only at the record and without it uses the platform's ticket.
void NetClientObject::clearKuaFu() {
    kuaFuInfo.reset();
    kuaFuState = false;
}

// Can be called with no connection open. With reinit set, the native client isn't initialised
// again; otherwise initClient runs after the socket has stopped.
void NetClientObject::disconnect(bool reinit) {
    if (m_socketdelay != 0) {
        netHost::stopTimer(m_socketdelay);
        m_socketdelay = 0;
    }
    // Raised before the socket stops, so an answer delivered while it is closing is already stale.
    ++m_connectAttempt;
    netHost::setDisEnterButton(false);
    socket().stopSocket();
    if (!reinit && links.initClient)
        links.initClient();
    _connected = false;
}

// Ping() and ParseMsg both take their time from here, so the values stored in ping_time stay
// comparable.
int64_t NetClientObject::wallSeconds() const {
    return netHost::wallSeconds();
}
