// The body-tempering screen under both keys: the two opening requests, hidden tabs, the piece
// states and the button caption, the fragment counts, the ladder marks, the shop (slide, page
// switches, the buy throttle on the host clock), the help lines, recharge, the money labels, the
// halo, the upgrade effect, the attribute rows with the item descriptions, and its layout.
#include "app/panels/looks/PanelFurnace.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILayoutNode.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/game.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace panel_furnace_test {

using nlohmann::json;
using utiltest::tapThrough;

// Opening, closing and widget lookups go by the panel key, while replies are pushed under the type
// name and the root node is found by it. Requests are told apart by the script path. Mixing these
// up makes a helper find nothing instead of failing to compile.
constexpr const char* kFurnaceKey = "main_furnace";
constexpr const char* kFurnaceMenuKey = "menu_furnace";
constexpr const char* kFurnaceType = "PanelFurnace";
constexpr const char* kFurnacePath = "gui.PanelFurnace.onPanelData";
// Pieces of a ladder: a green, a blue and a magenta one; 50099 has no configuration.
constexpr int kPieceA = 50011, kPieceB = 50012, kPieceC = 50013, kPieceUnknown = 50099;

// Fixture for both keys. openFurnace records the key it used, and the lookup helpers go through
// that, so a test written for one key runs unchanged with the other.
class FurnaceScreen : public screentest::ScreenFixture {
protected:
    // The worn items live in the global NetClient, so they are cleared here and again in the
    // destructor; otherwise a piece put on by one test would count as worn in the next. The
    // colours 1, 2 and 3 are the qualities the ladder test reads back.
    FurnaceScreen() {
        NetClient.mItems.clear();
        for (auto [id, colour] : {std::pair{kPieceA, 1}, std::pair{kPieceB, 2}, std::pair{kPieceC, 3}}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "淬体" + std::to_string(id);
            c.Color = colour;
            ItemConfig.LoadConfig(c);
        }
        // Atlases for the effect ids are supplied through the device files. 80060 is the animation
        // the opening test expects on the screen's own effect node.
        for (int id : {11080, 50024, 80060, 65079})
            device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
    }
    ~FurnaceScreen() override { NetClient.mItems.clear(); }

