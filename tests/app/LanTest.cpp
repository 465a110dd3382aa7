/*
 * Pins down two helpers: the text table read by key, and module loading that runs a module again
 * on request. The text tests compare lookups with exact strings, since spaces and line breaks
 * inside a text are part of it. The loading test registers factories in the shared module
 * registry, then watches the instances they make and the lines written to the log. Registry and
 * log sink are process-wide, so that test clears the one and puts the other back before it ends.
 */
#include <set>

#include <gtest/gtest.h>

#include "app/language/zh_CN.h"
#include "app/require_ex.h"
#include "host/Log.h"

namespace lan_test {

TEST(Lan, TextsTheClientReads) {
    EXPECT_EQ(lan::get("Register_Success"), "账户注册成功");
    EXPECT_EQ(lan::get("Have_Register"), "账户已经注册");
    EXPECT_EQ(lan::get("SceneLogin_Account_Empty"), "账户名和密码不能为空");
    EXPECT_EQ(lan::get("SceneSelectServer_Refresh_List"), "是否立即刷新列表");
    EXPECT_EQ(lan::get("Com_Tip"), "提示");
    EXPECT_EQ(lan::get("Com_Confirm"), "确定");
    EXPECT_EQ(lan::get("Com_Cancel"), "取消");
    EXPECT_EQ(lan::get("Com_Not_Open"), "尚未开启");
    EXPECT_EQ(lan::get("Com_Open_Zone_Time"), "开区时间");
    EXPECT_EQ(lan::get("Skill_Mastery"), "技能熟练度: ");
    EXPECT_EQ(lan::get("Com_Tip"), lan::Com_Tip);
    EXPECT_EQ(lan::get("Com_Confirm"), lan::Com_Confirm);
    // An unknown key gives an empty result instead of the key itself or an exception.
    EXPECT_FALSE(lan::get("No_Such_Key"));
}

TEST(Lan, FormsOfTheOtherTexts) {
    EXPECT_EQ(lan::get("Attr_HP"), "生    命：");
    EXPECT_EQ(lan::get("Attr_MINGZHONG"), "准     确：");
    EXPECT_EQ(lan::get("Attr_PKBL"), "PK  爆率：");
    EXPECT_EQ(lan::get("Attr_DROPSAFE"), "掉落守护:");
    EXPECT_EQ(lan::get("mHp"), "生\u3000\u3000命:");
    EXPECT_EQ(lan::get("mAccuracy"), "准  确:");
    EXPECT_EQ(lan::get("mPKValue"), "PK\u3000  值:");
    EXPECT_EQ(lan::get("str_attr"), "属\n性");
    EXPECT_EQ(lan::get("Btn_Team"), "组\n队");
    EXPECT_EQ(lan::get("Num_Ten"), "十");
    EXPECT_EQ(lan::get("Donate_DuiHuan"), "是否花费{0}捐献值,兑换{name}");
    EXPECT_EQ(lan::get("Tips_delete"), "大侠你真的要删掉我吗\n\r亚麻跌~~~");
    // 160 text keys plus the two list keys.
    auto keys = lan::keys();
    EXPECT_EQ(keys.size() + 2, 162u);
    // The set drops duplicates, so equal sizes prove that no key is listed twice.
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size());
    // The argument counts from 1 and a step is worth 6 stars: 3 gives 3 * 6 = 18. For 4 there is
    // no title and so no value.
    EXPECT_EQ(lan::Reward_Title(1), "6星通关奖励");
    EXPECT_EQ(lan::Reward_Title(3), "18星通关奖励");
    EXPECT_FALSE(lan::Reward_Title(4));
    for (const auto& line : lan::Pop_Desc) {
        EXPECT_TRUE(line.x >= 200 && line.x <= 400);
        EXPECT_TRUE(line.y >= 90 && line.y <= 200);
    }
    EXPECT_EQ(rule_desp::question[0], "<font color='#ff0000'>规则说明</font>");
}

struct Screen {
    int opened;
};

TEST(RequireEx, FreshInstanceEachCallAndReloadLine) {
    modules::clear();
    // Counts the factory runs; ++made stamps the number into the instance, so a holds 1 and b
    // holds 2.
    int made = 0;
    modules::define("app.panels.PanelBag", [&] { return std::make_shared<Screen>(Screen{++made}); });
    std::vector<std::string> lines;
    // The sink writes into the local vector by reference, so the old one must be back before lines
    // goes out of scope.
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });

    auto a = require_ex_as<std::shared_ptr<Screen>>("app.panels.PanelBag");
    EXPECT_EQ(lines, (std::vector<std::string>{"require_ex = app.panels.PanelBag"}));
    lines.clear();
    auto b = require_ex_as<std::shared_ptr<Screen>>("app.panels.PanelBag");
    EXPECT_EQ(lines, (std::vector<std::string>{"require_ex = app.panels.PanelBag",
                                               "require_ex module[app.panels.PanelBag] reload"}));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->opened, 1); // the old instance lives on for its holder
    EXPECT_EQ(b->opened, 2);
    // The cached load does not run the module again.
    auto c = std::any_cast<std::shared_ptr<Screen>>(modules::require("app.panels.PanelBag"));
    EXPECT_EQ(c, b);

    // Unknown and failing modules give nothing and stay unloaded.
    EXPECT_FALSE(require_ex("app.panels.Nothing").has_value());
    bool fail = true;
    // The factory reads fail by reference, so clearing the flag later lets the same definition
    // succeed with 7.
    modules::define("app.tips.TipsBroken", [&]() -> std::any {
        if (fail)
            throw std::runtime_error("boom");
        return 7;
    });
    EXPECT_FALSE(require_ex("app.tips.TipsBroken").has_value());
    EXPECT_FALSE(modules::isLoaded("app.tips.TipsBroken"));
    fail = false;
    EXPECT_EQ(require_ex_as<int>("app.tips.TipsBroken"), 7);
    host::setLogSink(old);
    modules::clear();
}

} // namespace lan_test
