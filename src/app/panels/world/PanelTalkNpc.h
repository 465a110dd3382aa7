// The NPC dialog: the NPC's server script describes the whole dialog in one record (texts, running
// clocks, buttons, item slots, pictures and an embedded ranking, each at its position), which the
// screen draws into a scroll area and a fixed button row. A button sends the value the server gave
// it, bare, to the path the record names, then closes the dialog unless the server keeps it open
// for its next record. The network client opens the dialog ("talk_npc", the typed talk answer) and
// refreshes it in place (EVENT_FRESH_NPC from "fresh_npc"); its pushes never come as panel data.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "host/ScrollView.h"
#include "host/Text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PanelTalkNpc : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_npctalk";
    static constexpr const char* kModule = "PanelTalkNpc";
    // The push that redraws the open dialog; the walk feeds its samples through the network client.
    static constexpr const char* kFreshPush = "fresh_npc";
    static constexpr const char* kFramePicture = "needload/vosknpcwaibiankuang.png";
    static constexpr int32_t kChartType = 110;
    static constexpr int64_t kChartRows = 100;
    // A titled record takes this much off the scroll view's height, once.
    static constexpr float kTitleCut = 40;
    // The scroll view of an untitled record.
    static constexpr float kViewWidth = 800, kViewHeight = 340;
    static constexpr float kContentMargin = 30;

    PanelTalkNpc();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Redraws the dialog from a record; nothing (or a value that is no record) only empties the
    // scroll area.
    void updateNpc(const nlohmann::json* talk_tab);
    void handleFreshNpc(const NotifyEvent& event);
    // Redraws the embedded ranking from the cached rows of chart 110, whatever chart arrived.
    void handleChartList(const NotifyEvent& event);

    // --- the record's rules
    // The largest posY of the first `limit` items of con_tab, from 0, plus the margin.
    static float contentHeight(const nlohmann::json& talk_tab, std::size_t limit = kCloneCap);
    // The anchor point of anch 1 to 9; left-centre for anything else.
    static host::Vec2 anchorOf(const nlohmann::json& item);
    // 0xRRGGBB from a number or a text read as one (decimal or "0x" hexadecimal); white otherwise.
    static host::Color3B colourOf(const nlohmann::json& obj, std::string_view key);
    // What a button sends: a number as its decimal text, a text as it is; nothing for anything else.
    static std::optional<std::string> requestOf(const nlohmann::json& item);
    // prefix followed by the Unix time as "%Y-%m-%d %H:%M:%S" in the device's time zone.
    static std::string clockText(const std::string& prefix, int64_t unixSeconds);
    // A font size from data: `fallback` when absent, else held to a size text metrics can take.
    static float fontSizeOf(const nlohmann::json& obj, float fallback);
    static constexpr float kMinFontSize = 1, kMaxFontSize = 200;

private:
    void drawTitle(const nlohmann::json& talk_tab);
    void drawItem(const nlohmann::json& item, const std::string& func);
    host::WidgetPtr makeButton(const nlohmann::json& item, const std::string& func) const;
    void drawSubLayout(const nlohmann::json& item);
    void drawFixedRow(const nlohmann::json& talk_tab, const std::string& func);
    void drawRanking();

    // The dialog's own widgets, taken from its layout before anything is drawn: a server-named
    // sub-layout in the scroll area may hold widgets of the same names.
    std::weak_ptr<host::ScrollView> m_scroll;
    std::weak_ptr<host::Widget> m_fixedRow;
    std::weak_ptr<host::Text> m_title;
    std::array<std::weak_ptr<host::Widget>, 2> m_titleImages;
    // The scroll view still has its layout height: no title has cut it since.
    bool m_fullHeight = true;
};
