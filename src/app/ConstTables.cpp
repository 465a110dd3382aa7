// Content tables of Const. Our choice throughout: the texts, frames and words are ours.
#include <algorithm>

#include "app/Const.h"

namespace Const {

const std::array<ChannelInfo, 10> channelInfo{{
    {CHANNEL_TAG::COMMON, str_chat_common},
    {CHANNEL_TAG::ALL, str_chat_all},
    {CHANNEL_TAG::WORLD, str_chat_world},
    {CHANNEL_TAG::GUILD, str_chat_guild},
    {CHANNEL_TAG::GROUP, str_chat_group},
    {CHANNEL_TAG::NEAR, str_chat_near},
    {CHANNEL_TAG::PRIVATE, str_chat_private},
    {CHANNEL_TAG::SYSTEM, str_chat_system},
    {CHANNEL_TAG::HORN, str_chat_horn},
    {CHANNEL_TAG::SHOUT, str_chat_shout},
}};

std::string_view Channel_Str(int index) {
    static constexpr std::string_view kLabels[] = {"普通", "综合", "世界", "帮会", "队伍",
                                                   "附近", "私聊", "系统", "喇叭", "喊话"};
    if (index < 0 || index >= static_cast<int>(std::size(kLabels)))
        return {};
    return kLabels[index];
}

std::optional<MsgImg> msg_img_key(std::string_view chatType) {
    struct Row {
        std::string_view type;
        MsgImg img;
    };
    static constexpr Row kRows[] = {
        {str_chat_all, {"img_chat_all", "ffffff", "ffffff", "000000"}},
        {str_chat_common, {"img_chat_common", "ffffff", "e0e0e0", "000000"}},
        {str_chat_system, {"img_chat_system", "ffe400", "ff3c3c", "000000"}},
        {str_chat_world, {"img_chat_world", "ffffff", "ff9c00", "000000"}},
        {str_chat_near, {"img_chat_near", "ffffff", "9cff00", "000000"}},
        {str_chat_guild, {"img_chat_guild", "ffffff", "00c0ff", "000000"}},
        {str_chat_group, {"img_chat_group", "ffffff", "00ffc0", "000000"}},
        {str_chat_private, {"img_chat_private", "ff8cff", "ff5aff", "000000"}},
        {str_chat_horn, {"img_chat_horn", "ffff00", "ffcc00", "000000"}},
        {str_chat_shout, {"img_chat_shout", "ffff00", "ff6600", "000000"}},
    };
    for (const auto& r : kRows)
        if (r.type == chatType)
            return r.img;
    return std::nullopt;
}

const std::array<Expression, 24> expressions_item{{
    {"/01", "bq01"}, {"/02", "bq02"}, {"/03", "bq03"}, {"/04", "bq04"}, {"/05", "bq05"}, {"/06", "bq06"},
    {"/07", "bq07"}, {"/08", "bq08"}, {"/09", "bq09"}, {"/10", "bq10"}, {"/11", "bq11"}, {"/12", "bq12"},
    {"/13", "bq13"}, {"/14", "bq14"}, {"/15", "bq15"}, {"/16", "bq16"}, {"/17", "bq17"}, {"/18", "bq18"},
    {"/19", "bq19"}, {"/20", "bq20"}, {"/21", "bq21"}, {"/22", "bq22"}, {"/23", "bq23"}, {"/24", "bq24"},
}};

std::string_view nums(int n) {
    static constexpr std::string_view kWords[] = {"一",   "二",   "三",   "四",   "五",   "六",   "七",
                                                  "八",   "九",   "十",   "十一", "十二", "十三", "十四",
                                                  "十五", "十六", "十七", "十八", "十九", "二十", "二十一"};
    if (n < 1 || n > static_cast<int>(std::size(kWords)))
        return {};
    return kWords[n - 1];
}

std::string_view online(int state) {
    return state > 0 ? "在线" : "离线";
}

std::string_view onlineColor(int state) {
    return state > 0 ? "00ff00" : "a9a9a9";
}

std::string_view friendRelation(int code) {
    switch (code) {
    case 0:
        return "img_relation_none";
    case 100:
        return "img_relation_friend";
    case 101:
        return "img_relation_enemy";
    case 102:
        return "img_relation_black";
    default:
        return {};
    }
}

const std::array<std::string_view, 12> XzDesc{
    "水瓶座：自由独立", "双鱼座：浪漫多情", "白羊座：热情勇敢", "金牛座：稳重踏实",
    "狮子座：慷慨自信", "处女座：细致严谨", "双子座：机敏多变", "巨蟹座：温柔顾家",
    "天秤座：公正优雅", "天蝎座：深沉执着", "射手座：乐观洒脱", "摩羯座：坚韧务实",
};

const std::array<std::string_view, 6> LoadingTips{
    "提示：组队打怪经验更多",       "提示：加入帮会可参与攻城", "提示：背包满时记得整理",
    "提示：强化装备可大幅提升战力", "提示：每日签到可领取奖励", "提示：自动战斗可在设置中调整",
};

namespace {
constexpr std::string_view kFamilies[] = {"赵", "钱", "孙", "李", "周", "吴", "郑", "王", "欧阳", "上官"};
constexpr std::string_view kWholeNames[] = {"独孤求败", "无名剑客", "逍遥散人", "风中追风"};
constexpr std::string_view kMaleGiven[] = {"天", "云飞", "无忌", "逍遥", "霸", "子龙", "长风"};
constexpr std::string_view kFemaleGiven[] = {"婉儿", "灵儿", "若雪", "紫嫣", "梦瑶", "芷若", "小月"};
} // namespace

const std::array<std::span<const std::string_view>, 2> familyName{kFamilies, kWholeNames};
const std::array<std::span<const std::string_view>, 2> firstName{kMaleGiven, kFemaleGiven};

} // namespace Const
