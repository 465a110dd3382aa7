// The cultivation manuals, a repair-stage member: five manuals, each with its own level, all sent in
// one reply. Picking a manual redraws its area from the last reply and sends nothing; the action
// button raises the picked one. An overlay lists every manual with the level at which it gains its
// extra attributes, and those attributes.
#pragma once
#include "app/panels/growth/RepairStageScreen.h"
#include "host/Node.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// NOLINTNEXTLINE(bugprone-exception-escape): its JSON members only ever hold replies' values
class PanelCheats : public RepairStageScreen::Drawing {
public:
    static constexpr const char* kModule = "PanelCheats";
    static constexpr int kManuals = 5;
    static constexpr int kAttrLines = 2;
    // The decorative effect on the manuals' area.
    static constexpr const char* kEffectSprite = "effectSprite";
    static constexpr int kEffectId = 1140017;
    static constexpr float kEffectX = 280, kEffectY = 350;
    // The overlay: its picture 50 below the middle, its title's top left at (27, 465) of the
    // picture, the list under it; rows of texts side by side.
    static constexpr int kOverlayOrder = 10;
    static constexpr float kOverlayDrop = 50, kTitleX = 27, kTitleTop = 465;
    static constexpr float kRowWidth = 300, kRowHeight = 35, kRowFont = 20, kListHeight = 380;
    static constexpr int64_t kNameColour = 0xDF821C, kLightColour = 0xFCD2A4, kValueColour = 0x00FF00,
                             kGreyColour = 0x7A7A7A;
    // From this level a reached manual also lists the extra attributes it holds.
    static constexpr double kHoldsFrom = 100;

    static constexpr const char* kOverlay = "cheatsOverlay";
    static constexpr const char* kOverlayList = "cheatsList";

    void build(RepairStageScreen& screen) override;
    void draw(RepairStageScreen& screen, const nlohmann::json& reply) override;
    std::optional<int> selected() const override { return m_index; }

    // A manual's name without its stage: the level (1 at 0 or below) and "阶", cut out once.
    static std::string displayName(const std::string& name, double level);

private:
    void pick(RepairStageScreen& screen, int n);
    void drawArea(RepairStageScreen& screen);
    void toggleOverlay(RepairStageScreen& screen);
    void fillOverlay(RepairStageScreen& screen);

    int m_index = 1;
    bool m_replied = false;
    std::array<nlohmann::json, kManuals> m_current, m_next, m_activation;
    nlohmann::json m_red;
    host::NodeWeak m_overlay;
};
