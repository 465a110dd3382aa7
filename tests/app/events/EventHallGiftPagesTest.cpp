// The one-gift pages of the halls: the recharge gift's claim states and halos per hall, the login
// gift, and the event hall's daily recharge gift with its two rich lines; their requests, and a
// refused claim that leaves the page as it was.
#include "EventHallPageFixture.h"

#include "app/ui/UIRichLabel.h"
#include "host/RichText.h"

#include <tuple>

namespace event_hall_gift_pages_test {

using hallpagetest::hallAsk;
using hallpagetest::hallItem;
using hallpagetest::HallOf;
using nlohmann::json;

using GiftPieces = std::vector<std::tuple<std::string, float, int>>;
// Flattens a label to its text elements in order, each with text, font size and colour, and leaves
// out elements of other types. The colour is packed as red, green, blue without alpha: #BA55D3 has
// the channels 186, 85 and 211 and becomes 0xBA55D3, or 12211667. Two labels can then be compared
// with a plain ==.
GiftPieces giftPieces(const UIRichLabel& label) {
    GiftPieces out;
    for (const auto& e : label.getRichText()->getElements())
        if (e.type == host::RichElement::Type::Text)
            out.emplace_back(e.text, e.fontSize, e.color.r << 16 | e.color.g << 8 | e.color.b);
    return out;
}
// Makes the expected value by sending the markup through a label of its own. The tests thus
// compare parsed pieces on both sides, and an expectation can be written as the markup line
// itself, including the blanks between its font tags.
GiftPieces giftMarkup(const std::string& markup) {
    auto l = UIRichLabel::create();
    l->setRichLabel(markup, std::string("PanelJingCaiAct"));
    return giftPieces(*l);
}

// The ids count up from 20001 so that a cell's content tells which award it came from: three
// awards give 20001, 20002 and 20003. Zero gives an empty array, not null.
json giftAwards(int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i)
        list.push_back(hallItem(20001 + i, i + 1));
    return list;
}

class EventHallGifts : public hallpagetest::HallPages {
protected:
    // The recharge gift's controls: recharge button, claim button, claimed mark and the claim halo.
    struct GiftLook {
        // The order matters, as the case tables fill this struct by position: {false, true, false,
        // halo} is a lit claim button with the recharge button and the claimed mark hidden. An
        // empty halo means none is on the claim button.
        bool charge, claim, claimed;
        std::string halo;
        bool operator==(const GiftLook&) const = default;
    };
    GiftLook rechargeLook(const HallOf& hall) {
        return {shownOn(hall, "chongzhi", "btnChongZhi"), shownOn(hall, "chongzhi", "btnLing"),
                shownOn(hall, "chongzhi", "imgYLQ"), haloOf(onPage(hall, "chongzhi", "btnLing"))};
    }
    // One entry for each frame from icon1 to the n-th, in order. A number is the id of the item
    // shown, and -1 is a frame that is shown but has no slot yet. The recharge and login pages
    // give nullopt for frames beyond their awards, so a cleared frame and an untouched one can be
    // told apart.
    std::vector<std::optional<int32_t>> cells(const HallOf& hall, const std::string& pageKey, int n) {
        std::vector<std::optional<int32_t>> out;
        for (int i = 1; i <= n; ++i)
            out.push_back(slotOf(onPage(hall, pageKey, "icon" + std::to_string(i))));
        return out;
    }
};

