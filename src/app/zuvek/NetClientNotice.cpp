// The notice post: the eight notice queues, server notices and the blackboard.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Log.h"

using nlohmann::json;

namespace {

// The digit of a decimal number at a power of ten (units 1, tens 10, ...), sign ignored.
int digitAt(int64_t value, uint64_t place) {
    uint64_t u = value < 0 ? uint64_t(-(value + 1)) + 1 : uint64_t(value);
    return int((u / place) % 10);
}

// One gain-coloured segment as the JSON text of a right notice; server text may hold bytes that
// are no UTF-8, which must not throw the whole notice away.
std::string gainSegments(const std::string& text) {
    return json::array({json::array({text, NetClientObject::kGainColour})})
        .dump(-1, ' ', false, json::error_handler_t::replace);
}

// The object or list of a notice text; discarded for any other text. Notice texts nested too deep
// for the shared decoder count as plain text.
json parseJson(const std::string& text) {
    if (!util::jsonOpening(text))
        return json(json::value_t::discarded);
    return util::decode(text).value_or(json(json::value_t::discarded));
}

// "[name]rest" -> the channel name and the rest; nothing when the text does not start so.
std::optional<std::pair<std::string, std::string>> bracketedName(const std::string& text) {
    if (text.empty() || text[0] != '[')
        return std::nullopt;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']' && --depth == 0)
            return std::make_pair(text.substr(1, i - 1), text.substr(i + 1));
    }
    return std::nullopt;
}

} // namespace

std::string NetClientObject::capRecordText(std::string text) {
    if (text.size() <= Const::CAP::recordBytes)
        return text;
    // Cut at a character boundary: never in the middle of a UTF-8 sequence.
    size_t end = Const::CAP::recordBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    m_capLog.dropped("record text", 1, util::Dropped::Cut);
    return text;
}

std::deque<std::string>* NetClientObject::alertQueue(std::string_view kind) {
    if (kind == "alert")
        return &m_alertListAlert;
    if (kind == "mid")
        return &m_alertListMid;
    if (kind == "bottom")
        return &m_alertListBottom;
    if (kind == "post")
        return &m_alertListPost;
    if (kind == "right")
        return &m_alertListRight;
    if (kind == "map")
        return &m_alertListMap;
    if (kind == "centerMoney")
        return &m_alertListCenterMoney;
    if (kind == "centerInnerPower")
        return &m_alertListCenterInnerPower;
    return nullptr;
}

void NetClientObject::alertLocalMsg(const std::string& msg, const std::string& mtype, json param, bool firstInQueue) {
    std::string kind = mtype.empty() ? "alert" : mtype;
    std::deque<std::string>* queue = alertQueue(kind);
    if (!queue) {
        host::log("net: notice of unknown kind " + kind + " dropped");
        return;
    }
    std::string text = msg;
    json decoded = parseJson(msg);
    if (!decoded.is_discarded() && (decoded.is_object() || decoded.is_array())) {
        if (decoded.is_object()) {
            auto it = decoded.find("msg");
            if (it != decoded.end() && it->is_string())
                text = it->get<std::string>();
        }
        param = std::move(decoded);
    }
    if (text.size() + util::kJsonValueBytes > Const::CAP::alertBytes) {
        // Larger than its whole queue may hold: neither kept nor shown.
        m_capLog.dropped("notice queue " + kind, 1, util::Dropped::Newest);
        return;
    }
    queue->push_back(text);
    const bool stacked = kind == "alert" || kind == "mid" || kind == "right" || kind == "map";
    util::trimToCap(
        *queue, {stacked ? Const::CAP::alertStackEntries : Const::CAP::alertEntries, Const::CAP::alertBytes},
        util::Oldest::Front, [](const std::string& t) { return t.size() + util::kJsonValueBytes; }, m_capLog,
        "notice queue " + kind);
    if (!param.is_object() && !param.is_array())
        param = json::object();
    if (param.is_object())
        param["firstInQueue"] = firstInQueue;
    notify(Notify::EVENT_ADD_ALERT, {{"msg", std::move(text)}, {"type", kind}, {"param", std::move(param)}});
}

void NetClientObject::dispatchChangeAlertMsg(const std::string& str1, const std::string& str2, int64_t change) {
    if (change == 0)
        return;
    std::string amount = change > 0 ? std::to_string(change) : std::to_string(change).substr(1);
    std::string text = (change > 0 ? str1 : str2) + amount + " ";
    alertLocalMsg(gainSegments(text), "right");
}

netmsg::NotifyAlert netmsg::NotifyAlert::decode(core::ByteArray& ba) {
    NotifyAlert m;
    m.kinds = ba.readInt();
    m.flags = ba.readInt();
    m.text = ba.readString();
    return m;
}

netmsg::NotifyBlackBoard netmsg::NotifyBlackBoard::decode(core::ByteArray& ba) {
    NotifyBlackBoard m;
    m.flags = ba.readInt();
    m.title = ba.readString();
    m.text = ba.readString();
    return m;
}

netmsg::NotifyLableInfo netmsg::NotifyLableInfo::decode(core::ByteArray& ba) {
    ba.readInt();
    ba.readString();
    return {};
}

void NetClientObject::onNotifyAlert(netmsg::NotifyAlert&& m) {
    int32_t kinds = m.kinds;
    int32_t flags = m.flags;
    std::string text = std::move(m.text);
    if (mTradeInfo.mTradeResult == 1 && text == "交易取消")
        return;
    bool first = digitAt(flags, 1) == 1;
    if (flags == 2) {
        json v = parseJson(text);
        if (v.is_object()) {
            auto it = v.find("notice");
            if (it != v.end() && it->is_string())
                text = it->get<std::string>();
        }
    }
    const std::pair<uint64_t, const char*> kindsByDigit[] = {
        {1, "alert"}, {100, "mid"}, {1000, "bottom"}, {10000, "post"}};
    for (const auto& [place, kind] : kindsByDigit)
        if (digitAt(kinds, place) == 1)
            alertLocalMsg(text, kind, json(), first);
    if (digitAt(kinds, 100000) == 1) {
        json v = parseJson(text);
        bool isJson = !v.is_discarded() && (v.is_object() || v.is_array());
        alertLocalMsg(isJson ? text : gainSegments(text), "right", json(), first);
    }
    if (digitAt(kinds, 10) == 1) {
        static const std::pair<std::string_view, std::string_view> channels[] = {
            {"system", Const::str_chat_system}, {"world", Const::str_chat_world}, {"guild", Const::str_chat_guild},
            {"group", Const::str_chat_group},   {"near", Const::str_chat_near},   {"private", Const::str_chat_private},
        };
        std::string line = text;
        std::string label(Const::str_chat_system);
        // A bracketed name that is no channel is left in the text of a system line.
        if (auto b = bracketedName(text)) {
            for (const auto& [name, lbl] : channels)
                if (b->first == name) {
                    label = std::string(lbl);
                    line = b->second;
                }
        }
        netChat chat = chatOf(chatText(line, Const::CAP::chatNoticeBytes), label);
        chat.m_uSrcId = 0;
        addToMsgHistory(std::move(chat));
    }
}

void NetClientObject::onNotifyBlackBoard(netmsg::NotifyBlackBoard&& m) {
    mBlackBoardFlags = m.flags;
    mBlackBoardTitle = capRecordText(std::move(m.title));
    mBlackBoardMsg = capRecordText(std::move(m.text));
    notify(Notify::EVENT_LABEL_ZC);
}

void NetClientObject::onNotifyLableInfo(netmsg::NotifyLableInfo&&) {}
