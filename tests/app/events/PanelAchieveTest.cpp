// The achievements screen: the page chosen at opening and its one request, the badge row's order
// and looks, the selection, the detail area with its progress line and buttons, the activation
// chain with the unlock effect, the go action, the points help, the medal page (levels, the next
// and worn medal lines, the medal list, the halo and the upgrade effect), the shop drawer and its
// buy throttle on the host clock, and recharge.
#include "app/panels/events/PanelAchieve.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/ImageView.h"
#include "host/RichText.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_achieve_test {

using nlohmann::json;
using utiltest::tapThrough;

// The three names belong to different channels: the key opens and finds the screen, the type
// addresses pushes to it, and the path is where its requests arrive.
constexpr const char* kAchieveKey = "main_achieve";
constexpr const char* kAchieveType = "PanelAchieve";
constexpr const char* kAchievePath = "gui.PanelAchieve.onPanelData";

// One run of text in the progress line with its colour. Equality is by both, so a whole line can
// be compared as a vector, and a right text in the wrong colour fails.
struct AchievePiece {
    std::string text;
    host::Color3B colour;
    bool operator==(const AchievePiece&) const = default;
};

// Lets gtest print a piece readably when a comparison fails. The casts matter: colour parts are
// bytes, which a stream would write as characters.
std::ostream& operator<<(std::ostream& os, const AchievePiece& p) {
    return os << "{" << p.text << " #" << int(p.colour.r) << "," << int(p.colour.g) << "," << int(p.colour.b) << "}";
}

class AchieveScreen : public screentest::ScreenFixture {
protected:
    // The client's items and character are global and outlast a test, so they are cleared before
    // the first drawing. Then twelve medals are loaded, each an item that points at its attribute
    // row.
    AchieveScreen() {
        NetClient.mItems.clear();
        NetClient.mCharacter = NetCharacter{};
        // Medal n carries the attack ranges n-2n, 10n-20n and 100n-200n.
        for (int n = 1; n <= 12; ++n) {
            ItemCfg c;
            c.Id = 14500000 + n;
            c.Name = "勋章" + std::to_string(n);
            // Links the item to the attribute row made below. Medal 3 is item 14500003 with row
            // 903, and its ranges read 3-6, 30-60 and 300-600; the factors 1, 10 and 100 show at
            // once if two attributes are mixed up.
            c.AttrId = 900 + n;
            ItemConfig.LoadConfig(c);
            AttrCfg a;
            a.Id = 900 + n;
            a.DC = n;
            a.DCMAX = 2 * n;
            a.MC = 10 * n;
            a.MCMAX = 20 * n;
            a.SC = 100 * n;
            a.SCMAX = 200 * n;
            AttrConfig.LoadConfig(a);
        }
    }
    // Clears the client state for whatever test runs next. The config rows stay loaded; the next
    // constructor loads the same ids again.
    ~AchieveScreen() override {
        NetClient.mItems.clear();
        NetClient.mCharacter = NetCharacter{};
    }

