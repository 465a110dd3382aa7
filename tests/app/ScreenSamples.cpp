#include "ScreenSamples.h"

namespace screentest {

// One row per panel key whose screen takes pushes, with a body for each of its push types as the
// server sends it, e.g. {"panel_boss", {{"PanelBoss", R"({"cmd":"fresh","list":[...]})"}}}.
const SampleTable& screenSamples() {
    static const SampleTable table{
        {"extend_download", {{"PanelDownLoad", R"({"isGetLoadAwarded":1})"}}},
        {"extend_Avatarnew", {{"PanelAvatarnew", R"({"cmd":"fresh"})"}}},
        {"menu_bag",
         {{"PanelBag", R"({"cmd":"sendreqData","data":[{"levellist":[1,10],"recinfo":"1-10级"},)"
                       R"({"levellist":[11,20],"recinfo":"11-20级"}]})"}}},
        // The depot takes no pushes; one of its type must change nothing.
        {"panel_depot", {{"PanelDepot", R"({"cmd":"fresh"})"}}},
        {"extend_Contact", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        {"menu_friend", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        {"menu_mail", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        // The dialog takes no pushes of its own; one of its type must change nothing.
        {"extend_throwsplit", {{"PanelBagThrowSplit", R"({"cmd":"fresh","item":{"windowType":1}})"}}},
    };
    return table;
}

} // namespace screentest
