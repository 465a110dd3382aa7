// The role screen's frame and role page: the page chosen at opening and by the tabs, the main and
// vice sets with their views, the looks, the worn slots with their halos, the texts, the bars, the
// fight power, the attribute rows and the help button.
#include "app/panels/character/PanelFashion.h"
#include "app/init.h"
#include "app/layers/LayerAlert.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/NativeCore.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace panel_fashion_test {

using utiltest::tapThrough;

// Sets up a role, an empty item table and a private resource folder for each test. Tests describe
// the world with wear, file, atlas and the role's net values, open the screen, and then either
// read its widgets or raise an event and read them again.
class PanelFashionScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = PanelFashion::kKey;

    PanelFashionScreen() {
        // The list's scrolls run as widget animations, which the client's frame advances.
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
        // These are the defaults the tests build on: job 100 and gender 200. A test that needs
        // others sets them before it opens the screen, or raises an event afterwards.
        makeRole(10, 10);
        role->setNetValue(Const::net_name, std::string("侠客"));
        role->setNetValue(Const::net_job, int64_t(100));
        role->setNetValue(Const::net_gender, int64_t(200));
        NetClient.mItems.clear();
        auto& files = host::FileUtils::getInstance();
        // The search paths are saved before the test's folder is added, so that the destructor can
        // put back exactly the list found here.
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        // Both managers are shared and may hold animations and frames of an earlier test under the
        // same ids, so they are emptied before this test writes its own files.
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
    }
    // The search paths are restored while the folder still exists: members such as art are
    // destroyed after this body has run.
    ~PanelFashionScreen() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
        NetClient.mItems.clear();
    }

    // A file under the test's resource root.
    void file(const std::string& path, const std::string& content = "png") {
        // An output stream does not create folders, so the parents are made first. The default
        // content is no real picture; the tests compare picture names and not pixels.
        std::filesystem::create_directories(std::filesystem::path(art.path() + path).parent_path());
        std::ofstream(art.path() + path, std::ios::binary) << content;
    }
    // Two frames <prefix>00 and <prefix>01 of an animation of a group.
    void atlas(int group, int64_t id, const std::string& prefix) {
        // Writes one text line per frame. With the prefix "wingA_" the frames are wingA_00 and
        // wingA_01, and a test recognises the animation by the name of the first.
        std::string body;
        for (int i = 0; i < 2; ++i)
            body += "frame " + prefix + "0" + std::to_string(i) + " 0 0 8 8\n";
        file("anim/" + std::to_string(group) + "/" + std::to_string(id) + ".atlas", body);
    }
    // An item type of an icon and a quality band, worn at a position.
    static void wear(int32_t pos, int typeId, int icon, int banner = 0) {
        // Writes the type's configuration and the worn item directly, without any event. A screen
        // that is already open does not hear of it until the test raises one, for instance through
        // avatarChanged. An item already at the position is replaced.
        ItemCfg c;
        c.Id = typeId;
        c.Name = "item" + std::to_string(typeId);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.IconId = icon;
        c.Banner = banner;
        ItemConfig.LoadConfig(c);
        NetItem item;
        item.position = pos;
        item.mTypeID = typeId;
        item.mNumber = 1;
        NetClient.mItems[pos] = item;
    }
    // Tells an open screen to look at the worn items and the role's values again; tests call it
    // after they have changed either.
    static void avatarChanged() { NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE)); }

    // Opens the screen with the given record and lets it settle before checking it. Whatever the
    // screen reads while it is built, such as worn items, must be in place before this call.
    void openRole(nlohmann::json extra = nlohmann::json::object()) {
        open(kKey, std::move(extra));
        settle();
        ASSERT_TRUE(isOpen(kKey));
    }
    PanelFashion* screen() const { return module<PanelFashion>(kKey); }
    void tapOn(const std::string& name) {
        tapThrough(widget(kKey, name));
        settle();
    }
    // The cast of a null node is null as well, so a missing node and a node of another kind both
    // give a text that matches no picture name.
    static std::string shows(const host::NodePtr& node) {
        auto s = std::dynamic_pointer_cast<host::Sprite>(node);
        return s ? s->getPictureName() : "<no sprite>";
    }
    // Rows count from 1. The result is null when the list is missing or has no cell for the row.
    host::WidgetPtr listRow(int64_t row) {
        auto view = widget<UITableView>(kKey, "listAttr");
        return view ? view->getModelByIndex(row) : nullptr;
    }
    // Name and value come back together so that one comparison covers the whole row; a row without
    // a cell gives a pair that equals no expected one.
    std::pair<std::string, std::string> shownRow(int64_t row) {
        auto cell = listRow(row);
        if (!cell)
            return {"<no row>", ""};
        return {text(cell, "lbl_name"), text(cell, "lbl_value")};
    }

    // The test's own resource folder, put on the search paths by the constructor.
    testsupport::TempDir art;
    // The search paths as they were before the test, for the destructor.
    std::vector<std::string> savedPaths;
};

