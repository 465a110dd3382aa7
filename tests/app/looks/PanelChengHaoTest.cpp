// The title wardrobe through the real panel manager: the opening request, the two lists and their
// buttons, wearing, buying and taking off (requests read back in order), the selection and the
// title picture, the figure's layers from the own ghost and the worn items, pushes of other
// screens, ids that name no picture, the sounds and the layout.
#include "app/panels/looks/PanelChengHao.h"

#include "app/MainRole.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILayoutNode.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Log.h"
#include "host/RichText.h"
#include "host/Sprite.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace panel_cheng_hao_test {

using nlohmann::json;
using utiltest::tapThrough;

// Also the default push type in lists(); tests pass another one to show that the reply is accepted
// under it.
constexpr const char* kChengHaoKey = "PanelChengHao";
constexpr const char* kChengHaoPath = "gui.PanelChengHao.onOpenPanel";

// Each test starts with an own ghost of gender 200, nothing worn, no item configuration, and the
// pictures of the background and of one bare body on the device.
class ChengHaoScreen : public screentest::ScreenFixture {
protected:
    // The order matters: the ghost is added before the main avatar is fetched, and attr() needs
    // that avatar in place to set the gender.
    ChengHaoScreen() {
        core::NativeNetClient::getInstance().addGhost(7, Const::GHOST_THIS, 10, 10, "me");
        MainRole.state._mainAvatar = core::GhostManager::getInstance().getMainAvatar();
        attr(Const::net_gender, int64_t(200));
        // The items and the item configuration are globals shared by all tests, so they are
        // emptied here and again in the destructor.
        NetClient.mItems.clear();
        ItemConfig.reset();
        device.file("needload/page_role_bg.jpg");
        device.file("stateitem/cloth/10000000.png");
    }
    ~ChengHaoScreen() override {
        MainRole.state._mainAvatar.reset();
        NetClient.mItems.clear();
        ItemConfig.reset();
    }

    // ---- the world
    static void attr(int index, core::Value v) {
        auto avatar = MainRole.state._mainAvatar.lock();
        ASSERT_TRUE(avatar);
        avatar->setNetValue(index, std::move(v));
    }
    // An item of an icon worn at a position.
    static void wear(int32_t pos, int32_t typeId, int icon) {
        // The item itself holds only a type id; the icon belongs to the configuration of that
        // type. Both are needed, and an item without a configuration is a case of its own further
        // down. The worn places used are -4 for armour, -2 for the weapon and -64 for the fashion
        // garment.
        ItemCfg c;
        c.Id = typeId;
        c.Name = "item" + std::to_string(typeId);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.IconId = icon;
        ItemConfig.LoadConfig(c);
        NetItem item;
        item.position = pos;
        item.mTypeID = typeId;
        item.mNumber = 1;
        NetClient.mItems[pos] = item;
    }

