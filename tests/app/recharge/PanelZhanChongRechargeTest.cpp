// The battle-pet pack screen: the build (pictures, effect, price digits, hidden button), the
// opening request, one tab per pack with pack 1 chosen after every "init", choosing a tab, the
// award holders, the button by pack state (only state 0 buys; -1 answers with the notice; 1 is
// greyed and deaf), the layout, and pushes of the wrong shape.
#include "app/panels/recharge/PanelZhanChongRecharge.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/TextAtlas.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"
#include "support/SpritePlays.h"

#include <string>
#include <vector>

namespace panel_zhan_chong_recharge_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kPacksKey = "PanelZhanChongRecharge";
constexpr const char* kPacksPath = "gui.PanelZhanChongRecharge.onPanelData";
constexpr const char* kPacksNotice = "您已经领取该奖励，不可重复购买领取！";

// The fields are json rather than fixed types so that a test can send a price of "abc" or a state
// of "0". A null awards argument leaves the key out altogether, which is a different case from an
// empty array: the holder test expects the first to keep the old awards and the second to hide
// every holder.
json packsPack(json type, json price, json state, json awards) {
    json pack{{"type", std::move(type)}, {"needDiamond", std::move(price)}, {"state", std::move(state)}};
    if (!awards.is_null())
        pack["awards"] = std::move(awards);
    return pack;
}

json packsAward(int32_t typeId, json num = 1) {
    return json{{"typeId", typeId}, {"num", std::move(num)}};
}

// Shared by all the screen tests below. The helpers read the live widgets again on every call and
// turn them into plain strings and numbers, so one comparison covers a whole row of tabs or
// holders and a failure prints the full row.
class PacksScreen : public screentest::ScreenFixture {
protected:
    // The pictures and the atlas are registered before any test opens the panel, because the build
    // test expects exactly these three picture names and an effect playing 9 and 300032. A changed
    // name or number has to be changed in both places.
    PacksScreen() {
        for (const char* picture :
             {"needload/bg_max1.png", "needload/buy_pack_top.jpg", "needload/buy_pack_content.png"})
            device.file(picture);
        device.atlas(9, 300032, "pack_");
    }

    // A failed ASSERT inside a void helper only leaves the helper, so the calling test runs on.
    // Tests that then use packsScreen() directly rely on the panel really being open.
    void packsOpen() {
        open(kPacksKey);
        frames(1);
        ASSERT_TRUE(isOpen(kPacksKey));
    }
    // Takes any json as the table, so the same path carries proper lists and malformed ones such
    // as the string "packs". The frame after the push lets the panel act on it before the test
    // looks.
    void packsInit(const json& table) {
        push(kPacksKey, json{{"cmd", "init"}, {"table", table}});
        frames(1);
    }
    PanelZhanChongRecharge* packsScreen() { return module<PanelZhanChongRecharge>(kPacksKey); }
    // Tabs count from 1. A closed panel, a missing tab or a btnMode that is not a button all give
    // null, which packsTabArt reports as "?" instead of crashing.
    std::shared_ptr<host::Button> packsTabButton(int64_t n) {
        auto tab = packsScreen() ? packsScreen()->tab(n) : nullptr;
        return tab ? std::dynamic_pointer_cast<host::Button>(tab->findByName("btnMode")) : nullptr;
    }
    // The art of each tab; "chosen" for lbl_list_sel in all three looks, "plain" for lbl_list_nor.
    std::vector<std::string> packsTabArt() {
        std::vector<std::string> out;
        // Dereferences packsScreen() without a check, so the panel must be open when this is
        // called.
        for (std::size_t n = 1; n <= packsScreen()->tabCount(); ++n) {
            auto b = packsTabButton(static_cast<int64_t>(n));
            std::string look = "?";
            if (b) {
                const std::string& art = b->getNormalTexture();
                // A look is named only when the normal, pressed and disabled pictures agree. A tab
                // whose normal picture was switched but whose pressed one was not stays "?" and
                // fails the comparison.
                if (b->getPressedTexture() == art && b->getDisabledTexture() == art)
                    look = art == "lbl_list_sel" ? "chosen" : art == "lbl_list_nor" ? "plain" : art;
            }
            out.push_back(look);
        }
        return out;
    }
    std::string packsPicture(const host::NodePtr& root, const std::string& name) {
        auto image = std::dynamic_pointer_cast<host::ImageView>(root ? root->findByName(name) : nullptr);
        return image ? image->getTextureName() : "<none>";
    }
    // The award shown in each holder: its type id, 0 for a shown holder without a slot, -1 hidden.
    std::vector<int32_t> packsHolders() {
        std::vector<int32_t> out;
        for (int k = 1; k <= 4; ++k) {
            // This local hides the fixture's holder() function within the loop body, so the panel
            // root cannot be fetched by that name here.
            auto holder = widget(kPacksKey, "model_item_box_" + std::to_string(k));
            int32_t id = -1;
            if (holder && holder->isVisible()) {
                id = 0;
                // The id stays 0 when the holder has no slot child, when the slot has no state and
                // when the state has no type id. Only a visible holder gets this far; a missing
                // one counts as hidden, -1.
                if (auto slot = holder->getChildByName(UIItem::kSlotName))
                    if (auto state = UIItem::slotState(slot))
                        id = state->typeId.value_or(0);
            }
            out.push_back(id);
        }
        return out;
    }
    // The chosen pack's title picture; "" while the title is hidden.
    std::string packsTitle() {
        // The visibility is tested first because a hidden title may still carry an earlier pack's
        // picture, which must not count as shown.
        auto title = widget(kPacksKey, "label_title");
        return title && title->isVisible() ? packsPicture(holder(kPacksKey), "label_title") : "";
    }
    std::string packsDigits() {
        auto digits = widget<host::TextAtlas>(kPacksKey, "vcoinLabel");
        return digits ? digits->getString() : "<none>";
    }

