# Sourced by the window benchmarks: a private Xvfb server on the first free display from a given
# number, and the clean-up of the server, the game under measure (APP_PID) and the work folder.
#
#     . "$(dirname "$0")/xvfb_server.sh"
#     WORK=$(mktemp -d); start_xvfb FIRST_DISPLAY SCREEN     (sets XVFB_PID and DISPLAY)

XVFB_PID=""
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

start_xvfb() {
    N=$1
    while [ -e "/tmp/.X11-unix/X$N" ] || [ -e "/tmp/.X$N-lock" ]; do N=$((N + 1)); done
    Xvfb ":$N" -screen 0 "$2" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    i=0
    while [ ! -e "/tmp/.X11-unix/X$N" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    export DISPLAY=":$N"
}
