// The map-entry screens, opened as the server opens them ("PanelOne" through the game scene) and
// fed real push bytes: the open request of each, the not-met counters and the screens they open,
// the close answers, the presses and their requests, each member's drawing, and answers that are
// short, long, of the wrong kind or no JSON at all.
#include "app/panels/world/MapEntryScreen.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Services.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/Button.h"
#include "host/Layout.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <limits>

namespace map_entry_screen_test {

using nlohmann::json;
using utiltest::tapThrough;

// The screens the not-met answers lead to, each a bare screen here: the test sees them open and
// close as the player would.
constexpr const char* kMapEntryUpgradeKeys[] = {"main_dress",    "panel_charge",  "Panel_Grade_Breach",
                                                "main_puzzle",   "extend_invest", "extend_exploit",
                                                "panel_cutting", "btn_main_wing", "main_furnace"};

// Ignores the opening event and returns an empty root of a fixed size. Such a screen has no
// fields, presses or requests of its own, so opening one during a test adds nothing that could be
// taken for the work of the map screen beneath it.
class MapEntryUpgradeScreen : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent&) override {
        auto root = host::Layout::create();
        root->setContentSize({100, 100});
        return root;
    }
};

// Starts from the program's own table, so the map-entry screens under test are the real ones, and
// puts the bare screens in under the upgrade keys. The table is built on first use and kept in a
// static, so the reference handed to each fixture stays valid for the whole run.
const PanelRegistry& mapEntryRegistry() {
    static const PanelRegistry table = [] {
        PanelRegistry r = panel_all();
        // The assignment through r[key] replaces a row that already has the key and adds one
        // otherwise. Leaving a key out of the list would make the not-met tests depend on whatever
        // the program's table holds for it.
        for (const char* key : kMapEntryUpgradeKeys)
            r[key] = PanelRow::row("MapEntryUpgrade", 100, 100,
                                   {PanelRow::Flag::NoBoader, PanelRow::Flag::NoBg, PanelRow::Flag::NoMask})
                         .screen(makePanel<MapEntryUpgradeScreen>);
        return r;
    }();
    return table;
}

// Each member as the server meets it: its panel key, the type its answers carry, where its
// requests go, its open request and its layout's root. Answers are pushed with these types, so a
// member listening for another type fails every test that feeds it.
struct MapEntryKnown {
    const char* key;
    // Compared letter for letter. "PanelRoleReinMap_" needs its trailing underscore: a push typed
    // "PanelRoleReinMap" belongs to no row here and must leave that member alone, which
    // AnotherScreensPushChangesNothing checks.
    const char* push;
    const char* path;
    // Expected as the "type" of the open request. The row of "Paenl_dengji_Map" has "GetDate"
    // where the others have "GetData"; the tests compare whole requests, so evening out the
    // spelling here would fail them.
    const char* request;
    const char* root;
};
// The strings are agreed with the server, so their uneven spelling ("Paenl_", the double
// underscore, lower-case names) has to stay. The number of rows is compared with
// MapEntryScreen::members(), so a new member needs a row here as well, and with that row it joins
// the opening and closing test.
constexpr MapEntryKnown kMapEntryKnown[] = {
    {"Panel_Fashion_Map", "PanelFashionMap", "npc.FashionMap.onPanelData", "GetData", "GeneralTemplate"},
    {"Panel_Du_Jie_Map", "PanelDuJieMap", "npc.DuJieMap.onPanelData", "GetData", "GeneralTemplate"},
    {"Panel_chenghao_Map", "PanelchenghaoMap", "npc.chenghaoMap.onPanelData", "GetData", "PanelchenghaoMap"},
    {"Panel_Daily_Rec", "PanelDailyRec", "npc.DailyRecMap.onPanelData", "GetData", "PanelDailyRec"},
    {"Paenl_dengji_Map", "PanelDengJiMap", "npc.dengJiMap.onPanelData", "GetDate", "PanelDengJiMap"},
    {"Panel_Full_Map", "PanelFullMap", "npc.PanelFullMap.onPanelData", "GetData", "PanelFullMap"},
    {"Panel_Sanren", "PanelSanRen", "npc.Sanrentiantang.onPanelData", "GetData", "panel_bgkuang"},
    {"Panel_Sanren_dabao", "PanelSanrendabao", "npc.Sanrendabao.onPanelData", "GetData", "PanelSanrendabao"},
    {"RoleReinMap_", "PanelRoleReinMap_", "npc.zhuansheng_Map.onPanelData", "GetData", "PanelRoleReinMap_"},
    {"Panel_shengqi1_map", "Panelshengqi1", "npc.Panelshengqi1.onPanelData", "GetData", "Panelshengqi1"},
    {"Panel_shengqi2_map", "Panelshengqi2", "npc.Panelshengqi2.onPanelData", "GetData", "Panelshengqi2"},
    {"Panel_shengqi3_map", "Panelshengqi3", "npc.Panelshengqi3.onPanelData", "GetData", "Panelshengqi3"},
    {"Paenl_shengyi_Map", "Panelshengyi", "npc.shengyiMap.onPanelData", "GetData", "GeneralTemplate"},
    {"Panel__Sixiangcuiti", "PanelSixiangcuiti", "npc.Sixiangcuiti.onPanelData", "GetData", "PanelSixiangcuiti"},
};
// Looks the key up by text in the table. A key without a row is recorded as a failure and answered
// with a row of empty strings, so callers can use the reference without a null check; a push or
// request lookup made with it then has an empty type or path.
const MapEntryKnown& mapEntryKnown(const std::string& key) {
    for (const auto& m : kMapEntryKnown)
        if (key == m.key)
            return m;
    // ADD_FAILURE marks the test as failed but does not leave the function, which is why a value
    // still has to be returned below.
    ADD_FAILURE() << "no member " << key;
    static const MapEntryKnown none{"", "", "", "", ""};
    return none;
}

// One run of text as a rich label holds it after parsing. Comparing runs instead of mark-up makes
// two spellings of the same look equal, for instance a colour written "#F5F5DC" and one written
// "F5F5DC".
struct MapEntryPiece {
    std::string text;
    host::Color3B colour;
    float size;
    // The size is compared exactly. That works because both sides of a comparison come out of the
    // same label class with the same default size, so no rounding of its own enters on one side.
    bool operator==(const MapEntryPiece& o) const {
        return text == o.text && colour.r == o.colour.r && colour.g == o.colour.g && colour.b == o.colour.b &&
               size == o.size;
    }
};
// Lets a failed comparison print the runs in readable form. The int() casts make the colour
// channels appear as numbers, since a byte-sized channel would be streamed as a character.
std::ostream& operator<<(std::ostream& os, const MapEntryPiece& p) {
    return os << "{" << p.text << " #" << int(p.colour.r) << "," << int(p.colour.g) << "," << int(p.colour.b) << " "
              << p.size << "}";
}
// Keeps the order of the label's elements and drops those that are not text. Two labels that
// differ only in a dropped element therefore compare equal, so these lists cannot be used to check
// anything but text.
std::vector<MapEntryPiece> mapEntryPieces(const UIRichLabel& label) {
    std::vector<MapEntryPiece> out;
    for (const auto& e : label.getRichText()->getElements())
        if (e.type == host::RichElement::Type::Text)
            out.push_back({e.text, e.color, e.fontSize});
    return out;
}

