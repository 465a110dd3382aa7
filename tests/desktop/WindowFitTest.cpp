// The window on displays of every supported size: shrunk evenly to fit, the frame drawn between
// bars in a window of another shape, input mapped back to what was drawn there, and the
// off-screen and dummy video drivers taken for no display.
#include "DesktopFixture.h"

#include "desktop/WindowFit.h"
#include "host/Button.h"
#include "host/Layer.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace window_fit_test {

// Sets an environment variable for a scope, restoring what was there.
class WindowFitEnv {
public:
    WindowFitEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value, 1);
    }
    ~WindowFitEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    WindowFitEnv(const WindowFitEnv&) = delete;
    WindowFitEnv& operator=(const WindowFitEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(WindowFit, TheWindowShrinksEvenlyToFitEachDisplayAndNeverGrows) {
    struct Case {
        host::Size wanted, usable, window;
    };
    const Case cases[] = {
        {{1920, 1080}, {640, 360}, {640, 360}},
        {{1920, 1080}, {800, 600}, {800, 450}},
        {{1920, 1080}, {1024, 768}, {1024, 576}},
        {{1920, 1080}, {1280, 720}, {1280, 720}},
        {{1920, 1080}, {1280, 1024}, {1280, 720}},
        {{1920, 1080}, {1366, 768}, {1365, 768}},
        {{1920, 1080}, {1920, 1040}, {1848, 1040}}, // a task bar takes a strip
        {{1920, 1080}, {1920, 1080}, {1920, 1080}},
        {{1920, 1080}, {2560, 1440}, {1920, 1080}},
        {{1920, 1080}, {3840, 2160}, {1920, 1080}},
        {{1920, 1080}, {1080, 1920}, {1080, 607}}, // a display on its side
        {{640, 360}, {3840, 2160}, {640, 360}},
        {{3840, 2160}, {640, 360}, {640, 360}},
        {{1280, 1024}, {1920, 1080}, {1280, 1024}},
        {{1280, 1024}, {1280, 800}, {1000, 800}},
        {{1920, 1080}, {0, 0}, {1920, 1080}}, // the display's size unknown
        {{0, 0}, {1920, 1080}, {1, 1}},
    };
    for (const Case& c : cases) {
        host::Size got = desktop::fitWindow(c.wanted, c.usable);
        std::string what = std::to_string(int(c.wanted.width)) + "x" + std::to_string(int(c.wanted.height)) + " on " +
                           std::to_string(int(c.usable.width)) + "x" + std::to_string(int(c.usable.height));
        EXPECT_EQ(got, c.window) << what << " gave " << got.width << "x" << got.height;
        if (c.usable.width > 0 && c.wanted.width > 0) {
            EXPECT_LE(got.width, c.usable.width) << what;
            EXPECT_LE(got.height, c.usable.height) << what;
            // The aspect kept to the pixel.
            EXPECT_NEAR(got.width / c.wanted.width * c.wanted.height, got.height, 1.0f) << what;
        }
    }
}

TEST(WindowFit, TheFrameFillsTheWindowBetweenBarsAndPointsMapBothWays) {
    struct Case {
        host::Size output;
        float scale, x, y;
    };
    const host::Size frame{1920, 1080};
    const Case cases[] = {
        {{1920, 1080}, 1, 0, 0},
        {{640, 360}, 1.0f / 3, 0, 0},
        {{3840, 2160}, 2, 0, 0},
        {{800, 600}, 800.0f / 1920, 0, 75},
        {{1000, 1000}, 1000.0f / 1920, 0, 218}, // 562.5 high
        {{2000, 900}, 900.0f / 1080, 200, 0},
        {{1365, 768}, 1365.0f / 1920, 0, 0},
    };
    for (const Case& c : cases) {
        desktop::Viewport v = desktop::fitViewport(frame, c.output);
        std::string what = std::to_string(int(c.output.width)) + "x" + std::to_string(int(c.output.height));
        EXPECT_NEAR(v.scale, c.scale, 1e-5f) << what;
        EXPECT_FLOAT_EQ(v.x, c.x) << what;
        EXPECT_FLOAT_EQ(v.y, c.y) << what;
        // One side filled, the frame inside the output, the bars even to a pixel.
        EXPECT_TRUE(std::fabs(v.width - c.output.width) < 1 || std::fabs(v.height - c.output.height) < 1) << what;
        EXPECT_LE(v.x + v.width, c.output.width + 0.01f) << what;
        EXPECT_LE(v.y + v.height, c.output.height + 0.01f) << what;
        EXPECT_NEAR(c.output.width - v.width - 2 * v.x, 0, 2) << what;
        EXPECT_NEAR(c.output.height - v.height - 2 * v.y, 0, 2) << what;
        for (host::Vec2 p : {host::Vec2(0, 0), host::Vec2(1920, 1080), host::Vec2(1700, 60), host::Vec2(960, 540)}) {
            host::Vec2 out = v.toOutput(p);
            host::Vec2 back = v.toFrame(out);
            EXPECT_NEAR(back.x, p.x, 1e-2f) << what;
            EXPECT_NEAR(back.y, p.y, 1e-2f) << what;
        }
        host::Vec2 far = v.toOutput({1920, 1080});
        EXPECT_NEAR(far.x, v.x + v.width, 1e-2f) << what;
        EXPECT_NEAR(far.y, v.y + v.height, 1e-2f) << what;
    }
    // Nothing to fit: the identity over the output.
    desktop::Viewport none = desktop::fitViewport({0, 0}, {640, 360});
    EXPECT_EQ(none.scale, 1);
    EXPECT_EQ(none.toFrame({10, 20}), host::Vec2(10, 20));
    desktop::Viewport nan = desktop::fitViewport(frame, {NAN, 360});
    EXPECT_EQ(nan.scale, 1);
}

TEST(WindowFit, OnlyDriversThatShowSomethingCountAsADisplay) {
    struct Case {
        const char* driver;
        bool real;
    };
    const Case cases[] = {{"x11", true},    {"wayland", true},    {"KMSDRM", true},     {"windows", true},
                          {"cocoa", true},  {"offscreen", false}, {"OFFSCREEN", false}, {"dummy", false},
                          {"evdev", false}, {"", false},          {"offscreenx", true}};
    for (const Case& c : cases)
        EXPECT_EQ(desktop::isRealVideoDriver(c.driver), c.real) << c.driver;
}

TEST(WindowFit, TheOffscreenAndDummyDriversAndNoDriverAreNoDisplay) {
    WindowFitEnv accel("SDL_FRAMEBUFFER_ACCELERATION", "0");
    for (const char* driver : {"offscreen", "dummy", "no-such-driver"}) {
        WindowFitEnv env("SDL_VIDEODRIVER", driver);
        EXPECT_FALSE(desktop::DesktopFrontEnd::probeDisplay().has_value()) << driver;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << driver << ": the probe left video running";
    }
    // On a real display (the tests' virtual X server, when there is one) the probe finds its area.
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) {
        WindowFitEnv env("SDL_VIDEODRIVER", "x11");
        std::optional<host::Size> area = desktop::DesktopFrontEnd::probeDisplay();
        ASSERT_TRUE(area.has_value()) << SDL_GetError();
        EXPECT_GT(area->width, 0);
        EXPECT_GT(area->height, 0);
    }
}

