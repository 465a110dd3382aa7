// The martial-soul stage page: seven level circles along a 240-degree ring, the next level's cost
// bubble, a preview bubble for the other levels and the totals panel. The server decides every
// outcome; the page draws its "freshwuhun" records and asks for a level with "upwuhun".
#pragma once
#include "host/ProgressTimer.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WuHunStagePage : public std::enable_shared_from_this<WuHunStagePage> {
public:
    static constexpr const char* kLayout = "uilayout/PanelWuHun_wuhun.uif";
    static constexpr const char* kBackground = "needload/img_wuhun_bg.png";
    static constexpr const char* kPath = "gui.PanelWuHun.handlePanelData";
    static constexpr const char* kCircleHalo = "img_wuhun_guangquan";
    static constexpr const char* kRingName = "progressBar";
    static constexpr int kCircles = 7;
    static constexpr int kSlots = 5;
    // The ring spans 240 degrees, starting at eight o'clock.
    static constexpr float kRingSpan = 240;
    static constexpr float kRingTurn = -120;
    static constexpr double kPreviewSeconds = 3;

    // One row of the attribute names: one id, or a minimum and a maximum that must both be there.
    struct AttrRow {
        const char* name;
        std::vector<int64_t> ids;
        int slot;
    };
    static const std::vector<AttrRow>& attrStr();

    // The values of one level, as the last record gave them.
    struct Circle {
        std::optional<nlohmann::json> attrType, attrData;
        bool up = false;
    };

    // frameRoot: the screen's root, where the shared nodes are looked up; selectFortune: shows tab 1.
    WuHunStagePage(const host::WidgetPtr& frameRoot, std::function<void()> selectFortune);

    // Once, after the page is built and added; the page is made shared (its listeners hold it weakly).
    void build(host::Widget& page);
    // A "freshwuhun" record.
    void draw(const nlohmann::json& body);

    void clickCircle(int i);

    const Circle& circle(int i) const { return m_circles.at(static_cast<size_t>(i - 1)); }
    host::ProgressTimerPtr ring() const { return m_ring.lock(); }

    // Fills the name and value labels under bubble by the rows that match the two lists; the last
    // match wins. False when no row matches (the labels are left as they were).
    static bool fillBubble(const host::NodePtr& bubble, const std::string& name, const std::string& value,
                           const nlohmann::json& types, const nlohmann::json& data);

private:
    host::WidgetPtr page() const;
    host::WidgetPtr frameRoot() const;
    host::WidgetPtr circleWidget(int i) const;
    void makeRing(const host::WidgetPtr& page);
    void runAmination(const host::NodePtr& target, const std::string& name, int animateId);
    void fillTotals(const nlohmann::json& types, const nlohmann::json& data);

    std::weak_ptr<host::Widget> m_frameRoot, m_page;
    std::weak_ptr<host::ProgressTimer> m_ring;
    std::function<void()> m_selectFortune;
    std::array<Circle, kCircles> m_circles;
};
