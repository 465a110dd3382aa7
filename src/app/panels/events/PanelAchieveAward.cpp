/*
 * Draws the award box from the server's pushes and sends the player's choices back through the
 * channel its owner passed in. initView has to come first, since it loads the layout and keeps the
 * root and the two row templates that the rest works on. Opening asks for the tab flags, and a tab
 * event asks for that tab's list. The list push is sorted into m_groups and drawn as one row per
 * group, and a tap then inserts or removes that group's entries directly beneath its row.
 */
#include "app/panels/events/PanelAchieveAward.h"

#include "app/Const.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITab.h"
#include "app/util/AnnounceText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int64_t kAwardTabColour = 0xf1e8d0;

host::TextPtr awardLabel(const host::NodePtr& row, const std::string& name) {
    return HudPart::find<host::Text>(row, name);
}

// Group rows carry their group's place; the entries below an open group carry none.
bool awardIsGroup(const host::Widget& row) {
    return row.getUser<int64_t>(PanelAchieveAward::kGroupKey) != nullptr;
}

} // namespace

PanelAchieveAward::PanelAchieveAward(Send send) : m_send(std::move(send)) {}

// The box holds its widgets weakly, so each use looks the root up again and gets null once it has
// gone.
host::WidgetPtr PanelAchieveAward::root() const {
    auto r = m_root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

host::WidgetPtr PanelAchieveAward::find(const std::string& name) const {
    return HudPart::find<host::Widget>(root(), name);
}

host::WidgetPtr PanelAchieveAward::initView() {
    auto r = UILayoutLoader::load(kLayout);
    if (!r)
        return nullptr;
    m_root = r;
    m_groups.clear();
    // The listeners capture a bare this and can outlive the box. The token expires with m_alive,
    // so a late event does nothing; a shared copy in the listeners would defeat that.
    std::weak_ptr<int> alive = m_alive;
    if (auto tabs = HudPart::find<UITab>(r, "tab")) {
        tabs->setScaleEnabled(false);
        tabs->setTabRes("tab_v4", "tab_v4_sel");
        tabs->setTabColor(game::getColor(kAwardTabColour), game::getColor(kAwardTabColour));
        tabs->addTabEventListener([this, alive](host::Button& tab) {
            if (alive.lock())
                m_send("achieveAward", {{"tag", tab.getTag()}});
        });
    }
    if (auto close = LayerPanel::addButtonClose(find("panel")))
        UIRedPoint::addUIPoint(close, [this, alive](host::Widget&, host::TouchEventType) {
            if (alive.lock())
                hide();
        });
    // Taps on the box stay on it; taps beside it reach the root, which closes the box.
    if (auto bg = find("img_ach_award_bg"))
        bg->setTouchEnabled(true);
    // The templates stay hidden in the layout, which is why awardList and toggle make each clone
    // visible.
    m_groupModel = find("render");
    m_entryModel = find("renderAdd");
    for (const auto& model : {m_groupModel.lock(), m_entryModel.lock()})
        if (model)
            model->setVisible(false);
    r->setTouchEnabled(true);
    r->setSwallowTouches(true);
    r->addClickEventListener([this, alive](host::Widget&) {
        if (alive.lock())
            hide();
    });
    return r;
}

void PanelAchieveAward::onPanelOpen() {
    if (auto tabs = find("tab"))
        tabs->setVisible(false);
    m_send("getTabList", nlohmann::ordered_json::object());
}

void PanelAchieveAward::hide() {
    // Only visibility changes: the drawn rows and m_groups stay as they are.
    if (auto r = root())
        r->setVisible(false);
}

void PanelAchieveAward::onPush(const nlohmann::json& body) {
    const std::string cmd = ScriptPanel::text(body, "cmd");
    if (cmd == "getTabList")
        tabList(body);
    else if (cmd == "updateAwardList")
        awardList(body);
}

void PanelAchieveAward::tabList(const nlohmann::json& body) {
    const nlohmann::json* flags = ScriptPanel::list(body, "data");
    auto tabs = HudPart::find<UITab>(root(), "tab");
    if (!flags || !tabs)
        return;
    std::vector<int> hidden;
    int first = 0;
    // A missing flag counts as a false one. With flags set for tabs 2 and 4 only, tabs 1, 3 and 5
    // are hidden and tab 2 is selected; with none set, first stays 0 and nothing is selected.
    for (int i = 1; i <= kTabs; ++i) {
        const nlohmann::json* flag = ScriptPanel::at(*flags, i);
        if (flag && ScriptPanel::flag(*flag)) {
            if (first == 0)
                first = i;
        } else {
            hidden.push_back(i);
        }
    }
    tabs->hideTab(hidden);
    tabs->setVisible(true);
    if (first != 0)
        tabs->setSelectedTab(first);
}

void PanelAchieveAward::awardList(const nlohmann::json& body) {
    auto list = HudPart::find<host::ListView>(root(), "listAchieve");
    auto model = m_groupModel.lock();
    const nlohmann::json* rows = ScriptPanel::list(body, "data");
    // A list that is no list leaves the box as it was.
    if (!list || !rows)
        return;
    // Rows and groups are cleared together because a row's stored place indexes m_groups; a
    // leftover row would open another group's entries.
    list->removeAllItems();
    m_groups.clear();
    if (!model || model->isReleased())
        return;
    // Every row may become a widget (a group row or an entry), so the rows read are capped.
    std::size_t taken = rows->size();
    // The cap keeps the front of the push. As each kept row yields at most one group row and one
    // entry, the list stays within twice the cap.
    if (taken > ScriptPanel::kCloneCap) {
        m_capLog.dropped("PanelAchieveAward rows", taken - ScriptPanel::kCloneCap, util::Dropped::Newest);
        taken = ScriptPanel::kCloneCap;
    }
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < taken; ++i) {
        const nlohmann::json& row = (*rows)[i];
        if (!row.is_object())
            continue;
        // keys and m_groups grow in step, so a position in one is valid in the other. Types a, b,
        // a give two groups: the first and third rows, then the second.
        const std::string key = ScriptPanel::text(row, "type");
        auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) {
            keys.push_back(key);
            m_groups.emplace_back();
            m_groups.back().push_back(row);
        } else {
            m_groups[static_cast<std::size_t>(at - keys.begin())].push_back(row);
        }
    }
    std::weak_ptr<int> alive = m_alive;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        std::vector<std::string> desps;
        for (const auto& row : m_groups[g])
            desps.push_back(ScriptPanel::text(row, "desp"));
        auto groupRow = model->clone();
        groupRow->setVisible(true);
        groupRow->setTouchEnabled(true);
        groupRow->setUserValue(kGroupKey, static_cast<int64_t>(g + 1));
        // A group is created along with its first row, so front() always exists. That row's text
        // serves as the pattern: "HP +10" and "HP +25" show as "HP +35".
        if (auto label = awardLabel(groupRow, "lblAchieve"))
            label->setString(withNumber(desps.front(), groupTotal(desps)));
        groupRow->addClickEventListener([this, alive](host::Widget& sender) {
            if (alive.lock())
                toggle(sender);
        });
        list->pushBackCustomItem(groupRow);
    }
}

