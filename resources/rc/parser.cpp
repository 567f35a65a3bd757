/*
 * Turns the text of one source into menus, pointers, dialogs and pictures, and C header text into
 * named numbers. parse_source has split_lines cut the text into numbered, trimmed lines;
 * SourceParser then groups each header with its indented body, and tokenize and Reader turn
 * headers and menu or dialog lines into typed fields. Menu and dialog bodies share read_tree,
 * which makes a tree out of indentation, while pointer and picture rows go through pels. Failures
 * travel as SourceError and become a message in parse_source. Symbols must be filled before
 * parsing, as names are looked up while lines are read.
 */
#include "resources/rc/parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace lxrc {
namespace {

// These bits have to agree with the ones the template writer tests, since it emits an item's text
// or nested level by them alone.
constexpr uint16_t kMisText = 0x0001;
constexpr uint16_t kMisSubmenu = 0x0010;
constexpr uint16_t kMisSeparator = 0x0004;

struct ClassIndex {
    const char* name;
    uint16_t index;
};
// Index 0 must stay out of this table: dialog_item takes 0 after its search to mean that the name
// was not found.
constexpr ClassIndex kClasses[] = {
    {"WC_FRAME", 1}, {"WC_BUTTON", 3}, {"WC_STATIC", 5}, {"WC_ENTRYFIELD", 6}, {"WC_LISTBOX", 7},
};

// Caught in parse_source, which adds file and line. read_tree and read_body pass a line of their
// own, because the line at fault there has not been read yet and current_line_ still names an
// earlier one.
struct SourceError : std::runtime_error {
    explicit SourceError(const std::string& what, int at_line = 0) : std::runtime_error(what), line(at_line)
    {
    }
    int line;  // 0: the line being read
};

enum class TokenKind { word, string, reference };

struct Token {
    TokenKind kind;
    std::string text;  // the word, the string's bytes, or what follows #
};

// The body is a view into the text given to split_lines, so a Line must not outlive that text.
struct Line {
    int number = 0;
    int indent = 0;
    std::string_view body;  // without indentation and trailing blanks
};

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits at blanks only, as split_lines has refused tabs already. Callers read t[0] without a
// test; that holds because split_lines drops blank lines and lines starting with //, so there is
// at least one token.
std::vector<Token> tokenize(std::string_view s)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        // Tested only where a token starts: a // inside a string is text, and in a word such as
        // a//b it stays part of the word.
        if (s.substr(i, 2) == "//") break;
        if (s[i] == '"') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= s.size()) throw SourceError("unterminated string");
                char c = s[i++];
                if (c == '"') break;
                // Bytes from 0x7f up are refused, so a source saved as UTF-8 cannot slip two bytes
                // into a text meant for one code page 850 character.
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
                    throw SourceError("only printable ASCII in strings; write other bytes as \\xHH");
                if (c != '\\') {
                    text += c;
                    continue;
                }
                if (i >= s.size()) throw SourceError("unterminated string");
                char e = s[i++];
                if (e == '"' || e == '\\') {
                    text += e;
                } else if (e == 'x' && i + 2 <= s.size() && hex_digit(s[i]) >= 0 &&
                           hex_digit(s[i + 1]) >= 0) {
                    // Exactly two digits are taken: \x9C is 9 * 16 + 12 = 156, and \x414 gives the
                    // byte 0x41 and then the character 4.
                    char byte = static_cast<char>(hex_digit(s[i]) * 16 + hex_digit(s[i + 1]));
                    // Strings are written to the templates with a closing zero, so a zero inside
                    // would end them early.
                    if (byte == 0) throw SourceError("a string cannot hold a zero byte");
                    text += byte;
                    i += 2;
                } else {
                    throw SourceError("unknown escape in string");
                }
            }
            if (i < s.size() && s[i] != ' ') throw SourceError("blank expected after a string");
            tokens.push_back({TokenKind::string, std::move(text)});
            continue;
        }
        size_t end = s.find(' ', i);
        if (end == std::string_view::npos) end = s.size();
        std::string word(s.substr(i, end - i));
        if (word[0] == '#') {
            if (word.size() == 1) throw SourceError("resource id expected after #");
            tokens.push_back({TokenKind::reference, word.substr(1)});
        } else {
            tokens.push_back({TokenKind::word, std::move(word)});
        }
        i = end;
    }
    return tokens;
}

