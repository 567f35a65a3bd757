// The text of an entry field: code page 850 bytes with a caret, a selection anchor, insert or
// overwrite mode and a text limit. Positions are byte indexes 0 .. size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lx::win {

class EntryText {
public:
    static constexpr size_t kDefaultLimit = 32;
    static constexpr size_t kMaximumLimit = 32767;

    const std::string& text() const { return text_; }
    size_t caret() const { return caret_; }
    size_t anchor() const { return anchor_; }
    size_t limit() const { return limit_; }
    bool insert_mode() const { return insert_mode_; }

    bool has_selection() const { return caret_ != anchor_; }
    size_t selection_start() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t selection_end() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::string_view selected_text() const;

    // Replaces the text (cut to the limit); the caret goes to its start, nothing selected.
    void set_text(std::string_view cp850);
    // A smaller limit cuts the text. Clamped to 0 .. kMaximumLimit.
    void set_limit(size_t limit);
    void toggle_insert_mode() { insert_mode_ = !insert_mode_; }

    // A typed character: replaces the selection, else inserts or overwrites at the caret. False
    // (nothing changed) for a control character or when the limit is reached.
    bool type(unsigned char c);
    // Pasted text, first line only, control characters dropped: replaces the selection with as much
    // as fits. True when the text changed.
    bool paste(std::string_view cp850);
    bool delete_selection();
    bool backspace();       // the selection, else the character before the caret
    bool delete_forward();  // the selection, else the character at the caret

    // Caret movement; `extend` keeps the anchor (selecting), otherwise the selection collapses.
    void move_to(size_t position, bool extend);
    void move_left(bool extend);
    void move_right(bool extend);
    void word_left(bool extend);   // to the start of this or the previous word
    void word_right(bool extend);  // to the start of the next word
    void home(bool extend) { move_to(0, extend); }
    void end(bool extend) { move_to(text_.size(), extend); }
    void select(size_t anchor, size_t caret);
    void select_all() { select(0, text_.size()); }

private:
    void replace_selection(std::string_view with);

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    size_t limit_ = kDefaultLimit;
    bool insert_mode_ = true;
};

}  // namespace lx::win
