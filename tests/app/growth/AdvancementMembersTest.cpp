// The success-rate advancement screens through the real panel manager: the valuables' row list and
// detail, the regulation's five slots, the cultivation screen's stages, cooling offer and countdown
// on the virtual clock, the pet's bar, figure, cost sets and confirm tip, and their layouts.
#include "app/panels/growth/AdvancementMembers.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/tips/UITipsManager.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITableView.h"
#include "app/util/ItemGesture.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace advancement_members_test {

using nlohmann::json;
using utiltest::tapThrough;

// These keys serve in both directions: openKey() and reply() hand them to the panel manager and
// the push, and sent() builds the script name "gui.<key>.onPanelData" from them. A key that no
// longer matches the panel therefore breaks the opening, the replies and the request checks
// together.
constexpr const char* kAdvValuable = "PanelValuable";
constexpr const char* kAdvRegulation = "PanelRegulation";
constexpr const char* kAdvQuality = "PanelQuality";
constexpr const char* kAdvPet = "PanelPet";

// Parsing throws on text that is not JSON, so a typo in a literal ends the test with an exception
// instead of passing as a null body. The "malformed" bodies below are all valid JSON whose shapes
// or types are off.
json advJ(const char* text) {
    return json::parse(text);
}

// What an item cell shows. An empty typeId means that the slot widget is there but holds no item;
// a cell without a slot is a nullopt from slotIn() instead. The count is the label's text, not a
// number: an amount of 2 reads "2", while an amount of 1 reads "".
struct AdvSlot {
    std::optional<int32_t> typeId;
    std::string count;
    bool operator==(const AdvSlot&) const = default;
};
// GoogleTest finds this printer through the namespace of its argument, so it has to stay next to
// AdvSlot. Without it a failed comparison would print raw bytes instead of something like {10001
// 2}.
std::ostream& operator<<(std::ostream& os, const AdvSlot& s) {
    return os << "{" << (s.typeId ? std::to_string(*s.typeId) : "none") << " " << s.count << "}";
}

// An effect as its holder carries it: its id (-1: none, -2: a child playing no effect animation),
// where it stands and how many children carry the name.
struct AdvEffect {
    // These defaults are what effectOn() returns both for a null holder and for a holder without
    // an effect child. Comparison is exact, floats included, which works because the positions
    // used here are small whole numbers.
    int id = -1;
    float x = 0, y = 0;
    int copies = 0;
    bool operator==(const AdvEffect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const AdvEffect& e) {
    return os << "{" << e.id << " @" << e.x << "," << e.y << " x" << e.copies << "}";
}

// GoogleTest builds a new instance of this fixture for each test, so the constructor is the whole
// setup: device files, item configs and the tips layer. The helpers look widgets up by name at the
// moment of the call and hold no widget between calls except the tips layer.
class AdvancementMemberScreens : public screentest::ScreenFixture {
protected:
    AdvancementMemberScreens() {
        // The effects that the replies name must exist on the device. 72001 is registered although
        // no test expects to see it: it comes in a pet row that is too short, so its absence there
        // has to come from the row and not from a missing atlas.
        for (int id : {71104, 71202, 72001})
            device.atlas(AVATAR_RES::EFFECT, id, "e" + std::to_string(id) + "_");
        ItemConfig.reset();
        // The ids cover the costs used in the replies. 10009 appears only as a second cost entry
        // that the cultivation screen must not show, and having its config present keeps that
        // check meaningful.
        for (int32_t id = 10001; id <= 10009; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "料" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
        // "picicon/a/b.png" exists on purpose: the row-icon test expects the name "a/b" to be
        // refused, and with the picture present a refusal can't be mistaken for a missing file.
        for (const char* picture : {"needload/commonsetting1.png", "needload/commonvaluable_dk.png", "picicon/v1.png",
                                    "picicon/v2.png", "picicon/a/b.png"})
            device.file(picture);
        // The tips manager is reached through static calls, so tips left by an earlier test are
        // dropped before init() makes a new layer. The layer hangs on the scene and not on a
        // panel, which is why a confirm tip can outlive the screen that raised it.
        UITipsManager::reset();
        tips = UITipsManager::init();
        scene->addChild(tips, 105);
        frames(1);
    }
    // ItemConfig is shared by the whole process; emptying it here keeps these nine items out of
    // tests that run later.
    ~AdvancementMemberScreens() override { ItemConfig.reset(); }

    // The ASSERT leaves only this helper, not the calling test: a panel that fails to open records
    // a failure here and the test body still runs on.
    void openKey(const char* key) {
        open(key);
        frames(1);
        ASSERT_TRUE(isOpen(key));
    }
    // Pushes a server body and runs one frame, so that the result can be read straight away. The
    // tests that count seconds mostly call push() directly, which keeps this extra frame out of
    // their timing.
    void reply(const char* key, const json& body) {
        push(key, body);
        frames(1);
    }
    // Finds the widget afresh for each tap, so it keeps working after a reply has rebuilt part of
    // the panel. A missing widget is reported by name and nothing is tapped.
    void tap(const char* key, const std::string& name) {
        auto w = widget(key, name);
        ASSERT_TRUE(w) << name;
        tapThrough(w);
        frames(1);
    }
    // Returns the requests recorded for this panel's script, in sending order, without clearing
    // them. The "fresh" that a panel sends on opening therefore stays in the result until a test
    // calls forgetRequests().
    std::vector<json> sent(const char* key) { return scriptsTo(std::string("gui.") + key + ".onPanelData"); }
    // The placeholder keeps a missing or wrongly typed label apart from one whose text is empty,
    // since "" is an expected value in several tests.
    std::string label(const char* key, const std::string& name) {
        auto t = widget<host::Text>(key, name);
        return t ? t->getString() : "<none>";
    }
    // A node that doesn't exist counts as not visible, so a false result alone doesn't prove that
    // the node is there; the layout test at the end covers the names.
    bool visible(const char* key, const std::string& name) {
        auto n = widget(key, name);
        return n && n->isVisible();
    }
    // The rows of an attribute block: the text of a shown label, "-" for a hidden one.
    std::vector<std::string> rows(const char* key, const std::string& prefix) {
        std::vector<std::string> out;
        for (int n = 1; n <= 3; ++n) {
            auto t = widget<host::Text>(key, prefix + std::to_string(n));
            out.push_back(!t ? "<none>" : t->isVisible() ? t->getString() : "-");
        }
        return out;
    }
    // Has three outcomes: nullopt when the parent is missing or no slot was ever built in it, a
    // slot with an empty typeId when the slot was cleared, and the item with its count text
    // otherwise. Tests rely on the difference between the first two.
    std::optional<AdvSlot> slotIn(const host::NodePtr& parent) {
        auto s = parent ? std::dynamic_pointer_cast<host::Widget>(parent->getChildByName(UIItem::kSlotName)) : nullptr;
        auto st = s ? UIItem::slotState(s) : nullptr;
        if (!st)
            return std::nullopt;
        auto num = std::dynamic_pointer_cast<host::Text>(s->findByName("lbl_num"));
        return AdvSlot{st->typeId, num ? num->getString() : "<no count>"};
    }
    std::optional<AdvSlot> slot(const char* key, const std::string& name) { return slotIn(widget(key, name)); }
    // Reads the effect from the holder's direct children. The copies are counted over all
    // children, while id and position come from the one child that the name lookup returns, so an
    // old effect left beneath a new one shows up as a count of 2.
    static AdvEffect effectOn(const host::NodePtr& holder) {
        AdvEffect e;
        if (!holder)
            return e;
        for (const auto& c : holder->getChildren())
            e.copies += c->getName() == "spriteEffect";
        auto s = std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName("spriteEffect"));
        // The stored value is itself a pointer, so there are two nulls to rule out: no "animation"
        // entry on the sprite, and an entry that is empty. Both give -2, as does an animation of
        // another group, because the sprite is there but plays no effect.
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        if (s) {
            e.id = a && *a && (*a)->group == AVATAR_RES::EFFECT ? (*a)->id : -2;
            e.x = s->getPosition().x;
            e.y = s->getPosition().y;
        }
        return e;
    }
    // Searches the tips layer, not the panel, for a visible child that holds a "btnConfirm", and
    // returns null when no question is on show. A dismissed tip that is merely hidden is skipped
    // as well.
    host::NodePtr confirmTip() const {
        for (const auto& c : tips->getChildren())
            if (c && c->isVisible() && c->findByName("btnConfirm"))
                return c;
        return nullptr;
    }

    screentest::DeviceFiles device;
    host::WidgetPtr tips;

