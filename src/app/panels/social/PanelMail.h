// The mail page of the contacts screen: the mail list of the network client (asked for when the
// page is built), a tapped mail read and its text shown, and Button10 taking the attachment of the
// mail shown.
#pragma once
#include "host/Widget.h"

#include <memory>
#include <string>

class PanelMail {
public:
    static constexpr const char* kLayout = "uilayout/PanelMail.uif";

    // Once, when the page is built: asks for the mails, binds Button10 and reports the guide step.
    void init(host::Widget& page);
    // At every showing and when a mail list arrives.
    void redraw();
    // A tap on a mail of the list.
    void tapMail(const std::string& id);
    // Button10.
    void takeAttachment();
    // The screen closes.
    void close();

    // The id of the mail read last, "" for none.
    const std::string& shown() const { return m_shown; }

private:
    void drawShown();

    std::weak_ptr<host::Widget> m_page;
    std::string m_shown;
};
