// The stand-alone lucky wheel: the opening request and looks, the spin to the slot won with
// "rotateStop" when it rests (none once the screen has closed), the draw button locked only while
// draws are left, the ten-draw box, the prizes in their turned slots, the cost, the capped record,
// the way to recharging, and one wheel push reaching this screen and the event hall's wheel page
// together.
#include "app/panels/events/PanelZhuanPan.h"

#include "EventHallPageFixture.h"
#include "app/Notify.h"
#include "host/ListView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace panel_zhuan_pan_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kZhuanPanKey = "PanelZhuanPan";
// This path receives the panel's requests, while pushes arrive under the type "PanelZhuanPan". The
// event hall's wheel sends to the same path, which the last test relies on.
constexpr const char* kZhuanPanPath = "gui.PanelZhuanPan.handlePanelData";

class ZhuanPan : public hallpagetest::HallPages {
protected:
    ZhuanPan() { loadItems({10001, 10002, 10003}, "奖品"); }
    void openWheel() {
        open(kZhuanPanKey);
        frames(1);
    }
    // Runs two frames after the push. Where frames are counted exactly, as in the spin test,
    // push() is used directly instead.
    void zhuanPanPush(const json& body) {
        push("PanelZhuanPan", body);
        frames(2);
    }
    // Gives null when the widget is missing or is not of the asked type, so callers check the
    // result unless the part is certain to exist.
    template <class T = host::Widget> std::shared_ptr<T> part(const std::string& name) {
        return widget<T>(kZhuanPanKey, name);
    }
    std::string textOf(const std::string& name) {
        auto t = part<host::Text>(name);
        return t ? t->getString() : "<none>";
    }
    // Reduces the requests to their action ids, in the order sent, for tests that do not care
    // about parameters.
    std::vector<std::string> actions() { return actionsOf(scriptsTo(kZhuanPanPath)); }
    // Gives the raw rotation, which keeps growing from spin to spin and is not brought back below
    // 360, so the tests compare differences.
    float pointer() {
        auto p = part("boxPoint");
        return p ? p->getRotation() : -1;
    }
    bool drawEnabled() {
        auto b = part("btnGet");
        return b && b->isEnabled();
    }
    // A missing list counts 0 rows, the same as an empty one; the record test expects 30 and so
    // proves that the list exists.
    size_t rows() {
        auto view = part<host::ListView>("worldList");
        return view ? view->getItems().size() : 0;
    }
    std::string firstRow() {
        auto view = part<host::ListView>("worldList");
        if (!view || view->getItems().empty())
            return "<none>";
        return richTextOf(view->getItems().front());
    }
};

