/*
 * Checks the rules of the tips queue, then the confirm and alert tips that pass through it. A show
 * adds an entry and builds it in front; a hide takes an entry away, and the entry now in front is
 * built anew from its stored event, so nothing typed or ticked in a tip survives being covered.
 * Tests compare the queue's length with what is on the layer, and for three rows also with the
 * counters of a module put in their place. Layout files written into the temporary directory win
 * over the shipped ones, and a rewritten one is read from the next frame on.
 */
#include "TipsFixture.h"

#include "app/tips/TipsAlert.h"
#include "app/ui/AlertCheckbox.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITips.h"
#include "host/FileUtils.h"
#include "host/ListView.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace tips_queue_test {

using namespace tipstest;
using nlohmann::json;

// A tip module that counts its builds and closes, for the queue rules.
struct Counted : TipsModule {
    // Static because the factory makes a new module for each build, while the counts have to run
    // across all of them.
    static inline int builds = 0, closes = 0;
    static inline std::vector<std::string> shown;
    // Records the key and the event's tag, as in "welcome:A", so the list shows which event each
    // build was made from and in what order.
    void initView(TipRecord& self, const NotifyEvent& e) override {
        ++builds;
        shown.push_back(self.str + ":" + e.get<std::string>("tag"));
    }
    // Announces the close call, so that closes tells a real closing from a mere rebuild.
    bool hasCloseCall() const override { return true; }
    void closeCall(TipRecord&) override { ++closes; }
};

// Changes two things shared by the whole process, the registry's factories and the file search
// paths, and keeps the old values of both to put back.
struct Queue : TipsFixture {
    Queue() {
        // The counters outlive a test, so they start from zero here.
        Counted::builds = Counted::closes = 0;
        Counted::shown.clear();
        // Three rows get stand-in layouts and the counting module, to watch the queue rules.
        std::filesystem::create_directories(dir / "src/app/uilayout");
        for (auto key : {"welcome", "compose", "achieveComplete"}) {
            // The real factory is saved before setTipsFactory replaces it; in the other order the
            // counting one would be kept and put back.
            kept[key] = UITipsManager::tipsConfig().at(key).factory;
            const std::string uif = UITipsManager::tipsConfig().at(key).uif;
            std::ofstream(dir / ("src/app/uilayout/" + uif + ".uif"))
                << "id=1 parent=0 type=0 n=\"" << uif << "\" w=200 h=100 v=true\n";
            UITipsManager::setTipsFactory(key, [] { return std::make_unique<Counted>(); });
        }
        oldPaths = host::FileUtils::getInstance().getSearchPaths();
        // Put in front of the old paths, so a layout in the temporary directory is found before
        // the shipped one of the same name.
        host::FileUtils::getInstance().addSearchPath(dir.path(), true);
    }
    ~Queue() override {
        host::FileUtils::getInstance().setSearchPaths(oldPaths);
        // The real tips come back for the other tests.
        for (const auto& [key, factory] : kept)
            UITipsManager::setTipsFactory(key, factory);
    }
    std::vector<std::string> oldPaths;
    std::map<std::string, TipsModuleFactory> kept;
    size_t queued() const { return UITipsManager::state().eventQuene.size(); }
};

