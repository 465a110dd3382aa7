// The welcome card, the function opening, the city lord's privileges and the synthesis product
// through the tips queue: pushes as real bytes, requests read back from the send buffer, the
// virtual clock; and every row of the registry built and closed once.
#include "TipsFixture.h"

#include "app/GlobalDef.h"
#include "app/PlayAudio.h"
#include "app/tips/TipsWelcome.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/WidgetBuilders.h"
#include "core/CacheManager.h"
#include "host/Audio.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tips_game_event_test {

using namespace tipstest;
using nlohmann::json;

class GameEventTips : public TipsFixture {
protected:
    GameEventTips() {
        oldPaths = host::FileUtils::getInstance().getSearchPaths();
        host::FileUtils::getInstance().addSearchPath(dir.path(), true);
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        G_SwitchEffect = 1; // sounds on, to hear the click
    }
    ~GameEventTips() override {
        host::FileUtils::getInstance().setSearchPaths(oldPaths);
        core::CacheManager::getInstance().reset();
        G_SwitchEffect = 0;
        PlayAudio::reset();
        host::AudioEngine::getInstance().reset();
    }
    // A picture file the texture cache can load, under the test's search path.
    void picture(const std::string& rel) {
        std::filesystem::path p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02", 24);
    }
    // Frames with the texture cache delivering, as the application runs them.
    void run(double s) {
        for (unsigned i = 0; i < static_cast<unsigned>(s * 60 + 0.5); ++i) {
            frames(1);
            core::CacheManager::getInstance().update();
        }
    }
    size_t sounds() const {
        size_t n = 0;
        for (const auto& c : host::AudioEngine::getInstance().headless()->calls)
            n += c.op == "play" && c.file == "sound/btnclick.mp3";
        return n;
    }
    std::vector<std::string> opened() const {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL))
            out.push_back(e.get<std::string>("str"));
        return out;
    }
    std::string texture(const std::string& name) const {
        auto img = widget<host::ImageView>(name);
        return img ? img->getTextureName() : "<none>";
    }
    bool visible(const std::string& name) const {
        auto w = widget<host::Node>(name);
        return w && w->isVisible();
    }
    // The rows of the tip's table view "list" (drawn on the next frame): the text of each row's
    // rich label.
    std::vector<std::string> rows() {
        frames(1);
        std::vector<std::string> out;
        auto list = widget<UITableView>("list");
        if (!list)
            return {"<no list>"};
        for (int64_t i = 1; i <= list->getTotalLength(); ++i) {
            auto cell = list->getModelByIndex(i);
            auto rich = cell ? std::dynamic_pointer_cast<UIRichLabel>(cell->getChildByName("richLabel")) : nullptr;
            std::string text = rich ? "" : "<no label>";
            if (rich)
                for (const auto& e : rich->getRichText()->getElements())
                    text += e.text;
            out.push_back(text);
        }
        return out;
    }
    std::vector<std::string> oldPaths;
};

