// A game session of the local test server for the tests of its scripts: the test character logged
// in and in game without a socket, each request handled directly and the messages answering it
// read back.
#pragma once
#include "GameSession.h"

#include "app/NetMessages.h"
#include "app/NetProtocol.h"
#include "core/ByteArray.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace scripttest {

class ScriptSession {
public:
    explicit ScriptSession(testserver::Scenario s = testserver::Scenario::defaults()) : scenario(std::move(s)) {
        session.setLogger([this](const std::string& line) { logs.push_back(line); });
    }
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Logs in with a ticket of the realm and enters the game as the test character.
    bool enter() {
        testserver::Outbox out;
        session.handle(nettest::msg(NetProtocol::cReqAuthenticate)
                           .writeInt(101)
                           .writeString(realm.issueTicket("t1"))
                           .writeInt(0)
                           .writeInt(0)
                           .writeString("")
                           .writeInt(1),
                       0, out);
        session.handle(nettest::msg(NetProtocol::cReqEnterGame).writeString("s1.老兵").writeString("seed-t1-1"), 0,
                       out);
        return session.inGame();
    }
    // The messages answering one script request on a path.
    std::vector<core::ByteArray> answers(const std::string& path, const std::string& payload) {
        testserver::Outbox out;
        session.handle(nettest::msg(NetProtocol::cReqPushScriptTable).writeString(path).writeString(payload), 0, out);
        std::vector<core::ByteArray> all;
        for (auto& m : out.messages)
            all.emplace_back(m.bytes());
        return all;
    }
    // The script-table pushes among them, as (type, body).
    std::vector<std::pair<std::string, nlohmann::json>> scriptPushes(const std::string& path,
                                                                     const std::string& payload) {
        std::vector<std::pair<std::string, nlohmann::json>> out;
        for (auto& b : answers(path, payload)) {
            if (b.readUShort() != NetProtocol::cNotifyPushScriptTable)
                continue;
            const std::string type = b.readString();
            b.readInt();
            out.emplace_back(type, nlohmann::json::parse(b.readString(), nullptr, false));
        }
        return out;
    }

    testserver::Scenario scenario;
    testserver::Realm realm{scenario};
    testserver::GameSession session{scenario, realm};
    std::vector<std::string> logs;
};

} // namespace scripttest
