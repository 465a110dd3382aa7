/*
 * Takes a chosen server entry through connection, web verification and authentication.
 * selectServer() stores the address and verification URL and starts connecting; onConnected() then
 * requests a ticket over HTTP, onVerified() stores it and sends it to the game server, and
 * onAuthenticate() turns the reply into success or an error. A generation counter ties each HTTP
 * answer to the choice and connection it was made for. Inside the cross-server battlefield the
 * HTTP step is skipped and the ticket already held is used.
 */
#include "app/zuvek/manager/ManagerLogin.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/PlatformTool.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/api.h"
#include "config.h"
#include "host/Clock.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/Log.h"

#include <cmath>

namespace managerlogin {

namespace {

// Lets ids arrive as text or numbers: "7" and 7 both give "7", and 1.5 gives "1.5". Other kinds,
// null included, give empty text, so callers can pass an absent field straight in.
std::string textOf(const nlohmann::json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<int64_t>());
    if (v.is_number())
        return v.dump();
    return {};
}

} // namespace

// Statuses 1 to 4 admit. 0 and 6 are refused with their own code and text; everything else, such
// as 5, is refused with a null code and the general text.
Admission admitStatus(const nlohmann::json& status) {
    auto n = util::jsonNumber(status);
    if (n && (*n == 1 || *n == 2 || *n == 3 || *n == 4))
        return {true, nullptr, {}};
    if (n && *n == 0)
        return {false, -1, "服务器维护中，请稍后再试！"};
    if (n && *n == 6)
        return {false, -2, "尚未到开区时间,请留意开区公告信息！"};
    return {false, nullptr, kUnknownStatusText};
}

std::pair<std::string, std::string> splitSocket(std::string_view socket) {
    size_t first = socket.find(':');
    if (first == std::string_view::npos)
        return {std::string(socket), {}};
    std::string_view rest = socket.substr(first + 1);
    // Text after a second colon is dropped: "host:7000:x" gives "host" and "7000". Without a
    // second colon find() returns npos and the whole rest is the port.
    return {std::string(socket.substr(0, first)), std::string(rest.substr(0, rest.find(':')))};
}

std::string testVerifyUrl(std::string_view loginCallback, std::string_view account) {
    using PlatformTool::urlEncode;
    std::string url(loginCallback);
    url += "?sign=" + urlEncode(account) + "&uname=" + urlEncode(account);
    url += "&ip=127.0.0.1&platformid=0&deviceId=0";
    return url;
}

std::string centreVerifyUrl(std::string_view centreUrl, std::string_view loginKey, std::string_view serverId,
                            int platformId, std::string_view deviceId) {
    using PlatformTool::urlEncode;
    std::string url(centreUrl);
    // No separator is inserted here, so centreUrl has to bring its own trailing slash.
    url += "notifyLogin?loginKey=" + urlEncode(loginKey) + "&serverId=" + urlEncode(serverId);
    url += "&platformid=" + urlEncode(std::to_string(platformId)) + "&deviceId=" + urlEncode(deviceId);
    return url;
}

// Checks run from transport to content: HTTP status, empty body, undecodable answer, then the
// error code. Each failure gets its own code and text, except that an undecodable answer carries a
// null code.
Verification readVerification(long status, const std::string& body) {
    if (status != 200)
        return {false, {}, {}, -99, "连接失败"};
    if (body.empty())
        return {false, {}, {}, -100, "服务器无响应"};
    auto answer = utilapp::decodePlatformAnswer(body);
    if (!answer || !answer->is_object())
        return {false, {}, {}, nullptr, "登录验证失败"};
    const nlohmann::json code = answer->value("error_code", nlohmann::json());
    // The code is compared as a string: "1" succeeds, while a numeric 1 falls through to the last
    // return, which passes the code on as it came.
    if (code.is_string() && code.get<std::string>() == "1") {
        const nlohmann::json user = answer->value("username", nlohmann::json());
        const nlohmann::json ticket = answer->value("ticket", nlohmann::json());
        return {true, textOf(user), textOf(ticket), nullptr, {}};
    }
    if (code.is_string() && code.get<std::string>() == "-15")
        return {false, {}, {}, -15, "没有进入改区服的权限,请联系我们添加白名单"};
    return {false, {}, {}, code, "登录验证失败"};
}

AuthOutcome readAuthResult(const nlohmann::json& result) {
    auto n = util::jsonNumber(result);
    if (!n)
        return {false, nullptr, "验证失败 系统错误"};
    // From here on a refusal carries the server's number, so the caller can tell cases apart even
    // where the text is the same, as for 101 and the default.
    const int64_t r = static_cast<int64_t>(*n);
    switch (r) {
    case 100:
        return {true, nullptr, {}};
    case 101:
        return {false, r, "验证失败 系统错误"};
    case 102:
        return {false, r, "验证失败 会话编号错误"};
    case 103:
        return {false, r, "验证失败 请求信息错误"};
    case 104:
        return {false, r, "验证失败 认证类型错误"};
    case 105:
        return {false, r, "验证失败 会话过期"};
    case 1:
        return {false, r, "TICKET验证错误"};
    default:
        return {false, r, "验证失败 系统错误"};
    }
}

} // namespace managerlogin