    // --- valuables
    host::WidgetPtr row(int64_t t) {
        // Rows count from 1. The result is null for a row past the end and also for one scrolled
        // out of view whose cell has been reused, so it says whether a row has a cell now, not
        // whether the data has such a row.
        auto list = widget<UITableView>(kAdvValuable, "bossList");
        return list ? list->getModelByIndex(t) : nullptr;
    }
    // A row without a cell is reported as not highlighted, the same as one whose highlight is
    // hidden.
    std::vector<bool> highlights(int64_t count) {
        std::vector<bool> out;
        for (int64_t t = 1; t <= count; ++t) {
            auto r = row(t);
            auto h = r ? r->findByName("valuable_pitchonbg") : nullptr;
            out.push_back(h && h->isVisible());
        }
        return out;
    }
    void tapRow(int64_t t) {
        auto r = row(t);
        ASSERT_TRUE(r) << "row " << t;
        tapThrough(r);
        frames(1);
    }
    // One step of the valuables' data. The four fields set here win over the same keys in extra.
    // The place is fixed at 120,80, which is where the expected AdvEffect values stand.
    static json valuableStep(const char* name, int success, int effect, json extra = json::object()) {
        extra["name"] = name;
        extra["success"] = success;
        extra["effects"] = effect;
        extra["position"] = advJ("[[120,80]]");
        return extra;
    }
    // The first entry of "Data" is the current step and the second is the next one, which carries
    // nothing but attributes. The length of "iconlist" gives the number of rows, and "iconlistbc"
    // gives their icon names by position.
    static json valuableFresh() {
        return {{"cmd", "fresh"},
                {"iconlist", {1, 2, 3}},
                {"iconlistbc", {"v1", "v2", "v3"}},
                {"Data",
                 {valuableStep("玉佩一阶", 80, 71104,
                               {{"cost", advJ("[[10001,2],[10002,1]]")},
                                {"buffattinfo", advJ(R"([["DC",10],["DCMax",20],["HpMax",500]])")}}),
                  {{"buffattinfo", advJ(R"([["DC",12],["DCMax",24],["HpMax",600]])")}}}}};
    }

    // --- regulation
    static json regulationFresh(int records = 5) {
        // There are five names, so records must stay between 0 and 5; a larger count would read
        // past the array.
        const char* names[] = {"天枢", "天璇", "天玑", "天权", "玉衡"};
        json data = json::array(), next = json::array();
        for (int i = 0; i < records; ++i) {
            // The arrays are spelled out with json::array because nlohmann turns a braced list of
            // string-first pairs into an object: {{"HpMax", 100}} would become {"HpMax": 100}. The
            // numbers follow the slot: for i = 2, which is slot 3, the cost is [10003,3], the
            // current value 300 and the next one 350.
            data.push_back({{"name", names[i]},
                            {"cost1", json::array({json::array({10001 + i, i + 1})})},
                            {"buffattinfo", json::array({json::array({"HpMax", 100 * (i + 1)})})}});
            next.push_back({{"buffattinfo", json::array({json::array({"HpMax", 100 * (i + 1) + 50})})}});
        }
        return {{"cmd", "fresh"}, {"Data", data}, {"DataNext", next}};
    }
    std::vector<std::string> slotNames() {
        std::vector<std::string> out;
        for (int i = 1; i <= 5; ++i)
            out.push_back(label(kAdvRegulation, "suttle" + std::to_string(i)));
        return out;
    }
    // The mark is looked up below each slot, not in the panel as a whole, so the result tells
    // which slot carries it. A slot that has none below it counts as unmarked.
    std::vector<bool> slotMarks() {
        std::vector<bool> out;
        for (int i = 1; i <= 5; ++i) {
            auto s = widget(kAdvRegulation, "PanelRegulation_hq" + std::to_string(i));
            auto m = s ? s->findByName("PanelRegulation_gq") : nullptr;
            out.push_back(m && m->isVisible());
        }
        return out;
    }

    // --- cultivation
    static json qualityFresh(int whether, double cooling, json conf = nullptr) {
        // A whether of 1 puts the screen in the tribulation stage and 0 in plain cultivation;
        // cooling is in seconds. The second entry of "cost" is a decoy, since the screen has one
        // cell for that list and must show 10001 there, not 10009.
        json r{{"cmd", "fresh"},
               {"whether", whether},
               {"cooling", cooling},
               {"Data",
                {{{"name", "筑基"},
                  {"nextLevel", "金丹"},
                  {"success", 50},
                  {"cost", advJ("[[10001,5],[10009,9]]")},
                  {"cost2", advJ("[[10002,1]]")},
                  {"buffattinfo", advJ(R"([["HpMax",100]])")}},
                 {{"buffattinfo", advJ(R"([["HpMax",200],["MpMax",50]])")}}}}};
        // The offer is matched by number: key "2" goes with the second value of "cd", so cell 2
        // shows item 10004 and 30 minutes. A null conf selects this default, so a test can't send
        // a null offer through the parameter.
        r["coolingitemconf"] =
            conf.is_null() ? advJ(R"({"cd":[10,30,60],"1":[10003,1],"2":[10004,2],"3":[10005,1]})") : conf;
        return r;
    }
    std::string probability() { return label(kAdvQuality, "probability"); }
    // The probability label after each of the next n seconds.
    std::vector<std::string> probabilityOver(int n) {
        // Moves the virtual clock on by n seconds in total and samples once after each. Calls
        // continue from one another: two calls with 1 read the first and the second second of the
        // same count.
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            seconds(1);
            out.push_back(probability());
        }
        return out;
    }
    // Asks the countdown helper about the label itself, because the text alone can't tell a
    // finished count from one that is still due to write again.
    bool counting() { return LabelCountdown::running(widget(kAdvQuality, "probability")); }

    // --- pet
    static json petFresh(std::optional<double> exp, double gathered, json extra = json::object()) {
        // "exp10" is the gain that one press of "xiulian2" is weighed with. The "special" row
        // holds, in order, the effect, its x and y, the flag that picks the cost set, and the
        // experience gathered so far; the bar reads that last value.
        json data{{"exp10", 10},
                  {"cost1", advJ("[[10001,1],[10002,2]]")},
                  {"cost2", advJ("[[10003,3]]")},
                  {"cost3", advJ("[[10004,4],[10005,5],[10006,6]]")},
                  {"buffattinfo", advJ(R"([["HpMax",300],["MpMax",20]])")},
                  {"buffName", "灵狐"}};
        // Leaving the key out is a case of its own, different from sending 0, and the tests use
        // both.
        if (exp)
            data["exp"] = *exp;
        // Applied last, so extra can replace any of the fields above. It reaches only "Data"; a
        // test that needs another "special" row changes the returned body.
        for (const auto& [k, v] : extra.items())
            data[k] = v;
        return {{"cmd", "fresh"},
                {"Data", data},
                {"DataNext", {{"buffattinfo", advJ(R"([["HpMax",400]])")}}},
                {"special", {71104, 100, 80, 0, gathered}}};
    }
    UILoadingBarPtr bar() { return widget<UILoadingBar>(kAdvPet, "pet_jdt"); }
};

// ---- valuables

