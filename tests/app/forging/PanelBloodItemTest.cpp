// The special equipment stage screen through the real panel manager: the first piece asked for at
// opening, the six tabs and the upgrade request, the three answer states of every piece with their
// bonus texts, answers for a piece other than the current tab, the "showItem" push while open, and
// the layout's named widgets.
#include "app/panels/forging/PanelBloodItem.h"

#include "app/init.h"
#include "app/panels/world/MapEntryScreen.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchGroup.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace panel_blood_item_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key names the screen for opening, closing and widget lookup; server pushes are addressed to
// "PanelBloodItem" instead, so the two strings must not be swapped.
constexpr const char* kBloodKey = "Panel_Blood_Item";
// Requests of the screen are picked out by this script path, so a request sent to another path
// would look like no request in sent().
constexpr const char* kBloodPath = "npc.BloodItem.onPanelData";
// The worn piece and its next stage need different ids: the tests tell by them whether the second
// frame shows the next stage or repeats the worn piece.
constexpr int32_t kBloodWorn = 50001, kBloodNext = 50002;

// One run of text in a rich label with its colour. Font and size are not kept, so two labels that
// differ just in those compare as equal.
struct BloodPiece {
    std::string text;
    host::Color3B colour;
    bool operator==(const BloodPiece& o) const {
        return text == o.text && colour.r == o.colour.r && colour.g == o.colour.g && colour.b == o.colour.b;
    }
};
// gtest finds this by argument-dependent lookup when a comparison fails. The channels are cast to
// int so that they print as numbers and not as characters.
std::ostream& operator<<(std::ostream& os, const BloodPiece& p) {
    return os << "{" << p.text << " #" << int(p.colour.r) << "," << int(p.colour.g) << "," << int(p.colour.b) << "}";
}
// Flattens a label into its text runs in drawing order. Elements of other types are skipped, so an
// image or a line break between two runs goes unnoticed by the comparisons.
std::vector<BloodPiece> bloodPieces(const UIRichLabel& label) {
    std::vector<BloodPiece> out;
    for (const auto& e : label.getRichText()->getElements())
        if (e.type == host::RichElement::Type::Text)
            out.push_back({e.text, e.color});
    return out;
}

// The six pieces as the table gives them: tab button, request, answer cmd, field prefix and the
// bonus text below and at the highest stage.
struct BloodCase {
    // The number serves twice: as the value of currentTab() after the button is tapped and as
    // "xuhao" in the upgrade request.
    int tab;
    // The prefix builds the field names of the answer: "blast" gives "blastID", "blastIDNewID",
    // "blastData", "blastLevel", and "blast" itself for the bonus.
    std::string button, request, cmd, prefix, bonus, bonusTop;
};
const std::vector<BloodCase>& bloodCases() {
    // Rows stand in tab order, so index n is tab n + 1; the tests rely on this when they take [2]
    // for tab 3 or [4] for tab 5. The button numbers follow no such order.
    static const std::vector<BloodCase> cases{
        {1, "Button_100", "GetItemData", "showItemData", "Blood", "% 嗜血加成", "%嗜血加成"},
        {2, "Button_109", "GetItem_blast_Data", "show_blast_Data", "blast", "%暴击加成", "%暴击加成"},
        {3, "Button_111", "GetItem_Fracture_Data", "show_Fracture_Data", "Fracture", "破碎加成", "破碎加成"},
        {4, "Button_104", "GetItem_cutting_Data", "show_cutting_Data", "cutting", "切割加成", "切割加成"},
        {5, "Button_103", "GetItem_attack_Data", "show_attack_Data", "attack", "%攻击伤害提升", "%攻击伤害提升"},
        {6, "Button_102", "GetItem_rebound_Data", "show_rebound_Data", "rebound", "%反弹加成", "%反弹加成"},
    };
    return cases;
}

class BloodItemScreen : public screentest::ScreenFixture {
protected:
    // Names and pictures are registered before a test opens the screen, because the material rows
    // read the item names and the loaders look for the files.
    BloodItemScreen() {
        addItem(kBloodWorn, "嗜血神器");
        addItem(kBloodNext, "嗜血神器二阶");
        addItem(10001, "神器精华");
        addItem(10002, "神器碎片");
        addItem(10003, "神器之魂");
        // The prefix becomes the start of the picture names, which is why the opening test expects
        // "glow_00" on the sprite.
        device.atlas(AVATAR_RES::EFFECT, 65078, "glow_");
        for (const char* picture : {"needload/bg_role_small.png", "needload/img_check_equip.jpg", "needload/a12.png"})
            device.file(picture);
        // The frame runs before the two clears, so that whatever the start of the fixture sends or
        // raises in it is dropped and a test sees just its own traffic.
        frames(1);
        forgetRequests();
        events.clear();
    }

