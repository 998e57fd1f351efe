#pragma once
#include "engine/base/Size.h"

namespace engine {

class TableView;
class TableViewCell;

/// What a TableView asks of its owner. The table does not own its data source.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// Size of row `idx` (design units); the default asks cellSizeForTable.
    virtual Size tableCellSizeForIndex(TableView* table, int idx);
    /// One size for every row, when tableCellSizeForIndex is not overridden.
    virtual Size cellSizeForTable(TableView* table);
    /// The cell for row `idx`: a new cell (autoreleased) or one taken from table->dequeueCell().
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace engine
