/*
 * Holds one line of text as bytes with two positions, the caret and the anchor; the selection is
 * the range between them, in whichever order they stand. Edits that replace a selection go through
 * one helper, which leaves both positions after the new text. Each entry point keeps the text
 * within the limit and both positions within the text, so the subtractions and indexing here rely
 * on that.
 */
#include "platform/win/entryfield_text.h"

#include <algorithm>

namespace lx::win {

namespace {

bool is_control(unsigned char c)
{
    return c < 0x20;
}

// Letters, digits and every code page 850 character above ASCII make words; blanks and the marks
// of paths and names (backslash, colon, full stop and the like) part them.
bool in_word(char ch)
{
    auto c = static_cast<unsigned char>(ch);
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           c == '_';
}

}  // namespace

std::string_view EntryText::selected_text() const
{
    return std::string_view(text_).substr(selection_start(), selection_end() - selection_start());
}

void EntryText::set_text(std::string_view cp850)
{
    text_.assign(cp850.substr(0, limit_));
    caret_ = anchor_ = 0;
}

void EntryText::set_limit(size_t limit)
{
    // The text is cut before the positions are clamped, since the clamps use its new length.
    limit_ = std::min(limit, kMaximumLimit);
    if (text_.size() > limit_) text_.resize(limit_);
    caret_ = std::min(caret_, text_.size());
    anchor_ = std::min(anchor_, text_.size());
}

// Does not check the limit: callers must pass no more than fits. Empty text makes this a plain
// deletion.
void EntryText::replace_selection(std::string_view with)
{
    size_t start = selection_start();
    text_.erase(start, selection_end() - start);
    text_.insert(start, with.data(), with.size());
    caret_ = anchor_ = start + with.size();
}

bool EntryText::type(unsigned char c)
{
    if (is_control(c)) return false;
    char ch = static_cast<char>(c);
    if (has_selection()) {
        if (text_.size() - (selection_end() - selection_start()) + 1 > limit_) return false;
        replace_selection(std::string_view(&ch, 1));
        return true;
    }
    // Overwriting keeps the length, so it works even in a full field; at the end of the text there
    // is nothing to overwrite and the character is inserted.
    if (!insert_mode_ && caret_ < text_.size()) {
        text_[caret_] = ch;
        anchor_ = ++caret_;
        return true;
    }
    if (text_.size() >= limit_) return false;
    text_.insert(caret_, 1, ch);
    anchor_ = ++caret_;
    return true;
}

bool EntryText::paste(std::string_view cp850)
{
    std::string clean;
    for (char ch : cp850) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\r' || c == '\n') break;
        if (!is_control(c)) clean.push_back(ch);
    }
    // The selection's bytes count as free: with limit 32, 30 bytes of text and 5 selected, room is
    // 32 - 25 = 7.
    size_t room = limit_ - (text_.size() - (selection_end() - selection_start()));
    if (clean.size() > room) clean.resize(room);
    // With a selection, a paste that leaves no usable characters still deletes it.
    if (clean.empty() && !has_selection()) return false;
    replace_selection(clean);
    return true;
}

bool EntryText::delete_selection()
{
    if (!has_selection()) return false;
    replace_selection({});
    return true;
}

bool EntryText::backspace()
{
    if (delete_selection()) return true;
    if (caret_ == 0) return false;
    text_.erase(--caret_, 1);
    anchor_ = caret_;
    return true;
}

bool EntryText::delete_forward()
{
    if (delete_selection()) return true;
    if (caret_ >= text_.size()) return false;
    text_.erase(caret_, 1);
    return true;
}

void EntryText::move_to(size_t position, bool extend)
{
    caret_ = std::min(position, text_.size());
    if (!extend) anchor_ = caret_;
}

void EntryText::move_left(bool extend)
{
    if (!extend && has_selection()) {
        move_to(selection_start(), false);
        return;
    }
    // Zero is tested first because the unsigned 0 - 1 would wrap and move_to would clamp it to the
    // end.
    move_to(caret_ == 0 ? 0 : caret_ - 1, extend);
}

void EntryText::move_right(bool extend)
{
    if (!extend && has_selection()) {
        move_to(selection_end(), false);
        return;
    }
    move_to(caret_ + 1, extend);
}

// Skips separators, then the word before them: in "ab  cd", position 6 goes to 4, and 4 goes to 0.
void EntryText::word_left(bool extend)
{
    size_t p = caret_;
    while (p > 0 && !in_word(text_[p - 1])) --p;
    while (p > 0 && in_word(text_[p - 1])) --p;
    move_to(p, extend);
}

void EntryText::word_right(bool extend)
{
    size_t p = caret_;
    while (p < text_.size() && in_word(text_[p])) ++p;
    while (p < text_.size() && !in_word(text_[p])) ++p;
    move_to(p, extend);
}

void EntryText::select(size_t anchor, size_t caret)
{
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
}

}  // namespace lx::win
