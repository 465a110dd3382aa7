/*
 * Turns the server's boss answers into a list of rows, one chosen row and a detail side, and sends
 * the player's choice back. Opening the screen presses a tab, which asks for the list; the list
 * answer chooses a row, and that choice asks for the boss's detail, which fills the labels, drops
 * and figure. RowSelection holds the chosen row, while m_tabIndex holds the index that the
 * requests carry. Both must start afresh with each view, as the handlers may run against widgets
 * that a new view has replaced.
 */
#include "app/panels/world/PanelBoss.h"

#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/Text.h"

#include <limits>
#include <utility>

namespace {

std::string panelBossLine(const nlohmann::json& line) {
    return ScriptPanel::text(line);
}

} // namespace

PanelBoss::PanelBoss() : ScriptPanel({kModule, kPath, {}}) {
    on("updatePersonalBossName", [this](const nlohmann::json& body) {
        if (const nlohmann::json* rows = list(body, "monTable"))
            initBossNameList(*rows, true);
    });
    // An answer without a detail object changes nothing, the conditions included. With a detail
    // but no "needDesp" list, setEnterCondition gets null and blanks both condition lines.
    on("senderPersonalBossDesp", [this](const nlohmann::json& body) {
        const nlohmann::json* detail = object(body, "monTable");
        if (!detail)
            return;
        updateBossDesp(*detail);
        setEnterCondition(list(body, "needDesp"));
    });
    // These three lists differ from the personal one just in the default row: with personal false
    // it is row 1, whatever uses are left.
    for (const char* cmd : {"updateKeKill", "updateWorldBoss", "updateCsBoss"})
        on(cmd, [this](const nlohmann::json& body) {
            if (const nlohmann::json* rows = list(body, "monTable"))
                initBossNameList(*rows, false);
        });
    // These details carry no conditions to the screen, so the condition labels keep what they last
    // showed.
    for (const char* cmd : {"senderWorldBossDesp", "updateCsBossDesp"})
        on(cmd, [this](const nlohmann::json& body) {
            if (const nlohmann::json* detail = object(body, "monTable"))
                updateBossDesp(*detail);
        });
}

host::WidgetPtr PanelBoss::initView(const NotifyEvent& record) {
    (void)record;
    // The panel object can outlive a view, so all that belongs to the last one is dropped before
    // loading: the opener's row, the choice, and the weak handles to labels and sprite that hung
    // in the old tree.
    m_selectTab = 1;
    m_needIndex.reset();
    m_tabIndex.reset();
    m_pageIndex.reset();
    m_bossName = nlohmann::json::array();
    m_selection.reset();
    m_txtLev.reset();
    m_txtMate.reset();
    m_fireworks.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    initBtns();
    util::asyncload(root, "img_bg", kBackdrop);
    util::asyncload(root, "imgBoss", kBossPicture);
    for (std::size_t i = 0; i < m_tabName.size(); ++i) {
        auto tab = find(m_tabName[i]);
        if (!tab)
            continue;
        // The tag is the 1-based tab number, which pushTab reads back as m_pageIndex.
        tab->setTag(static_cast<int>(i + 1));
        UIRedPoint::addUIPoint(tab, [this](host::Widget& sender, host::TouchEventType) { pushTab(sender); });
    }
    if (auto view = find<UITableView>(kListName)) {
        m_selection = std::make_unique<RowSelection>(view, [](host::Widget& cell, bool selected) {
            if (auto button = cell.findByName("btnBoss"))
                if (auto* b = dynamic_cast<host::Widget*>(button.get()))
                    b->setHighlighted(selected);
        });
        // From here a changed selection, by tap or by default, goes through chose(), so the detail
        // request has one place of origin.
        m_selection->onChange([this](int64_t row) { chose(row); });
    }
    return root;
}

void PanelBoss::initBtns() {
    if (auto button = find("btnFuBen"))
        UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { enter(); });
}

void PanelBoss::onScreenOpen(const NotifyEvent& record) {
    // The opener may name a tab and a row. A tab outside 1 to the number of tabs is ignored and
    // m_selectTab keeps the 1 set by initView, so the subtraction below stays within m_tabName.
    if (const nlohmann::json* param = object(record.fields, "mParam")) {
        if (auto tab = integer(*param, "tab"); tab && *tab >= 1 && static_cast<uint64_t>(*tab) <= m_tabName.size())
            m_selectTab = static_cast<int>(*tab);
        if (auto need = integer(*param, "needIndex"))
            m_needIndex = need;
    }
    // The opening tab is pressed by code, through the same path as a touch, and that sends the
    // first list request.
    if (auto tab = find(m_tabName[static_cast<std::size_t>(m_selectTab - 1)]))
        pushTab(*tab);
}

void PanelBoss::onPanelClose() {
    m_selectTab = 1;
}

