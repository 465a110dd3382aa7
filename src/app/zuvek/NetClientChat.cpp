// Chat: the requests with their checks, the echoes of own messages, other players' messages, the
// history, the recent private partners and the voice-message form inside a chat text.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/util/Capped.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetClientHost.h"
#include "app/zuvek/NetRecordsSocial.h"
#include "core/ByteArray.h"
#include "host/KeyValueStore.h"
#include "host/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Limits of a chat text in bytes (a Chinese character counts three): what a player may send is
// what the client keeps of another's.
constexpr size_t kChatBytes = Const::CAP::chatTextBytes;
constexpr size_t kHornBytes = Const::CAP::hornTextBytes;
constexpr int64_t kWorldChatInterval = 10;
// Horn lines kept for the marquee; the oldest go first.
constexpr size_t kMaxHornLines = 200;

const std::string kHornLabel = "【喇叭】";

// A name that keys a relation record is never cut: the blacklist must still match it.
static_assert(Const::CAP::chatNameBytes >= socialcap::kMaxNameBytes);

// What a history entry holds: its texts and the record itself (the tag is a text or a number).
size_t chatEntryBytes(const netChat& c) {
    const size_t flag = c.flag.is_string() ? c.flag.get_ref<const std::string&>().size() : 0;
    return sizeof(netChat) + c.m_strName.size() + c.m_MyName.size() + c.m_guild.size() + c.m_strMsg.size() +
           c.httpPath.size() + c.localPath.size() + c.m_strType.size() + flag;
}

// The largest entry the clips let in: three names (sender, own name, guild), a notice line or
// an own horn line, voice parts and tag taken from one chat text, and the label.
constexpr size_t kFullChatEntry = sizeof(netChat) + 3 * Const::CAP::chatNameBytes +
                                  std::max(Const::CAP::chatNoticeBytes, Const::CAP::chatNameBytes + 1 + kChatBytes) +
                                  kChatBytes + 64;
static_assert(Const::CAP::chatHistoryEntries * kFullChatEntry <= Const::CAP::chatHistoryBytes,
              "the history's byte budget holds its entries at full length");

// Channel labels of the echo and message handlers, by channel.
const std::string& labelOf(int channel) {
    static const std::string labels[] = {
        std::string(Const::str_chat_near),
        std::string(Const::str_chat_near),
        std::string("【私聊】"),
        std::string("【世界】"),
        kHornLabel,
        std::string("【帮会】"),
        std::string("【队伍】"),
    };
    return labels[channel];
}

} // namespace

void to_json(nlohmann::json& j, const netChat& c) {
    j = {{"m_strName", c.m_strName}, {"m_lv", c.m_lv},          {"m_gender", c.m_gender}, {"m_job", c.m_job},
         {"m_vip", c.m_vip},         {"m_guild", c.m_guild},    {"m_strMsg", c.m_strMsg}, {"duration", c.duration},
         {"flag", c.flag},           {"m_strType", c.m_strType}};
    if (c.m_uSrcId)
        j["m_uSrcId"] = *c.m_uSrcId;
    if (!c.m_MyName.empty())
        j["m_MyName"] = c.m_MyName;
    if (!c.httpPath.empty())
        j["httpPath"] = c.httpPath;
    if (!c.localPath.empty())
        j["localPath"] = c.localPath;
}

// ---------------------------------------------------------------- decoders

std::string NetClientObject::chatText(std::string_view text, size_t maxBytes) {
    return host::utf8::stripControls(host::utf8::clipped(text, maxBytes));
}

netmsg::ResPrivateChat netmsg::ResPrivateChat::decode(core::ByteArray& ba) {
    ResPrivateChat m;
    m.partner = NetClientObject::chatText(ba.readStringView(), Const::CAP::chatNameBytes);
    m.text = NetClientObject::chatText(ba.readStringView(), kChatBytes);
    return m;
}

netmsg::NotifyChat netmsg::NotifyChat::decode(core::ByteArray& ba) {
    NotifyChat m;
    m.srcId = ba.readInt();
    m.name = NetClientObject::chatText(ba.readStringView(), Const::CAP::chatNameBytes);
    std::tie(m.level, m.gender, m.job, m.vip) = ba.readFields<int32_t, int32_t, int32_t, int32_t>();
    m.guild = NetClientObject::chatText(ba.readStringView(), Const::CAP::chatNameBytes);
    m.text = NetClientObject::chatText(ba.readStringView(), kChatBytes);
    return m;
}