    // A failed ASSERT leaves this helper and not the calling test, which then runs on with the
    // failure recorded.
    void openScreen() {
        open(kBloodKey);
        frames(1);
        ASSERT_TRUE(isOpen(kBloodKey));
    }
    PanelBloodItem* screen() { return module<PanelBloodItem>(kBloodKey); }
    // Delivers an answer and runs one frame, so that the labels and frames can be read right after
    // the call.
    void answer(const json& body) {
        push("PanelBloodItem", body);
        frames(1);
    }
    // Builds a complete answer for a piece below the highest stage. Level and bonus are taken as
    // json, so they enter the answer with the kind the caller gives them; the defaults are stage 4
    // and bonus 12.
    static json below(const BloodCase& c, json level = 4, json bonus = 12) {
        return {{"cmd", c.cmd},
                {c.prefix + "ID", kBloodWorn},
                {c.prefix + "IDNewID", kBloodNext},
                {c.prefix + "Data",
                 {{"ItemID1", 10001},
                  {"ItemID2", 10002},
                  {"ItemID3", 10003},
                  {"sum1", 2},
                  {"sum2", 3},
                  {"sum3", 1},
                  {"money", 150000}}},
                {c.prefix + "Level", level},
                {c.prefix, bonus}};
    }
    // Differs from below() in two points: stage 9 and no id of a next piece. The material data
    // stay in the answer, so the MAX rows expected for this state also show that those data are
    // not drawn.
    static json top(const BloodCase& c) {
        json j = below(c, 9, 12);
        j.erase(c.prefix + "IDNewID");
        return j;
    }
    // A missing label, or a widget of another kind, yields an empty list; a comparison with real
    // text then fails instead of dereferencing null.
    std::vector<BloodPiece> pieces(const std::string& name) {
        auto l = widget<UIRichLabel>(kBloodKey, name);
        return l ? bloodPieces(*l) : std::vector<BloodPiece>{};
    }
    // Passes the markup through a real label, so both sides of a comparison are parsed in the same
    // way and default colours match. A parsing error would affect both sides alike; the
    // comparisons with literal colours in the tests do not depend on this. The size of 20 has no
    // effect, as pieces hold no size.
    static std::vector<BloodPiece> expected(const std::string& markup) {
        auto l = UIRichLabel::create();
        l->setRichLabel(markup, std::string("test"), 20.0f);
        return bloodPieces(*l);
    }
    void expectRich(const std::string& name, const std::string& markup) {
        EXPECT_EQ(pieces(name), expected(markup)) << name << ": " << markup;
    }
    // Gives the item type shown in a frame. A missing frame, a frame without a slot, and a type id
    // of zero or less all come back as nullopt, so nullopt alone does not prove that the frame
    // exists.
    std::optional<int32_t> frameType(const std::string& name) {
        auto f = widget(kBloodKey, name);
        auto st = f ? UIItem::slotState(f->getChildByName(UIItem::kSlotName)) : nullptr;
        return st && st->typeId && *st->typeId > 0 ? st->typeId : std::nullopt;
    }
    void tapTab(const std::string& button) {
        tapThrough(widget(kBloodKey, button));
        frames(1);
    }
    // Holds what was sent since the last forgetRequests(), in order. Comparing the whole list
    // therefore also catches a request sent twice.
    std::vector<json> sent() { return scriptsTo(kBloodPath); }

    screentest::DeviceFiles device;
};

