// The creation-god forging screen: its three layouts, the opening (combine page over the worn list,
// 120 cells, the ingots shown once), the pieces both pages list (grade above 30, the ten basic
// slots), the main piece and its refusal, the combine record (part of the highest type in the bag,
// preview, cost colour), the combine button, "dazaoSucess", the page buttons, the split page (the
// refusal, the part that comes back, "取出", the split button, "chaifenSucess"), the help pictures,
// malformed records and the shop list.
#include "app/panels/forging/PanelDaZao.h"
#include "app/panels/forging/ChaifenPage.h"
#include "app/panels/forging/CreationGodSource.h"
#include "app/panels/forging/ShengshiPage.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchGroup.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace panel_da_zao_test {

using utiltest::tapThrough;

// Grades 31 and 30, a ring of grade 40, a potion of grade 50, three parts, the part's picture type.
constexpr int kSs31 = 70911, kSs30 = 70912, kSsRing = 70913, kSsPotion = 70914;
// The order of these ids matters: the combine page takes the highest part type held in the bag, so
// Low, High and Top must keep rising. The picture type is never put in the bag; it is reached only
// through the IconId of kSsPartHigh.
constexpr int kSsPartLow = 70915, kSsPartHigh = 70916, kSsPartTop = 70917, kSsPartLook = 70918;
// Keep this id out of the constructor's table, since two tests need its lookup to find nothing.
constexpr int kSsUnknown = 70919; // no configuration
// What the chosen positions hold while nothing is placed. Worn pieces have negative positions
// themselves, -2 for the weapon and -4 for the cloth, so a check for a negative number cannot
// stand in for a comparison with this value.
constexpr int32_t kSsEmpty = -9999;
// The type a push must carry to reach this screen. Requests go out under a path that names
// PanelDuanZao instead, and a push of that other type has to leave the screen alone.
constexpr const char* kSsType = "PanelDaZao";
const host::Color3B kSsGold{247, 186, 52}, kSsRed{255, 0, 0};