    // The key is stored before the assertion, so the helpers already look under the new key. A
    // failed ASSERT leaves just this helper, not the calling test, which is why tests that go on
    // to dereference the screen check it again.
    void openFurnace(const std::string& key = kFurnaceKey, json extra = json::object()) {
        key_ = key;
        open(key, std::move(extra));
        frames(2);
        ASSERT_TRUE(isOpen(key));
    }
    PanelFurnace* screen() { return module<PanelFurnace>(key_); }
    // The body is taken by value, so setting cmd here does not touch the caller's json and a test
    // can push the same body again. Two frames are run before the test looks at the result.
    void fresh(json body) {
        body["cmd"] = "fresh";
        push(kFurnaceType, body);
        frames(2);
    }
    // The pages of the "fresh" requests so far.
    std::vector<int64_t> freshPages() {
        // Collects the pages in sending order. A request without a tab is listed as -1 rather than
        // skipped, so a malformed request still breaks the comparison with the expected pages.
        std::vector<int64_t> out;
        for (const auto& body : scriptsTo(kFurnacePath))
            if (body.value("actionid", "") == "fresh")
                out.push_back(body.value("tab", int64_t(-1)));
        return out;
    }
    std::vector<json> sentOf(const std::string& action) { return scriptsTo(kFurnacePath, action); }
    // The pointer does not own the tab bar: fetch it again after closing or reopening the panel
    // instead of keeping it.
    UITab* tabs() {
        auto t = widget<UITab>(key_, "tabList");
        return t.get();
    }
    // Tabs are numbered from 1 as in the requests, while the vector counts from 0: page 3 taps
    // element 2. Passing 0 would wrap to a huge index.
    void pressTab(int n) {
        ASSERT_TRUE(tabs());
        tapThrough(tabs()->getTabs()[static_cast<size_t>(n - 1)]);
        frames(2);
    }
    void click(const std::string& name) {
        auto w = widget(key_, name);
        ASSERT_TRUE(w) << name;
        tapThrough(w);
        frames(1);
    }
    // A missing widget also reads as not visible, so an expectation of "hidden" cannot tell the
    // two apart. The layout test at the end is what proves that the names exist.
    bool visible(const std::string& name) {
        auto w = widget(key_, name);
        return w && w->isVisible();
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(key_, name);
        return t ? t->getString() : "<none>";
    }
    host::Color3B labelColour(const std::string& name) {
        auto t = widget<host::Text>(key_, name);
        // A colour that no test expects, so a missing label fails the comparison instead of
        // passing for black.
        if (!t)
            return {1, 2, 3};
        auto c = t->getTextColor();
        return {c.r, c.g, c.b};
    }
    // Gives nothing for a null parent, for a parent without slot state and for a slot holding no
    // item; a test expecting an empty slot accepts each of these.
    static std::optional<int32_t> slotType(const host::NodePtr& parent) {
        auto st = parent ? UIItem::slotState(parent->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    host::NodePtr root() {
        auto h = holder(key_);
        return h ? h->findByName(kFurnaceType) : nullptr;
    }
    // Cells are counted from 1: index 1 is the first entry of the reply's ids. An index past the
    // end gives null, which the shop test uses to see that a list became shorter.
    host::WidgetPtr ladderCell(int64_t n) {
        auto list = widget<UITableView>(key_, "ListView");
        return list ? list->getModelByIndex(n) : nullptr;
    }
    host::WidgetPtr shopCell(int64_t n) {
        auto list = widget<UITableView>(key_, "listshop");
        return list ? list->getModelByIndex(n) : nullptr;
    }
    // The shop rests at -512 when closed and at 0 when open. 12345 lies outside that range, so a
    // missing layer fails both the exact and the upper-bound checks.
    float shopY() {
        auto shop = widget(key_, "LayerShop");
        return shop ? shop->getPositionY() : 12345;
    }
    // Toggles the shop and waits for the slide to finish. The slide test finds it at rest within
    // 22 frames, so 30 more after the click leave some margin.
    void slideShop() {
        click("btn_buy");
        frames(30);
    }
    // The default reply: piece A is behind, B is current, C comes next, and 2 of the 5 needed
    // fragments are owned, so the need is not covered and no fragment effect plays.
    static json piecePage(json extra = json::object()) {
        json body{{"openFunc", json::array()},
                  {"curId", kPieceB},
                  {"nextId", kPieceC},
                  {"needNum", 5},
                  {"stonePool", 2},
                  {"ids", json::array({{{"id", kPieceA}}, {{"id", kPieceB}}, {{"id", kPieceC}}})}};
        // Entries of extra replace whole top-level values and are not merged into them. Passing
        // curId 0, for example, changes that field and leaves nextId at piece C.
        for (auto& [k, v] : extra.items())
            body[k] = v;
        return body;
    }
    // Both lists get the same two goods, so the body serves page 4, which draws langyaShop, as
    // well as page 3, which draws longxinShop. shopPage(7) yields store ids 7 and 8. The second
    // price is a string on purpose: the screen must show it just like a number.
    static json shopPage(int firstStore, json extra = json::object()) {
        json body = piecePage(std::move(extra));
        json shop = json::array(
            {{{"id", 10001}, {"name", "碎片"}, {"money", 20}, {"storeId", firstStore}, {"MoneyKind", 102}},
             {{"id", 10002}, {"name", "碎片包"}, {"money", "150"}, {"storeId", firstStore + 1}, {"MoneyKind", 100}}});
        body["langyaShop"] = shop;
        body["longxinShop"] = shop;
        return body;
    }
    // Writes straight into the client's item table and sends no event, so an open screen does not
    // redraw by itself. Tests dispatch an item description afterwards to trigger that.
    static void wear(int32_t pos, int32_t typeId) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        NetClient.mItems[pos] = it;
    }

    screentest::DeviceFiles device;
    // The key the widget helpers look under; openFurnace changes it.
    std::string key_ = kFurnaceKey;
};

// ---------------------------------------------------------------- opening

TEST_F(FurnaceScreen, EveryOpeningAsksForPageTwoThenForTheOpenedPage) {
    // The last entry of pages is also the page the screen must end up on, so one list checks the
    // requests, the page and the selected tab.
    struct Case {
        const char* key;
        json extra;
        std::vector<int64_t> pages;
    };
    // A tab outside 1 to 4, or one that is not a number, falls back to page 2. The request for
    // page 2 goes out first in each case, so even the plain opening asks for page 2 twice.
    const std::vector<Case> cases = {
        {kFurnaceKey, json::object(), {2, 2}},
        {kFurnaceKey, {{"tab", 4}}, {2, 4}},
        {kFurnaceKey, {{"tab", 1}}, {2, 1}},
        {kFurnaceKey, {{"tab", 0}}, {2, 2}},
        {kFurnaceKey, {{"tab", 5}}, {2, 2}},
        {kFurnaceKey, {{"tab", "x"}}, {2, 2}},
        // 2^32 + 4: narrowed first it would pass for page 4.
        {kFurnaceKey, {{"tab", int64_t(4294967300)}}, {2, 2}},
        // The function menu's links open the menu key on pages 1 to 4.
        {kFurnaceMenuKey, {{"tab", 3}}, {2, 3}},
        {kFurnaceMenuKey, json::object(), {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.extra.dump());
        // Forgotten before opening rather than after, because the requests under test are sent
        // while the panel opens.
        forgetRequests();
        openFurnace(c.key, c.extra);
        EXPECT_EQ(freshPages(), c.pages);
        ASSERT_TRUE(screen());
        EXPECT_EQ(screen()->page(), c.pages.back());
        ASSERT_TRUE(tabs());
        EXPECT_EQ(tabs()->getCurIndex(), c.pages.back());
        close(c.key);
        frames(1);
    }
}

// An opening sends two requests, so two replies may come back. The first one here has no current
// piece and shows the claim button; the second must undo that completely. The preview caption
// belongs to page 4 already at the first reply, which shows that the drawing follows the opened
// page and not the order of the requests.
TEST_F(FurnaceScreen, BothRepliesOfAnOpeningAreDrawnForTheOpenedPageAndTheLaterOneStays) {
    openFurnace(kFurnaceKey, {{"tab", 4}});
    fresh(piecePage({{"curId", 0}}));
    EXPECT_TRUE(visible("Button_jihuo"));
    EXPECT_EQ(label("text_yulan"), "封印の力预览");
    fresh(piecePage());
    EXPECT_FALSE(visible("Button_jihuo"));
    EXPECT_TRUE(visible("btn_upgrade"));
    EXPECT_EQ(screen()->currentPiece(), kPieceB);
    EXPECT_EQ(label("text_yulan"), "封印の力预览");
}

TEST_F(FurnaceScreen, ALayoutThatYieldsNothingBuildsNoScreenAndSendsNothing) {
    // The replaced layout has an unclosed quote, so no row can be read from it. The panel is then
    // built by hand instead of through the manager, which lets the test see what initView returns.
    device.file("src/app/uilayout/PanelFurnace.uif", "id=1 parent=0 n=\"broken\n");
    forgetRequests();
    PanelFurnace furnace;
    EXPECT_EQ(furnace.initView(NotifyEvent(Notify::EVENT_OPEN_PANEL)), nullptr);
    EXPECT_TRUE(freshPages().empty());
}

TEST_F(FurnaceScreen, TheOpeningSetsUpTheTabsPreviewShopPictureAndScreenEffect) {
    // The picture file has to exist before the panel opens, since the shop background is loaded
    // from it later, when the cache manager is updated.
    device.file("needload/img_furnace_buy_bg.png");
    openFurnace();
    ASSERT_TRUE(tabs());
    const auto& all = tabs()->getTabs();
    ASSERT_EQ(all.size(), 4u);
    for (const auto& tab : all) {
        SCOPED_TRACE(tab->getName());
        EXPECT_EQ(tab->getNormalTexture(), "tab2_nor");
        EXPECT_EQ(tab->getPressedTexture(), "tab2_sel");
    }
    // The gap is the distance between two neighbouring left positions less the width of the first
    // tab. The loop starts at the second tab because each one is measured against its predecessor.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_FLOAT_EQ(all[i]->getPositionX() - all[i - 1]->getPositionX() - all[i - 1]->getContentSize().width, 16)
            << "gap before tab" << i + 1;
    auto preview = widget(kFurnaceKey, "Image_3");
    ASSERT_TRUE(preview);
    EXPECT_FLOAT_EQ(preview->getScale(), 0.88f);
    core::CacheManager::getInstance().update(); // the picture arrives
    auto bg = widget<host::ImageView>(kFurnaceKey, "shop_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTextureName(), "needload/img_furnace_buy_bg.png");
    ASSERT_TRUE(root());
    auto effect = root()->getChildByName("spriteEffect");
    ASSERT_TRUE(effect);
    // The animation is kept as user data on the effect node. Both checks are needed: the entry may
    // be absent, and a present entry may hold a null animation.
    const auto* anim = effect->getUser<core::AnimationPtr>("animation");
    ASSERT_TRUE(anim && *anim);
    EXPECT_EQ((*anim)->id, 80060);
}

// ---------------------------------------------------------------- tabs

TEST_F(FurnaceScreen, OpenFuncHidesItsTabsAndTheOthersCloseUpFromTheStart) {
    // openFunc lists the tabs to hide, as a single number or as an array. The x positions are
    // recorded before the first reply, while all four tabs are shown, and serve as the places that
    // the remaining tabs move up into.
    openFurnace();
    ASSERT_TRUE(tabs());
    std::vector<float> places;
    for (const auto& tab : tabs()->getTabs())
        places.push_back(tab->getPositionX());
    ASSERT_EQ(places.size(), 4u);
    struct Case {
        json openFunc;
        std::vector<bool> shown;
        std::vector<int> slots; // the place each shown tab takes, from 1
    };
    // Slot 0 marks a hidden tab. With openFunc 3 the third tab goes and the fourth takes place 3,
    // hence 1, 2, 0, 3. The string "2" counts as a number, while 9, null and an object are skipped
    // without spoiling the rest of the list.
    const std::vector<Case> cases = {
        {3, {true, true, false, true}, {1, 2, 0, 3}},
        {json::array({3, 4}), {true, true, false, false}, {1, 2, 0, 0}},
        {json::array({1}), {false, true, true, true}, {0, 1, 2, 3}},
        {json::array(), {true, true, true, true}, {1, 2, 3, 4}},
        {json::array({"2", 9, nullptr, json::object()}), {true, false, true, true}, {1, 0, 2, 3}},
        {"nothing", {true, true, true, true}, {1, 2, 3, 4}},
    };
    // The cases share one open panel, so each reply also has to bring back tabs hidden by the one
    // before: after 3 and 4 were hidden, the reply hiding tab 1 must show them again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openFunc.dump());
        fresh(piecePage({{"openFunc", c.openFunc}}));
        EXPECT_TRUE(tabs()->isVisible());
        for (size_t i = 0; i < 4; ++i) {
            const auto& tab = tabs()->getTabs()[i];
            EXPECT_EQ(tab->isVisible(), c.shown[i]) << "tab" << i + 1;
            if (c.shown[i]) {
                EXPECT_FLOAT_EQ(tab->getPositionX(), places[static_cast<size_t>(c.slots[i] - 1)]) << "tab" << i + 1;
            }
        }
    }
}

// No reply is pushed here, so the shop container has to follow the press itself. The order 3, 1,
// 4, 2 starts from page 2 and changes the page with each press, going in and out of the shop pages
// twice.
TEST_F(FurnaceScreen, ATabPressAsksForItsPageAndShowsTheShopOnlyOnTheLastTwo) {
    openFurnace();
    forgetRequests();
    for (int page : {3, 1, 4, 2}) {
        SCOPED_TRACE(page);
        pressTab(page);
        EXPECT_EQ(screen()->page(), page);
        EXPECT_EQ(visible("shopcontainer"), page >= 3);
    }
    EXPECT_EQ(freshPages(), (std::vector<int64_t>{3, 1, 4, 2}));
}

// ---------------------------------------------------------------- piece state

TEST_F(FurnaceScreen, WithoutAPieceOnlyTheClaimButtonShowsAndItAsksForTheUpgrade) {
    // A curId of 0 means that no piece is owned yet. The claim button sends the same upgrade
    // action as the upgrade button, with the page number as its single parameter. The caption is
    // set on the upgrade button even though that one is hidden.
    openFurnace();
    fresh(piecePage({{"curId", 0}, {"nextId", kPieceA}}));
    EXPECT_TRUE(visible("Button_jihuo"));
    for (const char* name : {"btn_upgrade", "nextSprit", "Image_3", "curAttr", "nextAttr", "img_arrow"})
        EXPECT_FALSE(visible(name)) << name;
    auto button = widget<host::Button>(kFurnaceKey, "btn_upgrade");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getTitleText(), "领取");
    forgetRequests();
    click("Button_jihuo");
    EXPECT_EQ(sentOf("upgrade"), (std::vector<json>{json{{"actionid", "upgrade"}, {"param", {2}}}}));
}

TEST_F(FurnaceScreen, ThePreviewCaptionAndArrowFollowTheCurrentAndNextPieces) {
    struct Case {
        int64_t curId, nextId;
        int32_t preview;
        const char* caption;
        bool arrow;
    };
    // Caption and arrow depend on whether nextId is 0, the preview on whether it is an item id.
    // That is why 10000 keeps the arrow and the upgrade caption but previews piece A, while 10001
    // is previewed itself.
    const std::vector<Case> cases = {
        {kPieceB, kPieceC, kPieceC, "升级", true},
        // The top piece: the preview shows the current one.
        {kPieceC, 0, kPieceC, "已满级", false},
        // A next id that is no item id previews the current piece, though a step remains.
        {kPieceA, 10000, kPieceA, "升级", true},
        {kPieceA, 10001, 10001, "升级", true},
    };
    openFurnace();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.curId) + "->" + std::to_string(c.nextId));
        fresh(piecePage({{"curId", c.curId}, {"nextId", c.nextId}}));
        EXPECT_FALSE(visible("Button_jihuo"));
        for (const char* name : {"btn_upgrade", "nextSprit", "Image_3", "curAttr", "nextAttr"})
            EXPECT_TRUE(visible(name)) << name;
        EXPECT_EQ(slotType(widget(kFurnaceKey, "nextSprit")), c.preview);
        auto button = widget<host::Button>(kFurnaceKey, "btn_upgrade");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getTitleText(), c.caption);
        EXPECT_EQ(visible("img_arrow"), c.arrow);
    }
    // At the top the button still asks: the server decides.
    forgetRequests();
    // Moving to page 3 shows that the parameter follows the current page: the claim test sent 2
    // from page 2, and here the same action must carry 3.
    pressTab(3);
    fresh(piecePage({{"curId", kPieceC}, {"nextId", 0}}));
    forgetRequests();
    click("btn_upgrade");
    EXPECT_EQ(sentOf("upgrade"), (std::vector<json>{json{{"actionid", "upgrade"}, {"param", {3}}}}));
}

