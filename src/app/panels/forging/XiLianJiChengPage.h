// The attribute inheritance page of the re-roll screen: the player places a re-rolled source and a
// never re-rolled target of the same item sub-type, sees the attributes that will move and the
// cost, and asks the server to move them. While no source is placed the picker lists only
// re-rolled pieces; once one is placed, only never re-rolled pieces of the source's sub-type. Bag
// pieces are listed below kBagLevelBound.
#pragma once
#include "app/panels/forging/PanelXiLian.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XiLianJiChengPage : public PanelXiLian::AttrPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelXiLian_jicheng.uif";
    static constexpr int16_t kBagLevelBound = 21;
    static constexpr int kLines = 8;
    static constexpr const char* kNoSource = "请放入原始装备";
    static constexpr const char* kNoTarget = "请放入新装备";
    static constexpr const char* kNeverRolled = "未洗练";

    // Null when the layout cannot be loaded or the screen is not the re-roll screen.
    static std::unique_ptr<ForgeScreen::Page> make(ForgeScreen& screen);
    static std::vector<std::string> helpLines();

    XiLianJiChengPage(PanelXiLian& screen, host::WidgetPtr root);

    void init() override;
    void shown() override;
    bool lists(const NetItem& item) const override;
    void choose(int32_t pos) override;
    void onPush(const std::string& cmd, const nlohmann::json& body) override;
    void removed() override { forget(); }

    // The inheritance button's action.
    void startJiCheng();
    // "curJiChengEquip": the source's lines in both columns and the cost.
    void updateJiCheng(const nlohmann::json& body);
    // Empties both slots, the cost and the sixteen lines, and forgets source and target.
    void clear();

private:
    void forget();
};
