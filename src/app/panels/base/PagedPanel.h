// The pages of a screen that shows one page at a time in a container: a page is built the first
// time its key is shown and kept (hidden) until the screen closes. A helper the screen owns; any
// chooser (a tab bar, a tab list, page buttons) routes to show(key).
#pragma once
#include "host/Widget.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class UITab;

class PagedPanel {
public:
    struct Page {
        std::string key;
        // Makes the page's root; nothing builds no page (a later showing tries again).
        std::function<host::WidgetPtr()> build;
        // Once, right after the page is built and added.
        std::function<void(host::Widget&)> initPage;
        // At every showing, the first included, once the page is visible.
        std::function<void(host::Widget&)> openPage;
    };

    // The first page of a key wins; the container is held weakly.
    PagedPanel(const host::WidgetPtr& container, std::vector<Page> pages);

    // Hides every built page, then builds (at the container's origin) and shows the key's page.
    // An unknown key, a page that cannot be built or a released container shows no page: false.
    bool show(const std::string& key);
    // The key of the page on show, "" for none.
    const std::string& current() const;
    // The built page of a key, or null.
    host::WidgetPtr page(const std::string& key) const;

    // Tab i of the bar shows keys[i - 1]; a tab without a key shows no page. Replaces the bar's listener.
    void bindTab(UITab& tab, std::vector<std::string> keys);
    // A tap on the button shows the key (click sound through the shared button handler). For page
    // buttons and for the reused cells of a tab list, whose fill binds each cell again.
    void bindButton(const host::WidgetPtr& button, std::string key);
    // Buttons found by name under root, each to its key; missing names are skipped.
    void bindButtons(const host::NodePtr& root, const std::vector<std::pair<std::string, std::string>>& namesToKeys);

private:
    struct State;
    // Listeners on widgets hold it weakly: a chooser outliving the screen does nothing.
    std::shared_ptr<State> m_state;
};
