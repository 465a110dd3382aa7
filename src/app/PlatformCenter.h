// The account-centre login: posts the host's prepared login body, writes the notice file
// "annc.json" and the server list "serverList.json" into the writable folder from the answer,
// and feeds the login key back into the phone bridge as an "onLogin" message.
//
// Attempts are numbered: an answer of a superseded attempt is dropped. Without a usable answer the
// wait indicator's time-out retries, at most kMaxAttempts attempts in all, then a notice is shown.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace PlatformCenter {

// Our choice: five attempts, ten seconds apart, before the player is told.
inline constexpr int kMaxAttempts = 5;
// Notices for a login that gave up and for an answer without a login key.
inline constexpr const char* kLoginGiveUpText = "登录失败，请检查网络后重试";
inline constexpr const char* kLoginNoKeyText = "登录失败，未获取到登录信息";

// The split "onLoginZk" message: field 2 the request body, field 3 the login URL. A new message
// from the host starts a fresh series of attempts.
void onLoginZk(const std::vector<std::string>& fields);
// Entry of the host message "onLoginQuick": no quick login is offered; it only logs.
void loginQuick(const std::vector<std::string>& fields);

// Number of the latest attempt (0 before the first) and attempts made in the current series.
uint64_t currentAttempt();
int attemptsInSeries();
// Forgets the kept attempt (tests, module reload); answers still on their way are dropped.
void reset();

// Members the host SDK integration offers elsewhere; here they do nothing.
inline void init() {}
inline void logout() {}
inline void showCenter() {}
inline void switchToolBar() {}
inline void appScore() {}
inline void pay() {}
inline void showExit() {}
inline void onLogin() {}
inline void onLogout() {}
inline void onPayed() {}
inline void checkShowCenter() {}
inline void checkPayList() {}

} // namespace PlatformCenter

// One notice section: its title and its lines in order.
struct AnncSection {
    std::string title;
    std::vector<std::string> lines;
};
// Splits notice content (real line breaks) into sections opened by lines starting with "###".
std::vector<AnncSection> ParseAnncInfo(const std::string& text);
// The "annc.json" text of sections: an array of {"title", "1": line 1, "2": ...}.
std::string encodeAnncFile(const std::vector<AnncSection>& sections);
// The notice of an answer, head + "|||" + content with "<br>" breaks, as sections; nothing when
// the text is not in that form.
std::optional<std::vector<AnncSection>> parseAnncText(const std::string& annc);
