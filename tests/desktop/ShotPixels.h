// The pixels of a PNG file the client wrote (a screenshot), for statistics over rectangles.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ShotPixels {
    int w = 0, h = 0;
    std::vector<Uint32> argb; // row by row from the top

    // The picture, or nothing when the file cannot be read.
    static std::optional<ShotPixels> load(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw)
            return std::nullopt;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s)
            return std::nullopt;
        ShotPixels shot;
        shot.w = s->w;
        shot.h = s->h;
        shot.argb.resize(static_cast<size_t>(s->w) * s->h);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                shot.argb[static_cast<size_t>(y) * s->w + x] = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_FreeSurface(s);
        return shot;
    }
    // Pixels in the rectangle [x0, x1) x [y0, y1) for which the test holds.
    long count(int x0, int y0, int x1, int y1, const std::function<bool(int r, int g, int b)>& test) const {
        long n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                Uint32 p = argb[static_cast<size_t>(y) * w + x];
                n += test((p >> 16) & 255, (p >> 8) & 255, p & 255);
            }
        return n;
    }
};