// ---- pages

TEST_F(PanelFashionScreen, TheOpenRecordChoosesTheFirstPage) {
    // An opening record and the page it must lead to.
    struct Case {
        nlohmann::json record;
        std::string page; // "" for none
    };
    // A whole number in tab decides, even against index. A tab of another type is passed over and
    // index is tried by the same rule; with neither, the role page opens. So tab "2" with index 3
    // gives zuoqi, while tab 0 or 4 is a number without a page and gives none rather than the role
    // page. mParam has no say, even when it holds a tab of its own.
    const Case cases[] = {
        {nlohmann::json::object(), "role"},
        {{{"tab", 2}}, "fashion"},
        {{{"tab", 3}}, "zuoqi"},
        {{{"tab", 4}}, ""},
        {{{"tab", 0}}, ""},
        {{{"tab", "2"}}, "role"},
        {{{"tab", "2"}, {"index", 3}}, "zuoqi"},
        {{{"index", 2}}, "fashion"},
        {{{"tab", nullptr}, {"index", "3"}}, "role"},
        {{{"mParam", "recyle"}, {"tab", 3}, {"index", 2}}, "zuoqi"},
        {{{"mParam", {{"tab", 1}}}, {"tab", 2}}, "fashion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        openRole(c.record);
        // With no page chosen the name is empty, and the role layout stays visible as it does for
        // the role page.
        EXPECT_EQ(screen()->currentPage(), c.page);
        EXPECT_EQ(shown(kKey, "roleLayout"), c.page == "role" || c.page.empty())
            << "only another page hides the role layout";
        for (const char* key : {"role", "fashion", "zuoqi"})
            EXPECT_EQ(screen()->pageRoot(key) != nullptr, c.page == key) << key << ": built only when shown";
        EXPECT_TRUE(screen()->mainEquipsShown());
        EXPECT_TRUE(shown(kKey, "box_main_equips"));
        EXPECT_FALSE(shown(kKey, "box_vice_equips"));
        // The screen is closed and a frame run so that the next record meets a newly built one.
        close(kKey);
        frames(1);
    }
}

// Opens on the fashion page, so that page's root is known before any tab is tapped and can be
// compared with the one shown after going away and coming back.
TEST_F(PanelFashionScreen, TabsShowTheirPagesBuildingEachOnceAndOnlyTheRolePageShowsTheRoleLayout) {
    openRole({{"tab", 2}});
    auto fashionRoot = screen()->pageRoot("fashion");
    ASSERT_TRUE(fashionRoot);
    EXPECT_EQ(fashionRoot->getPosition(), (host::Vec2{0, 0}));
    auto bar = widget<UITab>(kKey, "box_tab");
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->getTabs().size(), 3u);
    struct Step {
        int tab;
        const char* page;
    };
    // Visits the role, zuoqi and fashion pages and ends on the role page again. At the first step
    // zuoqi has not been built, which is why a null root is passed over below.
    for (const Step& s : {Step{1, "role"}, Step{3, "zuoqi"}, Step{2, "fashion"}, Step{1, "role"}}) {
        SCOPED_TRACE(s.tab);
        tapThrough(bar->getItemByIndex(s.tab));
        settle();
        EXPECT_EQ(screen()->currentPage(), s.page);
        EXPECT_EQ(shown(kKey, "roleLayout"), std::string(s.page) == "role");
        for (const char* key : {"role", "fashion", "zuoqi"})
            if (auto root = screen()->pageRoot(key)) {
                EXPECT_EQ(root->isVisible(), std::string(s.page) == key) << key;
            }
    }
    // The pointers are compared, so a page rebuilt with the same content would fail.
    EXPECT_EQ(screen()->pageRoot("fashion"), fashionRoot) << "a built page is kept";
    EXPECT_TRUE(screen()->lookPage(FashionPage::Kind::Fashion));
    EXPECT_TRUE(screen()->lookPage(FashionPage::Kind::Zuoqi));
    // An index without a page changes nothing.
    for (int64_t index : {0, 4, -1})
        screen()->showPanelPage(index);
    // The role page was the last one tapped and stays. At opening, 0 and 4 leave no page at all;
    // here they leave the current one alone.
    EXPECT_EQ(screen()->currentPage(), "role");
}

// ---- sets and views