TEST_F(ZhuanPan, OpeningAsksForTheWheelAndSetsItsLooks) {
    // Drops anything sent while the fixture was set up, so the comparison below holds the opening
    // request alone.
    forgetRequests();
    openWheel();
    ASSERT_TRUE(isOpen(kZhuanPanKey));
    EXPECT_EQ(scriptsTo(kZhuanPanPath), (std::vector<json>{{{"actionid", "getPanelData"}}}));
    EXPECT_FLOAT_EQ(part("btnGet")->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(part("btnChongZhi")->getScale(), 0.9f);
    EXPECT_TRUE(module<PanelZhuanPan>(kZhuanPanKey)->pushTypes() == std::vector<std::string>{"PanelZhuanPan"});

    events.clear();
    tapThrough(part("btnChongZhi"));
    frames(1);
    bool opened = false;
    for (const auto& e : events)
        opened = opened || (e.name == Notify::EVENT_OPEN_PANEL && e.get<std::string>("str") == "panel_charge");
    EXPECT_TRUE(opened);
}

TEST_F(ZhuanPan, TheSpinTurnsToTheSlotWonAndReportsWhenItRests) {
    openWheel();
    struct Step {
        int slot;
        // The degrees turned beyond the four full turns that each spin makes.
        double extra;
    };
    // 1 to 2 is 45° (1/6 s); 2 to 3 is 45°; 3 to 2 is 315°; the slot it rests on a full turn.
    float before = pointer();
    // The start is slot 1. The pointer turns one way only, so going from 3 back to 2 takes 315°,
    // and winning the slot it already rests on takes a whole turn, not none.
    for (const Step s : {Step{2, 45}, Step{3, 45}, Step{2, 315}, Step{2, 360}}) {
        SCOPED_TRACE(s.slot);
        forgetRequests();
        push("PanelZhuanPan", json{{"cmd", "startRotate"}, {"index", s.slot}});
        // A spin lasts 1.2 s plus the extra degrees at 270° a second, at 60 frames a second. For
        // 45° that is 1.3667 s, or 82 frames. The small 1e-6 keeps a rounding error just above 82
        // from being raised to 83.
        const auto end = static_cast<unsigned>(std::ceil((1.2 + s.extra / 270) * 60 - 1e-6));
        // Two frames before the end nothing may have been reported, and two frames after it the
        // report must be there. For 45° these are frames 80 and 84.
        frames(end - 2);
        EXPECT_TRUE(actions().empty());
        frames(4);
        EXPECT_EQ(scriptsTo(kZhuanPanPath), (std::vector<json>{{{"actionid", "rotateStop"}}}));
        // The sprite has turned by 1440° plus the extra, while pointerAngle() gives the place of
        // the slot alone: 45 for slot 2 and 90 for slot 3.
        EXPECT_NEAR(pointer() - before, 1440 + s.extra, 1e-3);
        EXPECT_DOUBLE_EQ(module<PanelZhuanPan>(kZhuanPanKey)->pointerAngle(), 45.0 * (s.slot - 1));
        before = pointer();
    }
    // A slot outside the eight, or none, spins nothing.
    forgetRequests();
    for (const json& index : {json(9), json(0), json(nullptr)}) {
        zhuanPanPush({{"cmd", "startRotate"}, {"index", index}});
        // Three seconds outlast even the longest spin, a full extra turn of about 2.53 s, so a
        // wrongly started one would have ended and reported.
        seconds(3);
    }
    EXPECT_TRUE(actions().empty());
    EXPECT_FLOAT_EQ(pointer(), before);
}

TEST_F(ZhuanPan, ClosingMidSpinSendsNoRotateStop) {
    openWheel();
    // Slot 5 is 180° from the start, so the spin would end after about 1.87 s. Closing after about
    // one second falls inside it, and the wait below passes the moment when the report would have
    // come.
    zhuanPanPush({{"cmd", "startRotate"}, {"index", 5}});
    seconds(1);
    close(kZhuanPanKey);
    frames(1);
    ASSERT_FALSE(isOpen(kZhuanPanKey));
    forgetRequests();
    seconds(3);
    EXPECT_TRUE(actions().empty());
}

TEST_F(ZhuanPan, ADrawLocksTheButtonOnlyWhileDrawsAreLeft) {
    struct Case {
        json yuTimes;
        bool locked;
    };
    // A text that is no number counts as no draws left. With none left the request is still sent
    // but the button stays open, since no spin need follow that could open it again.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{"许多", false}, Case{12, true}}) {
        SCOPED_TRACE(c.yuTimes.dump());
        openWheel();
        zhuanPanPush({{"cmd", "updateYuTimes"}, {"yuTimes", c.yuTimes}});
        forgetRequests();
        tapThrough(part("btnGet"));
        frames(1);
        EXPECT_EQ(scriptsTo(kZhuanPanPath), (std::vector<json>{{{"actionid", "choujiang"}, {"param", false}}}));
        EXPECT_EQ(drawEnabled(), !c.locked);
        if (c.locked) {
            // Slot 3 is 90° away and takes about 1.53 s, so the spin is over within the three
            // seconds.
            zhuanPanPush({{"cmd", "startRotate"}, {"index", 3}});
            seconds(3);
            EXPECT_TRUE(drawEnabled()) << "the spin's end opens it";
            // This second draw gets no spin, so the openStartBtn push is tested as a way to open
            // the button without one.
            tapThrough(part("btnGet"));
            frames(1);
            zhuanPanPush({{"cmd", "openStartBtn"}});
            EXPECT_TRUE(drawEnabled()) << "so does the server";
        }
        close(kZhuanPanKey);
        frames(1);
    }
}

TEST_F(ZhuanPan, ThreeTapsOnTheTenDrawBoxLeaveItOn) {
    openWheel();
    auto box = part<host::Button>("btn_ten");
    ASSERT_TRUE(box);
    std::vector<std::string> looks;
    for (int i = 0; i < 3; ++i) {
        tapThrough(box);
        frames(1);
        looks.push_back(box->getNormalTexture());
    }
    // The box is a plain button whose picture carries its state: on after the first tap, off after
    // the second and on after the third.
    EXPECT_EQ(looks, (std::vector<std::string>{"btn_checkbox_big_sel", "btn_checkbox_big", "btn_checkbox_big_sel"}));
    EXPECT_TRUE(module<PanelZhuanPan>(kZhuanPanKey)->isTen());
    forgetRequests();
    tapThrough(part("btnGet"));
    frames(1);
    // The ticked box changes the "param" of the same draw request from false to true; there is no
    // separate action for ten draws.
    EXPECT_EQ(scriptsTo(kZhuanPanPath), (std::vector<json>{{{"actionid", "choujiang"}, {"param", true}}}));
}