// Opens the real screen on a faked device and drives it the way a player and a server would: taps
// go through widgets looked up by name, pushes carry JSON, and results are read back from the
// module's data, the slot states and the recorded requests and events. Bag, worn pieces and ingots
// live in the global NetClient, while the two maps at the end answer for combined pieces. A test
// normally fills the items first, then calls openDaZao, then acts.
class DaZaoScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "PanelDaZao";
    static constexpr const char* kPath = "gui.PanelDuanZao.handlePanelData";

    // Everything here has to be in place before a test opens the screen: configurations for the
    // grade filter, picture files for the backgrounds and effects, and the source that says which
    // pieces are combined.
    DaZaoScreen() {
        const struct {
            int id, type, frame, icon;
        } configs[] = {{kSs31, Const::ITEM_TYPE_EQUIP, 31, 0},
                       {kSs30, Const::ITEM_TYPE_EQUIP, 30, 0},
                       {kSsRing, Const::ITEM_TYPE_EQUIP, 40, 0},
                       {kSsPotion, 0, 50, 0},
                       {kSsPartLow, 0, 0, 0},
                       {kSsPartHigh, 0, 0, kSsPartLook},
                       {kSsPartTop, 0, 0, 0},
                       {kSsPartLook, 0, 0, 0}};
        for (const auto& c : configs) {
            // A fresh configuration on each round, so that no field of the previous row carries
            // over.
            ItemCfg cfg;
            cfg.Id = c.id;
            cfg.Name = "物品" + std::to_string(c.id);
            cfg.Type = c.type;
            cfg.Frame = c.frame;
            // An icon of 0 is meaningful: the split page then shows its fallback part. Only
            // kSsPartHigh gets a picture type.
            cfg.IconId = c.icon;
            ItemConfig.LoadConfig(cfg);
        }
        // The item table is global and outlives a test, so leftovers would show up in the next
        // test's lists.
        NetClient.mItems.clear();
        // These are the effects of a combination (60050) and a split (50021). The prefix ends up
        // in the frame names, so the first frame of 60050 reads "fx60050_00", which is what the
        // tests compare.
        for (int id : {60050, 50021})
            device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
        for (const char* file : {"needload/bg_max2.png", "needload/img_shengshi.jpg", "needload/img_chaifen.jpg"})
            device.file(file);
        // Combined pieces and combination records as the tests set them.
        CreationGod::setSource({[this](const NetItem& item) -> int64_t {
                                    // A position without an entry reads as 0, the same as a piece
                                    // never combined, so tests enter only the pieces that matter.
                                    auto it = combined.find(item.position);
                                    return it == combined.end() ? 0 : it->second;
                                },
                                [this](int64_t id) -> std::optional<CreationGod::Record> {
                                    auto it = records.find(id);
                                    // An id without a record gives nullopt, which sends the split
                                    // page to its fallback part.
                                    if (it == records.end())
                                        return std::nullopt;
                                    return CreationGod::Record{it->second};
                                }});
    }
    ~DaZaoScreen() override {
        // The installed functions hold this fixture's address, so they must be replaced before its
        // maps are destroyed; a later lookup would otherwise read freed memory.
        CreationGod::setSource({});
        NetClient.mItems.clear();
    }

    // Writes one piece straight into the global table and replaces whatever was at that position.
    // No event is sent, so a list already on show keeps its old content until something rebuilds
    // it.
    static void item(int32_t pos, int typeId) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        NetClient.mItems[pos] = it;
    }

    // Ends by dropping the requests and events of the opening, so a test counts only what its own
    // actions cause. A failed assertion here leaves this helper but not the calling test, which
    // goes on running.
    void openDaZao() {
        open(kKey);
        frames(2);
        ASSERT_TRUE(isOpen(kKey));
        forgetRequests();
        events.clear();
    }
    PanelDaZao* screen() { return module<PanelDaZao>(kKey); }
    // Null when the screen is missing or shows the other page, so it also serves as a test for
    // which page is up.
    ShengshiPage* combinePage() { return screen() ? screen()->pageAs<ShengshiPage>() : nullptr; }
    ChaifenPage* splitPage() { return screen() ? screen()->pageAs<ChaifenPage>() : nullptr; }
    void pressPage(const char* button) {
        tapThrough(widget(kKey, button));
        frames(2);
    }
    // n counts from 1: 1 is the worn list, 2 the bag.
    void pressList(int n) {
        auto tab = widget<UITab>(kKey, "tablisth");
        ASSERT_TRUE(tab);
        ASSERT_GE(tab->getTabs().size(), static_cast<size_t>(n));
        // Tabs are stored from 0, so list 2 is entry 1.
        tapThrough(tab->getTabs()[static_cast<size_t>(n - 1)]);
        frames(2);
    }
    // Cells count from 1, in the order of curEquips: with a weapon and a cloth worn, cell 1 is
    // position -2 and cell 2 is -4.
    host::WidgetPtr cell(int64_t n) {
        auto list = widget<UITableView>(kKey, "equipList");
        return list ? list->getModelByIndex(n) : nullptr;
    }
    // Walks from the cell to its icon to the slot inside it, and gives null as soon as one of them
    // is missing.
    host::WidgetPtr cellSlot(int64_t n) {
        auto c = cell(n);
        auto icon = c ? c->getChildByName("icon") : nullptr;
        return icon ? std::dynamic_pointer_cast<host::Widget>(icon->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    void tapCell(int64_t n) {
        tapThrough(cellSlot(n));
        // Half a second passes before results are read, longer than the one or two frames the
        // button helpers run.
        seconds(0.5);
    }
    // The slot state of a page slot, or none for a slot that shows nothing.
    std::shared_ptr<UIItem::SlotState> slot(const std::string& name) {
        auto parent = widget(kKey, name);
        auto st = parent ? UIItem::slotState(parent->getChildByName(UIItem::kSlotName)) : nullptr;
        // A slot widget can exist and still show nothing, so a state with neither a position nor a
        // type counts as empty. Testing both keeps a slot filled by type alone, such as the
        // returned part on the split page, from reading as empty.
        return st && (st->itemPos || st->typeId) ? st : nullptr;
    }
    // An empty slot and a slot filled without a position both give nullopt; use slot() where the
    // difference matters.
    std::optional<int32_t> slotPos(const std::string& name) {
        auto st = slot(name);
        return st ? st->itemPos : std::nullopt;
    }
    host::TextPtr label(const std::string& name) { return widget<host::Text>(kKey, name); }
    std::string textOf(const std::string& name) {
        auto l = label(name);
        // A missing label yields a marker text, so the comparison fails with a readable message
        // instead of a null access.
        return l ? l->getString() : "<none>";
    }
    // Only requests to kPath are counted; an empty result says nothing about requests sent
    // elsewhere.
    std::vector<nlohmann::json> sent() { return scriptsTo(kPath); }
    static nlohmann::json action(const char* id, nlohmann::json params) {
        return {{"actionid", id}, {"params", std::move(params)}};
    }
    // The body is taken by value because the command is written into it. The frame afterwards lets
    // the screen handle the push before the test reads it.
    void pushRecord(nlohmann::json body) {
        body["cmd"] = "updateShengshi";
        push(kSsType, body);
        frames(1);
    }
    // Picks the weapon as the main piece and forgets what that sent.
    void chooseWeapon() {
        // The weapon slot comes first in the listing, so cell 1 is the weapon as long as one of
        // grade above 30 is worn. A test must place it before opening.
        tapCell(1);
        ASSERT_EQ(screen()->choice().curDzPos, Const::ITEM_WEAPON_POSITION);
        // Choosing the piece itself sends curShengshiEquip, which would otherwise appear in the
        // next sent() comparison.
        forgetRequests();
        events.clear();
    }
    void pressCombine() {
        tapThrough(widget(kKey, "btnDZ"));
        frames(1);
    }
    // Names the picture a sprite shows at this moment, which tells which effect and which frame is
    // playing. Null and nodes of another class both give the marker text, since the cast yields
    // null for either.
    static std::string shows(const host::NodePtr& node) {
        auto* s = dynamic_cast<host::Sprite*>(node.get());
        return s ? s->getPictureName() : "<no sprite>";
    }
    static void deliver() {
        for (int tick = 0; tick < 2; ++tick) // the core's ticks that deliver background loads
            core::CacheManager::getInstance().update();
    }

    screentest::DeviceFiles device;
    // Both maps are read at each lookup, so a test can change them while the screen is open.
    std::map<int32_t, int64_t> combined; // position -> combination id
    std::map<int64_t, int32_t> records;  // combination id -> part type
};

// ---- layouts

struct SsNode {
    // One expected row of a layout. A field left at nullopt is not compared, so a table states
    // only what matters for that node.
    const char* name;
    int type;
    std::optional<std::string> text = std::nullopt;
    std::optional<std::string> res = std::nullopt;
    // Give both or neither: the comparison looks at w alone to decide whether the size is checked.
    std::optional<double> w = std::nullopt, h = std::nullopt;
    bool visible = true;
};
// The frame layout leaves its size out, so only the name and type of its root are checked.
struct SsLayout {
    const char* path;
    const char* root;
    std::optional<double> w, h;
    std::vector<SsNode> nodes;
};

// Checks each layout twice: first the parsed rows against the table, field by field, then the
// widget tree the loader builds from them. The first half catches a changed value, the second a
// row that parses but yields no widget.
TEST_F(DaZaoScreen, EachLayoutLoadsWithItsRootAndEveryNamedNodeAsItsTableGivesIt) {
    const SsLayout layouts[] = {
        {"uilayout/PanelDaZao.uif",
         "PanelDaZao",
         std::nullopt,
         std::nullopt,
         {{"tab_button", 7},
          {"btn_shengshi", 2},
          {"btn_chaifen", 2},
          {"tablisth", 0},
          {"tabContent", 0},
          {"equipList", 9},
          {"lblVcoin", 3},
          {"panel_bg", 1}}},
        {"uilayout/PanelDaZao_Shengshi.uif",
         "PanelDaZao_Shengshi",
         627,
         507,
         {{"img_bg", 1, std::nullopt, "img_shengshi", 627, 507},
          {"iconEquip", 1, std::nullopt, "img_cell_max", 64, 64},
          {"iconEquip2", 1, std::nullopt, "img_cell_max", 64, 64},
          {"targetEquip", 1, std::nullopt, "img_cell_max", 64, 64},
          {"Image_26", 1, std::nullopt, "bar_bg", 260, 35},
          {"Image_23", 1, std::nullopt, "vcoin"},
          {"labNeedMoney", 3, "0"},
          {"Text_9", 3, "消耗金币"},
          {"btnDZ", 2, "打 造", "btn_red_chang", 138, 36},
          {"btn_dazaohelp", 1, std::nullopt, "btn_help2_new"}}},
        {"uilayout/PanelDaZao_Chaifen.uif",
         "PanelDaZao_Chaifen",
         627,
         507,
         {{"img_bg", 1, std::nullopt, "img_chaifen", 627, 507},
          {"targetEquip", 1, std::nullopt, "img_cell_max", 64, 64},
          {"iconEquip", 1, std::nullopt, "img_cell_max", 64, 64},
          {"iconEquip2", 1, std::nullopt, "img_cell_max", 64, 64},
          {"btnCF", 2, "拆 分", "btn_red_chang", 138, 36},
          {"btn_chaifenhelp", 1, std::nullopt, "btn_help2_new"}}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.path);
        auto rows = UILayoutLoader::readRows(layout.path);
        ASSERT_TRUE(rows);
        const UILayoutNode* root = screentest::lastTopRow(*rows);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->n, layout.root);
        EXPECT_EQ(root->type, 0);
        if (layout.w) {
            EXPECT_EQ(root->w, layout.w);
            EXPECT_EQ(root->h, layout.h);
        }
        for (const auto& want : layout.nodes) {
            SCOPED_TRACE(want.name);
            // Names may repeat among the rows; the first row with the name is the one compared.
            const UILayoutNode* row = nullptr;
            for (const auto& r : *rows)
                if (r.n == want.name && !row)
                    row = &r;
            ASSERT_TRUE(row);
            EXPECT_EQ(row->type, want.type);
            if (want.text) {
                EXPECT_EQ(row->text.value_or("<none>"), *want.text);
            }
            if (want.res) {
                EXPECT_EQ(row->res.value_or("<none>"), *want.res);
            }
            if (want.w) {
                EXPECT_EQ(row->w, want.w);
                EXPECT_EQ(row->h, want.h);
            }
            // A row that does not state its visibility counts as hidden here, so each listed node
            // has to say that it is visible.
            EXPECT_EQ(row->v.value_or(false), want.visible);
        }
        auto built = UILayoutLoader::load(layout.path);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->getName(), layout.root);
        for (const auto& want : layout.nodes)
            EXPECT_TRUE(built->findByName(want.name)) << want.name;
    }
}

