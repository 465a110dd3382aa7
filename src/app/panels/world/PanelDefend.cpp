/*
 * Draws one level of a twenty-level challenge and sends the player's actions on it. Opening
 * selects level 1, fills the tab list and asks for a record without naming a level; the answer
 * comes in as "updatePanel" and goes through drawLevel, while "updateTabRedDot" replaces the set
 * of dotted tabs. Tab taps and action buttons send a level number, and the drawn record stays
 * until another arrives. After initView, m_nCurLevel changes only through selectLevel, which keeps
 * the highlighted tab and the level the buttons act on in step.
 */
#include "app/panels/world/PanelDefend.h"

#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedDot.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Log.h"
#include "host/Sprite.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char* kDefendTabList = "list_tab";
constexpr const char* kDefendTabButton = "btn_tab";
constexpr const char* kDefendCaptionOutline = "outline(0e0600,1)";

// Every field a level record needs; the others may be left out.
constexpr const char* kDefendRequired[] = {"bossName",   "recommendFight", "remainTimes",     "remainDesp",
                                           "firstAward", "totalAward",     "firstAwardState", "challengeState"};

// A level number from data: a whole number from 1 to 20, nothing otherwise.
std::optional<int64_t> defendLevelOf(const nlohmann::json& v) {
    // The range is tested before the cast, so a double that int64_t could not hold never reaches
    // it. 20 passes; 0, 21 and 2.5 give nothing, and a NaN fails because it differs from its own
    // floor.
    const std::optional<double> n = ScriptPanel::number(v);
    if (!n || *n != std::floor(*n) || *n < 1 || *n > static_cast<double>(PanelDefend::kLevels))
        return std::nullopt;
    return static_cast<int64_t>(*n);
}

// A state from data: a whole number; a fraction is no state and changes nothing.
std::optional<int64_t> defendStateOf(const nlohmann::json& record, const char* key) {
    return ScriptPanel::whole(record, key);
}

// The cell becomes an item slot of one {id, count}; an entry without a usable id empties it.
void defendAwardSlot(const host::WidgetPtr& cell, const nlohmann::json* award) {
    if (!cell)
        return;
    ItemSlotParam p;
    p.parent = cell;
    if (award && award->is_object()) {
        if (auto id = award->find("id"); id != award->end())
            p.typeId = ScriptPanel::int32(*id);
        // A text count is shown as it comes, a number in the slot's own form.
        if (auto count = award->find("count"); p.typeId && count != award->end()) {
            // The count is read only once an id was found, so an entry with a count alone still
            // leaves the slot empty. A count that is neither text nor a number leaves p.num unset.
            if (count->is_string())
                p.num = ItemCount(count->get<std::string>());
            else if (auto n = ScriptPanel::number(*count))
                p.num = ItemCount(*n);
        }
    }
    // Reached with an empty typeId too: the slot then loses the item that an earlier record put
    // there.
    UIItem::getItem(p);
}

} // namespace

// The array counts from 0, so a caller subtracts one: level 20 is at index 19. Its size is fixed
// by kLevels, and a name left out would still compile and leave an empty caption at the end.
const std::array<std::string, PanelDefend::kLevels>& PanelDefend::levelNames() {
    static const std::array<std::string, kLevels> names{"一重天",   "二重天",   "三重天",   "四重天",   "五重天",
                                                        "六重天",   "七重天",   "八重天",   "九重天",   "十重天",
                                                        "十一重天", "十二重天", "十三重天", "十四重天", "十五重天",
                                                        "十六重天", "十七重天", "十八重天", "十九重天", "二十重天"};
    return names;
}

const std::vector<std::string>& PanelDefend::ruleLines() {
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>玩法说明</font>",
        "1．守护女神从第一关开始挑战",
        "2．成功挑战第一关后才能挑战第二关，依次类推",
        "3．守护女神总计有20关",
        "4．通过特定的关数会开启宝石系统的部位",
        "5．首次通关会获得特殊奖励",
        "6．守护女神每日有三次挑战机会",
    };
    return lines;
}

PanelDefend::PanelDefend() : ScriptPanel({kModule, kPath, {}}) {
    on("updatePanel", [this](const nlohmann::json& body) { drawLevel(body); });
    on("updateTabRedDot", [this](const nlohmann::json& body) { takeRedDots(body); });
}

