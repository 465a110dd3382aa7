#include "app/PlatformTool.h"

#include "app/PlatformCenter.h"
#include "app/UserConfig.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "config.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Guard.h"
#include "host/Http.h"
#include "host/Json.h"
#include "host/Log.h"

#include <charconv>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

using ojson = nlohmann::ordered_json;

// ---------------------------------------------------------------- desktop bridge

void DesktopPlatformBridge::CCPrintJ(const std::string& text) {
    // The platform's own print: on the desktop, detail.
    host::logDetail(text);
}

PlatformHostBridge::Error DesktopPlatformBridge::showToast(const std::string& text, int) {
    host::log("----msg----" + text + "----msg----");
    return {};
}

PlatformHostBridge::Error DesktopPlatformBridge::openURL(const std::string& url) {
    host::log("open url " + url);
    return {};
}

std::optional<std::string> DesktopPlatformBridge::getConfigString(const std::string& key) {
    return key == "version" ? std::string("1.0") : std::string();
}

namespace PlatformTool {
namespace {

struct Values {
    std::string account;
    std::string token;
    std::string platform;
    int platformId = 0;
    std::string sku = "TARVEN";
    std::string deviceOs;
    std::string deviceVender;
    std::string deviceId;
    std::string deviceType;
    std::string centerUrl;
    double battery = 0;
    int network = 0;
};

struct Slots {
    Callback init, login, logout, relogin, changeAccount, sessionInvalid;
};

struct State {
    Values values;
    Slots slots;
    std::unique_ptr<PlatformHostBridge> bridge = std::make_unique<DesktopPlatformBridge>();
    // The host's listener as registered (the test hook delivers through it).
    std::function<void(const std::string&)> registered;
};

State& st() {
    static State s;
    return s;
}

void runSlot(const Callback& cb, const char* what) {
    if (cb)
        host::guarded(what, cb);
}

// A field read as a decimal number; our choice for a field that is not one: 0.
int decimalOf(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && p == s.data() + s.size()) ? v : 0;
}

double numberOf(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && p == s.data() + s.size() && std::isfinite(v)) ? v : 0;
}

// A field read as a whole number that fits an int; our choice for one that does not: 0.
int intOf(const std::string& s) {
    double v = numberOf(s);
    return (v >= INT_MIN && v <= INT_MAX) ? static_cast<int>(v) : 0;
}

std::string orText(const std::string& v, const char* fallback) {
    return v.empty() ? std::string(fallback) : v;
}

std::string professionOf(int job) {
    switch (job) {
    case 101:
        return "法师";
    case 102:
        return "道士";
    default:
        return "战士";
    }
}

std::optional<MainAvatarInfo> mainAvatar() {
    return links.mainAvatar ? links.mainAvatar() : std::nullopt;
}

std::string guildNameOrNone(const std::optional<MainAvatarInfo>& avatar) {
    return (avatar && !avatar->guildName.empty()) ? avatar->guildName : std::string("暂无帮会");
}

int64_t vipOfOwnCharacter(const std::optional<MainAvatarInfo>& avatar) {
    if (!links.playerModel || !avatar)
        return 0;
    return links.playerModel(avatar->id, 5);
}

void pushScript(const std::string& path, const std::string& payload) {
    if (links.pushScriptTable)
        links.pushScriptTable(path, payload);
    else
        NetClient.PushScriptTable(path, payload);
}

void flatten(const ojson& v, std::vector<std::string>& lines) {
    auto emit = [&](const std::string& key, const ojson& item) {
        if (item.is_structured())
            flatten(item, lines);
        else
            lines.push_back(key + " = " + (item.is_string() ? item.get<std::string>() : utilapp::encode(item)));
    };
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            emit(it.key(), it.value());
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i)
            emit(std::to_string(i + 1), v[i]);
    }
}

// An account-centre answer as a value: standard JSON first, the legacy escape clean-up only as a fallback.
std::optional<nlohmann::json> decodeCentreAnswer(const std::string& body) {
    return utilapp::decodePlatformAnswer(body);
}

} // namespace

PlatformHostBridge& bridge() {
    return *st().bridge;
}

void setBridge(std::unique_ptr<PlatformHostBridge> b) {
    st().bridge = b ? std::move(b) : std::make_unique<DesktopPlatformBridge>();
    st().registered = nullptr;
}