TEST_F(PanelFashionScreen, ViceSetViewsHideTheFourLooksButNeverTouchTheShield) {
    // The hat and the shield are worn before the opening so that both pictures are visible at the
    // start, and any later hiding must come from the view buttons.
    wear(Const::ITEM_DUNPAI_POSITION, 91001, 4401);
    wear(Const::ITEM_DOULI_POSITION, 91002, 4402);
    file("stateitem/dunpai/4401.png");
    file("stateitem/douli/4402.png");
    openRole();
    ASSERT_TRUE(shown(kKey, "img_dunpai"));
    ASSERT_TRUE(shown(kKey, "img_douli"));
    // The button's picture depends on the set on show: btn_role_fu with the main set, btn_role_zhu
    // with the vice set.
    EXPECT_EQ(widget<host::Button>(kKey, "btn_switch_equips")->getNormalTexture(), "btn_role_fu");

    // While the main set shows, the view buttons do nothing.
    for (const char* view : {"xz_look", "cs_look"}) {
        auto b = widget(kKey, view);
        ASSERT_TRUE(b);
        // The buttons sit in the hidden ts_panel: a tap cannot reach them, so click them directly.
        b->getParent()->setVisible(true);
        tapOn(view);
        // The panel is hidden again, because the steps below check its visibility and must start
        // from the state the screen itself made.
        b->getParent()->setVisible(false);
        EXPECT_TRUE(shown(kKey, "box_main_equips")) << view;
        EXPECT_FALSE(shown(kKey, "box_xz_equips")) << view;
        EXPECT_FALSE(shown(kKey, "box_cs_equips")) << view;
        EXPECT_TRUE(shown(kKey, "img_role")) << view;
    }

    // One tap and the state of the whole screen after it.
    struct Step {
        const char* tap;
        const char* box; // the one box of the four shown
        bool looks;      // body, wing... shown
        bool main;
        const char* switchPicture;
    };
    // The steps run on one screen, each from where the last one ended. The final one leaves from
    // the xz view straight to the main set and must bring the looks back as well. An empty box
    // means that none of the four vice boxes is shown.
    const Step steps[] = {
        {"btn_switch_equips", "box_vice_equips", true, false, "btn_role_zhu"},
        {"xz_look", "box_xz_equips", false, false, "btn_role_zhu"},
        {"lb_look", "box_lb_equips", false, false, "btn_role_zhu"},
        {"cs_look", "box_cs_equips", false, false, "btn_role_zhu"},
        {"sq_look", "box_vice_equips", true, false, "btn_role_zhu"},
        {"xz_look", "box_xz_equips", false, false, "btn_role_zhu"},
        {"btn_switch_equips", "", true, true, "btn_role_fu"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tap);
        tapOn(s.tap);
        EXPECT_EQ(shown(kKey, "box_main_equips"), s.main);
        // The panel with the view buttons goes with the vice set and is hidden with the main one.
        EXPECT_EQ(shown(kKey, "ts_panel"), !s.main);
        for (const char* box : {"box_vice_equips", "box_xz_equips", "box_lb_equips", "box_cs_equips"})
            EXPECT_EQ(shown(kKey, box), std::string(box) == s.box) << box;
        EXPECT_EQ(shown(kKey, "img_role"), s.looks);
        EXPECT_EQ(shown(kKey, "img_weapon"), s.looks);
        EXPECT_EQ(shown(kKey, "img_douli"), s.looks);
        EXPECT_TRUE(shown(kKey, "img_dunpai")) << "the shield keeps its state";
        EXPECT_EQ(screen()->mainEquipsShown(), s.main);
        EXPECT_EQ(widget<host::Button>(kKey, "btn_switch_equips")->getNormalTexture(), s.switchPicture);
        // The order of box_role must come out of every switch unchanged.
        EXPECT_EQ(widget(kKey, "box_role")->getLocalZOrder(), 4);
    }
}

// ---- worn slots

