/*
 * Turns one parsed request into one response by testing its path: update files by prefix,
 * everything else by exact match. Account questions go to the realm, and the fixed lists come from
 * the scenario. A login answer carries a login key and the server entries; a verification path
 * then finds the account again by that key or by name and issues a ticket through the realm.
 * Refusals of login, verification, registration and renaming travel in the JSON body with HTTP
 * status 200, so a client has to read the code fields and not the status.
 */
#include "HttpApi.h"

#include "app/util/Encoding.h"
#include "app/util/NumberText.h"

#include <nlohmann/json.hpp>

namespace testserver {

using ojson = nlohmann::ordered_json;

namespace {

HttpResponse jsonResponse(const ojson& body, int status = 200) {
    HttpResponse r;
    r.status = status;
    // Texts from requests (account names) may be broken UTF-8: replaced, never a throw.
    r.body = body.dump(-1, ' ', false, ojson::error_handler_t::replace);
    return r;
}

// An incomplete or non-hex escape is kept as it stands: "%4" stays "%4", while "%41" gives 4 * 16
// + 1 = 65, the letter "A".
std::string percentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && util::hexDigit(s[i + 1]) >= 0 && util::hexDigit(s[i + 2]) >= 0) {
            out += char(util::hexDigit(s[i + 1]) * 16 + util::hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The announcement as the platform sends it: a head, "|||", the text with "<br>" for each line
// feed, and a closing "|".
std::string platformAnnouncement(const std::string& text) {
    // "a" and "b" on two lines come out as "annc|||a<br>b|".
    std::string body;
    for (char c : text)
        body += c == '\n' ? std::string("<br>") : std::string(1, c);
    return "annc|||" + body + "|";
}

} // namespace

// The base address must end in "/" because versions are appended to it directly, and its path must
// stay the prefix that answer() strips.
HttpApi::HttpApi(const Scenario& scenario, Realm& realm, uint16_t gamePort, uint16_t httpPort)
    : m_scenario(scenario), m_realm(realm), m_gamePort(gamePort), m_httpPort(httpPort),
      m_update(scenario, "http://127.0.0.1:" + std::to_string(httpPort) + "/update/") {}

std::string HttpApi::web() const {
    return "http://127.0.0.1:" + std::to_string(m_httpPort);
}

std::map<std::string, std::string> HttpApi::parseQuery(const std::string& query) {
    std::map<std::string, std::string> out;
    size_t start = 0;
    // Pairs are split before decoding, so an escaped "&" or "=" stays part of its key or value.
    // The bound is inclusive, which gives an empty query one empty pair, skipped below; "a=1&&b"
    // yields a = "1" and b = "".
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string key = percentDecode(pair.substr(0, eq));
            // Only the first "=" separates, so "k=a=b" gives the value "a=b".
            out[key] = eq == std::string::npos ? std::string() : percentDecode(pair.substr(eq + 1));
        }
        start = end + 1;
    }
    return out;
}

// The zone number, serial and sequence all repeat serverId. The separate id is the one
// "/notifyLogin" compares with its serverId parameter.
ojson HttpApi::serverEntry(const ServerInfo& s) const {
    return {
        {"id", s.id},
        {"serverId", s.serverId},
        {"zonId", s.zonId},
        {"name", s.name},
        {"zoneName", s.zoneName},
        {"zoneNumber", s.serverId},
        {"serial", s.serverId},
        {"sequence", s.serverId},
        {"status", s.status},
        {"socket", "127.0.0.1:" + std::to_string(m_gamePort)},
        {"loginCallback", web() + "/app/qmlogin.php"},
        {"renameUrl", web() + "/app/rename.php"},
        {"giftUrl", web() + "/app/actgift.php"},
        {"isNew", s.isNew},
        {"isHot", s.isHot},
        {"openDateTime", s.openDateTime},
        {"checkDate", 1},
    };
}

// An unknown account and a wrong password both arrive here as no account, so they get the same
// answer.
HttpResponse HttpApi::loginAnswer(const std::optional<Account>& account) const {
    if (!account)
        return jsonResponse({{"code", 101}, {"message", "账号或密码错误"}});
    ojson servers = ojson::array();
    for (const ServerInfo& s : m_scenario.servers)
        servers.push_back(serverEntry(s));
    return jsonResponse({{"code", 0},
                         {"message", "ok"},
                         {"data",
                          {{"player", {{"accountId", account->accountId}, {"loginKey", account->loginKey}}},
                           {"serverInfo", {{"servers", servers}}},
                           {"anncInfo", {{"annc", platformAnnouncement(m_scenario.announcement)}}}}}});
}