netmsg::NotifyMonsterChat netmsg::NotifyMonsterChat::decode(core::ByteArray& ba) {
    NotifyMonsterChat m;
    m.ghostId = ba.readInt();
    m.text = NetClientObject::chatText(ba.readStringView(), kChatBytes);
    return m;
}

// ---------------------------------------------------------------- requests

bool NetClientObject::chatAllowed(const std::string& msg, size_t limit) {
    if (msg.size() > limit) {
        alertLocalMsg(std::string(Const::str_msg_too_long), "alert");
        return false;
    }
    if (netHost::checkInvalidChar(msg, true)) {
        alertLocalMsg("请不要发送非法字符", "alert");
        return false;
    }
    return true;
}

void NetClientObject::sendChat(uint16_t id, const std::string& msg) {
    core::ByteArray& ba = BuildBA(id);
    ba.writeString(msg);
    sendMsg(ba);
}

void NetClientObject::NormalChat(const std::string& msg) {
    if (!chatAllowed(msg, kChatBytes))
        return;
    lastChatChannel = std::string(Const::str_chat_near);
    sendChat(NetProtocol::cReqNormalChat, msg);
}

void NetClientObject::MapChat(const std::string& msg) {
    if (!chatAllowed(msg, kChatBytes))
        return;
    sendChat(NetProtocol::cReqMapChat, msg);
}

void NetClientObject::PrivateChat(const std::string& target, const std::string& msg) {
    if (!chatAllowed(msg, kChatBytes))
        return;
    lastChatChannel = std::string(Const::str_chat_private);
    core::ByteArray& ba = BuildBA(NetProtocol::cReqPrivateChat);
    ba.writeString(target);
    ba.writeString(msg);
    sendMsg(ba);
}

void NetClientObject::WorldChat(const std::string& msg) {
    if (!chatAllowed(msg, kChatBytes))
        return;
    lastChatChannel = std::string(Const::str_chat_world);
    int64_t now = wallSeconds();
    // A clock that went back counts as no time passed.
    int64_t passed = std::max<int64_t>(now - WorldChatTime, 0);
    if (WorldChatTime != 0 && passed < kWorldChatInterval) {
        alertLocalMsg(util::formatText("距下次世界频道发言%d秒", {int64_t(kWorldChatInterval - passed)}), "alert");
        return;
    }
    WorldChatTime = now;
    sendChat(NetProtocol::cReqWorldChat, msg);
}

void NetClientObject::HornChat(const std::string& msg) {
    if (!chatAllowed(msg, kHornBytes))
        return;
    lastChatChannel = std::string(Const::str_chat_shout);
    sendChat(NetProtocol::cReqHornChat, msg);
}

void NetClientObject::GuildChat(const std::string& msg) {
    if (!chatAllowed(msg, kChatBytes))
        return;
    lastChatChannel = std::string(Const::str_chat_guild);
    sendChat(NetProtocol::cReqGuildChat, msg);
}

void NetClientObject::GroupChat(const std::string& msg) {
    if (!chatAllowed(msg, kChatBytes))
        return;
    lastChatChannel = std::string(Const::str_chat_group);
    sendChat(NetProtocol::cReqGroupChat, msg);
}

void NetClientObject::sendChatToLastChannel(const std::string& msg) {
    const std::string last = lastChatChannel.value_or("");
    if (last == Const::str_chat_group)
        GroupChat(msg);
    else if (last == Const::str_chat_guild)
        GuildChat(msg);
    else if (last == Const::str_chat_private) {
        // Without a partner the text has nowhere to go on this channel.
        if (m_strPrivateChatTarget)
            PrivateChat(*m_strPrivateChatTarget, msg);
    } else if (last == Const::str_chat_near)
        MapChat(msg);
    else
        WorldChat(msg);
}

// ---------------------------------------------------------------- history and partners

