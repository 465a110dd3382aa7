/*
 * Shows a category's bosses, lets the player hide some of them on this device, and sends the
 * chosen one's id to enter its map. Each "reqData" answer is parsed into m_dataconf, and
 * shuaxinBossList splits that into m_shown and m_hidden by the flags in UserConfig. The rows and
 * the detail side then read bosses through those positions, so the split must be redone whenever
 * m_dataconf or a flag changes, before anything is drawn. A timer on the root lowers the stored
 * respawn times while the screen is open.
 */
#include "app/panels/world/PanelChallengeLeader.h"

#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Whole numbers an id may be written as without losing a digit.
constexpr double kChallengeLeaderWholeIds = 9007199254740992.0; // 2^53

// A missing or unreadable number becomes 0, which the detail side shows as no cost or no limit.
double challengeLeaderNumber(const nlohmann::json& obj, const char* key) {
    auto v = ScriptPanel::number(obj, key);
    return v ? *v : 0;
}

void challengeLeaderWrite(host::Node& row, const char* name, const std::string& value) {
    if (auto label = std::dynamic_pointer_cast<host::Text>(row.findByName(name)))
        label->setString(value);
}

bool challengeLeaderWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void challengeLeaderColour(host::Text& label, uint32_t colour) {
    label.setTextColor(game::getColor4(colour));
}

} // namespace

// Builds a boss from one entry of the answer, or nothing when the entry is no object, in which
// case answer() leaves it out. Odd fields do not reject a boss; they fall back to empty, 0 or a
// limit.
std::optional<PanelChallengeLeader::Boss> PanelChallengeLeader::Boss::read(const nlohmann::json& value) {
    if (!value.is_object())
        return std::nullopt;
    Boss b;
    // The id keeps its JSON type, since enter() returns it to the server as it came. Any other
    // kind, or a number that is not finite, leaves it null: such a boss has no setting key and
    // cannot be hidden.
    if (auto id = value.find("id"); id != value.end() && (id->is_string() || id->is_number()) &&
                                    !(id->is_number_float() && !std::isfinite(id->get<double>())))
        b.id = *id;
    b.key = settingKey(b.id);
    b.name = text(value, "parameter1");
    // Rounded down and limited before the cast, because a double beyond the range of int64_t
    // cannot be converted. 12.9 becomes 12 and -5 becomes 0.
    if (auto t = number(value, "time"))
        b.time = static_cast<int64_t>(std::clamp(std::floor(*t), 0.0, static_cast<double>(kMaxSeconds)));
    // An unreadable id is stored as an empty entry and not skipped, so the drops after it keep
    // their cells.
    if (const nlohmann::json* drops = list(value, "itemdro"))
        for (std::size_t i = 0; i < std::min(drops->size(), kDrops); ++i)
            b.drops.push_back(ScriptPanel::int32((*drops)[i]));
    b.item = text(value, "item");
    b.mapname = text(value, "mapname");
    b.xiaohao = challengeLeaderNumber(value, "xiaohao");
    b.num = challengeLeaderNumber(value, "num");
    b.used = challengeLeaderNumber(value, "chishutongji");
    b.posX = std::clamp(challengeLeaderNumber(value, "pos_x"), -kMaxOffset, kMaxOffset);
    b.posY = std::clamp(challengeLeaderNumber(value, "pos_y"), -kMaxOffset, kMaxOffset);
    if (auto s = number(value, "sace"))
        b.scale = std::clamp(*s, 0.0, kMaxScalePercent);
    if (auto it = value.find("saceid"); it != value.end())
        b.figure = ScriptPanel::int32(*it);
    return b;
}

