/*
 * Opens item tips through UITips over configured and owned items, and checks both what the tips
 * show and what requests and events go out. A test sets up its items, shows tips for a request,
 * then reads the widgets or passes a button to the static UITips functions. Passing an earlier
 * tips back in refills the same widget, so many tests reuse one to check that nothing of the
 * previous item stays behind. Sent requests and events pile up in the fixture, so tests clear them
 * or note the count before the step they measure.
 */
#include "ItemTipsFixture.h"

#include <ctime>

namespace ui_tips_test {

using namespace itemtest;

struct Tips : ItemTipsFixture {
    // Opens new tips or, when kept is given, refills that widget. It joins the scene only if it
    // has no parent yet, so a refill is not added twice. A request that finds no item
    // configuration gives null.
    host::WidgetPtr show(TipsRequest r, host::WidgetPtr kept = nullptr) {
        UITips::ShowTipsParam p;
        p.request = std::move(r);
        p.tips = kept;
        auto t = UITips::showTips(p);
        if (t && !t->getParent())
            scene->addChild(t);
        return t;
    }
    static TipsRequest req(std::optional<int> typeId, std::optional<int> pos = std::nullopt,
                           std::optional<int> tipsType = std::nullopt) {
        TipsRequest r;
        r.visible = true;
        r.typeId = typeId;
        r.itemPos = pos;
        r.tipsType = tipsType;
        return r;
    }
    static host::ButtonPtr useButton(const host::NodePtr& tips) { return in<host::Button>(tips, "btn_tips_use"); }
    static std::vector<std::string> moreButtons(const host::NodePtr& tips) {
        std::vector<std::string> out;
        // The cast relies on the list holding nothing but buttons. Joining name and title lets one
        // comparison cover order, names and captions.
        for (const auto& b : in<host::ListView>(tips, "list_buttons")->getItems())
            out.push_back(b->getName() + ":" + std::dynamic_pointer_cast<host::Button>(b)->getTitleText());
        return out;
    }
    static AttrCfg& attr(int id) {
        // Loads a blank record and returns the stored one, so fields set through the reference are
        // what later tips read.
        AttrCfg a;
        a.Id = id;
        AttrConfig.LoadConfig(a);
        return const_cast<AttrCfg&>(*AttrConfig.GetConfig(id));
    }
    std::string lastAlert() const {
        auto a = named(Notify::EVENT_ADD_ALERT);
        // Calling back() on an empty vector is undefined, so a missing alert is turned into a text
        // that fails the comparison readably.
        return a.empty() ? std::string("<none>") : a.back().get<std::string>("msg");
    }
    void suitPush(const std::string& data, const std::string& type = "UITips") {
        // The data travels as plain text and is parsed by the receiver, which lets a test push
        // text that is not valid JSON.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PUSH_PANEL_DATA, {{"type", type}, {"data", data}}));
    }
};

TEST_F(Tips, TagsCombineContextPlaceAndKind) {
    equip(kWeapon);
    cfg(kDrug, Const::ITEM_TYPE_DRUG);
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    struct Case {
        std::optional<int> tipsType, pos, enmuPos, enmuItemType;
        int typeId;
        // Needs 64 bits: the largest 32-bit tips type times 100, plus 21, is 214748364721.
        int64_t tag;
    };
    // Read a tag as context * 100 + place * 10 + kind: a weapon at bag position 5 is 2 * 100 + 2 *
    // 10 + 1 = 221. The position decides the place: -2 gives 1, 5 and 119 give 2, 1199 gives 3,
    // 3000 gives 4, while 1200, -999 or no position give 0.
    const Case cases[] = {
        {Const::TIPS_TYPE::GENERAL, -2, {}, {}, kWeapon, 111},
        {Const::TIPS_TYPE::BAG, 5, {}, {}, kWeapon, 221},
        {Const::TIPS_TYPE::BAG, 5, {}, {}, kDrug, 222},
        {Const::TIPS_TYPE::BAG, 119, {}, {}, kStuff, 223},
        {Const::TIPS_TYPE::DEPOT, 1199, {}, {}, kStuff, 333},
        {Const::TIPS_TYPE::DEPOT, 1200, {}, {}, kStuff, 303},
        {Const::TIPS_TYPE::TREASURE, 3000, {}, 0, kStuff, 1040},
        {Const::TIPS_TYPE::CONSIGN, -2, 6, 1, kWeapon, 520},
        {Const::TIPS_TYPE::TRADE, 5, {}, 0, kDrug, 422},
        {Const::TIPS_TYPE::GUILD, 5, 5, 4, kStuff, 954},
        {Const::TIPS_TYPE::UPGRADE, 5, 0, {}, kWeapon, 721},
        {{}, 5, {}, {}, kDrug, 22},
        {Const::TIPS_TYPE::GEM, {}, {}, {}, kStuff, 603},
        {Const::TIPS_TYPE::GENERAL, -999, {}, {}, kWeapon, 101},
        {std::numeric_limits<int32_t>::max(),
         5,
         {},
         {},
         kWeapon,
         int64_t(std::numeric_limits<int32_t>::max()) * 100 + 21},
    };
    // The enmu fields can replace place and kind: the guild row turns a bag material's 23 into 54.
    // An enmuPos of 0 does not, as the upgrade row keeps the 2 of position 5. An enmuItemType of 0
    // leaves the drug's 2 in the trade row, while the treasure row ends in 0. The consign row ends
    // in 20 although it passes 6 and 1. Check each context before changing the rule.
    for (const auto& c : cases) {
        auto w = host::Widget::create();
        auto f = tipsFields(w);
        f->tipsType = c.tipsType;
        f->itemPos = c.pos;
        f->enmuPos = c.enmuPos;
        f->enmuItemType = c.enmuItemType;
        f->typeId = c.typeId;
        EXPECT_EQ(UITips::getTipsTag(w), c.tag) << c.tag;
    }
    EXPECT_EQ(UITips::buttonSetOf(520)->mainTitle, "寄售");
    // Not every tag has buttons. 22 is a bag drug without a tips type, so a caller must test the
    // result before reading a title from it.
    EXPECT_FALSE(UITips::buttonSetOf(22));
    EXPECT_EQ(UITips::title2Name("摧毁"), "btn_tips_destory");
    // A title without a name of its own still gets one, so a button built from it can be found by
    // name.
    EXPECT_EQ(UITips::title2Name("其它"), "btn_tips_default");
}

TEST_F(Tips, ButtonSetsRetitleTheMainButtonAndBuildTheHiddenList) {
    equip(kWeapon);
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    own(5, kWeapon);
    auto t = show(req(kWeapon, 5, Const::TIPS_TYPE::BAG));
    ASSERT_TRUE(t);
    EXPECT_TRUE(useButton(t)->isVisible());
    // This is tag 221 again. Its main title goes onto the fixed use button, and the other titles
    // become list entries in the order of the set.
    EXPECT_EQ(useButton(t)->getTitleText(), "装备");
    EXPECT_EQ(moreButtons(t), (std::vector<std::string>{"btn_tips_store:存放", "btn_tips_upgrade:附魔",
                                                        "btn_tips_consign:寄售", "btn_tips_drop:丢弃"}));
    // Four entries at 37 each, less 3, make 145: the list is sized to the number of its entries.
    EXPECT_EQ(in<host::ListView>(t, "list_buttons")->getContentSize().height, 37 * 4 - 3);
    EXPECT_FALSE(in<host::ListView>(t, "list_buttons")->isVisible());
    EXPECT_FALSE(in<host::Widget>(t, "btn_tips_more")->isVisible());
    EXPECT_TRUE(in<host::Widget>(t, "box_buttons")->isVisible());

    // Without a tips type a bag item has no buttons; the refill empties the list.
    auto again = show(req(kWeapon, 5), t);
    EXPECT_EQ(again, t);
    EXPECT_FALSE(useButton(t)->isVisible());
    EXPECT_TRUE(moreButtons(t).empty());

    // An item that is not the player's shows no buttons at all.
    show(req(kWeapon, std::nullopt, Const::TIPS_TYPE::GENERAL), t);
    EXPECT_FALSE(in<host::Widget>(t, "box_buttons")->isVisible());
    // Here the request itself names place and kind, so the buttons appear although no position is
    // given.
    auto forced = req(kWeapon, std::nullopt, Const::TIPS_TYPE::GUILD);
    forced.enmuPos = 5;
    forced.enmuItemType = 0;
    show(forced, t);
    EXPECT_TRUE(in<host::Widget>(t, "box_buttons")->isVisible());
    EXPECT_EQ(useButton(t)->getTitleText(), "兑换");
}

TEST_F(Tips, FreeSlotMoves) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    own(5, kStuff);
    for (int p = 1000; p < 1200; ++p)
        own(p, kStuff);
    // Positions 1000 to 1199 are taken, and so are the two added slots 1200 and 1201 below, so the
    // depot of 202 slots is full.
    NetClient.mDepotSlotAdd = 2;
    own(1200, kStuff);
    own(1201, kStuff);
    auto before = sentCount();
    UITips::changeItemPosTo(5, "depot");
    EXPECT_EQ(sentCount(), before);
    ASSERT_EQ(named(Notify::EVENT_ADD_ALERT).size(), 1u);
    EXPECT_EQ(lastAlert(), "仓库空间不足");

