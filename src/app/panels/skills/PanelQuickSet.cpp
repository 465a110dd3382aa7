/*
 * Edits the shortcut records in NetClient.mShortCut through two pages that share the same code and
 * differ only in their PageInfo. initView hands PagedPanel three callbacks for each page: load the
 * layout, bind the position buttons, and refresh on show. A tap on a position sets m_picked, and a
 * tap on a candidate or on the clear button goes through bind, which stores the record and saves
 * the bar. The slots are then redrawn by the EVENT_SET_SHORTCUT listener, not by bind itself.
 */
#include "app/panels/skills/PanelQuickSet.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/GameSkillRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>

namespace {

struct QuickSetLook {
    std::string icon; // "" shows none
    std::string name;
};

// Param 0 is an emptied slot and gives no icon and no name. A skill without a description still
// gets its icon, as the path comes from the id alone, whereas an item without a config gives the
// empty look because its icon id is stored there.
QuickSetLook quickSetLook(int type, int32_t param) {
    if (param == 0)
        return {};
    if (type == PanelQuickSet::kTypeSkill) {
        const SkillDesp* desp = game::getSkillDesp(NetClient.m_skillsDesp, param);
        return {"pic/skill/" + std::to_string(param) + ".png", desp ? desp->mName : std::string()};
    }
    const ItemCfg* cfg = ItemConfig.GetConfig(param);
    if (!cfg)
        return {};
    return {"picicon/" + std::to_string(cfg->IconId) + ".png", cfg->Name};
}

// A slot widget (position or candidate) showing a skill or an item kind; names are plain labels.
void quickSetDraw(const host::NodePtr& slot, const host::NodePtr& labelRoot, const QuickSetLook& look) {
    // The icon is sought under the slot and the name under labelRoot, since a candidate cell keeps
    // its label outside the button; a position passes its button for both.
    if (auto icon = HudPart::find<host::ImageView>(slot, "img_icon")) {
        icon->setVisible(!look.icon.empty());
        if (!look.icon.empty())
            icon->loadTexture(look.icon);
    }
    if (auto name = HudPart::find<host::Text>(labelRoot, "lbl_name"))
        name->setString(look.name);
}

} // namespace

// SHORT_SKILL_END is itself a skill position, hence the + 1 in the counts. The item page starts
// right after it, so the two ranges never overlap.
const PanelQuickSet::PageInfo& PanelQuickSet::skillPage() {
    static const PageInfo info{.key = kSkillPage,
                               .layout = "uilayout/PanelQuickSetSkill.uif",
                               .first = Const::SHORT_BEGIN,
                               .count = Const::SHORT_SKILL_END - Const::SHORT_BEGIN + 1,
                               .written = Const::SHORT_SKILL_END - Const::SHORT_BEGIN + 1,
                               .type = kTypeSkill,
                               .buttonPrefix = "btn_skill",
                               .list = "list_skill"};
    return info;
}

const PanelQuickSet::PageInfo& PanelQuickSet::itemPage() {
    static const PageInfo info{.key = kItemPage,
                               .layout = "uilayout/PanelQuickSetItem.uif",
                               .first = Const::SHORT_SKILL_END + 1,
                               .count = kItemEntriesWritten,
                               .written = kItemEntriesWritten,
                               .type = kTypeItem,
                               .buttonPrefix = "btn_item",
                               .list = "list_item"};
    return info;
}

std::vector<int32_t> PanelQuickSet::skillCandidates() {
    std::vector<int32_t> out;
    // Id 0 is left out because bind takes 0 as the order to empty a position.
    for (const auto& [id, skill] : NetClient.m_netSkill)
        if (id != 0)
            out.push_back(id);
    return out;
}

std::vector<int32_t> PanelQuickSet::itemCandidates() {
    std::vector<int32_t> out;
    // Several stacks of one kind give one candidate: kinds 7, 9, 7 in the bag become 7, 9.
    for (const auto& [pos, item] : NetClient.mItems)
        if (NetClient.isPosInBag(pos) && item.mTypeID != 0 &&
            std::find(out.begin(), out.end(), item.mTypeID) == out.end())
            out.push_back(item.mTypeID);
    return out;
}

host::WidgetPtr PanelQuickSet::initView(const NotifyEvent& record) {
    (void)record;
    m_root = UILayoutLoader::load(kLayout);
    if (!m_root)
        return nullptr;
    std::vector<PagedPanel::Page> pages;
    // The callbacks keep the info pointer after this loop ends, which holds because both PageInfo
    // objects are function statics.
    for (const PageInfo* info : {&skillPage(), &itemPage()})
        pages.push_back({info->key, [layout = info->layout] { return UILayoutLoader::load(layout); },
                         [this, info](host::Widget& page) { bindPositions(page, *info); },
                         [this, info](host::Widget& page) { showPage(page, *info); }});
    m_pages = std::make_unique<PagedPanel>(HudPart::find<host::Widget>(m_root, "panel_page"), std::move(pages));
    m_pages->bindButtons(m_root, {{"btn_tab_skill", kSkillPage}, {"btn_tab_item", kItemPage}});
    // Clearing keeps a record with param 0 at the position, which quickSetLook draws as empty,
    // rather than erasing it from the map.
    if (auto clear = HudPart::find<host::Widget>(m_root, "btn_clear"))
        UIRedPoint::addUIPoint(clear, [this](host::Widget&, host::TouchEventType) { bind(0); });
    return m_root;
}

