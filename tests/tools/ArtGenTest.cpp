// The stand-in art set: drawn the same every time, readable by the client's own loaders, and
// covering every picture the shipped layouts name.
#include "ArtGen.h"
#include "Canvas.h"
#include "Scenario.h"
#include "app/init.h"
#include "app/layers/LayerBattle.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/GameMap.h"
#include "core/SpriteFrameManager.h"
#include "host/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace art_gen_test {

namespace fs = std::filesystem;

std::vector<uint8_t> artGenRead(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::vector<uint8_t>> artGenTree(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out[fs::relative(e.path(), root).string()] = artGenRead(e.path());
    return out;
}

uint32_t artGenBe32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Walks the chunks of a PNG, checks each CRC and inflates the picture data: the size of the
// pixel rows (one filter byte and four bytes a pixel), or -1 when anything is wrong.
long artGenPngRows(const std::vector<uint8_t>& png, uint32_t& w, uint32_t& h) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || !std::equal(sig, sig + 8, png.begin()))
        return -1;
    std::vector<uint8_t> idat;
    bool ended = false;
    for (size_t at = 8; at + 12 <= png.size() && !ended;) {
        uint32_t len = artGenBe32(&png[at]);
        if (at + 12 + len > png.size())
            return -1;
        const uint8_t* type = &png[at + 4];
        if (crc32(0L, type, len + 4) != artGenBe32(&png[at + 8 + len]))
            return -1;
        std::string t(reinterpret_cast<const char*>(type), 4);
        if (t == "IHDR") {
            w = artGenBe32(type + 4);
            h = artGenBe32(type + 8);
        } else if (t == "IDAT") {
            idat.insert(idat.end(), type + 4, type + 4 + len);
        } else if (t == "IEND") {
            ended = true;
        }
        at += 12 + len;
    }
    if (!ended)
        return -1;
    std::vector<uint8_t> raw(static_cast<size_t>(h) * (1 + 4 * static_cast<size_t>(w)) + 1);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, idat.data(), idat.size()) != Z_OK)
        return -1;
    return static_cast<long>(size);
}

// The set is drawn once for the suite; each test reads it through the client's own loaders.
class ArtGenSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        out = fs::temp_directory_path() / ("artgen-test-" + std::to_string(::getpid()));
        fs::remove_all(out);
        std::string error;
        auto s = artgen::generate({CLIENT_SOURCE_DIR, out.string(), ""}, error);
        generated = s.has_value();
        generateError = error;
    }
    static void TearDownTestSuite() { fs::remove_all(out); }
    void SetUp() override {
        ASSERT_TRUE(generated) << generateError;
        auto& files = host::FileUtils::getInstance();
        files.reset();
        files.setSearchPaths({out.string()});
    }
    void TearDown() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        core::CacheManager::getInstance().reset();
        host::FileUtils::getInstance().reset();
    }
    static inline fs::path out;
    static inline bool generated = false;
    static inline std::string generateError;
};

// The build drew the set beside the test binary (the client's stand-in art, in its src/). A run
// into a copy of it compares every file it draws with the one there and keeps it only when the
// bytes are the same: all kept means two runs, in two processes, drew alike.
TEST(ArtGenRerun, RunningTwiceGivesTheSameFilesAndRewritesNothing) {
    const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / "src";
    ASSERT_TRUE(fs::exists(built / "artgen.stamp")) << "the build drew no set in " << built;
    testsupport::TempDir dir;
    const fs::path copy = fs::path(dir.path()) / "set";
    fs::copy(built, copy, fs::copy_options::recursive);
    auto before = artGenTree(copy);
    std::string error;
    auto rerun = artgen::generate({CLIENT_SOURCE_DIR, copy.string(), ""}, error);
    ASSERT_TRUE(rerun) << error;
    EXPECT_EQ(rerun->written, 0u);
    EXPECT_GT(rerun->kept, 100u);
    EXPECT_TRUE(artGenTree(copy) == before);
}

