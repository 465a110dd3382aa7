// The main-task dialog: what an NPC of the main task line says, read from the network client's
// last NPC talk message. Its one button hands the task's step back to the NPC, and it does so by
// itself 30 seconds after it was built. Shares the layout of the NPC reply dialog.
#pragma once
#include "app/layers/LayerPanel.h"

#include <cstddef>
#include <optional>
#include <string>

class PanelMainTask : public PanelModule {
public:
    static constexpr const char* kKey = "panel_mainTask";
    static constexpr const char* kBackground = "needload/img_npc_talk_bg.jpg";
    static constexpr const char* kChatOwner = "panel_chatnew";
    static constexpr double kConfirmSeconds = 30;
    static constexpr int kSlots = 4;
    static constexpr float kSlotWidth = 76;
    static constexpr float kSlotGap = 9;
    static constexpr float kAreaWidth = 370;
    static constexpr float kAreaHeight = 130;

    // The x of the first of n award slots (76 wide, 9 apart) centred in a row of that width.
    static double firstSlotX(double rowWidth, std::size_t n);

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;
    void onPanelClose() override;

    // The press of the button or the timer: hands the pending event to the NPC, then closes;
    // nothing once arrow_close has started the slide.
    void confirm();

    const std::optional<std::string>& pendingEvent() const { return m_event; }

private:
    host::WidgetPtr m_root;
    std::optional<std::string> m_event;
    // Set by arrow_close: the dialog slides away unconfirmed, whatever the button or timer do.
    bool m_closing = false;
};