    // Puts the effect pictures on the device. It is left to each test to call, because without the
    // unlock effect activation takes another way. The prefix shows up in picture names: the first
    // frame of 65400 is fx65400_00.
    void effects() {
        for (int id : {65400, 65401, 50024})
            device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
    }
    // The extra fields are handed to the screen as it opens; {"tab", 2} starts it on the medal
    // page.
    void openAchieve(json extra = json::object()) {
        open(kAchieveKey, std::move(extra));
        frames(2);
        ASSERT_TRUE(isOpen(kAchieveKey));
    }
    PanelAchieve* screen() { return module<PanelAchieve>(kAchieveKey); }
    // Goes through the same push channel as the server's messages and then runs two frames, so
    // what the push changes is drawn before the test looks.
    void achievePush(json body) {
        push(kAchieveType, body);
        frames(2);
    }
    // Gives the full bodies of one action's requests; actions() gives only the names, but of every
    // request on the path and in order, so it also shows unwanted ones.
    std::vector<json> sentOf(const std::string& action) { return scriptsTo(kAchievePath, action); }
    std::vector<std::string> actions() { return actionsTo(kAchievePath); }
    host::NodePtr part(const std::string& name) {
        auto h = holder(kAchieveKey);
        return h ? h->findByName(name) : nullptr;
    }
    void click(const std::string& name) {
        auto w = part(name);
        ASSERT_TRUE(w) << name;
        tapThrough(w);
        frames(1);
    }
    // A missing part counts as hidden, so tests that expect a part to be hidden pass without it.
    bool visible(const std::string& name) {
        auto w = part(name);
        return w && w->isVisible();
    }
    // Takes the string of a text or the title of a button, so tests can use one call for both
    // kinds.
    std::string label(const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(part(name));
        if (t)
            return t->getString();
        auto b = std::dynamic_pointer_cast<host::Button>(part(name));
        return b ? b->getTitleText() : "<none>";
    }
    // The halo's picture; "" without a halo.
    static std::string halo(const host::NodePtr& node) {
        // Looks only at direct children, so a halo deeper down or on another widget does not
        // count.
        auto h = node ? node->getChildByName("img_bln") : nullptr;
        if (!h)
            return "";
        auto image = std::dynamic_pointer_cast<host::ImageView>(h);
        return image ? image->getTextureName() : "<not an image>";
    }
    // A button title's outline as "rrggbb,width"; "none" when it has none.
    static std::string outline(const host::NodePtr& node) {
        auto b = std::dynamic_pointer_cast<host::Button>(node);
        if (!b)
            return "<no button>";
        const host::TextOutline& o = b->getTitleRenderer().getOutline();
        if (!o.enabled)
            return "none";
        // Six hex digits, the comma and the closing zero leave eight places for the width;
        // snprintf cuts off anything longer instead of writing past the end.
        char out[16];
        std::snprintf(out, sizeof out, "%02x%02x%02x,%d", o.color.r, o.color.g, o.color.b, o.size);
        return out;
    }
    static std::optional<int32_t> slotType(const host::NodePtr& parent) {
        // No parent, no slot and an empty slot all end as nullopt.
        auto st = parent ? UIItem::slotState(parent->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    static int effectId(const host::NodePtr& node) {
        // An effect is recognised by the animation kept in its node's user data. The entry may be
        // there and still hold a null pointer, so both are tested; 0 means no effect.
        const auto* anim = node ? node->getUser<core::AnimationPtr>("animation") : nullptr;
        return anim && *anim ? (*anim)->id : 0;
    }
    // Cells count from 1 in the order shown after sorting, not in the order pushed. The result is
    // null when the list has no such row.
    host::WidgetPtr badgeCell(int64_t n) {
        auto list = std::dynamic_pointer_cast<UITableView>(part("achieveList"));
        return list ? list->getModelByIndex(n) : nullptr;
    }
    host::WidgetPtr shopCell(int64_t n) {
        auto list = std::dynamic_pointer_cast<UITableView>(part("listshop"));
        return list ? list->getModelByIndex(n) : nullptr;
    }
    static std::string cellText(const host::WidgetPtr& cell, const std::string& name) {
        auto t = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    static bool cellShows(const host::WidgetPtr& cell, const std::string& name) {
        auto w = cell ? cell->findByName(name) : nullptr;
        return w && w->isVisible();
    }
    std::vector<AchievePiece> progressPieces() {
        // The coloured line is a rich label placed inside the plain label, so it is found through
        // that label. Elements that are not text are left out.
        auto holderLabel = part("lbltasks_percent");
        auto rich =
            holderLabel ? std::dynamic_pointer_cast<UIRichLabel>(holderLabel->getChildByName("rich_percent")) : nullptr;
        std::vector<AchievePiece> out;
        if (!rich)
            return out;
        for (const auto& e : rich->getRichText()->getElements())
            if (e.type == host::RichElement::Type::Text)
                out.push_back({e.text, e.color});
        return out;
    }
    // Builds one achievement. Name and picture are derived from the id, so a cell found by its
    // text leads back to its row: id 9 gives 成就9 and hz_9.
    static json row(int64_t id, double cur, double num, int activate, json extra = json::object()) {
        json r{{"taskId", id},
               {"name", "成就" + std::to_string(id)},
               {"huizhang", "hz_" + std::to_string(id)},
               {"curNum", cur},
               {"num", num},
               {"activate", activate}};
        // Extra fields are written last, so they can replace a base field as well as add one.
        for (auto& [k, v] : extra.items())
            r[k] = v;
        return r;
    }
    // Takes any json for the rows, which lets a test push something that is not a list.
    void list(json rows, json score = 0) { achievePush({{"cmd", "updateList"}, {"score", score}, {"data", rows}}); }
    void detail(json data) { achievePush({{"cmd", "updateAchieveWithId"}, {"data", data}}); }
    // Builds the medal page's push with all twelve medals and 30 of 120 points. It has no breath,
    // up or medalShop unless the extra adds them, and the extra can also replace the list or the
    // level.
    static json medals(int level, json extra = json::object()) {
        json data = json::array();
        for (int n = 1; n <= 12; ++n)
            data.push_back({{"name", "勋章" + std::to_string(n)}});
        json body{{"cmd", "updateXunzhang"}, {"score", 30}, {"scoreMax", 120}, {"medalLv", level}, {"data", data}};
        for (auto& [k, v] : extra.items())
            body[k] = v;
        return body;
    }
    static json shopRows() {
        // The three rows differ in the shapes the screen must accept: a price as number and as
        // text, a store id as number, as text and absent, and three kinds of money, each with its
        // own coin picture.
        return json::array(
            {{{"id", 10001}, {"name", "成就令牌"}, {"money", 50}, {"storeId", 7}, {"MoneyKind", 102}},
             {{"id", 10002}, {"name", "令牌包"}, {"money", "200"}, {"storeId", "s8"}, {"MoneyKind", 101}},
             {{"id", 10003}, {"name", "无货"}, {"money", 1}, {"MoneyKind", 100}}});
    }
    // Puts the medal straight into the client's items at the medal position. Nothing is announced,
    // so the screen shows it only when a later push makes it draw again.
    static void wear(int32_t typeId) {
        NetItem it;
        it.position = Const::ITEM_ACHIEVE_MEDAL_POSITION;
        it.mTypeID = typeId;
        it.mNumber = 1;
        NetClient.mItems[Const::ITEM_ACHIEVE_MEDAL_POSITION] = it;
    }
    // Half a second is longer than the slide takes, so the drawer is at rest when this returns.
    void slideDrawer() {
        click("btn_buy");
        seconds(0.5);
    }

    screentest::DeviceFiles device;
};

// ---------------------------------------------------------------- opening

TEST_F(AchieveScreen, TheOpeningSelectsOnePageAndAsksOnlyForIt) {
    struct Case {
        json extra;
        int page;
    };
    // Only a whole 2, as a number or as text, opens page 2. Anything out of range, fractional or
    // null falls back to page 1.
    const std::vector<Case> cases{
        {json::object(), 1}, {{{"tab", 1}}, 1},   {{{"tab", 2}}, 2}, {{{"tab", 3}}, 1},
        {{{"tab", "2"}}, 2}, {{{"tab", 2.5}}, 1}, {{{"tab", 0}}, 1}, {{{"tab", nullptr}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.dump());
        forgetRequests();
        openAchieve(c.extra);
        // The list has one entry, so a request for the other page would fail this too.
        EXPECT_EQ(actions(), std::vector<std::string>{c.page == 1 ? "updateList" : "updateXunzhang"});
        EXPECT_EQ(visible("page1"), c.page == 1);
        EXPECT_EQ(visible("page2"), c.page == 2);
        auto tabs = std::dynamic_pointer_cast<UITab>(part("tab"));
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->getCurIndex(), c.page);
        // Closed so that the next case really opens the screen and does not find it still there.
        close(kAchieveKey);
        frames(1);
    }
}

// Checks the state before any push arrives. The pictures must be on the device before the opening,
// which is when the screen asks for them.
TEST_F(AchieveScreen, TheOpeningPlacesTheOverlayDrawerAndArrowAndStylesTheTabs) {
    device.file("needload/img_achieve_bg.jpg");
    device.file("needload/img_xunzhang_bg.jpg");
    device.file("needload/img_furnace_buy_bg.png");
    openAchieve();
    auto overlay = part("unlockLayer");
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getPosition(), (host::Vec2{0, 0}));
    auto drawer = part("LayerShop");
    ASSERT_TRUE(drawer);
    // The drawer starts 512 below the place it slides up to, at the same x.
    EXPECT_EQ(drawer->getPosition(), (host::Vec2{168, -512}));
    EXPECT_TRUE(visible("shopcontainer"));
    EXPECT_FLOAT_EQ(part("btn_arrow_left")->getRotation(), -180);
    auto tabs = std::dynamic_pointer_cast<UITab>(part("tab"));
    ASSERT_TRUE(tabs);
    // getTabs() counts from 0 while the tab index counts from 1, so page 2 is entry 1 here. The
    // size is fatal because both entries are read below.
    ASSERT_EQ(tabs->getTabs().size(), 2u);
    EXPECT_EQ(tabs->getTabs()[0]->getNormalTexture(), "tab_v4");
    EXPECT_EQ(tabs->getTabs()[0]->getPressedTexture(), "tab_v4_sel");
    auto title = std::dynamic_pointer_cast<host::Text>(tabs->getTabs()[1]->getChildByName("lblTitle"));
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->getFontSize(), 18);
    auto bar = std::dynamic_pointer_cast<UILoadingBar>(part("progressbar"));
    ASSERT_TRUE(bar && bar->getLabel());
    EXPECT_FLOAT_EQ(bar->getLabel()->getFontSize(), 18);
    EXPECT_EQ(bar->getLabel()->getTextColor(), (host::Color4B{0xf7, 0xf0, 0xe2, 255}));
    core::CacheManager::getInstance().update();
    for (auto [name, file] :
         {std::pair{"innerbg", "needload/img_achieve_bg.jpg"}, std::pair{"xunzhang_bg", "needload/img_xunzhang_bg.jpg"},
          std::pair{"shop_bg", "needload/img_furnace_buy_bg.png"}}) {
        auto image = std::dynamic_pointer_cast<host::ImageView>(part(name));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->getTextureName(), file);
    }
}

