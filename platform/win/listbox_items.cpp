/*
 * Keeps the texts in one vector of tree nodes linked by index, so a link stays valid when the
 * vector grows. No position is stored: it follows from the subtree counts met on the way down,
 * which is why links and counts have to change together. An insertion takes a slot from new_node,
 * descends by priority and splits what it finds there; erase cuts one item out with two splits,
 * merges the rest and keeps the slot for reuse. insert_sorted relies on the list already being in
 * compare order, which insert_at does not check.
 */
#include "platform/win/listbox_items.h"

#include <algorithm>

namespace lx::win {

namespace {

// Only the ASCII letters change, 'a' (97) becoming 'A' (65); bytes from 128 up keep their value,
// so accented letters sort by their code.
unsigned char fold(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

}  // namespace

// The result is 0 only for identical bytes. "ab" sorts before "ABC" because the shorter text wins
// once the common part folds alike, and "A" before "a" because the raw bytes decide last.
int ListItems::compare(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int raw = a.compare(b);
    return raw < 0 ? -1 : raw > 0 ? 1 : 0;
}

// The state must never be zero, since these shifts would then yield zero for ever; from a nonzero
// seed they cannot reach it.
uint32_t ListItems::next_priority()
{
    // xorshift32: deterministic, so a list's shape depends on its history alone
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return seed_;
}

// Reads the counts of both children, so these must be right first: callers work from the bottom
// up.
void ListItems::update(int32_t n)
{
    nodes_[n].count = 1 + count_of(nodes_[n].left) + count_of(nodes_[n].right);
}

// Splits subtree n into its first `index` items and the rest.
void ListItems::split(int32_t n, size_t index, int32_t& left, int32_t& right)
{
    if (n == kNone) {
        left = right = kNone;
        return;
    }
    size_t left_count = count_of(nodes_[n].left);
    // With 2 items on the left and index 4, the left side and n itself make up 3 of the first
    // part, so the right child is split at 1.
    if (index <= left_count) {
        int32_t l, r;
        split(nodes_[n].left, index, l, r);
        nodes_[n].left = r;
        update(n);
        left = l;
        right = n;
    } else {
        int32_t l, r;
        split(nodes_[n].right, index - left_count - 1, l, r);
        nodes_[n].right = l;
        update(n);
        left = n;
        right = r;
    }
}

// Everything in `left` must come before everything in `right`. The root of higher priority stays
// on top and the other tree is merged into its inner side, which keeps both the order and the
// heap.
int32_t ListItems::merge(int32_t left, int32_t right)
{
    if (left == kNone) return right;
    if (right == kNone) return left;
    if (nodes_[left].priority > nodes_[right].priority) {
        nodes_[left].right = merge(nodes_[left].right, right);
        update(left);
        return left;
    }
    nodes_[right].left = merge(left, nodes_[right].left);
    update(right);
    return right;
}

// May grow nodes_ and so move the nodes: pointers and references into it have to be taken after
// this call, as both insertions do.
int32_t ListItems::new_node(std::string_view text)
{
    Node node{std::string(text), next_priority(), 1};
    if (!free_.empty()) {
        int32_t n = free_.back();
        free_.pop_back();
        nodes_[n] = std::move(node);
        return n;
    }
    nodes_.push_back(std::move(node));
    return static_cast<int32_t>(nodes_.size() - 1);
}

// Splits subtree n into the items that do not sort after `text` and those that do.
void ListItems::split_by_text(int32_t n, std::string_view text, int32_t& left, int32_t& right)
{
    if (n == kNone) {
        left = right = kNone;
        return;
    }
    int32_t l, r;
    // Equal texts go to the left part, so a new item lands after its equals.
    if (compare(text, nodes_[n].text) < 0) {
        split_by_text(nodes_[n].left, text, l, r);
        nodes_[n].left = r;
        right = n;
        left = l;
    } else {
        split_by_text(nodes_[n].right, text, l, r);
        nodes_[n].right = l;
        left = n;
        right = r;
    }
    update(n);
}

// Both insertions go down once: past the nodes of higher priority, each of which gains an item,
// to where the new node belongs in the heap; the subtree found there is split round it.
size_t ListItems::insert_at(size_t index, std::string_view text)
{
    index = std::min(index, size());
    size_t position = index;
    int32_t node = new_node(text);
    int32_t* link = &root_;
    while (*link != kNone && nodes_[*link].priority > nodes_[node].priority) {
        Node& n = nodes_[*link];
        // The new node is certain to end up below this one, so its count can be raised on the way
        // down and no second pass is needed.
        ++n.count;
        size_t left_count = count_of(n.left);
        if (index <= left_count) {
            link = &n.left;
        } else {
            index -= left_count + 1;
            link = &n.right;
        }
    }
    // The two halves are written straight into the new node's links; split allocates nothing, so
    // those references and `link` hold.
    split(*link, index, nodes_[node].left, nodes_[node].right);
    update(node);
    *link = node;
    return position;
}

size_t ListItems::insert_sorted(std::string_view text)
{
    size_t position = 0;
    int32_t node = new_node(text);
    int32_t* link = &root_;
    while (*link != kNone && nodes_[*link].priority > nodes_[node].priority) {
        Node& n = nodes_[*link];
        ++n.count;
        if (compare(text, n.text) < 0) {
            link = &n.left;
        } else {
            // Going right passes this node and its whole left side: with 3 items there, the
            // position grows by 4.
            position += count_of(n.left) + 1;
            link = &n.right;
        }
    }
    split_by_text(*link, text, nodes_[node].left, nodes_[node].right);
    update(node);
    position += count_of(nodes_[node].left);
    *link = node;
    return position;
}

bool ListItems::erase(size_t index)
{
    if (index >= size()) return false;
    int32_t left, middle, right;
    split(root_, index, left, right);
    // Erasing item 2 of 5 leaves 2 items in `left` and 3 in `right`; this cuts the 3 into 1 and 2.
    // The subtree is passed by value, so `right` can also receive a result.
    split(right, 1, middle, right);
    nodes_[middle].text = std::string();
    free_.push_back(middle);
    root_ = merge(left, right);
    return true;
}

// Free slots are indexes into nodes_, so both vectors must be emptied together. The priority
// sequence runs on.
void ListItems::clear()
{
    nodes_.clear();
    free_.clear();
    root_ = kNone;
}

int32_t ListItems::node_at(size_t index) const
{
    if (index >= size()) return kNone;
    int32_t n = root_;
    for (;;) {
        size_t left_count = count_of(nodes_[n].left);
        if (index < left_count) {
            n = nodes_[n].left;
        } else if (index == left_count) {
            return n;
        } else {
            index -= left_count + 1;
            n = nodes_[n].right;
        }
    }
}

// The view points into the node's own string, so it must not be kept across a change to the list.
std::string_view ListItems::at(size_t index) const
{
    int32_t n = node_at(index);
    return n == kNone ? std::string_view() : std::string_view(nodes_[n].text);
}

void ListItems::visit_from(size_t first, const std::function<bool(size_t, std::string_view)>& visit) const
{
    if (first >= size()) return;
    // The path to the first item, keeping the ancestors still to be visited after their left side.
    std::vector<int32_t> pending;
    size_t index = first;
    for (int32_t n = root_; n != kNone;) {
        size_t left_count = count_of(nodes_[n].left);
        if (index < left_count) {
            pending.push_back(n);
            n = nodes_[n].left;
        } else if (index == left_count) {
            pending.push_back(n);
            break;
        } else {
            index -= left_count + 1;
            n = nodes_[n].right;
        }
    }
    size_t position = first;
    // Once an item is visited, the left edge of its right subtree is stacked, leaving the next
    // item on top. Links are read after the callback returns, so the visitor must not change the
    // list.
    while (!pending.empty()) {
        int32_t n = pending.back();
        pending.pop_back();
        if (!visit(position++, nodes_[n].text)) return;
        for (int32_t m = nodes_[n].right; m != kNone; m = nodes_[m].left) pending.push_back(m);
    }
}

void ListItems::for_each(size_t first, size_t count,
                         const std::function<void(size_t, std::string_view)>& visit) const
{
    // Without this return, a count of 0 with first 0 would wrap `last` to the largest size_t and
    // visit the whole list.
    if (count == 0) return;
    size_t last = first + count - 1;
    visit_from(first, [&](size_t i, std::string_view text) {
        visit(i, text);
        return i < last;
    });
}

std::optional<size_t> ListItems::find_first_letter(unsigned char c, size_t after) const
{
    size_t n = size();
    if (n == 0) return std::nullopt;
    unsigned char want = fold(c);
    std::optional<size_t> found;
    // With 5 items and `after` 2, the scans cover 3, 4 and then 0, 1, 2. If `after` is the last
    // item, the first scan is empty and the second covers everything.
    size_t start = after >= n ? 0 : after + 1;
    auto scan = [&](size_t from, size_t end) {
        visit_from(from, [&](size_t i, std::string_view text) {
            if (i >= end) return false;
            if (!text.empty() && fold(static_cast<unsigned char>(text[0])) == want) found = i;
            return !found;
        });
    };
    scan(start, n);
    if (!found) scan(0, start);
    return found;
}

}  // namespace lx::win