// Joins the three parties of a map-entry screen: the server, whose pushes the test sends; the game
// scene, which opens the panel; and the screen, whose nodes and requests are read back. A test
// usually calls serverOpens(), then answer(), then the readers by node name. Event and request
// logs keep growing until events.clear() or forgetRequests(), so clear them before counting.
class MapEntry : public screentest::ScreenFixture {
protected:
    MapEntry() : ScreenFixture(mapEntryRegistry()), scenePushes(NetClient) {
        // Points the shared panel lookup at this fixture's panel holder, so code that asks the
        // services for a panel finds the ones opened in this test. The lambda captures this and so
        // must not be called once the fixture is gone.
        util::services().getPanel = [this](const std::string& key) -> host::NodePtr { return panels->getPanel(key); };
        // The game scene's own listener, which turns "PanelOne" into the opening.
        scenePushes.addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), [](const NotifyEvent& e) {
            // Answers for the screens travel on the same event as the opening push, so the
            // listener sees them too. Without this filter each answer would also be handed to the
            // scene as if it were an opening.
            if (e.get<std::string>("type") == "PanelOne")
                UISceneGame.handlePanelData(e);
        });
    }
    // Ends the scene's listening with the test that began it, so the listener is not left behind
    // to react to pushes sent after this fixture.
    ~MapEntry() override { scenePushes.removeAllEventListeners(); }

    static const MapEntryScreen::Member& row(const std::string& key) {
        const auto* m = MapEntryScreen::member(key);
        EXPECT_TRUE(m) << key;
        static const MapEntryScreen::Member none;
        return m ? *m : none;
    }
    // Sends only the panel's key, as the opening push does, and runs one frame before the caller
    // looks at the result. It is not idempotent: on a member that is already open it closes the
    // screen, so loops must close a key before opening it again.
    void serverOpens(const std::string& key) {
        push("PanelOne", json{{"panelName", key}});
        frames(1);
    }
    // Takes the push type from the table, not from the screen, so a screen listening for another
    // type gets nothing. No frame is run here; tests that check right after an answer rely on the
    // screen handling it at once.
    void answer(const std::string& key, const json& body) { push(mapEntryKnown(key).push, body); }
    MapEntryScreen* screen(const std::string& key) { return module<MapEntryScreen>(key); }

    // Gives null both for a panel that is not open and for a name the layout lacks. The readers
    // below turn that null into a value a check can tell from a blank node.
    host::NodePtr find(const std::string& key, const std::string& name) {
        auto h = holder(key);
        return h ? h->findByName(name) : nullptr;
    }
    std::string caption(const std::string& key, const std::string& name) {
        auto b = std::dynamic_pointer_cast<host::Button>(find(key, name));
        return b ? b->getTitleText() : "<none>";
    }
    std::string label(const std::string& key, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(find(key, name));
        return t ? t->getString() : "<none>";
    }
    // A missing label fails the test here as well as giving an empty list. Otherwise the many
    // checks that a label is still blank would pass on a misspelled name.
    std::vector<MapEntryPiece> pieces(const std::string& key, const std::string& name) {
        auto l = std::dynamic_pointer_cast<UIRichLabel>(find(key, name));
        EXPECT_TRUE(l) << name;
        return l ? mapEntryPieces(*l) : std::vector<MapEntryPiece>{};
    }
    // What the mark-up shows at that default size, laid out by a label of our own.
    static std::vector<MapEntryPiece> expected(const std::string& markup, float size) {
        // Uses the same label class as the screens, so defaults such as the colour of untagged
        // text need not be repeated in the tests. A change in how that class parses mark-up moves
        // both sides together: these checks cover the wording and size a screen passes on, not the
        // parser.
        auto l = UIRichLabel::create();
        l->setRichLabel(markup, std::string("test"), size);
        return mapEntryPieces(*l);
    }
    // The size is the default for text whose mark-up names none, and it must be the one the screen
    // uses: "99元" at 20 and at 18 are different runs. The name and mark-up go into the message
    // because many calls sit in loops.
    void expectRich(const std::string& key, const std::string& name, const std::string& markup, float size) {
        EXPECT_EQ(pieces(key, name), expected(markup, size)) << name << ": " << markup;
    }
    // A missing node counts as not visible, so an expectation of false alone does not prove that
    // the node exists.
    bool visible(const std::string& key, const std::string& name) {
        auto n = find(key, name);
        return n && n->isVisible();
    }
    void press(const std::string& key, const std::string& name) { tapThrough(find(key, name)); }
    // Holds the requests to the member's own path since the last forgetRequests(), the open
    // request included. Tests that count presses therefore forget the requests after opening and
    // before the press.
    std::vector<json> sent(const std::string& key) { return scriptsTo(mapEntryKnown(key).path); }
    // The item type the slot "icon<i>" shows; nothing for an empty one.
    std::optional<int32_t> item(const std::string& key, int i) {
        // Goes from the slot node to the item drawn in it and from there to its state, checking
        // each step for null. A missing slot, a slot never filled and an emptied one all come out
        // as nothing.
        auto slot = find(key, "icon" + std::to_string(i));
        auto st = slot ? UIItem::slotState(slot->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    // The count the slot "icon<i>" shows; nothing when it shows none.
    std::optional<std::string> count(const std::string& key, int i) {
        auto slot = find(key, "icon" + std::to_string(i));
        auto icon = slot ? slot->getChildByName(UIItem::kSlotName) : nullptr;
        auto t = std::dynamic_pointer_cast<host::Text>(icon ? icon->findByName("lbl_num") : nullptr);
        // A number node that is absent, hidden or blank is treated alike, since the player sees no
        // count in each of these cases.
        if (!t || !t->isVisible() || t->getString().empty())
            return std::nullopt;
        return t->getString();
    }
    // Counts open events for the key, not screens that are open. An event for a key already open
    // could also shut it, so the tests check isOpen() beside this number.
    size_t opens(const std::string& key) {
        size_t n = 0;
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL))
            if (e.get<std::string>("str") == key)
                ++n;
        return n;
    }

    NetEventProxy scenePushes;
};

// --- the template

TEST_F(MapEntry, EachMemberOpensByTheServersKeyAsksOnceForItsDataAndClosesOnItsOwnType) {
    // Catches a member added to the program without a row in the table, which the loop below would
    // otherwise pass over in silence.
    EXPECT_EQ(MapEntryScreen::members().size(), std::size(kMapEntryKnown));
    for (const auto& c : kMapEntryKnown) {
        SCOPED_TRACE(c.key);
        forgetRequests();
        serverOpens(c.key);
        ASSERT_TRUE(isOpen(c.key));
        EXPECT_TRUE(find(c.key, c.root)) << "the layout's root";
        EXPECT_TRUE(find(c.key, "panel_close"));
        std::vector<std::pair<std::string, json>> own;
        // The log also holds requests to the guide path, which are not the member's own. Dropping
        // them lets the comparison below cover the full remaining list, so a second request or one
        // to a wrong path fails as well.
        for (auto& sent : scripts())
            if (sent.first != LayerPanel::kGuidePath)
                own.push_back(sent);
        EXPECT_EQ(own, (std::vector<std::pair<std::string, json>>{{c.path, {{"type", c.request}}}}));
        // The one member whose close answer is another word.
        const char* closeCmd = std::string(c.key) == "Panel_Sanren_dabao" ? "close_Panel" : "guanbi";
        // A near miss: the right close word under the type with one underscore more. A listener
        // that matched only the start of the type would close here.
        push(std::string(c.push) + "_", json{{"cmd", closeCmd}});
        EXPECT_TRUE(isOpen(c.key)) << "not its type";
        push(c.push, json{{"cmd", closeCmd}});
        frames(1);
        EXPECT_FALSE(isOpen(c.key)) << "closed by an answer of its own type";
        // Matters only when the check above failed and the screen is still there; it keeps that
        // screen out of the rounds that follow.
        close(c.key);
        frames(1);
    }
}

