// The gift-code screens through the real panel manager and the keyboard stand-in. Activation: the
// typed code sent, with the gift of the first configured code it matches exactly beside it, the
// empty box refused, the group link handed to the browser only when it is a web address.
// Claim: the code as typed or the default one, the box and the code emptied by a claim, the session
// field set on return, the guide's reports, the eighteen rewards. Neither screen logs a code. Also
// the build switches that configure them and both layouts.
#include "app/panels/recharge/PanelBreakUp.h"
#include "app/panels/recharge/PanelZBZL.h"

#include "LayoutSizes.h"
#include "RechargeFixture.h"
#include "app/ui/UIItem.h"
#include "app/zuvek/game.h"
#include "config.h"
#include "host/EditBox.h"
#include "host/Text.h"
#include "support/LayoutRows.h"

#include <string>
#include <utility>
#include <vector>

namespace panel_break_up_test {

using nlohmann::json;
using utiltest::tapThrough;

// The keys name the screens for open, close and widget, while the paths are where their requests
// go. The two screens ask different scripts, and the guide's reports go to a third, so a test
// tells the requests apart by path alone.
constexpr const char* kBreakUpKey = "extend_breakup";
constexpr const char* kBreakUpPath = "npc.voskui.a3libaoma.luaitem";
constexpr const char* kZbzlKey = "extend_zbzl";
constexpr const char* kZbzlPath = "gui.PanelZBZL.handlePanelData";
constexpr const char* kZbzlType = "PanelZBZL";
constexpr const char* kGiftGuidePath = "gui.constraintGuidance.handlePanelData";

using GiftPairs = std::vector<std::pair<std::string, std::string>>;
// Turns the switch's structs into plain pairs, so that EXPECT_EQ can compare and print a whole
// list at once. The order is kept and compared too, because the activation screen takes the first
// entry that matches.
GiftPairs giftPairs(const std::vector<BuildSwitches::GiftCode>& codes) {
    GiftPairs out;
    for (const auto& c : codes)
        out.emplace_back(c.code, c.gift);
    return out;
}

// ---- the build switches

TEST(GiftCodeSwitches, DefaultsAndOverrides) {
    // No arguments at all: what comes back is the built-in setting that the refused values further
    // down must fall back to.
    const BuildSwitches d = readSwitches({});
    EXPECT_EQ(giftPairs(d.CONFIG_GIFT_CODES),
              (GiftPairs{{"518", "xinshou"}, {"青云锦囊", "ruqun"}, {"VIP364", "kefu"}}));
    EXPECT_EQ(d.CONFIG_DEFAULT_GIFT_CODE, "tor374");
    EXPECT_EQ(d.CONFIG_GROUP_LINK, "");

    // A comma parts the entries and a colon parts code from gift. A code may hold a blank inside,
    // letters beyond ASCII and a hyphen; a gift may hold an underscore and digits, as in kefu_2.
    std::vector<std::string_view> args{"--CONFIG_GIFT_CODES=777:xinshou,春节 快乐:chunjie,A-1:kefu_2",
                                       "--CONFIG_DEFAULT_GIFT_CODE=new42",
                                       "--CONFIG_GROUP_LINK=https://group.example.com/join?k=5"};
    const BuildSwitches s = readSwitches(args);
    EXPECT_EQ(giftPairs(s.CONFIG_GIFT_CODES),
              (GiftPairs{{"777", "xinshou"}, {"春节 快乐", "chunjie"}, {"A-1", "kefu_2"}}));
    EXPECT_EQ(s.CONFIG_DEFAULT_GIFT_CODE, "new42");
    EXPECT_EQ(s.CONFIG_GROUP_LINK, "https://group.example.com/join?k=5");

    // Empty values: no codes, an empty default, no link.
    std::vector<std::string_view> empty{"--CONFIG_GIFT_CODES=", "--CONFIG_DEFAULT_GIFT_CODE=", "--CONFIG_GROUP_LINK="};
    // An empty value is a valid setting and not a bad one: it replaces the three default codes
    // with none, where a refused value would have kept them.
    const BuildSwitches e = readSwitches(empty);
    EXPECT_TRUE(e.CONFIG_GIFT_CODES.empty());
    EXPECT_EQ(e.CONFIG_DEFAULT_GIFT_CODE, "");
    EXPECT_EQ(e.CONFIG_GROUP_LINK, "");
}

TEST(GiftCodeSwitches, BadValuesKeepTheDefault) {
    // The strings own their bytes because readSwitches takes views, and two of the entries are put
    // together at run time. Some are good up to one mistake: "518:xinshou," must not leave its
    // first entry behind, since one bad part refuses the whole value.
    const std::vector<std::string> refused{"--CONFIG_GIFT_CODES=518",          // no gift
                                           "--CONFIG_GIFT_CODES=518:",         // empty gift
                                           "--CONFIG_GIFT_CODES=:xinshou",     // empty code
                                           "--CONFIG_GIFT_CODES=518:xinshou,", // a trailing separator
                                           "--CONFIG_GIFT_CODES=518:Xin",      // the gift is no lower-case word
                                           "--CONFIG_GIFT_CODES=518:a.b",      // nor here
                                           "--CONFIG_GIFT_CODES=518:a:b",      // nor a second colon
                                           "--CONFIG_GIFT_CODES= 518:xinshou", // blanks around a code
                                           "--CONFIG_GIFT_CODES=518 :xinshou", // after it
                                           "--CONFIG_GIFT_CODES=5\t8:xinshou", // a control byte
                                           "--CONFIG_GIFT_CODES=" + std::string(65, 'a') + ":xinshou",
                                           "--CONFIG_DEFAULT_GIFT_CODE=a,b",
                                           "--CONFIG_DEFAULT_GIFT_CODE= tor",
                                           "--CONFIG_DEFAULT_GIFT_CODE=" + std::string(65, 'a'),
                                           "--CONFIG_GROUP_LINK=javascript:alert(1)",
                                           "--CONFIG_GROUP_LINK=https://a b/",
                                           "--CONFIG_GROUP_LINK=group.example.com"};
    // Builds "0:g,1:g,...,16:g", seventeen entries in the plain code:gift form, so that their
    // number is the reason for the refusal. The comma goes before each entry but the first, as a
    // stray separator would be refused by itself.
    std::string many = "--CONFIG_GIFT_CODES=";
    for (int i = 0; i < 17; ++i)
        many += (i ? "," : "") + std::to_string(i) + ":g";
    // The expected values come from a default-constructed BuildSwitches and are not repeated here,
    // so a change of the defaults needs no edit in this test.
    const BuildSwitches d;
    for (const auto& arg : refused) {
        SCOPED_TRACE(arg);
        std::vector<std::string_view> args{arg};
        const BuildSwitches s = readSwitches(args);
        // The three switches are compared for each argument, whichever one it names, so a bad
        // value for one must not disturb the other two either.
        EXPECT_EQ(giftPairs(s.CONFIG_GIFT_CODES), giftPairs(d.CONFIG_GIFT_CODES));
        EXPECT_EQ(s.CONFIG_DEFAULT_GIFT_CODE, d.CONFIG_DEFAULT_GIFT_CODE);
        EXPECT_EQ(s.CONFIG_GROUP_LINK, d.CONFIG_GROUP_LINK);
    }
    std::vector<std::string_view> tooMany{many};
    EXPECT_EQ(giftPairs(readSwitches(tooMany).CONFIG_GIFT_CODES), giftPairs(d.CONFIG_GIFT_CODES))
        << "at most sixteen codes";
}

// ---- the screens

class GiftCodeScreens : public rechargetest::RechargeFixture {
protected:
    // The session's code is a global that outlives a test, so it is saved and then unset to give
    // each test the same start. The items 33001 to 33018 are the ids that the reward test later
    // pushes as 33000 + n.
    GiftCodeScreens() : savedTestmling(game::testmling) {
        game::testmling.reset();
        for (int id = 33001; id <= 33018; ++id)
            addItem(id, "奖励" + std::to_string(id));
    }
    // Puts the global back, so that a code stored by the return key here does not reach a test
    // that runs later in the same process.
    ~GiftCodeScreens() override { game::testmling = savedTestmling; }