// Going back to a page that was already loaded asks for it again; the screen does not rely on what
// it received before.
TEST_F(AchieveScreen, SwitchingPagesAsksForThePageEachTime) {
    openAchieve();
    auto tabs = std::dynamic_pointer_cast<UITab>(part("tab"));
    ASSERT_TRUE(tabs);
    forgetRequests();
    tapThrough(tabs->getTabs()[1]);
    frames(1);
    EXPECT_TRUE(visible("page2"));
    EXPECT_FALSE(visible("page1"));
    tapThrough(tabs->getTabs()[0]);
    frames(1);
    EXPECT_TRUE(visible("page1"));
    EXPECT_EQ(actions(), (std::vector<std::string>{"updateXunzhang", "updateList"}));
}

// ---------------------------------------------------------------- the badge row

TEST_F(AchieveScreen, TheBadgeRowSortsByActivationPreviewRatioAndId) {
    openAchieve();
    // Four keys apply in turn: not activated before activated, no preview before preview, higher
    // ratio first, smaller id first. That gives 9 (0.9), 2 and 3 (both 0.5), 1 and 7 (both 0),
    // then the previews 6 and 4, then the activated 5 and 8. The last element is no object and is
    // dropped, leaving nine.
    list(json::array({
             row(5, 5, 5, 1),                         // activated: after every row not activated
             row(4, 0, 5, 0, {{"preShow", 1}}),       // a preview: after the rows that are not
             row(3, 2, 4, 0),                         // ratio 0.5
             row(2, 1, 2, 0),                         // ratio 0.5 too: the smaller id first
             row(9, 9, 10, 0),                        // ratio 0.9: first
             row(1, 3, 0, 0),                         // a target of 0: ratio 0, no division
             row(7, 5, -2, 0),                        // a negative target: ratio 0
             row(8, 1, 1, 1, {{"preShow", nullptr}}), // activated, not a preview
             row(6, 9, 9, 0, {{"preShow", "1"}}),     // a preview by numeric text: before the other by ratio
             json("not a row"),
         }),
         120);
    std::vector<int64_t> ids;
    for (const auto& r : screen()->rows())
        ids.push_back(r.value("taskId", int64_t(-1)));
    EXPECT_EQ(ids, (std::vector<int64_t>{9, 2, 3, 1, 7, 6, 4, 5, 8}));
    EXPECT_EQ(label("score"), "120");
    // The cells must follow the same order as rows(), or a tap would choose another achievement
    // than the one drawn.
    EXPECT_EQ(cellText(badgeCell(1), "modelname"), "成就9");

    // A list that is not a list leaves the row; the points still change.
    list("rows", 130);
    EXPECT_EQ(screen()->rows().size(), 9u);
    EXPECT_EQ(label("score"), "130");
    EXPECT_EQ(cellText(badgeCell(2), "modelname"), "成就2");
}

// Pushes one row for each state and checks the cell's looks. Row 4 has met its target but is a
// preview, so it gets the lock and no fireworks.
TEST_F(AchieveScreen, EachBadgeShowsItsStateFireworksAndLock) {
    effects();
    device.file("needload/hz_1.png");
    openAchieve();
    list(json::array({
        row(1, 7, 5, 0),                   // ready to activate
        row(2, 1, 5, 0),                   // in progress
        row(3, 5, 5, 1),                   // activated
        row(4, 5, 5, 0, {{"preShow", 1}}), // a locked preview
        row(5, 0, 5, 0, {{"huizhang", "../secret"}}),
    }));
    core::CacheManager::getInstance().update();
    frames(2);
    // Bright holds for an achievement that is complete, activated or a locked preview, and not for
    // one in progress.
    struct Case {
        int64_t id;
        bool bright, got, fireworks, lock;
    };
    for (const auto& c :
         {Case{1, true, false, true, false}, Case{2, false, false, false, false}, Case{3, true, true, false, false},
          Case{4, true, false, false, true}, Case{5, false, false, false, false}}) {
        SCOPED_TRACE(c.id);
        host::WidgetPtr cell;
        // The rows were sorted after the push, so the cell is searched by its name: row 3 is
        // activated and stands last, not third.
        for (int64_t n = 1; n <= 5; ++n)
            if (cellText(badgeCell(n), "modelname") == "成就" + std::to_string(c.id))
                cell = badgeCell(n);
        ASSERT_TRUE(cell);
        auto badge = std::dynamic_pointer_cast<host::Button>(cell->findByName("modelimg"));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->isBright(), c.bright);
        EXPECT_FLOAT_EQ(badge->getScale(), 0.55f);
        // A badge that kept its touches would hold back a drag that starts on it from the list
        // beneath.
        EXPECT_FALSE(badge->isSwallowTouches());
        EXPECT_EQ(cellShows(cell, "modelgot"), c.got);
        auto fireworks = cell->getChildByName("fireworks");
        // Accepts both a cell that never had fireworks and one where they are hidden.
        EXPECT_EQ(fireworks && fireworks->isVisible(), c.fireworks);
        if (c.fireworks) {
            EXPECT_EQ(effectId(fireworks), 65401);
            const host::Size s = cell->getContentSize();
            EXPECT_EQ(fireworks->getPosition(), (host::Vec2{s.width / 2, s.height / 2 + 8}));
        }
        // Every cell must have the lock sprite; only its visibility changes with the row.
        auto lock = std::dynamic_pointer_cast<host::Sprite>(cell->getChildByName("lockSprite"));
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->isVisible(), c.lock);
        if (c.lock) {
            EXPECT_EQ(lock->getPictureName(), "fx65400_00") << "the closed lock stands still";
        }
        if (c.id == 1) {
            EXPECT_EQ(badge->getNormalTexture(), "needload/hz_1.png");
        }
        // The name of row 5 has a path in it and must not reach the texture.
        if (c.id == 5) {
            EXPECT_EQ(badge->getNormalTexture().find("secret"), std::string::npos);
        }
    }
}

