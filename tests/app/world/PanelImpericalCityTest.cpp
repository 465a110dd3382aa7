// The imperial-city war screen: the opening request, the four destinations and the close, the
// labels, the three seats (empty-seat mark, body by cloth or bare body, weapon loaded once per
// holder, wing animations only for real wing values), loads that land late, pushes of another kind,
// and the rules while the info label is held.
#include "app/panels/world/PanelImpericalCity.h"

#include "app/init.h"
#include "app/layers/LayerAlert.h"
#include "core/AnimationManager.h"
#include "core/Downloader.h"
#include "core/NativeCore.h"
#include "core/SpriteFrameManager.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/HeldDownloads.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace panel_imperical_city_test {

using nlohmann::json;
using utiltest::tapThrough;

// Key for opening the panel and finding its widgets. Pushes address the same screen by another
// name, PanelImpericalCity, as answer() does.
constexpr const char* kCity = "extend_kingWar";
constexpr const char* kCityPath = "npc.huangcheng.onPanelData";

// Each test starts with the screen already open and its opening request already recorded, so a
// test that compares requests either counts that one in or calls forgetRequests() first. The
// pictures in art, the recorded plays and the open panel are shared by the helpers below, which
// look widgets up afresh on each call and so stay valid after a close and reopen.
class ImpericalCityScreen : public screentest::ScreenFixture {
protected:
    // Pictures and wing atlases come from a temporary folder; the animation runner records what
    // each sprite is given to play.
    ImpericalCityScreen() {
        // Both managers are single instances that outlive a test, so they are reset before the
        // screen opens and again in the destructor. Otherwise wing animations or atlases kept from
        // one test could answer for the next.
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        auto& files = host::FileUtils::getInstance();
        // Taken before the temporary folder is added, because the destructor puts back exactly
        // this list.
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        // The callback writes into this fixture's plays, so it must not be called once the fixture
        // is gone. A null animation is not recorded, which means an entry in plays stands for an
        // animation that really was there to play.
        core::AnimationManager::getInstance().setRunner([this](const host::NodePtr& node, const core::AnimationPtr& a) {
            if (a)
                plays.push_back({node, a->group, a->id});
        });
        // The atlases have to exist before a wing is asked for. The tests wear wings 19002 to
        // 19004, which need ids 1 to 3.
        for (int id : {1, 2, 3, 4})
            wingAtlas(id);
        open(kCity);
        settle();
    }
    ~ImpericalCityScreen() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
    }

    // Writes a one-frame atlas where the wing animation of this id is looked for, under anim, then
    // the wing group, then the id. Creating the folder again for the next id does no harm.
    void wingAtlas(int id) {
        const std::string folder = art.path() + "anim/" + std::to_string(AVATAR_RES::WING);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + std::to_string(id) + ".atlas") << "frame wing" << id << " 0 0 8 8\n";
    }
    // A picture on the device.
    void picture(const std::string& path) {
        // The parent folders are made first, since an output stream does not create them. The
        // content is no real image, which is enough because the tests compare picture names and
        // never look at pixels.
        const std::filesystem::path at = art.path() + path;
        std::filesystem::create_directories(at.parent_path());
        std::ofstream(at, std::ios::binary) << "png";
    }
    // Makes a type id known and ties it to the icon number its picture is named after:
    // config(30001, 555) leads to cloth/555.png, not cloth/30001.png. Ids that the tests need to
    // be unknown, 30002 and 29999, must never be passed here.
    static void config(int typeId, int iconId) {
        ItemCfg c;
        c.Id = typeId;
        c.Name = "city" + std::to_string(typeId);
        c.IconId = iconId;
        ItemConfig.LoadConfig(c);
    }
    // Adds the cmd that the screen accepts to its own copy of the body, so callers give only the
    // fields. The body must be an object, or null, which becomes one; a string key on a list would
    // throw. It settles before returning, so a picture already on the device can be checked at
    // once.
    void answer(json body) {
        body["cmd"] = "panel";
        push("PanelImpericalCity", body);
        settle();
    }
    // An answer with one seat filled and the others left out.
    void seatAnswer(int n, const json& seat) {
        // Seat numbers run from 1 to 3 and index this table less one: seat 2 is ViceAdminInfo and
        // seat 3 is ViceInfo. Because the other two lists are left out, this call also empties the
        // other two seats.
        static const char* lists[] = {"kingInfo", "ViceAdminInfo", "ViceInfo"};
        answer({{lists[n - 1], json::array({seat})}});
    }

    host::NodePtr holderOf(int n) { return widget(kCity, "innerlooks_" + std::to_string(n)); }
    // Gives null both when the holder is missing and when the child has not been made yet, which
    // the tests use to tell a seat that never had a mark.
    host::NodePtr layer(int n, const char* name) {
        auto h = holderOf(n);
        return h ? h->getChildByName(name) : nullptr;
    }
    // What a body or weapon sprite shows: its picture when visible, "" when it shows none.
    std::string look(int n, const char* name) {
        // A missing sprite gives a text of its own rather than the empty one, so a check for an
        // empty seat cannot pass merely because the sprite was never made.
        auto s = std::dynamic_pointer_cast<host::Sprite>(layer(n, name));
        if (!s)
            return "<no sprite>";
        return s->isVisible() ? s->getPictureName() : "";
    }
    // True only for a mark that exists, is visible and carries the right picture. A false result
    // therefore does not say whether the mark is hidden or was never made.
    bool markShown(int n) {
        auto mark = std::dynamic_pointer_cast<host::ImageView>(layer(n, "img_xuwei"));
        return mark && mark->isVisible() && mark->getTextureName() == "someone";
    }
    host::NodePtr wingEffect(int n) {
        auto wing = layer(n, "img_wing");
        return wing ? wing->getChildByName("wingEffect") : nullptr;
    }
    // The wing animations the seat's effect was given, in order.
    std::vector<int> wingPlays(int n) {
        // Only plays on the effect node that is there now are counted, so a seat whose wing was
        // taken off and put on again starts with an empty list. Without an effect the result is
        // empty, whatever was played before. A node that has died locks to null and can never
        // match.
        std::vector<int> out;
        auto effect = wingEffect(n);
        for (const auto& p : plays)
            if (effect && p.node.lock() == effect && p.group == AVATAR_RES::WING)
                out.push_back(p.id);
        return out;
    }
    // Reads the weapon id the screen keeps on the holder node to decide whether a load is needed.
    // No value means either that nothing is remembered or that the holder is missing.
    std::optional<int64_t> rememberedWeapon(int n) {
        auto h = holderOf(n);
        const int64_t* id = h ? h->getUser<int64_t>("curWeaponId") : nullptr;
        return id ? std::optional<int64_t>(*id) : std::nullopt;
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kCity, name);
        return t ? t->getString() : "<none>";
    }
    std::vector<json> sent() { return scriptsTo(kCityPath); }

    struct Play {
        // Held weakly so that recording a play does not keep a removed sprite alive.
        host::NodeWeak node;
        int group, id;
    };
    std::vector<Play> plays;
    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
};

