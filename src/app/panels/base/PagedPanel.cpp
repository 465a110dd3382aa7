/*
 * Builds pages on demand inside one container and switches between them by visibility. Tabs and
 * buttons end in State::show, which hides the built pages, builds the wanted one if it isn't
 * alive, makes it visible and then runs its openPage. The state sits behind a shared pointer:
 * listeners hold it weakly, while the public show holds it strongly for the length of the call, so
 * a callback may destroy the panel itself.
 */
#include "app/panels/base/PagedPanel.h"

#include "app/ui/UIRedPoint.h"
#include "app/ui/UITab.h"
#include "host/Button.h"

struct PagedPanel::State {
    struct Slot {
        Page page;
        // Weak, so a page that has been released reads as not built and is built afresh at its
        // next showing.
        std::weak_ptr<host::Widget> built;
    };
    std::weak_ptr<host::Widget> container;
    std::vector<Slot> slots;
    std::string current;

    Slot* find(const std::string& key) {
        for (auto& s : slots)
            if (s.page.key == key)
                return &s;
        return nullptr;
    }
    static host::WidgetPtr live(const std::weak_ptr<host::Widget>& w) {
        auto p = w.lock();
        return host::Node::isNull(p) ? nullptr : p;
    }

    bool show(const std::string& key) {
        // Cleared first, so that each early return leaves no page current, even when the key asked
        // for was the one on show.
        current.clear();
        auto box = live(container);
        if (!box)
            return false;
        for (auto& s : slots)
            if (auto p = live(s.built))
                p->setVisible(false);
        Slot* slot = find(key);
        if (!slot)
            return false;
        auto page = live(slot->built);
        if (!page) {
            page = slot->page.build ? slot->page.build() : nullptr;
            // build is a callback and may release the container, so box is tested again before the
            // page is added.
            if (host::Node::isNull(page) || host::Node::isNull(box))
                return false;
            page->setPosition(0, 0);
            box->addChild(page);
            // Recorded before initPage runs, so page(key) already finds the page from within that
            // callback.
            slot->built = page;
            if (slot->page.initPage)
                slot->page.initPage(*page);
        }
        page->setVisible(true);
        current = key;
        // Last, so that an openPage that shows another page leaves that one on show.
        if (slot->page.openPage)
            slot->page.openPage(*page);
        return current == key;
    }
};

PagedPanel::PagedPanel(const host::WidgetPtr& container, std::vector<Page> pages) : m_state(std::make_shared<State>()) {
    m_state->container = container;
    // The key is looked up before p is moved from; with keys a, b, a the third entry is left out.
    for (auto& p : pages)
        if (!m_state->find(p.key))
            m_state->slots.push_back({std::move(p), {}});
}

bool PagedPanel::show(const std::string& key) {
    // A page callback may drop the screen that owns this helper; the state lives to the end.
    auto state = m_state;
    return state->show(key);
}

const std::string& PagedPanel::current() const {
    return m_state->current;
}

// Never builds: a known key whose page hasn't been shown yet, or has been released, gives null
// just as an unknown key does.
host::WidgetPtr PagedPanel::page(const std::string& key) const {
    const State::Slot* slot = m_state->find(key);
    return slot ? State::live(slot->built) : nullptr;
}

void PagedPanel::bindTab(UITab& tab, std::vector<std::string> keys) {
    tab.addTabEventListener([weak = std::weak_ptr<State>(m_state), keys = std::move(keys)](host::Button& sender) {
        auto state = weak.lock();
        if (!state)
            return;
        const int i = sender.getTag();
        // Button tags count from 1: with two keys, tag 2 gives keys[1], while tags 0 and 3 fall
        // outside the range and ask for the empty key.
        state->show(i >= 1 && static_cast<size_t>(i) <= keys.size() ? keys[static_cast<size_t>(i) - 1] : "");
    });
}

void PagedPanel::bindButton(const host::WidgetPtr& button, std::string key) {
    if (host::Node::isNull(button))
        return;
    button->setTouchEnabled(true);
    UIRedPoint::addUIPoint(
        button, [weak = std::weak_ptr<State>(m_state), key = std::move(key)](host::Widget&, host::TouchEventType) {
            if (auto state = weak.lock())
                state->show(key);
        });
}

void PagedPanel::bindButtons(const host::NodePtr& root,
                             const std::vector<std::pair<std::string, std::string>>& namesToKeys) {
    if (host::Node::isNull(root))
        return;
    for (const auto& [name, key] : namesToKeys)
        if (auto button = std::dynamic_pointer_cast<host::Widget>(root->findByName(name)))
            bindButton(button, key);
}
