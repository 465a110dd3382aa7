// The event halls' layouts: the two frames and the ten page files load, have their root as the
// last top-level row, and hold every named node with its kind, parent, fixed text, user data and
// visibility; the lists' directions and the double page caption's outline; names the pages lack
// find nothing; the frame's "nocache" background is built; the rebate page's tip is found before
// any cell's text of its name; the castle-war boxes are told apart through their box.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace event_hall_layout_test {

// Each path serves twice: it marks the file a row in the table belongs to, and it is what the
// tests hand to the loader. The pointers themselves are compared when the two frames' rows are
// built, so keep one named constant per file rather than repeating the literal.
constexpr const char* kHallFrame = "uilayout/PanelCelebrationAct.uif";
constexpr const char* kHallEventFrame = "uilayout/PanelJingCaiAct.uif";
constexpr const char* kHallRuiShou = "uilayout/PanelCelebrationAct_ruishou.uif";
constexpr const char* kHallChongZhi = "uilayout/PanelCelebrationAct_chongzhi.uif";
constexpr const char* kHallLogin = "uilayout/PanelCelebrationAct_login.uif";
constexpr const char* kHallDouble = "uilayout/PanelCelebrationAct_doubleexp.uif";
constexpr const char* kHallLottery = "uilayout/PanelCelebrationAct_lottery.uif";
constexpr const char* kHallZheKou = "uilayout/PanelCelebrationAct_zhekou.uif";
constexpr const char* kHallXiaoFei = "uilayout/PanelCelebrationAct_xiaofei.uif";
constexpr const char* kHallHuiKui = "uilayout/PanelCelebrationAct_huikui.uif";
constexpr const char* kHallCyzb = "uilayout/PanelCelebrationAct_cyzb.uif";
constexpr const char* kHallSmsd = "uilayout/PanelCelebrationAct_smsd.uif";

// The numbers are written out because they are not consecutive: 3 is followed by 9 and then 13.
// Inserting a kind without its own number would give it the previous value plus one.
enum HallKind { kHallPanel = 0, kHallImage = 1, kHallButton = 2, kHallText = 3, kHallList = 9, kHallRich = 13 };

// No text is not the same value as empty text, and the table uses both: btnLing has "" on the
// recharge page but no text at all on the login page.
const std::optional<std::string> kHallNoText = std::nullopt;
const std::string kHallLeft = "剩余时间：";
const std::string kHallTime = "00:00:00";
// User data is one string, with its parts joined by a semicolon. The two shared styles differ just
// in the outline colour; a style that a single button uses is written out in its row.
const std::string kHallZoomBrown = "outline(3d0e00,1);zoomscale(-0.12)";
const std::string kHallZoomDark = "outline(0e0600,1);zoomscale(-0.12)";

using EventHallLayouts = screentest::LayoutScreen;