// Goes through the rows that are present and checks the ones it knows by name. A styled node
// missing altogether would slip through here; the layout table test is the one that requires it.
TEST_F(DaZaoScreen, TheLayoutsStyledNodesCarryTheirFontsColoursAndButtonLooks) {
    for (const char* path : {"uilayout/PanelDaZao_Shengshi.uif", "uilayout/PanelDaZao_Chaifen.uif"}) {
        SCOPED_TRACE(path);
        auto rows = UILayoutLoader::readRows(path);
        ASSERT_TRUE(rows);
        for (const auto& r : *rows) {
            if (r.n == "btnDZ" || r.n == "btnCF") {
                EXPECT_EQ(r.sel.value_or(""), "btn_red3");
                EXPECT_EQ(r.fs, 18);
                const std::string ud = r.ud.value_or("");
                // The search text stops after the comma, so the outline's colour is fixed but
                // whatever follows it in the call is left open.
                EXPECT_NE(ud.find("outline(0e0600,"), std::string::npos) << ud;
                EXPECT_NE(ud.find("zoomscale(-0.12)"), std::string::npos) << ud;
            } else if (r.n == "labNeedMoney") {
                EXPECT_EQ(r.fs, 20);
                EXPECT_EQ(r.color.value_or(""), "231|186|82");
            } else if (r.n == "Text_9") {
                EXPECT_EQ(r.fs, 20);
            } else if (r.n == "Image_26") {
                EXPECT_EQ(r.ss, true) << "nine-patch";
            }
        }
    }
    // The tab group holds both page buttons; the list tabs are a horizontal tab bar.
    auto frame = UILayoutLoader::load("uilayout/PanelDaZao.uif");
    ASSERT_TRUE(frame);
    auto group = std::dynamic_pointer_cast<host::TouchGroup>(frame->findByName("tab_button"));
    ASSERT_TRUE(group);
    std::vector<std::string> tabs;
    for (const auto& b : group->getTabs())
        tabs.push_back(b->getName());
    // The order counts as well as the names: the first button belongs to curTab 1, the second to
    // curTab 2.
    EXPECT_EQ(tabs, (std::vector<std::string>{"btn_shengshi", "btn_chaifen"}));
    // tablisth has type 0 in its row, the same number as the page roots, yet must come out as a
    // UITab. The type number alone would not show that.
    EXPECT_TRUE(std::dynamic_pointer_cast<UITab>(frame->findByName("tablisth")));
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(frame->findByName("equipList")));
}

// ---- opening and the picker

