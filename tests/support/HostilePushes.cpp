/*
 * Turns one valid JSON sample into a list of broken, mistyped and oversized bodies. One random
 * engine, started from the seed, runs through all the steps, so an added or removed draw changes
 * the variants after it. Places in the sample are collected first; each then gets values of
 * another kind and, if it holds a text or a list, an overlong one.
 */
#include "support/HostilePushes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <random>

namespace testsupport {

namespace {

nlohmann::json otherKind(const nlohmann::json& v, std::mt19937& rng) {
    const nlohmann::json kinds[] = {
        nullptr, true, -1, 4294967296.5, "文字", 1e300, "", nlohmann::json::array({1, "a"}), {{"k", 1}}, -2147483649LL};
    // Draws again until the type differs. The library keeps signed, unsigned and floating numbers
    // apart, so a parsed 5 (unsigned) may be replaced by -1 (signed).
    for (;;) {
        const nlohmann::json& pick = kinds[rng() % std::size(kinds)];
        if (pick.type() != v.type())
            return pick;
    }
}

// Every place in the sample a fuzzed value can go: object fields and list entries, three deep.
void valuePaths(const nlohmann::json& v, const nlohmann::json::json_pointer& at, int depth,
                std::vector<nlohmann::json::json_pointer>& out) {
    // Calls at depth 0 to 3 add paths, so /a/b/c/d is listed but nothing below it. The count is
    // tested on entering a node, not per field.
    if (depth > 3 || out.size() >= 64)
        return;
    if (v.is_object()) {
        for (const auto& [k, child] : v.items()) {
            out.push_back(at / k);
            valuePaths(child, at / k, depth + 1, out);
        }
    } else if (v.is_array() && !v.empty()) {
        // The first entry stands for the whole list.
        out.push_back(at / 0);
        valuePaths(v[0], at / 0, depth + 1, out);
    }
}

// The body's text with the value at p replaced by a text made directly: a long value is spliced
// into the dump rather than built as a tree, which would cost the walk more than the screen.
std::string spliced(nlohmann::json body, const nlohmann::json::json_pointer& p, const std::string& value) {
    static const std::string mark = "\x01hostile-value\x01";
    body[p] = mark;
    std::string text = body.dump();
    // The dump escapes the mark's control characters, so the search must use its dumped form,
    // quotes included.
    const std::string quoted = nlohmann::json(mark).dump();
    const size_t at = text.find(quoted);
    return at == std::string::npos ? text : text.replace(at, quoted.size(), value);
}

// A list of the entry, kHostileListEntries long or as long as fits in maxBytes.
std::string longList(const nlohmann::json& entry, std::size_t maxBytes) {
    const std::string one = entry.dump();
    // Two bytes go to the brackets and each entry costs its text plus a comma. For the entry 0 and
    // maxBytes 12 that is 10 / 2 = 5 entries, 11 bytes in all.
    const std::size_t entries = std::min(kHostileListEntries, (maxBytes > 2 ? maxBytes - 2 : 0) / (one.size() + 1));
    std::string out;
    out.reserve((one.size() + 1) * entries + 2);
    out += '[';
    for (std::size_t i = 0; i < entries; ++i) {
        if (i != 0)
            out += ',';
        out += one;
    }
    out += ']';
    return out;
}

// One byte, then wide characters: a cut at a byte count falls inside a character.
const std::string& longText() {
    static const std::string text = [] {
        std::string s = "\"a";
        while (s.size() < kHostileTextBytes)
            s += "中";
        return s + "\"";
    }();
    return text;
}

} // namespace

uint32_t pushSeed(std::string_view key) {
    uint32_t h = 2166136261u;
    // Unsigned, so that bytes above 127 hash alike whether or not plain char is signed.
    for (unsigned char c : key)
        h = (h ^ c) * 16777619u;
    return h;
}

std::vector<HostilePush> labelledHostilePushes(const std::string& sample, uint32_t seed, std::size_t maxBytes) {
    std::mt19937 rng(seed);
    std::vector<HostilePush> out;
    for (int i = 0; i < 4; ++i) {
        std::string bytes(rng() % 64, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(rng());
        out.push_back({bytes, "random bytes"});
    }
    // The remainder keeps the cut shorter than the sample, possibly empty; an empty sample is
    // skipped because it would divide by zero.
    for (int i = 0; i < 4 && !sample.empty(); ++i)
        out.push_back({sample.substr(0, rng() % sample.size()), "cut short"});
    // Throws when the sample is not valid JSON.
    const nlohmann::json body = nlohmann::json::parse(sample);
    std::vector<nlohmann::json::json_pointer> paths;
    valuePaths(body, nlohmann::json::json_pointer(), 0, paths);
    for (const auto& p : paths) {
        const std::string at = " at " + p.to_string();
        for (int i = 0; i < 2; ++i) {
            nlohmann::json changed = body;
            changed[p] = otherKind(changed[p], rng);
            out.push_back({changed.dump(), "another kind" + at});
        }
        if (body[p].is_string())
            out.push_back({spliced(body, p, longText()), "1 MB text" + at});
        if (body[p].is_array()) {
            const std::string rest = spliced(body, p, "[]");
            // The two bytes of "[]" are given back because longList counts its own brackets. With
            // 50 bytes of rest and a maxBytes of 100, the list may take 52.
            const std::size_t room = maxBytes > rest.size() ? maxBytes - rest.size() + 2 : 0;
            out.push_back(
                {spliced(body, p, longList(body[p].empty() ? nlohmann::json(0) : body[p][0], room)), "long list" + at});
        }
    }
    // The root is not among the paths, so a list body gets its long variant here.
    if (body.is_array())
        out.push_back({longList(body.empty() ? nlohmann::json(0) : body[0], maxBytes), "long list body"});
    nlohmann::json deep = body.is_object() ? body : nlohmann::json::object();
    // Ensures the object has a field, so the text inserted before the closing brace can start with
    // a comma: {"deep":null,"x":[[...]]}.
    deep["deep"] = nullptr;
    std::string nested = deep.dump();
    nested.insert(nested.size() - 1, std::string(",\"x\":") + std::string(600, '[') + std::string(600, ']'));
    out.push_back({nested, "deep nesting"});
    return out;
}

std::vector<std::string> hostilePushes(const std::string& sample, uint32_t seed) {
    std::vector<std::string> out;
    for (auto& push : labelledHostilePushes(sample, seed))
        out.push_back(std::move(push.body));
    return out;
}

} // namespace testsupport