    screentest::DeviceFiles device;
};

TEST_F(PacksScreen, TheBuildLoadsThePicturesAndPlacesTheEffectAndThePriceDigits) {
    packsOpen();
    // Compares the complete list of requests, so a second opening request would fail as well as a
    // missing one.
    EXPECT_EQ(scriptsTo(kPacksPath), (std::vector<json>{{{"actionid", "init"}}}));
    settle();
    auto root = holder(kPacksKey);
    EXPECT_EQ(packsPicture(root, "box_recharge"), "needload/bg_max1.png");
    EXPECT_EQ(packsPicture(root, "img_top"), "needload/buy_pack_top.jpg");
    EXPECT_EQ(packsPicture(root, "img_content"), "needload/buy_pack_content.png");
    // The button is hidden only while no pack has been chosen; the state test below finds it
    // visible after an init.
    EXPECT_FALSE(widget(kPacksKey, "btn_recharge_receive")->isVisible());
    EXPECT_FALSE(widget(kPacksKey, "render")->isVisible());

    auto effect = std::dynamic_pointer_cast<host::Sprite>(widget<host::Node>(kPacksKey, "effect"));
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->getPosition().x, 420);
    EXPECT_FLOAT_EQ(effect->getPosition().y, 220);
    EXPECT_EQ(screentest::spritePlays(effect), (std::optional<std::pair<int, int>>{{9, 300032}}));

    auto digits = widget<host::TextAtlas>(kPacksKey, "vcoinLabel");
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getString(), "0");
    EXPECT_EQ(digits->getPictureName(), "fonts/clip_zhandouli_shuzi.png");
    EXPECT_FLOAT_EQ(digits->getCellWidth(), 15.2f);
    EXPECT_FLOAT_EQ(digits->getCellHeight(), 25);
    EXPECT_EQ(digits->getFirstChar(), U'0');
    EXPECT_FLOAT_EQ(digits->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(digits->getAnchorPoint().y, 0.5f);
    EXPECT_FLOAT_EQ(digits->getPosition().x, 395);
    EXPECT_FLOAT_EQ(digits->getPosition().y, 490);
    EXPECT_FLOAT_EQ(digits->getScale(), 1.3f);
}