PlatformKind platform() {
    return bridge().kind();
}

void reset() {
    if (wait_delay)
        host::Director::getInstance().getScheduler().cancel(*wait_delay);
    wait_delay.reset();
    isWaiting = false;
    st().values = Values{};
    st().slots = Slots{};
    setBridge(nullptr);
}

void initVar() {
    Values fresh;
    fresh.battery = st().values.battery;
    fresh.network = st().values.network;
    st().values = fresh;
}

void injectHostMessage(const std::string& text) {
    auto listener = st().registered;
    if (!listener) {
        // The desktop host has no registration of its own: it answers the global listener.
        if (platform() != PlatformKind::Desktop) {
            host::log("host message dropped: no listener registered");
            return;
        }
        listener = platform_listener;
    }
    host::guarded("platform_listener", [&] { listener(text); });
}

void setPlatfromListener() {
    std::function<void(const std::string&)> listener = platform_listener;
    if (auto err = bridge().setPlatfromListener(listener)) {
        host::log("setPlatfromListener failed: " + *err);
        return;
    }
    st().registered = listener;
    host::logDetail("setPlatfromListener ok");
}

void callListener(const std::string& text) {
    platform_listener(text);
}

void callPlatformFunc(const ojson& call) {
    if (!call.is_object())
        return;
    if (buildSwitches.IS_TEST_MOD) {
        host::logDetail("test mode is on: platform call not sent");
        return;
    }
    if (auto err = bridge().callPlatformFunc(call))
        host::log("callPlatformFunc failed: " + *err);
}

void CCPrintJ(const ojson& value) {
    std::vector<std::string> lines;
    flatten(value, lines);
    if (lines.empty())
        lines.push_back(value.is_string() ? value.get<std::string>() : utilapp::encode(value));
    for (const auto& line : lines)
        bridge().CCPrintJ(host::cleanLogLine(line));
}

void CCPrintJ(const std::string& text) {
    bridge().CCPrintJ(host::cleanLogLine(text));
}

void showMsg(const std::optional<std::string>& text, double delay) {
    if (!text)
        return;
    int seconds = std::isfinite(delay) ? static_cast<int>(delay) : 3;
    if (auto err = bridge().showToast(*text, seconds))
        host::log("showToast failed: " + *err);
}

void showWaiting(const std::optional<WaitParams>& params) {
    if (!params || isWaiting)
        return;
    host::log("showWaiting");
    isWaiting = true;
    if (auto err = bridge().showActivityIndicator(params->msg, params->delay))
        host::log("showActivityIndicator failed: " + *err);
    if (params->delay > 0 && std::isfinite(params->delay)) {
        auto outtime = params->outtime;
        wait_delay = host::Director::getInstance().getScheduler().scheduleOnce(
            [outtime] {
                wait_delay.reset(); // fired: nothing left to cancel
                hideWaiting();
                if (outtime)
                    outtime();
                else
                    showMsg(std::string("请求超时"));
            },
            params->delay, "wait indicator time-out");
    }
}

void hideWaiting() {
    if (wait_delay) {
        host::Director::getInstance().getScheduler().cancel(*wait_delay);
        wait_delay.reset();
    }
    if (!isWaiting)
        return;
    // A host that fails to hide its indicator must not block every later wait.
    isWaiting = false;
    if (auto err = bridge().hideActivityIndicator())
        host::log("hideActivityIndicator failed: " + *err);
}

void openURL(const std::optional<std::string>& url) {
    if (!url)
        return;
    if (auto err = bridge().openURL(*url))
        host::log("openURL failed: " + *err);
}

int getNetState() {
    auto v = bridge().getNetState();
    if (!v)
        host::log("getNetState failed");
    return v.value_or(2);
}

std::string getConfigString(const std::string& key) {
    auto v = bridge().getConfigString(key);
    if (!v)
        host::log("getConfigString failed for " + key);
    return v.value_or(std::string());
}

