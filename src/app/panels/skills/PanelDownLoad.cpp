#include "app/panels/skills/PanelDownLoad.h"

#include "app/FileList.h"
#include "app/Notify.h"
#include "app/ui/UIRedPoint.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/Downloader.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/LoadingBar.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

bool downloadRewardTaken() {
    return game::isGetLoadAwarded > 0;
}

// The listed paths still not on the device, in their order: a file that arrived while the screen
// was closed is not fetched (and counted) twice.
std::vector<std::string> downloadStillMissing(const std::vector<std::string>& paths) {
    auto& files = host::FileUtils::getInstance();
    const bool notify = files.isPopupNotify();
    files.setPopupNotify(false);
    std::vector<std::string> out;
    for (const auto& p : paths)
        if (!files.isFileExist(p))
            out.push_back(p);
    files.setPopupNotify(notify);
    return out;
}

// The files of the pack on the device and the pack's size (never 0): a pack without a size is
// whole once it is marked complete or rewarded.
std::pair<int64_t, int64_t> downloadPackShare() {
    if (game::totalLoadNum <= 0)
        return {game::downloadAll || downloadRewardTaken() ? 1 : 0, 1};
    return {game::totalLoadNum - std::clamp(game::needLoadNum, 0, game::totalLoadNum), game::totalLoadNum};
}

} // namespace

PanelDownLoad::PanelDownLoad() : ScriptPanel({kModule, kPath, {}}) {
    onBody(kModule, [this](const nlohmann::json& body) {
        if (auto awarded = integer(body, "isGetLoadAwarded")) {
            game::isGetLoadAwarded = static_cast<int>(std::clamp<int64_t>(*awarded, std::numeric_limits<int32_t>::min(),
                                                                          std::numeric_limits<int32_t>::max()));
            drawButtons();
        }
    });
}

host::WidgetPtr PanelDownLoad::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    auto onTap = [](const host::WidgetPtr& button, std::function<void()> action) {
        if (button)
            UIRedPoint::addUIPoint(button,
                                   [action = std::move(action)](host::Widget&, host::TouchEventType) { action(); });
    };
    onTap(find("btn_start"), [this] { start(); });
    onTap(find("btn_pause"), [this] { pause(); });
    onTap(find("btn_award"), [this] { takeReward(); });
    return root;
}

double PanelDownLoad::progress() {
    auto [present, total] = downloadPackShare();
    return static_cast<double>(present) / static_cast<double>(total);
}

void PanelDownLoad::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // The list walks thousands of files: only while nothing is counted yet.
    if (game::totalLoadNum <= 0 && !game::downloadAll && game::isGetLoadAwarded <= 0) {
        auto [missing, total] = FileList::getList();
        game::needLoadRes = std::move(missing);
        game::totalLoadNum = total;
        game::needLoadNum = static_cast<int>(game::needLoadRes.size());
    }
    events().addEventListener(std::string(Notify::EVENT_DOWNLOAD_SUCCESS),
                              [this](const NotifyEvent&) { onFileDone(); });
    drawProgress();
    drawButtons();
    if (game::downloadAll && !downloadRewardTaken())
        sendBare(kDownAll);
}

void PanelDownLoad::start() {
    game::isDownloadAllState = true;
    auto& downloader = core::Downloader::getInstance();
    downloader.clearBackgroundQueue();
    downloader.downloadFiles(downloadStillMissing(game::needLoadRes));
    drawButtons();
}

void PanelDownLoad::pause() {
    game::isDownloadAllState = false;
    // Files not yet begun wait for the next start; the ones in flight finish.
    core::Downloader::getInstance().clearBackgroundQueue();
    drawButtons();
}

void PanelDownLoad::takeReward() {
    if (game::downloadAll && !downloadRewardTaken())
        sendBare(kDownAll);
}

// Runs inside the download callback's dispatch, before it reads the flags again.
void PanelDownLoad::onFileDone() {
    // Files remain: the bar moves while the pack runs. A file that lands after a pause does not
    // make the pack complete, nor earn its reward, while others are still missing.
    if (game::needLoadNum > 0) {
        if (game::isDownloadAllState)
            drawProgress();
        return;
    }
    if (downloadRewardTaken())
        return;
    game::downloadAll = true;
    drawProgress();
    drawButtons();
    NetClient.alertLocalMsg(std::string(kDoneNotice), "alert");
}

void PanelDownLoad::drawProgress() {
    if (auto bar = find<host::LoadingBar>("bar_download"))
        bar->setPercent(static_cast<float>(progress() * 100));
    // Whole per cents, rounded down: 100% only once nothing is missing.
    auto [present, total] = downloadPackShare();
    setText("lbl_progress", std::to_string(present * 100 / total) + "%");
}

void PanelDownLoad::drawButtons() {
    const bool running = game::isDownloadAllState && !game::downloadAll;
    if (auto b = find("btn_start"))
        b->setVisible(!running);
    if (auto b = find("btn_pause"))
        b->setVisible(running);
    // The reward is offered once the pack is on the device, until the server says it was taken.
    if (auto b = find<host::Button>("btn_award")) {
        const bool offered = game::downloadAll && !downloadRewardTaken();
        b->setEnabled(offered);
        b->setBright(offered);
        b->setTitleText(downloadRewardTaken() ? "已领取" : "领取奖励");
    }
}
