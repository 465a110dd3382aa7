// The map-list screens: a list of maps pushed by the server, each open or locked, of which the
// player chooses an open one; the chosen map's picture and up to six item cells; and an enter
// button whose request each screen makes its own way. The server performs the move.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One entry of a pushed map list.
struct MapListEntry {
    static constexpr std::size_t kItems = 6;
    std::string name;
    bool open = false;
    std::string minimap;
    // The item cells' type ids; a place without a usable id stays empty.
    std::vector<std::optional<int32_t>> items;

    // Nothing for a value that is no record.
    static std::optional<MapListEntry> read(const nlohmann::json& value);
};

class MapListScreen : public ScriptPanel {
public:
    static constexpr const char* kPath = "gui.PanelMapTransfer.handlePanelData";
    static constexpr int kLocked = 0, kOpen = 1, kChosen = 2;
    // The frame's width less this is the width the picture is scaled to.
    static constexpr float kPictureInset = 15;
    static constexpr float kClipCut = 20;
    static constexpr std::size_t kMaxEntries = Const::CAP::screenRows;

    struct Setup {
        std::string module;
        std::string openAction;
        // The picture stands in a frame that cuts off what lies outside it.
        bool clipPicture = false;
    };
    explicit MapListScreen(Setup setup);

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The row filler: name, state picture and the choosing touch of row t (from 1).
    void updateListShop(host::Widget& row, int64_t t);
    // Shows the chosen entry's picture and item cells; nothing for a locked entry.
    void updata();
    // A finished or cancelled touch on row t.
    void choose(int64_t t);

    int64_t index() const { return m_index; }
    const std::vector<std::optional<MapListEntry>>& dataList() const { return m_dataList; }
    std::string pictureName() const { return m_setup.module + "_bgeef"; }
    std::string frameName() const { return m_setup.module + "_bg"; }
    std::string stateName(int state) const { return m_setup.module + "_dalu" + std::to_string(state); }

protected:
    void onScreenOpen(const NotifyEvent& record) override;
    // The screen's enter button.
    virtual void enter() = 0;
    // What a screen reads of a list push beside the list.
    virtual void takeExtra(const nlohmann::json& body) { (void)body; }

private:
    void fill(const nlohmann::json& body);
    void clipPicture();
    void showState(host::Widget& row, int state) const;
    const MapListEntry* entryAt(int64_t t) const;

    Setup m_setup;
    std::vector<std::optional<MapListEntry>> m_dataList;
    int64_t m_index = 1;
    std::optional<int64_t> m_showmode;
    util::CapLog m_capLog;
};
