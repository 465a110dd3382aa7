/*
 * Lets the player re-roll a set of attributes while holding some of them locked. The list of open
 * ids is the shared state: the row buttons and the server's replies change it, the cost slots are
 * chosen by its size, and the re-roll button sends it. Opening resets that state and wires the
 * view, then asks the server for data; a "fresh" message brings the cost table and the attribute
 * values. After a change to the list, the cost must be worked out again.
 */
#include "app/panels/looks/PanelFateSword.h"

#include "app/GameEvent.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/AttrList.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kFateCostSlots = 2;
const host::Size kFateBriefSize{490, 30};
const host::Vec2 kFateBriefAt{40, 24};

// The three lines of the brief: the text in one colour, the numbers in another.
const char* const kFateBrief = "<font color='#EBDB9B'>[命运之刃]命运洗练最高<font color='#FF00FF'>20%</font>，全部"
                               "<font color='#FF00FF'>+20%</font>为大圆满</font><br>"
                               "<font color='#EBDB9B'>[命运之刃]达到大圆满后，自动激活命运审判效果加成</font><br>"
                               "<font color='#EBDB9B'>[命运审判效果]当玩家满血时，首刀概率打掉"
                               "<font color='#FF00FF'>20%</font>血量</font>";

std::string fateNumbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// An item slot for one [item type id, count] pair; anything else leaves the slot empty.
void fateCostSlot(const host::WidgetPtr& slot, const nlohmann::json* pair) {
    if (!slot)
        return;
    // Emptied before the checks, so an invalid pair also removes the item drawn for the previous
    // cost.
    slot->removeAllChildren();
    if (!pair || !pair->is_array() || pair->size() < 2)
        return;
    const std::optional<int32_t> id = ScriptPanel::int32((*pair)[0]);
    if (!id || *id <= 0)
        return;
    ItemSlotParam p;
    p.parent = slot;
    p.typeId = *id;
    p.num = ItemCount(ScriptPanel::number((*pair)[1]).value_or(0));
    UIItem::getItem(p);
}

} // namespace

PanelFateSword::PanelFateSword() : ScriptPanel({kModule, kPath, {}}) {
    reset();
    on("fresh", [this](const nlohmann::json& body) { updatePanel(body); });
}

host::WidgetPtr PanelFateSword::initView(const NotifyEvent& record) {
    (void)record;
    // Every opening starts with all seven open; the first reply locks those at the top.
    reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    GameEvent::addClickEventListener(find("fatesword_btn"), [this](host::Widget&) {
        // The ids go out in list order, not row order: locking row 2 and opening it again sends 1,
        // 3, 4, 5, 6, 7, 2.
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (int id : m_unlockIds)
            ids.push_back(id);
        send("succinct", {{"unlockIds", ids}});
    });
    for (int row = 1; row <= kAttrs; ++row) {
        GameEvent::addClickEventListener(find(fateNumbered("fatesword_unlock", row)),
                                         [this, row](host::Widget&) { pressUnlock(row); });
        GameEvent::addClickEventListener(find(fateNumbered("fatesword_lock", row)),
                                         [this, row](host::Widget&) { pressLock(row); });
        showLocked(row, false);
    }
    drawBrief();
    return root;
}

// Also drops the cost table and the names, so until a reply arrives a lock changes no cost slot.
void PanelFateSword::reset() {
    m_unlockIds.clear();
    for (int id = 1; id <= kAttrs; ++id)
        m_unlockIds.push_back(id);
    m_data = nlohmann::json::array();
    m_attrName.fill("");
}

void PanelFateSword::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

// The check keeps each id in the list once. The list's size is used as the number of open rows, so
// a duplicate would pick the wrong cost.
void PanelFateSword::attrUnLock(int id) {
    if (std::find(m_unlockIds.begin(), m_unlockIds.end(), id) == m_unlockIds.end())
        m_unlockIds.push_back(id);
}

bool PanelFateSword::isOpen(int id) const {
    return std::find(m_unlockIds.begin(), m_unlockIds.end(), id) != m_unlockIds.end();
}

// Returns false, changing nothing, when a single row is open, whichever id is asked for. With two
// or more open it returns true, even if the id was locked already.
bool PanelFateSword::attrLock(int id) {
    if (m_unlockIds.size() <= 1)
        return false;
    m_unlockIds.erase(std::remove(m_unlockIds.begin(), m_unlockIds.end(), id), m_unlockIds.end());
    return true;
}

