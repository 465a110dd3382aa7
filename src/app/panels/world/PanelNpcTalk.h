// The NPC reply dialog: a fixed-form answer of an NPC's script. The server names the kind of
// dialog and fills its fields (texts as rich lists, up to ten award slots, a count line); the main
// button's request depends on the kind. It draws once per opening and listens to nothing.
#pragma once
#include "app/layers/LayerPanel.h"
#include "app/util/Capped.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class PanelNpcTalk : public PanelModule {
public:
    static constexpr const char* kKey = "panel_playertalk";
    static constexpr const char* kLayout = "uilayout/PanelNpcTalk.uif";
    static constexpr const char* kBackground = "needload/img_npc_talk_bg.png";
    static constexpr const char* kKingCityPath = "npc.huangcheng.onPanelData";
    static constexpr int kAwardSlots = 10;
    static constexpr float kSlotStep = 78;   // kind "kuangzhu": slots 78 pixels apart
    static constexpr float kDartGap = 15;    // kind "dartaward": half the gap between its two slots
    static constexpr float kListWidth = 700; // list 1 of every kind that fills it
    static constexpr float kListHeight = 130;
    static constexpr float kEntryHeight = 40;
    static constexpr float kEntrySpace = 10;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;

    void updatePanelType(const std::string& kind);
    // A text gives one entry, a list of texts one per text, anything else none; at most the
    // clone cap of entries, the rest dropped with a log line.
    void updateList(const std::string& listName, const nlohmann::json& strs);
    void setPanelResource(const nlohmann::json& resData);
    void pushTaskChange();

    const std::string& kind() const { return m_kind; }

    // --- shared with the other NPC dialogs
    // The background picture, loaded at once; the picture takes the touches meant for the world.
    static void loadTalkBackground(const host::WidgetPtr& root, const std::string& file);
    // arrow_close (when the layout has it) slides the dialog away to the left and closes it;
    // onSlide runs when the slide starts, so that the dialog can ignore its buttons meanwhile.
    static void bindArrowClose(const host::WidgetPtr& root, const std::string& key, std::function<void()> onSlide = {});
    // Makes the icon an item slot of an award record: its type id under idKey, its count "num" and,
    // when asked, its flags "bind".
    static void awardSlot(const host::WidgetPtr& icon, const nlohmann::json& award, std::string_view idKey,
                          bool withBind = false);
    // Makes the holder an item slot of a record with "typeId", "num" (a number or a text), "bind"
    // and "isshowtip".
    static void typeIdSlot(const host::WidgetPtr& holder, const nlohmann::json& record);
    // A whole number of the 32-bit range, or nothing.
    static std::optional<int32_t> int32Field(const nlohmann::json& obj, std::string_view key);

private:
    template <class T = host::Widget> std::shared_ptr<T> find(const std::string& name) const;
    void show(const std::string& name, bool visible) const;
    void fillList1(const nlohmann::json& strs);
    void drawDartAwards();
    void drawKuangzhuAwards();

    host::WidgetPtr m_root;
    std::string m_kind = "npc";
    nlohmann::json m_content = nlohmann::json::object();
    std::string m_npcName;
    std::optional<std::string> m_btn;
    std::optional<std::string> m_func;
    // Set by arrow_close: the dialog is sliding away and its main button does nothing.
    bool m_closing = false;
    util::CapLog m_capLog;
};