TEST_F(DaZaoScreen, OpeningShowsTheCombinePageOverTheWornListWithTheIngotsOnce) {
    // Set before opening, because the ingot label is filled once at that point and not again.
    NetClient.mCharacter.mVCoin = 350;
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    openDaZao();
    // The texture names below are set by background loads, which need these ticks to arrive.
    deliver();
    ASSERT_TRUE(screen());
    EXPECT_EQ(screen()->data().curTab, 1);
    ASSERT_TRUE(combinePage());
    EXPECT_FALSE(holder(kKey)->findByName("PanelDaZao_Chaifen")) << "no split page exists";
    EXPECT_EQ(combinePage()->root()->getParent(), screen()->pageArea().get());
    EXPECT_EQ(combinePage()->root()->getPosition(), (host::Vec2{0, 0}));
    EXPECT_EQ(screen()->data().curEquipType, "roleEquips");
    // The single worn piece is listed by its position, -2, not by its type.
    EXPECT_EQ(screen()->data().curEquips, std::vector<int32_t>{-2});
    EXPECT_EQ(screen()->choice().curDzPos, kSsEmpty);
    EXPECT_EQ(screen()->choice().curDzPos2, kSsEmpty);
    EXPECT_TRUE(widget(kKey, "btn_shengshi")->isHighlighted());
    EXPECT_FALSE(widget(kKey, "btn_chaifen")->isHighlighted());

    auto list = widget<UITableView>(kKey, "equipList");
    // The grid keeps its 120 cells however few pieces there are. Cell 1 holds the weapon and is
    // named item_upgrade; cell 2 is empty and has an empty name.
    EXPECT_EQ(list->getTotalLength(), 120);
    EXPECT_EQ(cell(1)->getName(), "item_upgrade");
    EXPECT_EQ(cell(2)->getName(), "");
    EXPECT_FALSE(list->getChildByName("spriteEffect")) << "no decoration on the grid";
    EXPECT_FALSE(widget(kKey, "fastBuyBox")->isVisible());

    EXPECT_EQ(widget<host::ImageView>(kKey, "panel_bg")->getTextureName(), "needload/bg_max2.png");
    EXPECT_EQ(
        std::dynamic_pointer_cast<host::ImageView>(combinePage()->root()->getChildByName("img_bg"))->getTextureName(),
        "needload/img_shengshi.jpg");

    EXPECT_EQ(textOf("lblVcoin"), "350");
    NetClient.mCharacter.mVCoin = 10;
    // The balance is changed and also announced; without the event, an unchanged label would prove
    // nothing.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    frames(1);
    EXPECT_EQ(textOf("lblVcoin"), "350") << "the label does not follow later changes";
    EXPECT_TRUE(sent().empty()) << "opening asks for nothing";
}

// The expected order is the fixed order of the ten slots, so the pieces are put on in reverse to
// keep the order of insertion from passing by chance.
TEST_F(DaZaoScreen, BothPagesListEquipmentAboveGradeThirtyFromTheTenBasicSlotsAndTheBag) {
    // The ten basic slots filled out of their order, plus pieces that are never listed.
    const std::vector<int32_t> basic{-2, -4, -10, -12, -16, -6, -8, -11, -13, -14};
    for (auto it = basic.rbegin(); it != basic.rend(); ++it)
        item(*it, *it == -12 || *it == -13 ? kSsRing : kSs31);
    item(Const::ITEM_VOSKTEJIE1_POSITION, kSs31); // a special slot
    item(Const::newPosition(1), kSs31);
    // Of the bag pieces, 3 (grade 31) and 9 (the ring, grade 40) pass. 4 stops at grade 30, 5 has
    // no configuration, and 6 has grade 50 but is no equipment.
    item(3, kSs31);
    item(4, kSs30);
    item(5, kSsUnknown);
    item(6, kSsPotion);
    item(9, kSsRing);
    openDaZao();
    EXPECT_EQ(screen()->data().curEquips, basic);
    pressList(2);
    EXPECT_EQ(screen()->data().curEquips, (std::vector<int32_t>{3, 9})) << "31 is listed, 30 is not";

    // Grade 30 worn: not listed either.
    item(Const::ITEM_WEAPON_POSITION, kSs30);
    // Changing the page builds the list anew but keeps the chosen list tab, so the bag is still
    // what is listed.
    pressPage("btn_chaifen");
    ASSERT_TRUE(splitPage());
    EXPECT_EQ(screen()->data().curEquipType, "bagEquips") << "the list tab stays as it was";
    EXPECT_EQ(screen()->data().curEquips, (std::vector<int32_t>{3, 9}));
    pressList(1);
    // The weapon now has grade 30, so the worn list is the same ten slots without the first.
    EXPECT_EQ(screen()->data().curEquips, std::vector<int32_t>(basic.begin() + 1, basic.end()));
}

// ---- the combine page

TEST_F(DaZaoScreen, AMainPieceIsShownAndAskedForAndACombinedOneIsRefused) {
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    item(Const::ITEM_CLOTH_POSITION, kSs31);
    // Any id other than 0 marks a piece as combined; the cloth is the one to be refused.
    combined[Const::ITEM_CLOTH_POSITION] = 12;
    openDaZao();
    tapCell(1);
    // The choice is reported to the server by position; the record with parts and cost comes back
    // later as a push.
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("curShengshiEquip", {{"pos", -2}})});
    EXPECT_EQ(screen()->choice().curDzPos, -2);
    auto st = slot("iconEquip");
    ASSERT_TRUE(st);
    EXPECT_EQ(st->itemPos, -2);
    EXPECT_EQ(st->iconType, Const::ICONTYPE::BAG);
    EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::BAG);
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty()) << "a picker cell opens no tips";

    // Cleared so that the empty check after the second tap speaks for the refused piece alone.
    forgetRequests();
    tapCell(2);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"当前装备已经打造过，无法继续打造！"});
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(screen()->choice().curDzPos, -2) << "the main slot keeps its piece";
    EXPECT_EQ(slotPos("iconEquip"), -2);
}