    NetClient.mDepotSlotAdd = 3;
    UITips::changeItemPosTo(5, "depot");
    // The third added slot makes 1202 the first free position. The request carries the source
    // first, then the target.
    EXPECT_EQ(lastReq(3).ints, (std::vector<int32_t>{5, 1202, 0}));

    // Out of the depot into the bag: the server picks the place.
    UITips::changeItemPosTo(1003, "bag");
    EXPECT_EQ(lastReq(3).ints, (std::vector<int32_t>{1003, -9999, 0}));
    UITips::changeItemPosTo(1003, "treasure");
    EXPECT_EQ(lastReq(3).ints, (std::vector<int32_t>{1003, -9999, 0}));
    UITips::changeItemPosTo(-4, "bag"); // nothing there
    UITips::changeItemPosTo(5, "attic");
    // Neither the empty position nor the unknown destination produced a request of its own: the
    // last one is still for 1003.
    EXPECT_EQ(lastReq(3).ints, (std::vector<int32_t>{1003, -9999, 0}));

    // A bag whose added slots the server made huge is still scanned only as far as it can be full.
    for (int p = 0; p < 120; ++p)
        own(p, kStuff);
    NetClient.mBagSlotAdd = std::numeric_limits<int32_t>::max();
    UITips::changeItemPosTo(1003, "bag");
    EXPECT_EQ(lastReq(3).ints, (std::vector<int32_t>{1003, -9999, 0}));
    // Adding the 120 basic slots to this value would overflow a signed 64-bit integer, so the
    // capacity must not be a plain sum. The next move uses 1004 so that its request can be told
    // from the one before.
    NetClient.mBagSlotAdd = std::numeric_limits<int64_t>::max();
    UITips::changeItemPosTo(1004, "bag");
    EXPECT_EQ(lastReq(3).ints, (std::vector<int32_t>{1004, -9999, 0}));
    // 120 - 200 is negative, which counts as no room at all: an alert and no request.
    NetClient.mBagSlotAdd = -200;
    before = sentCount();
    UITips::changeItemPosTo(1003, "bag");
    EXPECT_EQ(sentCount(), before);
    EXPECT_EQ(lastAlert(), "背包空间不足");
}

