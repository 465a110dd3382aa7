// Shared constants of the client: currencies, ghost kinds, item positions and worn slots,
// item flags, skill ids, attribute indexes shared with the native core, texts and tables.
// Values marked "our choice" are not fixed by the server contract we know of; they are chosen
// once here and every module reads them from here.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/NetGhostAttrs.h"
#include "host/Types.h"

namespace Const {

// ---- currency ids ----
inline constexpr int PP_DEFINITION_VOUCHER = 105;
inline constexpr int PP_DEFINITION_GOLD = 104;
inline constexpr int PP_DEFINITION_BINDGOLD = 103;
inline constexpr int PP_DEFINITION_QUICK = 102;
inline constexpr int PP_DEFINITION_BINDQUICK = 101;

// ---- layout base; the visible area is taken once by load() (see ConstLoad below) ----
inline constexpr int WIN_WIDTH = 1250;
inline constexpr int WIN_HEIGHT = 704;

// ---- ghost kinds (net_type) and monster types (net_monType) ----
inline constexpr int GHOST_NPC = 500;
inline constexpr int GHOST_PLAYER = 501;
inline constexpr int GHOST_MONSTER = 502;
inline constexpr int GHOST_ITEM = 503;
inline constexpr int GHOST_SLAVE = 504;
inline constexpr int GHOST_NEUTRAL = 505;
inline constexpr int GHOST_DART = 508;
inline constexpr int GHOST_THIS = 999;
inline constexpr int MONSTER_TYPE_NORMAL = 0;
inline constexpr int MONSTER_TYPE_BOSS = 1;
inline constexpr int MONSTER_TYPE_ELITE = 2;

// ---- genders and jobs (consecutive: screens index by job - JOB_ZS) ----
inline constexpr int SEX_MALE = 200;
inline constexpr int SEX_FEMALE = 201;
inline constexpr int JOB_ZS = 100;
inline constexpr int JOB_FS = 101;
inline constexpr int JOB_DS = 102;
// Gender requirement of an item definition. Our choice: the same codes as net_gender.
inline constexpr int GENDER_MALE = SEX_MALE;
inline constexpr int GENDER_FEMALE = SEX_FEMALE;

// ---- item position ranges (bag and depot are half-open) ----
inline constexpr int ITEM_BAG_BEGIN = 0;
inline constexpr int ITEM_BAG_SIZE = 120;
inline constexpr int ITEM_BAG_END = 120;
inline constexpr int ITEM_BAG_MAX = 120;
inline constexpr int ITEM_DEPOT_BEGIN = 1000;
inline constexpr int ITEM_DEPOT_SIZE = 200;
inline constexpr int ITEM_DEPOT_END = 1200;
inline constexpr int ITEM_LOTTERYDEPOT_BEGIN = 3000;
inline constexpr int ITEM_LOTTERYSIZE = 300;
inline constexpr int ITEM_XUANJING_BEGIN = 3500;
inline constexpr int ITEM_XUANJING_SIZE = 140;
inline constexpr int ITEM_FASHIONDEPOT_BEGIN = 5000;
inline constexpr int ITEM_FASHIONSIZEE = 100;

// Worn slot k sits at -2k; the second bracelet and ring one below the first.
constexpr int wornPosition(int slot) {
    return -2 * slot;
}

// ---- equipment sub-types: the code is the worn slot number ----
inline constexpr int EQUIP_TYPE_WEAPON = 1;
inline constexpr int EQUIP_TYPE_CLOTH = 2;
inline constexpr int EQUIP_TYPE_HAT = 3;
inline constexpr int EQUIP_TYPE_NICKLACE = 4;
inline constexpr int EQUIP_TYPE_GLOVE = 5;
inline constexpr int EQUIP_TYPE_RING = 6;
inline constexpr int EQUIP_TYPE_BELT = 7;
inline constexpr int EQUIP_TYPE_BOOT = 8;
// Special rings 11..20 sit in the special and treasure slots -22..-40.
inline constexpr int EQUIP_RING_MABI = 11;
inline constexpr int EQUIP_RING_FANTAN = 12;
inline constexpr int EQUIP_RING_FUHUO = 13;
inline constexpr int EQUIP_RING_SHENLI = 14;
inline constexpr int EQUIP_RING_YONGSHENG = 15;
inline constexpr int EQUIP_RING_LUNHUI = 16;
inline constexpr int EQUIP_RING_LIANTAI = 17;
inline constexpr int EQUIP_RING_TIANYUAN = 18;
inline constexpr int EQUIP_RING_BAOYU = 19;
inline constexpr int EQUIP_RING_WUXING = 20;
// Our choice: each sub-type is the slot number of the slot it is worn in (position / -2).
inline constexpr int EQUIP_TYPE_JADE_PENDANT = 11;
inline constexpr int EQUIP_TYPE_SHIELD = 12;
inline constexpr int EQUIP_TYPE_MIRROR_ARMOUR = 13;
inline constexpr int EQUIP_TYPE_FACE_CLOTH = 14;
inline constexpr int EQUIP_TYPE_DRAGON_HEART = 15;
inline constexpr int EQUIP_TYPE_WOLFANG = 16;
inline constexpr int EQUIP_TYPE_DRAGON_BONE = 17;
inline constexpr int EQUIP_TYPE_CATILLA = 18;
inline constexpr int EQUIP_TYPE_FASHION_WEAPON = 31;
inline constexpr int EQUIP_TYPE_FASHION_CLOTH = 32;
inline constexpr int EQUIP_TYPE_FASHION_WING = 33;
inline constexpr int EQUIP_TYPE_VOSKSHENBING = 40;
inline constexpr int EQUIP_TYPE_VOSKSHENJIA = 41;
inline constexpr int EQUIP_TYPE_VOSKFABAO = 42;
inline constexpr int EQUIP_TYPE_VOSKTEJIE1 = 43;
inline constexpr int EQUIP_TYPE_VOSKTEJIE2 = 44;
inline constexpr int EQUIP_TYPE_VOSKKUANGBAO = 45;

// ---- worn-slot positions ----
inline constexpr int ITEM_WEAPON_POSITION = -2;
inline constexpr int ITEM_CLOTH_POSITION = -4;
inline constexpr int ITEM_HAT_POSITION = -6;
inline constexpr int ITEM_NICKLACE_POSITION = -8;
inline constexpr int ITEM_GLOVE1_POSITION = -10;
inline constexpr int ITEM_GLOVE2_POSITION = -11;
inline constexpr int ITEM_RING1_POSITION = -12;
inline constexpr int ITEM_RING2_POSITION = -13;
inline constexpr int ITEM_BELT_POSITION = -14;
inline constexpr int ITEM_BOOT_POSITION = -16;
inline constexpr int ITEM_JADE_PENDANT_POSITION = -22;
inline constexpr int ITEM_SHIELD_POSITION = -24;
inline constexpr int ITEM_MIRROR_ARMOUR_POSITION = -26;
inline constexpr int ITEM_FACE_CLOTH_POSITION = -28;
inline constexpr int ITEM_DRAGON_HEART_POSITION = -30;
inline constexpr int ITEM_WOLFANG_POSITION = -32;
inline constexpr int ITEM_DRAGON_BONE_POSITION = -34;
inline constexpr int ITEM_CATILLA_POSITION = -36;
inline constexpr int ITEM_ACHIEVE_MEDAL_POSITION = -38;
inline constexpr int ITEM_ACHIEVE_FABAO6_POSITION = -40;
inline constexpr int ITEM_MOUNT_POSITION = -56;
inline constexpr int ITEM_FASHION_WEAPON_POSITION = -62;
inline constexpr int ITEM_FASHION_CLOTH_POSITION = -64;
inline constexpr int ITEM_FASHION_WING_POSITION = -66;
inline constexpr int ITEM_VOSKSHENBING_POSITION = -80;
inline constexpr int ITEM_VOSKSHENJIA_POSITION = -82;
inline constexpr int ITEM_VOSKFABAO_POSITION = -84;
inline constexpr int ITEM_VOSKTEJIE1_POSITION = -86;
inline constexpr int ITEM_VOSKTEJIE2_POSITION = -88;
inline constexpr int ITEM_VOSKKUANGBAO_POSITION = -90;

// Holy set, hat, pendant, stone, medal, zodiac, constellations: slot 61 + n.
constexpr int equipTypeNewPosition(int n) {
    return -2 * (61 + n);
}
inline constexpr int ITEM_EQUIP_TYPE_NEW1 = equipTypeNewPosition(1);
inline constexpr int ITEM_EQUIP_TYPE_NEW2 = equipTypeNewPosition(2);
inline constexpr int ITEM_EQUIP_TYPE_NEW3 = equipTypeNewPosition(3);
inline constexpr int ITEM_EQUIP_TYPE_NEW4 = equipTypeNewPosition(4);
inline constexpr int ITEM_EQUIP_TYPE_NEW4_1 = equipTypeNewPosition(4) - 1;
inline constexpr int ITEM_EQUIP_TYPE_NEW5 = equipTypeNewPosition(5);
inline constexpr int ITEM_EQUIP_TYPE_NEW5_1 = equipTypeNewPosition(5) - 1;
inline constexpr int ITEM_EQUIP_TYPE_NEW6 = equipTypeNewPosition(6);
inline constexpr int ITEM_EQUIP_TYPE_NEW7 = equipTypeNewPosition(7);
inline constexpr int ITEM_EQUIP_TYPE_NEW8 = equipTypeNewPosition(8);
inline constexpr int ITEM_EQUIP_TYPE_NEW9 = equipTypeNewPosition(9);
inline constexpr int ITEM_EQUIP_TYPE_NEW10 = equipTypeNewPosition(10);
inline constexpr int ITEM_EQUIP_TYPE_NEW11 = equipTypeNewPosition(11);
inline constexpr int ITEM_EQUIP_TYPE_NEW12 = equipTypeNewPosition(12);
inline constexpr int ITEM_EQUIP_TYPE_NEW13 = equipTypeNewPosition(13);
inline constexpr int ITEM_EQUIP_TYPE_NEW14 = equipTypeNewPosition(14);
inline constexpr int ITEM_EQUIP_TYPE_NEW15 = equipTypeNewPosition(15);
inline constexpr int ITEM_EQUIP_TYPE_NEW16 = equipTypeNewPosition(16);
inline constexpr int ITEM_EQUIP_TYPE_NEW17 = equipTypeNewPosition(17);
inline constexpr int ITEM_EQUIP_TYPE_NEW18 = equipTypeNewPosition(18);
inline constexpr int ITEM_EQUIP_TYPE_NEW19 = equipTypeNewPosition(19);
inline constexpr int ITEM_EQUIP_TYPE_NEW20 = equipTypeNewPosition(20);
inline constexpr int ITEM_EQUIP_TYPE_NEW21 = equipTypeNewPosition(21);
inline constexpr int ITEM_EQUIP_TYPE_NEW22 = equipTypeNewPosition(22);
inline constexpr int ITEM_EQUIP_TYPE_NEW23 = equipTypeNewPosition(23);
inline constexpr int ITEM_EQUIP_TYPE_NEW24 = equipTypeNewPosition(24);
inline constexpr int ITEM_EQUIP_TYPE_NEW25 = equipTypeNewPosition(25);
inline constexpr int ITEM_EQUIP_TYPE_NEW26 = equipTypeNewPosition(26);
inline constexpr int ITEM_EQUIP_TYPE_NEW27 = equipTypeNewPosition(27);
inline constexpr int ITEM_EQUIP_TYPE_NEW28 = equipTypeNewPosition(28);
inline constexpr int ITEM_EQUIP_TYPE_NEW29 = equipTypeNewPosition(29);
inline constexpr int ITEM_EQUIP_TYPE_NEW30 = equipTypeNewPosition(30);
inline constexpr int ITEM_EQUIP_TYPE_NEW31 = equipTypeNewPosition(31);
inline constexpr int ITEM_EQUIP_TYPE_NEW32 = equipTypeNewPosition(32);
inline constexpr int ITEM_EQUIP_TYPE_NEW33 = equipTypeNewPosition(33);
inline constexpr int ITEM_EQUIP_TYPE_NEW34 = equipTypeNewPosition(34);
inline constexpr int ITEM_EQUIP_TYPE_NEW35 = equipTypeNewPosition(35);
inline constexpr int ITEM_EQUIP_TYPE_NEW36 = equipTypeNewPosition(36);
inline constexpr int ITEM_EQUIP_TYPE_NEW37 = equipTypeNewPosition(37);

constexpr int newPosition(int n) {
    return -2 * (100 + n);
}
inline constexpr int ITEM_NEW1_POSITION = newPosition(1);
inline constexpr int ITEM_NEW2_POSITION = newPosition(2);
inline constexpr int ITEM_NEW3_POSITION = newPosition(3);
inline constexpr int ITEM_NEW4_POSITION = newPosition(4);
inline constexpr int ITEM_NEW5_POSITION = newPosition(5);
inline constexpr int ITEM_NEW6_POSITION = newPosition(6);
inline constexpr int ITEM_NEW7_POSITION = newPosition(7);
inline constexpr int ITEM_NEW8_POSITION = newPosition(8);
inline constexpr int ITEM_NEW9_POSITION = newPosition(9);
inline constexpr int ITEM_NEW10_POSITION = newPosition(10);
inline constexpr int ITEM_NEW11_POSITION = newPosition(11);
inline constexpr int ITEM_NEW12_POSITION = newPosition(12);
inline constexpr int ITEM_NEW13_POSITION = newPosition(13);
inline constexpr int ITEM_NEW14_POSITION = newPosition(14);
inline constexpr int ITEM_NEW15_POSITION = newPosition(15);
inline constexpr int ITEM_NEW16_POSITION = newPosition(16);
inline constexpr int ITEM_NEW17_POSITION = newPosition(17);
inline constexpr int ITEM_NEW18_POSITION = newPosition(18);
inline constexpr int ITEM_NEW19_POSITION = newPosition(19);
inline constexpr int ITEM_NEW20_POSITION = newPosition(20);
inline constexpr int ITEM_NEW21_POSITION = newPosition(21);
inline constexpr int ITEM_NEW22_POSITION = newPosition(22);
inline constexpr int ITEM_NEW23_POSITION = newPosition(23);
inline constexpr int ITEM_NEW24_POSITION = newPosition(24);
inline constexpr int ITEM_NEW25_POSITION = newPosition(25);

// Appearance slots -262..-280, then three artifact slots.
inline constexpr int ITEM_SZWUQI_POSITION = -262;
inline constexpr int ITEM_SZYIFU_POSITION = -264;
inline constexpr int ITEM_SZCHIBANG_POSITION = -266;
inline constexpr int ITEM_SZZUJI_POSITION = -268;
inline constexpr int ITEM_SZCHENGHAO_POSITION = -270;
inline constexpr int ITEM_SZGUANGHUAN_POSITION = -272;
inline constexpr int ITEM_SZFABAO_POSITION = -274;
inline constexpr int ITEM_SZSHENBING_POSITION = -276;
inline constexpr int ITEM_SZSHENJIA_POSITION = -278;
inline constexpr int ITEM_SZSHENDUN_POSITION = -280;
inline constexpr int ITEM_SQHOUYIGONG_POSITION = -282;
inline constexpr int ITEM_SQHUTIDUN_POSITION = -284;
inline constexpr int ITEM_SQTULONGDAO_POSITION = -286;

// Further worn positions. Our choice: free even slots, each distinct from every position above,
// all inside the worn range (-998..-1). The bamboo hat is the NEW8 slot.
inline constexpr int ITEM_WING_POSITION = -18;
inline constexpr int ITEM_FASHION_POSITION = -20;
inline constexpr int ITEM_GUANZHI_POSITION = -42;
inline constexpr int ITEM_DOULI_POSITION = -44;
inline constexpr int ITEM_DUNPAI_POSITION = -46;
inline constexpr int ITEM_LUNHUI_POSITION = -48;
inline constexpr int ITEM_TEJIE1_POSITION = -50;
inline constexpr int ITEM_TEJIE2_POSITION = -52;
inline constexpr int ITEM_TAOZ_POSITION = -54;
inline constexpr int ITEM_TAOZ1_POSITION = -58;
inline constexpr int ITEM_TAOZ2_POSITION = -60;
inline constexpr int ITEM_BAMBOOHAT_POSITION = ITEM_EQUIP_TYPE_NEW8;
inline constexpr int ITEM_LBSS_POSITION = -68;
inline constexpr int ITEM_LBSW_POSITION = -70;
inline constexpr int ITEM_LBSZ_POSITION = -72;
inline constexpr int ITEM_LBXL_POSITION = -74;
inline constexpr int ITEM_SHEN_CHUI_POSITION = -92;
inline constexpr int ITEM_SHEN_CLOCK_POSITION = -94;
inline constexpr int ITEM_SHEN_FU_POSITION = -96;
inline constexpr int ITEM_SHEN_QIN_POSITION = -98;
inline constexpr int ITEM_CS_WEPON_POSITION = -300;
inline constexpr int ITEM_CS_CLOTH_POSITION = -302;
inline constexpr int ITEM_CS_HELMET_POSITION = -304;
inline constexpr int ITEM_CS_NECKLACE_POSITION = -306;
inline constexpr int ITEM_CS_GLOVE_POSITION = -308;
inline constexpr int ITEM_CS_BELT_POSITION = -310;
inline constexpr int ITEM_CS_BOOT_POSITION = -312;
inline constexpr int ITEM_CS_SHOULDER_POSITION = -314;
inline constexpr int ITEM_CS_CATILLA_POSITION = -316;
inline constexpr int ITEM_XIAN_WEPON_POSITION = -320;
inline constexpr int ITEM_XIAN_CLOTH_POSITION = -322;
inline constexpr int ITEM_XIAN_HAT_POSITION = -324;
inline constexpr int ITEM_XIAN_HELMET_POSITION = -326;
inline constexpr int ITEM_XIAN_NECKLACE_POSITION = -328;
inline constexpr int ITEM_XIAN_PENDANT_POSITION = -330;
inline constexpr int ITEM_XIAN_SHIELD_POSITION = -332;
inline constexpr int ITEM_XIAN_SHOULDER_POSITION = -334;
constexpr int xzPosition(int n) {
    return -338 - 2 * n;
}
inline constexpr int ITEM_XZ1_POSITION = xzPosition(1);
inline constexpr int ITEM_XZ2_POSITION = xzPosition(2);
inline constexpr int ITEM_XZ3_POSITION = xzPosition(3);
inline constexpr int ITEM_XZ4_POSITION = xzPosition(4);
inline constexpr int ITEM_XZ5_POSITION = xzPosition(5);
inline constexpr int ITEM_XZ6_POSITION = xzPosition(6);
inline constexpr int ITEM_XZ7_POSITION = xzPosition(7);
inline constexpr int ITEM_XZ8_POSITION = xzPosition(8);
inline constexpr int ITEM_XZ9_POSITION = xzPosition(9);
inline constexpr int ITEM_XZ10_POSITION = xzPosition(10);
inline constexpr int ITEM_XZ11_POSITION = xzPosition(11);
inline constexpr int ITEM_XZ12_POSITION = xzPosition(12);

// ---- item flag bits ----
inline constexpr int ITEM_FLAG_BIND = 0x1;
inline constexpr int ITEM_FLAG_USE_BIND = 0x2;
inline constexpr int ITEM_FLAG_JIPING = 0x4;
inline constexpr int ITEM_FLAG_JIANDING = 0x8;

// ---- item type codes (ItemCfg.Type). Our choice: 1..18, agreed with our game server ----
inline constexpr int ITEM_TYPE_MONEY = 1;
inline constexpr int ITEM_TYPE_MATERIAL = 2;
inline constexpr int ITEM_TYPE_NORMAL = 3;
inline constexpr int ITEM_TYPE_EQUIP = 4;
inline constexpr int ITEM_TYPE_GEM = 5;
inline constexpr int ITEM_TYPE_FASHION = 6;
inline constexpr int ITEM_TYPE_SHENGXIAO = 7;
inline constexpr int ITEM_TYPE_CONSTELLATION = 8;
inline constexpr int ITEM_TYPE_DRUG = 9;
inline constexpr int ITEM_TYPE_SKILLBOOK = 10;
inline constexpr int ITEM_TYPE_GIFT = 11;
inline constexpr int ITEM_TYPE_CHEST = 12;
inline constexpr int ITEM_TYPE_BUFF = 13;
inline constexpr int ITEM_TYPE_SCROLL = 14;
inline constexpr int ITEM_TYPE_OTHER = 15;
inline constexpr int TEM_TYPE_FABAO = 16;
inline constexpr int TEM_TYPE_SPECIALFABAO = 17;
inline constexpr int TEM_TYPE_SPECIALRING = 18;

// ---- equipment comparison results. Our choice: NONE below WORSE, so the ring and bracelet
// couple rule ("the lower code") answers NONE when one slot ties on need level ----
inline constexpr int ITEM_BETTER_SELF = 1;
inline constexpr int ITEM_NONE_SELF = 2;
inline constexpr int ITEM_WORSE_SELF = 3;
inline constexpr int ITEM_UNUSE_SELF = 4;

// ---- gems. Our choice: gem types 1..8 in display-priority order; type-id ranges with both
// bounds outside the range, all inside ITEM_GEM_BEGIN..ITEM_GEM_END ----
inline constexpr int GEM_TYPE_HOLY = 1;
inline constexpr int GEM_TYPE_CRI_PROB = 2;
inline constexpr int GEM_TYPE_CRI = 3;
inline constexpr int GEM_TYPE_ATTACK = 4;
inline constexpr int GEM_TYPE_AC = 5;
inline constexpr int GEM_TYPE_MAC = 6;
inline constexpr int GEM_TYPE_HP = 7;
inline constexpr int GEM_TYPE_MP = 8;
inline constexpr int ITEM_GEM_BEGIN = 23000000;
inline constexpr int ITEM_GEM_END = 23999999;
inline constexpr int ITEM_GEM_HOLY_BEGIN = 23010000;
inline constexpr int ITEM_GEM_HOLY_END = 23019999;
inline constexpr int ITEM_GEM_CRI_PROB_BEGIN = 23020000;
inline constexpr int ITEM_GEM_CRI_PROB_END = 23029999;
inline constexpr int ITEM_GEM_CRI_BEGIN = 23030000;
inline constexpr int ITEM_GEM_CRI_END = 23039999;
inline constexpr int ITEM_GEM_ATTACK_BEGIN = 23040000;
inline constexpr int ITEM_GEM_ATTACK_END = 23049999;
inline constexpr int ITEM_GEM_AC_BEGIN = 23050000;
inline constexpr int ITEM_GEM_AC_END = 23059999;
inline constexpr int ITEM_GEM_MAC_BEGIN = 23060000;
inline constexpr int ITEM_GEM_MAC_END = 23069999;
inline constexpr int ITEM_GEM_HP_BEGIN = 23070000;
inline constexpr int ITEM_GEM_HP_END = 23079999;
inline constexpr int ITEM_GEM_MP_BEGIN = 23080000;
inline constexpr int ITEM_GEM_MP_END = 23089999;
inline constexpr int ITEM_GEM_SPECIAL_BEGIN = 23090000;
inline constexpr int ITEM_GEM_SPECIAL_END = 23099999;
// Our choice: gem slots on the character screen, offsets from the equipment slot.
inline constexpr int GEM_ATTACK_OFFSET_POSITION = 1;
inline constexpr int GEM_AC_OFFSET_POSITION = 2;
inline constexpr int GEM_MAC_OFFSET_POSITION = 3;
inline constexpr int GEM_HP_OFFSET_POSITION = 4;
inline constexpr int GEM_MP_OFFSET_POSITION = 5;
inline constexpr int GEM_SPECIAL_OFFSET_POSITION = 6;

// ---- skill ids ----
inline constexpr int SKILL_TYPE_YiBanGongJi = 100;
inline constexpr int SKILL_TYPE_JiChuJianShu = 101;
inline constexpr int SKILL_TYPE_GongShaJianShu = 102;
inline constexpr int SKILL_TYPE_CiShaJianShu = 103;
inline constexpr int SKILL_TYPE_BanYueWanDao = 104;
inline constexpr int SKILL_TYPE_YeManChongZhuang = 105;
inline constexpr int SKILL_TYPE_LieHuoJianFa = 106;
inline constexpr int SKILL_TYPE_PoTianZhan = 107;
inline constexpr int SKILL_TYPE_ZhuRiJianFa = 109;
inline constexpr int SKILL_TYPE_ShiBuYiSha = 110;
inline constexpr int SKILL_TYPE_HuoQiuShu = 401;
inline constexpr int SKILL_TYPE_KangJuHuoHuan = 402;
inline constexpr int SKILL_TYPE_YouHuoZhiGuang = 403;
inline constexpr int SKILL_TYPE_DiYuHuo = 404;
inline constexpr int SKILL_TYPE_LeiDianShu = 405;
inline constexpr int SKILL_TYPE_ShunJianYiDong = 406;
inline constexpr int SKILL_TYPE_DaHuoQiu = 407;
inline constexpr int SKILL_TYPE_BaoLieHuoYan = 408;
inline constexpr int SKILL_TYPE_HuoQiang = 409;
inline constexpr int SKILL_TYPE_JiGuangDianYing = 410;
inline constexpr int SKILL_TYPE_DiYuLeiGuang = 411;
inline constexpr int SKILL_TYPE_MoFaDun = 412;
inline constexpr int SKILL_TYPE_ShengYanShu = 413;
inline constexpr int SKILL_TYPE_BingPaoXiao = 414;
inline constexpr int SKILL_TYPE_HuoLongQiYan = 416;
inline constexpr int SKILL_TYPE_LiuXingHuoYu = 417;
inline constexpr int SKILL_TYPE_ZhiYuShu = 501;
// Our choice: the other Taoist skills follow 501 in this order; ZhaoHuanYueLing is the last
// and bounds the Taoist family (502..510 are Taoist skills).
inline constexpr int SKILL_TYPE_ShiDuShu = 502;
inline constexpr int SKILL_TYPE_LingHunHuoFu = 503;
inline constexpr int SKILL_TYPE_YouLingDun = 504;
inline constexpr int SKILL_TYPE_ShenShengZhanJiaShu = 505;
inline constexpr int SKILL_TYPE_QunTiZhiLiao = 506;
inline constexpr int SKILL_TYPE_JiTiYinShenShu = 507;
inline constexpr int SKILL_TYPE_ZhaoHuanShenShou = 508;
inline constexpr int SKILL_TYPE_QiGongBo = 509;
inline constexpr int SKILL_TYPE_JinShenLiZhanFa = 510;
inline constexpr int SKILL_TYPE_ZhaoHuanYueLing = 511;

// ---- war-state bits, HUD modes ----
namespace WAR_STATE {
inline constexpr int NONE = 0;
inline constexpr int VORKAS = 1;
inline constexpr int GROUP_WAR = 2;
} // namespace WAR_STATE
inline constexpr int UI_SIMPLIFIED = 100;
inline constexpr int UI_COMPLETE = 101;

// ---- interface texts ----
inline constexpr std::string_view str_titletext_alert = "朕知道了";
inline constexpr std::string_view str_titletext_confirm = "是";
inline constexpr std::string_view str_titletext_cancel = "否";
inline constexpr std::string_view str_cancel = "取消";
// Our choice: texts of the remaining labels.
inline constexpr std::string_view str_close = "关闭";
inline constexpr std::string_view str_close_trade = "关闭交易";
inline constexpr std::string_view str_zs = "战士";
inline constexpr std::string_view str_fs = "法师";
inline constexpr std::string_view str_ds = "道士";
inline constexpr std::string_view str_male = "男";
inline constexpr std::string_view str_female = "女";
inline constexpr std::string_view str_gLeader = "会长";
inline constexpr std::string_view str_guild_leader = "帮会会长";
inline constexpr std::string_view str_you = "你";
inline constexpr std::string_view str_change_voice_model1 = "按住说话";
inline constexpr std::string_view str_change_voice_model2 = "松开发送";
inline constexpr std::string_view str_change_voice_model3 = "松开取消";
inline constexpr std::string_view str_gamemoney = "金币";
inline constexpr std::string_view str_money = "金币";
inline constexpr std::string_view str_moneyb = "绑定金币";
inline constexpr std::string_view str_vcoin = "元宝";
inline constexpr std::string_view str_vcoinb = "绑定元宝";
inline constexpr std::string_view str_getall = "全部取出";
inline constexpr std::string_view str_put_in = "放入";
inline constexpr std::string_view str_tidy = "整理";
inline constexpr std::string_view str_goto = "前往";
inline constexpr std::string_view str_transfer = "传送";
inline constexpr std::string_view str_guildinfo = "帮会信息";
inline constexpr std::string_view str_input = "请输入内容";
inline constexpr std::string_view str_msg_too_long = "消息内容过长";
inline constexpr std::string_view str_not_in_rank = "未上榜";
inline constexpr std::string_view str_promote_yuanshen = "提升元神";
inline constexpr std::string_view str_yuanshen = "元神";
inline constexpr std::string_view str_relive = "复活";
inline constexpr std::string_view str_second = "秒";
inline constexpr std::string_view str_soon_relive = "即将复活";
inline constexpr std::string_view str_trade_record = "交易记录";
inline constexpr std::string_view str_unknown = "未知";

// ---- one-shot flag: the better-item pop-up clears it. Our choice: starts on ----
inline bool SHOW_PROP_TIP = true;

// ---- ghost attribute indexes: net_<name> for each attribute of the native core's list ----
#define CONST_NET_ATTR(name) inline constexpr int net_##name = core::attr::name;
NET_GHOST_ATTRS(CONST_NET_ATTR)
#undef CONST_NET_ATTR
inline constexpr int net_attr_num = core::attr::count;

// ---- avatar attribute indexes ----
inline constexpr int avatar_id = 0;
inline constexpr int avatar_type = 1;
inline constexpr int avatar_state = 2;
inline constexpr int avatar_x = 3;
inline constexpr int avatar_y = 4;
inline constexpr int avatar_dir = 5;
inline constexpr int avatar_target_x = 6;
inline constexpr int avatar_target_y = 7;
inline constexpr int avatar_deadanim = 8;
inline constexpr int avatar_disable_magic = 9;
inline constexpr int avatar_disable_pre = 10;
inline constexpr int avatar_disable_run = 11;
inline constexpr int avatar_attr_max = 12;
inline constexpr int AVATAR_AUTOMOVE_FLAG = 12;
// Upper-case spellings some screens use for the same cell indexes.
inline constexpr int AVATAR_X = avatar_x;
inline constexpr int AVATAR_Y = avatar_y;

// ---- action states (avatar_state) ----
inline constexpr int STATE_IDLE = 0;
inline constexpr int STATE_WALK = 1;
inline constexpr int STATE_RUN = 2;
inline constexpr int STATE_PREPARE = 3;
inline constexpr int STATE_ATTACK = 4;
inline constexpr int STATE_MAGIC = 5;
inline constexpr int STATE_INJURY = 6;
inline constexpr int STATE_DIE = 7;
inline constexpr int STATE_DAZUO = 8;
inline constexpr int STATE_CAIKUANG = 9;
inline constexpr int STATE_MIDLE = 10;
inline constexpr int STATE_MWALK = 11;
inline constexpr int STATE_MRUN = 12;
inline constexpr int STATE_JUMP = 13;
inline constexpr int STATE_COUNT = 14;

// ---- map switch indexes ----
inline constexpr int map_runplayer = 0;
inline constexpr int map_runmonster = 1;
inline constexpr int map_pkprohibit = 2;
inline constexpr int map_pkallow = 3;
inline constexpr int map_autoalive = 4;
inline constexpr int map_nointeract = 5;
inline constexpr int map_lockaction = 6;
inline constexpr int map_wanderfight = 7;
inline constexpr int map_fightstate = 8;
inline constexpr int map_count = 9;

// ---- directions, clockwise from up (up is decreasing map y) ----
inline constexpr int DIR_UP = 0;
inline constexpr int DIR_UP_RIGHT = 1;
inline constexpr int DIR_RIGHT = 2;
inline constexpr int DIR_DOWN_RIGHT = 3;
inline constexpr int DIR_DOWN = 4;
inline constexpr int DIR_DOWN_LEFT = 5;
inline constexpr int DIR_LEFT = 6;
inline constexpr int DIR_UP_LEFT = 7;

// ---- slot tags of worn-slot lists (etype). Our choice: the basic tags are the equipment
// sub-types, special slots follow from 11, ALL is 0, NEW1..NEW25 are 101..125 and the zodiac and
// constellation tags 212..235 (tag = 200 + n) ----
namespace EQUIP_TAG {
inline constexpr int ALL = 0;
inline constexpr int WEAPON = EQUIP_TYPE_WEAPON;
inline constexpr int CLOTH = EQUIP_TYPE_CLOTH;
inline constexpr int HAT = EQUIP_TYPE_HAT;
inline constexpr int NECKLACE = EQUIP_TYPE_NICKLACE;
inline constexpr int GLOVE = EQUIP_TYPE_GLOVE;
inline constexpr int RING = EQUIP_TYPE_RING;
inline constexpr int BELT = EQUIP_TYPE_BELT;
inline constexpr int BOOT = EQUIP_TYPE_BOOT;
inline constexpr int JADE_PENDANT = EQUIP_TYPE_JADE_PENDANT;
inline constexpr int SHIELD = EQUIP_TYPE_SHIELD;
inline constexpr int MIRROR_ARMOUR = EQUIP_TYPE_MIRROR_ARMOUR;
inline constexpr int FACE_CLOTH = EQUIP_TYPE_FACE_CLOTH;
inline constexpr int DRAGON_HEART = EQUIP_TYPE_DRAGON_HEART;
inline constexpr int WOLFANG = EQUIP_TYPE_WOLFANG;
inline constexpr int DRAGON_BONE = EQUIP_TYPE_DRAGON_BONE;
inline constexpr int CATILLA = EQUIP_TYPE_CATILLA;
inline constexpr int DOULI = 21;
inline constexpr int DUNPAI = 22;
inline constexpr int FUHUO = 23;
inline constexpr int LUNHUI = 24;
inline constexpr int MABI = 25;
inline constexpr int TEJIE1 = 26;
inline constexpr int TEJIE2 = 27;
inline constexpr int XIXUE = 28;
inline constexpr int VOSKSHENBING = EQUIP_TYPE_VOSKSHENBING;
inline constexpr int VOSKSHENJIA = EQUIP_TYPE_VOSKSHENJIA;
inline constexpr int VOSKFABAO = EQUIP_TYPE_VOSKFABAO;
inline constexpr int VOSKTEJIE1 = EQUIP_TYPE_VOSKTEJIE1;
inline constexpr int VOSKTEJIE2 = EQUIP_TYPE_VOSKTEJIE2;
inline constexpr int VOSKKUANGBAO = EQUIP_TYPE_VOSKKUANGBAO;
constexpr int NEW(int n) {
    return 100 + n;
}
inline constexpr int NEW1 = NEW(1), NEW2 = NEW(2), NEW3 = NEW(3), NEW4 = NEW(4), NEW5 = NEW(5), NEW6 = NEW(6),
                     NEW7 = NEW(7), NEW8 = NEW(8), NEW9 = NEW(9), NEW10 = NEW(10), NEW11 = NEW(11), NEW12 = NEW(12),
                     NEW13 = NEW(13), NEW14 = NEW(14), NEW15 = NEW(15), NEW16 = NEW(16), NEW17 = NEW(17),
                     NEW18 = NEW(18), NEW19 = NEW(19), NEW20 = NEW(20), NEW21 = NEW(21), NEW22 = NEW(22),
                     NEW23 = NEW(23), NEW24 = NEW(24), NEW25 = NEW(25);
constexpr int neweq(int n) {
    return 200 + n;
}
inline constexpr int EQUIP_TYPE_neweq12 = neweq(12), EQUIP_TYPE_neweq13 = neweq(13), EQUIP_TYPE_neweq14 = neweq(14),
                     EQUIP_TYPE_neweq15 = neweq(15), EQUIP_TYPE_neweq16 = neweq(16), EQUIP_TYPE_neweq17 = neweq(17),
                     EQUIP_TYPE_neweq18 = neweq(18), EQUIP_TYPE_neweq19 = neweq(19), EQUIP_TYPE_neweq20 = neweq(20),
                     EQUIP_TYPE_neweq21 = neweq(21), EQUIP_TYPE_neweq22 = neweq(22), EQUIP_TYPE_neweq23 = neweq(23),
                     EQUIP_TYPE_neweq24 = neweq(24), EQUIP_TYPE_neweq25 = neweq(25), EQUIP_TYPE_neweq26 = neweq(26),
                     EQUIP_TYPE_neweq27 = neweq(27), EQUIP_TYPE_neweq28 = neweq(28), EQUIP_TYPE_neweq29 = neweq(29),
                     EQUIP_TYPE_neweq30 = neweq(30), EQUIP_TYPE_neweq31 = neweq(31), EQUIP_TYPE_neweq32 = neweq(32),
                     EQUIP_TYPE_neweq33 = neweq(33), EQUIP_TYPE_neweq34 = neweq(34), EQUIP_TYPE_neweq35 = neweq(35);
} // namespace EQUIP_TAG

// Item slot contexts (iconType). Our choice of values, except NOTIP: the chat screens' item pickers
// pass the bare 10 and expect a tap to run their callback without tips.
namespace ICONTYPE {
inline constexpr int BAG = 1;
inline constexpr int DEPOT = 2;
inline constexpr int AVATAR = 3;
inline constexpr int TREASURE = 5;
inline constexpr int UPGRADE = 6;
inline constexpr int NOTIP = 10;
} // namespace ICONTYPE

// Item tips contexts (tipsType); the tips' button table is keyed on these values.
namespace TIPS_TYPE {
inline constexpr int GENERAL = 1;
inline constexpr int BAG = 2;
inline constexpr int DEPOT = 3;
inline constexpr int TRADE = 4;
inline constexpr int CONSIGN = 5;
inline constexpr int GEM = 6;
inline constexpr int UPGRADE = 7;
inline constexpr int GUILD = 9;
inline constexpr int TREASURE = 10;
} // namespace TIPS_TYPE

// Shortcut bar: skill slots 1..8, item slots follow.
inline constexpr int SHORT_BEGIN = 1;
inline constexpr int SHORT_SKILL_END = 8;

// Task states. Our choice: 1, 2, 3 (the unfinished states lie below TSCOMP).
inline constexpr int TSACCE = 1;
inline constexpr int TSACED = 2;
inline constexpr int TSCOMP = 3;

// Ranking types. Our choice for the reincarnation ranking.
inline constexpr int CHART_TYPE_LEVEL_ALL = 100;
inline constexpr int CHART_TYPE_FIGHTPOINT_ALL = 109;
inline constexpr int CHART_TYPE_ZSLEVEL_ALL = 101;

// ---- chat ----
// The chat screen's channel tab numbers: world 2, guild 3, team 4, near 5 (the chat strip filters on
// these) and private 6 (the tab that private-chat openers ask for). Our choice: all 1, system 7,
// horn 8, and the two channels without a tab, common 0 and shout 9.
namespace CHANNEL_TAG {
inline constexpr int COMMON = 0;
inline constexpr int ALL = 1;
inline constexpr int WORLD = 2;
inline constexpr int GUILD = 3;
inline constexpr int GROUP = 4;
inline constexpr int NEAR = 5;
inline constexpr int PRIVATE = 6;
inline constexpr int SYSTEM = 7;
inline constexpr int HORN = 8;
inline constexpr int SHOUT = 9;
} // namespace CHANNEL_TAG
// Chat type texts: also keys of stored chat-blocking settings, so they never change.
inline constexpr std::string_view str_chat_all = "【综合】";
inline constexpr std::string_view str_chat_common = "【普通】";
inline constexpr std::string_view str_chat_system = "【系统】";
inline constexpr std::string_view str_chat_world = "【世界】";
inline constexpr std::string_view str_chat_near = "【附近】";
inline constexpr std::string_view str_chat_guild = "【帮会】";
inline constexpr std::string_view str_chat_group = "【队伍】";
inline constexpr std::string_view str_chat_private = "【私聊】";
inline constexpr std::string_view str_chat_horn = "【喇叭】";
inline constexpr std::string_view str_chat_shout = "【喊话】";

// ---- small tables ----
inline constexpr int BagTidyIntrval = 10;       // our choice: seconds
inline constexpr int min_mount_open_level = 40; // our choice

// ---- caps on what the server can make the client keep (our choice) ----
// Each list, queue and table filled from the network has an entry cap and a byte cap, far above
// what a real session holds; over a cap the oldest entries go, with one log line per list per
// minute (util/Capped.h). Bytes are the kept texts plus a fixed cost per value.
namespace CAP {
// All caps together hold about 20 MB, the size of the client at rest.
inline constexpr std::size_t tipKeys = 32;               // keys of tipsMsg
inline constexpr std::size_t tipEntries = 50;            // entries of one bottom-tip list
inline constexpr std::size_t tipBytes = 64u << 10;       // bytes of one bottom-tip list
inline constexpr std::size_t alertEntries = 200;         // entries of a marquee or centre notice queue
inline constexpr std::size_t alertStackEntries = 20;     // entries of the alert, mid, right and map queues
inline constexpr std::size_t alertBytes = 64u << 10;     // bytes of one notice queue
inline constexpr std::size_t funcEntries = 4096;         // opened functions in m_func, all kinds
inline constexpr std::size_t funcBytes = 512u << 10;     // bytes of m_func
inline constexpr std::size_t allFuncEntries = 4096;      // records of mAllFuncs
inline constexpr std::size_t allFuncBytes = 1u << 20;    // bytes of mAllFuncs
inline constexpr std::size_t buttonBytes = 512u << 10;   // mBasicButtons, mExtendButtons each
inline constexpr std::size_t recordBytes = 64u << 10;    // a record kept for display (preview, guide, board)
inline constexpr std::size_t itemDespEntries = 10000;    // item definitions
inline constexpr std::size_t itemDespBytes = 8u << 20;   // bytes of the item definitions
inline constexpr std::size_t upgradeDespEntries = 10000; // upgrade descriptions (fixed-size records)
inline constexpr std::size_t itemCfgEntries = 20000;     // item configuration records
inline constexpr std::size_t itemCfgBytes = 6u << 20;    // bytes of the item configuration
inline constexpr std::size_t attrCfgEntries = 20000;     // attribute configuration records (fixed-size)
inline constexpr std::size_t recycleGroups = 256;        // recycle lists (one per category) a holder keeps
inline constexpr std::size_t recycleBytes = 512u << 10;  // bytes of a holder's recycle lists
inline constexpr std::size_t modelGhosts = 4096;         // ghosts with model values in mModels
inline constexpr std::size_t modelBytes = 512u << 10;    // bytes of mModels
inline constexpr std::size_t paramGhosts = 1024;         // ghosts with server parameters in mParam
inline constexpr std::size_t paramBytes = 1u << 20;      // bytes of mParam
inline constexpr std::size_t screenClones = 200;         // widgets a screen clones, one per pushed entry
inline constexpr std::size_t screenHeldPushes = 16;      // pushes a screen holds until its view exists
inline constexpr std::size_t screenHeldBytes = 8u << 20; // bytes of the pushes one screen holds
// A screen shows what it is pushed within these: a text beyond its cap is cut at a character
// boundary (a label's layout then costs what the cap allows), a list beyond its cap loses its
// tail. Both sit far above what any screen holds: the longest rules text is under 2 KiB, the
// longest list (a ranking board) 100 entries.
inline constexpr std::size_t screenTextBytes = 4u << 10; // a pushed text
inline constexpr std::size_t screenRows = 1000;          // entries of a pushed list or typed-message list
// A push a screen decodes: 1,000 rows of 1 KiB. Its whole text is read to apply the caps above, so
// a longer push is refused unread rather than scanned.
inline constexpr std::size_t screenPushBytes = 1u << 20;
// Values a screen's push makes once cut (1,000 rows of 50): a longer one is refused unmade.
inline constexpr std::size_t screenPushValues = 50'000;
inline constexpr std::size_t lookEntries = 1000;     // entries of a pushed look overview or look list
inline constexpr std::size_t lookBytes = 256u << 10; // texts of one look overview: 1,000 of 256 bytes
// Chat texts and names as they arrive are clipped to what a player can send and the chat shows:
// a text to the byte limit of the chat requests, the most a chat input can send (a Chinese
// character counts three); a name to the record-name cap (socialcap::kMaxNameBytes), which holds
// a created name (14 units, 21 bytes) with its server prefix and, at 21 wide characters, fits one
// strip line ((530 - 21.6) px / 21.6 px: 23 wide characters, UILeftBottom::kListWidth, kTextSize).
inline constexpr std::size_t chatTextBytes = 511;         // a chat text, every channel but the horn
inline constexpr std::size_t hornTextBytes = 256;         // a horn text
inline constexpr std::size_t chatNameBytes = 64;          // a sender's, partner's or guild name
inline constexpr std::size_t chatNoticeBytes = 1022;      // a notice line in the chat: a text and as much mark-up
inline constexpr std::size_t chatHistoryEntries = 200;    // entries of the chat history
inline constexpr std::size_t chatHistoryBytes = 1u << 20; // bytes of the chat history, 200 full entries and more
} // namespace CAP

namespace SOUND {
inline constexpr std::string_view convey = "sound/convey.mp3";
inline constexpr std::string_view medicine = "sound/medicine.mp3";
// The voices are the shipped files of the preload list (PlayAudio::preloadList).
inline constexpr std::string_view die_male = "sound/die_m.mp3";
inline constexpr std::string_view die_female = "sound/die_f.mp3";
inline constexpr std::string_view injure_male = "sound/injure_m.mp3";
inline constexpr std::string_view injure_female = "sound/injure_w.mp3";
} // namespace SOUND

// Attribute keys by zero-based position among the values of the attribute-change notification.
// Our choice: the order of the attribute configuration record (without its id).
inline constexpr std::array<std::string_view, 79> Attr = {"DC",
                                                          "DCMax",
                                                          "MC",
                                                          "MCMax",
                                                          "SC",
                                                          "SCMax",
                                                          "AC",
                                                          "ACMax",
                                                          "MAC",
                                                          "MACMax",
                                                          "HpMax",
                                                          "MpMax",
                                                          "Hit",
                                                          "Dodge",
                                                          "Luck",
                                                          "HpRecoverValue",
                                                          "HpRecoverPer",
                                                          "HpRecoverPerCD",
                                                          "AtkSpeed",
                                                          "MpRecoverValue",
                                                          "MpRecoverPer",
                                                          "MpRecoverPerCD",
                                                          "AttackTreatProb",
                                                          "AttackTreatPres",
                                                          "HitTreat",
                                                          "Move",
                                                          "MovePer",
                                                          "RevivePro",
                                                          "ReviveCD",
                                                          "ReviveHp",
                                                          "ProtectedPer",
                                                          "ReboundPro",
                                                          "ReboundPer",
                                                          "SmitePro",
                                                          "SmitePer",
                                                          "SmiteResistPro",
                                                          "SmiteResistPer",
                                                          "Slicing",
                                                          "SlicingPer",
                                                          "SlicingResist",
                                                          "ExpUp",
                                                          "PKIncrement",
                                                          "PKReduce",
                                                          "MonDamIncrement",
                                                          "MonDamReduce",
                                                          "ACNeglected",
                                                          "ACNeglectedPer",
                                                          "BurstRate",
                                                          "HpUpPer",
                                                          "MpUpPer",
                                                          "DCUpPer",
                                                          "MCUpPer",
                                                          "SCUpPer",
                                                          "ACUpPer",
                                                          "MACUpPer",
                                                          "DiamondRecycled",
                                                          "ParalyticPro",
                                                          "ParalyticTime",
                                                          "ParalyticResistPro",
                                                          "DoubleDrop",
                                                          "DoubleDropReduce",
                                                          "RealHurtPro",
                                                          "RealHurt",
                                                          "RealHurtReduce",
                                                          "SlicingAllProb",
                                                          "SlicingAllPres",
                                                          "ParryProb",
                                                          "ParryPres",
                                                          "BurstPlayerRate",
                                                          "BurstReduce",
                                                          "BreakReviveProb",
                                                          "CiShaIncrement",
                                                          "CiShaReduce",
                                                          "ZhuRiIncrement",
                                                          "ZhuRiReduce",
                                                          "KaiTianIncrement",
                                                          "KaiTianReduce",
                                                          "LieHuoIncrement",
                                                          "LieHuoReduce"};
// Position of an attribute key in Attr, or nothing.
std::optional<int> attrIndex(std::string_view key);

// ---- chat tables ----
struct ChannelInfo {
    int tag;                     // CHANNEL_TAG
    std::string_view strChannel; // the channel's type text (a str_chat_ text)
};
// Channel records by tab number (0..9, in CHANNEL_TAG order).
extern const std::array<ChannelInfo, 10> channelInfo;
// Label of a channel by CHANNEL_TAG index; empty text outside.
std::string_view Channel_Str(int index);
// Display record of a chat type text.
struct MsgImg {
    std::string_view img;       // channel icon frame
    std::string_view colorStr;  // name and text colour
    std::string_view typeColor; // label colour
    std::string_view bgcolor;   // line background colour
};
std::optional<MsgImg> msg_img_key(std::string_view chatType);
// Emoticons: the code typed in a message and its picture name (frame "img_" + name).
struct Expression {
    std::string_view code;
    std::string_view img;
};
extern const std::array<Expression, 24> expressions_item;

// ---- name tables ----
std::string_view nums(int n);       // number words 1..21
std::string_view online(int state); // online-state text
std::string_view onlineColor(int state);
std::string_view friendRelation(int code); // relation badge frame for 0, 100, 101, 102
extern const std::array<std::string_view, 12> XzDesc;
extern const std::array<std::string_view, 6> LoadingTips;
// Name groups for random names: group 0 holds family names that get a given name appended; the
// other groups hold whole names. Given names by gender index 0 (male) and 1 (female).
extern const std::array<std::span<const std::string_view>, 2> familyName;
extern const std::array<std::span<const std::string_view>, 2> firstName;

// ---- the visible area, read once when the table loads ----
inline float VISIBLE_X = 0;
inline float VISIBLE_Y = 0;
inline float VISIBLE_WIDTH = WIN_WIDTH;
inline float VISIBLE_HEIGHT = WIN_HEIGHT;
inline float SCALE_X = 1;
inline float SCALE_Y = 1;
inline std::optional<float> SCALE; // filled by gameScale()

// Takes the visible rectangle (design units) once and empties SCALE.
void load(const host::Rect& visible);

// Layout scale: the smaller of SCALE_X and SCALE_Y, cached in SCALE on first call.
float gameScale();

// Anchors of the visible rectangle (center() is the layout base's centre).
host::Vec2 left(float x = 0, float y = 0);
host::Vec2 right(float x = 0, float y = 0);
host::Vec2 top(float x = 0, float y = 0);
host::Vec2 bottom(float x = 0, float y = 0);
host::Vec2 center(float x = 0, float y = 0);
host::Vec2 leftTop(float x = 0, float y = 0);
host::Vec2 rightTop(float x = 0, float y = 0);
host::Vec2 leftBottom(float x = 0, float y = 0);
host::Vec2 rightBottom(float x = 0, float y = 0);

// Palette 1..9; nothing outside.
std::optional<host::Color3B> color(int index);

// Blocked whole names: a text is blocked when it is one of these as a whole.
bool pingbizhi(std::string_view text);

// Name tables by code; empty text for an unknown code.
std::string_view job_name(int job);
std::string_view gender_name(int gender);

} // namespace Const