TEST_F(ImpericalCityScreen, OpeningAsksForTheCityAndLoadsTheTwoPictures) {
    // The comparison is with the whole list, so a second request on opening would fail as well as
    // a wrong one.
    EXPECT_EQ(sent(), std::vector<json>{json({{"cmd", "cityPanel"}})});
    EXPECT_EQ(label("lbl_open_time"), "");
    // The first opening ran without these files. They are written now and the screen is opened
    // again so that the load can find them on the device.
    picture("needload/img_wuhun_bg.png");
    picture("needload/img_huangcheng.png");
    close(kCity);
    open(kCity);
    settle();
    const std::pair<const char*, const char*> pictures[] = {{"bg", "needload/img_wuhun_bg.png"},
                                                            {"panelbgleft", "needload/img_huangcheng.png"}};
    for (const auto& [name, path] : pictures) {
        auto image = widget<host::ImageView>(kCity, name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->getTextureName(), path);
        EXPECT_FALSE(image->isTouchEnabled()) << name;
    }
}

TEST_F(ImpericalCityScreen, EachButtonSendsItsDestinationAndClosesTheScreen) {
    const std::pair<const char*, int> cases[] = {
        {"btn_go_city", 1}, {"btnSuiji1", 2}, {"btnSuiji2", 3}, {"btnSuiji3", 4}};
    for (const auto& [button, num] : cases) {
        SCOPED_TRACE(button);
        // A button closes the screen, so from the second case on it has to be opened again.
        if (!isOpen(kCity)) {
            open(kCity);
            settle();
        }
        // Drops the cityPanel request that opening sends, leaving the deliver request as the only
        // one to compare.
        forgetRequests();
        screentest::PlayedSounds sounds;
        tapThrough(widget(kCity, button));
        frames(1);
        // The number belongs to the button and not to its name: btnSuiji1 sends 2, because
        // btn_go_city already has 1.
        EXPECT_EQ(sent(), std::vector<json>{json({{"cmd", "deliver"}, {"num", num}})});
        EXPECT_FALSE(isOpen(kCity));
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
    }
}

