// The duel replay layer driven by EVENT_MENPAI_BATTLE on the virtual clock: the fighters' lists,
// damage and death, the result panel, the card flip and leaving; bad values from the duel record.
#include "ItemTipsFixture.h"

#include "app/GameEvent.h"
#include "app/layers/LayerBattle.h"
#include "app/ui/UILoadingBar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"

namespace layer_battle_duel_test {

using namespace itemtest;
using json = nlohmann::json;

// Builds the new command that opens a fighter's list. The hp given here is both the starting value
// and the maximum of the bar, which the tests with 100 and with 0 rely on.
json fighter(const std::string& name, int hp = 100) {
    return {{"cmd", "new"}, {"name", name},  {"level", 40}, {"job", 101}, {"gender", 200}, {"hp", hp},
            {"clothId", 0}, {"weaponId", 0}, {"wingId", 0}, {"dir", 2},   {"huweiLv", 1}};
}

// Prepares a duel that a test then opens with start(). The core is reset first and the map entered
// after it, because tile positions have a value only inside a map. The five items equipped are the
// ones used as cards and reward. The destructor leaves the battle before it resets the core, so
// the duel is taken down while the core still holds its state.
struct Duel : ItemTipsFixture {
    Duel() {
        core::resetAll();
        core::NativeNetClient::getInstance().enterMap("menpai", 60, 60);
        equip(kWeapon);
        equip(kWeapon2);
        equip(kRing);
        equip(kRing2);
        equip(kCloth);
        root = LayerBattle::init();
        scene->addChild(root);
    }
    ~Duel() override {
        LayerBattle::exitBattle(true);
        core::resetAll();
    }
    // Sends the event that opens the duel. mine and other are the command lists of the two
    // fighters, played in order; extra replaces default fields by key, for example result.
    void start(json mine, json other, json extra = json::object()) {
        json f = {{"visible", true},
                  {"result", "success"},
                  {"rank", 12},
                  {"posChange", true},
                  {"selected", 2},
                  {"scoreTable", {{"id", kCloth}, {"num", 3}}},
                  {"mine", {{"seq", mine}}},
                  {"other", {{"seq", other}}}};
        json cards = json::array();
        for (int id : {kWeapon, kWeapon2, kRing, kRing2, kCloth})
            cards.push_back({{"id", id}, {"name", "card" + std::to_string(id)}, {"num", 1}});
        f["turncardTable"] = cards;
        // Applied last, so extra can also replace turncardTable, which is filled just above.
        for (auto& [k, v] : extra.items())
            f[k] = v;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MENPAI_BATTLE, f));
        // The atlas report must come in before the tests look into the layout.
        frames_callback(LayerBattle::kDuelAtlas); // the core reports the atlas in
    }
    // Returns a snapshot: a view taken earlier keeps its old chosenCard, while the fighters it
    // points to stay current. Ask again after a change.
    static LayerBattle::DuelView view() { return LayerBattle::duelView(); }
    static host::Vec2 tilePixel(int x, int y) { return *LayerBattle::logicPosToPixesPos(x, y); }
    static host::WidgetPtr w(const std::string& name) { return in<host::Widget>(view().layout, name); }
    static std::string button() {
        auto b = std::dynamic_pointer_cast<host::Button>(w("btn_operate"));
        return b ? b->getTitleText() : "<none>";
    }
    // Reads which item a card shows. A missing card, cell or slot gives nullopt, so a comparison
    // in a test simply fails.
    static std::optional<int32_t> cardItem(int i) {
        auto card = w("card" + std::to_string(i));
        auto cell = card ? in<host::Widget>(card, "cellbg") : nullptr;
        auto s = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
        return s ? s->typeId : std::nullopt;
    }
    void tapWidget(const std::string& name) {
        auto target = w(name);
        ASSERT_TRUE(target) << name;
        tapCentre(target);
    }
    host::NodePtr root;
};

// A deals 70 and then 50 to B's 100 HP: 30 is left, then 30 - 50 = -20 is held at 0. B stands for
// 10 s after the 2 s build, so its move to tile 16,18 would come at 12 s; B is dead by 6 s, and
// the check at 16 s still finds it on its starting tile.
TEST_F(Duel, AFighterHitBelowZeroShowsZeroDiesAndItsListStops) {
    start(json::array(
              {fighter("A"), {{"cmd", "usk"}, {"sid", 101}, {"dmg", 70}}, {{"cmd", "usk"}, {"sid", 101}, {"dmg", 50}}}),
          json::array({fighter("B"), {{"cmd", "sd"}, {"t", 10}}, {{"cmd", "em"}, {"pos", {16, 18}}}}));
    auto v = view();
    ASSERT_TRUE(v.root && v.root->isVisible());
    ASSERT_TRUE(v.layout);
    EXPECT_EQ(v.mine->name, "A");
    EXPECT_EQ(v.mine->getAvatar()->getPosition(), tilePixel(15, 18));
    EXPECT_EQ(v.other->getAvatar()->getPosition(), tilePixel(25, 18));
    seconds(4.5); // 2 s to build, the missing effect waits 1.4 s, then the first hit
    EXPECT_EQ(v.other->hp, 30);
    seconds(1.5);
    EXPECT_EQ(v.other->hp, 0);
    EXPECT_TRUE(v.other->isDie());
    auto bar = in<UILoadingBar>(w("headLayout2"), "hp");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getMax(), 100);
    seconds(10);
    EXPECT_EQ(bar->getValue(), 0);
    EXPECT_EQ(v.other->getAvatar()->getPosition(), tilePixel(25, 18)) << "the dead fighter's list stopped";
    EXPECT_TRUE(v.other->seq.empty() || v.other->getAvatar()->getNumberOfRunningActions() == 0);
}

