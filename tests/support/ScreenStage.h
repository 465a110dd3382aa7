// The screens' stage without a test framework, for the benchmark and the fuzzer that feed every
// registered screen: the pieces the screen fixture is built of (the widget world, a fresh session
// and the screens' world: the real panel manager over the client's registry, the alert layer, in
// game with a level-50 character, every picture 64 x 64, the virtual clock, a settings store in a
// temporary folder, a fixed time zone), the network client on an unconnected socket (requests are
// dropped), and optionally every event and log line recorded.
#pragma once
#include "app/NetMessages.h"
#include "support/StageParts.h"

#include <string>
#include <vector>

namespace testsupport {

class ScreenStage : public WidgetWorld, public SessionWorld, public ScreenWorld {
public:
    explicit ScreenStage(bool record, const PanelRegistry& registry = panel_all())
        : WidgetWorld(record), ScreenWorld(scene, registry) {
        frames(1);
        clearRecords();
    }

    // Every open screen, those a push opened too, closed as a player would.
    void closeAll() {
        for (const std::string& other : std::vector<std::string>(panels->existPanels()))
            close(other);
        frames(1);
    }

    // A script-table push as the server sends it.
    static void push(const std::string& type, const std::string& body) {
        core::ByteArray m = nettest::push(type, body);
        NetClient.ParseMsg(m);
    }
    // What a fed screen leaves in the network client's mirrors and the session table goes.
    static void cleanUp() {
        static_cast<NetSession&>(NetClient) = NetSession{};
        game::resetSession();
    }
};

} // namespace testsupport
