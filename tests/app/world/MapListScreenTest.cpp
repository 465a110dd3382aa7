// The two map-list screens: the opening request, the rows' locked, open and chosen pictures, the
// choice by a finished or cancelled touch, the chosen map's picture and item cells, the enter
// button of each (the continent move with automatic fighting stopped; the month-card test and the
// idle-map move), the confirmation that starts automatic fighting, and pushes that change nothing.
#include "app/panels/world/PanelMainland.h"
#include "app/panels/world/PanelSafeGuaJi.h"

#include "app/MainRole.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "core/NativeCore.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace map_list_screen_test {

using nlohmann::json;
using utiltest::tapThrough;

// These keys pick the screen for every helper below. They are plain character pointers, so two of
// them compare by address; a test that needs to compare their text has to make a std::string
// first, as typeOf does through its parameter.
constexpr const char* kMainland = PanelMainland::kKey;
constexpr const char* kSafe = PanelSafeGuaJi::kKey;

// MainRole is global, and the host's search paths belong to a shared instance, so both are put
// back around each test; otherwise one test's automatic fighting flag or picture folder would leak
// into the next.
class MapListScreens : public screentest::ScreenFixture {
protected:
    MapListScreens() {
        MainRole.state = mainrole::MainRoleState{};
        auto& files = host::FileUtils::getInstance();
        // The paths are saved before the test's own folder is added, so the destructor restores a
        // list without that folder.
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        for (const char* id : {"00102", "00201", "00301"})
            picture(std::string("minimap/") + id + ".jpg", {900, 488});
    }
    // The destructor body runs before the members are destroyed, so savedPaths is still usable
    // here and the search paths are restored before art goes away.
    ~MapListScreens() override {
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
        MainRole.state = mainrole::MainRoleState{};
    }