void PanelBoss::pushTab(host::Widget& tab) {
    // Forgets the chosen boss but leaves m_needIndex alone: the opener's row has to survive this
    // call, since it is used when the list arrives.
    m_tabIndex.reset();
    if (m_selection)
        m_selection->clear();
    tab.setTouchEnabled(true);
    m_pageIndex = tab.getTag();
    if (auto time = find("labTime"); time && *m_pageIndex < 3)
        time->setVisible(true);
    // Compares widgets and not names, so exactly the pressed tab is lit and the others go dark.
    for (const auto& name : m_tabName)
        if (auto other = find(name))
            other->setHighlighted(other.get() == &tab);
    if (auto layer = find("btnlayer"))
        layer->setVisible(false);
    if (auto enterButton = find("btnFuBen"))
        enterButton->setVisible(true);
    send("btnGeRen", {{"params", nlohmann::ordered_json::array({1})}});
}

int64_t PanelBoss::getSelectTab(const nlohmann::json& list, bool personal) {
    return personal ? RowSelection::firstWithUsesLeft(list) : 1;
}

void PanelBoss::initBossNameList(const nlohmann::json& list, bool personal) {
    // Without the list widget or its selection nothing is stored, and an opener's row stays
    // waiting in m_needIndex.
    auto view = find<UITableView>(kListName);
    if (!view || !m_selection)
        return;
    // The rows are drawn later from this copy, so it must be in place before reloadList. Any value
    // that is not an array becomes an empty list.
    m_bossName = list.is_array() ? list : nlohmann::json::array();
    const auto count = static_cast<int64_t>(m_bossName.size());
    // The opener's row, used once, stands for the chosen boss until a row is chosen.
    if (m_needIndex) {
        // For example, needIndex 3 with five bosses selects row 3, and chose() then swaps the 3
        // for that row's own "index". With two bosses the 3 stays, and enter() sends it.
        m_tabIndex = m_needIndex;
        m_needIndex.reset();
    }
    // Cleared first: a new list under the same row number is a new choice and asks again.
    m_selection->clear();
    reloadList(*view, count, [this](host::Widget& cell, int64_t p) { drawRow(cell, p); });
    if (m_tabIndex) {
        // A boss the list does not reach stays chosen as given: no row shows it and none is asked
        // for, and the enter request still names it.
        view->autoMoveToIndex(*m_tabIndex);
        if (*m_tabIndex >= 1 && *m_tabIndex <= count)
            m_selection->select(*m_tabIndex);
    } else if (count > 0) {
        m_selection->select(getSelectTab(m_bossName, personal));
    }
}

void PanelBoss::drawRow(host::Widget& cell, int64_t row) {
    auto button = std::dynamic_pointer_cast<host::Widget>(cell.findByName("btnBoss"));
    if (button) {
        button->setTouchEnabled(true);
        // Lets the list see the touch as well, so a drag that starts on a button can still scroll.
        button->setSwallowTouches(false);
    }
    const nlohmann::json* boss = at(m_bossName, row);
    if (auto label = std::dynamic_pointer_cast<host::Text>(cell.findByName("lbl_name"))) {
        label->setString(boss ? shownName(text(*boss, "monName")) : std::string());
        label->setVisible(true);
    }
    // Cells are reused while scrolling, so each fill sets the chosen mark anew for the row the
    // cell now shows.
    if (m_selection)
        m_selection->onFill(cell, row);
    if (button)
        UIRedPoint::addUIPoint(button, [this, row](host::Widget& sender, host::TouchEventType) {
            // The button keeps its row number from the last fill; a shorter list may have arrived
            // since, so the row is checked against the current one.
            if (!m_selection || row > static_cast<int64_t>(m_bossName.size()))
                return;
            m_selection->select(row);
            // The touch's end took the pressed look off; the chosen row keeps its mark.
            sender.setHighlighted(m_selection->selected() == row);
        });
    cell.setName(kRowPrefix + std::to_string(row));
}

std::optional<int64_t> PanelBoss::indexOf(int64_t row) const {
    const nlohmann::json* boss = at(m_bossName, row);
    return boss ? integer(*boss, "index") : std::nullopt;
}

void PanelBoss::chose(int64_t row) {
    // A row below 1 means that nothing is chosen, so there is no index to keep and no detail to
    // ask for.
    if (row < 1) {
        m_tabIndex.reset();
        return;
    }
    m_tabIndex = indexOf(row);
    // A boss without a readable index is still asked for, with an empty params object.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (m_tabIndex)
        params["index"] = *m_tabIndex;
    send("reqGeRenBossOne", {{"params", params}});
}

// Sends the index of the chosen boss, or empty params when there is none. Nothing is checked here,
// as the server decides on entry.
void PanelBoss::enter() {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (m_tabIndex)
        params["index"] = *m_tabIndex;
    send("reqEnterBossFuBen", {{"params", params}});
}

void PanelBoss::updateBossDesp(const nlohmann::json& detail) {
    showMonInfo(detail);
}

