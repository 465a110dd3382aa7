#include "app/panels/guild/Panelexamine.h"

#include "app/Notify.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/guild/PanelGuildNew.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

namespace {

void examineLabel(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto label = HudPart::find<host::Text>(root, name))
        label->setString(value);
}

void examineSend(const char* action, nlohmann::json name) {
    HudPart::sendScript(PanelGuildNew::kPath, nlohmann::ordered_json{{"actionid", action}, {"memberName", name}});
}

} // namespace

host::WidgetPtr Panelexamine::initView(const NotifyEvent& record) {
    (void)record;
    m_datalistmem.clear();
    m_datalist.reset();
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    events()
        .addEventListener(std::string(Notify::EVENT_GUILD_MEMBER), [this](const NotifyEvent&) { updateMemberList(); })
        .addEventListener(std::string(Notify::EVENT_GUILD_INFO),
                          [this](const NotifyEvent&) {
                              if (PanelGuildNew* guild = guildScreen())
                                  guild->updateGuildInfo();
                          })
        .addEventListener(std::string(Notify::EVENT_GUILD_MEMBER_CHANGE), [](const NotifyEvent&) { askApplicants(); });
    // The guild list first: its answer replaces the records, and the applicants' answer is kept
    // only in the record of the player's guild that it finds there.
    askApplicants();
    m_datalist = HudPart::find<UITableView>(root, "datalist");
    if (auto all = HudPart::find<host::Widget>(root, "yijian"))
        UIRedPoint::addUIPoint(all, [this](host::Widget&, host::TouchEventType) { acceptAll(); });
    return root;
}

void Panelexamine::onPanelClose() {
    m_datalist.reset();
    // The guild screen beneath gets its real member list back.
    NetClient.ListGuild(0);
    NetClient.ListGuildMember(PanelGuildNew::guildName(), kMembers);
}

void Panelexamine::askApplicants() {
    NetClient.ListGuild(0);
    NetClient.ListGuildMember(PanelGuildNew::guildName(), kApplicants);
}

PanelGuildNew* Panelexamine::guildScreen() const {
    auto h = holder();
    auto* layer = h ? dynamic_cast<LayerPanel*>(h->getParent()) : nullptr;
    return layer ? dynamic_cast<PanelGuildNew*>(layer->moduleOf(PanelGuildNew::kKey)) : nullptr;
}

void Panelexamine::updateMemberList() {
    m_datalistmem.clear();
    const std::optional<std::string> guild = PanelGuildNew::Getplaeyrguild_name();
    if (const GuildRecord* record = guild ? NetClient.getGuildByName(*guild) : nullptr)
        for (const auto& [name, member] : record->mEnteringMembers)
            m_datalistmem.push_back(member);
    auto view = m_datalist.lock();
    if (!view || view->isReleased())
        return;
    ScriptPanel::reloadList(*view, static_cast<int64_t>(m_datalistmem.size()),
                            [this](host::Widget& cell, int64_t row) { updateList(cell, row); });
}

void Panelexamine::updateList(host::Widget& cell, int64_t row) const {
    if (row < 1 || row > static_cast<int64_t>(m_datalistmem.size()))
        return;
    const GuildMember& m = m_datalistmem[static_cast<size_t>(row - 1)];
    auto root = cell.shared_from_this();
    examineLabel(root, "name", m.nick_name);
    examineLabel(root, "jjie", std::to_string(m.level));
    examineLabel(root, "job", PanelGuildNew::jobName(m.job));
    // Cells are reused while the list scrolls: each fill binds the buttons to its own applicant.
    // Neither redraws: the applicant leaves the list with the change notice's new list.
    if (auto agree = HudPart::find<host::Widget>(root, "Button1"))
        UIRedPoint::addUIPoint(
            agree, [name = m.nick_name](host::Widget&, host::TouchEventType) { examineSend("agreeJoin", name); });
    if (auto refuse = HudPart::find<host::Widget>(root, "Button2"))
        UIRedPoint::addUIPoint(
            refuse, [name = m.nick_name](host::Widget&, host::TouchEventType) { examineSend("refuseJoin", name); });
}

void Panelexamine::acceptAll() {
    if (m_datalistmem.empty())
        return;
    nlohmann::json names = nlohmann::json::array();
    for (const GuildMember& m : m_datalistmem)
        names.push_back(m.nick_name);
    examineSend("yijian", std::move(names));
    // Drawn again from the same record: the accepted stay listed until the server's new list.
    updateMemberList();
}
