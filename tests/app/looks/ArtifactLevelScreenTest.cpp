// The three artifact level screens through the real panel manager, one table over the members:
// the opening request on the step channel, the level pair read once when the screen is built,
// the closing message on the own channel, the redraw at the levels where its rules turn (also at
// fractional and huge levels, and full only by "Full" as the number 1), the "%" of the bow and
// shield rows, the effect sentence in its colours, the showcase and button effects, the skill box
// that follows the finger, the hidden second button, replies that are not drawn, and the layouts.
#include "app/panels/looks/ArtifactLevelScreen.h"

#include "app/Const.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "core/CacheManager.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "core/ScriptValue.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/RichText.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace artifact_level_screen_test {

using nlohmann::json;
using utiltest::tapThrough;

// What each member must be, written out here rather than read from the member table.
struct ArtifactCase {
    // The key opens the panel and finds its widgets. The module is both the name that replies are
    // pushed under and the name of the layout's root, so the showcase effect is looked up through
    // it too.
    std::string key, module, stepPath, ownPath, cmd, artifact, levelField;
    std::string third, fourth; // reply fields of the third and fourth rows
    // Goes with two things: the "%" behind the fourth row, and an effect sentence with two numbers
    // instead of one. A member with true here needs two "N" in its sentence.
    bool percent;
    std::string effectField;
    std::string sentence; // with "N" where the number goes
    // Has to be among the effect ids that the fixture's constructor registers an atlas for.
    int showcase;
    std::string skillIcon, skillName, skillKind, skillDesp;
    std::string title, exchangeCaption;
    bool exchangeSends; // false: the second button opens "main_xilian"
};

// The order counts: some tests take entry 0 or 1 by index and compare with literal names of the
// blade or the bow. The list is a function-local static, so references to its entries stay valid
// for the whole run.
const std::vector<ArtifactCase>& artifactCases() {
    static const std::vector<ArtifactCase> cases{
        {"panel_cutting",
         "PanelCutting",
         "gui.StepCutting.handlePanelData",
         "gui.PanelCutting.handlePanelData",
         "updateCutting",
         "屠龙刀",
         "QieLv",
         "ZSsh",
         "QieSh",
         false,
         "QieSm",
         "<font color=#FFEEC7>攻击怪物概率触发,直接切割怪物<font color=#2DFF00>N%</font>最大生命</font>",
         34074,
         "daye1",
         "惩戒之力",
         "被动技能",
         "切割触发基础概率提升20%",
         "SQtulongdao",
         "兑换",
         true},
        {"extend_invest",
         "PanelCuDouli",
         "gui.StepCuDouli.handlePanelData",
         "gui.PanelCuDouli.handlePanelData",
         "updateCuDouli",
         "后羿弓",
         "DouLv",
         "FYmax",
         "BJsh",
         true,
         "TZ",
         "<font color=#FFEEC7>佩戴同级神弓时,额外提升 攻魔道<font color=#2DFF00>+N%</font>  HP<font "
         "color=#2DFF00>+N%</font></font>",
         34075,
         "douli1",
         "伏羲之力",
         "神器专属",
         "攻击目标时，概率使目标处于失神状态，期间无法使用任何传送物品！",
         "SQhouyigong",
         "精炼",
         false},
        {"extend_exploit",
         "PanelCuHudun",
         "gui.StepCuHudun.handlePanelData",
         "gui.PanelCuHudun.handlePanelData",
         "updateCuHudun",
         "护体盾",
         "Dunlv",
         "FYmax",
         "PSsh",
         true,
         "TZ",
         "<font color=#FFEEC7>佩戴同级护盾时,额外提升 攻魔道<font color=#2DFF00>+N%</font>  HP<font "
         "color=#2DFF00>+N%</font></font>",
         34093,
         "dunpai1",
         "寒冰之触",
         "神器专属",
         "范围技能攻击目标时，概率触发冰冻目标效果，持续时间5秒！",
         "SQhutidun",
         "精炼",
         false},
    };
    return cases;
}

// Replaces each capital "N" of the sentence, so the markup itself may hold none: with "2.5", "+N%"
// becomes "+2.5%", twice in the bow's sentence.
std::string withNumber(std::string sentence, const std::string& number) {
    // The search goes on behind the inserted number, so text just put in is not searched again and
    // the loop ends for whatever number is given.
    for (std::size_t at = sentence.find('N'); at != std::string::npos; at = sentence.find('N', at + number.size()))
        sentence.replace(at, 1, number);
    return sentence;
}