TEST_F(Queue, TheNewestIsBuiltAndAHideBringsTheNextBackFromItsEvent) {
    show("confirm", {{"lblConfirm", "第一"}});
    // The same key twice makes two entries, not one replaced; each later hide of "confirm" takes
    // the newer one first.
    show("confirm", {{"lblConfirm", "第二"}});
    EXPECT_EQ(onLayer(), std::vector<std::string>{"tipsTipsConfirm"});
    EXPECT_EQ(label("lbl_confirm_content"), "第二");
    show("alert", {{"lblConfirm", "B"}});
    EXPECT_EQ(onLayer(), std::vector<std::string>{"tipsTipsAlert"});
    hide("alert");
    EXPECT_EQ(label("lbl_confirm_content"), "第二");
    hide("confirm");
    EXPECT_EQ(label("lbl_confirm_content"), "第一");
    hide("confirm");
    EXPECT_TRUE(onLayer().empty());
    EXPECT_FALSE(layer->isVisible());
    hide("confirm"); // neither built nor queued
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(Queue, HidingAnEntryBehindTheFrontRebuildsTheFrontOnceWithoutItsCloseCall) {
    show("welcome", {{"tag", "A"}});
    show("compose", {{"tag", "B"}});
    // The entry behind goes and the front one is built again, which is the second "compose:B" in
    // the list. Its closeCall does not run, because that tip is not being closed.
    hide("welcome");
    EXPECT_EQ(Counted::closes, 0);
    EXPECT_EQ(Counted::shown, (std::vector<std::string>{"welcome:A", "compose:B", "compose:B"}));
    EXPECT_EQ(onLayer().size(), 1u);
    EXPECT_EQ(queued(), 1u);
    hide("compose");
    EXPECT_EQ(Counted::closes, 1) << "the built tip's closeCall runs";
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(Queue, BackgroundTapsCloseTheFrontUnlessItsRowBlocks) {
    int ran = 0;
    // Both callbacks raise the same counter, so a zero at the end proves that neither ran.
    NotifyEvent e(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"}, {"lblConfirm", "x"}});
    e.setRef("confirmCallBack", std::function<void()>([&] { ++ran; }));
    e.setRef("cancelCallBack", std::function<void()>([&] { ++ran; }));
    show(e);
    show("achieveComplete");
    // The point lies on the background, beside the tip. The row of achieveComplete blocks such
    // taps, so both entries stay.
    tapAt({5, 5});
    EXPECT_EQ(queued(), 2u) << "a blocking tip stays";
    hide("achieveComplete");
    ASSERT_EQ(onLayer(), std::vector<std::string>{"tipsTipsConfirm"});
    // Ticked first, to show that closing by the background stores no choice even then.
    widget<AlertCheckbox>("checkBox")->setSelected(true);
    tapAt({5, 5});
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queued(), 0u);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_TRUE(NetClient.AlertCheckbox.empty());
}

TEST_F(Queue, KeysWithoutABuiltRowAndShowsWithoutAKeyAreRefused) {
    show("confirm", {{"lblConfirm", "x"}});
    // Two keys with no tip behind them ("enemyTrack" differs from the working "enemytrack" in one
    // letter's case), a number, and null, which stands for an event without "str".
    for (const json& bad : {json("newSkill"), json("enemyTrack"), json(5), json()}) {
        NotifyEvent e(Notify::EVENT_SHOW_TIPS);
        if (!bad.is_null())
            e.set("str", bad);
        show(e);
    }
    EXPECT_EQ(queued(), 1u);
    EXPECT_EQ(label("lbl_confirm_content"), "x") << "the tip on screen is untouched";
    hide("confirm");
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(Queue, TheQueueKeepsItsNewestHundred) {
    for (int i = 0; i < 130; ++i)
        show("welcome", {{"tag", std::to_string(i)}});
    // 130 shows leave tags 30 to 129, as the oldest 30 fall out.
    EXPECT_EQ(queued(), UITipsManager::kQueueCap);
    // The first hide removes 129 and builds 128 again, the last but one builds 30, and the last
    // empties the queue. So the final build recorded is the oldest entry kept.
    for (size_t i = 0; i < UITipsManager::kQueueCap; ++i)
        hide("welcome");
    EXPECT_EQ(Counted::shown.back(), "welcome:30") << "the oldest kept is the thirtieth";
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(Queue, ALayoutThatDoesNotLoadRemovesItsEntryAsAHideWould) {
    show("confirm", {{"lblConfirm", "下"}});
    // A malformed copy in front of the shipped layout: it yields nothing.
    std::ofstream(dir / "src/app/uilayout/TipsWelcome.uif") << "id=1 parent=0 type=0 n=\"TipsWelcome\n";
    // No module is built for the new entry, and it leaves the queue again, which brings the
    // confirm back with its text.
    show("welcome", {{"tag", "A"}});
    EXPECT_EQ(Counted::builds, 0);
    EXPECT_EQ(queued(), 1u);
    EXPECT_EQ(label("lbl_confirm_content"), "下");
}

TEST_F(Queue, ALayoutRewrittenBetweenFramesIsBuiltFromItsNewText) {
    const auto file = dir / "src/app/uilayout/TipsWelcome.uif";
    show("welcome", {{"tag", "A"}});
    show("welcome", {{"tag", "B"}});
    ASSERT_TRUE(tip());
    EXPECT_FLOAT_EQ(tip()->getContentSize().width, 200);
    std::ofstream(file) << "id=1 parent=0 type=0 n=\"TipsWelcome\" w=300 h=100 v=true\n";
    // A layout is read once per frame, so the new text only counts after this step.
    frames(1);
    // Removes B, so A is built a second time, now 300 wide instead of 200.
    hide("welcome");
    ASSERT_TRUE(tip());
    EXPECT_FLOAT_EQ(tip()->getContentSize().width, 300) << "the front built again from the new file";
    std::ofstream(file) << "id=1 parent=0 type=0 n=\"TipsWelcome\n";
    frames(1);
    // C fails to load and is dropped, then A behind it is tried from the same file and dropped as
    // well. No build is added to the list and the queue ends empty.
    show("welcome", {{"tag", "C"}});
    EXPECT_EQ(Counted::shown, (std::vector<std::string>{"welcome:A", "welcome:B", "welcome:A"}))
        << "a file that no longer reads builds neither the new show nor the one behind it";
    EXPECT_EQ(queued(), 0u);
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(Queue, ANewLayerBuildsWhatWasQueuedBefore) {
    show("confirm", {{"lblConfirm", "old"}});
    show("alert", {{"lblConfirm", "front"}});
    // Takes the built alert away together with its layer, while both entries stay in the manager's
    // queue.
    layer->removeFromParent();
    layer = UITipsManager::init();
    scene->addChild(layer, 105);
    // The alert was never built on the new layer, yet the hide removes its entry and builds the
    // confirm behind it.
    hide("alert");
    EXPECT_EQ(onLayer(), std::vector<std::string>{"tipsTipsConfirm"});
    EXPECT_EQ(label("lbl_confirm_content"), "old");
}

// ---------------------------------------------------------------- confirm and alert

TEST_F(Queue, ATickedBoxRemembersTheChoiceWhicheverButtonClosed) {
    int confirmed = 0;
    // Each call asks with the same check box key, so a choice stored by one call decides the next.
    auto ask = [&](const char* text) {
        NotifyEvent e(Notify::EVENT_SHOW_TIPS,
                      {{"str", "confirm"}, {"lblConfirm", text}, {"checkBox", "storeNotShowAgain"}});
        e.setRef("confirmCallBack", std::function<void()>([&] { ++confirmed; }));
        show(e);
    };
    ask("一");
    auto box = widget<AlertCheckbox>("checkBox");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->label()->getString(), "下次不再提示");
    tap("panel_close");
    EXPECT_TRUE(NetClient.AlertCheckbox.empty()) << "the close button remembers nothing";
    ask("二");
    // The tick alone stores nothing; the cancel button writes the key as it closes, without
    // running the confirm callback.
    widget<AlertCheckbox>("checkBox")->setSelected(true);
    tap("btnCancel");
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(NetClient.AlertCheckbox["storeNotShowAgain"]);
    // Something has to be in front when the third question comes, to show that a question answered
    // at once gives the place back and leaves no entry.
    show("alert", {{"lblConfirm", "其他"}});
    ask("三");
    EXPECT_EQ(confirmed, 1) << "a remembered key confirms at once";
    EXPECT_EQ(onLayer(), std::vector<std::string>{"tipsTipsAlert"}) << "and the other tip is back";
    EXPECT_EQ(queued(), 1u);
}

// A flood of confirms in one frame fills one root again and again: each fill shows nothing of
// the one before, and a later frame builds from the layout file as it is then.
TEST_F(Queue, AConfirmFilledAgainShowsOnlyItsOwnEvent) {
    int firstRan = 0, secondRan = 0;
    // Sets everything a later fill could inherit: a list of lines, a visible check box, its own
    // button title and a callback.
    NotifyEvent lines(Notify::EVENT_SHOW_TIPS,
                      {{"str", "confirm"}, {"lblConfirm", json::array({"a", "b"})}, {"checkBox", "k"}});
    lines.set("btnConfirm", "好");
    lines.setRef("confirmCallBack", std::function<void()>([&] { ++firstRan; }));
    show(lines);
    // A tick that must be gone in both later fills and must never reach the stored choices.
    widget<AlertCheckbox>("checkBox")->setSelected(true);
    NotifyEvent plain(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"}, {"lblConfirm", "二"}});
    plain.setRef("confirmCallBack", std::function<void()>([&] { ++secondRan; }));
    show(plain);
    ASSERT_EQ(onLayer(), std::vector<std::string>{"tipsTipsConfirm"});
    EXPECT_EQ(label("lbl_confirm_content"), "二");
    EXPECT_TRUE(widget<host::ListView>("list_confirm_content")->getItems().empty());
    auto box = widget<AlertCheckbox>("checkBox");
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->isSelected());
    // The default title is back although the fill before had set "好".
    EXPECT_EQ(widget<host::Button>("btnConfirm")->getTitleText(), "是");
    show("alert", {{"lblConfirm", "中"}});
    // The queue now holds, oldest first, the line list, the plain confirm, the alert and the line
    // list again.
    show(lines); // over the alert: the confirm root left earlier in the frame comes back
    ASSERT_EQ(onLayer(), std::vector<std::string>{"tipsTipsConfirm"});
    EXPECT_EQ(label("lbl_confirm_content"), "") << "a line list leaves the label empty";
    EXPECT_EQ(widget<host::ListView>("list_confirm_content")->getItems().size(), 2u);
    EXPECT_TRUE(widget<AlertCheckbox>("checkBox")->isVisible());
    EXPECT_FALSE(widget<AlertCheckbox>("checkBox")->isSelected());
    // Takes the newest confirm, so the alert is in front; hiding that leads to the plain confirm,
    // whose button then runs its own callback.
    hide("confirm");
    EXPECT_EQ(onLayer(), std::vector<std::string>{"tipsTipsAlert"});
    hide("alert");
    EXPECT_EQ(label("lbl_confirm_content"), "二");
    tap("btnConfirm");
    EXPECT_EQ(firstRan, 0);
    EXPECT_EQ(secondRan, 1) << "only the shown tip's callback runs";
    EXPECT_TRUE(NetClient.AlertCheckbox.empty());

    show("confirm", {{"lblConfirm", "旧"}});
    show("alert", {{"lblConfirm", "前"}});
    // Without this frame the confirm would come back from the layout already read in it, not from
    // the file written next.
    frames(1);
    // This layout has only the root and the label, so the tip must also be filled without its
    // buttons, line list and check box.
    std::ofstream(dir / "src/app/uilayout/TipsConfirm.uif")
        << "id=1 parent=0 type=0 n=\"TipsConfirm\" w=300 h=100 v=true\n"
        << "id=2 parent=1 type=3 n=\"lbl_confirm_content\" text=\"\" fs=20 w=200 h=50 v=true\n";
    hide("alert");
    ASSERT_TRUE(tip());
    EXPECT_FLOAT_EQ(tip()->getContentSize().width, 300) << "built from the file of this frame";
    EXPECT_EQ(label("lbl_confirm_content"), "旧");
}

TEST_F(Queue, ButtonsTakeTheirTitlesAndALineListBecomesNumberedRichLines) {
    int cancelled = 0;
    // An array of texts goes to the list view, one item each with names counted from hintMsg1, and
    // the plain label stays empty. The cancel title is not given and falls back to "否".
    NotifyEvent e(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"}, {"lblConfirm", json::array({"a", "b", "c"})}});
    e.set("btnConfirm", "好");
    e.setRef("cancelCallBack", std::function<void()>([&] { ++cancelled; }));
    show(e);
    EXPECT_EQ(widget<host::Button>("btnConfirm")->getTitleText(), "好");
    EXPECT_EQ(widget<host::Button>("btnCancel")->getTitleText(), "否");
    auto list = widget<host::ListView>("list_confirm_content");
    std::vector<std::string> names;
    for (auto& item : list->getItems())
        names.push_back(item->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"hintMsg1", "hintMsg2", "hintMsg3"}));
    EXPECT_EQ(label("lbl_confirm_content"), "");
    tap("btnConfirm"); // no confirm callback: skipped, the tip still closes
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(Queue, AlertWidthCountsCharactersWithoutMarkUp) {
    show("alert", {{"lblConfirm", "<font color=#ff0000>abc</font>"}});
    auto label = widget<host::Text>("lbl_confirm_content");
    auto rich = widget<UIRichLabel>("richtext");
    ASSERT_TRUE(rich);
    // The width comes from the 3 characters of "abc", 21 for each; counting the tags as well would
    // make the line far too wide.
    EXPECT_EQ(rich->getContentSize().width, 63);
    // Half the label's width less half of 63, that is 31.5, which centres the short line in the
    // label.
    EXPECT_FLOAT_EQ(rich->getPositionX(), label->getContentSize().width / 2 - 31.5f);
    EXPECT_EQ(label->getString(), "");
    hide("alert");
    // Forty characters do not fit on one line, so the width stops at the label's and the text
    // wraps.
    std::string longText(40, 'x');
    show("alert", {{"lblConfirm", longText}});
    rich = widget<UIRichLabel>("richtext");
    EXPECT_EQ(rich->getRichText()->getContentSize().width,
              widget<host::Text>("lbl_confirm_content")->getContentSize().width)
        << "a wrapping message takes the label's width";
}

TEST_F(Queue, PushesOpenTheTipsAndTheirButtonsAnswerTheServer) {
    // The book is JSON text inside the JSON body. Confirming sends that text on unchanged as the
    // payload, with callFunc as the path.
    push("showConfirm", R"({"str":"确认?","labelConfirm":"行","callFunc":"gui.x.onPanelData","book":"{\"a\":1}"})");
    ASSERT_EQ(onLayer(), std::vector<std::string>{"tipsTipsConfirm"});
    EXPECT_EQ(widget<host::Button>("btnConfirm")->getTitleText(), "行");
    tap("btnConfirm");
    EXPECT_EQ(lastScript(), (std::pair<std::string, std::string>{"gui.x.onPanelData", R"({"a":1})"}));
    push("openTips", R"({"name":"addFriend","pName":"甲"})");
    EXPECT_EQ(label("lblname"), "甲") << "the applicant's name is read from the push under param";
    // A push closes by the same name that opened the tip, as a local hide does with its key.
    push("closeTips", R"({"name":"addFriend"})");
    EXPECT_FALSE(layer->isVisible());
    push("showAlert", R"({"str":7,"checkBox":[1]})"); // fields of the wrong type: defaults
    EXPECT_EQ(onLayer(), std::vector<std::string>{"tipsTipsAlert"});
}

TEST_F(Queue, TheCheckBoxKeepsItsMessageOnceInTheSettingsList) {
    auto box = AlertCheckbox::create("m");
    scene->addChild(box);
    frames(1);
    UserConfig::loadConfig();
    // Reads the settings anew at each call, so the comparisons see the stored list and not an old
    // copy.
    auto list = [] { return UserConfig::getConf(AlertCheckbox::kSettingsKey); };
    json before = list();
    EXPECT_EQ(before, json::array()) << "emptied at every load";
    // The first tap adds the message and the second removes it, which leaves the list as it was.
    tap(box->box());
    tap(box->box());
    EXPECT_EQ(list(), before);
    tap(box->box());
    // Clears the tick without touching the stored list, so "m" is still there when the next tap
    // ticks the box again; it must not be entered twice.
    box->setSelected(false);
    tap(box->box());
    EXPECT_EQ(list(), json::array({"m"}));
}

TEST_F(Queue, DroppingABoundItemAsksFirstAndDestroysItOnlyOnConfirm) {
    UITips::DropBindItem(7, 10001);
    ASSERT_TRUE(tip()) << "the item tips' confirm reaches the queue";
    const size_t before = sentCount();
    tap("btnCancel");
    EXPECT_EQ(sentCount(), before) << "cancel destroys nothing";
    // The cancel closed the first question, so the item has to be dropped again to get a second
    // one.
    UITips::DropBindItem(7, 10001);
    tap("btnConfirm");
    // Exactly one more than before the first question, so the cancelled one sent nothing late
    // either.
    ASSERT_EQ(sentCount(), before + 1);
    // The message id is read from a copy, which leaves the send buffer as it is.
    core::ByteArray copy(sendBuffer->bytes());
    EXPECT_EQ(copy.readUShort(), NetProtocol::cReqDestoryItem);
}

} // namespace tips_queue_test
