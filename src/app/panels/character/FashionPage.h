// The look pages of the role screen: the fashion page and the mount page. Both list the owned looks
// and the server's overview of looks, try a look on the figure, wear or take off an owned look, time
// the worn one and sum the attributes of the worn fashion items; they differ only in their layout,
// requests, push types, worn slot and figure (Kind). The role screen owns both and builds each the
// first time its tab is shown.
#pragma once
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class FashionPage {
public:
    enum class Kind { Fashion, Zuoqi };

    // What a page needs of the role screen that holds it.
    struct Frame {
        // A request on a script path: the action under "actionid", then the fields.
        std::function<void(const std::string& path, std::string_view action, const nlohmann::ordered_json& fields)>
            send;
        // The key of the page on show ("role", "fashion", "zuoqi"; "" for none).
        std::function<std::string()> currentKey;
        // The role screen's root: the count-down texts are found anywhere under it.
        std::weak_ptr<host::Widget> screenRoot;
        // The selected row number, one for both pages (0: none).
        std::shared_ptr<int64_t> selectedRow;
    };

    // The page's key in the role screen's page list.
    static const char* key(Kind kind);
    // Loads the page's layout; null when it yields nothing (the page is then not built).
    static std::unique_ptr<FashionPage> make(Kind kind, Frame frame);

    ~FashionPage();
    FashionPage(const FashionPage&) = delete;
    FashionPage& operator=(const FashionPage&) = delete;

    Kind kind() const;
    host::WidgetPtr root() const;
    // Once, after the role screen has added the root at its origin: texts, sub-tabs, help, the build
    // request, the figure and the subscriptions (bound to the root).
    void init();
    // At every showing: the overview sub-tab, the guild text, the attribute rows, the show request.
    void open();
    // A push of the role screen's channel, decoded; types and commands that are not this page's are
    // ignored.
    void onPush(const std::string& type, const nlohmann::json& body);

private:
    struct Impl;
    explicit FashionPage(std::shared_ptr<Impl> impl);
    // Shared so that the page's widgets and subscriptions hold it weakly and do nothing once the
    // page is gone.
    std::shared_ptr<Impl> m_impl;
};
