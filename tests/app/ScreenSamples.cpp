#include "ScreenSamples.h"
#include "app/NetProtocol.h"
#include "app/NetTestUtil.h"
#include "app/zuvek/NetClient.h"

namespace screentest {

// One row per panel key whose screen takes pushes, with a body for each of its push types as the
// server sends it, e.g. {"panel_boss", {{"PanelBoss", R"({"cmd":"fresh","list":[...]})"}}}.
const SampleTable& screenSamples() {
    static const SampleTable table{
        {"extend_download", {{"PanelDownLoad", R"({"isGetLoadAwarded":1})"}}},
        {"panel_npctalk",
         {{"talk_npc",
           R"({"title":{"str":"老人"},"func":"npc.laoren.onTalk","con_tab":[{"mtype":"text","str":"你好",)"
           R"("posX":20,"posY":100},{"mtype":"button","name":"确定","posX":400,"posY":150,"funcIndex":1}]})",
           true},
          {"fresh_npc", R"({"title":{"str":"城主","fontSize":24,"color":"0xf1e8d0"},"func":"npc.cz.onTalk",)"
                        R"("con_tab":[{"mtype":"text","str":"开服:","posX":20,"posY":300,"anch":4,)"
                        R"("time":1700000000},{"mtype":"button","name":"进入","posX":400,"posY":200,)"
                        R"("funcIndex":2,"haveNext":1},{"mtype":"itemicon","id":10001,"posX":100,"posY":120},)"
                        R"({"mtype":"image","res":"img_line","imgState":"rule","posX":0,"posY":60},)"
                        R"({"mtype":"uif","res":"PanelTalkNpcChart"}],"fixed_tab":[{"mtype":"button",)"
                        R"("name":"离开","posX":400,"posY":50,"funcIndex":"leave"}]})"}}},
        {"panel_playertalk",
         {{"npc_echo",
           R"({"panelType":"kuangzhu","npcName":"矿主","btn":"领取","talk_str":{"strs1":"s1","strs2":"剩余：",)"
           R"("strs3":"s3","strs4":"s4","count":7,"func":"npc.mine.onAward","resData":{"btnRes":"btn_1"},)"
           R"("awards":[{"id":101,"num":2,"texiao":7001},{"id":102,"num":1}]}})",
           true}}},
        {"panel_mainTask",
         {{"cResNPCTalk",
           R"({"m_tasknpc":1,"task_name":"初入江湖","desc":"<font color=#00ff00>去找村长</font>","event":"step3",)"
           R"("award":[{"itemId":201,"num":1,"bind":1},{"itemId":202,"num":2,"bind":0}]})",
           true,
           [](const std::string& body) {
               // The client routes only a message naming the task NPC to this dialog.
               if (body.find("m_tasknpc") == std::string::npos)
                   return;
               core::ByteArray m = nettest::msg(NetProtocol::cResNPCTalk);
               m.writeUInt(7).writeInt(1).writeInt(2).writeString("title").writeString(body);
               NetClient.ParseMsg(m);
           }}}},
        {"panel_minimap", {{"open", R"({"name":"panel_minimap"})", true}}},
        {"panel_relive", {{"open", R"({"name":"panel_relive","extend":{"gold":"100","name":"骷髅"}})", true}}},
        {"panel_chumo",
         {{"PanelChuMo", R"({"npcName":"使者","timesRemain":3,"acceptCost":98,"taskAward":{"exp":500},)"
                         R"("canRefresh":true,"taskDesp":"<font color=#ff0000>杀</font>","taskState":1,)"
                         R"("taskLevel":4})"}}},
        {"extend_Avatarnew", {{"PanelAvatarnew", R"({"cmd":"fresh"})"}}},
        {"extend_Mainland",
         {{"PanelMainland", R"({"cmd":"reqData","data":[{"Name":"东原大陆","show":1,"minimap":"00102",)"
                            R"("item":[10001,10002,10003]},{"Name":"封魔大陆","show":false,"minimap":"00201"}]})"}}},
        {"PanelMapTransfer",
         {{"PanelMapTransfer",
           R"({"cmd":"reqData","data":{"Name":"魔龙洞","refreshtime":"每2小时","difficultyinfo":"困难",)"
           R"("info":"转生1级","mapicon":"00305","item1":[10001,10002],"id":3},)"
           R"("isbutton":[10001,2,10002,1,5,"img_hec","可合成"]})"}}},
        {"PanelSafeGuaJi",
         {{"PanelSafeGuaJi", R"({"cmd":"reqData","realRecharge":1,"data":[{"Name":"安全挂机一","show":1,)"
                             R"("minimap":"00401","item":[10001]},{"Name":"安全挂机二","minimap":"00402"}]})"}}},
        {"menu_bag",
         {{"PanelBag", R"({"cmd":"sendreqData","data":[{"levellist":[1,10],"recinfo":"1-10级"},)"
                       R"({"levellist":[11,20],"recinfo":"11-20级"}]})"}}},
        // The depot takes no pushes; one of its type must change nothing.
        {"panel_depot", {{"PanelDepot", R"({"cmd":"fresh"})"}}},
        {"extend_Contact", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        {"menu_friend", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        {"menu_mail", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        // The teleport screens take no pushes; one of their type must change nothing.
        {"panel_chuansong", {{"PanelChuanSong", R"({"cmd":"fresh","map":"minimap/00516.png"})"}}},
        {"panel_guanchuan", {{"PanelGuanChuan", R"({"cmd":"fresh","map":"minimap/00516.png"})"}}},
        // The dialog takes no pushes of its own; one of its type must change nothing.
        {"extend_throwsplit", {{"PanelBagThrowSplit", R"({"cmd":"fresh","item":{"windowType":1}})"}}},
    };
    return table;
}

} // namespace screentest
