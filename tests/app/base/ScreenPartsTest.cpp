// The parts several screens share: result effects, cost colours, shop rows and money labels,
// worn-slot tables, the inner-look figure and attribute rows, on real widgets in a running scene.
#include "../HudFixture.h"
#include "../ItemTipsFixture.h"

#include "app/Const.h"
#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/InnerLook.h"
#include "app/panels/base/ResultEffect.h"
#include "app/panels/base/WornSlots.h"
#include "app/panels/forging/CostColour.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace screen_parts_test {

// Item slots and frame animations: atlases in a temporary folder, played by the host's actions.
class ScreenPartsTest : public itemtest::ItemTipsFixture {
protected:
    // The animation and sprite frame managers are singletons that outlive a test, so both are
    // emptied before the search path turns to the temporary folder. Otherwise frames kept from an
    // earlier test could answer for the same ids.
    ScreenPartsTest() {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths({dir.path()});
        // The runner hands the animation to the node as an action, so it advances only with the
        // frames a test runs. An animation that yields no action starts nothing.
        core::AnimationManager::getInstance().setRunner([](const host::NodePtr& node, const core::AnimationPtr& a) {
            if (auto action = core::animationAction(a))
                node->runAction(action);
        });
        // Each atlas has its own frame prefix, so a picture name alone tells which animation runs
        // and how far it is: "ko_02" is the third frame of 65400.
        atlas(AVATAR_RES::EFFECT, 60015, "ok_", 3);
        atlas(AVATAR_RES::EFFECT, 65400, "ko_", 3);
        atlas(AVATAR_RES::ICLOTH, 7001, "body_", 2);
        atlas(AVATAR_RES::ICLOTH, 7002, "wpn_", 2);
        atlas(AVATAR_RES::ICLOTH, 10000000, "bare_", 1);
    }
    // This body runs before the member dir is destroyed, so the search path into the folder is
    // given up first. mOthersItems is cleared because tests of inspected players write to it
    // directly.
    ~ScreenPartsTest() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().reset();
        NetClient.mOthersItems.clear();
    }
    // An atlas of `count` frames <prefix>00, <prefix>01, ... for (group, id).
    void atlas(int group, int id, const std::string& prefix, int count) {
        const std::string folder = dir.path() + "anim/" + std::to_string(group);
        std::filesystem::create_directories(folder);
        // For the id 60015 with prefix "ok_" and count 3 this writes 60015.atlas with the frames
        // ok_00, ok_01 and ok_02. The stream closes when the function returns, so the file is
        // complete before a test can load it.
        std::ofstream out(folder + "/" + std::to_string(id) + ".atlas");
        for (int i = 0; i < count; ++i)
            out << "frame " << prefix << (i < 10 ? "0" : "") << i << " 0 0 8 8\n";
    }
    // The page hangs in the running scene. Tests call removeFromParent on it to play a screen that
    // has gone.
    host::WidgetPtr page() {
        auto p = host::Widget::create();
        p->setContentSize({600, 600});
        scene->addChild(p);
        return p;
    }
    static std::string shows(const host::NodePtr& node) {
        auto* s = dynamic_cast<host::Sprite*>(node.get());
        return s ? s->getPictureName() : "<no sprite>";
    }
    // Released children are left out, so a holder that has ended does not count even if it were
    // still in the list. The comparison adds 1 for each match.
    static size_t childrenNamed(const host::NodePtr& parent, const std::string& name) {
        size_t n = 0;
        for (const auto& c : parent->getChildren())
            n += c && !c->isReleased() && c->getName() == name;
        return n;
    }
    testsupport::TempDir dir;
};

// ---- result effects (one frame of the effects lasts 4/30 s: 8 frames at 60 per second)

TEST_F(ScreenPartsTest, ResultHolderRestartsOnANewerResultAndGoesAfterItsLastFrame) {
    auto p = page();
    ResultEffect fx({278, 490});
    auto holder = fx.play(p, 60015);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getParent(), p.get());
    EXPECT_EQ(holder->getPosition(), (host::Vec2{278, 490}));
    frames(1);
    EXPECT_EQ(shows(holder), "ok_00");
    // One tick and nine more make ten: past the 8 that the first frame lasts, short of the 16
    // where the third begins.
    frames(9);
    EXPECT_EQ(shows(holder), "ok_01");

    // The failure arrives while the success plays: the same holder starts over with it.
    EXPECT_EQ(fx.play(p, 65400), holder);
    EXPECT_EQ(childrenNamed(p, ResultEffect::kHolderName), 1u);
    frames(1);
    EXPECT_EQ(shows(holder), "ko_00");
    // Ten ticks before the restart and twenty after it make 30, more than the 24 of a whole
    // success. The failure itself stands at 20, inside its third frame.
    frames(19); // past the end the success would have had
    EXPECT_FALSE(holder->isReleased());
    EXPECT_EQ(shows(holder), "ko_02");
    // This brings the failure to 27 ticks, past its own end at 24, so the holder must be gone.
    frames(7);
    EXPECT_TRUE(holder->isReleased());
    EXPECT_EQ(fx.holder(), nullptr);
    EXPECT_EQ(childrenNamed(p, ResultEffect::kHolderName), 0u);

    // Forgotten: the next result makes a new holder at the same place.
    auto next = fx.play(p, 60015);
    ASSERT_TRUE(next);
    // The local holder still keeps the old node alive, so the new one cannot have taken over its
    // address and the comparison really tells two nodes apart.
    EXPECT_NE(next, holder);
    EXPECT_EQ(next->getPosition(), (host::Vec2{278, 490}));
}

