// The test trace of the SDL platform: one line per step, each written with a single write call.
#include "app/Trace.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace olv {

Trace::Trace() {
    const char* path = std::getenv("OLVENDRA_TRACE");
    if (path == nullptr || *path == '\0') return;
    fd_ = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) std::fprintf(stderr, "Olvendra: cannot write the trace to %s.\n", path);
    const int length = std::snprintf(stopPath_, sizeof stopPath_, "%s.stop", path);
    if (length < 0 || static_cast<size_t>(length) >= sizeof stopPath_) stopPath_[0] = '\0';
}

Trace::~Trace() {
    if (fd_ >= 0) close(fd_);
}

void Trace::Press(int32_t button, int32_t x, int32_t y) {
    static const char* const kButtons[3] = {"left", "right", "middle"};
    sinceIdle_ = true;
    Line("press %s %d %d\n", kButtons[button >= 0 && button < 3 ? button : 0], x, y);
}

void Trace::Key(const char* name) {
    sinceIdle_ = true;
    Line("key %.40s\n", name);
}

void Trace::Sleep(int32_t ms) {
    Line("sleep %d\n", ms);
    StopIfAsked(ms);
}

void Trace::StopIfAsked(int32_t ms) {
    if (fd_ < 0 || stopPath_[0] == '\0') return;
    const int stop = open(stopPath_, O_RDONLY | O_CLOEXEC);
    if (stop < 0) return; // nobody asks: one failed open a wait, under the trace only
    char text[16] = {};
    const ssize_t got = read(stop, text, sizeof text - 1);
    close(stop);
    if (got <= 0 || std::atoi(text) != ms) return;
    unlink(stopPath_);
    raise(SIGSTOP);
}

void Trace::Sound(const char* name) {
    Line("sound %.40s\n", name);
}

void Trace::Say(const char* kind) {
    Line("say %s\n", kind);
}

void Trace::Silence() {
    Line("silence\n");
}

void Trace::Drag() {
    Line("drag\n");
}

void Trace::Idle() {
    if (!sinceIdle_) return;
    sinceIdle_ = false;
    Line("idle\n");
}

void Trace::Quit() {
    if (quitSeen_) return;
    quitSeen_ = true;
    Line("quit\n");
}

void Trace::Line(const char* format, ...) {
    if (fd_ < 0) return;
    char line[64];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // One write per line, so a reader never sees half of one; a failed write only loses the trace.
    if (length > 0 && write(fd_, line, static_cast<size_t>(length)) < 0) return;
}

} // namespace olv
