// The NPC reply dialog: opened by the reply push or the typed player-talk notification, each kind
// drawn from its fields (lists, title and caption, award slots, count line), the main button's
// request by kind, the award buttons, the sliding close and the toggle of a second reply.
#include "app/panels/world/PanelNpcTalk.h"

#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/PlayAudio.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "host/Audio.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/RichText.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <cmath>

namespace panel_npc_talk_test {

using nlohmann::json;
using utiltest::tapThrough;

// A case pushes a reply as JSON, reads the drawn dialog back through the helpers and taps its
// buttons. The same push opens and closes: a reply that arrives while the dialog is open closes
// it, so loops have to close it before the next round. Sounds and script requests pile up over a
// case and are cleared just before the tap whose effect is checked.
class NpcReplyScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "panel_playertalk";

    screentest::PlayedSounds audio;

    void reply(const json& body) { push("npc_echo", body); }
    std::vector<std::string> sounds() { return audio.files(); }
    // The requests of the dialog itself: the panel manager's guide hooks left out.
    std::vector<std::pair<std::string, json>> ownScripts() {
        std::vector<std::pair<std::string, json>> out;
        for (auto& s : scripts())
            if (s.first != LayerPanel::kGuidePath)
                out.push_back(s);
        return out;
    }
    // This overload hides the one of the base class, so the call inside has to name the base
    // explicitly.
    bool seen(const std::string& name) { return ScreenFixture::seen(kKey, name); }
    // The widget's box on the screen.
    static host::Rect screenBox(const host::Node& n) {
        // Two opposite corners are converted and then put in order, so a mirrored widget still
        // gives a box with its lowest corner first and no negative size.
        const host::Size s = n.getContentSize();
        const host::Vec2 lo = n.convertToWorldSpace({0, 0}), hi = n.convertToWorldSpace({s.width, s.height});
        return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    std::string caption() {
        auto b = widget<host::Button>(kKey, "btn_task_change");
        // A missing button reads differently from one with an empty caption.
        return b ? b->getTitleText() : "<none>";
    }
    // The entries of a list: each rich label's name and its text pieces.
    std::vector<std::string> entries(const std::string& list) {
        std::vector<std::string> out;
        auto view = widget<host::ListView>(kKey, list);
        // A missing list looks the same as an empty one here.
        if (!view)
            return out;
        for (const auto& item : view->getItems()) {
            auto rich = std::dynamic_pointer_cast<UIRichLabel>(item);
            // The text pieces of all lines are joined without their markup. An item that is no
            // rich label would show up as its name and a bare colon.
            std::string s = item->getName() + ":";
            if (rich)
                for (const auto& line : rich->getRichText()->getLines())
                    for (const auto& piece : line)
                        if (auto t = std::dynamic_pointer_cast<host::Text>(piece))
                            s += t->getString();
            out.push_back(s);
        }
        return out;
    }
    std::optional<int32_t> slotType(int i) {
        auto icon = widget(kKey, "item_icon_" + std::to_string(i));
        auto state = icon ? UIItem::slotState(icon->getChildByName(UIItem::kSlotName)) : nullptr;
        // No value comes back for a missing icon, for an icon without a slot and for a slot
        // without an item, so an empty place reads the same in each case.
        return state ? state->typeId : std::nullopt;
    }
    // Ids run from 101 and effects from 7001, so slot i has to show item 100 + i, and a shifted or
    // repeated award is noticed.
    static json awards(int n, bool animated = true) {
        json list = json::array();
        for (int i = 1; i <= n; ++i) {
            list.push_back({{"id", 100 + i}, {"num", 2}});
            if (animated)
                list.back()["texiao"] = 7000 + i;
        }
        return list;
    }
};

TEST_F(NpcReplyScreen, ThePlayerTalkNotificationOpensAnEmptyGreetingWhoseButtonOnlyCloses) {
    core::ByteArray b;
    // The typed message carries a number and a text. The text must not appear anywhere: the entry
    // checked below holds nothing but the five spaces that the greeting puts before its text.
    b.writeUShort(NetProtocol::cNotifyPlayerTalk);
    b.writeInt(5).writeString("the stored text is not read");
    NetClient.ParseMsg(b);
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(text(holder(kKey), "talk_title"), "对话");
    EXPECT_EQ(caption(), "关闭");
    EXPECT_EQ(text(holder(kKey), "lbl_task_name"), "");
    EXPECT_EQ(entries("lblList1"), std::vector<std::string>{"hintMsg1:     "});
    EXPECT_FALSE(shown(kKey, "lblList2"));
    EXPECT_FALSE(shown(kKey, "box_task_award"));
    EXPECT_FALSE(shown(kKey, "lbl_task_award"));
    EXPECT_FALSE(shown(kKey, "img_npc_talk_line1"));
    EXPECT_TRUE(shown(kKey, "img_npc_talk_line2"));
    EXPECT_EQ(widget(kKey, "talk_bg")->isTouchEnabled(), true);
    EXPECT_EQ(widget<host::ImageView>(kKey, "talk_bg")->getTextureName(), PanelNpcTalk::kBackground);
    const host::Size screen = host::Display::getInstance().getVisibleSize();
    auto root = widget(kKey, "PanelNpcTalk");
    // A quarter of the design width of 1920 puts the root at (480, 550).
    EXPECT_EQ(root->getPosition(), (host::Vec2{screen.width / 4, 550}));
    // Moved so within its frame, the whole dialog still lies on the screen of the design size.
    ASSERT_EQ(screen, (host::Size{1920, 1080}));
    const host::Rect box = screenBox(*root);
    EXPECT_GE(box.minX(), 0);
    EXPECT_GE(box.minY(), 0);
    EXPECT_LE(box.maxX(), screen.width);
    EXPECT_LE(box.maxY(), screen.height);

    forgetRequests();
    tapThrough(widget(kKey, "btn_task_change"));
    EXPECT_FALSE(isOpen(kKey));
    EXPECT_TRUE(ownScripts().empty());
    // The button plays its click first and the dialog its accept sound after it, in that order
    // even when no request is sent.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/click.mp3", "sound/accept.mp3"}));
}

TEST_F(NpcReplyScreen, TheGreetingKindShowsTheNpcAndItsTextOnlyWhenTheyAreTexts) {
    // A missing kind, the kind npc and a kind that is no text all lead to the greeting. An object
    // as the talk text or a number as the name is treated as empty, not printed.
    const struct {
        json reply;
        std::string entry, name;
    } cases[] = {
        {{{"talk_str", "<font color=#ff0000>远道而来</font>"}, {"npcName", "老兵"}}, "hintMsg1:     远道而来", "老兵"},
        {{{"panelType", "npc"}, {"talk_str", {{"strs1", "x"}}}, {"npcName", 12}}, "hintMsg1:     ", ""},
        {{{"panelType", 3}, {"talk_str", "问候"}}, "hintMsg1:     问候", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        reply(c.reply);
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(entries("lblList1"), std::vector<std::string>{c.entry});
        EXPECT_EQ(text(holder(kKey), "lbl_task_name"), c.name);
        EXPECT_EQ(text(holder(kKey), "talk_title"), "对话");
        close(kKey);
    }
}

TEST_F(NpcReplyScreen, TheMainButtonSendsTheRequestOfItsKindThenClosesWithTheAcceptSound) {
    // The same content with and without a script path. It shows which kinds take their path from
    // the reply and which have a fixed one.
    const json noFunc = {{"strs1", "a"}};
    const json withFunc = {{"strs1", "a"}, {"func", "npc.dart.onAward"}};
    // For the kind city the btn field selects the path, and without it the king city request is
    // sent. Four kinds, common, dartaward, shaozhu and kuangzhu, send to the path in func; an
    // unknown kind ignores it. Without a path, or with one that is no text, the button just closes
    // the dialog.
    const struct {
        json reply;
        std::string path;
        json body; // null: nothing sent
    } cases[] = {
        {{{"panelType", "city"}, {"btn", "jiaochang"}, {"talk_str", noFunc}},
         "npc.jiaochang.onPanelData",
         {{"cmd", "jiaochang"}}},
        {{{"panelType", "city"}, {"talk_str", noFunc}}, "npc.huangcheng.onPanelData", {{"cmd", "openKingCity"}}},
        {{{"panelType", "huanggong"}, {"talk_str", noFunc}}, "npc.huangcheng.onPanelData", {{"cmd", "enterKingCity"}}},
        {{{"panelType", "kingguard"}}, "npc.huangcheng.onPanelData", {{"cmd", "openKingCity"}}},
        {{{"panelType", "common"}, {"talk_str", withFunc}}, "npc.dart.onAward", {{"cmd", "enter"}}},
        {{{"panelType", "dartaward"}, {"talk_str", withFunc}}, "npc.dart.onAward", {{"cmd", "enter"}}},
        {{{"panelType", "shaozhu"}, {"talk_str", withFunc}}, "npc.dart.onAward", {{"cmd", "enter"}}},
        {{{"panelType", "kuangzhu"}, {"talk_str", withFunc}}, "npc.dart.onAward", {{"cmd", "enter"}}},
        {{{"panelType", "common"}, {"talk_str", noFunc}}, "", nullptr},
        {{{"panelType", "common"}, {"talk_str", {{"func", 12}}}}, "", nullptr},
        {{{"panelType", "npc"}, {"talk_str", "hi"}}, "", nullptr},
        {{{"panelType", "elsewhere"}, {"talk_str", withFunc}}, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        reply(c.reply);
        ASSERT_TRUE(isOpen(kKey));
        forgetRequests();
        // Reset for each round, as the expected list is compared whole and would otherwise hold
        // the sounds of the round before.
        host::AudioEngine::getInstance().reset();
        tapThrough(widget(kKey, "btn_task_change"));
        EXPECT_FALSE(isOpen(kKey));
        auto sent = ownScripts();
        if (c.body.is_null()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].first, c.path);
            EXPECT_EQ(sent[0].second, c.body);
        }
        EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/click.mp3", "sound/accept.mp3"}));
    }
}

TEST_F(NpcReplyScreen, TheServersResourcesReplaceTheTitleAndCaptionOfTheKind) {
    reply({{"panelType", "city"}, {"talk_str", {{"strs1", "a"}, {"strs2", "b"}}}});
    EXPECT_EQ(text(holder(kKey), "talk_title"), "皇城战");
    EXPECT_EQ(caption(), "申请皇城战");
    // The second list has no indent before its text, unlike the greeting.
    EXPECT_EQ(entries("lblList2"), std::vector<std::string>{"hintMsg1:b"});
    EXPECT_FALSE(shown(kKey, "lbl_task_name"));
    close(kKey);
    reply({{"panelType", "city"},
           {"talk_str", {{"strs1", "a"}, {"resData", {{"talkTitle", "攻城"}, {"btnName", "报名"}}}}}});
    EXPECT_EQ(text(holder(kKey), "talk_title"), "攻城");
    EXPECT_EQ(caption(), "报名");
    close(kKey);
    // Title and caption fall back separately: the title is an array and the button name is absent,
    // so both stay those of the kind.
    reply({{"panelType", "huanggong"}, {"talk_str", {{"resData", {{"talkTitle", json::array()}}}}}});
    EXPECT_EQ(text(holder(kKey), "talk_title"), "皇宫") << "a title that is no text leaves the kind's";
    EXPECT_EQ(caption(), "进入皇宫");
}

TEST_F(NpcReplyScreen, RichListsTakeATextOrAListOfTextsAndAnythingElseEmptiesThem) {
    // A single text makes one entry and an array one for each element, with names counted from 1.
    // A number, an object or null leaves the list empty, but the dialog still opens.
    const struct {
        json strs;
        std::vector<std::string> entries;
    } cases[] = {
        {"一行", {"hintMsg1:一行"}},
        {json::array({"甲", "乙", "丙"}), {"hintMsg1:甲", "hintMsg2:乙", "hintMsg3:丙"}},
        {7, {}},
        {{{"a", 1}}, {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strs.dump());
        reply({{"panelType", "common"}, {"talk_str", {{"strs1", c.strs}}}});
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(entries("lblList1"), c.entries);
        auto list = widget<host::ListView>(kKey, "lblList1");
        // The size holds for an empty list too, so it does not depend on the entries.
        EXPECT_EQ(list->getContentSize(), (host::Size{700, 130}));
        for (const auto& item : list->getItems())
            EXPECT_EQ(item->getContentSize().width, 700);
        EXPECT_TRUE(shown(kKey, "lblList2"));
        EXPECT_EQ(entries("lblList2"), std::vector<std::string>{}) << "strs2 absent";
        close(kKey);
    }
}

TEST_F(NpcReplyScreen, TheMineKindShowsTenAnimatedSlotsAtMostAndMayHideItsButton) {
    // Twelve awards check the cut at ten slots. An empty btnRes hides the main button, while a
    // missing or filled one leaves it; the last row has awards without an effect id.
    const struct {
        int awards;
        std::optional<std::string> btnRes; // resData with this btnRes; none: no resData
        bool button;
        bool animated = true; // the awards carry texiao
    } cases[] = {{12, std::nullopt, true}, {3, "", false}, {3, "btn_1", true}, {2, std::nullopt, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.awards);
        SCOPED_TRACE(c.animated);
        json content = {{"strs1", "s1"}, {"strs2", "剩余："}, {"strs3", "s3"},
                        {"strs4", "s4"}, {"count", 7},        {"awards", awards(c.awards, c.animated)}};
        if (c.btnRes)
            content["resData"] = {{"btnRes", *c.btnRes}};
        reply({{"panelType", "kuangzhu"}, {"talk_str", content}});
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_TRUE(seen("box_task_award"));
        EXPECT_TRUE(shown(kKey, "img_npc_talk_line2"));
        EXPECT_FALSE(shown(kKey, "lblList2"));
        EXPECT_EQ(entries("lblList3"), std::vector<std::string>{"hintMsg1:s3"});
        EXPECT_EQ(entries("lblList4"), std::vector<std::string>{"hintMsg1:s4"});
        // This kind builds its count line from strs2 and count, which is why the second list is
        // hidden although strs2 is given.
        EXPECT_EQ(text(holder(kKey), "lbl_task_count"), "剩余：7");
        EXPECT_TRUE(shown(kKey, "lbl_task_count"));
        // The loop goes over all ten slots and not only the filled ones, so with 3 awards the
        // slots 4 to 10 are checked to be hidden and without an item.
        for (int i = 1; i <= 10; ++i) {
            SCOPED_TRACE(i);
            auto icon = widget(kKey, "item_icon_" + std::to_string(i));
            // Slots stand 78 apart from the left edge of the box: the first at 0, the tenth at
            // 702.
            EXPECT_EQ(icon->getPositionX(), 78 * (i - 1));
            const bool has = i <= c.awards;
            EXPECT_EQ(seen("item_icon_" + std::to_string(i)), has);
            EXPECT_EQ(slotType(i), has ? std::optional<int32_t>(100 + i) : std::nullopt);
            // The effect hangs on the award's own effect id, so a filled slot without one has no
            // such child.
            auto effect = icon->getChildByName("spriteEffect");
            EXPECT_EQ(effect != nullptr, has && c.animated);
            if (effect) {
                EXPECT_EQ(effect->getPosition(), (host::Vec2{35, 35}));
            }
        }
        EXPECT_EQ(shown(kKey, "btn_task_change"), c.button);
        close(kKey);
    }
}

TEST_F(NpcReplyScreen, TheEscortAwardShowsTwoCentredSlotsAndHidesTheNextTwo) {
    // Only one award for the two places: the second slot still gets its position but stays hidden.
    reply({{"panelType", "dartaward"}, {"talk_str", {{"strs1", "护送完成"}, {"awards", awards(1)}}}});
    ASSERT_TRUE(isOpen(kKey));
    const float c = widget(kKey, "box_task_award")->getContentSize().width / 2;
    auto first = widget(kKey, "item_icon_1");
    // The first slot ends 15 before the middle of the box and the second begins 15 after it, which
    // leaves a gap of 30 around the centre.
    EXPECT_EQ(first->getPositionX(), c - first->getContentSize().width - 15);
    EXPECT_EQ(widget(kKey, "item_icon_2")->getPositionX(), c + 15);
    EXPECT_TRUE(seen("item_icon_1"));
    EXPECT_EQ(slotType(1), 101);
    EXPECT_FALSE(shown(kKey, "item_icon_2"));
    EXPECT_FALSE(shown(kKey, "item_icon_3"));
    EXPECT_FALSE(shown(kKey, "item_icon_4"));
    EXPECT_TRUE(seen("box_task_award"));
    EXPECT_TRUE(seen("lbl_task_award"));
    EXPECT_FALSE(shown(kKey, "lblList2"));
    EXPECT_FALSE(first->getChildByName("spriteEffect")) << "only the mine kind animates";
}

TEST_F(NpcReplyScreen, TheCountLineIsTheCaptionDirectlyFollowedByTheCount) {
    // Caption and count are joined with nothing between them. The count may be a number or a text,
    // and a missing part is left out without a placeholder.
    const struct {
        json content;
        std::string line;
    } cases[] = {
        {{{"countstr", "今日剩余次数"}, {"count", 3}}, "今日剩余次数3"},
        {{{"countstr", "次数"}, {"count", "十"}}, "次数十"},
        {{{"count", 3}}, "3"},
        {{{"countstr", "次数"}}, "次数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.dump());
        reply({{"panelType", "shaozhu"}, {"talk_str", c.content}});
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_TRUE(shown(kKey, "lbl_task_count"));
        EXPECT_EQ(text(holder(kKey), "lbl_task_count"), c.line);
        EXPECT_FALSE(shown(kKey, "box_task_award"));
        close(kKey);
    }
}

TEST_F(NpcReplyScreen, TheAwardButtonsOnlyClickAndTheArrowSlidesTheDialogAway) {
    // A script path is given on purpose: a button that wrongly acted like the main one would send
    // a request and be seen at the end of the case.
    reply({{"panelType", "common"}, {"talk_str", {{"func", "npc.x.y"}}}});
    forgetRequests();
    for (const char* name : {"btn_get_award", "btn_double_award", "btn_tripple_award"}) {
        SCOPED_TRACE(name);
        host::AudioEngine::getInstance().reset();
        auto b = widget(kKey, name);
        b->setVisible(true); // the layout leaves them hidden
        tapThrough(b);
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound/click.mp3"});
        EXPECT_TRUE(isOpen(kKey));
        b->setVisible(false);
    }
    host::AudioEngine::getInstance().reset();
    tapThrough(widget(kKey, "arrow_close"));
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/btnclick.mp3"});
    EXPECT_TRUE(isOpen(kKey)) << "sliding first";
    // Taken straight after the tap, before any time has run, so the later position can be compared
    // with the start of the slide.
    const float x = holder(kKey)->getPositionX();
    seconds(0.1);
    EXPECT_LT(holder(kKey)->getPositionX(), x) << "to the left";
    // The main button while the dialog slides away: no request, no accept, no second close.
    tapThrough(widget(kKey, "btn_task_change"));
    const auto played = sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), "sound/accept.mp3"), 0);
    EXPECT_TRUE(isOpen(kKey));
    // Together with the 0.1 seconds above the slide has had 0.3 seconds, and by then the dialog
    // has to be gone.
    seconds(0.2);
    EXPECT_FALSE(isOpen(kKey));
    EXPECT_TRUE(ownScripts().empty());
}

