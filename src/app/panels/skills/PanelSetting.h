// The settings screen: the display and combat option pages, the pick-up rows, the automatic
// potion and low-HP return settings, and four sliders (music and effect volumes, the task and
// skill bar spacing). Every change goes to the local settings at once.
#pragma once
#include "app/GlobalDef.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/base/PagedPanel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <span>
#include <string>

namespace host {
class ListView;
}

class PanelSetting : public PanelModule {
public:
    static constexpr const char* kKey = "menu_setting";
    static constexpr const char* kLayout = "uilayout/PanelSetting.uif";
    // Pages in the order of the tab bar.
    static constexpr const char* kBasicPage = "page_basic";
    static constexpr const char* kDisplayPage = "page_display";
    static constexpr const char* kCombatPage = "page_combat";
    static constexpr const char* kPickupPage = "page_pickup";

    static constexpr int kPercentStep = 10, kPercentMin = 10, kPercentMax = 90;
    static constexpr int kStoneHome = 32010002, kStoneRandom = 32010003;
    static constexpr const char* kThumb = "slider_thumb";
    static constexpr const char* kTrack = "slider_track";

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The page on show ("" before the first).
    std::string currentPage() const { return m_pages ? m_pages->current() : std::string(); }
    bool showPage(const std::string& key) { return m_pages && m_pages->show(key); }

    // --- the rules, for the screen and its tests
    // The tick of a switch: the stored value (a number counts when not 0), else the default.
    static bool ticked(const std::string& key, bool defaultOn);
    // A percentage setting as shown: a whole number kept within 10 to 90; its stored default when
    // the value is no number.
    static int percentOf(const std::string& key);
    // A slider setting as shown: a whole number within 0 to 100, the fallback when it is no number.
    static int sliderOf(const std::string& key, int fallback);
    // One row per pick-up entry: its label and three boxes keyed con + row + box; a box without a
    // stored value gets its default written.
    static void fillPickupRows(host::ListView& list, std::span<const PickupRow> rows);

private:
    static void buildBasicPage(host::Widget& page);
    static void buildOptionPage(host::Widget& page, int settingsPage);

    std::unique_ptr<PagedPanel> m_pages;
};
