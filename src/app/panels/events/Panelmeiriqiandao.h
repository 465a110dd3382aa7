// The seven-day sign-in: one cell a day with its caption, the state of the chosen day (the sign-in
// button for the day that can be signed now, or the text of the other two states), the days signed
// and the chosen day's awards. The server keeps the record; the screen redraws its list after every
// push once it holds the day table, the award table and the days signed, and closes itself right
// after a sign-in without waiting for the answer.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Panelmeiriqiandao : public ScriptPanel {
public:
    // The key is spelled so; the module is not.
    static constexpr const char* kKey = "Paenl_meiriqiandao";
    static constexpr const char* kModule = "Panelmeiriqiandao";
    static constexpr const char* kPath = "npc.meiriqiandao.onPanelData";
    static constexpr int64_t kDays = 7;
    // The award slots icon1 to icon5 of both sign-in layouts.
    static constexpr int kAwardSlots = 5;
    static constexpr int64_t kSignable = 1;

    // The awards ({id, num} each) in the slots icon1 onward under root; the slots past them are
    // emptied, so that a day never shows another day's awards. `dress` then runs on every slot,
    // told whether it holds an award.
    using SlotDress = std::function<void(const host::WidgetPtr& slot, bool filled)>;
    static void showAwards(const host::WidgetPtr& root, const nlohmann::json& awards, const SlotDress& dress = nullptr);

    Panelmeiriqiandao();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Shows day n's state, the days signed and, when the award table holds day n, its awards.
    void selectDay(int64_t day);
    std::optional<int64_t> selectedDay() const { return m_selected; }

private:
    void take(const nlohmann::json& body);
    void rebuild();
    void fillDay(host::Widget& cell, int64_t day);
    std::optional<int64_t> openState(int64_t day) const;
    void signIn();

    // Each part is absent until a push brings it (the tables start empty, the count at 0); only
    // the first seven days are kept.
    std::optional<nlohmann::json> m_days = nlohmann::json::array();
    std::optional<nlohmann::json> m_awards = nlohmann::json::array();
    std::optional<std::string> m_signed = std::string("0");
    std::optional<int64_t> m_selected;
};
