/*
 * Puts a heading and two privilege lines into the table view "list" through fillRichRows; the
 * event is not used, and without a root nothing happens.
 */
#include "app/tips/TipsKingCityStamp.h"

using namespace TipsModuleUtil;

void TipsKingCityStamp::initView(TipRecord& self, const NotifyEvent& event) {
    (void)event;
    if (!self.xmlTips)
        return;
    fillRichRows(self, "list",
                 {"<font color=#F3CD67 size=20>专属特权：</font>",
                  "<font color=#AAFF85 size=18>    称号：皇家城主专属称号，全服唯一</font>",
                  "<font color=#FF40F8 size=18>    福利：成为城主，获得海量灵符</font>"},
                 {16, 16});
}