TEST_F(PanelFashionScreen, WornSlotsCarryTheirTagsTipsKindsAndHalosChosenAtBuild) {
    // Three halo animations with distinct prefixes, so that the frame name tells which id a slot
    // has chosen.
    atlas(AVATAR_RES::EFFECT, 65077, "plain_");
    atlas(AVATAR_RES::EFFECT, 65078, "band4_");
    atlas(AVATAR_RES::EFFECT, 65081, "band7_");
    // Worn before the opening, because a slot picks its halo while the frame is built: band 4 for
    // the weapon, 0 for the cloth and 7 for the pendant.
    wear(Const::ITEM_WEAPON_POSITION, 92001, 6001, 4);
    wear(Const::ITEM_CLOTH_POSITION, 92002, 5001, 0);
    wear(Const::ITEM_JADE_PENDANT_POSITION, 92003, 7001, 7);
    openRole();
    // What one slot must carry. An empty etype means that the cell has no tag at all, and tips
    // tells whether the slot has a tips kind.
    struct Case {
        int row;
        int32_t pos;
        std::optional<int> etype;
        bool tips;
        const char* halo;
    };
    // A sample of the 26 rows, picked so that slots with and without a tag, with and without tips,
    // and worn and empty are all among them.
    const Case cases[] = {
        {1, Const::ITEM_WEAPON_POSITION, Const::EQUIP_TAG::WEAPON, true, "band4_00"},
        {2, Const::ITEM_CLOTH_POSITION, Const::EQUIP_TAG::CLOTH, true, "plain_00"},
        {3, Const::ITEM_GLOVE1_POSITION, Const::EQUIP_TAG::GLOVE, true, "plain_00"},
        {11, Const::ITEM_JADE_PENDANT_POSITION, std::nullopt, false, "band7_00"},
        {12, Const::ITEM_SHIELD_POSITION, std::nullopt, false, "plain_00"},
        {14, Const::ITEM_FACE_CLOTH_POSITION, std::nullopt, true, "plain_00"},
        {16, Const::ITEM_WOLFANG_POSITION, std::nullopt, false, "plain_00"},
        {22, Const::ITEM_DOULI_POSITION, Const::EQUIP_TAG::DOULI, true, "plain_00"},
        {23, Const::ITEM_DUNPAI_POSITION, Const::EQUIP_TAG::DUNPAI, true, "plain_00"},
        {26, Const::ITEM_TAOZ2_POSITION, std::nullopt, true, "plain_00"},
    };
    for (const Case& c : cases) {
        const std::string name = "equip_" + std::to_string(c.row);
        SCOPED_TRACE(name);
        auto cell = widget(kKey, name);
        ASSERT_TRUE(cell);
        auto slot = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->itemPos, c.pos);
        EXPECT_EQ(slot->tipsType.has_value(), c.tips);
        if (c.tips) {
            EXPECT_EQ(slot->tipsType, Const::TIPS_TYPE::GENERAL);
        }
        EXPECT_FALSE(slot->iconType) << "a double tap does nothing";
        // The lookup gives a null pointer when no tag is stored; turning it into an optional lets
        // one comparison cover both cases.
        const int* tag = cell->getUser<int>(WornSlots::kTagKey);
        EXPECT_EQ(tag ? std::optional<int>(*tag) : std::nullopt, c.etype);
        auto halo = cell->getChildByName(WornSlots::kHaloName);
        ASSERT_TRUE(halo);
        EXPECT_EQ(halo->getPosition(), (host::Vec2{32, 32}));
        EXPECT_EQ(shows(halo), c.halo);
    }
    // The halo stays as chosen when the frame was built.
    NetClient.mItems.erase(Const::ITEM_WEAPON_POSITION);
    // The weapon is gone from the table and the screen has been told. A halo chosen now would be
    // plain_00, that of an empty slot, so band4_00 proves that the old choice stands.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", Const::ITEM_WEAPON_POSITION}}));
    settle();
    EXPECT_EQ(shows(widget(kKey, "equip_1")->getChildByName(WornSlots::kHaloName)), "band4_00");
}

// A positive band gives 65074 plus the band: 1 leads to 65075, 4 to 65078 and 9 to 65083. An empty
// slot, band 0 and a negative band share 65077.
TEST_F(PanelFashionScreen, HaloIdsFollowTheWornItemsBand) {
    struct Case {
        std::optional<int> banner; // nothing: the slot is empty
        int halo;
    };
    const Case cases[] = {{std::nullopt, 65077}, {0, 65077}, {-3, 65077}, {1, 65075}, {4, 65078}, {9, 65083}};
    for (const Case& c : cases) {
        // -999 merely marks the empty slot in the failure message.
        SCOPED_TRACE(c.banner ? *c.banner : -999);
        NetClient.mItems.clear();
        if (c.banner)
            wear(Const::ITEM_RING1_POSITION, 93001, 8001, *c.banner);
        // The halo is worked out from the item table alone; no screen is open here.
        EXPECT_EQ(PanelFashion::haloOf(Const::ITEM_RING1_POSITION), c.halo);
    }
    EXPECT_EQ(PanelFashion::equipInfo().size(), 26u);
}

// ---- looks

