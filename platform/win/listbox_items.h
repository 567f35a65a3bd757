// The items of a list box: code page 850 texts in list order, indexable, with insertion at an index
// or at the sorted place in O(log n) (a treap ordered by position, each node counting its subtree).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx::win {

class ListItems {
public:
    size_t size() const { return root_ == kNone ? 0 : nodes_[root_].count; }
    bool empty() const { return root_ == kNone; }

    // Inserts before `index` (at the end when index >= size); returns the new item's index.
    size_t insert_at(size_t index, std::string_view text);
    // Inserts after the last item that does not sort after `text`; returns the new item's index.
    size_t insert_sorted(std::string_view text);
    bool erase(size_t index);
    void clear();

    // The text of an item; empty for an index outside the list.
    std::string_view at(size_t index) const;
    // Visits the items first .. first + count - 1 (those that exist) in order.
    void for_each(size_t first, size_t count,
                  const std::function<void(size_t, std::string_view)>& visit) const;
    // The first item after `after` (wrapping round, `after` itself last) whose text begins with `c`,
    // letters compared without regard to case.
    std::optional<size_t> find_first_letter(unsigned char c, size_t after) const;

    // The list's collation: bytes in ascending order with the letters a-z taken as A-Z, ties broken
    // by the raw bytes. A blank sorts before every character that can begin a name.
    static int compare(std::string_view a, std::string_view b);

private:
    static constexpr int32_t kNone = -1;
    struct Node {
        std::string text;
        uint32_t priority;
        uint32_t count;  // items in this subtree
        int32_t left = kNone;
        int32_t right = kNone;
    };

    uint32_t count_of(int32_t n) const { return n == kNone ? 0 : nodes_[n].count; }
    void update(int32_t n);
    void split(int32_t n, size_t index, int32_t& left, int32_t& right);
    void split_by_text(int32_t n, std::string_view text, int32_t& left, int32_t& right);
    int32_t merge(int32_t left, int32_t right);
    int32_t new_node(std::string_view text);
    int32_t node_at(size_t index) const;
    // Visits items in order from `first` while the visitor returns true.
    void visit_from(size_t first, const std::function<bool(size_t, std::string_view)>& visit) const;
    uint32_t next_priority();

    std::vector<Node> nodes_;
    std::vector<int32_t> free_;
    int32_t root_ = kNone;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace lx::win