// One member asks for its data while its screen is built, the others once it shows.
TEST_F(MapEntry, TheOpenRequestLeavesWhileBuildingOnlyForTheOneMemberThatAsksSo) {
    const struct {
        const char* key;
        const char* path;
        const char* request;
        // True when initView() sends the open request, false when it waits for onPanelOpen().
        bool whileBuilding;
    } cases[] = {
        {"Panel_Sanren", "npc.Sanrentiantang.onPanelData", "GetData", true},
        {"Panel_Full_Map", "npc.PanelFullMap.onPanelData", "GetData", false},
        {"Paenl_dengji_Map", "npc.dengJiMap.onPanelData", "GetDate", false},
        {"Panel_Fashion_Map", "npc.FashionMap.onPanelData", "GetData", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        forgetRequests();
        // The screen is made straight from its factory, without the panel holder, so that building
        // and showing can be run as separate steps and the requests looked at in between.
        auto screen = MapEntryScreen::factory(c.key)();
        ASSERT_TRUE(screen);
        const NotifyEvent record(Notify::EVENT_OPEN_PANEL, {{"str", c.key}});
        auto root = screen->initView(record);
        ASSERT_TRUE(root);
        // A list of one request: the outer braces are the vector, the inner ones a single object
        // with the pair "type" and its value.
        const std::vector<json> request = {{{"type", c.request}}};
        EXPECT_EQ(scriptsTo(c.path), c.whileBuilding ? request : std::vector<json>{}) << "once built";
        screen->onPanelOpen(record);
        // The request log is not cleared between the two steps, so a member that asks while
        // building and again when shown would have two entries here and fail.
        EXPECT_EQ(scriptsTo(c.path), request) << "once shown: one request either way";
    }
}

TEST_F(MapEntry, KeysAreTakenExactly) {
    // Each entry is a small slip from a real key: another case, the tidier spelling
    // "Panel_dengji_Map", a lost trailing underscore, one underscore instead of two, or a blank at
    // the end. None may be matched, as lookups that forgive case or spacing would answer to keys
    // the server does not mean.
    for (const char* key : {"Paenl_dengji_map", "Panel_dengji_Map", "RoleReinMap", "Panel_Sixiangcuiti",
                            "panel_fashion_map", "Panel_Fashion_Map "}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(MapEntryScreen::member(key));
    }
    serverOpens("Paenl_dengji_Map");
    EXPECT_TRUE(isOpen("Paenl_dengji_Map"));
    answer("Paenl_dengji_Map", {{"cmd", "guanbi"}});
    EXPECT_FALSE(isOpen("Paenl_dengji_Map")) << "closed by its own key";
}

TEST_F(MapEntry, ASecondOpeningByTheServerClosesAnOpenMember) {
    serverOpens("Panel_Full_Map");
    ASSERT_TRUE(isOpen("Panel_Full_Map"));
    // The same push that opened the screen now shuts it, so an opening works as a toggle. The next
    // test shows the upgrade screens kept open where a plain repeat of that kind would close them.
    serverOpens("Panel_Full_Map");
    EXPECT_FALSE(isOpen("Panel_Full_Map"));
}

// Each member with a not-met answer: increments of 1 open the upgrade screen at the threshold; with
// that screen still open a further answer leaves it open; once the player has closed it, the next
// answer opens it again.
TEST_F(MapEntry, NotMetAnswersOpenTheUpgradeScreenAtTheThresholdAndNeverCloseIt) {
    const struct {
        const char* key;
        // The command and the name of its number field are separate strings and do not follow from
        // each other: "shenggongbuzu" comes with "shengong_buzu", and "panduan_cuowu" with
        // "level_buzu_". Both have to match letter for letter, or the answer adds nothing.
        const char* cmd;
        const char* increment;
        // The sum at which the upgrade screen opens, reached and not passed. With answers of 1 and
        // a threshold of 3, the first two are silent and the third opens; with 2, the second does.
        int threshold;
        const char* upgrade;
    } cases[] = {
        {"Panel_Fashion_Map", "shizhuangbuzu", "shizhuang_buzu", 3, "main_dress"},
        {"Panel_chenghao_Map", "chenghaobuzu", "chenghao_buzu", 3, "main_dress"},
        {"Panel_Daily_Rec", "chongzhibuzu", "chongzhi_buzu", 3, "panel_charge"},
        {"Panel_Full_Map", "leichongbuzu", "leichong_buzu", 3, "panel_charge"},
        {"Panel_Sanren", "sanrenbuzu", "sanren_buzu", 3, "Panel_Grade_Breach"},
        {"Panel_Sanren_dabao", "dengjibuzu", "dengji_buzu", 2, "main_puzzle"},
        {"Panel_shengqi1_map", "shenggongbuzu", "shengong_buzu", 2, "extend_invest"},
        {"Panel_shengqi2_map", "shengdunbuzu", "shendun_buzu", 2, "extend_exploit"},
        {"Panel_shengqi3_map", "shengdaobuzu", "shendao_buzu", 2, "panel_cutting"},
        {"Paenl_shengyi_Map", "shengyibuzu", "shengyiao_buzu", 2, "btn_main_wing"},
        {"Panel__Sixiangcuiti", "panduan_cuowu", "level_buzu_", 2, "main_furnace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        serverOpens(c.key);
        ASSERT_TRUE(isOpen(c.key));
        // Rows share upgrade screens, and each row opens its screen twice. Without the clearing,
        // the row of "Panel_chenghao_Map" would start with the two "main_dress" openings left by
        // "Panel_Fashion_Map" and fail its check for zero.
        events.clear();
        const json notMet = {{"cmd", c.cmd}, {c.increment, 1}};
        for (int i = 1; i < c.threshold; ++i)
            answer(c.key, notMet);
        EXPECT_EQ(opens(c.upgrade), 0u);
        answer(c.key, notMet);
        EXPECT_EQ(opens(c.upgrade), 1u);
        EXPECT_TRUE(isOpen(c.upgrade));
        EXPECT_TRUE(isOpen(c.key)) << "the map screen stays beneath";
        // The counter now stands one past the threshold, 4 of 3 or 3 of 2, so it calls for the
        // upgrade screen again. The screen is already showing, and no second open event may be
        // sent.
        answer(c.key, notMet);
        EXPECT_TRUE(isOpen(c.upgrade)) << "still open, not toggled shut";
        EXPECT_EQ(opens(c.upgrade), 1u);
        close(c.upgrade);
        frames(1);
        // The counter is not reset by opening the upgrade screen, so a single further answer is
        // enough here; the threshold does not have to be reached anew.
        answer(c.key, notMet);
        EXPECT_TRUE(isOpen(c.upgrade)) << "closed by the player, opened again";
        close(c.upgrade);
        close(c.key);
        frames(1);
    }
}

TEST_F(MapEntry, TheCounterAddsTheServersNumbersIn64BitsAndIgnoresWhatIsNoIncrease) {
    // The top of the counter. Adding kMax to kMax has to stay at this value, since a plain signed
    // sum would overflow, and a wrapped negative counter would fall below the threshold again.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const struct {
        std::vector<json> increments; // the field's values, absent for null
        // Each number loses its fraction before it is added: 0.5, 0.9 and 1.9 count as 0, 0 and 1
        // and give 1, where their plain sum of 3.3 would have opened the screen. Negative numbers
        // add nothing, so -5, 1, 1 ends at 2. Text counts when it reads as a finite number: "1e1"
        // is 10, while "inf" and "1e400" are passed over.
        int64_t counter;
        // Follows from the threshold of 3 for this member: a counter of 2 stays quiet, 3 and above
        // opens.
        bool opens;
    } cases[] = {
        {{3}, 3, true},
        {{"3"}, 3, true},
        {{2.9}, 2, false},
        {{1, 1}, 2, false},
        {{nullptr, 1, 1}, 2, false},
        {{"三", true, json::array({5}), json{{"n", 5}}, 1}, 1, false},
        {{-5, 1, 1}, 2, false},
        {{kMax, kMax, 1}, kMax, true},
        // Beyond 64 bits is held at the top rather than dropped.
        {{1e300}, kMax, true},
        {{"99999999999999999999"}, kMax, true},
        {{json::parse("99999999999999999999")}, kMax, true},
        {{1, 1e300}, kMax, true},
        {{0.5, 0.9, 1.9}, 1, false},
        {{"1e1"}, 10, true},
        {{-1e300, "-99999999999999999999", 1}, 1, false},
        {{"inf", "nan", "1e400"}, 0, false},
    };
    const std::string key = "Panel_Fashion_Map";
    for (const auto& c : cases) {
        SCOPED_TRACE(json(c.increments).dump());
        serverOpens(key);
        ASSERT_TRUE(isOpen(key));
        events.clear();
        for (const auto& v : c.increments) {
            json body = {{"cmd", "shizhuangbuzu"}};
            if (!v.is_null())
                body["shizhuang_buzu"] = v;
            answer(key, body);
        }
        ASSERT_TRUE(screen(key));
        // Compared as a list with one entry, which also states that this member keeps a single
        // counter. The tempering member keeps two.
        EXPECT_EQ(screen(key)->counters(), std::vector<int64_t>{c.counter});
        // Asks only whether the upgrade screen opened. How often it may open is settled by the
        // threshold test above.
        EXPECT_EQ(opens("main_dress") > 0, c.opens);
        close("main_dress");
        close(key);
        frames(1);
    }
}

TEST_F(MapEntry, ReopeningStartsTheCounterAgain) {
    const std::string key = "Panel_Daily_Rec";
    serverOpens(key);
    // Leaves the counter one short of its threshold of 3 and then closes. If the number outlived
    // the screen, the second opening would reach 2 + 2 = 4 and open "panel_charge".
    answer(key, {{"cmd", "chongzhibuzu"}, {"chongzhi_buzu", 2}});
    close(key);
    frames(1);
    serverOpens(key);
    events.clear();
    answer(key, {{"cmd", "chongzhibuzu"}, {"chongzhi_buzu", 2}});
    EXPECT_EQ(opens("panel_charge"), 0u) << "2 of 3 in this opening";
    EXPECT_EQ(screen(key)->counters(), std::vector<int64_t>{2});
}

TEST_F(MapEntry, TheCloseAnswerClosesByTheMembersOwnKey) {
    const struct {
        const char* key;
        const char* cmd;
        // Each member has one close word, matched with its case. "guanbi" leaves
        // "Panel_Sanren_dabao" open and "close_Panel" leaves the fashion maps open; "GUANBI" does
        // nothing, and neither does a not-met command sent without its number.
        bool closes;
    } cases[] = {
        {"Panel_Fashion_Map", "guanbi", true},
        {"Panel_Fashion_Map", "close_Panel", false},
        {"Panel_Sanren_dabao", "guanbi", false},
        {"Panel_Sanren_dabao", "close_Panel", true},
        {"RoleReinMap_", "guanbi", true},
        {"Panel__Sixiangcuiti", "guanbi", true},
        {"Paenl_shengyi_Map", "guanbi", true},
        {"Panel_Du_Jie_Map", "GUANBI", false},
        {"Panel_shengqi2_map", "shengdunbuzu", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.cmd);
        serverOpens(c.key);
        ASSERT_TRUE(isOpen(c.key));
        events.clear();
        answer(c.key, {{"cmd", c.cmd}});
        EXPECT_EQ(isOpen(c.key), !c.closes);
        // Looks at the close events as well as the screen, so a member that sends the event twice,
        // or sends it for a word it should not know, is noticed even if the screen ends up in the
        // expected state.
        const auto closes = named(Notify::EVENT_CLOSE_PANEL);
        EXPECT_EQ(closes.size(), c.closes ? 1u : 0u);
        // The size check above does not stop the test, so the first event is read only if there is
        // one.
        if (!closes.empty()) {
            EXPECT_EQ(closes[0].get<std::string>("str"), c.key);
        }
        close(c.key);
        frames(1);
    }
}

TEST_F(MapEntry, AnotherScreensPushChangesNothing) {
    serverOpens("Panel_Fashion_Map");
    serverOpens("Panel_Sanren");
    serverOpens("RoleReinMap_");
    // "updateData" is also the command of the open fashion maps, and the row would fit them. Only
    // the push type tells the two apart, so a screen that looked at the command alone would draw
    // this row and show a title.
    push("PanelDuJieMap", json{{"cmd", "updateData"}, {"dataTable", {{1, 2, "进入", 4}}}});
    push("PanelDuJieMap", json{{"cmd", "guanbi"}});
    push("PanelFullMap", json{{"cmd", "postdata"}, {"leiji_money", 5}});
    push("PanelFullMap", json{{"cmd", "guanbi"}});
    push("PanelRoleReinMap", json{{"cmd", "guanbi"}});
    push("PanelLevel", json{{"cmd", "guanbi"}});
    EXPECT_TRUE(isOpen("Panel_Fashion_Map"));
    EXPECT_TRUE(isOpen("Panel_Sanren"));
    EXPECT_TRUE(isOpen("RoleReinMap_"));
    EXPECT_EQ(label("Panel_Fashion_Map", "title"), "");
    EXPECT_EQ(caption("Panel_Fashion_Map", "btn_1"), "");
    EXPECT_EQ(pieces("Panel_Sanren", "jieshao2"), std::vector<MapEntryPiece>{});
}

// A press sends its slot's request, one per press, before any data as after it.
TEST_F(MapEntry, APressSendsItsSlotsEntryRequestOnce) {
    const struct {
        const char* key;
        const char* button;
        // The field that carries the slot differs by member: "num", "xuhao", or the number itself
        // as "type". The slot is not always the button's number either: btn_3 of
        // "Panel_shengqi3_map" sends 1, being the button of the one-map form. "Panel_Full_Map" is
        // left out because its buttons are bound only by a data answer.
        json request;
    } cases[] = {
        {"Panel_Fashion_Map", "btn_1", {{"type", "chongsong"}, {"num", 1}}},
        {"Panel_Du_Jie_Map", "btn_3", {{"type", "chongsong"}, {"num", 3}}},
        {"Panel_chenghao_Map", "btn_2", {{"type", "chongsong"}, {"num", 2}}},
        {"Panel_Daily_Rec", "btn_2", {{"type", 2}}},
        {"Paenl_dengji_Map", "btn_2", {{"type", "Enter_Map"}, {"xuhao", 2}}},
        {"Panel_Sanren", "btn_4", {{"type", "map_cs"}, {"xuhao", 4}}},
        {"Panel_Sanren_dabao", "btn_enter", {{"type", "enter_map"}}},
        {"RoleReinMap_", "btn_2", {{"type", "map_cs"}, {"xuhao", 2}}},
        {"Panel_shengqi1_map", "btn_1", {{"type", "map_cs"}, {"xuhao", 1}}},
        {"Panel_shengqi2_map", "btn_2", {{"type", "map_cs"}, {"xuhao", 2}}},
        {"Panel_shengqi3_map", "btn_3", {{"type", "map_cs"}, {"xuhao", 1}}},
        {"Paenl_shengyi_Map", "btn_1", {{"type", "Enter_Map"}, {"xuhao", 1}}},
        {"Panel__Sixiangcuiti", "btn_3", {{"type", "map_cs"}, {"xuhao", 3}}},
    };
    // Collects the sound files played while it lives; the count before and after a press shows
    // that one press makes one sound.
    screentest::PlayedSounds audio;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.button);
        serverOpens(c.key);
        ASSERT_TRUE(isOpen(c.key));
        forgetRequests();
        const size_t sounds = audio.files().size();
        press(c.key, c.button);
        EXPECT_EQ(sent(c.key), std::vector<json>{c.request});
        // Stops the test on a mismatch, because the next line reads the last file of the list and
        // needs it to have an entry.
        ASSERT_EQ(audio.files().size(), sounds + 1);
        EXPECT_EQ(audio.files().back(), "sound/btnclick.mp3");
        close(c.key);
        frames(1);
    }
}