VoiceParts NetClientObject::SeparateVipAndMsg(const std::string& strMsg) {
    VoiceParts out;
    if (strMsg.find("<voice>") == std::string::npos) {
        out.text = strMsg;
        return out;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t bar = strMsg.find('|', start);
        parts.push_back(strMsg.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    auto part = [&](size_t k) { return k <= parts.size() ? parts[k - 1] : std::string(); };
    out.text = "语音消息";
    // Only a web address is kept: a clip is never fetched from a local file or another scheme.
    out.httpPath = util::FromBase64(part(2)).value_or("");
    if (!out.httpPath.starts_with("http://") && !out.httpPath.starts_with("https://"))
        out.httpPath.clear();
    out.flag = part(3);
    out.localPath = util::FromBase64(part(4)).value_or("");
    std::string d = part(5);
    double duration = 0;
    auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), duration);
    out.duration = ec == std::errc() && end == d.data() + d.size() && std::isfinite(duration) ? duration : 0;
    return out;
}

netChat NetClientObject::chatOf(const std::string& text, const std::string& label) {
    VoiceParts v = SeparateVipAndMsg(text);
    netChat c;
    c.m_strMsg = std::move(v.text);
    c.httpPath = std::move(v.httpPath);
    c.localPath = std::move(v.localPath);
    c.duration = v.duration;
    c.flag = std::move(v.flag);
    c.m_strType = label;
    return c;
}

bool NetClientObject::channelRefused(const std::string& label) {
    host::KeyValueStore& store = m_store ? *m_store : host::KeyValueStore::getInstance();
    return store.get("isReceiveMsg_channel" + label).value_or("0") == "1";
}

void NetClientObject::addToMsgHistory(netChat chat) {
    if (getRelation(chat.m_strName) == 102)
        return;
    if (channelRefused(chat.m_strType))
        return;
    if (chatEntryBytes(chat) > Const::CAP::chatHistoryBytes) {
        // Larger than the whole history may hold: neither kept nor shown.
        m_capLog.dropped("chat history", 1, util::Dropped::Newest);
        return;
    }
    mChatHistroy.push_back(std::move(chat));
    // The oldest line goes for the newest as a matter of course; the byte budget binds only on
    // entries past the clips, and says so in the log.
    if (mChatHistroy.size() > Const::CAP::chatHistoryEntries)
        mChatHistroy.pop_front();
    util::trimToCap(mChatHistroy, {Const::CAP::chatHistoryEntries, Const::CAP::chatHistoryBytes}, util::Oldest::Front,
                    chatEntryBytes, m_capLog, "chat history");
    // The newest stays: it alone fits the budget.
    notify(Notify::EVENT_CHAT_MSG, {{"msg", mChatHistroy.back()}});
}

void NetClientObject::addHornLine(std::string line) {
    mHornChat.push_back(std::move(line));
    if (mHornChat.size() > kMaxHornLines)
        mHornChat.erase(mHornChat.begin());
    notify(Notify::EVENT_HORN_CHAT);
}

void NetClientObject::privateChatTo(const std::string& name) {
    if (name == netHost::chrName())
        return;
    m_strPrivateChatTarget = name;
    if (links.setPrivatePlayerName)
        links.setPrivatePlayerName(name);
    notify(Notify::EVENT_OPEN_PANEL, {{"str", "panel_chatnew"}, {"tab", 6}});
}

void NetClientObject::addChatRecentPlayer(const std::string& name) {
    m_strPrivateChatTarget = name;
    if (links.setPrivatePlayerName)
        links.setPrivatePlayerName(name);
    if (!chatRecent.empty() && chatRecent.front().name == name)
        return;
    if (std::optional<FriendInfo> rec = getPlayerInfo(name)) {
        auto it =
            std::find_if(chatRecent.begin(), chatRecent.end(), [&](const FriendInfo& f) { return f.name == name; });
        if (it != chatRecent.end()) {
            // The former first takes the name's place; the name goes first.
            *it = chatRecent.front();
            chatRecent.front() = std::move(*rec);
        } else {
            chatRecent.insert(chatRecent.begin(), std::move(*rec));
        }
    }
    notify(Notify::EVENT_CHAT_RECENT, {{"str", "private"}});
}

// ---------------------------------------------------------------- apply

