#include "app/PlatformCenter.h"

#include "app/PlatformTool.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/game.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/Log.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace PlatformCenter {
namespace {

struct State {
    std::vector<std::string> fields; // of the latest attempt, kept for the retry
    uint64_t attempt = 0;
    int inSeries = 0;
};

State& st() {
    static State s;
    return s;
}

const json* member(const json& obj, const char* name) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(name);
    return (it == obj.end() || it->is_null()) ? nullptr : &*it;
}

std::string textOf(const json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<int64_t>());
    return utilapp::encode(v);
}

void attempt();

// The wait indicator's time-out: another attempt while the series allows one, else the notice.
void onTimeout() {
    if (st().inSeries >= kMaxAttempts) {
        host::log("account-centre login: giving up after " + std::to_string(st().inSeries) + " attempts");
        ++st().attempt; // late answers of the last attempt are dropped too
        st().inSeries = 0;
        PlatformTool::showMsg(std::string(kLoginGiveUpText));
        return;
    }
    attempt();
}

void handleAnswer(uint64_t number, const host::HttpResponse& res) {
    if (number != st().attempt) {
        host::log("account-centre login: answer of a superseded attempt dropped");
        return;
    }
    if (res.status != 200) {
        host::log("请求失败");
        return; // the time-out retries
    }
    auto reply = utilapp::decodePlatformAnswer(res.body);
    if (!reply || !reply->is_object())
        return;
    auto code = util::jsonInteger(reply->value("code", json()));
    if (code == 101) {
        ++st().attempt;
        st().inSeries = 0;
        PlatformTool::hideWaiting();
        const json* msg = member(*reply, "message");
        PlatformTool::showMsg(msg ? textOf(*msg) : std::string());
        return;
    }
    if (code != 0)
        return; // the time-out retries

    // This attempt is done: a later answer to it must not log in twice.
    ++st().attempt;
    st().inSeries = 0;
    PlatformTool::hideWaiting();
    const json* data = member(*reply, "data");
    auto& files = host::FileUtils::getInstance();

    if (const json* annc = data ? member(*data, "anncInfo") : nullptr) {
        const json* text = member(*annc, "annc");
        if (text && text->is_string()) {
            if (auto sections = parseAnncText(text->get<std::string>())) {
                if (files.writeToWritable("annc.json", encodeAnncFile(*sections)))
                    host::log("annc.json written");
            }
        }
    }
    if (const json* info = data ? member(*data, "serverInfo") : nullptr) {
        const json* servers = member(*info, "servers");
        if (files.writeToWritable("serverList.json", utilapp::encode(servers ? *servers : json())))
            host::log("serverList.json written");
    }
    const json* player = data ? member(*data, "player") : nullptr;
    const json* key = player ? member(*player, "loginKey") : nullptr;
    if (player)
        if (const json* id = member(*player, "accountId"))
            game::accountId = textOf(*id);
    if (!key || textOf(*key).empty()) {
        // Without a key the login cannot go on; waiting would only stall the player.
        host::log("account-centre login: answer without a login key");
        PlatformTool::showMsg(std::string(kLoginNoKeyText));
        return;
    }
    PlatformTool::callListener("onLogin|" + textOf(*key));
}

void attempt() {
    const auto& fields = st().fields;
    const uint64_t number = ++st().attempt;
    ++st().inSeries;
    host::HttpRequest req;
    req.method = host::HttpRequest::Method::Post;
    req.url = fields.size() >= 3 ? fields[2] : std::string();
    req.headers = {{"Content-Type", "application/json"}};
    req.body = fields.size() >= 2 ? fields[1] : std::string();
    // No transfer outlives the retry that replaces it.
    req.timeoutMs = 10000;

    PlatformTool::showWaiting(PlatformTool::WaitParams{"正在登录...", 10, [] { onTimeout(); }});
    // The body carries the account's credentials: it is never logged.
    host::log("account-centre login: attempt " + std::to_string(st().inSeries));
    host::Http::getInstance().send(std::move(req),
                                   [number](const host::HttpResponse& res) { handleAnswer(number, res); });
}

} // namespace

void onLoginZk(const std::vector<std::string>& fields) {
    st().fields = fields;
    st().inSeries = 0;
    // A new request from the host replaces any wait of an earlier series.
    PlatformTool::hideWaiting();
    attempt();
}

void loginQuick(const std::vector<std::string>&) {
    host::log("onLoginQuick: no quick login on this client");
}

uint64_t currentAttempt() {
    return st().attempt;
}

int attemptsInSeries() {
    return st().inSeries;
}

void reset() {
    st().fields.clear();
    ++st().attempt;
    st().inSeries = 0;
}

} // namespace PlatformCenter

// ---------------------------------------------------------------- notice files

std::vector<AnncSection> ParseAnncInfo(const std::string& text) {
    std::vector<AnncSection> sections;
    std::optional<AnncSection> current;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        if (line.compare(0, 3, "###") == 0) {
            if (current)
                sections.push_back(std::move(*current));
            current = AnncSection{line.substr(3), {}};
        } else if (current) {
            current->lines.push_back(std::move(line));
        }
    }
    if (current)
        sections.push_back(std::move(*current));
    return sections;
}

std::string encodeAnncFile(const std::vector<AnncSection>& sections) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& s : sections) {
        nlohmann::ordered_json obj = {{"title", s.title}};
        for (size_t i = 0; i < s.lines.size(); ++i)
            obj[std::to_string(i + 1)] = s.lines[i];
        out.push_back(std::move(obj));
    }
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::vector<AnncSection>> parseAnncText(const std::string& annc) {
    // head + "|||" + content: head and content are runs without "|"; the content ends at the next
    // "|". The first run that is followed by "|||" and a content is the head.
    size_t s = 0;
    while (s < annc.size()) {
        if (annc[s] == '|') {
            ++s;
            continue;
        }
        size_t e = annc.find('|', s);
        if (e == std::string::npos)
            return std::nullopt;
        if (annc.compare(e, 3, "|||") == 0 && e + 3 < annc.size() && annc[e + 3] != '|') {
            size_t cEnd = annc.find('|', e + 3);
            std::string content = annc.substr(e + 3, cEnd == std::string::npos ? std::string::npos : cEnd - e - 3);
            std::string withBreaks;
            for (size_t i = 0; i < content.size();) {
                if (content.compare(i, 4, "<br>") == 0) {
                    withBreaks += '\n';
                    i += 4;
                } else {
                    withBreaks += content[i++];
                }
            }
            return ParseAnncInfo(withBreaks);
        }
        s = e;
    }
    return std::nullopt;
}
