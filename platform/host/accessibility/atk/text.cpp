// Text and EditableText of the nodes that have text: what the text is, where the caret and the
// selection are, where each character is drawn, the text by characters, words and lines (one
// line: every text here is a single line), and edits that go the way typed text goes.
#include <atk/atk.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/host/accessibility/atk/parts.h"

namespace lx::host::a11y::bridge {
namespace {

// A snapshot for one call. Offsets in this file count characters and not bytes: "é" is one
// character but two bytes in UTF-8, so an offset must never index the string directly.
struct Text {
    TextState state;
    int count = 0;  // characters
};

// Nearly every function here begins with this. True also means that there is a provider, which is
// why callers use provider() afterwards without testing it again. On false, `count` is still 0.
bool read(AtkText* t, Text* out)
{
    AtkObject* o = ATK_OBJECT(t);
    if (is_defunct(o) || !provider() || !provider()->text(node_of(o), &out->state)) return false;
    // The g_utf8 functions below assume valid UTF-8 and could run past the end of anything else,
    // so an invalid text is treated as empty.
    if (!g_utf8_validate(out->state.text.c_str(), -1, nullptr)) out->state.text.clear();
    out->count = static_cast<int>(g_utf8_strlen(out->state.text.c_str(), -1));
    return true;
}

// Characters start .. end (end -1: to the end) as a new string.
gchar* slice(const Text& t, int start, int end)
{
    // The end is settled first because the start is then limited by it: in "hello", start 4 with
    // end 2 becomes 2 .. 2 and gives an empty string, never a negative length.
    if (end < 0 || end > t.count) end = t.count;
    start = std::clamp(start, 0, end);
    const gchar* s = g_utf8_offset_to_pointer(t.state.text.c_str(), start);
    const gchar* e = g_utf8_offset_to_pointer(t.state.text.c_str(), end);
    // The length is in bytes, taken between the two character positions. The caller owns the
    // string and releases it with g_free.
    return g_strndup(s, static_cast<gsize>(e - s));
}

gunichar char_at(const Text& t, int offset)
{
    // Outside the text the answer is 0, which is not alphanumeric, so the word tests see the
    // surroundings of the text as no word.
    if (offset < 0 || offset >= t.count) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(t.state.text.c_str(), offset));
}

bool in_word(const Text& t, int offset)
{
    return g_unichar_isalnum(char_at(t, offset));
}

bool word_starts(const Text& t, int offset)
{
    // In "ab cd" this holds at 0 and 3, and word_ends holds at 2 and 5. An end is the offset just
    // after the last letter, so it can equal the count, which a start cannot.
    return offset < t.count && in_word(t, offset) && (offset == 0 || !in_word(t, offset - 1));
}

bool word_ends(const Text& t, int offset)
{
    return offset > 0 && in_word(t, offset - 1) && (offset == t.count || !in_word(t, offset));
}

// From the last offset at or before `offset` where `mark` holds (else 0) to the first after it
// (else the end).
void between_marks(const Text& t, int offset, bool (*mark)(const Text&, int), int* start, int* end)
{
    // In "ab cd" from offset 1, word starts give [0, 3), "ab " with its trailing space; from
    // offset 3, word ends give [2, 5), " cd" with its leading one.
    int s = offset;
    while (s > 0 && !mark(t, s)) --s;
    // The search begins one further on, so that a mark at `offset` itself opens the range and does
    // not close it. From the end of the text this is count + 1, which the min below brings back.
    int e = offset + 1;
    while (e < t.count && !mark(t, e)) ++e;
    *start = s;
    *end = std::min(e, t.count);
}

// The range of `boundary` that holds `offset`: [start, end).
void range_at(const Text& t, int offset, AtkTextBoundary boundary, int* start, int* end)
{
    // An offset equal to the count is allowed, since a caret can stand there. In "ab cd", offset 5
    // gives the last word [3, 5) by word starts, but an empty range by characters.
    offset = std::clamp(offset, 0, t.count);
    switch (boundary) {
        case ATK_TEXT_BOUNDARY_CHAR:
            *start = offset;
            *end = std::min(offset + 1, t.count);
            return;
        case ATK_TEXT_BOUNDARY_WORD_START:
            between_marks(t, offset, word_starts, start, end);
            return;
        case ATK_TEXT_BOUNDARY_WORD_END:
            between_marks(t, offset, word_ends, start, end);
            return;
        default:  // sentences and lines: the one line
            *start = 0;
            *end = t.count;
            return;
    }
}

// `step` picks the range that holds the offset (0), the one before it (-1) or the one after it
// (1). When the text cannot be read, both offsets are 0 and the string is empty, not nullptr.
gchar* text_around(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end, int step)
{
    Text t;
    int s = 0, e = 0;
    if (read(text, &t)) {
        range_at(t, offset, boundary, &s, &e);
        if (step < 0) {
            // The neighbour is found from the character just before this range. In "ab cd" by word
            // starts, offset 4 lies in [3, 5), so offset 2 is looked up and gives [0, 3). With
            // nothing before, the range shrinks to an empty one at the start.
            if (s > 0)
                range_at(t, s - 1, boundary, &s, &e);
            else
                e = s;
        } else if (step > 0) {
            // The end is exclusive, so it is already the first character of the next range: from
            // [0, 3) in "ab cd", offset 3 gives [3, 5). At the end of the text the result is an
            // empty range there.
            if (e < t.count)
                range_at(t, e, boundary, &s, &e);
            else
                s = e;
        }
    }
    if (start) *start = s;
    if (end) *end = e;
    return t.count ? slice(t, s, e) : g_strdup("");
}

gchar* get_text(AtkText* text, gint start, gint end)
{
    Text t;
    return read(text, &t) ? slice(t, start, end) : nullptr;
}

gchar* get_text_at_offset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return text_around(text, offset, boundary, start, end, 0);
}
gchar* get_text_before_offset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return text_around(text, offset, boundary, start, end, -1);
}
gchar* get_text_after_offset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return text_around(text, offset, boundary, start, end, 1);
}

