// The three event halls: the opening request, the tab list with its captions, keys, title and
// default tab (the event hall's default from each build's own buttons), choosing tabs (pages built
// once and then shown and hidden, an unknown key showing nothing), the red dots, the page countdown,
// and the super beast, server-wide double and treasure hunt showcase pages with their requests.
#include "app/panels/events/EventHallScreen.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace event_hall_screen_test {

using nlohmann::json;
using utiltest::tapThrough;

// One hall under test. key is both the name the hall is opened by and the type its pushes carry,
// path is where its requests are collected, and tabCmd is the cmd that delivers its tab list. The
// fields are plain C strings, so the tests wrap one side in std::string before comparing with ==,
// which would otherwise compare addresses.
struct EventHallCase {
    const char* key;
    const char* path;
    const char* tabCmd;
};
// The order matters: tests take entries 0 and 1 as the celebration halls and entry 2 as the event
// hall, and the caption test keeps a table in the same order. Add a new hall at the end and check
// the index loops that stop at 2.
const std::vector<EventHallCase> kEventHalls{
    {"PanelCelebrationAct", "gui.PanelCelebrationAct.onPanelData", "updateQinDianTabs"},
    {"PanelHeQuAct", "gui.PanelHeQuAct.onPanelData", "updateQinDianTabs"},
    {"PanelJingCaiAct", "gui.PanelJingCaiAct.onPanelData", "updateJingCaiTabs"},
};

// One record of a tab list: name is the caption on the button, nameStr the key that selects the
// page and addresses the red dot.
json eventHallTab(const std::string& name, const std::string& key) {
    return {{"name", name}, {"nameStr", key}};
}
// The whole request as a hall sends it. params has to be an empty object, since nlohmann::json
// compares an empty object and null as different values.
json eventHallAsk(const std::string& action) {
    return {{"actionid", action}, {"params", json::object()}};
}

// Shared helpers for the hall tests. Lookups return null, false or a marker text when a hall, page
// or cell is absent, so a test can state absence directly; where a test goes on to use a widget it
// asserts the pointer first.
class EventHalls : public screentest::ScreenFixture {
protected:
    EventHalls() {
        // Five known items, one more than the showcase has cells, so the showcase test can push a
        // list that is too long while each id in it still has a config.
        for (int32_t id : {10001, 10002, 10003, 10004, 10005}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "物品" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }

    // Opens the hall and runs one frame; the opening request is expected to be out by then.
    void openHall(const std::string& key) {
        open(key);
        frames(1);
    }
    void hallPush(const std::string& key, json body) {
        push(key, body);
        frames(2); // cells are drawn the frame after they are made
    }
    // Pushes a tab list under the hall's own cmd. Without actType the field is left out of the
    // body altogether instead of being sent as null.
    void tabs(const EventHallCase& hall, json list, std::optional<int> actType = std::nullopt) {
        json body{{"cmd", hall.tabCmd}, {"tabTable", std::move(list)}};
        if (actType)
            body["actType"] = *actType;
        hallPush(hall.key, body);
    }
    EventHallScreen* screen(const std::string& key) { return module<EventHallScreen>(key); }
    std::shared_ptr<UITableView> tabList(const std::string& key) { return widget<UITableView>(key, "tabList"); }
    // The tab button of a drawn cell, or null.
    std::shared_ptr<host::Button> tabButton(const std::string& key, int64_t row) {
        // Rows count from 1. A row scrolled out of view has no cell, so null also means "not
        // drawn", which several tests rely on.
        auto list = tabList(key);
        auto cell = list ? list->getModelByIndex(row) : nullptr;
        if (!cell)
            return nullptr;
        std::shared_ptr<host::Button> found;
        cell->walk([&](host::Node& n) {
            // The button is looked up by type because its name is not stable: the celebration
            // halls rename it to the tab key. Going through shared_from_this gives the caller a
            // share in the button's ownership rather than a bare pointer.
            if (auto* b = dynamic_cast<host::Button*>(&n)) {
                found = std::static_pointer_cast<host::Button>(b->shared_from_this());
                return false;
            }
            return true;
        });
        return found;
    }
    // The rows whose tab button is highlighted.
    std::vector<int64_t> highlighted(const std::string& key, int64_t rows) {
        // Undrawn rows are skipped, so an empty result can also mean that the chosen tab is
        // scrolled out of view.
        std::vector<int64_t> out;
        for (int64_t r = 1; r <= rows; ++r)
            if (auto b = tabButton(key, r); b && b->isHighlighted())
                out.push_back(r);
        return out;
    }
    bool redShown(const std::string& key, int64_t row) {
        // The dot is looked up under the button, not under the cell, because a button may itself
        // be named "imgRed". The result is false for an undrawn row too, so assert tabButton first
        // where that difference matters.
        auto b = tabButton(key, row);
        auto red = b ? b->getChildByName("imgRed") : nullptr;
        return red && red->isVisible();
    }
    // Null until the page has been built. Page keys differ from tab keys: tabName1 shows
    // "ruishou", tabName4 "doubleexp" and tabName5 "lottery".
    host::WidgetPtr page(const std::string& key, const std::string& pageKey) {
        auto* s = screen(key);
        return s ? s->builtPage(pageKey) : nullptr;
    }
    // False both for a page never built and for one built but hidden; use page() to tell the two
    // apart.
    bool pageShown(const std::string& key, const std::string& pageKey) {
        auto p = page(key, pageKey);
        return p && p->isVisible();
    }
    // Finds a widget by name on a built page, shown or hidden. Null when the page is not built,
    // the name is not there, or the widget is not a T.
    template <class T = host::Widget>
    std::shared_ptr<T> onPage(const std::string& key, const std::string& pageKey, const std::string& name) {
        auto p = page(key, pageKey);
        return p ? std::dynamic_pointer_cast<T>(p->findByName(name)) : nullptr;
    }
    std::string countOf(const std::string& key, const std::string& pageKey) {
        // The marker text makes a missing label fail a comparison with a readable message instead
        // of a null dereference.
        auto label = onPage<host::Text>(key, pageKey, "labCount");
        return label ? label->getString() : "<no label>";
    }
    // sent gives the full request bodies, actions only their action names in order. Both cover
    // what was collected for this hall's path since the last forgetRequests.
    std::vector<json> sent(const EventHallCase& hall) { return scriptsTo(hall.path); }
    std::vector<std::string> actions(const EventHallCase& hall) { return actionsTo(hall.path); }
    // The three pages of every hall, chosen through tabs 1 to 3.
    void threePages(const EventHallCase& hall) {
        // The double page's tab stands in the middle on purpose: the event hall chooses tabName4
        // by default only when another cell follows it. So after this call the celebration halls
        // show the beast page and the event hall the double page.
        tabs(hall, json::array({eventHallTab("瑞兽", "tabName1"), eventHallTab("双倍", "tabName4"),
                                eventHallTab("探宝", "tabName5")}));
    }
    std::vector<std::string> openEvents() {
        // The events list keeps growing through a test, so clear it before the action whose panel
        // openings are to be read.
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.name == Notify::EVENT_OPEN_PANEL)
                out.push_back(e.get<std::string>("str"));
        return out;
    }
    // What a prize cell shows: nothing when hidden, else the slot's item type.
    std::optional<int32_t> cellShows(const std::string& key, const std::string& name) {
        // The outcomes stay distinct: nullopt for a missing or hidden cell, -1 for a visible cell
        // without slot state, 0 for a slot without an item type, otherwise the item id. A cell
        // that is visible but empty therefore cannot pass as a hidden one.
        auto cell = onPage(key, "lottery", name);
        if (!cell || !cell->isVisible())
            return std::nullopt;
        auto st = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
        return st ? st->typeId.value_or(0) : -1;
    }
};

