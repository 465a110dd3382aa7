/*
 * Lets the player edit a text that is shown as a rich label and typed in an edit box laid over the
 * same spot. m_words is the single source for both: the server's event and the Return key write
 * it, showWords displays it, and the confirm button sends it. Tapping the area swaps the label for
 * the edit box, and Return swaps them back. The current words are requested at the end of
 * initView.
 */
#include "app/tips/TipsRevenge.h"

#include "app/Notify.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/AnnounceText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/EditBox.h"

using namespace TipsModuleUtil;

namespace {
constexpr const char* kFriendPanelPath = "gui.PanelFriend.onPanelData";
constexpr float kWordsFont = 18;
} // namespace

void TipsRevenge::showWords() {
    auto rich = std::dynamic_pointer_cast<UIRichLabel>(m_rich.lock());
    if (!rich || rich->isReleased())
        return;
    // Needed after an edit, since tapping the area hides the label.
    rich->setVisible(true);
    // The words are the player's own or the server's copy of them: escaped all the same.
    rich->setRichLabel("<font color=#E7BA52>" + util::escapeRichText(m_words) + "</font>", std::nullopt, kWordsFont);
}

void TipsRevenge::initView(TipRecord& self, const NotifyEvent&) {
    if (!self.xmlTips)
        return;
    const std::string key = self.str;
    m_words.clear();
    if (auto bg = child<host::Widget>(self, "layerbg"))
        bg->setTouchEnabled(true);
    auto area = child<host::Widget>(self, "img_input_bg");
    if (area) {
        area->setTouchEnabled(true);
        host::Size s = area->getContentSize();
        util::EditBoxParams p;
        p.image = std::string();
        p.size = {s.width, 28};
        p.name = "editboxFind";
        p.color = host::Color4B{0xE7, 0xBA, 0x52, 255};
        p.fontSize = kWordsFont;
        p.maxlen = kMaxChars;
        p.inputMode = host::EditBox::InputMode::Any;
        p.placeHolder = "";
        p.anchor = host::Vec2{0, 1};
        p.x = 0;
        p.y = s.height;
        auto edit = util::newEditBox(p);
        // The box takes no touches itself, so a tap reaches the area, whose handler loads the
        // current words before opening the keyboard.
        edit->setTouchEnabled(false);
        area->addChild(edit);
        UIRichLabel::Options o;
        o.size = {s.width, 30};
        o.space = 5;
        o.name = "richRevenge";
        auto rich = UIRichLabel::create(o);
        rich->setName("richRevenge");
        rich->setAnchorPoint({0, 1});
        // Same top-left anchor and position as the edit box, so the words do not jump when one
        // replaces the other.
        rich->setPosition(0, s.height);
        area->addChild(rich);
        m_rich = rich;
        std::weak_ptr<host::EditBox> weakEdit = edit;
        edit->registerEventHandler([this, weakEdit](host::EditBoxEvent ev, host::EditBox& box) {
            if (ev != host::EditBoxEvent::Return)
                return;
            m_words = box.getText();
            showWords();
            // Emptied once the text is stored; otherwise it would show together with the label
            // that has just reappeared.
            box.setText("");
        });
        onTap(area, [this, weakEdit] {
            auto e = weakEdit.lock();
            if (!e || e->isReleased())
                return;
            e->setText(m_words);
            std::weak_ptr<host::Widget> r = m_rich;
            // The label is hidden one sixtieth of a second later, by an action that captures just
            // a weak pointer to it and so needs neither the module nor a living label.
            e->runAction(host::Sequence::create({host::DelayTime::create(1.0 / 60), host::CallFunc::create([r] {
                                                     if (auto rich = r.lock())
                                                         rich->setVisible(false);
                                                 })}));
            e->openKeyboard();
        });
        NetClient.proxy(self.xmlTips)
            .addEventListener(std::string(Notify::EVENT_REVENGE_CHANGE), [this](const NotifyEvent& e) {
                // A message without usable text clears the words instead of keeping the old ones.
                m_words = text(e.fields, "str").value_or("");
                showWords();
            });
    }
    onTap(child<host::Widget>(self, "btn_sure"), [this, key] {
        // m_words is read at the moment of the tap, so this sends what Return or the server's
        // event last stored.
        sendScript(kFriendPanelPath, {{"actionid", "revengeChange"}, {"str", m_words}});
        hideTips(key);
    });
    onTap(child<host::Widget>(self, "btn_close"), [key] { hideTips(key); });
    // Sent last, when the listener for the answer is already registered.
    sendScript(kFriendPanelPath, {{"actionid", "getRevenge"}});
}