template <int Channel> void NetClientObject::onResChat(netmsg::Text&& m) {
    // The echo's decoder is the shared one for a lone text: the clip is made here.
    const std::string text = chatText(m.text, Channel == kHornChannel ? kHornBytes : kChatBytes);
    const std::string me = chatText(netHost::chrName(), Const::CAP::chatNameBytes);
    netChat c = chatOf(text, labelOf(Channel));
    c.m_strName = me;
    if (Channel == kHornChannel)
        c.m_strMsg = me + ":" + c.m_strMsg;
    addToMsgHistory(c);
    // The horn strip shows the speaker as the history does.
    if (Channel == kHornChannel)
        addHornLine(kHornLabel + c.m_strMsg);
}
template void NetClientObject::onResChat<NetClientObject::kNearChannel>(netmsg::Text&&);
template void NetClientObject::onResChat<NetClientObject::kMapChannel>(netmsg::Text&&);
template void NetClientObject::onResChat<NetClientObject::kWorldChannel>(netmsg::Text&&);
template void NetClientObject::onResChat<NetClientObject::kHornChannel>(netmsg::Text&&);
template void NetClientObject::onResChat<NetClientObject::kGuildChannel>(netmsg::Text&&);
template void NetClientObject::onResChat<NetClientObject::kGroupChannel>(netmsg::Text&&);

void NetClientObject::onResPrivateChat(netmsg::ResPrivateChat&& m) {
    // A line without a partner would show as the server's own, its mark-up live.
    if (m.partner.empty())
        return;
    netChat c = chatOf(m.text, labelOf(kPrivateChannel));
    c.m_strName = m.partner;
    c.m_MyName = chatText(netHost::chrName(), Const::CAP::chatNameBytes);
    addToMsgHistory(c);
    addChatRecentPlayer(m.partner);
    auto it = mFriends.find(m.partner);
    if (getRelation(m.partner) == 0 && it != mFriends.end() && it->second.online_state == 0) {
        it->second.online_state = 1;
        notify(Notify::EVENT_CHAT_RECENT, {{"str", "private"}});
    }
}

template <int Channel> void NetClientObject::onNotifyChat(netmsg::NotifyChat&& m) {
    // A sender without a name (or with only control characters in it) cannot be blacklisted,
    // and the line would show as the server's own, its mark-up live.
    if (m.name.empty() || getRelation(m.name) == 102)
        return;
    if (Channel == kHornChannel && m.text.size() > kHornBytes)
        m.text = host::utf8::clip(m.text, kHornBytes);
    netChat c = chatOf(m.text, labelOf(Channel));
    c.m_uSrcId = m.srcId;
    c.m_strName = m.name;
    c.m_lv = m.level;
    c.m_gender = m.gender;
    c.m_job = m.job;
    c.m_vip = m.vip;
    c.m_guild = m.guild;
    if (Channel == kPrivateChannel) {
        if (getRelation(m.name) == 0 && (mFriends.count(m.name) || mFriends.size() < socialcap::kMaxFriends)) {
            FriendInfo& f = mFriends[m.name];
            f.name = m.name;
            f.level = m.level;
            f.job = m.job;
            f.title = 0;
            f.guild = m.guild;
            f.gender = m.gender;
            if (f.online_state != 1) {
                f.online_state = 1;
                notify(Notify::EVENT_CHAT_RECENT, {{"str", "private"}});
            }
        }
        addToMsgHistory(c);
        tipsMsg["tip_private"] = {nlohmann::json(c)};
        notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_private"}});
        addChatRecentPlayer(m.name);
        return;
    }
    addToMsgHistory(c);
    if (Channel == kHornChannel)
        addHornLine(kHornLabel + "[" + m.name + "]" + m.text);
}
template void NetClientObject::onNotifyChat<NetClientObject::kNearChannel>(netmsg::NotifyChat&&);
template void NetClientObject::onNotifyChat<NetClientObject::kMapChannel>(netmsg::NotifyChat&&);
template void NetClientObject::onNotifyChat<NetClientObject::kPrivateChannel>(netmsg::NotifyChat&&);
template void NetClientObject::onNotifyChat<NetClientObject::kWorldChannel>(netmsg::NotifyChat&&);
template void NetClientObject::onNotifyChat<NetClientObject::kHornChannel>(netmsg::NotifyChat&&);
template void NetClientObject::onNotifyChat<NetClientObject::kGuildChannel>(netmsg::NotifyChat&&);
template void NetClientObject::onNotifyChat<NetClientObject::kGroupChannel>(netmsg::NotifyChat&&);

void NetClientObject::onNotifyMonsterChat(netmsg::NotifyMonsterChat&& m) {
    if (links.addTypewritter)
        links.addTypewritter(m.ghostId, m.text);
}
