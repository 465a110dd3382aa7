#include "app/tips/TipsFriendOperate.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/tips/TipsGuildMember.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetClientHost.h"
#include "app/zuvek/game.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

using namespace TipsModuleUtil;

namespace {

struct Row {
    std::string_view key;
    std::vector<std::string_view> normal, review;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"0",
         {"btnSee", "btnSL", "btnZD", "btnJY", "btnJHY", "btnJCR", "btnHMD"},
         {"btnSee", "btnSL", "btnZD", "btnJY", "btnJHY"}},
        {"100",
         {"btnSee", "btnSL", "btnZD", "btnJY", "btnSHY", "btnJCR", "btnHMD", "btnJB"},
         {"btnSee", "btnSL", "btnZD", "btnJY", "btnSHY", "btnJB"}},
        {"101",
         {"btnSee", "btnSL", "btnZD", "btnJY", "btnJHY", "btnHMD", "btnSCR"},
         {"btnSee", "btnSL", "btnZD", "btnJY", "btnJHY"}},
        {"102",
         {"btnSee", "btnSL", "btnZD", "btnJY", "btnJHY", "btnJCR", "btnSHMD"},
         {"btnSee", "btnSL", "btnZD", "btnJY", "btnJHY", "btnSHMD"}},
        {"call",
         {"btnSee", "btnSL", "btnZD", "btnSHY", "btnJCR", "btnHMD", "btnCALL"},
         {"btnSee", "btnSL", "btnZD", "btnSHY", "btnCALL"}},
    };
    return table;
}

constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"btnSee", "观察"},     {"btnSL", "私聊"},       {"btnZD", "邀请组队"},  {"btnJY", "交易"},
    {"btnJHY", "加为好友"}, {"btnJCR", "加为仇人"},  {"btnHMD", "加黑名单"}, {"btnSHY", "删除好友"},
    {"btnSCR", "移除仇人"}, {"btnSHMD", "解除屏蔽"}, {"btnJB", "举报"},      {"btnCALL", "好友召唤"},
};

// Buttons that work while the character is on the cross server.
bool allowedCrossServer(std::string_view button) {
    return button == "btnSee" || button == "btnJB";
}

host::Button* firstButton(host::Node& cell) {
    host::Button* found = nullptr;
    cell.walk([&](host::Node& n) {
        found = dynamic_cast<host::Button*>(&n);
        return found == nullptr;
    });
    return found;
}

} // namespace

std::vector<std::string_view> TipsFriendOperate::btnArrs(const std::string& row, bool review) {
    for (const Row& r : rows())
        if (r.key == row)
            return review ? r.review : r.normal;
    return review ? rows()[0].review : rows()[0].normal;
}

std::string_view TipsFriendOperate::btnNames(std::string_view button) {
    for (auto [key, title] : kNames)
        if (key == button)
            return title;
    return {};
}

void TipsFriendOperate::close() {
    hideTips(m_key);
}

void TipsFriendOperate::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    m_key = self.str;
    m_btnType = text(event.fields, "btnType").value_or("");
    nlohmann::json record;
    auto data = event.fields.find("data");
    if (data != event.fields.end() && data->is_string()) {
        if (auto info = NetClient.getPlayerInfo(data->get<std::string>()))
            to_json(record, *info);
    } else if (data != event.fields.end() && data->is_object()) {
        record = *data;
        registerStranger(record, "online_state");
    }
    if (!record.is_object()) {
        close();
        NetClient.alertLocalMsg("玩家不在线,无法私聊", "alert");
        return;
    }
    m_name = text(record, "name").value_or("");
    if (!m_name.empty() && m_name == game::chrName) {
        close();
        return;
    }
    initOperateBtn(self, record);
}

void TipsFriendOperate::initOperateBtn(TipRecord& self, const nlohmann::json& record) {
    if (auto l = child<host::Text>(self, "labName"))
        l->setString(m_name);
    if (auto l = child<host::Text>(self, "labLevel")) {
        auto level = text(record, "level");
        l->setString(level ? *level : text(record, "lv").value_or(""));
    }
    const int relation = NetClient.getRelation(m_name);
    if (auto badge = child<host::ImageView>(self, "img_mo_bg")) {
        std::string_view frame = Const::friendRelation(relation);
        if (!frame.empty())
            badge->loadTexture(std::string(frame), host::TextureResType::Plist);
    }
    if (auto l = child<host::Text>(self, "labJob"))
        if (record.contains("job"))
            if (std::string_view job = Const::job_name(intField(record, "job", -1)); !job.empty())
                l->setString(std::string(job));
    if (auto l = child<host::Text>(self, "labGuild")) {
        std::string guild = text(record, "guild").value_or("");
        l->setString(guild.empty() ? "暂无帮会" : guild);
    }
    if (auto bg = child<host::Widget>(self, "imgTipsBg"))
        bg->setTouchEnabled(true);

    const std::string row = !m_btnType.empty() ? m_btnType : std::to_string(relation);
    auto buttons = btnArrs(row, netHost::platformBanshu());
    auto list = child<UITableView>(self, "listBtn");
    if (!list)
        return;
    list->setAnimateEnabled(true);
    list->setSliderVisible(false);
    list->setBounceEnabled(false);
    list->setTouchEnabled(false);
    list->reloadData(
        static_cast<double>(buttons.size()),
        [this, buttons](host::Widget& cell) {
            int64_t i = UITableView::entryIndexOf(cell);
            host::Button* button = firstButton(cell);
            if (!button || i < 1 || i > static_cast<int64_t>(buttons.size()))
                return;
            std::string key(buttons[static_cast<size_t>(i - 1)]);
            button->setTitleText(std::string(btnNames(key)));
            button->setName(key);
            button->setPressedActionEnabled(true);
            button->setTouchEnabled(true);
            auto self = std::static_pointer_cast<host::Widget>(button->shared_from_this());
            UILayoutLoader::attachEffect(self, "outline(0e0600,1)");
            UIRedPoint::addUIPoint(self, [this, key](host::Widget&, host::TouchEventType) { act(key); });
        },
        0.0f, false);
}

void TipsFriendOperate::act(const std::string& button) {
    const std::string name = m_name;
    const bool cross = netHost::insideKuaFu();
    if (cross && !allowedCrossServer(button)) {
        if (button == "btnCALL")
            close();
        NetClient.alertLocalMsg("跨服状态中，功能不可用", "alert");
        return;
    }
    if (button == "btnSee") {
        NetClient.CheckPlayerEquip(name);
    } else if (button == "btnSL") {
        NetClient.addChatRecentPlayer(name);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "panel_chatnew"}, {"tab", 6}}));
    } else if (button == "btnZD") {
        if (NetClient.mCharacter.mGroupID != 0)
            NetClient.InviteGroup(name);
        else
            NetClient.alertLocalMsg("你还没有队伍！", "alert");
    } else if (button == "btnJY") {
        NetClient.TradeInvite(name);
    } else if (button == "btnJHY") {
        NetClient.FriendChange(name, 100);
    } else if (button == "btnJCR") {
        NetClient.FriendChange(name, 101);
    } else if (button == "btnHMD") {
        NetClient.FriendChange(name, 102);
    } else if (button == "btnSHY" || button == "btnSCR" || button == "btnSHMD") {
        NetClient.FriendChange(name, 0);
    } else if (button == "btnCALL") {
        close();
        NetClient.dispatchEvent(
            NotifyEvent(Notify::EVENT_SHOW_TIPS, {{"str", "sendCallFriend"}, {"playerName", name}, {"vcoin", 1000}}));
        return;
    }
    close();
}