TEST_F(MapEntry, ADataAnswerThatBindsAgainStillSendsOneRequestPerPress) {
    const std::string key = "Panel_Fashion_Map";
    serverOpens(key);
    const json data = {{"cmd", "updateData"}, {"dataTable", {{5, 0, "进入一", 100}, {6, 0, "进入二", 200}}}};
    answer(key, data);
    // The second answer makes the screen bind its buttons again. If the new handler were added to
    // the old one instead of taking its place, the press below would send two requests.
    answer(key, data);
    forgetRequests();
    press(key, "btn_2");
    EXPECT_EQ(sent(key), (std::vector<json>{{{"type", "chongsong"}, {"num", 2}}}));
}

TEST_F(MapEntry, PushesThatAreNoRecordOrNoKnownCommandChangeNothing) {
    const std::string key = "Panel_Fashion_Map";
    serverOpens(key);
    events.clear();
    // Goes from bodies that cannot be parsed, through valid JSON that is no object, to objects
    // whose command is not text or differs in case. The last one is a known command without its
    // number, which must leave the counter at 0.
    for (const char* body :
         {"", "{broken", "[1,2,3]", "\"updateData\"", "17", R"({"cmd":5})", R"({"cmd":null,"dataTable":[[1]]})",
          R"({"cmd":"UpdateData","dataTable":[[1,2,"x",4]]})", R"({"cmd":"shizhuangbuzu"})"}) {
        SCOPED_TRACE(body);
        push("PanelFashionMap", std::string(body));
    }
    EXPECT_TRUE(isOpen(key));
    EXPECT_EQ(label(key, "title"), "") << "no data answer was drawn";
    EXPECT_EQ(screen(key)->counters(), std::vector<int64_t>{0});
    EXPECT_TRUE(named(Notify::EVENT_OPEN_PANEL).empty());
    // A data answer whose rows are no list draws its fixed title and no column.
    for (const char* body : {R"({"cmd":"updateData","dataTable":"rows"})",
                             R"({"cmd":"updateData","dataTable":{"1":[1,2,"x",4]}})", R"({"cmd":"updateData"})"}) {
        SCOPED_TRACE(body);
        push("PanelFashionMap", std::string(body));
        EXPECT_EQ(label(key, "title"), "时装地图");
        EXPECT_EQ(caption(key, "btn_1"), "");
        EXPECT_EQ(pieces(key, "contenta1"), std::vector<MapEntryPiece>{});
    }
}