// Makes the name under which a boss's hidden flag is stored, or nothing for an id that cannot be
// part of one. The number 7, the number 7.0 and the text "7" all give the same key; 7.5 gives
// none.
std::optional<std::string> PanelChallengeLeader::settingKey(const nlohmann::json& id) {
    std::string word;
    // Unsigned comes first because is_number_integer is true for unsigned values too, and reading
    // one above the int64_t maximum as signed would give a wrong number.
    if (id.is_number_unsigned()) {
        word = std::to_string(id.get<uint64_t>());
    } else if (id.is_number_integer()) {
        word = std::to_string(id.get<int64_t>());
    } else if (id.is_number_float()) {
        const double v = id.get<double>();
        // Past 2^53 neighbouring whole numbers share one double, so two bosses could end up with
        // one key.
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > kChallengeLeaderWholeIds)
            return std::nullopt;
        word = std::to_string(static_cast<int64_t>(v));
    } else if (id.is_string()) {
        word = id.get<std::string>();
        if (word.empty() || word.size() > kMaxIdLength)
            return std::nullopt;
        // Only ASCII letters, digits and the underscore may go into a setting name; "a-1", for
        // example, has no key.
        for (char c : word)
            if (!challengeLeaderWordChar(c))
                return std::nullopt;
    } else {
        return std::nullopt;
    }
    return std::string(zhiduan) + word;
}

// Reads a stored flag. A missing setting, or one that is no finite number, counts as 0, so the
// boss is shown.
double PanelChallengeLeader::flagOf(const std::string& key) {
    const nlohmann::json v = UserConfig::getConf(key);
    if (!v.is_number())
        return 0;
    const double d = v.get<double>();
    return std::isfinite(d) ? d : 0;
}

PanelChallengeLeader::PanelChallengeLeader() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) { answer(body); });
}

host::WidgetPtr PanelChallengeLeader::initView(const NotifyEvent& record) {
    (void)record;
    // Everything from an earlier view is dropped, and both lists start at row 1. m_isMianban lets
    // the first answer build the categories again, and m_ycis is raised here because hideTap
    // lowers it and otherwise just its countdown raises it.
    m_dataconf.clear();
    m_datanameconf.clear();
    m_categoryRows = 0;
    m_listShopIndex = 1;
    m_listShop1Index = 1;
    m_shown.clear();
    m_hidden.clear();
    m_yingcdatah.clear();
    m_isdagoupanel = false;
    m_isMianban = true;
    m_ycis = true;
    auto root = loadView();
    if (!root)
        return nullptr;

    auto selectedLook = [](host::Widget& cell, bool selected) {
        if (auto mark = cell.findByName("xuanzhong"))
            mark->setVisible(selected);
    };
    // The first row is selected before onChange is set, so marking it sends no "upData"; the first
    // data is asked for by "init" in onScreenOpen.
    m_categoryMark.emplace(find<UITableView>("panel_list"), selectedLook);
    m_categoryMark->select(m_listShopIndex);
    // Another category starts at its first boss. The old bosses stay on screen until the next
    // answer replaces them.
    m_categoryMark->onChange([this](int64_t p) {
        m_listShopIndex = p;
        m_listShop1Index = 1;
        send("upData", {{"index", p}});
    });
    // This mark has no onChange: chooseBoss sets the index, the mark and the detail itself, and
    // reloadBosses can move the mark without drawing the detail.
    m_bossMark.emplace(find<UITableView>("touxiang_list"), selectedLook);
    m_bossMark->select(m_listShop1Index);

    // The screen's own controls are plain clicks, without the click sound of buttons.
    auto bind = [](const host::WidgetPtr& w, host::Widget::ClickCallback cb) {
        if (!w)
            return;
        w->setTouchEnabled(true);
        w->addClickEventListener(std::move(cb));
    };
    bind(find("dagou_box"), [this](host::Widget&) { hideTap(); });
    bind(find("Button_yc"), [this](host::Widget&) { toggleHiddenPanel(); });
    bind(find("close"), [this](host::Widget&) {
        m_isdagoupanel = false;
        if (auto panel = find("yingcang_panel"))
            panel->setVisible(false);
    });
    bind(find("Button_into"), [this](host::Widget&) { enter(); });
    startKeeper(root);
    return root;
}

