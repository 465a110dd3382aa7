// The inheritance page of the strengthening screen: the player places a strengthened source piece
// and a level-0 receiving piece from the picker, sees the source's present lines and the receiving
// piece's lines after the move, and asks the server to move the level. While no source is placed
// the picker lists only strengthened pieces (up to level 20), once one is placed only level-0 ones.
// The choice lives in the screen's Data (oldPos, oldTypeid, newPos, newTypeid, qhLevel); removing
// the page forgets the pieces but keeps qhLevel, the level of the source placed last.
#pragma once
#include "app/panels/forging/ForgeScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JiChengPage : public ForgeScreen::Page {
public:
    static constexpr const char* kLayout = "uilayout/PanelDuanZao_JiCheng.uif";
    static constexpr const char* kBackground = "needload/PanelAvatar/img_ditu9.png";
    // Pieces at this level or above are never listed.
    static constexpr int32_t kLevelBound = 21;
    static constexpr int kValueLines = 3;
    // What a source piece costs to move per strengthening level, until the server says otherwise.
    static constexpr int64_t kCostPerLevel = 1000;
    static constexpr const char* kNoSource = "<font color='#30ff00'>请放入原始装备";
    static constexpr const char* kNoTarget = "<font color='#30ff00'>请放入新装备";

    // Null when the layout cannot be loaded.
    static std::unique_ptr<ForgeScreen::Page> make(ForgeScreen& screen);
    // The lines the help label shows while it is held.
    static std::vector<std::string> helpLines();

    JiChengPage(ForgeScreen& screen, host::WidgetPtr root);

    void init() override;
    void shown() override;
    bool lists(const NetItem& item) const override;
    void choose(int32_t pos) override { setYuanEquip(pos); }
    void onPush(const std::string& cmd, const nlohmann::json& body) override;
    void removed() override { clearJiChengData(); }

    // Places the piece at pos as the source (level above 0) or the receiving piece (level 0 or
    // less) and lists again; kEmptyPos clears both slots. A position without an item does nothing.
    void setYuanEquip(int32_t pos);
    // The inheritance button's action.
    void startJiCheng();
    // "updateTransfer": the source's lines from the record's oldValues, and the server's cost while
    // a source is placed.
    void updateJiCheng(const nlohmann::json& record);
    // "updateNewValue": the receiving piece's lines from the push's newTable; without a list there,
    // nothing changes.
    void updateTransfered(const nlohmann::json& push);
    // Empties both slots, the cost and the six lines (their shown state stays).
    void clearLabel();
    // Forgets the placed pieces.
    void clearJiChengData();

private:
    void setLines(const std::string& prefix, const nlohmann::json* lines);
};