// Gives each test an own avatar with a known power, the pictures the screens load, and helpers
// that open a member, push a reply and read back what was drawn.
class ArtifactLevelScreens : public screentest::ScreenFixture {
protected:
    // The order matters: the ghost is added first, then remembered as the main avatar, and
    // setPower reaches it through that reference. 250 is the power behind the pair 2.5 and 3.5
    // that the button tests expect.
    ArtifactLevelScreens() {
        core::NativeNetClient::getInstance().addGhost(7, Const::GHOST_THIS, 10, 10, "me");
        MainRole.state._mainAvatar = core::GhostManager::getInstance().getMainAvatar();
        setPower(int64_t(250));
        // The three showcase effects of the member table, and 300025, which both buttons play.
        for (int id : {34074, 34075, 34093, 300025})
            device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
        device.file("needload/bg_mmax.png");
        device.file("needload/PanelAvatar/img_di9.png");
    }
    // MainRole.state outlives the fixture, so the reference is dropped here and no later test
    // starts with this one's avatar.
    ~ArtifactLevelScreens() override { MainRole.state._mainAvatar.reset(); }

    // Takes a core::Value so that a test can set an integer as well as a double such as infinity.
    // A failed assertion leaves just this helper, and the calling test runs on.
    void setPower(core::Value power) {
        auto avatar = MainRole.state._mainAvatar.lock();
        ASSERT_TRUE(avatar);
        avatar->setNetValue(Const::net_power, std::move(power));
    }
    // Settles before the check, so a caller that gets past this line can read the widgets at once.
    // A setting that the screen reads while it is built, such as the power, must be in place
    // before the call.
    void openMember(const ArtifactCase& c) {
        open(c.key);
        settle();
        ASSERT_TRUE(isOpen(c.key));
    }
    // Runs a frame after the close, so that callers can look at the requests or open the member
    // again straight away.
    void closeMember(const ArtifactCase& c) {
        close(c.key);
        frames(1);
    }
    // A full reply record of a member at a level.
    static json record(const ArtifactCase& c, json level, json full = 0) {
        // The fields of the next level carry the current field's name with an "n" in front, as in
        // "hp" and "nhp". Current and next values differ in each row, so a label fed from the
        // wrong field shows. The last row goes from 12 to 14.5 to have a fraction in it.
        return {{c.levelField, std::move(level)},
                {"Full", std::move(full)},
                {"Ned", 6},
                {"Sub", 20000},
                {"hp", 1200},
                {"GJmax", 80},
                {c.third, 30},
                {c.fourth, 12},
                {"nhp", 1400},
                {"nGJmax", 90},
                {"n" + c.third, 35},
                {"n" + c.fourth, 14.5},
                {c.effectField, 2.5}};
    }
    // Wraps the data as the server would, under the member's own command, and settles, so the
    // labels can be read right after it.
    void reply(const ArtifactCase& c, const json& data) {
        push(c.module, json{{"cmd", c.cmd}, {"dataTable", data}});
        settle();
    }
    std::string label(const ArtifactCase& c, const std::string& name) { return text(holder(c.key), name); }
    // Returns the numbers of the lit stars in rising order, so a gap shows as well as a wrong
    // count. A star that is not lit must carry the "star_an" picture, and a missing star is left
    // out of the list.
    std::vector<int> litStars(const ArtifactCase& c) {
        std::vector<int> out;
        for (int i = 1; i <= 10; ++i) {
            auto star = widget<host::ImageView>(c.key, "star" + std::to_string(i));
            if (star && star->getTextureName() == "star") {
                out.push_back(i);
            } else if (star) {
                EXPECT_EQ(star->getTextureName(), "star_an") << i;
            }
        }
        return out;
    }
    // The effect the named sprite under a widget plays, or 0.
    int effectOn(const host::NodePtr& parent) {
        // A missing parent, a child of another kind and a sprite without an animation all come out
        // as 0, so a test can ask before anything has been drawn.
        auto s = parent ? std::dynamic_pointer_cast<host::Sprite>(parent->getChildByName("spriteEffect")) : nullptr;
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        return a && *a ? static_cast<int>((*a)->id) : 0;
    }
    // The text pieces of a rich label: text, size and colour as 0xRRGGBB.
    using Piece = std::tuple<std::string, float, int>;
    // Packs the colour into one number, so red 0x2D, green 0xFF and blue 0 give 0x2DFF00. Elements
    // that are not text are skipped.
    static std::vector<Piece> pieces(const UIRichLabel& label) {
        std::vector<Piece> out;
        for (const auto& e : label.getRichText()->getElements())
            if (e.type == host::RichElement::Type::Text)
                out.emplace_back(e.text, e.fontSize, e.color.r << 16 | e.color.g << 8 | e.color.b);
        return out;
    }
    // Builds a reference label from the markup with the same class the screen uses, so both sides
    // are split into pieces alike. The colours themselves are checked against literal values in
    // the sentence test.
    static std::vector<Piece> expected(const std::string& markup, float size) {
        auto l = UIRichLabel::create();
        l->setRichLabel(markup, std::string("test"), size);
        return pieces(*l);
    }
    // Takes a point one unit inside the widget's corner and uses it for both start and current
    // location, so the finger has not moved. Without a widget the touch keeps its default values.
    host::Touch touchOn(const host::WidgetPtr& w) {
        host::Touch t;
        if (w)
            t.location = t.startLocation = w->convertToWorldSpace({1, 1});
        return t;
    }