TEST_F(BloodItemScreen, OpeningAsksForTheFirstPieceWithItsButtonHighlighted) {
    openScreen();
    // The request goes out without any tap, and just once.
    EXPECT_EQ(sent(), (std::vector<json>{{{"type", "GetItemData"}}}));
    EXPECT_EQ(screen()->currentTab(), 1);
    auto first = widget<host::Button>(kBloodKey, "Button_100");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isHighlighted());
    auto tabs = widget<host::TouchGroup>(kBloodKey, "tab_button");
    ASSERT_TRUE(tabs);
    // Normal and selected captions share one colour, so the selection shows in the button picture
    // and not in its text.
    EXPECT_EQ(tabs->getNormalTextColor(), (host::Color3B{0xEA, 0xDD, 0xBF}));
    EXPECT_EQ(tabs->getSelectedTextColor(), (host::Color3B{0xEA, 0xDD, 0xBF}));
    // The pictures and the effect come from the asynchronous loaders.
    settle();
    // Each frame carries the showcase effect above the piece's icon.
    for (const char* f : {"iconItem1", "iconItem2"}) {
        // The cast gives null both when the child is absent and when it is not a sprite, and the
        // ASSERT below stops before the first use.
        auto glow =
            std::dynamic_pointer_cast<host::Sprite>(widget(kBloodKey, f)->getChildByName(MapEntryScreen::kGlowName));
        ASSERT_TRUE(glow) << f;
        // Half of the 64 x 64 frame that the layout test checks, so the effect sits in the middle
        // of the icon.
        EXPECT_FLOAT_EQ(glow->getPositionX(), 32);
        EXPECT_FLOAT_EQ(glow->getPositionY(), 32);
        EXPECT_TRUE(glow->isBlendAdditive());
        EXPECT_EQ(glow->getPictureName(), "glow_00") << f << ": the animation of effect 65078";
    }
    // The frame, the picture behind the item frames and the tab strip's background.
    const struct {
        const char* name;
        const char* picture;
    } backgrounds[] = {{"panel_bgkuang", "needload/bg_role_small.png"},
                       {"panel_dt", "needload/img_check_equip.jpg"},
                       {"tab_dikuang", "needload/a12.png"}};
    for (const auto& b : backgrounds) {
        auto image = widget<host::ImageView>(kBloodKey, b.name);
        ASSERT_TRUE(image) << b.name;
        EXPECT_EQ(image->getTextureName(), b.picture);
    }
}

TEST_F(BloodItemScreen, EachTabAsksForItsPieceAndUpgradeSendsTheCurrentTab) {
    openScreen();
    forgetRequests();
    // Upgrading comes before any tab is tapped, so the 1 in the request can come just from the
    // opening state.
    tapThrough(widget(kBloodKey, "upgrade"));
    frames(1);
    EXPECT_EQ(sent(), (std::vector<json>{{{"type", "upgrade_Item"}, {"xuhao", 1}}}));
    // The first case taps the tab that is already current and still expects its request: a tap on
    // the current tab is not swallowed.
    for (const auto& c : bloodCases()) {
        SCOPED_TRACE(c.button);
        forgetRequests();
        tapTab(c.button);
        EXPECT_EQ(sent(), (std::vector<json>{{{"type", c.request}}}));
        EXPECT_EQ(screen()->currentTab(), c.tab);
        // Without this the request of the tab tap would still be in the list and the comparison
        // for the upgrade would see two entries.
        forgetRequests();
        tapThrough(widget(kBloodKey, "upgrade"));
        frames(1);
        EXPECT_EQ(sent(), (std::vector<json>{{{"type", "upgrade_Item"}, {"xuhao", c.tab}}}));
    }
    // A new opening starts on the first tab again.
    close(kBloodKey);
    frames(1);
    openScreen();
    // The loop ended on tab 6, so a 1 here cannot be left over from the screen before.
    EXPECT_EQ(screen()->currentTab(), 1);
    EXPECT_TRUE(widget<host::Button>(kBloodKey, "Button_100")->isHighlighted());
}

// No tab is tapped here: the answer's cmd alone decides whose bonus text is drawn, while tab 1
// stays current.
TEST_F(BloodItemScreen, BonusTextsInBothStatesOfEveryPiece) {
    openScreen();
    for (const auto& c : bloodCases()) {
        SCOPED_TRACE(c.cmd);
        answer(below(c));
        // Below the highest stage the number is a red run of its own, followed by the caption in
        // the default colour.
        expectRich("Blood_promote", "<font color='#FF0000'>12</font>" + c.bonus);
        answer(top(c));
        // At the highest stage number and caption form one run without markup: for the first piece
        // "12" and "%嗜血加成" give "12%嗜血加成".
        expectRich("Blood_promote", "12" + c.bonusTop);
    }
    // Spelled out: the first piece's space, the percent signs of tabs 3 and 4 absent.
    answer(top(bloodCases()[0]));
    EXPECT_EQ(pieces("Blood_promote"), (std::vector<BloodPiece>{{"12%嗜血加成", {255, 255, 255}}}));
    answer(below(bloodCases()[2]));
    const auto fracture = pieces("Blood_promote");
    // The size is asserted first because the next lines index both elements.
    ASSERT_EQ(fracture.size(), 2u);
    EXPECT_EQ(fracture[0], (BloodPiece{"12", {255, 0, 0}}));
    EXPECT_EQ(fracture[1].text, "破碎加成");
}