void PanelChallengeLeader::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

// --- the answer

void PanelChallengeLeader::answer(const nlohmann::json& body) {
    // An answer without a boss list is a category without bosses.
    m_dataconf.clear();
    // m_shown and m_hidden still hold positions in the old list here, so nothing may look up a
    // boss until shuaxinBossList has run.
    if (const nlohmann::json* data = list(body, "data")) {
        m_dataconf.reserve(data->size());
        for (const auto& entry : *data)
            if (auto boss = Boss::read(entry))
                m_dataconf.push_back(std::move(*boss));
    }
    const nlohmann::json* names = list(body, "dataname");
    // An answer without names keeps the ones already held.
    if (names) {
        m_datanameconf.clear();
        m_datanameconf.reserve(names->size());
        for (const auto& n : *names)
            m_datanameconf.push_back(text(n));
    }
    shuaxinBossList();
    // Built from the first answer, with the names it holds (maybe none): a later answer neither
    // rebuilds the categories nor moves their mark.
    if (m_isMianban) {
        m_categoryRows = static_cast<int64_t>(m_datanameconf.size());
        if (auto view = find<UITableView>("panel_list"))
            reloadList(*view, m_categoryRows, [this](host::Widget& row, int64_t p) { updateListShop(row, p); });
        m_isMianban = false;
    }
    reloadBosses();
    // With no boss to show the detail side is emptied; the shuxing call after it then finds no
    // boss and returns.
    if (m_shown.empty())
        qingli();
    shuxing();
}

// Sorts positions in m_dataconf, not bosses, into shown and hidden. Of three bosses with the
// second flagged, m_shown becomes {0, 2} and m_hidden {1}. A boss without a key is always shown,
// so each hidden one has a key.
void PanelChallengeLeader::shuaxinBossList() {
    m_shown.clear();
    m_hidden.clear();
    for (std::size_t i = 0; i < m_dataconf.size(); ++i) {
        const auto& key = m_dataconf[i].key;
        (key && flagOf(*key) >= 1 ? m_hidden : m_shown).push_back(i);
    }
}

// The pointers lead into m_dataconf and hold until the next answer refills it.
std::vector<const PanelChallengeLeader::Boss*> PanelChallengeLeader::shownBosses() const {
    std::vector<const Boss*> out;
    out.reserve(m_shown.size());
    for (std::size_t i : m_shown)
        out.push_back(&m_dataconf[i]);
    return out;
}

// Turns a 1-based row into a boss, or null outside the list. With m_shown as {0, 2}, row 2 gives
// m_dataconf[2], the third boss of the answer.
const PanelChallengeLeader::Boss* PanelChallengeLeader::shownAt(int64_t p) const {
    if (p < 1 || static_cast<uint64_t>(p) > m_shown.size())
        return nullptr;
    return &m_dataconf[m_shown[static_cast<std::size_t>(p - 1)]];
}

void PanelChallengeLeader::reloadBosses() {
    // Moved before the reload, so that rows filled by it take the mark of the new index from
    // onFill.
    if (m_bossMark)
        m_bossMark->select(m_listShop1Index);
    if (auto view = find<UITableView>("touxiang_list"))
        reloadList(*view, static_cast<int64_t>(m_shown.size()),
                   [this](host::Widget& row, int64_t p) { updateListShop1(row, p); });
}

void PanelChallengeLeader::firstOrEmpty() {
    if (m_shown.empty())
        qingli();
    else
        shuxing();
}

// --- rows

