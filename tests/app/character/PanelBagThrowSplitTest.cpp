// The drop and split dialog: the amount rules, the three requests, the bound-item confirmation
// with its remembered box, the closing area, and records that lack what the dialog acts on.
#include "app/panels/character/PanelBagThrowSplit.h"

#include "app/config/ItemConfig.h"
#include "app/tips/UITipsManager.h"
#include "app/ui/AlertCheckbox.h"
#include "app/ui/UITips.h"
#include "host/Button.h"
#include "host/EditBox.h"
#include "support/ScreenFixture.h"

#include <tuple>

namespace panel_bag_throw_split_test {

using utiltest::tapThrough;

// The constructor registers a definition under this type id, from which the dialog takes the
// item's name.
constexpr int kStuff = 30017;
constexpr int kPos = 5;

// (request id, position, type id, count) of a typed item request.
using ItemRequest = std::tuple<uint16_t, int32_t, int32_t, int32_t>;

// Opens the dialog through the panel event and watches two outgoing channels: typed item messages,
// counted from a baseline, and script requests on the dialog's path. The tips layer is put into
// the scene because the bound-item question appears there and not in the dialog.
class ThrowSplitDialog : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = PanelBagThrowSplit::kKey;

    ThrowSplitDialog() {
        // Remembered answers live in the client and not in the dialog, so one left by another test
        // would skip the question.
        NetClient.AlertCheckbox.clear();
        UITipsManager::reset();
        tips = UITipsManager::init();
        scene->addChild(tips, 105);
        ItemCfg c;
        c.Id = kStuff;
        c.Name = "金创药";
        c.Type = Const::ITEM_TYPE_MATERIAL;
        ItemConfig.LoadConfig(c);
        frames(1);
        // Whatever the set-up sent lies before the baseline and does not count in a test.
        forget();
    }
    ~ThrowSplitDialog() override {
        UITips::reset();
        UITipsManager::reset();
        NetClient.AlertCheckbox.clear();
        NetClient.mItems.clear();
    }

    // Flags of 0 make an unbound stack; ITEM_FLAG_BIND makes the bound one.
    static NetItem stack(int number, int flags = 0) {
        NetItem it;
        it.position = kPos;
        it.mTypeID = kStuff;
        it.mNumber = number;
        it.mItemFlags = flags;
        return it;
    }
    // Opens the dialog as the bag item's drag (form 1) or the item tips (form 2) do.
    void openWith(int form, const NetItem& item) {
        NotifyEvent ev(Notify::EVENT_OPEN_PANEL, {{"str", kKey}});
        // The event carries three separate things: a plain record with form, position and type,
        // the item itself, and its definition. The last test leaves them out one at a time.
        ev.set("item", {{"windowType", form}, {"itemPos", item.position}, {"typeId", item.mTypeID}});
        ev.setRef("netItem", item);
        ev.setRef("itemCfg", ItemConfig.GetConfig(item.mTypeID));
        NetClient.dispatchEvent(ev);
        completeAtlas(kKey);
        forget(); // the manager's own guide check of the opening
    }
    // Both baselines move together. Resetting one alone would leave old traffic visible to either
    // itemRequests() or the script checks.
    void forget() {
        forgetRequests();
        base = peer.messageCount();
    }

    host::EditBoxPtr amountBox() { return widget<host::EditBox>(kKey, PanelBagThrowSplit::kAmountBox); }
    std::string amountText() {
        auto box = amountBox();
        return box ? box->getText() : "<none>";
    }
    // Types into the empty box, as the keyboard does; with enter, finishes with the return key.
    void typeAmount(const std::string& typed, bool enter) {
        auto box = amountBox();
        // In a helper the assertion leaves only the helper; the calling test goes on and fails at
        // its next check.
        ASSERT_TRUE(box);
        // The box opens with "1" in it, so typing 7 without clearing would give 17.
        box->setText("");
        box->openKeyboard();
        host::keyboard::type(typed);
        // The two endings differ: the return key brings the shown text under the cap, while merely
        // closing the keyboard leaves the text as typed and the cap applies when the amount is
        // sent.
        if (enter)
            host::keyboard::pressReturn();
        else
            host::keyboard::close();
    }
    void press(const std::string& name) { tapThrough(widget(kKey, name)); }

