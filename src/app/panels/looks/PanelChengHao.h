// The title wardrobe: the player's figure with a title picture above it and two lists of titles,
// the owned ones (worn or taken off) and the ones on sale (bought). The server sends both lists and
// carries out every action; each wear or buy press asks for the lists again.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/util/Capped.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PanelChengHao : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelChengHao";
    static constexpr const char* kPath = "gui.PanelChengHao.onOpenPanel";
    // The one reply that carries the lists, always with its owned list `Has`. The server may send it
    // under any push type.
    static constexpr const char* kListCmd = "getFashionPreview";
    // The push type list that takes pushes of every type.
    static constexpr const char* kEveryType = "*";
    static constexpr int kOwnedTab = 1, kShopTab = 2;

    // The figure's layers, added to the root.
    static constexpr const char* kWingLayer = "img_wing";
    static constexpr const char* kGarmentLayer = "img_role";
    static constexpr const char* kWeaponLayer = "img_weapon";
    static constexpr const char* kTitleLayer = "role_bg_eff";
    // The bare body without fashion or armour, by gender.
    static constexpr int64_t kBareBodyMale = 10000000, kBareBodyOther = 10000001;
    static constexpr int64_t kGenderMale = 200;
    // A wing look names its picture by its distance from the first wing.
    static constexpr int64_t kWingBase = 20001;

    // The picture of a title id.
    static std::string titlePicture(int64_t id);

    PanelChengHao();
    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Fills the list of a tab (1 owned, 2 shop) and forgets the selection.
    void ckickFashionTab(int tab);
    // Selects a row of the shown list; a row whose id is no whole number above 0 does nothing.
    void TryFashionShow(int64_t row);
    // Puts a title's picture above the figure, in place of the one there.
    void tryOnFashion(int64_t id);
    void ckickDressFashionButton();
    void ckickBuyFashionButton();

    // 0 until the first list reply.
    int curTab() const { return m_tab; }
    int64_t curFashionListIndex() const { return m_selection ? m_selection->selected() : 0; }
    const std::vector<nlohmann::json>& has() const { return m_has; }
    const std::vector<nlohmann::json>& fashionPreview() const { return m_preview; }

private:
    void initPageFashion(const host::WidgetPtr& root);
    void initWing();
    void initCloth();
    // Shows a picture on a figure layer; an unchanged file loads nothing, none clears the layer.
    void setLayer(const char* layer, const std::optional<std::string>& file, bool showOnArrival);
    std::optional<std::string>& fileOf(std::string_view layer);
    void setFashiondata(const nlohmann::json& body);
    // The titles of a list field; counts those whose id names no picture into noPicture.
    std::vector<nlohmann::json> takeList(const nlohmann::json& body, const char* field, std::size_t& noPicture);
    const std::vector<nlohmann::json>& shown() const { return m_tab == kShopTab ? m_preview : m_has; }
    void fillCell(host::Widget& cell, int64_t row);
    void bindButtons();

    std::vector<nlohmann::json> m_has, m_preview;
    int m_tab = 0;
    bool m_pushTab = false; // the tab is being selected by a reply, not by a tap
    std::unique_ptr<RowSelection> m_selection;
    // The file each figure layer shows or is loading (curwingId, curClothId, curWeaponId).
    std::optional<std::string> m_wingFile, m_garmentFile, m_weaponFile;
    util::CapLog m_capLog;
};