HttpResponse HttpApi::verification(const std::optional<Account>& account) {
    if (!account)
        return jsonResponse({{"error_code", "7"}, {"message", "用户不存在"}});
    if (!account->allowed)
        return jsonResponse({{"error_code", "-15"}, {"message", "no permission"}});
    // The ticket is issued last, so a refused account never gets one, and each successful
    // verification makes a new one. The error codes here are strings, with "1" for success, unlike
    // the numeric code 0 of the login answers.
    return jsonResponse(
        {{"error_code", "1"}, {"username", account->account}, {"ticket", m_realm.issueTicket(account->account)}});
}

HttpResponse HttpApi::answer(const HttpRequest& req) {
    const auto q = parseQuery(req.query);
    // A missing parameter reads as an empty string, the same as one sent without a value.
    auto param = [&](const char* key) {
        auto it = q.find(key);
        return it == q.end() ? std::string() : it->second;
    };
    const std::string& path = req.path;

    if (path.starts_with("/update/")) {
        // 8 is the length of "/update/", so "/update/2/project.manifest" looks up
        // "2/project.manifest".
        auto bytes = m_update.file(path.substr(8));
        if (!bytes)
            return {404, "text/plain", "not found"};
        const bool text = path.ends_with(".hud") || path.ends_with(".manifest");
        return {200, text ? "text/plain; charset=utf-8" : "application/octet-stream", *bytes};
    }
    if (path == "/api/versions") {
        // The newest version is simply the last one listed; version numbers are not compared.
        const std::string latest = m_scenario.versions.empty() ? std::string() : m_scenario.versions.back();
        return jsonResponse({{"code", 0}, {"data", {{"versions", m_scenario.versions}, {"latest", latest}}}});
    }
    if (path == "/api/serverList" || path == "/api/kuafuServerList") {
        ojson servers = ojson::array();
        for (const ServerInfo& s : path == "/api/serverList" ? m_scenario.servers : m_scenario.crossServers)
            servers.push_back(serverEntry(s));
        return jsonResponse({{"code", 0}, {"data", {{"servers", servers}}}});
    }
    if (path == "/playerRegister") {
        if (m_realm.registerAccount(param("account"), param("password")))
            return jsonResponse({{"code", 0}, {"message", "注册成功"}});
        return jsonResponse({{"code", 101}, {"message", "账号已存在或不可用"}});
    }
    if (path == "/api/login")
        return loginAnswer(m_realm.login(param("account"), param("password")));
    if (path == "/onLoginZk") {
        if (req.method != "POST")
            return jsonResponse({{"code", 405}}, 405);
        // The depth-capped decoder: a deeply nested body must not exhaust the stack.
        const auto body = util::decode(req.body);
        // The order matters: value() throws on anything but an object, and its null default makes
        // a missing field fail the string test. The conversions below therefore cannot throw on a
        // wrong type.
        if (!body || !body->is_object() || !body->value("account", nlohmann::json()).is_string() ||
            !body->value("password", nlohmann::json()).is_string())
            return jsonResponse({{"code", 101}, {"message", "请求信息错误"}});
        return loginAnswer(
            m_realm.login((*body)["account"].get<std::string>(), (*body)["password"].get<std::string>()));
    }
    if (path == "/notifyLogin") {
        bool known = false;
        // The ids are compared as text, so a malformed serverId needs no parsing and just matches
        // nothing; "01" does not match 1.
        for (const ServerInfo& s : m_scenario.servers)
            known = known || std::to_string(s.id) == param("serverId");
        if (!known)
            return jsonResponse({{"error_code", "3"}, {"message", "服务器不存在"}});
        return verification(m_realm.byLoginKey(param("loginKey")));
    }
    if (path == "/app/qmlogin.php") {
        // The test entry's callback: the account name comes as the sign and as the user name.
        if (param("sign") != param("uname"))
            return jsonResponse({{"error_code", "2"}, {"message", "签名错误"}});
        return verification(m_realm.byName(param("uname")));
    }
    if (path == "/app/rename.php") {
        // Here "1" means renamed and "0" refused. The old name is looked for only among the
        // characters of the account in uname.
        if (m_realm.renameCharacter(param("uname"), param("oldname"), param("newname")))
            return jsonResponse({{"error_code", "1"}});
        return jsonResponse({{"error_code", "0"}, {"message", "改名失败"}});
    }
    return jsonResponse({{"code", 404}, {"message", "not found"}}, 404);
}

} // namespace testserver