    std::vector<ItemRequest> itemRequests() {
        (void)requests(); // everything sent has arrived
        std::vector<ItemRequest> out;
        // A copy of the peer's messages. Reading moves a message's read position, so working on
        // the copy lets a later call read the same messages from their start.
        auto all = peer.messages();
        for (size_t i = base; i < all.size(); ++i) {
            core::ByteArray& m = all[i];
            // The id comes first in the message; other traffic is skipped before any of its fields
            // are read.
            const uint16_t id = m.readUShort();
            if (id != NetProtocol::cReqDropItem && id != NetProtocol::cReqSplitItem)
                continue;
            // The declarators run left to right, so the position is read before the type.
            const int32_t pos = m.readInt(), type = m.readInt();
            // Just one read stands among these arguments, since C++ does not fix the order in
            // which arguments are evaluated.
            out.emplace_back(id, pos, type, m.readInt());
        }
        return out;
    }
    std::vector<nlohmann::json> bagScripts() { return scriptsTo(PanelBagThrowSplit::kPath); }

    // Finds the open question by its confirm button and ignores hidden tips. A null result means
    // that nothing is being asked.
    host::NodePtr confirmTip() const {
        for (const auto& c : tips->getChildren())
            if (c && c->isVisible() && c->findByName("btnConfirm"))
                return c;
        return nullptr;
    }

    host::WidgetPtr tips;
    size_t base = 0;
};

// Minus takes one off but never goes below 1, so 1.5 gives 1, and it ignores the stack: 50 becomes
// 49. Plus adds one and stops at the stack, so 19 and 50 both give 20 with a stack of 20. With no
// known stack plus leaves 7 at 7, and without an amount both give 1.
TEST(ThrowSplitAmount, MinusPlusAndTypingFollowTheirRules) {
    using P = PanelBagThrowSplit;
    const std::optional<double> none;
    struct Step {
        std::optional<double> amount, stack;
        double minus, plus;
    };
    const Step steps[] = {
        {none, 20, 1, 1}, {0, 20, 1, 1},    {-3, 20, 1, -2},  {1, 20, 1, 2},    {1.5, 20, 1, 2.5},
        {2, 20, 1, 3},    {19, 20, 18, 20}, {20, 20, 19, 20}, {50, 20, 49, 20}, {7, none, 6, 7},
    };
    for (const auto& s : steps) {
        // Here -999 only labels a step without an amount in the failure output.
        SCOPED_TRACE(s.amount ? *s.amount : -999);
        EXPECT_EQ(P::minusAmount(s.amount), s.minus);
        EXPECT_EQ(P::plusAmount(s.amount, s.stack), s.plus);
    }
    EXPECT_EQ(P::plusAmount(none, none), 1);

    // The whole text must be a number: spaces around it and hex are accepted, "12a" is not. Just
    // the upper cap is applied here, so 0, negatives and fractions pass through and have to be
    // refused later.
    const std::pair<const char*, std::optional<double>> typed[] = {
        {"12345", 9999}, {"9999", 9999}, {"10000", 9999}, {"7", 7},   {" 8 ", 8},    {"0", 0},
        {"-3", -3},      {"2.5", 2.5},   {"0x10", 16},    {"", none}, {"abc", none}, {"12a", none},
    };
    for (const auto& [text, amount] : typed)
        EXPECT_EQ(P::typedAmount(text), amount) << '"' << text << '"';
}