TEST_F(Tips, MainButtonSendsTheGuideCheckThenActs) {
    cfg(kDrug, Const::ITEM_TYPE_DRUG).CanUse = 2;
    equip(kWeapon);
    own(5, kDrug, 30);
    auto t = show(req(kDrug, 5, Const::TIPS_TYPE::BAG));
    // Drops what opening the tips raised, so the single hide event counted below comes from the
    // button.
    events.clear();
    auto before = sentCount();
    UITips::pushTipsUseButton(*useButton(t));
    // Two requests go out: the guide check, then the use itself.
    EXPECT_EQ(sentCount(), before + 2);
    Req r = lastReq(3);
    EXPECT_EQ(r.id, NetProtocol::cReqBagUseItem);
    // With CanUse at 2 the last number is the whole stack of 30, not 1.
    EXPECT_EQ(r.ints, (std::vector<int32_t>{5, kDrug, 30}));
    auto hide = named(Notify::EVENT_HANDLE_TIPS);
    ASSERT_EQ(hide.size(), 1u);
    // The press does not hide the widget directly; it raises an event that asks for it.
    EXPECT_EQ(hide[0].fields, (nlohmann::json{{"visible", false}}));

    // A take-off from the bag fails its position check: only the guide check goes out.
    own(6, kWeapon);
    show(req(kWeapon, 6, Const::TIPS_TYPE::GENERAL), t);
    // Overwrites the use type that the fill left on the button, so the press takes the take-off
    // path for an item lying at bag position 6, which is not worn.
    in<host::Button>(t, "btn_tips_use")->setUserValue("useType", UITips::USE_TYPE::UNDRESSEQUIP);
    before = sentCount();
    UITips::pushTipsUseButton(*useButton(t));
    EXPECT_EQ(sentCount(), before + 1);
    // Index 11 stands for the press; opening tips reports index 10 through the same check.
    EXPECT_EQ(lastScript(), (std::pair<std::string, std::string>{"gui.constraintGuidance.handlePanelData",
                                                                 R"({"actionid":"check","index":11})"}));

    // A custom button runs the request's callback; without one it only closes.
    int custom = 0;
    auto c = req(kWeapon, 6, Const::TIPS_TYPE::TRADE);
    // The callback belongs to the request. The refill further down passes none, which leaves the
    // press with only the hide event.
    c.customCallFunc = [&] { ++custom; };
    show(c, t);
    EXPECT_EQ(useButton(t)->getTitleText(), "放入");
    UITips::pushTipsUseButton(*useButton(t));
    EXPECT_EQ(custom, 1);
    show(req(kWeapon, 6, Const::TIPS_TYPE::TRADE), t);
    events.clear();
    UITips::pushTipsUseButton(*useButton(t));
    EXPECT_EQ(named(Notify::EVENT_HANDLE_TIPS).size(), 1u);

    // The lottery depot's take with a full bag.
    for (int p = 0; p < 120; ++p)
        own(p, kWeapon);
    own(3000, kWeapon);
    auto take = req(kWeapon, 3000, Const::TIPS_TYPE::TREASURE);
    take.enmuItemType = 0;
    show(take, t);
    EXPECT_EQ(useButton(t)->getTitleText(), "取出");
    UITips::pushTipsUseButton(*useButton(t));
    // Positions 0 to 119 are all occupied, so the press ends in this alert. The text includes its
    // colour markup, unlike the plain alerts of changeItemPosTo.
    EXPECT_EQ(lastAlert(), "<font color='#30ff00'>背包空间不足");
}

