// The start scene: waits until the device reaches the internet, probing a page once a second,
// then opens the next scene once (the hot-update scene, or on the desktop with the hot update
// switched off the login scene). Every failed answer is logged with the page and its status;
// after kGiveUpAnswers failed answers the scene also says that the server cannot be reached, and
// goes on probing, so a server that comes up later still lets the player in.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "host/Scene.h"

namespace host {
class Text;
class Sprite;
} // namespace host

class SceneStart : public host::Scene {
public:
    static std::shared_ptr<SceneStart> create();
    // Resets the probe state of the module.
    SceneStart();
    void onEnter() override;
    void onExit() override;

    // The scenes it hands over to that live elsewhere; an empty one is logged and opens nothing.
    struct Links {
        std::function<void()> openHotUpdateScene;
    };
    static inline Links links;

    // Failed answers after which the player is told that the server cannot be reached.
    static constexpr int kGiveUpAnswers = 10;

    // Probe state, one per module, reset by each constructor.
    struct State {
        int answers = 0; // answers received, failed ones included
        int sent = 0;    // requests sent since the last failed answer
        bool online = false;
        bool started = false;
        uint64_t timer = 0; // the one-second global timer; 0 when none
        int64_t lastAnswerTime = 0;
        bool gaveUp = false; // the "cannot be reached" notice is up
        std::weak_ptr<host::Text> label;
        std::weak_ptr<host::Text> notice; // made when the probe gives up
        std::weak_ptr<host::Sprite> image;
    };
    static const State& state();
};

// Starts the one-second probe timer.
void CheckTime();
// Sends one probe request.
void CheckNet();
// Opens the next scene, once.
void StartGame();
