// The martial-soul screen: tab 1 the fortune-stick game, where martial-soul value is earned, and
// tab 2 the stage page, where it is spent. Each page is built at its first showing and then only
// shown and hidden. One push type serves both pages; the game talks to its own script.
#pragma once
#include "app/panels/base/PagedPanel.h"
#include "app/panels/base/ScriptPanel.h"

#include <memory>

class UITab;
class WuHunFortunePage;
class WuHunStagePage;

class PanelWuHun : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelWuHun";
    static constexpr const char* kModule = "PanelWuHun";
    static constexpr const char* kPath = "gui.PanelWuHun.handlePanelData";
    static constexpr const char* kBackground = "needload/bg_max2.png";
    static constexpr const char* kFortunePage = "qiuqian";
    static constexpr const char* kStagePage = "wuhun";
    // The stage tab's red dot, in the tab button.
    static constexpr float kRedDotX = 100;
    static constexpr float kRedDotY = 35;

    PanelWuHun();
    ~PanelWuHun() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Tab 1 or 2, as a tap on the tab bar does.
    void selectTab(int tab);
    const std::string& currentPage() const;
    WuHunFortunePage* fortune() const { return m_fortune.get(); }
    WuHunStagePage* stage() const { return m_stage.get(); }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    std::shared_ptr<UITab> tabs() const;
    void showRedDot(const nlohmann::json& body);

    std::unique_ptr<PagedPanel> m_pages;
    std::shared_ptr<WuHunFortunePage> m_fortune;
    std::shared_ptr<WuHunStagePage> m_stage;
};