TEST_F(Tips, FurtherButtonsAct) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    own(5, kStuff, 8);
    own(6, kStuff, 8, 0, Const::ITEM_FLAG_BIND);
    auto t = show(req(kStuff, 5, Const::TIPS_TYPE::BAG));
    // Looks the button up at each call, because every refill rebuilds the list and a pointer from
    // before it could belong to the previous item.
    auto button = [&](const std::string& name) {
        auto b = in<host::Button>(t, name);
        EXPECT_TRUE(b) << name;
        return b;
    };
    UITips::pushTipsButtons(*button("btn_tips_drop"));
    Req r = lastReq(3);
    EXPECT_EQ(r.id, NetProtocol::cReqDropItem);
    // The last number is 1 although the slot holds 8.
    EXPECT_EQ(r.ints, (std::vector<int32_t>{5, kStuff, 1}));

    events.clear();
    UITips::pushTipsButtons(*button("btn_tips_split"));
    auto open = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(open.size(), 1u);
    // Splitting goes through a panel. Type and position travel as JSON fields, while the item
    // itself is attached to the event as a reference.
    EXPECT_EQ(open[0].fields, (nlohmann::json{{"str", "extend_throwsplit"},
                                              {"item", {{"windowType", 2}, {"typeId", kStuff}, {"itemPos", 5}}}}));
    EXPECT_TRUE(open[0].ref<NetItem>("netItem"));

    // A bound item is never dropped: dropping asks, and the confirm destroys it.
    show(req(kStuff, 6, Const::TIPS_TYPE::BAG), t);
    events.clear();
    auto before = sentCount();
    UITips::pushTipsButtons(*button("btn_tips_drop"));
    // The press only asks; no request may go out before the confirm callback has run.
    EXPECT_EQ(sentCount(), before);
    auto ask = named(Notify::EVENT_SHOW_TIPS);
    ASSERT_EQ(ask.size(), 1u);
    EXPECT_EQ(ask[0].fields, (nlohmann::json{{"str", "confirm"},
                                             {"lblConfirm", "绑定物品丢弃即摧毁(确认丢弃)"},
                                             {"btnConfirm", "确定"},
                                             {"btnCancel", "取消"}}));
    auto confirm = ask[0].ref<UITips::ConfirmCallBack>("confirmCallBack");
    // Stops the test here if the event carries no callback, since the next line calls through it.
    ASSERT_TRUE(confirm);
    (*confirm)();
    r = lastReq(2);
    EXPECT_EQ(r.id, NetProtocol::cReqDestoryItem);
    // Unlike the drop request, this one has only position and type, without a count.
    EXPECT_EQ(r.ints, (std::vector<int32_t>{6, kStuff}));

    // The destroy button: the request's own callback wins.
    int destroyed = 0;
    auto d = req(kStuff, 5, Const::TIPS_TYPE::GUILD);
    d.enmuPos = 5;
    d.enmuItemType = 4;
    d.destoryCallFunc = [&] { ++destroyed; };
    show(d, t);
    EXPECT_EQ(moreButtons(t), std::vector<std::string>{"btn_tips_destory:摧毁"});
    before = sentCount();
    UITips::pushTipsButtons(*button("btn_tips_destory"));
    EXPECT_EQ(destroyed, 1);
    // With a callback set, the press runs it in place of a request to the server, so the count
    // stays as it was.
    EXPECT_EQ(sentCount(), before);
    events.clear();
    UITips::pushTipsButtons(*button("btn_tips_use"));
    EXPECT_EQ(named(Notify::EVENT_HANDLE_TIPS).size(), 1u) << "an unknown name only closes";
}

TEST_F(Tips, MoreButtonTogglesTheListAndItsArrow) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    own(5, kStuff);
    auto t = show(req(kStuff, 5, Const::TIPS_TYPE::BAG));
    auto more = in<host::Widget>(t, "btn_tips_more");
    UITips::handleButtonsListVisible(*more, true);
    EXPECT_TRUE(in<host::ListView>(t, "list_buttons")->isVisible());
    // A vertical scale of -1 mirrors the arrow, so one image serves both states. The refill has to
    // reset list and arrow together.
    EXPECT_EQ(more->getChildByName("img_more_flag")->getScaleY(), -1);
    show(req(kStuff, 5, Const::TIPS_TYPE::BAG), t);
    EXPECT_FALSE(in<host::ListView>(t, "list_buttons")->isVisible()) << "every filling closes it";
    EXPECT_EQ(more->getChildByName("img_more_flag")->getScaleY(), 1);
}