// Choosing a badge does two things, moving the frame and asking for that achievement's detail, and
// both happen without a tap when a list arrives.
TEST_F(AchieveScreen, TheFirstBadgeIsChosenAfterEachListAndATapChoosesAnother) {
    openAchieve();
    forgetRequests();
    list(json::array({row(11, 1, 5, 0), row(12, 2, 5, 0), row(13, 3, 5, 0)}));
    // Sorted by ratio: 13, 12, 11.
    EXPECT_EQ(sentOf("updateAchieveWithId"),
              std::vector<json>{json({{"actionid", "updateAchieveWithId"}, {"taskId", 13}})});
    EXPECT_TRUE(cellShows(badgeCell(1), "modelimg_select"));
    EXPECT_FALSE(cellShows(badgeCell(2), "modelimg_select"));

    forgetRequests();
    // The third cell holds id 11, which has the lowest ratio, so the request shows that the id
    // comes from the sorted row.
    tapThrough(badgeCell(3)->findByName("modelimg"));
    frames(1);
    EXPECT_EQ(sentOf("updateAchieveWithId"),
              std::vector<json>{json({{"actionid", "updateAchieveWithId"}, {"taskId", 11}})});
    EXPECT_EQ(screen()->selectedBadge(), 3);
    EXPECT_FALSE(cellShows(badgeCell(1), "modelimg_select"));
    EXPECT_TRUE(cellShows(badgeCell(3), "modelimg_select"));

    // A new list chooses its first badge again.
    forgetRequests();
    // The third badge was chosen before. The selection must return to the first, now id 22 with 4
    // of 5, instead of keeping its old position.
    list(json::array({row(21, 1, 5, 0), row(22, 4, 5, 0)}));
    EXPECT_EQ(sentOf("updateAchieveWithId"),
              std::vector<json>{json({{"actionid", "updateAchieveWithId"}, {"taskId", 22}})});
    EXPECT_TRUE(cellShows(badgeCell(1), "modelimg_select"));
    EXPECT_FALSE(cellShows(badgeCell(2), "modelimg_select"));
}

TEST_F(AchieveScreen, TheArrowsScrollTheBadgeRowByOneCell) {
    // The row's scrolls run as widget animations, which the client's frame advances.
    host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
    openAchieve();
    json rows = json::array();
    // Twelve rows with the same ratio, so that there is enough to scroll.
    for (int i = 1; i <= 12; ++i)
        rows.push_back(row(i, 0, 5, 0));
    list(rows);
    auto view = std::dynamic_pointer_cast<UITableView>(part("achieveList"));
    ASSERT_TRUE(view);
    const float cell = view->getCellSize().width;
    ASSERT_GT(cell, 0);
    // The offset is that of the content, so it goes negative as the row moves on to later badges.
    auto offset = [&] { return view->getTableView()->getContentOffset().x; };
    EXPECT_FLOAT_EQ(offset(), 0);
    click("btn_arrow_right");
    // Lets the scroll come to rest before the next press, so each press starts from a whole cell.
    seconds(0.3);
    EXPECT_FLOAT_EQ(offset(), -cell);
    click("btn_arrow_right");
    seconds(0.3);
    EXPECT_FLOAT_EQ(offset(), -2 * cell);
    click("btn_arrow_left");
    seconds(0.3);
    EXPECT_FLOAT_EQ(offset(), -cell);
}

// ---------------------------------------------------------------- the detail area

TEST_F(AchieveScreen, TheDetailDrawsProgressStampAndButtonsFromTheRawCount) {
    const host::Color3B orange{0xff, 0x78, 0x00}, yellow{0xff, 0xf8, 0x43}, red{0xff, 0, 0}, green{0, 0xff, 0};
    // The flags are the visibility of the stamp and the go button, the visibility and enabled
    // state of the activate button, and the visibility of the cost line.
    struct Case {
        const char* what;
        json data;
        std::vector<AchievePiece> pieces;
        bool finish, go, activation, enabled, cost;
    };
    const json base{{"taskId", 31}, {"huizhang", "hz_31"}, {"completeDesp", "击杀100只怪物"},
                    {"coin", 500},  {"achieveValue", 20},  {"jiangli", "jl_31"}};
    // Copies the base and writes the case's fields over it, so a case lists only what matters to
    // it.
    auto with = [&](json extra) {
        json d = base;
        for (auto& [k, v] : extra.items())
            d[k] = v;
        return d;
    };
    // The count shown is held between 0 and the target: 7 of 5 reads 5/5 and -4 reads 0/5, green
    // when complete and red when not. Go and activate are never shown together, and the cost line
    // shows exactly when activate does. A go action needs an open, unfinished achievement that is
    // no preview and a btn other than the text "null".
    const std::vector<Case> cases{
        {"7 of 5 reads 5/5",
         with({{"curNum", 7}, {"num", 5}, {"btn", "goto"}}),
         {{"击杀100只怪物", orange}, {"(", yellow}, {"5", green}, {"/5", green}, {")", yellow}},
         true,
         false,
         true,
         true,
         true},
        {"in progress with a go action",
         with({{"curNum", 2}, {"num", 5}, {"btn", "goto"}}),
         {{"击杀100只怪物", orange}, {"(", yellow}, {"2", red}, {"/5", green}, {")", yellow}},
         false,
         true,
         false,
         false,
         false},
        {"\"null\" is no go action",
         with({{"curNum", 2}, {"num", 5}, {"btn", "null"}}),
         {{"击杀100只怪物", orange}, {"(", yellow}, {"2", red}, {"/5", green}, {")", yellow}},
         false,
         false,
         true,
         false,
         true},
        {"a preview shows no progress and no go",
         with({{"curNum", 2}, {"num", 5}, {"btn", "goto"}, {"preShow", 1}}),
         {{"击杀100只怪物", orange}},
         false,
         false,
         true,
         false,
         true},
        {"activated",
         with({{"curNum", 5}, {"num", 5}, {"activate", true}}),
         {{"击杀100只怪物", orange}, {"(", yellow}, {"5", green}, {"/5", green}, {")", yellow}},
         true,
         false,
         false,
         true,
         false},
        {"no count reads 0, below zero too",
         with({{"num", 5}}),
         {{"击杀100只怪物", orange}, {"(", yellow}, {"0", red}, {"/5", green}, {")", yellow}},
         false,
         false,
         true,
         false,
         true},
        {"a negative count",
         with({{"curNum", -4}, {"num", 5}, {"activate", 0}}),
         {{"击杀100只怪物", orange}, {"(", yellow}, {"0", red}, {"/5", green}, {")", yellow}},
         false,
         false,
         true,
         false,
         true},
    };
    openAchieve();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detail(c.data);
        EXPECT_EQ(screen()->shownTask(), 31);
        EXPECT_EQ(progressPieces(), c.pieces);
        // The plain label stays empty, as its rich child draws the line; text in both would
        // overlap.
        EXPECT_EQ(label("lbltasks_percent"), "");
        EXPECT_EQ(visible("img_achieve_finish"), c.finish);
        EXPECT_EQ(visible("btn_go"), c.go);
        EXPECT_EQ(visible("btn_activation"), c.activation);
        // Enabled follows completeness and not visibility: in the activated case the button is
        // hidden but enabled.
        EXPECT_EQ(std::dynamic_pointer_cast<host::Widget>(part("btn_activation"))->isEnabled(), c.enabled);
        EXPECT_EQ(outline(part("btn_activation")), "076900,1");
        EXPECT_EQ(visible("lbltaskneed"), c.cost);
        EXPECT_EQ(label("lbltaskneed"), "消耗500绑定金币");
        EXPECT_EQ(label("cangetjf"), "20");
    }
    // The rich line is made once.
    EXPECT_EQ(part("lbltasks_percent")->getChildren().size(), 1u);
}

