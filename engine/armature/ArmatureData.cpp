/*
 * Looks movements up by exact, case-sensitive name with a linear scan, so when two share a name
 * the first in list order is found.
 */
#include "engine/armature/ArmatureData.h"

namespace engine {

const ArmatureMovementData* ArmatureData::findMovement(const std::string& movementName) const {
    for (const ArmatureMovementData& m : movements)
        if (m.name == movementName) return &m;
    return nullptr;
}

int ArmatureData::movementIndex(const std::string& movementName) const {
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movementName) return static_cast<int>(i);
    return -1;
}

} // namespace engine