    // As a member it exists before the constructor's body runs, which already registers atlases
    // and files with it.
    screentest::DeviceFiles device;
};

// Each round forgets the earlier requests before it opens the member, because the opening itself
// is what is being measured.
TEST_F(ArtifactLevelScreens, OpeningAsksOnTheStepChannelAndLoadsTheBackgrounds) {
    for (const auto& c : artifactCases()) {
        SCOPED_TRACE(c.module);
        forgetRequests();
        openMember(c);
        // The braces are the list, the object and its one pair. Comparing whole lists also fails
        // on a second opening request.
        EXPECT_EQ(scriptsTo(c.stepPath), (std::vector<json>{{{"btn", "openbg"}}}));
        EXPECT_TRUE(scriptsTo(c.ownPath).empty()) << "the own channel hears only the closing";
        const struct {
            const char* name;
            const char* picture;
        } backgrounds[] = {{"bg", "needload/bg_mmax.png"}, {"leftBg", "needload/PanelAvatar/img_di9.png"}};
        for (const auto& b : backgrounds) {
            auto image = widget<host::ImageView>(c.key, b.name);
            ASSERT_TRUE(image) << b.name;
            EXPECT_EQ(image->getTextureName(), b.picture);
            EXPECT_FALSE(image->isTouchEnabled()) << b.name;
        }
        EXPECT_EQ(label(c, "neednum"), "") << "the layout's texts show until the first reply";
        // The showcase hangs on the layout's root, which is why the root is looked up by the
        // module name.
        EXPECT_EQ(effectOn(holder(c.key)->findByName(c.module)), 0) << "no showcase before a reply";
        closeMember(c);
    }
}

// The expected pair is the power divided by 100 and that number plus one: 250 gives 2.5 and 3.5,
// 400 gives 4 and 5.
TEST_F(ArtifactLevelScreens, LevelUpCarriesThePairReadWhenTheScreenWasBuilt) {
    for (const auto& c : artifactCases()) {
        SCOPED_TRACE(c.module);
        // The round before leaves the power at 400, so each member has to start from 250 again.
        setPower(int64_t(250));
        openMember(c);
        forgetRequests();
        // Begins after the opening, so the two presses alone lie between here and the check of the
        // sounds.
        screentest::PlayedSounds sounds;
        tapThrough(widget(c.key, "btnJinJie"));
        tapThrough(widget(c.key, "btnJinJie"));
        const json claim{{"btn", "btnJinJie"}, {"NowLv", 2.5}, {"NetLv", 3.5}};
        EXPECT_EQ(scriptsTo(c.stepPath), std::vector<json>(2, claim)) << "a second press asks again";
        // The JSON comparison above ignores the order of the keys, so the raw text is compared as
        // well.
        EXPECT_EQ(requests().back().payload, R"({"btn":"btnJinJie","NowLv":2.5,"NetLv":3.5})");
        EXPECT_EQ(sounds.files(), std::vector<std::string>(2, "sound/btnclick.mp3"));

        // A level-up on the server and a new reply change nothing of what the button claims.
        setPower(int64_t(400));
        // The reply carries level 4, in step with the new power of 400, and still the button must
        // send 2.5 and 3.5.
        reply(c, record(c, 4));
        forgetRequests();
        tapThrough(widget(c.key, "btnJinJie"));
        EXPECT_EQ(scriptsTo(c.stepPath), std::vector<json>{claim});
        closeMember(c);

        // The next opening reads the power again; a whole level is written without a fraction.
        openMember(c);
        forgetRequests();
        tapThrough(widget(c.key, "btnJinJie"));
        // Only the raw text can tell 4 from 4.0, since the two compare equal as JSON values.
        EXPECT_EQ(requests().back().payload, R"({"btn":"btnJinJie","NowLv":4,"NetLv":5})");
        closeMember(c);
    }
}

// The avatar is dropped before the opening, because the level pair is read while the screen is
// built.
TEST_F(ArtifactLevelScreens, WithoutTheOwnGhostTheButtonsSendNothing) {
    MainRole.state._mainAvatar.reset();
    const auto& c = artifactCases()[0];
    logs.clear();
    openMember(c);
    std::size_t said = 0;
    for (const auto& l : logs)
        said += l.rfind("artifact PanelCutting:", 0) == 0 && l.find("ghost") != std::string::npos;
    // One line for the whole opening: the missing ghost must be reported, but not once per button.
    EXPECT_EQ(said, 1u);
    forgetRequests();
    tapThrough(widget(c.key, "btnJinJie"));
    auto second = widget(c.key, "btnDuihuan");
    ASSERT_TRUE(second);
    // The layout hides this button. It is shown here so that the tap reaches it, otherwise sending
    // nothing would prove nothing about its handler.
    second->setVisible(true);
    tapThrough(second);
    // Looks at the messages of all channels, not just the step channel.
    EXPECT_TRUE(scripts().empty());
    closeMember(c);
}