TEST_F(NpcReplyScreen, EachListDrawsAtMostTwoHundredEntriesWithOneLogLine) {
    json many = json::array();
    // Far more than the cap of 200, and each text differs, so the last entry drawn shows where the
    // list was cut: entry 200 holds e199, as the texts count from 0.
    for (int i = 0; i < 10000; ++i)
        many.push_back("e" + std::to_string(i));
    reply({{"panelType", "common"}, {"talk_str", {{"strs1", many}, {"strs2", many}}}});
    ASSERT_TRUE(isOpen(kKey));
    for (const char* list : {"lblList1", "lblList2"}) {
        SCOPED_TRACE(list);
        auto drawn = entries(list);
        ASSERT_EQ(drawn.size(), ScriptPanel::kCloneCap);
        EXPECT_EQ(drawn.front(), "hintMsg1:e0");
        EXPECT_EQ(drawn.back(), "hintMsg200:e199");
        // The list's name is part of the searched text, so each list needs its own log line and
        // one line for both would not do.
        const std::string tag = std::string(kKey) + " " + list + " ";
        EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(tag) != l.npos; }),
                  1);
    }
}

TEST_F(NpcReplyScreen, NoTwoWidgetsThatAKindShowsOverlap) {
    // Every field that some kind draws is filled, so each kind shows as much as it can and has the
    // best chance of an overlap.
    const json content = {{"strs1", "s1"},        {"strs2", "剩余次数："}, {"strs3", "s3"},
                          {"strs4", "s4"},        {"count", 12345},        {"countstr", "今日剩余次数："},
                          {"awards", awards(10)}, {"func", "npc.x.y"}};
    // An unreadable layout gives an empty list, and the check below stops the case there, since
    // boxOf would otherwise fall back to the drawn size for each widget.
    const auto rows = UILayoutLoader::readRows(PanelNpcTalk::kLayout).value_or(std::vector<UILayoutNode>{});
    ASSERT_FALSE(rows.empty());
    for (const char* kind : {"npc", "city", "huanggong", "kingguard", "common", "dartaward", "shaozhu", "kuangzhu"}) {
        SCOPED_TRACE(kind);
        reply({{"panelType", kind},
               {"talk_str", std::string(kind) == "npc" ? json("你好") : content},
               {"npcName", "老兵"}});
        ASSERT_TRUE(isOpen(kKey));
        auto root = widget(kKey, "PanelNpcTalk");
        std::vector<std::pair<std::string, host::Rect>> drawn;
        // Pictures and buttons count at the layout's size: a missing picture has another.
        auto boxOf = [&](const host::Node& n) {
            for (const auto& row : rows)
                if (row.n == n.getName() && (row.type == 1 || row.type == 2) && row.w && row.h) {
                    // The converted point is the widget's anchor, so the lower left corner lies
                    // anchor times size before it: with an anchor of 0.5 and a width of 100, a
                    // widget at x 300 begins at 250.
                    const host::Vec2 at = n.convertToWorldSpaceAR({0, 0});
                    const auto w = static_cast<float>(*row.w), h = static_cast<float>(*row.h);
                    const host::Vec2 a = n.getAnchorPoint();
                    return host::Rect{at.x - a.x * w, at.y - a.y * h, w, h};
                }
            return screenBox(n);
        };
        std::vector<host::NodePtr> todo(root->getChildren().begin(), root->getChildren().end());
        while (!todo.empty()) {
            // Copied before the pop, which destroys the element in the vector; the copy keeps the
            // node for the rest of the round.
            host::NodePtr n = todo.back();
            todo.pop_back();
            // The background and the separator lines are drawn under the rest.
            if (!seen(n->getName()) || n->getName() == "talk_bg" || n->getName().starts_with("img_npc_talk_line"))
                continue;
            if (n->getName() == "box_task_award") { // a holder: its slots are what shows
                // The slots take the place of their holder, whose own box would overlap each of
                // them. Other widgets are not entered, so their inner parts are not compared with
                // them.
                todo.insert(todo.end(), n->getChildren().begin(), n->getChildren().end());
                continue;
            }
            const host::Rect box = boxOf(*n);
            // A box without area covers nothing and would only add meaningless pairs.
            if (box.size.width > 0 && box.size.height > 0)
                drawn.emplace_back(n->getName(), box);
        }
        for (size_t i = 0; i < drawn.size(); ++i)
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const host::Rect &a = drawn[i].second, &b = drawn[j].second;
                // Boxes that merely touch count as apart: one ending at x 100 and one beginning at
                // 100 do not overlap.
                const bool apart =
                    a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() || b.maxY() <= a.minY();
                EXPECT_TRUE(apart) << drawn[i].first << " " << a.minX() << "," << a.minY() << " " << a.size.width << "x"
                                   << a.size.height << " and " << drawn[j].first << " " << b.minX() << "," << b.minY()
                                   << " " << b.size.width << "x" << b.size.height;
            }
        close(kKey);
    }
}

TEST_F(NpcReplyScreen, ASecondReplyClosesTheDialogAndAThirdOpensItWithItsOwn) {
    reply({{"panelType", "city"}});
    ASSERT_TRUE(isOpen(kKey));
    // The kind of the second reply makes no difference: it only closes the dialog, and its content
    // is not drawn. The third then opens with its own kind and text, with nothing left over from
    // the first two.
    reply({{"panelType", "huanggong"}});
    EXPECT_FALSE(isOpen(kKey));
    reply({{"panelType", "huanggong"}, {"talk_str", {{"strs1", "第三"}}}});
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(module<PanelNpcTalk>(kKey)->kind(), "huanggong");
    EXPECT_EQ(entries("lblList1"), std::vector<std::string>{"hintMsg1:第三"});
    // A reply that is no JSON opens nothing.
    push("npc_echo", "{not json");
    // A readable reply would have closed the open dialog, so its staying open shows that the
    // broken one was dropped before the toggle.
    EXPECT_TRUE(isOpen(kKey));
}

} // namespace panel_npc_talk_test