    // Runs one frame after opening, so the checks see the screen as it stands once a frame has
    // passed. Requests made by the opening stay recorded until forgetRequests.
    void openGift(const char* key) {
        open(key);
        frames(1);
    }
    // The box is looked up anew at each call, since closing and opening the screen may replace it.
    // A missing holder, a missing child or a child of another type gives null, which the callers
    // can assert on.
    host::EditBoxPtr breakUpBox() {
        auto holder = widget(kBreakUpKey, "lbl_edit");
        return holder ? std::dynamic_pointer_cast<host::EditBox>(holder->getChildByName("breakup_code")) : nullptr;
    }
    // Here the box hangs below the text label itself, so the label's own text and the text of the
    // box are two things and are read apart.
    host::EditBoxPtr zbzlBox() {
        auto label = widget(kZbzlKey, "zbzl_label");
        return label ? std::dynamic_pointer_cast<host::EditBox>(label->getChildByName("zbzl_code")) : nullptr;
    }
    // A tap into the box and the typed text; with enter the return key, else the keyboard closes.
    static void giftType(const host::EditBoxPtr& box, const std::string& typed, bool enter = false) {
        // The assertion leaves this helper and not the calling test, so a missing box is recorded
        // as a failure while the test goes on. A caller that uses the box afterwards has to assert
        // it for itself.
        ASSERT_TRUE(box);
        box->openKeyboard();
        // With no text the keyboard is opened and closed without an edit. The claim screen treats
        // that differently from text typed and erased again, so nothing may be typed here.
        if (!typed.empty())
            host::keyboard::type(typed);
        // The two endings are not equal: on the claim screen the return key is followed by the
        // report "guide 3", a plain closing is not.
        if (enter)
            host::keyboard::pressReturn();
        else
            host::keyboard::close();
    }
    void redeem() {
        tapThrough(widget(kBreakUpKey, "btn_10"));
        frames(1);
    }
    void zbzlClaim() {
        tapThrough(widget(kZbzlKey, "zbzl_btn"));
        frames(1);
    }
    std::string giftLabel(const char* key, const char* name) {
        auto t = widget<host::Text>(key, name);
        return t ? t->getString() : "<none>";
    }
    // The texts of the three hint lines under the content area, in layout order; they share a name.
    std::vector<std::string> hintLines() {
        std::vector<std::string> out;
        auto content = widget(kBreakUpKey, "content");
        if (!content)
            return out;
        // The direct children are walked because a lookup by name could not tell three nodes of
        // one name apart. Children of that name that are no text are passed over.
        for (const auto& child : content->getChildren())
            if (auto t = std::dynamic_pointer_cast<host::Text>(child); t && t->getName() == "libaoma")
                out.push_back(t->getString());
        return out;
    }
    // Every line logged that holds one of the texts.
    std::vector<std::string> giftLogLines(const std::vector<std::string>& secrets) const {
        // Searches the log and the host's printed lines for a text anywhere in the line. A line
        // that holds two of the texts is listed twice, which does no harm where the expected
        // result is an empty list.
        std::vector<std::string> out;
        for (const auto* lines : {&logs, &host.prints})
            for (const auto& l : *lines)
                for (const auto& s : secrets)
                    if (l.find(s) != std::string::npos)
                        out.push_back(l);
        return out;
    }
    // The guide levels reported since the last forgetRequests, as "guide N", among the claim
    // requests as "claim <code>" and "init", in the order sent.
    std::vector<std::string> zbzlTrail() {
        std::vector<std::string> out;
        for (const auto& [path, body] : scripts()) {
            // The index is written as JSON: the number 2 reads "guide 2", the text "2" would keep
            // its quotes and a missing one reads "guide null". For the claim path the code follows
            // a blank, so an empty code gives "claim " with the blank at its end, distinct from a
            // request without the field. Requests to other paths are left out.
            if (path == kGiftGuidePath && body.value("actionid", "") == "check")
                out.push_back("guide " + body.value("index", json()).dump());
            else if (path == kZbzlPath)
                out.push_back(body.value("actionid", "") +
                              (body.contains("str") ? " " + body["str"].get<std::string>() : ""));
        }
        return out;
    }
    // The eighteen slots: "id x count" ("" for an empty slot, "-" for a cell without one).
    std::vector<std::string> zbzlRewards() {
        std::vector<std::string> out;
        for (int n = 1; n <= 18; ++n) {
            auto cell = widget(kZbzlKey, "zbzl_item" + std::to_string(n));
            auto slot = cell ? cell->getChildByName(UIItem::kSlotName) : nullptr;
            auto st = UIItem::slotState(slot);
            // A cell without slot state reads "-". The cells are like this until the first "init"
            // answer; afterwards an unused one reads "", so the two marks tell "never filled" from
            // "emptied".
            if (!st) {
                out.push_back("-");
                continue;
            }
            // The count is read from the label the player sees and not from the slot's state, so a
            // count that is not shown comes out as nothing after the x.
            auto num = std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num"));
            // A missing type id and an id of 0 both count as an empty slot.
            out.push_back(
                st->typeId.value_or(0) != 0 ? std::to_string(*st->typeId) + "x" + (num ? num->getString() : "") : "");
        }
        return out;
    }