// --- the members

TEST_F(MapEntry, TheFashionMapsFillOneColumnPerRowAndLeaveTheOthers) {
    const std::string key = "Panel_Fashion_Map";
    serverOpens(key);
    // The first value of a row is the required level, the third the caption and the fourth the
    // monsters' level. The "x" in second place must not turn up in any drawn text.
    answer(key, {{"cmd", "updateData"}, {"dataTable", {{5, "x", "一号地图", 100}, {12, "x", "二号地图", 350}}}});
    EXPECT_EQ(label(key, "title"), "时装地图");
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        expectRich(key, "jieshao" + n, "<font color=#FFFF00 size=20>【地图介绍】</font>", 15);
        expectRich(key, "contentc" + n,
                   "<font color=#DAA520 size=18>刷新时间：</font><font color=#F5F5DC size=18>1-30分钟</font>", 15);
        expectRich(key, "diaoluo" + n,
                   "<font color=#DAA520 size=18>怪物掉落：</font><font color=#F5F5DC size=18>特殊材料，高阶装备</font>",
                   15);
    }
    expectRich(key, "contenta2",
               "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>时装等级lv12</font>", 15);
    expectRich(key, "contentb1",
               "<font color=#DAA520 size=18>地图怪物：</font><font color=#F5F5DC size=18>100级 </font>", 15);
    EXPECT_EQ(caption(key, "btn_1"), "一号地图");
    EXPECT_EQ(caption(key, "btn_2"), "二号地图");
    EXPECT_EQ(caption(key, "btn_3"), "");
    EXPECT_EQ(pieces(key, "jieshao3"), std::vector<MapEntryPiece>{});
    forgetRequests();
    // A slot without a row stays blank but keeps its press, so it still sends its own number.
    press(key, "btn_3");
    EXPECT_EQ(sent(key), (std::vector<json>{{{"type", "chongsong"}, {"num", 3}}}));
}

TEST_F(MapEntry, TheOtherColumnMembersWriteTheirOwnWording) {
    serverOpens("Panel_Du_Jie_Map");
    // Here the fourth value is text and goes into the entry condition, while the monsters line is
    // fixed wording. The fashion maps use the same position for the monsters' level.
    answer("Panel_Du_Jie_Map", {{"cmd", "updateData"}, {"dataTable", {{0, 0, "渡劫一", "渡劫三次"}}}});
    EXPECT_EQ(label("Panel_Du_Jie_Map", "title"), "渡劫地图");
    expectRich("Panel_Du_Jie_Map", "jieshao1", "<font color=#FFEEC7 size=20>【地图介绍】</font>", 15);
    expectRich("Panel_Du_Jie_Map", "contenta1", "<font color=#2DFF00 size=18>进入条件：渡劫三次</font>", 15);
    expectRich("Panel_Du_Jie_Map", "contentb1", "<font color=#DDA0DD size=18>地图怪物：300-1500级小怪</font>", 15);
    expectRich("Panel_Du_Jie_Map", "contentc1", "<font color=#FF00FF size=18>刷新时间：30分钟</font>", 15);
    EXPECT_EQ(pieces("Panel_Du_Jie_Map", "diaoluo1"), std::vector<MapEntryPiece>{});
    EXPECT_EQ(caption("Panel_Du_Jie_Map", "btn_1"), "渡劫一");

    const std::string title = "Panel_chenghao_Map";
    serverOpens(title);
    // Taken before any answer, so it is the caption from the layout. The check below that it is
    // not blank keeps the later comparisons from passing on three empty or missing captions.
    const std::string kept = caption(title, "btn_1");
    answer(title, {{"cmd", "updateData"}, {"dataTable", {{7, 0, "别的", 80}, {8, 0, "别的", 90}, {9, 0, "别的", 99}}}});
    EXPECT_EQ(label(title, "title"), "称号地图");
    expectRich(title, "contenta3",
               "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>称号等级lv9</font>", 15);
    expectRich(title, "contentb1",
               "<font color=#DAA520 size=18>地图怪物：</font><font color=#F5F5DC size=18>80级小怪</font>", 15);
    EXPECT_FALSE(kept.empty());
    for (const char* b : {"btn_1", "btn_2", "btn_3"})
        EXPECT_EQ(caption(title, b), kept) << "the layout's caption stays";
}

TEST_F(MapEntry, TheDailyRechargeMapsShowUsedAndLeftNeverBelowNothing) {
    const std::string key = "Panel_Daily_Rec";
    const struct {
        // What is left is allowed minus used, held at zero: 3 of 3 and 4 of 3 both show "0", and 1
        // of 3 shows "2". Numbers sent as text are counted, so 0 of "3" leaves "3". If the used
        // number cannot be read, the remainder stays blank instead of being worked out from zero.
        json used, allowed;
        std::string left;
    } cases[] = {
        {3, 3, "0"}, {4, 3, "0"}, {1, 3, "2"}, {0, "3", "3"}, {"多", 3, ""}, {json::object(), 3, ""},
    };
    serverOpens(key);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used.dump() + " of " + c.allowed.dump());
        // This member gets its data as parallel lists, not as rows: slot 1 takes the first entry
        // of each list. The lists here have one entry, so the second slot has nothing to draw.
        answer(key, {{"cmd", "updateData"},
                     {"dataTable",
                      {{"map_nme", {"日充一"}},
                       {"ytzcs", {c.used}},
                       {"ztzcs", {c.allowed}},
                       {"richong", {68}},
                       {"rc_jin_e", 99.9}}}});
        // Repeats how a value is shown: text as it came, a number in digits, and anything else as
        // nothing.
        const std::string used = c.used.is_string()   ? c.used.get<std::string>()
                                 : c.used.is_number() ? c.used.dump()
                                                      : "";
        expectRich(
            key, "text3_1",
            "<font color=#FFEEC7 size=20>【日充一】</font>        <font color=#FFEEC7 "
            "size=20>今日已挑战次数：</font><font color=#FFD700 size=20>" +
                used +
                "</font>        <font color=#FFEEC7 size=20>今天剩余挑战次数：</font><font color=#FFD700 size=20>" +
                c.left + "</font>",
            15);
    }
    // The amount is cut, not rounded: 99.9 shows as 99.
    expectRich(key, "text10",
               "<font color=#027ea4 size=20>今日已充值金额：</font><font color=#FFD700 size=20>99</font>", 15);
    EXPECT_EQ(caption(key, "btn_1"), "68元日充");
    EXPECT_EQ(caption(key, "btn_2"), "") << "one slot given";
    EXPECT_EQ(label(key, "title"), "日充地图");
    forgetRequests();
    press(key, "btn_2");
    EXPECT_EQ(sent(key), (std::vector<json>{{{"type", 2}}}));
}

TEST_F(MapEntry, TheLevelMapsColourTheLevelLineByBand) {
    const std::string key = "Paenl_dengji_Map";
    const struct {
        // The levels sit on both sides of each border: 750, 500 and 250 belong to the band above
        // them. The lowest band also uses size 18 where the other three use 16.
        int level;
        std::string line;
    } cases[] = {
        {750, "<font color=#6c93cb size=16>当前角色等级：LV750</font>"},
        {749, "<font color=#FAF0E6 size=16>当前角色等级：LV749</font>"},
        {500, "<font color=#FAF0E6 size=16>当前角色等级：LV500</font>"},
        {499, "<font color=#a87357 size=16>当前角色等级：LV499</font>"},
        {250, "<font color=#a87357 size=16>当前角色等级：LV250</font>"},
        {249, "<font color=#0e86ad size=18>当前角色等级：LV249</font>"},
    };
    serverOpens(key);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // In each row the first value is the level the map asks for and the third the monsters'
        // level; the line about the player's own level is the same in both slots.
        answer(key, {{"cmd", "postdata"}, {"dengji_level", c.level}, {"dengji_data", {{300, 0, 350}, {600, 0, 650}}}});
        expectRich(key, "LV1", c.line, 10);
        expectRich(key, "LV2", c.line, 10);
    }
    EXPECT_EQ(label(key, "title"), "等级地图");
    expectRich(key, "tiaojian2",
               "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>角色等级达到600级</font>", 15);
    expectRich(key, "text1", "<font color=#ffffff size=18>300级地图</font>", 15);
    expectRich(key, "LVguaiwu1",
               "<font color=#DAA520 size=18>怪物等级：</font><font color=#F5F5DC size=18>350级</font>", 15);
    expectRich(key, "shuaxin2",
               "<font color=#DAA520 size=18>刷新时间：</font><font color=#F5F5DC size=18>1-30分钟</font>", 15);
    expectRich(key, "diaoluo1",
               "<font color=#DAA520 size=18>怪物掉落：</font><font color=#F5F5DC size=18>特殊材料，高阶装备</font>",
               15);
}