// Turns tokens into numbers and checks them against the width of the field they are meant for. It
// keeps a reference to the symbols, which must outlive it.
class Reader {
public:
    Reader(const Symbols& symbols) : symbols_(symbols) {}

    // ORs the terms between bars: 0x0001|0x0010 gives 0x0011. A token ends at a blank, so none may
    // stand around a bar. A missing term, as in 1|, fails in term() as an empty number.
    int64_t value(const Token& t) const
    {
        if (t.kind == TokenKind::string) throw SourceError("number expected, not a string");
        int64_t result = 0;
        std::string_view rest = t.text;
        while (true) {
            size_t bar = rest.find('|');
            result |= term(rest.substr(0, bar));
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        return result;
    }

    // 16-bit fields accept -32768 to 65535 (ids written as -1 are 0xFFFF).
    uint16_t ushort(const Token& t) const { return static_cast<uint16_t>(ranged(t, -32768, 65535)); }
    int16_t sshort(const Token& t) const { return static_cast<int16_t>(ranged(t, -32768, 32767)); }
    // Takes signed and unsigned spellings alike: -1 and 0xFFFFFFFF store the same 32 bits.
    uint32_t ulong(const Token& t) const
    {
        return static_cast<uint32_t>(ranged(t, -2147483648LL, 4294967295LL));
    }

private:
    // One number or name with an optional minus. A leading digit decides for a number, which fits
    // numeric_define, where names starting with a digit are refused.
    int64_t term(std::string_view s) const
    {
        bool negative = !s.empty() && s[0] == '-';
        if (negative) s.remove_prefix(1);
        if (s.empty()) throw SourceError("empty number");
        int64_t v = 0;
        if (s[0] >= '0' && s[0] <= '9') {
            int base = 10;
            if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
                base = 16;
                s.remove_prefix(2);
            }
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
            // The whole term has to be consumed, so 12ab fails instead of giving 12.
            if (ec != std::errc() || end != s.data() + s.size() || v > 0xFFFFFFFFLL)
                throw SourceError("bad number '" + std::string(s) + "'");
        } else {
            auto found = symbols_.find(std::string(s));
            if (!found) throw SourceError("unknown name '" + std::string(s) + "'");
            v = *found;
        }
        return negative ? -v : v;
    }

    // Compares the combined value in 64 bits, before the callers narrow it, so an oversized number
    // is reported and not cut off.
    int64_t ranged(const Token& t, int64_t low, int64_t high) const
    {
        int64_t v = value(t);
        if (v < low || v > high) throw SourceError("'" + t.text + "' is out of range");
        return v;
    }

    const Symbols& symbols_;
};

// Reads the items of one indentation level and, recursively, their children.
template <class Item>
std::vector<Item> read_tree(const std::vector<Line>& lines, size_t& pos, int indent,
                            const std::function<Item(const Line&)>& read_item,
                            const std::function<std::vector<Item>&(Item&)>& children_of)
{
    std::vector<Item> items;
    // All levels of the recursion share pos, so lines taken by a child level are gone for its
    // parent. A line with less indentation ends the level and is left for the caller.
    while (pos < lines.size() && lines[pos].indent >= indent) {
        items.push_back(read_item(lines[pos++]));
        if (pos < lines.size() && lines[pos].indent > indent) {
            // The first deeper line sets the indentation of its siblings. With indents 4, 8, 8, 4
            // the two lines at 8 become children of the first.
            int child_indent = lines[pos].indent;
            children_of(items.back()) = read_tree(lines, pos, child_indent, read_item, children_of);
            // This line ended the child level but is still right of this one, like the 6 in 4, 8,
            // 6, so it belongs to neither.
            if (pos < lines.size() && lines[pos].indent > indent)
                throw SourceError("indentation matches no outer level", lines[pos].number);
        }
    }
    return items;
}

