# Sourced by the frame benchmarks: the levels and the finger of scripted active play.
#
#     . "$(dirname "$0")/play_levels.sh"
#     write_play_level4 FILE RESOURCES   level 4 as shipped, with shots and a goal that never run out
#     write_play_rows60 FILE             a dense level of 60 rows (runs of two of a kind, lace at its foot)
#     write_shots FILE FIRST LAST        a shot every 100 frames from frame FIRST to LAST: the finger
#                                        goes down above the launcher, aims for ten frames and lifts
#
# The aim sweeps over the board from shot to shot (a fixed cycle of eleven directions), so the
# same script plays the same game in the window and headless.

write_play_level4() {
    sed -e 's/"BallNumber": *[0-9]*/"BallNumber": 999/' \
        -e 's/"Number": *[0-9]*/"Number": 100000/' "$2/LeveMesag/Level_4.json" >"$1"
}

write_play_rows60() {
    awk 'BEGIN {
        split("hong lan lv huang", keys, " ")
        printf "{\"bubble\": ["
        first = 1
        for (r = 0; r < 60; r++)
            for (c = 0; c < (r % 2 ? 10 : 11); c++) {
                if (r >= 50 && (c + r) % 3 == 0) continue
                key = keys[(int(c / 2) + r) % 4 + 1]
                printf "%s{\"key\":\"%s\",\"x\":%d,\"y\":%d,\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}", first ? "" : ",", key, r, c
                first = 0
            }
        printf "], \"ObjChance\": [{\"Key\":\"hong\",\"P\":1},{\"Key\":\"lan\",\"P\":1},{\"Key\":\"lv\",\"P\":1},"
        printf "{\"Key\":\"huang\",\"P\":1}], \"LevelType\": {\"Type\":1,\"Number\":100000,\"Key\":\"hong\"},"
        printf " \"BallNumber\": 999}\n"
    }' >"$1"
}

write_shots() {
    awk -v first="$2" -v last="$3" 'BEGIN {
        n = 0
        for (f = first; f <= last; f += 100) {
            # Directions from 25 to 155 degrees, in an order that crosses the board.
            k = (n * 7) % 11
            a = (25 + k * 13) * 3.14159265 / 180
            x = 360 + 320 * cos(a); y = 460 + 320 * sin(a)
            printf "%d touch-began %.0f %.0f\n", f, 360 + 280 * cos(a), 460 + 280 * sin(a)
            printf "%d touch-moved %.0f %.0f\n", f + 5, x - 10, y
            printf "%d touch-ended %.0f %.0f\n", f + 10, x, y
            n++
        }
    }' >"$1"
}
