/*
 * Shows the guild's item log as a table of rich-text rows. Opening the page only sends a request;
 * the rows come later, when onLogs receives the notification, replaces the stored entries and
 * reloads the table. The table's row callback then reads those entries by row number.
 */
#include "app/panels/guild/GuildLogPage.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Format.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

namespace {

constexpr const char* kLogRowText = "rich_guild_log";
constexpr float kLogRowWidth = 308, kLogRowHeight = 50, kLogRowFont = 18, kLogRowLeft = 400;

const char* logVerb(int64_t opCode) {
    switch (opCode) {
    case 0:
        return "捐献了";
    case 1:
        return "兑换了";
    case 2:
        return "摧毁了";
    default:
        return ""; // an action this client does not know: the name and the item alone
    }
}

} // namespace

GuildLogPage::GuildLogPage(std::shared_ptr<GuildState> state) : m_state(std::move(state)) {}

// Both names are escaped because they are set inside markup, where a "<" in a name would be read
// as a tag. A missing opCode becomes -1, which gets no verb.
std::string GuildLogPage::logMarkup(const nlohmann::json& entry) {
    return "<font color=#c0ac8c>" + util::escapeRichText(ScriptPanel::text(entry, "name")) +
           logVerb(ScriptPanel::integer(entry, "opCode").value_or(-1)) + "<font color=#bc813a>【" +
           util::escapeRichText(ScriptPanel::text(entry, "itemName")) + "】</font></font>";
}

void GuildLogPage::initPageLog(host::Widget& page) {
    m_root = std::dynamic_pointer_cast<host::Widget>(page.shared_from_this());
    util::asyncload(m_root, "page_guild_log_bg", "needload/page_guild_log_bg.jpg");
    m_list = HudPart::find<UITableView>(m_root, "list_log");
}

void GuildLogPage::openPageLog() {
    NetClient.reqGuildItemLog();
}

void GuildLogPage::onLogs(const NotifyEvent& event) {
    // Cleared before the field is checked, so a notification without a "logs" array empties the
    // table.
    m_logs.clear();
    auto logs = event.fields.find("logs");
    if (logs != event.fields.end() && logs->is_array())
        for (const auto& e : *logs)
            if (e.is_object())
                m_logs.push_back(e);
    if (m_list)
        ScriptPanel::reloadList(*m_list, static_cast<int64_t>(m_logs.size()),
                                [this](host::Widget& cell, int64_t row) { fillRow(cell, row); });
}

// Rows count from 1: row 1 shows m_logs[0]. A row out of range leaves the cell as it is.
void GuildLogPage::fillRow(host::Widget& cell, int64_t row) {
    if (row < 1 || row > static_cast<int64_t>(m_logs.size()))
        return;
    const nlohmann::json& e = m_logs[static_cast<size_t>(row - 1)];
    if (auto time = HudPart::find<host::Text>(cell.shared_from_this(), "lbl_log_time"))
        time->setString(util::formatDate(ScriptPanel::integer(e, "time").value_or(0)));
    // The label is looked up by name first, so a cell that is filled again gets new text instead
    // of a second label on top.
    auto rich = std::dynamic_pointer_cast<UIRichLabel>(cell.getChildByName(kLogRowText));
    if (!rich) {
        UIRichLabel::Options o;
        o.size = {kLogRowWidth, kLogRowHeight};
        o.anchor = {0, 0.5f};
        o.linkSource = util::LinkSource::Player;
        rich = UIRichLabel::create(o);
        rich->setName(kLogRowText);
        cell.addChild(rich);
    }
    rich->setPosition(kLogRowLeft, cell.getContentSize().height / 2);
    rich->setRichLabel(logMarkup(e), std::string(PanelGuild::kModule), kLogRowFont);
}
