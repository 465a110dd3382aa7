// The chapter tower: one floor per stage, the highest at the top, with the cleared floors, the
// next one to challenge (its marker blinking) and the locked ones; a first-clear box on each cleared
// floor; on the right the information and rewards of the stage shown, which the enter button
// enters. The server decides every rule: the screen shows and asks.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/util/Capped.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {
class TextAtlas;
}

class PanelPagoda : public ScriptPanel {
public:
    static constexpr const char* kKey = "menu_breakup";
    static constexpr const char* kModule = "PanelPagoda";
    static constexpr const char* kPath = "gui.PanelBreakUp.onPanelData";
    // Rows of the tower list stand this far apart; the list is set so that the current stage sits
    // in its bottom row while the current stage is at most kOffsetStages.
    static constexpr float kRowHeight = 105;
    static constexpr int64_t kOffsetStages = 26;
    static constexpr std::size_t kAwards = 6;
    // Stages kept from one tower answer; a longer list loses its top.
    static constexpr std::size_t kMaxStages = Const::CAP::screenRows;
    static constexpr float kBoxScale = 0.85f;
    static constexpr double kBlinkSeconds = 0.6;
    // The power digits and the stage numbers of the floors.
    static constexpr const char* kPowerDigits = "fonts/clip_zhandouli_shuzi.png";
    static constexpr float kPowerDigitWidth = 15.2f, kPowerDigitHeight = 25;
    static constexpr const char* kFloorFont = "fonts/font_breakup.fnt";
    // The children the screen adds: the digits in lblinfo_power and the number on each img_pago.
    static constexpr const char* kPowerLabel = "powerDigits";
    static constexpr const char* kFloorLabel = "floorNumber";
    // The stage a floor picture or a box carries.
    static constexpr const char* kStageKey = "stage";

    PanelPagoda();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The tower answer: the floors, the progress and the two counters.
    void initPageView(const nlohmann::json& body);
    // The information of one stage on the right.
    void updateCurSectionInfo(const nlohmann::json& config);
    // A box opened by the server.
    void freshBoxRes(const nlohmann::json& body);
    // Asks the information of a stage, and the opening of its first-clear box.
    void pagoClickItem(int64_t stage);
    void getBoxClickItem(int64_t stage);

    int64_t section() const { return m_section; }
    int64_t curSection() const { return m_curSection; }
    int64_t chapter() const { return m_chapter; }
    std::size_t stageCount() const { return m_claimable.size(); }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void initPanel();
    // Draws the floor of list row t (1 at the top).
    void drawFloor(host::Widget& cell, int64_t row);

    // sectionData, as what the screen reads of it: whether the first-clear box of stage s (at s - 1)
    // can still be opened.
    std::vector<bool> m_claimable;
    int64_t m_curSection = 1;
    int64_t m_section = 0;
    int64_t m_chapter = 0;
    // The next stage's information is asked once per tower answer, when its floor is first drawn,
    // and not at all once a floor was tapped.
    bool m_nextAsked = false;
    std::map<int64_t, std::weak_ptr<host::Widget>> m_pagoItems;
    std::weak_ptr<host::TextAtlas> m_powerDigits;
    util::CapLog m_capLog;
};
