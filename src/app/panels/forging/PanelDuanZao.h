// The strengthening screen: the forging frame with two pages, strengthening (QiangHuaPage) and
// inheritance (JiChengPage), the stone shop and the currency labels. Every rule of cost and outcome
// is the server's; the screen sends positions and switches and draws the pushes of its type.
//
// Pushes of type "PanelDuanZao" go to the page on show (each page ignores the other's cmds):
// "updateQiangHua", "qiangHuaSucceed", "qiangHuaFailed" (strengthening page), "updateTransfer",
// "updateNewValue", "successTransfer" (inheritance page). "successTransfer" also plays
// kTransferEffect once on the frame at kTransferEffectAt whatever page is shown (the screen does
// that, not the page), since the item slots' quick inheritance offer asks for it too.
// "senderShopData" fills the stone shop (the frame).
//
// The pages are made by QiangHuaPage::make(ForgeScreen&) and JiChengPage::make(ForgeScreen&), each
// returning null when its layout cannot be loaded.
#pragma once
#include "app/panels/forging/ForgeScreen.h"

#include <vector>

class PanelDuanZao : public ForgeScreen {
public:
    static constexpr const char* kModule = "PanelDuanZao";
    static constexpr const char* kPath = "gui.PanelDuanZao.handlePanelData";
    static constexpr int kTabQiangHua = 1, kTabJiCheng = 2;
    static constexpr int kTransferEffect = 60015;
    static constexpr host::Vec2 kTransferEffectAt{295, 425};

    // The 47 worn rows the worn list shows, in list order.
    static WornSlotTable roleEquipPos();
    static Config config();

    PanelDuanZao();
};