    // ---- the screen
    void openScreen() {
        open(kChengHaoKey);
        settle();
        ASSERT_TRUE(isOpen(kChengHaoKey));
    }
    PanelChengHao* screen() const { return module<PanelChengHao>(kChengHaoKey); }
    // Each attribute text is wrapped in a font tag, so a test that reads "称号201" back also shows
    // that the tag was parsed and not printed.
    static json titles(const std::vector<int>& ids) {
        json out = json::array();
        for (int id : ids)
            out.push_back({{"id", id}, {"attr", "<font color=#2DFF00>称号" + std::to_string(id) + "</font>"}});
        return out;
    }
    // The shop's titles travel as "Data" and the owned ones as "Has". The body is the same
    // whatever type it is pushed under.
    void lists(const json& shop, const json& owned, const std::string& type = kChengHaoKey) {
        push(type, json{{"cmd", "getFashionPreview"}, {"Data", shop}, {"Has", owned}});
        settle();
    }
    // 1 is the owned tab, 2 the shop tab. It taps the real tab item, so the change takes the same
    // way as a player's tap, sound included.
    void tab(int n) {
        auto bar = widget<UITab>(kChengHaoKey, "tabhfashion");
        ASSERT_TRUE(bar);
        tapThrough(bar->getItemByIndex(n));
        settle();
    }
    // Rows count from 1. Null means the list has no such row, which the tests use to check a
    // list's length.
    host::WidgetPtr cell(int64_t row) {
        auto list = widget<UITableView>(kChengHaoKey, "fashionList");
        return list ? list->getModelByIndex(row) : nullptr;
    }
    void tapRow(int64_t row) {
        tapThrough(cell(row));
        settle();
    }
    void press(const std::string& button) {
        tapThrough(widget(kChengHaoKey, button));
        settle();
    }
    // Takes a root because the rows share their widget names: pass a cell to ask about one row. A
    // missing widget counts as hidden.
    bool shown(const host::NodePtr& root, const std::string& name) {
        auto n = root ? root->findByName(name) : nullptr;
        return n && n->isVisible();
    }
    bool shown(const std::string& name) { return shown(holder(kChengHaoKey), name); }
    // Gives the names in this fixed order, whatever their order on the screen, so expected lists
    // must name btn_dress before btn_off.
    std::vector<std::string> shownButtons() {
        std::vector<std::string> out;
        for (const char* b : {"btn_dress", "btn_off", "btn_buy"})
            if (shown(b))
                out.emplace_back(b);
        return out;
    }
    // An entry without an id reads as -1. Only for lists whose ids are numbers: value() throws
    // when the id is a text, so the test with odd ids compares whole entries and sizes instead.
    std::vector<int64_t> listed(const std::vector<json>& entries) {
        std::vector<int64_t> out;
        for (const json& e : entries)
            out.push_back(e.value("id", -1));
        return out;
    }
    // The picture of a layer of the figure, "" when cleared.
    std::string picture(const std::string& name) {
        // "<no layer>" means that no such sprite exists, "" that it exists without a picture. The
        // tests rely on the difference: the title layer is absent until the first selection, while
        // the weapon layer is there even when empty.
        auto top = holder(kChengHaoKey);
        auto s = std::dynamic_pointer_cast<host::Sprite>(top ? top->findByName(name) : nullptr);
        return s ? s->getPictureName() : "<no layer>";
    }
    std::string rowPicture(int64_t row) {
        auto c = cell(row);
        auto icon = c ? c->findByName("icon") : nullptr;
        auto s = std::dynamic_pointer_cast<host::Sprite>(icon ? icon->getChildByName("img_ch") : nullptr);
        return s && s->isVisible() ? s->getPictureName() : "<none>";
    }
    // Looks at rows 1 to 4 only, which is enough because the tests that use it list at most three
    // titles. Rows that do not exist are skipped.
    std::vector<int64_t> markedRows() {
        std::vector<int64_t> out;
        for (int64_t row = 1; row <= 4; ++row)
            if (auto c = cell(row); c && shown(c, "img_selected"))
                out.push_back(row);
        return out;
    }
    // Joins text and font size, as in "称号202@16", and leaves out elements that are not text.
    std::vector<std::string> richTexts() {
        std::vector<std::string> out;
        if (auto l = widget<UIRichLabel>(kChengHaoKey, "buy_rich_text"))
            for (const auto& e : l->getRichText()->getElements())
                if (e.type == host::RichElement::Type::Text)
                    out.push_back(e.text + "@" + std::to_string(static_cast<int>(e.fontSize)));
        return out;
    }
    std::vector<json> sent() { return scriptsTo(kChengHaoPath); }

    // As a member it is ready before the constructor's body runs, which already puts files on it.
    screentest::DeviceFiles device;
};

// ---- opening and the lists