TEST_F(MapEntry, TheRechargeMapsBindTheirButtonsByTheNumberOfRows) {
    const std::string key = "Panel_Full_Map";
    const struct {
        int rows;
        std::vector<bool> shown;
        // How many buttons the answer binds. One row takes the one-map form and binds 1; four rows
        // or more bind 4; none or three bind nothing, although all four buttons stay in view.
        int64_t bound;
    } cases[] = {
        {1, {true, false, false, false}, 1}, {3, {true, true, true, true}, 0}, {4, {true, true, true, true}, 4},
        {5, {true, true, true, true}, 4}, // rows beyond the slots have nowhere to go
        {0, {true, true, true, true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        serverOpens(key);
        forgetRequests();
        // Pressing before the data sets this member apart from the others, whose buttons send from
        // the moment the screen opens.
        press(key, "btn_1");
        EXPECT_TRUE(sent(key).empty()) << "no button is bound before the data";
        json rows = json::array();
        for (int i = 1; i <= c.rows; ++i)
            rows.push_back({0, 0, "地图" + std::to_string(i)});
        answer(key, {{"cmd", "postdata"}, {"dataTable", rows}, {"leiji_money", 99.9}, {"map_iD", "yxzelm"}});
        ASSERT_TRUE(screen(key));
        EXPECT_EQ(screen(key)->boundCount(), c.bound);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(visible(key, "btn_" + std::to_string(i)), c.shown[i - 1]) << i;
        // A name is written only for a bound button. With three rows, names were sent but no slot
        // shows one, and with five the fifth is dropped.
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(pieces(key, "name" + std::to_string(i) + "txt"),
                      i <= c.bound ? expected("地图" + std::to_string(i), 18) : std::vector<MapEntryPiece>{})
                << i;
        expectRich(key, "jieshao2", "99元", 20);
        expectRich(key, "ditu_jieshao2", "100-1500级怪物", 20);
        forgetRequests();
        press(key, "btn_1");
        EXPECT_EQ(sent(key).size(), c.bound > 0 ? 1u : 0u);
        close(key);
        frames(1);
    }
}

TEST_F(MapEntry, TheOneMapFormMovesItsButtonAndHidesTheRestForTheOpening) {
    const std::string key = "Panel_Full_Map";
    serverOpens(key);
    answer(key, {{"cmd", "postdata"}, {"dataTable", {{0, 0, "独一"}}}, {"leiji_money", 10}, {"map_iD", "di2dalu"}});
    auto one = find(key, "btn_1");
    ASSERT_TRUE(one);
    // The lone button is moved to this place, and the check further down shows that a later answer
    // with four rows does not move it back.
    EXPECT_EQ(one->getPosition().x, 295);
    EXPECT_EQ(one->getPosition().y, 24);
    json four = json::array();
    for (int i = 1; i <= 4; ++i)
        four.push_back({0, 0, "地图" + std::to_string(i)});
    answer(key, {{"cmd", "postdata"}, {"dataTable", four}, {"leiji_money", 10}, {"map_iD", "di2dalu"}});
    // All four buttons count as bound and the names are written, although the one-map form has
    // hidden three of them. Binding and visibility are separate, and the count alone does not tell
    // what the player can press.
    EXPECT_EQ(screen(key)->boundCount(), 4);
    EXPECT_FALSE(visible(key, "btn_2")) << "hidden for the rest of the opening";
    EXPECT_EQ(one->getPosition().x, 295);
    expectRich(key, "name4txt", "地图4", 18);
    close(key);
    frames(1);
    serverOpens(key);
    EXPECT_TRUE(visible(key, "btn_2")) << "a new opening shows every button";
}

TEST_F(MapEntry, TheShowcaseShowsTheAreasItemsAndEffects) {
    const std::string key = "Panel_Full_Map";
    serverOpens(key);
    // The glows are looked for before any answer, so they come with the screen and do not depend
    // on the area.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        auto glow = std::dynamic_pointer_cast<host::Sprite>(
            find(key, "icon" + std::to_string(i))->getChildByName(MapEntryScreen::kGlowName));
        ASSERT_TRUE(glow);
        EXPECT_TRUE(glow->isBlendAdditive());
        EXPECT_EQ(glow->getLocalZOrder(), 10);
        EXPECT_EQ(glow->getPosition().x, 32);
        EXPECT_EQ(glow->getPosition().y, 32);
    }
    const struct {
        // Held as JSON so that an area that is no text can be tried. An unknown area and a list
        // both show no items and no monsters line; as they come after known areas, the slots must
        // really be emptied and not just left unfilled.
        json area;
        std::vector<int32_t> items;
        std::string monsters;
    } cases[] = {
        {"di3dalu", {5203001, 5203002, 21020007}, "2300-3000级怪物"},
        {"di4dalu", {5203101, 5203102, 20004009}, "3200-3500级怪物"},
        {"di9dalu", {}, ""},
        {json::array({"di3dalu"}), {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area.dump());
        answer(key, {{"cmd", "postdata"}, {"dataTable", json::array()}, {"leiji_money", 1}, {"map_iD", c.area}});
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(item(key, i), c.items.empty() ? std::nullopt : std::optional<int32_t>(c.items[i - 1])) << i;
        }
        EXPECT_EQ(pieces(key, "ditu_jieshao2"), expected(c.monsters, 20));
    }
}

TEST_F(MapEntry, TheFreePlayersMapsShowTheLevelAndEachNameAfterABlank) {
    const std::string key = "Panel_Sanren";
    serverOpens(key);
    // Each name is the third value of its row and is drawn after a blank. The three rows fill the
    // first three of the four slots.
    answer(key, {{"cmd", "postdata"}, {"level_", 160}, {"ditu_name", {{0, 0, "一"}, {0, 0, "二"}, {0, 0, "三"}}}});
    expectRich(key, "jieshao2", "160级", 20);
    expectRich(key, "name1txt", " 一", 20);
    expectRich(key, "name3txt", " 三", 20);
    EXPECT_EQ(pieces(key, "name4txt"), std::vector<MapEntryPiece>{}) << "fewer rows write only the rows given";
    EXPECT_EQ(label(key, "title"), "散人天堂");

    serverOpens("Panel_Sanren_dabao");
    answer("Panel_Sanren_dabao", {{"cmd", "Update_Panel_data"}, {"lianhun_level", 8}, {"enter_num", 2}});
    expectRich("Panel_Sanren_dabao", "Enter_sum",
               "<font color=#F5F5DC size=20>当前炼魂等级:</font><font color=#DAA520 size=20>8</font><font "
               "color=#F5F5DC size=20>级,今日还可进入地图次数</font> <font color=#DAA520 size=20>2 </font><font "
               "color=#F5F5DC size=20>次</font>",
               20);
}

TEST_F(MapEntry, TheReincarnationMapsDescribeBothMaps) {
    const std::string key = "RoleReinMap_";
    serverOpens(key);
    // The second row stops after its third value, leaving out the monsters' level and the map's
    // second name. Its condition line is still written, with nothing between the two blanks in
    // "转生地图  需要".
    answer(key,
           {{"cmd", "postdata"}, {"level_", 3}, {"ditu_name", {{2, 0, "转生一", 0, 800, "甲"}, {4, 0, "转生二"}}}});
    expectRich(key, "jieshao2", "3转", 20);
    expectRich(key, "desc1",
               "<font color='#FFFF00'>进入条件</font>：<font color='F5F5DC'>转生地图 甲 需要</font><font "
               "color='#FF0000'> 2</font><font color='#F5F5DC'> 转以上方可进入</font>",
               20);
    expectRich(key, "desc2",
               "<font color='#FFFF00'>进入条件</font>：<font color='F5F5DC'>转生地图  需要</font><font "
               "color='#FF0000'> 4</font><font color='#F5F5DC'> 转以上方可进入</font>",
               20);
    expectRich(key, "name2txt", " 转生二", 20);
    expectRich(key, "desc3",
               "<font color='#FFFF00'>地图怪物</font>：<font color='#FF0000'>800</font><font "
               "color='F5F5DC'>级怪物</font>",
               20);
    expectRich(key, "desc5",
               "<font color='#FFFF00'>刷新时间</font>：<font color='#FF0000'>1-30</font><font "
               "color='F5F5DC'>分钟</font>",
               20);
    expectRich(key, "diaoluo1",
               "<font color='#FFFF00'>怪物掉落</font>：<font color='#FF0000'></font><font "
               "color='F5F5DC'>特殊材料，高阶装备</font>",
               20);
    // A colour without "#" is the same colour.
    const auto desc3 = pieces(key, "desc3");
    // Guards the calls to back() below, which need at least one run.
    ASSERT_FALSE(desc3.empty());
    EXPECT_EQ(desc3.back().colour.r, 0xF5);
    EXPECT_EQ(desc3.back().colour.b, 0xDC);
}