TEST_F(ArtifactLevelScreens, WithAPowerThatIsNoFiniteNumberTheButtonsSendNothing) {
    const auto& c = artifactCases()[0];
    // JSON has no way to write either value, so no pair made from them could be sent as numbers.
    for (double power : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(power);
        setPower(power);
        logs.clear();
        openMember(c);
        std::size_t said = 0;
        for (const auto& l : logs)
            if (l.rfind("artifact PanelCutting:", 0) == 0) { // the screen's own word, not a loader's
                ++said;
                // Keeps the two causes apart in the log: the ghost exists here, and it is its
                // power that cannot be used.
                EXPECT_EQ(l.find("ghost"), std::string::npos) << "the ghost is there: " << l;
                EXPECT_NE(l.find("finite"), std::string::npos) << l;
            }
        EXPECT_EQ(said, 1u);
        forgetRequests();
        tapThrough(widget(c.key, "btnJinJie"));
        EXPECT_TRUE(scripts().empty());
        closeMember(c);
    }
}

// Closes each member twice, once through the panel manager and once through its own button, and
// expects the same single message from both.
TEST_F(ArtifactLevelScreens, ClosingSendsTheClosingMessageOnTheOwnChannel) {
    for (const auto& c : artifactCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        forgetRequests();
        closeMember(c);
        std::vector<std::string> own;
        // Goes through the raw requests, so that the exact text of the closing message is fixed,
        // including the empty "params" object, and nothing may go to the step channel meanwhile.
        for (const auto& r : requests()) {
            EXPECT_NE(r.path, c.stepPath);
            if (r.path == c.ownPath)
                own.push_back(r.payload);
        }
        EXPECT_EQ(own, std::vector<std::string>{R"({"actionid":"panelClose","params":{}})"});

        // The close button goes the same way.
        openMember(c);
        forgetRequests();
        tapThrough(widget(c.key, "panel_close"));
        // The close button's effect is looked at one frame after the tap, as with closeMember.
        frames(1);
        EXPECT_FALSE(isOpen(c.key));
        EXPECT_EQ(scriptsTo(c.ownPath), (std::vector<json>{{{"actionid", "panelClose"}, {"params", json::object()}}}));
        EXPECT_TRUE(scriptsTo(c.stepPath).empty());
    }
}

TEST_F(ArtifactLevelScreens, StarsNeedTextsAndSkillTextFollowTheLevel) {
    // The 6 in both texts is the "Ned" field of the record. The first text belongs to levels 0 to
    // 9, the second to levels 10 to 19.
    const std::string first = "进阶需消耗神器碎片：6个", shining = "进阶需消耗闪耀的神器碎片：6个";
    const std::vector<int> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // In this order on one open screen: once the button is hidden it stays hidden.
    const struct {
        // From 1 to 20 the stars count within tens, and a full ten lights all of them: 10 gives
        // ten stars, 11 gives one, 15 gives five, 20 gives ten again. Level 0 gives none.
        int64_t level;
        // Kept as JSON because the kind of the value matters: 1, 1.0 and "1" are full, while 2,
        // "full" and true are not.
        json fullField;
        bool full; // drawn as full
        std::vector<int> lit;
        // Empty stands for level 20, where the full text is expected whether or not the record
        // says full.
        std::string need; // "" : the full text of the member
    } steps[] = {
        {0, 0, false, {}, first},
        {9, 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}, first},
        {10, 0, false, ten, shining},
        {11, 0, false, {1}, shining},
        {15, 0, false, {1, 2, 3, 4, 5}, shining},
        // Only 1 is full, a numeric text too; the level alone is not.
        {20, 2, false, ten, ""},
        {20, "full", false, ten, ""},
        {5, true, false, {1, 2, 3, 4, 5}, first},
        // Full follows the field, not the level: the need text and stars still follow the level.
        {12, 1, true, {1, 2}, shining},
        {20, 1, true, ten, ""},
        {20, 1.0, true, ten, ""},
        {20, "1", true, ten, ""},
    };
    for (const auto& c : artifactCases()) {
        openMember(c);
        for (const auto& s : steps) {
            SCOPED_TRACE(c.module + " level " + std::to_string(s.level) + " Full " + s.fullField.dump());
            reply(c, record(c, s.level, s.fullField));
            EXPECT_EQ(label(c, "labName"), c.artifact + " Lv." + std::to_string(s.level));
            EXPECT_EQ(litStars(c), s.lit);
            EXPECT_EQ(label(c, "neednum"), s.need.empty() ? "神器·" + c.artifact + " 已满级！" : s.need);
            // Follows the full flag and not the level: at level 15 with "Full" 0 the label still
            // tells the player to reach Lv.10, and at level 12 with "Full" 1 it says activated.
            EXPECT_EQ(label(c, "skillOpen"), s.full ? "该被动技能已经成功激活" : "提升至Lv.10自动激活");
            const std::string fourth = c.percent ? "14.5%" : "14.5";
            // The "n" values of the record in the order of the four labels below. Drawn as full,
            // all four give way to the same word, and so does the cost.
            const std::vector<std::string> next{"1400", "90", "35", fourth};
            const char* nextLabels[] = {"nextHp", "nextGj", "nextGd", "nextQgSh"};
            for (std::size_t i = 0; i < next.size(); ++i)
                EXPECT_EQ(label(c, nextLabels[i]), s.full ? "已满级" : next[i]) << nextLabels[i];
            EXPECT_EQ(label(c, "lblVcoin"), s.full ? "已满级" : "20000");
            // The one check that depends on the order of the steps: a step that is not full,
            // placed after a full one, would find the button still hidden.
            EXPECT_EQ(widget(c.key, "btnJinJie")->isVisible(), !s.full);
        }
        closeMember(c);
    }
}

