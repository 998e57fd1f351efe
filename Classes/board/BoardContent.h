#pragma once

/// Makes sure the content a board needs is loaded: the three catalogues (bubble, tile,
/// overlay, in that order) and every animation export file they name, plus the fixed effect
/// animations of the board (fluff balls, skills, tubes, end effects). The catalogues load once
/// per process; a file already registered is not read again. Safe to call more than once.
void loadBoardContent();
