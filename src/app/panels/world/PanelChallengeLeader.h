// The boss challenge list: bosses by category with their respawn count-downs, the chosen boss's
// drops, map, cost and daily entries, and the enter button that sends the player there and
// closes the screen. Bosses the player hides are kept in the device's settings, one key per boss,
// and a second panel lists them so that they can be shown again. The server decides the rest.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PanelChallengeLeader : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panel_ChallengeLeader";
    static constexpr const char* kModule = "PanelChallengeLeader";
    static constexpr const char* kPath = "gui.PanelChallengeLeader.handlePanelData";
    // The prefix of the settings keys.
    static constexpr const char* zhiduan = "chall_";
    static constexpr std::size_t kDrops = 4;
    // Longest word id that gets a settings key.
    static constexpr std::size_t kMaxIdLength = 32;
    // Times past this many seconds (over thirty years) count as this.
    static constexpr int64_t kMaxSeconds = 1'000'000'000;
    // Figure offsets and scales from the server are held to these.
    static constexpr double kMaxOffset = 2000, kMaxScalePercent = 1000;
    static constexpr float kFigureX = 100, kFigureY = 50;
    static constexpr const char* kFigureName = "bossFigure";
    static constexpr int kKeeperTag = 0x0c1a;
    static constexpr uint32_t kRedColour = 0xFF0000, kUpColour = 0x29FF00;
    static constexpr const char* kUpText = "已刷新";
    static constexpr const char* kNoEntriesText = "今日次数已用完";

    // One boss of an answer, as the screen reads it.
    // NOLINTNEXTLINE(bugprone-exception-escape): its JSON member only holds null, a text or a number
    struct Boss {
        nlohmann::json id;              // sent back as it came (a text or a number), else null
        std::optional<std::string> key; // its settings key; none: it cannot be hidden
        std::string name;
        int64_t time = 0; // seconds to its respawn; 0: up
        std::vector<std::optional<int32_t>> drops;
        std::string item, mapname;
        double xiaohao = 0, num = 0, used = 0;
        double posX = 0, posY = 0;
        std::optional<double> scale; // percent; none: not scaled
        std::optional<int32_t> figure;

        // Nothing for a value that is no record.
        static std::optional<Boss> read(const nlohmann::json& value);
    };
    // A row of the hidden-boss panel, kept from when the panel was opened.
    struct HiddenRow {
        std::string key;
        std::string name;
    };

    // The settings key of an id: for a whole number of either sign, or for a word of letters,
    // digits and "_" of at most kMaxIdLength characters; none for anything else.
    static std::optional<std::string> settingKey(const nlohmann::json& id);
    // The value stored under a key; 0 when unset or not a number.
    static double flagOf(const std::string& key);

    PanelChallengeLeader();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Splits the held bosses into the shown and the hidden ones by their settings.
    void shuaxinBossList();
    // The detail side for the chosen boss; nothing when the shown list has none there.
    void shuxing();
    // Empties the detail side.
    void qingli();
    // The row fillers of the category list, the boss list and the hidden-boss list.
    void updateListShop(host::Widget& row, int64_t p);
    void updateListShop1(host::Widget& row, int64_t p);
    void updateListShop10(host::Widget& row, int64_t p);

    const std::vector<Boss>& dataconf() const { return m_dataconf; }
    // The shown bosses, in order.
    std::vector<const Boss*> shownBosses() const;
    int64_t listShopIndex() const { return m_listShopIndex; }
    int64_t listShop1Index() const { return m_listShop1Index; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void answer(const nlohmann::json& body);
    const Boss* shownAt(int64_t p) const;
    void reloadBosses();
    // The first shown boss chosen and drawn, or the empty detail side.
    void firstOrEmpty();
    void chooseBoss(int64_t p);
    void hideTap();
    void showAgainTap(int64_t p);
    void toggleHiddenPanel();
    void enter();
    void startKeeper(const host::WidgetPtr& root);
    void keeperTick();
    void drawFigure(const Boss& boss);
    void showTick(bool shown);

    std::vector<Boss> m_dataconf;
    std::vector<std::string> m_datanameconf;
    int64_t m_categoryRows = 0; // rows of the category list, fixed when it was built
    int64_t m_listShopIndex = 1;
    int64_t m_listShop1Index = 1;
    std::optional<RowSelection> m_categoryMark, m_bossMark;
    std::vector<std::size_t> m_shown, m_hidden; // positions in m_dataconf
    std::vector<HiddenRow> m_yingcdatah;
    bool m_isdagoupanel = false;
    bool m_isMianban = true;
    bool m_ycis = true;
    // Wall-clock seconds since the keeper started, and how many of them it has counted.
    int64_t m_keeperStart = 0, m_keeperCounted = 0;
};