TEST_F(PanelFashionScreen, LooksFollowFashionClothWeaponAndGender) {
    // The role's gender and fashion, the icons of the worn pieces, and the pictures that must
    // result.
    struct Case {
        const char* what;
        int64_t gender;
        int64_t fashion;
        std::optional<int> cloth, weapon, fashionWeapon;
        const char* body;
        const char* weaponPicture;
        bool hatAndShield;
    };
    // The body takes the fashion if there is one, else the cloth's icon, else a bare body that is
    // the same for both genders. The weapon takes the fashion weapon's icon, else the weapon's,
    // else a default that differs by gender: 11100012 for 200 and 11110012 for 201. A worn fashion
    // hides the hat and the shield but leaves the weapon.
    const Case cases[] = {
        {"bare, male", 200, 0, {}, {}, {}, "stateitem/cloth/11100002.png", "stateitem/weapon/11100012.png", true},
        {"bare, female", 201, 0, {}, {}, {}, "stateitem/cloth/11100002.png", "stateitem/weapon/11110012.png", true},
        {"cloth and weapon", 201, 0, 5001, 6001, {}, "stateitem/cloth/5001.png", "stateitem/weapon/6001.png", true},
        {"fashion weapon wins", 200, 0, 5001, 6001, 6101, "stateitem/cloth/5001.png",
         "stateitem/fashionweapon/6101.png", true},
        {"fashion worn", 200, 9001, 5001, 6001, {}, "stateitem/fashion/9001.png", "stateitem/weapon/6001.png", false},
        {"fashion without cloth",
         201,
         9002,
         {},
         {},
         {},
         "stateitem/fashion/9002.png",
         "stateitem/weapon/11110012.png",
         false},
    };
    for (const char* path : {"stateitem/cloth/11100002.png", "stateitem/weapon/11100012.png",
                             "stateitem/weapon/11110012.png", "stateitem/cloth/5001.png", "stateitem/weapon/6001.png",
                             "stateitem/fashionweapon/6101.png", "stateitem/fashion/9001.png",
                             "stateitem/fashion/9002.png", "stateitem/douli/4402.png", "stateitem/dunpai/4401.png"})
        file(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pieces of the previous case would otherwise still be worn, and the cases without cloth
        // or weapon would not reach their defaults.
        NetClient.mItems.clear();
        role->setNetValue(Const::net_gender, c.gender);
        role->setNetValue(Const::net_fashion, c.fashion);
        if (c.cloth)
            wear(Const::ITEM_CLOTH_POSITION, 94001, *c.cloth);
        if (c.weapon)
            wear(Const::ITEM_WEAPON_POSITION, 94002, *c.weapon);
        if (c.fashionWeapon)
            wear(Const::ITEM_FASHION_WEAPON_POSITION, 94003, *c.fashionWeapon);
        // Hat and shield are worn in every case, so when they are missing from the screen the
        // fashion is the reason.
        wear(Const::ITEM_DOULI_POSITION, 94004, 4402);
        wear(Const::ITEM_DUNPAI_POSITION, 94005, 4401);
        openRole();
        EXPECT_EQ(picture(kKey, "img_role"), c.body);
        EXPECT_EQ(picture(kKey, "img_weapon"), c.weaponPicture);
        EXPECT_EQ(shown(kKey, "img_douli"), c.hatAndShield);
        EXPECT_EQ(shown(kKey, "img_dunpai"), c.hatAndShield);
        // A hidden look has its picture cleared too, not merely its visibility switched off.
        EXPECT_EQ(picture(kKey, "img_douli"), c.hatAndShield ? "stateitem/douli/4402.png" : "");
        EXPECT_EQ(picture(kKey, "img_dunpai"), c.hatAndShield ? "stateitem/dunpai/4401.png" : "");
        close(kKey);
        frames(1);
    }
}

// Checks the places and the drawing order first, then uses made-up picture names as markers: a
// look that is loaded again loses its marker, one that is left alone keeps it.
TEST_F(PanelFashionScreen, LookPicturesStandInTheirPlacesAndReloadOnlyWhenTheirIdChanges) {
    for (const char* path : {"stateitem/cloth/5001.png", "stateitem/cloth/5002.png", "stateitem/weapon/11100012.png",
                             "stateitem/douli/4402.png"})
        file(path);
    wear(Const::ITEM_CLOTH_POSITION, 95001, 5001);
    wear(Const::ITEM_DOULI_POSITION, 95004, 4402);
    openRole();
    // Where a look stands in the role layout and at what scale.
    struct Place {
        const char* name;
        host::Vec2 at;
        float scale;
    };
    // Listed from the bottom upwards, since the loop expects a growing index among the layout's
    // children: wing, body, weapon, hat, shield.
    const Place places[] = {{"img_wing", {260, 135}, 1.75f},
                            {"img_role", {255, 240}, 1},
                            {"img_weapon", {266, 292}, 1},
                            {"img_douli", {274, 430}, 1},
                            {"img_dunpai", {320, 250}, 1}};
    auto layout = widget(kKey, "roleLayout");
    // Starts below 0 so that a look at index 0 also passes.
    int lastOrder = -1;
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        auto pic = widget(kKey, p.name);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->getParent(), layout.get());
        EXPECT_EQ(pic->getPosition(), p.at);
        EXPECT_FLOAT_EQ(pic->getScale(), p.scale);
        const auto& kids = layout->getChildren();
        const int order = static_cast<int>(std::find(kids.begin(), kids.end(), pic) - kids.begin());
        EXPECT_GT(order, lastOrder) << "drawn above the ones before";
        lastOrder = order;
    }

    // The same ids: nothing is loaded again, so a picture put there stays.
    widget<host::ImageView>(kKey, "img_role")->loadTexture("probe_body");
    widget<host::ImageView>(kKey, "img_douli")->loadTexture("probe_hat");
    avatarChanged();
    settle();
    EXPECT_EQ(picture(kKey, "img_role"), "probe_body");
    EXPECT_EQ(picture(kKey, "img_douli"), "probe_hat");

    // A new cloth reloads the body only; taking the hat off clears and hides it.
    wear(Const::ITEM_CLOTH_POSITION, 95002, 5002);
    // Cloth and hat change under one event, so the two looks are shown to be judged separately.
    NetClient.mItems.erase(Const::ITEM_DOULI_POSITION);
    avatarChanged();
    settle();
    EXPECT_EQ(picture(kKey, "img_role"), "stateitem/cloth/5002.png");
    EXPECT_EQ(picture(kKey, "img_douli"), "");
    EXPECT_FALSE(shown(kKey, "img_douli"));
    // Worn again, the hat is loaded again though its id is the one it had.
    wear(Const::ITEM_DOULI_POSITION, 95004, 4402);
    avatarChanged();
    settle();
    // Clearing the picture must also forget the id it was loaded for; otherwise 4402 would count
    // as unchanged and the hat would stay blank.
    EXPECT_EQ(picture(kKey, "img_douli"), "stateitem/douli/4402.png");
    EXPECT_TRUE(shown(kKey, "img_douli"));
}

