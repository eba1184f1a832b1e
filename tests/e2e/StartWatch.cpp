// Starts a program on the X display and writes down, with the time since the launch, every
// top-level window that is mapped or unmapped, until the program has shown a window as large
// as the screen and some time has passed, or the time runs out; then ends the program.
//
//   kivola_startwatch SECONDS LINGER_MS PROGRAM [ARGS...]
//
// One line an event on standard output, times in milliseconds since the program was started:
//   <ms> map <window> <width>x<height>
//   <ms> unmap <window> <width>x<height>
//   <ms> rss <kilobytes>   (the program's resident memory as it is ended, when it still runs)
//   <ms> end
// Exit code: 0 when a screen-sized window was mapped, 1 when not, 2 on a usage or X error.

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0; // a window gone before it was looked at
}

// The process's resident memory in kilobytes (VmRSS), or -1.
long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kilobytes = -1;
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SECONDS LINGER_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const double timeout = std::atof(argv[1]) * 1000.0;
    const double linger = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    const Window root = DefaultRootWindow(display);
    XWindowAttributes rootAttributes{};
    XGetWindowAttributes(display, root, &rootAttributes);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[3], argv + 3);
        std::perror("exec");
        _exit(127);
    }

    // The size of each window as last configured.
    std::map<Window, std::pair<int, int>> sizes;
    double boardAt = -1;
    bool running = true;
    while (running) {
        const double now = MillisecondsSince(start);
        if (now > timeout || (boardAt >= 0 && now > boardAt + linger)) {
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            running = false;
        }
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double at = MillisecondsSince(start);
        switch (event.type) {
        case CreateNotify:
            sizes[event.xcreatewindow.window] = {event.xcreatewindow.width,
                                                 event.xcreatewindow.height};
            break;
        case ConfigureNotify:
            sizes[event.xconfigure.window] = {event.xconfigure.width, event.xconfigure.height};
            break;
        case MapNotify:
        case UnmapNotify: {
            const Window window = event.type == MapNotify ? event.xmap.window : event.xunmap.window;
            const std::pair<int, int> size = sizes[window];
            std::printf("%.1f %s 0x%lx %dx%d\n", at, event.type == MapNotify ? "map" : "unmap",
                        window, size.first, size.second);
            std::fflush(stdout);
            if (event.type == MapNotify && boardAt < 0 && size.first == rootAttributes.width &&
                size.second == rootAttributes.height) {
                boardAt = at;
            }
            break;
        }
        default:
            break;
        }
    }
    if (running) {
        std::printf("%.1f rss %ld\n", MillisecondsSince(start), ResidentKilobytes(child));
    }
    std::printf("%.1f end\n", MillisecondsSince(start));
    std::fflush(stdout);
    if (running) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    XCloseDisplay(display);
    return boardAt >= 0 ? 0 : 1;
}
