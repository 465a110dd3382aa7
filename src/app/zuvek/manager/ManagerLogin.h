// The server login manager: turns the choice of a game server into an authenticated session on it.
// It admits the server by its status, connects, has the login verified over HTTP (which yields the
// session ticket) after every successful connection, sends the authentication request and reports
// the server's answer through the callbacks of the last choice. It also owns the server list.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"

namespace managerlogin {

// The code handed to the error callback: a number, the reply's own `error_code`, or null.
using Code = nlohmann::json;

// What a server's status admits.
struct Admission {
    bool admitted = false;
    Code code;        // set when refused
    std::string text; // the refusal's text
};
// 1 to 4 admit; 0 maintenance; 6 not opened yet; any other value (or none) is refused with a
// notice of our own.
Admission admitStatus(const nlohmann::json& status);
// Our text for a status that admits nobody and that the list's provider did not explain.
inline constexpr const char* kUnknownStatusText = "服务器暂未开放,请选择其他服务器";
// Our text for a socket that could not be opened.
inline constexpr const char* kConnectFailedText = "无法连接服务器";

// Host and port of a "host:port" text: before the first colon, between the first and the second;
// either may be empty.
std::pair<std::string, std::string> splitSocket(std::string_view socket);

// The verification addresses without their time parameter; every value is percent-encoded.
// Test form: the account name as its own signature, the loopback address, platform and device 0.
std::string testVerifyUrl(std::string_view loginCallback, std::string_view account);
// Login-centre form.
std::string centreVerifyUrl(std::string_view centreUrl, std::string_view loginKey, std::string_view serverId,
                            int platformId, std::string_view deviceId);

// The verification answer.
struct Verification {
    bool ok = false;
    std::string username, ticket; // when ok
    Code code;                    // when not ok
    std::string text;             // when not ok
};
// HTTP status and body of a verification answer: only the text "1" in `error_code` succeeds.
Verification readVerification(long status, const std::string& body);

// The authentication result: ok for 100, else the code and text to report.
struct AuthOutcome {
    bool ok = false;
    Code code;
    std::string text;
};
AuthOutcome readAuthResult(const nlohmann::json& result);

} // namespace managerlogin

class ManagerLogin : public game::ConnectListener, public std::enable_shared_from_this<ManagerLogin> {
public:
    using ErrorFun = std::function<void(const managerlogin::Code& code, const std::string& text)>;
    using ProgressFun = std::function<void(int code, const std::string& text)>;
    using SuccessFun = std::function<void()>;

    // Reads the server list and the centre address and subscribes to the authentication answer on
    // the network client (until it drops all its listeners).
    static std::shared_ptr<ManagerLogin> create();
    ManagerLogin();
    ~ManagerLogin() override;

    const nlohmann::json& getServers() const { return _servers; }
    // The first entry whose serverId reads as the same number; null when none does.
    const nlohmann::json* getServerById(const nlohmann::json& sid) const;
    // Choose, store and connect. Each callback replaces the stored one only when it is set.
    void selectServer(const nlohmann::json& serverId, ErrorFun errorFun, ProgressFun proFun, SuccessFun successFun);
    void doConnect();
    void onConnected() override;
    void verifyLoginData();
    void onAuthenticate(const NotifyEvent& event);
    void showProgressMsg(int code, const std::string& msg);
    void showErrorMsg(const managerlogin::Code& code, const std::string& msg);

    // Number of the latest verification request; an answer made for an earlier one is dropped.
    uint64_t verifyGeneration() const { return m_verifyGen; }
    bool hasUrl() const { return !_url.empty(); }
    const std::string& ip() const { return _ip; }
    const std::string& port() const { return _port; }

    // The server list file, read as the constructor does: backslashes dropped, then JSON; none
    // when the file is missing.
    static std::optional<nlohmann::json> readServerListFile();

private:
    void onVerified(uint64_t generation, long status, const std::string& body);

    ErrorFun errorCallBackFun;
    ProgressFun progressCallBackFun;
    SuccessFun successCallBackFun;
    nlohmann::json _servers = nlohmann::json::array();
    std::string _centerUrl;
    std::string _ip, _port;
    std::string _url; // never logged: it carries the login key
    uint64_t m_verifyGen = 0;
    bool m_connecting = false; // our own connection attempt is under way
    NetEventProxy m_proxy;
};

// Authentication inside the cross-server battlefield.
void kuafuLoginCallback();