// Takes one open screen from wing 3 to wing 5 to no wing, raising the avatar event after each
// change.
TEST_F(PanelFashionScreen, TheWingEffectIsAddedOnceThenSwitchedAndAMissingWingHidesThePicture) {
    atlas(AVATAR_RES::WING, 3, "wingA_");
    atlas(AVATAR_RES::WING, 5, "wingB_");
    role->setNetValue(Const::net_wing, int64_t(3));
    openRole();
    auto wing = widget(kKey, "img_wing");
    ASSERT_TRUE(wing);
    auto effect = wing->getChildByName("wingEffect");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getPosition(), (host::Vec2{0, 0}));
    EXPECT_EQ(shows(effect), "wingA_00");
    EXPECT_TRUE(wing->isVisible());

    role->setNetValue(Const::net_wing, int64_t(5));
    avatarChanged();
    settle();
    // Comparing the nodes shows that a second effect is not laid over the first.
    EXPECT_EQ(wing->getChildByName("wingEffect"), effect) << "the same child plays the new wing";
    EXPECT_EQ(shows(effect), "wingB_00");

    // An empty value stands for a role without a wing.
    role->setNetValue(Const::net_wing, core::Value{});
    avatarChanged();
    settle();
    EXPECT_FALSE(wing->isVisible());
    // The effect is removed from the picture, not just hidden along with it.
    EXPECT_FALSE(wing->getChildByName("wingEffect"));
}

// ---- texts and voice