gchar* get_string_at_offset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                            gint* end)
{
    // A word runs from its start to the start of the next, so the blanks between belong to the
    // word before them. Sentence, line and paragraph all come out as the whole text.
    AtkTextBoundary boundary = granularity == ATK_TEXT_GRANULARITY_CHAR   ? ATK_TEXT_BOUNDARY_CHAR
                               : granularity == ATK_TEXT_GRANULARITY_WORD ? ATK_TEXT_BOUNDARY_WORD_START
                                                                          : ATK_TEXT_BOUNDARY_LINE_START;
    return text_around(text, offset, boundary, start, end, 0);
}

gunichar get_character_at_offset(AtkText* text, gint offset)
{
    Text t;
    return read(text, &t) ? char_at(t, offset) : 0;
}

gint get_caret_offset(AtkText* text)
{
    Text t;
    // -1 marks failure, because 0 is a real place for the caret.
    return read(text, &t) ? t.state.caret : -1;
}

gint get_character_count(AtkText* text)
{
    Text t;
    return read(text, &t) ? t.count : 0;
}

gboolean set_caret_offset(AtkText* text, gint offset)
{
    Text t;
    if (!read(text, &t)) return FALSE;
    offset = std::clamp(offset, 0, t.count);
    // Moving the caret is setting an empty selection, with both ends at the same offset.
    return provider()->set_text_selection(node_of(ATK_OBJECT(text)), offset, offset);
}

gint get_n_selections(AtkText* text)
{
    Text t;
    // There is at most one selection, and equal ends mean none, so elsewhere the only valid
    // selection number is 0.
    return read(text, &t) && t.state.selection_start != t.state.selection_end ? 1 : 0;
}