void PanelChallengeLeader::updateListShop(host::Widget& row, int64_t p) {
    const bool named = p >= 1 && static_cast<uint64_t>(p) <= m_datanameconf.size();
    challengeLeaderWrite(row, "name", named ? m_datanameconf[static_cast<std::size_t>(p - 1)] : std::string());
    if (m_categoryMark)
        m_categoryMark->onFill(row, p);
    row.setTouchEnabled(true);
    row.addClickEventListener([this](host::Widget& cell) {
        // The row is read from the cell at the tap, as a reused cell may by then show another
        // entry. It is held against m_categoryRows, the number of rows built, since later answers
        // can change the names.
        const int64_t tapped = UITableView::entryIndexOf(cell);
        if (m_categoryMark && tapped >= 1 && tapped <= m_categoryRows)
            m_categoryMark->select(tapped);
    });
}

void PanelChallengeLeader::updateListShop1(host::Widget& row, int64_t p) {
    const Boss* boss = shownAt(p);
    if (!boss)
        return;
    challengeLeaderWrite(row, "name", boss->name);
    if (m_bossMark)
        m_bossMark->onFill(row, p);
    row.setTouchEnabled(true);
    row.addClickEventListener([this](host::Widget& cell) { chooseBoss(UITableView::entryIndexOf(cell)); });

    auto clock = std::dynamic_pointer_cast<host::Text>(row.findByName("time_num"));
    // Held weakly because the countdown's closing step can run after the row is gone.
    std::weak_ptr<host::Text> count = std::dynamic_pointer_cast<host::Text>(row.findByName("sliang"));
    auto up = [count](host::Node& label) {
        if (auto t = dynamic_cast<host::Text*>(&label)) {
            t->setString(kUpText);
            challengeLeaderColour(*t, kUpColour);
        }
        if (auto c = count.lock())
            c->setString("1/1");
    };
    if (boss->time > 0) {
        if (auto c = count.lock())
            c->setString("0/1");
    }
    // Without a clock label no countdown runs and up is never called, so the count of a boss that
    // is up is written here directly.
    if (!clock) {
        if (boss->time <= 0)
            if (auto c = count.lock())
                c->setString("1/1");
        return;
    }
    // A reused cell's count-down is replaced, or stopped for a boss that is up.
    LabelCountdown::start(
        clock, boss->time,
        [](host::Node& label, int64_t left) {
            if (auto t = dynamic_cast<host::Text*>(&label)) {
                t->setString(util::secondsToTime(left));
                challengeLeaderColour(*t, kRedColour);
            }
        },
        up);
}

void PanelChallengeLeader::updateListShop10(host::Widget& row, int64_t p) {
    if (p < 1 || static_cast<uint64_t>(p) > m_yingcdatah.size())
        return;
    const HiddenRow& entry = m_yingcdatah[static_cast<std::size_t>(p - 1)];
    challengeLeaderWrite(row, "name", entry.name);
    // The tick follows the stored flag and not the list, so a row whose boss was shown again
    // meanwhile is drawn unticked.
    if (auto tick = row.findByName("dagou"))
        tick->setVisible(flagOf(entry.key) > 0);
    if (auto area = std::dynamic_pointer_cast<host::Widget>(row.findByName("gouxuan"))) {
        area->setTouchEnabled(true);
        area->addClickEventListener([this, p](host::Widget&) { showAgainTap(p); });
    }
}

// --- choices and taps

void PanelChallengeLeader::chooseBoss(int64_t p) {
    // A tap on the row already chosen does nothing, which spares a reload of the figure and the
    // drops.
    if (p == m_listShop1Index || !shownAt(p))
        return;
    m_listShop1Index = p;
    if (m_bossMark)
        m_bossMark->select(p);
    shuxing();
}

