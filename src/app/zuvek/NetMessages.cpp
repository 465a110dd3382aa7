/*
 * Reads the two single-field messages, a result code and a text.
 */
#include "app/zuvek/NetMessages.h"

#include "core/ByteArray.h"

netmsg::Result netmsg::Result::decode(core::ByteArray& ba) {
    return {ba.readInt()};
}

netmsg::Text netmsg::Text::decode(core::ByteArray& ba) {
    return {ba.readString()};
}
