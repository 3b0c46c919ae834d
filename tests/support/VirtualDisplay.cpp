/*
 * Starts an Xvfb child process, waits for its socket to appear and then switches DISPLAY for the
 * whole process. The constructor tries up to twenty display numbers and leaves either ready_ set
 * or a reason in error_. The destructor stops the child and puts the earlier DISPLAY back, so
 * windows have to be opened and closed within the object's life.
 */
#include "tests/support/VirtualDisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace pulsereel::test {

VirtualDisplay::VirtualDisplay() {
    if (const char* display = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = display;
    }
    // A display number no other run is likely to hold: tests run in parallel.
    for (int attempt = 0; attempt < 20 && !ready_; ++attempt) {
        // Numbers fall in 100 to 899. Process 1234 tries 534 first and 571 next.
        const int number = 100 + static_cast<int>((getpid() + attempt * 37) % 800);
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        // Either a socket or a lock file marks the number as taken.
        if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
        const std::string name = ":" + std::to_string(number);
        server_ = fork();
        if (server_ == 0) {
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1280x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit skips the exit handlers inherited from the
            // parent, and 127 is the status the parent checks for below.
            _exit(127);
        }
        if (server_ < 0) {
            error_ = "cannot start Xvfb";
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(server_, &status, WNOHANG) == server_) {
                // waitpid has already reaped the child, so the id is cleared to keep later code
                // from signalling it.
                server_ = -1;
                error_ = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed" : "Xvfb stopped";
                break;
            }
            if (std::filesystem::exists(socket)) {
                setenv("DISPLAY", name.c_str(), 1);
                ready_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The server is still running but showed no socket within ten seconds; it is stopped and
        // reaped before the next number is tried.
        if (!ready_ && server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
            server_ = -1;
        }
        // Another number cannot help when the program itself is missing.
        if (error_ == "Xvfb is not installed") return;
    }
    if (!ready_ && error_.empty()) error_ = "no free display for Xvfb";
}

VirtualDisplay::~VirtualDisplay() {
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    if (hadDisplay_) {
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    } else {
        // DISPLAY was not set before, so it is removed rather than left empty.
        unsetenv("DISPLAY");
    }
}

}  // namespace pulsereel::test