host::WidgetPtr PanelDefend::initView(const NotifyEvent& record) {
    (void)record;
    // State of a former view is dropped before the layout loads, so a rebuilt screen starts at
    // level 1 without dots and does not take up a boss sprite of the old root.
    m_nCurLevel = 1;
    m_selection.reset();
    m_redDots.reset();
    m_boss.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "img_defend_bg", "needload/img_defend_bg.jpg");
    bindHoldTips(find("lbl_defend_rule"), ruleLines());
    const struct {
        const char* button;
        const char* action;
    } actions[] = {{"btn_get_first_award", "firstAward"}, {"btn_challenge", "challenge"}, {"btn_sweep", "sweep"}};
    for (const auto& a : actions) {
        // Dimmed buttons send too: what is not allowed is the server's to refuse.
        UIRedPoint::addUIPoint(find(a.button),
                               [this, action = std::string(a.action)](host::Widget&, host::TouchEventType) {
                                   // The level is read at the press, not when the button is bound,
                                   // so the action goes to the tab selected at that moment.
                                   send(action, {{"level", m_nCurLevel}});
                               });
    }
    util::addHaloToButton(find("btn_get_first_award"), kHalo);
    // Without the list m_selection stays null, which is why selectLevel and drawTab test it before
    // use.
    if (auto list = find<UITableView>(kDefendTabList))
        m_selection = std::make_unique<RowSelection>(list, [](host::Widget& cell, bool selected) {
            if (auto button = std::dynamic_pointer_cast<host::Button>(cell.findByName(kDefendTabButton)))
                button->loadTextureNormal(selected ? kTabSelected : kTabNormal, host::TextureResType::Plist);
        });
    return root;
}

void PanelDefend::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // Selected before the list is filled, so that drawTab's onFill already finds level 1 chosen.
    selectLevel(1);
    if (auto list = find<UITableView>(kDefendTabList))
        reloadList(*list, kLevels, [this](host::Widget& cell, int64_t level) { drawTab(cell, level); });
    // No level: the server picks the one to show.
    send("updatePanel");
}

void PanelDefend::drawTab(host::Widget& cell, int64_t level) {
    // Keeps the index into levelNames() within 0 to 19 and the bit tested in m_redDots within 1 to
    // 20.
    if (level < 1 || level > kLevels)
        return;
    if (auto button = std::dynamic_pointer_cast<host::Button>(cell.findByName(kDefendTabButton))) {
        UILayoutLoader::attachEffect(button, kDefendCaptionOutline);
        button->setTitleText(levelNames()[static_cast<std::size_t>(level - 1)]);
        // The tag carries the level to the tap handler, which reads it from the sender instead of
        // capturing it. A cell filled again for another level therefore sends the level it shows
        // now.
        button->setTag(static_cast<int>(level));
        UIRedPoint::addUIPoint(button, [this](host::Widget& sender, host::TouchEventType) {
            if (sender.getTag() >= 1 && sender.getTag() <= kLevels)
                tapTab(sender.getTag());
        });
        // A drag that starts on a tab scrolls the list.
        button->setSwallowTouches(false);
    }
    if (m_selection)
        m_selection->onFill(cell, level);
    // Until a list has come m_redDots holds no value and no tab gets a dot.
    if (m_redDots && m_redDots->test(static_cast<std::size_t>(level)))
        UIRedDot::addRedPointToTarget(cell.shared_from_this());
}

// Moves the level and the highlighted tab together and sends nothing. scrollToLevel depends on
// that: it selects a level whose record has just been drawn, and a request there could bring
// another record and start another scroll.
void PanelDefend::selectLevel(int64_t level) {
    m_nCurLevel = level;
    if (m_selection)
        m_selection->select(level);
}

// The tab changes at once, while boss, rewards and states remain those of the earlier record until
// the answer is drawn.
void PanelDefend::tapTab(int64_t level) {
    selectLevel(level);
    send("updatePanel", {{"level", level}});
}

