// The HTML-subset parser of rich texts: a flat list of nodes (start tags with attributes, end
// tags, text runs, comments, anything else) in text order.
//
// Tag and attribute names are case-insensitive and reported in lower case; attribute values may
// be double-quoted, single-quoted or bare. "<br/>" is a start tag. A "<" that opens no tag is
// text. Entities are not decoded. Input and node counts are capped.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace core {

enum NODE_TYPE { NODE_START_TAG = 1, NODE_END_TAG = 2, NODE_CONTENT = 3, NODE_REMARKS = 4, NODE_UNKNOWN = 5 };

enum TAG_TYPE {
    TAG_UNKNOWN = 0,
    TAG_A = 11,
    TAG_BR = 28,
    TAG_FONT = 51,
    TAG_HTML = 66,
    TAG_P = 91,
    TAG_ITEM = 151,
    TAG_F = 152,
    TAG_PIC = 153,
    TAG_TASKPIC = 154,
    TAG_TASKNPC = 155,
    TAG_TASKTARGET = 156,
    TAG_LINE = 157,
};

struct HtmlNode {
    int type = NODE_UNKNOWN;
    int tag = TAG_UNKNOWN;
    std::string tagName; // start and end tags
    std::string text;    // text runs and comments; the raw mark-up for unknown nodes
    std::vector<std::pair<std::string, std::string>> attributes;
};

class HtmlParser {
public:
    static constexpr size_t kMaxInput = 1u << 20;
    static constexpr size_t kMaxNodes = 20000;

    void parseHtml(const std::string& html);
    int getHtmlNodeCount() const { return static_cast<int>(m_nodes.size()); }
    // Node i counted from 0; nothing when out of range.
    const HtmlNode* getHtmlNode(int i) const;
    static int tagNumber(const std::string& lowerName);

    // Attribute of node i as text / as a whole number, with a default when absent or not a number.
    std::string getAttributeStr(int i, const std::string& name, const std::string& def = {}) const;
    int getAttributeInt(int i, const std::string& name, int def = 0) const;

private:
    std::vector<HtmlNode> m_nodes;
};

} // namespace core
