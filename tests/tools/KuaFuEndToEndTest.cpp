// The cross-server switch on real sockets: a second local test server plays the cross-server. The
// home server's push moves the session there with the ticket it carries, the client enters the
// game on it, and the cross-server's call home brings it back into the game at home.
#include "LoginFlow.h"

#include "app/NetProtocol.h"
#include "app/zuvek/api.h"
#include "app/zuvek/myapp.h"
#include "core/ByteArray.h"

#include <gtest/gtest.h>

namespace kua_fu_end_to_end_test {

core::ByteArray kuaFuPush(const std::string& ticket, uint16_t port) {
    core::ByteArray b;
    b.writeUShort(NetProtocol::cNotifyKuafuInfo);
    b.writeString(ticket).writeString("t1").writeString("s1.老兵").writeString("127.0.0.1");
    b.writeString(std::to_string(port)).writeString("");
    b.writeInt(0);
    for (const char* s : {"127.0.0.1", "0", "pt", "1", "a1"})
        b.writeString(s);
    return b;
}

class KuaFuEndToEnd : public LoginFlow {
protected:
    void SetUp() override {
        LoginFlow::SetUp();
        ASSERT_TRUE(cross.start());
    }
    void TearDown() override {
        cross.stop();
        LoginFlow::TearDown();
    }
    testserver::TestServer cross{testserver::Scenario::defaults()};
};

TEST_F(KuaFuEndToEnd, ThePushMovesTheSessionToTheCrossServerAndTheCallHomeBringsItBack) {
    ASSERT_TRUE(loginToMap());
    // The switch's 7.5 s before the retry dialog must not run out before the servers' answers.
    run->setMaxSpeedup(16);
    // The cross-server knows the ticket the home server hands over.
    const std::string crossTicket = cross.realm().issueTicket("t1");
    server.sendToAllSessions(kuaFuPush(crossTicket, cross.gamePort()));
    ASSERT_TRUE(runUntilScene("SceneKuaFu"));
    ASSERT_TRUE(runUntil([&] { return server.sessionCount() == 0; })) << "the home session closed";
    ASSERT_TRUE(runUntilScene("SceneGame")) << "in the game on the cross-server";
    EXPECT_TRUE(NetClient.kuaFuState);
    EXPECT_EQ(cross.sessionCount(), 1u);
    EXPECT_EQ(server.sessionCount(), 0u);
    EXPECT_TRUE(NetClient.mNetMap.mMapID.has_value());

    const std::string homeTicket = server.realm().issueTicket("t1");
    core::ByteArray home;
    home.writeUShort(NetProtocol::cNotifyKuafuEnterMainServer);
    home.writeString(homeTicket).writeString("100");
    cross.sendToAllSessions(home);
    ASSERT_TRUE(runUntilScene("SceneKuaFu"));
    EXPECT_FALSE(NetClient.kuaFuState);
    EXPECT_EQ(zuvekKuaFu.localTicket, homeTicket);
    ASSERT_TRUE(runUntil([&] { return cross.sessionCount() == 0; }));
    ASSERT_TRUE(runUntilScene("SceneGame")) << "back in the game at home";
    EXPECT_EQ(server.sessionCount(), 1u);
    EXPECT_TRUE(NetClient.mNetMap.mMapID.has_value());
    EXPECT_TRUE(host::SystemAlert::getInstance().headless()->shown.empty()) << "no retry dialog";
}

} // namespace kua_fu_end_to_end_test
