// The pending-notice icons of the right-bottom part: one word icon per known key of the network
// client's tipsMsg whose list holds entries, in a fixed order; a tap opens the screen that deals
// with them, or a confirm tip for the newest trade invitation or server notice.
#pragma once
#include "app/NotifyEvent.h"
#include "app/ui/UITableView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace UINewsManager {

inline constexpr float kIconWidth = 57;

struct ConfigRow {
    std::string_view key;
    int order;
    std::string_view image;
    std::string_view panel; // empty: a confirm tip instead
    std::optional<int> tab;
    std::string_view page;
};
// The known keys by key.
const ConfigRow* configTable(std::string_view key);

struct State {
    std::weak_ptr<UITableView> list;
    std::map<std::string, const ConfigRow*> listData; // shown icons
};
State& state();

void init(const UITableViewPtr& list);
void initAfter();
void handleBottomHandler(const NotifyEvent& event);
void prsItemClick(const std::string& key);
void updateButtonList();
void updateTipsList(host::Widget& cell);
// The shown keys in row order.
std::vector<std::string> shownKeys();
// A fresh load: no list, no icons.
void reset();

} // namespace UINewsManager
