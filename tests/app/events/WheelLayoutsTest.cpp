// The wheel layouts (the event hall's wheel page and the stand-alone wheel) and the castle-war
// page's claim controls: each file's named nodes, and prize cells that lie on one ring round the
// pointer at their places' angles, clockwise from the top.
#include "host/ListView.h"
#include "support/LayoutRows.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace wheel_layouts_test {

// Checks the named nodes of three layout files and the geometry of the two wheels among them. One
// table holds the expected nodes of all three, each entry carrying its file's path, and the shared
// helpers compare it with the rows. The second test builds the two wheel pages and turns each
// prize cell's offset from the pointer into an angle and a distance. It finds the cells by the
// numbered icon names that the table lists too, so a change in the number of places has to be made
// in both.
constexpr const char* kWheelHallPage = "uilayout/PanelJingCaiAct_zp.uif";
constexpr const char* kWheelAlone = "uilayout/PanelZhuanPan.uif";
constexpr const char* kWheelCastle = "uilayout/PanelCelebrationAct_cyzb.uif";

// The numbers are the kind codes stored in the layout files, so they can't be renumbered freely.
enum WheelKind { kWheelPanel = 0, kWheelImage = 1, kWheelButton = 2, kWheelText = 3, kWheelList = 9 };
const std::optional<std::string> kWheelNoText = std::nullopt;

// Gives 40 entries: 19 for the hall page, 17 for the stand-alone wheel and 4 for the castle-war
// page.
std::vector<screentest::LayoutNode> wheelLayoutTable() {
    using N = screentest::LayoutNode;
    std::vector<N> t;
    const std::string zp = "PanelJingCaiAct_zp";
    for (const char* name : {"img_bg", "img_bd", "img_bc", "boxPoint"})
        t.push_back(N{kWheelHallPage, name, zp, kWheelImage, kWheelNoText, true});
    for (int i = 1; i <= 10; ++i)
        t.push_back(N{kWheelHallPage, "icon" + std::to_string(i), zp, kWheelImage, kWheelNoText, true});
    t.push_back(N{kWheelHallPage, "btnGet", zp, kWheelButton, kWheelNoText, true});
    t.push_back(N{kWheelHallPage, "btn_ten", zp, kWheelButton, kWheelNoText, true});
    t.push_back(N{kWheelHallPage, "labYuTimes", zp, kWheelText, kWheelNoText, true});
    t.push_back(N{kWheelHallPage, "labCount", zp, kWheelText, kWheelNoText, true});
    t.push_back(N{kWheelHallPage, "worldList", zp, kWheelList, kWheelNoText, true});

    const std::string alone = "PanelZhuanPan";
    for (const char* name : {"panel_bg", "img_bg", "boxPoint"})
        t.push_back(N{kWheelAlone, name, alone, kWheelImage, kWheelNoText, true});
    for (int i = 1; i <= 8; ++i)
        t.push_back(N{kWheelAlone, "icon" + std::to_string(i), alone, kWheelImage, kWheelNoText, true});
    for (const char* name : {"btnGet", "btn_ten", "btnChongZhi"})
        t.push_back(N{kWheelAlone, name, alone, kWheelButton, kWheelNoText, true});
    for (const char* name : {"labYuTimes", "labVcoin"})
        t.push_back(N{kWheelAlone, name, alone, kWheelText, kWheelNoText, true});
    t.push_back(N{kWheelAlone, "worldList", alone, kWheelList, kWheelNoText, true});

    // Hidden until a hall shows a claim for the box's day.
    for (const char* box : {"reward2", "reward4"}) {
        // The parent here is the box and not the page's root. Both boxes hold nodes with these
        // same two names, so the name alone doesn't tell which one is meant.
        t.push_back(N{kWheelCastle, "btnLing", box, kWheelButton, "领取奖励", false});
        t.push_back(N{kWheelCastle, "imgYLQ", box, kWheelImage, kWheelNoText, false});
    }
    return t;
}

using WheelLayouts = screentest::LayoutScreen;

// The whole table is passed with each path in turn. Root size is checked for the two wheel pages
// only.
TEST_F(WheelLayouts, EveryFileHoldsItsNamedNodes) {
    const auto want = wheelLayoutTable();
    screentest::expectLayoutRows(kWheelHallPage, "PanelJingCaiAct_zp", want);
    screentest::expectLayoutRows(kWheelAlone, "PanelZhuanPan", want);
    screentest::expectLayoutRows(kWheelCastle, "PanelCelebrationAct_cyzb", want);
    screentest::expectBuiltRoot(kWheelHallPage, "PanelJingCaiAct_zp", 835, 507);
    screentest::expectBuiltRoot(kWheelAlone, "PanelZhuanPan", 900, 600);
    // The worlds' records are a plain list the records are appended to.
    for (const char* path : {kWheelHallPage, kWheelAlone}) {
        auto root = UILayoutLoader::load(path);
        ASSERT_TRUE(root) << path;
        // The cast gives null for a missing node as well as for one of another class, so either
        // fails here.
        EXPECT_TRUE(std::dynamic_pointer_cast<host::ListView>(root->findByName("worldList"))) << path;
    }
}

TEST_F(WheelLayouts, PrizeCellsSitOnOneRingAtTheirPlacesAngles) {
    struct Case {
        const char* path;
        int places;
        // A plain function pointer, which the lambdas below convert to only as long as they
        // capture nothing.
        double (*angle)(int);
    };
    const std::vector<Case> cases{
        {kWheelHallPage, 10, [](int i) { return 36.0 * i - 15; }},
        {kWheelAlone, 8, [](int n) { return 45.0 * (n - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto root = UILayoutLoader::load(c.path);
        ASSERT_TRUE(root);
        auto pointer = root->findByName("boxPoint");
        ASSERT_TRUE(pointer);
        // With the anchor in the middle, the pointer's position is its centre, and the offsets
        // below are measured from there.
        EXPECT_FLOAT_EQ(pointer->getAnchorPoint().x, 0.5f) << "the pointer turns about its centre";
        EXPECT_FLOAT_EQ(pointer->getAnchorPoint().y, 0.5f);
        // Declared inside the loop over the wheels, so each wheel sets its own radius.
        std::optional<double> ring;
        for (int i = 1; i <= c.places; ++i) {
            SCOPED_TRACE(i);
            auto cell = root->findByName("icon" + std::to_string(i));
            ASSERT_TRUE(cell);
            // Positions are relative to the parent, so subtracting them means something only when
            // both nodes share one.
            ASSERT_EQ(cell->getParent(), pointer->getParent());
            const double dx = cell->getPosition().x - pointer->getPosition().x;
            const double dy = cell->getPosition().y - pointer->getPosition().y;
            // Passing dx first makes up the zero direction and right the positive one: an offset
            // of (0, 100) gives 0 and (100, 0) gives 90.
            double deg = std::atan2(dx, dy) * 180 / M_PI; // clockwise from the top
            // atan2 yields -180 to 180, while the expected angles run from 0 up to 360. A cell at
            // 345 first comes out as -15 and is shifted here.
            if (deg < 0)
                deg += 360;
            EXPECT_NEAR(deg, c.angle(i), 1.0);
            const double r = std::hypot(dx, dy);
            // The first cell sets the radius and the rest are compared with it, not with one
            // another. If icon1 lies at 200, cells at 198 and 202 both pass.
            if (!ring)
                ring = r;
            EXPECT_NEAR(r, *ring, 2.0);
        }
    }
}

} // namespace wheel_layouts_test
