/*
 * Creates autoreleased table cells and adds the row index to the node's JSON description, -1 while
 * none is set.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    cell->init();
    cell->autorelease();
    return cell;
}

void TableViewCell::describe(std::string& jsonMembers) const {
    Node::describe(jsonMembers);
    appendJsonMember(jsonMembers, "idx", std::to_string(m_idx));
}

} // namespace engine