TEST_F(ScreenPartsTest, ResultHolderIgnoresBadIdsAndPlaysNothingForAMissingAnimation) {
    struct Case {
        const char* what;
        // Kept at 64 bits because 1 << 40 cut down to 32 bits is 0. It would then be refused like
        // id 0, while the case expects a holder.
        int64_t id;
        // Separates the two outcomes: an id of 0 or less is refused before a holder is made, while
        // a positive id without an animation leaves an idle holder on the page.
        bool holderMade;
    };
    const Case cases[] = {
        {"id 0", 0, false},
        {"negative id", -60015, false},
        {"id past the int range", int64_t(1) << 40, true},
        {"no animation on the device", 99999, true},
    };
    for (const auto& c : cases) {
        auto p = page();
        ResultEffect fx({10, 20});
        auto holder = fx.play(p, c.id);
        EXPECT_EQ(holder != nullptr, c.holderMade) << c.what;
        EXPECT_EQ(childrenNamed(p, ResultEffect::kHolderName), c.holderMade ? 1u : 0u) << c.what;
        if (!holder)
            continue;
        EXPECT_EQ(holder->getNumberOfRunningActions(), 0u) << c.what;
        // Sixty ticks are well over the 24 of a three-frame effect, so a holder that went by
        // elapsed time alone would be gone by now.
        frames(60);
        EXPECT_FALSE(holder->isReleased()) << c.what << ": nothing played, nothing removes it";
    }

    // A missing animation does not cut the one that plays.
    auto p = page();
    ResultEffect fx({0, 0});
    auto holder = fx.play(p, 60015);
    frames(10);
    EXPECT_EQ(fx.play(p, 99999), holder);
    EXPECT_EQ(shows(holder), "ok_01");
    // Ten and 17 ticks make 27, enough for a success that was never interrupted. Had the missing
    // id restarted it at tick 10, it would need until 34 and the holder would still be there.
    frames(17);
    EXPECT_TRUE(holder->isReleased());

    // A page that is gone takes no holder.
    auto gone = page();
    // The local pointer keeps the page object alive, so play is given a real page that is out of
    // the scene, not a null one.
    gone->removeFromParent();
    EXPECT_EQ(ResultEffect({0, 0}).play(gone, 60015), nullptr);
}

TEST_F(ScreenPartsTest, OneShotEffectPlaysEveryFrameOnceAndRemovesItself) {
    auto root = page();
    auto a = util::playEffectOnce(root, 60015, {295, 425});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getParent(), root.get());
    EXPECT_EQ(a->getPosition(), (host::Vec2{295, 425}));
    frames(1);
    std::vector<std::string> seen{shows(a)};
    // With the tick above this makes 23, the last one before the effect's 24 are over, so the
    // sprite is still there to be read. Only changes of picture are recorded, so a skipped or
    // returning frame would alter the list.
    for (int i = 0; i < 22; ++i) {
        frames(1);
        if (seen.back() != shows(a))
            seen.push_back(shows(a));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ok_00", "ok_01", "ok_02"}));
    // A second one-shot is a sprite of its own and leaves the first alone.
    auto b = util::playEffectOnce(root, 65400, {1, 1});
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->isReleased());
    // The first effect is now at 26 ticks and over, the second at 3 and still in its first frame.
    // The 24 ticks further down take the second to 27.
    frames(3);
    EXPECT_TRUE(a->isReleased());
    EXPECT_FALSE(b->isReleased());
    frames(24);
    EXPECT_TRUE(b->isReleased());
    EXPECT_EQ(root->getChildrenCount(), 0u);

    // Unlike ResultEffect, which leaves an idle holder for 99999, the one-shot returns null for an
    // id without an animation and adds no child.
    for (int64_t bad : {int64_t(0), int64_t(-1), int64_t(99999)})
        EXPECT_EQ(util::playEffectOnce(root, bad, {0, 0}), nullptr) << bad;
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// ---- cost colours