TEST_F(PacksScreen, AnInitShowsATabPerPackWithTheFirstChosenAndATapChoosesAnother) {
    packsOpen();
    // The types 3, 5 and 7 differ from the positions 1, 2 and 3, so a picture picked by position
    // instead of by type would be noticed.
    packsInit(json::array({packsPack(3, 680, 0, json::array({packsAward(10001)})),
                           packsPack(5, 1280, 0, json::array({packsAward(10002), packsAward(10003)})),
                           packsPack(7, 30, 1, json::array())}));
    ASSERT_EQ(packsScreen()->tabCount(), 3u);
    EXPECT_EQ(widget<host::ListView>(kPacksKey, "tabList")->getItems().size(), 3u);
    EXPECT_EQ(packsScreen()->selected(), 1);
    EXPECT_EQ(packsTabArt(), (std::vector<std::string>{"chosen", "plain", "plain"}));
    for (int64_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        auto tab = packsScreen()->tab(n);
        ASSERT_TRUE(tab);
        EXPECT_TRUE(tab->isVisible());
        // The label follows the pack's type: 2 * n + 1 gives 3, 5 and 7 for tabs 1, 2 and 3, the
        // types pushed above.
        EXPECT_EQ(packsPicture(tab, "img_lbl"), "lbl_btn_" + std::to_string(2 * n + 1));
    }
    EXPECT_EQ(packsPicture(holder(kPacksKey), "label_title"), "lbl_zc_title3");
    EXPECT_EQ(packsDigits(), "680");
    EXPECT_EQ(packsHolders(), (std::vector<int32_t>{10001, -1, -1, -1}));

    // Going to tab 3 before tab 2 passes through a pack with an empty award list, so the two
    // awards expected afterwards must have been filled in by tab 2 itself.
    tapThrough(packsTabButton(3));
    EXPECT_EQ(packsScreen()->selected(), 3);
    EXPECT_EQ(packsTabArt(), (std::vector<std::string>{"plain", "plain", "chosen"}));
    EXPECT_EQ(packsPicture(holder(kPacksKey), "label_title"), "lbl_zc_title7");
    EXPECT_EQ(packsDigits(), "30");
    tapThrough(packsTabButton(2));
    EXPECT_EQ(packsTabArt(), (std::vector<std::string>{"plain", "chosen", "plain"}));
    EXPECT_EQ(packsHolders(), (std::vector<int32_t>{10002, 10003, -1, -1}));

    // A new list chooses pack 1 again.
    packsInit(json::array({packsPack(4, 98, 0, json::array()), packsPack(6, 198, 0, json::array())}));
    EXPECT_EQ(packsScreen()->tabCount(), 2u);
    EXPECT_EQ(widget<host::ListView>(kPacksKey, "tabList")->getItems().size(), 2u);
    // Tab 2 was chosen just before this push, so a 1 here proves the choice was reset and not
    // merely kept.
    EXPECT_EQ(packsScreen()->selected(), 1);
    EXPECT_EQ(packsTabArt(), (std::vector<std::string>{"chosen", "plain"}));
    EXPECT_EQ(packsPicture(holder(kPacksKey), "label_title"), "lbl_zc_title4");
    EXPECT_EQ(packsDigits(), "98");
}