// The halo needs the achievement complete and the money sufficient. 200 + 300 covers a cost of 500
// but not 501, a count of 4 of 5 fails whatever the cost, and a missing cost needs no money at
// all.
TEST_F(AchieveScreen, TheActivateButtonGlowsWhenCompleteAndGoldPlusBoundGoldCoverTheCost) {
    struct Case {
        int64_t gold, bound;
        double cur;
        json coin;
        bool glow;
    };
    openAchieve();
    for (const auto& c : {Case{200, 300, 5, 500, true}, Case{200, 300, 5, 501, false}, Case{200, 300, 4, 100, false},
                          Case{0, 0, 5, nullptr, true}}) {
        SCOPED_TRACE(testing::Message() << c.gold << "+" << c.bound << " cur " << c.cur << " coin " << c.coin);
        // Set before the push: changing these fields tells the screen nothing, so only the drawing
        // that follows can take them into account.
        NetClient.mCharacter.mGameMoney = c.gold;
        NetClient.mCharacter.mGameMoneyBind = c.bound;
        json d{{"taskId", 1}, {"curNum", c.cur}, {"num", 5}, {"completeDesp", "x"}};
        // For null the key is left out, so that case has no cost field.
        if (!c.coin.is_null())
            d["coin"] = c.coin;
        detail(d);
        // The first case glows and the second must not, which also shows that a new detail removes
        // an existing halo.
        EXPECT_EQ(halo(part("btn_activation")), c.glow ? "btn_normal_light3" : "");
    }
}

// A usable name loads its picture. A name with a slash is refused and the earlier picture stays,
// so the second detail still shows the pictures of the first.
TEST_F(AchieveScreen, TheDetailLoadsItsPicturesOnlyForPlainNames) {
    device.file("needload/hz_31.png");
    device.file("needload/jl_31.png");
    openAchieve();
    detail({{"taskId", 31}, {"huizhang", "hz_31"}, {"jiangli", "jl_31"}, {"curNum", 1}, {"num", 2}});
    core::CacheManager::getInstance().update();
    frames(1);
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(part("imgachieve"))->getTextureName(), "needload/hz_31.png");
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(part("taskinfobg"))->getTextureName(), "needload/jl_31.png");
    detail({{"taskId", 32}, {"huizhang", "../../etc/hz"}, {"jiangli", "a/b"}, {"curNum", 1}, {"num", 2}});
    core::CacheManager::getInstance().update();
    frames(1);
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(part("imgachieve"))->getTextureName(), "needload/hz_31.png");
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(part("taskinfobg"))->getTextureName(), "needload/jl_31.png");
}

// ---------------------------------------------------------------- activation and go

TEST_F(AchieveScreen, NothingIsSentForActivateOrGoBeforeADetail) {
    openAchieve();
    forgetRequests();
    auto go = part("btn_go");
    ASSERT_TRUE(go);
    // Without a detail the go button is hidden; it is shown by hand so that the tap reaches it and
    // the missing achievement is what stops the request.
    go->setVisible(true);
    click("btn_activation");
    click("btn_go");
    // An answer about money with no achievement shown has nothing to activate, so it is dropped
    // too.
    achievePush({{"cmd", "moneyenough"}});
    EXPECT_TRUE(scriptsTo(kAchievePath).empty());
    EXPECT_TRUE(isOpen(kAchieveKey));
}

