#pragma once

/// What a bubble is doing, as the board's pieces read and write it: in flight, touched, a skill,
/// popping, falling, hidden. One record per bubble (Circles::flags()); the contact listener, the
/// shot resolver, the launcher and the board set these fields directly, and each says here who
/// sets it and what it stops. The bubble's cell is not here (Circles::getRowCol), nor whether it is
/// leaving (Circles::setIsWaitRemove / setIsRemoving, which tell the board).
struct BubbleFlags {
    bool IsMoving = false;           ///< shot and flying; the scroll waits while anything moves
    bool IsCollision = false;        ///< the flying bubble has touched something
    bool IsSkip = false;             ///< contacts with it are ignored
    bool IsRemoveBack = false;       ///< the removal step has run
    int Num = 0;                     ///< fluff-ball hits while falling
    bool IsShootBubble = false;      ///< the shot in flight (kept at 50 m/s)
    bool IsFunction = false;         ///< carries a cloud overlay
    int Lefe = 3;                    ///< black-hole life
    bool IsReadyMove = false;        ///< a ready bubble is moving; its body follows the picture
    bool IsHuoQiu = false;           ///< fireball
    bool IsZhaDan = false;           ///< bomb
    bool IsCaiQiu = false;           ///< rainbow
    bool IsShanDianRemoving = false; ///< lightning removal under way; body kept until its animation ends
    int IRemoveIndex = 0;            ///< place in the pop sequence (0.07 s each)
    bool IsRemove = false;           ///< a rainbow's removal is under way
    bool IsSleep = false;            ///< the board puts the body to sleep every frame
    bool IsShow = true;              ///< the body exists (false after concealBody)
    bool Isfall = false;             ///< falling
    float FallSeconds = 0.f;         ///< how long it has been falling (the board counts)
    bool IsHuoQiuMoving = false;     ///< the moving animation started: no idle flourishes
    bool IsReadyShow = true;         ///< the picture is shown
    bool IsSkill = false;            ///< turned into a fireball, bomb or rainbow
    int ReadyIndex = 0;              ///< the ready position it is at or bound for (1 launcher, 2 waiting)
    int BoardListEntries = 0;        ///< times the board's list of placed bubbles holds it (kept by BoardCells)
};