void PanelChallengeLeader::hideTap() {
    // Closed from one accepted tap until its countdown ends. Without this a second tap in that
    // second would start the wait again.
    if (!m_ycis)
        return;
    const Boss* boss = shownAt(m_listShop1Index);
    if (!boss || !boss->key)
        return;
    m_ycis = false;
    // Stored and saved before the wait, so the boss stays hidden even if the screen closes within
    // that second.
    UserConfig::setConf(*boss->key, 1);
    UserConfig::save();
    showTick(true);
    // The boss leaves the list a second later; taps in between hide nothing more.
    LabelCountdown::start(find("dagou_box"), 1, nullptr, [this](host::Node&) {
        // The order matters: the split must take the boss out before row 1 is looked up, and the
        // rows and the detail are then drawn from the new split. An answer that came during the
        // wait does no harm, as the flag is read by key.
        m_ycis = true;
        shuaxinBossList();
        m_listShop1Index = 1;
        reloadBosses();
        firstOrEmpty();
    });
}

void PanelChallengeLeader::showAgainTap(int64_t p) {
    if (p < 1 || static_cast<uint64_t>(p) > m_yingcdatah.size())
        return;
    const std::string key = m_yingcdatah[static_cast<std::size_t>(p - 1)].key;
    // Each tap turns the flag round: a stored 1 becomes 0 and the boss returns to the list, and a
    // further tap hides it again.
    const bool hide = !(flagOf(key) > 0);
    UserConfig::setConf(key, hide ? 1 : 0);
    UserConfig::save();
    // Just the tick of this row changes. The row stays in the panel because m_yingcdatah is not
    // rebuilt here, so the player can undo the tap; a row without a cell at the moment is ticked
    // when it is next filled.
    if (auto view = find<UITableView>("panel_listsl"))
        if (auto cell = view->getModelByIndex(p))
            if (auto tick = cell->findByName("dagou"))
                tick->setVisible(hide);
    shuaxinBossList();
    m_listShop1Index = 1;
    reloadBosses();
    firstOrEmpty();
}

void PanelChallengeLeader::toggleHiddenPanel() {
    m_isdagoupanel = !m_isdagoupanel;
    if (auto panel = find("yingcang_panel"))
        panel->setVisible(m_isdagoupanel);
    // Copies keys and names at each toggle, so the panel's rows stay put while taps in it change
    // m_hidden. The key can be read unchecked because shuaxinBossList puts no boss without one
    // into m_hidden.
    m_yingcdatah.clear();
    m_yingcdatah.reserve(m_hidden.size());
    for (std::size_t i : m_hidden)
        m_yingcdatah.push_back({*m_dataconf[i].key, m_dataconf[i].name});
    if (auto view = find<UITableView>("panel_listsl"))
        reloadList(*view, static_cast<int64_t>(m_yingcdatah.size()),
                   [this](host::Widget& row, int64_t p) { updateListShop10(row, p); });
}

void PanelChallengeLeader::enter() {
    const Boss* boss = shownAt(m_listShop1Index);
    if (!boss)
        return;
    // A num of 0 means no limit. With num 3, a used count of 2 passes and 3 is refused with a
    // message. The respawn time is not looked at here.
    if (boss->num > 0 && boss->used >= boss->num) {
        NetClient.alertLocalMsg(kNoEntriesText, "alert");
        return;
    }
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // A boss without a usable id is still sent, without an "index" field.
    if (!boss->id.is_null())
        fields["index"] = boss->id;
    send("iniomap", fields);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
}

// --- the detail side

void PanelChallengeLeader::shuxing() {
    // With no boss at the chosen row the detail side is left as it is; emptying it is the work of
    // qingli.
    const Boss* boss = shownAt(m_listShop1Index);
    if (!boss)
        return;
    for (std::size_t i = 0; i < kDrops; ++i) {
        auto cell = find("item_box" + std::to_string(i + 1));
        if (!cell)
            continue;
        ItemSlotParam slot;
        slot.parent = cell;
        // A cell with no drop still gets a slot, with a parent and no type id, so that it does not
        // keep the drop of the boss before.
        if (i < boss->drops.size() && boss->drops[i]) {
            slot.typeId = *boss->drops[i];
            slot.num = ItemCount(1.0);
        }
        UIItem::getItem(slot);
    }
    setText("info3", boss->item);
    setText("info5", boss->mapname);
    setText("info7", boss->xiaohao < 1 ? std::string("无") : util::numberText(boss->xiaohao) + "金币");
    // Entries read as used/limit, such as "1/3"; a limit below 1 reads as unlimited.
    setText("info9",
            boss->num < 1 ? std::string("无限制") : util::numberText(boss->used) + "/" + util::numberText(boss->num));
    setText("boss_name", boss->name);
    drawFigure(*boss);
    showTick(boss->key && flagOf(*boss->key) > 0);
}

