/*
 * Stores the pixel scale and sets the five b2Draw flags at construction.
 */
#include "app/PhysicsDebugDraw.h"

PhysicsDebugDraw::PhysicsDebugDraw(float pixelsPerMetre) : m_ptm(pixelsPerMetre) {
    SetFlags(e_shapeBit | e_jointBit | e_aabbBit | e_pairBit | e_centerOfMassBit);
}