TEST_F(Tips, EquipmentAttributeMarkup) {
    // The 9 links the weapon to the attribute record that attr(9) loads below.
    equip(kWeapon, Const::EQUIP_TYPE_WEAPON, 9);
    const ItemCfg* c = ItemConfig.GetConfig(kWeapon);
    auto& a = attr(9);
    a.DC = 5; // no DCMAX: no attack line
    // 99999 is still printed in full, while 100000 becomes 10W, W standing for ten thousand. The
    // pair marks both sides of the switch.
    a.MC = 99999;
    a.MCMAX = 100000;
    a.Hp = 12;
    // Printed as 1.5%, so the stored value counts hundredths of a percent.
    a.SmitePro = 150;
    a.ReviveCD = 30;
    a.Luck = 2;
    // The builder fixes the order of the lines: luck comes before the revive time although the
    // fields above are set the other way round. A heading appears before each group that has
    // lines.
    const std::string expected = "<font color='#0070FF' size='20'>[基础属性]</font><br>"
                                 "<font color='#FFFFFF' size='18'>魔法：99999-10W</font><br>"
                                 "<font color='#FFFFFF' size='18'>生命值：12</font><br>"
                                 "<font color='#0070FF' size='20'>[特殊属性]</font><br>"
                                 "<font color='#F70C0C' size='18'>暴击几率：1.5%</font><br>"
                                 "<font color='#F70C0C' size='18'>幸运：2</font><br>"
                                 "<font color='#F70C0C' size='18'>复活CD：30秒</font><br>"
                                 "<font color='#0070FF' size='20'>[物品用途]</font><br>"
                                 "<font color='#FFFFFF' size='18'>desp70001</font><br>"
                                 "<font color='#0070FF' size='20'>[获得方式]</font><br>"
                                 "<font color='#FFFFFF' size='18'>src70001</font><br>";
    EXPECT_EQ(UITips::buildEquipBaseAttr(c, nullptr), expected);

    // Assigning through the reference wipes the stored record together with its Id, which is why
    // the Id is set again.
    a = AttrCfg{};
    a.Id = 9;
    a.DC = 5;
    cfg(kWeapon, Const::ITEM_TYPE_EQUIP, 1, 9).Desp = "0";
    const_cast<ItemCfg*>(ItemConfig.GetConfig(kWeapon))->Source = "0";
    // DC still has no DCMAX and both texts are "0", so no group has a line and the headings vanish
    // too.
    EXPECT_EQ(UITips::buildEquipBaseAttr(ItemConfig.GetConfig(kWeapon), nullptr), "");
    equip(kWeapon2, 1, 404); // no attribute record
    EXPECT_EQ(UITips::buildEquipBaseAttr(ItemConfig.GetConfig(kWeapon2), nullptr), "");
    EXPECT_EQ(UITips::buildEquipActivateAttr(c, 3, nullptr), "");
}