gchar* get_selection(AtkText* text, gint n, gint* start, gint* end)
{
    Text t;
    // The read comes first, because the selection's ends mean something only once it has
    // succeeded. Without a selection both offsets are reported as 0.
    bool has = read(text, &t) && n == 0 && t.state.selection_start != t.state.selection_end;
    if (start) *start = has ? t.state.selection_start : 0;
    if (end) *end = has ? t.state.selection_end : 0;
    return has ? slice(t, t.state.selection_start, t.state.selection_end) : nullptr;
}

gboolean set_selection(AtkText* text, gint n, gint start, gint end)
{
    Text t;
    if (n != 0 || !read(text, &t)) return FALSE;
    // A negative end means the end of the text. The start is held to the text and not to `end`, so
    // start 4 with end 1 goes to the provider in that order.
    if (end < 0 || end > t.count) end = t.count;
    start = std::clamp(start, 0, t.count);
    return provider()->set_text_selection(node_of(ATK_OBJECT(text)), start, end);
}

gboolean add_selection(AtkText* text, gint start, gint end)
{
    // Refused while something is selected, since a second selection cannot be held. An unreadable
    // text also counts 0 selections, but set_selection then fails on its own read.
    return get_n_selections(text) == 0 && set_selection(text, 0, start, end);
}

gboolean remove_selection(AtkText* text, gint n)
{
    Text t;
    if (n != 0 || !read(text, &t) || t.state.selection_start == t.state.selection_end) return FALSE;
    // The selection collapses onto the caret, so the caret stays where it was and the text is
    // untouched.
    return provider()->set_text_selection(node_of(ATK_OBJECT(text)), t.state.caret, t.state.caret);
}

void get_character_extents(AtkText* text, gint offset, gint* x, gint* y, gint* w, gint* h,
                           AtkCoordType coords)
{
    AtkObject* o = ATK_OBJECT(text);
    std::optional<Rect> r;
    // The offset goes to the provider as it came, and an empty answer is reported as position -1,
    // -1 with no size.
    if (!is_defunct(o) && provider()) r = provider()->character_extents(node_of(o), offset);
    Rect at = r ? extents_in(o, *r, coords) : Rect{-1, -1, 0, 0};
    if (x) *x = at.x;
    if (y) *y = at.y;
    if (w) *w = at.cx;
    if (h) *h = at.cy;
}

// The characters start .. end (end -1: to the end) of the one line: from the first one's left to
// the last one's right, whatever the range asked for. All -1 for no character.
void get_range_extents(AtkText* text, gint start, gint end, AtkCoordType coords, AtkTextRectangle* rect)
{
    AtkObject* o = ATK_OBJECT(text);
    Text t;
    std::optional<Rect> first, last;
    if (read(text, &t)) {
        if (end < 0 || end > t.count) end = t.count;
        start = std::clamp(start, 0, end);
        // Only a range with at least one character is measured; this also keeps `end - 1` from
        // falling below `start`.
        if (start < end) {
            first = provider()->character_extents(node_of(o), start);
            last = provider()->character_extents(node_of(o), end - 1);
        }
    }
    Rect at{-1, -1, -1, -1};
    if (first && last) {
        // Least and greatest edges are taken, so it does not matter which of the two characters is
        // drawn further left. With the first at x 10, width 8, and the last at x 40, width 6, the
        // result starts at 10 and is 46 - 10 = 36 wide.
        int left = std::min(first->x, last->x), top = std::min(first->y, last->y);
        int right = std::max(first->x + first->cx, last->x + last->cx);
        int bottom = std::max(first->y + first->cy, last->y + last->cy);
        at = extents_in(o, Rect{left, top, right - left, bottom - top}, coords);
    }
    if (!rect) return;
    rect->x = at.x;
    rect->y = at.y;
    rect->width = at.cx;
    rect->height = at.cy;
}

