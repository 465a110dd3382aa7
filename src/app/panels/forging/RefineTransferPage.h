// The transfer page of the refining screen: the player places a source piece (strengthened 5 to 20)
// and a receiving piece (strengthened 4 or less) from the picker, sees the cost and the source's
// refined rows, and asks the server to move the refining. While no source is placed the worn list
// offers strengthened pieces, once one is placed only unstrengthened ones, and the bag list
// follows PanelDuanZaomy::bagLists. The choice lives in the screen's Data (oldPos, oldTypeid,
// newPos, newTypeid, qhLevel); removing the page forgets all of it.
#pragma once
#include "app/panels/forging/ForgeScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RefineTransferPage : public ForgeScreen::Page {
public:
    static constexpr const char* kLayout = "uilayout/PanelDuanZaomy_JiCheng.uif";
    static constexpr const char* kBackground = "needload/PanelAvatar/img_ditu9.png";
    // Worn pieces at this level or above are never listed.
    static constexpr int32_t kLevelBound = 22;
    // The source slot takes kSourceFrom..kSourceTo; below, the receiving slot; above, neither.
    static constexpr int32_t kSourceFrom = 5, kSourceTo = 20;
    static constexpr int kRows = 7;
    static constexpr const char* kRuleNotice =
        "<font color='#30ff00'><font color='#30ff00'>原装备槽需强化≥5，新装备槽需强化≤4！    ";
    static constexpr const char* kKindNotice =
        "<font color='#30ff00'><font color='#30ff00'>装备类型不同，则无法精炼转移！      ";
    static constexpr const char* kNoSource = "<font color='#30ff00'>请放入原始装备";
    static constexpr const char* kNoTarget = "<font color='#30ff00'>请放入新装备";

    // Null when the layout cannot be loaded.
    static std::unique_ptr<ForgeScreen::Page> make(ForgeScreen& screen);
    // The lines the help control shows while it is held.
    static std::vector<std::string> helpLines();

    RefineTransferPage(ForgeScreen& screen, host::WidgetPtr root);

    void init() override;
    void shown() override;
    bool lists(const NetItem& item) const override;
    void choose(int32_t pos) override { setYuanEquip(pos); }
    void onPush(const std::string& cmd, const nlohmann::json& body) override;
    void removed() override { clearData(); }

    // Places the piece at pos by its level and lists again; kEmptyPos empties both slots. A
    // position without an item does nothing.
    void setYuanEquip(int32_t pos);
    // The transfer button's action.
    void startJiCheng();
    // "updateTransfer": the cost in gold or ingots and the source's rows.
    void updateJiCheng(const nlohmann::json& record);
    // Empties both slots and the cost, and forgets the choice.
    void clearSlots();

private:
    void clearData();
};
