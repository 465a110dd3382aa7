// The recycle settings: the load request with its empty payload, the answer's flags nested as a
// JSON text (ticking only, cut at eighteen, anything but a list ignored), the save request with all
// eighteen flags, and the layout's fixed texts.
#include "app/panels/forging/PanelRecycleSet.h"

#include "core/CacheManager.h"
#include "host/CheckBox.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace panel_recycle_set_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kRsKey = "PanelRecycleSet";
constexpr const char* kRsLoad = "gui.recycleSet.getPlayerData";
constexpr const char* kRsSave = "gui.recycleSet.savePlayerData";

class RecycleSettings : public screentest::ScreenFixture {
protected:
    // Puts the background picture on the test device before the screen opens, so the image view
    // has a file to load.
    RecycleSettings() { device.file("needload/bg_role_small.png"); }

    void openSettings() {
        open(kRsKey);
        frames(1);
        ASSERT_TRUE(isOpen(kRsKey));
    }
    // dataTable is itself a JSON text inside the JSON message. Callers therefore pass a string
    // such as "[1,0,1]", not an array; an array is one of the answers that must be ignored.
    void answer(const json& dataTable) {
        push("PanelRecycleSet", json{{"cmd", "getPlayerData"}, {"dataTable", dataTable}});
    }
    host::CheckBoxPtr box(int i) { return widget<host::CheckBox>(kRsKey, "cbox" + std::to_string(i)); }
    // Lists the ticked boxes by their number from 1. A missing box is skipped here, so the opening
    // test checks separately that all eighteen exist.
    std::vector<int> ticked() {
        std::vector<int> out;
        for (int i = 1; i <= 18; ++i)
            if (box(i) && box(i)->isSelected())
                out.push_back(i);
        return out;
    }
    // Taps the save button and returns the save requests recorded since the last forgetRequests.
    // Each call sends once more, so tests that save again clear the record in between.
    std::vector<json> saves() {
        tapThrough(widget(kRsKey, "btn1"));
        return scriptsTo(kRsSave);
    }
    // Builds the expected save request from the numbers of the ticked boxes: flags({1, 3}) gives
    // eighteen entries with ones at the first and third place and zeros elsewhere.
    static json flags(std::vector<int> ticked) {
        json out = json::array();
        for (int i = 1; i <= 18; ++i)
            out.push_back(std::find(ticked.begin(), ticked.end(), i) != ticked.end() ? 1 : 0);
        return {{"type", "set"}, {"param", out}};
    }
    std::string textOf(const std::string& name) {
        auto t = widget<host::Text>(kRsKey, name);
        return t ? t->getString() : "<none>";
    }

    screentest::DeviceFiles device;
};

TEST_F(RecycleSettings, OpeningAsksWithAnEmptyTextAndTheLayoutHoldsItsBoxes) {
    openSettings();
    std::vector<screentest::Request> load;
    for (auto& r : requests())
        if (r.isScript() && r.path == kRsLoad)
            load.push_back(r);
    ASSERT_EQ(load.size(), 1u);
    // The request carries an empty text, not an empty JSON object, so the raw payload is compared.
    EXPECT_EQ(load[0].payload, "");
    auto root = widget(kRsKey, "PanelRecycleSet");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getContentSize().width, 650);
    EXPECT_EQ(root->getContentSize().height, 567);
    EXPECT_EQ(textOf("title"), "回收设置");
    EXPECT_EQ(textOf("Text1"), "1-5阶装备");
    EXPECT_EQ(textOf("Text2"), "6-10阶装备");
    for (const char* name : {"panel_close", "btn1"})
        EXPECT_TRUE(widget(kRsKey, name)) << name;
    auto background = widget<host::ImageView>(kRsKey, "background");
    ASSERT_TRUE(background);
    settle(2); // the picture loads on a later frame
    EXPECT_EQ(background->getTextureName(), "needload/bg_role_small.png");
    for (int i = 1; i <= 18; ++i)
        ASSERT_TRUE(box(i)) << i;
    EXPECT_TRUE(ticked().empty()) << "unticked at start";
}

TEST_F(RecycleSettings, TheAnswerTicksItsOnesAndASaveSendsAllEighteen) {
    openSettings();
    EXPECT_EQ(saves(), std::vector<json>{flags({})}) << "before the answer: eighteen zeros";
    forgetRequests();

    // The list is shorter than the boxes: entry n belongs to box n, and boxes 4 to 18 have no
    // entry and stay as they are.
    answer("[1,0,1]");
    EXPECT_EQ(ticked(), (std::vector<int>{1, 3}));
    EXPECT_EQ(saves(), std::vector<json>{flags({1, 3})});
    forgetRequests();

    // The zeros for boxes 1 and 3 have no effect and the fourth entry ticks box 4, so the ticks of
    // both answers add up.
    answer("[0,0,0,1]");
    EXPECT_EQ(ticked(), (std::vector<int>{1, 3, 4})) << "an answer never unticks";
    // Box 3 was ticked by the server, so this tap removes the tick. The save must follow the boxes
    // as they stand, not the last answer.
    tapThrough(box(3));
    EXPECT_EQ(saves(), std::vector<json>{flags({1, 4})}) << "the player's own tick counts";
}

TEST_F(RecycleSettings, AnswersThatAreNoListOfFlagsLeaveTheBoxes) {
    openSettings();
    // Ticks box 1 as a known starting state. Each bad answer must leave exactly this one tick,
    // which shows that it neither adds nor clears any.
    answer("[1]");
    struct Case {
        const char* what;
        json body;
    };
    const std::vector<Case> cases = {
        {"not a list", {{"cmd", "getPlayerData"}, {"dataTable", R"({"1":1})"}}},
        {"not JSON", {{"cmd", "getPlayerData"}, {"dataTable", "[1,1,"}}},
        {"the list itself, not its text", {{"cmd", "getPlayerData"}, {"dataTable", {1, 1, 1}}}},
        {"no dataTable", {{"cmd", "getPlayerData"}}},
        {"another cmd", {{"cmd", "setPlayerData"}, {"dataTable", "[1,1,1]"}}},
        {"values other than 1", {{"cmd", "getPlayerData"}, {"dataTable", R"([1,2,true,null,{},[1],1.5])"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        push("PanelRecycleSet", c.body);
        // In the last case just the first entry is the number 1, and box 1 is ticked already.
        // Accepting 2, true, [1] or 1.5 would tick one of the boxes 2 to 7.
        EXPECT_EQ(ticked(), std::vector<int>{1});
    }
    // A numeric text is its number.
    push("PanelRecycleSet", {{"cmd", "getPlayerData"}, {"dataTable", R"([0,"1"," 1"])"}});
    // Box 1 keeps its earlier tick despite the 0; "1" and " 1" tick boxes 2 and 3, so a leading
    // space does not matter.
    EXPECT_EQ(ticked(), (std::vector<int>{1, 2, 3}));
    json many = json::array();
    for (int i = 0; i < 40; ++i)
        many.push_back(1);
    // Forty ones are sent for eighteen boxes. The save that follows must still hold eighteen
    // flags, so the extra entries do not leak into the request either.
    answer(many.dump());
    EXPECT_EQ(ticked().size(), 18u) << "entries past the boxes are cut";
    EXPECT_EQ(saves(), std::vector<json>{flags({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})});
    EXPECT_TRUE(isOpen(kRsKey));
}

} // namespace panel_recycle_set_test