// The whole body as one tree whose top level is the indentation of its first line.
template <class Item>
std::vector<Item> read_body(const std::vector<Line>& body, const std::function<Item(const Line&)>& read_item,
                            const std::function<std::vector<Item>&(Item&)>& children_of)
{
    // body[0] needs a non-empty body; parse_menu and parse_dialog refuse an empty one before they
    // call this.
    size_t pos = 0;
    std::vector<Item> items = read_tree(body, pos, body[0].indent, read_item, children_of);
    // read_tree stops early at a line left of the first, such as indent 2 after 4. Without this
    // test the rest of the body would be dropped silently.
    if (pos < body.size()) throw SourceError("less indented than the first item", body[pos].number);
    return items;
}

// Appends each resource to out_ only after its whole body has been read and checked, so an error
// leaves the earlier ones in place and adds no half-built one.
class SourceParser {
public:
    SourceParser(const Symbols& symbols, Resources& out) : reader_(symbols), out_(out) {}

    void parse(const std::vector<Line>& lines)
    {
        size_t pos = 0;
        while (pos < lines.size()) {
            const Line& header = lines[pos];
            current_line_ = header.number;
            // Can fail only on the first line of a source, because the loop below takes up the
            // indented lines that follow a header.
            if (header.indent != 0) throw SourceError("a resource header starts at the left margin");
            std::vector<Token> t = tokenize(header.body);
            size_t body_end = pos + 1;
            while (body_end < lines.size() && lines[body_end].indent > 0) ++body_end;
            std::vector<Line> body(lines.begin() + pos + 1, lines.begin() + body_end);
            if (t[0].kind == TokenKind::word && t[0].text == "menu") {
                parse_menu(t, body);
            } else if (t[0].kind == TokenKind::word && t[0].text == "pointer") {
                parse_pointer(t, body);
            } else if (t[0].kind == TokenKind::word && t[0].text == "dialog") {
                parse_dialog(t, body);
            } else if (t[0].kind == TokenKind::word && t[0].text == "picture") {
                parse_picture(t, body);
            } else {
                throw SourceError("menu, pointer, dialog or picture expected");
            }
            pos = body_end;
        }
    }

    int current_line() const { return current_line_; }

private:
    uint16_t header_id(const std::vector<Token>& t, size_t count)
    {
        if (t.size() != count) throw SourceError("'" + t[0].text + " ID' expected");
        return reader_.ushort(t[1]);
    }

    void parse_menu(const std::vector<Token>& t, const std::vector<Line>& body)
    {
        Menu menu;
        menu.id = header_id(t, 2);
        // Ids are unique per kind, so a menu and a dialog may both be 1. Resources that out_ held
        // before this source count too. The test runs before the body is read, so the message
        // names the header line.
        for (const auto& m : out_.menus)
            if (m.id == menu.id) throw SourceError("menu " + std::to_string(menu.id) + " defined twice");
        if (body.empty()) throw SourceError("a menu needs items");
        menu.items = read_body<MenuItem>(
            body, [this](const Line& l) { return menu_item(l); },
            [](MenuItem& item) -> std::vector<MenuItem>& { return item.submenu; });
        check_menu(menu.items);
        out_.menus.push_back(std::move(menu));
    }

