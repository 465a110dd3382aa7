// The loading scene between the character scene and the game: asks the server to put the chosen
// character into the world, preloads in fixed stages (one per step of 1/20 s) what the game scene
// needs, waits for the first map and then hands over to the native game scene.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/NotifyEvent.h"
#include "host/Scene.h"
#include "host/Widget.h"

namespace loadingstages {
inline constexpr int kStepsPerSecond = 20;
inline constexpr int kTimeoutSteps = 3600; // 180 s after the loaded mark
// Our bound on one pending stage: a load that does not finish within 5 s counts as finished.
inline constexpr int kStageTimeoutSteps = 100;
inline constexpr int kTextureCount = 10;
inline constexpr int kLoadedStage = 21;
inline constexpr int kPollStage = 23;
// The texture of stage n (0 to 9).
std::string_view texture(int stage);
// The sprite-frame atlas of a stage, or the empty text.
std::string_view atlas(int stage);
// The binary indexes (group, file) of a stage, in loading order; none for other stages.
std::span<const std::pair<int, std::string_view>> bizFiles(int stage);
// The progress a finished stage raises the bar to (texture stages: 4 per texture); none for the
// stages that leave it unchanged.
std::optional<int> percentAfter(int stage);
// The bar's shown width for a progress: percent x 1136 / 100, at least 100.
double barWidth(int percent);
} // namespace loadingstages

class SceneLoading : public host::Scene {
public:
    static std::shared_ptr<SceneLoading> create();
    SceneLoading();
    ~SceneLoading() override;
    void onEnter() override;
    void onExit() override;

    void onResEnterGame(const NotifyEvent& event);
    void unscheduleAll();
    // One step of the step routine (the timer calls it every 1/20 s).
    void step();
    // One run of the map poll.
    void pollMap();

    int percent() const { return _percent; }
    int lastStep() const { return _lastStep; }
    int curStep() const { return _curStep; }
    bool loaded() const { return _loaded; }
    int tick() const { return _tick; }
    bool waiting() const { return _waiting; }
    bool stepTimerRunning() const;
    bool mapPollRunning() const;
    bool resendTimerRunning() const;
    std::shared_ptr<host::Widget> root() const { return _loadUI; }

private:
    void runStage(int stage);
    void finishStage(int stage);
    void sendEnterGame();
    void fail(const std::string& title, const std::string& text, const std::string& toast, bool toLogin);
    std::string characterAndServer() const;
    void stopResend();

    std::shared_ptr<host::Widget> _loadUI;
    int _percent = 0;
    int _lastStep = 0;
    int _curStep = 0;
    bool _loaded = false;
    int _tick = 0;
    bool _waiting = false;
    int m_stageStartedAt = 0; // step count when the pending stage started
    int m_steps = 0;          // steps run so far
    uint64_t _freshHandle = 0;
    uint64_t _enterMapHandle = 0;
    uint64_t freshTimeHandle = 0;
};