// The states follow one another on a single open screen, so each answer also has to overwrite what
// the previous one left in the frames and labels.
TEST_F(BloodItemScreen, TheThreeAnswerStates) {
    openScreen();
    const BloodCase& blood = bloodCases()[0];

    // Below the highest stage: both pieces, the coloured materials, the stage, the gold.
    answer(below(blood, 4, 12));
    EXPECT_EQ(frameType("iconItem1"), kBloodWorn);
    EXPECT_EQ(frameType("iconItem2"), kBloodNext);
    // The name is looked up by id and the amount is taken from the answer: ItemID1 10001 with sum1
    // 2 becomes "神器精华" and "*2". Each of the three rows has a name colour of its own.
    expectRich("NeedItemshow1", "<font color='#FFFF00'>神器精华</font>*2");
    expectRich("NeedItemshow2", "<font color='#FFD700'>神器碎片</font>*3");
    expectRich("NeedItemshow3", "<font color='#F4A460'>神器之魂</font>*1");
    expectRich("nowLevel", "<font color='#FF0000'>4</font> 阶段");
    expectRich("Needmoneyshow", "<font color='#00CED1'>150000</font> 金币");
    EXPECT_EQ(pieces("NeedItemshow1"), (std::vector<BloodPiece>{{"神器精华", {255, 255, 0}}, {"*2", {255, 255, 255}}}));

    // A material without a configuration shows an empty name.
    json unknown = below(blood);
    // The fixture adds no item 99999. The row keeps its amount, so it reads "*3" after an empty
    // name.
    unknown["BloodData"]["ItemID2"] = 99999;
    answer(unknown);
    expectRich("NeedItemshow2", "<font color='#FFD700'></font>*3");

    // The highest stage: the worn piece twice and the MAX rows.
    answer(top(blood));
    EXPECT_EQ(frameType("iconItem1"), kBloodWorn);
    // With no next id in the answer the second frame repeats the worn piece; it must not keep
    // 50002 from the answer before.
    EXPECT_EQ(frameType("iconItem2"), kBloodWorn);
    for (const char* n : {"NeedItemshow1", "NeedItemshow2", "NeedItemshow3", "Needmoneyshow"})
        expectRich(n, "-------MAX-------");
    expectRich("nowLevel", "9 阶段");

    // Not worn: empty frames and the not-worn text everywhere.
    answer({{"cmd", "showItemData"}, {"BloodLevel", 0}, {"Blood", 0}});
    // The answer carries no "BloodID". Its level and bonus of 0 are present but not shown, since
    // the not-worn text takes the place of every value.
    EXPECT_EQ(frameType("iconItem1"), std::nullopt);
    EXPECT_EQ(frameType("iconItem2"), std::nullopt);
    for (const char* n :
         {"nowLevel", "NeedItemshow1", "NeedItemshow2", "NeedItemshow3", "Needmoneyshow", "Blood_promote"})
        expectRich(n, "<font color='#00FF7F'>未佩戴</font>");

    // The sixth piece says 未装备 on its first two material rows.
    answer({{"cmd", "show_rebound_Data"}});
    // Even a bare cmd counts as not worn. The wording differs on these two rows alone; the third
    // material row has the common text again.
    expectRich("NeedItemshow1", "<font color='#00FF7F'>未装备</font>");
    expectRich("NeedItemshow2", "<font color='#00FF7F'>未装备</font>");
    for (const char* n : {"nowLevel", "NeedItemshow3", "Needmoneyshow", "Blood_promote"})
        expectRich(n, "<font color='#00FF7F'>未佩戴</font>");

    // A worn id of another kind counts as not worn.
    answer(below(blood));
    // A valid answer fills the frames first, so the empty frame expected below is a real change
    // and not the state left by the sixth piece.
    json odd = below(blood);
    // A text in place of the number makes the whole piece count as not worn, although next id,
    // materials and level are still valid.
    odd["BloodID"] = "嗜血";
    answer(odd);
    EXPECT_EQ(frameType("iconItem1"), std::nullopt);
    expectRich("Blood_promote", "<font color='#00FF7F'>未佩戴</font>");
}

