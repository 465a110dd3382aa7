/*
 * Splits marked-up text into a flat node list in one forward pass and answers attribute queries by
 * node index. parseHtml gathers plain characters in a buffer and flushes it as a text node before
 * it adds a comment, tag or unknown node, which keeps the list in text order. Names are lowered
 * both when stored and when looked up, so the getters match them in any case. The getters read the
 * result of the last parseHtml call, and each new call replaces the list.
 */
#include "core/HtmlParser.h"

#include <cctype>
#include <charconv>

namespace core {

namespace {
std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
}
} // namespace

// The comparison is exact, so the caller must pass the name in lower case, as parseHtml does.
// Names outside the table give TAG_UNKNOWN but still become tag nodes.
int HtmlParser::tagNumber(const std::string& n) {
    static const std::pair<const char*, int> tags[] = {
        {"a", TAG_A},
        {"br", TAG_BR},
        {"font", TAG_FONT},
        {"html", TAG_HTML},
        {"p", TAG_P},
        {"item", TAG_ITEM},
        {"f", TAG_F},
        {"pic", TAG_PIC},
        {"taskpic", TAG_TASKPIC},
        {"tasknpc", TAG_TASKNPC},
        {"tasktarget", TAG_TASKTARGET},
        {"line", TAG_LINE},
    };
    for (auto& [name, num] : tags)
        if (n == name)
            return num;
    return TAG_UNKNOWN;
}

void HtmlParser::parseHtml(const std::string& input) {
    m_nodes.clear();
    const std::string s = input.size() > kMaxInput ? input.substr(0, kMaxInput) : input;
    const size_t n = s.size();
    size_t i = 0;
    std::string text;
    // The next '>' at or after a position; kept across '<'s so a run of them stays linear.
    size_t nextClose = 0;
    bool nextCloseKnown = false;
    // A new search runs only when the cached '>' lies before the wanted position. A cached npos
    // stays valid, since positions only grow and no later '>' can turn up.
    auto findClose = [&](size_t from) {
        if (!nextCloseKnown || (nextClose != std::string::npos && nextClose < from)) {
            nextClose = s.find('>', from);
            nextCloseKnown = true;
        }
        return nextClose;
    };
    auto flushText = [&] {
        if (!text.empty() && m_nodes.size() < kMaxNodes) {
            HtmlNode node;
            node.type = NODE_CONTENT;
            node.text = std::move(text);
            m_nodes.push_back(std::move(node));
        }
        // A moved-from string has an unspecified value, so it is emptied by hand. This also drops
        // text that came after the node cap was reached.
        text.clear();
    };
    while (i < n && m_nodes.size() < kMaxNodes) {
        if (s[i] != '<') {
            text += s[i++];
            continue;
        }
        // Comment.
        if (s.compare(i, 4, "<!--") == 0) {
            // The search starts behind the opening mark, so its own dashes can't close it. For
            // "<!--a-->" end is 5, the text is the one character at 4, and reading goes on at 8.
            // An unclosed comment takes the rest of the input.
            size_t end = s.find("-->", i + 4);
            flushText();
            HtmlNode node;
            node.type = NODE_REMARKS;
            node.text = s.substr(i + 4, (end == std::string::npos ? n : end) - (i + 4));
            m_nodes.push_back(std::move(node));
            i = end == std::string::npos ? n : end + 3;
            continue;
        }
        // This first '>' proves that the tag can close and bounds its name. It may lie inside a
        // quoted value, so the real end of the tag is found by the attribute loop.
        size_t close = findClose(i + 1);
        size_t j = i + 1;
        bool endTag = j < n && s[j] == '/';
        if (endTag)
            ++j;
        const bool nameStarts = j < n && std::isalpha(static_cast<unsigned char>(s[j]));
        if (close == std::string::npos || (!nameStarts && !(j < n && (s[j] == '!' || s[j] == '?')))) {
            text += s[i++]; // a '<' that opens no tag is text
            continue;
        }
        flushText();
        HtmlNode node;
        if (!nameStarts) { // <!doctype ...>, <?xml ...?> and the like
            node.type = NODE_UNKNOWN;
            node.text = s.substr(i, close + 1 - i);
            m_nodes.push_back(std::move(node));
            i = close + 1;
            continue;
        }
        size_t k = j;
        while (k < close && isNameChar(s[k]))
            ++k;
        node.tagName = lower(s.substr(j, k - j));
        node.tag = tagNumber(node.tagName);
        node.type = endTag ? NODE_END_TAG : NODE_START_TAG;
        // Attributes: name, name=value, name="value", name='value'. A quoted value may hold '>'.
        while (k < n) {
            while (k < n && (isSpace(s[k]) || s[k] == '/'))
                ++k;
            if (k >= n || s[k] == '>')
                break;
            size_t a = k;
            while (k < n && !isSpace(s[k]) && s[k] != '=' && s[k] != '>' && s[k] != '/')
                ++k;
            std::string name = lower(s.substr(a, k - a));
            while (k < n && isSpace(s[k]))
                ++k;
            std::string value;
            if (k < n && s[k] == '=') {
                ++k;
                while (k < n && isSpace(s[k]))
                    ++k;
                if (k < n && (s[k] == '"' || s[k] == '\'')) {
                    char q = s[k++];
                    size_t e = s.find(q, k);
                    if (e == std::string::npos) { // unterminated quote: the value ends at the tag's end
                        e = s.find('>', k);
                        if (e == std::string::npos)
                            e = n;
                        value = s.substr(k, e - k);
                        // k stays on the '>' here, so the outer loop sees the end of the tag and
                        // stops.
                        k = e;
                    } else {
                        value = s.substr(k, e - k);
                        k = e + 1;
                    }
                } else {
                    size_t b = k;
                    // A '/' belongs to a bare value, so href=a/b gives "a/b".
                    while (k < n && !isSpace(s[k]) && s[k] != '>')
                        ++k;
                    value = s.substr(b, k - b);
                }
            }
            // Decided before the name is moved into the node: a name moved from reads as empty, and
            // the character after a quoted value would be skipped as stray.
            const bool stray = name.empty();
            // Attributes past the 64th are still read, so that the scan reaches the tag's end, but
            // they are dropped. Repeated names are all kept, and the getters return the first.
            if (!stray && !endTag && node.attributes.size() < 64)
                node.attributes.emplace_back(std::move(name), std::move(value));
            if (stray && k < n && s[k] != '>')
                ++k; // a stray character
        }
        m_nodes.push_back(std::move(node));
        // In <a t="x>y"> the first '>' is at 7, but k ends at 10, so text resumes at 11.
        i = k < n ? k + 1 : n;
    }
    flushText();
}

