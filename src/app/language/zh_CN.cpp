/*
 * Holds the Chinese interface texts as constant tables and answers lookups in them. One table of
 * key and text pairs feeds both get, which searches it, and keys, which lists its first column.
 * The banter lines, reward titles and rule heading are kept apart from that table, so get does not
 * find them. Nothing here changes at run time, and the views handed out point at string literals,
 * so callers may keep them as long as they like.
 */
#include "app/language/zh_CN.h"

#include <algorithm>
#include <utility>

namespace lan {

namespace {
// Each row is a key and its text, and the text goes out exactly as written here. Some rows
// therefore carry their own layout: runs of spaces widen short labels, and a line break inside a
// text such as str_attr puts its two characters one above the other. Donate_DuiHuan holds the
// placeholders {0} and {name}, which get does not fill in. The rows Com_Tip, Com_Confirm and
// Com_Cancel also exist as constants in the header, so a change of wording has to be made in both
// places.
constexpr std::pair<std::string_view, std::string_view> kTexts[] = {
    {"Register_Success", "账户注册成功"},
    {"Have_Register", "账户已经注册"},
    {"Account_Password_error", "账号或密码错误"},
    {"SceneLogin_Account_Empty", "账户名和密码不能为空"},
    {"SceneLogin_YQM_Empty", "邀请码不能为空"},
    {"SceneSelectServer_Server_Weihu", "服务器维护中"},
    {"SceneSelectServer_Refresh_List", "是否立即刷新列表"},
    {"SceneSelectServer_ServerData_YiChang", "服务器数据异常"},
    {"SceneSelectServer_Account_Verify_Fail", "账号验证失败"},
    {"Com_Resource", "资源"},
    {"Com_Game", "游戏"},
    {"Com_Loading", "加载中"},
    {"Com_Tip", "提示"},
    {"Com_Confirm", "确定"},
    {"Com_Cancel", "取消"},
    {"Com_Account", "账号"},
    {"Com_Not_Open", "尚未开启"},
    {"Com_Open_Zone_Time", "开区时间"},
    {"Com_Wan", "万"},
    {"Com_JinJie", "进阶"},
    {"Com_Upgrade", "升级"},
    {"Bag_Slot_Num", "背包格子数"},
    {"Item_Type_UnBanding", "未绑定"},
    {"Item_Type_BangDing", "已绑定"},
    {"Char_Zhuan", "转"},
    {"Char_Level", "级"},
    {"Job_TongYong", "通用"},
    {"Com_ShenQi", "神器"},
    {"Com_Fight", "战斗力"},
    {"Com_NoJiHuo", "未激活"},
    {"Com_HaveChuanDai", "已穿戴"},
    {"Com_KeChuanDai", "可穿戴"},
    {"Com_Di", "第"},
    {"Com_Ceng", "层"},
    {"Com_YuanBao", "元宝"},
    {"Com_Miao", "秒"},
    {"Com_HaveRefresh", "已刷新"},
    {"Com_NotRefresh", "未刷新"},
    {"Attr_WLFY", "物理防御："},
    {"Attr_MFFY", "魔法防御："},
    {"Attr_WLGJ", "物理攻击："},
    {"Attr_MFGJ", "魔法攻击："},
    {"Attr_DSGJ", "道术攻击："},
    {"Attr_HP", "生    命："},
    {"Attr_MP", "魔    法："},
    {"Attr_BJGL", "暴击概率："},
    {"Attr_BJSH", "暴击伤害："},
    {"Attr_SHJM", "伤害减免："},
    {"Attr_SHJC", "伤害加成："},
    {"Attr_PKBL", "PK  爆率："},
    {"Attr_LUCKY", "幸    运："},
    {"Attr_ZUZHOU", "诅    咒："},
    {"Attr_MINGZHONG", "准     确："},
    {"Attr_SANBI", "闪    避："},
    {"Attr_DROPSAFE", "掉落守护:"},
    {"Btn_Title_More", "更多"},
    {"Btn_Title_Use", "使用"},
    {"Btn_Title_Equip", "装备"},
    {"Btn_Title_XieXia", "卸下"},
    {"Btn_Title_Strength", "强化"},
    {"Btn_Title_JingLian", "精炼"},
    {"Btn_Title_Store", "存入"},
    {"Btn_Title_GetOut", "取出"},
    {"Btn_Title_SellSelf", "寄售"},
    {"Btn_Title_DiuQi", "丢弃"},
    {"Btn_Title_Trade", "交易"},
    {"Btn_Title_HeCheng", "合成"},
    {"Btn_Title_ChaiFen", "拆分"},
    {"Btn_Title_Send", "发送"},
    {"Btn_Title_Sell", "出售"},
    {"Btn_Title_Destory", "销毁"},
    {"Btn_Title_FangRu", "放入"},
    {"Btn_Title_DuiHuna", "兑换"},
    {"Btn_Title_XiangQian", "镶嵌"},
    {"Btn_Title_TouRu", "投入"},
    {"EuipmentUp_Need_item", "强化所需材料"},
    {"EquipUp_Total", "强化总加成"},
    {"EquipJiPin_Total", "极品总加成"},
    {"str_mDC", "物理攻击:"},
    {"str_sDC", "攻击:"},
    {"str_mMC", "魔法攻击:"},
    {"str_sMC", "魔法:"},
    {"str_mSC", "道术攻击:"},
    {"str_sSC", "道术:"},
    {"str_mAC", "物理防御:"},
    {"str_sAC", "防御:"},
    {"str_mMAC", "魔法防御:"},
    {"str_sMAC", "魔防:"},
    {"str_mHp", "生命值:"},
    {"mHp", "生　　命:"},
    {"str_sHp", "生命:"},
    {"str_mMp", "魔法值:"},
    {"mMp", "魔　　法:"},
    {"str_sMp", "魔法:"},
    {"mAccuracy", "准  确:"},
    {"mDodge", "闪  避:"},
    {"mLuck", "幸  运:"},
    {"mCurse", "诅　　咒:"},
    {"tenacity", "韧  性:"},
    {"Xishou", "吸收:"},
    {"mXishou", "伤害吸收:"},
    {"mPKValue", "PK　  值:"},
    {"mHonor", "荣　　誉:"},
    {"str_attr", "属\n性"},
    {"str_special", "特殊属性:"},
    {"str_mountup", "坐骑加成:"},
    {"str_moveSpeed", "移动速度:"},
    {"str_powerUp", "内功加成:"},
    {"str_ignoremAC", "无视防御:"},
    {"str_ignoremMAC", "无视魔防:"},
    {"str_free", "免费"},
    {"str_times", "次数:"},
    {"mAntiMagic", "魔法躲避:"},
    {"mAntiPoison", "中毒躲避:"},
    {"mHpRecover", "生命恢复:"},
    {"mMpRecover", "魔法恢复:"},
    {"mPoisonRecover", "中毒恢复:"},
    {"mGfAdd", "内功增加:"},
    {"holyAttack", "神圣攻击:"},
    {"holyDefence", "神圣防御:"},
    {"CA", "暴击:"},
    {"CAProb", "暴击几率:"},
    {"Str_Exp_JC", "经验加成:"},
    {"Equip", "装备"},
    {"Num_One", "一"},
    {"Num_Two", "二"},
    {"Num_Three", "三"},
    {"Num_Four", "四"},
    {"Num_Five", "五"},
    {"Num_Six", "六"},
    {"Num_Seven", "七"},
    {"Num_Eight", "八"},
    {"Num_Nine", "九"},
    {"Num_Ten", "十"},
    {"Zhuan", "转"},
    {"DoNot_Have", "暂无"},
    {"Donate_Desp", "捐献说明"},
    {"Donate_DuiHuan", "是否花费{0}捐献值,兑换{name}"},
    {"TongTianTa_Ceng_Reward", "通天塔层数奖励"},
    {"XuWeiYiDai", "虚位以待"},
    {"Fly", "传送"},
    {"Txdy_MZ", "天下第一男战"},
    {"Txdy_WZ", "天下第一女战"},
    {"Txdy_MF", "天下第一男法"},
    {"Txdy_WF", "天下第一女法"},
    {"Txdy_MD", "天下第一男道"},
    {"Txdy_WD", "天下第一女道"},
    {"Tanwei", "摊位"},
    {"TianGuan", "天关"},
    {"Three_Suit", "三件套"},
    {"Five_Suit", "五件套"},
    {"Eight_Suit", "八件套"},
    {"Ten_Suit", "十件套"},
    {"ShenQi_Suit", "神器套装"},
    {"Skill_Mastery", "技能熟练度: "},
    {"Title_GZ", "官职"},
    {"Title_GW", "功勋"},
    {"Btn_Task", "信\n息"},
    {"Btn_Team", "组\n队"},
    {"Tips_delete", "大侠你真的要删掉我吗\n\r亚麻跌~~~"},
};
// The key column, copied out at compile time because keys() needs the keys side by side in memory
// to return a span. Its size comes from kTexts, so a new row appears here without further edits.
constexpr auto kKeys = [] {
    std::array<std::string_view, std::size(kTexts)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = kTexts[i].first;
    return out;
}();
} // namespace

// Compares the key with each row from the top and stops at the first match, so the cost grows with
// the table, and a key entered twice would give its upper text. The comparison is exact, including
// case: mHp and str_mHp are different rows with different texts. An unknown key gives nullopt, not
// an empty text, so the caller has to choose the fallback.
std::optional<std::string_view> get(std::string_view key) {
    for (const auto& [k, v] : kTexts)
        if (k == key)
            return v;
    return std::nullopt;
}

// The span refers to a constant of static lifetime, so it stays valid for the whole run.
std::span<const std::string_view> keys() {
    return kKeys;
}

// Positions climb in even steps: entry i starts at x = 200 + 12 * i and y = 90 + 7 * i, so entry 3
// is at 236, 111. The last entry breaks the pattern in y, because 90 + 7 * 16 = 202 would leave
// the range given in the header; it uses 91. The size 17 is repeated in the header and must change
// with the list: a surplus row does not compile, and a missing one leaves an empty line at 0, 0.
const std::array<PopLine, 17> Pop_Desc{{
    {"<font color='#ffff00'>少侠，首充大礼等你来拿！</font>", 200, 90},
    {"<font color='#00ff00'>听说首充之后打怪更爽了</font>", 212, 97},
    {"<font color='#ffffff'>今天你充了吗？</font>", 224, 104},
    {"<font color='#ff9900'>神兵在手，天下我有</font>", 236, 111},
    {"<font color='#00ffff'>一刀九九九，爆装不用愁</font>", 248, 118},
    {"<font color='#ffff00'>兄弟们，冲啊！</font>", 260, 125},
    {"<font color='#ff0000'>沙城等你来战</font>", 272, 132},
    {"<font color='#00ff00'>好装备都在这里了</font>", 284, 139},
    {"<font color='#ffffff'>快来领取你的专属坐骑</font>", 296, 146},
    {"<font color='#ff9900'>首充送神装，战力翻倍</font>", 308, 153},
    {"<font color='#00ffff'>打宝升级两不误</font>", 320, 160},
    {"<font color='#ffff00'>这把武器太帅了</font>", 332, 167},
    {"<font color='#ff0000'>谁敢与我一战？</font>", 344, 174},
    {"<font color='#00ff00'>跟着大哥混，天天有肉吃</font>", 356, 181},
    {"<font color='#ffffff'>一起来组队吧</font>", 368, 188},
    {"<font color='#ff9900'>元宝不够？首充来补</font>", 380, 195},
    {"<font color='#00ffff'>强者之路从这里开始</font>", 392, 91},
}};

// Index 1 reads kTitles[0], the 6-star title, and index 3 reads kTitles[2], the 18-star one. Zero,
// negative numbers and anything above 3 give nullopt before the array is touched. The bound 3 is
// written out, so a further title needs it raised as well.
std::optional<std::string_view> Reward_Title(int index) {
    static constexpr std::string_view kTitles[] = {"6星通关奖励", "12星通关奖励", "18星通关奖励"};
    if (index < 1 || index > 3)
        return std::nullopt;
    return kTitles[index - 1];
}

} // namespace lan

namespace rule_desp {
// The heading carries its own font markup, so it is meant for a label that reads such tags.
const std::array<std::string_view, 1> question{"<font color='#ff0000'>规则说明</font>"};
} // namespace rule_desp
