// A front end on SDL's offscreen video driver with the software renderer: no display, no sound
// card. Virtual clock, a fresh Director, the display at a small frame and a running scene.
#pragma once
#include "desktop/DesktopFrontEnd.h"
#include "host/AppState.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/FileUtils.h"
#include "host/Layer.h"
#include "host/Scene.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

class DesktopTest : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 240;

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The window's frame buffer without a GL driver behind it.
        ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        host::Clock::useVirtual();
        director().reset();
        host::Display::getInstance().reset();
        host::Display::getInstance().setDesignResolutionSize(kW, kH, host::ResolutionPolicy::FixedHeight);
        host::FileUtils::getInstance().setSearchPaths({dir.path()});
        host::AppState::getInstance().reset();
        desktop::FrontEndOptions o;
        o.frameSize = {kW, kH};
        o.software = true;
        o.audio = false;
        fe = desktop::DesktopFrontEnd::create(o);
        ASSERT_TRUE(fe) << SDL_GetError();
        fe->attach();
        host::TouchDispatcher::shared().setRootProvider([] { return director().getRunningScene().get(); });
        scene = host::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override {
        host::TouchDispatcher::shared().cancelAllTouches();
        host::TouchDispatcher::shared().setRootProvider({});
        fe.reset();
        director().reset();
        host::Display::getInstance().reset();
        host::FileUtils::getInstance().reset();
        host::AppState::getInstance().reset();
        host::Clock::useReal();
    }
    static host::Director& director() { return host::Director::getInstance(); }
    // One frame: input, then the draw.
    void frame() { director().stepFrames(1); }
    SDL_Color pixel(int x, int y) {
        auto c = fe->pixelAt(x, y);
        EXPECT_TRUE(c.has_value());
        return c.value_or(SDL_Color{0, 0, 0, 0});
    }
    // The output pixel at a design point.
    SDL_Color pixelAtDesign(host::Vec2 p) {
        host::Vec2 f = host::Display::getInstance().designToFrame(p);
        return pixel(static_cast<int>(f.x), static_cast<int>(f.y));
    }
    // Pixels of a rectangle of the output that match.
    int count(int x, int y, int w, int h, const std::function<bool(SDL_Color)>& match) {
        int n = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                n += match(pixel(xx, yy));
        return n;
    }
    // A left click at a window point, then a frame.
    void click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        frame();
    }
    static bool isBlack(SDL_Color c) { return c.r == 0 && c.g == 0 && c.b == 0; }
    static bool same(SDL_Color a, SDL_Color b, int tol = 8) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }

    testsupport::TempDir dir;
    std::unique_ptr<desktop::DesktopFrontEnd> fe;
    host::ScenePtr scene;
};
