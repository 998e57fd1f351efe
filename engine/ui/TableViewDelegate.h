#pragma once

namespace engine {

class TableView;
class TableViewCell;

/// Optional listener of a TableView (not owned). Every hook does nothing by default.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// A tap (a touch that did not scroll) lifted on a cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
    /// The content offset changed (drag, deceleration, bounce or setContentOffset).
    virtual void scrollViewDidScroll(TableView* table) { (void)table; }
};

} // namespace engine