TEST_F(FurnaceScreen, TheButtonsActOnAClickWithTheClickSound) {
    // The recorder is created before the panel opens, so a sound made by the opening itself would
    // be caught.
    screentest::PlayedSounds sounds;
    // The opening picks tab 2 and then tab 4 by itself: no click.
    openFurnace(kFurnaceKey, {{"tab", 4}});
    EXPECT_TRUE(sounds.files().empty());
    fresh(shopPage(7));
    const std::vector<std::function<void()>> taps = {
        [&] { click("btn_upgrade"); }, [&] { click("btn_charge"); },
        [&] { slideShop(); },          [&] { tapThrough(shopCell(1)->findByName("modelbtnbuy")); },
        [&] { pressTab(3); },
    };
    // The sounds add up over the loop: after the tap with index i there must be exactly i + 1 of
    // them, so both a silent button and a doubled sound fail. The shop is slid in before its buy
    // button is tapped, so the order of the taps matters.
    for (size_t i = 0; i < taps.size(); ++i) {
        SCOPED_TRACE(i);
        taps[i]();
        EXPECT_EQ(sounds.files(), std::vector<std::string>(i + 1, "sound/click.mp3"));
    }
    EXPECT_EQ(freshPages().back(), 3) << "the tapped tab still asks for its page";
}

