// The resource-pack download screen: the share of the pack's files on the device, start and pause
// of the background download of the missing ones, and the reward for the whole pack. The counters
// are the session's (game::needLoadRes, totalLoadNum, needLoadNum, downloadAll, ...), which the
// engine's download callback counts down while the screen is closed too.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <string_view>

class PanelDownLoad : public ScriptPanel {
public:
    static constexpr const char* kModule = "PanelDownLoad";
    static constexpr const char* kPath = "gui.PanelDownLoad.handlePanelData";
    // The bare request that reports the whole pack on the device (and asks for its reward).
    static constexpr const char* kDownAll = "downall";
    static constexpr std::string_view kDoneNotice = "资源包下载完成!";

    PanelDownLoad();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // (total - missing) / total in 0..1; a pack without a total counts as done once it is marked so.
    static double progress();

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void start();
    void pause();
    void takeReward();
    void onFileDone();
    void drawProgress();
    void drawButtons();
};
