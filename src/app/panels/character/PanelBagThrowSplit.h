// The drop and split dialog: how many pieces of one bag stack to drop or to split off. Dropping an
// unbound item and splitting go as typed requests; dropping a bound item destroys it on the bag's
// channel after a confirmation that the player can switch off. The server judges the amount.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/zuvek/NetOwnRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace host {
class EditBox;
}

class PanelBagThrowSplit : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_throwsplit";
    static constexpr const char* kModule = "PanelBagThrowSplit";
    static constexpr const char* kPath = "gui.PanelBag.handlePanelData";
    static constexpr const char* kCheckKey = "PanelBagThrowSplitNotShowAgain";
    static constexpr const char* kDestroyAsk = "绑定道具丢弃将会被销毁，是否销毁此道具？";
    static constexpr const char* kDropTitle = "丢弃数量";
    static constexpr const char* kSplitTitle = "拆分数量";
    static constexpr const char* kAmountBox = "PanelBagThrowSplit_edit";
    static constexpr const char* kOutside = "PanelBagThrowSplit_outside";
    static constexpr int kDropForm = 1;
    static constexpr int kSplitForm = 2;
    static constexpr double kMaxTyped = 9999;
    static constexpr float kOutsideSize = 2024;
    static constexpr float kOutsideCentre = 1024;
    static constexpr float kBoxWidth = 100;
    static constexpr float kBoxHeight = 45;
    static constexpr float kBoxFont = 20;

    // The amount rules; no value is no amount.
    static double minusAmount(std::optional<double> amount);
    // An unknown stack (a record without its item) only fills in the first piece.
    static double plusAmount(std::optional<double> amount, std::optional<double> stack);
    // The number the text holds, lowered to kMaxTyped; nothing when it holds none.
    static std::optional<double> typedAmount(const std::string& text);

    PanelBagThrowSplit();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    std::optional<double> amount() const { return m_amount; }
    // The action button.
    void clickBtn();

private:
    // What the dialog acts on; taken from the opening record.
    struct Target {
        int form = 0;
        int32_t pos = 0;
        int32_t typeId = 0;
        NetItem item;
    };

    void onScreenOpen(const NotifyEvent& record) override;
    void refreshPanelRewards(const NotifyEvent& record);
    void showAmount();
    void onEdit(const std::string& event, host::EditBox& box);

    std::optional<double> m_amount = 1;
    std::optional<double> m_stack;
    std::optional<Target> m_target;
};