// Builds the expected rows of all twelve files as one flat list. A row names its file, its node,
// the parent's name, the kind, the text and the visibility, then optionally the user data and one
// more number. Names may repeat inside a file, so the parent is what tells such rows apart.
std::vector<screentest::LayoutNode> eventHallLayoutTable() {
    using N = screentest::LayoutNode;
    std::vector<N> t;
    // The two frames share the tab column and the page box.
    for (const char* frame : {kHallFrame, kHallEventFrame}) {
        // This compares addresses, not characters. It works because the loop takes its values from
        // the same constants; a path string built elsewhere would fall through to
        // "PanelJingCaiAct" whatever it says.
        const std::string root = frame == kHallFrame ? "PanelCelebrationAct" : "PanelJingCaiAct";
        // Of the two frames, just the celebration one marks its background "nocache"; a later test
        // checks that this background is still built.
        const std::optional<std::string> bgData =
            frame == kHallFrame ? std::optional<std::string>("nocache") : std::nullopt;
        t.push_back(N{frame, "bg", root, kHallImage, kHallNoText, true, bgData});
        t.push_back(N{frame, "panel_close", root, kHallButton, kHallNoText, true});
        // The four numbers are held as the raw string. What they mean depends on the list's
        // direction, which a separate test pins down, so change the two together.
        t.push_back(N{frame, "tabList", root, kHallList, kHallNoText, true, "1|8|0|0"});
        // From here the parent is no longer the root: render hangs under tabList, btnMode under
        // render and imgRed under btnMode. This chain is the template of one tab cell.
        t.push_back(N{frame, "render", "tabList", kHallPanel, kHallNoText, true});
        // The empty user data is spelled out just to reach the last field, which this row sets to
        // 20.
        t.push_back(N{frame, "btnMode", "render", kHallButton, kHallNoText, true, std::nullopt, 20});
        t.push_back(N{frame, "imgRed", "btnMode", kHallImage, kHallNoText, false});
        t.push_back(N{frame, "tabBox", root, kHallImage, kHallNoText, true});
    }
    // Outside the loop because the title picture is expected in the celebration frame alone.
    t.push_back(N{kHallFrame, "imgTitle", "PanelCelebrationAct", kHallImage, kHallNoText, true});

    const std::string rs = "PanelCelebrationAct_ruishou";
    t.push_back(N{kHallRuiShou, "tabBg", rs, kHallImage, kHallNoText, true});
    t.push_back(N{kHallRuiShou, "Text_18", rs, kHallText, kHallLeft, true});
    t.push_back(N{kHallRuiShou, "labCount", rs, kHallText, kHallTime, true});
    t.push_back(N{kHallRuiShou, "btnVcion", rs, kHallButton, "", true, kHallZoomBrown});

    const std::string cz = "PanelCelebrationAct_chongzhi";
    t.push_back(N{kHallChongZhi, "tabBg", cz, kHallImage, kHallNoText, true});
    // Covers icon1 to icon6; the login page below runs to icon5 and the lottery page to icon4, so
    // the bounds are not interchangeable.
    for (int i = 1; i <= 6; ++i)
        t.push_back(N{kHallChongZhi, "icon" + std::to_string(i), cz, kHallImage, kHallNoText, true});
    // These two are rich labels rather than plain texts, and their fixed text is empty. Code that
    // casts them to a plain text type by analogy with Text_18 would be relying on the wrong kind.
    t.push_back(N{kHallChongZhi, "Text_20", cz, kHallRich, "", true});
    t.push_back(N{kHallChongZhi, "Text_21", cz, kHallRich, "", true});
    t.push_back(N{kHallChongZhi, "btnChongZhi", cz, kHallButton, "", true, kHallZoomBrown});
    t.push_back(N{kHallChongZhi, "btnLing", cz, kHallButton, "", true, kHallZoomBrown});
    // Hidden in the file, while btnLing beside it starts visible. On the login page both start
    // hidden.
    t.push_back(N{kHallChongZhi, "imgYLQ", cz, kHallImage, kHallNoText, false});
    t.push_back(N{kHallChongZhi, "Text_18", cz, kHallText, kHallLeft, true});
    t.push_back(N{kHallChongZhi, "labCount", cz, kHallText, kHallTime, true});

    const std::string lg = "PanelCelebrationAct_login";
    t.push_back(N{kHallLogin, "tabBg", lg, kHallImage, kHallNoText, true});
    t.push_back(N{kHallLogin, "Text_18", lg, kHallText, kHallLeft, true});
    t.push_back(N{kHallLogin, "Image_6", lg, kHallImage, kHallNoText, false});
    t.push_back(N{kHallLogin, "labCount", lg, kHallText, kHallTime, true});
    for (int i = 1; i <= 5; ++i)
        t.push_back(N{kHallLogin, "icon" + std::to_string(i), lg, kHallImage, kHallNoText, true});
    // Differs from the recharge page's button of the same name in three ways: it starts hidden,
    // has no text rather than an empty one, and its user data has no outline part.
    t.push_back(N{kHallLogin, "btnLing", lg, kHallButton, kHallNoText, false, "zoomscale(-0.12)"});
    t.push_back(N{kHallLogin, "imgYLQ", lg, kHallImage, kHallNoText, false});

    const std::string de = "PanelCelebrationAct_doubleexp";
    t.push_back(N{kHallDouble, "tabBg", de, kHallImage, kHallNoText, true});
    // The caption's row carries no user data here, so its outline is not covered by this table;
    // the test on directions and outlines looks at the built label instead.
    t.push_back(N{kHallDouble, "Text_18", de, kHallText, kHallLeft, true});
    t.push_back(N{kHallDouble, "labCount", de, kHallText, kHallTime, true});

    const std::string lt = "PanelCelebrationAct_lottery";
    t.push_back(N{kHallLottery, "tabBg", lt, kHallImage, kHallNoText, true});
    t.push_back(N{kHallLottery, "Image_6", lt, kHallImage, kHallNoText, false});
    // The caption before the countdown is called labCount_0 on this page and Text_18_0 on the
    // discount page, where the other pages say Text_18. A lookup of Text_18 must not be assumed to
    // work on every page.
    t.push_back(N{kHallLottery, "labCount_0", lt, kHallText, kHallLeft, true});
    t.push_back(N{kHallLottery, "labCount", lt, kHallText, kHallTime, true});
    t.push_back(N{kHallLottery, "labDesp", lt, kHallText, "活动说明：", true});
    t.push_back(N{kHallLottery, "labDesp2", lt, kHallText, "活动期间内，开启宝藏有几率获得超稀有神级副装部件", true});
    t.push_back(N{kHallLottery, "Image_1", lt, kHallImage, kHallNoText, true});
    for (int i = 1; i <= 4; ++i)
        t.push_back(N{kHallLottery, "icon" + std::to_string(i), lt, kHallImage, kHallNoText, true});
    t.push_back(N{kHallLottery, "btnLottery", lt, kHallButton, "", true, kHallZoomBrown});

    const std::string zk = "PanelCelebrationAct_zhekou";
    t.push_back(N{kHallZheKou, "Image_1", zk, kHallImage, kHallNoText, true});
    t.push_back(N{kHallZheKou, "tabBg", zk, kHallImage, kHallNoText, true});
    t.push_back(N{kHallZheKou, "labDesp", zk, kHallText,
                  "温馨提示：限时特价商品，活动期间每种道具每人每天限购3次，千万不要错过哦！", true});
    t.push_back(N{kHallZheKou, "zkList", zk, kHallList, kHallNoText, true, "5|1|20|0"});
    // The rows down to imgYSQ describe the list's cell template, so their parent is render and not
    // the page. Their texts, such as the price 666, are the template's own fixed texts.
    t.push_back(N{kHallZheKou, "render", "zkList", kHallPanel, kHallNoText, true});
    t.push_back(N{kHallZheKou, "renderBg", "render", kHallImage, kHallNoText, true});
    t.push_back(N{kHallZheKou, "itemName", "render", kHallText, "道具名称", true});
    t.push_back(N{kHallZheKou, "icon", "render", kHallImage, kHallNoText, true});
    t.push_back(N{kHallZheKou, "labYuan", "render", kHallText, "原价：888", true});
    t.push_back(N{kHallZheKou, "labPrice_0", "render", kHallText, "折扣价：", true});
    t.push_back(N{kHallZheKou, "labPrice", "render", kHallText, "666", true});
    t.push_back(N{kHallZheKou, "btnBuy", "render", kHallButton, "立即抢购", true, kHallZoomDark});
    t.push_back(N{kHallZheKou, "Image_14_1_0", "render", kHallImage, kHallNoText, true});
    t.push_back(N{kHallZheKou, "imgYSQ", "render", kHallImage, kHallNoText, false});
    t.push_back(N{kHallZheKou, "Text_18_0", zk, kHallText, kHallLeft, true});
    t.push_back(N{kHallZheKou, "labCount", zk, kHallText, kHallTime, true});

    const std::string xf = "PanelCelebrationAct_xiaofei";
    t.push_back(N{kHallXiaoFei, "tabBg", xf, kHallImage, kHallNoText, true});
    t.push_back(N{kHallXiaoFei, "Text_18", xf, kHallText, kHallLeft, true});
    t.push_back(N{kHallXiaoFei, "Image_6", xf, kHallImage, kHallNoText, false});
    t.push_back(N{kHallXiaoFei, "labCount", xf, kHallText, kHallTime, true});
    // Three groups of five rows: for n = 2 these are icon2_1, icon2_2, icon2_3, labName2 and img2.
    // The img pictures start hidden, the icons and names visible.
    for (int n = 1; n <= 3; ++n) {
        for (int m = 1; m <= 3; ++m)
            t.push_back(N{kHallXiaoFei, "icon" + std::to_string(n) + "_" + std::to_string(m), xf, kHallImage,
                          kHallNoText, true});
        t.push_back(N{kHallXiaoFei, "labName" + std::to_string(n), xf, kHallText, "", true});
        t.push_back(N{kHallXiaoFei, "img" + std::to_string(n), xf, kHallImage, kHallNoText, false});
    }
    t.push_back(N{kHallXiaoFei, "labMyXiaoFei", xf, kHallText, "已消费金币：0", true});
    // The long names below begin like the loop's labName1 but are separate nodes with fixed texts.
    // They must be matched in full, as a prefix match would mix them up.
    t.push_back(N{kHallXiaoFei, "labName1_0_0_0", xf, kHallText, "我的排行：", true});
    t.push_back(N{kHallXiaoFei, "labMyRank", xf, kHallText, "未上榜", true});
    t.push_back(N{kHallXiaoFei, "labName1_0_0_0_0", xf, kHallText, "温馨提示：", true});
    t.push_back(N{kHallXiaoFei, "labName1_0_0_1", xf, kHallText, "消费满30万金币", true});
    t.push_back(N{kHallXiaoFei, "labName1_0_0_0_0_0", xf, kHallText, "即可参与排名", true});

    const std::string hk = "PanelCelebrationAct_huikui";
    t.push_back(N{kHallHuiKui, "imgTitleBg", hk, kHallImage, kHallNoText, true});
    // The first of two nodes called labDesp in this file: this one sits on the page root, the
    // other inside the list's cell template with an empty text. Only the parent separates the two
    // rows.
    t.push_back(
        N{kHallHuiKui, "labDesp", hk, kHallText, "温馨提示：活动期间内使用相应战鼓碎片后，可领取战鼓碎片", true});
    t.push_back(N{kHallHuiKui, "awardsList", hk, kHallList, kHallNoText, true, "1|1|0|0"});
    t.push_back(N{kHallHuiKui, "render", "awardsList", kHallPanel, kHallNoText, true});
    t.push_back(N{kHallHuiKui, "rendBg", "render", kHallImage, kHallNoText, true});
    t.push_back(N{kHallHuiKui, "labDesp", "render", kHallText, "", true});
    t.push_back(N{kHallHuiKui, "icon1", "render", kHallImage, kHallNoText, true});
    t.push_back(
        N{kHallHuiKui, "btnLing", "render", kHallButton, "领取奖励", true, "outline(076900,1);zoomscale(-0.12)"});
    // Visible in this cell template, unlike the imgYLQ of the recharge and login pages, which
    // starts hidden.
    t.push_back(N{kHallHuiKui, "imgYLQ", "render", kHallImage, kHallNoText, true});
    t.push_back(N{kHallHuiKui, "Text_18", hk, kHallText, kHallLeft, true});
    t.push_back(N{kHallHuiKui, "labCount", hk, kHallText, kHallTime, true});

    const std::string cy = "PanelCelebrationAct_cyzb";
    t.push_back(N{kHallCyzb, "tabBg", cy, kHallImage, kHallNoText, true});
    t.push_back(
        N{kHallCyzb, "labDesp", cy, kHallText,
          "温馨提示：合区第二天、第四天攻赤，获胜方会长将获得以上表述奖励，奖励会在攻城结束后自动发放到玩家邮箱里面！",
          true});
    // Both boxes hold children with identical names and texts, so the box as parent is all that
    // distinguishes the ten rows. Their btnLing buttons are not listed here; the test for missing
    // names checks those by parent.
    for (const char* box : {"reward2", "reward4"}) {
        t.push_back(N{kHallCyzb, box, cy, kHallPanel, kHallNoText, true});
        t.push_back(N{kHallCyzb, "renderBg", box, kHallImage, kHallNoText, true});
        t.push_back(N{kHallCyzb, "itemName", box, kHallText, "合服第三天", true});
        t.push_back(N{kHallCyzb, "icon1", box, kHallImage, kHallNoText, true});
        t.push_back(N{kHallCyzb, "icon2", box, kHallImage, kHallNoText, true});
    }
    t.push_back(N{kHallCyzb, "Text_18", cy, kHallText, kHallLeft, true});
    t.push_back(N{kHallCyzb, "labCount", cy, kHallText, kHallTime, true});

    const std::string sm = "PanelCelebrationAct_smsd";
    t.push_back(N{kHallSmsd, "tabBg", sm, kHallImage, kHallNoText, true});
    t.push_back(N{kHallSmsd, "labDesp", sm, kHallText, "每次刷新后，每个物品限购一次", true});
    // The refresh countdown is split over two labels, a time here and the words after it in
    // labDesp3. It is separate from labCount, which starts with the same 00:00:00.
    t.push_back(N{kHallSmsd, "labDesp2", sm, kHallText, kHallTime, true});
    t.push_back(N{kHallSmsd, "labDesp3", sm, kHallText, "后刷新", true});
    t.push_back(N{kHallSmsd, "Button_3", sm, kHallButton, "立即刷新", true, "outline(7c2b03,1);zoomscale(-0.12)"});
    t.push_back(N{kHallSmsd, "txt_usevcion", sm, kHallText, "消耗10000金币", true});
    t.push_back(N{kHallSmsd, "cityList", sm, kHallList, kHallNoText, true, "2|2|15|10"});
    t.push_back(N{kHallSmsd, "render", "cityList", kHallPanel, kHallNoText, true});
    t.push_back(N{kHallSmsd, "renderBg", "render", kHallImage, kHallNoText, true});
    t.push_back(N{kHallSmsd, "itemName", "render", kHallText, "合服第三天", true});
    t.push_back(N{kHallSmsd, "icon1", "render", kHallImage, kHallNoText, true});
    t.push_back(N{kHallSmsd, "imgMoney", "render", kHallImage, kHallNoText, true});
    t.push_back(N{kHallSmsd, "txt_moneynum", "render", kHallText, "1000", true});
    t.push_back(N{kHallSmsd, "btnLing", "render", kHallButton, "购买", true, kHallZoomDark});
    t.push_back(N{kHallSmsd, "Text_18", sm, kHallText, kHallLeft, true});
    t.push_back(N{kHallSmsd, "labCount", sm, kHallText, kHallTime, true});
    return t;
}