TEST_F(FurnaceScreen, TheFragmentCountIsGreenWithTheOneShotEffectOnlyWhenItCoversTheNeed) {
    struct Case {
        json need, has;
        bool enough;
    };
    // Null stands for a field left out of the reply. A missing count never covers the need, not
    // even with 9 owned and no need given. Equal counts, 5 of 5, are enough.
    const std::vector<Case> cases = {
        {5, 5, true}, {5, 4, false}, {5, 9, true}, {nullptr, 9, false}, {5, nullptr, false},
    };
    openFurnace();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.need.dump() + "/" + c.has.dump());
        json body = piecePage();
        // The default body already has both counts, so they are erased first; otherwise a case
        // with a missing field would quietly test 5 and 2.
        body.erase("needNum");
        body.erase("stonePool");
        if (!c.need.is_null())
            body["needNum"] = c.need;
        if (!c.has.is_null())
            body["stonePool"] = c.has;
        fresh(body);
        EXPECT_EQ(labelColour("haspiece"),
                  c.enough ? (host::Color3B{0x30, 0xFF, 0x00}) : (host::Color3B{0xEF, 0x2F, 0x00}));
        ASSERT_TRUE(root());
        EXPECT_EQ(root()->getChildByName(PanelFurnace::kFragmentEffectName) != nullptr, c.enough);
        // By now the effect must have ended and removed itself. This also gives the next case a
        // clean start, since a leftover node would look like a new effect.
        frames(120);
        EXPECT_EQ(root()->getChildByName(PanelFurnace::kFragmentEffectName), nullptr) << "played once and gone";
    }
    fresh(piecePage({{"needNum", 5}, {"stonePool", 4}}));
    EXPECT_EQ(label("lblusepiece"), "升级需消耗碎片:");
    EXPECT_EQ(label("lblhaspiece"), "当前已拥有碎片:");
    EXPECT_EQ(label("usepiece"), "5");
    EXPECT_EQ(label("haspiece"), "4");
    EXPECT_EQ(label("text_yulan"), "先天の力预览");
}

TEST_F(FurnaceScreen, TheLadderMarksThePiecesUpToTheCurrentOneAndNamesThemInTheirQuality) {
    openFurnace();
    // Five entries with piece B as the current one: A and B are marked as reached, C is not. An id
    // without configuration still fills its slot but gets no name, and an id that is not a number
    // leaves the slot empty.
    fresh(piecePage(
        {{"ids",
          json::array(
              {{{"id", kPieceA}}, {{"id", kPieceB}}, {{"id", kPieceC}}, {{"id", kPieceUnknown}}, {{"id", "x"}}})}}));
    struct Row {
        int64_t n;
        std::optional<int32_t> type;
        bool reached;
        std::string name;
        int64_t quality;
    };
    const std::vector<Row> rows = {
        {1, kPieceA, true, "淬体50011", 1}, {2, kPieceB, true, "淬体50012", 2}, {3, kPieceC, false, "淬体50013", 3},
        {4, kPieceUnknown, false, "", -1},  {5, std::nullopt, false, "", -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.n);
        auto cell = ladderCell(r.n);
        ASSERT_TRUE(cell);
        EXPECT_EQ(slotType(cell->findByName("modelimg")), r.type);
        auto get = cell->findByName("modelget");
        ASSERT_TRUE(get);
        EXPECT_EQ(get->isVisible(), r.reached);
        auto name = std::dynamic_pointer_cast<host::Text>(cell->findByName("modelname"));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->getString(), r.name);
        // A quality of -1 marks rows without a name, whose colour is not checked. The item colour
        // has no alpha, so it is compared as fully opaque.
        if (r.quality >= 0) {
            const host::Color3B want = game::getItemColor(r.quality);
            EXPECT_EQ(name->getTextColor(), (host::Color4B{want.r, want.g, want.b, 255}));
        }
    }
    auto list = widget(kFurnaceKey, "ListView");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->getChildByName("spriteEffect"));
}

