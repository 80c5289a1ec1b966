// Main of the tests that need a real window system: focus moved by the window system, keys and
// clicks delivered through the window. They run on a virtual X display that this main starts
// (Xvfb picks a free display number), with a window manager (openbox) that frames and places the
// windows as on a user's desktop, and stops at the end, through Qt's xcb platform, whatever
// DISPLAY or QT_QPA_PLATFORM the caller has. Listing the tests needs no display.
#include "tests/display/prazo.h"
#include "tests/support/run_tests.h"

#include <QByteArray>
#include <QtGlobal>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class VirtualDisplay {
  public:
    ~VirtualDisplay() { stop(); }

    // Starts Xvfb and waits until it accepts connections; returns its display (":N"), or an
    // empty string after printing why it could not start.
    std::string start() {
        int ready[2];
        if (pipe(ready) != 0) return fail("pipe", std::strerror(errno));
        char log[] = "/tmp/vtq-xvfb-XXXXXX";
        const int logFd = mkstemp(log);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) return fail("fork", std::strerror(errno));
        if (pid_ == 0) {
            // Xvfb ends with the tests, even when they crash.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            close(ready[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(logFd >= 0 ? logFd : null, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            std::fprintf(stderr, "Xvfb: %s\n", std::strerror(errno));
            _exit(127);
        }
        close(ready[1]);
        // -displayfd: the server writes its display number once it accepts connections. It is
        // given kStartSeconds (at the run's scale) in all; a server that has not answered by then is
        // stopped.
        std::string number;
        pollfd p{ready[0], POLLIN, 0};
        char c = 0;
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            const int left = tela::prazo(kStartSeconds * 1000) - elapsedMs(start);
            if (left <= 0 || poll(&p, 1, left) <= 0 || read(ready[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        if (c != '\n') number.clear(); // cut short: no display number to trust
        close(ready[0]);
        if (logFd >= 0) close(logFd);
        if (number.empty()) {
            stop();
            std::string why = "it did not start";
            if (FILE* f = std::fopen(log, "r")) {
                char line[512];
                while (std::fgets(line, sizeof line, f))
                    why += std::string("\n  ") + line;
                std::fclose(f);
            }
            unlink(log);
            return fail("Xvfb", why.c_str());
        }
        unlink(log);
        return ":" + number;
    }

    // Asks the server to end, and ends it after kStopSeconds if it has not.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (elapsedMs(start) >= kStopSeconds * 1000) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            usleep(20000);
        }
        pid_ = -1;
    }

  private:
    static constexpr int kStartSeconds = 30;
    static constexpr int kStopSeconds = 5;
    static int elapsedMs(const timespec& since) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return int((now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000);
    }
    static std::string fail(const char* what, const char* why) {
        std::fprintf(stderr, "No virtual display: %s: %s\n", what, why);
        return {};
    }
    pid_t pid_ = -1;
};

// A window manager on the virtual display, as on a user's desktop: windows get a title bar and
// borders, and are placed and activated by the manager. It is ready once it has run its start-up
// command, which leaves a mark file.
class WindowManager {
  public:
    ~WindowManager() { stop(); }

    bool start(const std::string& display) {
        char mark[] = "/tmp/vtq-wm-XXXXXX";
        const int fd = mkstemp(mark);
        if (fd < 0) return fail(std::strerror(errno));
        close(fd);
        unlink(mark);
        const std::string startup = std::string("touch ") + mark;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) return fail(std::strerror(errno));
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            setenv("DISPLAY", display.c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        while (access(mark, F_OK) != 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return fail("openbox ended before it was ready (is it installed?)");
            }
            if (elapsedMs(start) >= tela::prazo(kStartSeconds * 1000)) {
                stop();
                return fail("openbox was not ready in time");
            }
            usleep(20000);
        }
        unlink(mark);
        return true;
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    static constexpr int kStartSeconds = 15;
    static int elapsedMs(const timespec& since) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return int((now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000);
    }
    static bool fail(const char* why) {
        std::fprintf(stderr, "No window manager: %s\n", why);
        return false;
    }
    pid_t pid_ = -1;
};

bool listing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return true;
    return false;
}

} // namespace

// Under the leak checker: the system's D-Bus library, which Qt's xcb platform loads, keeps a
// buffer it never frees; that leak is not the program's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    VirtualDisplay display;
    WindowManager manager; // ends before the display it runs on
    if (listing(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        const std::string name = display.start();
        if (name.empty()) return 1;
        if (!manager.start(name)) return 1;
        qputenv("DISPLAY", QByteArray::fromStdString(name));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    return testsupport::runTests(argc, argv);
}