// Checks the files in three passes: the named nodes against the table, then the size of the built
// root, then the raw row of the page box. The last pass reads rows because it asks what the file
// says, not what gets built.
TEST_F(EventHallLayouts, EveryFileHoldsItsNamedNodes) {
    const std::vector<std::pair<const char*, std::string>> roots{
        {kHallFrame, "PanelCelebrationAct"},           {kHallEventFrame, "PanelJingCaiAct"},
        {kHallRuiShou, "PanelCelebrationAct_ruishou"}, {kHallChongZhi, "PanelCelebrationAct_chongzhi"},
        {kHallLogin, "PanelCelebrationAct_login"},     {kHallDouble, "PanelCelebrationAct_doubleexp"},
        {kHallLottery, "PanelCelebrationAct_lottery"}, {kHallZheKou, "PanelCelebrationAct_zhekou"},
        {kHallXiaoFei, "PanelCelebrationAct_xiaofei"}, {kHallHuiKui, "PanelCelebrationAct_huikui"},
        {kHallCyzb, "PanelCelebrationAct_cyzb"},       {kHallSmsd, "PanelCelebrationAct_smsd"},
    };
    // Built once and passed whole for every file; the path given with it says which file is being
    // checked.
    const auto want = eventHallLayoutTable();
    for (const auto& [path, rootName] : roots) {
        screentest::expectLayoutRows(path, rootName, want);
        // An expectation rather than an assertion, so one file that fails to load does not stop
        // the rest from being checked. The path is printed since no trace is set in this loop.
        EXPECT_TRUE(UILayoutLoader::load(path)) << path;
    }

    struct Size {
        const char* path;
        float w, h;
    };
    // The login and consumption pages are 684 by 548, unlike the others, which are 835 wide and
    // 507 or 510 high. The frame is larger than any page at 997 by 576.
    for (const Size& s : {Size{kHallFrame, 997, 576}, Size{kHallRuiShou, 835, 507}, Size{kHallChongZhi, 835, 507},
                          Size{kHallLogin, 684, 548}, Size{kHallDouble, 835, 510}, Size{kHallLottery, 835, 507},
                          Size{kHallZheKou, 835, 510}, Size{kHallXiaoFei, 684, 548}, Size{kHallHuiKui, 835, 507},
                          Size{kHallCyzb, 835, 507}, Size{kHallSmsd, 835, 507}}) {
        SCOPED_TRACE(s.path);
        auto root = UILayoutLoader::load(s.path);
        // An assertion is needed here because the next lines dereference the root. It leaves the
        // whole test, so later sizes are not checked after a failure.
        ASSERT_TRUE(root);
        EXPECT_FLOAT_EQ(root->getContentSize().width, s.w);
        EXPECT_FLOAT_EQ(root->getContentSize().height, s.h);
    }
    // The page box is a picture node without a picture: its size stands in its row.
    for (const char* path : {kHallFrame, kHallEventFrame}) {
        SCOPED_TRACE(path);
        auto rows = UILayoutLoader::readRows(path);
        ASSERT_TRUE(rows);
        // Points into rows, so it is valid only while rows lives and is not changed. The search
        // has no early exit: with several rows of that name the last would be taken.
        const UILayoutNode* box = nullptr;
        for (const auto& r : *rows)
            if (r.n == "tabBox")
                box = &r;
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->res);
        // A missing width or height reads as 0 and so fails as a plain mismatch, instead of
        // reading an empty value.
        EXPECT_EQ(box->w.value_or(0), 835);
        EXPECT_EQ(box->h.value_or(0), 507);
    }
}