// ---------------------------------------------------------------- shop

TEST_F(FurnaceScreen, TheShopShowsThePageListWithItsMoneyFrames) {
    openFurnace(kFurnaceKey, {{"tab", 4}});
    json body = shopPage(7);
    // The other page's list is given different goods, so drawing the wrong list for page 4 would
    // show at once.
    body["longxinShop"] =
        json::array({{{"id", 10003}, {"name", "别的"}, {"money", 1}, {"storeId", 1}, {"MoneyKind", 101}}});
    fresh(body);
    auto first = shopCell(1);
    auto second = shopCell(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(slotType(first->findByName("modelimg")), 10001);
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(first->findByName("modelname"))->getString(), "碎片");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(second->findByName("modellblcoin"))->getString(), "150");
    // The frame follows MoneyKind: 100 gives coin, 101 coin_bind, 102 vcoin and 103 vcoin_bind.
    // The two default goods cover 102 and 100; the page 3 list is changed from 101 to 103 for the
    // rest.
    auto frameOf = [](const host::WidgetPtr& cell) {
        auto coin = std::dynamic_pointer_cast<host::ImageView>(cell->findByName("modelcoin"));
        return coin ? coin->getTextureName() : "<none>";
    };
    EXPECT_EQ(frameOf(first), "vcoin");
    EXPECT_EQ(frameOf(second), "coin");
    // Page 3 draws its own list.
    pressTab(3);
    fresh(body);
    ASSERT_TRUE(shopCell(1));
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(shopCell(1)->findByName("modelname"))->getString(), "别的");
    EXPECT_EQ(frameOf(shopCell(1)), "coin_bind");
    // The page 3 list has one entry, so the second cell left from page 4 must be gone after the
    // refill.
    EXPECT_EQ(shopCell(2), nullptr);
    body["longxinShop"][0]["MoneyKind"] = 103;
    fresh(body);
    ASSERT_TRUE(shopCell(1));
    EXPECT_EQ(frameOf(shopCell(1)), "vcoin_bind");
}

TEST_F(FurnaceScreen, BuyClicksCloserThanAQuarterSecondAreDroppedAndARefillStartsAfresh) {
    struct Case {
        int64_t gapMs;
        size_t sent;
    };
    // Moves the virtual clock until the host clock reads exactly ms later.
    auto advanceMs = [](int64_t ms) {
        // Jumping to half a millisecond short of the gap and then creeping on in steps of 0.1 ms
        // reaches the target reading without passing it. A plain jump could be off by one through
        // the fraction already on the clock, and the cases of 250 and 251 would blur.
        const int64_t target = host::Clock::millis() + ms;
        host::Clock::advance((static_cast<double>(ms) - 0.5) / 1000);
        while (host::Clock::millis() < target)
            host::Clock::advance(0.0001);
    };
    openFurnace(kFurnaceKey, {{"tab", 4}});
    fresh(shopPage(7));
    slideShop();
    ASSERT_EQ(shopY(), 0);
    // The gap must be longer than 250 ms: a second click at exactly 250 is dropped, one at 251 is
    // sent. The two clicks go to different goods, so the limit is shared by the whole list and not
    // kept for each cell.
    for (const auto& c : {Case{100, 1}, Case{250, 1}, Case{251, 2}, Case{300, 2}}) {
        SCOPED_TRACE(c.gapMs);
        fresh(shopPage(7)); // a new filling: its first click always goes
        forgetRequests();
        tapThrough(shopCell(1)->findByName("modelbtnbuy"));
        advanceMs(c.gapMs);
        tapThrough(shopCell(2)->findByName("modelbtnbuy"));
        const auto buys = sentOf("buy");
        ASSERT_EQ(buys.size(), c.sent);
        // The parameters are the page and the store id, not the item id: goods 1 and 2 of
        // shopPage(7) on page 4 send 4, 7 and 4, 8.
        EXPECT_EQ(buys[0], (json{{"actionid", "buy"}, {"param", {4, 7}}}));
        if (c.sent == 2) {
            EXPECT_EQ(buys[1], (json{{"actionid", "buy"}, {"param", {4, 8}}}));
        }
    }
    // Without a refill a click right after a buy is dropped; after one it goes through.
    host::Clock::advance(1);
    forgetRequests();
    tapThrough(shopCell(1)->findByName("modelbtnbuy"));
    tapThrough(shopCell(1)->findByName("modelbtnbuy"));
    fresh(shopPage(20));
    tapThrough(shopCell(1)->findByName("modelbtnbuy"));
    // Three clicks, two requests: the first buys store 7, the second comes too soon and is
    // dropped, and the third passes because the refill cleared the limit, already with the new
    // store id 20.
    EXPECT_EQ(sentOf("buy"), (std::vector<json>{json{{"actionid", "buy"}, {"param", {4, 7}}},
                                                json{{"actionid", "buy"}, {"param", {4, 20}}}}));
}

