/*
 * Parses the text of a layout file into rows and checks that their parent links form a tree.
 * UILayoutReader::read cuts the text into lines, readRecord splits a line into name=value pairs,
 * readValue finds the kind of a value and store puts it into the matching field. checkTree runs
 * last, since a parent may come after its child. Broken syntax, an exceeded limit or a bad tree
 * rejects the whole file with one log line, while an unknown name or a value of the wrong kind is
 * passed over.
 */
#include "app/ui/UILayoutNode.h"

#include "host/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <variant>

namespace {

using IntField = std::optional<int64_t> UILayoutNode::*;
using NumField = std::optional<double> UILayoutNode::*;
using TextField = std::optional<std::string> UILayoutNode::*;
using BoolField = std::optional<bool> UILayoutNode::*;
using Field = std::variant<IntField, NumField, TextField, BoolField>;

// Maps a field name to a member pointer; the type of the member decides which kind of value store
// accepts. A new layout field needs its member in UILayoutNode and an entry here, or the reader
// passes over it.
const std::unordered_map<std::string_view, Field>& fields() {
    using N = UILayoutNode;
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program.
    static const std::unordered_map<std::string_view, Field> table = {
        {"id", &N::id},
        {"parent", &N::parent},
        {"type", &N::type},
        {"n", &N::n},
        {"v", &N::v},
        {"x", &N::x},
        {"y", &N::y},
        {"w", &N::w},
        {"h", &N::h},
        {"ax", &N::ax},
        {"ay", &N::ay},
        {"r", &N::r},
        {"res", &N::res},
        {"sel", &N::sel},
        {"dis", &N::dis},
        {"ss", &N::ss},
        {"sx", &N::sx},
        {"sy", &N::sy},
        {"sw", &N::sw},
        {"sh", &N::sh},
        {"text", &N::text},
        {"fs", &N::fs},
        {"color", &N::color},
        {"tcolor", &N::tcolor},
        {"ht", &N::ht},
        {"vt", &N::vt},
        {"fr", &N::fr},
        {"olc", &N::olc},
        {"ols", &N::ols},
        {"fnt", &N::fnt},
        {"c", &N::c},
        {"d", &N::d},
        {"nbf", &N::nbf},
        {"nnf", &N::nnf},
        {"selstate", &N::selstate},
        {"ud", &N::ud},
    };
    return table;
}

// A value as written: a quoted text, a number (sums and differences evaluated), a boolean, or a
// bare word that names nothing.
using Value = std::variant<std::monostate, std::string, double, bool>;

struct Failure {
    std::string why;
};

// The carriage return counts as blank, so files with Windows line ends read the same.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "173+50", "-12.5", "1e3-4": terms of unsigned decimal numbers joined by + and -, an optional
// sign in front. Anything else is no number.
std::optional<double> evalSum(std::string_view token) {
    size_t i = 0;
    double sum = 0;
    int sign = 1;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        sign = token[i] == '-' ? -1 : 1;
        ++i;
    }
    while (true) {
        // Each term must start with a digit. Without this check from_chars would take a minus or
        // "inf" itself, and "1+-2" would pass. It also refuses a sign at the end, as in "5+".
        if (i >= token.size() || !(token[i] >= '0' && token[i] <= '9'))
            return std::nullopt;
        double term = 0;
        // from_chars takes the exponent with the number, so "1e3-4" is read as 1000, then the
        // sign, then 4, which makes 996. For "173+50" the terms 173 and 50 make 223.
        auto [end, ec] = std::from_chars(token.data() + i, token.data() + token.size(), term);
        if (ec == std::errc::result_out_of_range)
            term = HUGE_VAL; // refused by the range check
        else if (ec != std::errc())
            return std::nullopt;
        i = size_t(end - token.data());
        sum += sign * term;
        if (i == token.size())
            break;
        if (token[i] != '+' && token[i] != '-')
            return std::nullopt;
        sign = token[i] == '-' ? -1 : 1;
        ++i;
    }
    return sum;
}

// Reads one value at pos (which it moves past the value).
std::variant<Value, Failure> readValue(std::string_view line, size_t& pos) {
    if (pos >= line.size() || isBlank(line[pos]))
        return Failure{"a field without a value"};
    if (line[pos] == '"') {
        std::string out;
        for (++pos; pos < line.size(); ++pos) {
            char c = line[pos];
            if (c == '"') {
                ++pos;
                // A closing quote must be followed by a blank or the end of the line, so n="a"x=1
                // is an error and not two fields.
                if (pos < line.size() && !isBlank(line[pos]))
                    return Failure{"text followed by more than a blank"};
                return Value(std::move(out));
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as unclosed text.
            if (++pos >= line.size())
                break;
            switch (line[pos]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return Failure{"unknown escape in a text"};
            }
        }
        return Failure{"unclosed text"};
    }
    size_t start = pos;
    while (pos < line.size() && !isBlank(line[pos]))
        ++pos;
    std::string_view token = line.substr(start, pos - start);
    if (token == "true")
        return Value(true);
    if (token == "false")
        return Value(false);
    if (std::optional<double> sum = evalSum(token)) {
        // The finite test covers a term set to HUGE_VAL, and also two such terms that cancel to
        // NaN, which the comparison alone would let through.
        if (!std::isfinite(*sum) || std::fabs(*sum) > UILayoutReader::kMaxMagnitude)
            return Failure{"number out of range"};
        return Value(*sum);
    }
    // A bare word is no error: store finds no kind that fits and the field stays as it was.
    return Value(std::monostate{});
}

// Stores a value into its field when the kinds agree; a value of another kind counts as absent.
void store(UILayoutNode& node, const Field& field, Value& value) {
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, IntField>) {
                // Only whole numbers go into integer fields: 3 is stored, 2.5 is ignored.
                // readValue has already limited the size before this cast.
                if (const double* d = std::get_if<double>(&value); d && std::floor(*d) == *d)
                    node.*member = int64_t(*d);
            } else if constexpr (std::is_same_v<M, NumField>) {
                if (const double* d = std::get_if<double>(&value))
                    node.*member = *d;
            } else if constexpr (std::is_same_v<M, TextField>) {
                if (std::string* s = std::get_if<std::string>(&value))
                    node.*member = std::move(*s);
            } else {
                if (const bool* b = std::get_if<bool>(&value))
                    node.*member = *b;
            }
        },
        field);
}

