// Text from outside (the game server, HTTP answers, update packages, files written from them) is
// decoded only through the budgeted decoder: the sources hold no other JSON parse, and each place
// that reads such text refuses a document over the budget.
#include "app/zuvek/manager/ManagerLogin.h"
#include "app/zuvek/scenes/selectserver.h"
#include "core/UpdatePackageManager.h"
#include "host/FileUtils.h"
#include "host/Json.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace outside_json_test {

namespace fs = std::filesystem;

// The one file allowed to call the library's parser.
const std::string kOutsideJsonDecoder = "host/Json.cpp";

// A call of the library's parse, accept, SAX or binary readers, through any alias of a JSON type,
// or the JSON text literal.
bool outsideJsonParses(const std::string& line) {
    // Every form names json in one of three spellings; the rest of the lines need no regex.
    if (line.find("json") == std::string::npos && line.find("Json") == std::string::npos &&
        line.find("JSON") == std::string::npos)
        return false;
    static const std::regex call(R"((json|Json|JSON)\s*::\s*(parse|accept|sax_parse|from_cbor|from_msgpack|)"
                                 R"(from_bson|from_ubjson|from_bjdata)\s*\(|"\s*_json\b)");
    return std::regex_search(line, call);
}

std::string deepList(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(OutsideJson, TheWalkRecognisesEveryFormOfADirectParse) {
    const std::pair<std::string, bool> lines[] = {
        {"nlohmann::json j = nlohmann::json::parse(text, nullptr, false);", true},
        {"auto o = ojson::parse(s);", true},
        {"if (!nlohmann::json::accept(data))", true},
        {"Json value = Json::parse(text.begin(), text.end(), nullptr, false);", true},
        {"auto v = nlohmann::ordered_json::from_cbor(bytes);", true},
        {"auto v = \"{}\"_json;", true},
        {"std::optional<nlohmann::json> list = util::decode(text);", false},
        {"HtmlParser::parse(text);", false},
        {"nlohmann::ordered_json payload;", false},
    };
    for (const auto& [line, parses] : lines)
        EXPECT_EQ(outsideJsonParses(line), parses) << line;
}

TEST(OutsideJson, NoSourceParsesJsonOutsideTheBudgetedDecoder) {
    const fs::path src = fs::path(CLIENT_SOURCE_DIR) / "src";
    std::vector<std::string> found;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        ++files;
        if (rel == kOutsideJsonDecoder)
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (outsideJsonParses(line))
                found.push_back(rel + ":" + std::to_string(n) + ": " + line);
    }
    EXPECT_GT(files, 100u) << "the walk found the sources";
    for (const auto& f : found)
        ADD_FAILURE() << "a JSON parse outside host::decodeJson (use util::decode): " << f;
}

TEST(OutsideJson, EachReaderOfOutsideTextRefusesADocumentOverTheBudget) {
    const std::string deep = deepList(host::kMaxJsonDepth + 1);
    const std::string shallow = deepList(host::kMaxJsonDepth - 1);

    // The announcement file: a list of sections.
    EXPECT_FALSE(readAnncFile(deep));
    EXPECT_TRUE(readAnncFile(shallow));

    // The update manifest.
    std::string why;
    EXPECT_FALSE(core::parseUpdateManifest(R"({"version":"3","x":)" + deep + "}", false, &why));
    EXPECT_NE(why.find("budget"), std::string::npos) << why;
    EXPECT_TRUE(core::parseUpdateManifest(R"({"version":"3","x":)" + shallow + "}", false));

    // The server list file, written from the login platform's answer: over the budget it reads as
    // an empty list, as a broken file does.
    testsupport::TempDir dir;
    auto& files = host::FileUtils::getInstance();
    const std::string oldWritable = files.getWritablePath();
    files.setWritablePath(dir.path());
    std::ofstream(dir / "serverList.json") << "[" << deep << "]";
    auto list = ManagerLogin::readServerListFile();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->is_array() && list->empty()) << list->dump().substr(0, 40);
    std::ofstream(dir / "serverList.json") << "[" << shallow << "]";
    list = ManagerLogin::readServerListFile();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u);
    files.setWritablePath(oldWritable);

    // A held push of a screen not yet open is checked the same way.
    EXPECT_FALSE(host::acceptsJson(deep));
    EXPECT_TRUE(host::acceptsJson(shallow));
    EXPECT_FALSE(host::acceptsJson("[1,"));
}

} // namespace outside_json_test
