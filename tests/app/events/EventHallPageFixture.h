// The event hall pages' tests: a hall opened by its key, one tab of it chosen, its page's nodes,
// the requests on the hall's channel, item slots and halos.
#pragma once
#include "app/config/ItemConfig.h"
#include "app/panels/events/EventHallScreen.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/RichText.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace hallpagetest {

using nlohmann::json;

struct HallOf {
    const char* key;
    const char* path;
    const char* tabCmd;
};
inline const HallOf kCelebrationHall{"PanelCelebrationAct", "gui.PanelCelebrationAct.onPanelData", "updateQinDianTabs"};
inline const HallOf kHeQuHall{"PanelHeQuAct", "gui.PanelHeQuAct.onPanelData", "updateQinDianTabs"};
inline const HallOf kJingCaiHall{"PanelJingCaiAct", "gui.PanelJingCaiAct.onPanelData", "updateJingCaiTabs"};
inline const std::vector<HallOf> kAllThreeHalls{kCelebrationHall, kHeQuHall, kJingCaiHall};

inline json hallAsk(const std::string& action) {
    return {{"actionid", action}, {"params", json::object()}};
}
inline json hallAskIndex(const std::string& action, json index) {
    return {{"actionid", action}, {"params", {{"index", std::move(index)}}}};
}
inline json hallItem(json id, json num) {
    return {{"id", std::move(id)}, {"num", std::move(num)}};
}

class HallPages : public screentest::ScreenFixture {
protected:
    HallPages() {
        for (int32_t id = 20001; id <= 20012; ++id)
            loadItem(id, "奖品");
    }

    // An item named by the prefix and its id.
    static void loadItem(int32_t id, const std::string& prefix) {
        ItemCfg c;
        c.Id = id;
        c.Name = prefix + std::to_string(id);
        ItemConfig.LoadConfig(c);
    }
    static void loadItems(std::initializer_list<int32_t> ids, const std::string& prefix) {
        for (int32_t id : ids)
            loadItem(id, prefix);
    }

    void openHall(const HallOf& hall) {
        open(hall.key);
        frames(1);
    }
    void hallPush(const HallOf& hall, json body) {
        push(hall.key, body);
        frames(2); // cells are drawn the frame after they are made
    }
    // Opens the hall, gives it a tab list of the keys and chooses the first of them.
    void showTabs(const HallOf& hall, const std::vector<std::string>& keys) {
        openHall(hall);
        json list = json::array();
        for (const auto& k : keys)
            list.push_back({{"name", "页" + k}, {"nameStr", k}});
        hallPush(hall, {{"cmd", hall.tabCmd}, {"tabTable", list}});
        if (screen(hall)->currentTab() != keys.front()) {
            choose(hall, 1);
        }
    }
    void showTab(const HallOf& hall, const std::string& key) { showTabs(hall, std::vector<std::string>{key}); }
    void choose(const HallOf& hall, int64_t row) {
        auto list = widget<UITableView>(hall.key, "tabList");
        auto cell = list ? list->getModelByIndex(row) : nullptr;
        ASSERT_TRUE(cell);
        host::NodePtr button;
        cell->walk([&](host::Node& n) {
            if (dynamic_cast<host::Button*>(&n)) {
                button = n.shared_from_this();
                return false;
            }
            return true;
        });
        ASSERT_TRUE(button);
        utiltest::tapThrough(button);
        frames(1);
    }

    EventHallScreen* screen(const HallOf& hall) { return module<EventHallScreen>(hall.key); }
    host::WidgetPtr page(const HallOf& hall, const std::string& pageKey) {
        auto* s = screen(hall);
        return s ? s->builtPage(pageKey) : nullptr;
    }
    template <class T = host::Widget>
    std::shared_ptr<T> onPage(const HallOf& hall, const std::string& pageKey, const std::string& name) {
        auto p = page(hall, pageKey);
        return p ? std::dynamic_pointer_cast<T>(p->findByName(name)) : nullptr;
    }
    std::string textOn(const HallOf& hall, const std::string& pageKey, const std::string& name) {
        auto label = onPage<host::Text>(hall, pageKey, name);
        return label ? label->getString() : "<no label>";
    }
    bool shownOn(const HallOf& hall, const std::string& pageKey, const std::string& name) {
        auto w = onPage(hall, pageKey, name);
        return w && w->isVisible();
    }
    // A drawn cell of a list on a page, or null.
    host::WidgetPtr cellOf(const HallOf& hall, const std::string& pageKey, const std::string& list, int64_t row) {
        auto view = onPage<UITableView>(hall, pageKey, list);
        return view ? view->getModelByIndex(row) : nullptr;
    }
    template <class T = host::Widget>
    static std::shared_ptr<T> in(const host::NodePtr& parent, const std::string& name) {
        return parent ? std::dynamic_pointer_cast<T>(parent->findByName(name)) : nullptr;
    }
    static bool shown(const host::NodePtr& node) { return node && node->isVisible(); }
    static std::string textIn(const host::NodePtr& parent, const std::string& name) {
        auto label = in<host::Text>(parent, name);
        return label ? label->getString() : "<no label>";
    }
    // The plain text of a rich label, "" for none.
    static std::string richTextOf(const host::NodePtr& node) {
        std::string t;
        if (auto rich = std::dynamic_pointer_cast<UIRichLabel>(node))
            for (const auto& e : rich->getRichText()->getElements())
                if (e.type == host::RichElement::Type::Text)
                    t += e.text;
        return t;
    }
    // The actions of requests, in order.
    static std::vector<std::string> actionsOf(const std::vector<json>& requests) {
        std::vector<std::string> out;
        for (const auto& j : requests)
            out.push_back(j.value("actionid", "<none>"));
        return out;
    }
    // What an item frame shows: nothing when hidden or absent, else its slot's item type (0 for an
    // empty slot, -1 for no slot).
    static std::optional<int32_t> slotOf(const host::NodePtr& frame) {
        if (!frame || !frame->isVisible())
            return std::nullopt;
        auto st = UIItem::slotState(frame->getChildByName(UIItem::kSlotName));
        return st ? st->typeId.value_or(0) : -1;
    }
    // The halo picture on a button, "" for none.
    static std::string haloOf(const host::NodePtr& button) {
        auto halo = button ? std::dynamic_pointer_cast<host::ImageView>(button->getChildByName("img_bln")) : nullptr;
        return halo ? halo->getTextureName() : "";
    }
    std::vector<json> sent(const HallOf& hall) { return scriptsTo(hall.path); }
};

} // namespace hallpagetest