TEST_F(ArtifactLevelScreens, LevelsOutsideTheRangeKeepTheNeedTextAndStillCountStars) {
    const auto& c = artifactCases()[1];
    openMember(c);
    // Puts a known need text on the label first, which the levels outside 0 to 20 then have to
    // leave alone.
    reply(c, record(c, 10));
    const std::string before = label(c, "neednum");
    const struct {
        int64_t level;
        // Counting within tens stops at the ends of the range: 35 lights all ten, not five, and
        // -12 lights none, not two.
        std::size_t lit;
    } cases[] = {{21, 10}, {35, 10}, {-1, 0}, {-12, 0}};
    for (const auto& s : cases) {
        SCOPED_TRACE(s.level);
        reply(c, record(c, s.level));
        EXPECT_EQ(label(c, "neednum"), before);
        EXPECT_EQ(litStars(c).size(), s.lit);
        EXPECT_EQ(label(c, "labName"), "后羿弓 Lv." + std::to_string(s.level));
    }
    closeMember(c);
}

// The name shows the level as sent, while the stars count whole steps: 9.5 lights nine, 10.5 none
// because just half a step of the second ten is done, and 19.5 lights nine again.
TEST_F(ArtifactLevelScreens, FractionalAndHugeLevelsAreDrawnByTheSameRules) {
    const auto& c = artifactCases()[0];
    openMember(c);
    reply(c, record(c, 4));
    const std::string first = "进阶需消耗神器碎片：6个", shining = "进阶需消耗闪耀的神器碎片：6个";
    const struct {
        // Kept as JSON to send fractions, numeric text and the largest and smallest 64-bit
        // integers in the form a server could. Huge numbers are named with up to fourteen
        // significant digits and no trailing zeros, so 18446744073709551615 reads
        // 1.844674407371e+19.
        json level;
        std::string name;
        std::size_t lit;
        // The limits hold for fractions too: 9.5 is still below 10, 19.5 still below 20, while
        // 20.5 and -0.5 lie outside and change nothing.
        std::string need; // "" : the label keeps the text before
    } cases[] = {
        {9.5, "屠龙刀 Lv.9.5", 9, first},
        {"9.5", "屠龙刀 Lv.9.5", 9, first},
        {0.5, "屠龙刀 Lv.0.5", 0, first},
        {10.5, "屠龙刀 Lv.10.5", 0, shining},
        {19.5, "屠龙刀 Lv.19.5", 9, shining},
        {20.5, "屠龙刀 Lv.20.5", 10, ""},
        {1e300, "屠龙刀 Lv.1e+300", 10, ""},
        {json::number_unsigned_t(18446744073709551615u), "屠龙刀 Lv.1.844674407371e+19", 10, ""},
        {json::number_integer_t(-9223372036854775807 - 1), "屠龙刀 Lv.-9.2233720368548e+18", 0, ""},
        {-0.5, "屠龙刀 Lv.-0.5", 0, ""},
    };
    json before = record(c, 3);
    // The earlier reply asks for 9 pieces and the tested one for 6, so the number in the label
    // tells a kept text from a newly written one.
    before["Ned"] = 9;
    for (const auto& s : cases) {
        SCOPED_TRACE(s.level.dump());
        // Sets the label back before each case, so that no case inherits the text of the one
        // before.
        reply(c, before);
        reply(c, record(c, s.level));
        EXPECT_EQ(label(c, "labName"), s.name);
        EXPECT_EQ(litStars(c).size(), s.lit);
        EXPECT_EQ(label(c, "neednum"), s.need.empty() ? "进阶需消耗神器碎片：9个" : s.need);
        EXPECT_EQ(label(c, "curHp"), "1200");
    }
    closeMember(c);
}

