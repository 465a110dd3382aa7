#include "../HudFixture.h"

#include "app/panels/base/PagedPanel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace paged_panel_test {

class PagedPanelTest : public hudtest::HudFixture {
protected:
    PagedPanelTest() {
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
        root = host::Widget::create();
        root->setContentSize({900, 600});
        root->setPosition(100, 100);
        scene->addChild(root);
        box = host::Widget::create();
        box->setContentSize({500, 400});
        box->setPosition(300, 100);
        root->addChild(box);
    }

    // Pages "a", "b" and "c", and "broken" whose build gives nothing; every call is logged.
    std::vector<PagedPanel::Page> pages() {
        std::vector<PagedPanel::Page> out;
        for (std::string key : {"a", "b", "c", "broken"}) {
            PagedPanel::Page p;
            p.key = key;
            p.build = [this, key]() -> host::WidgetPtr {
                log.push_back("build " + key);
                if (key == "broken")
                    return nullptr;
                auto page = host::Widget::create();
                page->setName("page_" + key);
                page->setContentSize({500, 400});
                page->setPosition(40, 40); // the layout's own place: the container's origin wins
                return page;
            };
            p.initPage = [this, key](host::Widget& page) {
                log.push_back("init " + key + (page.getParent() == box.get() ? " in box" : " loose"));
            };
            p.openPage = [this, key](host::Widget& page) {
                log.push_back("open " + key + (page.isVisible() ? " shown" : " hidden"));
            };
            out.push_back(std::move(p));
        }
        return out;
    }

    // The keys of the built pages that show.
    std::set<std::string> shown() const {
        std::set<std::string> out;
        for (const auto& child : box->getChildren())
            if (child && child->isVisible())
                out.insert(child->getName().substr(5));
        return out;
    }

    static UITabPtr pagedPanelTabs(std::vector<std::string> titles) {
        UITab::Params p;
        p.size = {400, 64};
        p.titles = std::move(titles);
        return UITab::create(p);
    }
    static host::WidgetPtr named(const host::WidgetPtr& root, const std::string& name) {
        return std::dynamic_pointer_cast<host::Widget>(root->findByName(name));
    }

    std::vector<std::string> log;
    host::WidgetPtr root, box;
};

TEST_F(PagedPanelTest, ABuildsOnceAtItsFirstShowingAndEveryShowingOpensIt) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<bool> results;
        std::vector<std::string> log;
        std::string current;
        std::set<std::string> shown;
        size_t built;
    };
    const std::vector<Case> cases = {
        {{"a"}, {true}, {"build a", "init a in box", "open a shown"}, "a", {"a"}, 1},
        {{"a", "a"}, {true, true}, {"build a", "init a in box", "open a shown", "open a shown"}, "a", {"a"}, 1},
        {{"a", "b", "a"},
         {true, true, true},
         {"build a", "init a in box", "open a shown", "build b", "init b in box", "open b shown", "open a shown"},
         "a",
         {"a"},
         2},
        // An unknown key hides the page on show and shows none.
        {{"b", "nope"}, {true, false}, {"build b", "init b in box", "open b shown"}, "", {}, 1},
        {{"", "c"}, {false, true}, {"build c", "init c in box", "open c shown"}, "c", {"c"}, 1},
        // A page that cannot be built shows nothing and is tried again at its next showing.
        {{"a", "broken", "broken"},
         {true, false, false},
         {"build a", "init a in box", "open a shown", "build broken", "build broken"},
         "",
         {},
         1},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const auto& k : c.keys)
            name += "[" + k + "]";
        SCOPED_TRACE(name);
        box->removeAllChildren();
        log.clear();
        PagedPanel paged(box, pages());
        std::vector<bool> results;
        for (const auto& k : c.keys)
            results.push_back(paged.show(k));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(paged.current(), c.current);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(box->getChildrenCount(), c.built);
        for (const auto& child : box->getChildren())
            EXPECT_EQ(child->getPosition(), (host::Vec2{0, 0})) << child->getName();
    }
}

