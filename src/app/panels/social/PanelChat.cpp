#include "app/panels/social/PanelChat.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/social/PanelChatNew.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/NativeNetClient.h"
#include "core/NetGhost.h"
#include "host/ListView.h"
#include "host/Utf8.h"

namespace {

using nlohmann::json;

constexpr const char* kOldChatList = "list_chat";

// Fields of a record that name a player the menu can act on: a sender with a job and a source id.
bool isChatPlayer(const json& message) {
    const auto job = ScriptPanel::integer(message, "m_job");
    const auto source = ScriptPanel::integer(message, "m_uSrcId");
    return job && *job != 0 && source && *source > 0;
}

ChatRows::Options oldChatRowOptions(const host::WidgetPtr& list) {
    ChatRows::Options o;
    o.width = list ? list->getContentSize().width : o.width;
    o.owner = PanelChat::kKey;
    o.onSender = [](const json& message) { PanelChat::operate(message); };
    // A name link stands for the newest sender of that name in the history.
    o.onNameLink = [](const std::string& name, const json&) {
        if (name == game::chrName)
            return;
        if (auto player = ChatRows::playerOf(name))
            PanelChat::operate(*player);
    };
    return o;
}

} // namespace

json PanelChat::playerRecord(const json& message) {
    const auto source = ScriptPanel::integer(message, "m_uSrcId");
    std::string seedName;
    // The seed name is known only of a sender on the map.
    if (source && *source > 0)
        if (auto ghost = core::NativeNetClient::getInstance().getGhostByID(*source))
            seedName = ghost->attrText(Const::net_seedname);
    auto number = [&](const char* key) { return ScriptPanel::integer(message, key).value_or(0); };
    return json{{"seedName", seedName},
                {"name", host::utf8::stripControls(ScriptPanel::text(message, "m_strName"))},
                {"job", number("m_job")},
                {"gender", number("m_gender")},
                {"level", number("m_lv")},
                {"vip", number("m_vip")},
                {"guild", host::utf8::stripControls(ScriptPanel::text(message, "m_guild"))}};
}

void PanelChat::operate(const json& message) {
    const std::string name = host::utf8::stripControls(ScriptPanel::text(message, "m_strName"));
    if (name.empty() || name == game::chrName)
        return;
    // A line without a player behind it (an own echo, a notice) hands the menu the name only, so
    // the menu looks the player up instead of storing a record without a job.
    json data = isChatPlayer(message) ? playerRecord(message) : json(name);
    NetClient.dispatchEvent(
        NotifyEvent(Notify::EVENT_SHOW_TIPS, {{"str", "friendOperate"}, {"data", std::move(data)}}));
}

host::WidgetPtr PanelChat::initView(const NotifyEvent& record) {
    (void)record;
    m_root = UILayoutLoader::load(kLayout);
    return m_root;
}

void PanelChat::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    auto list = HudPart::find<host::ListView>(m_root, kOldChatList);
    if (!list)
        return;
    std::weak_ptr<host::ListView> weak = list;
    const ChatRows::Options options = oldChatRowOptions(list);
    for (const netChat& c : NetClient.mChatHistroy)
        ChatRows::append(*list, json(c), options);
    events().addEventListener(std::string(Notify::EVENT_CHAT_MSG), [weak, options](const NotifyEvent& e) {
        auto l = weak.lock();
        auto msg = e.fields.find("msg");
        if (l && !host::Node::isNull(l) && msg != e.fields.end() && msg->is_object())
            ChatRows::append(*l, *msg, options);
    });
}