    // Optional like the global it saves, so that "never set" is restored as such and does not
    // become an empty code.
    std::optional<std::string> savedTestmling;
};

TEST_F(GiftCodeScreens, ActivationPutsAnEmptyCodeBoxInItsHolderAndNamesTheNewbieCode) {
    openGift(kBreakUpKey);
    ASSERT_TRUE(isOpen(kBreakUpKey));
    auto box = breakUpBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getContentSize(), (host::Size{180, 45}));
    EXPECT_EQ(box->getAnchorPoint(), (host::Vec2{0, 0}));
    EXPECT_EQ(box->getFontSize(), 20);
    EXPECT_EQ(box->getPlaceHolder(), "点击输入激活码");
    EXPECT_EQ(box->getText(), "");
    // The 518 comes from the default list, where it is the entry with the gift "xinshou". The
    // other two lines are fixed texts and stay the same in the openings below, whatever the list
    // holds.
    EXPECT_EQ(hintLines(), (std::vector<std::string>{"新手礼包码：518", "入群礼包码：加群获取礼包码",
                                                     "客服礼包码：添加客服QQ后获得"}));
    EXPECT_TRUE(seen(kBreakUpKey, "btn_10"));
    EXPECT_EQ(scriptsTo(kBreakUpPath), std::vector<json>{}) << "the screen asks for nothing";