TEST_F(DaZaoScreen, TheRecordTakesThePartOfTheHighestTypeInTheBagAndPreviewsTheResult) {
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    // The record below names three part types. kSsPartTop is the highest but not held, so the
    // choice falls to kSsPartHigh over kSsPartLow, and position 20 wins over 30 for the same type.
    item(7, kSsPartLow);
    item(20, kSsPartHigh);
    item(30, kSsPartHigh); // a second one: the first position is taken
    openDaZao();
    chooseWeapon();
    pushRecord({{"needDiamond", 50},
                {"itemPos", -2},
                {"dataTable",
                 {{{"needTypeId", kSsPartLow}, {"shengshiId", 1}},
                  {{"needTypeId", kSsPartTop}, {"shengshiId", 3}},
                  {{"needTypeId", kSsPartHigh}, {"shengshiId", "2"}}}}});
    EXPECT_EQ(screen()->choice().curDzPos2, 20) << "the top part is not in the bag; of the two held, the higher";
    auto part = slot("iconEquip2");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->itemPos, 20);
    EXPECT_EQ(part->tipsType, Const::TIPS_TYPE::BAG);
    auto preview = slot("targetEquip");
    ASSERT_TRUE(preview) << "a creation-god id given as text counts";
    // The preview shows the main piece itself, taken from the record's itemPos, not a new item
    // type.
    EXPECT_EQ(preview->itemPos, -2);

    // Created after the taps that chose the weapon, so the list below holds the sound of this
    // press alone.
    screentest::PlayedSounds sounds;
    pressCombine();
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("startShengshiEquip", {{"pos", -2}, {"pos2", 20}})})
        << "one tap, one request";
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/click.mp3"}) << "the click sound, once";
    EXPECT_TRUE(alertTexts().empty());

    // A part whose creation-god id is 0 is taken, but nothing is previewed.
    pushRecord({{"itemPos", -2}, {"dataTable", {{{"needTypeId", kSsPartLow}, {"shengshiId", 0}}}}});
    // The part moves from position 20 to 7 and the earlier preview goes away, so a record replaces
    // what the previous one showed instead of adding to it.
    EXPECT_EQ(slotPos("iconEquip2"), 7);
    EXPECT_FALSE(slot("targetEquip"));
}

TEST_F(DaZaoScreen, ASecondMainPieceWithoutPartsInTheBagEmptiesThePartSlotAndTheButtonRefuses) {
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    item(Const::ITEM_CLOTH_POSITION, kSs31);
    item(7, kSsPartLow);
    openDaZao();
    chooseWeapon();
    // Fills part and preview first; the second record then has something to clear.
    pushRecord({{"itemPos", -2}, {"dataTable", {{{"needTypeId", kSsPartLow}, {"shengshiId", 4}}}}});
    ASSERT_EQ(screen()->choice().curDzPos2, 7);
    ASSERT_TRUE(slot("targetEquip"));

    tapCell(2);
    EXPECT_EQ(screen()->choice().curDzPos, -4);
    // The only part this record accepts is not in the bag, although the part of the first record
    // still is. Position 7 must not remain chosen.
    pushRecord({{"itemPos", -4}, {"dataTable", {{{"needTypeId", kSsPartTop}, {"shengshiId", 5}}}}});
    EXPECT_EQ(screen()->choice().curDzPos2, kSsEmpty);
    EXPECT_FALSE(slot("iconEquip2"));
    EXPECT_FALSE(slot("targetEquip"));
    // Tapping the second piece sent its own request, which has to go before the button is judged.
    forgetRequests();
    events.clear();
    pressCombine();
    // A main piece is present, so the button gets past that check and stops at the missing part
    // with a different notice.
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"当前缺少可打造材料！"});
    EXPECT_TRUE(sent().empty());
}

// With neither piece nor part placed, the notice is about the main piece, so that check comes
// before the one for the part.
TEST_F(DaZaoScreen, TheCombineButtonWithoutAMainPieceGivesItsNotice) {
    openDaZao();
    pressCombine();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"当前没有可打造的装备！"});
    EXPECT_TRUE(sent().empty());
}

TEST_F(DaZaoScreen, TheCostIsGoldWheneverTheIngotsCoverIt) {
    openDaZao();
    struct Case {
        std::optional<int64_t> vcoin;
        nlohmann::json need;
        const char* text;
        host::Color3B colour;
    };
    // The text is balance/cost and the colour turns on balance >= cost: 100 against 101 is red,
    // 100 against 100 gold. A character without a balance counts as 0, so 0/5 is red and 0/0 gold.
    const Case cases[] = {
        {100, 101, "100/101", kSsRed}, {100, 100, "100/100", kSsGold}, // an exact balance can pay
        {100, 99, "100/99", kSsGold},  {std::nullopt, 5, "0/5", kSsRed}, {std::nullopt, 0, "0/0", kSsGold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NetClient.mCharacter.mVCoin = c.vcoin;
        // An empty part table is enough, as the cost is shown whether or not a part is found.
        pushRecord({{"needDiamond", c.need}, {"dataTable", nlohmann::json::array()}});
        EXPECT_EQ(textOf("labNeedMoney"), c.text);
        EXPECT_EQ(label("labNeedMoney")->getColor(), c.colour);
    }
    // Without a cost, or with one that is no number, the label stays.
    for (const nlohmann::json& body :
         {nlohmann::json{{"dataTable", nlohmann::json::array()}}, nlohmann::json{{"needDiamond", "many"}},
          nlohmann::json{{"needDiamond", nullptr}}}) {
        pushRecord(body);
        // The expected 0/0 is the text left by the last case above, so a case appended there
        // changes this value too.
        EXPECT_EQ(textOf("labNeedMoney"), "0/0") << body.dump();
    }
}

// Starts from a filled page, with the weapon, the part at 7 and a cost of 80/50, so that each
// thing the success push clears was really there before.
TEST_F(DaZaoScreen, ACombinationPlaysItsEffectAndEmptiesTheSlotsAndTheCost) {
    NetClient.mCharacter.mVCoin = 80;
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    item(7, kSsPartLow);
    openDaZao();
    chooseWeapon();
    pushRecord(
        {{"needDiamond", 50}, {"itemPos", -2}, {"dataTable", {{{"needTypeId", kSsPartLow}, {"shengshiId", 4}}}}});
    ASSERT_EQ(textOf("labNeedMoney"), "80/50");

    push(kSsType, R"({"cmd":"dazaoSucess"})");
    frames(1);
    auto fx = combinePage()->effectHolder();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->getParent(), combinePage()->root().get());
    // The effect hangs on the page's own root, unlike the split effect, which hangs on the frame.
    EXPECT_EQ(fx->getPosition(), (host::Vec2{300, 450}));
    EXPECT_EQ(shows(fx), "fx60050_00");
    for (const char* name : {"iconEquip", "iconEquip2", "targetEquip"})
        EXPECT_FALSE(slot(name)) << name;
    // The label goes back to the plain 0 it has in the layout, not to a balance/cost pair.
    EXPECT_EQ(textOf("labNeedMoney"), "0");
    EXPECT_EQ(screen()->choice().curDzPos, kSsEmpty);
    EXPECT_EQ(screen()->choice().curDzPos2, kSsEmpty);
    // Pressing again shows that the choice is gone and not just its picture: the button now misses
    // the main piece.
    pressCombine();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"当前没有可打造的装备！"});
    seconds(2);
    EXPECT_FALSE(combinePage()->effectHolder()) << "it plays once and goes";
}

