// The boss-map transfer: the opening request, the main area drawn from the pushed boss map (texts,
// fitted picture, item cells, the transfer request), the composing offer and its sub-panel, and
// offers and pushes that change nothing.
#include "app/panels/world/PanelMapTransfer.h"

#include "app/ui/UIItem.h"
#include "core/NativeCore.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace panel_map_transfer_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kTransferKey = PanelMapTransfer::kKey;

// The panel is opened in the constructor, so each test starts with the opening request already
// recorded and calls forgetRequests() before it compares later ones. The temporary art directory
// goes to the front of the search paths and holds the stub pictures.
class MapTransferScreen : public screentest::ScreenFixture {
protected:
    MapTransferScreen() {
        auto& files = host::FileUtils::getInstance();
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        // Must exist before the panel gets a boss map, as boss() names this picture.
        picture("minimap/00305.jpg", {1000, 500});
        open(kTransferKey);
    }
    ~MapTransferScreen() override { host::FileUtils::getInstance().setSearchPaths(savedPaths); }

    // The file only has to exist; its bytes are no real image. The size comes from pictureSizes,
    // so a test can choose any size, even a zero side. The path is appended as it is, which counts
    // on art.path() ending in a separator.
    void picture(const std::string& path, host::Size size) {
        std::filesystem::create_directories(std::filesystem::path(art.path() + path).parent_path());
        std::ofstream(art.path() + path, std::ios::binary) << "jpg";
        pictureSizes[path] = size;
    }
    // A complete record. Tests change or erase single fields of it, so that a difference in the
    // outcome comes from that field alone. The id 3 returns as the index of the transfer request.
    static json boss() {
        return {{"Name", "魔龙洞"},
                {"refreshtime", "每2小时"},
                {"difficultyinfo", "困难"},
                {"info", "转生1级"},
                {"mapicon", "00305"},
                {"item1", {11, 12, 13}},
                {"id", 3}};
    }
    // Read by position, counted from 0: 0 and 2 are the item types of the two boxes, 4 the compose
    // id, 5 the picture and 6 the text.
    static json offer() { return json::array({21, 2, 22, 1, 5, "img_hec", "可合成"}); }
    // The offer travels beside the data, not inside it, and without a value the key is left out
    // altogether. Settling afterwards lets the picture load finish; a test that needs a load still
    // under way calls push() itself.
    void bossMap(const json& info, std::optional<json> isbutton = std::nullopt) {
        json body{{"cmd", "reqData"}, {"data", info}};
        if (isbutton)
            body["isbutton"] = *isbutton;
        push(PanelMapTransfer::kModule, body);
        settle(2);
    }
    host::WidgetPtr sub() { return widget(kTransferKey, "panel_hec"); }
    host::WidgetPtr mainButton() {
        // The main area's button stands beside the texts; the sub-panel holds the other one.
        return std::dynamic_pointer_cast<host::Widget>(
            widget(kTransferKey, "bossname")->getParent()->getChildByName("Button"));
    }
    host::WidgetPtr composeButton() { return std::dynamic_pointer_cast<host::Widget>(sub()->findByName("Button")); }
    // Empty if the cell is missing, has no slot or its slot has no type; the tests need not tell
    // these apart.
    std::optional<int32_t> slotType(const host::NodePtr& cell) {
        auto st = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kTransferKey, name);
        return t ? t->getString() : "<none>";
    }
    std::vector<json> sent() { return scriptsTo(PanelMapTransfer::kPath); }

    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
};

// The constructor has already opened the panel; the comparison with the whole list also proves
// that the request goes out just once.
TEST_F(MapTransferScreen, OpeningAsksForTheBossMap) {
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqData"}})});
}

TEST_F(MapTransferScreen, TheBossMapFillsTheMainAreaAndItsButtonAsksForTheTransfer) {
    bossMap(boss());
    EXPECT_EQ(label("bossname"), "魔龙洞");
    EXPECT_EQ(label("bosstime"), "每2小时");
    EXPECT_EQ(label("bossnandu"), "困难");
    EXPECT_EQ(label("bosstiaojian"), "转生1级");
    auto img = widget<host::ImageView>(kTransferKey, "MapTransfer_leftbg");
    EXPECT_EQ(img->getTextureName(), "minimap/00305.jpg");
    // min((420 - 15) / 500, (560 - 5) / 1000): the width is the tighter side here.
    EXPECT_FLOAT_EQ(img->getScale(), (560.f - PanelMapTransfer::kInsetWidth) / 1000);
    // Three items for six cells: the cells 1 to 3 hold 11, 12 and 13, the rest stay empty.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(slotType(widget(kTransferKey, "bagimg_cell" + std::to_string(i))),
                  i <= 3 ? std::optional<int32_t>(10 + i) : std::nullopt)
            << i;
    EXPECT_FALSE(shown(kTransferKey, "PanelMapTransfer_zt1"));
    EXPECT_FALSE(shown(kTransferKey, "Buttonhec"));
    // Drops the opening request, since the next check compares the complete list.
    forgetRequests();
    tapThrough(mainButton());
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "Transfer"}, {"index", 3}})});
    EXPECT_TRUE(isOpen(kTransferKey));
}

