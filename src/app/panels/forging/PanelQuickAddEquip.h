// The quick level-up dialog: a strengthening scroll used from the bag opens it with the scroll's
// type (`id`) and target level (`value`); a tap on one of fourteen worn-slot buttons asks whether to
// raise that piece to the level, and a confirmation asks the forging script to do so. The server
// judges the piece and the scroll; the dialog refuses an empty slot, and asks nothing when the open
// record's `value` or `id` is missing, not a number or outside the 32-bit range.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class PanelQuickAddEquip : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_quickAddEquip";
    static constexpr const char* kModule = "PanelQuickAddEquip";
    static constexpr const char* kPath = "gui.PanelDuanZao.handlePanelData";
    static constexpr const char* kAction = "quickQianghua";
    static constexpr const char* kNoPiece = "该部位没有装备道具";

    // Button_<n> stands for slot n of this table.
    struct Slot {
        int32_t pos;
        const char* name;
    };
    static const std::array<Slot, 14>& slots();
    // The question for a slot's name and a target level.
    static std::string question(const std::string& slotName, int64_t level);

    PanelQuickAddEquip();
    host::WidgetPtr initView(const NotifyEvent& record) override;

    // What a tap on button n (from 1) does; other numbers do nothing.
    void tapSlot(int n);

private:
    // The open record's scroll, each a whole number in the 32-bit range (a fraction is cut, as data is
    // read everywhere); without both the dialog has nothing to use.
    std::optional<int64_t> m_level, m_scroll;
};