TEST_F(PacksScreen, TheHoldersShowThePacksAwardsAndHideTheRest) {
    packsOpen();
    // Four award cases in tab order: two awards for four holders, no awards key, five entries with
    // a bare 7 in second place, and an empty list. The order matters, since pack 2 is expected to
    // show what pack 1 left behind.
    packsInit(json::array(
        {packsPack(1, 10, 0, json::array({packsAward(10001), packsAward(10002, 5)})), packsPack(2, 20, 0, nullptr),
         packsPack(3, 30, 0,
                   json::array({packsAward(10003), 7, packsAward(10004), packsAward(10005), packsAward(10006)})),
         packsPack(4, 40, 0, json::array())}));
    EXPECT_EQ(packsHolders(), (std::vector<int32_t>{10001, 10002, -1, -1}));
    // Without awards the holders keep what they showed.
    tapThrough(packsTabButton(2));
    EXPECT_EQ(packsHolders(), (std::vector<int32_t>{10001, 10002, -1, -1}));
    // An award that is no record hides its holder; a fifth has none.
    tapThrough(packsTabButton(3));
    // Holders match entries by position and do not close up: entry 2 is the 7, so holder 2 is
    // hidden and 10004 stays in holder 3. 10005 takes holder 4, and 10006 is the fifth entry.
    EXPECT_EQ(packsHolders(), (std::vector<int32_t>{10003, -1, 10004, 10005}));
    tapThrough(packsTabButton(4));
    // An empty list is still a list, so it clears the holders where a missing one left them alone.
    EXPECT_EQ(packsHolders(), (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST_F(PacksScreen, OnlyAPackInStateZeroIsBoughtAndStateMinusOneAnswersWithTheNotice) {
    struct Case {
        json state;
        json type;
        bool touchable;
        std::string art;
        std::vector<json> sent;
        std::vector<std::string> notices;
    };
    // The type goes back in the request just as it came, so "7" must return as a string and 3 as a
    // number. A null state stands for a pack without the key, which is expected to behave like
    // state 1, while the string "0" counts as state 0.
    const std::vector<Case> cases{
        {0, 3, true, "btn_zc_buy", {{{"actionid", "receive"}, {"type", 3}}}, {}},
        {0, "7", true, "btn_zc_buy", {{{"actionid", "receive"}, {"type", "7"}}}, {}},
        {-1, 3, true, "btn_zc_buy", {}, {kPacksNotice}},
        {1, 3, false, "btn_zc_receive", {}, {}},
        {nullptr, 3, false, "btn_zc_receive", {}, {}},
        {"0", 3, true, "btn_zc_buy", {{{"actionid", "receive"}, {"type", 3}}}, {}},
    };
    packsOpen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state.dump() + " " + c.type.dump());
        json pack = packsPack(c.type, 60, c.state, json::array());
        // packsPack writes the state even when it is null, so the key is removed here to test a
        // pack that has none.
        if (c.state.is_null())
            pack.erase("state");
        packsInit(json::array({pack}));
        auto button = widget<host::Button>(kPacksKey, "btn_recharge_receive");
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->isTouchEnabled(), c.touchable);
        EXPECT_EQ(button->isBright(), c.touchable);
        EXPECT_EQ(button->getNormalTexture(), c.art);
        EXPECT_EQ(button->getPressedTexture(), c.art);
        // Drops the opening request and whatever earlier cases left, so that the two comparisons
        // below see only the result of this tap.
        forgetRequests();
        events.clear();
        tapThrough(button);
        EXPECT_EQ(scriptsTo(kPacksPath), c.sent);
        EXPECT_EQ(alertTexts(), c.notices);
    }
}