TEST_F(MapEntry, TheArtifactMapsTakeTheOneOrTheTwoMapForm) {
    const struct {
        const char* key;
        // "di3dalu" brings the one-map form, which leaves only btn_3; the other values tried, the
        // empty one among them, bring the two-map form with btn_1 and btn_2.
        const char* area;
        std::vector<bool> shown;
        const char* rule;
    } cases[] = {
        {"Panel_shengqi2_map", "di3dalu", {false, false, true}, "<font color='#F5F5DC'>16-20神盾地图</font>"},
        {"Panel_shengqi1_map", "di3dalu", {false, false, true}, "<font color='#F5F5DC'>16-20神弓地图</font>"},
        {"Panel_shengqi2_map",
         "di2dalu",
         {true, true, false},
         "<font color='#F5F5DC'>根据玩家护体盾等级方可进入对应护体盾地图</font>"},
        {"Panel_shengqi3_map",
         "",
         {true, true, false},
         "<font color='#F5F5DC'>根据玩家屠龙刀等级方可进入对应屠龙刀地图</font>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.area);
        serverOpens(c.key);
        // The fifth value of a row is the map's level and the sixth the monsters' level. The
        // two-map form names both rows, 16 and 18.
        answer(
            c.key,
            {{"cmd", "postdata"}, {"map_name", c.area}, {"dataTable", {{0, 0, 0, 0, 16, 900}, {0, 0, 0, 0, 18, 950}}}});
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(visible(c.key, "btn_" + std::to_string(i)), c.shown[i - 1]) << i;
        expectRich(c.key, "jinru11", c.rule, 20);
        // The monsters line is taken from the first row in both forms, so 950 from the second row
        // does not appear in it.
        expectRich(c.key, "jinru21", "<font color='#F5F5DC'>900级怪物</font>", 20);
        forgetRequests();
        if (c.shown[2]) {
            expectRich(c.key, "name1_di3dalu_txt", "进入地图", 20);
            press(c.key, "btn_3");
            EXPECT_EQ(sent(c.key), (std::vector<json>{{{"type", "map_cs"}, {"xuhao", 1}}}));
        } else {
            expectRich(c.key, "name2txt", "<font color='#ffedc2'>16级地图</font>", 20);
            expectRich(c.key, "name3txt", "<font color='#ffedc2'>18级地图</font>", 20);
            press(c.key, "btn_2");
            EXPECT_EQ(sent(c.key), (std::vector<json>{{{"type", "map_cs"}, {"xuhao", 2}}}));
        }
        // The other form's answer shows no hidden button again.
        answer(c.key, {{"cmd", "postdata"}, {"map_name", c.shown[2] ? "x" : "di3dalu"}, {"dataTable", json::array()}});
        // One form hides btn_1 and btn_2, the other hides btn_3, and neither shows what the other
        // hid. After an answer of each kind no button is left until the screen is opened anew.
        for (int i = 1; i <= 3; ++i)
            EXPECT_FALSE(visible(c.key, "btn_" + std::to_string(i))) << i;
        close(c.key);
        frames(1);
    }
}

TEST_F(MapEntry, TheWingMapsColourTheWingLevelByTier) {
    const std::string key = "Paenl_shengyi_Map";
    const struct {
        // The borders lie between 10 and 11 and between 21 and 22. The text "22" is coloured like
        // the number; a list has no level, so it gets the lowest colour and a blank after "LV".
        json level;
        std::string line;
    } cases[] = {
        {10, "<font color=#a87357 size=16>当前神翼等级：LV10</font>"},
        {11, "<font color=#FAF0E6 size=16>当前神翼等级：LV11</font>"},
        {21, "<font color=#FAF0E6 size=16>当前神翼等级：LV21</font>"},
        {22, "<font color=#6c93cb size=16>当前神翼等级：LV22</font>"},
        {"22", "<font color=#6c93cb size=16>当前神翼等级：LV22</font>"},
        {json::array(), "<font color=#a87357 size=16>当前神翼等级：LV</font>"},
    };
    serverOpens(key);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.dump());
        // The first two values of a row are the range of wing levels, shown as "LV6-10" for the
        // second row, the fourth is the monsters' level and the fifth the map's name.
        answer(key, {{"cmd", "Updatashow"},
                     {"shengyi_level", c.level},
                     {"shengyi_data", {{1, 5, 0, 300, "一阶"}, {6, 10, 0, 500, "二阶"}}}});
        expectRich(key, "LV1", c.line, 10);
        expectRich(key, "LV2", c.line, 10);
    }
    EXPECT_EQ(label(key, "title"), "神翼地图");
    expectRich(key, "tiaojian2",
               "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>神翼等级LV6-10</font>", 15);
    expectRich(key, "LVguaiwu1",
               "<font color=#DAA520 size=18>地图怪物：</font><font color=#F5F5DC size=18>300级怪物</font>", 15);
    expectRich(key, "text2", "<font color=#ffedc2 size=20>二阶</font>", 13);
    expectRich(key, "RefreshTime1",
               "<font color=#DAA520 size=18>刷新时间:</font><font color=#F5F5DC size=18>1-30分钟</font>", 15);
}

TEST_F(MapEntry, AWingAnswerOfOneRowLeavesTheSecondSlotAsTheLayoutHasIt) {
    const std::string key = "Paenl_shengyi_Map";
    serverOpens(key);
    // Both labels are read before the answer, so the comparisons below are with what the layout
    // itself put there.
    const auto blank = pieces(key, "tiaojian2");
    const auto drops = pieces(key, "diaoluo2");
    answer(key, {{"cmd", "Updatashow"}, {"shengyi_level", 30}, {"shengyi_data", {{1, 5, 0, 300, "一阶"}}}});
    expectRich(key, "text1", "<font color=#ffedc2 size=20>一阶</font>", 13);
    EXPECT_EQ(pieces(key, "tiaojian2"), blank);
    EXPECT_EQ(pieces(key, "LV2"), std::vector<MapEntryPiece>{});
    EXPECT_EQ(label(key, "jieshao2"), "【神翼介绍】");
    EXPECT_EQ(drops,
              expected("<font color=#DAA520>怪物掉落：</font><font color=#F5F5DC>特殊材料，高阶装备</font> ", 15));
    EXPECT_EQ(pieces(key, "diaoluo2"), drops);
    forgetRequests();
    press(key, "btn_2");
    EXPECT_EQ(sent(key), (std::vector<json>{{{"type", "Enter_Map"}, {"xuhao", 2}}}));
}

// Adds what the tempering maps need beyond the common fixture. Each kind has a base number, and an
// item's level is its number minus that base: 2003 on base 2000 is level 3, which meets a
// requirement of 3 and earns that map's button its mark.
class MapEntryTempering : public MapEntry {
protected:
    static constexpr const char* kKey = "Panel__Sixiangcuiti";
    // Four kinds with bases 1000, 2000, 3000, 4000 and the levels they require.
    static json data(const std::vector<json>& items, int need2 = 3) {
        // In a row the first value is the base, the third the name and the fifth the required
        // level. The entries of "level" are item numbers matched to the rows by position.
        return {
            {"cmd", "postdata"},
            {"dataTable",
             {{1000, 0, "青龙", 0, 1}, {2000, 0, "白虎", 0, need2}, {3000, 0, "朱雀", 0, 5}, {4000, 0, "玄武", 0, 7}}},
            {"level", items}};
    }
    // Counts the marks instead of looking for one, so a second mark laid over the first by a
    // repeated answer shows up as 2.
    size_t glows(int i) {
        auto b = find(kKey, "btn_" + std::to_string(i));
        size_t n = 0;
        if (b)
            for (const auto& child : b->getChildren())
                n += child->getName() == MapEntryScreen::kGlowName;
        return n;
    }
    // Hides the two-argument count() of the base class, so that one has to be called with its
    // class name, as is done here.
    std::optional<std::string> count(int i) { return MapEntry::count(kKey, i); }
};