TEST_F(ArtGenSet, EveryLayoutPictureIsAFrameInsideItsSheetInEveryInterfaceAtlas) {
    auto names = artgen::layoutPictureNames(std::string(CLIENT_SOURCE_DIR) + "/src/app/uilayout");
    ASSERT_GT(names.size(), 100u);
    auto& frames = core::SpriteFrameManager::getInstance();
    for (const auto& atlas : artgen::kUiAtlases) {
        frames.removeAllSpriteFrames();
        ASSERT_TRUE(frames.addSpriteFrames(atlas, ".png")) << atlas;
        auto sheet = core::CacheManager::getInstance().addImage(atlas + ".png");
        ASSERT_TRUE(sheet) << atlas;
        for (const auto& name : names) {
            const core::SpriteFrame* f = frames.getSpriteFrame(name);
            ASSERT_NE(f, nullptr) << name << " missing from " << atlas;
            EXPECT_EQ(f->texture, atlas + ".png");
            EXPECT_GT(f->rect.size.width, 0);
            EXPECT_LE(f->rect.origin.x + f->rect.size.width, sheet->width) << name;
            EXPECT_LE(f->rect.origin.y + f->rect.size.height, sheet->height) << name;
        }
    }
}

TEST_F(ArtGenSet, EveryPictureIsAWellFormedPngOfItsSize) {
    size_t pictures = 0;
    for (const auto& [name, bytes] : artGenTree(out)) {
        if (!name.ends_with(".png") && !name.ends_with(".jpg"))
            continue;
        ++pictures;
        uint32_t w = 0, h = 0;
        long rows = artGenPngRows(bytes, w, h);
        ASSERT_GT(w, 0u) << name;
        EXPECT_LE(w, 8192u) << name;
        EXPECT_LE(h, 8192u) << name;
        EXPECT_EQ(rows, static_cast<long>(h) * (1 + 4 * static_cast<long>(w))) << name;
    }
    EXPECT_GT(pictures, 50u);
}

// Each avatar state has the frames the animation table times, in every facing, and the frames of
// one action differ, so walking, attacking and dying show as changes. The own character's and a
// monster's bodies stay apart when both atlases are loaded.
TEST_F(ArtGenSet, ActorAnimationsHaveTheTablesFrameCountsAndStayApart) {
    auto& anims = core::AnimationManager::getInstance();
    const std::vector<std::pair<int, int>> kinds = {
        {AVATAR_RES::CLOTH, 0}, {AVATAR_RES::MONSTER, 0}, {AVATAR_RES::NPC, 0}};
    for (const auto& [group, id] : kinds)
        for (int state = 0; state < static_cast<int>(LayerBattle::FRAME_INDEX.size()); ++state)
            for (int dir = 0; dir < 8; ++dir) {
                const auto& row = LayerBattle::FRAME_INDEX[static_cast<size_t>(state)];
                const auto expected =
                    static_cast<size_t>(std::count_if(row.begin(), row.end(), [](int u) { return u > 0; }));
                auto anim = anims.getActionAnimation(group, id, dir, state);
                ASSERT_TRUE(anim) << group << "/" << id << " state " << state << " dir " << dir;
                EXPECT_EQ(anim->frames.size(), expected) << group << " state " << state;
                for (const auto& name : anim->frames) {
                    const core::SpriteFrame* f = core::SpriteFrameManager::getInstance().getSpriteFrame(name);
                    ASSERT_NE(f, nullptr) << name;
                    EXPECT_EQ(f->texture, "anim/" + std::to_string(group) + "/" + std::to_string(id) + ".png") << name;
                }
            }
    // Pixels of two frames of the own character's walk (state 1, facing 2) differ.
    const std::vector<uint8_t> sheet = artGenRead(out / "anim/1/0.png");
    uint32_t w = 0, h = 0;
    ASSERT_GT(artGenPngRows(sheet, w, h), 0);
    auto walk = anims.getActionAnimation(AVATAR_RES::CLOTH, 0, 2, 1);
    ASSERT_TRUE(walk);
    ASSERT_GE(walk->frames.size(), 2u);
    EXPECT_NE(core::SpriteFrameManager::getInstance().getSpriteFrame(walk->frames[0])->rect.origin.x,
              core::SpriteFrameManager::getInstance().getSpriteFrame(walk->frames[1])->rect.origin.x);
}

// The pixels of a sheet drawn without row filters: one filter byte and four bytes a pixel a row.
std::vector<uint8_t> artGenPixels(const std::vector<uint8_t>& png, uint32_t& w, uint32_t& h) {
    std::vector<uint8_t> idat;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t len = artGenBe32(&png[at]);
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        if (type == "IHDR") {
            w = artGenBe32(&png[at + 8]);
            h = artGenBe32(&png[at + 12]);
        } else if (type == "IDAT") {
            idat.insert(idat.end(), &png[at + 8], &png[at + 8 + len]);
        }
        at += 12 + len;
    }
    std::vector<uint8_t> raw(static_cast<size_t>(h) * (1 + 4 * static_cast<size_t>(w)));
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, idat.data(), idat.size()) != Z_OK || size != raw.size())
        return {};
    return raw;
}