TEST_F(Tips, SourceLinesAndTheirTime) {
    NetItem own;
    own.mCreateTime = 0;
    std::time_t zero = 0;
    std::tm tm{};
    // The local time zone decides how time 0 reads, so the expected text is made with the same
    // conversion; a fixed string would match in one zone only.
    localtime_r(&zero, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d  %H:%M:%S", &tm);
    // Empty values keep their headings: place, map and character lines appear with nothing after
    // the colon.
    EXPECT_EQ(UITips::buildAdditionalInfo(nullptr, &own, nullptr), "<font color='#FFFF00' size='18'>出处：</font><br>"
                                                                   "<font color='#FFFF00' size='18'>地图：</font><br>"
                                                                   "<font color='#FFFF00' size='18'>角色：</font><br>"
                                                                   "<font color='#FFFF00' size='18'>时间：" +
                                                                       std::string(buf) + "</font>");
    NetOtherItem other;
    other.from = "boss";
    other.role = "<font color='#ff0000'>x</font>";
    // The smallest 32-bit time lies far before 1970, and the other lines must still come out with
    // it.
    other.create_time = std::numeric_limits<int32_t>::min();
    const std::string s = UITips::buildAdditionalInfo(nullptr, &own, &other);
    EXPECT_NE(s.find("出处：boss"), std::string::npos) << "the inspected item wins";
    // Unescaped, the label would take the name for markup and not show it as typed.
    EXPECT_EQ(s.find("<font color='#ff0000'>"), std::string::npos) << "a character name is escaped";
    EXPECT_EQ(UITips::buildAdditionalInfo(nullptr, nullptr, nullptr), "");
}

TEST_F(Tips, NameKindLevelAndIcon) {
    equip(kWeapon);
    // The reference is to the stored configuration, so the changes further down take effect at the
    // next show without loading anything again.
    auto& w = cfg(kWeapon, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_WEAPON);
    w.Frame = 3;
    w.Banner = 2;
    w.NeedLevel = 101;
    w.Color = 4;
    auto t = show(req(kWeapon));
    ASSERT_TRUE(t);
    // Frame 3 puts the prefix before the name; with Frame 0 below the name stands alone. Banner
    // picks the background in the same way, with a null picture for 0.
    EXPECT_EQ(text(t, "lbl_name"), "[3阶]item70001");
    EXPECT_EQ(in<host::Text>(t, "lbl_name")->getTextColor(), (host::Color4B{0xFF, 0x0A, 0x00, 255}));
    EXPECT_EQ(text(t, "lbl_type"), "武器");
    EXPECT_EQ(text(t, "lbl_level"), "101级");
    EXPECT_EQ(in<host::ImageView>(t, "img_icon_bg")->getTextureName(), "picicon/iconbg2.png");
    EXPECT_TRUE(in<host::Text>(t, "lbl_level")->getChildByName("spriteEffect"));
    EXPECT_TRUE(in<host::Widget>(t, "img_icon_frame")->getChildByName("icon"));

    // The effect starts above 100: 101 has it and 100 does not, so this refill must take away the
    // one added before.
    w.NeedLevel = 100;
    show(req(kWeapon), t);
    EXPECT_FALSE(in<host::Text>(t, "lbl_level")->getChildByName("spriteEffect")) << "the refill removes it";
    w.Frame = 0;
    w.Banner = 0;
    show(req(kWeapon), t);
    EXPECT_EQ(text(t, "lbl_name"), "item70001");
    EXPECT_EQ(in<host::ImageView>(t, "img_icon_bg")->getTextureName(), "picicon/null.png");
    // This is the third fill of one widget; an icon left over from an earlier one would raise the
    // count above 4.
    EXPECT_EQ(in<host::Widget>(t, "img_icon_frame")->getChildrenCount(), 4u)
        << "one icon beside the background and the two flags";
}

TEST_F(Tips, StarsByLevel) {
    equip(kWeapon);
    struct Case {
        std::optional<int> level;
        int light;
        std::string lit, dim;
    };
    // Up to 10 the level lights that many stars of the first set. Above 10 the second set starts
    // over: 13 lights 3, 20 lights 10, and 99 stays at 10. A missing, zero or negative level
    // lights none.
    const Case cases[] = {
        {std::nullopt, 0, "img_star_light", "img_star_gray"}, {0, 0, "img_star_light", "img_star_gray"},
        {-3, 0, "img_star_light", "img_star_gray"},           {7, 7, "img_star_light", "img_star_gray"},
        {10, 10, "img_star_light", "img_star_gray"},          {13, 3, "img_yang_light", "img_yang_gray"},
        {20, 10, "img_yang_light", "img_yang_gray"},          {99, 10, "img_yang_light", "img_yang_gray"}};
    host::WidgetPtr t;
    for (const auto& c : cases) {
        auto r = req(kWeapon);
        r.mLevel = c.level;
        // After the first case the same widget is filled again, so each case must also put out the
        // stars the last one lit.
        t = show(r, t);
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(in<host::ImageView>(t, "img_upgrade_star" + std::to_string(i))->getTextureName(),
                      i <= c.light ? c.lit : c.dim)
                << c.level.value_or(-1) << " star " << i;
        // The label shows the full level, +99 even with the stars capped at 10, and is empty for 0
        // or less.
        EXPECT_EQ(text(t, "lbl_upd_level"), c.level && *c.level > 0 ? "+" + std::to_string(*c.level) : "");
    }
}

TEST_F(Tips, BindStateOnPropsOnly) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    equip(kWeapon);
    own(5, kStuff, 1, 0, Const::ITEM_FLAG_BIND);
    own(6, kStuff);
    own(7, kWeapon, 1, 0, Const::ITEM_FLAG_BIND);
    auto props = show(req(kStuff, 5));
    EXPECT_EQ(text(props, "lbl_bind"), "已绑定");
    show(req(kStuff, 6), props);
    EXPECT_EQ(text(props, "lbl_bind"), "未绑定");
    // Without a position there is no owned item whose flags could be read, so the label is emptied
    // and not set to unbound.
    show(req(kStuff), props);
    EXPECT_EQ(text(props, "lbl_bind"), "");
    auto equipTips = show(req(kWeapon, 7));
    // The weapon at 7 carries the bind flag, yet equipment tips leave this label empty.
    EXPECT_EQ(text(equipTips, "lbl_bind"), "");
    EXPECT_FALSE(in<host::Widget>(equipTips, "img_better_flag")->isVisible());
}