namespace {

bool onPhone() {
    return PlatformTool::platform() != PlatformKind::Desktop;
}

} // namespace

// No value means there is no file; an empty array means a file exists but holds no usable list.
// The constructor relies on this difference.
std::optional<nlohmann::json> ManagerLogin::readServerListFile() {
    auto& files = host::FileUtils::getInstance();
    const std::string path = files.getWritablePath() + "serverList.json";
    if (!files.isFileExist(path))
        return std::nullopt;
    std::string text = files.getStringFromFile(path);
    // Removed before decoding, so text with escaped quotes such as {\"a\":1} becomes {"a":1}.
    std::erase(text, '\\');
    std::optional<nlohmann::json> list = util::decode(text);
    if (!list || !list->is_array())
        return nlohmann::json::array();
    return list;
}

std::shared_ptr<ManagerLogin> ManagerLogin::create() {
    auto m = std::make_shared<ManagerLogin>();
    // The handlers hold weak pointers because the proxy is a member: a shared pointer in them
    // could keep the manager alive through itself. Registration happens here since the constructor
    // has no shared owner to point at yet.
    std::weak_ptr<ManagerLogin> weak = m;
    m->m_proxy.addEventListener(std::string(Notify::EVENT_AUTHENTICATE), [weak](const NotifyEvent& e) {
        if (auto self = weak.lock())
            self->onAuthenticate(e);
    });
    m->m_proxy.addEventListener(std::string(Notify::EVENT_CONNECT_FAIL), [weak](const NotifyEvent&) {
        auto self = weak.lock();
        // A connection failure is reported only while an attempt of this manager is pending.
        // Clearing the flag below makes a repeated event report once.
        if (!self || !self->m_connecting)
            return;
        self->m_connecting = false;
        self->showErrorMsg(nullptr, managerlogin::kConnectFailedText);
    });
    return m;
}

ManagerLogin::ManagerLogin() : m_proxy(NetClient.proxy()) {
    // A file on disk wins even when unusable, which leaves the list empty. Without one, the
    // configured test servers are taken on the desktop or in test mode only.
    if (auto file = readServerListFile())
        _servers = std::move(*file);
    else if (!onPhone() || buildSwitches.IS_TEST_MOD)
        _servers = GAME_TEST_SERVERS.is_array() ? GAME_TEST_SERVERS : nlohmann::json::array();
    if (onPhone())
        _centerUrl = PlatformTool::getCenterUrl();
}

ManagerLogin::~ManagerLogin() = default;

// Ids are compared as numbers, and the first of duplicate entries wins. The result points into
// _servers, so it must not be kept across a change of that list.
const nlohmann::json* ManagerLogin::getServerById(const nlohmann::json& sid) const {
    auto want = util::jsonNumber(sid);
    if (!want)
        return nullptr;
    for (const auto& entry : _servers) {
        if (!entry.is_object())
            continue;
        auto have = util::jsonNumber(entry.value("serverId", nlohmann::json()));
        if (have && *have == *want)
            return &entry;
    }
    return nullptr;
}

void ManagerLogin::selectServer(const nlohmann::json& serverId, ErrorFun errorFun, ProgressFun proFun,
                                SuccessFun successFun) {
    // An empty callback argument keeps the one set earlier. They are stored before the lookup so
    // that a refusal below already reaches the new error callback.
    if (errorFun)
        errorCallBackFun = std::move(errorFun);
    if (proFun)
        progressCallBackFun = std::move(proFun);
    if (successFun)
        successCallBackFun = std::move(successFun);
    const nlohmann::json* entry = getServerById(serverId);
    if (!entry) {
        showErrorMsg(-3, "未找到该服信息,请重新选服");
        return;
    }
    auto admission = managerlogin::admitStatus(entry->value("status", nlohmann::json()));
    if (!admission.admitted) {
        showErrorMsg(admission.code, admission.text);
        return;
    }
    const nlohmann::json& e = *entry;
    auto [host, port] = managerlogin::splitSocket(managerlogin::textOf(e.value("socket", nlohmann::json())));
    // Three ids of the entry are kept apart: serverId becomes game::zoneId, zonId becomes
    // zuvek_ZoneId, and id becomes zuvek_nowServerId, which the centre URL sends.
    game::zoneId = managerlogin::textOf(e.value("serverId", nlohmann::json()));
    game::zoneName = managerlogin::textOf(e.value("name", nlohmann::json()));
    game::serverIP = host;
    game::serverPort = static_cast<int>(util::jsonNumber(port).value_or(0));
    zuvek_ZoneId = managerlogin::textOf(e.value("zonId", nlohmann::json()));
    zuvek_prefix.clear();
    game::loginUrl = managerlogin::textOf(e.value("loginCallback", nlohmann::json()));
    zuvek_nowServerId = managerlogin::textOf(e.value("id", nlohmann::json()));

    // The test form names the account as its own signature: only in test mode, never in a
    // shipped build.
    if (buildSwitches.IS_TEST_MOD) {
        if (game::gameKey.empty())
            game::gameKey = "t1";
        _url = managerlogin::testVerifyUrl(*game::loginUrl, game::gameKey);
    } else if (onPhone() && !_centerUrl.empty()) {
        _url = managerlogin::centreVerifyUrl(_centerUrl, game::loginKey.value_or(""), zuvek_nowServerId,
                                             PlatformTool::getPlatformId(), PlatformTool::getDeviceId());
    } else {
        // An empty address does not stop the connection; verifyLoginData() later reports it as a
        // failed request with code -99.
        _url.clear();
    }
    zuvekKuaFu.localIp = host;
    zuvekKuaFu.localport = port;
    _ip = host;
    _port = port;
    // A verification still on its way was made for the earlier choice.
    ++m_verifyGen;
    // Saved before connecting, so the choice is remembered even if the connection fails.
    UserConfig::setConf("LastServerId", e.value("serverId", nlohmann::json()));
    UserConfig::save();
    doConnect();
}

