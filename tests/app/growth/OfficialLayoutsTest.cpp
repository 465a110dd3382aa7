// The official rank layouts: the frame, the rank page, the seals page and the honour sub-page each
// load with their root as the last row with parent 0, and hold every node the screen asks for, of
// the kind it needs and shown or hidden as the screen expects to find it; the frame's tab bar has
// two tabs, and the three lists build rows holding their cell parts.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace official_layouts_test {

// Each path serves twice: as the first column of the node table and as the argument of the row
// checks and of place(). Both must use the same constant, or a file's entries no longer match the
// file being checked.
constexpr const char* kOfficialFrame = "uilayout/PanelOfficial.uif";
constexpr const char* kOfficialRank = "uilayout/PanelOfficial_guanwei.uif";
constexpr const char* kOfficialSeals = "uilayout/PanelOfficial_guanyin.uif";
constexpr const char* kOfficialHonour = "uilayout/PanelOfficial_buyHonour.uif";

// The number is the kind of the layout row, not the class built from it: tablistv is listed as
// kOfPanel, yet the loader turns it into a UITab.
enum OfficialKind { kOfPanel = 0, kOfImage = 1, kOfButton = 2, kOfText = 3, kOfList = 9 };

// Builds one flat table for the four files. An entry reads file, node name, parent's name, kind,
// an unused column, shown or hidden, and for the tab bar its user data. File and parent both
// matter, because names repeat: "render" occurs in three files, and labName hangs under "render"
// in two of them but under the root of the seals page.
std::vector<screentest::LayoutNode> officialNodes() {
    const char* f = kOfficialFrame;
    const char* r = kOfficialRank;
    const char* s = kOfficialSeals;
    const char* h = kOfficialHonour;
    // Root names of the three pages, used as the parent name of their top nodes. They have to
    // equal the root names passed to expectLayoutRows below.
    const std::string rr = "PanelOfficial_guanwei", sr = "PanelOfficial_guanyin", hr = "PanelOfficial_buyHonour";
    // Fills the fifth column, which no entry of this table uses.
    const auto none = std::nullopt;
    std::vector<screentest::LayoutNode> nodes{
        {f, "imgTitle", "PanelOfficial", kOfImage, none, true},
        {f, "tablistv", "PanelOfficial", kOfPanel, none, true, "tabv(官 位,官 印)"},
        {f, "tabContent", "PanelOfficial", kOfPanel, none, true},

        {r, "imgGZ", rr, kOfImage, none, true},
        {r, "btnDesp", rr, kOfButton, none, true},
        {r, "imgCurName", rr, kOfImage, none, true},
        {r, "imgNextName", rr, kOfImage, none, true},
        {r, "labWu", rr, kOfText, none, false},
        {r, "btnJump", rr, kOfButton, none, false},
        {r, "nextDH", rr, kOfText, none, true},
        {r, "labMax", rr, kOfText, none, false},
        {r, "btnGwUp", rr, kOfButton, none, true},
        {r, "listSW", rr, kOfList, none, true},
        {r, "render", "listSW", kOfPanel, none, true},
        {r, "labName", "render", kOfText, none, true},
        {r, "labPrice", "render", kOfText, none, true},
        {r, "icon", "render", kOfImage, none, true},
        {r, "btnBuy", "render", kOfButton, none, true},

        {s, "imgGY", sr, kOfImage, none, true},
        {s, "btnDesp", sr, kOfButton, none, true},
        {s, "btnDH", sr, kOfButton, none, true},
        {s, "btnGetRy", sr, kOfButton, none, true},
        {s, "btnUp", sr, kOfButton, none, true},
        {s, "btnDown", sr, kOfButton, none, true},
        {s, "listGY", sr, kOfList, none, true},
        {s, "render", "listGY", kOfPanel, none, true},
        {s, "icon", "render", kOfImage, none, true},
        {s, "imgSelect", "render", kOfImage, none, false},
        {s, "labName", sr, kOfText, none, true},
        {s, "labDesp", sr, kOfText, none, true},
        {s, "labDesp2", sr, kOfText, none, true},
        {s, "labDesp3", sr, kOfText, none, false},
        {s, "labJie", sr, kOfText, none, true},
        {s, "imgBigShow", sr, kOfImage, none, true},
        {s, "labBuffDesp", sr, kOfText, none, false},
        {s, "labBuffTime", sr, kOfText, none, false},

        {h, "imgBg", hr, kOfImage, none, true},
        {h, "btnback", hr, kOfButton, none, true},
        {h, "btnChongZhi", hr, kOfButton, none, true},
        {h, "lblVcoin", hr, kOfText, none, true},
        {h, "lblBVcoin", hr, kOfText, none, true},
        {h, "listBuyHonour", hr, kOfList, none, true},
        {h, "render", "listBuyHonour", kOfPanel, none, true},
        {h, "labName", "render", kOfText, none, true},
        {h, "labPrice", "render", kOfText, none, true},
        {h, "icon", "render", kOfImage, none, true},
        {h, "btnBuy", "render", kOfButton, none, true},
    };
    // These 21 texts of the rank page differ in nothing but their name, so a loop adds them. They
    // land after the honour entries, which means the table is not grouped by file.
    for (const char* name : {"curWg",     "curMg",     "curDg",     "curWf",      "curMf",     "curFL",    "nextWg",
                             "nextMg",    "nextDg",    "nextWf",    "nextMf",     "nextFL",    "curDesp4", "curDesp5",
                             "nextDesp4", "nextDesp5", "labCurLev", "labNextLev", "labGetExp", "labCurSw", "labNeedSw"})
        nodes.push_back({r, name, rr, kOfText, none, true});
    return nodes;
}