TEST_F(ArtifactLevelScreens, TheFourthRowCarriesPercentOnTheBowAndShieldOnly) {
    for (const auto& c : artifactCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        reply(c, record(c, 3));
        EXPECT_EQ(label(c, "curHp"), "1200");
        EXPECT_EQ(label(c, "curGj"), "80");
        EXPECT_EQ(label(c, "curGd"), "30");
        EXPECT_EQ(label(c, "curQgSh"), c.percent ? "12%" : "12");
        EXPECT_EQ(label(c, "nextQgSh"), c.percent ? "14.5%" : "14.5");
        // A row the server leaves out is empty, without a "%" of its own.
        json data = record(c, 3);
        // Only the current value goes. The label showed 12 from the reply before, so an empty
        // label proves that the redraw clears it rather than skipping it.
        data.erase(c.fourth);
        // A value that is text and not a number has to reach its label unchanged.
        data[c.third] = "30-40";
        reply(c, data);
        EXPECT_EQ(label(c, "curQgSh"), "");
        EXPECT_EQ(label(c, "curGd"), "30-40");
        closeMember(c);
    }
}

TEST_F(ArtifactLevelScreens, TheEffectSentenceCarriesTheNumberInItsColour) {
    for (const auto& c : artifactCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        reply(c, record(c, 3));
        // Fetched once and read again after the second reply, so the redraw has to refill this
        // same label.
        auto rich = widget<UIRichLabel>(c.key, "richLabel_attrdesc");
        ASSERT_TRUE(rich);
        EXPECT_EQ(pieces(*rich), expected(withNumber(c.sentence, "2.5"), 15));
        // The sentence in its outer colour, each number in the inner one.
        std::size_t numbers = 0;
        for (const auto& [piece, fontSize, colour] : pieces(*rich)) {
            SCOPED_TRACE(piece);
            // A piece counts as a number if it holds "2.5%", which also matches the "+2.5%" of the
            // bow and the shield.
            const bool isNumber = piece.find("2.5%") != std::string::npos;
            numbers += isNumber;
            EXPECT_EQ(colour, isNumber ? 0x2DFF00 : 0xFFEEC7);
        }
        // The blade's sentence names one number, the other two name it twice. The count also keeps
        // the loop from passing when no number was drawn at all.
        EXPECT_EQ(numbers, c.percent ? 2u : 1u);
        json data = record(c, 3);
        // A small fraction must be written out in full as well, neither rounded to 0 nor put in
        // exponent form.
        data[c.effectField] = 0.01;
        reply(c, data);
        EXPECT_EQ(pieces(*rich), expected(withNumber(c.sentence, "0.01"), 15));
        closeMember(c);
    }
}

TEST_F(ArtifactLevelScreens, EffectsPlayUnderOneChildEachAndAHiddenButtonStaysHidden) {
    for (const auto& c : artifactCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        auto root = holder(c.key)->findByName(c.module);
        ASSERT_TRUE(root);
        auto up = widget(c.key, "btnJinJie");
        auto second = widget(c.key, "btnDuihuan");
        reply(c, record(c, 5));
        // The second reply is there on purpose: it would add a second child to each parent if the
        // redraw did not reuse the first.
        reply(c, record(c, 6));
        EXPECT_EQ(effectOn(root), c.showcase);
        EXPECT_EQ(effectOn(up), 300025);
        EXPECT_EQ(effectOn(second), 300025) << "the hidden button has its effect too";
        for (const host::NodePtr& parent : {root, host::NodePtr(up), host::NodePtr(second)}) {
            // Counts the children by name, because getChildByName alone would hide a duplicate.
            int named = 0;
            for (const auto& child : parent->getChildren())
                named += child && child->getName() == "spriteEffect";
            EXPECT_EQ(named, 1) << parent->getName() << ": later redraws reuse the child";
        }
        reply(c, record(c, 20, 1));
        EXPECT_FALSE(up->isVisible());
        // Level 19 with "Full" 0 would call for the button again, yet within one opening the
        // hiding is final.
        reply(c, record(c, 19, 0));
        EXPECT_FALSE(up->isVisible()) << "once hidden, never shown again";
        EXPECT_FALSE(second->isVisible()) << "the screen never shows the second button";
        closeMember(c);
        // Opening again after the close starts with the button visible, so the hiding belongs to
        // the one opening and not to the member.
        openMember(c);
        EXPECT_TRUE(widget(c.key, "btnJinJie")->isVisible()) << "a new opening starts over";
        closeMember(c);
    }
}

