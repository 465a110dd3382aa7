// libFuzzer harness of the native core's message consumer. The first input byte picks one of the
// messages the core consumes, the rest is its body, applied to a small world (a map, the own
// character and a monster). A message the consumer dropped left the world as it was.
#include "support/CoreMirrorState.h"

#include "core/ByteArray.h"
#include "core/GameMap.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "host/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Ids of our own for the consumed messages, from 0x100 in list order.
core::NativeMessageIds messageIds() {
    core::NativeMessageIds ids;
    uint16_t next = 0x100;
#define FUZZ_NATIVE_ID(reader, name) ids.reader = next++;
    NATIVE_CONSUMED_MESSAGES(FUZZ_NATIVE_ID)
    NATIVE_ACTOR_MESSAGES(FUZZ_NATIVE_ID)
#undef FUZZ_NATIVE_ID
    return ids;
}

size_t drops = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        host::setLogSink([](std::string_view line) { drops += line.rfind("core: dropped", 0) == 0; });
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    core::resetAll();
    auto& nc = core::NativeNetClient::getInstance();
    nc.setMessageIds(messageIds());
    nc.enterMap("m1", 30, 30);
    nc.addGhost(1, core::GHOST_THIS, 3, 3, "me");
    nc.addGhost(2, core::GHOST_MONSTER, 5, 5, "wolf");

    core::ByteArray message;
    message.writeUShort(static_cast<uint16_t>(0x100 + data[0] % core::kNativeMessageCount));
    message.writeBytes(data + 1, size - 1);
    const std::string before = testsupport::coreMirrorState();
    const size_t dropsBefore = drops;
    if (!nc.consumeMessage(message))
        std::abort(); // every picked id is consumed
    if (drops > dropsBefore && testsupport::coreMirrorState() != before)
        std::abort(); // a dropped message changed the world
    core::update(1.f / 60);
    return 0;
}
