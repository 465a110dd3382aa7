/*
 * Names and sizes picture nodes: the factories that take a name and both setters end in show,
 * which stores the name and its kind together and gives the node the picture's size.
 */
#include "host/Sprite.h"

namespace host {

SpritePtr Sprite::create() {
    return std::make_shared<Sprite>();
}

SpritePtr Sprite::create(const std::string& fileName) {
    auto s = create();
    s->setTexture(fileName);
    return s;
}

SpritePtr Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto s = create();
    s->setSpriteFrame(frameName);
    return s;
}

void Sprite::show(const std::string& name, TextureResType type) {
    if (isReleased())
        return;
    m_picture = name;
    m_type = type;
    setContentSize(pictureSize(name, type));
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    show(frameName, TextureResType::Plist);
}
void Sprite::setTexture(const std::string& fileName) {
    show(fileName, TextureResType::Local);
}

NodePtr Sprite::cloneNode() const {
    auto s = create();
    // The fields are copied directly instead of through show, so cloning needs no second look-up
    // of the picture's size here.
    s->m_picture = m_picture;
    s->m_type = m_type;
    s->m_flipX = m_flipX;
    s->m_flipY = m_flipY;
    s->m_additive = m_additive;
    copyNodePropertiesTo(*s);
    cloneChildrenTo(*this, *s);
    return s;
}

} // namespace host
