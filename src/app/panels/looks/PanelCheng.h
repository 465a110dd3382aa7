// The title screen: the title raised star by star with title stones, drawn as a star-up screen,
// plus a look button per tier (the tiers reached marked as owned), a preview of the next tier's
// effect, a picture for the last tier, held help, a toggle between the two attribute pages, the
// stone shop page with a way to recharge, the look-switch page and a way to the character sheet.
// The treasure screen (PanelFaBao) is the same screen over its own track.
#pragma once
#include "app/panels/base/BuyPage.h"
#include "app/panels/looks/StarUpScreen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PanelCheng : public StarUpScreen {
public:
    // What the title and treasure screens differ in, beyond their star-up member row.
    struct Track {
        const StarUpScreen::Member& star;
        std::string key; // the panel key, which the screen closes itself by
        int64_t tiers = 0;
        std::vector<std::string> looks;     // each look button's action, tier 1 first
        std::vector<std::string> tierNames; // the looks' names, tier 1 first
        std::vector<EffectRecord> previews; // record t is previewed while the track stands at tier t - 1
        std::string lastView, lastSprite;   // where the last tier's picture goes
        std::string buyLayout, switchLayout;
        std::string notOwned; // the switch line for a tier not reached
        std::vector<std::string> help;
    };

    static constexpr const char* kKey = "menu_cheng";
    static constexpr const char* kLastPicture = "stateitem/cheng/81013.png";
    static constexpr const char* kOwned = "(拥有)";
    static constexpr const char* kWorn = "已穿戴";
    static constexpr const char* kChargeKey = "panel_charge";
    static constexpr const char* kSheetKey = "extend_Avatarnew";
    static constexpr const char* kWelcome = "sound/MallWellCome.mp3";
    static constexpr const char* kPreviewSprite = "fireworks1";

    static const Track& titleTrack();

    PanelCheng();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    const Track& track() const { return m_track; }
    // The level of the last level reply; 0 before the first.
    int64_t level() const { return m_level; }
    // 1 while the current-attribute page shows, 0 while the other one does.
    int pressed() const { return m_pressed; }
    // The preview record shown (its number from 1); none before the first preview.
    std::optional<int64_t> shownPreview() const { return m_preview; }
    host::WidgetPtr shopPage() const { return m_buyPage.lock(); }
    host::WidgetPtr switchPage() const { return m_switchPage.lock(); }

protected:
    explicit PanelCheng(const Track& track);
    void onScreenOpen(const NotifyEvent& record) override;
    void drawTier(int64_t level) override;

private:
    void bindButtons();
    void setbtn(int64_t tier);
    void showPreview(int64_t tier);
    void showLastPicture();
    void toggleAttributes();
    // Builds a page at its first reply (then only shows it) and fills its rows.
    host::WidgetPtr showPage(std::weak_ptr<host::Widget>& page, const std::string& layout, BuyPage& rows,
                             const nlohmann::json& body);
    void initBuy(const nlohmann::json& body);
    void initBuy2(const nlohmann::json& body);
    void switchLine(int64_t row);

    const Track& m_track;
    int m_pressed = 1;
    int64_t m_level = 0;
    std::optional<int64_t> m_preview;
    std::weak_ptr<host::Widget> m_buyPage, m_switchPage;
    BuyPage m_buyRows, m_switchRows;
};