void PanelQuickSet::onPanelOpen(const NotifyEvent& record) {
    const nlohmann::json* param = ScriptPanel::object(record.fields, "mParam");
    // A "type" of 2 opens the item page, although kTypeSkill is also 2: this number chooses a page
    // and is not a record type. A missing "type" or any other value opens the skill page.
    const bool items = param && ScriptPanel::integer(*param, "type") == 2;
    events().addEventListener(std::string(Notify::EVENT_SET_SHORTCUT), [this](const NotifyEvent&) { drawPositions(); });
    if (m_pages)
        m_pages->show(items ? kItemPage : kSkillPage);
}

// Null when no page is current, for example before initView has made m_pages; callers must check
// for it.
const PanelQuickSet::PageInfo* PanelQuickSet::shownPage() const {
    const std::string key = currentPage();
    if (key == kSkillPage)
        return &skillPage();
    if (key == kItemPage)
        return &itemPage();
    return nullptr;
}

void PanelQuickSet::bindPositions(host::Widget& page, const PageInfo& info) {
    // Hides the surplus buttons and stops at the first missing number, so the layout must number
    // them without gaps. On the item page the search starts at btn_item5.
    for (int i = info.count + 1;; ++i) {
        auto button = HudPart::find<host::Widget>(page.shared_from_this(), info.buttonPrefix + std::to_string(i));
        if (!button)
            break;
        button->setVisible(false);
    }
    for (int i = 1; i <= info.written; ++i) {
        auto button = HudPart::find<host::Widget>(page.shared_from_this(), info.buttonPrefix + std::to_string(i));
        if (!button)
            continue;
        // Button numbers start at 1, so button 1 stands for the page's first position.
        const int position = info.first + i - 1;
        UIRedPoint::addUIPoint(button,
                               [this, position](host::Widget&, host::TouchEventType) { pickPosition(position); });
    }
}

void PanelQuickSet::showPage(host::Widget& page, const PageInfo& info) {
    // A pick belongs to the page it was made on, so showing a page drops it and the user has to
    // pick again.
    m_picked = 0;
    std::vector<int32_t> candidates = info.type == kTypeSkill ? skillCandidates() : itemCandidates();
    drawPositions();
    auto list = HudPart::find<UITableView>(page.shared_from_this(), info.list);
    if (!list)
        return;
    const int type = info.type;
    // The cell callback holds its own copy of the candidates, so the row count and the entries
    // stay in step even if the bag or the skills change; such changes appear at the next showPage.
    ScriptPanel::reloadList(
        *list, static_cast<int64_t>(candidates.size()), [this, type, candidates](host::Widget& cell, int64_t i) {
            if (i < 1 || i > static_cast<int64_t>(candidates.size()))
                return;
            // The row index counts from 1: row 1 shows candidates[0].
            const int32_t param = candidates[static_cast<size_t>(i - 1)];
            auto button = HudPart::find<host::Widget>(cell.shared_from_this(), "btn_candidate");
            quickSetDraw(button, cell.shared_from_this(), quickSetLook(type, param));
            // Cells are reused: each fill binds its button to its own entry.
            if (button)
                UIRedPoint::addUIPoint(button, [this, param](host::Widget&, host::TouchEventType) { bind(param); });
        });
}

void PanelQuickSet::pickPosition(int position) {
    m_picked = position;
    drawPositions();
}

void PanelQuickSet::bind(int32_t param) {
    const PageInfo* info = shownPage();
    // The pick must lie among the shown page's written positions. With written = 4, first to first
    // + 3 pass; anything else is ignored without a notice.
    if (!info || m_picked < info->first || m_picked >= info->first + info->written)
        return;
    // The record replaces whatever the position held. Other positions are not checked, so one
    // skill or item kind may sit in several. It must be in the map before SaveShortcut, which is
    // given no arguments.
    NetClient.mShortCut[m_picked] = ShortCut{m_picked, info->type, param, 1};
    NetClient.SaveShortcut();
}

void PanelQuickSet::drawPositions() {
    const PageInfo* info = shownPage();
    auto page = info && m_pages ? m_pages->page(info->key) : nullptr;
    if (!page)
        return;
    for (int i = 1; i <= info->count; ++i) {
        const int position = info->first + i - 1;
        auto button = HudPart::find<host::Widget>(page, info->buttonPrefix + std::to_string(i));
        if (!button)
            continue;
        // Looked up with find, since operator[] would add an empty record for each unbound
        // position just by drawing it.
        auto it = NetClient.mShortCut.find(position);
        const bool bound = it != NetClient.mShortCut.end();
        // The look follows the record's own type, not the page's, so a position holding the other
        // kind is still drawn correctly.
        quickSetDraw(button, button, bound ? quickSetLook(it->second.type, it->second.param) : QuickSetLook{});
        if (auto mark = HudPart::find<host::Widget>(button, "img_selected"))
            mark->setVisible(position == m_picked);
    }
}
