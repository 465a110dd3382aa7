// The one policy for what the server can make the client keep: every list, queue and table filled
// from the network has an entry cap and a byte cap (the values are in Const::CAP). Over a cap the
// oldest entries go, and each list logs its drops at most once a minute, saying what went.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace util {

struct Cap {
    std::size_t entries;
    std::size_t bytes;
};

// What a value costs to keep: its texts and keys plus a fixed cost per value, as a rough
// measure of the heap it holds.
std::size_t jsonBytes(const nlohmann::json& value);
inline constexpr std::size_t kJsonValueBytes = 32;

// What a cap took: the oldest entries kept, the newest ones (refused on arrival, or the tail of
// an arriving list past its cap), or the end of a text cut short.
enum class Dropped { Oldest, Newest, Cut };

// Rate-limited log of dropped entries: one line per list per minute on the host clock, with the
// counts dropped since the list's last line, each with what it took. List names are the client's
// own, never server text.
class CapLog {
public:
    void dropped(std::string_view list, std::size_t count, Dropped which);
    static constexpr int64_t kIntervalMs = 60'000;

private:
    struct Entry {
        int64_t lastMs = 0;
        std::size_t pending[3] = {}; // by Dropped
        bool logged = false;
    };
    std::map<std::string, Entry, std::less<>> m_lists;
};

enum class Oldest { Front, Back };

// Drops entries from the oldest end of seq until it holds at most cap.entries entries and
// cap.bytes bytes by sizeOf; the newest goes too when it alone is over the byte cap. Returns the
// number dropped and reports it to log under the list's name.
template <class Seq, class SizeOf>
std::size_t trimToCap(Seq& seq, Cap cap, Oldest oldest, SizeOf sizeOf, CapLog& log, std::string_view list) {
    std::size_t total = 0;
    for (const auto& e : seq)
        total += sizeOf(e);
    std::size_t dropped = 0;
    bool newest = false;
    while (!seq.empty() && (seq.size() > cap.entries || total > cap.bytes)) {
        newest = seq.size() == 1;
        if (oldest == Oldest::Front) {
            total -= sizeOf(seq.front());
            seq.erase(seq.begin());
        } else {
            total -= sizeOf(seq.back());
            seq.pop_back();
        }
        ++dropped;
    }
    if (dropped > (newest ? 1u : 0u))
        log.dropped(list, dropped - (newest ? 1 : 0), Dropped::Oldest);
    if (newest)
        log.dropped(list, 1, Dropped::Newest);
    return dropped;
}

// Insertion order and byte total of a table keyed by id, so that its oldest key can go.
template <class Key> struct TableOrder {
    std::deque<Key> keys;
    std::size_t bytes = 0;
};

// Stores value under key (replacing keeps the key's age), then drops the oldest keys while the
// table is over its cap.
template <class Map, class SizeOf>
void putCapped(Map& map, TableOrder<typename Map::key_type>& order, const typename Map::key_type& key,
               typename Map::mapped_type value, Cap cap, SizeOf sizeOf, CapLog& log, std::string_view list) {
    if (auto it = map.find(key); it != map.end()) {
        order.bytes -= sizeOf(it->second);
        it->second = std::move(value);
        order.bytes += sizeOf(it->second);
    } else {
        order.bytes += sizeOf(value);
        map.emplace(key, std::move(value));
        order.keys.push_back(key);
    }
    std::size_t dropped = 0;
    bool newest = false;
    while (!order.keys.empty() && (map.size() > cap.entries || order.bytes > cap.bytes)) {
        auto old = map.find(order.keys.front());
        order.keys.pop_front();
        if (old == map.end())
            continue;
        newest = map.size() == 1;
        order.bytes -= sizeOf(old->second);
        map.erase(old);
        ++dropped;
    }
    if (dropped > (newest ? 1u : 0u))
        log.dropped(list, dropped - (newest ? 1 : 0), Dropped::Oldest);
    if (newest)
        log.dropped(list, 1, Dropped::Newest);
}

} // namespace util
