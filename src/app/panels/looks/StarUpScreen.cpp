/*
 * Drives six growth-track screens from one table of member rows, so a screen differs from the
 * others only by its row's ids, texts and widget names. Opening loads the layout, binds the
 * buttons and then asks the server for the data. A reply under the row's level cmd is checked as a
 * whole by readLevel, and updateLevel then draws lines, stars, bar, effect and tier picture in
 * that order. A derived screen changes the last step by overriding drawTier. Screens and factories
 * point into the static table and never copy a row.
 */
#include "app/panels/looks/StarUpScreen.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIProgressBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Effects.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "host/Action.h"
#include "host/LoadingBar.h"
#include "host/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace {

// Ids first to first + count - 1, then the rest as given.
std::vector<int> starUpRun(int first, int count, std::vector<int> rest = {}) {
    // The clamp matters for the reserve alone: a negative count cast to size_t would ask for a
    // huge block. The loop below adds nothing for such a count.
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(std::max(count, 0)) + rest.size());
    for (int i = 0; i < count; ++i)
        ids.push_back(first + i);
    ids.insert(ids.end(), rest.begin(), rest.end());
    return ids;
}

// The last tier's picture of the tracks whose runs of ids stop at tier 9.
constexpr int kStarUpTopPicture = 81013;

// Derives the names from one stem. "Chib" gives module "PanelChib", cmd "updateChib", requests
// "reqChibData" and "reqChibShenJi", folder "stateitem/chib/" and widgets "imgchib",
// "img_chib_view" and "img_chib". The stem's case therefore matters, as the script names keep it
// and the picture names are lowered. closesKey, countSuffix and nameLabel keep their defaults.
StarUpScreen::Member starUpMember(const std::string& name, std::string material, std::string owned, std::string needed,
                                  StarUpScreen::EffectRecord fallback, int floor,
                                  std::optional<StarUpScreen::StandingEffect> extra, std::vector<int> pictures) {
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    StarUpScreen::Member m;
    m.module = "Panel" + name;
    m.path = "gui.Panel" + name + ".handlePanelData";
    m.levelCmd = "update" + name;
    m.dataRequest = "req" + name + "Data";
    m.starUp = "req" + name + "ShenJi";
    m.material = std::move(material);
    m.ownedText = std::move(owned);
    m.neededText = std::move(needed);
    m.fallback = std::move(fallback);
    m.floorEffect = floor;
    m.extra = std::move(extra);
    m.pictureFolder = "stateitem/" + lower + "/";
    m.pictureIds = std::move(pictures);
    m.touchImage = "img" + lower;
    m.pictureHolder = "img_" + lower + "_view";
    m.pictureSprite = "img_" + lower;
    return m;
}

// A missing entry becomes an empty string, so its label is cleared and doesn't keep the text of an
// earlier level.
std::string starUpShown(const nlohmann::json* entry) {
    return entry ? ScriptPanel::text(*entry) : std::string();
}

} // namespace

const std::vector<StarUpScreen::Member>& StarUpScreen::members() {
    // Built once and kept until the program ends; the pointers and references that member(),
    // factory() and the screens hold rely on the rows never moving.
    static const std::vector<Member> rows = [] {
        const std::string chip = "拥有称号碎片:", chipCost = "升星消耗碎片:";
        // Ten ids, one a tier: 19101 to 19109 for tiers 1 to 9, then 81013 for tier 10.
        const std::vector<int> shared = starUpRun(19101, 9, {kStarUpTopPicture});
        std::vector<Member> m;
        m.push_back(starUpMember("Chib", "chsuipian", chip, chipCost, {88911, "梦幻王者"}, 21320, std::nullopt,
                                 starUpRun(88901, 10)));
        m.push_back(starUpMember("Doul", "chsuipian", chip, chipCost, {19100, "梦幻王者"}, 50028,
                                 StandingEffect{"doulEff", 50028}, shared));
        m.push_back(starUpMember("Pif", "chsuipian", chip, chipCost, {19100, "梦幻王者"}, 50028,
                                 StandingEffect{"pifEff", 50028}, shared));
        m.push_back(starUpMember("Shenjia", "chsuipian", chip, chipCost, {19100, "梦幻王者"}, 50028,
                                 StandingEffect{"shenjiaEff", 50028}, shared));
        // The run of this track's ids stops at 85009: tier 9 takes 85000.
        m.push_back(starUpMember("Shenqi", "", "拥有数量:", "升阶数量:", {85001, "承影剑"}, 50028, std::nullopt,
                                 starUpRun(85002, 8, {85000, kStarUpTopPicture})));
        m.push_back(starUpMember("Wuh", "", "拥有魔魂石:", "消耗魔魂石:", {87000, "玄檀一阶"}, 50028, std::nullopt,
                                 starUpRun(87001, 9, {kStarUpTopPicture})));
        return m;
    }();
    return rows;
}