TEST_F(Tips, PropsTextsShowEvenWhenZero) {
    auto& c = cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    c.Desp = "0";
    own(5, kStuff).from = "shop";
    // The request names a drug while position 5 holds a material, so the two types disagree on
    // purpose.
    auto t = show(req(kDrug, 5));
    ASSERT_TRUE(t) << "the own item's type wins over the request's";
    EXPECT_EQ(tipsFields(t)->typeId, kStuff);
    // The description "0" is printed here, while equipment tips treat the same text as none.
    EXPECT_EQ(shown(t, "richLabel_desp"), "[物品用途]\n0\n[获取方式]\nsrc80101\n");
    EXPECT_NE(shown(t, "richLabel_source").find("出处：shop"), std::string::npos);
    EXPECT_EQ(text(t, "lbl_type"), "材料");
    EXPECT_EQ(in<host::Widget>(t, "tips_bg")->getContentSize(), (host::Size{409, 480}));
}

TEST_F(Tips, NoConfigurationBuildsNothingButStillReportsTheGuideStep) {
    auto before = sentCount();
    EXPECT_FALSE(show(req(999)));
    // Nothing lies at position 4 and no type is given, so there is no type to look up.
    EXPECT_FALSE(show(req(std::nullopt, 4)));
    // One guide check for each failed attempt: it goes out even when no widget is built.
    EXPECT_EQ(sentCount(), before + 2);
    EXPECT_EQ(lastScript().second, R"({"actionid":"check","index":10})");
}

TEST_F(Tips, OneComparisonAfterTwoOpensAndTheMainTipsTakesTheSuit) {
    equip(kWeapon);
    equip(kWeapon2);
    own(5, kWeapon, 1, 3);
    own(Const::ITEM_WEAPON_POSITION, kWeapon2, 1, 6);
    auto r = req(kWeapon, 5, Const::TIPS_TYPE::BAG);
    r.compare = true;
    auto t = show(r);
    // Opens the same tips again; the comparison from the first open has to be replaced, not joined
    // by a second.
    t = show(r, t);
    size_t compared = 0;
    host::NodePtr cmp;
    for (const auto& c : t->getChildren())
        if (c->getName() == UITips::kCompareName) {
            ++compared;
            cmp = c;
        }
    ASSERT_EQ(compared, 1u);
    EXPECT_EQ(cmp->getPositionX(), cmp->getContentSize().width);
    auto f = tipsFields(cmp);
    EXPECT_EQ(f->itemPos, Const::ITEM_WEAPON_POSITION);
    // 6 is the upgrade level of the worn weapon; the bag item has 3, so the fields come from the
    // right item.
    EXPECT_EQ(f->mUpdLevel, 6);
    EXPECT_FALSE(in<host::Widget>(cmp, "box_buttons")->isVisible());
    EXPECT_TRUE(in<host::Widget>(cmp, "img_equip_state")->isVisible());
    // Both tips have a base attribute label, and a suit push writes to the one remembered here. It
    // must be the main one although the comparison is filled in the same open. The stored
    // reference is weak, so it does not keep a closed tips alive.
    EXPECT_EQ(UITips::state().richLabelOtherBaseAttr.lock(), in<UIRichLabel>(t, "richLabel_base_attr"));

    // Not compared: without compare, for a drug, with nothing worn.
    r.compare = false;
    show(r, t);
    EXPECT_FALSE(t->getChildByName(UITips::kCompareName));
    cfg(kDrug, Const::ITEM_TYPE_DRUG);
    auto d = req(kDrug);
    d.compare = true;
    auto props = show(d);
    EXPECT_FALSE(props->getChildByName(UITips::kCompareName));
    // With the weapon slot empty there is nothing to compare, even though the request asks for it
    // again.
    NetClient.mItems.erase(Const::ITEM_WEAPON_POSITION);
    r.compare = true;
    show(r, t);
    EXPECT_FALSE(t->getChildByName(UITips::kCompareName));
}

TEST_F(Tips, RingComparisonShowsTheLighterSecondRing) {
    equip(kRing, Const::EQUIP_TYPE_RING);
    equip(kRing2, Const::EQUIP_TYPE_RING);
    // Set up as a third ring, so the inspected item differs from both worn ones and the
    // comparison's type tells which was picked.
    equip(kCloth, Const::EQUIP_TYPE_RING);
    ItemConfig.GetConfig(kRing);
    const_cast<ItemCfg*>(ItemConfig.GetConfig(kRing))->NeedLevel = 40;
    const_cast<ItemCfg*>(ItemConfig.GetConfig(kRing2))->NeedLevel = 50;
    own(Const::ITEM_RING1_POSITION, kRing);
    own(Const::ITEM_RING2_POSITION, kRing2);
    auto r = req(kCloth);
    r.compare = true;
    auto t = show(r);
    auto cmp = t->getChildByName(UITips::kCompareName);
    ASSERT_TRUE(cmp);
    // The second ring is picked because its level of 50 is above the first ring's 40. At 40 each,
    // further down, the first ring is picked.
    EXPECT_EQ(tipsFields(cmp)->typeId, kRing2);
    EXPECT_EQ(tipsFields(cmp)->itemPos, Const::ITEM_RING1_POSITION);
    const_cast<ItemCfg*>(ItemConfig.GetConfig(kRing2))->NeedLevel = 40;
    t = show(r, t);
    EXPECT_EQ(tipsFields(t->getChildByName(UITips::kCompareName))->typeId, kRing);
}

