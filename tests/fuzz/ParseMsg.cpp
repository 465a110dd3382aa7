// libFuzzer harness of the client's message dispatcher. The first two input bytes pick a known
// message id, the rest is its body. Each input starts from a fresh session; a message the
// dispatcher dropped raised no event and sent nothing.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Harness {
    core::SocketManager sockets;
    size_t drops = 0;
    size_t events = 0;

    Harness() {
        // Virtual time, moved on per input, so a drop log kept to one line per id and second
        // still shows every drop.
        host::Clock::useVirtual();
        host::setLogSink([this](std::string_view line) { drops += line.rfind("net: dropped", 0) == 0; });
        NetClient.setSocketManager(&sockets);
    }
    void freshSession() {
        NetClient.init();
        NetClient._netChars.clear();
        NetClient.kuaFuInfo.reset();
        NetClient._reqChar = true;
        ItemConfig.reset();
        AttrConfig.reset();
        game::resetSession();
        for (const auto& name : Notify::all())
            NetClient.proxy().addEventListener(std::string(name), [this](const NotifyEvent&) { ++events; });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    if (size < 2)
        return 0;
    const auto all = NetProtocol::all();
    const uint16_t id = all[((data[0] << 8) | data[1]) % all.size()].id;
    h.freshSession();
    host::Clock::advance(1.5);

    core::ByteArray message;
    message.writeUShort(id);
    message.writeBytes(data + 2, size - 2);
    const size_t drops = h.drops, events = h.events;
    const uint64_t sent = h.sockets.droppedPackets();
    NetClient.ParseMsg(message);
    if (h.drops > drops && (h.events != events || h.sockets.droppedPackets() != sent))
        std::abort(); // a dropped message acted
    return 0;
}
