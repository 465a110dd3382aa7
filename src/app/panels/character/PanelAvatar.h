// The older character sheet: a frame over five page keys, of which the role page and the inner
// power page have pages. The tab group is never seen: the opening record alone picks the page.
// The role page sends nothing; the inner power page talks to its script through the frame.
#pragma once
#include "app/panels/base/PagedPanel.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/character/InnerPowerPage.h"
#include "app/panels/character/RolePage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UITab;

class PanelAvatar : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_Avatar";
    // The page keys in page-number order; only the first two have pages.
    static const std::vector<std::string>& pageKeys();

    PanelAvatar();
    ~PanelAvatar() override;
    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Shows page n (from 1); a number without a key does nothing.
    void showPanelPage(int64_t n);
    // The page on show ("" for none) and a built page's root.
    std::string currentPage() const;
    host::WidgetPtr pageRoot(const std::string& key) const;
    RolePage* rolePage() const { return m_role.get(); }
    InnerPowerPage* innerPowerPage() const { return m_innerPower.get(); }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void selectTab(const nlohmann::json& choice);

    host::WidgetPtr m_root;
    std::weak_ptr<UITab> m_tabs;
    std::shared_ptr<PagedPanel> m_pages;
    std::unique_ptr<RolePage> m_role;
    std::unique_ptr<InnerPowerPage> m_innerPower;
    // Held weakly by the pages' callbacks: gone once the screen is.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