TEST_F(FurnaceScreen, TheShopSlidesInAndOutAndAPageSwitchPutsItBackClosed) {
    openFurnace(kFurnaceKey, {{"tab", 4}});
    fresh(shopPage(7));
    EXPECT_EQ(shopY(), -512);
    EXPECT_FALSE(screen()->shopShown());
    click("btn_buy");
    auto buy = widget(kFurnaceKey, "btn_buy");
    ASSERT_TRUE(buy);
    EXPECT_FALSE(buy->isTouchEnabled()) << "no second slide while one runs";
    // Together with the frame run by click this is the tenth frame, in the middle of the slide.
    // Twelve more bring it to its end, where the button accepts touches again.
    frames(9);
    EXPECT_GT(shopY(), -512);
    EXPECT_LT(shopY(), 0);
    frames(12);
    EXPECT_EQ(shopY(), 0);
    EXPECT_TRUE(screen()->shopShown());
    EXPECT_TRUE(buy->isTouchEnabled());

    pressTab(3);
    // pressTab runs two frames, far fewer than a slide takes, so the layer has been put back
    // directly and not slid out. The shown flag must be reset along with it, or the next press
    // would slide the wrong way.
    EXPECT_EQ(shopY(), -512);
    EXPECT_FALSE(screen()->shopShown());
    EXPECT_TRUE(visible("shopcontainer"));
    // So the next press slides it in rather than out.
    slideShop();
    EXPECT_EQ(shopY(), 0);
    EXPECT_TRUE(screen()->shopShown());
    slideShop();
    EXPECT_EQ(shopY(), -512);
    EXPECT_FALSE(screen()->shopShown());

    // Leaving for a page without a shop must close the layer too, not just hide its container;
    // otherwise the shop would already be open on the next visit to page 3 or 4.
    for (int page : {1, 2}) {
        pressTab(4);
        slideShop();
        pressTab(page);
        EXPECT_FALSE(visible("shopcontainer")) << page;
        EXPECT_EQ(shopY(), -512);
    }
}

// ---------------------------------------------------------------- help, recharge, money, halo

TEST_F(FurnaceScreen, HoldingTheHelpButtonShowsThePageExplanation) {
    struct Case {
        int page;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {1,
         {"<font color=#E7BA52 size=18>青龍の力说明</font>", "1.\t神魔の力可以增加角色元素屬性。",
          "2.\t怪物掉落碎片，或商城购买方式获得。", "3.\t淬体等级提升至4级，触发神魔附体BUFF",
          "4.\t淬体等级提升至8级，触发神魔附Max超强BUFF"}},
        {4,
         {"<font color=#E7BA52 size=18>白虎の影说明</font>", "1.\t封印の影可以增加角色元素屬性。",
          "2.\t怪物掉落碎片，或商城购买方式获得。", "3.\t淬体等级提升至4级，触发神魔附体BUFF",
          "4.\t淬体等级提升至8级，触发神魔附Max超强BUFF"}},
    };
    openFurnace();
    auto hint = widget(kFurnaceKey, "btn_hint");
    ASSERT_TRUE(hint);
    auto& touches = host::TouchDispatcher::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        pressTab(c.page);
        events.clear();
        const host::Size s = hint->getContentSize();
        // The touch goes through the dispatcher in world coordinates, at the middle of the button.
        // Beginning and ending it separately allows a look at the state while the button is held.
        const host::Vec2 at = hint->convertToWorldSpace({s.width / 2, s.height / 2});
        touches.touchBegan(1, at);
        auto shown = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].get<std::string>("panel"), "tips");
        EXPECT_EQ(shown[0].fields["infoTable"], json(c.lines));
        touches.touchEnded(1, at);
        auto all = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1].get<std::string>("panel"), "all");
        // The default of true makes an event without a visible field fail: letting go has to say
        // explicitly that the tips are to be hidden.
        EXPECT_FALSE(all[1].get<bool>("visible", true));
    }
}

TEST_F(FurnaceScreen, RechargeAsksTheServerWithAnEmptyObject) {
    openFurnace();
    forgetRequests();
    click("btn_charge");
    std::vector<std::string> payloads;
    // Recharge has its own path, so the usual filter by the furnace path would not find it. The
    // raw payload text is compared because an empty object must be sent, not null or an empty
    // array.
    for (const auto& r : requests())
        if (r.isScript() && r.path == "server.showChongzhi")
            payloads.push_back(r.payload);
    EXPECT_EQ(payloads, std::vector<std::string>{"{}"});
    EXPECT_TRUE(scriptsTo(kFurnacePath).empty());
}

TEST_F(FurnaceScreen, TheIngotLabelsChangeOnlyWithARedraw) {
    NetClient.mCharacter.mVCoin = 1200;
    openFurnace();
    fresh(piecePage());
    EXPECT_EQ(label("lblcoin"), "1200");
    EXPECT_EQ(label("lblbindcoin"), "0");
    NetClient.mCharacter.mVCoinBind = 30;
    NetClient.mCharacter.mVCoin = 900;
    // The money has changed and the event is out, yet the labels must keep the old amounts: they
    // are written when a reply is drawn, and the next fresh brings 900 and 30.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    frames(1);
    EXPECT_EQ(label("lblcoin"), "1200");
    EXPECT_EQ(label("lblbindcoin"), "0");
    fresh(piecePage());
    EXPECT_EQ(label("lblcoin"), "900");
    EXPECT_EQ(label("lblbindcoin"), "30");
}

TEST_F(FurnaceScreen, TheUpgradeButtonCarriesTheHaloWhileBreathIsSet) {
    struct Case {
        json breath;
        bool halo;
    };
    openFurnace();
    // Anything present other than false counts as set, so 0 shows the halo; null here means the
    // field is left out. The values alternate between on and off on one open panel, so each reply
    // must also remove a halo left by the one before.
    for (const auto& c : {Case{true, true}, Case{false, false}, Case{0, true}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.breath.dump());
        json body = piecePage();
        if (!c.breath.is_null())
            body["breath"] = c.breath;
        fresh(body);
        auto button = widget(kFurnaceKey, "btn_upgrade");
        ASSERT_TRUE(button);
        auto halo = std::dynamic_pointer_cast<host::ImageView>(button->getChildByName("img_bln"));
        EXPECT_EQ(halo != nullptr, c.halo);
        if (halo) {
            EXPECT_EQ(halo->getTextureName(), "btn_red3");
        }
    }
}