// The weapon is chosen and a usable part lies at 7 throughout, so a part picked by mistake would
// show up. Each push must leave the screen working and the choice of main piece intact.
TEST_F(DaZaoScreen, MalformedRecordsNeitherFailNorPickAPart) {
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    item(7, kSsPartLow);
    openDaZao();
    chooseWeapon();
    // Twenty thousand rows that repeat the types 80000 to 80499, none of them in the bag, so the
    // page has to get through the whole table without a match.
    std::vector<nlohmann::json> many;
    for (int i = 0; i < 20000; ++i)
        many.push_back({{"needTypeId", 80000 + i % 500}, {"shengshiId", i}});
    // A text in place of a table, rows that are no objects, and type ids that are no usable
    // number. The value 1 << 40 fits 64 bits but not 32; cut down to 32 bits it would become 0.
    const nlohmann::json tables[] = {
        "x",
        {1, 2, 3},
        {{{"needTypeId", "abc"}}, {{"needTypeId", nullptr}}, {{"needTypeId", 1e30}}, {{"shengshiId", 4}}},
        {{{"needTypeId", int64_t(1) << 40}, {"shengshiId", 2}}},
        many,
    };
    for (const auto& table : tables) {
        // The trace is cut to 80 characters because the last table would otherwise fill the log.
        SCOPED_TRACE(table.dump().substr(0, 80));
        pushRecord({{"itemPos", -2}, {"dataTable", table}});
        EXPECT_EQ(screen()->choice().curDzPos2, kSsEmpty);
        EXPECT_FALSE(slot("iconEquip2"));
    }
    // A part found, but a preview position that is no position: no preview.
    for (const nlohmann::json& pos : {nlohmann::json("here"), nlohmann::json(int64_t(1) << 40), nlohmann::json()}) {
        nlohmann::json body{{"dataTable", {{{"needTypeId", kSsPartLow}, {"shengshiId", 9}}}}};
        // A null entry stands for a record without the key, not for a key whose value is null.
        if (!pos.is_null())
            body["itemPos"] = pos;
        pushRecord(body);
        // The part does not depend on the preview position, so it is still chosen when the preview
        // cannot be shown.
        EXPECT_EQ(screen()->choice().curDzPos2, 7);
        EXPECT_FALSE(slot("targetEquip")) << pos.dump();
    }
    // Three pushes to be ignored: text that does not parse, a command that is a number, and a
    // valid command sent under another panel's type.
    push(kSsType, "{not json");
    push(kSsType, R"({"cmd":5})");
    push("PanelDuanZao", R"({"cmd":"dazaoSucess"})");
    frames(1);
    EXPECT_EQ(screen()->choice().curDzPos, -2) << "only its own type empties the page";
}

// ---- page switches

TEST_F(DaZaoScreen, EachPageButtonDiscardsTheOtherPageWithWhatWasPlacedOnIt) {
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    item(7, kSsPartLow);
    // An entry of 0 is the same as no entry: the piece still counts as uncombined and can be
    // chosen.
    combined[Const::ITEM_WEAPON_POSITION] = 0;
    openDaZao();
    chooseWeapon();
    pushRecord({{"itemPos", -2}, {"dataTable", {{{"needTypeId", kSsPartLow}, {"shengshiId", 4}}}}});
    // Holding the old root keeps it alive after the switch, so its parent can still be asked for,
    // and a new page cannot turn up at the same address and look like the old one.
    auto oldRoot = combinePage()->root();

    pressPage("btn_chaifen");
    EXPECT_EQ(screen()->data().curTab, 2);
    ASSERT_TRUE(splitPage());
    EXPECT_FALSE(oldRoot->getParent()) << "the combine page is removed, not hidden";
    EXPECT_EQ(screen()->choice().curDzPos, kSsEmpty);
    EXPECT_EQ(screen()->choice().curDzPos2, kSsEmpty);
    deliver();
    EXPECT_EQ(
        std::dynamic_pointer_cast<host::ImageView>(splitPage()->root()->getChildByName("img_bg"))->getTextureName(),
        "needload/img_chaifen.jpg");
    // Pushes for the combine page change nothing now: no effect on the page, the page area or the frame.
    const size_t children = splitPage()->root()->getChildren().size();
    // Counted before the pushes at all three levels, because an effect could be attached to the
    // page, the page area or the frame.
    const size_t areaChildren = screen()->pageArea()->getChildren().size();
    const size_t frameChildren = screen()->frameRoot()->getChildren().size();
    push(kSsType, R"({"cmd":"dazaoSucess"})");
    pushRecord({{"needDiamond", 5}, {"itemPos", -2}, {"dataTable", {{{"needTypeId", kSsPartLow}, {"shengshiId", 4}}}}});
    EXPECT_EQ(splitPage()->root()->getChildren().size(), children);
    EXPECT_EQ(screen()->pageArea()->getChildren().size(), areaChildren);
    EXPECT_EQ(screen()->frameRoot()->getChildren().size(), frameChildren);
    EXPECT_FALSE(slot("iconEquip2"));

    // The split page accepts only combined pieces, so the same weapon becomes one while the screen
    // is open.
    combined[Const::ITEM_WEAPON_POSITION] = 5;
    tapCell(1);
    ASSERT_EQ(screen()->data().oldPos, -2);
    pressPage("btn_shengshi");
    EXPECT_EQ(screen()->data().curTab, 1);
    ASSERT_TRUE(combinePage());
    EXPECT_NE(combinePage()->root(), oldRoot) << "a page chosen again starts empty";
    EXPECT_EQ(screen()->data().oldPos, kSsEmpty);
    // Both pages have a slot of this name, so the lookup now finds the new page's slot, which must
    // not show the piece placed on the split page.
    EXPECT_FALSE(slot("iconEquip"));
    EXPECT_EQ(textOf("labNeedMoney"), "0");
}