// Reads directions from the raw rows, then checks the caption's outline on the placed page, where
// it is a property of the built label.
TEST_F(EventHallLayouts, ListsRunTheirWayAndTheDoubleCaptionHasABlackOutline) {
    // The table-view numbers of a list mean different things by its direction (2: horizontal).
    struct Case {
        const char* path;
        const char* root;
        const char* list;
        int64_t d;
    };
    for (const Case& c :
         {Case{kHallFrame, "PanelCelebrationAct", "tabList", 1}, Case{kHallEventFrame, "PanelJingCaiAct", "tabList", 1},
          Case{kHallZheKou, "PanelCelebrationAct_zhekou", "zkList", 2},
          Case{kHallHuiKui, "PanelCelebrationAct_huikui", "awardsList", 1},
          Case{kHallSmsd, "PanelCelebrationAct_smsd", "cityList", 1}}) {
        SCOPED_TRACE(std::string(c.path) + " " + c.list);
        auto rows = UILayoutLoader::readRows(c.path);
        ASSERT_TRUE(rows);
        // Looked up by list name and root together. Exactly one match is asserted first, since the
        // direction check reads element 0.
        const auto found = screentest::layoutRowsUnder(*rows, c.list, c.root);
        ASSERT_EQ(found.size(), 1u);
        // A row without a direction counts as 1. So a vertical list may leave it out, but if
        // zkList lost its value it would read 1 against the wanted 2 and fail.
        EXPECT_EQ(found[0]->d.value_or(1), c.d);
    }

    auto page = place(kHallDouble);
    ASSERT_TRUE(page);
    // The cast yields null both when the name is not found and when the node is of another type,
    // so the single assertion after it covers both.
    auto caption = std::dynamic_pointer_cast<host::Text>(page->findByName("Text_18"));
    ASSERT_TRUE(caption);
    const auto& outline = caption->getOutline();
    EXPECT_TRUE(outline.enabled);
    EXPECT_EQ(outline.size, 1);
    // The channels go into int vectors so that one comparison covers all three and a failure
    // prints them as numbers.
    EXPECT_EQ((std::vector<int>{outline.color.r, outline.color.g, outline.color.b}), (std::vector<int>{0, 0, 0}));
}