TEST_F(GameEventTips, FunctionOpeningClosesOnlyAfterItsIconHasLanded) {
    picture("needload/OpenFun/fun_bag.png");
    push("showFun", R"({"name":"menu_bag","funName":"背包","showicon":"fun_bag"})");
    ASSERT_TRUE(tip());
    EXPECT_EQ(label("funTitle"), "背包");
    EXPECT_FALSE(visible("box_open"));
    EXPECT_TRUE(visible("imgFlyIcon"));
    // Its picture may change its size on arrival: the flight aims by the size it starts with.
    const float startWidth = widget<host::Widget>("imgFlyIcon")->getContentSize().width;
    const host::Rect s = HudPart::screen();
    EXPECT_TRUE(widget<host::Widget>("box_open")->getChildByName("funEffect"));
    run(0.25);
    EXPECT_EQ(texture("imgFlyIcon"), "needload/OpenFun/fun_bag.png");
    EXPECT_EQ(texture("imgShowFun"), "needload/OpenFun/fun_bag.png");
    // Still flying: a tap does nothing, not even the sound.
    tapAt({s.size.width / 2, s.size.height / 2});
    EXPECT_TRUE(tip());
    EXPECT_EQ(sounds(), 0u);
    run(0.3);
    EXPECT_TRUE(visible("box_open"));
    EXPECT_FALSE(visible("imgFlyIcon"));
    auto fly = widget<host::Widget>("imgFlyIcon");
    EXPECT_FLOAT_EQ(fly->getPositionX(), s.size.width / 2 + startWidth / 2);
    EXPECT_FLOAT_EQ(fly->getPositionY(), s.size.height / 2);
    EXPECT_TRUE(opened().empty());
    // Landed: a tap anywhere closes it with the sound and opens the function's screen.
    tapAt({10, 10});
    EXPECT_FALSE(tip());
    EXPECT_EQ(sounds(), 1u);
    EXPECT_EQ(opened(), std::vector<std::string>{"menu_bag"});
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(GameEventTips, FunctionOpeningGoesAfterSevenSecondsAndOpensNothingForNullOrEmpty) {
    struct Case {
        json panel;
        std::vector<std::string> opens;
    } cases[] = {{"main_skill", {"main_skill"}}, {"null", {}}, {"", {}}, {json(), {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel.dump());
        events.clear();
        show("funOpen", {{"openpanel", c.panel}, {"funName", "技能"}, {"icon", "../secret"}});
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
            return l.find("refused function icon") != std::string::npos;
        })) << "an unsafe icon name is refused";
        run(0.5 + 6.9);
        EXPECT_TRUE(tip());
        EXPECT_EQ(texture("imgShowFun").find("secret"), std::string::npos);
        run(0.2);
        EXPECT_FALSE(tip());
        EXPECT_EQ(opened(), c.opens);
        logs.clear();
    }
    // Pushed aside while flying and brought back, it flies again from the start.
    show("funOpen", {{"openpanel", "main_skill"}});
    run(0.3);
    show("confirm", {{"lblConfirm", "x"}});
    run(1);
    hide("confirm");
    EXPECT_TRUE(visible("imgFlyIcon"));
    EXPECT_FALSE(visible("box_open"));
    run(0.6);
    EXPECT_TRUE(visible("box_open"));
}

TEST_F(GameEventTips, WelcomeReportsTheGuideAndItsButtonRunsItsFourStepsInOrder) {
    show("welcome");
    ASSERT_TRUE(tip());
    const std::pair<std::string, std::string> shown{TipsWelcome::kGuidePath, R"({"actionid":"check","index":0})"};
    EXPECT_EQ(lastScript(), shown);
    const host::Rect s = HudPart::screen();
    auto box = widget<host::Widget>("box_start_game");
    EXPECT_EQ(box->getPosition(), (host::Vec2{s.size.width / 2, 0.6f * s.size.height}));
    EXPECT_EQ(texture("img_start_game"), "needload/img_start_game.png");
    // The step guide's first level finds the button under the tips layer by its name.
    auto button = util::getChildFromNode(layer, "btn_start_game");
    ASSERT_TRUE(button);
    auto effect = button->getChildByName("spriteEffect");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getPosition(), (host::Vec2{520, 32.5f}));
    // The card swallows every touch: a tap beside the box keeps it.
    tapAt({5, 5});
    EXPECT_TRUE(tip());

    // What was already sent when each event of the button went out.
    std::vector<std::string> steps;
    NetClient.proxy(layer)
        .addEventListener(std::string(Notify::EVENT_CONTINUE_TASK),
                          [&](const NotifyEvent&) { steps.push_back("continue after " + lastScript().first); })
        .addEventListener(std::string(Notify::EVENT_HIDE_TIPS),
                          [&](const NotifyEvent&) { steps.push_back("hide after " + lastScript().first); });
    const size_t before = sentCount();
    tap("btn_start_game");
    EXPECT_EQ(steps, (std::vector<std::string>{"continue after " + std::string(TipsWelcome::kGuidePath),
                                               "hide after task.task1000.reqTaskTips"}));
    EXPECT_EQ(lastScript(),
              (std::pair<std::string, std::string>{TipsWelcome::kGuidePath, R"({"actionid":"check","index":1})"}));
    EXPECT_EQ(sentCount(), before + 2);
    EXPECT_FALSE(tip());
}

TEST_F(GameEventTips, WelcomeReportsIndexZeroAgainWhenItComesBack) {
    show("welcome");
    show("confirm", {{"lblConfirm", "x"}});
    const size_t before = sentCount();
    hide("confirm");
    EXPECT_EQ(sentCount(), before + 1);
    EXPECT_EQ(lastScript().second, R"({"actionid":"check","index":0})");
    EXPECT_EQ(onLayer(), std::vector<std::string>{"tipsTipsWelcome"});
}

