#pragma once
#include <cstdint>

/// Pixels per metre of the physics world: metres = pixels * PTM_SCALE.
inline constexpr float PTM_RATIO = 32.f;
inline constexpr float PTM_SCALE = 1.f / PTM_RATIO; // 0.03125

/// Gravity of a level attempt, metres per second squared (y up): what is cut loose falls with it.
inline constexpr float GRAVITY_PLAY = -15.f;
/// Gravity once the goal is met: the finishing sequence drops everything left faster.
inline constexpr float GRAVITY_FINISH = -25.f;

/// Iterations of one world step (Box2D's velocity and position solvers). The board steps with
/// these once a frame; the shape-file tests step their worlds alike.
inline constexpr int VELOCITY_ITERATIONS = 12;
inline constexpr int POSITION_ITERATIONS = 1;

/// Collision categories and masks (Box2D category bits / mask bits).
inline constexpr uint16_t CAT_SOLID = 0x0001;        ///< ceiling, walls, floor
inline constexpr uint16_t CAT_BUBBLE = 0x0002;       ///< grid, ready and flying bubbles, screen anchors
inline constexpr uint16_t CAT_LOOSE = 0x0004;        ///< falling bubbles, fluff balls
inline constexpr uint16_t MASK_ALL = 0xFFFF;
inline constexpr uint16_t MASK_NOT_BUBBLE = 0xFFFD;  ///< everything but CAT_BUBBLE

/// Tags of the nodes that bodies (and the wall fixtures) carry as user data; contacts are told
/// apart by them.
inline constexpr int TAG_BUBBLE = 8888;   ///< a bubble's animation node (its parent is the bubble)
inline constexpr int TAG_CEILING = 9999;  ///< the ceiling sprite "MasterMap/top.png"
inline constexpr int TAG_WALL = 65824;    ///< side-wall marker (fixture user data)
inline constexpr int TAG_FLUFF = 75682;   ///< a fluff ball's holder sprite
/// Jars 50001..50005: purple, gold, green, green, gold.
inline constexpr int TAG_JAR_FIRST = 50001;
inline constexpr int TAG_JAR_LAST = 50005;
/// Jar mouths (sensors) 50011..50015: gold, green, purple, green, gold.
inline constexpr int TAG_JAR_MOUTH_FIRST = 50011;
inline constexpr int TAG_JAR_MOUTH_LAST = 50015;
/// Set on a bubble whose pop has started.
inline constexpr int TAG_BUBBLE_POPPING = 75687;

constexpr bool isJarTag(int tag) { return tag >= TAG_JAR_FIRST && tag <= TAG_JAR_LAST; }
constexpr bool isJarMouthTag(int tag) { return tag >= TAG_JAR_MOUTH_FIRST && tag <= TAG_JAR_MOUTH_LAST; }
