#include "ScreenSamples.h"

namespace screentest {

// One row per panel key whose screen takes pushes, with a body for each of its push types as the
// server sends it, e.g. {"panel_boss", {{"PanelBoss", R"({"cmd":"fresh","list":[...]})"}}}.
const SampleTable& screenSamples() {
    static const SampleTable table{
        {"extend_download", {{"PanelDownLoad", R"({"isGetLoadAwarded":1})"}}},
        {"extend_Contact", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        {"menu_friend", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        {"menu_mail", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
    };
    return table;
}

} // namespace screentest