TEST_F(PanelFashionScreen, NameGuildJobAndOneVoice) {
    // The role's guild and job, with the text, the job picture and the sound they must lead to.
    struct Case {
        std::string guild;
        int64_t job;
        const char* guildShown;
        const char* jobFrame;
        const char* voice;
    };
    // An empty guild name shows a fixed text instead. The last name holds markup, which must
    // appear letter for letter and not be turned into colour.
    const Case cases[] = {
        {"", 100, "暂无行会", "img_role_zhan", "sound/manWarrior_a.mp3"},
        {"青龙会", 101, "青龙会", "img_role_fa", "sound/manMage_a.mp3"},
        {"<font color=#ff0000>红</font>", 102, "<font color=#ff0000>红</font>", "img_role_dao",
         "sound/manMtaoist_a.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        // The recorder lives for one case, so the voices of earlier openings are not counted.
        screentest::PlayedSounds sounds;
        role->setNetValue(Const::net_guild_name, c.guild);
        role->setNetValue(Const::net_job, c.job);
        openRole();
        EXPECT_EQ(text(holder(kKey), "lbl_guild_name"), c.guildShown);
        EXPECT_EQ(text(holder(kKey), "lbl_role_name"), "侠客");
        EXPECT_EQ(picture(kKey, "img_Job"), c.jobFrame);
        const auto played = sounds.files();
        // Other sounds may be played as well; what matters is that this voice is heard exactly
        // once per opening.
        EXPECT_EQ(std::count(played.begin(), played.end(), std::string(c.voice)), 1);
        close(kKey);
        frames(1);
    }
}

TEST_F(PanelFashionScreen, AGuildAttributeTheAvatarLacksShowsNoGuild) {
    // Replaces the fixture's role by one on which no attribute has been set. The guild then reads
    // as it does for an empty name, and the role's name is blank.
    auto ghost = std::make_shared<core::NetGhost>(7, 0);
    role = std::make_shared<core::PixesGhost>(ghost);
    openRole();
    EXPECT_EQ(text(holder(kKey), "lbl_guild_name"), "暂无行会");
    EXPECT_EQ(text(holder(kKey), "lbl_role_name"), "");
}

// ---- role page

TEST_F(PanelFashionScreen, AttributeRowsAreReadAtOpeningAndHpChangesAnimateTheBarOnly) {
    // A reference to the shared character, so the later changes to c are what the open screen
    // would see if it read the values again.
    NetCharacter& c = NetClient.mCharacter;
    c.mDC = 10, c.mMaxDC = 25, c.mAC = 3, c.mMaxAC = 7, c.mMAC = 4, c.mMaxMAC = 9;
    c.mAccuracy = 12, c.mDodge = 8, c.holyDam = 40, c.critProb = 250, c.critPoint = 300, c.tenacity = 6, c.mLuck = 2,
    c.mFightPoint = 12345;
    role->setNetValue(Const::net_pkvalue, int64_t(150));
    role->setNetValue(Const::net_hp, int64_t(50));
    role->setNetValue(Const::net_maxhp, int64_t(200));
    role->setNetValue(Const::net_mp, int64_t(30));
    role->setNetValue(Const::net_maxmp, int64_t(60));
    openRole();

    // A pair of values is shown as "low - high". critProb counts hundredths of a percent, so 250
    // becomes 2.5%, while critPoint 300 is shown as it stands. The test gives no source for the
    // three rows at 0.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"物   攻：", "10 - 25"}, {"物   防：", "3 - 7"}, {"魔   防：", "4 - 9"}, {"准   确：", "12"},
        {"闪   避：", "8"},       {"神圣伤害：", "40"},   {"暴击概率：", "2.5%"}, {"暴击伤害：", "300"},
        {"韧   性：", "6"},       {"幸   运：", "2"},     {"PK   值：", "150"},   {"内功恢复：", "0"},
        {"生命恢复：", "0"},      {"暴击免伤：", "0"},
    };
    auto list = widget<UITableView>(kKey, "listAttr");
    ASSERT_TRUE(list);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The loop counts from 0 and the list from 1. Each row is scrolled to and given half a
        // second to arrive before it is read.
        list->autoMoveToIndex(static_cast<int64_t>(i + 1));
        seconds(0.5);
        EXPECT_EQ(shownRow(static_cast<int64_t>(i + 1)), rows[i]) << i + 1;
    }

    auto hp = widget<UILoadingBar>(kKey, "bar_hp");
    auto mp = widget<UILoadingBar>(kKey, "bar_mp");
    auto power = widget<UILoadingBar>(kKey, "bar_power");
    ASSERT_TRUE(hp && mp && power);
    EXPECT_DOUBLE_EQ(hp->getValue(), 50);
    EXPECT_DOUBLE_EQ(hp->getMax(), 200);
    EXPECT_DOUBLE_EQ(mp->getValue(), 30);
    // The role has no inner power set in this test.
    EXPECT_DOUBLE_EQ(power->getValue(), 0) << "a missing value counts as 0";
    EXPECT_EQ(hp->getLabel()->getString(), "50/200");

    // Two attributes are changed along with the HP. If the rows followed, row 1 would read "99 -
    // 25" and row 7 "3%".
    c.mDC = 99, c.critProb = 300;
    role->setNetValue(Const::net_hp, int64_t(150));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SELF_HPMP_CHANGE));
    // A quarter of a second lands in the middle of the movement, so the value must lie strictly
    // between the old 50 and the new 150.
    seconds(0.25);
    EXPECT_GT(hp->getValue(), 50);
    EXPECT_LT(hp->getValue(), 150) << "the bar moves, it does not jump";
    seconds(2);
    EXPECT_DOUBLE_EQ(hp->getValue(), 150);
    // Back to the first rows through the host table: at the last rows the list's scroll index
    // reads 1, so autoMoveToIndex(1) would stay put.
    list->getTableView()->setContentOffset(list->getTableView()->minContainerOffset());
    seconds(0.5);
    EXPECT_EQ(shownRow(1), rows[0]) << "the rows keep the values of the opening";
    list->autoMoveToIndex(7);
    seconds(0.5);
    // Row 7 is the crit chance and must still read 2.5%.
    EXPECT_EQ(shownRow(7), rows[6]);
}

// The digits are read at opening and again on an inner power event; an HP event leaves them alone.
TEST_F(PanelFashionScreen, FightPowerDigitsFollowInnerPowerChanges) {
    NetClient.mCharacter.mFightPoint = 4321;
    role->setNetValue(Const::net_power, int64_t(5));
    role->setNetValue(Const::net_maxpower, int64_t(10));
    openRole();
    auto plate = widget(kKey, "Image_2");
    ASSERT_TRUE(plate);
    // The digits are a child of the plate found by name; the cast also checks that they are drawn
    // from a digit picture and are no ordinary text.
    auto digits = std::dynamic_pointer_cast<host::TextAtlas>(plate->getChildByName("fightPoint"));
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getString(), "4321");
    EXPECT_EQ(digits->getPictureName(), "fonts/www.png");
    EXPECT_FLOAT_EQ(digits->getCellWidth(), 20);
    EXPECT_FLOAT_EQ(digits->getCellHeight(), 32);
    EXPECT_EQ(digits->getFirstChar(), U'0');
    EXPECT_FLOAT_EQ(digits->getScale(), 1.25f);
    EXPECT_EQ(digits->getPosition(), (host::Vec2{85, 20}));
    EXPECT_DOUBLE_EQ(widget<UILoadingBar>(kKey, "bar_power")->getValue(), 5);

    auto point = screen()->pageRoot("role")->getChildByName("pointEffect");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getPosition(), (host::Vec2{680, 28}));
    EXPECT_FLOAT_EQ(point->getScale(), 1.5f);
    // The effect sits on the page's root, so a scale given to the root by mistake would enlarge
    // the entire page.
    EXPECT_FLOAT_EQ(screen()->pageRoot("role")->getScale(), 1) << "the effect's scale is its own";

    NetClient.mCharacter.mFightPoint = 98765;
    role->setNetValue(Const::net_power, int64_t(10));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_INNERPOWER_CHANGE));
    // Long enough for the power bar to finish its movement from 5 to 10 before it is read.
    seconds(2);
    EXPECT_EQ(digits->getString(), "98765");
    EXPECT_DOUBLE_EQ(widget<UILoadingBar>(kKey, "bar_power")->getValue(), 10);
    // An HP change alone leaves the digits as they are.
    NetClient.mCharacter.mFightPoint = 1;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SELF_HPMP_CHANGE));
    frames(1);
    EXPECT_EQ(digits->getString(), "98765");
}

