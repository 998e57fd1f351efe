#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

/// One child process of this program whose standard output comes back in lines, read without
/// waiting: start() spawns it (standard input from /dev/null, standard error discarded),
/// readLines() takes whatever it wrote since, finished() says when its output has ended and it
/// has been reaped (a child that closes its output and lives on is looked at again each call).
/// A line longer than `maxLine` characters comes as soon as it passes the limit, cut there and
/// with `tooLong` set (the rest of it is dropped up to its newline), so a child that writes
/// without end can neither fill the parent's memory nor keep it waiting for the line's end.
/// stop() ends it by its own id (SIGKILL); the destructor stops and reaps it, so no child
/// outlives its owner. Only where ChildProcesses::available() says so.
class ChildProcess {
public:
    struct Line {
        std::string text;
        bool tooLong = false;
    };

    explicit ChildProcess(size_t maxLine = 4096) : m_maxLine(maxLine) {}
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Spawns `argv[0]` (a path) with `argv`; false with error() set when it cannot start.
    bool start(const std::vector<std::string>& argv);
    /// Complete lines written since the last call (without their newlines); never waits. When
    /// the output ends, a last unterminated line counts as a line, and the child is reaped.
    std::vector<Line> readLines();
    /// Ends the child now (SIGKILL to its own id); its output then ends. Safe twice.
    void stop();
    /// stop(), then waits until it is reaped (a SIGKILL ends it at once).
    void stopAndReap();

    bool running() const { return m_pid > 0 && !m_reaped; }
    /// Its output ended and it was reaped.
    bool finished() const { return m_reaped; }
    /// How it ended: "" for exit status 0, else "exited with status N", "was killed by signal
    /// N", "was stopped".
    const std::string& how() const { return m_how; }
    const std::string& error() const { return m_error; }

private:
    /// Gathers its exit status; without `wait`, only when it has already ended.
    void reap(bool wait);

    size_t m_maxLine;
    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_reaped = false;
    bool m_stopped = false;
    std::string m_partial;
    bool m_partialTooLong = false;
    std::string m_how;
    std::string m_error;
};

} // namespace engine