    // Reads one line without knowing its children. The line number goes into current_line_ for
    // errors now and into the item for check_menu later.
    MenuItem menu_item(const Line& line)
    {
        current_line_ = line.number;
        std::vector<Token> t = tokenize(line.body);
        MenuItem item;
        bool is_text = t[0].kind == TokenKind::string;
        if (!is_text && !(t[0].kind == TokenKind::word && t[0].text == "separator"))
            throw SourceError("a menu item starts with its text or 'separator'");
        if (is_text) item.text = t[0].text;
        bool has_id = false, has_style = false;
        // Keys stand at odd positions, each followed by its value, in free order; a repeated key
        // overwrites the earlier value. In "Open" id 5 attr 1 the keys are tokens 1 and 3.
        for (size_t i = 1; i < t.size(); i += 2) {
            if (i + 1 >= t.size()) throw SourceError("value missing after '" + t[i].text + "'");
            const std::string& key = t[i].text;
            if (key == "id") {
                item.id = reader_.ushort(t[i + 1]);
                has_id = true;
            } else if (key == "style") {
                item.style = reader_.ushort(t[i + 1]);
                has_style = true;
            } else if (key == "attr") {
                item.attribute = reader_.ushort(t[i + 1]);
            } else {
                throw SourceError("id, style or attr expected, not '" + key + "'");
            }
        }
        if (!has_id) throw SourceError("menu item without id");
        // The default has no MIS_SUBMENU, so an item with a submenu must spell out its style, for
        // instance 0x0011 for text and submenu.
        if (!has_style) item.style = is_text ? kMisText : kMisSeparator;
        // The writer emits a text only when this bit is set, so a mismatch would lose the text or
        // write an empty one.
        if (((item.style & kMisText) != 0) != is_text)
            throw SourceError(is_text ? "an item with text needs MIS_TEXT"
                                      : "a separator cannot be MIS_TEXT");
        item.line = line.number;
        return item;
    }

    // Submenus and MIS_SUBMENU go together. Checked after the tree is built, when children are known.
    void check_menu(const std::vector<MenuItem>& items)
    {
        for (const auto& item : items) {
            // By now current_line_ stands on the last item read, so it is set back to the item
            // being checked.
            current_line_ = item.line;
            bool submenu = (item.style & kMisSubmenu) != 0;
            if (submenu && item.submenu.empty())
                throw SourceError("MIS_SUBMENU item '" + item.text + "' has no items");
            if (!submenu && !item.submenu.empty())
                throw SourceError("item '" + item.text + "' has a submenu but no MIS_SUBMENU");
            check_menu(item.submenu);
        }
    }

    void parse_pointer(const std::vector<Token>& t, const std::vector<Line>& body)
    {
        Pointer pointer;
        // Either no hotspot, which keeps the default of 16 and 16, or both coordinates.
        if (t.size() != 2 && !(t.size() == 5 && t[2].text == "hotspot"))
            throw SourceError("'pointer ID [hotspot X Y]' expected");
        pointer.id = reader_.ushort(t[1]);
        if (t.size() == 5) {
            pointer.x_hotspot = reader_.sshort(t[3]);
            pointer.y_hotspot = reader_.sshort(t[4]);
        }
        for (const auto& p : out_.pointers)
            if (p.id == pointer.id)
                throw SourceError("pointer " + std::to_string(pointer.id) + " defined twice");
        if (body.size() != 32) throw SourceError("a pointer has 32 rows, not " + std::to_string(body.size()));
        // pels() wants rows as long as the body has lines, which is 32 here, so the copies below
        // fill each fixed row exactly.
        std::vector<std::vector<Pel>> rows = pels(body, "a pointer row has 32 pels");
        for (size_t r = 0; r < 32; ++r) std::copy(rows[r].begin(), rows[r].end(), pointer.rows[r].begin());
        out_.pointers.push_back(pointer);
    }

    void parse_picture(const std::vector<Token>& t, const std::vector<Line>& body)
    {
        Picture picture;
        picture.id = header_id(t, 2);
        for (const auto& p : out_.pictures)
            if (p.id == picture.id)
                throw SourceError("picture " + std::to_string(picture.id) + " defined twice");
        if (body.size() < 8 || body.size() > 256) throw SourceError("a picture has 8 to 256 rows");
        picture.rows = pels(body, "a picture has as many pels in each row as it has rows");
        out_.pictures.push_back(std::move(picture));
    }

