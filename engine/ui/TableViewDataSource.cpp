/*
 * Supplies fallback row sizes: the per-row query defers to the table-wide one, which returns a
 * default Size().
 */
#include "engine/ui/TableViewDataSource.h"

namespace engine {

Size TableViewDataSource::tableCellSizeForIndex(TableView* table, int idx) {
    (void)idx;
    return cellSizeForTable(table);
}

Size TableViewDataSource::cellSizeForTable(TableView* table) {
    (void)table;
    return Size();
}

} // namespace engine