TEST_F(ChengHaoScreen, OpeningAsksOnceAndTheFirstListReplyShowsTheOwnedTab) {
    // Drops what was sent before, so the single "fresh" below can only come from opening the
    // screen.
    forgetRequests();
    openScreen();
    EXPECT_EQ(sent(), (std::vector<json>{json{{"actionid", "fresh"}}}));
    // 0 means that no tab is chosen yet; the first list reply moves it to 1.
    EXPECT_EQ(screen()->curTab(), 0);
    EXPECT_TRUE(shownButtons().empty()) << "no tab is chosen before the first reply";

    // The reply's type is the server's choice.
    lists(titles({301, 302, 303}), titles({201, 202}), "PanelTitleShop");
    EXPECT_EQ(screen()->curTab(), 1);
    EXPECT_EQ(widget<UITab>(kChengHaoKey, "tabhfashion")->getCurIndex(), 1);
    EXPECT_EQ(listed(screen()->has()), (std::vector<int64_t>{201, 202}));
    EXPECT_EQ(listed(screen()->fashionPreview()), (std::vector<int64_t>{301, 302, 303}));
    // The buttons go by the tab and not by the selection: wear and take off are both shown
    // although no row is selected.
    EXPECT_EQ(shownButtons(), (std::vector<std::string>{"btn_dress", "btn_off"}));
    // The file's number is the id times 100: 201 gives 20100.png.
    EXPECT_EQ(rowPicture(1), "stateitem/chenghao/20100.png");
    EXPECT_EQ(rowPicture(2), "stateitem/chenghao/20200.png");
    EXPECT_FALSE(cell(3));
    for (int64_t row : {1, 2}) {
        EXPECT_FALSE(shown(cell(row), "hasDress"));
        EXPECT_FALSE(shown(cell(row), "img_selected"));
    }

    tab(2);
    EXPECT_EQ(screen()->curTab(), 2);
    EXPECT_EQ(shownButtons(), std::vector<std::string>{"btn_buy"});
    // The owned list had no third row, so finding one shows that the list was filled again from
    // the shop's titles.
    EXPECT_EQ(rowPicture(3), "stateitem/chenghao/30300.png");
    tab(1);
    EXPECT_EQ(rowPicture(1), "stateitem/chenghao/20100.png");
    // The way back must also remove the row that only the shop list had.
    EXPECT_FALSE(cell(3));
}

TEST_F(ChengHaoScreen, EntriesWithoutAnIdAreNotListedAndIdsThatAreNoWholeNumberDrawNothing) {
    openScreen();
    // Eight entries: a plain id, one without an id, null, 0, a fraction, a bare number, digits as
    // text, and a whole number written as 2.0.
    const json owned =
        json::parse(R"([{"id":201,"attr":"甲"},{"attr":"无号"},{"id":null,"attr":"空"},{"id":0,"attr":"零"},)"
                    R"({"id":1.5,"attr":"半"},7,{"id":"203","attr":"文"},{"id":2.0,"attr":"整"}])");
    std::vector<std::string> lines;
    // The sink writes into a local by reference, so the old one is put back before the first
    // ASSERT, which could leave the test early.
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    lists(json::array(), owned);
    host::setLogSink(old);

    // Three of the eight are dropped: the one without an id, the null id and the bare 7. The id 0
    // is kept and takes row 2, so 1.5 stands in row 3, "203" in row 4 and 2.0 in row 5.
    ASSERT_EQ(screen()->has().size(), 5u);
    EXPECT_EQ(screen()->has()[2], json::parse(R"({"id":1.5,"attr":"半"})"));
    EXPECT_EQ(screen()->has()[4], json::parse(R"({"id":2.0,"attr":"整"})"));
    EXPECT_EQ(rowPicture(1), "stateitem/chenghao/20100.png");
    for (int64_t row : {2, 3})
        EXPECT_EQ(rowPicture(row), "<none>") << row;
    EXPECT_EQ(rowPicture(4), "stateitem/chenghao/20300.png") << "a text of digits reads as its number";
    // Two rows hold an unusable id, 0 and 1.5, yet they share one line.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("whole id") != std::string::npos; }),
              1)
        << "one line for the list";

    // A row without a whole id above 0 takes no selection.
    for (int64_t row : {2, 3}) {
        SCOPED_TRACE(row);
        tapRow(row);
        // The index stays at 0, so a refused row neither becomes the selection nor creates the
        // title layer.
        EXPECT_EQ(screen()->curFashionListIndex(), 0);
        EXPECT_EQ(picture("role_bg_eff"), "<no layer>");
    }
    // A whole number written with a fraction names its picture.
    screen()->TryFashionShow(5);
    EXPECT_EQ(screen()->curFashionListIndex(), 5);
    EXPECT_EQ(picture("role_bg_eff"), "stateitem/chenghao/200.png");

    // Both lists holding such ids still give one line for the reply.
    lines.clear();
    old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    // The shop list has the fraction 3.5 and the owned list has false, so each list alone would be
    // a reason to log.
    lists(json::parse(R"([{"id":"301"},{"id":3.5}])"), json::parse(R"([{"id":false},{"id":201}])"));
    host::setLogSink(old);
    EXPECT_EQ(screen()->fashionPreview().size(), 2u);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("whole id") != std::string::npos; }),
              1)
        << "one line for the reply";
}

