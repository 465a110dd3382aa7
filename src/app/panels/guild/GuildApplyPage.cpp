/*
 * Shows the requests to join the guild and sends the accept or refuse action for a single row or
 * for the current selection. Opening the page clears the selection and requests the entering
 * members; onMembers then stores the sorted entries in the shared GuildState and reloads the
 * table, which calls back into fillRow. A click only sends an action, and the rows change when a
 * new list comes in. initPageApply has to run first, because it finds the root and the table the
 * other methods work on.
 */
#include "app/panels/guild/GuildApplyPage.h"

#include "app/GameEvent.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UITableView.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/DrawNode.h"
#include "host/Text.h"

namespace {

// Doubles as the marker by which applyUnderline recognises a button that already has its line.
constexpr const char* kApplyUnderline = "underline";
constexpr host::Color4F kApplyLineColour{0x4A / 255.f, 0xDA / 255.f, 0x13 / 255.f, 1.f};

void applySend(const char* action, const std::string& seedName) {
    PanelGuild::sendAction(action, {{"memberSeedName", seedName}});
}

// Once per cell: a reused cell keeps the line it has.
void applyUnderline(const host::WidgetPtr& button) {
    // Reloads fill the same cell again, so without the name check each pass would stack one more
    // line on the button.
    if (!button || button->getChildByName(kApplyUnderline))
        return;
    if (auto line = util::addUnderLine(button, kApplyLineColour, 1))
        line->setName(kApplyUnderline);
}

} // namespace

GuildApplyPage::GuildApplyPage(std::shared_ptr<GuildState> state) : m_state(std::move(state)) {}

void GuildApplyPage::initPageApply(host::Widget& page) {
    // shared_from_this needs the page to be owned by a shared_ptr already.
    m_root = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
    util::asyncload(m_root, "page_guild_apply_bg", "needload/bg_max.png");
    m_list = HudPart::find<UITableView>(m_root, "list_applicant");
    // Builds the click handler for one action. The selection is read at the click, not when the
    // handler is bound; the handler holds a plain this, so the page object has to outlive the
    // buttons.
    auto all = [this](const char* action) {
        return [this, action](host::Widget&) {
            // Starts as an array so that an empty selection goes out as [] and not as null.
            nlohmann::ordered_json chosen = nlohmann::ordered_json::array();
            for (const auto& a : m_state->mSelectedApplicants)
                chosen.push_back(a);
            PanelGuild::sendAction(action, {{"applicants", chosen}});
        };
    };
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_onekey_agree"))
        GameEvent::addClickEventListener(b, all("agreeAll"));
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_onekey_refuse"))
        GameEvent::addClickEventListener(b, all("refuseAll"));
}

void GuildApplyPage::openPageApply() {
    m_state->mSelectedApplicants.clear();
    NetClient.ListGuildMember(m_state->myGuildName, PanelGuild::TAG_GUILD::LIST_TYPE_ENTERING_MEMBER);
    // The two buttons have separate minimum ranks: VICEADMIN for refusing all, ADV for accepting
    // all.
    const int64_t title = PanelGuild::getMyGuildTitle();
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_onekey_refuse"))
        b->setVisible(title >= PanelGuild::TAG_GUILD::GUILD_TITLE_TYPE_VICEADMIN);
    if (auto b = HudPart::find<host::Widget>(m_root, "btn_onekey_agree"))
        b->setVisible(title >= PanelGuild::TAG_GUILD::GUILD_TITLE_TYPE_ADV);
}

void GuildApplyPage::onMembers(const NotifyEvent& event) {
    auto type = event.fields.find("memberType");
    // A notice with no memberType, or one that is no integer, is dropped like one for another
    // list.
    if (type == event.fields.end() || ScriptPanel::integer(*type) != PanelGuild::TAG_GUILD::LIST_TYPE_ENTERING_MEMBER)
        return;
    // The selection belonged to the rows about to be replaced.
    m_state->mSelectedApplicants.clear();
    auto sorted = PanelGuild::getSortedMemebrs(PanelGuild::TAG_GUILD::LIST_TYPE_ENTERING_MEMBER);
    // No sorted list becomes an empty one, so the table is cleared instead of keeping old rows.
    m_state->mGuildApply = sorted ? std::move(sorted->list) : std::vector<nlohmann::json>();
    if (m_list)
        ScriptPanel::reloadList(*m_list, static_cast<int64_t>(m_state->mGuildApply.size()),
                                [this](host::Widget& cell, int64_t row) { fillRow(cell, row); });
}

void GuildApplyPage::onMemberChange() {
    NetClient.ListGuildMember(m_state->myGuildName, PanelGuild::TAG_GUILD::LIST_TYPE_ENTERING_MEMBER);
}

void GuildApplyPage::fillRow(host::Widget& cell, int64_t row) {
    const auto& list = m_state->mGuildApply;
    // Rows count from 1, so row 1 reads list[0]; a row outside the list leaves the cell untouched.
    if (row < 1 || row > static_cast<int64_t>(list.size()))
        return;
    const nlohmann::json& a = list[static_cast<size_t>(row - 1)];
    auto self = std::dynamic_pointer_cast<host::Widget>(cell.shared_from_this());
    PanelGuild::setTextIn(self, "lbl_player_name", ScriptPanel::text(a, "name"));
    PanelGuild::setTextIn(self, "lbl_player_job",
                          std::string(Const::job_name(static_cast<int>(ScriptPanel::integer(a, "job").value_or(0)))));
    PanelGuild::setTextIn(self, "lbl_player_level", ScriptPanel::text(a, "level"));
    PanelGuild::setTextIn(self, "lbl_player_fight", ScriptPanel::text(a, "fight"));
    // The entries carry no seed name: the nick name is what the server gets.
    const std::string seed = ScriptPanel::text(a, "name");
    auto agree = HudPart::find<host::Widget>(self, "btn_agree");
    auto refuse = HudPart::find<host::Widget>(self, "btn_refuse");
    applyUnderline(agree);
    applyUnderline(refuse);
    // The lambdas copy seed, so a click still has its name after mGuildApply has been replaced.
    if (agree)
        GameEvent::addClickEventListener(agree, [seed](host::Widget&) { applySend("agreeJoin", seed); });
    if (refuse)
        GameEvent::addClickEventListener(refuse, [seed](host::Widget&) { applySend("refuseJoin", seed); });
}