    // Rows of as many pels as there are rows: # black, o white, . transparent, ~ inverted.
    std::vector<std::vector<Pel>> pels(const std::vector<Line>& body, const char* wrong_length)
    {
        std::vector<std::vector<Pel>> rows;
        for (const Line& line : body) {
            current_line_ = line.number;
            // Trailing blanks are already trimmed, so transparent pels at the end of a row need
            // their dots to be counted.
            if (line.body.size() != body.size()) throw SourceError(wrong_length);
            std::vector<Pel>& row = rows.emplace_back();
            for (char c : line.body) {
                switch (c) {
                    case '#':
                        row.push_back(Pel::black);
                        break;
                    case 'o':
                        row.push_back(Pel::white);
                        break;
                    case '.':
                        row.push_back(Pel::transparent);
                        break;
                    case '~':
                        row.push_back(Pel::inverted);
                        break;
                    default:
                        throw SourceError("pels are # (black), o (white), . (transparent), ~ (inverted)");
                }
            }
        }
        return rows;
    }

    void parse_dialog(const std::vector<Token>& t, const std::vector<Line>& body)
    {
        Dialog dialog;
        dialog.id = header_id(t, 2);
        for (const auto& d : out_.dialogs)
            if (d.id == dialog.id)
                throw SourceError("dialog " + std::to_string(dialog.id) + " defined twice");
        if (body.empty()) throw SourceError("a dialog needs its frame");
        std::vector<DialogItem> roots = read_body<DialogItem>(
            body, [this](const Line& l) { return dialog_item(l); },
            [](DialogItem& item) -> std::vector<DialogItem>& { return item.children; });
        // A second line at the frame's own indentation becomes another root. The last item read is
        // the current line at this point, so the message is moved to the first line of the body.
        if (roots.size() != 1) {
            current_line_ = body[0].number;
            throw SourceError("a dialog has one frame; its controls are indented below it");
        }
        dialog.frame = std::move(roots[0]);
        out_.dialogs.push_back(std::move(dialog));
    }

    DialogItem dialog_item(const Line& line)
    {
        current_line_ = line.number;
        std::vector<Token> t = tokenize(line.body);
        // The indexes below rely on this count: 8 tokens, or 10 with the frame flags.
        if (t.size() != 8 && !(t.size() == 10 && t[8].kind == TokenKind::word && t[8].text == "flags"))
            throw SourceError("CLASS TEXT ID X Y CX CY STYLE [flags F] expected");
        DialogItem item;
        if (t[0].kind == TokenKind::string) {
            if (t[0].text.empty()) throw SourceError("empty class name");
            item.class_name = t[0].text;
        } else {
            for (const auto& c : kClasses)
                if (t[0].text == c.name) item.class_index = c.index;
            if (item.class_index == 0) throw SourceError("unknown class '" + t[0].text + "'");
        }
        // What follows # is read like other numbers, so it may be a defined name. The template
        // stores a reference as 0xFF and the id, which is why a literal text may not begin with
        // that byte.
        if (t[1].kind == TokenKind::reference)
            item.text_resource = reader_.ushort({TokenKind::word, t[1].text});
        else if (t[1].kind == TokenKind::string && t[1].text.substr(0, 1) != "\xFF")
            item.text = t[1].text;
        else if (t[1].kind == TokenKind::string)
            throw SourceError("a text beginning with 0xFF would read as a resource reference; write #ID");
        else
            throw SourceError("text expected: a string or #ID");
        item.id = reader_.ushort(t[2]);
        item.x = reader_.sshort(t[3]);
        item.y = reader_.sshort(t[4]);
        item.cx = reader_.sshort(t[5]);
        item.cy = reader_.sshort(t[6]);
        item.style = reader_.ulong(t[7]);
        if (t.size() == 10) {
            // A class given as a quoted name has index 0 here, so it cannot take flags either.
            if (item.class_index != 1) throw SourceError("only a WC_FRAME has frame flags");
            item.frame_flags = reader_.ulong(t[9]);
        }
        return item;
    }

    Reader reader_;
    Resources& out_;
    int current_line_ = 0;
};