TEST_F(BloodItemScreen, AnswersAreDrawnWhateverTabIsCurrentAndOthersIgnored) {
    openScreen();
    ASSERT_EQ(screen()->currentTab(), 1);
    // Index 4 is tab 5 while tab 1 is current. The bonus of 30 differs from the usual 12, which
    // matters for the ignored pushes further down.
    answer(below(bloodCases()[4], 2, 30));
    expectRich("Blood_promote", "<font color='#FF0000'>30</font>%攻击伤害提升");
    EXPECT_EQ(screen()->currentTab(), 1);

    const auto before = pieces("Blood_promote");
    // Four pushes that must leave the screen alone: a request name used as cmd, broken text, an
    // array, and a valid answer addressed to another panel. If the last were taken, the bonus
    // would change from 30 to 12.
    push("PanelBloodItem", json{{"cmd", "upgrade_Item"}}.dump());
    push("PanelBloodItem", std::string("{not json"));
    push("PanelBloodItem", json::array({1, 2}).dump());
    push("PanelOther", below(bloodCases()[0]).dump());
    frames(1);
    EXPECT_EQ(pieces("Blood_promote"), before);
    EXPECT_TRUE(isOpen(kBloodKey));
}

TEST_F(BloodItemScreen, ShowItemWhileOpenKeepsTheScreenOpen) {
    openScreen();
    answer(below(bloodCases()[0]));
    const auto before = pieces("NeedItemshow1");
    // Clearing first makes the later check for an open event count just what the push causes.
    events.clear();
    forgetRequests();
    // The body is a JSON string with its quotes, not an object with a cmd, so it takes another way
    // through the panel than the answers do.
    push("PanelBloodItem", std::string(R"("showItem")"));
    frames(2);
    EXPECT_TRUE(isOpen(kBloodKey));
    EXPECT_TRUE(named(Notify::EVENT_OPEN_PANEL).empty());
    EXPECT_EQ(screen()->currentTab(), 1);
    EXPECT_EQ(pieces("NeedItemshow1"), before);
    EXPECT_TRUE(sent().empty());
}

