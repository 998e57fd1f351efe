/*
 * Runs one child program and collects its standard output as lines without blocking the caller.
 * start() spawns it with a pipe, and readLines() is then called repeatedly: it drains what has
 * arrived, keeps an unfinished line in m_partial for the next call, and collects the exit status
 * after the output ends. stop() only kills; stopAndReap() also closes the pipe and waits. Once
 * reaped, m_how says how the child ended and is empty for exit status 0.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Passed to posix_spawn so that the child gets this process's environment. POSIX leaves the
// declaration to the program.
extern char** environ;

namespace engine {

ChildProcess::~ChildProcess() { stopAndReap(); }

bool ChildProcess::start(const std::vector<std::string>& argv) {
    // m_pid is kept after the child has ended, so an object runs one child at most. A failed spawn
    // resets it to -1 and start() may be tried again.
    if (m_pid > 0 || argv.empty()) {
        m_error = argv.empty() ? "no program to start" : "already started";
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out[2] = {-1, -1};
    // Close-on-exec: no other child inherits this one's pipe, so its end shows as its own.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        m_error = std::string("no pipe for the child: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 does not carry close-on-exec, so descriptor 1 stays open in the child
    // while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    // Our copy of the write end is closed next, whatever the result; while it was open, read()
    // would never report the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawn returns the error number itself, so the message uses that and not errno.
    if (spawned != 0) {
        ::close(out[0]);
        m_pid = -1;
        m_error = "could not start " + argv[0] + ": " + std::strerror(spawned);
        return false;
    }
    // The read end is made non-blocking, which lets readLines() stop at EAGAIN when the pipe is
    // empty.
    m_fd = out[0];
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    return true;
}

std::vector<ChildProcess::Line> ChildProcess::readLines() {
    std::vector<Line> lines;
    if (m_fd < 0) {
        reap(false); // a child that closed its output may still be running: look again later
        return lines;
    }
    char buffer[16384];
    // A line over the limit is handed on at once, cut, with `tooLong`; the rest of it is dropped
    // up to its newline.
    auto take = [&](const char* begin, const char* end) {
        if (m_partialTooLong) return;
        // With a limit of 10, 8 characters held and 5 arriving, room is 2: the line is handed on
        // with 10 characters and the other 3 are dropped. A line of exactly 10 is not cut.
        const size_t room = m_maxLine - m_partial.size();
        const size_t n = static_cast<size_t>(end - begin);
        m_partial.append(begin, n < room ? n : room);
        if (n > room) {
            m_partialTooLong = true;
            lines.push_back(Line{m_partial, true});
        }
    };
    bool ended = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            const char* p = buffer;
            const char* end = buffer + n;
            while (p < end) {
                const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
                if (!nl) {
                    take(p, end);
                    break;
                }
                take(p, nl);
                if (!m_partialTooLong) lines.push_back(Line{std::move(m_partial), false});
                // After the move the string's content is unspecified, so it is cleared before the
                // next line starts.
                m_partial.clear();
                m_partialTooLong = false;
                p = nl + 1;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        ended = true; // its end, or an error: nothing more comes either way
        break;
    }
    if (ended) {
        // The last line may come without a newline; a cut one was already handed on.
        if (!m_partial.empty() && !m_partialTooLong) lines.push_back(Line{std::move(m_partial), false});
        m_partial.clear();
        ::close(m_fd);
        m_fd = -1;
        reap(false);
    }
    return lines;
}

void ChildProcess::stop() {
    // After waitpid has collected the child, the system may give its number to another process, so
    // a reaped pid must not be signalled.
    if (m_pid <= 0 || m_reaped || m_stopped) return;
    ::kill(m_pid, SIGKILL);
    m_stopped = true;
}

// The kill comes first, so that the blocking wait is for a child that is already ending. The
// destructor relies on this to leave no zombie.
void ChildProcess::stopAndReap() {
    stop();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    reap(true);
}

void ChildProcess::reap(bool wait) {
    if (m_pid <= 0 || m_reaped) return;
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(m_pid, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (got == 0) return; // still running
    // The wait failed, so there is no status to decode. Zero reads as a normal exit, and m_reaped
    // keeps later calls from asking again.
    if (got < 0) status = 0;
    m_reaped = true;
    // A requested stop outranks the real status, even if the child had ended just before the kill.
    // Otherwise exit code 3 gives "exited with status 3".
    if (m_stopped) m_how = "was stopped";
    else if (WIFEXITED(status)) m_how = WEXITSTATUS(status) == 0 ? "" : "exited with status " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status)) m_how = "was killed by signal " + std::to_string(WTERMSIG(status));
    else m_how = "ended";
}

} // namespace engine
