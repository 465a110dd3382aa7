/*
 * Binds the guild-member menu, where a tap runs its action and then hides the tip. Equipment,
 * friend, chat and team actions go directly through NetClient, while the five guild management
 * actions are script requests that differ only in their action id. Opening a private chat first
 * records the other player through registerStranger.
 */
#include "app/tips/TipsGuildMember.h"

#include "app/Notify.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Text.h"

using namespace TipsModuleUtil;

namespace {
constexpr const char* kGuildPanelPath = "gui.PanelGuild.onPanelData";
} // namespace

void registerStranger(const nlohmann::json& record, const char* onlineField) {
    if (!record.is_object())
        return;
    // Without a usable name there is no key to file the record under. Any relation other than 0
    // also stops here, so the entry of a related player is not overwritten.
    auto name = text(record, "name");
    if (!name || NetClient.getRelation(*name) != 0)
        return;
    FriendInfo f;
    f.name = *name;
    f.gender = intField(record, "gender", 0);
    f.job = intField(record, "job", 0);
    // "lv" wins whenever it is present, even if it is not a number, in which case the level is 0;
    // "level" is read only when "lv" is absent.
    f.level = record.contains("lv") ? intField(record, "lv", 0) : intField(record, "level", 0);
    f.title = 0;
    f.guild = text(record, "guild").value_or("");
    f.online_state = intField(record, onlineField, 1);
    NetClient.mFriends[*name] = f;
}

void TipsGuildMember::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const std::string key = self.str;
    const std::string name = text(event.fields, "memberName").value_or("");
    nlohmann::json data = event.fields.value("data", nlohmann::json());
    setLabel(self, "lbl_player_name", name);
    auto bind = [&](const char* button, std::function<void()> action) {
        // Name, data and key are captured by value, since the taps come after initView has
        // returned and its locals are gone.
        onTap(child<host::Widget>(self, button), [key, action = std::move(action)] {
            action();
            hideTips(key);
        });
    };
    bind("btn_check_equip", [name] { NetClient.CheckPlayerEquip(name); });
    bind("btn_add_friend", [name] { NetClient.FriendChange(name, 100); });
    bind("btn_private_chat", [name, data] {
        registerStranger(data, "online");
        NetClient.addChatRecentPlayer(name);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "extend_Contact"}, {"tab", 1}}));
    });
    bind("btn_invite_team", [name] {
        if (NetClient.mCharacter.mGroupLeader != game::chrName)
            NetClient.alertLocalMsg("队长才能邀请组队", "alert");
        else
            NetClient.InviteGroup(name);
    });
    for (const auto& row : {std::pair{"btn_demise_admin", "demiseAdmin"}, std::pair{"btn_appoint_vice", "appointVice"},
                            std::pair{"btn_appoint_elder", "appointAdv"}, std::pair{"btn_dismiss_post", "dismissPost"},
                            std::pair{"btn_kick_out", "kickOut"}}) {
        const char* action = row.second;
        bind(row.first, [name, action] { sendScript(kGuildPanelPath, {{"actionid", action}, {"memberName", name}}); });
    }
}