TEST_F(PacksScreen, PushesOfTheWrongShapeLeaveTheScreenStanding) {
    packsOpen();
    packsInit(json::array({packsPack(1, 10, 0, json::array({packsAward(10001)}))}));
    // Fixes a visible title as the starting point; without it the empty title expected further
    // down would prove nothing.
    ASSERT_EQ(packsTitle(), "lbl_zc_title1");

    // The purchase's announcement changes nothing.
    push(kPacksKey, json{{"cmd", "sucessAnimate"}, {"type", 1}});
    frames(1);
    EXPECT_EQ(packsScreen()->tabCount(), 1u);
    EXPECT_EQ(packsDigits(), "10");

    // A list that is no list empties the tabs; the right side stays as it was.
    packsInit("packs");
    EXPECT_EQ(packsScreen()->tabCount(), 0u);
    EXPECT_EQ(widget<host::ListView>(kPacksKey, "tabList")->getItems().size(), 0u);
    EXPECT_EQ(packsDigits(), "10");
    // The opening request is still recorded and would make the check for no requests fail.
    forgetRequests();
    tapThrough(widget(kPacksKey, "btn_recharge_receive"));
    EXPECT_TRUE(scriptsTo(kPacksPath).empty()) << "no pack is chosen";

    // Entries that are no records are greyed packs without pictures or title; a type that is no
    // resource name reaches no picture and shows no title; a price that is no number reads 0.
    const std::string templateLabel = packsPicture(widget(kPacksKey, "render"), "img_lbl");
    packsInit(json::array({5, packsPack("../x", "abc", 0, json::array())}));
    ASSERT_EQ(packsScreen()->tabCount(), 2u);
    // Tabs are compared with the hidden render template, since a tab given no picture of its own
    // keeps the template's label.
    EXPECT_EQ(packsPicture(packsScreen()->tab(1), "img_lbl"), templateLabel);
    EXPECT_EQ(packsTitle(), "") << "no earlier pack's title";
    // The entry 5 has no state to read, and its button is greyed just like that of a pack whose
    // state is missing.
    EXPECT_FALSE(widget<host::Button>(kPacksKey, "btn_recharge_receive")->isTouchEnabled());
    EXPECT_EQ(packsDigits(), "0");
    tapThrough(packsTabButton(2));
    EXPECT_EQ(packsPicture(packsScreen()->tab(2), "img_lbl"), templateLabel);
    EXPECT_EQ(packsTitle(), "");
    EXPECT_EQ(packsDigits(), "0");

    // A list past the clone cap keeps the cap's tabs.
    json many = json::array();
    // The count must stay above ScriptPanel::kCloneCap for this case to test the cap; raise it if
    // the cap grows past 250. Types start at 0, so the first pack's title is lbl_zc_title0, and 0
    // is thereby checked as a usable type.
    for (int i = 0; i < 250; ++i)
        many.push_back(packsPack(i, i, 0, json::array()));
    packsInit(many);
    EXPECT_EQ(packsTitle(), "lbl_zc_title0") << "a usable type shows the title again";
    EXPECT_EQ(packsScreen()->tabCount(), ScriptPanel::kCloneCap);
    EXPECT_EQ(widget<host::ListView>(kPacksKey, "tabList")->getItems().size(), ScriptPanel::kCloneCap);
    EXPECT_TRUE(isOpen(kPacksKey));
}

// Reads the layout file directly, without the screen fixture, so a node renamed or hidden in the
// layout fails here by its path and not as a missing widget in the tests above.
TEST(PacksLayout, TheLayoutHoldsTheNamedNodesOfThePackScreen) {
    constexpr const char* file = "uilayout/PanelZhanChongRecharge.uif";
    auto rows = UILayoutLoader::readRows(file);
    ASSERT_TRUE(rows);
    const UILayoutNode* root = screentest::lastTopRow(*rows);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->n, "PanelZhanChongRecharge");
    struct Node {
        std::string path;
        int kind;
        bool visible;
    };
    const std::string top = "PanelZhanChongRecharge/";
    // The two hidden nodes, render and btn_recharge_receive, are the ones the build test expects
    // to be invisible after opening. Paths are full, so btnMode and img_lbl must sit inside
    // render, where each tab looks them up.
    const std::vector<Node> want{
        {top + "box_recharge", 1, true},
        {top + "img_top", 1, true},
        {top + "img_content", 1, true},
        {top + "tabList", 9, true},
        {top + "render", 0, false},
        {top + "render/btnMode", 2, true},
        {top + "render/img_lbl", 1, true},
        {top + "label_title", 1, true},
        {top + "model_item_box_1", 1, true},
        {top + "model_item_box_2", 1, true},
        {top + "model_item_box_3", 1, true},
        {top + "model_item_box_4", 1, true},
        {top + "btn_recharge_receive", 2, false},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.path);
        const auto found = screentest::layoutRowsAt(*rows, w.path);
        // Exactly one row may have the path: a duplicate would make a lookup by name ambiguous,
        // and with none found[0] would be out of range.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->type, w.kind);
        // A row that gives no visibility is read as hidden, so the nodes expected to be visible
        // must say so in the layout.
        EXPECT_EQ(found[0]->v.value_or(false), w.visible);
    }
    // The tab list is a plain list of widgets: no grid.
    EXPECT_FALSE(screentest::layoutRowsAt(*rows, top + "tabList")[0]->ud.has_value());
    screentest::expectBuiltRoot(file, "PanelZhanChongRecharge", 1000, 620);
}

} // namespace panel_zhan_chong_recharge_test
