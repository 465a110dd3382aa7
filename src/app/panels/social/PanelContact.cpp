/*
 * Holds two pages under one root and passes server answers, client events and taps on to them.
 * initView registers the pages with a PagedPanel, and onScreenOpen then adds the listeners and
 * picks the first page. The page objects are created by the build callbacks, so m_friend and
 * m_mail stay null until then and every use tests them. Closing the screen closes the pages that
 * were built.
 */
#include "app/panels/social/PanelContact.h"

#include "app/Notify.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/zuvek/NetClient.h"

PanelContact::PanelContact(bool mailFirst)
    : ScriptPanel({"PanelContact", "gui.PanelFriend.onPanelData", {"PanelFriend"}}), m_mailFirst(mailFirst) {
    // The handler is static and needs no page object, so an answer is passed on even while the
    // friends page is unbuilt.
    on("getRevenge", [](const nlohmann::json& body) { PanelFriend::onRevenge(body); });
}

std::unique_ptr<PanelModule> PanelContact::makeMailFirst() {
    return std::make_unique<PanelContact>(true);
}

// A null root from the base ends the build with m_pages still null, which currentPage() and
// onScreenOpen() both allow for.
host::WidgetPtr PanelContact::initView(const NotifyEvent& record) {
    auto root = ScriptPanel::initView(record);
    if (!root)
        return nullptr;
    std::vector<PagedPanel::Page> pages;
    pages.push_back({kFriendPage, [] { return UILayoutLoader::load(PanelFriend::kLayout); },
                     [this](host::Widget& page) {
                         m_friend = std::make_unique<PanelFriend>();
                         m_friend->init(page);
                     },
                     [this](host::Widget&) {
                         if (m_friend)
                             m_friend->redraw();
                     }});
    pages.push_back({kMailPage, [] { return UILayoutLoader::load(PanelMail::kLayout); },
                     [this](host::Widget& page) {
                         m_mail = std::make_unique<PanelMail>();
                         m_mail->init(page);
                     },
                     [this](host::Widget&) {
                         if (m_mail)
                             m_mail->redraw();
                     }});
    m_pages = std::make_unique<PagedPanel>(find<host::Widget>("panel_page"), std::move(pages));
    m_pages->bindButtons(root, {{"btn_page_friend", kFriendPage}, {"btn_page_mail", kMailPage}});
    // Teams have no page of their own here: the button opens the invitation of nearby players.
    if (auto team = find<host::Widget>("btn_page_team"))
        UIRedPoint::addUIPoint(team, [](host::Widget&, host::TouchEventType) { HudPart::openPanel("extend_Invite"); });
    return root;
}

// The friends page redraws on its event only while it is the current page, since each showing
// redraws it anyway. The mail page redraws whenever it exists.
void PanelContact::onScreenOpen(const NotifyEvent& record) {
    events()
        .addEventListener(std::string(Notify::EVENT_FRIEND_FRESH),
                          [this](const NotifyEvent&) {
                              if (m_friend && currentPage() == kFriendPage)
                                  m_friend->redraw();
                          })
        .addEventListener(std::string(Notify::EVENT_GET_MAILS), [this](const NotifyEvent&) {
            if (m_mail)
                m_mail->redraw();
        });
    // The manager's close button, with the guide's report first; it closes and reopens "from" as
    // the manager's own binding does.
    if (auto close = find<host::Widget>("panel_close")) {
        // The values are copied into the handler because it runs long after the record is gone.
        // With no text in "from", the tap only closes.
        UIRedPoint::addUIPoint(
            close, [key = record.get<std::string>("str", ""), from = record.fields.value("from", nlohmann::json()),
                    param = record.fields.value("mParam", nlohmann::json())](host::Widget&, host::TouchEventType) {
                reportGuideStep(8);
                NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", key}}));
                if (!ScriptPanel::text(from).empty()) {
                    nlohmann::json fields{{"str", from}};
                    if (!param.is_null())
                        fields["mParam"] = param;
                    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, fields));
                }
            });
    }
    // Comes after the listeners: the mail page requests its list while being built, and the answer
    // is drawn through EVENT_GET_MAILS.
    if (m_pages)
        m_pages->show(m_mailFirst || text(record.fields, "key") == "tip_mail" ? kMailPage : kFriendPage);
}

// An unbuilt page is skipped, so the mail tip is cleared only if the mail page was built.
void PanelContact::onPanelClose() {
    if (m_friend)
        m_friend->close();
    if (m_mail)
        m_mail->close();
}
