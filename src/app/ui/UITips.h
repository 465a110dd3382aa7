// The item tips: building a tips widget from its layout, its buttons and their item actions, its
// content (icon, name, attributes, source lines, props texts, the pushed suit block) and filling it
// for one request, with the tips of the worn item beside it when asked to compare.
#pragma once
#include "app/NotifyEvent.h"
#include "app/ui/TipsRequest.h"
#include "host/ListView.h"
#include "host/Widget.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIRichLabel;

namespace UITips {

// Use types of the main button.
namespace USE_TYPE {
inline constexpr int NONE = 0; // NULL
inline constexpr int USEITEM = 1;
inline constexpr int DRESSEQUIP = 2;
inline constexpr int UNDRESSEQUIP = 3;
inline constexpr int DEPOTIN = 4;
inline constexpr int DEPOTOUT = 5;
inline constexpr int TRADEIN = 6;
inline constexpr int TREASURE = 7;
inline constexpr int CUSTOM = 10;
} // namespace USE_TYPE

// One button set: the tag (TIPS_TAG) it belongs to, the main button and the further buttons.
struct ButtonSet {
    int tag;
    std::string_view name; // the TIPS_TAG name
    std::string_view mainTitle;
    int useType;
    std::vector<std::string_view> more;
};
// The sets by tag, ascending.
const std::vector<ButtonSet>& buttonsConfig();
const ButtonSet* buttonSetOf(int64_t tag);
// The widget name of a further button with this title (btn_tips_default without an entry).
std::string_view title2Name(std::string_view title);

inline constexpr const char* kEquipLayout = "uilayout/EquipTips.uif";
inline constexpr const char* kPropsLayout = "uilayout/PropsTips.uif";
inline constexpr const char* kCompareName = "selfEquiptip";
inline constexpr float kButtonsMargin = 3;
inline constexpr float kButtonHeight = 34;

// --- buttons and item actions
// Tips type x 100 + position class x 10 + item class.
int64_t getTipsTag(const host::NodePtr& tips);
void updateTipsButtons(const host::WidgetPtr& tips);
void initTipsButtons(const host::WidgetPtr& tips);
// Opens or closes the further buttons of the tips that the toggle belongs to.
void handleButtonsListVisible(host::Widget& sender, bool visible);
void pushTipsUseButton(host::Widget& button);
void pushTipsButtons(host::Widget& button);
// Moves an own item to the first free position of "bag", "depot" or "treasure".
void changeItemPosTo(int itemPos, const std::string& target);
// Asks before a bound item is dropped, which destroys it.
// The confirm of the pop-up tips queue ("confirmCallBack" in the refs of EVENT_SHOW_TIPS).
using ConfirmCallBack = std::function<void()>;
void DropBindItem(int itemPos, int typeId);
// The equipment or props tips widget for the type, its buttons wired; nothing when the layout is missing.
host::WidgetPtr newTips(int typeId);

// --- content
void updateTipsIcon(const host::WidgetPtr& tips);
void updateBasicInfo(const host::WidgetPtr& tips);
std::string buildEquipBaseAttr(const ItemCfg* item, const host::WidgetPtr& tips);
std::string buildEquipActivateAttr(const ItemCfg* item, int level, const host::WidgetPtr& tips);
std::string buildAdditionalInfo(const ItemCfg* item, const NetItem* own, const NetOtherItem* other);
void updatePropsTips(const host::WidgetPtr& tips);
// EVENT_PUSH_PANEL_DATA listener of every equipment tips widget: the suit block.
void handlePanelData(const NotifyEvent& event);
void updateTZ(const nlohmann::json& suit);

// --- filling
struct ShowTipsParam {
    TipsRequest request;
    host::WidgetPtr tips; // a kept widget to refill, or none to build one
};
host::WidgetPtr showTips(const ShowTipsParam& param);
void updateTips(const host::WidgetPtr& tips, std::optional<int> verdict);
std::optional<int> addComparetips(const host::WidgetPtr& tips, int typeId, std::optional<int> itemPos,
                                  const ShowTipsParam& param);
void updateEquipTips(const host::WidgetPtr& tips);
void updateEquipUpdStar(const host::WidgetPtr& tips);

// The first widget of that name and kind under root (root included), depth first; nothing otherwise.
template <class T> std::shared_ptr<T> widgetIn(const host::NodePtr& root, const std::string& name) {
    if (host::Node::isNull(root))
        return nullptr;
    auto w = std::dynamic_pointer_cast<T>(root->findByName(name));
    return host::Node::isNull(w) ? nullptr : w;
}

// The equipment tips filled last, which the suit block goes to.
struct State {
    std::weak_ptr<host::ListView> listBaseAttr;
    std::weak_ptr<UIRichLabel> richLabelOtherBaseAttr;
    std::string allstr;
};
State& state();
void reset();

} // namespace UITips
