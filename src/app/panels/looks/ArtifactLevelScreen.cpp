/*
 * Runs the screens of three artifacts with one class, where a Member row supplies what differs:
 * module name, script paths, reply fields, texts, effect and skill. factory ties a module name to
 * its row, and the constructor listens for that row's reply command. Opening the screen sends
 * "openbg", and each reply with a "dataTable" object goes to updateData, which redraws labels,
 * stars, effects and skill texts. The level pair the buttons send does not come from these
 * replies: initBtns reads it once from the player's avatar while the view is built.
 */
#include "app/panels/looks/ArtifactLevelScreen.h"

#include "app/Const.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "core/MainAvatar.h"
#include "core/ScriptValue.h"
#include "host/ImageView.h"
#include "host/Log.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Paired by index with Member::curFields, and the list below with nextFields. A change of order
// here must be made in artifactMember too, or values land under the wrong label.
constexpr std::array<const char*, 4> kArtifactCurLabels{"curHp", "curGj", "curGd", "curQgSh"};
constexpr std::array<const char*, 4> kArtifactNextLabels{"nextHp", "nextGj", "nextGd", "nextQgSh"};
constexpr const char* kArtifactSkillOn = "该被动技能已经成功激活";
constexpr const char* kArtifactSkillOff = "提升至Lv.10自动激活";
constexpr float kArtifactSentenceSize = 15;

// A row's value as sent; "%" goes only behind a value that is there.
std::string artifactRowText(const nlohmann::json& data, const std::string& field, bool percent) {
    // An empty value stays empty, so a missing field never shows as a lone percent sign, while
    // "12" becomes "12%".
    std::string shown = ScriptPanel::text(data, field);
    if (percent && !shown.empty())
        shown += "%";
    return shown;
}

// The player's inner power as levels, read from the own ghost. Without a pair the reason is given:
// there is no own ghost yet, or its power is no finite number.
std::optional<ArtifactLevelScreen::LevelPair> artifactLevelPair(std::string& missing) {
    auto avatar = MainRole.state._mainAvatar.lock();
    if (!avatar) {
        missing = "no own ghost";
        return std::nullopt;
    }
    // An attribute the server has not set reads as 0, as the ghost's other values do.
    const double power = core::toNumber(avatar->NetAttr(Const::net_power), 0);
    // Infinity and NaN are refused here, so a pair that exists always holds finite numbers.
    if (!std::isfinite(power)) {
        missing = "the own inner power is no finite number";
        return std::nullopt;
    }
    // One level is 100 points of power: 700 gives the pair 7 and 8. Nothing is rounded, so 250
    // gives 2.5 and 3.5.
    const double now = power / 100;
    return ArtifactLevelScreen::LevelPair{now, now + 1};
}

ArtifactLevelScreen::Member artifactMember(const std::string& name, std::string key, std::string cmd,
                                           std::string artifact, std::string levelField, const std::string& third,
                                           const std::string& fourth, bool percent, std::string effectField,
                                           std::vector<std::string> sentence, int showcase,
                                           ArtifactLevelScreen::Skill skill, ArtifactLevelScreen::Exchange exchange) {
    ArtifactLevelScreen::Member m;
    // The module name and both script paths grow from the one short name: "Cutting" gives
    // "PanelCutting", "gui.StepCutting.handlePanelData" and "gui.PanelCutting.handlePanelData".
    // The module name also selects the layout file in initView.
    m.module = "Panel" + name;
    m.key = std::move(key);
    m.stepPath = "gui.Step" + name + ".handlePanelData";
    m.ownPath = "gui.Panel" + name + ".handlePanelData";
    m.cmd = std::move(cmd);
    m.artifact = std::move(artifact);
    m.levelField = std::move(levelField);
    m.curFields = {"hp", "GJmax", third, fourth};
    // The next-level fields are the current ones with an "n" in front, so "ZSsh" is paired with
    // "nZSsh". The first two are the same for every artifact.
    m.nextFields = {"nhp", "nGJmax", "n" + third, "n" + fourth};
    m.fourthPercent = percent;
    m.effectField = std::move(effectField);
    m.sentence = std::move(sentence);
    m.showcaseEffect = showcase;
    m.skill = std::move(skill);
    m.exchange = exchange;
    return m;
}

std::vector<std::string> artifactWornSentence(const std::string& worn) {
    // Three pieces leave two gaps, and effectSentence puts the same number into both, so the two
    // bonuses always read alike.
    return {"<font color=#FFEEC7>" + worn + ",额外提升 攻魔道<font color=#2DFF00>+",
            "%</font>  HP<font color=#2DFF00>+", "%</font></font>"};
}

} // namespace