void setSDKInitCallBack(Callback cb) {
    st().slots.init = std::move(cb);
}
void setSDKLoginCallBack(Callback cb) {
    st().slots.login = std::move(cb);
}
void setSDKLoginOutCallBack(Callback cb) {
    st().slots.logout = std::move(cb);
}
void SetSdkReloginCallBackFun(Callback cb) {
    st().slots.relogin = std::move(cb);
}
void setSDKChangeAccount(Callback cb) {
    st().slots.changeAccount = std::move(cb);
}
void setSDKSessionInvalid(Callback cb) {
    st().slots.sessionInvalid = std::move(cb);
}

const std::string& getAccount() {
    return st().values.account;
}
const std::string& getToken() {
    return st().values.token;
}
const std::string& getPlatform() {
    return st().values.platform;
}
int getPlatformId() {
    return st().values.platformId;
}
const std::string& getSku() {
    return st().values.sku;
}
const std::string& getDeviceOs() {
    return st().values.deviceOs;
}
const std::string& getDeviceVender() {
    return st().values.deviceVender;
}
const std::string& getDeviceId() {
    return st().values.deviceId;
}
const std::string& getDeviceType() {
    return st().values.deviceType;
}
const std::string& getCenterUrl() {
    return st().values.centerUrl;
}
double getBattery() {
    return st().values.battery;
}
int getNetworkKind() {
    return st().values.network;
}

void doSdkInit() {
    callPlatformFunc({{"func", "initSdk"}});
}

void doTestLogin(const std::string& account, const std::string& password) {
    callPlatformFunc({{"func", "testlogin"}, {"account", account}, {"password", password}});
}

void doSdkLogin() {
    callPlatformFunc({{"func", "login"}});
}
void doSDKLoginOut() {
    callPlatformFunc({{"func", "logout"}});
}
void doSdkReLogin() {
    callPlatformFunc({{"func", "relogin"}});
}
void doSdkExit() {
    callPlatformFunc({{"func", "showExit"}});
}

void handSDKInit() {
    // The start scene has no hand-start step yet; the link stays empty until it does.
    if (links.sceneStartHandStart)
        links.sceneStartHandStart();
}

// ---------------------------------------------------------------- role reports and payment

void doSubmitExtendData(int type) {
    CCPrintJ("doSubmitExtendData " + std::to_string(type));
    if (type == TYPE_SELECT_SERVER || (type == TYPE_ENTER_GAME && game::level == "1"))
        return;

    auto avatar = mainAvatar();
    const std::string createKey = "CreateRoleTime" + game::seedName;
    nlohmann::json created = UserConfig::getInfos(createKey, "Data");
    if (created.is_null()) {
        created = host::Clock::wallSeconds();
        UserConfig::setInfos(createKey, created, "Data");
    }
    std::optional<int64_t> power = links.fightPoint ? links.fightPoint() : std::nullopt;
    std::string friends;
    if (links.friendNames)
        for (const auto& name : links.friendNames())
            friends += name + ",";
    std::optional<std::string> guild;
    if (avatar)
        guild = avatar->guildName;

    ojson call = {
        {"func", "submitExtendData"},
        {"subType", type},
        {"serverID", game::zoneId},
        {"serverName", game::zoneName},
        {"gameRoleName", game::chrName},
        {"gameRoleID", game::seedName},
        {"gameRoleBalance", "0"},
        {"vipLevel", orText(game::vip, "0")},
        {"gameRoleLevel", game::level},
        {"partyName", guildNameOrNone(avatar)},
        {"roleCreateTime", created},
        {"partyId", avatar ? ojson(avatar->guildTitle) : ojson("0")},
        {"gameRoleGender", orText(game::gender, "1")},
        {"gameRolePower", power ? ojson(*power) : ojson("0")},
        {"partyRoleId", game::seedName},
        {"partyRoleName", game::getpartyRoleName(guild, avatar ? avatar->guildTitle : 0)},
        {"professionId", orText(game::job, "0")},
        {"profession", professionOf(avatar ? avatar->job : 0)},
        {"friendlist", friends.empty() ? std::string("0") : friends},
        {"accountId", orText(game::accountId, "0")},
    };
    CCPrintJ(call);
    callPlatformFunc(call);
}

double getPrice(double price) {
    return price;
}

