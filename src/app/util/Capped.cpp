/*
 * Measures what a decoded JSON value costs to keep and reports drops: CapLog adds them up per list
 * and writes them out as one line when the list's minute is over.
 */
#include "app/util/Capped.h"

#include "host/Clock.h"
#include "host/Log.h"

#include <vector>

namespace util {

std::size_t jsonBytes(const nlohmann::json& value) {
    // Iterative: values come from the network and may nest as deep as the decoder allows.
    std::size_t total = 0;
    std::vector<const nlohmann::json*> stack{&value};
    while (!stack.empty()) {
        const nlohmann::json* v = stack.back();
        stack.pop_back();
        total += kJsonValueBytes;
        if (v->is_string()) {
            total += v->get_ref<const std::string&>().size();
        } else if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it) {
                // Key and value each carry the fixed cost: {"a":1} counts 32 for the object, 33
                // for the key and 32 for the number, 97 in all.
                total += it.key().size() + kJsonValueBytes;
                stack.push_back(&it.value());
            }
        } else if (v->is_array()) {
            for (const auto& e : *v)
                stack.push_back(&e);
        } else if (v->is_binary()) {
            total += v->get_binary().size();
        }
    }
    return total;
}

void CapLog::dropped(std::string_view list, std::size_t count, Dropped which) {
    auto it = m_lists.find(list);
    if (it == m_lists.end())
        it = m_lists.emplace(std::string(list), Entry{}).first;
    Entry& e = it->second;
    e.pending[static_cast<int>(which)] += count;
    const int64_t now = host::Clock::millis();
    // Inside the minute the counts stay in pending and go out with the first drop after it; no
    // timer writes them. The logged flag lets a list's very first drop through at once.
    if (e.logged && now - e.lastMs < kIntervalMs)
        return;
    static constexpr const char* kWhat[] = {" oldest dropped", " newest dropped", " cut"};
    std::string line = "net: " + it->first + " over its cap";
    for (int k = 0; k < 3; ++k) {
        if (e.pending[k] == 0)
            continue;
        line.append(", ").append(std::to_string(e.pending[k])).append(kWhat[k]);
        e.pending[k] = 0;
    }
    host::log(line);
    e.logged = true;
    e.lastMs = now;
}

} // namespace util