// Drops blank and comment lines, which therefore neither end a body nor count as rows. The dropped
// lines still count in number, which is an output so that the caller knows the line when this
// throws.
std::vector<Line> split_lines(std::string_view text, int& number)
{
    std::vector<Line> lines;
    number = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++number;
        // Lines ending in CR LF keep the CR after the cut, where it would count as a pel or join
        // the last word.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        size_t first = raw.find_first_not_of(' ');
        // Comes before the skip below, so a tab is refused even in a comment.
        if (raw.find('\t') != std::string_view::npos) throw SourceError("tab character; indent with blanks");
        if (first == std::string_view::npos || raw.substr(first, 2) == "//") continue;
        size_t last = raw.find_last_not_of(' ');
        lines.push_back({number, static_cast<int>(first), raw.substr(first, last + 1 - first)});
    }
    return lines;
}

}  // namespace

// `#define NAME NUMBER`, the number possibly negative, in parentheses, with u and L suffixes, and
// followed by a comment. Other lines, other macros included, are not numbers of ours.
static std::optional<std::pair<std::string, int64_t>> numeric_define(std::string_view line)
{
    auto skip_blanks = [&] {
        while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
    };
    auto take = [&](std::string_view word) {
        if (line.substr(0, word.size()) != word) return false;
        line.remove_prefix(word.size());
        return true;
    };
    auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };

    // For #define LIMIT (-0x10L) // note, the name is LIMIT, ( and - are taken, 0x sets base 16,
    // 10 reads as 16, L is skipped, ) closes and the comment may follow: the value is -16.
    skip_blanks();
    if (!take("#")) return std::nullopt;
    skip_blanks();
    if (!take("define") || line.empty() || !(line[0] == ' ' || line[0] == '\t')) return std::nullopt;
    skip_blanks();
    size_t n = 0;
    while (n < line.size() && is_word(line[n])) ++n;
    if (n == 0 || std::isdigit(static_cast<unsigned char>(line[0]))) return std::nullopt;
    std::string name(line.substr(0, n));
    line.remove_prefix(n);
    if (line.empty() || !(line[0] == ' ' || line[0] == '\t')) return std::nullopt;  // a macro with arguments
    skip_blanks();
    bool parenthesised = take("(");
    skip_blanks();
    bool negative = take("-");
    int base = 10;
    if (line.size() > 2 && line[0] == '0' && (line[1] == 'x' || line[1] == 'X')) {
        base = 16;
        line.remove_prefix(2);
    }
    int64_t value = 0;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value, base);
    if (ec != std::errc()) return std::nullopt;
    line.remove_prefix(static_cast<size_t>(end - line.data()));
    while (!line.empty() && std::strchr("uUlL", line[0])) line.remove_prefix(1);
    skip_blanks();
    if (parenthesised && !take(")")) return std::nullopt;
    skip_blanks();
    // Only a comment may be left. With 5 + 1 the + 1 remains, and the line is passed over rather
    // than taken as 5.
    if (!line.empty() && !take("//") && !take("/*")) return std::nullopt;
    return std::make_pair(std::move(name), negative ? -value : value);
}

// Takes each line by itself: conditionals are not evaluated, and a name defined again gets the
// later value, across headers as well.
void Symbols::add_header(std::string_view text)
{
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (auto define = numeric_define(line)) values_[define->first] = define->second;
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
}

std::optional<int64_t> Symbols::find(const std::string& name) const
{
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// Each step has its own try because the failing line is known in different places: line_number
// while splitting, the error or the parser afterwards. Exceptions other than SourceError pass
// through. After an error, out still holds the resources finished before it.
std::optional<std::string> parse_source(std::string_view text, std::string_view file_name,
                                        const Symbols& symbols, Resources& out)
{
    std::string where(file_name);
    std::vector<Line> lines;
    int line_number = 0;
    try {
        lines = split_lines(text, line_number);
    } catch (const SourceError& e) {
        return where + ":" + std::to_string(line_number) + ": " + e.what();
    }
    SourceParser parser(symbols, out);
    try {
        parser.parse(lines);
    } catch (const SourceError& e) {
        return where + ":" + std::to_string(e.line ? e.line : parser.current_line()) + ": " + e.what();
    }
    return std::nullopt;
}

}  // namespace lxrc
