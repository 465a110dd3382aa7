// Element practice, a repair-stage member: four elements, each with its own level. Picking an element
// asks the script for that element's data; the attribute lines compare its current level with the
// next; the suit overlay lists what all four elements give together from a tier on and marks the
// highest tier reached; a preview shows the player in the inner looks of the worn cloth and weapon,
// drawn again at every look change.
#pragma once
#include "app/panels/base/InnerLook.h"
#include "app/panels/growth/RepairStageScreen.h"
#include "app/ui/UIRichLabel.h"
#include "host/Node.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class PanelElementPractice : public RepairStageScreen::Drawing {
public:
    static constexpr const char* kModule = "PanelElementPractice";
    static constexpr const char* kPractise = "Button_xl";
    static constexpr const char* kBackground = "PanelElementPractice_bg";
    static constexpr int kElements = 4;
    static constexpr int kLines = 4;
    static constexpr int kFixedSlots = 3;
    // The highlights are drawn squeezed to the element buttons.
    static constexpr float kHighlightScaleX = 0.43f, kHighlightScaleY = 0.57f;
    // The cost row: centred here on the background, its gap (5 - n) * 5 and at least 5.
    static constexpr float kCostX = 865, kCostY = 190;
    static constexpr float kLineWidth = 420, kLineHeight = 30, kLineFont = 22;
    // The suit overlay: above the content, its picture 50 below the middle, its title's top left at
    // (15, 365) of the picture, the list under it.
    static constexpr int kSuitOrder = 10;
    static constexpr float kSuitDrop = 50, kSuitTitleX = 15, kSuitTitleTop = 365;
    static constexpr float kSuitListWidth = 420, kSuitListHeight = 300, kSuitRowGap = 20, kSuitSpacer = 10;
    static constexpr float kSuitFont = 21;
    // The preview: the bare body when no cloth is worn; the weapon layer's first place.
    static constexpr int64_t kBareBody = 10000000;
    static constexpr float kBareX = 118, kBareY = 220, kBareScale = 2.5f;
    static constexpr float kWeaponStartX = -340, kWeaponStartY = 700;

    static constexpr const char* kCostRow = "costRow";
    static constexpr const char* kSuitLayer = "suitLayer";
    static constexpr const char* kSuitList = "suitList";

    void build(RepairStageScreen& screen) override;
    void draw(RepairStageScreen& screen, const nlohmann::json& reply) override;
    nlohmann::ordered_json dataFields() const override { return {{"index", m_index}}; }
    std::optional<int> selected() const override { return m_index; }

    // The lowest of the four levels, an element without one counting 0.
    double suitLevel() const;
    // The largest tier with a bonus that the suit level reaches; none below the first.
    std::optional<std::size_t> reachedTier() const;

private:
    void pick(RepairStageScreen& screen, int n);
    void drawCost(RepairStageScreen& screen, const host::WidgetPtr& bg, const nlohmann::json* items);
    void drawLines(RepairStageScreen& screen, const host::WidgetPtr& bg, const nlohmann::json& reply);
    UIRichLabelPtr line(RepairStageScreen& screen, const host::WidgetPtr& bg, int n);
    void showSuit(RepairStageScreen& screen);
    void naikanDynamic(RepairStageScreen& screen);

    int m_index = 1;
    bool m_replied = false;
    host::NodeWeak m_highlight;
    std::array<std::optional<double>, kElements> m_levels;
    nlohmann::json m_suitAttrs = nlohmann::json::array();
    host::NodeWeak m_costRow;
    std::array<std::weak_ptr<UIRichLabel>, kLines> m_rich;
    host::NodeWeak m_suit;
};
