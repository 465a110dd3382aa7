// The quick level-up dialog: the empty-slot notice, the question for each button's slot, the
// request with its fields at the top level, cancel, repeated confirmations, and the bag use of a
// scroll that opens the dialog.
#include "app/panels/forging/PanelQuickAddEquip.h"

#include "app/config/ItemConfig.h"
#include "app/tips/UITipsManager.h"
#include "app/ui/UITips.h"
#include "host/Button.h"
#include "support/ScreenFixture.h"

namespace panel_quick_add_equip_test {

using utiltest::tapThrough;

// The constructor registers this type as equipment, so a piece of it counts as worn; 79999 below
// stays unregistered for the opposite case.
constexpr int kQuickAddPiece = 70010;
constexpr int kQuickAddScroll15 = 28000013;

// The dialog's questions appear in the tips layer, not in the dialog, so the fixture sets up its
// own layer and the tests look for the questions there.
class QuickAddEquipDialog : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "panel_quickAddEquip";

    // The tips layer is created and added to the scene before any dialog opens. Requests and
    // events from this setup are dropped so that the counts start at zero.
    QuickAddEquipDialog() {
        UITipsManager::reset();
        tips = UITipsManager::init();
        scene->addChild(tips, 105);
        addItem(kQuickAddPiece, "裁决之杖", 0, Const::ITEM_TYPE_EQUIP);
        frames(1);
        forgetRequests();
        events.clear();
    }
    // The tips and the item map are global, so an open question or a worn piece would otherwise
    // reach the next test.
    ~QuickAddEquipDialog() override {
        UITips::reset();
        UITipsManager::reset();
        NetClient.mItems.clear();
    }

    static void wear(int32_t pos, int typeId = kQuickAddPiece) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        NetClient.mItems[pos] = it;
    }
    // Opens the dialog with its two inputs, the target level and the scroll's type id, then drops
    // whatever the opening itself sent or raised. What a test sees afterwards comes from its own
    // presses.
    void openWith(int64_t value, int64_t scroll) {
        open(kKey, {{"value", value}, {"id", scroll}});
        frames(1);
        forgetRequests();
        events.clear();
    }
    void press(int n) { tapThrough(widget(kKey, "Button_" + std::to_string(n))); }

    // Finds the open question as a visible child of the tips layer that holds a confirm button. A
    // hidden tip does not count, so null after a tap means that the question has closed.
    host::NodePtr confirmTip() const {
        for (const auto& c : tips->getChildren())
            if (c && c->isVisible() && c->findByName("btnConfirm"))
                return c;
        return nullptr;
    }
    std::string title(const host::NodePtr& tip, const char* button) {
        auto b = w<host::Button>(tip, button);
        return b ? b->getTitleText() : "<none>";
    }
    std::vector<nlohmann::json> sent() { return scriptsTo("gui.PanelDuanZao.handlePanelData"); }
    // The position, level and scroll id stand beside actionid at the top level. The comparison is
    // on the whole object, so nesting them or adding a field would fail.
    static nlohmann::json request(int32_t pos, int64_t level, int64_t scroll) {
        return {{"actionid", "quickQianghua"}, {"pos", pos}, {"nextlevel", level}, {"id", scroll}};
    }

    host::WidgetPtr tips;
};

TEST_F(QuickAddEquipDialog, AnEmptySlotGivesTheNoticeAndNoQuestion) {
    openWith(15, kQuickAddScroll15);
    // A piece whose type the registry lacks counts as no piece.
    wear(Const::ITEM_WEAPON_POSITION, 79999);
    // Thirteen buttons meet a truly empty slot and button 1 meets the unregistered piece; the
    // notice is the same for both. The events are cleared in each round, so exactly one notice per
    // press is required.
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        events.clear();
        press(n);
        EXPECT_EQ(alertTexts(), std::vector<std::string>{"该部位没有装备道具"});
        EXPECT_FALSE(confirmTip());
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(isOpen(kKey));
}

TEST_F(QuickAddEquipDialog, TheBeltAsksThenSendsTheScrollWithItsFieldsAtTheTop) {
    wear(Const::ITEM_BELT_POSITION);
    openWith(15, kQuickAddScroll15);
    press(5);
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(text(tip, "lbl_confirm_content"), "确认将腰带强化到15级吗？");
    EXPECT_EQ(title(tip, "btnConfirm"), "确认");
    EXPECT_EQ(title(tip, "btnCancel"), "取消");
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_TRUE(sent().empty()) << "nothing before the answer";

    // Cancelling closes the question but not the dialog, so the player can press another slot with
    // the same scroll.
    tapThrough(w(tip, "btnCancel"));
    EXPECT_FALSE(confirmTip());
    EXPECT_TRUE(sent().empty()) << "cancel sends nothing";
    EXPECT_TRUE(isOpen(kKey));

    // The server judges the piece's level and the scrolls left: every confirmation is sent.
    for (int i = 0; i < 2; ++i) {
        // The same slot and level are confirmed twice with nothing changed in between. Two equal
        // requests must go out, so the dialog keeps no record of what it has already sent.
        press(5);
        tip = confirmTip();
        ASSERT_TRUE(tip);
        tapThrough(w(tip, "btnConfirm"));
        EXPECT_FALSE(confirmTip());
    }
    const auto belt = request(-14, 15, kQuickAddScroll15);
    EXPECT_EQ(sent(), (std::vector<nlohmann::json>{belt, belt}));
    EXPECT_TRUE(isOpen(kKey)) << "the dialog stays open";
}