// For 500 x 1000 the height decides: (420 - 15) / 1000 = 0.405 against (560 - 5) / 500 = 1.11. A
// picture with a zero side keeps scale 1, as there is nothing to divide by.
TEST_F(MapTransferScreen, ThePictureFitsTheTighterSideOfItsFrame) {
    const struct {
        host::Size size;
        float scale;
    } cases[] = {{{1000, 500}, (560.f - 5) / 1000}, {{500, 1000}, (420.f - 15) / 1000}, {{0, 500}, 1}, {{500, 0}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
        // A name of its own for each size, so no round gets the picture of an earlier one.
        const std::string name = "fit" + std::to_string(int(c.size.width)) + "x" + std::to_string(int(c.size.height));
        picture("minimap/" + name + ".jpg", c.size);
        close(kTransferKey);
        open(kTransferKey);
        json info = boss();
        info["mapicon"] = name;
        bossMap(info);
        auto img = widget<host::ImageView>(kTransferKey, "MapTransfer_leftbg");
        EXPECT_EQ(img->getTextureName(), "minimap/" + name + ".jpg");
        EXPECT_FLOAT_EQ(img->getScale(), c.scale);
    }
}

// Two things must happen when a map has no usable picture: the one on show is hidden, and a load
// started for the map before it must not be applied when it finishes.
TEST_F(MapTransferScreen, AMapWithoutAUsablePictureHidesTheLastOneAndDropsItsLoad) {
    // Nothing: no mapicon at all.
    const std::optional<json> unusable[] = {json("../x"), json(""), json::array({"00305"}), json(nullptr),
                                            std::nullopt};
    int round = 0;
    for (const auto& icon : unusable) {
        SCOPED_TRACE(icon ? icon->dump() : "no mapicon");
        bossMap(boss());
        auto img = widget<host::ImageView>(kTransferKey, "MapTransfer_leftbg");
        ASSERT_TRUE(img);
        ASSERT_TRUE(img->isVisible());
        // A picture not loaded before: its load is still on the way when the next map comes.
        const std::string pending = "pending" + std::to_string(++round);
        picture("minimap/" + pending + ".jpg", {1000, 500});
        json first = boss();
        first["mapicon"] = pending;
        // Pushed without settling, unlike bossMap(), to leave the load unfinished. The next line
        // makes sure of it; otherwise the round would prove nothing.
        push(PanelMapTransfer::kModule, json{{"cmd", "reqData"}, {"data", first}});
        ASSERT_NE(img->getTextureName(), "minimap/" + pending + ".jpg");
        json info = boss();
        if (icon)
            info["mapicon"] = *icon;
        else
            info.erase("mapicon");
        // This call settles, so the earlier load has time to arrive. If it were still applied, the
        // texture name checked below would be the pending one.
        bossMap(info);
        EXPECT_FALSE(img->isVisible());
        EXPECT_NE(img->getTextureName(), "minimap/" + pending + ".jpg");
    }
}

TEST_F(MapTransferScreen, AnOfferShowsTheComposingPartsAndItsButtonSendsTheLastComposeId) {
    bossMap(boss(), offer());
    EXPECT_TRUE(shown(kTransferKey, "PanelMapTransfer_zt1"));
    EXPECT_EQ(widget<host::ImageView>(kTransferKey, "PanelMapTransfer_zt1")->getTextureName(), "img_hec");
    EXPECT_TRUE(shown(kTransferKey, "Buttonhec"));
    EXPECT_EQ(label("info"), "可合成");
    auto cell1 = sub()->findByName("item_box1"), cell2 = sub()->findByName("item_box2");
    EXPECT_EQ(slotType(cell1), 21);
    EXPECT_EQ(slotType(cell2), 22);
    // Tips on a tap in the main area only.
    sub()->setVisible(true);
    // Clears the recorded events so that only tips caused by this tap count. The same tap and wait
    // on a main cell further down does give tips, which shows that the empty result is no matter
    // of timing.
    events.clear();
    tapThrough(cell1);
    seconds(1);
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty()) << "no tips in the sub-panel";
    sub()->setVisible(false);
    tapThrough(widget(kTransferKey, "bagimg_cell1"));
    seconds(1);
    EXPECT_FALSE(named(Notify::EVENT_HANDLE_TIPS).empty());
    // The 5 is the offer's entry at position 4.
    EXPECT_EQ(module<PanelMapTransfer>(kTransferKey)->indexid(), 5);

    // Without an offer the parts hide and the compose id stays.
    bossMap(boss());
    EXPECT_FALSE(shown(kTransferKey, "PanelMapTransfer_zt1"));
    EXPECT_FALSE(shown(kTransferKey, "Buttonhec"));
    // The sub-panel is shown by hand because its toggle button is hidden without an offer; the
    // compose button still sends the 5 of the last one.
    sub()->setVisible(true);
    forgetRequests();
    tapThrough(composeButton());
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "compound"}, {"index", 5}})});
    json next = offer();
    // A compose id may also be a string and is sent back as it came, not turned into a number.
    next[4] = "c9";
    bossMap(boss(), next);
    forgetRequests();
    tapThrough(composeButton());
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "compound"}, {"index", "c9"}})});
}