TEST_F(ThrowSplitDialog, TheSplitButtonOfTheItemTipsOpensTheSplitForm) {
    // The tips request below names only a type and a position, so the stack of 3 has to stand in
    // the client's items at that position.
    NetClient.mItems[kPos] = stack(3);
    TipsRequest r;
    r.visible = true;
    r.typeId = kStuff;
    r.itemPos = kPos;
    r.tipsType = Const::TIPS_TYPE::BAG;
    UITips::ShowTipsParam p;
    p.request = r;
    auto itemTips = UITips::showTips(p);
    ASSERT_TRUE(itemTips);
    // The tips are attached here only if showTips has not placed them already, as a node must not
    // be given a second parent.
    if (!itemTips->getParent())
        scene->addChild(itemTips);
    auto split = UITips::widgetIn<host::Button>(itemTips, "btn_tips_split");
    ASSERT_TRUE(split);
    // Runs the button's handler directly, so the test covers the path from the tips to the dialog
    // without depending on where the button stands.
    UITips::pushTipsButtons(*split);
    completeAtlas(kKey);
    forget();
    ASSERT_TRUE(isOpen(kKey));

    EXPECT_EQ(text(holder(kKey), "Label_name"), "金创药");
    EXPECT_EQ(text(holder(kKey), "Label_type"), "拆分数量");
    EXPECT_TRUE(widget(kKey, "btn_zt_split")->isVisible());
    EXPECT_FALSE(widget(kKey, "btn_zt_throw")->isVisible());
    EXPECT_FALSE(widget(kKey, "panel_close")->isVisible());
    EXPECT_EQ(text(widget(kKey, "box"), "lbl_num"), "3");
    EXPECT_EQ(amountText(), "1");

    press("Button_jian");
    EXPECT_EQ(amountText(), "1") << "minus stops at 1";
    // From 1 the amounts run 2, 3 and again 3, because the stack holds 3.
    for (const char* shown : {"2", "3", "3"}) {
        press("Button_jia");
        EXPECT_EQ(amountText(), shown) << "plus stops at the stack";
    }
    // The whole stack may be asked for: the dialog sends 3 of 3 and leaves the answer to the
    // server.
    press("Button");
    EXPECT_EQ(itemRequests(), (std::vector<ItemRequest>{{NetProtocol::cReqSplitItem, kPos, kStuff, 3}}));
    EXPECT_FALSE(isOpen(kKey));
}

TEST_F(ThrowSplitDialog, TypedAmountsAreCappedButNotHeldToTheStack) {
    struct Case {
        const char* typed;
        bool enter;
        const char* shown; // the box after typing
        // No value means that the amount is refused: nothing is sent and the dialog stays open.
        std::optional<int32_t> sent;
    };
    const Case cases[] = {
        {"12345", true, "9999", 9999},  {"12345", false, "12345", 9999},  {"50", true, "50", 50},
        {"0", true, "0", std::nullopt}, {"-3", true, "-3", std::nullopt}, {"abc", true, "abc", std::nullopt},
        {"", true, "", std::nullopt},
    };
    // An amount above the stack is sent as typed, 50 from a stack of 20, since typing is bound
    // only by the cap of 9999. The unfinished "12345" shows that the cap also holds when the box
    // still displays more.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.enter ? " + return" : ""));
        openWith(PanelBagThrowSplit::kDropForm, stack(20));
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(text(holder(kKey), "Label_type"), "丢弃数量");
        EXPECT_TRUE(widget(kKey, "btn_zt_throw")->isVisible());
        EXPECT_FALSE(widget(kKey, "btn_zt_split")->isVisible());
        typeAmount(c.typed, c.enter);
        EXPECT_EQ(amountText(), c.shown);
        press("Button");
        if (c.sent) {
            EXPECT_EQ(itemRequests(), (std::vector<ItemRequest>{{NetProtocol::cReqDropItem, kPos, kStuff, *c.sent}}));
            EXPECT_FALSE(isOpen(kKey));
            // Sending has already closed the dialog, so the checks below apply to refused amounts
            // only.
            continue;
        }
        EXPECT_TRUE(requests().empty());
        EXPECT_TRUE(isOpen(kKey)) << "nothing sent, the dialog stays";
        press("Button_jia");
        // Decides which branch may run: std::stoi throws on "abc" and on an empty text. Where
        // there is no number plus starts at 1, otherwise it adds one, so "-3" becomes -2.
        const bool noNumber = !PanelBagThrowSplit::typedAmount(c.typed);
        EXPECT_EQ(amountText(), noNumber ? "1" : std::to_string(std::stoi(c.typed) + 1));
        close(kKey);
    }
    // Plus first brings a typed amount above the stack down to it.
    openWith(PanelBagThrowSplit::kDropForm, stack(20));
    typeAmount("50", true);
    press("Button_jia");
    EXPECT_EQ(amountText(), "20");
}

