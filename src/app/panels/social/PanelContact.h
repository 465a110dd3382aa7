// The contacts screen: the friends page and the mail page, one at a time. It opens on the mail
// page for a record whose key is "tip_mail" (the pending-mail icon) or from the menu's mail button,
// else on the friends page; it reports the mail steps of the step guide.
#pragma once
#include "app/panels/base/PagedPanel.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/social/PanelFriend.h"
#include "app/panels/social/PanelMail.h"

#include <memory>
#include <string>

class PanelContact : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_Contact";
    static constexpr const char* kFriendPage = "friend";
    static constexpr const char* kMailPage = "mail";

    // mailFirst: opens on the mail page whatever the record says.
    explicit PanelContact(bool mailFirst = false);
    // The screen of the menu's mail button.
    static std::unique_ptr<PanelModule> makeMailFirst();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    std::string currentPage() const { return m_pages ? m_pages->current() : std::string(); }
    // The pages once built, else null.
    PanelFriend* friendPage() const { return m_friend.get(); }
    PanelMail* mailPage() const { return m_mail.get(); }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    bool m_mailFirst = false;
    std::unique_ptr<PagedPanel> m_pages;
    std::unique_ptr<PanelFriend> m_friend;
    std::unique_ptr<PanelMail> m_mail;
};