TEST_F(EventHalls, EachHallAsksForItsTabsOnceAndAsksForRedDotsAfterEachTabList) {
    for (const auto& hall : kEventHalls) {
        SCOPED_TRACE(hall.key);
        // Clears what the previous round of the loop left behind, so the next check sees the
        // requests of this opening alone.
        forgetRequests();
        openHall(hall.key);
        ASSERT_TRUE(isOpen(hall.key));
        EXPECT_EQ(sent(hall), (std::vector<json>{eventHallAsk("reqTabList")}));

        // Another hall's tab cmd and another hall's push type draw nothing.
        const char* otherCmd =
            std::string(hall.tabCmd) == "updateQinDianTabs" ? "updateJingCaiTabs" : "updateQinDianTabs";
        // Right push type, wrong cmd: the list would be valid for the other kind of hall, so only
        // the cmd can be the reason it draws nothing.
        hallPush(hall.key, {{"cmd", otherCmd}, {"tabTable", json::array({eventHallTab("瑞兽", "tabName1")})}});
        // Now the reverse, the right cmd under another hall's type. The two celebration halls
        // share one cmd, so for them the type alone keeps their lists apart.
        const std::string otherType = hall.key == std::string("PanelHeQuAct") ? "PanelCelebrationAct" : "PanelHeQuAct";
        push(otherType, json{{"cmd", hall.tabCmd}, {"tabTable", json::array({eventHallTab("瑞兽", "tabName1")})}});
        frames(2);
        EXPECT_FALSE(tabButton(hall.key, 1));
        EXPECT_EQ(actions(hall), (std::vector<std::string>{"reqTabList"}));

        // Drops the opening request so the count below covers the two tab lists alone.
        forgetRequests();
        tabs(hall, json::array({eventHallTab("双倍", "tabName4")}));
        tabs(hall, json::array({eventHallTab("瑞兽", "tabName1"), eventHallTab("双倍", "tabName4")}));
        const std::vector<std::string> all = actions(hall);
        // One red dot request per list, so two lists give two. The page requests that may come in
        // between are left out of this count, as they differ by hall.
        EXPECT_EQ(std::count(all.begin(), all.end(), "updateRedpoint"), 2);
        ASSERT_FALSE(sent(hall).empty());
        EXPECT_EQ(sent(hall).front(), eventHallAsk("updateRedpoint")) << "right after the build, before a page asks";
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, TabCaptionsKeysAndTitleFollowEachHallsRules) {
    // What one hall is expected to draw. An unset tint means the colours are not checked, and an
    // empty titles list means the hall has no imgTitle.
    struct Case {
        const char* key;
        bool renamed;                      // the button takes the tab key as its name
        std::optional<host::Color3B> tint; // the unchosen caption tint
        std::vector<std::string> titles;   // imgTitle after actType 1, 2 and 7
        std::vector<int> outline;          // the caption outline: r, g, b, width
    };
    // Kept in the order of kEventHalls, because the loop reads both tables with the same index.
    const std::vector<Case> cases{
        {"PanelCelebrationAct", true, std::nullopt, {"title", "title_hf", "title_hf"}, {0x0e, 0x06, 0x00, 1}},
        {"PanelHeQuAct", true, std::nullopt, {"title", "title_hf", "title_hf"}, {0x0e, 0x06, 0x00, 1}},
        {"PanelJingCaiAct", false, host::Color3B{195, 173, 136}, {}, {0, 0, 0, 1}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const auto& hall = kEventHalls[i];
        SCOPED_TRACE(c.key);
        openHall(c.key);
        std::vector<std::string> titles;
        // 1 gives the plain title, while 2 and 7 both give "title_hf". The 7 shows that the second
        // title is not tied to the value 2 alone.
        for (int actType : {1, 2, 7}) {
            tabs(hall, json::array({eventHallTab("瑞兽", "tabName1"), eventHallTab("探宝", "tabName5")}), actType);
            // A hall without this image adds nothing, so its titles stay empty and match the empty
            // list in the table.
            if (auto img = std::dynamic_pointer_cast<host::ImageView>(holder(c.key)->findByName("imgTitle")))
                titles.push_back(img->getTextureName());
        }
        EXPECT_EQ(titles, c.titles);

        auto first = tabButton(c.key, 1);
        auto second = tabButton(c.key, 2);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(second->getTitleText(), "探宝");
        // "btnMode" is the name the button has when no key is written to it, so it shows that the
        // event hall leaves the name alone.
        EXPECT_EQ(second->getName(), c.renamed ? "tabName5" : "btnMode");
        const auto& outline = second->getTitleRenderer().getOutline();
        EXPECT_TRUE(outline.enabled);
        EXPECT_EQ((std::vector<int>{outline.color.r, outline.color.g, outline.color.b, outline.size}), c.outline);
        // The event hall tints the chosen caption and gives the left one its normal tint back.
        const auto tintOf = [](const host::Button& b) {
            const host::Color3B t = b.getTitleColor();
            return std::vector<int>{t.r, t.g, t.b};
        };
        // Choosing the second tab and then the first puts both through a change: the second has
        // been chosen and left again, the first is chosen last. Without the first tap the second
        // button could show its starting tint without any restoring.
        tapThrough(second);
        frames(1);
        tapThrough(first);
        frames(1);
        if (c.tint) {
            EXPECT_EQ(tintOf(*second), (std::vector<int>{c.tint->r, c.tint->g, c.tint->b}));
            EXPECT_EQ(tintOf(*first), (std::vector<int>{253, 223, 174}));
        }
        EXPECT_TRUE(first->isHighlighted());
        EXPECT_FALSE(second->isHighlighted());
        close(c.key);
        frames(1);
    }
}

TEST_F(EventHalls, ARecordWithoutCaptionLeavesItsButtonAloneExceptInTheEventHall) {
    // Row 2 has a key but no caption; tapping it in the celebration halls chooses nothing.
    for (const auto& hall : kEventHalls) {
        SCOPED_TRACE(hall.key);
        const bool eventHall = hall.key == std::string("PanelJingCaiAct");
        openHall(hall.key);
        // tabName4 comes last so that the event hall makes no default choice here, and the lottery
        // page can only appear through the tap on row 2.
        tabs(hall, json::array({eventHallTab("瑞兽", "tabName1"), json{{"nameStr", "tabName5"}},
                                eventHallTab("双倍", "tabName4")}));
        auto nameless = tabButton(hall.key, 2);
        ASSERT_TRUE(nameless);
        // In all three halls the name stays "btnMode": the celebration halls skip a record without
        // a caption, and the event hall does not rename buttons.
        EXPECT_EQ(nameless->getName(), "btnMode");
        tapThrough(nameless);
        frames(1);
        // The key tabName5 was sent to every hall, yet only the event hall acts on it when the
        // caption is missing.
        EXPECT_EQ(pageShown(hall.key, "lottery"), eventHall);
        // Its red dot answers only where it was recorded.
        hallPush(hall.key, {{"cmd", "updateTabRed"}, {"name", "tabName5"}, {"show", true}});
        EXPECT_EQ(redShown(hall.key, 2), eventHall);
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, TheMergedHallWaitsForTheCelebrationAtlasNotItsOwn) {
    const auto& hall = kEventHalls[1];
    // Opened without openHall, with the last argument false, because this test delivers the atlas
    // callbacks itself, one at a time.
    open("PanelHeQuAct", json::object(), false);
    ASSERT_TRUE(isOpen("PanelHeQuAct"));
    frames_callback("uipic/PanelHeQuAct");
    frames(1);
    // The panel's holder exists at this point but its layout does not, which shows that the hall
    // is still waiting after its own atlas has arrived.
    ASSERT_TRUE(holder("PanelHeQuAct"));
    EXPECT_FALSE(holder("PanelHeQuAct")->findByName("tabList"));
    EXPECT_TRUE(sent(hall).empty());

    frames_callback("uipic/PanelCelebrationAct");
    frames(1);
    EXPECT_TRUE(widget("PanelHeQuAct", "tabList"));
    // The opening request goes out only once the layout is built, and just once.
    EXPECT_EQ(sent(hall), (std::vector<json>{eventHallAsk("reqTabList")}));
}

TEST_F(EventHalls, TheCelebrationHallsChooseTheFirstCellAtOnce) {
    for (size_t i = 0; i < 2; ++i) {
        const auto& hall = kEventHalls[i];
        SCOPED_TRACE(hall.key);
        openHall(hall.key);
        forgetRequests();
        // The treasure hunt tab comes first although its key has the higher number, so the default
        // is seen to follow the position in the list, not the key.
        tabs(hall, json::array({eventHallTab("探宝", "tabName5"), eventHallTab("瑞兽", "tabName1")}));
        EXPECT_EQ(screen(hall.key)->currentTab(), "tabName5");
        EXPECT_TRUE(pageShown(hall.key, "lottery"));
        EXPECT_FALSE(page(hall.key, "ruishou")) << "built on its first choice only";
        EXPECT_EQ(highlighted(hall.key, 2), (std::vector<int64_t>{1}));
        // The order counts: the red dot request follows the build of the list, and the page's own
        // request comes after it from the default choice.
        EXPECT_EQ(actions(hall), (std::vector<std::string>{"updateRedpoint", "updateLotteryData"}));
        // A second list keeps the tab on show.
        tabs(hall, json::array({eventHallTab("瑞兽", "tabName1"), eventHallTab("探宝", "tabName5")}));
        // The new list starts with tabName1, but the first-cell choice is not made again: the
        // lottery page stays and the beast page is still not built.
        EXPECT_TRUE(pageShown(hall.key, "lottery"));
        EXPECT_FALSE(page(hall.key, "ruishou"));
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, TheEventHallChoosesItsFourthTabWhenTheNextCellIsDrawn) {
    const auto& hall = kEventHalls[2];
    // chosenRow is the row expected to be highlighted after the list is drawn, or unset when no
    // tab is chosen.
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::optional<int64_t> chosenRow;
    };
    // tabName4 is chosen while the cell after it is drawn. In {1, 4, 5} drawing row 3 chooses row
    // 2, and in {4, 5} drawing row 2 chooses row 1. As the last or only record it has no following
    // cell, so nothing is chosen.
    const std::vector<Case> cases{
        {"in the middle", {"tabName1", "tabName4", "tabName5"}, 2},
        {"first of two", {"tabName4", "tabName5"}, 1},
        {"last: no tab is chosen", {"tabName1", "tabName5", "tabName4"}, std::nullopt},
        {"alone: no tab is chosen", {"tabName4"}, std::nullopt},
        {"absent", {"tabName1", "tabName5"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh opening, so a tab chosen or a page built in one case cannot carry
        // over into the next.
        openHall(hall.key);
        json list = json::array();
        for (const auto& k : c.keys)
            list.push_back(eventHallTab("页" + k, k));
        forgetRequests();
        tabs(hall, list);
        EXPECT_EQ(screen(hall.key)->currentTab(), c.chosenRow ? "tabName4" : "");
        EXPECT_EQ(pageShown(hall.key, "doubleexp"), c.chosenRow.has_value());
        EXPECT_EQ(highlighted(hall.key, static_cast<int64_t>(c.keys.size())),
                  c.chosenRow ? std::vector<int64_t>{*c.chosenRow} : std::vector<int64_t>{});
        const auto all = actions(hall);
        // The double page's request doubles as a counter of choices: exactly one when the default
        // applies, none otherwise.
        EXPECT_EQ(std::count(all.begin(), all.end(), "updateDoubleCount"), c.chosenRow ? 1 : 0);
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, ASecondEventHallTabListChoosesOnlyFromItsOwnButtons) {
    const auto& hall = kEventHalls[2];
    openHall(hall.key);
    tabs(hall, json::array({eventHallTab("瑞兽", "tabName1"), eventHallTab("双倍", "tabName4"),
                            eventHallTab("探宝", "tabName5")}));
    ASSERT_EQ(screen(hall.key)->currentTab(), "tabName4");

    // The new list has the fourth tab last: the earlier build's button is not chosen again.
    forgetRequests();
    // If the button kept from the first build were used, drawing this list would choose tabName4
    // again and send updateDoubleCount; the single updateRedpoint shows that it does not happen.
    tabs(hall, json::array({eventHallTab("探宝", "tabName5"), eventHallTab("瑞兽", "tabName1"),
                            eventHallTab("双倍", "tabName4")}));
    EXPECT_EQ(actions(hall), (std::vector<std::string>{"updateRedpoint"}));
    // The event hall also does not fall back to the first cell, which holds tabName5 here.
    EXPECT_FALSE(page(hall.key, "lottery"));

    // The next list has it first: its own first button is chosen.
    forgetRequests();
    tabs(hall, json::array({eventHallTab("双倍", "tabName4"), eventHallTab("瑞兽", "tabName1")}));
    // The double page already exists, yet choosing it asks for its data again: in the event hall
    // the request goes with each choice, not with the build.
    EXPECT_EQ(actions(hall), (std::vector<std::string>{"updateRedpoint", "updateDoubleCount"}));
    EXPECT_EQ(highlighted(hall.key, 2), (std::vector<int64_t>{1}));
    EXPECT_EQ(screen(hall.key)->currentTab(), "tabName4");
}

TEST_F(EventHalls, ChoosingTheShownTabAgainShowsItAgainAndAnUnknownKeyShowsNothing) {
    struct Case {
        size_t hall;
        int again; // requests of the beast page when its shown tab is chosen again
    };
    // The numbers are indexes into kEventHalls: both celebration halls stay silent when the shown
    // tab is tapped again, while the event hall asks once more.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}}) {
        const auto& hall = kEventHalls[c.hall];
        SCOPED_TRACE(hall.key);
        openHall(hall.key);
        // tabName12 and tabName0 lie just outside both ends of the valid keys. tabName12 also
        // starts with "tabName1", so a lookup by prefix would wrongly show the beast page.
        // tabName4 is last, which keeps the event hall from choosing a default.
        tabs(hall, json::array({eventHallTab("瑞兽", "tabName1"), eventHallTab("未知", "tabName12"),
                                eventHallTab("空", "tabName0"), eventHallTab("双倍", "tabName4")}));
        auto beast = tabButton(hall.key, 1);
        ASSERT_TRUE(beast);
        tapThrough(beast);
        frames(1);
        ASSERT_TRUE(pageShown(hall.key, "ruishou"));
        forgetRequests();
        tapThrough(beast);
        frames(1);
        EXPECT_TRUE(pageShown(hall.key, "ruishou"));
        EXPECT_EQ(static_cast<int>(sent(hall).size()), c.again);
        if (c.again) {
            EXPECT_EQ(sent(hall).back(), eventHallAsk("updateRsCount"));
        }

        // Keys outside "tabName1" to "tabName11": highlighted, the page area empty.
        for (int64_t row : {2, 3}) {
            auto unknown = tabButton(hall.key, row);
            ASSERT_TRUE(unknown);
            tapThrough(unknown);
            frames(1);
            EXPECT_FALSE(pageShown(hall.key, "ruishou"));
            EXPECT_FALSE(pageShown(hall.key, "doubleexp"));
            // An unknown key still counts as a choice for the highlight, which moves to its row
            // even though no page is shown.
            EXPECT_EQ(highlighted(hall.key, 4), (std::vector<int64_t>{row}));
        }
        // Returning from an unknown key has to bring the hidden beast page back, so the empty page
        // area is not a dead end.
        tapThrough(beast);
        frames(1);
        EXPECT_TRUE(pageShown(hall.key, "ruishou"));
        EXPECT_EQ(highlighted(hall.key, 4), (std::vector<int64_t>{1}));
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, RedDotsFollowTheirDrawnTabsAndIgnoreUndrawnOnes) {
    for (const auto& hall : kEventHalls) {
        SCOPED_TRACE(hall.key);
        openHall(hall.key);
        // Eleven tabs cover all the valid keys and are more than the view can hold, which leaves
        // row 11 without a cell.
        json list = json::array();
        for (int i = 1; i <= 11; ++i)
            list.push_back(eventHallTab("页" + std::to_string(i), "tabName" + std::to_string(i)));
        tabs(hall, list);
        ASSERT_TRUE(tabButton(hall.key, 2));
        ASSERT_FALSE(tabButton(hall.key, 11)) << "the last cell lies below the view";

        hallPush(hall.key, {{"cmd", "updateTabRed"}, {"name", "tabName2"}, {"show", true}});
        EXPECT_TRUE(redShown(hall.key, 2));
        // The neighbour is checked too, so a push that lit every dot would fail here.
        EXPECT_FALSE(redShown(hall.key, 3));
        hallPush(hall.key, {{"cmd", "updateTabRed"}, {"name", "tabName2"}, {"show", false}});
        EXPECT_FALSE(redShown(hall.key, 2));
        // A text of digits reads as its number.
        hallPush(hall.key, {{"cmd", "updateTabRed"}, {"name", "tabName2"}, {"show", "1"}});
        EXPECT_TRUE(redShown(hall.key, 2));
        hallPush(hall.key, {{"cmd", "updateTabRed"}, {"name", "tabName2"}, {"show", "0"}});
        EXPECT_FALSE(redShown(hall.key, 2));

        // Undrawn, unknown, or without a name: nothing changes.
        for (const json& bad : {json{{"cmd", "updateTabRed"}, {"name", "tabName11"}, {"show", true}},
                                json{{"cmd", "updateTabRed"}, {"name", "tabName99"}, {"show", true}},
                                json{{"cmd", "updateTabRed"}, {"show", true}},
                                json{{"cmd", "updateTabRed"}, {"name", 3}, {"show", true}}})
            hallPush(hall.key, bad);
        // Row 11 is left out because it has no cell to inspect; what matters is that its push did
        // not light the dot of a drawn row.
        for (int64_t r = 1; r <= 10; ++r)
            EXPECT_FALSE(redShown(hall.key, r)) << r;

        // A new list: the event hall hides a dot when it draws the cell again.
        hallPush(hall.key, {{"cmd", "updateTabRed"}, {"name", "tabName3"}, {"show", true}});
        ASSERT_TRUE(redShown(hall.key, 3));
        // The same list is pushed again, so the cells are drawn anew with the same keys. Only the
        // event hall's result is fixed here; for the celebration halls the test makes no claim
        // about the dot after a redraw.
        tabs(hall, list);
        if (hall.key == std::string("PanelJingCaiAct")) {
            EXPECT_FALSE(redShown(hall.key, 3));
        }
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, ScrolledTabCellsShowOnlyTheirOwnHighlightTintAndRedDot) {
    const auto tintOf = [](const host::Button& b) {
        const host::Color3B t = b.getTitleColor();
        return std::vector<int>{t.r, t.g, t.b};
    };
    for (const auto& hall : kEventHalls) {
        SCOPED_TRACE(hall.key);
        const bool eventHall = hall.key == std::string("PanelJingCaiAct");
        openHall(hall.key);
        json list = json::array();
        for (int i = 1; i <= 11; ++i)
            list.push_back(eventHallTab("页" + std::to_string(i), "tabName" + std::to_string(i)));
        tabs(hall, list);
        auto view = tabList(hall.key);
        ASSERT_TRUE(view);
        // Jumps to one end of the list and runs a frame so the cells for the new position are
        // drawn before anything is read.
        const auto scroll = [&](bool toEnd) {
            const auto& table = *view->getTableView();
            view->setContentOffset({0, toEnd ? table.maxContainerOffset().y : table.minContainerOffset().y});
            frames(1);
        };
        // Rows with a visible dot among the drawn cells; an undrawn row counts as having none.
        const auto dots = [&] {
            std::vector<int64_t> out;
            for (int64_t r = 1; r <= 11; ++r)
                if (redShown(hall.key, r))
                    out.push_back(r);
            return out;
        };
        // Brings all halls to the same start. With eleven tabs the event hall has chosen tabName4
        // by default, while the celebration halls already stand on the first tab.
        tapThrough(tabButton(hall.key, 1));
        frames(1);
        hallPush(hall.key, {{"cmd", "updateTabRed"}, {"name", "tabName1"}, {"show", true}});
        ASSERT_EQ(highlighted(hall.key, 11), (std::vector<int64_t>{1}));
        ASSERT_EQ(dots(), (std::vector<int64_t>{1}));

        scroll(true);
        ASSERT_TRUE(tabButton(hall.key, 11));
        ASSERT_FALSE(tabButton(hall.key, 1)) << "the first cells were reused";
        // The cells now in view were made for other rows. If drawing a cell did not reset the
        // highlight and the dot, row 1's marks would turn up on one of the last rows.
        EXPECT_TRUE(highlighted(hall.key, 11).empty());
        EXPECT_TRUE(dots().empty());
        if (eventHall) {
            for (int64_t r = 2; r <= 11; ++r)
                if (auto b = tabButton(hall.key, r)) {
                    EXPECT_EQ(tintOf(*b), (std::vector<int>{195, 173, 136})) << r;
                }
        }
        EXPECT_EQ(screen(hall.key)->currentTab(), "tabName1") << "the chosen tab stays chosen off screen";
        EXPECT_TRUE(pageShown(hall.key, "ruishou"));

        scroll(false);
        ASSERT_TRUE(tabButton(hall.key, 1));
        // The highlight is worked out again from the current tab when row 1 is drawn, not carried
        // along by the cell.
        EXPECT_EQ(highlighted(hall.key, 11), (std::vector<int64_t>{1}));
        // The event hall hides a dot whenever it draws the cell.
        EXPECT_EQ(dots(), eventHall ? std::vector<int64_t>{} : std::vector<int64_t>{1});
        if (eventHall) {
            EXPECT_EQ(tintOf(*tabButton(hall.key, 1)), (std::vector<int>{253, 223, 174}));
        }

        // Choosing a tab while scrolled away leaves the first one plain when it comes back.
        scroll(true);
        // Row 1 has no cell at this moment, so its highlight cannot be taken off directly; it has
        // to come out plain when the cell is next drawn.
        tapThrough(tabButton(hall.key, 11));
        frames(1);
        EXPECT_EQ(highlighted(hall.key, 11), (std::vector<int64_t>{11}));
        scroll(false);
        EXPECT_TRUE(highlighted(hall.key, 11).empty());
        if (eventHall) {
            EXPECT_EQ(tintOf(*tabButton(hall.key, 1)), (std::vector<int>{195, 173, 136}));
        }
        tapThrough(tabButton(hall.key, 1));
        frames(1);
        EXPECT_EQ(screen(hall.key)->currentTab(), "tabName1");
        EXPECT_EQ(highlighted(hall.key, 11), (std::vector<int64_t>{1}));
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, ATabKeyedLikeTheRedDotKeepsItsButtonAndItsDot) {
    // Only the two celebration halls give the button the tab key as its name, so the clash of
    // names can arise only there.
    for (size_t i = 0; i < 2; ++i) {
        const auto& hall = kEventHalls[i];
        SCOPED_TRACE(hall.key);
        openHall(hall.key);
        tabs(hall, json::array({eventHallTab("瑞兽", "tabName1"), eventHallTab("红点", "imgRed")}));
        auto button = tabButton(hall.key, 2);
        ASSERT_TRUE(button);
        ASSERT_EQ(button->getName(), "imgRed");
        // The button and its dot now share the name "imgRed". A search from the cell downwards
        // could meet the button first and hide the whole tab, so the button has to stay visible
        // after a push that hides the dot.
        hallPush(hall.key, {{"cmd", "updateTabRed"}, {"name", "imgRed"}, {"show", false}});
        EXPECT_TRUE(button->isVisible());
        hallPush(hall.key, {{"cmd", "updateTabRed"}, {"name", "imgRed"}, {"show", true}});
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(redShown(hall.key, 2));
        EXPECT_FALSE(redShown(hall.key, 1));
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, ThePageCountdownShowsFormatEightAndEnds) {
    // The countdown is tested on the page layout alone, without opening a hall, so no push or tab
    // choice can touch the label.
    auto root = UILayoutLoader::load("uilayout/PanelCelebrationAct_ruishou.uif");
    ASSERT_TRUE(root);
    scene->addChild(root);
    auto label = std::dynamic_pointer_cast<host::Text>(root->findByName("labCount"));
    ASSERT_TRUE(label);

    struct Case {
        double seconds;
        std::vector<std::string> shown; // at once, then after each second
    };
    // Zero, negative and NaN inputs end at once, and the 3 second case repeats the end text to
    // show it stays. 90061 is 86400 + 3600 + 60 + 1, that is one day, one hour, one minute and one
    // second; with days the text ends in a small s, without days in a capital S.
    const std::vector<Case> cases{
        {0, {"活动已结束"}},
        {-5, {"活动已结束"}},
        {std::nan(""), {"活动已结束"}},
        {3, {"00时00分03S", "00时00分02S", "00时00分01S", "活动已结束", "活动已结束"}},
        // A part of a second left is a second to count.
        {0.5, {"00时00分01S", "活动已结束"}},
        {1.5, {"00时00分02S", "00时00分01S", "活动已结束"}},
        {90061, {"1天01时01分01s", "1天01时01分00s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Puts a neutral text back so that each first reading is known to come from this update
        // and not from the case before.
        label->setString("00:00:00");
        LabelCountdown::updateCount(root, c.seconds);
        std::vector<std::string> shown{label->getString()};
        // Starts at 1 because the text at zero seconds was already read when the vector was made.
        for (size_t i = 1; i < c.shown.size(); ++i) {
            seconds(1);
            shown.push_back(label->getString());
        }
        EXPECT_EQ(shown, c.shown);
    }

    // A new value replaces the running count: one countdown on the label.
    LabelCountdown::updateCount(root, 100);
    seconds(2);
    LabelCountdown::updateCount(root, 2);
    EXPECT_EQ(label->getString(), "00时00分02S");
    seconds(2);
    EXPECT_EQ(label->getString(), "活动已结束");
    seconds(3);
    EXPECT_EQ(label->getString(), "活动已结束") << "the replaced count is gone";
    EXPECT_FALSE(LabelCountdown::running(label));

    // A huge value is held, and counts down.
    LabelCountdown::updateCount(root, 1e300);
    const std::string huge = label->getString();
    EXPECT_NE(huge.find("天"), std::string::npos);
    seconds(1);
    EXPECT_NE(label->getString(), huge);
    EXPECT_TRUE(LabelCountdown::running(label));

    // No page, or a page without the label: nothing.
    LabelCountdown::updateCount(nullptr, 5);
    auto bare = host::Widget::create();
    LabelCountdown::updateCount(bare, 5);
    EXPECT_FALSE(LabelCountdown::running(bare));
}

TEST_F(EventHalls, CountdownPushesReachOnlyBuiltPagesWhichKeepCountingWhileHidden) {
    for (const auto& hall : kEventHalls) {
        SCOPED_TRACE(hall.key);
        openHall(hall.key);
        threePages(hall);
        // The celebration halls show the beast page, the event hall the double page.
        const bool eventHall = hall.key == std::string("PanelJingCaiAct");
        const std::string shownPage = eventHall ? "doubleexp" : "ruishou";
        const std::string shownCmd = eventHall ? "updateDoubleExpCount" : "updateRuiShouCount";
        const std::string otherPage = eventHall ? "ruishou" : "doubleexp";
        const std::string otherCmd = eventHall ? "updateRuiShouCount" : "updateDoubleExpCount";
        ASSERT_TRUE(pageShown(hall.key, shownPage));

        // This push comes first, while the other page is not built yet. It is expected to have no
        // effect, then or later.
        hallPush(hall.key, {{"cmd", otherCmd}, {"time", 50}});
        hallPush(hall.key, {{"cmd", shownCmd}, {"time", 10}});
        EXPECT_EQ(countOf(hall.key, shownPage), "00时00分10S");

        // The other page is built now; the record that came before it was dropped.
        tapThrough(tabButton(hall.key, eventHall ? 1 : 2));
        frames(1);
        ASSERT_TRUE(pageShown(hall.key, otherPage));
        EXPECT_FALSE(pageShown(hall.key, shownPage));
        // This is the layout's own text. A stored push of 50 seconds would show up here as a
        // running count instead.
        EXPECT_EQ(countOf(hall.key, otherPage), "00:00:00");

        seconds(3);
        // 10 seconds minus the 3 that passed while the other page was in front.
        EXPECT_EQ(countOf(hall.key, shownPage), "00时00分07S") << "a hidden page keeps counting";
        // A push for the hidden page redraws it.
        hallPush(hall.key, {{"cmd", shownCmd}, {"time", "abc"}});
        EXPECT_EQ(countOf(hall.key, shownPage), "活动已结束") << "a value that is no number counts as 0";
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, PageDataIsAskedOncePerOpeningExceptInTheEventHall) {
    for (const auto& hall : kEventHalls) {
        SCOPED_TRACE(hall.key);
        const bool eventHall = hall.key == std::string("PanelJingCaiAct");
        // The second opening shows that "once" is counted per opening: closing the hall clears the
        // memory of what was asked, so the celebration halls ask again.
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            openHall(hall.key);
            threePages(hall);
            // Two full rounds over the three tabs. A hall that asks on each choice sends two
            // requests per page, one that asks only the first time sends one.
            for (int64_t row : {1, 2, 3, 1, 2, 3}) {
                tapThrough(tabButton(hall.key, row));
                frames(1);
            }
            auto all = actions(hall);
            const auto times = [&](const char* a) { return std::count(all.begin(), all.end(), a); };
            // The event hall's default tab adds one choice of the double page.
            EXPECT_EQ(times("updateRsCount"), eventHall ? 2 : 1);
            EXPECT_EQ(times("updateDoubleCount"), eventHall ? 3 : 1);
            EXPECT_EQ(times("updateLotteryData"), eventHall ? 2 : 1);
            // Falls back to null when params is missing, and null is not equal to an empty object,
            // so a request without params fails as well.
            for (const auto& j : sent(hall))
                EXPECT_EQ(j.value("params", json()), json::object()) << j.dump();
            close(hall.key);
            frames(1);
            forgetRequests();
        }
    }
}

TEST_F(EventHalls, PageButtonsAskForTheBeastAndOpenTheTreasureHunt) {
    for (const auto& hall : kEventHalls) {
        SCOPED_TRACE(hall.key);
        openHall(hall.key);
        threePages(hall);
        // Needed for the event hall, which starts on the double page; in the other halls the beast
        // page is already on show.
        tapThrough(tabButton(hall.key, 1));
        frames(1);
        forgetRequests();
        tapThrough(onPage(hall.key, "ruishou", "btnVcion"));
        EXPECT_EQ(sent(hall), (std::vector<json>{eventHallAsk("reqRuiShowGo")}));

        tapThrough(tabButton(hall.key, 3));
        frames(1);
        forgetRequests();
        // Opening the hall may have left events of its own in the list, and the check below
        // expects exactly one panel opening.
        events.clear();
        tapThrough(onPage(hall.key, "lottery", "btnLottery"));
        frames(1);
        EXPECT_EQ(openEvents(), (std::vector<std::string>{"extend_lottory"}));
        EXPECT_TRUE(sent(hall).empty()) << "the showcase button sends nothing";
        // The opened panel would otherwise stay over the next hall in the loop.
        if (isOpen("extend_lottory"))
            close("extend_lottory");
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHalls, TheShowcaseDrawsUpToFourFeaturedItems) {
    const auto& hall = kEventHalls[0];
    openHall(hall.key);
    // A single tab is enough here, because this hall chooses its first cell at once and so builds
    // the showcase page without a tap.
    tabs(hall, json::array({eventHallTab("探宝", "tabName5")}));
    ASSERT_TRUE(pageShown(hall.key, "lottery"));
    struct Case {
        const char* what;
        json equips;
        std::vector<std::optional<int32_t>> cells;
    };
    // num is passed as json so that a case can send it as text, as the last one does with "2".
    const auto item = [](int32_t id, json num) { return json{{"id", id}, {"num", std::move(num)}}; };
    // All cases are pushed to the same page in turn, so "none" after "five" also shows that filled
    // cells are hidden again. A bad entry leaves its own cell empty and the later ones do not move
    // up: the valid fourth entry lands in icon4.
    const std::vector<Case> cases{
        {"two", json::array({item(10001, 1), item(10002, 3)}), {10001, 10002, std::nullopt, std::nullopt}},
        {"five",
         json::array({item(10001, 1), item(10002, 1), item(10003, 1), item(10004, 1), item(10005, 1)}),
         {10001, 10002, 10003, 10004}},
        {"none", json::array(), {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"not a list", "x", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"entries that are not {id, num}",
         json::array({json{{"id", 10001}}, "x", json{{"id", "a"}, {"num", 1}}, item(10004, "2")}),
         {std::nullopt, std::nullopt, std::nullopt, 10004}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hallPush(hall.key, {{"cmd", "updateLotteryData"}, {"time", 60}, {"equips", c.equips}});
        std::vector<std::optional<int32_t>> cells;
        for (int i = 1; i <= 4; ++i)
            cells.push_back(cellShows(hall.key, "icon" + std::to_string(i)));
        EXPECT_EQ(cells, c.cells);
        // The time of 60 seconds is applied even when the item list is not usable, so a bad equips
        // value does not stop the rest of the push.
        EXPECT_EQ(countOf(hall.key, "lottery"), "00时01分00S");
    }
}

TEST_F(EventHalls, APageLoadsItsBackgroundAndIsBuiltOncePerOpening) {
    screentest::DeviceFiles device;
    // The picture has to be in place before the hall opens, since the beast page is built together
    // with the first tab list.
    device.file("needload/Celebration/img_ruishou_bg.jpg");
    const auto& hall = kEventHalls[1];
    openHall(hall.key);
    threePages(hall);
    // Holding this pointer to the end of the test keeps the old page object alive, so a page built
    // later cannot get the same address and the last comparison is meaningful.
    auto first = page(hall.key, "ruishou");
    ASSERT_TRUE(first);
    // Lets the loading of the background finish before the texture name is read.
    settle();
    auto bg = onPage<host::ImageView>(hall.key, "ruishou", "tabBg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTextureName(), "needload/Celebration/img_ruishou_bg.jpg");
    EXPECT_EQ(first->getParent(), widget(hall.key, "tabBox").get());
    EXPECT_EQ(first->getPosition().x, 0);
    EXPECT_EQ(first->getPosition().y, 0);

    tapThrough(tabButton(hall.key, 2));
    frames(1);
    tapThrough(tabButton(hall.key, 1));
    frames(1);
    EXPECT_EQ(page(hall.key, "ruishou"), first) << "shown again, not built again";
    // The two children are the beast and double pages. The treasure hunt tab was never chosen, so
    // its page does not exist, and a page built twice would raise the count.
    EXPECT_EQ(widget(hall.key, "tabBox")->getChildrenCount(), 2u);

    close(hall.key);
    frames(1);
    openHall(hall.key);
    threePages(hall);
    EXPECT_NE(page(hall.key, "ruishou"), first) << "a new opening builds it anew";
}

} // namespace event_hall_screen_test