TEST_F(Duel, StandRunAndOnGuardTakeTheirTimes) {
    start(json::array({fighter("A"),
                       {{"cmd", "sd"}, {"t", 2.5}},
                       {{"cmd", "em"}, {"pos", {20, 18}}},
                       {{"cmd", "mt"}, {"pos", {22, 18}}},
                       {{"cmd", "bz"}},
                       {{"cmd", "em"}, {"pos", {1, 1}}}}),
          json::array({fighter("B"), {{"cmd", "bz"}}, {{"cmd", "em"}, {"pos", {30, 30}}}}));
    auto v = view();
    seconds(4.4);
    EXPECT_EQ(v.mine->getAvatar()->getPosition(), tilePixel(15, 18));
    seconds(0.2);
    EXPECT_EQ(v.mine->getAvatar()->getPosition(), tilePixel(20, 18)) << "2 s build, 2.5 s stand";
    seconds(1.15); // the placed stand holds 1.2 s; the run of two tiles then takes 16/30 s
    seconds(0.4);
    EXPECT_NE(v.mine->getAvatar()->getPosition(), tilePixel(22, 18));
    seconds(0.15);
    EXPECT_EQ(v.mine->getAvatar()->getPosition(), tilePixel(22, 18));
    seconds(5);
    EXPECT_EQ(v.mine->getAvatar()->getPosition(), tilePixel(22, 18)) << "the list ends at the on-guard pose";
    EXPECT_EQ(v.other->getAvatar()->getPosition(), tilePixel(25, 18));
}

TEST_F(Duel, ALossReadsExitAndLeavesByItselfAfterFiveSeconds) {
    // extra turns the result into a loss; the win command, here in B's list, is what brings up the
    // result panel.
    start(json::array({fighter("A")}), json::array({fighter("B"), {{"cmd", "win"}}}), {{"result", "lose"}});
    seconds(2.1);
    ASSERT_TRUE(w("PanelResult")->isVisible());
    EXPECT_EQ(button(), "退出");
    EXPECT_FALSE(w("btnExit")->isVisible());
    EXPECT_EQ(shown(w("mychart"), "richResult"), "很遗憾挑战失败，您的排名依旧是12");
    // With a single reward the second cell holds it and the first stays hidden.
    auto reward = UIItem::slotState(w("cellbg2")->getChildByName(UIItem::kSlotName));
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->typeId, kCloth);
    EXPECT_FALSE(w("cellbg1")->isVisible());
    EXPECT_EQ(text(view().layout, "lblcountdown"), "5秒后自动退出");
    seconds(5.1);
    EXPECT_FALSE(view().root->isVisible());
    EXPECT_FALSE(view().layout);
    auto [path, body] = lastScript();
    EXPECT_EQ(path, "npc.menpai.onPanelData");
    EXPECT_EQ(body, R"({"actionid":"freshlefttips"})");
}

TEST_F(Duel, TappingCardFourWhenTheSecondHoldsThePrizeTurnsItUpWithThePrize) {
    start(json::array({fighter("A"), {{"cmd", "win"}}}), json::array({fighter("B")}));
    seconds(2.1);
    EXPECT_EQ(button(), "领取翻牌");
    EXPECT_EQ(shown(w("mychart"), "richResult"), "我的排名上升到12");
    tapWidget("btn_operate");
    ASSERT_TRUE(w("card5"));
    EXPECT_EQ(button(), "退出");
    // selected is 2, so the prize is the second card of the table, kWeapon2; the fourth is kRing2.
    EXPECT_EQ(cardItem(2), kWeapon2);
    EXPECT_EQ(cardItem(4), kRing2);
    seconds(0.3);
    const size_t before = sentCount();
    tapWidget("card4");
    tapWidget("card1"); // later taps do nothing
    EXPECT_EQ(view().chosenCard, 4);
    EXPECT_EQ(cardItem(4), kWeapon2) << "the chosen card holds the prize";
    // The items trade places: card 2 takes the kRing2 that card 4 held, so the prize does not show
    // twice.
    EXPECT_EQ(cardItem(2), kRing2);
    seconds(0.9);
    // Two cards were tapped, but one award request is sent, shortly after the choice.
    EXPECT_EQ(sentCount(), before + 1);
    auto [path, body] = lastScript();
    EXPECT_EQ(body, R"({"actionid":"getBattleAward","cid":70002})");
    seconds(5);
    EXPECT_FALSE(view().root->isVisible());
}