TEST(CostColourTest, GoldWhenThePlayerCanPayRedWhenNot) {
    struct Case {
        bool canPay;
        host::Color3B colour;
    };
    constexpr Case cases[] = {{true, {247, 186, 52}}, {false, {255, 0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(costColour(c.canPay), c.colour) << c.canPay;
}

// ---- shop rows and money labels

class BuyPageTest : public ScreenPartsTest {
protected:
    // Builds the list with a model cell that carries the names the shop rows are written to:
    // labName, labPrice, icon and btnBuy. BuyPage finds them by name, so a renamed widget here
    // would leave its part of the row unfilled.
    UITableViewPtr shopList() {
        UITableView::Params params;
        params.direction = 1;
        params.celllen = 1;
        auto list = UITableView::create(params);
        list->setViewSize({400, 500});
        scene->addChild(list);
        auto model = host::Widget::create();
        model->setContentSize({400, 100});
        for (const char* name : {"labName", "labPrice"}) {
            auto t = host::Text::create();
            t->setName(name);
            // No case expects this text, so a label that the row failed to write is caught, even
            // where the expected text is empty.
            t->setString("layout text");
            model->addChild(t);
        }
        auto icon = host::Widget::create();
        icon->setName("icon");
        icon->setContentSize({64, 64});
        model->addChild(icon);
        auto buy = host::Button::create();
        buy->setName("btnBuy");
        buy->setTitleText("购买使用");
        // With false the button keeps the size set on the next line and does not fit itself to its
        // content, so the tap has a known area of 100 by 40 to hit.
        buy->ignoreContentAdaptWithSize(false);
        buy->setContentSize({100, 40});
        buy->setPosition(300, 50);
        model->addChild(buy);
        list->setModel(model);
        return list;
    }
    static std::string textIn(const host::WidgetPtr& cell, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(cell ? cell->findByName(name) : nullptr);
        return t ? t->getString() : "<none>";
    }
    // The model has no slot of its own: it is put under the icon when a row is filled. A state
    // without a typeId is an empty slot, which is not the same as no slot.
    static std::shared_ptr<UIItem::SlotState> slotIn(const host::WidgetPtr& cell) {
        auto icon = cell->findByName("icon");
        return UIItem::slotState(icon ? icon->getChildByName(UIItem::kSlotName) : nullptr);
    }
    static std::string countIn(const host::WidgetPtr& cell) {
        auto slot = cell->findByName("icon")->getChildByName(UIItem::kSlotName);
        auto t = std::dynamic_pointer_cast<host::Text>(slot ? slot->getChildByName("lbl_num") : nullptr);
        return t ? t->getString() : "<none>";
    }
    static host::WidgetPtr buyIn(const host::WidgetPtr& cell) {
        return std::dynamic_pointer_cast<host::Widget>(cell->findByName("btnBuy"));
    }
};

TEST_F(BuyPageTest, RowsShowNamePriceAndItemAndTheBuyButtonReportsTheRow) {
    cfg(123, Const::ITEM_TYPE_MATERIAL);
    cfg(456, Const::ITEM_TYPE_MATERIAL);
    std::vector<std::pair<int64_t, nlohmann::json>> bought;
    BuyPageOptions o;
    // The row is copied into the list, so the checks after the taps do not depend on how long
    // BuyPage keeps its rows.
    o.onBuy = [&](int64_t index, const nlohmann::json& row) { bought.emplace_back(index, row); };
    BuyPage shop(o);
    auto list = shopList();
    // The rows get worse from top to bottom: a plain offer, a price given as text with a count,
    // then a numeric name with a null price and a text id, and last an entry that is no object.
    // Each must still give a cell.
    const auto rows = nlohmann::json::parse(R"([
        {"name": "强化石", "vcion": 100, "id": 123},
        {"name": "幸运石", "vcion": "1.5万", "id": 456, "num": 5, "storeId": 9},
        {"name": 7, "vcion": null, "id": "stone"},
        "not a row"
    ])");
    shop.show(*list, rows);
    frames(1); // the list draws its cells on the next frame
    EXPECT_EQ(list->getTotalLength(), 4);

    struct Case {
        int64_t row;
        std::string name, price;
        std::optional<int32_t> typeId;
        std::string count;
    };
    const Case cases[] = {
        {1, "强化石", "100", 123, ""},
        {2, "幸运石", "1.5万", 456, "5"},
        {3, "7", "", std::nullopt, ""}, // an id that is no number gives an empty slot
        {4, "", "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Cells are counted from 1, so index 1 is the first element of rows. The index passed to
        // onBuy counts the same way: 2 belongs to the row with storeId 9.
        auto cell = list->getModelByIndex(c.row);
        ASSERT_TRUE(cell) << c.row;
        EXPECT_EQ(textIn(cell, "labName"), c.name) << c.row;
        EXPECT_EQ(textIn(cell, "labPrice"), c.price) << c.row;
        auto st = slotIn(cell);
        ASSERT_TRUE(st) << c.row;
        EXPECT_EQ(st->typeId, c.typeId) << c.row;
        EXPECT_EQ(countIn(cell), c.count) << c.row;
        auto buy = std::dynamic_pointer_cast<host::Button>(buyIn(cell));
        ASSERT_TRUE(buy);
        // The options leave buyEffect unset, so this outline is what BuyPage applies by default.
        // The next test sets it to an empty text and expects no outline.
        const host::TextOutline& outline = buy->getTitleRenderer().getOutline();
        EXPECT_TRUE(outline.enabled);
        EXPECT_EQ(outline.color, (host::Color4B{0x0e, 0x06, 0x00, 255}));
        EXPECT_EQ(outline.size, 1);
    }

    // The second row is tapped first, so the reported index must come from the tapped cell and
    // cannot be a running count.
    hudtest::tap(buyIn(list->getModelByIndex(2)));
    hudtest::tap(buyIn(list->getModelByIndex(1)));
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(bought[0].first, 2);
    EXPECT_EQ(bought[0].second.value("storeId", 0), 9) << "the screen reads what it sends from the row";
    EXPECT_EQ(bought[1].first, 1);
}

TEST_F(BuyPageTest, ANewListRedrawsReusedCellsAndARowPastTheListBuysNothing) {
    cfg(123, Const::ITEM_TYPE_MATERIAL);
    int buys = 0;
    BuyPageOptions o;
    // The price now comes from "money" in place of the "vcion" that the rows of the test before
    // used without naming a key.
    o.priceKey = "money";
    o.buyEffect = "";
    o.onBuy = [&](int64_t, const nlohmann::json&) { ++buys; };
    BuyPage shop(o);
    auto list = shopList();
    shop.show(*list, nlohmann::json::parse(R"([{"name":"a","money":1,"id":123,"num":3},{"name":"b","money":2}])"));
    frames(1);
    auto first = list->getModelByIndex(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(textIn(first, "labPrice"), "1");
    EXPECT_FALSE(std::dynamic_pointer_cast<host::Button>(buyIn(first))->getTitleRenderer().getOutline().enabled);

    // This offer has neither id nor num, so a 123 or a 3 seen in the cell afterwards could only be
    // left over from the first list.
    shop.show(*list, nlohmann::json::parse(R"([{"name":"c","money":5}])"));
    frames(1);
    auto cell = list->getModelByIndex(1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(textIn(cell, "labName"), "c");
    EXPECT_EQ(textIn(cell, "labPrice"), "5");
    EXPECT_FALSE(slotIn(cell)->typeId) << "the reused cell forgets the last offer's item";
    EXPECT_EQ(countIn(cell), "");
    EXPECT_EQ(list->getModelByIndex(2), nullptr);

    // A cell drawn for a place the offers do not reach is emptied and its button sends nothing.
    shop.fill(*cell, 2);
    EXPECT_EQ(textIn(cell, "labName"), "");
    hudtest::tap(buyIn(cell));
    EXPECT_EQ(buys, 0);

    // Anything but a list is no offer at all.
    shop.show(*list, nlohmann::json::parse(R"({"name":"x"})"));
    EXPECT_TRUE(shop.rows().empty());
    EXPECT_EQ(list->getTotalLength(), 0);
}

TEST_F(BuyPageTest, MoneyLabelsFollowTheMoneyEventUntilTheSubscriptionEnds) {
    auto root = page();
    for (const char* name : {"lblVcoin", "lblBVcoin", "lblBMoney"}) {
        auto t = host::Text::create();
        t->setName(name);
        t->setString("0");
        root->addChild(t);
    }
    NetClient.mCharacter.mGameMoney = 1234;
    NetClient.mCharacter.mGameMoneyBind.reset();
    NetClient.mCharacter.mVCoin = 88;
    // Names and fields are crossed on purpose of the check: lblVcoin shows GameMoney and lblBVcoin
    // shows VCoin, so the table decides and not the label's name. No widget is called lblMissing,
    // and its entry must do no harm to the others.
    const std::vector<MoneyLabel> labels{{"lblVcoin", MoneyField::GameMoney},
                                         {"lblBVcoin", MoneyField::VCoin},
                                         {"lblBMoney", MoneyField::GameMoneyBind},
                                         {"lblMissing", MoneyField::VCoinBind}};
    auto screen = page(); // the owner of the subscription, as a screen's holder is
    // Fills the labels at once as well as subscribing: the checks that follow read 1234 and 88
    // before any event is dispatched here.
    followMoneyLabels(NetClient.proxy(screen), root, labels);
    // Uses the label without a null check, so it may only be asked for the three names created
    // above.
    auto text = [&](const char* name) {
        return std::dynamic_pointer_cast<host::Text>(root->findByName(name))->getString();
    };
    EXPECT_EQ(text("lblVcoin"), "1234");
    EXPECT_EQ(text("lblBVcoin"), "88");
    EXPECT_EQ(text("lblBMoney"), "0") << "absent reads 0";

    // The amount is above 4294967295, the most that 32 unsigned bits hold, so a label written from
    // a narrower number would show something else.
    NetClient.mCharacter.mGameMoneyBind = 5000000000;
    NetClient.mCharacter.mVCoin.reset();
    EXPECT_EQ(text("lblBMoney"), "0") << "no redraw before the event";
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_EQ(text("lblBMoney"), "5000000000");
    EXPECT_EQ(text("lblBVcoin"), "0");

    // Only the owner leaves the scene. The labels stay on root, so the unchanged 1234 comes from
    // the ended subscription and not from labels that went away.
    screen->removeFromParent();
    NetClient.mCharacter.mGameMoney = 1;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_EQ(text("lblVcoin"), "1234") << "the subscription ended with its owner";
}

// ---- worn-slot tables

constexpr WornHalo kWornSlotsTestHalo{65078, {33, 32}};
// A row with an empty cell name takes the prefix from the options and its own place in the table,
// counted from 1. With "equip_" the second row goes to equip_2 and the third to equip_3, so moving
// a row changes its cell.
constexpr std::array<WornSlotRow, 4> kWornSlotsTestTable{{
    {Const::ITEM_WEAPON_POSITION, "cell_weapon", Const::EQUIP_TAG::WEAPON, false, kWornSlotsTestHalo},
    {Const::ITEM_RING1_POSITION, "", Const::EQUIP_TAG::RING, false, std::nullopt},
    {-9999, "", std::nullopt, true, std::nullopt}, // a position the mirror never holds
    {Const::ITEM_BOOT_POSITION, "not_in_layout", Const::EQUIP_TAG::BOOT, false, std::nullopt},
}};

class WornSlotsTest : public ScreenPartsTest {
protected:
    WornSlotsTest() {
        atlas(AVATAR_RES::EFFECT, 65078, "halo_", 1);
        root = page();
        // The layout and kWornSlotsTestTable differ in two ways: not_in_layout has no widget, so
        // its row must be skipped, and cell_cloth has no row, so it must end up without a slot.
        for (const char* name : {"cell_weapon", "equip_2", "equip_3", "cell_cloth"}) {
            auto c = host::Widget::create();
            c->setName(name);
            c->setContentSize({66, 66});
            root->addChild(c);
        }
    }
    host::WidgetPtr cell(const std::string& name) {
        return std::dynamic_pointer_cast<host::Widget>(root->findByName(name));
    }
    // The name must be one of the cells made in the constructor, since the cell is used without a
    // null check.
    std::shared_ptr<UIItem::SlotState> slot(const std::string& name) {
        return UIItem::slotState(cell(name)->getChildByName(UIItem::kSlotName));
    }
    // An empty result covers three states: no slot, no flag picture in it, or a picture that is
    // hidden.
    std::string emptyPicture(const std::string& name) {
        auto s = cell(name)->getChildByName(UIItem::kSlotName);
        auto flag = std::dynamic_pointer_cast<host::ImageView>(s ? s->getChildByName("img_equip_flag") : nullptr);
        return flag && flag->isVisible() ? flag->getTextureName() : "";
    }
    host::WidgetPtr root;
};

TEST_F(WornSlotsTest, OwnSlotsFollowTheTablePositionsUnderTheScreensKinds) {
    equip(itemtest::kWeapon);
    equip(itemtest::kCloth, Const::EQUIP_TYPE_CLOTH);
    own(Const::ITEM_WEAPON_POSITION, itemtest::kWeapon);
    own(Const::ITEM_CLOTH_POSITION, itemtest::kCloth); // worn, but the table does not list it
    WornSlotOptions o;
    o.cellPrefix = "equip_";
    o.iconType = Const::ICONTYPE::AVATAR;
    o.tipsType = Const::TIPS_TYPE::GENERAL;
    EXPECT_EQ(WornSlots::bind(root, kWornSlotsTestTable, o), 3u) << "the row whose cell the layout lacks is skipped";

    auto weapon = slot("cell_weapon");
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->itemPos, Const::ITEM_WEAPON_POSITION);
    EXPECT_EQ(weapon->typeId, itemtest::kWeapon);
    EXPECT_EQ(weapon->iconType, Const::ICONTYPE::AVATAR);
    EXPECT_EQ(weapon->tipsType, Const::TIPS_TYPE::GENERAL);
    // The tag is stored on the cell, not on the slot inside it. The third row has no tag, and its
    // cell must then have no value under this key.
    EXPECT_EQ(*cell("cell_weapon")->getUser<int>(WornSlots::kTagKey), Const::EQUIP_TAG::WEAPON);
    auto halo = cell("cell_weapon")->getChildByName(WornSlots::kHaloName);
    ASSERT_TRUE(halo);
    EXPECT_EQ(halo->getPosition(), (host::Vec2{33, 32}));
    frames(1);
    EXPECT_EQ(shows(halo), "halo_00");

    // An empty worn slot shows its position's picture; the slot follows the item once it comes.
    auto ring = slot("equip_2");
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->typeId);
    EXPECT_EQ(emptyPicture("equip_2"), "PanelAvatarnew_jiez");
    own(Const::ITEM_RING1_POSITION, itemtest::kRing);
    // The slots are not bound again: this notice alone must bring the ring into the state fetched
    // earlier and take the empty picture away.
    itemChanged(Const::ITEM_RING1_POSITION);
    EXPECT_EQ(ring->typeId, itemtest::kRing);
    EXPECT_EQ(emptyPicture("equip_2"), "");

    // A position nothing can hold: an empty slot with no picture, and no tips kind for its row.
    auto odd = slot("equip_3");
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->typeId);
    // The options ask for GENERAL tips and the weapon slot has them, but the true in this row
    // overrides the options.
    EXPECT_FALSE(odd->tipsType);
    EXPECT_EQ(emptyPicture("equip_3"), "");
    EXPECT_EQ(cell("equip_3")->getUser<int>(WornSlots::kTagKey), nullptr);

    EXPECT_EQ(cell("cell_cloth")->getChildByName(UIItem::kSlotName), nullptr);
}

TEST_F(WornSlotsTest, InspectedSlotsShowTheOtherPlayersPiecesOfTheTableOnly) {
    equip(itemtest::kWeapon);
    NetOtherItem sword;
    sword.mPosition = Const::ITEM_WEAPON_POSITION;
    sword.mTypeID = itemtest::kWeapon;
    sword.mLevel = 7;
    sword.mZLevel = 2;
    NetClient.mOthersItems[Const::ITEM_WEAPON_POSITION] = sword;
    // Copies the sword and changes only position and type, so the mount is a complete piece that
    // differs by where it belongs. The type 90001 is used for nothing else here, which lets the
    // walk at the end look for it.
    NetOtherItem mount = sword;
    mount.mPosition = Const::ITEM_MOUNT_POSITION;
    mount.mTypeID = 90001;
    NetClient.mOthersItems[Const::ITEM_MOUNT_POSITION] = mount;

    const WornSlotRow rows[] = {
        {Const::ITEM_WEAPON_POSITION, "cell_weapon", std::nullopt, false, std::nullopt},
        {Const::ITEM_CLOTH_POSITION, "cell_cloth", std::nullopt, false, std::nullopt},
    };
    WornSlotOptions o;
    o.source = WornSource::Inspected;
    o.tipsType = Const::TIPS_TYPE::GENERAL;
    o.compare = true;
    // The count is of cells bound, not of pieces found: the other player wears no cloth, yet its
    // row counts and gets an empty slot.
    EXPECT_EQ(WornSlots::bind(root, rows, o), 2u);

    auto weapon = slot("cell_weapon");
    ASSERT_TRUE(weapon);
    EXPECT_FALSE(weapon->itemPos) << "another player's piece is shown by type, not followed";
    EXPECT_EQ(weapon->typeId, itemtest::kWeapon);
    EXPECT_EQ(weapon->mLevel, 7);
    EXPECT_EQ(weapon->mZLevel, 2);
    ASSERT_TRUE(weapon->otherItem);
    EXPECT_EQ(weapon->otherItem->mLevel, 7);
    EXPECT_TRUE(weapon->compare);

    auto cloth = slot("cell_cloth");
    ASSERT_TRUE(cloth);
    EXPECT_FALSE(cloth->typeId);
    EXPECT_FALSE(cloth->itemPos);

    // The mount is outside the table: no slot anywhere shows it.
    root->walk([](host::Node& n) {
        if (auto st = UIItem::slotState(n.shared_from_this())) {
            EXPECT_NE(st->typeId, 90001);
        }
        return true;
    });
}

// ---- the inner-look figure

class InnerLookTest : public ScreenPartsTest {
protected:
    // Sets a type's look. The scale is in percent, so 150 draws at 1.5, and 0 means the type has
    // none and the screen's default applies. With dynamic 1 the look is played as an animation,
    // with 0 it is a still one.
    static void look(int id, int show, int dynamic, int scale, int x, int y) {
        auto& c = cfg(id, Const::ITEM_TYPE_EQUIP);
        c.InternalShow = show;
        c.InternalShowDynamic = dynamic;
        c.InternalShowScale = scale;
        c.InternalShowX = x;
        c.InternalShowY = y;
    }
    // A zig-zag packed look: raw fields as the server packs them.
    static int64_t packed(int64_t rawX, int64_t rawY, int64_t rawScale, int64_t id) {
        // The id takes the low 24 bits, the scale the next 8, y the next 10 and x the rest.
        // Nothing is masked, so a raw scale above 255 or a raw y above 1023 would spill into the
        // field above it.
        return (rawX << 42) | (rawY << 32) | (rawScale << 24) | id;
    }
    static host::SpritePtr layer(const host::NodePtr& holder, const std::string& name) {
        return std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName(name));
    }
};

TEST_F(InnerLookTest, WornAndRankingLooksLoopWithTheirOwnScaleAndCentre) {
    look(itemtest::kCloth, 7001, 1, 150, 100, 200);
    look(itemtest::kWeapon, 7002, 1, 0, 30, 40); // no scale of its own: the default one
    own(Const::ITEM_CLOTH_POSITION, itemtest::kCloth);
    own(Const::ITEM_WEAPON_POSITION, itemtest::kWeapon);
    auto holder = page();
    InnerLook::Defaults d;
    // The default place and scale match none of the values in the looks above, so each check shows
    // whether a number came from the type or from the screen.
    d.place = host::Vec2{5, 5};
    d.scale = 2;
    InnerLook::draw(holder, InnerLook::wornFigure(), d);
    frames(1);
    auto body = layer(holder, InnerLook::kBodyLayer);
    auto weapon = layer(holder, InnerLook::kWeaponLayer);
    ASSERT_TRUE(body);
    ASSERT_TRUE(weapon);
    EXPECT_EQ(shows(body), "body_00");
    EXPECT_FLOAT_EQ(body->getScale(), 1.5f);
    EXPECT_EQ(body->getPosition(), (host::Vec2{100, 200}));
    EXPECT_EQ(shows(weapon), "wpn_00");
    // The fallback works field by field: the weapon takes the default scale of 2 but keeps its own
    // centre of 30, 40.
    EXPECT_FLOAT_EQ(weapon->getScale(), 2);
    EXPECT_EQ(weapon->getPosition(), (host::Vec2{30, 40}));
    EXPECT_GT(weapon->getLocalZOrder(), body->getLocalZOrder()) << "the weapon is drawn over the body";
    frames(8 * 2 * 10 + 9); // ten rounds of the body, and into its second frame
    EXPECT_EQ(shows(body), "body_01") << "the look loops";
    EXPECT_EQ(body->getNumberOfRunningActions(), 1u);

    // A screen that places the figure itself.
    d.ownPlacement = false;
    // Draws into the same holder, and the layers fetched earlier are the ones that change. Scale
    // and place are set within the call, since no frame runs before the checks.
    InnerLook::draw(holder, InnerLook::wornFigure(), d);
    EXPECT_FLOAT_EQ(body->getScale(), 2);
    EXPECT_EQ(body->getPosition(), (host::Vec2{5, 5}));
    EXPECT_EQ(body->getNumberOfRunningActions(), 1u) << "a redraw replaces the running look";

    // The inspected player's cloth, by its type's configuration.
    NetOtherItem robe;
    // A weapon's type is put at the cloth position, so the body layer must show wpn_00: the
    // position picks the layer, the type's configuration picks the picture.
    robe.mTypeID = itemtest::kWeapon;
    NetClient.mOthersItems[Const::ITEM_CLOTH_POSITION] = robe;
    auto other = page();
    InnerLook::draw(other, InnerLook::inspectedFigure(), {});
    frames(1);
    EXPECT_EQ(shows(layer(other, InnerLook::kBodyLayer)), "wpn_00");
    EXPECT_EQ(layer(other, InnerLook::kWeaponLayer), nullptr) << "nothing to hide, nothing made";

    // A ranking row: x -30, y 45, scale 1.2 from the packed number; a weapon of 0 shows nothing.
    auto ranked = page();
    // Zig-zag turns an odd raw value into a negative number: 59 becomes -(59 + 1) / 2 = -30. Even
    // ones are halved, so 90 gives 45 and 24 gives 12, which counts in tenths as a scale of 1.2.
    InnerLook::draw(ranked, InnerLook::packedFigure(packed(59, 90, 24, 7001), 0), {});
    frames(1);
    auto rankedBody = layer(ranked, InnerLook::kBodyLayer);
    ASSERT_TRUE(rankedBody);
    EXPECT_EQ(shows(rankedBody), "body_00");
    EXPECT_FLOAT_EQ(rankedBody->getScale(), 1.2f);
    EXPECT_EQ(rankedBody->getPosition(), (host::Vec2{-30, 45}));
    EXPECT_TRUE(rankedBody->isVisible());
    EXPECT_EQ(layer(ranked, InnerLook::kWeaponLayer), nullptr);

    // The next row has no cloth look: an id of 0 stops and hides the body.
    InnerLook::draw(ranked, InnerLook::packedFigure(packed(59, 90, 24, 0), packed(0, 0, 0, 7002)), {});
    EXPECT_FALSE(rankedBody->isVisible());
    EXPECT_EQ(rankedBody->getNumberOfRunningActions(), 0u);
    // The first row made no weapon layer, so this one was created by the second draw. A holder can
    // thus be used again for a row with other parts.
    EXPECT_TRUE(layer(ranked, InnerLook::kWeaponLayer)->isVisible());
}

TEST_F(InnerLookTest, TheScreensDefaultsDecideWhatALayerShowsWithoutItsItem) {
    struct Layer {
        bool visible;
        std::string picture;
        // An empty scale or place means that it is not compared. The picture is compared only for
        // a layer that should be visible, so hidden layers leave it blank.
        std::optional<float> scale = std::nullopt;
        std::optional<host::Vec2> at = std::nullopt;
    };
    struct Case {
        const char* what;
        std::optional<int> clothType; // worn at the cloth position
        InnerLook::Defaults d;
        Layer body, weapon;
        std::optional<int> weaponType = std::nullopt; // worn at the weapon position
    };
    look(itemtest::kCloth, 7003, 0, 120, 10, 20); // a still look
    constexpr int kBlankCloth = 70202;
    look(kBlankCloth, 0, 0, 80, 33, 44); // still looks without a resource id
    look(itemtest::kWeapon2, 0, 0, 50, 7, 8);
    InnerLook::Defaults bare;
    bare.bodyId = 10000000;
    bare.place = host::Vec2{118, 220};
    bare.scale = 2.5f;
    InnerLook::Defaults keep;
    keep.hideWeapon = false;
    InnerLook::Defaults noBody;
    // A set id of 0 hides the body. The keep options above leave bodyId unset instead, and the
    // body then stays exactly as it was.
    noBody.bodyId = 0;
    InnerLook::Defaults missingBare = bare;
    // There is no atlas for this id, so the default body cannot be drawn either. The layer must
    // then be hidden and not go on showing its old picture.
    missingBare.bodyId = 12345;
    InnerLook::Defaults picture;
    picture.still = InnerLook::StillLook::Picture;
    // Replaces the type's own centre of 10, 20 for a still picture, while the scale still comes
    // from the type: 120 percent gives 1.2.
    picture.stillPlace = host::Vec2{280, 410};
    InnerLook::Defaults stop;
    // Ends the running action and keeps the picture, but still applies the type's scale and place.
    // That is how these cases differ from an untouched layer.
    stop.still = InnerLook::StillLook::Stop;
    const Layer untouchedBody{true, "pre_body", 1.f, host::Vec2{1, 1}};
    const Layer untouchedWeapon{true, "pre_weapon"};
    const Layer hiddenWeapon{false, ""};
    const Case cases[] = {
        {"bare body", std::nullopt, bare, {true, "bare_00", 2.5f, host::Vec2{118, 220}}, hiddenWeapon},
        {"no default body, weapon kept", std::nullopt, keep, untouchedBody, untouchedWeapon},
        {"body id 0", std::nullopt, noBody, {false, ""}, hiddenWeapon},
        {"bare body missing", std::nullopt, missingBare, {false, ""}, hiddenWeapon},
        {"a cloth without configuration is none",
         99001,
         bare,
         {true, "bare_00", 2.5f, host::Vec2{118, 220}},
         hiddenWeapon},
        {"still cloth kept", itemtest::kCloth, {}, untouchedBody, hiddenWeapon},
        {"still cloth as a picture",
         itemtest::kCloth,
         picture,
         {true, "pic/stateitem/7003.png", 1.2f, host::Vec2{280, 410}},
         hiddenWeapon},
        {"still cloth stopped in place",
         itemtest::kCloth,
         stop,
         {true, "pre_body", 1.2f, host::Vec2{10, 20}},
         hiddenWeapon},
        {"still looks of id 0 stopped in place, not hidden",
         kBlankCloth,
         stop,
         {true, "pre_body", 0.8f, host::Vec2{33, 44}},
         {true, "pre_weapon", 0.5f, host::Vec2{7, 8}},
         itemtest::kWeapon2},
    };
    for (const auto& c : cases) {
        // The cases share NetClient, so without this the clothes of one case would still be worn
        // in the next.
        NetClient.mItems.clear();
        if (c.clothType)
            own(Const::ITEM_CLOTH_POSITION, *c.clothType);
        if (c.weaponType)
            own(Const::ITEM_WEAPON_POSITION, *c.weaponType);
        auto holder = page();
        // Both layers exist before the draw, each with a known picture and an endless action. What
        // is left of them afterwards tells whether the draw ignored, stopped, hid or replaced the
        // layer.
        auto body = host::Sprite::createWithSpriteFrameName("pre_body");
        body->setName(InnerLook::kBodyLayer);
        body->setPosition(1, 1);
        body->runAction(host::RepeatForever::create(host::DelayTime::create(1)));
        holder->addChild(body);
        auto weapon = host::Sprite::createWithSpriteFrameName("pre_weapon");
        weapon->setName(InnerLook::kWeaponLayer);
        weapon->runAction(host::RepeatForever::create(host::DelayTime::create(1)));
        holder->addChild(weapon);

        InnerLook::draw(holder, InnerLook::wornFigure(), c.d);
        frames(1);
        auto check = [&](const host::SpritePtr& s, const Layer& want, const char* which) {
            EXPECT_EQ(s->isVisible(), want.visible) << c.what << ": " << which;
            if (want.visible) {
                EXPECT_EQ(shows(s), want.picture) << c.what << ": " << which;
            }
            if (want.scale) {
                EXPECT_FLOAT_EQ(s->getScale(), *want.scale) << c.what << ": " << which;
            }
            if (want.at) {
                EXPECT_EQ(s->getPosition(), *want.at) << c.what << ": " << which;
            }
        };
        check(body, c.body, "body");
        check(weapon, c.weapon, "weapon");
        EXPECT_EQ(holder->getChildrenCount(), 2u) << c.what << ": the layers are reused";
        // The picture alone is not enough, because a stopped body keeps pre_body too. It has moved
        // to its type's centre, though, so only a body still at 1, 1 counts as untouched.
        const bool untouched = c.body.picture == "pre_body" && c.body.at == host::Vec2{1, 1};
        // The conditional binds last, so both sides of the "or" lead to 1: the endless action is
        // still there, or the bare body's loop has taken its place. Stopped, hidden and still
        // bodies have none.
        EXPECT_EQ(body->getNumberOfRunningActions(), untouched || c.body.picture == "bare_00" ? 1u : 0u) << c.what;
        // The table gives a place only for the weapon that is stopped, so a visible pre_weapon
        // without one is the untouched weapon.
        const bool weaponUntouched = c.weapon.picture == "pre_weapon" && !c.weapon.at;
        EXPECT_EQ(weapon->getNumberOfRunningActions(), weaponUntouched ? 1u : 0u) << c.what << ": weapon";
    }
}

// ---- attribute rows

class AttrRowsTest : public ScreenPartsTest {
protected:
    // Labels att1..att3 and attnum1..attnum3, all reading "old", the first pair hidden.
    host::WidgetPtr rowsRoot() {
        auto root = page();
        for (int i = 1; i <= 3; ++i)
            for (const char* prefix : {"att", "attnum"}) {
                auto t = host::Text::create();
                t->setName(prefix + std::to_string(i));
                t->setString("old");
                // Hiding the first pair shows what a written line does to visibility: the default
                // options and Missing::Hide bring it back into view, while Missing::Empty writes
                // the text and leaves it hidden.
                t->setVisible(i != 1);
                root->addChild(t);
            }
        return root;
    }
    // Puts visibility and text into one string: "(hidden)" alone is hidden and empty,
    // "(hidden)old" is hidden with its text kept. The label must exist, as it is used without a
    // null check.
    static std::string slotText(const host::WidgetPtr& root, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(root->findByName(name));
        return (t->isVisible() ? "" : "(hidden)") + t->getString();
    }
};

TEST_F(AttrRowsTest, LinesFillTheirSlotsAndSlotsWithoutALineGoAsTheScreenAsks) {
    using AttrRows::Missing;
    // Four attributes make three lines, since DC and DCMax join into 10-20 although DCMax comes
    // first. The lines also do not follow this order: the attack line comes before the life line
    // in the results.
    const auto three = nlohmann::json::parse(R"([["HpMax", 500], ["DCMax", 20], ["DC", 10], ["Hit", 7]])");
    const auto one = nlohmann::json::parse(R"([["Hit", 7]])");
    // The same pair as above, but with the second label table it gives a single line that reads
    // 10, without a range.
    const auto ranges = nlohmann::json::parse(R"([["DC", 10], ["DCMax", 20]])");
    struct Case {
        const char* what;
        nlohmann::json attrs;
        std::vector<AttrRows::Slot> slots;
        AttrRows::Options options;
        // Counts the slots that were given a line, even if the layout has no labels for them. In
        // the last case the only line goes to nope and nope2 and still counts as 1, and att2 is
        // left without a line.
        size_t written;
        std::vector<std::string> shown; // att1, attnum1, att2, attnum2, att3, attnum3
    };
    const auto pairs2 = AttrRows::numbered("att", 2, "attnum");
    const auto pairs3 = AttrRows::numbered("att", 3, "attnum");
    // Without a second prefix a slot has one label, and name and value are written into it with
    // the options' text between them: "命中:" and "7" with "+" become "命中:+7".
    const auto singles3 = AttrRows::numbered("att", 3);
    const Case cases[] = {
        {"more lines than slots", three, pairs2, {}, 2, {"攻击:", "10-20", "生命值:", "500", "old", "old"}},
        {"fewer lines, emptied and hidden",
         one,
         pairs3,
         {},
         1,
         {"命中:", "7", "(hidden)", "(hidden)", "(hidden)", "(hidden)"}},
        {"fewer lines, hidden only",
         one,
         pairs3,
         {Missing::Hide, "", false},
         1,
         {"命中:", "7", "(hidden)old", "(hidden)old", "(hidden)old", "(hidden)old"}},
        {"no list, emptied only",
         nullptr,
         pairs3,
         {Missing::Empty, "", false},
         0,
         {"(hidden)", "(hidden)", "", "", "", ""}},
        {"not a list",
         nlohmann::json::object(),
         pairs3,
         {},
         0,
         {"(hidden)", "(hidden)", "(hidden)", "(hidden)", "(hidden)", "(hidden)"}},
        {"one label per slot, joined",
         three,
         singles3,
         {Missing::EmptyAndHide, "+", false},
         3,
         {"攻击:+10-20", "(hidden)old", "生命值:+500", "old", "命中:+7", "old"}},
        {"the second label table",
         ranges,
         pairs2,
         {Missing::Empty, "", true},
         1,
         {"(hidden)攻击:", "(hidden)10", "", "", "old", "old"}}, // emptying leaves visibility alone
        {"slots the layout lacks",
         one,
         {{"nope", "nope2"}, {"att2", ""}},
         {},
         1,
         {"(hidden)old", "(hidden)old", "(hidden)", "old", "old", "old"}},
    };
    for (const auto& c : cases) {
        // Filling changes text and visibility, so each case starts from fresh labels.
        auto root = rowsRoot();
        EXPECT_EQ(AttrRows::fill(root, c.slots, c.attrs, c.options), c.written) << c.what;
        std::vector<std::string> shown;
        for (int i = 1; i <= 3; ++i)
            for (const char* prefix : {"att", "attnum"})
                shown.push_back(slotText(root, prefix + std::to_string(i)));
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

} // namespace screen_parts_test
