// The merit screen: the merit points against four threshold boxes (locked, ready, taken), the big
// box and its count, a page with the merit tasks and the merit shop, and the record of big-box
// awards, kept per character in the settings store and drawn as a scrolling list.
#pragma once
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {
class TextAtlas;
}

class PanelGongXun : public ScriptPanel {
public:
    static constexpr const char* kKey = "menu_gongxun";
    static constexpr const char* kModule = "PanelGongXun";
    static constexpr const char* kPath = "gui.PanelGongXun.handlePanelData";
    static constexpr const char* kPageLayout = "uilayout/PanelGongXun_Page.uif";
    // The settings store of the award record: one list of lines per character name.
    static constexpr const char* kStore = "GongXunOpenAward";
    // The record keeps its newest 30 lines (our cap): the list is for a glance at recent awards, and
    // the store is written after every line, so it must stay small.
    static constexpr std::size_t kAwardLines = 30;
    static constexpr std::array<int64_t, 4> kThresholds{30, 60, 90, 120};
    static constexpr double kBarMax = 120;
    static constexpr const char* kBoxHalo = "btn_normal_light10";
    static constexpr const char* kBigBoxHalo = "img_gongxun_baoxiangguang_da";
    static constexpr const char* kBoxNumLabel = "boxNum";
    static constexpr const char* kGxNumLabel = "gxNum";
    static constexpr const char* kTaskDespLabel = "richDesp";

    PanelGongXun();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The screen's copy of the award record, oldest first.
    const std::vector<std::string>& awardLines() const { return m_lines; }
    const std::string& roleName() const { return m_roleName; }
    // Big boxes held, as last reported.
    double curBoxNum() const { return m_curBoxNum; }
    // The page of tasks and shop, once the first list reply has built it.
    host::WidgetPtr page() const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void updateGongXun(const nlohmann::json& body);
    void drawBox(int index, double merit, const nlohmann::json* states);
    void appendRecord(const nlohmann::json& body);
    void clearRecord();
    void readRecord();
    void writeRecord();
    void drawRecord();
    void iconFly(const nlohmann::json& body);
    host::WidgetPtr initPage();
    void showShop(const nlohmann::json& body);
    void showTasks(const nlohmann::json& body);
    void fillTask(host::Widget& cell, int64_t row);
    void toggleGetPage();
    void setDigits(const std::weak_ptr<host::TextAtlas>& label, const std::string& value);

    std::string m_roleName;
    std::vector<std::string> m_lines;
    double m_curBoxNum = 0;
    std::weak_ptr<host::TextAtlas> m_boxNum, m_gxNum;
    std::weak_ptr<host::Widget> m_page;
    BuyPage m_shop;
    nlohmann::json m_tasks = nlohmann::json::array();
};
