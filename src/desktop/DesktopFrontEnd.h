// The desktop front end: a window (or, for screenshots without a display, an off-screen canvas)
// that draws the running scene every frame, scaled evenly into the window when the window's size
// is not the frame's (the player may resize it; input is mapped back), feeds mouse, touch, keys and focus to the host,
// answers text metrics with the real font and plays sound through SDL2_mixer.
//
// It plugs into the host from outside: the Director's front-end hooks, the installed text metrics
// and the audio engine's backend. Destroying it detaches all three again.
#pragma once
#include "desktop/FontLibrary.h"
#include "desktop/InputMapper.h"
#include "desktop/NodeRenderer.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace desktop {

class SdlAudioBackend;

struct FrontEndOptions {
    // Off: draw into an off-screen canvas of the frame size; no display or video driver needed.
    bool window = true;
    host::Size frameSize{1920, 1080};
    // The window's size in pixels; not positive: the frame's.
    host::Size windowSize{0, 0};
    std::string title = "client";
    // The software renderer (tests, benchmarks); otherwise an accelerated one when there is one.
    bool software = false;
    // Open the audio device (windows only).
    bool audio = true;
};

class DesktopFrontEnd {
public:
    // Null when the window (or canvas) cannot be made, for example without a display: the caller
    // runs headless instead.
    static std::unique_ptr<DesktopFrontEnd> create(const FrontEndOptions& options);
    // The usable area of the first display in pixels (0 x 0 when its size is unknown), or nothing
    // when no person can see a window: no video driver starts, or only an off-screen or dummy one.
    // Leaves the video subsystem as it found it.
    static std::optional<host::Size> probeDisplay();
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Sets the display's frame size, installs the font metrics and the audio backend and hooks
    // into the Director's frames.
    void attach();
    void detach();

    // One pass over the window's events (the Director calls it each frame once attached).
    void pumpEvents();
    // Draws the running scene and shows it (the Director calls it each frame once attached).
    void draw();
    // Draws the running scene again and writes it to a PNG file (before any present, so the
    // picture is whole on every renderer).
    bool saveScreenshot(const std::string& path);
    // The last drawn frame's pixel at output coordinates (y down), for tests on the software renderer.
    std::optional<SDL_Color> pixelAt(int x, int y);

    bool quitRequested() const { return m_quit; }
    bool hasWindow() const { return m_window != nullptr; }
    SDL_Renderer* renderer() const { return m_renderer; }
    NodeRenderer& nodeRenderer() { return *m_nodes; }
    InputMapper& input() { return *m_input; }
    const std::shared_ptr<FontLibrary>& fonts() const { return m_fonts; }

private:
    DesktopFrontEnd() = default;
    SDL_Surface* readPixels();
    void dropCapture();

    FrontEndOptions m_options;
    bool m_videoUp = false;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_canvas = nullptr;
    SDL_Surface* m_capture = nullptr; // the last frame's pixels, read on demand
    SDL_Renderer* m_renderer = nullptr;
    std::shared_ptr<FontLibrary> m_fonts;
    std::unique_ptr<NodeRenderer> m_nodes;
    std::unique_ptr<InputMapper> m_input;
    SdlAudioBackend* m_audio = nullptr; // owned by the audio engine while attached
    bool m_attached = false;
    bool m_quit = false;
};

} // namespace desktop