// A window of another shape than the frame: the frame drawn between bars, clicks and touches
// reaching what is drawn under them.
class WindowFitRender : public DesktopTest {
protected:
    static constexpr int kWinW = 160, kWinH = 160;
    void SetUp() override {
        DesktopTest::SetUp();
        fe.reset();
        desktop::FrontEndOptions o;
        o.frameSize = {kW, kH};
        o.windowSize = {kWinW, kWinH};
        o.software = true;
        o.audio = false;
        fe = desktop::DesktopFrontEnd::create(o);
        ASSERT_TRUE(fe) << SDL_GetError();
        fe->attach();
    }
};

TEST_F(WindowFitRender, TheFrameIsDrawnBetweenBarsAndInputMapsBackToIt) {
    // 320 x 240 in 160 x 160: half size, 120 high, bars of 20 above and below.
    scene->addChild(host::LayerColor::create({255, 0, 0, 255}, kW, kH), -1);
    auto b = host::Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({40, 40});
    b->setPosition(240, 60); // centre, design units: output (120, 20 + 90)
    b->setTouchEnabled(true);
    int clicks = 0;
    b->addClickEventListener([&](host::Widget&) { ++clicks; });
    scene->addChild(b);
    frame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(fe->renderer(), &w, &h);
    ASSERT_EQ(w, kWinW);
    ASSERT_EQ(h, kWinH);
    EXPECT_TRUE(isBlack(pixel(80, 5)));
    EXPECT_TRUE(isBlack(pixel(80, 19)));
    EXPECT_TRUE(same(pixel(80, 21), {255, 0, 0, 255}));
    EXPECT_TRUE(same(pixel(2, 138), {255, 0, 0, 255}));
    EXPECT_TRUE(isBlack(pixel(80, 141)));
    EXPECT_TRUE(isBlack(pixel(80, 155)));

    click(120, 110);
    EXPECT_EQ(clicks, 1);
    click(60, 110);  // where the button would be unscaled, half-way: nothing there
    click(120, 150); // below the frame, in the bar
    EXPECT_EQ(clicks, 1);
    // A finger: its position is a fraction of the window.
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 120.0f / kWinW;
    e.tfinger.y = 110.0f / kWinH;
    SDL_PushEvent(&e);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(fe->input().toDesign(120, 110), host::Vec2(240, 60));
}

} // namespace window_fit_test
