// The wardrobe: six kinds of looks on six tabs, each listing the server's catalogue of that kind
// with the player's copies found in the item mirror, a preview figure of six layers on which any
// look can be tried, wearing and taking off the selected look, the collection level of every kind
// and the bonus table of the selected one. The server sends the catalogue and the levels; what the
// player owns and wears comes from the items alone.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/util/Capped.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PanelDress : public ScriptPanel {
public:
    static constexpr const char* kKey = "main_dress";
    static constexpr const char* kModule = "PanelDress";
    static constexpr const char* kPath = "gui.PanelDress.handlePanelData";
    static constexpr const char* kWearPath = "gui.StepFashion.handlePanelData";
    // The push type of a kind's catalogue; the levels come under the module name.
    static constexpr const char* kListType = "Dress";
    static constexpr const char* kNoSelection = "您当前未选中任何物品，无法穿戴！";
    static constexpr int kTabs = 6;

    // The still layers of the preview, which show pictures rather than effects.
    static constexpr const char* kClothLayer = "img_role";
    static constexpr const char* kWeaponLayer = "img_weapon";
    // How often a tried-on effect plays before its layer goes.
    static constexpr unsigned kEffectRuns = 10000;

    // The effect a look plays on an effect layer (banner, footprint, title, halo), or nothing: a
    // garment or weapon look, an id outside the kind's table, or a difference that names no effect.
    static std::optional<int> effectOf(int tab, int64_t lookId);
    // The rich text of a kind's bonus view.
    static std::string bonusText(int tab);
    // A level label as it reads for a level and a bonus.
    static std::string levelText(int tab, const std::string& level, const std::string& bonus);
    // The explanation lines of the two help buttons.
    static const std::vector<std::string>& wardrobeHelp();
    static const std::vector<std::string>& titleHelp();

    // A look of the list. Ownership is its own flag: a copy may lie at bag position 0.
    struct Skill {
        std::string icon, name, desc;
        double killNum = 0, progress = 0, addattr = 0;
    };
    struct Entry {
        std::optional<int32_t> id; // none: the server's id is no whole item id
        std::string name, accessway;
        bool jihuo = false;
        std::optional<Skill> skill;
        int32_t position = 0; // of the player's copy; below 0: worn
        bool owned = false;
    };
    // What the dress button acts on.
    struct Choice {
        int32_t id = 0;
        int32_t position = 0;
        bool owned = false;
        int tab = 0; // the kind of the list it was chosen from
    };

    PanelDress();
    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Tab selection: the page operation of the tab's kind (list back, the request).
    void showPanelPage(int64_t index);
    // Rebuilds the list from the stored entries: for a kind's reply (tab) or an item change (none).
    void ckickFashionTab(std::optional<int> tab);
    // Tries a look on its kind's layer; no id puts the worn look back (garment and weapon only).
    void tryOnFashion(std::optional<int32_t> id, int tab);
    void ckickDressFashionButton();

    int selectedTab() const { return m_tab; }
    const std::vector<Entry>& entries() const { return m_entries; }
    const std::optional<Choice>& choice() const { return m_choice; }
    int64_t selectedRow() const { return m_selection ? m_selection->selected() : 0; }

private:
    void takeList(int tab, const nlohmann::json& body);
    void Have(const nlohmann::json& body);
    void fillCell(host::Widget& cell, int64_t row);
    void pushSelectItem(int64_t row);
    void updateDressBtn(const Choice* choice);
    void updateAttr(int32_t id, bool withTime);
    void showSkill(const Entry& entry);
    void showSkillTip(bool shown);
    void toggleBonusView();
    void showList(bool list);
    void drawPicture(const char* layer, const std::optional<std::string>& file);
    void playEffect(int tab, int effect);

    std::vector<Entry> m_entries;
    int m_tab = 1;
    int m_listTab = 0; // the kind the list holds, from the last reply
    bool m_openingTab = false;
    std::unique_ptr<RowSelection> m_selection;
    std::optional<Choice> m_choice;
    std::optional<Skill> m_skill;
    // The picture each still layer shows or is loading (curClothId, curWeaponId): an unchanged one
    // loads nothing, and a load that lands after another was asked for is dropped.
    std::optional<std::string> m_clothFile, m_weaponFile;
    util::CapLog m_capLog;
};