void ManagerLogin::doConnect() {
    showProgressMsg(1, "连接服务器...");
    auto port = util::jsonNumber(_port);
    // Only whole ports from 1 to 65535 pass: 70000 and 7000.5 are both refused. The range is
    // checked before the cast to int below.
    if (_ip.empty() || !port || *port <= 0 || *port > 65535 || *port != std::floor(*port)) {
        showErrorMsg(-1, "无法连接服务器");
        return;
    }
    // Read before connect() is called. If the guard is already running the flag stays false, and a
    // failure event is then not reported by this manager.
    m_connecting = !NetClient.connectGuardRunning();
    NetClient.connect(_ip, static_cast<int>(*port));
}

void ManagerLogin::onConnected() {
    // Cleared first, so a failure event arriving after this point is not shown as a failed
    // connection attempt.
    m_connecting = false;
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_SELECT_SERVER);
    verifyLoginData();
}

void ManagerLogin::verifyLoginData() {
    showProgressMsg(1, "获取用户...");
    // The cross-server login reuses game::gameTicket, so no new ticket is requested.
    if (zuvekKuaFu.state == 1) {
        kuafuLoginCallback();
        return;
    }
    // If a choice made the counter 5, this makes it 6; choosing again makes it 7, and the answer
    // carrying 6 is dropped.
    const uint64_t generation = ++m_verifyGen;
    if (_url.empty()) {
        // No address for this platform: the answer would be a failed request.
        onVerified(generation, 0, {});
        return;
    }
    host::HttpRequest req;
    // Joined with "&" because both URL builders have already opened the query with "?".
    req.url = _url + "&tempostime=" + std::to_string(host::Clock::wallSeconds());
    std::weak_ptr<ManagerLogin> weak = weak_from_this();
    // The answer may arrive after the manager is gone; the weak pointer then turns it into a
    // no-op.
    host::Http::getInstance().send(std::move(req), [weak, generation](const host::HttpResponse& res) {
        if (auto self = weak.lock())
            self->onVerified(generation, res.status, res.body);
    });
}

void ManagerLogin::onVerified(uint64_t generation, long status, const std::string& body) {
    // Made for an earlier choice or connection: its ticket belongs elsewhere.
    if (generation != m_verifyGen) {
        host::log("login verification: answer of an earlier request dropped");
        return;
    }
    auto v = managerlogin::readVerification(status, body);
    if (!v.ok) {
        showErrorMsg(v.code, v.text);
        return;
    }
    showProgressMsg(1, "验证身份...");
    // The verified name replaces the key used so far. The ticket is stored twice:
    // kuafuLoginCallback() sends game::gameTicket, while localTicket keeps the home server's.
    game::gameKey = v.username;
    game::gameTicket = v.ticket;
    zuvekKuaFu.localTicket = v.ticket;
    NetClient.Authenticate(101, v.ticket, 0);
}

void ManagerLogin::onAuthenticate(const NotifyEvent& event) {
    auto outcome = managerlogin::readAuthResult(event.fields.value("result", nlohmann::json()));
    if (outcome.ok) {
        // Success may have no callback set, in which case the reply is accepted silently.
        if (successCallBackFun)
            successCallBackFun();
        return;
    }
    showErrorMsg(outcome.code, outcome.text);
}

void ManagerLogin::showProgressMsg(int code, const std::string& msg) {
    if (progressCallBackFun)
        progressCallBackFun(code, msg);
}

void ManagerLogin::showErrorMsg(const managerlogin::Code& code, const std::string& msg) {
    if (errorCallBackFun)
        errorCallBackFun(code, msg);
}

void kuafuLoginCallback() {
    if (zuvekKuaFu.state != 1)
        return;
    // Once ServerStatus is no longer 0, nothing is sent from here.
    if (zuvekKuaFu.ServerStatus == 0)
        NetClient.Authenticate(101, game::gameTicket, 0);
}
