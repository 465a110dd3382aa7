// libFuzzer harness of the rich-text mark-up parser: any text parses within the caps, and every
// node and attribute can be read back.
#include "core/HtmlParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    core::HtmlParser parser;
    parser.parseHtml(text);
    const int count = parser.getHtmlNodeCount();
    if (count < 0 || static_cast<size_t>(count) > core::HtmlParser::kMaxNodes)
        std::abort();
    for (int i = 0; i < count; ++i) {
        const core::HtmlNode* node = parser.getHtmlNode(i);
        if (!node || node->type < core::NODE_START_TAG || node->type > core::NODE_UNKNOWN)
            std::abort();
        for (const auto& attribute : node->attributes) {
            const std::string& name = attribute.first;
            // The first attribute of a name is the one read back.
            const std::string* first = nullptr;
            for (const auto& [k, v] : node->attributes)
                if (k == name && !first)
                    first = &v;
            if (parser.getAttributeStr(i, name, "absent") != *first)
                std::abort();
            parser.getAttributeInt(i, name, 0);
        }
    }
    if (parser.getHtmlNode(count) != nullptr || parser.getHtmlNode(-1) != nullptr)
        std::abort();
    return 0;
}
