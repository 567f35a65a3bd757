// The provider as the ATK module sees it: the window services' own, with every place on the screen
// turned from the contract's coordinates (PM's: pels from the lower-left corner, y upwards) into the
// accessibility bus's (from the top-left corner, y downwards). The bridge hands the module this one,
// so that the flip is made here alone.
#pragma once

#include "platform/host/accessibility/contract.h"

namespace lx::host::a11y {

class BusProvider final : public Provider {
public:
    void set_inner(Provider* inner) { inner_ = inner; }
    Provider* inner() const { return inner_; }

    size_t child_count(const Node& node) override { return inner_->child_count(node); }
    std::optional<Node> child(const Node& node, size_t index) override { return inner_->child(node, index); }
    std::optional<Node> parent(const Node& node) override { return inner_->parent(node); }
    int index_in_parent(const Node& node) override { return inner_->index_in_parent(node); }
    bool describe(const Node& node, Description* out) override;
    std::optional<Node> child_at_point(const Node& node, int x, int y) override;
    bool act(const Node& node, int action) override { return inner_->act(node, action); }
    bool grab_focus(const Node& node) override { return inner_->grab_focus(node); }
    bool text(const Node& node, TextState* out) override { return inner_->text(node, out); }
    std::optional<Rect> character_extents(const Node& node, int offset) override;
    int offset_at_point(const Node& node, int x, int y) override;
    bool set_text_selection(const Node& node, int start, int end) override
    {
        return inner_->set_text_selection(node, start, end);
    }
    bool replace_text(const Node& node, int start, int end, const std::string& utf8) override
    {
        return inner_->replace_text(node, start, end, utf8);
    }
    bool can_hold(const std::string& utf8) override { return inner_->can_hold(utf8); }
    std::vector<int> selected_children(const Node& node) override { return inner_->selected_children(node); }
    bool select_child(const Node& node, int index, bool select) override
    {
        return inner_->select_child(node, index, select);
    }
    std::optional<Node> active_descendant(const Node& node) override
    {
        return inner_->active_descendant(node);
    }

private:
    Provider* inner_ = nullptr;
};

}  // namespace lx::host::a11y
