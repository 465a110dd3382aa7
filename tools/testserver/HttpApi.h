// The test server's HTTP answers: the login platform's API (versions, server lists, registration,
// login, renaming, the cross-server list), the account centre's login ("onLoginZk"), the login
// verification ("notifyLogin" and a server entry's login callback) and the hot-update files.
// README.md lists the paths and fields.
#pragma once
#include "HotUpdate.h"
#include "Realm.h"
#include "Scenario.h"

#include <map>
#include <string>

namespace testserver {

struct HttpRequest {
    std::string method, path, query, body;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
};

class HttpApi {
public:
    HttpApi(const Scenario& scenario, Realm& realm, uint16_t gamePort, uint16_t httpPort);

    HttpResponse answer(const HttpRequest& request);

    // The server list entry of a server as the login answer carries it.
    nlohmann::ordered_json serverEntry(const ServerInfo& s) const;
    // "key=value&..." with percent-escapes and "+" decoded; the last value of a repeated key wins.
    static std::map<std::string, std::string> parseQuery(const std::string& query);

private:
    const Scenario& m_scenario;
    Realm& m_realm;
    uint16_t m_gamePort, m_httpPort;
    HotUpdate m_update;

    std::string web() const;
    HttpResponse loginAnswer(const std::optional<Account>& account) const;
    HttpResponse verification(const std::optional<Account>& account);
};

} // namespace testserver
