// The treasure hunt: draws of 1, 5 or 10 in one of two modes (each on its own server channel), the
// fourteen showcase items, five milestone boxes held down for their description, the personal
// record (kept per character in the settings store) and the server-wide one, and the treasure
// depot page: 300 positions shown as item slots, taken out one by one or all at once, sorted or
// recycled. The server decides every cost, result and reward.
#pragma once
#include "app/panels/base/PagedPanel.h"
#include "app/panels/base/ScriptPanel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PanelLottery : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_lottory";
    static constexpr const char* kModule = "PanelLottery";
    static constexpr const char* kPath = "gui.PanelLottery.handlePanelData";
    // The second mode's draws go here; every other hunt request goes to kPath.
    static constexpr const char* kPath2 = "gui.PanelLottery2.handlePanelData";
    static constexpr const char* kRecyclePath = "gui.PanelUpgrade.onPanelData";
    static constexpr const char* kBagLayout = "uilayout/PanelLottery_bag.uif";
    static constexpr const char* kBagPage = "bag";
    // The settings store of the personal record: one list of rich-text lines per character name.
    static constexpr const char* kStore = "LotteryList";
    static constexpr std::size_t kMyRecords = 30;
    // A stored or pushed record is kept to this many bytes (our cap): the store is written after
    // every draw and must stay small.
    static constexpr std::size_t kRecordBytes = 4096;
    static constexpr std::size_t kListRows = 20;
    static constexpr double kBoxBarFull = 50;
    static constexpr int kShowCells = 14;
    static constexpr int kBoxes = 5;
    static constexpr int kSortFlag = 3;
    static constexpr int kBagZ = 10;
    static constexpr int kFrameZ = 12, kTitleZ = 13, kCloseZ = 14;

    PanelLottery();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The effect a showcase item plays, by its registry Banner (none: 0).
    static int showEffect(int64_t banner);

    const std::string& roleName() const { return m_roleName; }
    // The screen's copy of the personal record, oldest first.
    const std::vector<std::string>& myRecords() const { return m_myRecords; }
    bool modeOne() const { return m_openYunTie; }
    bool modeTwo() const { return m_openVcion; }
    bool boxHeld() const { return m_noShowTip; }
    // The depot page, once tab 2 has been chosen.
    host::WidgetPtr bagPage() const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void updateGameMoney();
    void initTabs();
    void onTab(int index);
    void initBtns();
    void initBoxs();
    void initLotteryBag(host::Widget& page);
    void initBagList();
    void toggleMode(bool& flag, const std::string& button);
    void draw(int times);
    void onekeyGetAll();

    void updatePanel(const nlohmann::json& body);
    void updateKeyNum(const nlohmann::json& body);
    void updateShowItems(const nlohmann::json& body);
    void updateBoxsState(const nlohmann::json& body);
    void showBoxTips(const nlohmann::json& body);

    void updateMyLotteryRecord();
    void addMyRecord(const std::string& record);
    void readStore();

    std::string m_roleName;
    std::vector<std::string> m_myRecords;
    bool m_storeRead = false;
    int64_t m_serverDay = 0;
    bool m_noShowTip = false;
    bool m_openYunTie = false;
    bool m_openVcion = false;
    std::weak_ptr<host::Widget> m_hunt;
    std::unique_ptr<PagedPanel> m_pages;
};