const std::vector<ArtifactLevelScreen::Member>& ArtifactLevelScreen::members() {
    // Built once on first use and not changed afterwards. That keeps the pointers from member(),
    // and the one captured by factory(), valid for the rest of the run.
    static const std::vector<Member> rows = [] {
        std::vector<Member> m;
        m.push_back(artifactMember(
            "Cutting", "panel_cutting", "updateCutting", "屠龙刀", "QieLv", "ZSsh", "QieSh", false, "QieSm",
            {"<font color=#FFEEC7>攻击怪物概率触发,直接切割怪物<font color=#2DFF00>", "%</font>最大生命</font>"}, 34074,
            {"daye1", "惩戒之力", "被动技能", "切割触发基础概率提升20%"}, Exchange::SendOnStep));
        m.push_back(artifactMember(
            "CuDouli", "extend_invest", "updateCuDouli", "后羿弓", "DouLv", "FYmax", "BJsh", true, "TZ",
            artifactWornSentence("佩戴同级神弓时"), 34075,
            {"douli1", "伏羲之力", "神器专属", "攻击目标时，概率使目标处于失神状态，期间无法使用任何传送物品！"},
            Exchange::OpenRefine));
        m.push_back(artifactMember(
            "CuHudun", "extend_exploit", "updateCuHudun", "护体盾", "Dunlv", "FYmax", "PSsh", true, "TZ",
            artifactWornSentence("佩戴同级护盾时"), 34093,
            {"dunpai1", "寒冰之触", "神器专属", "范围技能攻击目标时，概率触发冰冻目标效果，持续时间5秒！"},
            Exchange::OpenRefine));
        return m;
    }();
    return rows;
}

const ArtifactLevelScreen::Member* ArtifactLevelScreen::member(std::string_view module) {
    for (const auto& m : members())
        if (m.module == module)
            return &m;
    return nullptr;
}

PanelFactory ArtifactLevelScreen::factory(std::string_view module) {
    // The row is looked up when the factory is made, not when it is called. An unknown module
    // still yields a callable factory, but one that returns null.
    const Member* row = member(module);
    return [row]() -> std::unique_ptr<PanelModule> {
        if (!row)
            return nullptr;
        return std::make_unique<ArtifactLevelScreen>(*row);
    };
}

double ArtifactLevelScreen::litStars(double level) {
    // Levels above kStars start the row of stars again: kStars itself lights them all, kStars + 1
    // lights one. A level of 0 or less lights none.
    return level > kStars ? level - kStars : level;
}

std::optional<std::string> ArtifactLevelScreen::needText(const Member& member, double level, const std::string& ned) {
    // The ranges join without a gap: kShiningFrom already belongs to the second text, and only
    // exactly kTopLevel counts as full. A negative level or one above the top gives nothing, and
    // updateData then leaves the label as it was.
    if (level >= 0 && level < kShiningFrom)
        return "进阶需消耗神器碎片：" + ned + "个";
    if (level >= kShiningFrom && level < kTopLevel)
        return "进阶需消耗闪耀的神器碎片：" + ned + "个";
    if (level == kTopLevel)
        return "神器·" + member.artifact + " 已满级！";
    return std::nullopt;
}

std::string ArtifactLevelScreen::effectSentence(const Member& member, const std::string& number) {
    std::string out;
    for (std::size_t i = 0; i < member.sentence.size(); ++i) {
        // The number goes between pieces, never before the first or after the last: pieces A, B, C
        // with 5 give A5B5C. A sentence of two pieces takes it once.
        if (i > 0)
            out += number;
        out += member.sentence[i];
    }
    return out;
}

ArtifactLevelScreen::ArtifactLevelScreen(const Member& member)
    : ScriptPanel({member.module, member.stepPath, {}, "btn"}), m_member(member) {
    on(m_member.cmd, [this](const nlohmann::json& body) {
        // A reply without an object under "dataTable" is ignored, and the screen keeps what it
        // shows.
        if (const nlohmann::json* data = object(body, "dataTable"))
            updateData(*data);
    });
}

host::WidgetPtr ArtifactLevelScreen::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView("uilayout/" + m_member.module + ".uif");
    if (!root)
        return nullptr;
    util::asyncload(root, "bg", "needload/bg_mmax.png");
    util::asyncload(root, "leftBg", "needload/PanelAvatar/img_di9.png");
    initBtns();
    initSkillBtns();
    return root;
}

void ArtifactLevelScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("openbg");
}

void ArtifactLevelScreen::onPanelClose() {
    nlohmann::ordered_json body{{"actionid", "panelClose"}, {"params", nlohmann::ordered_json::object()}};
    // The close notice goes to ownPath, the "gui.Panel" handler, while the base class was given
    // stepPath, the "gui.Step" one.
    NetClient.PushScriptTable(m_member.ownPath, util::encode(body));
}