// Follows the whole chain: a press sends checkmoney, the answer moneyenough hides the button and
// plays the unlock effect, its end sends activation, and the answer activate asks for the list
// again. Each step waits for the one before, so a request that goes out early is an error.
TEST_F(AchieveScreen, WithANextAchievementTheUnlockPlaysAndActivationFollowsItsEnd) {
    effects();
    device.file("needload/hz_102.png");
    openAchieve();
    // 102 is the next achievement, whose picture the effect shows; the device has that picture and
    // not the one of 101.
    list(json::array({row(101, 5, 5, 0), row(102, 0, 5, 0, {{"preShow", 1}})}));
    detail({{"taskId", 101}, {"curNum", 5}, {"num", 5}, {"coin", 10}, {"completeDesp", "x"}});
    forgetRequests();
    click("btn_activation");
    EXPECT_EQ(sentOf("checkmoney"), std::vector<json>{json({{"actionid", "checkmoney"}, {"taskId", 101}})});
    EXPECT_TRUE(visible("btn_activation")) << "nothing changes before the server answers";

    achievePush({{"cmd", "moneyenough"}});
    EXPECT_FALSE(visible("btn_activation"));
    EXPECT_FALSE(visible("lbltaskneed"));
    EXPECT_TRUE(visible("unlockLayer"));
    auto effect = part("unlockLayer")->getChildByName("unlockEffect");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effectId(effect), 65400);
    core::CacheManager::getInstance().update();
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(part("unlockicon"))->getTextureName(), "needload/hz_102.png");
    EXPECT_TRUE(sentOf("activation").empty()) << "the effect plays first";

    // Longer than the effect runs, so its end has been handled.
    seconds(1);
    EXPECT_FALSE(visible("unlockLayer"));
    // The id is the achievement being activated, not the next one shown by the effect.
    EXPECT_EQ(sentOf("activation"), std::vector<json>{json({{"actionid", "activation"}, {"taskId", 101}})});

    // The server's answer hides the button and asks for the list again: on page 1, already
    // selected, as well as from page 2.
    auto tabs = std::dynamic_pointer_cast<UITab>(part("tab"));
    ASSERT_TRUE(tabs);
    // Page 1 is the harder case: its tab is already selected, so selecting it changes nothing, and
    // still exactly one request for the list must go out.
    for (int from : {1, 2}) {
        SCOPED_TRACE(from);
        if (from == 2) {
            tapThrough(tabs->getTabs()[1]);
            frames(1);
        }
        ASSERT_EQ(tabs->getCurIndex(), from);
        forgetRequests();
        // The earlier steps hid both, so they are shown again to prove that this answer hides them
        // itself.
        part("btn_activation")->setVisible(true);
        part("lbltaskneed")->setVisible(true);
        achievePush({{"cmd", "activate"}});
        EXPECT_FALSE(visible("btn_activation"));
        EXPECT_FALSE(visible("lbltaskneed"));
        EXPECT_TRUE(visible("page1"));
        EXPECT_FALSE(visible("page2"));
        EXPECT_EQ(tabs->getCurIndex(), 1);
        EXPECT_EQ(actions(), std::vector<std::string>{"updateList"});
    }
}

// Both cases end the same way for different reasons: in the first there is no effect to play, in
// the second no achievement after 102 to show. Activation then must not wait for an effect that
// never ends.
TEST_F(AchieveScreen, WithoutANextAchievementOrItsEffectActivationGoesAtOnce) {
    struct Case {
        const char* what;
        bool withEffect;
        int64_t shown;
    };
    // The device gets the effect only for the second case: it stays once there.
    for (const auto& c :
         {Case{"no unlock effect on the device", false, 101}, Case{"the last of its chain", true, 102}}) {
        SCOPED_TRACE(c.what);
        if (c.withEffect)
            effects();
        openAchieve();
        list(json::array({row(101, 5, 5, 0), row(102, 5, 5, 0)}));
        detail({{"taskId", c.shown}, {"curNum", 5}, {"num", 5}, {"completeDesp", "x"}});
        forgetRequests();
        achievePush({{"cmd", "moneyenough"}});
        EXPECT_FALSE(visible("unlockLayer"));
        // No time has been run beyond the push itself, so the request did not wait for an
        // animation.
        EXPECT_EQ(sentOf("activation"), std::vector<json>{json({{"actionid", "activation"}, {"taskId", c.shown}})});
        close(kAchieveKey);
        frames(1);
    }
}

// The request must carry the shown achievement even though the press also closes the screen.
TEST_F(AchieveScreen, GoSendsTheShownAchievementAndClosesTheScreen) {
    openAchieve();
    detail({{"taskId", 44}, {"curNum", 1}, {"num", 5}, {"btn", "npc"}, {"completeDesp", "x"}});
    ASSERT_TRUE(visible("btn_go"));
    forgetRequests();
    click("btn_go");
    frames(1);
    EXPECT_EQ(sentOf("btn_go"), std::vector<json>{json({{"actionid", "btn_go"}, {"taskId", 44}})});
    EXPECT_FALSE(isOpen(kAchieveKey));
}

// The help is tied to holding the caption: touch down shows it and touch up closes it. Closing the
// screen must do the same, as a help box still open would otherwise stay without its screen.
TEST_F(AchieveScreen, ThePointsCaptionHoldsItsHelpAndClosingClosesEveryAlert) {
    openAchieve();
    auto caption = part("Text_64");
    ASSERT_TRUE(caption);
    auto& touches = host::TouchDispatcher::shared();
    const host::Size s = caption->getContentSize();
    const host::Vec2 at = caption->convertToWorldSpace({s.width / 2, s.height / 2});
    events.clear();
    // Only the touch down is sent here; the touch up comes later, so the two alerts can be looked
    // at apart.
    touches.touchBegan(1, at);
    auto shown = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].get<std::string>("panel"), "tips");
    // The default is the opposite of what is expected, so an event without the field fails; the
    // check of the closing alert does the same with true.
    EXPECT_TRUE(shown[0].get<bool>("visible", false));
    EXPECT_EQ(shown[0].fields["infoTable"],
              json({"<font color=#E7BA52 size=18>积分说明</font>", "1.\t积分可用来兑换勋章，增加角色属性",
                    "2.\t积分通过完成成就，活动，使用成就令牌获得", "3.\t成就令牌可通过商城或右侧链接购买"}));
    touches.touchEnded(1, at);
    ASSERT_EQ(named(Notify::EVENT_PANEL_ON_ALERT).size(), 2u);
    EXPECT_EQ(named(Notify::EVENT_PANEL_ON_ALERT)[1].get<std::string>("panel"), "all");

    events.clear();
    close(kAchieveKey);
    frames(1);
    auto closing = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].get<std::string>("panel"), "all");
    EXPECT_FALSE(closing[0].get<bool>("visible", true));
}

// ---------------------------------------------------------------- the medal page

TEST_F(AchieveScreen, TheMedalLevelSetsTheButtonTheNextMedalAndItsLines) {
    struct Case {
        json level;
        const char* title;
        int32_t next;
        std::vector<std::string> nextLines; // captions then values; empty: all six empty
    };
    // The next medal is the level plus one, held between 1 and 12: level 5 shows medal 6 and level
    // 11 shows medal 12. Levels 12 and 40 stay at medal 12 with empty lines. A negative level and
    // a text count as 0.
    const std::vector<Case> cases{
        {0, "领取勋章", 14500001, {"物攻：", "魔攻：", "道攻：", "1-2", "10-20", "100-200"}},
        {5, "升级勋章", 14500006, {"物攻：", "魔攻：", "道攻：", "6-12", "60-120", "600-1200"}},
        {11, "升级勋章", 14500012, {"物攻：", "魔攻：", "道攻：", "12-24", "120-240", "1200-2400"}},
        {12, "已满级", 14500012, {}},
        {40, "已满级", 14500012, {}},
        {-3, "领取勋章", 14500001, {"物攻：", "魔攻：", "道攻：", "1-2", "10-20", "100-200"}},
        {"x", "领取勋章", 14500001, {"物攻：", "魔攻：", "道攻：", "1-2", "10-20", "100-200"}},
    };
    openAchieve({{"tab", 2}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.dump());
        // The level in the extra replaces the 0 given first, which lets a case use a level that is
        // no number.
        achievePush(medals(0, {{"medalLv", c.level}}));
        EXPECT_EQ(label("btn_upgrade"), c.title);
        EXPECT_EQ(label("medalname"), "勋章" + std::to_string(c.next - 14500000));
        EXPECT_EQ(slotType(part("nextSprit")), c.next);
        // Captions are read first and values after, the order in which the cases list them.
        std::vector<std::string> lines;
        for (const char* prefix : {"lblnextattr", "nextattr"})
            for (int n = 1; n <= 3; ++n)
                lines.push_back(label(prefix + std::to_string(n)));
        // The order of the cases matters too: after level 40 has emptied the lines, -3 must fill
        // them again.
        EXPECT_EQ(lines, c.nextLines.empty() ? std::vector<std::string>(6, "") : c.nextLines);
    }
}

