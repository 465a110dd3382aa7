// Hostile variants of a sample push, the same on every machine for a seed: random bytes, the sample
// cut short, each field (three deep) of another kind, a 1 MB text in each text field, a
// 100,000-entry list in each list field (and for a list body), and nesting past the decoder's
// budget. The every-key walk, the screens' benchmark and their fuzzer share them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The length of the long texts and lists. A long text is 1 MB less 4 KiB, so that a sample's push
// with it stays within the bytes a screen decodes and the text is cut, not the push refused.
inline constexpr std::size_t kHostileTextBytes = (1u << 20) - (4u << 10);
inline constexpr std::size_t kHostileListEntries = 100'000;

// FNV-1a of a name (a key and push type).
uint32_t pushSeed(std::string_view key);
// The variants of sample, a JSON text.
std::vector<std::string> hostilePushes(const std::string& sample, uint32_t seed);
// The same variants, each with what it is ("1 MB text at /name") for a report.
struct HostilePush {
    std::string body;
    std::string kind;
};
// With maxBytes, a long list holds only the entries that keep the whole push within it (at most
// kHostileListEntries): the benchmark sends what the wire can carry in one message.
std::vector<HostilePush> labelledHostilePushes(const std::string& sample, uint32_t seed,
                                               std::size_t maxBytes = SIZE_MAX);

} // namespace testsupport