TEST_F(ArtifactLevelScreens, TheSkillBoxShowsWhileAFingerRestsOnTheSkill) {
    for (const auto& c : artifactCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        reply(c, record(c, 12));
        auto skill = widget(c.key, "cj_skill");
        auto box = widget(c.key, "box_skill_tip");
        ASSERT_TRUE(skill && box);
        EXPECT_FALSE(box->isVisible());
        EXPECT_TRUE(skill->isTouchEnabled());
        EXPECT_EQ(widget<host::ImageView>(c.key, "skillIcon")->getTextureName(), c.skillIcon);
        EXPECT_EQ(label(c, "skillName"), c.skillName);
        EXPECT_EQ(label(c, "skillZb"), c.skillKind);
        EXPECT_EQ(label(c, "skillDesp"), c.skillDesp);
        screentest::PlayedSounds sounds;
        host::Touch t = touchOn(skill);
        // The touch handlers are called one by one instead of through a tap, because the box has
        // to be looked at while the finger is still down.
        ASSERT_TRUE(skill->onTouchBegan(t));
        EXPECT_TRUE(seen(c.key, "box_skill_tip"));
        skill->onTouchEnded(t);
        EXPECT_FALSE(box->isVisible());
        // Touching again shows that the box comes back after it was hidden, and sets up the other
        // way a touch can end, by being cancelled.
        ASSERT_TRUE(skill->onTouchBegan(t));
        EXPECT_TRUE(box->isVisible());
        skill->onTouchCancelled(t);
        EXPECT_FALSE(box->isVisible());
        EXPECT_TRUE(sounds.files().empty()) << "the skill touch plays no sound";
        closeMember(c);
    }
}

// The blade's second button sends the same level pair as its level-up button under its own name.
// The other two send nothing to the server and ask for the panel "main_xilian".
TEST_F(ArtifactLevelScreens, TheSecondButtonExchangesOnTheBladeAndOpensTheRefiningElsewhere) {
    for (const auto& c : artifactCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        auto second = widget<host::Button>(c.key, "btnDuihuan");
        ASSERT_TRUE(second);
        EXPECT_FALSE(second->isVisible()) << "hidden by the layout";
        EXPECT_EQ(second->getTitleText(), c.exchangeCaption);
        // Shown here only so that a finger can reach it.
        second->setVisible(true);
        forgetRequests();
        // Requests and events are both cleared before the tap, so each branch can check that the
        // other way was not taken as well.
        events.clear();
        tapThrough(second);
        frames(1);
        std::vector<json> opened;
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL))
            opened.push_back(e.fields);
        if (c.exchangeSends) {
            EXPECT_EQ(scriptsTo(c.stepPath),
                      (std::vector<json>{{{"btn", "btnDuihuan"}, {"NowLv", 2.5}, {"NetLv", 3.5}}}));
            EXPECT_TRUE(opened.empty());
        } else {
            EXPECT_TRUE(scriptsTo(c.stepPath).empty());
            EXPECT_EQ(opened, (std::vector<json>{{{"str", "main_xilian"}}})) << "no further field";
        }
        // Runs for the blade too, which opened nothing, and keeps the refining panel of one round
        // from standing open in the next.
        close("main_xilian");
        closeMember(c);
    }
}

TEST_F(ArtifactLevelScreens, RepliesOfAnotherKindOrWithoutANumericLevelAreNotDrawn) {
    const auto& c = artifactCases()[0];
    openMember(c);
    reply(c, record(c, 4));
    // Two labels stand for the whole drawing: the name follows the level, the first row follows
    // "hp".
    const auto drawn = [&] { return std::make_pair(label(c, "labName"), label(c, "curHp")); };
    const auto before = drawn();
    ASSERT_EQ(before.first, "屠龙刀 Lv.4");
    json other = record(c, 9);
    // The level is 9 instead of 4 and "hp" is 1 instead of 1200, so a reply drawn by mistake
    // changes at least one of the two labels.
    other["hp"] = 1;
    push("PanelCuDouli", json{{"cmd", "updateCuDouli"}, {"dataTable", other}});
    // The first push goes to another member's module, this one to the right module with another
    // member's command, and the next has no command at all.
    push(c.module, json{{"cmd", "updateCuDouli"}, {"dataTable", other}});
    push(c.module, json{{"dataTable", other}});
    // Text must be a finite number from end to end: "9级" merely begins with one, and "inf" and
    // "nan" are forms that common number parsers accept.
    for (const json& level : {json(nullptr), json("九"), json("9级"), json(true), json(json::array({9})),
                              json(json::object({{"v", 9}})), json("inf"), json("nan")}) {
        json data = other;
        data[c.levelField] = level;
        push(c.module, json{{"cmd", c.cmd}, {"dataTable", data}});
    }
    json noLevel = other;
    noLevel.erase(c.levelField);
    push(c.module, json{{"cmd", c.cmd}, {"dataTable", noLevel}});
    // From here on the envelope is wrong and not the level: the table is an array, then absent,
    // and at last the message is not JSON.
    push(c.module, json{{"cmd", c.cmd}, {"dataTable", json::array({other})}});
    push(c.module, json{{"cmd", c.cmd}});
    push(c.module, std::string("{not json"));
    // One settling for all pushes above: what counts is that the drawing is unchanged after the
    // whole series.
    settle();
    EXPECT_EQ(drawn(), before);
    // A level sent as numeric text still reads.
    other[c.levelField] = "9";
    // Also shows that the screen still takes replies after all the bad ones, so the unchanged
    // labels above were not those of a screen that had stopped.
    reply(c, other);
    EXPECT_EQ(drawn(), std::make_pair(std::string("屠龙刀 Lv.9"), std::string("1")));
    closeMember(c);
}