// These lines come from the medal in the item slot, not from the level in the push, which stays at
// 3 while the slot changes.
TEST_F(AchieveScreen, TheWornMedalLinesFollowTheMedalSlot) {
    openAchieve({{"tab", 2}});
    auto wornLines = [&] {
        std::vector<std::string> lines;
        for (const char* prefix : {"lblcurattr", "curattr"})
            for (int n = 1; n <= 3; ++n)
                lines.push_back(label(prefix + std::to_string(n)));
        return lines;
    };
    wear(14500003);
    achievePush(medals(3));
    EXPECT_EQ(wornLines(), (std::vector<std::string>{"物攻：", "魔攻：", "道攻：", "3-6", "30-60", "300-600"}));
    EXPECT_TRUE(visible("curattr2"));
    // A medal the tables do not know leaves the lines as they were.
    wear(14599999);
    achievePush(medals(3));
    EXPECT_EQ(wornLines(), (std::vector<std::string>{"物攻：", "魔攻：", "道攻：", "3-6", "30-60", "300-600"}));
    // No medal worn empties all six.
    NetClient.mItems.clear();
    achievePush(medals(3));
    EXPECT_EQ(wornLines(), std::vector<std::string>(6, ""));
}

TEST_F(AchieveScreen, TheMedalPageDrawsPointsMoneyListHaloAndUpgradeEffect) {
    effects();
    // The money is read from the client state, so it is set before the page is drawn; the bound
    // amount keeps the 0 of the cleared character.
    NetClient.mCharacter.mVCoin = 880;
    openAchieve({{"tab", 2}});
    // breath asks for the halo on the upgrade button, up for the effect that plays once.
    achievePush(medals(4, {{"breath", true}, {"up", 1}}));
    auto bar = std::dynamic_pointer_cast<UILoadingBar>(part("progressbar"));
    ASSERT_TRUE(bar);
    // 30 of 120 points is 25 percent.
    EXPECT_DOUBLE_EQ(bar->getPercent(), 25);
    EXPECT_EQ(bar->getLabel()->getString(), "30/120");
    EXPECT_EQ(label("lblcoin"), "880");
    EXPECT_EQ(label("lblbindcoin"), "0");
    EXPECT_EQ(halo(part("btn_upgrade")), "btn_normal_light3");
    auto list = std::dynamic_pointer_cast<UITableView>(part("xzList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getTotalLength(), 12);
    // Takes the first medal and the two on either side of level 4: medal 4 is marked as owned,
    // medal 5 is not.
    for (int64_t n : {1, 4, 5}) {
        SCOPED_TRACE(n);
        auto cell = list->getModelByIndex(n);
        ASSERT_TRUE(cell);
        EXPECT_EQ(slotType(cell->findByName("modelimg")), 14500000 + n);
        EXPECT_EQ(cellText(cell, "modelname"), "勋章" + std::to_string(n));
        EXPECT_EQ(cellShows(cell, "modelget"), n <= 4);
    }
    auto root = part("PanelAchieve");
    ASSERT_TRUE(root);
    host::NodePtr upgrade;
    // The effect is looked for by its animation id among the root's children.
    for (const auto& child : root->getChildren())
        if (effectId(child) == 50024)
            upgrade = child;
    ASSERT_TRUE(upgrade);
    // Compared within a margin, as the coordinates are fractions held as floats.
    EXPECT_NEAR(upgrade->getPositionX(), 302.03, 0.01);
    EXPECT_NEAR(upgrade->getPositionY(), 414.19, 0.01);
    // Long enough for the effect to finish and take its node away.
    seconds(2);
    for (const auto& child : root->getChildren())
        EXPECT_NE(effectId(child), 50024) << "the effect goes when it has played";

    // No breath, no halo; a medal list that is no list leaves the medals.
    achievePush(medals(4, {{"data", "none"}}));
    EXPECT_EQ(halo(part("btn_upgrade")), "");
    EXPECT_EQ(list->getTotalLength(), 12);
    // A breath and an upgrade of 0 are not set: no halo, no effect.
    achievePush(medals(4, {{"breath", 0}, {"up", 0}}));
    EXPECT_EQ(halo(part("btn_upgrade")), "");
    for (const auto& child : root->getChildren())
        EXPECT_NE(effectId(child), 50024);
}

TEST_F(AchieveScreen, TheMedalButtonAndRechargeSendTheirRequests) {
    openAchieve({{"tab", 2}});
    forgetRequests();
    click("btn_upgrade");
    click("btn_charge");
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& r : requests())
        if (r.isScript())
            sent.emplace_back(r.path, r.payload);
    // Bodies are compared as text and not as json, so the exact form counts. Recharge goes to a
    // path of its own with an empty object.
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{{kAchievePath, R"({"actionid":"upgradeXZ"})"},
                                                                      {"server.showChongzhi", "{}"}}));
}

// ---------------------------------------------------------------- the shop drawer

TEST_F(AchieveScreen, TheDrawerSlidesUpAndDownWithItsButtonLockedWhileMoving) {
    openAchieve({{"tab", 2}});
    auto button = std::dynamic_pointer_cast<host::Widget>(part("btn_buy"));
    ASSERT_TRUE(button);
    // One frame later the drawer is still on its way: the button is locked so that a second press
    // cannot start another slide, and shopShown() changes only at the end.
    click("btn_buy");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(screen()->shopShown());
    seconds(0.5);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(screen()->shopShown());
    EXPECT_EQ(part("LayerShop")->getPosition(), (host::Vec2{168, 0}));
    // The same button brings the drawer down again, back to exactly where it started.
    slideDrawer();
    EXPECT_FALSE(screen()->shopShown());
    EXPECT_EQ(part("LayerShop")->getPosition(), (host::Vec2{168, -512}));
}

