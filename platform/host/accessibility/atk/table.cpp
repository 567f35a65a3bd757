// Table and TableCell of the nodes that describe them: a table's size comes from its child count
// and its columns in one answer, so that a screen reader need not visit every cell to tell it
// (a list of 32,767 rows), and a cell's place from its index in the table. Rows are selected
// through the table's selection of its cells. There are no captions or headers.
#include <atk/atk.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/host/accessibility/atk/parts.h"

namespace lx::host::a11y::bridge {
namespace {

// What a table is at the moment of the question.
struct Shape {
    // Kept in 64 bits so that rounding up to whole rows, or multiplying a row by the columns,
    // cannot overflow on a large table.
    int64_t cells = 0;
    int columns = 1;
    // A last row that is only partly filled still counts: 10 cells in 4 columns give (10 + 3) / 4
    // = 3 rows.
    int64_t rows() const { return (cells + columns - 1) / columns; }
};

// Every question here starts with this and keeps nothing between calls, so an answer follows the
// provider's present state. `out` may be used only after true; false means the object has no
// description or is no table.
bool shape_of(AtkObject* table, Shape* out)
{
    Description d;
    if (!describe(table, &d) || !(d.interfaces & Interface::table)) return false;
    // At least one column, whatever the description says: the functions below divide by this
    // number.
    out->columns = std::max(1, d.columns);
    out->cells = static_cast<int64_t>(provider()->child_count(node_of(table)));
    return true;
}

gint clamp_to_gint(int64_t v)
{
    // Only the upper end needs a limit, since a row count is not negative here.
    return static_cast<gint>(std::min<int64_t>(v, G_MAXINT));
}

// The index of the cell at row and column; -1 outside the table.
int64_t index_at(const Shape& s, gint row, gint column)
{
    // A row past the end needs no test of its own, as its index fails the comparison with the cell
    // count. With 10 cells in 4 columns, row 2 column 1 is index 9, while row 2 column 2 would be
    // 10 and gives -1.
    if (row < 0 || column < 0 || column >= s.columns) return -1;
    // The row is widened before the multiplication; a large row from the caller would overflow a
    // gint.
    int64_t index = int64_t{row} * s.columns + column;
    return index < s.cells ? index : -1;
}

AtkObject* ref_at(AtkTable* t, gint row, gint column)
{
    Shape s;
    if (!shape_of(ATK_OBJECT(t), &s)) return nullptr;
    int64_t index = index_at(s, row, column);
    // The child comes back with a reference that passes to the caller, as ATK expects of ref_at.
    return index < 0 ? nullptr : atk_object_ref_accessible_child(ATK_OBJECT(t), static_cast<gint>(index));
}

gint get_index_at(AtkTable* t, gint row, gint column)
{
    Shape s;
    return shape_of(ATK_OBJECT(t), &s) ? static_cast<gint>(index_at(s, row, column)) : -1;
}

gint get_column_at_index(AtkTable* t, gint index)
{
    Shape s;
    // The shape has to be read before the index is compared with it. The inverse of index_at: in 4
    // columns, index 9 is column 9 % 4 = 1 and, in get_row_at_index, row 9 / 4 = 2.
    if (!shape_of(ATK_OBJECT(t), &s) || index < 0 || index >= s.cells) return -1;
    return index % s.columns;
}

gint get_row_at_index(AtkTable* t, gint index)
{
    Shape s;
    if (!shape_of(ATK_OBJECT(t), &s) || index < 0 || index >= s.cells) return -1;
    return index / s.columns;
}

gint get_n_columns(AtkTable* t)
{
    Shape s;
    return shape_of(ATK_OBJECT(t), &s) ? s.columns : 0;
}

gint get_n_rows(AtkTable* t)
{
    Shape s;
    return shape_of(ATK_OBJECT(t), &s) ? clamp_to_gint(s.rows()) : 0;
}

// Serves as both the row and the column extent: a cell never spans more than itself, and a place
// without a cell has extent 0.
gint extent_at(AtkTable* t, gint row, gint column)
{
    Shape s;
    return shape_of(ATK_OBJECT(t), &s) && index_at(s, row, column) >= 0 ? 1 : 0;
}

// The rows that hold a selected cell, in order, each once.
std::vector<gint> selected_rows(AtkTable* t)
{
    Shape s;
    AtkObject* o = ATK_OBJECT(t);
    if (!shape_of(o, &s)) return {};
    std::vector<gint> rows;
    for (int cell : provider()->selected_children(node_of(o))) {
        // The selection is a separate question to the provider from the shape, so indices that do
        // not fit the shape are dropped.
        if (cell >= 0 && cell < s.cells) rows.push_back(cell / s.columns);
    }
    // Sorting brings equal rows together for unique, and is_row_selected's binary search needs the
    // order too. Selected cells 5, 4 and 1 in 4 columns become rows 1, 1, 0 and end as 0, 1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

gint get_selected_rows(AtkTable* t, gint** selected)
{
    std::vector<gint> rows = selected_rows(t);
    // The caller gets a copy of its own to release with g_free, or nullptr when no row is
    // selected. The count is returned even if no array was asked for.
    if (selected)
        *selected =
            rows.empty() ? nullptr : static_cast<gint*>(g_memdup2(rows.data(), rows.size() * sizeof(gint)));
    return static_cast<gint>(rows.size());
}

gint get_selected_columns(AtkTable*, gint** selected)
{
    // The caller's pointer is still cleared, so that it does not go on to read or free a stale
    // one.
    if (selected) *selected = nullptr;
    return 0;
}

gboolean is_row_selected(AtkTable* t, gint row)
{
    std::vector<gint> rows = selected_rows(t);
    return std::binary_search(rows.begin(), rows.end(), row);
}

gboolean is_column_selected(AtkTable*, gint)
{
    return FALSE;
}

gboolean is_selected(AtkTable* t, gint row, gint column)
{
    Shape s;
    AtkObject* o = ATK_OBJECT(t);
    if (!shape_of(o, &s)) return FALSE;
    int64_t index = index_at(s, row, column);
    if (index < 0) return FALSE;
    // Looks for the cell itself and not for its row, so two cells of one row can give different
    // answers.
    std::vector<int> cells = provider()->selected_children(node_of(o));
    return std::find(cells.begin(), cells.end(), index) != cells.end();
}

// A row's selection is that of its first cell: the table selects whole rows.
gboolean select_row(AtkTable* t, gint row, bool select)
{
    Shape s;
    AtkObject* o = ATK_OBJECT(t);
    if (!shape_of(o, &s)) return FALSE;
    // Row 2 of a table with 4 columns is selected through cell 8. A row outside the table gives
    // -1, and the provider is not asked at all.
    int64_t index = index_at(s, row, 0);
    return index >= 0 && provider()->select_child(node_of(o), static_cast<int>(index), select);
}

gboolean add_row_selection(AtkTable* t, gint row)
{
    return select_row(t, row, true);
}

gboolean remove_row_selection(AtkTable* t, gint row)
{
    return select_row(t, row, false);
}

// ---------------------------------------------------------------------------------------------
// TableCell

// The cell's table (borrowed) and its place there.
AtkObject* place_of(AtkTableCell* c, gint* row, gint* column)
{
    // `row` and `column` may be null and are written only on success, so callers set their own
    // values for failure beforehand. The returned table carries no new reference.
    AtkObject* o = ATK_OBJECT(c);
    if (is_defunct(o)) return nullptr;
    AtkObject* table = atk_object_get_parent(o);
    Shape s;
    if (!table || !shape_of(table, &s)) return nullptr;
    gint index = atk_object_get_index_in_parent(o);
    // ATK gives -1 for an object without a place in its parent, and an index beyond the present
    // cell count has no place in the shape just read.
    if (index < 0 || index >= s.cells) return nullptr;
    if (row) *row = index / s.columns;
    if (column) *column = index % s.columns;
    return table;
}

gint span(AtkTableCell* c)
{
    return place_of(c, nullptr, nullptr) ? 1 : 0;
}

gboolean get_position(AtkTableCell* c, gint* row, gint* column)
{
    // These stay at -1 when the cell has no place, so the caller's variables are always set, even
    // on failure.
    gint r = -1, k = -1;
    bool ok = place_of(c, &r, &k) != nullptr;
    if (row) *row = r;
    if (column) *column = k;
    return ok;
}

gboolean get_row_column_span(AtkTableCell* c, gint* row, gint* column, gint* row_span, gint* column_span)
{
    bool ok = get_position(c, row, column);
    if (row_span) *row_span = ok ? 1 : 0;
    if (column_span) *column_span = ok ? 1 : 0;
    return ok;
}

GPtrArray* no_headers(AtkTableCell*)
{
    // An empty array and not nullptr, which the caller owns and releases; the free function is
    // there for the references such an array would hold.
    return g_ptr_array_new_with_free_func(g_object_unref);
}

AtkObject* get_table(AtkTableCell* c)
{
    AtkObject* table = place_of(c, nullptr, nullptr);
    // place_of only borrows the table, while ATK's get_table hands a reference to its caller,
    // hence the extra one taken here.
    return table ? ATK_OBJECT(g_object_ref(table)) : nullptr;
}

}  // namespace

void init_table(AtkTableIface* iface)
{
    // Entries not set here, such as captions, headers and selecting columns, stay empty; ATK's own
    // wrappers test an entry before they call it.
    iface->ref_at = ref_at;
    iface->get_index_at = get_index_at;
    iface->get_column_at_index = get_column_at_index;
    iface->get_row_at_index = get_row_at_index;
    iface->get_n_columns = get_n_columns;
    iface->get_n_rows = get_n_rows;
    iface->get_column_extent_at = extent_at;
    iface->get_row_extent_at = extent_at;
    iface->get_selected_columns = get_selected_columns;
    iface->get_selected_rows = get_selected_rows;
    iface->is_column_selected = is_column_selected;
    iface->is_row_selected = is_row_selected;
    iface->is_selected = is_selected;
    iface->add_row_selection = add_row_selection;
    iface->remove_row_selection = remove_row_selection;
}

void init_table_cell(AtkTableCellIface* iface)
{
    iface->get_column_span = span;
    iface->get_row_span = span;
    iface->get_position = get_position;
    iface->get_row_column_span = get_row_column_span;
    iface->get_column_header_cells = no_headers;
    iface->get_row_header_cells = no_headers;
    iface->get_table = get_table;
}

}  // namespace lx::host::a11y::bridge