TEST_F(ImpericalCityScreen, LabelsShowTextsAndNumbersAndKeepTheirTextForOtherKinds) {
    answer({{"openTime", "每日20:00"}, {"guildName", "龙腾"}});
    auto guild = widget(kCity, "lbl_guild_name");
    ASSERT_TRUE(guild);
    EXPECT_EQ(guild->getLocalZOrder(), 10);
    struct Case {
        const char* what;
        json value; // null: the field is left out
        std::string shown;
    };
    // Texts and numbers are shown, and an empty text counts as a text and clears the label.
    // Records, lists and booleans are passed over. Mark-up is expected back letter for letter.
    const Case cases[] = {
        {"a text", "周六21:00", "周六21:00"},
        {"a number", 2030, "2030"},
        {"the empty text", "", ""},
        {"a record", {{"t", 1}}, "<kept>"},
        {"a list", json::array({1}), "<kept>"},
        {"true", true, "<kept>"},
        {"left out", nullptr, "<kept>"},
        {"mark-up", "<font color=#ff0000>红</font>", "<font color=#ff0000>红</font>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives both labels a known text first, so that a label which kept its text can be told
        // from one that was cleared or still shows the previous case.
        answer({{"openTime", "前"}, {"guildName", "前会"}});
        json body = json::object();
        // A null value stands for leaving the field out altogether: the body sent is then an empty
        // object, not one with null fields.
        if (!c.value.is_null())
            body = {{"openTime", c.value}, {"guildName", c.value}};
        answer(body);
        const bool kept = c.shown == "<kept>";
        EXPECT_EQ(label("lbl_open_time"), kept ? "前" : c.shown);
        EXPECT_EQ(label("lbl_guild_name"), kept ? "前会" : c.shown);
    }
}

TEST_F(ImpericalCityScreen, AnAnswerWithoutHoldersShowsThreeEmptySeats) {
    // Gives the cloth and the weapon icons that differ from their type ids, so the paths checked
    // below can only come from the configuration.
    config(30001, 555);
    config(20001, 300);
    picture("vipassana/cloth/555.png");
    picture("vipassana/weapon/300.png");
    // All three seats are filled first, and this is asserted, so that the emptiness checked
    // afterwards is the work of the second answer and not the state the screen opened in. Wing
    // 19002 is one past the base 19001 and so plays animation 1.
    const json full = {{"cloth", 30001}, {"weapon", 20001}, {"wing", 19002}, {"gender", 200}, {"name", "甲"}};
    answer(
        {{"kingInfo", json::array({full})}, {"ViceAdminInfo", json::array({full})}, {"ViceInfo", json::array({full})}});
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(look(n, "img_role"), "vipassana/cloth/555.png") << n;
        ASSERT_EQ(look(n, "img_weapon"), "vipassana/weapon/300.png") << n;
        ASSERT_EQ(wingPlays(n), std::vector<int>{1}) << n;
        ASSERT_FALSE(markShown(n)) << n;
    }
    // One answer covers both ways to be empty: ViceAdminInfo is an empty list, while kingInfo and
    // ViceInfo are not in the answer at all.
    answer({{"ViceAdminInfo", json::array()}});
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(markShown(n));
        EXPECT_EQ(look(n, "img_role"), "");
        EXPECT_EQ(look(n, "img_weapon"), "");
        EXPECT_FALSE(wingEffect(n)) << "an empty seat wears no wing";
        EXPECT_EQ(label("lbl_name" + std::to_string(n)), "");
        // The remembered weapon has to go along with the sprite. If it stayed, the same weapon
        // coming back would be taken as already shown and not be loaded.
        EXPECT_EQ(rememberedWeapon(n), std::nullopt);
        auto mark = layer(n, "img_xuwei");
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->getPosition(), (host::Vec2{-20, -20}));
    }
}

