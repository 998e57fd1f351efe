#pragma once
#include "data/RowCol.h"

/// The at most six neighbour cells of a cell, held in place: the searches over the grid ask for
/// neighbours all the time and need no heap for them. Filled by GetAround; reads like the
/// vector it stands in for (clear, push_back, size, range-for).
class NeighbourCells {
public:
    static constexpr int CAPACITY = 6;

    void clear() { m_count = 0; }
    void push_back(const RowCol& cell) {
        if (m_count < CAPACITY) m_cells[m_count++] = cell;
    }
    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const RowCol& operator[](int i) const { return m_cells[i]; }
    const RowCol* begin() const { return m_cells; }
    const RowCol* end() const { return m_cells + m_count; }

private:
    RowCol m_cells[CAPACITY];
    int m_count = 0;
};