// Three checks: names that must not be found on a placed page, where the castle-war buttons hang,
// and what a freshly placed frame does and does not hold.
TEST_F(EventHallLayouts, NamesAPageLacksFindNothingAndTheNoCacheBackgroundIsBuilt) {
    struct Case {
        const char* path;
        const char* name;
    };
    // These names do exist on other pages: Image_6 on the login page, cityList on the refresh
    // shop, icon2 in the castle-war boxes. The rebate page has icon1 in its cell template, so
    // asking it for "icon" also shows that part of a name is no match.
    for (const Case& c : {Case{kHallRuiShou, "Image_6"}, Case{kHallChongZhi, "Image_1"}, Case{kHallCyzb, "cityList"},
                          Case{kHallHuiKui, "tabBg"}, Case{kHallHuiKui, "icon"}, Case{kHallHuiKui, "icon2"}}) {
        SCOPED_TRACE(std::string(c.path) + " " + c.name);
        auto root = place(c.path);
        ASSERT_TRUE(root);
        EXPECT_FALSE(root->findByName(c.name));
    }
    // The castle-war page's claim buttons sit in its two day boxes, nowhere else.
    {
        auto rows = UILayoutLoader::readRows(kHallCyzb);
        ASSERT_TRUE(rows);
        // Collects the parent's name for each button, in file order. Comparing whole lists checks
        // the order and the count too: a second button in reward2 would give three entries and
        // fail.
        std::vector<std::string> parents;
        for (const auto& r : *rows)
            if (r.n == "btnLing")
                if (const auto* up = screentest::layoutRowById(*rows, r.parent))
                    parents.push_back(up->n.value_or(""));
        EXPECT_EQ(parents, (std::vector<std::string>{"reward2", "reward4"}));
    }
    auto frame = place(kHallFrame);
    ASSERT_TRUE(frame);
    auto bg = frame->findByName("bg");
    ASSERT_TRUE(bg) << "\"nocache\" drops only a button with a picture";
    EXPECT_TRUE(bg->isVisible());
    for (const char* path : {kHallFrame, kHallEventFrame}) {
        SCOPED_TRACE(path);
        auto root = place(path);
        ASSERT_TRUE(root);
        // The cast shows that the list node was built as a table view, not merely that some node
        // has the name.
        EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(root->findByName("tabList")));
        EXPECT_FALSE(root->findByName("btnMode")) << "the tab button lives in the cell template only";
    }
}