// The layouts: each loads, its root is its last row with parent 0, and every named widget that the
// screen or its member row fixes has its kind, text and visibility.
TEST_F(ArtifactLevelScreens, EachLayoutHoldsTheNamedWidgets) {
    // The values are compared with the type numbers in the layout's rows, so they have to match
    // the numbers used there.
    enum Kind { Panel = 0, Image = 1, Button = 2, Label = 3, Rich = 13 };
    struct Row {
        std::string name;
        int type;
        // Left unset where the test does not fix the content. An empty text, by contrast, requires
        // the widget to be empty.
        std::optional<std::string> text; // a label's text, a button's caption or an image's picture
        bool visible;
    };
    for (const auto& c : artifactCases()) {
        SCOPED_TRACE(c.module);
        const std::string path = "uilayout/" + c.module + ".uif";
        // The layout is read twice: as plain rows, which show duplicates and raw fields, and as
        // built widgets, which show that each row really became a widget of its kind.
        auto rows = UILayoutLoader::readRows(path);
        ASSERT_TRUE(rows);
        const UILayoutNode* last = screentest::lastTopRow(*rows);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->n, c.module);
        auto root = UILayoutLoader::load(path);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), c.module);
        EXPECT_FLOAT_EQ(root->getContentSize().width, 997);
        EXPECT_FLOAT_EQ(root->getContentSize().height, 576);

        std::vector<Row> want{
            {"bg", Image, std::nullopt, true},
            {"left_bg", Image, std::nullopt, true},
            {"leftBg", Image, std::nullopt, true},
            {"mypage1", Image, c.title, true},
            {"img_title", Image, "qiege", true},
            {"labName", Label, "", true},
            {"neednum", Label, "", true},
            {"richLabel_attrdesc", Rich, std::nullopt, true},
            {"lblVcoin", Label, "", true},
            {"btnJinJie", Button, std::nullopt, true},
            {"btnDuihuan", Button, c.exchangeCaption, false},
            {"panel_close", Button, std::nullopt, true},
            {"cj_skill", Image, c.skillIcon, true},
            {"box_skill_tip", Image, std::nullopt, false},
            {"skillIcon", Image, std::nullopt, true},
            {"skillName", Label, std::nullopt, true},
            {"skillZb", Label, std::nullopt, true},
            {"skillDesp", Label, std::nullopt, true},
            {"skillOpen", Label, std::nullopt, true},
        };
        for (const char* n : {"curHp", "curGj", "curGd", "curQgSh", "nextHp", "nextGj", "nextGd", "nextQgSh"})
            want.push_back({n, Label, "", true});
        // All ten stars start unlit, so before the first reply the screen shows level 0.
        for (int i = 1; i <= 10; ++i)
            want.push_back({"star" + std::to_string(i), Image, "star_an", true});
        for (const auto& w : want) {
            SCOPED_TRACE(w.name);
            const UILayoutNode* row = nullptr;
            // Counts all rows of the name, since the screen finds its widgets by name and a second
            // one would make the lookup ambiguous.
            int count = 0;
            for (const auto& r : *rows)
                if (r.n == w.name) {
                    row = &r;
                    ++count;
                }
            ASSERT_TRUE(row);
            EXPECT_EQ(count, 1) << "one widget of the name";
            EXPECT_EQ(row->type, w.type);
            // A row without the visibility field counts as hidden.
            EXPECT_EQ(row->v.value_or(false), w.visible);
            if (w.text) {
                // An image keeps its picture in "res", while labels and buttons keep their words
                // in "text".
                EXPECT_EQ(w.type == Image ? row->res : row->text, w.text);
            }
            // Searches the whole tree, so the widget may sit at any depth, unlike the backgrounds
            // and the skill box, which are looked up as direct children.
            auto built = root->findByName(w.name);
            ASSERT_TRUE(built) << "built and placed";
            switch (w.type) {
            case Image:
                EXPECT_TRUE(std::dynamic_pointer_cast<host::ImageView>(built));
                break;
            case Button:
                EXPECT_TRUE(std::dynamic_pointer_cast<host::Button>(built));
                break;
            case Label:
                EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(built));
                break;
            case Rich:
                EXPECT_TRUE(std::dynamic_pointer_cast<UIRichLabel>(built));
                break;
            default:
                break;
            }
        }
        // The backgrounds that the screen loads into stand right under the root.
        for (const char* direct : {"bg", "leftBg"})
            EXPECT_TRUE(root->getChildByName(direct)) << direct;
        // The skill box lies above the rest.
        auto box = root->getChildByName("box_skill_tip");
        ASSERT_TRUE(box);
        // The loop leaves the last child that is not null in here. Siblings of equal order are
        // drawn in sequence, so the last one lies on top, and a widget added behind the box in the
        // layout would fail the check.
        host::NodePtr top;
        for (const auto& child : root->getChildren())
            if (child)
                top = child;
        EXPECT_EQ(top, box);
    }
}

} // namespace artifact_level_screen_test
