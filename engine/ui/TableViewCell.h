#pragma once
#include "engine/scene/Node.h"

namespace engine {

/// One row of a TableView. The table places it (anchor (0, 0) at the row's bottom-left corner)
/// and sets its index; a cell scrolled out of view goes to the table's reuse queue
/// (TableView::dequeueCell) with its index reset to INVALID_INDEX.
class TableViewCell : public Node {
public:
    static constexpr int INVALID_INDEX = -1;

    static TableViewCell* create();
    const char* typeName() const override { return "TableViewCell"; }
    int getIdx() const { return m_idx; }
    void setIdx(int idx) { m_idx = idx; }
    /// Forgets the index (the table calls it when the cell leaves the view).
    virtual void reset() { m_idx = INVALID_INDEX; }
    void describe(std::string& jsonMembers) const override;

protected:
    TableViewCell() = default;
    ~TableViewCell() override = default;
    int m_idx = INVALID_INDEX;
};

} // namespace engine
