// Authentication, the character list, creation, deletion, game entry, session end and the
// cross-server transfer.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetClientHost.h"
#include "core/ByteArray.h"
#include "host/Log.h"

#include <string_view>

namespace {

// More characters than any account can hold: a bigger count is a broken message.
constexpr int32_t kMaxCharacters = 1000;
// The result text of the cross-server's "go home" notification that sends the player back.
constexpr std::string_view kKuaFuHomeAccepted = "100";

} // namespace

void NetClientObject::Authenticate(int32_t type, const std::string& ticket, int32_t seed) {
    // The fields are written in wire order. The platform id falls back to 0 and the system code to
    // an empty text when their links are not set, so the message keeps the same layout.
    core::ByteArray& ba = BuildBA(NetProtocol::cReqAuthenticate);
    ba.writeInt(type);
    ba.writeString(ticket);
    ba.writeInt(seed);
    ba.writeInt(links.getPlatformId ? links.getPlatformId() : 0);
    ba.writeString(links.getConfigString ? links.getConfigString("system_code") : std::string());
    ba.writeInt(netHost::zoneIdNumber());
    sendMsg(ba);
}

void NetClientObject::ListCharacter() {
    // Marks a list as awaited: onResListCharacter ignores the entries of a reply while this is
    // false.
    _reqChar = true;
    core::ByteArray& ba = BuildBA(NetProtocol::cReqListCharacter);
    ba.writeInt(0);
    sendMsg(ba);
}

void NetClientObject::DeleteCharacter(const std::string& name) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqDeleteCharacter);
    ba.writeString(name);
    sendMsg(ba);
}

void NetClientObject::EnterGame(const std::string& name, const std::string& seedName) {
    // The host is told before the request is built, so its state is already switched when the
    // answer comes.
    netHost::enteringGame();
    core::ByteArray& ba = BuildBA(NetProtocol::cReqEnterGame);
    ba.writeString(name);
    ba.writeString(seedName);
    sendMsg(ba);
}

void NetClientObject::CreateCharacter(const std::string& name, int32_t job, int32_t gender, int32_t svrid,
                                      const std::optional<std::string>& youke) {
    // The check covers the bare name as typed, before the zone prefix is added. A refused name
    // sends nothing and leaves the stored character name alone.
    if (netHost::checkInvalidChar(name) || netHost::containsBlockedWord(name)) {
        if (links.showAlert)
            links.showAlert("", "名称中包含非法字符", {"确定"}, nullptr);
        return;
    }
    // With zone text 12 and the name Abc, the server gets s12.Abc. The full name is also stored,
    // because onResCreateCharacter enters the game with it inside the cross-server.
    std::string fullName = "s" + netHost::zoneIdText() + "." + name;
    netHost::setCharName(fullName);
    core::ByteArray& ba = BuildBA(NetProtocol::cReqCreateCharacter);
    ba.writeString(fullName);
    ba.writeInt(job);
    ba.writeInt(gender);
    ba.writeInt(svrid);
    ba.writeString(youke.value_or(""));
    sendMsg(ba);
}

// ---------------------------------------------------------------- decoders

netmsg::ResListCharacter netmsg::ResListCharacter::decode(core::ByteArray& ba) {
    ResListCharacter m;
    m.error = ba.readInt();
    ba.readInt(); // not used
    int32_t count = ba.readCount(kMaxCharacters, NetChar::kMinWireBytes);
    // The clamp matters because a negative count turned into size_t would ask for an enormous
    // reservation. The loop also stops as soon as the buffer reports an error, so a broken message
    // can leave fewer entries than its count.
    m.entries.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        m.entries.push_back(NetChar::read(ba));
    return m;
}

netmsg::ResCreateCharacter netmsg::ResCreateCharacter::decode(core::ByteArray& ba) {
    ResCreateCharacter m;
    m.result = ba.readInt();
    m.seedname = ba.readString();
    return m;
}

netmsg::NotifyKuafuInfo netmsg::NotifyKuafuInfo::decode(core::ByteArray& ba) {
    return {KuaFuInfo::read(ba)};
}

netmsg::NotifyKuafuEnterMainServer netmsg::NotifyKuafuEnterMainServer::decode(core::ByteArray& ba) {
    NotifyKuafuEnterMainServer m;
    m.ticket = ba.readString();
    m.result = ba.readString();
    return m;
}

// ---------------------------------------------------------------- apply

void NetClientObject::onResAuthenticate(netmsg::Result&& m) {
    int32_t result = m.result;
    // With cross-server data held, a successful login goes straight on to entering the game with
    // the stored name and seed; the event is raised afterwards in either case.
    if (result == 100 && kuaFuInfo)
        EnterGame(netHost::chrName(), netHost::seedName());
    notify(Notify::EVENT_AUTHENTICATE, {{"result", result}});
}

void NetClientObject::onNotifyYouKeSessionID(netmsg::Text&& m) {
    // This uses the same event as onResAuthenticate, but the result is a text here and a number
    // there, so listeners have to tell the two apart.
    notify(Notify::EVENT_AUTHENTICATE, {{"result", m.text}});
}