TEST_F(AdvancementMemberScreens, ValuableFirstFreshSelectsRowOneWithItsEffectRateCostsAndRows) {
    openKey(kAdvValuable);
    EXPECT_EQ(sent(kAdvValuable), (std::vector<json>{{{"actionid", "fresh"}}}));
    // Textures are read after settle(), not right after the opening frame, so that the requested
    // pictures have arrived.
    settle();
    EXPECT_EQ(widget<host::ImageView>(kAdvValuable, "valuable_bg")->getTextureName(), "needload/commonsetting1.png");
    EXPECT_EQ(widget<host::ImageView>(kAdvValuable, "valuable_dk")->getTextureName(), "needload/commonvaluable_dk.png");
    // The advance action goes out before any data too, for row 1.
    forgetRequests();
    tap(kAdvValuable, "degree");
    EXPECT_EQ(sent(kAdvValuable), (std::vector<json>{{{"actionid", "plunder"}, {"key", 1}}}));

    reply(kAdvValuable, valuableFresh());
    EXPECT_EQ(highlights(3), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(effectOn(widget(kAdvValuable, "valuable_info")), (AdvEffect{71104, 120, 80, 1}));
    EXPECT_EQ(label(kAdvValuable, "successrate"), "进阶成功率:80%");
    EXPECT_EQ(label(kAdvValuable, "title"), "玉佩一阶");
    EXPECT_EQ(slot(kAdvValuable, "Item_bok1"), (AdvSlot{10001, "2"}));
    // An amount of 1 leaves the count empty, while the 2 of the first cost is written out. The
    // third cell has no slot at all, because the cost list has two entries and nothing was drawn
    // there before.
    EXPECT_EQ(slot(kAdvValuable, "Item_bok2"), (AdvSlot{10002, ""}));
    EXPECT_EQ(slot(kAdvValuable, "Item_bok3"), std::nullopt);
    // Three attributes make two rows: "DC" 10 and "DCMax" 20 join into one range, "HpMax" stands
    // alone, and the third label is hidden.
    EXPECT_EQ(rows(kAdvValuable, "att_dq"), (std::vector<std::string>{"攻击:10-20", "生命值:500", "-"}));
    EXPECT_EQ(rows(kAdvValuable, "att_xj"), (std::vector<std::string>{"攻击:12-24", "生命值:600", "-"}));
}

TEST_F(AdvancementMemberScreens, ValuableRowTapsAskAgainEvenForTheSelectedRowAndTheActionFollows) {
    // Covers both halves of a selection: the highlight moves on the tap itself, before any reply,
    // and the request goes out on each tap. The action button then sends the key of the
    // highlighted row.
    openKey(kAdvValuable);
    reply(kAdvValuable, valuableFresh());
    forgetRequests();
    tapRow(2);
    EXPECT_EQ(highlights(3), (std::vector<bool>{false, true, false}));
    tapRow(2);
    EXPECT_EQ(highlights(3), (std::vector<bool>{false, true, false}));
    tap(kAdvValuable, "degree");
    EXPECT_EQ(sent(kAdvValuable), (std::vector<json>{{{"actionid", "updatefresh"}, {"key", 2}},
                                                     {{"actionid", "updatefresh"}, {"key", 2}},
                                                     {{"actionid", "plunder"}, {"key", 2}}}));

    // The answer redraws the detail; the row list and the selection stay.
    json update = valuableFresh();
    update["cmd"] = "updatefresh";
    // The answer holds a single step without attributes and with one cost entry, so the second
    // cost, the current rows and the next step are all missing at once. The checks below show that
    // each of these absences is handled in its own way.
    update["Data"] = json::array({valuableStep("玉佩二阶", 60, 71202, {{"cost", advJ("[[10003,4]]")}})});
    reply(kAdvValuable, update);
    EXPECT_EQ(label(kAdvValuable, "successrate"), "进阶成功率:60%");
    EXPECT_EQ(label(kAdvValuable, "title"), "玉佩二阶");
    EXPECT_EQ(slot(kAdvValuable, "Item_bok1"), (AdvSlot{10003, "4"}));
    // The slot built for the earlier cost stays in the cell but is emptied, hence an empty typeId
    // and not a nullopt.
    EXPECT_EQ(slot(kAdvValuable, "Item_bok2"), (AdvSlot{std::nullopt, ""})) << "a shorter cost leaves no old item";
    EXPECT_FALSE(widget(kAdvValuable, "Item_bok2")->getUser<util::ItemIconRecord>(util::kItemIconKey))
        << "nor the old item's icon record";
    EXPECT_EQ(effectOn(widget(kAdvValuable, "valuable_info")), (AdvEffect{71202, 120, 80, 1}));
    // The current step is present but has no attributes, so its rows are hidden. The next step is
    // absent altogether, and that leaves the lower block untouched.
    EXPECT_EQ(rows(kAdvValuable, "att_dq"), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(rows(kAdvValuable, "att_xj"), (std::vector<std::string>{"攻击:12-24", "生命值:600", "-"}))
        << "without a next step its rows keep what they showed";
    EXPECT_EQ(highlights(3), (std::vector<bool>{false, true, false}));
}

TEST_F(AdvancementMemberScreens, ValuableUpdateOfAnotherLengthKeepsTheRowCount) {
    openKey(kAdvValuable);
    reply(kAdvValuable, valuableFresh());
    auto list = widget<UITableView>(kAdvValuable, "bossList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getTotalLength(), 3);
    // One longer list, one shorter and one empty. With the row count held at 3, row 3 must still
    // have a cell and row 4 must not, whatever length the update brings.
    for (int n : {6, 1, 0}) {
        SCOPED_TRACE(n);
        json update = valuableFresh();
        update["cmd"] = "updatefresh";
        update["iconlist"] = json::array();
        for (int i = 0; i < n; ++i)
            update["iconlist"].push_back(i);
        reply(kAdvValuable, update);
        EXPECT_EQ(list->getTotalLength(), 3);
        EXPECT_TRUE(row(3));
        EXPECT_FALSE(row(4));
    }
    // A new "fresh" builds the list again, to its own length.
    json fresh = valuableFresh();
    // The icon names still number three here, so a length of 2 can only come from "iconlist".
    fresh["iconlist"] = {1, 2};
    reply(kAdvValuable, fresh);
    EXPECT_EQ(list->getTotalLength(), 2);
}

TEST_F(AdvancementMemberScreens, ValuableRowIconsLoadOnlySafeNames) {
    openKey(kAdvValuable);
    json fresh = valuableFresh();
    fresh["iconlistbc"] = {"v1", "../../secret", "a/b"};
    reply(kAdvValuable, fresh);
    settle();
    auto icon = [&](int64_t t) {
        auto r = row(t);
        auto i = r ? std::dynamic_pointer_cast<host::ImageView>(r->findByName("valuable_pitchonicon")) : nullptr;
        return i ? i->getTextureName() : std::string("<none>");
    };
    EXPECT_EQ(icon(1), "picicon/v1.png");
    // Checks that no picture from that folder was set instead of naming the texture, since a
    // refused row may still carry whatever the layout gave it.
    for (int64_t t : {2, 3})
        EXPECT_EQ(icon(t).find("picicon/"), std::string::npos) << icon(t);
    // The texture check alone would miss a load that was started and then dropped, so the
    // requested paths are counted too. One of the two files exists on the device, so its zero
    // means that it was not asked for.
    EXPECT_EQ(pictureLoads.count("picicon/../../secret.png") + pictureLoads.count("picicon/a/b.png"), 0u);
}

TEST_F(AdvancementMemberScreens, ValuableReusedCellsShowNoOtherRowsIcon) {
    openKey(kAdvValuable);
    json fresh = valuableFresh();
    fresh["iconlist"] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Row 7 has a refused name, row 8 none at all.
    fresh["iconlistbc"] = {"v1", "v2", "v1", "v2", "v1", "v2", "../x"};
    reply(kAdvValuable, fresh);
    settle();
    // Returns "-" for a hidden icon, which the lookup in the previous test doesn't tell apart.
    // Here it matters: a reused cell could keep another row's texture, and hiding the icon is what
    // keeps it off the screen.
    auto icon = [&](int64_t t) {
        auto r = row(t);
        auto i = r ? std::dynamic_pointer_cast<host::ImageView>(r->findByName("valuable_pitchonicon")) : nullptr;
        return !i ? std::string("<none>") : i->isVisible() ? i->getTextureName() : std::string("-");
    };
    EXPECT_EQ(icon(1), "picicon/v1.png");
    EXPECT_EQ(icon(2), "picicon/v2.png");
    auto list = widget<UITableView>(kAdvValuable, "bossList");
    ASSERT_TRUE(list);
    // Scrolling to the end makes the list hand the first rows' cells to the last ones. Those cells
    // had shown v1 or v2, so rows 7 and 8 would show one of them if binding a row left the icon
    // alone.
    list->setContentOffset({0, list->getTableView()->maxContainerOffset().y});
    frames(1);
    settle();
    ASSERT_TRUE(row(8)) << "scrolled to the end";
    EXPECT_FALSE(row(1)) << "the first cells were reused";
    EXPECT_EQ(icon(6), "picicon/v2.png");
    EXPECT_EQ(icon(7), "-");
    EXPECT_EQ(icon(8), "-");
    // Scrolling back is the reverse check: a cell whose icon was hidden for row 7 or 8 has to show
    // it again when it is bound to a named row.
    list->setContentOffset({0, list->getTableView()->minContainerOffset().y});
    frames(1);
    settle();
    ASSERT_TRUE(row(1));
    EXPECT_EQ(icon(1), "picicon/v1.png") << "a named row shows its icon again";
    EXPECT_EQ(icon(2), "picicon/v2.png");
}

TEST_F(AdvancementMemberScreens, ValuableAttributeRowsShowAtMostThreeAndHideTheRest) {
    struct Case {
        const char* attrs;
        std::vector<std::string> shown;
    };
    // The second case pairs nine attributes into four ranges and one single value, five rows in
    // all, and only the first three fit. The third has none, so three hidden rows are expected.
    const Case cases[] = {
        {R"([["HpMax",500],["MpMax",20]])", {"生命值:500", "魔法值:20", "-"}},
        {R"([["DC",1],["DCMax",2],["MC",3],["MCMax",4],["SC",5],["SCMax",6],["AC",7],["ACMax",8],["HpMax",9]])",
         {"攻击:1-2", "法术:3-4", "道术:5-6"}},
        {"[]", {"-", "-", "-"}},
    };
    // The panel is opened once for all the cases, so each reply also has to clear what the one
    // before left: the empty list comes last and must hide three rows that were on show.
    openKey(kAdvValuable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        json fresh = valuableFresh();
        fresh["Data"][0]["buffattinfo"] = advJ(c.attrs);
        fresh["Data"][1]["buffattinfo"] = advJ(c.attrs);
        reply(kAdvValuable, fresh);
        EXPECT_EQ(rows(kAdvValuable, "att_dq"), c.shown);
        EXPECT_EQ(rows(kAdvValuable, "att_xj"), c.shown);
    }
}

TEST_F(AdvancementMemberScreens, ValuableMalformedStepsDrawWhatTheyCan) {
    openKey(kAdvValuable);
    // A good step goes in first, so that "keeps the last step" has something to keep.
    reply(kAdvValuable, valuableFresh());
    // No step 1: nothing is drawn, the screen keeps the last step.
    for (const char* body : {R"({"cmd":"fresh","iconlist":[1],"Data":[]})", R"({"cmd":"updatefresh","Data":"x"})",
                             R"({"cmd":"fresh","Data":{"name":1}})"}) {
        SCOPED_TRACE(body);
        reply(kAdvValuable, advJ(body));
        EXPECT_EQ(label(kAdvValuable, "title"), "玉佩一阶");
        // The first body brings an "iconlist" of one entry, yet the length stays 3: without a
        // first step the list isn't rebuilt either.
        EXPECT_EQ(widget<UITableView>(kAdvValuable, "bossList")->getTotalLength(), 3);
    }
    // A step without cost, place or effect: the rate and name show, no effect stays.
    reply(kAdvValuable, advJ(R"({"cmd":"updatefresh","Data":[{"name":7,"success":"55","cost":"none"}]})"));
    // Values of the wrong type are converted where they can be: the number 7 is drawn as the text
    // "7" and the string "55" as the rate 55%.
    EXPECT_EQ(label(kAdvValuable, "title"), "7");
    EXPECT_EQ(label(kAdvValuable, "successrate"), "进阶成功率:55%");
    EXPECT_EQ(effectOn(widget(kAdvValuable, "valuable_info")).copies, 0);
    EXPECT_EQ(slot(kAdvValuable, "Item_bok1"), (AdvSlot{10001, "2"})) << "no cost list leaves the cells";
    // Other commands and other types pass by.
    reply(kAdvValuable, advJ(R"({"cmd":"updafresh","Data":[{"name":"x"}]})"));
    // This body is addressed to another panel, which isn't open; the valuables' title must not
    // react to it.
    reply(kAdvRegulation, regulationFresh());
    EXPECT_EQ(label(kAdvValuable, "title"), "7");
}

// ---- regulation

TEST_F(AdvancementMemberScreens, RegulationSlotsSwitchLocallyAndTheActionSendsTheSlot) {
    // The fresh carries all five records, so switching slots needs no request. The test clears the
    // recorded requests before the first tap and checks that the list is still empty after it.
    openKey(kAdvRegulation);
    reply(kAdvRegulation, regulationFresh());
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"天枢", "天璇", "天玑", "天权", "玉衡"}));
    EXPECT_EQ(slotMarks(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(slot(kAdvRegulation, "bagimg_cell1"), (AdvSlot{10001, ""}));
    EXPECT_EQ(rows(kAdvRegulation, "att_dq"), (std::vector<std::string>{"生命值:100", "-", "-"}));
    EXPECT_EQ(rows(kAdvRegulation, "att_xj"), (std::vector<std::string>{"生命值:150", "-", "-"}));

    forgetRequests();
    tap(kAdvRegulation, "PanelRegulation_hq3");
    EXPECT_TRUE(requests().empty()) << "a slot switches without asking";
    EXPECT_EQ(slotMarks(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(slot(kAdvRegulation, "bagimg_cell1"), (AdvSlot{10003, "3"}));
    EXPECT_EQ(rows(kAdvRegulation, "att_dq"), (std::vector<std::string>{"生命值:300", "-", "-"}));
    EXPECT_EQ(rows(kAdvRegulation, "att_xj"), (std::vector<std::string>{"生命值:350", "-", "-"}));
    // A second tap on the selected slot must be silent too; the only request recorded after both
    // taps is the action with key 3.
    tap(kAdvRegulation, "PanelRegulation_hq3");
    tap(kAdvRegulation, "xiulian");
    EXPECT_EQ(sent(kAdvRegulation), (std::vector<json>{{{"actionid", "xiulian"}, {"key", 3}}}));

    // The overview flips on each click, shown first.
    std::vector<bool> overview;
    // Three clicks show that the overview toggles: the layout starts it hidden, so the readings
    // are shown, hidden, shown.
    for (int i = 0; i < 3; ++i) {
        tap(kAdvRegulation, "PanelRegulation_gl");
        overview.push_back(visible(kAdvRegulation, "PanelRegulation_attbg"));
    }
    EXPECT_EQ(overview, (std::vector<bool>{true, false, true}));
}

TEST_F(AdvancementMemberScreens, RegulationKeyedUpdateReplacesOneSlotAndIgnoresKeysWithoutEntries) {
    openKey(kAdvRegulation);
    reply(kAdvRegulation, regulationFresh());
    tap(kAdvRegulation, "PanelRegulation_hq3");
    // Keys count from 1 to the number of stored records. In turn the bodies have a key above the
    // range, one below it, a fraction, a text, no key at all, and a valid key without "Data". Each
    // would rename a slot to "x" or redraw the detail if it were accepted.
    const char* ignored[] = {
        R"({"cmd":"updatefresh","key":9,"Data":{"name":"x"},"DataNext":{}})",
        R"({"cmd":"updatefresh","key":0,"Data":{"name":"x"},"DataNext":{}})",
        R"({"cmd":"updatefresh","key":2.5,"Data":{"name":"x"},"DataNext":{}})",
        R"({"cmd":"updatefresh","key":"three","Data":{"name":"x"},"DataNext":{}})",
        R"({"cmd":"updatefresh","Data":{"name":"x"},"DataNext":{}})",
        R"({"cmd":"updatefresh","key":3,"DataNext":{}})",
    };
    for (const char* body : ignored) {
        SCOPED_TRACE(body);
        reply(kAdvRegulation, advJ(body));
        EXPECT_EQ(slotNames(), (std::vector<std::string>{"天枢", "天璇", "天玑", "天权", "玉衡"}));
        EXPECT_EQ(rows(kAdvRegulation, "att_dq"), (std::vector<std::string>{"生命值:300", "-", "-"}));
    }
    reply(kAdvRegulation,
          advJ(R"({"cmd":"updatefresh","key":3,"Data":{"name":"天玑二重","cost1":[[10007,7]],)"
               R"("buffattinfo":[["AC",3],["ACMax",6]]},"DataNext":{"buffattinfo":[["AC",4],["ACMax",5]]}})"));
    // Slot 3 is the one on show, so replacing its record must redraw the name, the cost and both
    // attribute blocks: the 300 and 350 from the fresh give way to the new ranges.
    EXPECT_EQ(slotNames()[2], "天玑二重");
    EXPECT_EQ(slot(kAdvRegulation, "bagimg_cell1"), (AdvSlot{10007, "7"}));
    EXPECT_EQ(rows(kAdvRegulation, "att_dq"), (std::vector<std::string>{"防御:3-6", "-", "-"}));
    EXPECT_EQ(rows(kAdvRegulation, "att_xj"), (std::vector<std::string>{"防御:4-5", "-", "-"}));
    // A keyed update for another slot changes its record, not the slot on show.
    reply(kAdvRegulation, advJ(R"({"cmd":"updatefresh","key":1,"Data":{"name":"天枢二重"},"DataNext":{}})"));
    // The update for slot 1 has no attributes. If it had been drawn as the detail, the rows would
    // all be hidden; that they still read 3-6 shows that only the stored record and the name
    // changed.
    EXPECT_EQ(slotNames()[0], "天枢二重");
    EXPECT_EQ(slotMarks(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(rows(kAdvRegulation, "att_dq"), (std::vector<std::string>{"防御:3-6", "-", "-"}));
}

TEST_F(AdvancementMemberScreens, RegulationWithFewerRecordsShowsNoNameAndKeepsTheDetailOnAnEmptySlot) {
    openKey(kAdvRegulation);
    reply(kAdvRegulation, regulationFresh(3));
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"天枢", "天璇", "天玑", "", ""}));
    // Slot 2 is chosen first so that the kept detail can be told from the one drawn by the fresh:
    // after the tap on the empty slot 5 the cell must still show 10002, not 10001.
    tap(kAdvRegulation, "PanelRegulation_hq2");
    tap(kAdvRegulation, "PanelRegulation_hq5");
    EXPECT_EQ(slotMarks(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(slot(kAdvRegulation, "bagimg_cell1"), (AdvSlot{10002, "2"}));
    EXPECT_EQ(rows(kAdvRegulation, "att_dq"), (std::vector<std::string>{"生命值:200", "-", "-"}));
    forgetRequests();
    tap(kAdvRegulation, "xiulian");
    // The request follows the mark and not the detail on show: it carries 5, although the cost and
    // rows still belong to slot 2.
    EXPECT_EQ(sent(kAdvRegulation), (std::vector<json>{{{"actionid", "xiulian"}, {"key", 5}}}));
}

// ---- cultivation and tribulation

TEST_F(AdvancementMemberScreens, QualityStagesFollowTheFresh) {
    openKey(kAdvQuality);
    EXPECT_EQ(sent(kAdvQuality), (std::vector<json>{{{"actionid", "fresh"}}}));
    // Stage 1 with no cooling is the state in which the tribulation can be started: the rate is
    // written at once and no countdown runs.
    reply(kAdvQuality, qualityFresh(1, 0));
    EXPECT_TRUE(visible(kAdvQuality, "plunder"));
    EXPECT_TRUE(visible(kAdvQuality, "quality_infobj"));
    EXPECT_FALSE(visible(kAdvQuality, "quality_tc2"));
    EXPECT_EQ(label(kAdvQuality, "goldxiulianLabel"), "渡劫中");
    EXPECT_EQ(label(kAdvQuality, "lingshixiulianLabel"), "渡劫中");
    EXPECT_EQ(probability(), "进阶成功率:50%");
    EXPECT_FALSE(counting());
    EXPECT_EQ(label(kAdvQuality, "xiuwei_title"), "筑基");
    EXPECT_EQ(label(kAdvQuality, "xiuwei_info"), "金丹");
    EXPECT_EQ(slot(kAdvQuality, "item_bok1"), (AdvSlot{10001, "5"})) << "only the first entry";
    EXPECT_EQ(slot(kAdvQuality, "item_bok2"), (AdvSlot{10002, ""}));
    EXPECT_EQ(rows(kAdvQuality, "dqatt"), (std::vector<std::string>{"生命值:100", "-", "-"}));
    EXPECT_EQ(rows(kAdvQuality, "xjatt"), (std::vector<std::string>{"生命值:200", "魔法值:50", "-"}));

    // A cooling of 5 is sent together with stage 0 to show that the stage decides: the count must
    // not start. It also proves that the controls shown by the previous reply are hidden again.
    reply(kAdvQuality, qualityFresh(0, 5));
    EXPECT_FALSE(visible(kAdvQuality, "plunder"));
    EXPECT_FALSE(visible(kAdvQuality, "quality_infobj"));
    EXPECT_EQ(label(kAdvQuality, "goldxiulianLabel"), "元宝修炼");
    EXPECT_EQ(label(kAdvQuality, "lingshixiulianLabel"), "元宝修炼");
    EXPECT_FALSE(counting()) << "no countdown outside the tribulation";

    // The captions say the tribulation is on, yet both actions still send.
    reply(kAdvQuality, qualityFresh(1, 0));
    forgetRequests();
    tap(kAdvQuality, "goldxiulian");
    tap(kAdvQuality, "lingshixiulian");
    tap(kAdvQuality, "plunder");
    EXPECT_FALSE(visible(kAdvQuality, "quality_tc2")) << "no pop-up without cooling";
    // The exact list also shows that each press sends one request and carries no key or index.
    EXPECT_EQ(sent(kAdvQuality),
              (std::vector<json>{
                  {{"actionid", "goldxiulian"}}, {{"actionid", "lingshixiulian"}}, {{"actionid", "plunder"}}}));
}

TEST_F(AdvancementMemberScreens, QualityCountdownReadsEachSecondThenTheRate) {
    struct Case {
        double cooling;
        std::vector<std::string> after;
        // The second after which the count no longer runs.
        size_t stopsAfter;
    };
    // The first tick already takes one off, and the label shows the remainder while it is not
    // below zero. So 3 reads 2, 1, 0 and gives the rate at the fourth second, while 2.5 reads 1.5,
    // 0.5 and gives it at the third, when the remainder would be -0.5. With 0.5 the first tick
    // goes straight to the rate.
    const Case cases[] = {
        {3, {"2秒后可渡劫", "1秒后可渡劫", "0秒后可渡劫", "进阶成功率:50%", "进阶成功率:50%"}, 4},
        {5, {"4秒后可渡劫", "3秒后可渡劫", "2秒后可渡劫", "1秒后可渡劫", "0秒后可渡劫", "进阶成功率:50%"}, 6},
        {1, {"0秒后可渡劫", "进阶成功率:50%"}, 2},
        {2.5, {"1.5秒后可渡劫", "0.5秒后可渡劫", "进阶成功率:50%", "进阶成功率:50%"}, 3},
        {0.5, {"进阶成功率:50%", "进阶成功率:50%"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cooling);
        openKey(kAdvQuality);
        // Writes a marker into the label to show that starting a count leaves the text alone until
        // the first second has passed.
        widget<host::Text>(kAdvQuality, "probability")->setString("old");
        push(kAdvQuality, qualityFresh(1, c.cooling));
        EXPECT_EQ(probability(), "old") << "the first second keeps the text";
        EXPECT_TRUE(counting());
        std::vector<std::string> readings;
        std::vector<bool> running, wantRunning;
        for (size_t i = 1; i <= c.after.size(); ++i) {
            seconds(1);
            readings.push_back(probability());
            running.push_back(counting());
            // The count is expected to run up to, but not including, the second named in the case:
            // with stopsAfter 4 the flags are true three times and then false. The second that
            // writes the rate is the one that ends the count.
            wantRunning.push_back(i < c.stopsAfter);
        }
        EXPECT_EQ(readings, c.after);
        EXPECT_EQ(running, wantRunning);
        // Closing the panel gives the next case a new label, with no countdown and no marker left
        // over.
        close(kAdvQuality);
        frames(1);
    }
}

TEST_F(AdvancementMemberScreens, QualityCoolingEndedByTheServerAndASecondFreshLeaveOneCountdown) {
    openKey(kAdvQuality);
    push(kAdvQuality, qualityFresh(1, 5));
    EXPECT_EQ(probabilityOver(1), std::vector<std::string>{"4秒后可渡劫"});
    // A positive cooling changes nothing of the count.
    push(kAdvQuality, advJ(R"({"cmd":"updafresh","cooling":60})"));
    // If the 60 had been taken over, the reading would jump to 59; it goes on from 4 to 3 instead.
    EXPECT_EQ(probabilityOver(1), std::vector<std::string>{"3秒后可渡劫"});
    push(kAdvQuality, advJ(R"({"cmd":"updafresh","cooling":"x"})"));
    EXPECT_EQ(probabilityOver(1), std::vector<std::string>{"2秒后可渡劫"}) << "an unread cooling is kept";
    push(kAdvQuality, advJ(R"({"cmd":"updafresh","cooling":0})"));
    EXPECT_EQ(probability(), "2秒后可渡劫") << "the count ends at its next second";
    // Without the push the next reading would be 1. The zero cooling makes that tick write the
    // rate and stop instead.
    EXPECT_EQ(probabilityOver(1), std::vector<std::string>{"进阶成功率:50%"});
    EXPECT_FALSE(counting());

    // A fresh during a count starts it over: one count writes the label.
    push(kAdvQuality, qualityFresh(1, 10));
    EXPECT_EQ(probabilityOver(3), (std::vector<std::string>{"9秒后可渡劫", "8秒后可渡劫", "7秒后可渡劫"}));
    push(kAdvQuality, qualityFresh(1, 2));
    // Were the count from 10 still alive, it would go on writing 6, 5 and so on into the same
    // label. Four clean readings, the last two of them the rate, show that the second fresh
    // replaced it.
    EXPECT_EQ(probabilityOver(4),
              (std::vector<std::string>{"1秒后可渡劫", "0秒后可渡劫", "进阶成功率:50%", "进阶成功率:50%"}));
    EXPECT_FALSE(counting());
    // And a fresh that is ready stops a count at once.
    push(kAdvQuality, qualityFresh(1, 10));
    seconds(1);
    push(kAdvQuality, qualityFresh(1, 0));
    // Read before the clock moves: a ready fresh writes the rate itself, unlike the zero cooling
    // above, which waits for the next tick. The two seconds that follow show that the stopped
    // count writes nothing more.
    EXPECT_EQ(probability(), "进阶成功率:50%");
    EXPECT_EQ(probabilityOver(2), (std::vector<std::string>{"进阶成功率:50%", "进阶成功率:50%"}));
}

TEST_F(AdvancementMemberScreens, QualityFreshWithoutALevelKeepsTheStageAndTheCountEndsOnItsOwnRate) {
    struct Case {
        const char* body;
        std::vector<std::string> after;
    };
    // The first two bodies bring a cooling of 5, yet the running count goes from 4 to 3 and isn't
    // restarted, and a stage of 0 changes nothing either. The third has a cooling of 0, which does
    // reach the count and ends it at the next second. The final 50% comes from the earlier fresh,
    // since none of these bodies has a rate.
    const Case cases[] = {
        {R"({"cmd":"fresh","whether":1,"cooling":5,"Data":[]})",
         {"3秒后可渡劫", "2秒后可渡劫", "1秒后可渡劫", "0秒后可渡劫", "进阶成功率:50%"}},
        {R"({"cmd":"fresh","whether":0,"cooling":5,"Data":[]})",
         {"3秒后可渡劫", "2秒后可渡劫", "1秒后可渡劫", "0秒后可渡劫", "进阶成功率:50%"}},
        {R"({"cmd":"fresh","whether":1,"cooling":0})", {"进阶成功率:50%", "进阶成功率:50%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        openKey(kAdvQuality);
        push(kAdvQuality, qualityFresh(1, 5));
        EXPECT_EQ(probabilityOver(1), std::vector<std::string>{"4秒后可渡劫"});
        push(kAdvQuality, advJ(c.body));
        // Nothing is drawn: the stage controls keep their state.
        EXPECT_TRUE(visible(kAdvQuality, "plunder"));
        EXPECT_TRUE(visible(kAdvQuality, "quality_infobj"));
        EXPECT_EQ(label(kAdvQuality, "goldxiulianLabel"), "渡劫中");
        EXPECT_EQ(label(kAdvQuality, "lingshixiulianLabel"), "渡劫中");
        EXPECT_EQ(label(kAdvQuality, "xiuwei_title"), "筑基");
        EXPECT_EQ(probabilityOver(static_cast<int>(c.after.size())), c.after);
        EXPECT_FALSE(counting());
        close(kAdvQuality);
        frames(1);
    }
}

TEST_F(AdvancementMemberScreens, QualityCoolingOfAnyNumberCountsFromABoundedStart) {
    struct Case {
        json cooling;
        std::string afterOne;
    };
    // One second takes one off the start, so 99999999 means that 1e300 was cut to 100000000. A
    // numeric text such as "4" counts like the number, while a negative value or a word starts no
    // count and leaves the rate.
    const Case cases[] = {
        {1e300, "99999999秒后可渡劫"}, {2.5, "1.5秒后可渡劫"},     {"4", "3秒后可渡劫"},
        {-3, "进阶成功率:50%"},        {"soon", "进阶成功率:50%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cooling.dump());
        openKey(kAdvQuality);
        // The helper takes a double, so the field is replaced afterwards to let texts through as
        // well.
        json fresh = qualityFresh(1, 0);
        fresh["cooling"] = c.cooling;
        push(kAdvQuality, fresh);
        EXPECT_EQ(probabilityOver(1), std::vector<std::string>{c.afterOne});
        close(kAdvQuality);
        frames(1);
    }
}

TEST_F(AdvancementMemberScreens, QualityCoolingPopUpItemsAndPurchase) {
    openKey(kAdvQuality);
    // A cooling above zero is what makes the next tap open the pop-up; the stage test shows the
    // same tap without one. The request is sent in both situations.
    reply(kAdvQuality, qualityFresh(1, 30));
    forgetRequests();
    tap(kAdvQuality, "plunder");
    EXPECT_TRUE(visible(kAdvQuality, "quality_tc2"));
    EXPECT_EQ(sent(kAdvQuality), (std::vector<json>{{{"actionid", "plunder"}}}));

    EXPECT_EQ(label(kAdvQuality, "time1"), "10分钟");
    EXPECT_EQ(label(kAdvQuality, "time2"), "30分钟");
    EXPECT_EQ(label(kAdvQuality, "time3"), "60分钟");
    EXPECT_EQ(slot(kAdvQuality, "quality_jx2"), (AdvSlot{10004, "2"}));

    forgetRequests();
    // Nothing has been chosen yet, so the purchase stops at the alert and no request leaves. This
    // has to run before the tap on an item, because a choice is kept from then on.
    tap(kAdvQuality, "purchase");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"请先选择要冷却的时间!"});
    EXPECT_TRUE(sent(kAdvQuality).empty());

    auto item2 = widget(kAdvQuality, "quality_jx2");
    ASSERT_TRUE(item2);
    tapThrough(item2);
    seconds(1); // a single tap is told from a double one only after a while
    EXPECT_EQ(module<AdvancementMembers>(kAdvQuality)->coolingIndex(), 2);
    EXPECT_EQ((std::vector<bool>{visible(kAdvQuality, "quality_gq1"), visible(kAdvQuality, "quality_gq2"),
                                 visible(kAdvQuality, "quality_gq3")}),
              (std::vector<bool>{false, true, false}));
    // The 30 is the second value of "cd", picked by the chosen cell's number, just as the item in
    // that cell comes from key "2".
    EXPECT_EQ(label(kAdvQuality, "probabilitylq"), "冷却时间减少30分钟");
    EXPECT_TRUE(named(Notify::EVENT_SHOW_TIPS).empty()) << "a cooling item opens no item tips";
    tap(kAdvQuality, "purchase");
    // The choice stays across pushes.
    reply(kAdvQuality, qualityFresh(1, 20));
    tap(kAdvQuality, "purchase");
    // Two equal requests are expected: the second purchase follows a new push without another tap
    // on an item, so its index can only come from the kept choice.
    EXPECT_EQ(sent(kAdvQuality),
              (std::vector<json>{{{"actionid", "purchase"}, {"index", 2}}, {{"actionid", "purchase"}, {"index", 2}}}));
    tap(kAdvQuality, "close");
    EXPECT_FALSE(visible(kAdvQuality, "quality_tc2"));
}

TEST_F(AdvancementMemberScreens, QualityChosenMarkGoesAndComesBackWithItsCell) {
    openKey(kAdvQuality);
    reply(kAdvQuality, qualityFresh(1, 30));
    // Reads the three marks afresh on each call, so the same lambda serves before and after the
    // replies.
    auto marks = [&] {
        std::vector<bool> out;
        for (int n = 1; n <= 3; ++n)
            out.push_back(visible(kAdvQuality, "quality_gq" + std::to_string(n)));
        return out;
    };
    tap(kAdvQuality, "plunder"); // opens the pop-up that holds the cells
    auto item2 = widget(kAdvQuality, "quality_jx2");
    ASSERT_TRUE(item2);
    tapThrough(item2);
    seconds(1);
    ASSERT_EQ(marks(), (std::vector<bool>{false, true, false}));

    struct Case {
        const char* conf;
        std::vector<bool> marks;
    };
    // The chosen cell loses its mark when either half of its offer is missing: the first case
    // drops item "2", the second has a "cd" of one value, so cell 2 has no minutes. The third
    // restores both, and the mark returns without a tap, since the index was 2 all along.
    const Case cases[] = {
        {R"({"cd":[10,30,60],"1":[10003,1],"3":[10005,1]})", {false, false, false}},
        {R"({"cd":[10],"1":[10003,1],"2":[10004,2],"3":[10005,1]})", {false, false, false}},
        {R"({"cd":[10,30,60],"1":[10003,1],"2":[10004,2],"3":[10005,1]})", {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conf);
        reply(kAdvQuality, qualityFresh(1, 30, advJ(c.conf)));
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(module<AdvancementMembers>(kAdvQuality)->coolingIndex(), 2) << "the choice itself stays";
    }
}

TEST_F(AdvancementMemberScreens, QualityCoolingOfferWithoutAnEntryOrMinutesHidesThatCell) {
    struct Case {
        const char* conf;
        std::vector<bool> shown;
    };
    // Cell n needs both a readable item under key "n" and a value at place n of "cd". The cases
    // remove the item, the third time, the whole "cd", and its list form; then they send items
    // that are too short, not a list or wrongly nested; the last sends an offer that isn't an
    // object.
    const Case cases[] = {
        {R"({"cd":[10,30,60],"1":[10003,1],"3":[10005,1]})", {true, false, true}},
        {R"({"cd":[10,30],"1":[10003,1],"2":[10004,1],"3":[10005,1]})", {true, true, false}},
        {R"({"1":[10003,1],"2":[10004,1],"3":[10005,1]})", {false, false, false}},
        {R"({"cd":"10","1":[10003,1]})", {false, false, false}},
        {R"({"cd":[10,30,60],"1":[10003],"2":"x","3":[[1,2]]})", {false, false, false}},
        {R"([1,2,3])", {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conf);
        openKey(kAdvQuality);
        reply(kAdvQuality, qualityFresh(1, 0, advJ(c.conf)));
        std::vector<bool> cells, minutes;
        for (int n = 1; n <= 3; ++n) {
            cells.push_back(visible(kAdvQuality, "quality_jx" + std::to_string(n)));
            minutes.push_back(visible(kAdvQuality, "time" + std::to_string(n)));
        }
        // Cell and minutes label are compared with the same expectation, so a time without an
        // item, or an item without a time, fails the test.
        EXPECT_EQ(cells, c.shown);
        EXPECT_EQ(minutes, c.shown);
        EXPECT_EQ(probability(), "进阶成功率:50%") << "the rest is drawn";
        close(kAdvQuality);
        frames(1);
    }
}

// ---- pet

TEST_F(AdvancementMemberScreens, PetXiulian2AsksBeforeOvershootingTheLevel) {
    struct Case {
        const char* what;
        std::optional<double> exp;
        double gathered;
        bool asks;
    };
    // The screen asks when the gathered value plus the gain of 10 is strictly above the level's
    // need: 105 over 100 asks, while exactly 100 does not. A need that is missing or 0 is taken as
    // 100.
    const Case cases[] = {
        {"95 + 10 over 100", 100, 95, true},
        {"90 + 10 reaches 100", 100, 90, false},
        {"80 + 10 below 100", 100, 80, false},
        {"no exp: 95 + 10 over 100", std::nullopt, 95, true},
        {"no exp: 90 + 10 reaches 100", std::nullopt, 90, false},
        {"exp 0: 95 + 10 over 100", 0, 95, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openKey(kAdvPet);
        reply(kAdvPet, petFresh(c.exp, c.gathered));
        forgetRequests();
        tap(kAdvPet, "xiulian2");
        auto tip = confirmTip();
        EXPECT_EQ(static_cast<bool>(tip), c.asks);
        if (tip) {
            EXPECT_TRUE(sent(kAdvPet).empty());
            EXPECT_EQ(text(tip, "lbl_confirm_content"), "当前修炼经验会超出所需经验,是否返回选择单次修炼?");
            EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnConfirm"))->getTitleText(), "返回");
            EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnCancel"))->getTitleText(),
                      "继续修炼");
            // The roles are turned round here: the confirm button goes back and sends nothing,
            // while the cancel button carries on with the action. Swapping the two callbacks would
            // spend the cost against the player's choice.
            tapThrough(w(tip, "btnConfirm"));
            frames(1);
            EXPECT_FALSE(confirmTip());
            EXPECT_TRUE(sent(kAdvPet).empty()) << "返回 sends nothing";
            // Dismissing the question doesn't count as an answer for the next time: the same tap
            // has to raise it again.
            tap(kAdvPet, "xiulian2");
            tip = confirmTip();
            ASSERT_TRUE(tip);
            tapThrough(w(tip, "btnCancel"));
            frames(1);
            EXPECT_FALSE(confirmTip());
        }
        // Shared by both branches: exactly one request, sent directly when no question came up and
        // by the cancel button otherwise. The "返回" round adds none.
        EXPECT_EQ(sent(kAdvPet), (std::vector<json>{{{"actionid", "xiulian2"}}}));
        close(kAdvPet);
        frames(1);
    }
}

TEST_F(AdvancementMemberScreens, PetTipAnsweredAfterTheScreenClosedStillSends) {
    openKey(kAdvPet);
    reply(kAdvPet, petFresh(100, 95));
    tap(kAdvPet, "xiulian2");
    ASSERT_TRUE(confirmTip());
    // The panel is closed while the question is still open, and isOpen() confirms it before the
    // answer is given. The tip's callback must therefore not depend on the closed panel's widgets.
    close(kAdvPet);
    frames(1);
    ASSERT_FALSE(isOpen(kAdvPet));
    forgetRequests();
    // The tip stands on its own layer and outlives the screen.
    auto again = confirmTip();
    ASSERT_TRUE(again);
    tapThrough(w(again, "btnCancel"));
    frames(1);
    EXPECT_EQ(sent(kAdvPet), (std::vector<json>{{{"actionid", "xiulian2"}}}));
}

TEST_F(AdvancementMemberScreens, PetActionsSendAtOnceAndTheAppearanceSwapsBeforeAnyAnswer) {
    openKey(kAdvPet);
    EXPECT_EQ(sent(kAdvPet), (std::vector<json>{{{"actionid", "fresh"}}}));
    forgetRequests();
    // Before any fresh there is nothing to weigh: the server decides.
    tap(kAdvPet, "xiulian2");
    // Without a fresh neither the gathered value nor the gain is known, so no question is raised
    // and the request goes out as it is.
    EXPECT_FALSE(confirmTip());
    tap(kAdvPet, "xiulian1");
    tap(kAdvPet, "xiulian4");
    EXPECT_TRUE(visible(kAdvPet, "waiguan"));
    EXPECT_FALSE(visible(kAdvPet, "waiguanyingc"));
    // No reply is pushed between the two taps: the buttons change places on the tap itself. The
    // second button can be tapped only because the first tap made it visible.
    tap(kAdvPet, "waiguan");
    EXPECT_FALSE(visible(kAdvPet, "waiguan"));
    EXPECT_TRUE(visible(kAdvPet, "waiguanyingc"));
    tap(kAdvPet, "waiguanyingc");
    EXPECT_TRUE(visible(kAdvPet, "waiguan"));
    EXPECT_FALSE(visible(kAdvPet, "waiguanyingc"));
    EXPECT_EQ(sent(kAdvPet), (std::vector<json>{{{"actionid", "xiulian2"}},
                                                {{"actionid", "xiulian1"}},
                                                {{"actionid", "xiulian4"}},
                                                {{"actionid", "waiguan"}},
                                                {{"actionid", "waiguanyingc"}}}));

    // Opening the pet panel may have raised the same event, so the record is cleared to make the
    // first entry belong to this tap.
    events.clear();
    tap(kAdvPet, "huanhua");
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front().get<std::string>("str"), "menu_bag");
}

TEST_F(AdvancementMemberScreens, PetDrawsItsBarFigureCostSetAndRows) {
    openKey(kAdvPet);
    reply(kAdvPet, petFresh(200, 95));
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->getValue(), 95);
    EXPECT_EQ(bar()->getMax(), 200);
    EXPECT_EQ(bar()->getLabel()->getString(), "95/200");
    EXPECT_EQ(bar()->getLabel()->getFontSize(), 15);
    EXPECT_EQ(effectOn(widget(kAdvPet, "pet_main")), (AdvEffect{71104, 100, 80, 1}));
    EXPECT_FALSE(visible(kAdvPet, "pet_pet"));
    EXPECT_TRUE(visible(kAdvPet, "bagimg_cell1"));
    EXPECT_FALSE(visible(kAdvPet, "bagimg_bok1"));
    // The two cost lists run on from one another: the two entries of "cost1" fill cells 1 and 2,
    // and the one entry of "cost2" takes cell 3. The fourth cell has nothing to show and gets no
    // slot.
    EXPECT_EQ((std::vector<std::optional<AdvSlot>>{slot(kAdvPet, "bagimg_cell1"), slot(kAdvPet, "bagimg_cell2"),
                                                   slot(kAdvPet, "bagimg_cell3"), slot(kAdvPet, "bagimg_cell4")}),
              (std::vector<std::optional<AdvSlot>>{AdvSlot{10001, ""}, AdvSlot{10002, "2"}, AdvSlot{10003, "3"},
                                                   std::nullopt}));
    EXPECT_EQ(rows(kAdvPet, "petatt_dq"), (std::vector<std::string>{"生命值:300", "魔法值:20", "-"}));
    EXPECT_EQ(rows(kAdvPet, "petatt_xj"), (std::vector<std::string>{"生命值:400", "-", "-"}));
    EXPECT_EQ(label(kAdvPet, "petname"), "灵狐");

    // Flag 4 takes the third set; no effect shows the still figure; no exp measures against 100.
    json third = petFresh(std::nullopt, 95);
    // Changes two things at once: effect 0 leaves no effect to play, and the flag 1 in fourth
    // place picks the other cost set. The fifth value keeps the gathered experience at 95.
    third["special"] = {0, 100, 80, 1, 95};
    reply(kAdvPet, third);
    EXPECT_FALSE(visible(kAdvPet, "bagimg_cell1"));
    EXPECT_TRUE(seen(kAdvPet, "bagimg_bok1"));
    EXPECT_TRUE(seen(kAdvPet, "bagimg_bok3"));
    EXPECT_EQ((std::vector<std::optional<AdvSlot>>{slot(kAdvPet, "bagimg_bok1"), slot(kAdvPet, "bagimg_bok2"),
                                                   slot(kAdvPet, "bagimg_bok3"), slot(kAdvPet, "bagimg_bok4")}),
              (std::vector<std::optional<AdvSlot>>{AdvSlot{10004, "4"}, AdvSlot{10005, "5"}, AdvSlot{10006, "6"},
                                                   std::nullopt}));
    EXPECT_EQ(effectOn(widget(kAdvPet, "pet_main")).copies, 0);
    EXPECT_TRUE(visible(kAdvPet, "pet_pet"));
    // The earlier fresh had set the maximum to 200, so 100 shows that a missing need falls back to
    // its default and doesn't keep the old one.
    EXPECT_EQ(bar()->getMax(), 100);
    EXPECT_EQ(bar()->getLabel()->getString(), "95/100");

    // A row of values too short leaves the figure and the set; the rest is drawn.
    json shortRow = petFresh(100, 40, {{"buffName", "雪狐"}});
    // With three values the row has neither flag nor gathered experience. The figure and the cost
    // set stay as the previous reply left them, effect 72001 is not played, and the bar falls to 0
    // since its value can't be read.
    shortRow["special"] = {72001, 1, 1};
    reply(kAdvPet, shortRow);
    EXPECT_TRUE(visible(kAdvPet, "pet_pet"));
    EXPECT_TRUE(visible(kAdvPet, "bagimg_bok1"));
    EXPECT_EQ(bar()->getValue(), 0);
    EXPECT_EQ(label(kAdvPet, "petname"), "雪狐");
}

TEST_F(AdvancementMemberScreens, PetKeyedUpdateWithoutStoredEntriesIsIgnored) {
    openKey(kAdvPet);
    reply(kAdvPet, petFresh(100, 50));
    // The pet's "Data" is one record under named fields, not a numbered list, so neither the
    // number 1 nor the name "exp" finds an entry to replace. Each body would change the name to
    // "x" if it were accepted.
    for (const char* body : {R"({"cmd":"updatefresh","key":1,"Data":{"buffName":"x"},"DataNext":{}})",
                             R"({"cmd":"updatefresh","key":"exp","Data":{"buffName":"x"},"DataNext":{}})",
                             R"({"cmd":"other","Data":{"buffName":"x"}})"}) {
        SCOPED_TRACE(body);
        reply(kAdvPet, advJ(body));
        EXPECT_EQ(label(kAdvPet, "petname"), "灵狐");
        EXPECT_EQ(bar()->getValue(), 50);
    }
}

// ---- layouts

struct AdvLayoutRow {
    // One node that a layout file has to contain. An empty text means that the text isn't
    // compared, which differs from expecting "".
    std::string name;
    int type;
    std::optional<std::string> text;
    bool visible = true;
};

std::vector<AdvLayoutRow> advNumbered(const std::string& prefix, int count, int type, bool visible = true,
                                      int first = 1) {
    // Builds count rows whose numbers start at first: ("bagimg_cell", 3, 1, true, 2) gives
    // bagimg_cell2 to bagimg_cell4. Rows of type 3 expect an empty text; for the others the text
    // isn't compared.
    std::vector<AdvLayoutRow> out;
    for (int i = first; i < first + count; ++i)
        out.push_back(
            {prefix + std::to_string(i), type, type == 3 ? std::optional<std::string>("") : std::nullopt, visible});
    return out;
}

std::vector<std::pair<std::string, std::vector<AdvLayoutRow>>> advLayouts() {
    // Takes the first list by value and appends to that copy, so the caller's list stays as it
    // was.
    auto join = [](std::vector<AdvLayoutRow> a, const std::vector<std::vector<AdvLayoutRow>>& more) {
        for (const auto& m : more)
            a.insert(a.end(), m.begin(), m.end());
        return a;
    };
    std::vector<std::pair<std::string, std::vector<AdvLayoutRow>>> files;
    files.push_back({"uilayout/PanelValuable.uif",
                     join({{"valuable_bg", 1, {}},
                           {"valuable_dk", 1, {}},
                           {"degree", 2, {}},
                           {"bossList", 9, {}},
                           {"render", 0, {}},
                           {"valuable_pitchonbg", 1, {}, false},
                           {"valuable_pitchonicon", 1, {}},
                           {"valuable_info", 0, {}},
                           {"successrate", 3, ""},
                           {"title", 3, ""},
                           {"panel_close", 2, {}}},
                          {advNumbered("Item_bok", 3, 1), advNumbered("att_dq", 3, 3), advNumbered("att_xj", 3, 3)})});
    std::vector<AdvLayoutRow> regulation = {{"xiulian", 2, {}},
                                            {"PanelRegulation_gl", 1, {}},
                                            {"PanelRegulation_attbg", 1, {}, false},
                                            {"PanelRegulation_gq", 1, {}, false},
                                            {"panel_close", 2, {}}};
    files.push_back({"uilayout/PanelRegulation.uif",
                     join(regulation, {advNumbered("PanelRegulation_hq", 5, 0), advNumbered("suttle", 5, 3),
                                       advNumbered("bagimg_cell", 3, 1), advNumbered("att_dq", 3, 3),
                                       advNumbered("att_xj", 3, 3)})});
    files.push_back({"uilayout/PanelQuality.uif",
                     join({{"goldxiulian", 2, {}},
                           {"lingshixiulian", 2, {}},
                           {"goldxiulianLabel", 3, "元宝修炼"},
                           {"lingshixiulianLabel", 3, "元宝修炼"},
                           {"plunder", 2, {}, false},
                           {"quality_infobj", 0, {}, false},
                           {"quality_tc2", 0, {}, false},
                           {"close", 2, {}},
                           {"purchase", 2, {}},
                           {"probabilitylq", 3, ""},
                           {"probability", 3, ""},
                           {"item_bok1", 1, {}},
                           {"item_bok2", 1, {}},
                           {"xiuwei_title", 3, ""},
                           {"xiuwei_info", 3, ""},
                           {"panel_close", 2, {}}},
                          {advNumbered("quality_jx", 3, 1), advNumbered("quality_gq", 3, 1, false),
                           advNumbered("time", 3, 3), advNumbered("dqatt", 3, 3), advNumbered("xjatt", 3, 3)})});
    // Only the first cell of the "bagimg_bok" set is listed as hidden. Its other cells hang below
    // it, so hiding or showing the first one switches the whole set, which is how the two cost
    // sets take turns.
    files.push_back({"uilayout/PanelPet.uif",
                     join({{"xiulian1", 2, {}},
                           {"xiulian2", 2, {}},
                           {"xiulian4", 2, {}},
                           {"waiguan", 2, {}},
                           {"waiguanyingc", 2, {}, false},
                           {"huanhua", 2, {}},
                           {"pet_jdt", 1, {}},
                           {"pet_main", 0, {}},
                           {"pet_pet", 1, {}},
                           {"petname", 3, ""},
                           {"bagimg_cell1", 1, {}},
                           {"bagimg_bok1", 1, {}, false},
                           {"panel_close", 2, {}}},
                          {advNumbered("bagimg_cell", 3, 1, true, 2), advNumbered("bagimg_bok", 3, 1, true, 2),
                           advNumbered("petatt_dq", 3, 3), advNumbered("petatt_xj", 3, 3)})});
    return files;
}

TEST_F(AdvancementMemberScreens, EachLayoutLoadsWithItsRootLastAndItsNamedNodes) {
    for (const auto& [path, want] : advLayouts()) {
        SCOPED_TRACE(path);
        auto rows = UILayoutLoader::readRows(path);
        ASSERT_TRUE(rows);
        ASSERT_FALSE(rows->empty());
        size_t roots = screentest::topRowCount(*rows);
        EXPECT_EQ(roots, 1u);
        EXPECT_EQ(rows->back().parent, 0) << "the root row stands last";
        for (const auto& node : want) {
            SCOPED_TRACE(node.name);
            const UILayoutNode* row = nullptr;
            // Stops at the first row with the wanted name; a second row of the same name further
            // on isn't compared.
            for (const auto& r : *rows)
                if (r.n == node.name) {
                    row = &r;
                    break;
                }
            ASSERT_TRUE(row);
            EXPECT_EQ(row->type, node.type);
            if (node.text) {
                EXPECT_EQ(row->text.value_or(""), *node.text);
            }
            EXPECT_EQ(row->v.value_or(false), node.visible);
        }
        // The rows above are checked as data; this builds the node tree from the same file, so a
        // row that reads well but can't be built is caught too.
        auto root = UILayoutLoader::load(path);
        ASSERT_TRUE(root);
        for (const auto& node : want)
            if (!std::set<std::string>{"render", "valuable_pitchonbg", "valuable_pitchonicon"}.count(node.name)) {
                // The list's row template and the two nodes inside it are left out of this search:
                // the tests above reach those two nodes through the rows of the list, not from the
                // root.
                EXPECT_TRUE(root->findByName(node.name)) << node.name;
            }
    }
    // The two appearance buttons share one place; each pet cost set hangs on its first cell.
    auto rows = UILayoutLoader::readRows("uilayout/PanelPet.uif");
    ASSERT_TRUE(rows);
    // The map points into rows, so rows must outlive it. Its lookups are dereferenced without a
    // check, which relies on the loop above: that loop asserts that each of these names is present
    // and leaves the test otherwise.
    std::map<std::string, const UILayoutNode*> by;
    for (const auto& r : *rows)
        by[r.n.value_or("")] = &r;
    // The two buttons stand in for each other when the appearance is switched, so a difference in
    // either coordinate would make the button jump on a tap.
    EXPECT_EQ(by["waiguan"]->x, by["waiguanyingc"]->x);
    EXPECT_EQ(by["waiguan"]->y, by["waiguanyingc"]->y);
    for (const char* prefix : {"bagimg_cell", "bagimg_bok"})
        for (int i = 2; i <= 4; ++i)
            EXPECT_EQ(by[prefix + std::to_string(i)]->parent, by[prefix + std::string("1")]->id) << prefix << i;
}

} // namespace advancement_members_test
