// The full map: the current map's picture fitted into its box, the self mark, marks for the NPCs,
// boss spawn points and exits, and a trail of marks along the path being walked. A short tap on
// the picture or a tap on a mark starts the automatic walk there; two buttons use the town-return
// and random-teleport stones, a third opens the continent chooser. Marks other than the path are
// drawn once per opening; the self mark and the path follow the character every half second.
#pragma once
#include "app/layers/LayerPanel.h"
#include "app/panels/world/MiniMapView.h"
#include "app/util/Capped.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class PanelMiniMap : public PanelModule {
public:
    static constexpr const char* kKey = "panel_minimap";
    static constexpr const char* kLayout = "uilayout/PanelMiniMap.uif";
    static constexpr const char* kBackground = "needload/minimap_bgnew.png";
    static constexpr double MinimapW = 1116, MinimapH = 732;
    static constexpr float kRefreshSeconds = 0.5f;
    // A tap on the picture: shorter than this (host clock) and moved less than 3 units.
    static constexpr int64_t kTapMs = 125;
    static constexpr double kTapMoveSquared = 9;
    // Marks built per list at most: the lists come from the server.
    static constexpr std::size_t kMarkCap = 300;
    static constexpr int kMarkZ = 10;
    // A walk that a mark tap starts.
    static constexpr int kMarkWalkFlag = 2;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;
    void onPanelClose() override;

    // "minimap/%05d.jpg" of a mini-map id; empty outside 0..99999.
    static std::string pictureName(int64_t miniMapId);
    // The name without its level tags ("(Lv:" digits ")" and the digits before it).
    static std::string handleNpcName(const std::string& name);
    // True when the map lists the NPC as one that gets no mark.
    static bool ignoreNpc(const std::string& mapId, const std::string& npcName);
    // Mini-maps whose path gets a mark on every step.
    static bool stretchMap(int64_t miniMapId) { return miniMapId == 102 || miniMapId == 103; }

    host::Vec2 mapPosToMini(host::Vec2 tile) const { return m_view.mapPosToMini(tile); }
    std::optional<host::Vec2> miniPosToMap(host::Vec2 pixel) const { return m_view.miniPosToMap(pixel); }
    // Starts the character's automatic walk; no attack and no NPC talk follow it.
    void startAutoMoveToPos(double x, double y, std::optional<int> flag = std::nullopt);
    // The tap of a mark whose target is that tile.
    void touchTarget(host::Vec2 tile);
    // One run of the half-second refresh.
    void refresh();

    // What tests and the benchmark read.
    const MiniMapView& view() const { return m_view; }
    std::optional<host::Vec2> touchEndPos() const { return m_touchEndPos; }
    bool changeRoad() const { return m_changeRoad; }
    int moveCount() const { return m_moveCount; }
    bool stretched() const { return m_stretch; }
    host::NodePtr npcMarks() const { return m_npcMarks; }
    host::NodePtr mapConMarks() const { return m_mapConMarks; }
    host::NodePtr roadMarks() const { return m_roadMarks; }
    // Path marks in order with their numbers.
    struct RoadMark {
        host::NodePtr node;
        int number = 0;
        bool destination = false;
    };
    const std::deque<RoadMark>& road() const { return m_road; }

private:
    void loadMapPicture();
    void initPanel();
    void drawMiniNpc();
    void drawMiniMonster();
    void drawMapConn();
    void handleMapEnter();
    void initBtns();
    void bindPictureTouch();
    void clearRoad();
    void drawRoad();
    void trimRoad(host::Vec2 self);
    host::Vec2 tileToMini(int x, int y) const {
        return m_view.mapPosToMini({static_cast<float>(x), static_cast<float>(y)});
    }

    host::WidgetPtr m_root;
    std::weak_ptr<host::Text> m_posCurrent; // found once: the refresh runs twice a second
    MiniMapView m_view;
    host::WidgetPtr m_npcMarks, m_mapConMarks, m_roadMarks;
    bool m_built = false;
    bool m_stretch = false;
    std::optional<host::Vec2> m_touchEndPos;
    bool m_changeRoad = false;
    std::optional<host::Vec2> m_mapPos;
    int64_t m_touchBeganTime = 0;
    host::Vec2 m_touchBeganPos;
    int m_moveCount = 0;
    std::deque<RoadMark> m_road;
    util::CapLog m_capLog;
};
