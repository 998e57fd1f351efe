#pragma once
#include <cmath>

// Where a short board comes to rest when a level opens, on the 720 x 1280 screen: the rows a goal
// item may sit in and still show below the top panel. The board's lowest row is pushed up to the
// scroll band (0.3 m a frame) or pulled down toward it (0.1 m a frame, at most the panel's height
// plus 30), as the scroll controller does; a board of kLongBoardRows rows or more pans over its
// whole length at the opening and is not held to this. Header-only: the content check shares it.

namespace opening_view {

inline constexpr double kScreenHeight = 1280.0;
inline constexpr double kTopPanel = 150.0;   ///< "main_goal" of the play layout
inline constexpr double kRowPitch = 56.27438956700238;
inline constexpr double kCellRadius = 32.5;
inline constexpr double kBandLow = 610.0;    ///< 1280 x 0.5 - 30
inline constexpr double kBandHigh = 670.0;   ///< 1280 x 0.5 + 30
inline constexpr double kPushStep = 9.6;
inline constexpr double kPullStep = 3.2;
inline constexpr int kLongBoardRows = 40;
/// Half the size of a floor tile's picture and of a gem's (a gem covers its cell's ring).
inline constexpr double kTileRadius = 36.0;
inline constexpr double kGemRadius = 98.0;

/// The height of a row's centre on the screen at scroll 0.
inline double rowY(int row) { return kScreenHeight - (row * kRowPitch + kCellRadius); }

/// The scroll (pixels, up positive) a board whose lowest row is `deepestRow` settles at.
inline double settledScroll(int deepestRow) {
    const double lowest = rowY(deepestRow);
    double scroll = 0.0;
    if (lowest < kBandLow) {
        while (lowest + scroll < kBandLow) scroll += kPushStep;
    } else {
        while (lowest + scroll > kBandHigh && scroll + kTopPanel + 30.0 > 0.0) scroll -= kPullStep;
    }
    return scroll;
}

/// True when an item of `radius` centred on `row` shows wholly below the top panel once a board
/// whose lowest row is `deepestRow` has settled.
inline bool inView(int row, int deepestRow, double radius) {
    return rowY(row) + settledScroll(deepestRow) + radius <= kScreenHeight - kTopPanel;
}

/// The highest row (smallest number) where such an item shows.
inline int highestRowInView(int deepestRow, double radius) {
    int r = 0;
    while (r < deepestRow && !inView(r, deepestRow, radius)) ++r;
    return r;
}

}  // namespace opening_view
