// The award box of the achievements screen: the bonuses that activated achievements give, in five
// groups chosen by a tab bar whose shown tabs the server names. Each kind of bonus is one row with
// its summed amount; a tap on the row opens it to list the achievements behind it, a second tap
// closes it again. The box lives inside the achievements screen, which builds it on first use and
// hands it its pushes and its request channel.
#pragma once
#include "app/util/Capped.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PanelAchieveAward {
public:
    static constexpr const char* kLayout = "uilayout/PanelAchieveAward.uif";
    static constexpr const char* kType = "PanelAchieveAward";
    static constexpr int kTabs = 5;
    static constexpr const char* kOpenBorder = "rank_selBorder1_scale3";
    static constexpr const char* kClosedBorder = "rank_border1_scale3";
    static constexpr float kBadgeScale = 0.3f;
    // User field of a group row: its place among the groups (from 1); entries have none.
    static constexpr const char* kGroupKey = "achieveGroup";

    using Send = std::function<void(std::string_view action, const nlohmann::ordered_json& fields)>;

    explicit PanelAchieveAward(Send send);
    PanelAchieveAward(const PanelAchieveAward&) = delete;
    PanelAchieveAward& operator=(const PanelAchieveAward&) = delete;

    // Loads the box; nothing when the layout yields nothing.
    host::WidgetPtr initView();
    // Hides the tab bar until the server names the shown tabs, and asks for them.
    void onPanelOpen();
    void hide();
    // A push of the box's type.
    void onPush(const nlohmann::json& body);
    host::WidgetPtr root() const;

    // The number that all digits of a text form when read together; 0 without digits, the largest
    // value for a run too long to hold.
    static uint64_t digitsValue(std::string_view text);
    // The texts' numbers added up, held at the largest value rather than wrapping.
    static uint64_t groupTotal(const std::vector<std::string>& texts);
    // The text with every run of digits replaced by the number.
    static std::string withNumber(std::string_view text, uint64_t number);

private:
    void tabList(const nlohmann::json& body);
    void awardList(const nlohmann::json& body);
    void toggle(host::Widget& groupRow);
    host::WidgetPtr find(const std::string& name) const;

    Send m_send;
    std::weak_ptr<host::Widget> m_root;
    // The row templates, held from the build: their copies in the list carry the same names.
    std::weak_ptr<host::Widget> m_groupModel, m_entryModel;
    // The rows of each group in push order, the groups in the order they first appear.
    std::vector<std::vector<nlohmann::json>> m_groups;
    util::CapLog m_capLog;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