TEST_F(ZhuanPan, PrizesGoToTheirTurnedSlotsAndTheCostShows) {
    openWheel();
    json table = json::array();
    for (int n = 1; n <= 8; ++n)
        table.push_back({{"index", n}, {"id", 10001}, {"num", n}});
    table.push_back({{"index", 9}, {"id", 10002}, {"num", 1}}); // no such slot
    zhuanPanPush({{"cmd", "updateShowItems"}, {"dataTable", table}, {"needVcoin", 200}});
    // Slots 2 and 4 are turned by 45° and slots 6 and 8 by -45°, while the odd ones stay upright.
    // The table is indexed from 0, hence n - 1 below.
    const std::vector<float> turns{0, 45, 0, 45, 0, -45, 0, -45};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        auto slot = part("icon" + std::to_string(n));
        ASSERT_TRUE(slot);
        EXPECT_FLOAT_EQ(slot->getScale(), 0.9f);
        EXPECT_FLOAT_EQ(slot->getRotation(), turns[size_t(n - 1)]);
        auto st = UIItem::slotState(slot->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st);
        EXPECT_EQ(st->typeId, 10001);
    }
    EXPECT_EQ(textOf("labVcoin"), "200");

    // Past the first eight entries a slot shows its prize but is not turned.
    close(kZhuanPanKey);
    frames(1);
    openWheel();
    json late = json::array();
    // Eight entries for slot 1 use up the first eight places, so the one for slot 2 comes ninth.
    // Its prize and scale are set, but the 45° that slot 2 got in the first half is not, because
    // the place in the list decides and not the slot.
    for (int n = 1; n <= 8; ++n)
        late.push_back({{"index", 1}, {"id", 10001}, {"num", 1}});
    late.push_back({{"index", 2}, {"id", 10003}, {"num", 1}});
    zhuanPanPush({{"cmd", "updateShowItems"}, {"dataTable", late}, {"needVcoin", "50"}});
    auto second = part("icon2");
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(second->getRotation(), 0);
    EXPECT_FLOAT_EQ(second->getScale(), 0.9f);
    auto st = UIItem::slotState(second->getChildByName(UIItem::kSlotName));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->typeId, 10003);
    EXPECT_EQ(textOf("labVcoin"), "50");
}

TEST_F(ZhuanPan, DrawsLeftAndTheRecordFollowTheirPushes) {
    openWheel();
    // Draws left can come with a record push too, even when it brings no records.
    zhuanPanPush({{"cmd", "updateRecord"}, {"yuTimes", 3}});
    EXPECT_EQ(textOf("labYuTimes"), "剩余次数：3次");
    EXPECT_DOUBLE_EQ(module<PanelZhuanPan>(kZhuanPanKey)->drawsLeft(), 3);
    // A value of the wrong kind reads as 0 and replaces the 3 shown before.
    zhuanPanPush({{"cmd", "updateYuTimes"}, {"yuTimes", json::array()}});
    EXPECT_EQ(textOf("labYuTimes"), "剩余次数：0次");

    json texts = json::array();
    // One more than the list holds: with 31 texts the oldest row is dropped, so 30 stay and the
    // first reads number 2.
    for (int i = 1; i <= 31; ++i)
        texts.push_back("中奖" + std::to_string(i));
    zhuanPanPush({{"cmd", "updateRecord"}, {"yuTimes", 1}, {"curWorldRecord", texts}});
    EXPECT_EQ(rows(), 30u);
    EXPECT_EQ(firstRow(), "中奖2");
    auto row = part<host::ListView>("worldList")->getItems().front();
    EXPECT_FLOAT_EQ(row->getContentSize().width, 236);
    // A single text in place of a list adds no row and pushes none out.
    zhuanPanPush({{"cmd", "updateRecord"}, {"yuTimes", 1}, {"curWorldRecord", "中奖99"}});
    EXPECT_EQ(rows(), 30u);
    EXPECT_EQ(firstRow(), "中奖2");
}

// Both wheels listen to the wheel script's pushes: with both open, one push reaches both.
TEST_F(ZhuanPan, OneWheelPushReachesBothWheelsWhenBothAreOpen) {
    openHall(hallpagetest::kJingCaiHall);
    hallPush(hallpagetest::kJingCaiHall,
             {{"cmd", "updateJingCaiTabs"},
              {"tabTable", json::array({{{"name", "双倍"}, {"nameStr", "tabName4"}},
                                        {{"name", "幸运转盘"}, {"nameStr", "tabName10"}}})}});
    // Tabs are counted from 1, so 2 picks the wheel tab "tabName10" and brings up the hall's page
    // "zhuanpan" before the stand-alone panel opens.
    choose(hallpagetest::kJingCaiHall, 2);
    openWheel();
    ASSERT_TRUE(isOpen("PanelJingCaiAct"));
    ASSERT_TRUE(isOpen(kZhuanPanKey));
    zhuanPanPush({{"cmd", "updateYuTimes"}, {"yuTimes", 7}});
    EXPECT_EQ(textOf("labYuTimes"), "剩余次数：7次");
    ASSERT_TRUE(page(hallpagetest::kJingCaiHall, "zhuanpan"));
    // The two wheels word the same count differently, so each text proves that its own screen
    // handled the push.
    EXPECT_EQ(textOn(hallpagetest::kJingCaiHall, "zhuanpan", "labYuTimes"), "剩余次数：7次,每天免费赠送1次");

    forgetRequests();
    // Both wheels spin on this one push and both report to the same script path, which is why
    // "rotateStop" is expected twice.
    zhuanPanPush({{"cmd", "startRotate"}, {"index", 2}});
    seconds(3);
    EXPECT_EQ(actions(), (std::vector<std::string>{"rotateStop", "rotateStop"})) << "each wheel reports its spin";
}

} // namespace panel_zhuan_pan_test