void PanelFateSword::showLocked(int row, bool locked) const {
    if (auto unlock = find(fateNumbered("fatesword_unlock", row)))
        unlock->setVisible(!locked);
    if (auto lock = find(fateNumbered("fatesword_lock", row)))
        lock->setVisible(locked);
}

// The unlock widget is the one shown on an open row, so pressing it locks the row; pressLock is
// the reverse.
void PanelFateSword::pressUnlock(int row) {
    if (!attrLock(row)) {
        NetClient.alertLocalMsg("至少保留一条属性洗练", "alert");
        return;
    }
    // A row locked before any reply has no name yet: the notice names nothing.
    NetClient.alertLocalMsg(
        "<font color='#30ff00'>锁定属性：" + m_attrName[static_cast<std::size_t>(row - 1)] + "</font>", "alert");
    // Must follow attrLock, as the cost depends on the new count of open rows.
    changeNeedItem(m_unlockIds.size());
    showLocked(row, true);
}

void PanelFateSword::pressLock(int row) {
    attrUnLock(row);
    changeNeedItem(m_unlockIds.size());
    showLocked(row, false);
}

void PanelFateSword::changeNeedItem(std::size_t openCount) {
    // The table is keyed by locked rows, not open ones: with 5 of 7 open, the entry whose num is 2
    // applies. If none matches, the slots keep what they show.
    const double locked = static_cast<double>(kAttrs) - static_cast<double>(openCount);
    // Of several entries for the same count the last one is the one that stays on screen.
    const nlohmann::json* match = nullptr;
    for (const auto& entry : m_data)
        if (number(entry, "num") == locked)
            match = &entry;
    if (!match)
        return;
    const nlohmann::json* items = list(*match, "items");
    for (int n = 1; n <= kFateCostSlots; ++n)
        fateCostSlot(find(fateNumbered("fatesword_need_item", n)), items ? at(*items, n) : nullptr);
}

void PanelFateSword::updatePanel(const nlohmann::json& body) {
    const nlohmann::json* data = list(body, "data");
    // Replaced before the rows are handled, because the cost lookup at the end reads it. A reply
    // without the list leaves the table empty.
    m_data = data ? *data : nlohmann::json::array();
    if (const nlohmann::json* attrs = list(body, "attrs")) {
        // There are seven rows: entries past them are not drawn.
        const std::size_t rows = std::min<std::size_t>(attrs->size(), kAttrs);
        for (std::size_t k = 0; k < rows; ++k) {
            const int row = static_cast<int>(k) + 1;
            const nlohmann::json& pair = (*attrs)[k];
            std::string line;
            std::string name;
            if (pair.is_array() && pair.size() >= 2) {
                // The formatter takes a list of pairs, so the single pair is wrapped in an array.
                // The row shows label and value joined, while the stored name loses a trailing
                // colon for use in the lock notice.
                const auto shown = util::BUffAttclearup(nlohmann::json::array({pair}));
                if (shown && !shown->empty()) {
                    line = shown->front().first + shown->front().second;
                    name = shown->front().first;
                    if (!name.empty() && name.back() == ':')
                        name.pop_back();
                }
            }
            // A pair the formatter cannot show leaves its row empty.
            setText(fateNumbered("fatesword_attr", row), line);
            m_attrName[k] = name;
            // A value at the top locks its row; other rows keep the state they had. If all seven
            // are at the top, rows 1 to 6 lock and row 7 is refused. On the next such reply every
            // attrLock call is refused, and the isOpen test is what keeps rows 1 to 6 shown as
            // locked.
            if (pair.is_array() && pair.size() >= 2 && ScriptPanel::number(pair[1]) == kTopValue) {
                // The lock is refused for the last open attribute: that row stays open, as the
                // next re-roll still sends it.
                showLocked(row, attrLock(row) || !isOpen(row));
            }
        }
    }
    // Runs after the loop, since rows locked there change the count.
    changeNeedItem(m_unlockIds.size());
}

void PanelFateSword::drawBrief() {
    auto panel = find("fatesword_panel");
    if (!panel)
        return;
    UIRichLabel::Options options;
    options.size = kFateBriefSize;
    options.space = 0;
    options.anchor = {0, 0};
    options.name = kBriefName;
    auto brief = UIRichLabel::create(options);
    brief->setPosition(kFateBriefAt);
    brief->setRichLabel(kFateBrief, std::string(kModule));
    // The label becomes a child of the panel, so it is drawn and removed along with it.
    panel->addChild(brief);
}