const StarUpScreen::Member* StarUpScreen::member(std::string_view module) {
    for (const auto& m : members())
        if (m.module == module)
            return &m;
    return nullptr;
}

PanelFactory StarUpScreen::factory(std::string_view module) {
    // The row is looked up here, once, and not at each opening. For an unknown module the factory
    // still exists but yields null when it is called.
    const Member* row = member(module);
    return [row]() -> std::unique_ptr<PanelModule> {
        if (!row)
            return nullptr;
        return std::make_unique<StarUpScreen>(*row);
    };
}

// Keeps a reference to the row, so the row must outlive the screen; a temporary Member must not be
// passed.
StarUpScreen::StarUpScreen(const Member& member) : ScriptPanel({member.module, member.path, {}}), m_member(member) {
    on(m_member.levelCmd, [this](const nlohmann::json& body) { updateLevel(body); });
}

// Defined here because the header only forward-declares UIProgressBar, and the unique_ptr needs
// the complete type to delete it.
StarUpScreen::~StarUpScreen() = default;

host::WidgetPtr StarUpScreen::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView("uilayout/" + m_member.module + ".uif");
    if (!root)
        return nullptr;
    UIRedPoint::addUIPoint(find("btn_shenji"), [this](host::Widget&, host::TouchEventType) { send(m_member.starUp); });
    if (!m_member.material.empty())
        UIRedPoint::addUIPoint(find("btn_suipian"), [this](host::Widget&, host::TouchEventType) {
            // Sends before closing, and nothing touches the screen after the close event, which
            // may end it.
            send(m_member.material);
            if (!m_member.closesKey.empty())
                NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", m_member.closesKey}}));
        });
    // The picture catches touches so that they do not fall through it; it acts on none.
    if (auto touch = find(m_member.touchImage))
        touch->setTouchEnabled(true);
    if (m_member.extra) {
        auto sprite = host::Sprite::create();
        sprite->setName(m_member.extra->sprite);
        host::Size s = root->getContentSize();
        sprite->setPosition(s.width / 2, s.height / 2);
        root->addChild(sprite);
        util::playEffectLoop(sprite, m_member.extra->effect, AVATAR_RES::EFFECT, kEffectDir, kEffectSpeed);
    }
    if (auto floor = find("img_left_bg")) {
        auto sprite = host::Sprite::create();
        sprite->setName(kFloorSprite);
        sprite->setBlendAdditive(true);
        host::Size s = floor->getContentSize();
        sprite->setPosition(s.width / 2, s.height / 2);
        floor->addChild(sprite);
        // The floor names no pace of its own: it keeps the effects' usual frame time.
        core::AnimationManager::getInstance().loadAnimationAsync(sprite, AVATAR_RES::EFFECT, m_member.floorEffect,
                                                                 kEffectDir, 0, 0, true);
    }
    return root;
}

void StarUpScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send(m_member.dataRequest);
}

std::optional<StarUpScreen::LevelReply> StarUpScreen::readLevel(const nlohmann::json& body) {
    const nlohmann::json* lines = list(body, "curTable");
    auto stars = ScriptPanel::whole(body, "starNum");
    auto own = number(body, "ownChip");
    auto need = number(body, "needChip");
    auto level = ScriptPanel::whole(body, "level");
    // One missing or mistyped field drops the whole reply, so the screen keeps its former state
    // and never mixes two levels.
    if (!lines || !stars || !own || !need || !level)
        return std::nullopt;
    LevelReply r;
    for (int i = 0; i < kAttrLines; ++i)
        r.lines[static_cast<size_t>(i)] = starUpShown(at(*lines, i + 1));
    // starNum is not limited to the ten stars here; the drawing loop copes with larger and
    // negative values.
    r.starNum = *stars;
    r.ownChip = *own;
    r.needChip = *need;
    r.level = *level;
    return r;
}

// Rounds up to the tier: with ten tiers, levels 1 and 10 give tier 1, 11 gives 2 and 100 gives 10,
// while 0 and 101 give nothing. With tiers 0 no level passes, which is how a row without picture
// ids leaves the picture alone.
std::optional<int64_t> StarUpScreen::tierOf(int64_t level, int64_t tiers) {
    if (level < 1 || level > tiers * kLevelsPerTier)
        return std::nullopt;
    return (level + kLevelsPerTier - 1) / kLevelsPerTier;
}

