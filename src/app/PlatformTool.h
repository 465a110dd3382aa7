// The phone bridge: every call into the phone host (channel SDK, toast, wait indicator, browser,
// network state, host configuration, host log) and the messages the host sends back.
//
// Calls go to a PlatformHostBridge. The build for this machine installs the desktop bridge, which
// has no SDK: calls print or do nothing and fixed values stand in for the host's answers. The host
// answers through platform_listener with texts of fields joined by "|".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

enum class PlatformKind { Desktop, Android, Ios };

// The host side. Each call answers nothing on success or the host's error text.
class PlatformHostBridge {
public:
    using Error = std::optional<std::string>;
    virtual ~PlatformHostBridge() = default;
    virtual PlatformKind kind() const = 0;
    virtual Error setPlatfromListener(std::function<void(const std::string&)> listener) = 0;
    // Android takes the call as JSON text, iOS as a dictionary; the bridge does the conversion.
    virtual Error callPlatformFunc(const nlohmann::ordered_json& call) = 0;
    virtual void CCPrintJ(const std::string& text) = 0;
    virtual Error showToast(const std::string& text, int seconds) = 0;
    virtual Error showActivityIndicator(const std::string& text, double delay) = 0;
    virtual Error hideActivityIndicator() = 0;
    virtual Error openURL(const std::string& url) = 0;
    // Nothing when the call failed.
    virtual std::optional<int> getNetState() = 0;
    virtual std::optional<std::string> getConfigString(const std::string& key) = 0;
};

// No bridge on desktop builds: logs stand in for the toast and the browser, the network state is 2
// and the only configuration string is "version" = "1.0".
class DesktopPlatformBridge : public PlatformHostBridge {
public:
    PlatformKind kind() const override { return PlatformKind::Desktop; }
    Error setPlatfromListener(std::function<void(const std::string&)>) override { return {}; }
    Error callPlatformFunc(const nlohmann::ordered_json&) override { return {}; }
    void CCPrintJ(const std::string& text) override;
    Error showToast(const std::string& text, int seconds) override;
    Error showActivityIndicator(const std::string&, double) override { return {}; }
    Error hideActivityIndicator() override { return {}; }
    Error openURL(const std::string& url) override;
    std::optional<int> getNetState() override { return 2; }
    std::optional<std::string> getConfigString(const std::string& key) override;
};

namespace PlatformTool {

inline constexpr int PLATFORM_TEST_ID = 888;
inline constexpr int PLATFORM_GOOGLE_ID = 1001;

// Role report types.
inline constexpr int TYPE_SELECT_SERVER = 1;
inline constexpr int TYPE_CREATOR_ROLE = 2;
inline constexpr int TYPE_ENTER_GAME = 3;
inline constexpr int TYPE_LEVEL_UP = 4;
inline constexpr int TYPE_PAY = 5;
inline constexpr int TYPE_EXIT_GAME = 6;

// True while the wait indicator is shown.
inline bool isWaiting = false;
// The pending wait time-out (a global scheduler id), or none.
inline std::optional<uint64_t> wait_delay;

// What the role reports read of the own character's avatar.
struct MainAvatarInfo {
    int64_t id = 0;
    int job = 0;
    std::string guildName; // empty without a guild
    int64_t guildTitle = 0;
};

// Neighbours that are not part of this module; an empty link does nothing (or reads as absent).
struct Links {
    std::function<void()> sceneStartHandStart;                        // SceneStart.handStart
    std::function<void(const nlohmann::json& record)> voiceCallback;  // LayerVoice.voiceCallback
    std::function<void(const std::string& result)> onPlayVoiceFinish; // LayerVoice.onPlayVoiceFinish
    std::function<std::optional<MainAvatarInfo>()> mainAvatar;        // the ghost manager's main avatar
    std::function<std::optional<int64_t>()> fightPoint;               // NetClient.mCharacter.mFightPoint
    std::function<std::optional<int64_t>()> vcoin;                    // NetClient.mCharacter.mVCoin
    std::function<std::vector<std::string>()> friendNames;            // NetClient.mFriends with title 100
    std::function<int64_t(int64_t ghostId, int model)> playerModel;   // NetClient.getPlayerModel()
    std::function<std::string()> zoneCode;                            // zuvek_ZoneId
    // The server-script channel; when empty, NetClient.PushScriptTable.
    std::function<void(const std::string& path, const std::string& payload)> pushScriptTable;
};
inline Links links;

// The bridge in use (the desktop one until another is installed).
PlatformHostBridge& bridge();
void setBridge(std::unique_ptr<PlatformHostBridge> bridge);
PlatformKind platform();

// Back to the start: stored values, callbacks, wait state (its time-out cancelled), desktop bridge.
// Links stay.
void reset();
// The first ten stored values back to their start values (battery and network stay).
void initVar();

// Test hook: delivers a text as the host would, through the registered listener.
void injectHostMessage(const std::string& text);

void setPlatfromListener();
void callListener(const std::string& text);
// Sends a call table {func = name, ...}; anything but an object is dropped; in test mode only logged.
void callPlatformFunc(const nlohmann::ordered_json& call);
// The module's log; objects and arrays are flattened to one "key = value" line per plain value.
void CCPrintJ(const nlohmann::ordered_json& value);
void CCPrintJ(const std::string& text);
inline void CCPrintJ(const char* text) {
    CCPrintJ(std::string(text));
}
void showMsg(const std::optional<std::string>& text, double delay = 3);

struct WaitParams {
    std::string msg = "请稍候";
    double delay = 10;
    std::function<void()> outtime;
};
void showWaiting(const std::optional<WaitParams>& params);
// Cancels the time-out and always clears isWaiting, whatever the host answers.
void hideWaiting();
void openURL(const std::optional<std::string>& url);
int getNetState();
std::string getConfigString(const std::string& key);

// Callback slots.
using Callback = std::function<void()>;
void setSDKInitCallBack(Callback cb);
void setSDKLoginCallBack(Callback cb);
void setSDKLoginOutCallBack(Callback cb);
void SetSdkReloginCallBackFun(Callback cb);
void setSDKChangeAccount(Callback cb);
void setSDKSessionInvalid(Callback cb);

// Stored values.
const std::string& getAccount();
const std::string& getToken();
const std::string& getPlatform();
int getPlatformId();
const std::string& getSku();
const std::string& getDeviceOs();
const std::string& getDeviceVender();
const std::string& getDeviceId();
const std::string& getDeviceType();
const std::string& getCenterUrl();
double getBattery();
int getNetworkKind();

// SDK calls.
void doSdkInit();
void doTestLogin(const std::string& account, const std::string& password);
void doSdkLogin();
void doSDKLoginOut();
void doSdkReLogin();
void handSDKInit();
void doSdkExit();

// Role reports and payment.
void doSubmitExtendData(int type);
void doSdkPay(int64_t payId, double price);
double getPrice(double price);
void setQuickPlayerInfo();
void payQuick(double buyvcoin, double money);
void loginQuick();
// Form encoding: letters, digits, "." and "-" stay, a space becomes "+", every other byte "%XX".
std::string urlEncode(std::string_view text);

// Points the network client's phone-bridge links at this module.
void bindNetClient();

} // namespace PlatformTool

// The one function through which the host answers.
void platform_listener(const std::string& text);

// Entries of the host's voice service.
void onStopRecord(const std::string& filepath, int64_t durationMs, const std::string& extra);
void onVoiceUploadSucc(const std::string& url, const std::string& extra);
void onPlayVoiceFinish(const std::string& result);