TEST_F(FurnaceScreen, AnUpgradeReplyPlaysTheEffectOnceOverThePreview) {
    openFurnace();
    // As with breath, an up of 0 counts as set and plays the effect; false, further down, does
    // not.
    fresh(piecePage({{"up", 0}}));
    ASSERT_TRUE(root());
    EXPECT_TRUE(root()->getChildByName(PanelFurnace::kUpgradeEffectName));
    EXPECT_EQ(slotType(widget(kFurnaceKey, "nextSprit")), kPieceC);
    frames(120);
    EXPECT_EQ(root()->getChildByName(PanelFurnace::kUpgradeEffectName), nullptr);
    EXPECT_EQ(slotType(widget(kFurnaceKey, "nextSprit")), kPieceC);
    fresh(piecePage({{"up", false}}));
    EXPECT_EQ(root()->getChildByName(PanelFurnace::kUpgradeEffectName), nullptr);
}

TEST_F(FurnaceScreen, AReplyDuringTheUpgradeEffectTakesOverThePreviewAndTheEffect) {
    // Children are counted instead of looked up by name, because a lookup would return one node
    // even if two effects were running on top of each other.
    auto effects = [&] {
        int n = 0;
        for (const auto& child : root()->getChildren())
            n += child && child->getName() == PanelFurnace::kUpgradeEffectName;
        return n;
    };
    struct Case {
        json secondUp; // null: the second reply has no `up`
        int effectsAfterSecond;
    };
    openFurnace();
    // The second reply arrives while the first effect still runs. Without up it must remove that
    // effect, leaving 0; with up it must replace it, leaving 1 and not 2.
    for (const auto& c : {Case{nullptr, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.secondUp.dump());
        fresh(piecePage({{"curId", kPieceA}, {"nextId", kPieceB}, {"up", true}}));
        ASSERT_TRUE(root());
        ASSERT_EQ(effects(), 1);
        json second = piecePage({{"curId", kPieceB}, {"nextId", kPieceC}});
        if (!c.secondUp.is_null())
            second["up"] = c.secondUp;
        fresh(second);
        EXPECT_EQ(effects(), c.effectsAfterSecond);
        EXPECT_EQ(slotType(widget(kFurnaceKey, "nextSprit")), kPieceC);
        // Past both effects' length the first upgrade's redraw has not brought its piece back.
        frames(120);
        EXPECT_EQ(slotType(widget(kFurnaceKey, "nextSprit")), kPieceC);
        EXPECT_EQ(effects(), 0);
    }
}

TEST_F(FurnaceScreen, ClosingGoesBackToPageOneDropsTheReplyClearsTheRowsAndHidesTheTabs) {
    // The manager calls it while closing, after the widgets have left the screen; here it is
    // called on the open screen, where what it does shows.
    openFurnace(kFurnaceKey, {{"tab", 4}});
    fresh(piecePage());
    // Twelve labels, a caption and a value for each of three rows on both sides. They are filled
    // with a marker first, because labels that were already empty would prove nothing about the
    // clearing.
    std::vector<std::string> rows;
    for (int i = 1; i <= 3; ++i)
        for (const char* prefix : {"lblcurattr", "curattr", "lblnextattr", "nextattr"})
            rows.push_back(prefix + std::to_string(i));
    for (const auto& n : rows)
        widget<host::Text>(kFurnaceKey, n)->setString("旧");
    ASSERT_TRUE(tabs() && tabs()->isVisible());
    ASSERT_TRUE(screen()->panelData());
    screen()->onPanelClose();
    EXPECT_EQ(screen()->page(), 1);
    EXPECT_FALSE(screen()->panelData());
    for (const auto& n : rows)
        EXPECT_EQ(label(n), "") << n;
    EXPECT_FALSE(tabs()->isVisible());
    // Without a stored reply an item description no longer touches the rows.
    wear(Const::ITEM_JADE_PENDANT_POSITION, kPieceB);
    // The reply was dropped on closing, so this description has nothing to redraw from and the
    // current rows stay visible.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_NOTIFY_GETITEMDESP, {{"type_id", kPieceB}}));
    EXPECT_TRUE(visible("curattr1"));
}

// ---------------------------------------------------------------- attribute rows

TEST_F(FurnaceScreen, AttributeRowsHideForKnownPiecesClearForMissingOnesAndFollowItemDescriptions) {
    const std::vector<std::string> current = {"lblcurattr1", "curattr1",    "lblcurattr2",
                                              "curattr2",    "lblcurattr3", "curattr3"};
    const std::vector<std::string> next = {"lblnextattr1", "nextattr1",    "lblnextattr2",
                                           "nextattr2",    "lblnextattr3", "nextattr3"};
    openFurnace();
    // Writes a marker into the labels, so that cleared text, untouched text and hidden rows can be
    // told apart in the steps below.
    auto scribble = [&](const std::vector<std::string>& names) {
        for (const auto& n : names)
            widget<host::Text>(kFurnaceKey, n)->setString("旧");
    };
    // Nothing worn on page 2's slot and no next piece: every text is cleared, the rows stay.
    scribble(current);
    scribble(next);
    fresh(piecePage({{"curId", kPieceC}, {"nextId", 0}}));
    for (const auto& n : current) {
        EXPECT_EQ(label(n), "") << n;
        EXPECT_TRUE(visible(n)) << n;
    }
    for (const auto& n : next)
        EXPECT_EQ(label(n), "") << n;

    // A next piece the client does not know yet leaves its rows until its description arrives.
    scribble(next);
    // An unknown piece differs from no piece at all: with nextId 0 the texts were cleared, here
    // the marker must survive, because the rows wait for the description.
    fresh(piecePage({{"curId", kPieceB}, {"nextId", kPieceUnknown}}));
    for (const auto& n : next) {
        EXPECT_EQ(label(n), "旧") << n;
        EXPECT_TRUE(visible(n)) << n;
    }
    ItemCfg c;
    c.Id = kPieceUnknown;
    c.Name = "新";
    ItemConfig.LoadConfig(c);
    // The configuration is loaded by now, but loading alone redraws nothing. The description must
    // also name the piece being waited for, so the one for piece A leaves the rows as they are.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_NOTIFY_GETITEMDESP, {{"type_id", kPieceA}}));
    EXPECT_TRUE(visible("nextattr1")) << "another item's description changes nothing";
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_NOTIFY_GETITEMDESP, {{"type_id", kPieceUnknown}}));
    for (const auto& n : next)
        EXPECT_FALSE(visible(n)) << n;

    // A known piece worn on the page's slot hides the current rows; page 2 is the shield slot.
    wear(Const::ITEM_SHIELD_POSITION, kPieceB);
    // Putting the piece on sends no event, so the rows are still there. The description of the
    // worn type makes the screen look at the slot again and hide them.
    EXPECT_TRUE(visible("curattr1"));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_NOTIFY_GETITEMDESP, {{"type_id", kPieceB}}));
    for (const auto& n : current)
        EXPECT_FALSE(visible(n)) << n;
}