std::string PanelBoss::shownName(const std::string& name) {
    // Without a "[" find gives npos and substr returns the whole name; a name that starts with "["
    // becomes empty.
    return name.substr(0, name.find('['));
}

std::string PanelBoss::respawnMinutes(double freshTime) {
    // freshTime counts milliseconds: 180000 + 120000 is 300000, and divided by 60000 gives 5. A
    // freshTime of 0 still reads 2.
    return util::numberText((freshTime + 120000) / 60000);
}

void PanelBoss::showMonInfo(const nlohmann::json& detail) {
    // A missing name or level leaves the old text standing, whereas a missing freshTime hides the
    // time label.
    if (auto name = ScriptPanel::textOf(detail, "monName"))
        setText("labBossName", "BOSS名称：" + *name);
    if (auto level = ScriptPanel::textOf(detail, "monLev"))
        setText("labBossLevel", "BOSS等级：" + *level + "级");
    if (auto time = find("labTime")) {
        const std::optional<double> fresh = number(detail, "freshTime");
        if (fresh)
            setText("labTime", "复活时间：" + respawnMinutes(*fresh) + "分钟");
        time->setVisible(fresh.has_value());
    }
    // With a drop list all six cells are set: one past its end, or with an unreadable id, gets a
    // slot without a type id, so no drop of the last boss is passed on. Without a list the cells
    // are not touched.
    if (const nlohmann::json* drops = list(detail, "drop"))
        for (std::size_t i = 0; i < kDrops; ++i) {
            auto cell = find("icon" + std::to_string(i + 1));
            if (!cell)
                continue;
            ItemSlotParam p;
            p.parent = cell;
            if (i < drops->size())
                if (auto id = ScriptPanel::int32((*drops)[i])) {
                    p.typeId = *id;
                    p.num = ItemCount(1.0);
                }
            UIItem::getItem(p);
        }
    if (detail.is_object())
        if (auto img = detail.find("monImg"); img != detail.end())
            successAnimate(*img);
}

void PanelBoss::successAnimate(const nlohmann::json& id) {
    if (id.is_string() && id.get_ref<const std::string&>().empty())
        return;
    const std::optional<int64_t> figure = ScriptPanel::integer(id);
    auto holder = find("imgBoss");
    if (!figure || !holder)
        return;
    // The picture widget owns the sprite and this panel holds it weakly, so one sprite serves boss
    // after boss and a new one is made once the old is gone.
    auto sprite = m_fireworks.lock();
    if (host::Node::isNull(sprite)) {
        sprite = host::Sprite::create();
        sprite->setName("fireworks");
        sprite->setPosition(kFigureX, kFigureY);
        holder->addChild(sprite);
        m_fireworks = sprite;
    }
    // Checked before the number is used as an animation id; a figure of 0, below 0 or beyond int
    // keeps the sprite as it is.
    if (*figure <= 0 || *figure > std::numeric_limits<int>::max())
        return;
    // A missing animation leaves the sprite showing what it shows.
    util::playEffectLoop(sprite, *figure, AVATAR_RES::CLOTH, kFigureDir, kFigureRate);
}

void PanelBoss::setEnterCondition(const nlohmann::json* lines) {
    auto root = view();
    if (!root)
        return;
    // Returns the kept label, or makes it on first use and after a new view. The root owns it; the
    // weak handle tells when it has gone.
    auto make = [&root](std::weak_ptr<UIRichLabel>& kept, const char* name, float y) {
        auto label = kept.lock();
        if (host::Node::isNull(label)) {
            UIRichLabel::Options o;
            o.size = {kConditionWidth, kConditionHeight};
            o.space = kConditionSpace;
            o.name = name;
            o.anchor = {0, 0.5f};
            label = UIRichLabel::create(o);
            label->setPosition(kConditionX, y);
            root->addChild(label);
            kept = label;
        }
        return label;
    };
    auto lev = make(m_txtLev, "txtLev", kLevY);
    auto mate = make(m_txtMate, "txtMate", kMateY);
    auto draw = [](UIRichLabel& label, const std::string& markup) {
        label.setRichLabel(markup, std::nullopt, kConditionFont, std::string("0xffffff"));
    };
    // A null list counts as empty. One line stands alone at height 39; two lines stand at 53 and
    // 30, and any further lines are ignored. The height of the first label is set each time
    // because the label is reused between bosses with one and two lines.
    const std::size_t n = lines ? lines->size() : 0;
    if (n == 0) {
        draw(*lev, "");
        draw(*mate, "");
    } else if (n == 1) {
        draw(*lev, panelBossLine((*lines)[0]));
        lev->setPositionY(kLevOneLineY);
        draw(*mate, "");
    } else {
        draw(*lev, panelBossLine((*lines)[0]));
        lev->setPositionY(kLevTwoLinesY);
        draw(*mate, panelBossLine((*lines)[1]));
    }
}