// The layout: it loads, its root is its last row with parent 0, and every named widget has its
// kind, text and visibility.
TEST_F(BloodItemScreen, LayoutHoldsTheNamedWidgets) {
    // The numbers are the type values stored in the layout rows, and the enum is unscoped so that
    // they compare directly with the int fields.
    enum Kind { Image = 1, Button = 2, Label = 3, Tabs = 7, Rich = 13 };
    struct Row {
        std::string name;
        int type;
        // For an image this is compared with the picture name, for other kinds with the caption;
        // nullopt leaves the row's text unchecked.
        std::optional<std::string> text;
    };
    const std::string path = "uilayout/PanelBloodItem.uif";
    // The raw rows and the built tree are both read: the rows give type, visibility and picture
    // names, the tree shows that the widgets were really created.
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelBloodItem");
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "PanelBloodItem");
    EXPECT_FLOAT_EQ(root->getContentSize().width, 698);
    EXPECT_FLOAT_EQ(root->getContentSize().height, 488);
    auto registered = panel_all().find("Panel_Blood_Item");
    ASSERT_NE(registered, panel_all().end());
    EXPECT_EQ(registered->second.name, "PanelBloodItem");
    EXPECT_TRUE(registered->second.noCache) << "built anew at each opening";

    const std::vector<Row> want{
        {"panel_bgkuang", Image, std::nullopt},
        {"panel_dt", Image, std::nullopt},
        {"tab_dikuang", Image, std::nullopt},
        {"title", Label, "神器进阶"},
        {"iconItem1", Image, std::nullopt},
        {"iconItem2", Image, std::nullopt},
        {"shengji", Image, "shengji"},
        {"jieshao_3", Image, std::nullopt},
        {"jieshao_2", Image, std::nullopt},
        {"jieshao", Image, std::nullopt},
        {"jinru", Label, "当前阶段:"},
        {"jinru2", Label, "消耗材料<一>:"},
        {"jinru4", Label, "当前加成:"},
        {"nowLevel", Rich, std::nullopt},
        {"NeedItemshow1", Rich, std::nullopt},
        {"NeedItemshow2", Rich, std::nullopt},
        {"NeedItemshow3", Rich, std::nullopt},
        {"Needmoneyshow", Rich, std::nullopt},
        {"Blood_promote", Rich, std::nullopt},
        {"tab_button", Tabs, std::nullopt},
        {"upgrade", Button, "进阶"},
        {"panel_close", Button, std::nullopt},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        // Counting instead of stopping at the first match makes a second widget of the same name
        // fail too. The caption "jinru3" is left out of the table, as three rows bear that name.
        int count = 0;
        for (const auto& r : *rows)
            if (r.n == w.name) {
                ++count;
                EXPECT_EQ(r.type, w.type);
                // A row without a visibility value counts as hidden here and fails.
                EXPECT_TRUE(r.v.value_or(false));
                if (w.text) {
                    EXPECT_EQ(w.type == Image ? r.res : r.text, w.text);
                }
            }
        EXPECT_EQ(count, 1);
        ASSERT_TRUE(root->findByName(w.name)) << "built and placed";
    }
    for (const char* frame : {"iconItem1", "iconItem2"}) {
        auto f = root->findByName(frame);
        EXPECT_FLOAT_EQ(f->getContentSize().width, 64) << frame;
        EXPECT_FLOAT_EQ(f->getContentSize().height, 64) << frame;
    }
    // The captions of the three sections.
    for (const auto& [image, caption] : std::vector<std::pair<std::string, std::string>>{
             {"jieshao_3", "进阶预览"}, {"jieshao_2", "进阶说明"}, {"jieshao", "神装突破"}}) {
        auto holder = root->findByName(image);
        ASSERT_TRUE(holder) << image;
        // Direct text children are collected and compared as a whole list, so a second caption
        // under the same picture fails as well.
        std::vector<std::string> texts;
        for (const auto& child : holder->getChildren())
            if (auto t = std::dynamic_pointer_cast<host::Text>(child))
                texts.push_back(t->getString());
        EXPECT_EQ(texts, std::vector<std::string>{caption}) << image;
    }
    // Three row captions share one name, in caption order.
    std::vector<std::string> jinru3;
    for (const auto& r : *rows)
        if (r.n == "jinru3") {
            EXPECT_EQ(r.type, Label);
            jinru3.push_back(r.text.value_or(""));
        }
    EXPECT_EQ(jinru3, (std::vector<std::string>{"消耗材料<二>:", "消耗材料<三>:", "消耗货币:"}));
    // The six tab buttons in the group, top to bottom.
    auto group = std::dynamic_pointer_cast<host::TouchGroup>(root->findByName("tab_button"));
    ASSERT_TRUE(group);
    std::vector<std::pair<std::string, std::string>> tabs;
    std::vector<float> heights;
    // The order in the group is not the tab order: Button_109 on top is tab 2, and Button_100 at
    // the bottom is tab 1, the one chosen at opening.
    for (const auto& b : group->getTabs()) {
        tabs.emplace_back(b->getName(), b->getTitleText());
        heights.push_back(b->getPositionY());
    }
    EXPECT_EQ(tabs, (std::vector<std::pair<std::string, std::string>>{{"Button_109", "仙冠"},
                                                                      {"Button_102", "仙饰"},
                                                                      {"Button_104", "仙器"},
                                                                      {"Button_103", "神镜"},
                                                                      {"Button_111", "神盾"},
                                                                      {"Button_100", "神器"}}));
    // The y axis points upwards, so top to bottom means falling heights; read backwards they must
    // rise. Equal neighbours would pass as well.
    EXPECT_TRUE(std::is_sorted(heights.rbegin(), heights.rend())) << "top to bottom";
    std::optional<int64_t> groupId;
    for (const auto& r : *rows)
        if (r.n == "tab_button")
            groupId = r.id;
    // This has to hold before the next loop: a row without a parent would equal an empty groupId
    // and be taken for a tab button.
    ASSERT_TRUE(groupId);
    for (const auto& r : *rows)
        if (r.parent == groupId) {
            EXPECT_EQ(r.res, "tab2_nor") << r.n.value_or("");
            EXPECT_EQ(r.sel, "tab2_sel") << r.n.value_or("");
        }
}

} // namespace panel_blood_item_test