    // A map picture on disk with the size the host reads for it.
    void picture(const std::string& path, host::Size size) {
        // The file stream does not create folders, so "minimap" has to exist first. The two
        // strings are joined with nothing between them, so the folder path has to end in a
        // separator.
        std::filesystem::create_directories(std::filesystem::path(art.path() + path).parent_path());
        // The content is a placeholder: the size a test sees comes from the pictureSizes entry,
        // not from the bytes on disk.
        std::ofstream(art.path() + path, std::ios::binary) << "jpg";
        pictureSizes[path] = size;
    }
    // The module name serves twice: as the type of the pushes a screen takes and as the prefix of
    // its widget names, such as the row state pictures and the map picture. Every key other than
    // kMainland counts as the safe screen.
    static std::string typeOf(const std::string& key) {
        return key == kMainland ? PanelMainland::kModule : PanelSafeGuaJi::kModule;
    }
    // Three entries: a locked first, an open one with three items, an open one with one item.
    static json threeMaps() {
        // The middle entry's show of 0 is deliberate: a number counts as open, and only the first
        // entry's false locks it. The locked entry still carries a picture and an item, so a test
        // can tell "not shown" from "nothing to show".
        return json::array({
            {{"Name", "北境"}, {"show", false}, {"minimap", "00301"}, {"item", {901}}},
            {{"Name", "中州"}, {"show", 0}, {"minimap", "00102"}, {"item", {101, 102, 103}}},
            {{"Name", "南疆"}, {"show", true}, {"minimap", "00201"}, {"item", {201}}},
        });
    }
    // Pushes a list reply and lets the screen redraw. Fields that sit beside the list, such as
    // realRecharge, go in extra; it is taken by value because cmd and data are written into it,
    // replacing fields of those names.
    void maps(const std::string& key, const json& entries, json extra = json::object()) {
        extra["cmd"] = "reqData";
        extra["data"] = entries;
        push(typeOf(key), extra);
        settle(2);
    }
    std::shared_ptr<UITableView> list(const std::string& key) { return widget<UITableView>(key, "dalulist"); }
    // Rows count from 1, while the JSON entries count from 0. The result is null when there is no
    // list or when the row has no cell at the moment, which is normal for rows scrolled out of
    // view.
    host::WidgetPtr row(const std::string& key, int64_t t) {
        auto view = list(key);
        return view ? view->getModelByIndex(t) : nullptr;
    }
    // The state picture a row shows: 0 locked, 1 open, 2 chosen; -1 for none or several.
    int state(const std::string& key, int64_t t) {
        auto r = row(key, t);
        if (!r)
            return -1;
        // A second visible picture turns shown into -2, and a third leaves it there. With pictures
        // 0 and 2 both visible it goes -1, 0, -2 and the result is -1, so a row that forgets to
        // hide its old picture fails the check.
        int shown = -1;
        for (int s = 0; s <= 2; ++s)
            if (auto p = r->findByName(typeOf(key) + "_dalu" + std::to_string(s)); p && p->isVisible())
                shown = shown == -1 ? s : -2;
        return shown < 0 ? -1 : shown;
    }
    std::string rowName(const std::string& key, int64_t t) {
        auto r = row(key, t);
        auto label = r ? std::dynamic_pointer_cast<host::Text>(r->findByName("name")) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // The item type a cell shows; nothing for an empty or never filled cell.
    std::optional<int32_t> cellItem(const std::string& key, int i) {
        auto cell = widget(key, "item_box" + std::to_string(i));
        // A missing cell, a cell without a slot and a slot without an item type all give an empty
        // result.
        auto st = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    // The cells are named from item_box1 to item_box6, so position 0 of the result is item_box1
    // and cells(key)[1] is the second cell.
    std::vector<std::optional<int32_t>> cells(const std::string& key) {
        std::vector<std::optional<int32_t>> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(cellItem(key, i));
        return out;
    }
    std::shared_ptr<host::ImageView> mapPicture(const std::string& key) {
        return widget<host::ImageView>(key, typeOf(key) + "_bgeef");
    }
    // Both screens send to the same script path, so the action name is what tells their requests
    // apart.
    std::vector<json> sent(const std::string& action) { return scriptsTo(MapListScreen::kPath, action); }
    // Presses the middle of the widget and cancels with the same touch number, so the two events
    // belong to one touch. A failed ASSERT leaves only this helper, and the calling test goes on.
    void touchCancelled(const host::WidgetPtr& w) {
        ASSERT_TRUE(w);
        const host::Size s = w->getContentSize();
        const host::Vec2 at = w->convertToWorldSpace({s.width / 2, s.height / 2});
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        touches.touchCancelled(1, at);
    }

    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
};

const std::optional<int32_t> kNoItem;

TEST_F(MapListScreens, EachScreenAsksForItsListOnOpening) {
    const struct {
        const char* key;
        const char* action;
    } cases[] = {{kMainland, "reqDataMainland"}, {kSafe, "reqDataSafeGuaJi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Drops what the previous screen sent, so the check below sees this screen's opening
        // alone.
        forgetRequests();
        open(c.key);
        ASSERT_TRUE(isOpen(c.key));
        // No action is given here, so the list covers every script sent to the path: a second or
        // different request on opening would also fail.
        EXPECT_EQ(scriptsTo(MapListScreen::kPath), std::vector<json>{json({{"actionid", c.action}})});
        close(c.key);
    }
}

TEST_F(MapListScreens, RowsShowLockedOpenAndTheChosenPlaceAndALockedFirstEntryShowsNothing) {
    for (const char* key : {kMainland, kSafe}) {
        SCOPED_TRACE(key);
        open(key);
        maps(key, threeMaps());
        EXPECT_EQ(rowName(key, 1), "北境");
        EXPECT_EQ(rowName(key, 2), "中州");
        // The first place is chosen before any touch, locked or not; 0 counts as open.
        EXPECT_EQ(state(key, 1), 2);
        EXPECT_EQ(state(key, 2), 1);
        EXPECT_EQ(state(key, 3), 1);
        // The chosen first entry lists item 901, but it is locked, so all six cells stay empty.
        EXPECT_EQ(cells(key), std::vector<std::optional<int32_t>>(6, kNoItem));
        // The picture exists on disk, so a count of 0 means it was never asked for, not that the
        // load failed.
        EXPECT_EQ(pictureLoads["minimap/00301.jpg"], 0);
        close(key);
    }
    open(kMainland);
    // Row 1 is chosen by default and shows picture 2 whatever its show says, so the locked and
    // open cases are read from row 2.
    maps(kMainland, json::array({{{"Name", "a"}}, {{"Name", "b"}, {"show", 1}}}));
    EXPECT_EQ(state(kMainland, 2), 1) << "a missing show is locked, present is open";
    maps(kMainland, json::array({{{"Name", "a"}, {"show", 1}}, {{"Name", "b"}}}));
    EXPECT_EQ(state(kMainland, 1), 2);
    EXPECT_EQ(state(kMainland, 2), 0);
}

TEST_F(MapListScreens, TouchesChooseOnlyAnotherOpenRowAndShowItsPictureAndItems) {
    const float frameWidth = 680; // the layout's frame
    for (const char* key : {kMainland, kSafe}) {
        SCOPED_TRACE(key);
        open(key);
        maps(key, threeMaps());
        // The steps build on each other and must run in this order. After the first one row 1
        // shows the open picture although its show is still false, so the last two steps prove
        // that the choice follows the entry's data and not the picture: touching row 1 leaves
        // index 3. The third step shows that a cancelled touch chooses just like a finished one.
        const struct {
            int64_t touched;
            bool cancelled;
            int64_t index;
            std::vector<int> states;
            std::vector<std::optional<int32_t>> items;
        } steps[] = {
            // The chosen row before it turns open, as every earlier chosen row does.
            {2, false, 2, {1, 2, 1}, {101, 102, 103, kNoItem, kNoItem, kNoItem}},
            {2, false, 2, {1, 2, 1}, {101, 102, 103, kNoItem, kNoItem, kNoItem}},
            // Cells past the new entry's one item are emptied.
            {3, true, 3, {1, 1, 2}, {201, kNoItem, kNoItem, kNoItem, kNoItem, kNoItem}},
            {1, false, 3, {1, 1, 2}, {201, kNoItem, kNoItem, kNoItem, kNoItem, kNoItem}},
            {1, true, 3, {1, 1, 2}, {201, kNoItem, kNoItem, kNoItem, kNoItem, kNoItem}},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(testing::Message() << "row " << s.touched << (s.cancelled ? " cancelled" : " tapped"));
            if (s.cancelled)
                touchCancelled(row(key, s.touched));
            else
                tapThrough(row(key, s.touched));
            settle(2);
            auto* screen = module<MapListScreen>(key);
            ASSERT_TRUE(screen);
            EXPECT_EQ(screen->index(), s.index);
            EXPECT_EQ((std::vector<int>{state(key, 1), state(key, 2), state(key, 3)}), s.states);
            EXPECT_EQ(cells(key), s.items);
        }
        auto img = mapPicture(key);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->getTextureName(), "minimap/00201.jpg");
        // The picture is 900 wide by its pictureSizes entry and is scaled to fit the frame's width
        // less the inset; the height plays no part.
        EXPECT_FLOAT_EQ(img->getScale(), (frameWidth - MapListScreen::kPictureInset) / 900);
        close(key);
    }
}

TEST_F(MapListScreens, AFurtherListShowsTheEntryAtTheChosenPlace) {
    open(kSafe);
    maps(kSafe, threeMaps());
    tapThrough(row(kSafe, 2));
    settle(2);
    json again = threeMaps();
    // Index 1 in the JSON is row 2, the chosen one. New items there show whether the cells are
    // filled again from the new list or keep the old ones.
    again[1]["item"] = {301, 302};
    maps(kSafe, again);
    EXPECT_EQ(state(kSafe, 2), 2);
    // A new list redraws row 1 from its own show, so it is locked again, whereas a touch alone had
    // left it with the open picture.
    EXPECT_EQ(state(kSafe, 1), 0);
    EXPECT_EQ(cells(kSafe), (std::vector<std::optional<int32_t>>{301, 302, kNoItem, kNoItem, kNoItem, kNoItem}));
}

TEST_F(MapListScreens, OnlyTheContinentChooserCutsItsPictureToAFrame) {
    open(kMainland);
    auto img = mapPicture(kMainland);
    ASSERT_TRUE(img);
    auto* frame = dynamic_cast<host::Layout*>(img->getParent());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isClippingEnabled());
    EXPECT_EQ(frame->getContentSize(), (host::Size{660, 400}));
    EXPECT_EQ(frame->getPosition(), (host::Vec2{640, 370}));
    EXPECT_EQ(frame->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    // Half of the 660 by 400 frame, so the picture sits in the middle of the frame it is cut to.
    EXPECT_EQ(img->getPosition(), (host::Vec2{330, 200}));
    close(kMainland);
    open(kSafe);
    auto plain = mapPicture(kSafe);
    ASSERT_TRUE(plain);
    // Sharing a parent with the enter button means there is no frame between the picture and the
    // panel.
    EXPECT_EQ(plain->getParent(), widget(kSafe, "intomap")->getParent());
}

TEST_F(MapListScreens, IntomapSendsTheChosenPlaceAfterStoppingAutomaticFighting) {
    // The index sent is the chosen place, whatever the list holds: 1 for an empty list, 1 for a
    // locked first entry, and still 1 after a touch on that locked row. Only the touch on open row
    // 3 changes it.
    const struct {
        json entries;
        int64_t touched; // 0: none
        int64_t index;
    } cases[] = {
        {json::array(), 0, 1},
        {threeMaps(), 0, 1},
        {threeMaps(), 3, 3},
        {threeMaps(), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries.dump() + " touched " + std::to_string(c.touched));
        open(kMainland);
        maps(kMainland, c.entries);
        if (c.touched)
            tapThrough(row(kMainland, c.touched));
        // The flag is set just before the tap, so finding it false afterwards shows that the
        // button cleared it.
        MainRole.state._autoFight = true;
        forgetRequests();
        tapThrough(widget(kMainland, "intomap"));
        EXPECT_FALSE(MainRole.state._autoFight);
        EXPECT_EQ(sent("intomap"), std::vector<json>{json({{"actionid", "intomap"}, {"index", c.index}})});
        EXPECT_TRUE(isOpen(kMainland));
        close(kMainland);
    }
}

TEST_F(MapListScreens, IdleMapsAskForTheMonthCardAndKeepFighting) {
    // Only a missing, false or null value refuses the move. 0 and the empty string count as having
    // the card, the same rule that makes a show of 0 open.
    const struct {
        std::optional<json> card; // nothing: no push before the tap
        bool sends;
    } cases[] = {
        {std::nullopt, false}, {json(false), false}, {json(nullptr), false},
        {json(0), true},       {json(true), true},   {json(""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card ? c.card->dump() : "no push");
        // Alerts outlive a screen, so one left from the previous round would spoil the check on
        // the last alert.
        clearQueuedAlerts();
        open(kSafe);
        if (c.card)
            maps(kSafe, threeMaps(), {{"realRecharge", *c.card}});
        MainRole.state._autoFight = true;
        forgetRequests();
        tapThrough(widget(kSafe, "intomap"));
        // Checked in both outcomes: unlike the continent chooser, this button leaves the flag
        // alone even when it sends the move.
        EXPECT_TRUE(MainRole.state._autoFight);
        if (c.sends) {
            // The first entry is locked and nothing else was chosen.
            EXPECT_EQ(sent("safeguaji"), std::vector<json>{json({{"actionid", "safeguaji"}, {"index", 1}})});
            EXPECT_EQ(lastQueuedAlert(), "");
        } else {
            EXPECT_TRUE(sent("safeguaji").empty());
            EXPECT_EQ(lastQueuedAlert(), PanelSafeGuaJi::kNoCardNotice);
        }
        close(kSafe);
    }
    // The flag holds the last push's value.
    open(kSafe);
    maps(kSafe, threeMaps(), {{"realRecharge", 1}});
    // This push has no realRecharge, so the value 1 from the push before it is dropped and the tap
    // below sends nothing.
    maps(kSafe, threeMaps());
    forgetRequests();
    tapThrough(widget(kSafe, "intomap"));
    EXPECT_TRUE(sent("safeguaji").empty());
}

TEST_F(MapListScreens, TheConfirmationStartsAutomaticFightingOnlyWhileTheScreenIsOpen) {
    open(kSafe);
    // The confirmation comes under its own type, "safeguaji", and not under the module name that
    // carries the lists.
    push("safeguaji", json{{"map", 1}});
    EXPECT_TRUE(MainRole.state._autoFight);
    // Puts the flag back to false, so that the checks below can tell whether a later push set it.
    MainRole.stopAutoFight();
    close(kSafe);
    ASSERT_FALSE(isOpen(kSafe));
    push("safeguaji", json{{"map", 1}});
    EXPECT_FALSE(MainRole.state._autoFight);
    // The continent chooser does not listen to it.
    open(kMainland);
    push("safeguaji", json{{"map", 1}});
    EXPECT_FALSE(MainRole.state._autoFight);
}

TEST_F(MapListScreens, PushesThatCarryNoListChangeNothing) {
    for (const char* key : {kMainland, kSafe}) {
        SCOPED_TRACE(key);
        open(key);
        maps(key, threeMaps());
        // Moves the choice away from the default, so that a push that wrongly reset the list, the
        // choice or the cells would show up below.
        tapThrough(row(key, 2));
        settle(2);
        const std::string type = typeOf(key);
        // The bodies fail one at a time: broken JSON, no data, data that is an object or a string
        // instead of an array, another cmd, and a top level that is no object. The last is a valid
        // empty list sent under the other screen's type; if taken, it would bring the length from
        // 3 to 0.
        const std::vector<std::pair<std::string, std::string>> bodies{
            {type, "not json"},
            {type, R"({"cmd":"reqData"})"},
            {type, R"({"cmd":"reqData","data":{"Name":"x"}})"},
            {type, R"({"cmd":"reqData","data":"[]"})"},
            {type, R"({"cmd":"other","data":[]})"},
            {type, R"([1,2])"},
            {key == std::string(kMainland) ? PanelSafeGuaJi::kModule : PanelMainland::kModule,
             R"({"cmd":"reqData","data":[]})"},
        };
        for (const auto& [t, body] : bodies) {
            SCOPED_TRACE(body);
            push(t, body);
            settle(2);
            ASSERT_TRUE(list(key));
            EXPECT_EQ(list(key)->getTotalLength(), 3);
            EXPECT_EQ(state(key, 2), 2);
            EXPECT_EQ(cells(key)[1], std::optional<int32_t>(102));
        }
        close(key);
    }
}

TEST_F(MapListScreens, ItemsPastSixAreCutAndBadEntriesAndPictureNamesAreSkipped) {
    open(kMainland);
    picture("minimap/zero.jpg", {0, 0});
    // A bad item keeps its cell empty rather than moving the rest up: 1, "x", 3, null, 5, 6, 7, 8
    // fills cells 1, 3, 5 and 6, and 7 and 8 are cut. A bad entry likewise keeps its row, so the
    // length stays 4.
    json entries = json::array({
        {{"Name", "a"}, {"show", 1}, {"minimap", "../secret"}, {"item", {1, "x", 3, nullptr, 5, 6, 7, 8}}},
        "not a record",
        {{"Name", 7}, {"show", 1}, {"minimap", "zero"}, {"item", "101"}},
        {{"Name", "c"}, {"show", 1}, {"minimap", {102}}},
    });
    maps(kMainland, entries);
    EXPECT_EQ(cells(kMainland), (std::vector<std::optional<int32_t>>{1, kNoItem, 3, kNoItem, 5, 6}));
    EXPECT_EQ(list(kMainland)->getTotalLength(), 4);
    // A numeric Name is shown as its text.
    EXPECT_EQ(rowName(kMainland, 3), "7");
    // The first entry is open and chosen, so its picture would be loaded at once; the name that
    // climbs out of the minimap folder must not reach the loader.
    for (const auto& [name, count] : pictureLoads)
        EXPECT_EQ(name.find("secret"), std::string::npos) << name;
    auto img = mapPicture(kMainland);
    // A row without a record shows no name, is locked and chooses nothing.
    EXPECT_EQ(rowName(kMainland, 2), "");
    EXPECT_EQ(state(kMainland, 2), 0);
    tapThrough(row(kMainland, 2));
    EXPECT_EQ(module<MapListScreen>(kMainland)->index(), 1);
    // A picture of width 0 is shown unscaled; an item list that is no list fills no cell.
    tapThrough(row(kMainland, 3));
    settle(2);
    EXPECT_EQ(img->getTextureName(), "minimap/zero.jpg");
    EXPECT_FLOAT_EQ(img->getScale(), 1);
    EXPECT_EQ(cells(kMainland), std::vector<std::optional<int32_t>>(6, kNoItem));
    // The picture has to be visible here, or the hidden check after the next touch would prove
    // nothing.
    ASSERT_TRUE(img->isVisible());
    // A picture name that is no text loads nothing, and the last entry's picture goes.
    tapThrough(row(kMainland, 4));
    settle(2);
    EXPECT_FALSE(img->isVisible());
}

TEST_F(MapListScreens, AnEarlierLoadStillOnTheWayIsNotShownForAnEntryWithoutAPicture) {
    // The null pointer stands for an entry with no minimap field at all; the empty string is a
    // field that is present but names nothing.
    const char* const unusable[] = {"../secret", "", nullptr};
    int round = 0;
    for (const char* bad : unusable) {
        // Counting the rounds gives first1, first2 and first3, so no round can find its picture
        // already loaded by an earlier one.
        SCOPED_TRACE(bad ? bad : "no minimap");
        // A picture not loaded before, so its load is still on the way after the touch.
        const std::string first = "first" + std::to_string(++round);
        picture("minimap/" + first + ".jpg", {900, 488});
        open(kMainland);
        json entries = threeMaps();
        entries[1]["minimap"] = first;
        if (bad)
            entries[2]["minimap"] = bad;
        else
            entries[2].erase("minimap");
        maps(kMainland, entries);
        auto img = mapPicture(kMainland);
        ASSERT_TRUE(img);
        tapThrough(row(kMainland, 2));
        // Nothing settles between the two touches: the second has to come while the first load is
        // unfinished, which is the case under test.
        ASSERT_NE(img->getTextureName(), "minimap/" + first + ".jpg") << "the load has to be on the way";
        tapThrough(row(kMainland, 3));
        settle(2);
        // By now the late load has had time to finish. Its result must be dropped, because the
        // choice has moved to an entry without a usable picture.
        EXPECT_NE(img->getTextureName(), "minimap/" + first + ".jpg");
        EXPECT_FALSE(img->isVisible());
        // An entry with a picture shows it again.
        tapThrough(row(kMainland, 2));
        settle(2);
        EXPECT_EQ(img->getTextureName(), "minimap/" + first + ".jpg");
        EXPECT_TRUE(img->isVisible());
        close(kMainland);
    }
}

TEST_F(MapListScreens, ALongListIsTakenWholeAndDrawnInAFewReusedCells) {
    // Every fourth entry is no record: a cell that showed a map before must not keep its name.
    auto longList = [](std::size_t n) {
        // Going by i from 0: i % 4 == 1 is no record, the other odd i are open and even i are
        // locked. So rows 1 to 4 are locked, no record, locked, open, and the pattern repeats.
        json entries = json::array();
        for (std::size_t i = 0; i < n; ++i)
            if (i % 4 == 1)
                entries.push_back(1);
            else
                entries.push_back({{"Name", "m" + std::to_string(i)},
                                   {"show", i % 2 == 1},
                                   {"item", json::array({1, 2, 3, 4, 5, 6, 7})}});
        return entries;
    };
    open(kSafe);
    const auto n = static_cast<int64_t>(MapListScreen::kMaxEntries);
    maps(kSafe, longList(MapListScreen::kMaxEntries));
    auto view = list(kSafe);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getTotalLength(), n);
    EXPECT_EQ(module<MapListScreen>(kSafe)->dataList().size(), MapListScreen::kMaxEntries);
    // Each record is sent with seven items, so the last entry shows that the cut to kItems is made
    // in the stored data and not just in the cells.
    EXPECT_EQ(module<MapListScreen>(kSafe)->dataList().back()->items.size(), MapListEntry::kItems);
    auto& table = *view->getTableView();
    // The list is far longer than this bound, so cells must be made for the rows in view and not
    // for each entry.
    EXPECT_LT(table.getCellsInUse().size(), 20u);
    // Each cell drawn first, and whether it showed a record.
    std::map<const host::Widget*, bool> drawnFirst;
    // Rows without a cell give null and are skipped. The cells are remembered by address, so that
    // they can be recognised after the scroll.
    for (int64_t t = 1; t <= 40; ++t)
        if (auto r = row(kSafe, t))
            drawnFirst[r.get()] = (t - 1) % 4 != 1;
    ASSERT_FALSE(drawnFirst.empty());

    // The list runs from the top: the far end of the scroll shows its last rows.
    view->setContentOffset(table.maxContainerOffset());
    settle(2);
    EXPECT_LT(table.getCellsInUse().size(), 20u);
    int reused = 0, recordToNone = 0;
    for (int64_t t = n - 40; t <= n; ++t) {
        auto r = row(kSafe, t);
        if (!r)
            continue;
        SCOPED_TRACE(t);
        const auto before = drawnFirst.find(r.get());
        // The same address as before the scroll means the table gave an old cell a new row.
        reused += before != drawnFirst.end() ? 1 : 0;
        const std::size_t i = static_cast<std::size_t>(t - 1);
        if (i % 4 == 1) {
            recordToNone += before != drawnFirst.end() && before->second ? 1 : 0;
            EXPECT_EQ(rowName(kSafe, t), "");
            EXPECT_EQ(state(kSafe, t), 0);
        } else {
            EXPECT_EQ(rowName(kSafe, t), "m" + std::to_string(i));
            EXPECT_EQ(state(kSafe, t), i % 2 ? 1 : 0);
        }
    }
    // Without these two checks the loop above could pass without a single reused cell, and stale
    // names would go unnoticed.
    EXPECT_GT(reused, 0);
    EXPECT_GT(recordToNone, 0) << "a cell that showed a map now shows no record";

    // A jump gives the cells their new rows at once and draws them a frame later: a tap in
    // between chooses the row the cell now stands for.
    const host::Vec2 lo = table.minContainerOffset(), hi = table.maxContainerOffset();
    // There is deliberately no settle after this jump, because the tap has to come before the
    // cells are redrawn.
    view->setContentOffset({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2});
    std::vector<int64_t> inView;
    for (int64_t t = 1; t <= n; ++t)
        if (row(kSafe, t))
            inView.push_back(t);
    ASSERT_GE(inView.size(), 3u);
    int64_t target = 0;
    // The first and last rows in view are left out, since they may be partly cut off and the tap
    // could miss them. Row 204, for instance, would do: i is 203, 203 % 4 is 3, so it is a record
    // and, being odd, open.
    for (std::size_t k = 1; k + 1 < inView.size() && !target; ++k)
        if (const int64_t i = inView[k] - 1; i % 4 == 3) // an open record
            target = inView[k];
    ASSERT_NE(target, 0);
    ASSERT_GT(target, 40) << "a cell drawn for another row before";
    tapThrough(row(kSafe, target));
    // Had the touch used the row the cell was last drawn for, the index would differ from target.
    EXPECT_EQ(module<MapListScreen>(kSafe)->index(), target);

    // Past the cap the tail goes, so every kept entry keeps its place.
    maps(kSafe, longList(MapListScreen::kMaxEntries + 3));
    const auto& kept = module<MapListScreen>(kSafe)->dataList();
    ASSERT_EQ(kept.size(), MapListScreen::kMaxEntries);
    EXPECT_EQ(list(kSafe)->getTotalLength(), n);
    EXPECT_EQ(kept.front()->name, "m0");
    EXPECT_EQ(kept.back()->name, "m" + std::to_string(n - 1));
}

} // namespace map_list_screen_test