gint get_offset_at_point(AtkText* text, gint x, gint y, AtkCoordType coords)
{
    AtkObject* o = ATK_OBJECT(text);
    // to_screen rewrites x and y in place, so it must succeed before the provider is asked, which
    // here gets screen pels whatever `coords` was.
    if (is_defunct(o) || !provider() || !to_screen(o, &x, &y, coords)) return -1;
    return provider()->offset_at_point(node_of(o), x, y);
}

AtkAttributeSet* get_run_attributes(AtkText* text, gint, gint* start, gint* end)
{
    // The whole text is one run without attributes of its own; nullptr is the empty attribute
    // list.
    if (start) *start = 0;
    if (end) *end = get_character_count(text);
    return nullptr;
}

AtkAttributeSet* get_default_attributes(AtkText*)
{
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// EditableText

bool replace(AtkEditableText* text, int start, int end, const std::string& utf8)
{
    Text t;
    if (!read(ATK_TEXT(text), &t)) return false;
    // All edits pass through here, given in characters. Equal ends insert without removing
    // anything, and an empty string only removes.
    if (end < 0 || end > t.count) end = t.count;
    start = std::clamp(start, 0, end);
    return provider()->replace_text(node_of(ATK_OBJECT(text)), start, end, utf8);
}

void set_text_contents(AtkEditableText* text, const gchar* string)
{
    // From 0 to -1 is the whole text; a null string empties it.
    replace(text, 0, -1, string ? string : "");
}

// At `position` (clamped to the text), which then tells where the caret went: after what the
// text took of it.
void insert_text(AtkEditableText* text, const gchar* string, gint length, gint* position)
{
    if (!string || !position) return;
    // `length` is in bytes, negative for a string that ends with its zero. strnlen stops at an
    // earlier zero, so none ends up inside the new text.
    std::string part = length < 0 ? std::string(string) : std::string(string, strnlen(string, length));
    // A byte length can cut a character in half: "é" with length 1 is not valid UTF-8, and then
    // nothing is inserted.
    if (!g_utf8_validate(part.c_str(), -1, nullptr)) return;
    Text t;
    // The text is read anew because replace worked on its own snapshot from before the edit. If
    // either step fails, `*position` keeps the caller's value.
    if (replace(text, *position, *position, part) && read(ATK_TEXT(text), &t)) *position = t.state.caret;
}

void delete_text(AtkEditableText* text, gint start, gint end)
{
    // An `end` of -1 deletes up to the end of the text, as replace takes it.
    replace(text, start, end, "");
}

}  // namespace

void init_text(AtkTextIface* i)
{
    // The functions are local to this file and are reached from outside through this table alone,
    // so one left out here would never be called by ATK.
    i->get_text = get_text;
    i->get_text_after_offset = get_text_after_offset;
    i->get_text_at_offset = get_text_at_offset;
    i->get_text_before_offset = get_text_before_offset;
    i->get_string_at_offset = get_string_at_offset;
    i->get_character_at_offset = get_character_at_offset;
    i->get_caret_offset = get_caret_offset;
    i->set_caret_offset = set_caret_offset;
    i->get_character_count = get_character_count;
    i->get_n_selections = get_n_selections;
    i->get_selection = get_selection;
    i->add_selection = add_selection;
    i->remove_selection = remove_selection;
    i->set_selection = set_selection;
    i->get_character_extents = get_character_extents;
    i->get_range_extents = get_range_extents;
    i->get_offset_at_point = get_offset_at_point;
    i->get_run_attributes = get_run_attributes;
    i->get_default_attributes = get_default_attributes;
}

void init_editable_text(AtkEditableTextIface* i)
{
    // Clipboard and attribute entries are not set; ATK's wrappers test for an empty entry before
    // calling, so such requests do nothing.
    i->set_text_contents = set_text_contents;
    i->insert_text = insert_text;
    i->delete_text = delete_text;
}

}  // namespace lx::host::a11y::bridge
