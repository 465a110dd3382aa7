// The split page of the creation-god screen: the player places a combined piece from the picker;
// the page shows it, the main piece and the part that come back, and the split button asks for the
// split. The placed piece lives in the screen's Data (oldPos, oldTypeid) and is forgotten with the
// page, by "取出" (or a double tap on its slot) and by "chaifenSucess".
#pragma once
#include "app/panels/forging/ForgeScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PanelDaZao;

class ChaifenPage : public ForgeScreen::Page {
public:
    static constexpr const char* kLayout = "uilayout/PanelDaZao_Chaifen.uif";
    static constexpr const char* kPicture = "needload/img_chaifen.jpg";
    // The part shown when the combination's record names none.
    static constexpr int32_t kDefaultMaterial = 24091002;
    static constexpr const char* kNotCombined = "当前装备不是创世装备无法分解！";

    // Null when the layout cannot be loaded.
    static std::unique_ptr<ForgeScreen::Page> make(PanelDaZao& screen);
    // The lines the help picture shows while it is held.
    static std::vector<std::string> helpLines();
    // The item type the split gives back as the part of a combination id.
    static int32_t materialOf(int64_t shengshiId);

    ChaifenPage(PanelDaZao& screen, host::WidgetPtr root);

    void init() override;
    bool lists(const NetItem& item) const override;
    void choose(int32_t pos) override { setYuanEquip(pos); }
    void onPush(const std::string& cmd, const nlohmann::json& body) override;
    void removed() override { clearData(); }

    // Places the combined piece at pos (a piece not combined gives the notice and leaves the
    // slots) and lists again; kEmptyPos empties the slots. A position without an item does nothing.
    void setYuanEquip(int32_t pos);
    // The split button's action: only with a piece placed.
    void startChaifen();

private:
    void clearSlots();
    void clearData();
};
