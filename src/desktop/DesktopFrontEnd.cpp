/*
 * Builds an SDL window or off-screen canvas with a renderer and connects it to the host's frame
 * loop, text metrics and audio. create makes the SDL objects, attach installs the hooks and detach
 * takes them out again. The installed callbacks hold a raw pointer to this object, so the
 * destructor detaches before it frees anything. m_capture holds pixels read back for pixelAt until
 * the next draw or screenshot drops them.
 */
#include "desktop/DesktopFrontEnd.h"

#include "desktop/FontTextMetrics.h"
#include "desktop/SdlAudioBackend.h"
#include "desktop/WindowFit.h"
#include "host/Audio.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/HttpVoiceBackend.h"
#include "host/Log.h"

#include <SDL_image.h>

#include <cmath>

namespace desktop {

namespace {
// Turns a float size into a usable pixel count: NaN, infinity and values below 1 give 1, and
// larger ones are capped before the cast, which would be undefined for a value int cannot hold. So
// 0.5 gives 1, 1920.7 gives 1920 and 20000 gives 16384.
int side(float v) {
    return std::isfinite(v) && v >= 1 ? static_cast<int>(std::min(v, 16384.0f)) : 1;
}
} // namespace

std::optional<host::Size> DesktopFrontEnd::probeDisplay() {
    // Asked before the init below, which would itself make the answer true.
    bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::nullopt;
    std::optional<host::Size> area;
    const char* driver = SDL_GetCurrentVideoDriver();
    // A real driver with no display attached leaves area empty, the same result as no driver at
    // all.
    if (driver && isRealVideoDriver(driver) && SDL_GetNumVideoDisplays() > 0) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0)
            area = host::Size(static_cast<float>(r.w), static_cast<float>(r.h));
        else
            area = host::Size(0, 0);
    }
    // SDL counts inits per subsystem, so this undoes only the init above and a window opened
    // elsewhere keeps its video.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Nobody else using SDL: it frees its hints and its session-bus link too.
    if (!wasUp && SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
    return area;
}

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::create(const FrontEndOptions& options) {
    std::unique_ptr<DesktopFrontEnd> fe(new DesktopFrontEnd());
    fe->m_options = options;
    int w = side(options.frameSize.width), h = side(options.frameSize.height);
    if (options.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            host::log(std::string("no window: ") + SDL_GetError());
            return nullptr;
        }
        // Set only after a successful init, so that the destructor gives back exactly one. Each
        // early return below destroys fe, and its destructor releases whatever was made so far.
        fe->m_videoUp = true;
        int ww = w, wh = h;
        // Both sides must be positive for the window to differ from the frame. A window size of
        // 1280 x 0 falls back to the frame's size on both sides.
        if (options.windowSize.width > 0 && options.windowSize.height > 0)
            ww = side(options.windowSize.width), wh = side(options.windowSize.height);
        fe->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (!fe->m_window) {
            host::log(std::string("no window: ") + SDL_GetError());
            return nullptr;
        }
        Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
        fe->m_renderer = SDL_CreateRenderer(fe->m_window, -1, flags);
        // The retry makes sense only after an accelerated attempt; with software set, this same
        // call has just failed.
        if (!fe->m_renderer && !options.software)
            fe->m_renderer = SDL_CreateRenderer(fe->m_window, -1, SDL_RENDERER_SOFTWARE);
        SDL_StartTextInput();
    } else {
        fe->m_canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (fe->m_canvas)
            fe->m_renderer = SDL_CreateSoftwareRenderer(fe->m_canvas);
    }
    // Catches both branches: a canvas that could not be made leaves m_renderer null too.
    if (!fe->m_renderer) {
        host::log(std::string("no renderer: ") + SDL_GetError());
        return nullptr;
    }
    fe->m_fonts = std::make_shared<FontLibrary>();
    fe->m_nodes = std::make_unique<NodeRenderer>(fe->m_renderer, fe->m_fonts);
    fe->m_input = std::make_unique<InputMapper>(host::Display::getInstance(), host::TouchDispatcher::shared());
    return fe;
}