    // Another build's newbie code, found by its gift wherever it stands; none found: the bare caption.
    close(kBreakUpKey);
    // The entry with the gift "xinshou" stands second, so a screen that simply took the first code
    // would show VIP364 here. The list is changed while the screen is closed, and the next opening
    // shows the new code.
    buildSwitches.CONFIG_GIFT_CODES = {{"VIP364", "kefu"}, {"909", "xinshou"}};
    openGift(kBreakUpKey);
    EXPECT_EQ(hintLines(), (std::vector<std::string>{"新手礼包码：909", "入群礼包码：加群获取礼包码",
                                                     "客服礼包码：添加客服QQ后获得"}));
    close(kBreakUpKey);
    buildSwitches.CONFIG_GIFT_CODES = {{"VIP364", "kefu"}};
    openGift(kBreakUpKey);
    EXPECT_EQ(hintLines(),
              (std::vector<std::string>{"新手礼包码：", "入群礼包码：加群获取礼包码", "客服礼包码：添加客服QQ后获得"}));
}

TEST_F(GiftCodeScreens, ActivationSendsTheTypedCodeWithTheGiftOfAnExactMatchBesideIt) {
    openGift(kBreakUpKey);
    forgetRequests();
    struct Case {
        std::string typed;
        json sent;          // null for nothing sent
        std::string notice; // "" for none
    };
    // Matching is exact to the byte. "青云锦囊" goes out with the gift "ruqun", while the same code
    // with a blank before or after it goes out as typed and without a gift; nothing is trimmed.
    // "vip364" fails on case and "VIP3640" on length. "tor374" is the claim screen's default and
    // no entry of this list, so it goes alone. The last code has a quote and a backslash that must
    // survive the JSON.
    const std::vector<Case> cases{
        {"", nullptr, "请输入正确的礼包码！"},
        {"青云锦囊", {{"gift", "ruqun"}, {"code", "青云锦囊"}}, ""},
        {"青云锦囊 ", {{"code", "青云锦囊 "}}, ""},
        {" 青云锦囊", {{"code", " 青云锦囊"}}, ""},
        {"518", {{"gift", "xinshou"}, {"code", "518"}}, ""},
        {"VIP364", {{"gift", "kefu"}, {"code", "VIP364"}}, ""},
        {"vip364", {{"code", "vip364"}}, ""},
        {"VIP3640", {{"code", "VIP3640"}}, ""},
        {"tor374", {{"code", "tor374"}}, ""},
        {R"(a"b\c)", {{"code", R"(a"b\c)"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Notices of the case before would otherwise be counted for this one, and the comparison
        // below is with the full list.
        events.clear();
        auto box = breakUpBox();
        ASSERT_TRUE(box);
        // The box keeps its text after a tap on the button, so without this a case would start
        // from the code typed in the one before.
        box->setText("");
        giftType(box, c.typed);
        redeem();
        EXPECT_EQ(box->getText(), c.typed) << "the box keeps its text";
        const auto sent = scripts();
        // A null stands for "nothing sent": the empty box must be stopped on the client, with the
        // notice as its one effect.
        if (c.sent.is_null()) {
            EXPECT_TRUE(sent.empty());
        } else {
            // Asserted and not just expected, because the next lines read the first element.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].first, kBreakUpPath);
            EXPECT_EQ(sent[0].second, c.sent) << "the server checks the code";
        }
        const auto shown = notices();
        // The recorded notice has its kind after a bar, so a text shown in another way than as an
        // alert fails here too.
        EXPECT_EQ(shown, c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice + "|alert"});
        forgetRequests();
    }
    // Checked after the loop, so it covers the lines logged by the opening and by all the cases
    // together.
    EXPECT_EQ(giftLogLines({"青云锦囊", "VIP364", "vip364", "tor374"}), std::vector<std::string>{});
}