TEST_F(Tips, SuitBlockGoesOnceUnderTheLastEquipmentTips) {
    equip(kWeapon, 1, 9);
    attr(9).Hp = 5;
    auto t = show(req(kWeapon));
    // Taken before any push, so the later checks can tell the block from the text above it.
    const std::string base = shown(t, "richLabel_base_attr");
    EXPECT_EQ(base, "[基础属性]\n生命值：5\n[物品用途]\ndesp70001\n[获得方式]\nsrc70001\n");
    const std::string suit = R"({"type":"taozhuang","mName":"龙","mHaveNum":1,"mAllNum":2,"mNeedNames":["甲","乙"],
        "isBuffValid":0,"attributes":[1014,1550,1000,100],"mDesc":"好"})";
    suitPush(suit);
    // The same push twice must leave one block: the second replaces the first.
    suitPush(suit);
    // The attributes are a flat list of id and value pairs. 1014 with 1550 is 15.5 percent, shown
    // as 15 without the fraction, and 1000 with 100 is shown as it stands. The 1/2 comes from
    // mHaveNum and mAllNum.
    const std::string block = "\n套装：龙(1/2)\n甲\n乙\n套装属性：\n暴击概率：+15%\n生命：+100\n套装介绍：好\n";
    EXPECT_EQ(shown(t, "richLabel_base_attr"), base + block);
    EXPECT_EQ(colourOf(t, "richLabel_base_attr", "甲"), (host::Color3B{0x77, 0x88, 0x99}));
    EXPECT_EQ(colourOf(t, "richLabel_base_attr", "套装属性"), (host::Color3B{0xFF, 0xD7, 0x00}));
    suitPush(R"({"type":"taozhuang","mName":"龙","mHaveNum":2,"mAllNum":2,"mNeedNames":["甲","乙"],
        "isBuffValid":1,"attributes":[],"mDesc":"好"})");
    // isBuffValid decides the colour of the piece names: grey at 0, orange at 1.
    EXPECT_EQ(colourOf(t, "richLabel_base_attr", "甲"), (host::Color3B{0xFF, 0x8C, 0x00}));

    // The next fill replaces the block; its own push brings the next.
    show(req(kWeapon), t);
    EXPECT_EQ(shown(t, "richLabel_base_attr"), base);
}

TEST_F(Tips, MalformedSuitPushesAreSkippedPieceByPiece) {
    equip(kWeapon, 1, 9);
    attr(9).Hp = 5;
    auto t = show(req(kWeapon));
    const std::string base = shown(t, "richLabel_base_attr");
    // Each of these is ignored as a whole: text that does not parse, another type, an array where
    // an object is needed, and a proper suit push meant for another panel.
    for (const auto& [data, type] :
         std::vector<std::pair<std::string, std::string>>{{"not json", "UITips"},
                                                          {R"({"type":"other"})", "UITips"},
                                                          {R"([1,2])", "UITips"},
                                                          {R"({"type":"taozhuang"})", "PanelBag"}}) {
        suitPush(data, type);
        EXPECT_EQ(shown(t, "richLabel_base_attr"), base) << data;
    }
    // Good parts survive bad ones. The missing name and count stay blank, and the number 7 among
    // the names is skipped. Of the pairs, 1014 has a string as value, 4242 is an unknown id, 1015
    // has null and 1023 has no partner, which leaves 1000 with -150.5. The plus sign is put before
    // any value, hence "+-150.5".
    suitPush(R"({"type":"taozhuang","mAllNum":5,"mNeedNames":["甲",7,"丙"],
        "attributes":[1014,"1550",4242,10,1000,-150.5,1015,null,1023],"mDesc":3})");
    EXPECT_EQ(shown(t, "richLabel_base_attr"), base + "\n套装：(/5)\n甲\n丙\n套装属性：\n生命：+-150.5\n套装介绍：3\n");
    // A string for the names and an object for the attributes count as empty lists, and the
    // headings stay. The total of -1 is printed as received, and this block replaces the one
    // before it.
    suitPush(R"({"type":"taozhuang","mAllNum":-1,"mNeedNames":"甲","attributes":{"a":1}})");
    EXPECT_EQ(shown(t, "richLabel_base_attr"), base + "\n套装：(/-1)\n套装属性：\n套装介绍：\n");
}

} // namespace ui_tips_test