TEST_F(MapEntryTempering, AMapIsMarkedOnceWhileTheLevelReachesIt) {
    serverOpens(kKey);
    const struct {
        // All cases run on one open screen, so each starts from the marks the one before left. In
        // the third the levels are 0, 2, 9 and 6 against 1, 3, 5 and 7, so only the third map
        // keeps its mark. In the fourth the first level is 1 again and marks its map, while text,
        // null and a missing entry change nothing.
        std::vector<json> items;
        std::vector<size_t> marks;
    } cases[] = {
        {{1001, 2003, 3005, 4007}, {1, 1, 1, 1}},
        {{1001, 2003, 3005, 4007}, {1, 1, 1, 1}}, // again: still one each
        {{1000, 2002, 3009, 4006}, {0, 0, 1, 0}}, // no longer reached: the mark goes
        {{1001, "x", nullptr}, {1, 0, 1, 0}},     // levels unknown: the marks stay as they were
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(json(c.items).dump());
        answer(kKey, data(c.items));
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(glows(i), c.marks[i - 1]) << i;
    }
    auto glow = std::dynamic_pointer_cast<host::Sprite>(find(kKey, "btn_1")->getChildByName(MapEntryScreen::kGlowName));
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->isBlendAdditive());
    EXPECT_EQ(glow->getLocalZOrder(), 10);
}

TEST_F(MapEntryTempering, TheSlotsShowEachKindsItemWithItsLevel) {
    serverOpens(kKey);
    // The levels come out as 1, 3, 2 and 0. A count is shown from 2 upwards, so the first slot has
    // an item but no number.
    answer(kKey, data({1001, 2003, 3002, 4000}));
    EXPECT_EQ(glows(2), 1u);
    EXPECT_EQ(count(2), std::optional<std::string>("3"));
    EXPECT_EQ(count(3), std::optional<std::string>("2"));
    EXPECT_EQ(count(1), std::nullopt) << "a level of 1 shows no count";
    // Takes the second kind from level 3 to 2, one below its requirement: the mark goes, but the
    // item and its count are still drawn.
    answer(kKey, data({1001, 2002, 3002, 4000}));
    EXPECT_EQ(glows(2), 0u);
    EXPECT_EQ(count(2), std::optional<std::string>("2"));
    expectRich(kKey, "jieshao1", "1级方可进入对应地图</font>", 20);
    expectRich(kKey, "name2txt", "    白虎", 20);
    expectRich(kKey, "name4txt", "    玄武", 20);
    EXPECT_EQ(label(kKey, "title"), "四项淬体");
    ASSERT_TRUE(screen(kKey));
    EXPECT_EQ(screen(kKey)->boundCount(), 4);
    forgetRequests();
    press(kKey, "btn_4");
    EXPECT_EQ(sent(kKey), (std::vector<json>{{{"type", "map_cs"}, {"xuhao", 4}}})) << "unmarked, still sent";
}

TEST_F(MapEntryTempering, TwoLevelAnswersOrOneActivationOpenTheFurnace) {
    serverOpens(kKey);
    events.clear();
    answer(kKey, {{"cmd", "panduan_cuowu"}, {"level_buzu_", 1}});
    EXPECT_EQ(opens("main_furnace"), 0u);
    answer(kKey, {{"cmd", "panduan_cuowu"}, {"level_buzu_", "1"}});
    EXPECT_EQ(opens("main_furnace"), 1u);
    // The first counter is fed by the level answers and the second by the activation answers; a
    // number in one is not added to the other.
    EXPECT_EQ(screen(kKey)->counters(), (std::vector<int64_t>{2, 0}));
    close("main_furnace");
    close(kKey);
    frames(1);

    serverOpens(kKey);
    events.clear();
    EXPECT_EQ(screen(kKey)->counters(), (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(glows(1), 0u);
    answer(kKey, {{"cmd", "weijihuo"}, {"cuiti_weijihuo", 1}});
    EXPECT_EQ(opens("main_furnace"), 1u) << "one activation is enough";
    close("main_furnace");
    frames(1);
    // The level counter alone is only at 1 of 2. The furnace opens because the activation counter
    // reached its threshold earlier, so an answer of either kind looks at both counters.
    answer(kKey, {{"cmd", "panduan_cuowu"}, {"level_buzu_", 1}});
    EXPECT_EQ(opens("main_furnace"), 2u) << "the level counter at 1, the activation counter past its threshold";
    answer(kKey, {{"cmd", "weijihuo"}, {"cuiti_weijihuo", 1}});
    EXPECT_EQ(opens("main_furnace"), 2u) << "open already: left open";
    EXPECT_TRUE(isOpen("main_furnace"));
    EXPECT_EQ(screen(kKey)->counters(), (std::vector<int64_t>{1, 2}));
}

// --- answers beyond what the scripts send

TEST_F(MapEntry, LongShortAndOddRowsDrawWhatFitsAndShowTheRestEmpty) {
    const std::string key = "Panel_Fashion_Map";
    serverOpens(key);
    json many = json::array();
    // Far more rows than the three slots. The third slot must show "地图2", the row at index 2, so
    // the first rows are used and the rest passed over.
    for (int i = 0; i < 10'000; ++i)
        many.push_back({i, 0, "地图" + std::to_string(i), i});
    answer(key, {{"cmd", "updateData"}, {"dataTable", many}});
    EXPECT_EQ(caption(key, "btn_3"), "地图2");
    // Odd values and missing ones are drawn as nothing inside the fixed wording. The second row
    // has only its first value, and the third and fourth entries of the list are no rows at all;
    // each still clears what the long answer drew in its slot.
    answer(key,
           {{"cmd", "updateData"}, {"dataTable", {{json::object(), 0, json::array({1}), true}, {5}, "row", nullptr}}});
    expectRich(key, "contenta1",
               "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>时装等级lv</font>", 15);
    EXPECT_EQ(caption(key, "btn_1"), "");
    expectRich(key, "contentb2", "<font color=#DAA520 size=18>地图怪物：</font><font color=#F5F5DC size=18>级 </font>",
               15);
    expectRich(key, "contenta3",
               "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>时装等级lv</font>", 15);
    // Numbers far out of range and negative fractions only have to leave the slot drawn. The exact
    // text of the level is left open here.
    answer(key, {{"cmd", "updateData"}, {"dataTable", {{1e300, 0, "远", -2.5}}}});
    EXPECT_EQ(caption(key, "btn_1"), "远");
    EXPECT_FALSE(pieces(key, "contenta1").empty());
}

TEST_F(MapEntryTempering, ShortListsWriteOnlyWhatTheyHold) {
    serverOpens(kKey);
    // One row and one item: 1002 on base 1000 is level 2, which meets the requirement of 1, so the
    // first map gets its mark and the count "2". The other slots stay as they were.
    answer(kKey, {{"cmd", "postdata"}, {"dataTable", {{1000, 0, "青龙", 0, 1}}}, {"level", {1002}}});
    EXPECT_EQ(glows(1), 1u);
    EXPECT_EQ(count(1), std::optional<std::string>("2"));
    expectRich(kKey, "name1txt", "    青龙", 20);
    EXPECT_EQ(pieces(kKey, "name2txt"), std::vector<MapEntryPiece>{});
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(glows(i), 0u) << i;
    answer(kKey, {{"cmd", "postdata"}, {"dataTable", "rows"}, {"level", {{{"id", 1}}}}});
    EXPECT_EQ(glows(1), 1u) << "an answer without the map's row says nothing about its mark";
    answer(kKey, {{"cmd", "postdata"}, {"dataTable", {{1000, 0, "青龙", 0, 1}}}});
    EXPECT_EQ(glows(1), 1u) << "nor one without the level";
    // The mark is taken away only when both the requirement and the level are known. The same item
    // at level 2 now faces a requirement of 3, so this is the first of these answers that may
    // remove it.
    answer(kKey, {{"cmd", "postdata"}, {"dataTable", {{1000, 0, "青龙", 0, 3}}}, {"level", {1002}}});
    EXPECT_EQ(glows(1), 0u) << "both known, level 2 of 3";
    EXPECT_TRUE(isOpen(kKey));
}

} // namespace map_entry_screen_test
