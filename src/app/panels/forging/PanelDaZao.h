// The creation-god forging screen: the forging frame with two pages, combine (ShengshiPage: a main
// piece and the bag part that fits it become a creation-god piece) and split (ChaifenPage: such a
// piece gives its main piece and its part back). The pages are chosen by the buttons btn_shengshi
// and btn_chaifen of the tab group tab_button; the list tabs and the 120-cell picker are the
// frame's. What fits, what it costs and what it gives is the server's: the screen sends positions
// on the strengthening screen's path and draws the pushes of type "PanelDaZao".
//
// Pushes: "updateShengshi" and "dazaoSucess" go to the page on show (only the combine page takes
// them); "chaifenSucess" empties the split page when it is shown and plays kSplitEffect once on the
// frame whatever page is shown; "senderShopData" fills the frame's shop list (no control of this
// screen opens the box or asks for rows).
//
// Both pages list the same pieces (eligible): equipment whose grade is above kMinGrade, from the ten
// basic worn slots or the bag. Whether a piece is combined is read through CreationGodSource.
#pragma once
#include "app/panels/forging/ForgeScreen.h"

#include <cstdint>
#include <memory>

struct NetItem;

class PanelDaZao : public ForgeScreen {
public:
    static constexpr const char* kModule = "PanelDaZao";
    static constexpr const char* kPath = "gui.PanelDuanZao.handlePanelData";
    static constexpr int kTabShengshi = 1, kTabChaifen = 2;
    static constexpr const char* kTabGroup = "tab_button";
    static constexpr const char* kTabShengshiButton = "btn_shengshi";
    static constexpr const char* kTabChaifenButton = "btn_chaifen";
    static constexpr const char* kBackground = "needload/bg_max2.png";
    static constexpr int kPickerCells = 120;
    // Only grades above this are listed.
    static constexpr int32_t kMinGrade = 30;
    static constexpr int kSplitEffect = 50021;
    static constexpr host::Vec2 kSplitEffectAt{380, 380};

    // The combine page's choice: the main piece and the bag part found for it.
    struct Choice {
        int32_t curDzPos = kEmptyPos;
        int32_t curDzPos2 = kEmptyPos;
    };

    // The ten basic worn slots, in list order.
    static WornSlotTable roleEquipPos();
    // Equipment by its configuration's type code with a grade above kMinGrade; an item without a
    // configuration is not.
    static bool eligible(const NetItem& item);

    PanelDaZao();

    // The frame, with the ingots shown once (they do not follow later changes), the page buttons,
    // the background picture, and the combine page over the worn list.
    host::WidgetPtr initView(const NotifyEvent& record) override;

    Choice& choice() { return m_choice; }
    const Choice& choice() const { return m_choice; }

private:
    static Config config();

    Choice m_choice;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