TEST_F(EventHallGifts, TheRechargeGiftFollowsItsClaimStateWithEachHallsHalo) {
    for (const auto& [hall, halo] : {std::pair{hallpagetest::kCelebrationHall, "btn_normal_light9"},
                                     std::pair{hallpagetest::kHeQuHall, "btn_normal_light13"}}) {
        SCOPED_TRACE(hall.key);
        showTab(hall, "tabName2");
        ASSERT_TRUE(page(hall, "chongzhi"));
        struct Case {
            const char* what;
            // Needed where the outcome depends on what the page showed before. Value 7 changes no
            // button, so it means something just after a known state: following 1 the claim button
            // stays but loses its halo.
            json before; // the ling of a record sent first, or null
            json ling;
            GiftLook look;
        };
        // The cases run one after another on the same open page, so each starts from what the last
        // one left. Those without a first record must therefore give the full look from whatever
        // came before.
        const std::vector<Case> cases{
            {"0: not yet recharged", nullptr, 0, {true, false, false, ""}},
            {"1: claimable", nullptr, 1, {false, true, false, halo}},
            {"2: claimed", nullptr, 2, {false, false, true, ""}},
            {"3: nothing", nullptr, 3, {false, false, false, ""}},
            {"7 after 1: unchanged but unlit", 1, 7, {false, true, false, ""}},
            {"1.5 after 2: unchanged", 2, 1.5, {false, false, true, ""}},
            {"2 after 1: the halo goes", 1, 2, {false, false, true, ""}},
            {"a text of digits reads as its number", nullptr, "1", {false, true, false, halo}},
            {"a text that is no number reads 0", 2, "x", {true, false, false, ""}},
            {"missing reads 0", 1, nullptr, {true, false, false, ""}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // This first record carries one award and the one under test three, so the three
            // filled cells checked below can come from the second record alone.
            if (!c.before.is_null())
                hallPush(hall,
                         {{"cmd", "updateRechargeData"}, {"time", 60}, {"awards", giftAwards(1)}, {"ling", c.before}});
            json body{{"cmd", "updateRechargeData"}, {"time", 60}, {"awards", giftAwards(3)}};
            // A null in the table leaves the key out of the record altogether; it is not sent as a
            // JSON null.
            if (!c.ling.is_null())
                body["ling"] = c.ling;
            hallPush(hall, body);
            EXPECT_EQ(rechargeLook(hall), c.look);
            EXPECT_EQ(cells(hall, "chongzhi", 6), (std::vector<std::optional<int32_t>>{
                                                      20001, 20002, 20003, std::nullopt, std::nullopt, std::nullopt}));
            // The time is in seconds: 60 gives 0 hours, 1 minute and 0 seconds.
            EXPECT_EQ(textOn(hall, "chongzhi", "labCount"), "00时01分00S");
        }
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHallGifts, RechargeGiftRequestsAndARefusedClaimChangesNothing) {
    const HallOf& hall = hallpagetest::kCelebrationHall;
    showTabs(hall, {"tabName2", "tabName1"});
    EXPECT_EQ(sent(hall).back(), hallAsk("updateChongZhiData"));
    choose(hall, 2);
    // Emptying the list first allows the whole of it to be compared afterwards, which also proves
    // that the choice sent one request and no second one.
    forgetRequests();
    choose(hall, 1);
    EXPECT_EQ(sent(hall), (std::vector<json>{hallAsk("updateChongZhiData")})) << "asked at every choice";

    hallPush(hall, {{"cmd", "updateRechargeData"}, {"time", 60}, {"awards", giftAwards(2)}, {"ling", 0}});
    forgetRequests();
    utiltest::tapThrough(onPage(hall, "chongzhi", "btnChongZhi"));
    EXPECT_EQ(sent(hall), (std::vector<json>{json{{"actionid", "openCharge"}}})) << "no params";

    hallPush(hall, {{"cmd", "updateRechargeData"}, {"time", 60}, {"awards", giftAwards(2)}, {"ling", 1}});
    // The look is kept as a snapshot to compare with after the tap. The ASSERT makes sure there is
    // a claim button to tap, since otherwise an unchanged page would prove nothing.
    const GiftLook claimable = rechargeLook(hall);
    ASSERT_TRUE(claimable.claim);
    forgetRequests();
    utiltest::tapThrough(onPage(hall, "chongzhi", "btnLing"));
    // No record is pushed after the tap, which is how a refused claim looks from the page. Two
    // frames pass so that a change made too early would have time to show.
    frames(2);
    EXPECT_EQ(sent(hall), (std::vector<json>{hallAsk("lingRechargeAwards")}));
    EXPECT_EQ(rechargeLook(hall), claimable) << "the server answers; nothing changes before its record";
    hallPush(hall, {{"cmd", "updateRechargeData"}, {"time", 60}, {"awards", giftAwards(2)}, {"ling", 2}});
    EXPECT_EQ(rechargeLook(hall), (GiftLook{false, false, true, ""}));
}

// Both halls share the claim logic and differ in the halo: the second pair expects an empty one
// even while the gift can be claimed.
TEST_F(EventHallGifts, TheLoginGiftShowsClaimedOrClaimWithTheCelebrationHaloOnly) {
    for (const auto& [hall, halo] :
         {std::pair{hallpagetest::kCelebrationHall, "btn_normal_light9"}, std::pair{hallpagetest::kHeQuHall, ""}}) {
        SCOPED_TRACE(hall.key);
        showTab(hall, "tabName3");
        EXPECT_EQ(sent(hall).back(), hallAsk("updateLoginData"));
        struct Case {
            json ling;
            bool claimed;
        };
        // The cases above zero expect claimed, the others do not: -1 is still open, 2.5 counts as
        // claimed although it is not 1, and the text x reads as 0. That is coarser than the
        // recharge gift, where 2 means claimed and 3 shows nothing.
        for (const Case& c :
             {Case{0, false}, Case{1, true}, Case{-1, false}, Case{"1", true}, Case{"x", false}, Case{2.5, true}}) {
            SCOPED_TRACE(c.ling.dump());
            hallPush(hall, {{"cmd", "updateLoginData"}, {"time", 5}, {"awards", giftAwards(6)}, {"ling", c.ling}});
            EXPECT_EQ(shownOn(hall, "login", "btnLing"), !c.claimed);
            EXPECT_EQ(shownOn(hall, "login", "imgYLQ"), c.claimed);
            EXPECT_EQ(haloOf(onPage(hall, "login", "btnLing")), c.claimed ? "" : halo);
            EXPECT_EQ(cells(hall, "login", 5), (std::vector<std::optional<int32_t>>{20001, 20002, 20003, 20004, 20005}))
                << "five cells of six awards";
        }
        // Runs after the six-award records, so the last three cells were filled and must be
        // emptied again. The 0 also brings back the claim button that the tap below needs.
        hallPush(hall, {{"cmd", "updateLoginData"}, {"time", 5}, {"awards", giftAwards(2)}, {"ling", 0}});
        EXPECT_EQ(cells(hall, "login", 5),
                  (std::vector<std::optional<int32_t>>{20001, 20002, std::nullopt, std::nullopt, std::nullopt}));
        forgetRequests();
        utiltest::tapThrough(onPage(hall, "login", "btnLing"));
        EXPECT_EQ(sent(hall), (std::vector<json>{hallAsk("lingLoginAwards")}));
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHallGifts, TheEventHallHasNoRechargeOrLoginGiftPage) {
    const HallOf& hall = hallpagetest::kJingCaiHall;
    showTabs(hall, {"tabName3", "tabName2"});
    // The records are pushed on purpose although this hall lacks the pages: they must neither
    // create a page nor, as the loop below checks, lead to a request for its data.
    hallPush(hall, {{"cmd", "updateRechargeData"}, {"time", 60}, {"awards", giftAwards(2)}, {"ling", 1}});
    hallPush(hall, {{"cmd", "updateLoginData"}, {"time", 60}, {"awards", giftAwards(2)}, {"ling", 1}});
    EXPECT_FALSE(page(hall, "chongzhi"));
    EXPECT_FALSE(page(hall, "login"));
    for (const auto& j : sent(hall)) {
        // The default of "" lets requests without an actionid pass through the comparison instead
        // of throwing.
        EXPECT_NE(j.value("actionid", ""), "updateChongZhiData");
        EXPECT_NE(j.value("actionid", ""), "updateLoginData");
    }
}

class EventHallDailyGift : public EventHallGifts {
protected:
    const HallOf& hall = hallpagetest::kJingCaiHall;
    // Takes JSON values rather than numbers so that texts can be sent in their place. In the
    // expectations below kl shows up as the claims earned, jr as the claims made today, and cz,
    // times 1000, as the recharge total. The length of the award list is the number of claims a
    // day.
    void daily(json award, json kl, json jr, json cz) {
        hallPush(hall, {{"cmd", "updateczData"},
                        {"time", 100},
                        {"datas", {{"award", std::move(award)}}},
                        {"kl_num", std::move(kl)},
                        {"jr_num", std::move(jr)},
                        {"cznum", std::move(cz)}});
    }
    // A missing label gives an empty list, so a comparison fails cleanly. Where a test takes at(0)
    // from it, the empty list throws std::out_of_range instead.
    GiftPieces line(const std::string& name) {
        auto rich = onPage<UIRichLabel>(hall, "dailycz", name);
        return rich ? giftPieces(*rich) : GiftPieces{};
    }
};

TEST_F(EventHallDailyGift, BothTabsShowOnePageAskingAtEveryChoice) {
    showTabs(hall, {"tabName2", "tabName11"});
    auto first = page(hall, "dailycz");
    ASSERT_TRUE(first);
    EXPECT_EQ(sent(hall).back(), hallAsk("updatedayhaoliData"));
    daily(giftAwards(2), 1, 0, 3);
    forgetRequests();
    choose(hall, 2);
    // The same pointer after changing the tab shows that the page is reused and not built again;
    // the single child in tabBox, checked at the end, confirms that no second copy lies beneath
    // it.
    EXPECT_EQ(page(hall, "dailycz"), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(sent(hall), (std::vector<json>{hallAsk("updatedayhaoliData")}));
    // No record has arrived since the other tab was chosen, so these cells can come just from the
    // earlier push.
    EXPECT_EQ(cells(hall, "dailycz", 2), (std::vector<std::optional<int32_t>>{20001, 20002})) << "filled before";
    EXPECT_EQ(widget(hall.key, "tabBox")->getChildrenCount(), 1u);
}

TEST_F(EventHallDailyGift, TheClaimShowsWhileClaimsAreLeftTodayAndTheLinesCarryTheCounts) {
    showTab(hall, "tabName2");
    struct Case {
        json jr;
        bool claim;
    };
    // Three awards allow three claims a day, and the button shows while fewer were made: 2 is
    // below 3, while 3 and 4 are not. The text x reads as 0 and leaves the claim open. The 5
    // earned claims stay the same throughout.
    for (const Case& c : {Case{2, true}, Case{3, false}, Case{4, false}, Case{0, true}, Case{"x", true}}) {
        SCOPED_TRACE(c.jr.dump());
        daily(giftAwards(3), 5, c.jr, 500);
        EXPECT_EQ(shownOn(hall, "dailycz", "btnLing"), c.claim);
        EXPECT_TRUE(shownOn(hall, "dailycz", "btnChongZhi"));
    }
    daily(giftAwards(3), 5, 2, 500);
    EXPECT_EQ(line("Text_20"),
              giftMarkup("<font color=#BA55D3 size=18>已获得可领取次数：5次</font>       <font color=#00BFFF "
                         "size=18>今天已领取次数：2次</font>"));
    // The total is the pushed 500 times 1000, and the 3 claims a day come from the three awards,
    // not from a field of the record.
    EXPECT_EQ(line("Text_21"), giftMarkup("<font color=#FFD700 size=18>已累计充值金币：500000</font>   <font "
                                          "color=#90EE90 size=18>每天可领取次数：3次</font>"));
    EXPECT_EQ(textOn(hall, "dailycz", "labCount"), "00时01分40S");

    // A recharge that is no number reads 0, a numeric text is read; no award list counts no claims.
    daily(giftAwards(3), 5, 2, "abc");
    EXPECT_EQ(line("Text_21"), giftMarkup("<font color=#FFD700 size=18>已累计充值金币：0</font>   <font "
                                          "color=#90EE90 size=18>每天可领取次数：3次</font>"));
    daily(giftAwards(3), 5, 2, "7");
    EXPECT_EQ(std::get<0>(line("Text_21").at(0)), "已累计充值金币：7000");
    // Totals too large to write in digits show the largest one that is.
    for (const json& huge : {json(123456789012.0), json(1e306), json("1e300"), json(-1e306)}) {
        SCOPED_TRACE(huge.dump());
        daily(giftAwards(3), 5, 2, huge);
        // is_number has to be asked first, because one of the values is a text and get<double>()
        // throws on a JSON string.
        EXPECT_EQ(std::get<0>(line("Text_21").at(0)), std::string("已累计充值金币：") +
                                                          (huge.is_number() && huge.get<double>() < 0 ? "-" : "") +
                                                          "99999999999999");
    }
    // The counterpart to the cap: eleven digits are still written in full, not shortened or in
    // exponent form.
    daily(giftAwards(3), 5, 2, 12345678);
    EXPECT_EQ(std::get<0>(line("Text_21").at(0)), "已累计充值金币：12345678000");
    daily("none", 5, 0, 1);
    // With no award list the daily limit is 0, and 0 claims made is not below it, so the button
    // hides even though 5 claims were earned.
    EXPECT_FALSE(shownOn(hall, "dailycz", "btnLing")) << "no claims a day";
    EXPECT_EQ(line("Text_21"), giftMarkup("<font color=#FFD700 size=18>已累计充值金币：1000</font>   <font "
                                          "color=#90EE90 size=18>每天可领取次数：0次</font>"));
}

TEST_F(EventHallDailyGift, AwardCellsPastTheListKeepWhatTheyShow) {
    showTab(hall, "tabName2");
    daily(giftAwards(5), 0, 0, 0);
    // The sixth frame stays as the layout made it: shown, without a slot (-1).
    EXPECT_EQ(cells(hall, "dailycz", 6), (std::vector<std::optional<int32_t>>{20001, 20002, 20003, 20004, 20005, -1}));
    // The second record is shorter and has a text in the middle. Cells 1 and 3 change, cell 2
    // keeps 20002, and cells 4 and 5 keep their old items, where the recharge and login pages
    // would empty the frames past their list.
    json fewer = json::array({hallItem(20010, 1), "x", hallItem(20012, 1)});
    daily(fewer, 0, 0, 0);
    EXPECT_EQ(cells(hall, "dailycz", 6), (std::vector<std::optional<int32_t>>{20010, 20002, 20012, 20004, 20005, -1}))
        << "an award that is no record leaves its cell";
}

TEST_F(EventHallDailyGift, ButtonsAskAndTheOtherRecordIsLoggedOnly) {
    showTab(hall, "tabName2");
    daily(giftAwards(2), 1, 0, 1);
    forgetRequests();
    utiltest::tapThrough(onPage(hall, "dailycz", "btnLing"));
    EXPECT_EQ(sent(hall), (std::vector<json>{hallAsk("getljczAward")}));
    // Both buttons show while claims are left, and each takes its own touches.
    ASSERT_TRUE(shownOn(hall, "dailycz", "btnLing"));
    forgetRequests();
    utiltest::tapThrough(onPage(hall, "dailycz", "btnChongZhi"));
    EXPECT_EQ(sent(hall), (std::vector<json>{json{{"actionid", "openCharge"}}}));
    // Two awards and two claims made use up the day, so the claim button goes. The recharge button
    // must still send the same request without it.
    daily(giftAwards(2), 1, 2, 1);
    ASSERT_FALSE(shownOn(hall, "dailycz", "btnLing"));
    forgetRequests();
    utiltest::tapThrough(onPage(hall, "dailycz", "btnChongZhi"));
    EXPECT_EQ(sent(hall), (std::vector<json>{json{{"actionid", "openCharge"}}}));

    const GiftPieces before = line("Text_20");
    const std::string counted = textOn(hall, "dailycz", "labCount");
    logs.clear();
    // The values differ from the ones on show so that any use of them would be seen: the line
    // would carry 9 and the countdown would drop to one second.
    hallPush(hall, {{"cmd", "updatejsczData"}, {"time", 1}, {"kl_num", 9}, {"jr_num", 9}});
    EXPECT_EQ(line("Text_20"), before);
    EXPECT_EQ(textOn(hall, "dailycz", "labCount"), counted) << "its time is not counted either";
    size_t lines = 0;
    for (const auto& l : logs)
        lines += l.find("updatejsczData") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

} // namespace event_hall_gift_pages_test
