/*
 * Fills the list of title names and draws the selected title with its effect, cost, attributes and
 * fitting button. The base screen calls rebuildRows for a new list and redrawDetail for a change
 * of detail; both store the reply's state first and then run updatainfoatt, which reads the title
 * from data(). The buttons send their own widget name as the command, with the selected key.
 */
#include "app/panels/looks/PanelTitle.h"

#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "host/Text.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kTitleEffect = "spriteEffect";
// A place from a reply, kept within reach of the screen.
constexpr double kTitleReach = 1e6;

// An unreadable coordinate becomes 0, and 3e7 is cut to 1e6 before it narrows to float.
float titleCoord(const nlohmann::json& v) {
    return static_cast<float>(std::clamp(ScriptPanel::number(v).value_or(0), -kTitleReach, kTitleReach));
}

std::string titleName(const nlohmann::json& v) {
    return ScriptPanel::text(v);
}

void titleShow(const host::NodePtr& node, bool shown) {
    if (node)
        node->setVisible(shown);
}

} // namespace

PanelTitle::PanelTitle() : AdvancementScreen(kKey, "uilayout/PanelTitle.uif") {}

host::WidgetPtr PanelTitle::initView(const NotifyEvent& record) {
    // Cleared before the base builds the view, so names and state of an earlier opening do not
    // carry over.
    m_names = nlohmann::json::array();
    m_activate = 0;
    m_current = 0;
    auto root = AdvancementScreen::initView(record);
    if (!root)
        return nullptr;
    for (const char* action : {"Button_activate", "Button_apparel", "Button_pull"})
        UIRedPoint::addUIPoint(find(action), [this, action](host::Widget&, host::TouchEventType) {
            // key() is read when the button is tapped, so the command names the title selected at
            // that time.
            send(action, {{"key", key()}});
        });
    return root;
}

// A missing "activate" or "current" reads as 0, which means not activated or no title worn. It has
// to run before updatainfoatt(), which picks the buttons from these two values.
void PanelTitle::storeState(const nlohmann::json& reply) {
    m_activate = number(reply, "activate").value_or(0);
    m_current = integer(reply, "current").value_or(0);
}

void PanelTitle::rebuildRows(const nlohmann::json& reply) {
    storeState(reply);
    // Rows are drawn again as they scroll into view, so they keep the names the list was built
    // from: an "updatefresh" with other names or none must not blank rows it did not rebuild.
    const nlohmann::json* names = list(reply, "titlenamelist");
    // The names are replaced before the reload because the row callback looks them up by position;
    // a reply without a list gives zero rows.
    m_names = names ? *names : nlohmann::json::array();
    if (auto view = find<UITableView>("title_namelist")) {
        reloadList(*view, static_cast<int64_t>(m_names.size()), [this](host::Widget& row, int64_t t) {
            const nlohmann::json* name = at(m_names, t);
            if (auto label = std::dynamic_pointer_cast<host::Text>(row.findByName("butoon_name")))
                label->setString(name ? titleName(*name) : "");
            row.setTouchEnabled(true);
            // The same row again asks again: the server may have changed it.
            UIRedPoint::addUIPoint(
                std::dynamic_pointer_cast<host::Widget>(row.shared_from_this()),
                [this](host::Widget& sender, host::TouchEventType) { selectRow(UITableView::entryIndexOf(sender)); });
        });
        view->setSliderVisible(false);
    }
    updatainfoatt();
}

void PanelTitle::redrawDetail(const nlohmann::json& reply) {
    storeState(reply);
    updatainfoatt();
}

void PanelTitle::updatainfoatt() {
    const nlohmann::json& detail = data();
    if (!detail.is_object() || !view())
        return;

    if (auto holder = find("title_infotil")) {
        float x = 0, y = 0;
        // Only the first pair counts: [[12, -30]] gives x 12 and y -30. With no usable pair the
        // effect sits at 0, 0.
        if (const nlohmann::json* pos = list(detail, "resourcespos"); pos && !pos->empty()) {
            const nlohmann::json& xy = pos->front();
            if (xy.is_array() && xy.size() >= 2) {
                x = titleCoord(xy[0]);
                y = titleCoord(xy[1]);
            }
        }
        const auto id = detail.contains("resources") ? ScriptPanel::int32(detail["resources"]) : std::nullopt;
        // Each redraw takes the earlier effect off first, or the effects of successive titles
        // could pile up on the holder.
        util::removeEffect(holder, kTitleEffect);
        util::addEffect(holder, kTitleEffect, AVATAR_RES::EFFECT, id.value_or(0), util::OptionalPos{x, y});
    }

    if (const nlohmann::json* cost = list(detail, "cost"))
        for (int i = 1; i <= kCostSlots; ++i) {
            auto slot = find("vip_iteambok" + std::to_string(i));
            if (!slot)
                continue;
            // Entries count from 1 like the slot widgets, each read as type id and count. With a
            // cost of two items, slot 3 finds no entry and is emptied below.
            const nlohmann::json* item = at(*cost, i);
            const auto id =
                item && item->is_array() && item->size() >= 2 ? ScriptPanel::int32((*item)[0]) : std::nullopt;
            if (!id) {
                // A shorter cost costs nothing more: an earlier title's item must not stay.
                if (!item)
                    slot->removeAllChildren();
                continue;
            }
            ItemSlotParam p;
            p.parent = slot;
            p.typeId = *id;
            p.num = ItemCount(ScriptPanel::number((*item)[1]).value_or(0));
            UIItem::getItem(p);
        }

    // Three outcomes: not activated shows only "Button_activate"; activated but not worn shows
    // "title_activate" with "Button_apparel"; activated and worn shows "title_activate" with
    // "Button_pull".
    const bool on = m_activate > 0;
    const bool wearing = on && key() == m_current;
    titleShow(find("Button_activate"), !on);
    titleShow(find("title_activate"), on);
    titleShow(find("Button_apparel"), on && !wearing);
    titleShow(find("Button_pull"), wearing);

    const nlohmann::json* attrs = list(detail, "buffattinfo");
    AttrRows::fill(view(), AttrRows::numbered("title_att", 4), attrs ? *attrs : nlohmann::json(),
                   {AttrRows::Missing::Hide, "", false});
}