// Ties each button to its position and its name. The positions follow no formula, for instance
// buttons 6, 7 and 8 give -16, -10 and -11, so the whole table is checked.
TEST_F(QuickAddEquipDialog, EachButtonAsksForItsOwnSlot) {
    struct Case {
        int button;
        int32_t pos;
        const char* name;
    };
    const Case cases[] = {
        {1, -2, "武器"},     {2, -4, "衣服"},    {3, -6, "头盔"},    {4, -8, "项链"},    {5, -14, "腰带"},
        {6, -16, "鞋子"},    {7, -10, "左手套"}, {8, -11, "右手套"}, {9, -12, "左戒指"}, {10, -13, "右戒指"},
        {11, -26, "护心镜"}, {12, -34, "龙骨"},  {13, -28, "面巾"},  {14, -36, "虎符"},
    };
    openWith(12, 28000014);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Just the slot under test is filled. A button wired to a neighbouring slot would then
        // find it empty and give the notice instead of the question.
        NetClient.mItems.clear();
        wear(c.pos);
        forgetRequests();
        press(c.button);
        auto tip = confirmTip();
        ASSERT_TRUE(tip);
        EXPECT_EQ(text(tip, "lbl_confirm_content"), std::string("确认将") + c.name + "强化到12级吗？");
        tapThrough(w(tip, "btnConfirm"));
        EXPECT_EQ(sent(), std::vector<nlohmann::json>{request(c.pos, 12, 28000014)});
    }
}

TEST_F(QuickAddEquipDialog, UsingAScrollFromTheBagOpensTheDialogAtItsLevel) {
    struct Case {
        int scroll;
        int level;
    };
    // The level comes from the scroll's type and does not rise with the id: 28000012 gives 20,
    // 28000013 gives 15 and 28000014 gives 12.
    const Case cases[] = {{28000012, 20}, {28000013, 15}, {28000014, 12}};
    wear(Const::ITEM_CLOTH_POSITION);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        ItemCfg scroll;
        scroll.Id = c.scroll;
        scroll.Name = "强化卷轴";
        ItemConfig.LoadConfig(scroll);
        NetItem it;
        it.position = 3;
        it.mTypeID = c.scroll;
        it.mNumber = 1;
        NetClient.mItems[3] = it;
        forgetRequests();
        // Takes the same way as a use from the bag: position, type id and count. This must end in
        // the open dialog, which then sends the scroll's id with its own request.
        NetClient.BagUseItem(3, c.scroll, 1);
        frames(1);
        ASSERT_TRUE(isOpen(kKey));
        for (const auto& r : requests())
            EXPECT_NE(r.id, NetProtocol::cReqBagUseItem) << "the scroll is not used as an ordinary item";
        press(2);
        auto tip = confirmTip();
        ASSERT_TRUE(tip);
        EXPECT_EQ(text(tip, "lbl_confirm_content"), "确认将衣服强化到" + std::to_string(c.level) + "级吗？");
        tapThrough(w(tip, "btnConfirm"));
        EXPECT_EQ(sent(), std::vector<nlohmann::json>{request(Const::ITEM_CLOTH_POSITION, c.level, c.scroll)});
        // Closes the dialog before the next scroll, so the next round really opens it anew and
        // cannot pass with the level of the round before.
        close(kKey);
        frames(1);
    }
}

TEST_F(QuickAddEquipDialog, TheButtonsPlayNoClickSound) {
    // Records from before the dialog opens, so the opening and both kinds of press, with and
    // without a piece in the slot, are covered.
    screentest::PlayedSounds sounds;
    wear(Const::ITEM_WEAPON_POSITION);
    openWith(20, 28000012);
    press(2); // the notice
    press(1); // the question
    ASSERT_TRUE(confirmTip());
    EXPECT_TRUE(sounds.files().empty());
}

TEST_F(QuickAddEquipDialog, OpenedWithoutAScrollItAsksNothing) {
    wear(Const::ITEM_BELT_POSITION);
    // Both fields have to be usable numbers. The records leave out one or both, or give a text, a
    // null or 1e30, which is beyond any 64-bit integer. The belt is worn, so the silence is due to
    // the record and not to an empty slot.
    const nlohmann::json records[] = {
        nlohmann::json::object(),      {{"value", 15}},
        {{"id", kQuickAddScroll15}},   {{"value", "十五"}, {"id", kQuickAddScroll15}},
        {{"value", 15}, {"id", 1e30}}, {{"value", nullptr}, {"id", kQuickAddScroll15}},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.dump());
        open(kKey, record);
        frames(1);
        ASSERT_TRUE(isOpen(kKey));
        press(5);
        EXPECT_FALSE(confirmTip());
        EXPECT_TRUE(sent().empty());
        close(kKey);
        frames(1);
    }
}

} // namespace panel_quick_add_equip_test