// The pointer refers into the node list and is valid until the next parseHtml. The negative test
// comes before the cast, which would turn -1 into a huge index.
const HtmlNode* HtmlParser::getHtmlNode(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= m_nodes.size())
        return nullptr;
    return &m_nodes[static_cast<size_t>(i)];
}

std::string HtmlParser::getAttributeStr(int i, const std::string& name, const std::string& def) const {
    const HtmlNode* node = getHtmlNode(i);
    if (!node)
        return def;
    const std::string key = lower(name);
    // An attribute that is present without a value returns an empty string, not the default.
    for (auto& [k, v] : node->attributes)
        if (k == key)
            return v;
    return def;
}

int HtmlParser::getAttributeInt(int i, const std::string& name, int def) const {
    const HtmlNode* node = getHtmlNode(i);
    if (!node)
        return def;
    const std::string key = lower(name);
    for (auto& [k, v] : node->attributes)
        if (k == key) {
            int out = 0;
            const char* b = v.data();
            const char* e = v.data() + v.size();
            while (b < e && isSpace(*b))
                ++b;
            // from_chars takes no leading '+', so it is skipped by hand. Trailing text is ignored:
            // " +12px" gives 12. A number too large for int gives the default.
            if (b < e && *b == '+')
                ++b;
            auto [p, ec] = std::from_chars(b, e, out);
            return (ec == std::errc() && p != b) ? out : def;
        }
    return def;
}

} // namespace core
