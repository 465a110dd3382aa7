/*
 * Builds a check box with a label to its right and keeps the messages ticked by hand in one
 * settings list. A change event of the box leads to store, which adds or removes this object's
 * message there.
 */
#include "app/ui/AlertCheckbox.h"

#include "app/Const.h"
#include "app/UserConfig.h"

#include <algorithm>

namespace {
constexpr float kBoxScale = 0.7f;
constexpr float kLabelGap = 6;
} // namespace

AlertCheckboxPtr AlertCheckbox::create(const std::string& message) {
    // build runs after construction because shared_from_this works only once a shared_ptr owns the
    // object.
    auto w = std::make_shared<AlertCheckbox>(message);
    w->build();
    return w;
}

AlertCheckbox::AlertCheckbox(std::string message) : m_message(std::move(message)) {}

void AlertCheckbox::build() {
    m_box = host::CheckBox::create();
    m_box->loadTextures("btn_checkbox_big", "btn_checkbox_sel", "btn_checkbox_sel", "", "",
                        host::TextureResType::Plist);
    m_box->setScale(kBoxScale);
    m_box->setPosition(0, 0);
    m_box->setSelected(false);
    m_box->setTouchEnabled(true);
    // Weak, because this object holds the box and the box holds the listener: a strong pointer
    // would keep both alive for good.
    std::weak_ptr<AlertCheckbox> self = std::static_pointer_cast<AlertCheckbox>(shared_from_this());
    m_box->addEventListener([self](host::CheckBox&, host::CheckBoxEventType type) {
        if (auto me = self.lock())
            me->store(type == host::CheckBoxEventType::Selected);
    });
    addChild(m_box);

    m_label = host::Text::create();
    m_label->setName("showtext");
    m_label->setString("本次不再提示！");
    m_label->setFontSize(18);
    if (auto c = Const::color(1))
        m_label->setTextColor({c->r, c->g, c->b, 255});
    m_label->setAnchorPoint({0, 0.5f});
    host::Size boxSize = m_box->getContentSize();
    // Half the scaled box plus the gap: a box 40 wide puts the label's left edge at 40 * 0.7 / 2 +
    // 6 = 20.
    m_label->setPosition(boxSize.width * kBoxScale / 2 + kLabelGap, 0);
    addChild(m_label);
}

void AlertCheckbox::store(bool ticked) {
    nlohmann::json list = UserConfig::getConf(kSettingsKey);
    if (!list.is_array())
        list = nlohmann::json::array();
    // Looking the message up first keeps it in the list at most once, and unticking an absent one
    // changes nothing.
    auto at = std::find(list.begin(), list.end(), nlohmann::json(m_message));
    if (ticked && at == list.end())
        list.push_back(m_message);
    else if (!ticked && at != list.end())
        list.erase(at);
    UserConfig::setConf(kSettingsKey, list);
}

AlertCheckbox& AlertCheckbox::setString(const std::string& text) {
    m_label->setString(text);
    return *this;
}

bool AlertCheckbox::isSelected() const {
    return m_box->isSelected();
}

AlertCheckbox& AlertCheckbox::setSelected(bool flag) {
    m_box->setSelected(flag);
    return *this;
}