// The page and the cells both have a labDesp. Looking the name up from the page must give the
// page's own tip even once cells exist, or code that sets the tip would write into a cell.
TEST_F(EventHallLayouts, TheRebateTipIsFoundBeforeAnyCellsTextOfItsName) {
    auto page = place(kHallHuiKui);
    ASSERT_TRUE(page);
    auto list = std::dynamic_pointer_cast<UITableView>(page->findByName("awardsList"));
    ASSERT_TRUE(list);
    // Gives every cell a text of its own with its index in it, so a cell's label returned by
    // mistake could not pass for the tip.
    list->reloadData(3, [](host::Widget& cell) {
        if (auto text = std::dynamic_pointer_cast<host::Text>(cell.findByName("labDesp")))
            text->setString("消耗战鼓碎片" + std::to_string(UITableView::entryIndexOf(cell)));
    });
    // Cells are not there straight after the reload; the frames must run before they can be looked
    // up.
    frames(2);
    // Without this the test could pass for the wrong reason: with no cell drawn, the tip would be
    // the only labDesp to find.
    ASSERT_TRUE(list->getModelByIndex(1)) << "the cells are drawn";
    auto tip = std::dynamic_pointer_cast<host::Text>(page->findByName("labDesp"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->getString(), "温馨提示：活动期间内使用相应战鼓碎片后，可领取战鼓碎片");
    // The text alone would not show where the label sits; a cell's label has the cell's render as
    // parent, the tip has the page itself.
    EXPECT_EQ(tip->getParent(), page.get());
}

// Searching from a box keeps the lookup inside it. From the page, a shared name such as icon1
// could give one node only, leaving the other box out of reach.
TEST_F(EventHallLayouts, TheCastleWarBoxesAreReachedThroughTheirBox) {
    auto page = place(kHallCyzb);
    ASSERT_TRUE(page);
    auto second = page->findByName("reward2");
    auto fourth = page->findByName("reward4");
    ASSERT_TRUE(second && fourth);
    for (const char* name : {"renderBg", "itemName", "icon1", "icon2"}) {
        SCOPED_TRACE(name);
        auto a = second->findByName(name);
        auto b = fourth->findByName(name);
        ASSERT_TRUE(a && b);
        // Compares the pointers, so two equal-looking nodes still count as different; the parent
        // checks then prove that each belongs to its own box and not just to another node.
        EXPECT_NE(a, b);
        EXPECT_EQ(a->getParent(), second.get());
        EXPECT_EQ(b->getParent(), fourth.get());
    }
}

} // namespace event_hall_layout_test
