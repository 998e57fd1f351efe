#pragma once
#include <string>

// The game's application icon: three glossy bubbles of the board's colours on a rounded purple
// tile, drawn at 16, 32, 48, 64, 128, 256 and 512 pixels and once as a scalable SVG (Cairo's
// SVG surface), laid out the way icon themes keep them:
//     DIR/<N>x<N>/apps/<APP_ID>.png and DIR/scalable/apps/<APP_ID>.svg
// Returns the number of files that could not be written.
int drawAppIcons(const std::string& dir, const std::string& appId);
