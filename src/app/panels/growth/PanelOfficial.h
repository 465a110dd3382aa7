// The official rank screen: a frame with a vertical tab bar over two pages. The rank page shows
// the current and the next rank side by side, the prestige exchange figures with the rank-up halo
// and the prestige shop; the seals page (OfficialSealPage) lists the seals with their honour
// sub-page. Every showing of a page asks the server again; the server decides everything.
#pragma once
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/PagedPanel.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/growth/OfficialSealPage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PanelOfficial : public ScriptPanel {
public:
    static constexpr const char* kMenuKey = "menu_official";
    static constexpr const char* kMainKey = "main_official";
    static constexpr const char* kModule = OfficialSealPage::kModule;
    static constexpr const char* kPath = OfficialSealPage::kPath;
    static constexpr const char* kRankLayout = "uilayout/PanelOfficial_guanwei.uif";
    static constexpr const char* kRankPage = "guanwei";
    static constexpr const char* kSealPage = "guanyin";
    static constexpr const char* kRankHalo = "btn_normal_light13";
    // The halo goes on only below this rank, one short of the top rank.
    static constexpr int64_t kHaloBelowRank = 19;
    static constexpr int64_t kTopRank = 20;
    static constexpr int kRankUpEffect = 50022;
    static constexpr const char* kFull = "已满级";

    PanelOfficial();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The 1-based seal the seals page acts on.
    int64_t curSelectIdx() const { return m_state->curSelectIdx; }
    host::WidgetPtr rankPage() const;
    host::WidgetPtr sealPage() const;
    const OfficialSealPage& seals() const { return *m_seals; }
    const nlohmann::json& shopSwData() const { return m_shop.rows(); }

    // The rank help, one rich line each.
    static const std::vector<std::string>& rankHelp();

private:
    void initTabs();
    void showTab(int index);
    void buildRankPage(host::Widget& page);
    void openRankPage();
    void updateGuanWeiShow(const nlohmann::json& body);
    void updateExchange(const nlohmann::json& record);
    void drawRank(const nlohmann::json* record, const std::string& prefix);
    void initSwShop(const nlohmann::json& body);

    std::shared_ptr<OfficialState> m_state;
    std::shared_ptr<OfficialSealPage> m_seals;
    std::unique_ptr<PagedPanel> m_pages;
    BuyPage m_shop;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