TEST_F(ChengHaoScreen, ListsThatAreNoListsReadAsEmptyAndHugeListsAreCapped) {
    openScreen();
    push(kChengHaoKey, R"({"cmd":"getFashionPreview","Data":{"id":3},"Has":"x"})");
    settle();
    // The reply still counts as one: it opens the owned tab, only with nothing in it.
    EXPECT_EQ(screen()->curTab(), 1);
    EXPECT_TRUE(screen()->has().empty());
    EXPECT_TRUE(screen()->fashionPreview().empty());
    EXPECT_FALSE(cell(1));

    json many = json::array();
    for (int i = 1; i <= 1500; ++i)
        many.push_back({{"id", i}});
    lists(many, many);
    // Each list is cut at 1000 for itself; the two do not share one limit.
    EXPECT_EQ(screen()->has().size(), 1000u);
    EXPECT_EQ(screen()->fashionPreview().size(), 1000u);
}

// ---- wear, buy and take off

TEST_F(ChengHaoScreen, WearAndBuySendTheSelectedEntryWholeOnlyOnTheirOwnTabAndFreshAfterEveryPress) {
    openScreen();
    json owned = titles({201, 202});
    // The third title has more fields than the screen needs, a nested list among them. The request
    // must carry the entry back with all of them, not just its number.
    owned.push_back({{"id", 203}, {"attr", "称号203"}, {"name", "天下第一"}, {"time", 0}, {"extra", {1, 2}}});
    const json shop = titles({301, 302});
    // Follows every press of wear or buy, even one that had nothing to send.
    const json fresh{{"actionid", "fresh"}};
    struct Case {
        const char* what;
        int tab;     // 0: none chosen after the reply
        int64_t row; // 0: none selected
        bool buy;    // the buy action rather than wear
        // Compared as a whole and in order, so "fresh" has to come after the wear or buy request.
        std::vector<json> expected;
    };
    // The last two cases select a row and then use the action that belongs to the other tab. The
    // selection alone must not be enough: only "fresh" goes out.
    const std::vector<Case> cases{
        {"wear, third owned row", 1, 3, false, {json{{"actionid", "use"}, {"id", owned[2]}}, fresh}},
        {"wear, first owned row", 1, 1, false, {json{{"actionid", "use"}, {"id", owned[0]}}, fresh}},
        {"wear, nothing selected", 1, 0, false, {fresh}},
        {"buy, second shop row", 2, 2, true, {json{{"actionid", "buy"}, {"id", shop[1]}}, fresh}},
        {"buy, nothing selected", 2, 0, true, {fresh}},
        {"wear on the shop tab", 2, 2, false, {fresh}},
        {"buy on the owned tab", 1, 2, true, {fresh}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A list reply brings back the owned tab and clears the selection, so no case depends on
        // the one before it.
        lists(shop, owned);
        if (c.tab == 2)
            tab(2);
        if (c.row)
            tapRow(c.row);
        // Holds for the cases with row 0 too, where it shows that the previous selection is really
        // gone.
        ASSERT_EQ(screen()->curFashionListIndex(), c.row);
        // Forgotten after the taps on tab and row, so only the press itself is compared.
        forgetRequests();
        const std::string button = c.buy ? "btn_buy" : "btn_dress";
        // A visible button is tapped for real; a hidden one cannot be, so the screen's method is
        // called directly.
        if (shown(button))
            press(button);
        else if (c.buy) // hidden on the other tab; the action still holds to its rule
            screen()->ckickBuyFashionButton();
        else
            screen()->ckickDressFashionButton();
        EXPECT_EQ(sent(), c.expected);
    }

    forgetRequests();
    lists(shop, owned);
    tapRow(2);
    press("btn_off");
    // Taking off names no title, even with row 2 selected, and unlike wear and buy it is not
    // followed by "fresh".
    EXPECT_EQ(sent(), (std::vector<json>{json{{"actionid", "off"}}}));
    // The server's next reply decides; a second press sends again.
    press("btn_dress");
    press("btn_dress");
    // One "off", then two presses that send "use" and "fresh" each: 1 + 2 * 2 = 5. The selection
    // has to survive both presses for this to add up.
    EXPECT_EQ(sent().size(), 5u);
}

// ---- selection and the title picture

TEST_F(ChengHaoScreen, SelectingATitleReplacesThePictureAboveTheFigureMovesTheMarkAndShowsItsAttributes) {
    openScreen();
    lists(titles({301}), titles({201, 202, 203}));
    // A list reply alone creates no title picture; the first selection does.
    EXPECT_EQ(picture("role_bg_eff"), "<no layer>");

    tapRow(2);
    EXPECT_EQ(picture("role_bg_eff"), "stateitem/chenghao/20200.png");
    EXPECT_EQ(markedRows(), std::vector<int64_t>{2});
    EXPECT_EQ(richTexts(), std::vector<std::string>{"称号202@16"});

    tapRow(3);
    EXPECT_EQ(picture("role_bg_eff"), "stateitem/chenghao/20300.png");
    EXPECT_EQ(markedRows(), std::vector<int64_t>{3});
    // Only the new title's text is left, so the label is cleared before it is filled again.
    EXPECT_EQ(richTexts(), std::vector<std::string>{"称号203@16"});
    auto title = holder(kChengHaoKey)->findByName("role_bg_eff");
    ASSERT_TRUE(title && title->getParent());
    // findByName gives back one sprite even if an older one were still there. Counting the
    // parent's children shows that the second selection replaced the first picture instead of
    // adding to it.
    const auto& children = title->getParent()->getChildren();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](const host::NodePtr& n) { return n && n->getName() == "role_bg_eff"; }),
              1);
    EXPECT_EQ(title->getPosition(), (host::Vec2{302, 500}));
    EXPECT_EQ(title->getLocalZOrder(), 0);

    // A tab change forgets the selection, the picture stays until the next one.
    tab(2);
    EXPECT_EQ(screen()->curFashionListIndex(), 0);
    EXPECT_TRUE(markedRows().empty());
    EXPECT_EQ(picture("role_bg_eff"), "stateitem/chenghao/20300.png");
}