TEST_F(PanelFashionScreen, HoldingTheAttributeHelpShowsItsLinesAndEveryEndClosesAllAlerts) {
    openRole();
    auto help = widget(kKey, "btn_attr_desc");
    ASSERT_TRUE(help);
    // The press goes to the middle of the button in world coordinates, straight through the
    // dispatcher, because the test has to look at the alerts between the press and its end.
    const host::Size s = help->getContentSize();
    const host::Vec2 at = help->convertToWorldSpace({s.width / 2, s.height / 2});
    auto& d = host::TouchDispatcher::shared();
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "release");
        // Clears the alerts of the previous round, so that one is expected after the press and two
        // after the end.
        events.clear();
        d.touchBegan(1, at);
        auto down = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].get<std::string>("panel"), "tips");
        // The fallback is the opposite of the expected value here and in the check after the end,
        // so an event without the field fails.
        EXPECT_TRUE(down[0].get<bool>("visible", false));
        EXPECT_EQ(down[0].fields["infoTable"], nlohmann::json(PanelFashion::attrDespLines()));
        if (cancel)
            d.touchCancelled(1, at);
        else
            d.touchEnded(1, at);
        auto all = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1].get<std::string>("panel"), "all");
        EXPECT_FALSE(all[1].get<bool>("visible", true));
    }
    // Without this, two empty lists would have satisfied the comparison above.
    EXPECT_FALSE(PanelFashion::attrDespLines().empty());
}

TEST_F(PanelFashionScreen, ScrollButtonsMoveTheListOneRowEachWayAndTheDownButtonIsTurned) {
    openRole();
    auto list = widget<UITableView>(kKey, "listAttr");
    ASSERT_TRUE(list);
    EXPECT_FLOAT_EQ(widget(kKey, "downbtn")->getRotation(), 180);
    // Starts at row 5 so that there is room to move both ways; at either end of the list one
    // button would have nothing to scroll.
    list->autoMoveToIndex(5);
    seconds(0.5);
    // The container's height in the view stands for the scroll position: it falls towards the
    // first row and rises towards the last.
    const auto offset = [&] { return list->getContainer()->getPosition().y; };
    const float start = offset();
    tapOn("upbtn");
    seconds(0.5);
    const float afterUp = offset();
    EXPECT_LT(afterUp, start) << "towards the first row";
    tapOn("downbtn");
    seconds(0.5);
    const float afterDown = offset();
    EXPECT_GT(afterDown, afterUp) << "towards the last row";
    // The way back down is taken as the step, and it may not be longer than the visible part of
    // the list.
    const float row = afterDown - afterUp;
    EXPECT_GT(row, 0);
    EXPECT_LE(row, list->getContentSize().height) << "one row, not a page";
}

// Sends seven bodies to each of three types, 21 pushes in all, to one open screen: empty, no JSON,
// JSON that is no object, a command that is no text, and known commands with unusable data.
TEST_F(PanelFashionScreen, MalformedPushesOnEveryTypeChangeNothingAndBreakNothing) {
    // The fashion page is opened so that it has been built when the pushes arrive.
    openRole({{"tab", 2}});
    for (const char* type : {"PanelFashion", "PanelZuoqi", "Zuoqi"})
        for (const char* body :
             {"", "not json", "[]", "null", R"({"cmd":5})", R"({"cmd":"getFashionPreview","Data":7})",
              R"({"cmd":"dress_fashion","data":{"id":"x"}})"}) {
            SCOPED_TRACE(std::string(type) + " " + body);
            push(type, body);
            // A frame runs after each push, so that work put off until the next frame also happens
            // under the trace of its own body.
            frames(1);
        }
    EXPECT_TRUE(isOpen(kKey));
    // Besides surviving, the screen must not have been moved to another page by a push.
    EXPECT_EQ(screen()->currentPage(), "fashion");
}

} // namespace panel_fashion_test