TEST_F(Duel, WithoutATapThePrizeCardTurnsAfterTenSecondsAndTheDuelLeavesFiveLater) {
    start(json::array({fighter("A"), {{"cmd", "win"}}}), json::array({fighter("B")}));
    // 2.1 s brings up the result and 5 s run out its countdown, which starts the flip without a
    // tap on the button.
    seconds(2.1 + 5);
    ASSERT_TRUE(w("card1")) << "the flip starts after the first countdown";
    // The choice falls to the prize card at 10 s: none at 9.8 s, card 2 at 9.8 + 0.4 = 10.2 s.
    seconds(9.8);
    EXPECT_FALSE(view().chosenCard);
    seconds(0.4);
    EXPECT_EQ(view().chosenCard, 2);
    seconds(5.5);
    EXPECT_FALSE(view().root->isVisible());
}

TEST_F(Duel, TheExitButtonLeavesWithoutARequest) {
    start(json::array({fighter("A")}), json::array({fighter("B")}));
    const size_t before = sentCount();
    tapWidget("btnExit");
    EXPECT_FALSE(view().root->isVisible());
    EXPECT_EQ(sentCount(), before);
}

// Combines several bad values in one duel: job 107 outside the icon table, a maximum HP of 0,
// prize number 9, and two cards for five places.
TEST_F(Duel, BadValuesGiveNoIconCardOneHiddenCardsAndAnEmptyBar) {
    json odd = fighter("A");
    odd["job"] = 107;
    json cards =
        json::array({{{"id", kWeapon}, {"name", "a"}, {"num", 1}}, {{"id", kRing}, {"name", "b"}, {"num", 2}}});
    start(json::array({odd, {{"cmd", "win"}}}), json::array({fighter("B", 0)}),
          {{"selected", 9}, {"turncardTable", cards}});
    seconds(2.1);
    auto v = view();
    EXPECT_FALSE(in<host::Widget>(w("headLayout1"), "head")->isVisible()) << "no icon outside the table";
    auto bar = in<UILoadingBar>(w("headLayout2"), "hp");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getValue(), 0) << "maximum HP 0: an empty bar";
    v.other->subHp(10); // no division by a maximum of 0
    EXPECT_EQ(v.other->hp, 0);
    tapWidget("btn_operate");
    ASSERT_TRUE(w("card5"));
    for (int i : {3, 4, 5})
        EXPECT_FALSE(w("card" + std::to_string(i))->isVisible()) << i;
    seconds(10.9);
    // v was taken before the choice, so its copy stays empty; the fresh view holds card 1.
    EXPECT_EQ(v.chosenCard, std::nullopt);
    EXPECT_EQ(view().chosenCard, 1) << "a prize number outside 1 to 5 is card 1";
    EXPECT_EQ(LayerBattle::headIcon(100, 201), "head_fzs");
    EXPECT_EQ(LayerBattle::headIcon(102, 200), "head_mds");
    EXPECT_FALSE(LayerBattle::headIcon(100, 199));
}

TEST_F(Duel, LeavingTheMapOrAnEventWithoutVisibleEndsTheDuel) {
    start(json::array({fighter("A")}), json::array({fighter("B")}));
    // The change event looks at the map id: staying in menpai keeps the duel, m001 ends it.
    NetClient.mNetMap.mMapID = "menpai";
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHANGE_MAP));
    EXPECT_TRUE(view().root->isVisible());
    NetClient.mNetMap.mMapID = "m001";
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHANGE_MAP));
    EXPECT_FALSE(view().root->isVisible());
    start(json::array({fighter("A")}), json::array({fighter("B")}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MENPAI_BATTLE, {{"visible", false}}));
    EXPECT_FALSE(view().root->isVisible());
    NetClient.mNetMap.mMapID.reset();
}

TEST_F(Duel, TheTigerGuardComesBesideItsOwnerAndGoesWhenTheDuelEnds) {
    SkillDesp d;
    d.skill_id = 513;
    d.mEffectResID = 10200; // no art here, but a sound cue: the skill still plays
    NetClient.m_skillsDesp.push_back(d);
    start(json::array({fighter("A"), {{"cmd", "usk"}, {"sid", 513}, {"dmg", 10}}, {{"cmd", "win"}}}),
          json::array({fighter("B")}));
    seconds(2.1);
    auto v = view();
    ASSERT_TRUE(v.mine->_dog);
    // The companion's node is named after its owner with dog added: A gives Adog.
    auto dog = v.battleLayer->getChildByName("Adog");
    ASSERT_TRUE(dog);
    EXPECT_EQ(dog, v.mine->_dog->node);
    seconds(2);
    EXPECT_EQ(v.other->hp, 90);
    EXPECT_FALSE(v.battleLayer->getChildByName("Adog")) << "the winner's tiger goes at the end";
    NetClient.m_skillsDesp.clear();
}

} // namespace layer_battle_duel_test