// ---- the split page

TEST_F(DaZaoScreen, WithoutASourceEveryPieceReadsAsNeverCombined) {
    // Replaces the fixture's functions with an empty source before anything is looked up. Every
    // piece then reads 0 and no record is found, which leads to the fallback part.
    CreationGod::setSource({});
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    EXPECT_EQ(CreationGod::shengshiId(NetClient.mItems[Const::ITEM_WEAPON_POSITION]), 0);
    EXPECT_FALSE(CreationGod::getSSEquipAttr(5));
    EXPECT_EQ(ChaifenPage::materialOf(5), 24091002);
    openDaZao();
    pressPage("btn_chaifen");
    tapCell(1);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"当前装备不是创世装备无法分解！"});
    // A refused piece is not placed, so the split page still has nothing to send.
    EXPECT_EQ(screen()->data().oldPos, kSsEmpty);
}

TEST_F(DaZaoScreen, ACombinedPieceShowsItselfItsMainPieceAndThePartThatComesBack) {
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    item(Const::ITEM_CLOTH_POSITION, kSs31);
    // The path of the returned part: position -2 gives combination 41, record 41 gives
    // kSsPartHigh, and its configuration gives kSsPartLook, the type the slot shows.
    combined[Const::ITEM_WEAPON_POSITION] = 41;
    records[41] = kSsPartHigh;
    openDaZao();
    pressPage("btn_chaifen");
    forgetRequests();
    tapCell(1);
    EXPECT_TRUE(sent().empty()) << "placing asks for nothing";
    EXPECT_EQ(screen()->data().oldPos, -2);
    EXPECT_EQ(screen()->data().oldTypeid, kSs31);
    auto target = slot("targetEquip");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->itemPos, -2);
    // This slot gets other tips than the two below it; the callback for taking the piece out hangs
    // on its state.
    EXPECT_EQ(target->tipsType, Const::TIPS_TYPE::UPGRADE);
    EXPECT_EQ(target->enmuPos, 6);
    auto main = slot("iconEquip");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->itemPos, -2);
    EXPECT_EQ(main->iconType, Const::ICONTYPE::BAG);
    auto part = slot("iconEquip2");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->typeId, kSsPartLook) << "the picture type of the record's part";
    EXPECT_EQ(part->tipsType, Const::TIPS_TYPE::BAG);

    // A piece that is not combined: the notice, and the placed piece stays.
    tapCell(2);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"当前装备不是创世装备无法分解！"});
    // The refusal comes before anything is changed, so the earlier piece stays placed and the
    // button below still splits -2.
    EXPECT_EQ(screen()->data().oldPos, -2);
    EXPECT_EQ(slotPos("targetEquip"), -2);

    forgetRequests();
    screentest::PlayedSounds sounds;
    tapThrough(widget(kKey, "btnCF"));
    frames(1);
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("startChaifenEquip", {{"pos", -2}})})
        << "one tap, one request";
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/click.mp3"}) << "the click sound, once";
}

// Calls the lookup directly, without opening the screen; it depends only on the record source and
// the item configurations.
TEST_F(DaZaoScreen, ThePartFallsBackWhenTheRecordNamesNone) {
    struct Case {
        const char* what;
        // nullopt means that no record is entered at all, which differs from a record naming a
        // part without a configuration.
        std::optional<int32_t> part;
        int32_t want;
    };
    const Case cases[] = {
        {"no record", std::nullopt, 24091002},
        {"a part without a configuration", kSsUnknown, 24091002},
        {"a part whose picture type is 0", kSsPartLow, 24091002},
        {"a part with its picture type", kSsPartHigh, kSsPartLook},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without records, so the first one cannot find a part by way of an
        // earlier entry.
        records.clear();
        if (c.part)
            records[77] = *c.part;
        EXPECT_EQ(ChaifenPage::materialOf(77), c.want);
    }
    EXPECT_EQ(ChaifenPage::materialOf(0), 24091002) << "no record for id 0";
}

