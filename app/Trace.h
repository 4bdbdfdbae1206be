// The steps of the running game that a test outside the process waits for, one line each, written to the
// file that OLVENDRA_TRACE names; nothing at all without it.
#pragma once

#include <cstdint>

namespace olv {

class Trace {
public:
    // Opens the file of OLVENDRA_TRACE for appending, when it is set.
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // "press B X Y": a press of button B (left, right, middle) at game pixel (X, Y) is about to be handled.
    void Press(int32_t button, int32_t x, int32_t y);
    // "key NAME": a key press (not one repeating by itself) is about to be handled.
    void Key(const char* name);
    // "sleep MS": a blocking wait begins (none does once the program is asked to end). When the file
    // named as the trace with ".stop" added holds the number MS, the file is removed and the program
    // stops itself (SIGSTOP) right after the line: a test can then act while the game stands still at
    // the very start of that wait, however busy the machine, which no poll from outside could promise
    // for a wait of 20 ms.
    void Sleep(int32_t ms);
    // "sound NAME": a sound is started (whether or not a sound device plays it).
    void Sound(const char* name);
    // "say KIND": the game hands a sentence of KIND (step, event, answer) to the speech service.
    void Say(const char* kind);
    // "silence": the game stops its own words.
    void Silence();
    // "drag": the window follows the pointer until the button is released.
    void Drag();
    // "idle": every event has been handled and the game waits for the next; written once after the
    // events handled since the last such line, so a test can tell that its press has been dealt with.
    void Idle();
    // Any other event handled; it makes the next Idle write its line.
    void Handled() { sinceIdle_ = true; }
    // "quit": the first time a request to end the program is seen.
    void Quit();

private:
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The stop file, when one may be asked for.
    void StopIfAsked(int32_t ms);

    int fd_ = -1;
    char stopPath_[4096] = {};
    bool sinceIdle_ = true; // the first Idle says that the window is up and waiting
    bool quitSeen_ = false;
};

} // namespace olv