void PanelAchieveAward::toggle(host::Widget& groupRow) {
    auto list = HudPart::find<host::ListView>(root(), "listAchieve");
    const int64_t* group = groupRow.getUser<int64_t>(kGroupKey);
    if (!list || !group || *group < 1 || static_cast<std::size_t>(*group) > m_groups.size())
        return;
    const long at = list->getIndex(&groupRow);
    if (at < 0)
        return;
    const auto index = static_cast<std::size_t>(at);
    const auto& items = list->getItems();
    // No open flag is kept: a group is open when the item after its row is not a group row. The
    // last row with nothing below it therefore counts as closed, and several groups can be open at
    // once.
    const bool open = index + 1 < items.size() && !awardIsGroup(*items[index + 1]);
    auto border = HudPart::find<host::ImageView>(groupRow.shared_from_this(), "awardbg");
    if (open) {
        if (border)
            border->loadTexture(kClosedBorder, host::TextureResType::Plist);
        // Each removal moves the following items up, so the same index is tested again until the
        // next group row or the end of the list.
        while (index + 1 < list->getItems().size() && !awardIsGroup(*list->getItems()[index + 1]))
            list->removeItem(index + 1);
        return;
    }
    auto model = m_entryModel.lock();
    // Leaving before the border changes keeps a row that cannot be opened looking closed.
    if (!model || model->isReleased())
        return;
    if (border)
        border->loadTexture(kOpenBorder, host::TextureResType::Plist);
    // Advancing the place keeps push order: for a group row at index 2, three entries land at 3, 4
    // and 5. A fixed place would reverse them.
    std::size_t place = index + 1;
    for (const auto& row : m_groups[static_cast<std::size_t>(*group - 1)]) {
        auto entry = model->clone();
        entry->setVisible(true);
        if (auto name = awardLabel(entry, "lblach"))
            name->setString(ScriptPanel::text(row, "name"));
        if (auto desp = awardLabel(entry, "lblachdesp"))
            desp->setString(ScriptPanel::text(row, "desp"));
        if (auto icon = HudPart::find<host::Widget>(entry, "achIcon")) {
            icon->setScale(kBadgeScale);
            // The badge name comes from the push, so it is checked before it becomes part of a
            // resource path.
            const std::string badge = ScriptPanel::text(row, "huizhang");
            if (util::isSafeResName(badge, "achievement badge") && icon->getParent())
                util::asyncload(icon->getParent()->shared_from_this(), "achIcon", "needload/" + badge + ".png");
        }
        list->insertCustomItem(entry, place++);
    }
}

uint64_t PanelAchieveAward::digitsValue(std::string_view text) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            continue;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, as the product could already wrap. 1844674407370955161 still
        // accepts a 5, reaching the largest value exactly, while a 6 returns that maximum at once.
        if (value > (kMax - digit) / 10)
            return kMax;
        value = value * 10 + digit;
    }
    return value;
}

uint64_t PanelAchieveAward::groupTotal(const std::vector<std::string>& texts) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t total = 0;
    for (const auto& t : texts) {
        const uint64_t v = digitsValue(t);
        // Compares with the room left, because total + v itself could wrap and look small.
        total = v > kMax - total ? kMax : total + v;
    }
    return total;
}

std::string PanelAchieveAward::withNumber(std::string_view text, uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string out;
    bool inRun = false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        // Only the first digit of a run writes the number, and the rest are dropped. "HP +20" with
        // 35 becomes "HP +35"; a text without digits comes back unchanged.
        if (digit && !inRun)
            out += digits;
        else if (!digit)
            out += c;
        inRun = digit;
    }
    return out;
}
