// The welfare list: five free-reward pages behind one screen (kill-count delivery, achievements,
// equipment hand-in, kill rebate, redeem code). The server names the page it shows and every
// entry's progress; the client groups the list entries, enables their claim buttons from the
// pushed progress and reports the guide's steps through the screen.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace host {
class EditBox;
}

class PanelWelfareList : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_welfare";
    static constexpr const char* kModule = "PanelWelfareList";
    static constexpr const char* kPath = "gui.PanelWelfareList.handlePanelData";
    static constexpr int kPages = 5;
    // The field that keeps an entry's place in the push; a claim names the entry by it.
    static constexpr const char* kTaskId = "task_id";
    static constexpr const char* kCodeBox = "welfarelist_code_box";
    static constexpr const char* kEffectName = "mspriteEffect";

    // Guide levels that point into this screen.
    static constexpr int64_t kGuideOpened = 16;
    static constexpr int64_t kGuidePage2 = 17;
    static constexpr int64_t kGuideClaim = 18;
    static constexpr int64_t kGuideClosed = 19;

    PanelWelfareList();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The page shown, 1 until a push names another.
    int page() const { return m_page; }
    // A page's entries as shown, each with its task_id; empty for pages without a list.
    const nlohmann::json& entries(int page) const;
    const std::string& code() const { return m_code; }

    // An entry's progress has reached its target; an entry without a target never does.
    static bool reached(const nlohmann::json& entry);
    static bool claimed(const nlohmann::json& entry);
    // The share of page 4's bar, 0 to 1. A target of 0 or less fills it once there is progress.
    static double barShare(double schedule, double target);

protected:
    void onScreenOpen(const NotifyEvent& record) override;
    // The guide's close step, once the manager has closed the screen and reopened "from".
    void onClosedByButton(const std::string& key, const std::string& from) override;

private:
    void fresh(const nlohmann::json& body);
    void showPage(int page);
    void fillDelivery(const nlohmann::json& data);
    void fillAchievement(host::Widget& cell, int64_t row);
    void fillHandIn(host::Widget& cell, int64_t row);
    void fillRebate(host::Widget& cell, int64_t row);
    void claimEntry(const nlohmann::json& entry, bool reportGuide);
    void onCodeEdit(const std::string& event, host::EditBox& box);
    void redeem();
    host::WidgetPtr pageNode(int page) const;

    int m_page = 1;
    std::array<nlohmann::json, kPages + 1> m_entries;
    std::string m_code;
};