void NetClientObject::onResListCharacter(netmsg::ResListCharacter&& m) {
    int32_t error = m.error;
    std::vector<NetChar>& entries = m.entries;

    // The full-server notice is shown even when no list was asked for; only the part after it
    // depends on _reqChar.
    if (error == -1) {
        notify(Notify::EVENT_SERVER_BUZY);
        if (links.showAlert)
            links.showAlert("提示", "服务器已满，请选择新开的服务器", {"确定"}, nullptr);
    }
    if (!_reqChar)
        return;
    int64_t current = netHost::currentServerNumber();
    // The list is narrowed only if it has a character of the current server. With current server 5
    // and characters on 5, 7 and 0, those on 5 and 0 stay; with 7 and 0 alone, both stay, so the
    // player still sees them.
    bool ofCurrent = current > 0 && std::any_of(entries.begin(), entries.end(),
                                                [&](const NetChar& c) { return c.mSvrid > 0 && c.mSvrid == current; });
    if (ofCurrent)
        std::erase_if(entries, [&](const NetChar& c) { return c.mSvrid != current && c.mSvrid != 0; });
    _netChars = std::move(entries);
    // After error -1 the request stays open, so a later reply is still taken, and no list event is
    // raised for this one.
    if (error != -1) {
        _reqChar = false;
        notify(Notify::EVENT_LOADCHAR_LIST);
    }
}

void NetClientObject::onResDeleteCharacter(netmsg::Result&& m) {
    // The held list is not edited here: a successful deletion asks the server for a fresh one, and
    // any other result changes nothing.
    if (m.result == 100)
        ListCharacter();
}

namespace {

std::string creationText(int32_t result) {
    switch (result) {
    case 100:
        return "角色创建成功";
    case 101:
        return "角色创建失败,系统错误";
    case 102:
        return "角色创建失败,不能创建更多的人物了";
    case 103:
        return "角色创建失败,名称重复";
    case 104:
        return "角色创建失败, 名称中包含非法字符";
    case 105:
        return "开服三天";
    default:
        // No text is given for other codes; the creation scene only logs it.
        return "角色创建失败";
    }
}

} // namespace

void NetClientObject::onResCreateCharacter(netmsg::ResCreateCharacter&& m) {
    int32_t result = m.result;
    const std::string& seedname = m.seedname;
    // Inside the cross-server a created character enters the game at once with the seed name from
    // this reply, and the creation event is not raised.
    if (netHost::insideKuaFu()) {
        if (result == 100) {
            netHost::setKuaFuServerStatus(1);
            EnterGame(netHost::chrName(), seedname);
        }
        return;
    }
    if (result == 100)
        netHost::setNewRole();
    notify(Notify::EVENT_CREATECHARACTOR, {{"result", result}, {"msg", creationText(result)}, {"seedname", seedname}});
}

void NetClientObject::onResEnterGame(netmsg::Result&& m) {
    int32_t result = m.result;
    // Both 100 and 103 reset the story index; the event carries the raw result for each outcome.
    if (result == 100 || result == 103)
        netHost::clearStoryIndex();
    notify(Notify::EVENT_RES_ENTER_GAME, {{"result", result}});
}

void NetClientObject::onResServerClose(netmsg::Empty&&) {
    disconnect(true);
    if (links.showAlert) {
        // The callback keeps a pointer to the links member, so this object must still exist when
        // the button is pressed. The platform link is looked up at that moment, not when the
        // dialog opens.
        NetClientLinks* l = &links;
        links.showAlert("提示", "有新版本，请重新加载", {"确定"}, [l](int) {
            if (l->callPlatformFunc)
                l->callPlatformFunc({{"func", "exit"}});
        });
    }
}

void NetClientObject::onNotifySessionClosed(netmsg::Text&& m) {
    // The text is taken into a local and then copied into the callback, because the message is
    // gone by the time the delayed call runs.
    std::string text = std::move(m.text);
    if (!links.runOnScene)
        return;
    NetClientLinks* l = &links;
    links.runOnScene(3.0, [l, text] {
        if (l->showMsg)
            l->showMsg(text, 3);
        netHost::exitToRelogin();
    });
}

void NetClientObject::onNotifyKuafuInfo(netmsg::NotifyKuafuInfo&& m) {
    // The data and the flag are set before the scene is entered, so code run by that call finds
    // them ready.
    kuaFuInfo = std::move(m.info);
    kuaFuState = true;
    if (links.enterKuaFuScene)
        links.enterKuaFuScene();
}

void NetClientObject::onResKuafuAuth(netmsg::Result&& m) {
    // Enters with the character name from the cross-server data, whereas onResAuthenticate uses
    // the name held by the host.
    if (m.result == 100 && kuaFuInfo)
        EnterGame(kuaFuInfo->charname, netHost::seedName());
}

void NetClientObject::onNotifyKuafuEnterMainServer(netmsg::NotifyKuafuEnterMainServer&& m) {
    notify(Notify::EVENT_KUAFU_ENTER_MAIN_SERVER, {{"data", {{"ticket", m.ticket}, {"result", m.result}}}});
    // The way home: only an accepted return from inside the cross-server; the switch scene then
    // shows its return form and connects to the home server with the home ticket.
    if (m.result != kKuaFuHomeAccepted || !kuaFuState)
        return;
    // An empty ticket leaves the stored home ticket as it is.
    if (!m.ticket.empty())
        netHost::setKuaFuLocalTicket(m.ticket);
    // The cross-server state is cleared before the scene call, so that call finds the client
    // already out of it. The flag test above has to come earlier, as it reads this state.
    clearKuaFu();
    if (links.enterKuaFuScene)
        links.enterKuaFuScene();
}