// Separates two pushes that look alike: a shop that is no list changes nothing, while a push
// without a shop clears the rows drawn before.
TEST_F(AchieveScreen, TheShopDrawsItsRowsAndAnAbsentShopDrawsNone) {
    openAchieve({{"tab", 2}});
    achievePush(medals(1, {{"medalShop", shopRows()}}));
    auto frameOf = [](const host::WidgetPtr& cell) {
        auto coin = cell ? std::dynamic_pointer_cast<host::ImageView>(cell->findByName("modelcoin")) : nullptr;
        return coin ? coin->getTextureName() : "<none>";
    };
    ASSERT_TRUE(shopCell(1) && shopCell(2));
    EXPECT_EQ(slotType(shopCell(1)->findByName("modelicon")), 10001);
    EXPECT_EQ(cellText(shopCell(1), "modelname"), "成就令牌");
    // The price arrived as text and is shown just like a number.
    EXPECT_EQ(cellText(shopCell(2), "modellblcoin"), "200");
    EXPECT_EQ(frameOf(shopCell(1)), "vcoin");
    EXPECT_EQ(frameOf(shopCell(2)), "coin_bind");
    EXPECT_EQ(frameOf(shopCell(3)), "coin");
    for (int64_t n : {1, 2, 3})
        EXPECT_EQ(outline(shopCell(n)->findByName("modelbtnbuy")), "076900,1") << n;
    // A shop that is no list leaves the rows; an absent one empties the drawer.
    achievePush(medals(1, {{"medalShop", 5}}));
    EXPECT_EQ(cellText(shopCell(1), "modelname"), "成就令牌");
    // medals() adds no shop of its own, so the key is absent here.
    achievePush(medals(1));
    EXPECT_EQ(std::dynamic_pointer_cast<UITableView>(part("listshop"))->getTotalLength(), 0);
    EXPECT_EQ(shopCell(1), nullptr);
}

TEST_F(AchieveScreen, BuysWithin250msOfTheLastSendOneAndARowWithoutStoreSendsNone) {
    // Moves the clock on by an exact number of whole milliseconds. Adding seconds as a double
    // could land just beside the wanted value, so it stops half a millisecond short and then goes
    // on in steps of 0.1 ms until the reading gets there. The cases at 249 and 250 depend on this.
    auto advanceMs = [](int64_t ms) {
        const int64_t target = host::Clock::millis() + ms;
        host::Clock::advance((static_cast<double>(ms) - 0.5) / 1000);
        while (host::Clock::millis() < target)
            host::Clock::advance(0.0001);
    };
    struct Case {
        int64_t gapMs;
        size_t sent;
    };
    openAchieve({{"tab", 2}});
    slideDrawer();
    // 249 ms is still too soon and sends one request, 250 ms is just enough and sends both.
    for (const auto& c : {Case{100, 1}, Case{249, 1}, Case{250, 2}, Case{400, 2}}) {
        SCOPED_TRACE(c.gapMs);
        // Drawing the shop again also resets the timer, so each case's first buy goes through.
        achievePush(medals(1, {{"medalShop", shopRows()}}));
        forgetRequests();
        tapThrough(shopCell(1)->findByName("modelbtnbuy"));
        advanceMs(c.gapMs);
        tapThrough(shopCell(2)->findByName("modelbtnbuy"));
        const auto buys = sentOf("buy");
        ASSERT_EQ(buys.size(), c.sent);
        // The store id travels in a list of one and keeps its kind: 7 stays a number, s8 a text.
        EXPECT_EQ(buys[0], (json{{"actionid", "buy"}, {"param", {7}}}));
        if (c.sent == 2) {
            EXPECT_EQ(buys[1], (json{{"actionid", "buy"}, {"param", {"s8"}}}));
        }
        host::Clock::advance(1);
    }
    // A row without a store id sends nothing and does not hold the next buy back.
    forgetRequests();
    // The tap on row 3 comes first and right before the other, so if it started the timer the
    // second tap would be swallowed.
    tapThrough(shopCell(3)->findByName("modelbtnbuy"));
    tapThrough(shopCell(1)->findByName("modelbtnbuy"));
    EXPECT_EQ(sentOf("buy"), std::vector<json>{json({{"actionid", "buy"}, {"param", {7}}})});
    // A new drawing starts the timer afresh.
    forgetRequests();
    achievePush(medals(1, {{"medalShop", shopRows()}}));
    // A buy has just been sent and the clock is not moved on by hand; the tap goes through because
    // of the new drawing.
    tapThrough(shopCell(2)->findByName("modelbtnbuy"));
    EXPECT_EQ(sentOf("buy"), std::vector<json>{json({{"actionid", "buy"}, {"param", {"s8"}}})});
}

// List cells are used again for other rows, so a picture left from the earlier row would show on
// the wrong achievement. The cell must go back to its layout picture when the new row has none.
TEST_F(AchieveScreen, ABadgeCellDrawnAgainForARowWithoutAPictureShowsTheLayoutsBadge) {
    device.file("needload/hz_1.png");
    openAchieve();
    list(json::array({row(1, 7, 5, 0), row(2, 1, 5, 0)}));
    core::CacheManager::getInstance().update();
    frames(2);
    auto badgeOf = [](const host::WidgetPtr& cell) {
        return std::dynamic_pointer_cast<host::Button>(cell->findByName("modelimg"));
    };
    const host::WidgetPtr cell = badgeCell(1);
    ASSERT_TRUE(cell && badgeCell(2));
    ASSERT_EQ(badgeOf(cell)->getNormalTexture(), "needload/hz_1.png");
    // The second row has no picture on the device: it shows the badge of the layout.
    const std::string layoutBadge = badgeOf(badgeCell(2))->getNormalTexture();
    ASSERT_NE(layoutBadge, "needload/hz_1.png");

    // The picture name is taken out altogether, so there is nothing to load that could replace the
    // old picture.
    json none = row(6, 1, 5, 0);
    none.erase("huizhang");
    list(json::array({none}));
    core::CacheManager::getInstance().update();
    frames(2);
    // Fatal, because with a fresh cell the picture check below would prove nothing about reuse.
    ASSERT_EQ(badgeCell(1), cell) << "the cell is reused";
    EXPECT_EQ(cellText(cell, "modelname"), "成就6");
    EXPECT_EQ(badgeOf(cell)->getNormalTexture(), layoutBadge);
}

} // namespace panel_achieve_test