void PanelDefend::drawLevel(const nlohmann::json& record) {
    // All required fields are checked before the first widget is touched, so an incomplete record
    // leaves the earlier level whole instead of mixing two levels.
    for (const char* field : kDefendRequired)
        if (!flagPresent(record, field)) {
            host::log(std::string("PanelDefend: a level record without ") + field + " is dropped");
            return;
        }
    const struct {
        const char* label;
        const char* field;
    } texts[] = {{"lbl_boss_name", "bossName"},
                 {"lbl_fight_recommend", "recommendFight"},
                 {"lbl_times_remain", "remainTimes"},
                 {"lbl_remian_times", "remainDesp"}};
    // A field that is present but cannot be read as text leaves its label as it was.
    for (const auto& t : texts)
        if (auto value = ScriptPanel::textOf(record, t.field))
            setText(t.label, *value);

    defendAwardSlot(find("icon_first_award"), object(record, "firstAward"));
    const nlohmann::json* awards = list(record, "totalAward");
    // Cells and rewards both count from 1: two rewards fill icon_defend_award1 and 2 and hide 3
    // and 4. Rewards past kAwardCells are not shown.
    for (std::size_t i = 1; i <= kAwardCells; ++i) {
        auto cell = find("icon_defend_award" + std::to_string(i));
        if (!cell)
            continue;
        const nlohmann::json* award = awards ? at(*awards, static_cast<int64_t>(i)) : nullptr;
        cell->setVisible(award != nullptr);
        if (award)
            defendAwardSlot(cell, award);
    }

    // monId is optional; without a usable one the sprite keeps the boss of the record before.
    if (flagPresent(record, "monId"))
        if (auto id = ScriptPanel::integer(*record.find("monId")))
            drawBoss(*id);
    drawFirstAward(defendStateOf(record, "firstAwardState"));
    drawChallenge(defendStateOf(record, "challengeState"));
    if (auto sweep = find("btn_sweep")) {
        const std::optional<int64_t> state = defendStateOf(record, "sweepState");
        // An empty optional equals neither 0 nor 1, so a missing or unknown sweepState leaves the
        // button's brightness alone.
        if (state == 0 || state == 1)
            sweep->setBright(*state == 1);
    }
    drawGem(record);
    // The level is optional as well: without a valid one the list neither scrolls nor changes its
    // selection.
    if (auto level = record.find("level"); level != record.end())
        if (auto n = defendLevelOf(*level))
            scrollToLevel(*n);
}

void PanelDefend::drawBoss(int64_t monId) {
    auto root = view();
    if (!root)
        return;
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(m_boss.lock());
    // m_boss is weak because the root holds the sprite. It is reused while it still hangs on the
    // current root; otherwise a new one is made, so that repeated records do not pile up sprites.
    if (host::Node::isNull(sprite) || sprite->getParent() != root.get()) {
        sprite = host::Sprite::create();
        sprite->setName(kBossName);
        sprite->setPosition(kBossX, kBossY);
        root->addChild(sprite);
        m_boss = sprite;
    }
    // Tested after the sprite exists: an id of 0, or one too large for an int, starts no animation
    // and leaves the current picture.
    if (monId <= 0 || monId > std::numeric_limits<int>::max())
        return;
    // A missing animation leaves the sprite showing what it shows.
    util::playEffectOn(
        sprite, monId, nullptr,
        {.group = AVATAR_RES::CLOTH, .runs = kBossLoops, .param = kBossAnimParam, .extra = kBossAnimExtra});
}

// State 0 hides both mark and button, 1 shows the button alone and 2 the mark alone. An empty
// optional or any other number matches no branch and changes nothing.
void PanelDefend::drawFirstAward(std::optional<int64_t> state) {
    auto mark = find("img_first_award_mark");
    auto button = find("btn_get_first_award");
    auto show = [](const host::WidgetPtr& w, bool visible) {
        if (w)
            w->setVisible(visible);
    };
    if (state == FIRSTAWARD_STATE::NULL_AWARD) {
        show(mark, false);
        show(button, false);
    } else if (state == FIRSTAWARD_STATE::UNCOLLECTED) {
        show(mark, false);
        util::addHaloToButton(button, kHalo);
        show(button, true);
    } else if (state == FIRSTAWARD_STATE::COLLECTED) {
        show(mark, true);
        show(button, false);
    }
}