TEST_F(GiftCodeScreens, ActivationNamesTheFirstOfEqualCodesFromTheBuildsOwnList) {
    // "AB12" stands twice to show that the first entry wins, and "ab12" differs by case alone: a
    // lookup that ignored case would answer "first" for it and never reach "lower".
    buildSwitches.CONFIG_GIFT_CODES = {{"AB12", "first"}, {"AB12", "second"}, {"ab12", "lower"}};
    openGift(kBreakUpKey);
    forgetRequests();
    for (const auto& [typed, gift] : {std::pair{"AB12", "first"}, std::pair{"ab12", "lower"}}) {
        auto box = breakUpBox();
        box->setText("");
        giftType(box, typed);
        redeem();
        // The whole body is compared, so the typed code has to go out beside the gift, in its own
        // upper or lower case.
        EXPECT_EQ(lastScript(), (std::pair<std::string, json>{kBreakUpPath, json{{"gift", gift}, {"code", typed}}}));
    }
    // The defaults are gone with the list they were in: the code goes alone.
    forgetRequests();
    auto box = breakUpBox();
    box->setText("");
    giftType(box, "青云锦囊");
    redeem();
    EXPECT_EQ(lastScript(), (std::pair<std::string, json>{kBreakUpPath, json{{"code", "青云锦囊"}}}));
}