TEST_F(GameEventTips, SynthesisProductShowsDefaultsAndOneRowPerDescriptionEntry) {
    // Without tipsdata: empty labels, the type "装备", the picture "null", no rows.
    show("compose");
    EXPECT_EQ(label("lbl_name"), "");
    EXPECT_EQ(label("lbl_type"), "装备");
    EXPECT_EQ(label("lbl_level"), "");
    EXPECT_EQ(texture("img_icon"), "null");
    EXPECT_TRUE(rows().empty());
    // A tap beside it closes it.
    tapAt({5, 5});
    EXPECT_FALSE(tip());

    show("compose", {{"tipsdata",
                      {{"name", "屠龙刀"},
                       {"level", "Lv.3"},
                       {"icon", "picicon/520520520.png"},
                       {"desp", {"<font color=#FF0000>攻击+10</font>", "防御+5", 7, json::object()}}}}});
    EXPECT_EQ(label("lbl_name"), "屠龙刀");
    EXPECT_EQ(label("lbl_type"), "装备");
    EXPECT_EQ(label("lbl_level"), "Lv.3");
    EXPECT_EQ(texture("img_icon"), "picicon/520520520.png");
    EXPECT_EQ(rows(), (std::vector<std::string>{"攻击+10", "防御+5", "7", ""}));
    auto list = widget<UITableView>("list");
    auto cell = list->getModelByIndex(1);
    ASSERT_TRUE(cell);
    auto rich = cell->getChildByName("richLabel");
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->getPosition(), (host::Vec2{6, 16}));
    EXPECT_FLOAT_EQ(rich->getContentSize().width, list->getContentSize().width);
    hide("compose");

    // One text is one row; a picture path outside the picture folders loads "null".
    for (const char* bad : {"../../x.png", "/abs/x.png", "res/x.png"}) {
        SCOPED_TRACE(bad);
        show("compose", {{"tipsdata", {{"type", "材料"}, {"icon", bad}, {"desp", "单行"}}}});
        EXPECT_EQ(label("lbl_type"), "材料");
        EXPECT_EQ(texture("img_icon"), "null");
        EXPECT_EQ(rows(), std::vector<std::string>{"单行"});
        hide("compose");
    }
    // tipsdata that is no record counts as absent.
    show("compose", {{"tipsdata", "x"}});
    EXPECT_EQ(label("lbl_type"), "装备");
}

TEST_F(GameEventTips, KingCityShowsItsThreeRowsUntilHidden) {
    show("kingcity");
    EXPECT_EQ(rows(), (std::vector<std::string>{"专属特权：", "    称号：皇家城主专属称号，全服唯一",
                                                "    福利：成为城主，获得海量灵符"}));
    auto list = widget<UITableView>("list");
    auto cell = list->getModelByIndex(2);
    ASSERT_TRUE(cell);
    auto rich = std::dynamic_pointer_cast<UIRichLabel>(cell->getChildByName("richLabel"));
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->getPosition(), (host::Vec2{16, 16}));
    EXPECT_EQ(rich->getRichText()->getElements()[0].color, (host::Color3B{0xAA, 0xFF, 0x85}));
    // No timer closes it.
    run(30);
    EXPECT_TRUE(tip());
    hide("kingcity");
    EXPECT_FALSE(tip());
}

TEST_F(GameEventTips, EveryRowOfTheRegistryBuildsItsTipAndClosesByItsKey) {
    std::vector<std::string> built;
    for (const auto& [key, row] : UITipsManager::tipsConfig()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(row.factory);
        show(key);
        // A tip may refuse an empty request and close itself at once (the player menu does).
        const auto shown = onLayer();
        EXPECT_LE(shown.size(), 1u);
        if (!shown.empty()) {
            EXPECT_EQ(shown[0], "tips" + row.name);
            built.push_back(key);
        }
        hide(key);
        EXPECT_TRUE(onLayer().empty());
        EXPECT_TRUE(UITipsManager::state().eventQuene.empty());
        EXPECT_FALSE(layer->isVisible());
    }
    for (const char* key : {"welcome", "funOpen", "kingcity", "compose"})
        EXPECT_NE(std::find(built.begin(), built.end(), key), built.end()) << key;
}

} // namespace tips_game_event_test