void ArtifactLevelScreen::initBtns() {
    // The pair is the player's claim as the screen was built; the server checks it against its own
    // record, so a level-up while the screen stays open does not change it.
    std::string missing;
    const std::optional<LevelPair> pair = artifactLevelPair(missing);
    if (!pair)
        host::log("artifact " + m_member.module + ": " + missing + ", its level requests are not sent");
    // The pair is captured by value. When it is missing the button is still bound, but
    // sendLevelRequest then returns without sending.
    UIRedPoint::addUIPoint(find("btnJinJie"),
                           [this, pair](host::Widget&, host::TouchEventType) { sendLevelRequest("btnJinJie", pair); });
    // The same button has two jobs, chosen by the row: with SendOnStep it sends the level pair,
    // and for the other rows it opens the refine panel and needs no pair.
    if (m_member.exchange == Exchange::SendOnStep) {
        UIRedPoint::addUIPoint(find("btnDuihuan"), [this, pair](host::Widget&, host::TouchEventType) {
            sendLevelRequest("btnDuihuan", pair);
        });
    } else {
        UIRedPoint::addUIPoint(find("btnDuihuan"), [](host::Widget&, host::TouchEventType) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kRefineKey}}));
        });
    }
}

void ArtifactLevelScreen::sendLevelRequest(std::string_view btn, const std::optional<LevelPair>& pair) {
    if (!pair)
        return;
    send(btn, {{"NowLv", pair->nowLv}, {"NetLv", pair->netLv}});
}

void ArtifactLevelScreen::initSkillBtns() {
    auto skill = find("cj_skill");
    if (!skill)
        return;
    // Held weakly so the listener does not keep the tip box alive. If the layout has no such box,
    // the lock gives null and touches do nothing.
    host::NodeWeak box = find("box_skill_tip");
    skill->setTouchEnabled(true);
    // A plain listener: the box follows the finger and plays no sound.
    skill->addTouchEventListener([box](host::Widget&, host::TouchEventType phase) {
        auto tip = box.lock();
        if (host::Node::isNull(tip))
            return;
        if (phase == host::TouchEventType::Began)
            tip->setVisible(true);
        else if (phase == host::TouchEventType::Ended || phase == host::TouchEventType::Canceled)
            tip->setVisible(false);
    });
}

void ArtifactLevelScreen::updateData(const nlohmann::json& data) {
    auto root = view();
    // Without a level nothing of the reply can be placed: the name, the need text and the stars
    // all rest on it. Any number is drawn by the same rules, a fraction or a huge one too.
    const std::optional<double> level = number(data, m_member.levelField);
    if (!root || !level)
        return;
    // Only a "Full" of exactly 1 counts. A missing value compares unequal, so the artifact is then
    // drawn as not yet full.
    const bool full = number(data, "Full") == 1.0;

    for (std::size_t i = 0; i < kArtifactCurLabels.size(); ++i) {
        // The sign can apply to the last of the four rows only, and there to both the current and
        // the next value.
        const bool percent = m_member.fourthPercent && i + 1 == kArtifactCurLabels.size();
        setText(kArtifactCurLabels[i], artifactRowText(data, m_member.curFields[i], percent));
        setText(kArtifactNextLabels[i], full ? kFullText : artifactRowText(data, m_member.nextFields[i], percent));
    }

    setText("labName", m_member.artifact + " Lv." + util::numberText(*level));
    if (auto need = needText(m_member, *level, text(data, "Ned")))
        setText("neednum", *need);

    if (auto rich = find<UIRichLabel>("richLabel_attrdesc"))
        rich->setRichLabel(effectSentence(m_member, text(data, m_member.effectField)), m_member.module,
                           kArtifactSentenceSize);

    // Star i is lit while i is not above lit, so a level of 2.5 lights two. Unlit stars are set as
    // well, which resets those left from an earlier reply.
    const double lit = litStars(*level);
    for (int i = 1; i <= kStars; ++i)
        if (auto star = find<host::ImageView>("star" + std::to_string(i)))
            star->loadTexture(i <= lit ? "star" : "star_an", host::TextureResType::Plist);

    util::addEffect(root, kEffectName, AVATAR_RES::EFFECT, m_member.showcaseEffect);
    // Once hidden the button stays hidden for as long as the screen is open.
    if (auto up = find("btnJinJie")) {
        // A full artifact has no next step, so its upgrade button is hidden, and the button effect
        // is added only while it can still be used.
        if (full)
            up->setVisible(false);
        else
            util::addEffect(up, kEffectName, AVATAR_RES::EFFECT, kButtonEffect);
    }
    util::addEffect(find("btnDuihuan"), kEffectName, AVATAR_RES::EFFECT, kButtonEffect);

    setText("lblVcoin", full ? kFullText : text(data, "Sub"));

    if (auto icon = find<host::ImageView>("skillIcon"))
        icon->loadTexture(m_member.skill.icon, host::TextureResType::Plist);
    setText("skillName", m_member.skill.name);
    setText("skillZb", m_member.skill.kind);
    setText("skillDesp", m_member.skill.desp);
    // The text follows the reply's "Full" flag and not the level number, in step with the
    // next-level labels and the cost label above.
    setText("skillOpen", full ? kArtifactSkillOn : kArtifactSkillOff);
}