void PanelDefend::drawChallenge(std::optional<int64_t> state) {
    auto mark = find("img_challenge_mark");
    auto button = find("btn_challenge");
    // The range test relies on PASSED being the lowest state and DISABLE the highest; a state
    // added outside 0 to 2 would be ignored here.
    if (!state || *state < CHALLENGE_STATE::PASSED || *state > CHALLENGE_STATE::DISABLE)
        return;
    if (mark)
        mark->setVisible(*state == CHALLENGE_STATE::PASSED);
    if (!button)
        return;
    // State 0 swaps the button for the mark. States 1 and 2 both show the button, bright for 1 and
    // dim for 2.
    button->setVisible(*state != CHALLENGE_STATE::PASSED);
    if (*state != CHALLENGE_STATE::PASSED)
        button->setBright(*state == CHALLENGE_STATE::ABLE);
}

void PanelDefend::drawGem(const nlohmann::json& record) {
    auto flag = find("img_defend_flag");
    auto icon = find<host::ImageView>("img_equip_icon");
    const std::string iconName = text(record, "openGemIcon");
    // Tip text, picture field and an accepted picture name are needed together. If one fails, flag
    // and icon are both hidden and the name never reaches loadTexture.
    const bool shown = flagPresent(record, "openGemTips") && flagPresent(record, "openGemIcon") &&
                       util::isSafeResName(iconName, "gem picture");
    if (flag)
        flag->setVisible(shown);
    if (icon)
        icon->setVisible(shown);
    if (!shown)
        return;
    if (flag) {
        // Found by name on the flag, so the label is made once and later records only change its
        // text.
        auto label = std::dynamic_pointer_cast<UIRichLabel>(flag->getChildByName(kGemLabel));
        if (!label) {
            UIRichLabel::Options o;
            o.size = {80, 50};
            o.space = 5;
            o.outline = {0, 0, 0, 255, 1};
            o.name = kGemLabel;
            label = UIRichLabel::create(o);
            label->setName(kGemLabel);
            label->setAnchorPoint({0.5f, 1});
            flag->addChild(label);
        }
        const host::Size s = flag->getContentSize();
        // With the anchor at the middle of the top edge, the text hangs down from 65% of the
        // flag's height: on a flag 100 high its top is at 65.
        label->setPosition(s.width / 2, s.height * 0.65f);
        label->setRichLabel("<font color=#eec557>" + text(record, "openGemTips") + "</font>", std::string(kKey), 14.f);
    }
    if (icon)
        icon->loadTexture(iconName, host::TextureResType::Plist);
}

void PanelDefend::scrollToLevel(int64_t level) {
    auto list = find<UITableView>(kDefendTabList);
    if (!list)
        return;
    list->autoMoveToIndex(level);
    // Only the newest record's level waits to be selected: an older one selected after it would
    // mark another tab than the record shown, and send the actions there.
    list->stopActionByTag(kQuietTag);
    // Tested after the stop above: a record for the level already selected must still cancel a
    // waiting selection of another one.
    if (level == m_nCurLevel)
        return;
    // The list runs the action that holds this callback, so a strong pointer in it would form a
    // cycle for as long as the action lives.
    std::weak_ptr<UITableView> weakList = list;
    auto quiet =
        host::Sequence::create({host::DelayTime::create(kQuietDelay), host::CallFunc::create([this, weakList, level] {
                                    auto l = weakList.lock();
                                    // A cell not drawn by now is not selected.
                                    if (l && !host::Node::isNull(l->getModelByIndex(level)))
                                        selectLevel(level);
                                })});
    // stopActionByTag finds the waiting selection by this tag when the next record comes.
    quiet->setTag(kQuietTag);
    list->runAction(quiet);
}

void PanelDefend::takeRedDots(const nlohmann::json& body) {
    // A body without the field keeps the dots already known.
    if (!flagPresent(body, "redDots"))
        return;
    // Any other kind than a list names no level (an empty list may come as an empty record).
    std::bitset<kLevels + 1> dots;
    // Entries that are no valid level are skipped and a repeated one sets the same bit again: 3,
    // 7, 7 and 21 give dots on 3 and 7.
    if (const nlohmann::json* levels = list(body, "redDots"))
        for (const auto& entry : *levels)
            if (auto level = defendLevelOf(entry))
                dots.set(static_cast<std::size_t>(*level));
    // The set is replaced, not merged, so a level absent from the new list is no longer marked in
    // it.
    m_redDots = dots;
    if (auto list = find<UITableView>(kDefendTabList))
        list->updateCellInView();
}
