// The forging screen: a forging level that the server keeps for each of the ten basic worn slots.
// A "fresh" push draws every slot's level and red dot, the current slot's attributes now and at the
// next level, the next level's cost and the current level as a row of marks.
#pragma once
#include "app/panels/forging/SlotForgeScreen.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PanelForge : public SlotForgeScreen {
public:
    static constexpr int kAttrLines = 3;
    static constexpr int kCostCells = 3;
    static constexpr float kLevelScale = 1.5f;
    // The level mark stands in line with the second cost cell.
    static constexpr float kLevelMarkX = 701;
    // The level mark's font draws this character as one level.
    static constexpr const char* kLevelMark = "$";

    static WornSlotTable slotList();

    PanelForge();

    // The attribute rows of an attr_info object: its members in key order, those whose value reads
    // as a number other than 0 and that the attribute formatter shows, at most kAttrLines of them.
    static std::vector<std::pair<std::string, std::string>> attrLines(const nlohmann::json* attrInfo);

protected:
    void redraw(const nlohmann::json& body) override;

private:
    void drawSlots(const nlohmann::json& body);
    void drawCurrent(const nlohmann::json* curData);
    void drawNext(const nlohmann::json* nextData);
    void drawLevelMark(const nlohmann::json& body);
    void show(const std::string& name, bool shown) const;
    bool redFlag(int64_t slot) const;

    nlohmann::json m_redData = nlohmann::json::array();
};