// Adds nothing to the base; it gives the suite its name. The helpers place and expectListRows are
// inherited.
class OfficialLayouts : public screentest::LayoutScreen {};

// The whole table goes into each call, and the path tells which file is under check. The frame is
// also built, with a root of 1010 by 600.
TEST_F(OfficialLayouts, EachFileHoldsTheNodesTheScreenNeeds) {
    const auto nodes = officialNodes();
    screentest::expectLayoutRows(kOfficialFrame, "PanelOfficial", nodes);
    screentest::expectLayoutRows(kOfficialRank, "PanelOfficial_guanwei", nodes);
    screentest::expectLayoutRows(kOfficialSeals, "PanelOfficial_guanyin", nodes);
    screentest::expectLayoutRows(kOfficialHonour, "PanelOfficial_buyHonour", nodes);
    screentest::expectBuiltRoot(kOfficialFrame, "PanelOfficial", 1010, 600);
}

TEST_F(OfficialLayouts, TheFrameBuildsAVerticalBarOfTwoTabs) {
    auto frame = place(kOfficialFrame);
    ASSERT_TRUE(frame);
    // The cast is the point: a plain panel of that name gives null and stops the test before the
    // tabs are counted.
    auto tab = std::dynamic_pointer_cast<UITab>(frame->findByName("tablistv"));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->getTabs().size(), 2u);
}

// The seals list has its own shape: a row holds an icon and imgSelect, and the latter stands apart
// in the last list because the node table expects it hidden. The other two lists share their four
// parts and have nothing there.
TEST_F(OfficialLayouts, TheListsBuildRowsWithTheirCellParts) {
    expectListRows(place(kOfficialRank), "listSW", {330, 470}, {330, 114}, {"labName", "labPrice", "icon", "btnBuy"},
                   {});
    expectListRows(place(kOfficialSeals), "listGY", {120, 424}, {120, 106}, {"icon"}, {"imgSelect"});
    expectListRows(place(kOfficialHonour), "listBuyHonour", {380, 340}, {380, 114},
                   {"labName", "labPrice", "icon", "btnBuy"}, {});
}

} // namespace official_layouts_test