// Reads pairs until the line ends. When a name is repeated, the later value of the right kind
// wins.
std::variant<UILayoutNode, Failure> readRecord(std::string_view line, int lineNo) {
    UILayoutNode node;
    node.line = lineNo;
    size_t pos = 0;
    while (true) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos >= line.size())
            return node;
        size_t start = pos;
        while (pos < line.size() && isNameChar(line[pos]))
            ++pos;
        if (pos == start || pos >= line.size() || line[pos] != '=')
            return Failure{"expected name=value"};
        std::string_view name = line.substr(start, pos - start);
        ++pos;
        // The value is read before the name is looked up, so a broken value under an unknown name
        // still fails the file.
        auto value = readValue(line, pos);
        if (auto* f = std::get_if<Failure>(&value))
            return *f;
        auto it = fields().find(name);
        if (it != fields().end())
            store(node, it->second, std::get<Value>(value));
    }
}

// A parent chain that loops or nests too deep; 0 when the tree is sound.
int checkTree(const std::vector<UILayoutNode>& rows, std::string& why) {
    // When ids repeat, the first row stands for the id; the later ones are still checked as
    // starting points.
    std::unordered_map<int64_t, size_t> firstOf;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id)
            firstOf.try_emplace(*rows[i].id, i);
    // 0 unknown, -1 on the current walk, else depth + 1.
    std::vector<int> depth(rows.size(), 0);
    // Climbs from each row to a row with a known depth or to the end of its chain, then numbers
    // the walked rows from the top down. For 3 under 2 under 1, starting at 3, the walk is 3, 2, 1
    // and the depths become 1 for row 1, 2 for row 2 and 3 for row 3. Known depths are reused, so
    // a row is walked only once.
    for (size_t start = 0; start < rows.size(); ++start) {
        std::vector<size_t> walk;
        size_t i = start;
        int base = 0;
        while (true) {
            if (depth[i] > 0) {
                base = depth[i];
                break;
            }
            // Meeting a row of the current walk again means a loop; a row that is its own parent
            // is caught here too.
            if (depth[i] < 0) {
                why = "parent cycle";
                return rows[i].line;
            }
            depth[i] = -1;
            walk.push_back(i);
            const UILayoutNode& r = rows[i];
            // Parent 0, no parent and an id that no row has all end the chain, so an unknown
            // parent is not an error here.
            auto up = r.parent && *r.parent != 0 ? firstOf.find(*r.parent) : firstOf.end();
            if (up == firstOf.end())
                break;
            i = up->second;
        }
        for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
            depth[*it] = ++base;
            if (base > UILayoutReader::kMaxDepth) {
                why = "tree nested too deep";
                return rows[*it].line;
            }
        }
    }
    return 0;
}

} // namespace

std::optional<std::vector<UILayoutNode>> UILayoutReader::read(std::string_view text, std::string_view fileName) {
    auto fail = [&](int line, std::string_view why) -> std::optional<std::vector<UILayoutNode>> {
        host::log("layout " + std::string(fileName) + ":" + std::to_string(line) + ": " + std::string(why));
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes)
        return fail(0, "file too large");
    std::vector<UILayoutNode> rows;
    // One allocation for the records: they are large, and regrowing copies every one of them.
    rows.reserve(std::min<size_t>(kMaxRows, size_t(std::count(text.begin(), text.end(), '\n')) + 1));
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines count too, so the logged number matches the file. The length
        // limit below is also checked before comments are skipped.
        ++lineNo;
        if (line.size() > kMaxLineBytes)
            return fail(lineNo, "line too long");
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        if (rows.size() >= kMaxRows)
            return fail(lineNo, "too many rows");
        auto rec = readRecord(line, lineNo);
        if (auto* f = std::get_if<Failure>(&rec))
            return fail(lineNo, f->why);
        rows.push_back(std::move(std::get<UILayoutNode>(rec)));
    }
    std::string why;
    if (int bad = checkTree(rows, why))
        return fail(bad, why);
    return rows;
}