// The same button opens and closes the sub-panel, so its state alternates with each tap; the close
// button inside it only hides it. An offer is pushed first but leaves the sub-panel hidden until
// the first tap.
TEST_F(MapTransferScreen, TheToggleShowsAndHidesTheSubPanelAndCloseHidesIt) {
    bossMap(boss(), offer());
    auto toggle = widget(kTransferKey, "Buttonhec");
    EXPECT_FALSE(sub()->isVisible());
    const struct {
        const char* tapped;
        bool shownAfter;
    } steps[] = {{"Buttonhec", true}, {"Buttonhec", false}, {"Buttonhec", true}, {"close", false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tapped);
        tapThrough(std::string(s.tapped) == "close" ? sub()->findByName("close") : toggle);
        EXPECT_EQ(sub()->isVisible(), s.shownAfter);
    }
    // Before any offer the compose id is 0.
    close(kTransferKey);
    // The offer above had set the id to 5 in the panel now closed. The 0 shows that a reopened
    // panel does not take it over.
    open(kTransferKey);
    sub()->setVisible(true);
    forgetRequests();
    tapThrough(composeButton());
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "compound"}, {"index", 0}})});
}

TEST_F(MapTransferScreen, AShortOrMalformedOfferChangesNothingOfTheComposingParts) {
    bossMap(boss(), offer());
    json six = offer();
    // Removes the text at position 6, leaving six entries. An offer needs all seven, so this one
    // is ignored as a whole and not applied in part.
    six.erase(6);
    const json bad[] = {six, json::object({{"a", 1}}), json(7), json("offer"), json::array()};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.dump());
        json info = boss();
        // The name differs in each round, so the last check can only pass if this very push was
        // drawn. A bad offer must not hold up the boss map that comes with it.
        info["Name"] = "新名字" + b.dump();
        bossMap(info, b);
        EXPECT_TRUE(shown(kTransferKey, "Buttonhec"));
        EXPECT_EQ(label("info"), "可合成");
        EXPECT_EQ(module<PanelMapTransfer>(kTransferKey)->indexid(), 5);
        EXPECT_EQ(label("bossname"), "新名字" + b.dump()) << "the boss map is still drawn";
    }
    // Bad values inside a full offer: an unsafe picture loads nothing, a compose id of another
    // kind keeps the last one.
    bossMap(boss(), json::array({"x", "y", 22, 1, json::object(), "../pic", 9}));
    EXPECT_EQ(widget<host::ImageView>(kTransferKey, "PanelMapTransfer_zt1")->getTextureName(), "img_hec");
    EXPECT_EQ(module<PanelMapTransfer>(kTransferKey)->indexid(), 5);
    // The text entry may be a number; 9 is shown as "9".
    EXPECT_EQ(label("info"), "9");
    // The first box held 21 from the earlier offer. An unusable item empties its box, whereas an
    // unusable picture or compose id leaves the old value.
    EXPECT_EQ(slotType(sub()->findByName("item_box1")), std::nullopt);
}

TEST_F(MapTransferScreen, PushesWithoutABossMapChangeNothingAndItemsPastSixAreCut) {
    bossMap(boss());
    // The bodies fail in different ways: no JSON, no data, data that is a list or a string, and a
    // proper record under another command. After each one the name drawn first must still stand.
    const char* bodies[] = {"not json", R"({"cmd":"reqData"})", R"({"cmd":"reqData","data":[1]})",
                            R"({"cmd":"other","data":{"Name":"x"}})", R"({"cmd":"reqData","data":"x"})"};
    for (const char* b : bodies) {
        SCOPED_TRACE(b);
        push(PanelMapTransfer::kModule, b);
        settle(2);
        EXPECT_EQ(label("bossname"), "魔龙洞");
    }
    json info = boss();
    // Eight items for six cells: the cells take 1 to 6 in order, and 7 and 8 are dropped.
    info["item1"] = {1, 2, 3, 4, 5, 6, 7, 8};
    info["mapicon"] = "../../etc/passwd";
    info.erase("id");
    bossMap(info);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(slotType(widget(kTransferKey, "bagimg_cell" + std::to_string(i))), i) << i;
    // Looks at the loads asked for, not at the picture shown: a name that climbs out of its
    // directory must not even be requested.
    for (const auto& [name, count] : pictureLoads)
        EXPECT_EQ(name.find("passwd"), std::string::npos) << name;
    forgetRequests();
    tapThrough(mainButton());
    // The first map of this test had the id 3. It is not kept for a map without one, and the key
    // is left out instead of being sent as 0; the compose id, by contrast, does outlast a push
    // without an offer.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "Transfer"}})}) << "no id, no index";
}

} // namespace panel_map_transfer_test