TEST_F(ImpericalCityScreen, WhatCountsAsAnEmptySeat) {
    struct Case {
        const char* what;
        json list; // the king's list
        std::string name;
    };
    // A seat is occupied by a usable number other than zero or below in gender, cloth, weapon or
    // wing, and none of these rows has one. Numbers given as texts do not count, nor do 1e300 and
    // 18446744073709551615, which do not fit a signed 64-bit integer. A name is still shown but
    // does not occupy the seat, so the mark and a name can appear together.
    const Case cases[] = {
        {"no list but a text", "国王", ""},
        {"a record in place of a list", {{"gender", 200}}, ""},
        {"a list of a number", json::array({5}), ""},
        {"an empty record", json::array({json::object()}), ""},
        {"only a name", json::array({{{"name", "无名"}}}), "无名"},
        {"a name that is a number", json::array({{{"name", 77}}}), "77"},
        {"numbers given as texts", json::array({{{"gender", "200"}, {"cloth", "30001"}, {"wing", "19002"}}}), ""},
        {"zero and below", json::array({{{"gender", 0}, {"cloth", -3}, {"weapon", -1}, {"wing", -19000}}}), ""},
        {"false and null", json::array({{{"gender", false}, {"cloth", nullptr}, {"name", false}}}), ""},
        {"beyond 64 bits", json::array({{{"gender", 1e300}, {"cloth", 18446744073709551615ULL}}}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer({{"kingInfo", c.list}});
        EXPECT_TRUE(markShown(1));
        EXPECT_EQ(look(1, "img_role"), "");
        EXPECT_EQ(look(1, "img_weapon"), "");
        EXPECT_FALSE(wingEffect(1));
        EXPECT_EQ(label("lbl_name1"), c.name);
    }
}

TEST_F(ImpericalCityScreen, TheBodyComesFromTheClothOrTheBareBodyOfTheGender) {
    config(30001, 555);
    config(20001, 300);
    // The picture 30001.png is there as a decoy: were the body named after the cloth id instead of
    // its icon 555, it would load and the case would fail on the name. 30002.png must exist
    // because an unknown cloth falls back to its own id.
    for (const char* p : {"vipassana/cloth/10000000.png", "vipassana/cloth/10000001.png", "vipassana/cloth/555.png",
                          "vipassana/cloth/30002.png", "vipassana/cloth/30001.png"})
        picture(p);
    struct Case {
        const char* what;
        json seat;
        std::string body; // "" for none
    };
    // Gender 200 gives the bare body 10000000, and another gender or none gives 10000001. A cloth
    // goes before the gender, and 30001.8 is cut to 30001, which is known and has icon 555. The
    // cloth -5 shows no body at all: it is not treated as a missing cloth, so the bare body of
    // gender 200 does not step in, yet the gender keeps the seat occupied.
    const Case cases[] = {
        {"gender 200 alone", {{"gender", 200}}, "vipassana/cloth/10000000.png"},
        {"another gender", {{"gender", 201}}, "vipassana/cloth/10000001.png"},
        {"gender 1", {{"gender", 1}}, "vipassana/cloth/10000001.png"},
        {"a weapon and no gender", {{"weapon", 20001}}, "vipassana/cloth/10000001.png"},
        {"a wing alone", {{"wing", 19003}}, "vipassana/cloth/10000001.png"},
        {"a known cloth", {{"cloth", 30001}, {"gender", 200}}, "vipassana/cloth/555.png"},
        {"a known cloth as a fraction", {{"cloth", 30001.8}}, "vipassana/cloth/555.png"},
        {"an unknown cloth", {{"cloth", 30002}, {"gender", 200}}, "vipassana/cloth/30002.png"},
        {"a cloth below zero", {{"cloth", -5}, {"gender", 200}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seatAnswer(1, c.seat);
        EXPECT_EQ(look(1, "img_role"), c.body);
        EXPECT_FALSE(markShown(1)) << "an occupied seat";
        auto body = layer(1, "img_role");
        ASSERT_TRUE(body);
        EXPECT_EQ(body->getPosition(), (host::Vec2{0, 32}));
    }
    // The seat alone was drawn: the others stay empty.
    EXPECT_TRUE(markShown(2));
    EXPECT_TRUE(markShown(3));
}

TEST_F(ImpericalCityScreen, OnlyAWingValuePastTheBaseAsksForItsAnimation) {
    struct Case {
        const char* what;
        json wing;
        std::vector<int> plays; // on a seat that had no wing before
    };
    // The animation id is the wing value less 19001, and it must be at least 1, so 19002 plays 1
    // and 19001 plays nothing. The largest row leaves 4294967296, which does not fit a 32-bit id
    // and must be refused rather than cut down.
    const Case cases[] = {
        {"0", 0, {}},
        {"the base itself", 19001, {}},
        {"one past the base", 19002, {1}},
        {"below zero", -19000, {}},
        {"past the animation ids", 19001.0 + 4294967296.0, {}},
        {"a text", "19002", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the wing of the previous case off, so that an effect found afterwards was made by
        // this case and wingPlays() counts from nothing.
        seatAnswer(1, {{"gender", 200}}); // no wing first
        ASSERT_FALSE(wingEffect(1));
        seatAnswer(1, {{"gender", 200}, {"wing", c.wing}});
        EXPECT_EQ(wingPlays(1), c.plays);
        EXPECT_EQ(wingEffect(1) != nullptr, !c.plays.empty());
    }
    // A second wing plays on the same effect; a wing taken off leaves none.
    seatAnswer(1, {{"gender", 200}, {"wing", 19003}});
    // Kept to compare by identity: the next wing must reuse this very node, and its list then
    // holds both plays, 2 for 19003 and 3 for 19004.
    auto effect = wingEffect(1);
    ASSERT_TRUE(effect);
    seatAnswer(1, {{"gender", 200}, {"wing", 19004}});
    EXPECT_EQ(wingEffect(1), effect);
    EXPECT_EQ(wingPlays(1), (std::vector<int>{2, 3}));
    // The base value counts as no wing, so it removes the effect. The img_wing node that carried
    // it stays in place.
    seatAnswer(1, {{"gender", 200}, {"wing", 19001}});
    EXPECT_FALSE(wingEffect(1));
    auto wingHolder = layer(1, "img_wing");
    ASSERT_TRUE(wingHolder);
    EXPECT_EQ(wingHolder->getPosition(), (host::Vec2{0, 0}));
}

TEST_F(ImpericalCityScreen, TheSameWeaponTwiceIsLoadedOnce) {
    config(20001, 300);
    // Two ids with one picture make it possible to tell whether the holder remembers the weapon id
    // or the picture path.
    config(20002, 300); // another weapon with the same picture
    config(20003, 301);
    picture("vipassana/weapon/300.png");
    picture("vipassana/weapon/301.png");
    const std::string first = "vipassana/weapon/300.png";
    seatAnswer(2, {{"gender", 200}, {"weapon", 20001}});
    EXPECT_EQ(look(2, "img_weapon"), first);
    EXPECT_EQ(pictureLoads[first], 1);
    EXPECT_EQ(rememberedWeapon(2), 20001);
    // The gender and the name change while the weapon does not, so the seat really is drawn again
    // and only the weapon load is skipped.
    seatAnswer(2, {{"gender", 201}, {"weapon", 20001}, {"name", "乙"}});
    EXPECT_EQ(pictureLoads[first], 1) << "the same weapon is not loaded again";
    EXPECT_EQ(look(2, "img_weapon"), first);
    // The holder remembers the weapon, not its picture.
    seatAnswer(2, {{"gender", 200}, {"weapon", 20002}});
    // The picture is the same, but 20002 is not the remembered id, so the load is made a second
    // time.
    EXPECT_EQ(pictureLoads[first], 2);
    EXPECT_EQ(rememberedWeapon(2), 20002);
    // A weapon without a configuration leaves the one shown.
    seatAnswer(2, {{"gender", 200}, {"weapon", 29999}});
    EXPECT_EQ(look(2, "img_weapon"), first);
    // The id without a configuration must not be remembered, since the sprite still shows the
    // weapon of 20002.
    EXPECT_EQ(rememberedWeapon(2), 20002);
    seatAnswer(2, {{"gender", 200}, {"weapon", 20003}});
    EXPECT_EQ(look(2, "img_weapon"), "vipassana/weapon/301.png");
    // Each holder remembers its own.
    seatAnswer(3, {{"gender", 200}, {"weapon", 20003}});
    EXPECT_EQ(look(3, "img_weapon"), "vipassana/weapon/301.png");
    EXPECT_EQ(look(2, "img_weapon"), "") << "seat 2 was left out of this answer";
}

TEST_F(ImpericalCityScreen, ARemovedWeaponIsHiddenAndLoadedAgainWhenItReturns) {
    config(20001, 300);
    const std::string path = "vipassana/weapon/300.png";
    picture(path);
    struct Case {
        const char* what;
        json seat;
    };
    // Each of these takes the weapon away. The first three keep the seat occupied through the
    // gender, and the last empties the seat as well.
    const Case cases[] = {
        {"weapon 0", {{"gender", 200}, {"weapon", 0}}},
        {"no weapon field", {{"gender", 200}}},
        {"a weapon as a text", {{"gender", 200}, {"weapon", "20001"}}},
        {"the seat emptied", json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seatAnswer(1, {{"gender", 200}, {"weapon", 20001}});
        ASSERT_EQ(look(1, "img_weapon"), path);
        // The count runs on through the cases, so each one compares with its own start. In the
        // first case it goes from 1 to 2. The second case begins with the weapon still worn, which
        // loads nothing, and goes from 2 to 3.
        const int loads = pictureLoads[path];
        seatAnswer(1, c.seat);
        auto weapon = std::dynamic_pointer_cast<host::Sprite>(layer(1, "img_weapon"));
        ASSERT_TRUE(weapon);
        EXPECT_FALSE(weapon->isVisible());
        // Hiding alone is not enough: the picture must be let go too, so that making the sprite
        // visible again cannot bring back the old weapon.
        EXPECT_EQ(weapon->getPictureName(), "");
        EXPECT_EQ(rememberedWeapon(1), std::nullopt);
        seatAnswer(1, {{"gender", 200}, {"weapon", 20001}});
        EXPECT_EQ(look(1, "img_weapon"), path);
        EXPECT_EQ(pictureLoads[path], loads + 1);
    }
}

TEST_F(ImpericalCityScreen, ChildrenAreMadeOnceInTheirOrder) {
    answer(json::object());
    auto h = holderOf(1);
    ASSERT_TRUE(h);
    // Reads the children afresh on each call and takes h by reference. After the reopening below,
    // h must be set to the new holder before this is called again.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& child : h->getChildren())
            if (child)
                out.push_back(child->getName());
        return out;
    };
    const std::vector<std::string> order = names();
    // The seat was empty in its first answer, so the mark was made first. Filling and emptying it
    // afterwards must neither add children nor move them.
    EXPECT_EQ(order, (std::vector<std::string>{"img_xuwei", "img_wing", "img_role", "img_weapon"}));
    seatAnswer(1, {{"gender", 200}, {"wing", 19002}});
    answer(json::object());
    EXPECT_EQ(names(), order);
    // Occupied from the start, a seat has no mark until it is first empty.
    close(kCity);
    open(kCity);
    settle();
    seatAnswer(1, {{"gender", 200}});
    EXPECT_FALSE(layer(1, "img_xuwei"));
    answer(json::object());
    h = holderOf(1);
    ASSERT_TRUE(h);
    // Here the mark is made last, by the first answer that empties the seat, and so it stands
    // after the other three.
    EXPECT_EQ(names(), (std::vector<std::string>{"img_wing", "img_role", "img_weapon", "img_xuwei"}));
}

// Pictures missing from the device are fetched, and the fetches are answered when the test says.
class ImpericalCityLateLoads : public ImpericalCityScreen, public screentest::HeldDownloads {
protected:
    // Answers every fetch held so far and lets the results reach the screen. Until this is called,
    // a picture known only to the transport stays on its way.
    void arrive() {
        transport->answerAll();
        settle();
        settle();
    }
};

TEST_F(ImpericalCityLateLoads, APictureLandingAfterTheSeatChangedIsNotShown) {
    config(20001, 300);
    // These files are only at the far end of the transport, unlike those written by picture(), so
    // the seat has to wait for them.
    transport->files["vipassana/cloth/10000000.png"] = "png";
    transport->files["vipassana/weapon/300.png"] = "png";
    seatAnswer(1, {{"gender", 200}, {"weapon", 20001}});
    EXPECT_EQ(look(1, "img_role"), "");
    // Empties the seat while both loads are still under way. Each must find on landing that it is
    // no longer wanted.
    answer(json::object());
    arrive();
    EXPECT_EQ(look(1, "img_role"), "");
    EXPECT_EQ(look(1, "img_weapon"), "");
    // Both are on the device now and come at once.
    seatAnswer(1, {{"gender", 200}, {"weapon", 20001}});
    EXPECT_EQ(look(1, "img_role"), "vipassana/cloth/10000000.png");
    EXPECT_EQ(look(1, "img_weapon"), "vipassana/weapon/300.png");
}

TEST_F(ImpericalCityLateLoads, AnOlderBodyLandingLastLeavesTheNewerOne) {
    config(30001, 555);
    transport->files["vipassana/cloth/555.png"] = "png";
    // The second body is on the device and shows at once, while the cloth asked for earlier is
    // held. This makes the older load land last.
    picture("vipassana/cloth/10000001.png");
    seatAnswer(1, {{"cloth", 30001}});
    seatAnswer(1, {{"gender", 2}});
    EXPECT_EQ(look(1, "img_role"), "vipassana/cloth/10000001.png");
    arrive();
    EXPECT_EQ(look(1, "img_role"), "vipassana/cloth/10000001.png");
}

TEST_F(ImpericalCityLateLoads, ClosingBeforeALoadLandsIsQuiet) {
    transport->files["vipassana/cloth/10000000.png"] = "png";
    seatAnswer(1, {{"gender", 200}});
    // This pointer keeps the sprite alive past the close, so that its picture can still be read
    // after the load has landed.
    auto body = std::dynamic_pointer_cast<host::Sprite>(layer(1, "img_role"));
    ASSERT_TRUE(body);
    const std::string before = body->getPictureName();
    close(kCity);
    arrive();
    EXPECT_FALSE(isOpen(kCity));
    EXPECT_EQ(body->getPictureName(), before) << "a load landing after the close is not applied";
}

TEST_F(ImpericalCityScreen, PushesOfAnotherKindChangeNothing) {
    answer({{"openTime", "先前"}, {"kingInfo", json::array({{{"gender", 200}, {"name", "王"}}})}});
    // Drops the opening request, so the final check shows that none of these pushes made the
    // screen ask again.
    forgetRequests();
    // In order: another screen's type, another cmd, no cmd, a text cut off in the middle, and a
    // list as the root. The first three carry a new time and an empty king's list, so applying any
    // of them would change the label and bring up the empty-seat mark.
    const std::pair<std::string, std::string> pushes[] = {
        {"PanelVorkas", R"({"cmd":"panel","openTime":"别的","kingInfo":[]})"},
        {"PanelImpericalCity", R"({"cmd":"cityPanel","openTime":"别的","kingInfo":[]})"},
        {"PanelImpericalCity", R"({"openTime":"别的","kingInfo":[]})"},
        {"PanelImpericalCity", R"({"cmd":"panel","openTime":"别)"},
        {"PanelImpericalCity", R"([{"cmd":"panel"}])"},
    };
    for (const auto& [type, body] : pushes) {
        SCOPED_TRACE(body);
        push(type, body);
        settle();
        EXPECT_EQ(label("lbl_open_time"), "先前");
        EXPECT_EQ(label("lbl_name1"), "王");
        EXPECT_FALSE(markShown(1));
    }
    EXPECT_EQ(sent(), std::vector<json>{});
}

TEST_F(ImpericalCityScreen, TheRulesShowOnlyWhileTheLabelIsHeld) {
    const std::vector<std::string> rules = {
        "<font color=#E7BA52 size=18>皇城战说明：</font>",
        "<font color=#b2a58b>1.新区<font color=#30ff00>第4天</font>,自动开启<font "
        "color=#30ff00>首次</font>皇城战</font>",
        "<font color=#ffff00>2.新区首次城战，城主额外获得爵位捐献前6名总和50%的奖励</font>",
        "<font color=#b2a58b>3.老区<font color=#30ff00></font>每天自动开启皇城战</font>",
        "<font color=#b2a58b>4.<font color=#30ff00>所有</font>行会均可参战</font>",
        "<font color=#b2a58b>5.<font color=#30ff00>20:30</font>才能进入皇宫，<font "
        "color=#30ff00>20:30</font>最终占领皇宫的行会将拥有皇城归属权</font>",
        "<font color=#30ff00>6.进入皇宫后可获得皇宫积分，皇宫内生存时间越长积分越多</font>",
        "<font color=#ffff00>7.21:00点城战结束，将依据个人积分除以总积分所得占比，瓜分奖池</font>",
    };
    // Gives the names of the rows in the tips box, or nothing when the box is gone or hidden. Both
    // count as closed to the checks below.
    auto boxLines = [] {
        std::vector<std::string> out;
        auto tips = LayerAlert::state().tips.lock();
        if (!tips || !tips->isVisibleInTree())
            return out;
        if (auto list = std::dynamic_pointer_cast<host::ListView>(tips->findByName("tipsList")))
            for (const auto& item : list->getItems())
                out.push_back(item->getName());
        return out;
    };
    // The four ways a hold can end. Each must take the box away, including the close, where no
    // touch event ends the hold.
    enum class Lift { Ended, Cancelled, SlidOff, ScreenClosed };
    const std::pair<const char*, Lift> cases[] = {{"the finger lifted", Lift::Ended},
                                                  {"the touch cancelled", Lift::Cancelled},
                                                  {"the finger slid off and lifted", Lift::SlidOff},
                                                  {"the screen closed", Lift::ScreenClosed}};
    forgetRequests();
    for (const auto& [what, lift] : cases) {
        SCOPED_TRACE(what);
        if (!isOpen(kCity)) {
            open(kCity);
            settle();
            forgetRequests();
        }
        auto info = widget(kCity, "Text_21");
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->isTouchEnabled());
        screentest::PlayedSounds sounds;
        const host::Size s = info->getContentSize();
        const host::Vec2 at = info->convertToWorldSpace({s.width / 2, s.height / 2});
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        frames(1);
        // Only the number of rows is compared here. The texts themselves are checked through the
        // infoTable of the alert event.
        EXPECT_EQ(boxLines().size(), rules.size());
        auto raised = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_FALSE(raised.empty());
        EXPECT_EQ(raised.back().fields["infoTable"], json(rules));
        EXPECT_EQ(raised.back().get<std::string>("panel"), "tips");
        if (lift == Lift::Ended)
            touches.touchEnded(1, at);
        else if (lift == Lift::Cancelled)
            touches.touchCancelled(1, at);
        else if (lift == Lift::SlidOff) {
            // Four times the label's width and height lies well outside it, so the finger is
            // lifted away from the label.
            const host::Vec2 away = info->convertToWorldSpace({s.width * 4, s.height * 4});
            touches.touchMoved(1, away);
            touches.touchEnded(1, away);
        } else
            close(kCity);
        frames(1);
        EXPECT_EQ(boxLines(), std::vector<std::string>{});
        EXPECT_EQ(sounds.files(), std::vector<std::string>{}) << "holding plays no click";
        EXPECT_EQ(sent(), std::vector<json>{}) << "holding asks nothing";
        // When the screen was closed instead, touch 1 was never ended. It is dropped here so that
        // it does not stay down after the case.
        touches.cancelAllTouches();
    }
}

} // namespace panel_imperical_city_test