void doSdkPay(int64_t payId, double price) {
    CCPrintJ("doSdkPay " + std::to_string(payId));
    if (platform() == PlatformKind::Desktop) {
        // The desktop has no payment SDK. The charge request credits without paying, so it is only
        // for test servers.
        if (!buildSwitches.IS_TEST_MOD) {
            host::log("doSdkPay: no payment on desktop builds outside test mode");
            return;
        }
        nlohmann::json charge = {{"actionid", "charge"}, {"payId", payId}, {"current", 0}, {"accu", 0}};
        pushScript("gui.PanelRecharge.onPanelData", utilapp::encode(charge));
        return;
    }

    host::HttpRequest req;
    req.method = host::HttpRequest::Method::Post;
    req.url = getCenterUrl() + "quickCreateOrder";
    req.headers = {{"Content-Type", "application/json"}};
    req.timeoutMs = 10000;
    ojson body = {{"playerId", payId},        {"dist", getPlatformId()}, {"serverid", game::zoneId},
                  {"total", getPrice(price)}, {"roleId", game::chrName}, {"loginKey", game::gameKey}};
    req.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    showWaiting(WaitParams{"正在创建订单...", 10, nullptr});
    host::Http::getInstance().send(std::move(req), [price](const host::HttpResponse& res) {
        hideWaiting();
        if (res.status != 200) {
            showWaiting(WaitParams{"请求订单失败...", 10, nullptr});
            return;
        }
        auto reply = decodeCentreAnswer(res.body);
        if (!reply || !reply->is_object())
            return;
        auto code = util::jsonInteger(reply->value("code", nlohmann::json()));
        if (code == 3) {
            auto msg = reply->find("message");
            if (msg != reply->end() && msg->is_string())
                showMsg(msg->get<std::string>());
            return;
        }
        if (code != 0)
            return;
        nlohmann::json order = nlohmann::json::object();
        if (auto d = reply->find("data"); d != reply->end() && d->is_object())
            if (auto o = d->find("order"); o != d->end() && o->is_object())
                order = *o;
        auto avatar = mainAvatar();
        ojson pay = {
            {"func", "pay"},
            {"goodsID", ojson(order.value("playerId", nlohmann::json()))},
            {"goodsName", "充值"},
            {"cpOrderID", ojson(order.value("id", nlohmann::json()))},
            {"count", 1},
            {"amount", price},
            {"price", price},
            {"goodsdesc", "支付"},
            {"gameRoleID", game::seedName},
            {"gameRoleName", game::chrName},
            {"gameRoleLevel", game::level},
            {"serverID", game::zoneId},
            {"serverName", game::zoneName},
            {"vipLevel", orText(game::vip, "0")},
            {"gameRoleBalance", "0"},
            {"partyName", guildNameOrNone(avatar)},
        };
        // The order id stays out of the log.
        ojson shown = pay;
        shown.erase("cpOrderID");
        CCPrintJ(shown);
        callPlatformFunc(pay);
    });
}

void setQuickPlayerInfo() {
    auto avatar = mainAvatar();
    std::optional<int64_t> vcoin = links.vcoin ? links.vcoin() : std::nullopt;
    callPlatformFunc({{"func", "setQuickPlayerInfo"},
                      {"account", game::accountId},
                      {"zonename", game::zoneName},
                      {"charname", game::chrName},
                      {"level", game::level},
                      {"viplevel", vipOfOwnCharacter(avatar)},
                      {"vcoin", vcoin.value_or(0)},
                      {"gonghui", avatar ? avatar->guildName : std::string()}});
}

void payQuick(double buyvcoin, double money) {
    auto avatar = mainAvatar();
    std::optional<int64_t> vcoin = links.vcoin ? links.vcoin() : std::nullopt;
    std::string name;
    for (char c : game::chrName) {
        if (c == '\n')
            name += "\r\n";
        else
            name += c;
    }
    callPlatformFunc({{"func", "quickpay"},
                      {"account", game::accountId},
                      {"zonename", urlEncode(links.zoneCode ? links.zoneCode() : std::string())},
                      {"charname", urlEncode(name)},
                      {"buyvcoin", buyvcoin},
                      {"money", money},
                      {"level", game::level},
                      {"viplevel", vipOfOwnCharacter(avatar)},
                      {"vcoin", vcoin.value_or(0)},
                      {"gonghui", avatar ? avatar->guildName : std::string()},
                      {"playername", game::chrName}});
}

void loginQuick() {
    callPlatformFunc({{"func", "quicklogin"}});
}