// ---------------------------------------------------------------- other pushes

TEST_F(FurnaceScreen, OtherCommandsAreKeptButNotDrawnAndOtherTypesAreIgnored) {
    openFurnace();
    fresh(piecePage());
    // A curId of 0 would bring up the claim button if this were drawn, so its absence shows that
    // the command was stored without a redraw. The push under another type then must not even
    // replace the stored reply, whose cmd stays "other".
    push(kFurnaceType, json{{"cmd", "other"}, {"curId", 0}});
    frames(2);
    EXPECT_FALSE(visible("Button_jihuo"));
    ASSERT_TRUE(screen()->panelData());
    EXPECT_EQ(screen()->panelData()->value("cmd", ""), "other");
    push("PanelFurnaceX", json{{"cmd", "fresh"}, {"curId", 0}});
    frames(2);
    EXPECT_FALSE(visible("Button_jihuo"));
    EXPECT_EQ(screen()->panelData()->value("cmd", ""), "other");
}

// ---------------------------------------------------------------- layout

TEST_F(FurnaceScreen, TheLayoutHoldsTheNamedWidgets) {
    // The values are the type numbers used in the layout rows, so they must not be renumbered.
    enum Kind { Panel = 0, Image = 1, Button = 2, Label = 3, List = 9 };
    struct Named {
        std::string name;
        int type;
        bool visible;
        int count = 1;
    };
    // The visible column is the state before any reply: the claim button, the arrow, the reached
    // mark and the shop container start hidden. modelimg and modelname are expected twice, since
    // the ladder cell and the shop cell each have their own.
    std::vector<Named> names{
        {"tabList", Panel, true},     {"btn_upgrade", Button, true},   {"Button_jihuo", Button, false},
        {"btn_hint", Button, true},   {"btn_buy", Button, true},       {"btn_charge", Button, true},
        {"Image_3", Image, true},     {"nextSprit", Image, true},      {"curAttr", Panel, true},
        {"nextAttr", Panel, true},    {"img_arrow", Image, false},     {"lblcoin", Label, true},
        {"lblbindcoin", Label, true}, {"lblusepiece", Label, true},    {"lblhaspiece", Label, true},
        {"usepiece", Label, true},    {"haspiece", Label, true},       {"text_yulan", Label, true},
        {"ListView", List, true},     {"modelimg", Image, true, 2},    {"modelname", Label, true, 2},
        {"modelget", Image, false},   {"shopcontainer", Panel, false}, {"LayerShop", Panel, true},
        {"shop_bg", Image, true},     {"listshop", List, true},        {"modellblcoin", Label, true},
        {"modelcoin", Image, true},   {"modelbtnbuy", Button, true},
    };
    for (int i = 1; i <= 3; ++i)
        for (const char* prefix : {"lblcurattr", "curattr", "lblnextattr", "nextattr"})
            names.push_back({prefix + std::to_string(i), Label, true});
    const std::string path = "uilayout/PanelFurnace.uif";
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelFurnace");
    auto loaded = UILayoutLoader::load(path);
    ASSERT_TRUE(loaded);
    EXPECT_FLOAT_EQ(loaded->getContentSize().width, 960);
    EXPECT_FLOAT_EQ(loaded->getContentSize().height, 600);
    // Both keys must lead to the same panel and carry the same size as the layout root, 960 by
    // 600.
    for (const char* key : {kFurnaceKey, kFurnaceMenuKey}) {
        auto row = panel_all().find(key);
        ASSERT_NE(row, panel_all().end()) << key;
        EXPECT_EQ(row->second.name, "PanelFurnace");
        EXPECT_FLOAT_EQ(row->second.w, 960);
        EXPECT_FLOAT_EQ(row->second.h, 600);
        EXPECT_TRUE(row->second.closeCall) << key;
    }
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        int count = 0;
        for (const auto& r : *rows)
            if (r.n == n.name) {
                ++count;
                EXPECT_EQ(r.type, n.type);
                // A row without a visibility value is taken as hidden, so a widget expected to
                // show must say so in the layout.
                EXPECT_EQ(r.v.value_or(false), n.visible);
            }
        // The exact count matters because widgets are looked up by name: a second row with the
        // same name could be found in place of the intended one.
        EXPECT_EQ(count, n.count);
    }
    // The four tabs carry the pages' labels as captions.
    auto bar = HudPart::find<UITab>(loaded, "tabList");
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->getTabs().size(), 4u);
    const std::vector<std::string> captions = {"神魔の力", "先天の力", "洪荒の力", "封印の力"};
    for (size_t i = 0; i < captions.size(); ++i) {
        auto title = std::dynamic_pointer_cast<host::Text>(bar->getTabs()[i]->getChildByName("lblTitle"));
        ASSERT_TRUE(title) << "tab" << i + 1;
        EXPECT_EQ(title->getString(), captions[i]);
    }
}

} // namespace panel_furnace_test
