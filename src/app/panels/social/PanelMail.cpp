/*
 * Shows the network client's mails and sends the read and attachment requests for the one
 * selected. Only the id of that mail is kept, in m_shown, and it is looked up afresh for each use
 * because the list can be replaced at any time. A redraw first drops an id that has vanished, then
 * updates the text and refills the rows.
 */
#include "app/panels/social/PanelMail.h"

#include "app/Notify.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kMailListView = "list_mail";

// The pointer leads into NetClient.mails and must not be kept across a change of that list. An
// empty id finds nothing, even if a mail has none.
const singleMail* mailOf(const std::string& id) {
    if (id.empty())
        return nullptr;
    auto it =
        std::find_if(NetClient.mails.begin(), NetClient.mails.end(), [&](const singleMail& m) { return m.id == id; });
    return it == NetClient.mails.end() ? nullptr : &*it;
}

struct MailRow {
    std::string id, title;
};

} // namespace

void PanelMail::init(host::Widget& page) {
    m_page = std::static_pointer_cast<host::Widget>(page.shared_from_this());
    if (auto b = HudPart::find<host::Widget>(page.shared_from_this(), "Button10"))
        UIRedPoint::addUIPoint(b, [this](host::Widget&, host::TouchEventType) { takeAttachment(); });
    NetClient.getMails();
    ScriptPanel::reportGuideStep(6);
}

void PanelMail::redraw() {
    auto page = m_page.lock();
    if (!page || page->isReleased())
        return;
    // Done before drawShown(), so the text of a mail that is gone is blanked.
    if (!mailOf(m_shown))
        m_shown.clear();
    drawShown();
    auto view = HudPart::find<UITableView>(page, kMailListView);
    if (!view)
        return;
    std::vector<MailRow> rows;
    for (const singleMail& m : NetClient.mails)
        rows.push_back({m.id, m.title});
    // Taken before rows is moved into the filler, as a moved-from vector could no longer give the
    // count.
    const auto count = static_cast<int64_t>(rows.size());
    ScriptPanel::reloadList(*view, count, [this, rows = std::move(rows)](host::Widget& cell, int64_t i) {
        if (i < 1 || i > static_cast<int64_t>(rows.size()))
            return;
        const MailRow& r = rows[static_cast<size_t>(i - 1)];
        auto root = cell.shared_from_this();
        if (auto title = HudPart::find<host::Text>(root, "lbl_title"))
            title->setString(r.title);
        // m_shown is "" when nothing is selected, so without the empty test a mail lacking an id
        // would appear selected.
        if (auto mark = HudPart::find<host::Widget>(root, "img_selected"))
            mark->setVisible(!r.id.empty() && r.id == m_shown);
        // Cells are reused: each fill binds its button to its own mail.
        if (auto b = HudPart::find<host::Widget>(root, "btn_mail"))
            UIRedPoint::addUIPoint(b, [this, id = r.id](host::Widget&, host::TouchEventType) { tapMail(id); });
    });
}

void PanelMail::tapMail(const std::string& id) {
    // A mail without an id cannot be asked for.
    const singleMail* mail = mailOf(id);
    if (!mail)
        return;
    m_shown = id;
    // The text already held is shown at once, without waiting for an answer to the read request.
    drawShown();
    NetClient.readMail(id);
}

void PanelMail::drawShown() {
    auto page = m_page.lock();
    if (!page || page->isReleased())
        return;
    const singleMail* shown = mailOf(m_shown);
    if (auto content = HudPart::find<host::Text>(page, "lbl_content"))
        content->setString(shown ? shown->content : std::string());
    auto view = HudPart::find<UITableView>(page, kMailListView);
    for (size_t i = 0; view && i < NetClient.mails.size(); ++i)
        if (auto cell = view->getModelByIndex(static_cast<int64_t>(i + 1)))
            if (auto mark = HudPart::find<host::Widget>(cell, "img_selected"))
                mark->setVisible(shown && NetClient.mails[i].id == m_shown);
}

void PanelMail::takeAttachment() {
    // The guide step is reported on every tap, even with no mail shown; the request needs a mail
    // still in the list.
    ScriptPanel::reportGuideStep(7);
    if (mailOf(m_shown))
        NetClient.getMailAward(m_shown);
}

void PanelMail::close() {
    // The pending tips are emptied before the event goes out, so its listeners find none left.
    if (auto it = NetClient.tipsMsg.find("tip_mail"); it != NetClient.tipsMsg.end())
        it->second.clear();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_mail"}}));
}
