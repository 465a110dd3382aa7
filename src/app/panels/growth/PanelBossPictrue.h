// The pill soul-refining screen: the refining level in digit pictures, the experience bar toward
// the next level, the attributes the level gives (life by the player's job) and a level-up button
// that glows once enough experience is held; and a drawer of refining pills to buy that slides up
// over the page when the server sends its rows. The server decides levels, costs and purchases.
#pragma once
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/ScriptPanel.h"
#include "host/Node.h"
#include "host/Sprite.h"
#include "host/TextAtlas.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

class PanelBossPictrue : public ScriptPanel {
public:
    static constexpr const char* kKey = "main_puzzle";
    static constexpr const char* kModule = "PanelBossPictrue";
    // The same path the network client reports jigsaw-piece changes on.
    static constexpr const char* kPath = "gui.PanelBossPictrue.handlePanelData";
    // The official-rank screen's channel sells the same store rows.
    static constexpr const char* kBuyPath = "gui.PanelOfficial.onPanelData";
    static constexpr const char* kChargeKey = "panel_charge";

    static constexpr const char* kPageLayout = "uilayout/PanelBossPictrue_lianhun.uif";
    static constexpr const char* kDrawerLayout = "uilayout/PanelBossPictrue_buy.uif";
    static constexpr const char* kBackdrop = "needload/bg_max1.png";
    static constexpr const char* kPageBackdrop = "needload/img_ld.png";
    static constexpr const char* kDrawerBackdrop = "needload/img_kuan_bg.png";

    // The only tab with a page.
    static constexpr int kRefiningTab = 2;
    static constexpr float kTabSpacing = -5;
    static constexpr host::Vec2 kPagePlace{107, 11};
    static constexpr host::Vec2 kDrawerCentre{646, 259};

    static constexpr const char* kLevelName = "lianHunLev";
    static constexpr const char* kLevelDigits = "fonts/lianHunNum.png";
    static constexpr float kDigitWidth = 20, kDigitHeight = 25;
    static constexpr host::Vec2 kLevelCentre{275, 479};
    static constexpr const char* kFirstLevel = "12";
    static constexpr double kFirstExp = 20, kFirstNeed = 100;
    static constexpr float kBarFontSize = 18;

    static constexpr const char* kButtonEffectName = "spriteEffect";
    static constexpr int kButtonEffect = 300031;
    static constexpr host::Vec2 kButtonEffectPlace{67, 17};
    static constexpr const char* kHalo = "btn_red3";

    // Frame animations are asked for with direction 4 and rate 4.
    static constexpr int kEffectDir = 4, kEffectRate = 4;
    static constexpr const char* kFireName = "fireworks";
    static constexpr int kFireEffect = 34103;
    static constexpr host::Vec2 kFirePlace{246, 300};
    static constexpr float kFireScale = 0.3f;
    static constexpr int kLevelUpEffect = 60015;
    static constexpr host::Vec2 kLevelUpPlace{251, 400};

    // The drawer's sheet rests at 0 when open; it slides below the container to close.
    static constexpr double kSlideSeconds = 0.3;
    static constexpr float kSheetHidden = -518, kSheetHiddenByBuy = -514;
    static constexpr int kSlideTag = 0x5b50;

    static const std::vector<std::string>& despLines();

    PanelBossPictrue();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int curTabIndex() const { return m_curTabIndex; }
    host::WidgetPtr page() const;
    host::WidgetPtr drawer() const;
    host::TextAtlasPtr levelLabel() const;
    host::SpritePtr fire() const;
    // The sprite of the last level-up effect while it plays.
    host::SpritePtr levelUpEffect() const;
    const nlohmann::json& buyData() const { return m_buyRows.rows(); }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void initTabs();
    void chooseTab(int index);
    void initLinHun();
    void initLinHunBtns(const host::WidgetPtr& page);
    void updateLianHun(const nlohmann::json& body);
    void lianHunAnimate(const host::WidgetPtr& page);
    void lianHunAnimate2();
    void clickBtnBuy();
    void initBuy(const nlohmann::json& body);
    void slideSheet(float y, bool hideAfter);
    void buy(const nlohmann::json& row);

    int m_curTabIndex = kRefiningTab;
    std::weak_ptr<host::Widget> m_page, m_drawer, m_curTab;
    std::weak_ptr<host::TextAtlas> m_level;
    std::weak_ptr<host::Sprite> m_fire, m_levelUp;
    BuyPage m_buyRows;
};
