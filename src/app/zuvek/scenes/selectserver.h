// The server-select scene: the chosen server, the list of all servers in zones of one hundred
// (newest first), the announcements and the health and terms texts. Its Enter button hands the
// chosen server to the login manager, shows the manager's progress and errors, and once the server
// has accepted the player asks for the character list and moves on to the character scene.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PlatformCenter.h"
#include "host/Scene.h"
#include "host/Widget.h"

class ManagerLogin;

namespace serverzones {
inline constexpr size_t jiange = 100;
// Number of zone tabs for n servers.
size_t tabCount(size_t n);
// Rows of tab t (from 1 at the top).
size_t rowCount(size_t n, size_t tab);
// Position (from 1) in the list of row r (from 1) of tab t.
size_t rowPosition(size_t n, size_t tab, size_t row);
// Label of tab t.
std::string tabLabel(size_t tabs, size_t tab);
// Position (from 1) of the first entry whose serverId equals the stored last server id, both read
// as numbers; none when nothing is stored or nothing matches.
std::optional<size_t> lastServerPosition(const nlohmann::json& servers, const nlohmann::json& lastServerId);
} // namespace serverzones

// The sections of an "annc.json" text; none when it does not decode.
std::optional<std::vector<AnncSection>> readAnncFile(const std::string& text);
// The built-in announcement.
std::vector<AnncSection> builtInAnnouncements();

class selectserver : public host::Scene {
public:
    static std::shared_ptr<selectserver> create();
    selectserver();
    void onEnter() override;
    void onExit() override;

    void openPanel(int n);
    int shownPanel() const { return _index; }
    // The Enter flow.
    void pushLoginButton();
    // Makes the entry at position p (from 1; none: the fallback rule) the choice and shows the main panel.
    void choose(std::optional<size_t> position);
    void selectTab(size_t tab);
    void showAnnc(size_t index);

    const nlohmann::json& servers() const { return serverList; }
    std::optional<size_t> choice() const { return severeindex; }
    size_t shownTab() const { return label; }
    size_t tabs() const { return labelnum; }
    const std::vector<AnncSection>& announcements() const { return anncinfo; }
    std::shared_ptr<host::Widget> root() const { return m_root; }
    std::shared_ptr<host::Widget> panel(int n) const;
    // The text of the main panel's server name.
    std::string chosenName() const;

private:
    void InitMain();
    void initMainPanel();
    void initServerListPanel();
    void initAnncPanel();
    void initIndulgePanel();
    void refreshMainName();
    void reloadRows(bool sizeChanged);
    void handleCharLoaded();
    void removeLoading();
    void showProgress(const std::string& text);
    // The entry the Enter button and the name label use: the choice, or the last entry.
    const nlohmann::json* chosenEntry() const;

    std::shared_ptr<host::Widget> m_root;
    std::shared_ptr<host::Widget> panel_list[4];
    int _index = 3;
    nlohmann::json serverList = nlohmann::json::array();
    std::optional<size_t> severeindex;
    std::optional<size_t> m_lastPosition;
    size_t label = 1;
    size_t labelnum = 0;
    size_t severnum = 0;
    size_t anncindex = 1;
    std::vector<AnncSection> anncinfo;
    std::shared_ptr<ManagerLogin> m_manager;
};
