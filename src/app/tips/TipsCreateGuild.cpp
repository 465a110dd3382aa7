#include "app/tips/TipsCreateGuild.h"

#include "app/init.h"
#include "app/util/WidgetBuilders.h"
#include "host/EditBox.h"

using namespace TipsModuleUtil;

void TipsCreateGuild::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const std::string key = self.str;
    std::weak_ptr<host::EditBox> weakEdit;
    if (auto bg = child<host::Widget>(self, "img_editbox_bg")) {
        host::Size s = bg->getContentSize();
        util::EditBoxParams p;
        p.image = std::string();
        p.size = s;
        p.name = "editBox";
        p.color = host::Color4B{0xD6, 0xBE, 0xA9, 255};
        p.fontSize = 20;
        p.placeHolder = "请输入帮会名";
        p.placeHolderColor = host::Color4B{0xB1, 0xA1, 0x74, 255};
        p.placeHolderSize = 20;
        p.inputMode = host::EditBox::InputMode::SingleLine;
        p.anchor = host::Vec2{0, 0.5f};
        p.x = 0;
        p.y = s.height / 2;
        auto edit = util::newEditBox(p);
        edit->setFontName(std::string(FONT_NAME));
        edit->setText("");
        bg->addChild(edit);
        weakEdit = edit;
    }
    Callback cb;
    if (const auto* f = event.ref<Callback>("confirmCallBack"))
        cb = *f;
    const bool noAutoClose = event.get<bool>("noAutoClose", false);
    onTap(child<host::Widget>(self, "btn_create_guild"), [key, cb, noAutoClose, weakEdit] {
        auto edit = weakEdit.lock();
        if (cb)
            cb(edit && !edit->isReleased() ? edit->getText() : std::string());
        if (!noAutoClose)
            hideTips(key);
    });
}