TEST_F(ThrowSplitDialog, ABoundDropAsksThenDestroysAndATickedBoxSkipsTheQuestion) {
    openWith(PanelBagThrowSplit::kDropForm, stack(8, Const::ITEM_FLAG_BIND));
    // Raises the amount to 2, so the destroy request can be told from one that sends the opening
    // amount of 1.
    press("Button_jia");
    press("Button");
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(text(tip, "lbl_confirm_content"), "绑定道具丢弃将会被销毁，是否销毁此道具？");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnConfirm"))->getTitleText(), "确定");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnCancel"))->getTitleText(), "取消");
    EXPECT_TRUE(w(tip, "checkBox")->isVisible());

    tapThrough(w(tip, "btnCancel"));
    EXPECT_FALSE(confirmTip());
    EXPECT_TRUE(isOpen(kKey)) << "cancel keeps the dialog";
    EXPECT_EQ(amountText(), "2");
    EXPECT_TRUE(requests().empty());

    // Cancelling with the box unticked remembers nothing, so the same press asks again.
    press("Button");
    tip = confirmTip();
    ASSERT_TRUE(tip);
    auto box = std::dynamic_pointer_cast<AlertCheckbox>(tip->findByName("checkBox"));
    ASSERT_TRUE(box);
    // Ticked before confirming, because the confirmation is what stores the choice and ends the
    // question.
    box->setSelected(true);
    tapThrough(w(tip, "btnConfirm"));
    EXPECT_EQ(bagScripts(),
              (std::vector<nlohmann::json>{{{"actionid", "distroy"}, {"pos", kPos}, {"typeId", kStuff}, {"num", 2}}}));
    EXPECT_TRUE(itemRequests().empty()) << "a bound item is never dropped";
    EXPECT_FALSE(isOpen(kKey));

    // Remembered: the next bound drop destroys at once.
    openWith(PanelBagThrowSplit::kDropForm, stack(8, Const::ITEM_FLAG_BIND));
    // The reopened dialog starts again at 1, which is why this request carries 1 and not the
    // earlier 2.
    press("Button");
    EXPECT_FALSE(confirmTip());
    EXPECT_EQ(bagScripts(),
              (std::vector<nlohmann::json>{{{"actionid", "distroy"}, {"pos", kPos}, {"typeId", kStuff}, {"num", 1}}}));
    EXPECT_FALSE(isOpen(kKey));

    // An unbound drop never asks.
    NetClient.AlertCheckbox.clear();
    // With the remembered answer cleared, a missing question can only come from the item being
    // unbound.
    openWith(PanelBagThrowSplit::kDropForm, stack(8));
    press("Button");
    EXPECT_FALSE(confirmTip());
    EXPECT_EQ(itemRequests(), (std::vector<ItemRequest>{{NetProtocol::cReqDropItem, kPos, kStuff, 1}}));
    EXPECT_TRUE(bagScripts().empty());
}

// Binding matters for a drop alone, because that is where the item would be destroyed. A split
// sends the same typed request for both kinds of item.
TEST_F(ThrowSplitDialog, OnlyABoundDropAsksASplitGoesAsItIsBoundOrNot) {
    const struct {
        const char* what;
        int form;
        int flags;
        std::vector<ItemRequest> sent;
        bool asks;
    } cases[] = {
        {"unbound drop", PanelBagThrowSplit::kDropForm, 0, {{NetProtocol::cReqDropItem, kPos, kStuff, 2}}, false},
        {"bound drop", PanelBagThrowSplit::kDropForm, Const::ITEM_FLAG_BIND, {}, true},
        {"unbound split", PanelBagThrowSplit::kSplitForm, 0, {{NetProtocol::cReqSplitItem, kPos, kStuff, 2}}, false},
        {"bound split",
         PanelBagThrowSplit::kSplitForm,
         Const::ITEM_FLAG_BIND,
         {{NetProtocol::cReqSplitItem, kPos, kStuff, 2}},
         false},
    };
    // No case ticks the box, so an earlier answer cannot keep the bound drop from asking.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openWith(c.form, stack(8, c.flags));
        press("Button_jia");
        press("Button");
        EXPECT_EQ(itemRequests(), c.sent);
        EXPECT_TRUE(bagScripts().empty()) << "nothing destroyed without a confirmation";
        EXPECT_EQ(confirmTip() != nullptr, c.asks);
        EXPECT_EQ(isOpen(kKey), c.asks) << "a request sent closes the dialog";
        // An open question has to go before the next case, or confirmTip() would find it there and
        // report a question that was not asked.
        if (auto tip = confirmTip())
            tapThrough(w(tip, "btnCancel"));
        if (isOpen(kKey))
            close(kKey);
        forget();
    }
}

