// The frame of the forging screens that work on one worn slot at a time while the server decides
// which slot is current. A tap on a slot cell only asks for it ("select"); the slot becomes current
// when a "fresh" push names it, and only then is its frame shown and its piece drawn in the
// current-piece cell. The screen's own part of a "fresh" push is its redraw.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/WornSlots.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class SlotForgeScreen : public ScriptPanel {
public:
    // The names one screen gives its widgets and its main action.
    struct Names {
        std::string cellPrefix;   // slot cell i: prefix + i
        std::string frame;        // the selection frame inside each cell
        std::string currentPiece; // the cell of the current slot's piece
        std::string actionButton; // sends the action on the current slot
        std::string action;       // "forge", "refining"
    };

    SlotForgeScreen(const std::string& module, WornSlotTable slots, Names names);

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The slot the last "fresh" push named; nothing before the first.
    std::optional<int64_t> currentSlot() const { return *m_current; }
    WornSlotTable slots() const { return m_slots; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;
    // After the frame and the current piece: what the screen draws of a "fresh" push whose slot is
    // in its list.
    virtual void redraw(const nlohmann::json& body) = 0;

    // Slot cell i (from 1), or nothing.
    host::WidgetPtr cell(int64_t slot) const;
    // The request of an action on the current slot; without one the slot is left out.
    nlohmann::ordered_json onCurrent() const;
    // Empties a cell, then makes it an item-type slot for a [type id, count] pair; an entry that is
    // no such pair leaves the cell empty.
    static void costCell(const host::WidgetPtr& cell, const nlohmann::json* pair);

    // Shared with requests that may be answered after the screen is gone (the clear confirmation).
    std::shared_ptr<std::optional<int64_t>> m_current = std::make_shared<std::optional<int64_t>>();

private:
    void fresh(const nlohmann::json& body);
    void showFrame(int64_t slot, bool shown) const;

    WornSlotTable m_slots;
    Names m_names;
    // Taps are told from double taps a moment later: a cell's callback checks the screen is still there.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