TEST_F(PagedPanelTest, PagesAreHiddenNotDestroyedUntilTheScreenGoes) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto table = pages();
    table[0].openPage = [token](host::Widget&) { ++*token; };
    token.reset();
    auto tab = pagedPanelTabs({"一", "二"});
    scene->addChild(tab); // outlives the screen's root
    {
        PagedPanel paged(box, std::move(table));
        paged.bindTab(*tab, {"a", "b"});
        paged.show("a");
        auto a = paged.page("a");
        ASSERT_TRUE(a);
        paged.show("b");
        EXPECT_EQ(paged.page("a"), a);
        EXPECT_FALSE(a->isReleased());
        EXPECT_FALSE(a->isVisible());
        EXPECT_EQ(paged.page("c"), nullptr) << "not built yet";
        EXPECT_EQ(paged.page("nope"), nullptr);

        // The screen closes: its root goes with the container and the pages.
        root->removeFromParent(true);
        EXPECT_TRUE(a->isReleased());
        EXPECT_EQ(paged.page("a"), nullptr);
        log.clear();
        EXPECT_FALSE(paged.show("c"));
        EXPECT_TRUE(log.empty()) << "nothing is built without a container";
        EXPECT_EQ(paged.current(), "");
    }
    // The tab bar's listener holds the pages only weakly: with the helper gone they are freed.
    EXPECT_TRUE(watch.expired());
    tab->setSelectedTab(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tab->getCurIndex(), 2);
}

TEST_F(PagedPanelTest, TheTabBarTheTabListAndPageButtonsAllShowTheirPages) {
    PagedPanel paged(box, pages());

    // A tab bar: tab i shows keys[i - 1]; the fourth tab has no key and shows no page.
    auto tab = pagedPanelTabs({"一", "二", "三", "四"});
    tab->setPosition(0, 520);
    root->addChild(tab);
    paged.bindTab(*tab, {"a", "b", "c"});

    // Page buttons, by name; a name without a button is skipped.
    auto buttons = host::Widget::create();
    buttons->setPosition(0, 440);
    root->addChild(buttons);
    for (int i = 1; i <= 2; ++i) {
        auto b = host::Button::create("btn", "btn_sel", "", host::TextureResType::Plist);
        b->setName("btnPage" + std::to_string(i));
        b->setPosition(80.0f * static_cast<float>(i), 0);
        buttons->addChild(b);
    }
    paged.bindButtons(buttons, {{"btnPage1", "c"}, {"btnPage2", "a"}, {"btnMissing", "b"}});

    // A tab list: a table view whose fill binds each reused cell's button to its record's key.
    UITableView::Params params;
    params.direction = 1;
    auto list = UITableView::create(params);
    list->setViewSize({120, 192});
    list->setPosition(0, 0);
    root->addChild(list);
    auto model = host::Widget::create();
    model->setContentSize({120, 64});
    auto mode = host::Button::create("btn", "btn_sel", "", host::TextureResType::Plist);
    mode->setName("btnMode");
    mode->setPosition(60, 32);
    model->addChild(mode);
    list->setModel(model);
    const std::vector<std::string> recordKeys = {"b", "c", "a"};
    list->reloadData(3, [&](host::Widget& clone) {
        const int64_t row = UITableView::entryIndexOf(clone);
        paged.bindButton(std::dynamic_pointer_cast<host::Widget>(clone.findByName("btnMode")),
                         recordKeys[static_cast<size_t>(row) - 1]);
    });
    frames(1);

    struct Step {
        std::string what;
        std::function<host::WidgetPtr()> target;
        std::string current;
    };
    auto cellButton = [&](int64_t row) -> host::WidgetPtr {
        auto clone = list->getModelByIndex(row);
        return clone ? std::dynamic_pointer_cast<host::Widget>(clone->findByName("btnMode")) : nullptr;
    };
    const std::vector<Step> steps = {
        {"tab 2", [&] { return tab->getItemByIndex(2); }, "b"},
        {"page button 1", [&] { return named(buttons, "btnPage1"); }, "c"},
        {"tab list row 1", [&] { return cellButton(1); }, "b"},
        {"tab 3", [&] { return tab->getItemByIndex(3); }, "c"},
        {"tab list row 3", [&] { return cellButton(3); }, "a"},
        {"tab 4, no key", [&] { return tab->getItemByIndex(4); }, ""},
        {"page button 2", [&] { return named(buttons, "btnPage2"); }, "a"},
        {"tab list row 2", [&] { return cellButton(2); }, "c"},
    };
    std::map<std::string, int> opens;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        log.clear();
        utiltest::tapThrough(s.target());
        EXPECT_EQ(paged.current(), s.current);
        if (s.current.empty()) {
            EXPECT_TRUE(shown().empty());
            EXPECT_TRUE(log.empty());
        } else {
            EXPECT_EQ(shown(), std::set<std::string>{s.current});
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.back(), "open " + s.current + " shown");
            ++opens[s.current];
        }
    }
    EXPECT_EQ(box->getChildrenCount(), 3u) << "each page built once";
    EXPECT_EQ(opens, (std::map<std::string, int>{{"a", 2}, {"b", 2}, {"c", 3}}));
}

} // namespace paged_panel_test