TEST_F(DaZaoScreen, TakingThePieceOutEmptiesTheSlotsAndTheSplitButtonThenDoesNothing) {
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    combined[Const::ITEM_WEAPON_POSITION] = 41;
    openDaZao();
    pressPage("btn_chaifen");
    tapCell(1);
    auto target = slot("targetEquip");
    // The callback is the page's own function for taking the piece out, stored in the slot state;
    // the test calls it directly in place of the tips button.
    ASSERT_TRUE(target && target->customCallFunc);
    // Worn after the last listing: only a rebuild lists it.
    item(Const::ITEM_CLOTH_POSITION, kSs31);
    target->customCallFunc(); // "取出" in the tips, or a double tap
    frames(1);
    for (const char* name : {"targetEquip", "iconEquip", "iconEquip2"})
        EXPECT_FALSE(slot(name)) << name;
    EXPECT_EQ(screen()->data().oldPos, kSsEmpty);
    // The cloth was put on without an event, so its appearance proves that taking the piece out
    // rebuilt the list.
    EXPECT_EQ(screen()->data().curEquips, (std::vector<int32_t>{-2, -4})) << "the picker lists again";
    forgetRequests();
    tapThrough(widget(kKey, "btnCF"));
    frames(1);
    EXPECT_TRUE(sent().empty());
    // With nothing placed the split button stays silent, whereas the combine button gives a notice
    // in the same situation.
    EXPECT_TRUE(alertTexts().empty());
}

TEST_F(DaZaoScreen, ASplitPlaysOnTheFrameWhateverPageIsShownAndEmptiesTheSplitPage) {
    item(Const::ITEM_WEAPON_POSITION, kSs31);
    item(7, kSsPartLow);
    combined[Const::ITEM_WEAPON_POSITION] = 41;
    openDaZao();
    // The order of the buttons matters: the split page comes last, so the slots checked after the
    // loop are those of a page that had a piece on it.
    for (const char* button : {"btn_shengshi", "btn_chaifen"}) {
        SCOPED_TRACE(button);
        pressPage(button);
        // A piece is placed only on the split page; on the combine page the push arrives with
        // nothing to clear and must still play the effect.
        if (splitPage()) {
            tapCell(1);
            ASSERT_EQ(screen()->data().oldPos, -2);
        }
        auto frame = screen()->frameRoot();
        // Counted after the page switch, so the only difference left is the effect itself.
        const size_t before = frame->getChildren().size();
        push(kSsType, R"({"cmd":"chaifenSucess"})");
        frames(1);
        ASSERT_EQ(frame->getChildren().size(), before + 1);
        // A new child goes to the end, so the last one is the effect. It is examined before time
        // moves on, because it removes itself when it has played.
        const auto& fx = frame->getChildren().back();
        EXPECT_EQ(fx->getPosition(), (host::Vec2{380, 380}));
        EXPECT_EQ(shows(fx), "fx50021_00");
        seconds(2);
        EXPECT_EQ(frame->getChildren().size(), before) << "it plays once and goes";
    }
    for (const char* name : {"targetEquip", "iconEquip", "iconEquip2"})
        EXPECT_FALSE(slot(name)) << name;
    EXPECT_EQ(screen()->data().oldPos, kSsEmpty);
}

// ---- help

TEST_F(DaZaoScreen, HoldingAHelpPictureShowsItsPageHelpUntilTheFingerLifts) {
    openDaZao();
    struct Case {
        const char* page;
        const char* help;
        // The number of entries in the help table includes the title, so the split page's 3 are a
        // title and two lines.
        size_t lines;
        const char* title;
        const char* line2;
    };
    const Case cases[] = {
        {"btn_shengshi", "btn_dazaohelp", 6, "创世神装说明：", nullptr},
        {"btn_chaifen", "btn_chaifenhelp", 3, "拆分说明：", "1、目标装备必须是打造过的创世装备"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.help);
        pressPage(c.page);
        auto help = widget(kKey, c.help);
        ASSERT_TRUE(help);
        ASSERT_TRUE(help->isTouchEnabled());
        events.clear();
        host::Touch t;
        // A point just inside the picture's corner, turned into world coordinates because touches
        // are given in those.
        t.location = t.startLocation = help->convertToWorldSpace({1, 1});
        ASSERT_TRUE(help->onTouchBegan(t));
        auto tips = named(Notify::EVENT_PANEL_ON_ALERT);
        // The events are not cleared between press and release: one after the press, two after the
        // release, with the closing one at index 1.
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].fields["panel"], "tips");
        const auto& lines = tips[0].fields["infoTable"];
        ASSERT_EQ(lines.size(), c.lines);
        const std::string title = lines[0].get<std::string>();
        EXPECT_NE(title.find(c.title), std::string::npos) << title;
        EXPECT_NE(title.find("size='18'"), std::string::npos) << title;
        if (c.line2) {
            EXPECT_NE(lines[1].get<std::string>().find(c.line2), std::string::npos);
        }
        help->onTouchEnded(t);
        auto all = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(all.size(), 2u);
        // Lifting the finger closes under the name "all" with visible set to false, not under
        // "tips", the name that opened the help.
        EXPECT_EQ(all[1].fields["panel"], "all");
        EXPECT_EQ(all[1].fields["visible"], false);
    }
}

// ---- the shop list

TEST_F(DaZaoScreen, ShopRowsAreKeptAndListedWhileTheBoxStaysClosed) {
    openDaZao();
    push(kSsType, nlohmann::json{{"cmd", "senderShopData"},
                                 {"data", {{{"name", "创世石"}, {"vcion", 10}, {"id", kSsPartLow}}}}});
    frames(3);
    // The rows are stored and turned into list cells even though the box that holds them is never
    // opened, as the check on shopShown confirms.
    EXPECT_EQ(screen()->data().shopData.size(), 1u);
    auto list = widget<UITableView>(kKey, "listShop");
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->getModelByIndex(1));
    EXPECT_EQ(text(list->getModelByIndex(1), "labName"), "创世石");
    EXPECT_FALSE(screen()->shopShown());
    // Data that is no list counts as an empty one: the earlier row is dropped, not kept.
    push(kSsType, R"({"cmd":"senderShopData","data":"x"})");
    frames(1);
    EXPECT_TRUE(screen()->data().shopData.empty());
}

} // namespace panel_da_zao_test