// Runs for half-built objects from create as well, so the SDL handles are checked before they are
// freed. The renderer goes before the canvas or window it draws into, and the video subsystem goes
// last.
DesktopFrontEnd::~DesktopFrontEnd() {
    detach();
    dropCapture();
    m_nodes.reset(); // its textures belong to the renderer
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_canvas)
        SDL_FreeSurface(m_canvas);
    if (m_window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(m_window);
    }
    if (m_videoUp)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user lets SDL free its hints and its session-bus link as well.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void DesktopFrontEnd::attach() {
    if (m_attached)
        return;
    m_attached = true;
    // Uses the same rounding as create, so the host's frame size matches the canvas exactly.
    host::Display::getInstance().setFrameSize(
        {static_cast<float>(side(m_options.frameSize.width)), static_cast<float>(side(m_options.frameSize.height))});
    // Without a usable font, the metrics already installed stay in place.
    if (m_fonts->ok())
        host::setTextMetrics(std::make_shared<FontTextMetrics>(m_fonts));
    if (m_window && m_options.audio) {
        if (auto audio = SdlAudioBackend::open()) {
            // Taken before the move, which leaves audio empty. The engine then owns the backend;
            // m_audio serves for polling and tells detach that there is a backend to remove.
            m_audio = audio.get();
            host::AudioEngine::getInstance().setBackend(std::move(audio));
            // With real sound, chat voice clips are fetched and played too.
            auto& voice = host::VoiceService::getInstance();
            voice.setBackend(
                std::make_unique<host::HttpVoiceBackend>(host::Http::getInstance(), host::AudioEngine::getInstance(),
                                                         voice, host::FileUtils::getInstance().getWritablePath()));
        }
    }
    host::Director::getInstance().setFrontEnd({[this] { pumpEvents(); }, [this] { draw(); }});
}

void DesktopFrontEnd::detach() {
    if (!m_attached)
        return;
    m_attached = false;
    host::Director::getInstance().setFrontEnd({});
    host::setTextMetrics(nullptr);
    // The voice service is reset while the engine still has its SDL backend. Swapping the backend
    // ends the engine's ownership of the object m_audio points to, so the pointer is cleared at
    // once.
    if (m_audio) {
        host::VoiceService::getInstance().reset();
        host::AudioEngine::getInstance().setBackend(std::make_unique<host::HeadlessAudioBackend>());
        m_audio = nullptr;
    }
}

void DesktopFrontEnd::pumpEvents() {
    if (m_audio)
        m_audio->pollFinished();
    if (!m_window)
        return;
    int ww = 0, wh = 0;
    // Read afresh on every pass, before any event is handled, so that positions are mapped with
    // the current size after a resize.
    SDL_GetWindowSize(m_window, &ww, &wh);
    m_input->setWindowSize({static_cast<float>(ww), static_cast<float>(wh)});
    SDL_Event e;
    // A quit request does not stop the loop; the remaining events are still handled. m_quit is
    // never cleared again.
    while (SDL_PollEvent(&e))
        if (!m_input->handle(e))
            m_quit = true;
}

void DesktopFrontEnd::dropCapture() {
    if (m_capture)
        SDL_FreeSurface(m_capture);
    m_capture = nullptr;
}

// Drops the capture first, since its pixels would belong to the previous frame.
void DesktopFrontEnd::draw() {
    dropCapture();
    host::ScenePtr scene = host::Director::getInstance().getRunningScene();
    m_nodes->drawFrame(scene.get(), host::Display::getInstance());
    if (m_window)
        SDL_RenderPresent(m_renderer);
}

// Returns a new surface that the caller must free, or null on failure. Its size is the renderer's
// output size in pixels, which can differ from the window size on high-density displays.
SDL_Surface* DesktopFrontEnd::readPixels() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// Reads into its own surface and leaves m_capture empty, so a later pixelAt reads the newly drawn
// frame.
bool DesktopFrontEnd::saveScreenshot(const std::string& path) {
    dropCapture();
    m_nodes->drawFrame(host::Director::getInstance().getRunningScene().get(), host::Display::getInstance());
    SDL_Surface* s = readPixels();
    if (!s)
        return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok)
        host::log("screenshot not written: " + path);
    return ok;
}

std::optional<SDL_Color> DesktopFrontEnd::pixelAt(int x, int y) {
    // One readback serves all queries until the frame changes. A failed one leaves null and is
    // tried again on the next call.
    if (!m_capture)
        m_capture = readPixels();
    SDL_Surface* s = m_capture;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h)
        return std::nullopt;
    // The pitch is in bytes and a pixel takes 4. With a pitch of 7680 a row holds 1920 pixels, so
    // x = 5, y = 2 is index 3845.
    Uint32 px = static_cast<Uint32*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

} // namespace desktop