TEST_F(ChengHaoScreen, OnlyTheListReplyBringsTheOwnedTabBackAndDropsTheSelection) {
    openScreen();
    lists(titles({301, 302}), titles({201}));
    // Two of these carry the command getFashionPreview: the one without "Has" leaves the screen
    // alone, the one with it refills the lists although its type is foreign.
    const struct {
        const char* what;
        std::string type;
        std::string body;
        // The refilling case has to stay last. It leaves one shop title and the owned title 205,
        // while the other rounds need a second shop row and the owned title 201.
        bool refills;
    } cases[] = {
        {"another screen's data", "PanelWing", R"({"cmd":"fresh","level":3})", false},
        {"another command of the own type", kChengHaoKey, R"({"cmd":"fresh","Has":[]})", false},
        {"a list without a command", "PanelOther", R"([{"id":1}])", false},
        {"text that is no JSON", kChengHaoKey, "{\"cmd\":", false},
        {"a command that is no text", kChengHaoKey, R"({"cmd":7,"Has":[]})", false},
        {"the wardrobe's overview", "PanelFashion", R"({"cmd":"getFashionPreview","Data":[{"id":12001,"name":"衣"}]})",
         false},
        {"the list reply under another type", "PanelTitleShop",
         R"({"cmd":"getFashionPreview","Data":[{"id":305}],"Has":[{"id":205}]})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Tab 2 with row 2 selected differs in both points from what a list reply sets, which is
        // tab 1 and no selection, so a push handled by mistake would show.
        tab(2);
        tapRow(2);
        ASSERT_EQ(screen()->curFashionListIndex(), 2);
        push(c.type, c.body);
        settle();
        if (c.refills) {
            EXPECT_EQ(screen()->curTab(), 1);
            EXPECT_EQ(screen()->curFashionListIndex(), 0);
            EXPECT_EQ(listed(screen()->has()), std::vector<int64_t>{205});
            EXPECT_EQ(shownButtons(), (std::vector<std::string>{"btn_dress", "btn_off"}));
        } else {
            EXPECT_EQ(screen()->curTab(), 2);
            EXPECT_EQ(widget<UITab>(kChengHaoKey, "tabhfashion")->getCurIndex(), 2);
            EXPECT_EQ(screen()->curFashionListIndex(), 2);
            EXPECT_EQ(markedRows(), std::vector<int64_t>{2});
            EXPECT_EQ(listed(screen()->has()), std::vector<int64_t>{201});
            EXPECT_EQ(shownButtons(), std::vector<std::string>{"btn_buy"});
            // Back to the owned tab, so that the next round's tap on tab 2 is a real change and
            // drops the selection.
            tab(1);
        }
    }
}

// ---- the figure

TEST_F(ChengHaoScreen, TheFigureShowsTheWornLooksOrTheBareBodyByGender) {
    // Each case sets all three looks and the worn items, then names the picture expected on each
    // layer.
    struct Case {
        const char* what;
        // Raw values, so a look can be unset, a whole number or a double. The wing's file number
        // is the value less 20001: 20005 shows 4.png, and 20001.0 counts as whole and shows 0.png.
        core::Value fashion, wing, gender;
        int armour, weapon;                     // icons, 0 for nothing worn
        bool fashionItem;                       // a fashion garment item in its slot
        std::string body, weaponFile, wingFile; // "" for nothing shown
    };
    const core::Value none;
    // Gender 200 gives the body 10000000, while 201 and an unset gender both give 10000001. A
    // fashion look of 55 wins over the armour's 710. The fashion item only takes the weapon away:
    // with the look at 0, the body is still the armour's.
    const std::vector<Case> cases{
        {"bare, gender 200", int64_t(0), int64_t(0), int64_t(200), 0, 0, false, "stateitem/cloth/10000000.png", "", ""},
        {"bare, gender 201", int64_t(0), int64_t(0), int64_t(201), 0, 0, false, "stateitem/cloth/10000001.png", "", ""},
        {"bare, nothing set", none, none, none, 0, 0, false, "stateitem/cloth/10000001.png", "", ""},
        {"armour and weapon", int64_t(0), int64_t(20005), int64_t(200), 710, 820, false, "stateitem/cloth/710.png",
         "stateitem/weapon/820.png", "stateitem/wing/4.png"},
        {"fashion look over armour", int64_t(55), int64_t(0), int64_t(201), 710, 820, false, "stateitem/fashion/55.png",
         "stateitem/weapon/820.png", ""},
        {"fashion item hides the weapon", int64_t(0), 20001.0, int64_t(200), 710, 820, true, "stateitem/cloth/710.png",
         "", "stateitem/wing/0.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ghost and the items outlive the closed screen, so every round clears the items and
        // sets all three values, zeros too.
        NetClient.mItems.clear();
        attr(Const::net_fashion, c.fashion);
        attr(Const::net_wing, c.wing);
        attr(Const::net_gender, c.gender);
        if (c.armour)
            wear(-4, 50001, c.armour);
        if (c.weapon)
            wear(-2, 50002, c.weapon);
        // Its icon 930 appears in no expected picture, so drawing it anywhere would fail the case.
        if (c.fashionItem)
            wear(-64, 50003, 930);
        // The expected pictures are put on the device before the screen opens, because opening is
        // what draws the figure.
        for (const std::string& f : {c.body, c.weaponFile, c.wingFile})
            if (!f.empty())
                device.file(f);
        openScreen();
        EXPECT_EQ(picture("img_role"), c.body);
        // For a case without a weapon this is "", not "<no layer>": the sprite stays in place,
        // cleared and hidden.
        EXPECT_EQ(picture("img_weapon"), c.weaponFile);
        EXPECT_EQ(picture("img_wing"), c.wingFile);
        EXPECT_EQ(shown("img_weapon"), !c.weaponFile.empty());
        EXPECT_EQ(shown("img_wing"), !c.wingFile.empty());
        // The next case needs a freshly opened screen, so this one is closed and gets a frame to
        // go.
        close(kChengHaoKey);
        frames(1);
    }
}

TEST_F(ChengHaoScreen, WithoutAnOwnGhostOrItemConfigurationTheFigureFallsBackToTheBareBody) {
    device.file("stateitem/cloth/10000001.png");
    device.file("stateitem/wing/4.png");
    // The wing comes from the ghost's own value and not from an item, so it is still drawn when
    // only the items are unconfigured: 20005 less 20001 gives 4.png.
    const struct {
        const char* what;
        bool ghost;
        bool unconfiguredItems; // armour and weapon worn whose types have no configuration
        std::string body, wingFile;
    } cases[] = {
        {"no own ghost", false, false, "stateitem/cloth/10000001.png", ""},
        {"unconfigured armour and weapon", true, true, "stateitem/cloth/10000000.png", "stateitem/wing/4.png"},
        {"neither", false, true, "stateitem/cloth/10000001.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fetched again in each round, because the round before may have dropped it.
        MainRole.state._mainAvatar = core::GhostManager::getInstance().getMainAvatar();
        attr(Const::net_gender, int64_t(200));
        attr(Const::net_wing, int64_t(20005));
        // Dropped only after the values are set, since attr() needs the avatar. Without it the
        // gender 200 set above is out of reach, so the body becomes 10000001 and no wing is drawn.
        if (!c.ghost)
            MainRole.state._mainAvatar.reset();
        NetClient.mItems.clear();
        if (c.unconfiguredItems)
            for (int32_t pos : {-4, -2}) {
                NetItem item;
                item.position = pos;
                // No configuration is loaded for this type, so it has no icon to draw.
                item.mTypeID = 59999;
                item.mNumber = 1;
                NetClient.mItems[pos] = item;
            }
        openScreen();
        EXPECT_EQ(picture("img_role"), c.body);
        EXPECT_EQ(picture("img_weapon"), "");
        EXPECT_FALSE(shown("img_weapon"));
        EXPECT_EQ(picture("img_wing"), c.wingFile);
        EXPECT_EQ(shown("img_wing"), !c.wingFile.empty());
        close(kChengHaoKey);
        frames(1);
    }
}

TEST_F(ChengHaoScreen, LayersStandWhereTheFigureNeedsThem) {
    openScreen();
    auto root = holder(kChengHaoKey);
    ASSERT_TRUE(root);
    const struct {
        const char* name;
        host::Vec2 at;
        // Body and weapon stand on the same point, so the order decides what covers what: the
        // weapon at 3 lies over the body at 2, and the wing at 0 behind them.
        int z;
    } layers[] = {{"img_wing", {306, 330}, 0}, {"img_role", {306, 370}, 2}, {"img_weapon", {306, 370}, 3}};
    for (const auto& l : layers) {
        SCOPED_TRACE(l.name);
        auto n = root->findByName(l.name);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->getPosition(), l.at);
        EXPECT_EQ(n->getLocalZOrder(), l.z);
    }
}

TEST_F(ChengHaoScreen, LookValuesThatAreNoWholeNumberDrawNothingWithOneLogLine) {
    // A look given as text is refused even when it is all digits, unlike a title's id, where "203"
    // is read as 203.
    const struct {
        const char* what;
        int index;
        core::Value value;
        const char* layer;
        const char* word; // in the log line
    } cases[] = {
        {"wing fraction", Const::net_wing, 20005.5, "img_wing", "wing"},
        {"wing text", Const::net_wing, std::string("20005"), "img_wing", "wing"},
        {"fashion fraction", Const::net_fashion, 3.5, "img_role", "fashion"},
        {"fashion text", Const::net_fashion, std::string("x"), "img_role", "fashion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both looks go back to 0 first, so only the case's own value can cause a log line.
        attr(Const::net_wing, int64_t(0));
        attr(Const::net_fashion, int64_t(0));
        attr(c.index, c.value);
        std::vector<std::string> lines;
        // Set before the screen opens, because the figure is drawn, and the line written, while it
        // opens.
        auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
        openScreen();
        host::setLogSink(old);
        // The layer stays empty. For the fashion cases this means no fallback either: the bare
        // body's file is on the device, yet it is not shown.
        EXPECT_EQ(picture(c.layer), "");
        // Counts only lines that name both the panel and the look, so other log output during the
        // opening does not matter.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) {
                                    return l.find("PanelChengHao") != std::string::npos &&
                                           l.find(c.word) != std::string::npos;
                                }),
                  1);
        close(kChengHaoKey);
        frames(1);
    }
}