TEST_F(GiftCodeScreens, TheGroupButtonOpensOnlyAWebAddress) {
    struct Case {
        std::string link;
        bool opens;
    };
    // The scheme is accepted in capitals as well. A good scheme is not enough, though: the address
    // with a blank inside is refused, and so are the empty link and the schemes that are not of
    // the web.
    const std::vector<Case> cases{
        {"https://group.example.com/join?k=5", true},
        {"HTTP://group.example.com/", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"https://group.example.com/a b", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        host.urls.clear();
        // Set while the screen is closed, so the case holds whether the link is read at the
        // opening or at the tap. That is why the loop closes the screen at its end.
        buildSwitches.CONFIG_GROUP_LINK = c.link;
        openGift(kBreakUpKey);
        tapThrough(widget(kBreakUpKey, "btn_JoinQQ"));
        frames(1);
        // The link must reach the browser unchanged and once; the capitals of "HTTP" are kept.
        EXPECT_EQ(host.urls, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        close(kBreakUpKey);
        frames(1);
    }
}

TEST_F(GiftCodeScreens, ClaimScreenReportsItsOpeningThenAsksForRewardsAndHoldsAWhiteBox) {
    // Forgets before the opening and not after it, because the opening's own requests are what is
    // checked here.
    forgetRequests();
    openGift(kZbzlKey);
    ASSERT_TRUE(isOpen(kZbzlKey));
    // The order is part of the check: the guide's step is reported before the rewards are asked
    // for.
    EXPECT_EQ(zbzlTrail(), (std::vector<std::string>{"guide 2", "init"}));
    auto label = widget<host::Text>(kZbzlKey, "zbzl_label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getTextColor(), (host::Color4B{255, 255, 255, 255}));
    auto box = zbzlBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getContentSize(), (host::Size{200, 45}));
    EXPECT_EQ(box->getFontSize(), 25);
    EXPECT_EQ(box->getFontColor(), (host::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(box->getText(), "");
}

TEST_F(GiftCodeScreens, ClaimSendsTheCurrentCodeThenEmptiesItAndTheBox) {
    openGift(kZbzlKey);
    struct Case {
        const char* what;
        std::string typed;
        bool touch, enter;
        std::string boxAfterEdit; // what the box shows before the claim
        std::string sent;
    };
    // The code and the text of the box are two things. Touching the box and leaving it empty makes
    // the default "tor374" the code while the box shows nothing; the return key on an empty box
    // writes the default into it as well. Without a touch the code stays empty and is sent so. The
    // blank at the end of "Code-77 " is kept. The cases share one opening, so each starts from
    // what the claim before has left.
    const std::vector<Case> cases{
        {"untouched", "", false, false, "", ""},
        {"touched and left empty", "", true, false, "", "tor374"},
        {"return on an empty box", "", true, true, "tor374", "tor374"},
        {"typed", "Code-77 ", true, false, "Code-77 ", "Code-77 "},
        {"typed and confirmed", "X9y", true, true, "X9y", "X9y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forgetRequests();
        auto box = zbzlBox();
        ASSERT_TRUE(box);
        if (c.touch)
            giftType(box, c.typed, c.enter);
        EXPECT_EQ(box->getText(), c.boxAfterEdit);
        zbzlClaim();
        // The expected order: the return key reports step 3 while the box is edited, then the
        // claim goes out, then step 4 is reported. Without the return key, step 3 is missing.
        std::vector<std::string> want;
        if (c.enter)
            want.push_back("guide 3");
        want.push_back("claim " + c.sent);
        want.push_back("guide 4");
        EXPECT_EQ(zbzlTrail(), want);
        EXPECT_EQ(box->getText(), "");
        // Asked of the panel itself, as an empty box does not prove an empty code: in the second
        // case the box was empty and "tor374" was sent.
        EXPECT_EQ(module<PanelZBZL>(kZbzlKey)->currentCode(), "");
    }
    // A claim right after a claim sends nothing but the empty code.
    forgetRequests();
    zbzlClaim();
    EXPECT_EQ(zbzlTrail(), (std::vector<std::string>{"claim ", "guide 4"}));
    EXPECT_EQ(giftLogLines({"Code-77", "X9y", "tor374"}), std::vector<std::string>{});
}

TEST_F(GiftCodeScreens, ClaimScreenClearsItsLabelAtTheFirstEditAndErasingEmptiesTheCode) {
    openGift(kZbzlKey);
    EXPECT_NE(giftLabel(kZbzlKey, "zbzl_label"), "");
    auto box = zbzlBox();
    ASSERT_TRUE(box);
    box->openKeyboard();
    // Opening the keyboard is enough to clear the label; nothing has been typed yet.
    EXPECT_EQ(giftLabel(kZbzlKey, "zbzl_label"), "");
    // The box goes from "AB" to "A" to "", so it ends as empty as one that was only touched. The
    // difference is that it changed, and therefore the claim sends "" and not the default.
    host::keyboard::type("AB");
    host::keyboard::backspace();
    host::keyboard::backspace();
    host::keyboard::close();
    // Drops the reports of the opening, so that the trail starts at the claim.
    forgetRequests();
    zbzlClaim();
    EXPECT_EQ(zbzlTrail(), (std::vector<std::string>{"claim ", "guide 4"}))
        << "the code follows the box once it changes, to empty too";
}

TEST_F(GiftCodeScreens, ReturnStoresTheCodeForTheSessionAndTheBuildsDefaultStandsIn) {
    buildSwitches.CONFIG_DEFAULT_GIFT_CODE = "spring25";
    openGift(kZbzlKey);
    // Opening the screen alone stores nothing for the session; the return key below does.
    EXPECT_FALSE(game::testmling.has_value());
    giftType(zbzlBox(), "", true);
    // The default comes from the build switch and shows up in the box and in the session's code
    // alike.
    EXPECT_EQ(zbzlBox()->getText(), "spring25");
    EXPECT_EQ(game::testmling, std::optional<std::string>("spring25"));
    // Takes the default out of the box again, so that the text typed next is "QQ1" and nothing
    // more.
    zbzlBox()->setText("");
    giftType(zbzlBox(), "QQ1", true);
    EXPECT_EQ(game::testmling, std::optional<std::string>("QQ1"));
    zbzlClaim();
    EXPECT_EQ(game::testmling, std::optional<std::string>("QQ1")) << "a claim leaves the session's code";

    // A new opening starts with no code.
    close(kZbzlKey);
    // The session still holds "QQ1" at this point, yet the claim below sends an empty code: the
    // new opening does not take the stored code back.
    openGift(kZbzlKey);
    forgetRequests();
    zbzlClaim();
    EXPECT_EQ(zbzlTrail(), (std::vector<std::string>{"claim ", "guide 4"}));
}

TEST_F(GiftCodeScreens, TheCloseButtonReportsItsStepAndClosesTheScreen) {
    openGift(kZbzlKey);
    forgetRequests();
    tapThrough(widget(kZbzlKey, "panel_close"));
    frames(1);
    EXPECT_FALSE(isOpen(kZbzlKey));
    // Step 5 is the one request of closing; no claim is sent on the way out.
    EXPECT_EQ(zbzlTrail(), (std::vector<std::string>{"guide 5"}));

    // Opened from another screen, closing goes back to it.
    open(kZbzlKey, {{"from", kBreakUpKey}});
    frames(1);
    tapThrough(widget(kZbzlKey, "panel_close"));
    frames(1);
    EXPECT_FALSE(isOpen(kZbzlKey));
    // The activation screen was not open in this test before, so it is the close button that has
    // opened it, led by the "from" value.
    EXPECT_TRUE(isOpen(kBreakUpKey));
}

TEST_F(GiftCodeScreens, InitFillsTheEighteenSlotsInOrderAndIgnoresOtherPushes) {
    openGift(kZbzlKey);
    // Before the server has answered, the cells have no slots at all.
    EXPECT_EQ(zbzlRewards(), std::vector<std::string>(18, "-"));
    json items = json::array();
    // The count equals the position, so an entry put into the wrong cell shows in both its id and
    // its number.
    for (int n = 1; n <= 18; ++n)
        items.push_back({33000 + n, n});
    push(kZbzlType, json{{"cmd", "init"}, {"items", items}});
    frames(1);
    std::vector<std::string> full;
    // A count of 1 is not written out: the first slot reads "33001x", the second "33002x2". That
    // is why the first one stands outside the loop.
    full.push_back("33001x");
    for (int n = 2; n <= 18; ++n)
        full.push_back(std::to_string(33000 + n) + "x" + std::to_string(n));
    EXPECT_EQ(zbzlRewards(), full);

    // Three pushes that would empty or spoil the slots if they were taken: another command,
    // another type name, and an "init" whose JSON breaks off in the middle. The filled slots must
    // outlast them.
    push(kZbzlType, json{{"cmd", "claim"}, {"items", json::array()}});
    push("PanelZBZLX", json{{"cmd", "init"}, {"items", json::array()}});
    push(kZbzlType, "{\"cmd\":\"init\",\"items\":[");
    frames(1);
    EXPECT_EQ(zbzlRewards(), full);

    // Fewer entries empty the rest; an entry that is no [type id, count] leaves its slot empty.
    push(kZbzlType, json{{"cmd", "init"}, {"items", json::array({{33005, 2}, "33006", {33007}})}});
    frames(1);
    // Slots 2 and 3 are empty because their entries are a text and a list without a count, the
    // remaining fifteen because no entry came for them. Slot 1 shows that a bad entry does not
    // spoil its neighbours.
    std::vector<std::string> few(18, "");
    few[0] = "33005x2";
    EXPECT_EQ(zbzlRewards(), few);
    // An "init" whose items are no list still counts as an answer and empties the slots, unlike
    // the broken or foreign pushes above, which change nothing.
    push(kZbzlType, json{{"cmd", "init"}, {"items", "文字"}});
    frames(1);
    EXPECT_EQ(zbzlRewards(), std::vector<std::string>(18, ""));
}

// ---- layouts

TEST(GiftCodeLayouts, BothLayoutsHoldTheirNamedNodes) {
    using screentest::LayoutNode;
    const char* breakUp = "uilayout/PanelBreakUp.uif";
    const char* zbzl = "uilayout/PanelZBZL.uif";
    // One list serves both layouts, and each row names the layout it belongs to. Both have a
    // "panel_close", with different parents, so a name alone would not identify a node.
    std::vector<LayoutNode> want{
        {breakUp, "Panel_1", "PanelBreakUp", 0, std::nullopt, true},
        {breakUp, "box_recharge", "Panel_1", 1, std::nullopt, true},
        {breakUp, "panel_close", "Panel_1", 2, "", true, "zoomscale(-0.12)"},
        {breakUp, "Image_4", "Panel_1", 1, std::nullopt, true},
        {breakUp, "content", "Panel_1", 1, std::nullopt, true},
        {breakUp, "lbl_edit", "content", 1, std::nullopt, true},
        {breakUp, "btn_10", "content", 2, "", true},
        {breakUp, "btn_JoinQQ", "content", 2, "", true},
        {zbzl, "zbzl_label", "PanelZBZL", 3, std::nullopt, true},
        {zbzl, "zbzl_btn", "PanelZBZL", 2, "领取", true},
        {zbzl, "panel_close", "PanelZBZL", 2, "", true},
    };
    // The eighteen names are the ones zbzlRewards looks up; a missing or renamed cell would read
    // "-" there.
    for (int n = 1; n <= 18; ++n)
        want.push_back({zbzl, "zbzl_item" + std::to_string(n), "PanelZBZL", 1, std::nullopt, true});
    screentest::expectLayoutRows(breakUp, "PanelBreakUp", want);
    screentest::expectLayoutRows(zbzl, "PanelZBZL", want);
    screentest::expectBuiltRoot(breakUp, "PanelBreakUp", 938, 487);

    // The given sizes, pictures and the three hint lines, in their order.
    auto rows = UILayoutLoader::readRows(breakUp);
    // Stops here when the layout cannot be read, as the rows are dereferenced from now on.
    ASSERT_TRUE(rows);
    struct Sized {
        const char* name;
        std::optional<std::string> res;
        double w, h;
    };
    for (const auto& s : std::vector<Sized>{{"Panel_1", std::nullopt, 938, 487},
                                            {"box_recharge", std::nullopt, 829, 463},
                                            {"panel_close", "tbtixianclose", 38, 30},
                                            {"content", std::nullopt, 500, 400},
                                            {"lbl_edit", "tbtxzhifubao", 120, 45},
                                            {"btn_10", "tblibao1", 120, 45},
                                            {"btn_JoinQQ", "AkeyGroup", 90, 22}}) {
        SCOPED_TRACE(s.name);
        screentest::expectRowSized(*rows, s.name, s.res, s.w, s.h);
    }
    const auto title = screentest::layoutRowsUnder(*rows, "Image_4", "Panel_1");
    // Makes sure there is exactly one title before its first element is read.
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0]->res, std::optional<std::string>("title_chzh"));
    const auto hints = screentest::layoutRowsUnder(*rows, "libaoma", "content");
    // The loop below indexes three rows, so a shorter list has to stop the test here.
    ASSERT_EQ(hints.size(), 3u);
    // The first text ends at its colon: the screen puts the newbie code behind it, giving
    // "新手礼包码：518" with the default list, and leaves it bare when there is none.
    const char* texts[] = {"新手礼包码：", "入群礼包码：加群获取礼包码", "客服礼包码：添加客服QQ后获得"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(hints[i]->type, 3);
        // A missing flag counts as false and fails, so the row has to state it.
        EXPECT_TRUE(hints[i]->v.value_or(false));
        EXPECT_EQ(hints[i]->text, std::optional<std::string>(texts[i]));
        EXPECT_EQ(hints[i]->fs, 20);
        EXPECT_EQ(hints[i]->color, std::optional<std::string>("228|208|159"));
        // The presence of the field is tested first, as it may be absent and must not be
        // dereferenced then.
        EXPECT_TRUE(hints[i]->ud && hints[i]->ud->find("outline(") != std::string::npos);
    }
}

} // namespace panel_break_up_test