// The counterpart of shuxing for an empty list: it clears the drops, texts, figure and tick that
// the last boss left.
void PanelChallengeLeader::qingli() {
    for (std::size_t i = 0; i < kDrops; ++i)
        if (auto cell = find("item_box" + std::to_string(i + 1))) {
            ItemSlotParam slot;
            slot.parent = cell;
            UIItem::getItem(slot);
        }
    for (const char* name : {"info3", "info5", "info7", "info9", "boss_name"})
        setText(name, "");
    if (auto holder = find("boss_eff"))
        holder->removeChildByName(kFigureName);
    showTick(false);
}

void PanelChallengeLeader::drawFigure(const Boss& boss) {
    auto holder = find("boss_eff");
    if (!holder)
        return;
    // The old figure goes first, so a boss without one shows an empty holder and two figures never
    // overlap.
    holder->removeChildByName(kFigureName);
    if (!boss.figure)
        return;
    auto sprite = host::Sprite::create();
    sprite->setName(kFigureName);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(static_cast<float>(boss.posX) + kFigureX, static_cast<float>(boss.posY) + kFigureY);
    // The scale comes in percent: 80 draws the figure at 0.8. Without one the sprite keeps its own
    // scale.
    if (boss.scale)
        sprite->setScale(static_cast<float>(*boss.scale / 100));
    holder->addChild(sprite);
    core::AnimationManager::getInstance().loadAnimationAsync(sprite, AVATAR_RES::MONSTER, *boss.figure, 4, 0, 5, true);
}

void PanelChallengeLeader::showTick(bool shown) {
    // Searched inside dagou_box because rows of the hidden list have a child of the same name.
    if (auto tick = HudPart::find<host::Node>(find("dagou_box"), "dagou"))
        tick->setVisible(shown);
}

// --- the time keeper

void PanelChallengeLeader::startKeeper(const host::WidgetPtr& root) {
    // Start and counted seconds are set together: each tick compares the time since the start with
    // what it has already taken off.
    m_keeperStart = host::Clock::wallSeconds();
    m_keeperCounted = 0;
    // For as long as the screen is open; it ends with the root.
    auto step = host::CallFuncN::create([this](host::Node*) { keeperTick(); });
    auto loop = host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(1), step}));
    loop->setTag(kKeeperTag);
    root->runAction(loop);
}

void PanelChallengeLeader::keeperTick() {
    // Whole seconds of the device clock, so that late frames lose none; a clock set back counts
    // on from where it stands.
    const int64_t passed = host::Clock::wallSeconds() - m_keeperStart;
    // With a start of 100 and 10 seconds counted, a clock put back to 50 gives -50. The start
    // moves to 40, so the next second gives 11 and takes off 1.
    if (passed < m_keeperCounted) {
        m_keeperStart = host::Clock::wallSeconds() - m_keeperCounted;
        return;
    }
    // Normally 1, and more after a stall: 13 seconds passed with 10 counted takes off 3 at once.
    const int64_t lower = passed - m_keeperCounted;
    m_keeperCounted = passed;
    if (lower <= 0)
        return;
    // The visible clocks run on their own countdowns. This keeps the stored times level with them,
    // so a row filled again after scrolling starts from the time left and not from the time in the
    // answer. A time stops at 0.
    for (std::size_t i : m_shown) {
        int64_t& t = m_dataconf[i].time;
        t = t > lower ? t - lower : 0;
    }
}