TEST_F(ThrowSplitDialog, ATapOutsideTheBodyClosesItATapOnTheBodyDoesNot) {
    openWith(PanelBagThrowSplit::kSplitForm, stack(8));
    auto h = holder(kKey);
    EXPECT_EQ(widget(kKey, "PanelBagThrowSplit_bg")->convertToWorldSpace({230, 150}),
              h->getParent()->convertToWorldSpace(h->getPosition()))
        << "the body stands in the middle of the panel";
    auto body = widget(kKey, "PanelBagThrowSplit_bg");
    // Near two corners of the body, where no control stands.
    for (host::Vec2 local : {host::Vec2{20, 280}, host::Vec2{440, 20}}) {
        const host::Vec2 at = body->convertToWorldSpace(local);
        host::TouchDispatcher::shared().touchBegan(1, at);
        host::TouchDispatcher::shared().touchEnded(1, at);
        EXPECT_TRUE(isOpen(kKey)) << local.x << "," << local.y;
    }
    // Corners of the screen and just below the body.
    for (host::Vec2 at : {host::Vec2{30, 30}, host::Vec2{1890, 1050}, host::Vec2{960, 380}}) {
        // Guards the test's own points: should the body grow or move over one of them, the test
        // stops here and does not blame the closing area.
        ASSERT_FALSE(body->hitTest(at));
        // Each tap outside closes the dialog, so it is opened again for the next point.
        if (!isOpen(kKey))
            openWith(PanelBagThrowSplit::kSplitForm, stack(8));
        host::TouchDispatcher::shared().touchBegan(1, at);
        host::TouchDispatcher::shared().touchEnded(1, at);
        EXPECT_FALSE(isOpen(kKey)) << at.x << "," << at.y;
    }
    // Closing this way counts as giving up; neither a split nor a destroy request may leave.
    EXPECT_TRUE(itemRequests().empty());
    EXPECT_TRUE(bagScripts().empty());
}

TEST_F(ThrowSplitDialog, ARecordWithoutItsItemShowsTheLayoutAndSendsNothing) {
    struct Case {
        const char* what;
        // Null means that the event carries no "item" at all, unlike the case that sends the
        // number 5. The position 4294967296 is 2^32 and would become 0, a real position, if it
        // were cut to 32 bits, so it has to be refused.
        nlohmann::json item;
        bool withNetItem;
        bool withCfg;
        const char* name; // what Label_name shows
    };
    // The item's name is filled from any item record; only the action needs the whole record.
    const Case cases[] = {
        {"no item", nullptr, true, true, "物品名"},
        {"item not a record", 5, true, true, "物品名"},
        {"no net item", {{"windowType", 2}, {"itemPos", kPos}, {"typeId", kStuff}}, false, true, "金创药"},
        {"no position", {{"windowType", 2}, {"typeId", kStuff}}, true, true, "金创药"},
        {"no position, no config", {{"windowType", 2}, {"typeId", kStuff}}, true, false, "物品名"},
        {"unknown form", {{"windowType", 3}, {"itemPos", kPos}, {"typeId", kStuff}}, true, true, "金创药"},
        {"position no number", {{"windowType", 1}, {"itemPos", "五"}, {"typeId", kStuff}}, true, true, "金创药"},
        {"position out of range",
         {{"windowType", 1}, {"itemPos", 4294967296LL}, {"typeId", kStuff}},
         true,
         true,
         "金创药"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand because openWith() always supplies all three parts.
        NotifyEvent ev(Notify::EVENT_OPEN_PANEL, {{"str", kKey}});
        if (!c.item.is_null())
            ev.set("item", c.item);
        if (c.withNetItem)
            ev.setRef("netItem", stack(8));
        if (c.withCfg)
            ev.setRef("itemCfg", ItemConfig.GetConfig(kStuff));
        NetClient.dispatchEvent(ev);
        completeAtlas(kKey);
        forget();
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(text(holder(kKey), "Label_name"), c.name);
        // Without a usable form the label keeps the layout's own text, which is the same wording
        // that the drop form shows.
        if (!c.item.is_object() || c.item.value("windowType", 0) == 3) {
            EXPECT_EQ(text(holder(kKey), "Label_type"), "丢弃数量");
        }
        // Confirms once after plus and once after minus, so a changed amount cannot make an
        // incomplete record sendable either way. The dialog stays open because nothing was sent.
        press("Button_jia");
        press("Button");
        press("Button_jian");
        press("Button");
        EXPECT_TRUE(requests().empty());
        EXPECT_FALSE(confirmTip());
        EXPECT_TRUE(isOpen(kKey));
        close(kKey);
    }
}

} // namespace panel_bag_throw_split_test
