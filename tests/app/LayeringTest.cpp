// The include rules of the source tree, read from the sources themselves: the host includes only
// itself, the core only itself and the host, the client anything below it. Inside the client,
// app/util sits above app/zuvek: the shared utilities may use the network client and the session
// table, while the network client and the game rules use only the util modules that are leaves
// (they include nothing of zuvek, directly or through other util headers).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layering_test {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(CLIENT_SOURCE_DIR) / "src";

// Util modules the network client and the game rules may include; each must stay a leaf.
const std::set<std::string> kUtilLeaves = {"app/util.h", "app/util/Encoding.h", "app/util/NumberText.h",
                                           "app/util/Capped.h"};

// The quoted include of a line ("#include "x/y.h"" gives x/y.h), or nothing.
std::optional<std::string> quotedInclude(std::string_view line) {
    constexpr std::string_view blank = " \t";
    const size_t hash = line.find_first_not_of(blank);
    if (hash == std::string_view::npos || line[hash] != '#')
        return std::nullopt;
    const size_t word = line.find_first_not_of(blank, hash + 1);
    if (word == std::string_view::npos || line.substr(word, 7) != "include")
        return std::nullopt;
    line.remove_prefix(word + 7);
    const size_t open = line.find_first_not_of(blank);
    if (open == std::string_view::npos || line[open] != '"')
        return std::nullopt;
    const size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return std::string(line.substr(open + 1, close - open - 1));
}

// Quoted includes of every source file under the folder, keyed by the file's path relative to src.
std::map<std::string, std::vector<std::string>> includesOf(const std::string& folder) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& entry : fs::recursive_directory_iterator(kSrc / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        auto& list = out[fs::relative(entry.path(), kSrc).generic_string()];
        std::string line;
        while (std::getline(in, line))
            if (auto inc = quotedInclude(line))
                list.push_back(*inc);
    }
    return out;
}

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Every include of the folder's files that does not start with one of the allowed prefixes.
std::vector<std::string> outside(const std::string& folder, const std::vector<std::string_view>& allowed) {
    std::vector<std::string> bad;
    for (const auto& [file, includes] : includesOf(folder))
        for (const auto& inc : includes)
            if (std::none_of(allowed.begin(), allowed.end(), [&](auto p) { return startsWith(inc, p); }))
                bad.push_back(file + " includes " + inc);
    return bad;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += "\n  " + l;
    return out;
}

TEST(Layering, IncludeLinesAreRead) {
    EXPECT_EQ(quotedInclude("#include \"core/Wire.h\""), "core/Wire.h");
    EXPECT_EQ(quotedInclude("  #  include   \"app/Const.h\" // why"), "app/Const.h");
    EXPECT_EQ(quotedInclude("#include <vector>"), std::nullopt);
    EXPECT_EQ(quotedInclude("// #include \"app/Const.h\""), std::nullopt);
    EXPECT_EQ(quotedInclude("#define include \"x\""), std::nullopt);
}

TEST(Layering, TheSourceTreeIsWhereTheTestLooks) {
    ASSERT_TRUE(fs::is_directory(kSrc / "host")) << kSrc;
    EXPECT_FALSE(includesOf("host").empty());
    EXPECT_FALSE(includesOf("app/zuvek").empty());
}

TEST(Layering, HostIncludesOnlyHost) {
    auto bad = outside("host", {"host/"});
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(Layering, CoreIncludesOnlyCoreAndHost) {
    auto bad = outside("core", {"core/", "host/"});
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(Layering, ClientIncludesNamedFolders) {
    // No relative includes that could reach around the rules above.
    auto bad = outside("app", {"app/", "core/", "host/", "config.h"});
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

// Network-client handlers that use util modules above the leaves, landed before the rule: a
// list that may only shrink (move the helper down to a leaf, or the call up out of zuvek).
const std::set<std::string> kZuvekUtilDebt = {
    "app/zuvek/NetClientCombat.cpp includes app/util/Services.h",
    "app/zuvek/NetClientFriend.cpp includes app/util/AnnounceText.h",
    "app/zuvek/NetClientGuild.cpp includes app/util/AnnounceText.h",
    "app/zuvek/NetClientItemQuery.cpp includes app/util/Effects.h",
    "app/zuvek/NetClientItemsOwn.cpp includes app/util/Format.h",
    "app/zuvek/NetClientItemsOwn.cpp includes app/util/Recycle.h",
    "app/zuvek/NetClientItemsOwn.cpp includes app/util/WidgetBuilders.h",
    "app/zuvek/NetClientMail.cpp includes app/util/AnnounceText.h",
    "app/zuvek/NetClientMail.cpp includes app/util/Format.h",
    "app/zuvek/NetClientMap.cpp includes app/util/Effects.h",
    "app/zuvek/NetClientMap.cpp includes app/util/Services.h",
    "app/zuvek/NetClientTrade.cpp includes app/util/AnnounceText.h",
};

TEST(Layering, ZuvekUsesOnlyUtilLeaves) {
    std::vector<std::string> bad;
    std::set<std::string> seen;
    for (const auto& [file, includes] : includesOf("app/zuvek")) {
        // The in-game scene controller lives under zuvek/ui but is a screen: it builds widgets
        // with the shared builders as every other screen does.
        if (startsWith(file, "app/zuvek/ui/"))
            continue;
        for (const auto& inc : includes)
            if ((inc == "app/util.h" || startsWith(inc, "app/util/")) && !kUtilLeaves.count(inc)) {
                const std::string edge = file + " includes " + inc;
                if (kZuvekUtilDebt.count(edge))
                    seen.insert(edge);
                else
                    bad.push_back(edge);
            }
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
    for (const auto& edge : kZuvekUtilDebt)
        EXPECT_TRUE(seen.count(edge)) << edge << " is gone: take it off the list";
}

TEST(Layering, UtilLeavesIncludeNothingOfZuvek) {
    auto all = includesOf("app");
    std::vector<std::string> bad;
    for (const std::string& leaf : kUtilLeaves) {
        // The leaf's header and source, and every client header they reach.
        std::vector<std::string> todo = {leaf, leaf.substr(0, leaf.size() - 2) + ".cpp"};
        std::set<std::string> seen;
        while (!todo.empty()) {
            std::string file = todo.back();
            todo.pop_back();
            if (!seen.insert(file).second)
                continue;
            if (startsWith(file, "app/zuvek/")) {
                bad.push_back(leaf + " reaches " + file);
                continue;
            }
            auto it = all.find(file);
            if (it == all.end())
                continue;
            for (const auto& inc : it->second)
                if (startsWith(inc, "app/"))
                    todo.push_back(inc);
        }
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

} // namespace layering_test
