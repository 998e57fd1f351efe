// Starts the game in its window, waits until the window is on screen, then asks it to leave the
// way a player does and prints how long the process took to be gone:
//   quit_probe ctrl-q|close|sigterm SETTLE_MS -- PROGRAM ARGS...
// ctrl-q   presses Ctrl+Q at the window (key events from the X server, as a keyboard sends them);
// close    sends the window manager's close request (WM_DELETE_WINDOW), as the close button does;
// sigterm  sends SIGTERM to the process, as a session ending does.
// Prints "quit by MODE in N ms, exit status S" and exits 0 when the game ended by itself with
// status 0; 1 when it failed or had to be killed after ten seconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Windows come and go while the probe looks through them (the game makes short-lived ones as it
// starts): a request about one that is gone is no failure.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

long pidOf(Display* dpy, Window w) {
    static const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

/// The child's top-level window once it is mapped, or None.
Window findWindow(Display* dpy, pid_t child) {
    Window root = DefaultRootWindow(dpy), parent = None, *kids = nullptr;
    unsigned int n = 0;
    Window found = None;
    if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return None;
    for (unsigned int i = 0; i < n && found == None; ++i) {
        XWindowAttributes a{};
        if (pidOf(dpy, kids[i]) == child && XGetWindowAttributes(dpy, kids[i], &a) && a.map_state == IsViewable)
            found = kids[i];
    }
    if (kids) XFree(kids);
    return found;
}

void sendKey(Display* dpy, Window w, KeySym sym, bool press, unsigned int state) {
    XKeyEvent e{};
    e.type = press ? KeyPress : KeyRelease;
    e.display = dpy;
    e.window = w;
    e.root = DefaultRootWindow(dpy);
    e.subwindow = None;
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(dpy, sym);
    e.state = state;
    XSendEvent(dpy, w, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
}

// Sent to the window itself: the keyboard focus of the display is left as it was (other window
// tests may be running on it).
void pressCtrlQ(Display* dpy, Window w) {
    sendKey(dpy, w, XK_Control_L, true, 0);
    sendKey(dpy, w, XK_q, true, ControlMask);
    sendKey(dpy, w, XK_q, false, ControlMask);
    sendKey(dpy, w, XK_Control_L, false, ControlMask);
    XFlush(dpy);
}

void askToClose(Display* dpy, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &e);
    XFlush(dpy);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: quit_probe ctrl-q|close|sigterm SETTLE_MS -- PROGRAM ARGS...\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode != "ctrl-q" && mode != "close" && mode != "sigterm") {
        std::fprintf(stderr, "quit_probe: unknown way to quit '%s'\n", mode.c_str());
        return 2;
    }
    const int settleMs = std::atoi(argv[2]);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[4], argv + 4);
        std::perror("quit_probe: exec");
        _exit(127);
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "quit_probe: no X display\n");
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 2;
    }
    XSetErrorHandler(ignoreXError);
    auto finish = [&](int code) {
        XCloseDisplay(dpy);
        return code;
    };
    int status = 0;
    auto waitFor = [&](Clock::duration limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            if (waitpid(child, &status, WNOHANG) == child) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    };

    Window w = None;
    const auto shownBy = Clock::now() + std::chrono::seconds(30);
    while (w == None && Clock::now() < shownBy) {
        if (waitpid(child, &status, WNOHANG) == child) {
            std::printf("quit_probe: the game ended before its window showed (status %d)\n", status);
            return finish(1);
        }
        w = findWindow(dpy, child);
        if (w == None) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (w == None) {
        std::printf("quit_probe: no window after 30 s\n");
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return finish(1);
    }
    // The game at rest on its first screen.
    if (waitFor(std::chrono::milliseconds(settleMs))) {
        std::printf("quit_probe: the game ended on its own (status %d)\n", status);
        return finish(1);
    }

    const auto asked = Clock::now();
    if (mode == "ctrl-q") {
        pressCtrlQ(dpy, w);
    } else if (mode == "close") {
        askToClose(dpy, w);
    } else {
        kill(child, SIGTERM);
    }
    if (!waitFor(std::chrono::seconds(10))) {
        std::printf("quit_probe: still running 10 s after %s; killed\n", mode.c_str());
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return finish(1);
    }
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked).count() / 1000);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("quit by %s in %ld ms, exit status %d\n", mode.c_str(), ms, code);
    std::fflush(stdout);
    return finish(code == 0 ? 0 : 1);
}
