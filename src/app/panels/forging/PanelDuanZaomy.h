// The refining screen: the forging frame with two pages, refining (RefinePage) and the refining
// transfer (RefineTransferPage), the shop list and the currency labels. Every rule of chance, cost
// and outcome is the server's; the screen sends positions, the two ingot switches and the row locks
// and draws the pushes of its type.
//
// Pushes of type "PanelDuanZaomy" go to the page on show (each page ignores the other's cmds):
// "updateQiangHua", "qiangHuaSucceed", "qiangHuaFailed" (refining page), "updateTransfer"
// (transfer page). "successTransfer" empties the transfer page when it is shown and plays
// kTransferEffect once on the frame whatever page is shown. "senderShopData" fills the shop list
// (the frame); no control of this screen opens the box or asks for rows. "updateNewValue" is
// ignored.
//
// The row locks live with the screen, not with the refining page: they are cleared when a piece is
// put into the refining slot, by the lock reset, and when the screen opens or closes.
#pragma once
#include "app/panels/forging/ForgeScreen.h"

#include <array>
#include <cstdint>
#include <memory>

struct NetItem;

// The seven row locks of the refining page and how many are set (at most kMax).
struct RefineLocks {
    static constexpr int kRows = 7;
    static constexpr int kMax = 6;
    std::array<bool, kRows> open{};
    int count = 0;
    void clear() {
        open.fill(false);
        count = 0;
    }
};

class PanelDuanZaomy : public ForgeScreen {
public:
    static constexpr const char* kModule = "PanelDuanZaomy";
    static constexpr const char* kPath = "gui.PanelDuanZaomy.handlePanelData";
    static constexpr int kTabRefine = 1, kTabTransfer = 2;
    // The frame's page_bg picture, loaded at opening.
    static constexpr const char* kBackground = "needload/PanelAvatar/img_ditu9.png";
    static constexpr int kTransferEffect = 60015;
    static constexpr host::Vec2 kTransferEffectAt{295, 425};
    // The equipment groups the bag list offers, both ends included.
    static constexpr int32_t kFirstGroup = 15, kLastGroup = 46;

    // The 34 worn rows the worn list shows, in list order.
    static WornSlotTable roleEquipPos();
    // The bag list's rule, the same on both pages: while no transfer source is placed, pieces whose
    // definition has arrived and names a group of kFirstGroup..kLastGroup, at any level; once one
    // is placed, none.
    static bool bagLists(const ForgeScreen& screen, const NetItem& item);

    PanelDuanZaomy();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    const RefineLocks& locks() const { return *m_locks; }

private:
    explicit PanelDuanZaomy(std::shared_ptr<RefineLocks> locks);
    static Config config(const std::shared_ptr<RefineLocks>& locks);

    std::shared_ptr<RefineLocks> m_locks;
};