// ---- sounds

TEST_F(ChengHaoScreen, TappedTabsAndButtonsClickRowsUseTheSharedSoundAndAReplyPlaysNothing) {
    openScreen();
    // Created after the opening, so sounds of the opening itself are not counted.
    screentest::PlayedSounds sounds;
    lists(titles({301}), titles({201}));
    // The reply switches to the owned tab by itself, and a change of tab without a tap must stay
    // silent.
    EXPECT_TRUE(sounds.files().empty());
    tapRow(1);
    press("btn_dress");
    press("btn_off");
    tab(2);
    // The tab change has dropped the selection, so there is nothing to buy; the button clicks all
    // the same.
    press("btn_buy");
    // Five taps give five sounds in order: btnclick.mp3 for the row, then click.mp3 for wear, take
    // off, the tab and buy.
    EXPECT_EQ(sounds.files(), (std::vector<std::string>{"sound/btnclick.mp3", "sound/click.mp3", "sound/click.mp3",
                                                        "sound/click.mp3", "sound/click.mp3"}));
}

// ---- layout

TEST_F(ChengHaoScreen, TheLayoutCarriesEveryWidgetTheScreenLooksUp) {
    struct Want {
        std::string name;
        int64_t type;
        bool visible;
        std::string text = "<none>";
    };
    // The three buttons are hidden in the layout itself, which is why none shows before the first
    // reply has chosen a tab.
    const std::vector<Want> table{
        {"page_role_bg", 1, true},       {"tabhfashion", 0, true},
        {"fashionList", 9, true},        {"icon", 0, true},
        {"img_selected", 1, false},      {"hasDress", 1, false},
        {"btn_dress", 2, false, "佩戴"}, {"btn_off", 2, false, "卸下"},
        {"btn_buy", 2, false, "购买"},   {"buy_rich_text", 13, true},
    };
    const std::string path = "uilayout/PanelChengHao.uif";
    const auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelChengHao") << "the root is the last row with parent 0";
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    for (const auto& want : table) {
        SCOPED_TRACE(want.name);
        // A name used twice would make the lookups by name ambiguous, so each must appear exactly
        // once.
        EXPECT_EQ(std::count_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; }),
                  1);
        auto row = std::find_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; });
        ASSERT_NE(row, rows->end());
        EXPECT_EQ(row->type, want.type);
        EXPECT_EQ(row->v.value_or(false), want.visible);
        EXPECT_EQ(row->text.value_or("<none>"), want.text);
    }
    // The type number does not settle the class: the tab bar and a row's icon both have type 0.
    // The loaded tree is therefore checked for the classes the screen works with.
    EXPECT_TRUE(std::dynamic_pointer_cast<UITab>(root->findByName("tabhfashion")));
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(root->findByName("fashionList")));
    EXPECT_TRUE(std::dynamic_pointer_cast<UIRichLabel>(root->findByName("buy_rich_text")));
    for (const char* b : {"btn_dress", "btn_off", "btn_buy"})
        EXPECT_TRUE(std::dynamic_pointer_cast<host::Button>(root->findByName(b))) << b;
}

} // namespace panel_cheng_hao_test