// Actor and effect frames stand on the map among the game's own names and numbers: no frame
// carries text. The top rows of each frame's left corner, where a label began and nothing of a
// body, a swing or a ring reaches, are clear.
TEST_F(ArtGenSet, ActorAndEffectFramesCarryNoText) {
    size_t frames = 0;
    for (const auto& e : fs::recursive_directory_iterator(out / "anim")) {
        if (e.path().extension() != ".atlas")
            continue;
        fs::path sheet = e.path();
        uint32_t w = 0, h = 0;
        const std::vector<uint8_t> px = artGenPixels(artGenRead(sheet.replace_extension(".png")), w, h);
        ASSERT_FALSE(px.empty()) << sheet;
        std::ifstream atlas(e.path());
        std::string word, name;
        int x = 0, y = 0, fw = 0, fh = 0;
        for (std::string line; std::getline(atlas, line);) {
            std::istringstream row(line);
            if (!(row >> word >> name >> x >> y >> fw >> fh) || word != "frame")
                continue;
            ++frames;
            size_t lit = 0;
            for (int yy = y; yy < y + std::min(fh, 4); ++yy)
                for (int xx = x; xx < x + std::min(fw, 24); ++xx)
                    lit += px[static_cast<size_t>(yy) * (1 + 4 * w) + 1 + 4 * static_cast<size_t>(xx) + 3] != 0;
            EXPECT_EQ(lit, 0u) << name << " in " << e.path();
        }
    }
    EXPECT_GT(frames, 1000u) << "the actors' and the effects' frames";
}

TEST_F(ArtGenSet, TheMapFileHoldsTheScenarioMapsCells) {
    const auto& map = testserver::Scenario::defaults().map;
    auto file = core::readMapFile(map.file);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, map.width);
    EXPECT_EQ(file->height, map.height);
    size_t blocked = 0;
    for (int y = 0; y < file->height; ++y)
        for (int x = 0; x < file->width; ++x)
            if (file->blocks[static_cast<size_t>(y) * file->width + x]) {
                ++blocked;
                EXPECT_TRUE(map.isBlocked(x, y)) << x << "," << y;
            }
    EXPECT_EQ(blocked, map.blocked.size());
    // The ground pieces cover the whole map in map pixels.
    const int cols = (map.width * core::TILE_WIDTH + 255) / 256, rows = (map.height * core::TILE_HEIGHT + 255) / 256;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            EXPECT_TRUE(host::FileUtils::getInstance().isFileExist(
                "map/" + map.file + "/" + map.file + "_r" + std::to_string(r) + "_c" + std::to_string(c) + ".jpg"))
                << r << "," << c;
}

TEST(ArtGenCanvas, LabelsAndBlendingMarkThePixelsTheyShould) {
    artgen::Canvas c(40, 10, 0x000000ff);
    int drawn = c.text(1, 1, "A1", 0xffffffff);
    EXPECT_EQ(drawn, artgen::Canvas::textWidth("A1"));
    size_t lit = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            lit += c.at(x, y) == 0xffffffffu;
    EXPECT_GT(lit, 10u);
    // Nothing lands right of the text.
    for (int y = 0; y < 10; ++y)
        for (int x = 1 + drawn; x < 40; ++x)
            EXPECT_EQ(c.at(x, y), 0x000000ffu) << x << "," << y;
    // Half-covering white over opaque black is an opaque mid grey.
    artgen::Canvas g(1, 1, 0x000000ff);
    g.blend(0, 0, 0xffffff80);
    EXPECT_EQ(g.at(0, 0) & 0xff, 0xffu);
    EXPECT_NEAR(static_cast<int>(g.at(0, 0) >> 24), 128, 2);
    // Drawing outside the picture does nothing.
    const uint32_t before = g.at(0, 0);
    g.fillRect(-5, -5, 3, 3, 0xff0000ff);
    g.line(-10, 3, -2, 8, 0xff0000ff, 3);
    g.set(1, 0, 0xff0000ff);
    EXPECT_EQ(g.at(0, 0), before);
}

} // namespace art_gen_test