std::string urlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void bindNetClient() {
    NetClient.links.getPlatformId = [] { return getPlatformId(); };
    NetClient.links.getConfigString = [](const std::string& key) { return getConfigString(key); };
    NetClient.links.showMsg = [](const std::string& text, double seconds) { showMsg(text, seconds); };
    NetClient.links.callPlatformFunc = [](const nlohmann::json& params) {
        // Through text so that invalid UTF-8 in a server's string is replaced, not thrown on later.
        const std::string text = params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        callPlatformFunc(host::decodeOrderedJson(text).value_or(ojson::object()));
    };
}

} // namespace PlatformTool

// ---------------------------------------------------------------- messages from the host

void platform_listener(const std::string& text) {
    using namespace PlatformTool;
    auto fields = *utilapp::split(text, "|");
    const std::string& key = fields[0];
    // The values carry the login key and device data: only the key is logged.
    host::log("platform_listener " + key);
    auto& v = st().values;
    auto field = [&](size_t n) -> const std::string* { return n <= fields.size() ? &fields[n - 1] : nullptr; };

    if (key == "onInit") {
        std::string* targets[] = {&v.platform,     nullptr,     &v.sku,        &v.deviceOs,
                                  &v.deviceVender, &v.deviceId, &v.deviceType, &v.centerUrl};
        for (size_t n = 2; n <= 9; ++n) {
            const std::string* f = field(n);
            if (!f)
                continue;
            if (n == 3)
                v.platformId = decimalOf(*f);
            else
                *targets[n - 2] = *f;
        }
        runSlot(st().slots.init, "sdk init callback");
    } else if (key == "onLogin") {
        const std::string prefix = "onLogin|";
        v.token = text.size() >= prefix.size() ? text.substr(prefix.size()) : std::string();
        v.account = field(2) ? *field(2) : std::string();
        runSlot(st().slots.login, "sdk login callback");
    } else if (key == "onLogout") {
        runSlot(st().slots.logout, "sdk logout callback");
    } else if (key == "onRelogin") {
        runSlot(st().slots.relogin, "sdk relogin callback");
    } else if (key == "onChangeAccount") {
        runSlot(st().slots.changeAccount, "sdk change-account callback");
    } else if (key == "onSessionInvalid") {
        runSlot(st().slots.sessionInvalid, "sdk session-invalid callback");
    } else if (key == "onLoginZk") {
        PlatformCenter::onLoginZk(fields);
    } else if (key == "onLoginQuick") {
        PlatformCenter::loginQuick(fields);
    } else if (key == "onBattery") {
        if (field(2))
            v.battery = numberOf(*field(2));
    } else if (key == "onNetwork") {
        if (field(2))
            v.network = intOf(*field(2));
    } else if (key == "sdkinit") {
        handSDKInit();
    }
    // "onAnnc", "onLoadServer", "onPay" and unknown keys: no effect.
}

namespace {

// "channel|flag" of a voice extra text; nothing unless exactly two fields.
std::optional<std::pair<std::string, std::string>> voiceExtra(const std::string& extra) {
    auto parts = *utilapp::split(extra, "|");
    if (parts.size() != 2)
        return std::nullopt;
    return std::make_pair(parts[0], parts[1]);
}

} // namespace

void onStopRecord(const std::string& filepath, int64_t durationMs, const std::string& extra) {
    auto ex = voiceExtra(extra);
    if (!ex || !PlatformTool::links.voiceCallback)
        return;
    PlatformTool::links.voiceCallback({{"func", "voiceRecordStop"},
                                       {"filepath", filepath},
                                       {"time", durationMs},
                                       {"send", true},
                                       {"flag", ex->second},
                                       {"channel", ex->first}});
}

void onVoiceUploadSucc(const std::string& url, const std::string& extra) {
    auto ex = voiceExtra(extra);
    if (!ex || !PlatformTool::links.voiceCallback)
        return;
    PlatformTool::links.voiceCallback(
        {{"func", "voiceUploadSucc"}, {"url", url}, {"send", true}, {"channel", ex->first}, {"flag", ex->second}});
}

void onPlayVoiceFinish(const std::string& result) {
    if (PlatformTool::links.onPlayVoiceFinish)
        PlatformTool::links.onPlayVoiceFinish(result);
}