void StarUpScreen::updateLevel(const nlohmann::json& body) {
    auto reply = readLevel(body);
    if (!reply || !view())
        return;
    for (int i = 1; i <= kAttrLines; ++i)
        setText("labCur" + std::to_string(i), reply->lines[static_cast<size_t>(i - 1)]);
    // Sets each star both ways, so a drop from 9 stars to 0 after a tier change hides the old
    // ones. A starNum of 3 shows imgStar1 to imgStar3.
    for (int i = 1; i <= kStars; ++i)
        if (auto star = find("imgStar" + std::to_string(i)))
            star->setVisible(i <= reply->starNum);
    drawBar(reply->ownChip, reply->needChip);
    setText("labbar", m_member.ownedText + util::numberText(reply->ownChip) + m_member.countSuffix);
    setText("labbar1", m_member.neededText + util::numberText(reply->needChip) + m_member.countSuffix);
    startAnimOne();
    drawTier(reply->level);
}

void StarUpScreen::drawBar(double own, double need) {
    // The bar wrapper is made at the first reply that finds the widget and reused afterwards;
    // without the widget the labels are still written.
    if (!m_progressBar) {
        auto bar = find<host::LoadingBar>("bar");
        if (!bar)
            return;
        m_progressBar = std::make_unique<UIProgressBar>(bar, std::nullopt);
    }
    double value = 0;
    if (need == 0) {
        // Nothing to divide by: anything owned fills the bar.
        value = own > 0 ? kBarSteps : 0;
    } else {
        // 45 owned of 60 needed gives 302 * 45 / 60 = 226.5 steps; 90 of 60 gives 453, which is
        // cut to 302 below.
        value = kBarSteps * own / need;
        // The product or quotient can overflow for extreme counts; the signs then decide between a
        // full and an empty bar.
        if (!std::isfinite(value))
            value = (own > 0) == (need > 0) ? kBarSteps : 0;
    }
    m_progressBar->setPercentByMaxValue(std::min(value, kBarSteps), kBarSteps);
}

void StarUpScreen::startAnimOne() {
    // No track has level look-up data: every level shows the member's own record.
    const EffectRecord& record = m_member.fallback;
    // Replies that keep the same effect stop here, so the running animation isn't restarted at
    // every star.
    if (m_curId == record.resNei)
        return;
    m_curId = record.resNei;
    playInBox(find("contentBox"), kEffectSprite, record.resNei);
    setText(m_member.nameLabel, record.name);
}

void StarUpScreen::drawTier(int64_t level) {
    showTierPicture(level);
}

// Level 23 is tier 3, index 2: for "Chib" that is id 88903 and the file
// "stateitem/chib/88903.png". A level outside the tiers leaves the picture already shown.
void StarUpScreen::showTierPicture(int64_t level) {
    auto sprite = childSprite(find(m_member.pictureHolder), m_member.pictureSprite);
    auto tier = tierOf(level, static_cast<int64_t>(m_member.pictureIds.size()));
    if (!sprite || !tier)
        return;
    const std::string path =
        m_member.pictureFolder + std::to_string(m_member.pictureIds[static_cast<size_t>(*tier - 1)]) + ".png";
    util::loadLatePicture(sprite, path);
}

host::SpritePtr StarUpScreen::childSprite(const host::NodePtr& parent, const std::string& name) {
    if (host::Node::isNull(parent))
        return nullptr;
    // An existing child that is no sprite makes the cast give null, and no second child of that
    // name is added; callers must test the result.
    if (auto child = parent->getChildByName(name))
        return std::dynamic_pointer_cast<host::Sprite>(child);
    auto sprite = host::Sprite::create();
    sprite->setName(name);
    host::Size s = parent->getContentSize();
    sprite->setPosition(s.width / 2, s.height / 2);
    parent->addChild(sprite);
    return sprite;
}

void StarUpScreen::playInBox(const host::NodePtr& box, const std::string& spriteName, int effect) {
    // A sprite that has finished its runs has removed itself: the look-up makes a new one.
    auto sprite = childSprite(box, spriteName);
    // Also covers a null box, since childSprite returns null for it; the box is used without a
    // further test below.
    if (!sprite)
        return;
    // Ends the previous effect first, or two animations would change the frames of one sprite.
    sprite->stopAllActions();
    util::playEffectOn(sprite, effect, nullptr, {.runs = kEffectRuns, .param = kEffectDir, .extra = kEffectSpeed});
    // Without this, each call would add another endless float to the box and the movements would
    // sum up.
    box->stopAllActions();
    // Relative moves of 10 up and 10 down, a second each, cancel out, so a full cycle ends where
    // it began.
    auto up = host::MoveBy::create(kFloatSeconds, {0, kFloatHeight});
    auto down = host::MoveBy::create(kFloatSeconds, {0, -kFloatHeight});
    box->runAction(host::RepeatForever::create(host::Sequence::create({up, down})));
}
