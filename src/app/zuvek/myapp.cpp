/*
 * Seeds the host's random generator on construction; run() then hands a fresh start scene to the
 * director.
 */
#include "app/zuvek/myapp.h"

#include "app/scenes/SceneStart.h"
#include "host/Clock.h"
#include "host/Director.h"

myapp::myapp() {
    host::Clock::seedRandom(static_cast<uint64_t>(host::Clock::millis()));
}

void myapp::run() {
    host::Director::getInstance().runWithScene(SceneStart::create());
}
