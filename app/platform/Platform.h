// The services of the desktop that the game calls: its window, events, waits, sounds and files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/platform/Bitmap.h"

namespace olv {

enum class MouseButton { Left, Right, Middle };

// The set of buttons held at a press; only the left-button member is ever read.
using ShiftState = uint32_t;
constexpr ShiftState ssLeft = 8;

constexpr int32_t kWindowSize = 360;

// A key pressed in the window, as the game knows it; each platform translates its own key codes. Control is
// a Control key itself going down (with another key it is only KeyPress::Ctrl). The page passes the codes
// as numbers, so a new key is added at the end.
enum class KeyCode {
    Other,
    Up,
    Down,
    Left,
    Right,
    Enter,
    Space,
    Escape,
    Backspace,
    Character,
    Control,
    Home,
    End
};
struct KeyPress {
    KeyCode Code = KeyCode::Other;
    char Character = 0; // 'a' to 'z', '0' to '9', '+' or '-' when Code is Character
    bool Ctrl = false;  // a Control key was held
    bool Shift = false; // a Shift key was held
};

// What the window delivers to the game. The platform calls these from its event loop, from
// ProcessMessages and from ProcessMessagesInSearch.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void FormPaint() = 0;
    virtual void FormMouseDown(MouseButton Button, ShiftState Shift, int32_t X, int32_t Y) = 0;
    virtual void FormMouseMove(ShiftState Shift, int32_t X, int32_t Y) = 0;
    // A key went down; a key held down and repeating by itself is not delivered again.
    virtual void FormKeyDown(const KeyPress& Key) { (void)Key; }
    // A key that went down while the game waits in Platform::Sleep (an animation, a fade, a timed
    // message), delivered during that wait. The game answers here only the keys that change nothing in
    // it (its words' keys); every other key pressed during a wait is dropped.
    virtual void FormKeyInWait(const KeyPress& Key) { (void)Key; }
    // The mouse wheel turned by Steps notches: positive away from the player (up), negative towards.
    virtual void FormMouseWheel(int32_t Steps) { (void)Steps; }
};

enum class FileRead { Missing, Read, Failed };

// What TryLockFile found: the lock is this copy's now, another running copy holds it, or it cannot be had.
enum class LockTry { Taken, HeldElsewhere, Failed };

// What a sentence of the game's words is, which decides what cuts it off.
// - Step: the cursor's square, a menu line stepped to, a line of the board read out. Never said again on
//   request.
// - Answer: what a key asked for (counts, legal squares, last moves, a hint), what a key did or could
//   not do (a take back, a record copied or refused, an option's new value), and a screen's help.
//   A step or an answer cuts off the steps and answers before it, being said or waiting. It waits while
//   an event is said, and no event cuts it off: what the player asked for during a move is heard before
//   the reply that follows. The player's next move drops it (DropWords).
// - Event: a move, a pass, the result, a new game, speech or its wording turned on or off. Said whole,
//   after what was said before it; no step or answer cuts it off. Only Silence and leaving the screen
//   (DropWords) stop it.
enum class Importance { Step, Event, Answer };

// What DropWords cuts off: the steps and answers (the player has moved on: a move of theirs was played),
// or everything (the player has left the screen the words were about).
enum class Stale { Answers, All };

// Why the player wants the game's words before any choice made with the speech key.
enum class SpeechWish { None, ScreenReader, Asked };

class Platform {
public:
    virtual ~Platform() = default;

    // The handlers that pending events are delivered to.
    virtual void SetEventSink(WindowEvents* sink) = 0;

    // Copies the w x h rectangle at (sx, sy) of source onto the window at (x, y). It shows at once and
    // the window keeps nothing: the next paint replaces it.
    virtual void DrawOnWindow(const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                              int32_t y) = 0;
    // Runs the handlers of all pending events before it returns.
    virtual void ProcessMessages() = 0;
    // The computer's search asks this every so many nodes, well under a millisecond apart. It runs the
    // handlers of pending events once 2 ms have passed since they last ran, and otherwise returns at
    // once. True when it ran them or the program is ending; the caller then asks QuitRequested.
    virtual bool ProcessMessagesInSearch() = 0;
    // Blocks for ms milliseconds. Meanwhile only keys are handled, each through FormKeyInWait as it
    // comes; no other event is.
    virtual void Sleep(int32_t ms) = 0;
    // Starts the named sound and returns at once; a new sound cuts off the one still playing.
    virtual void PlaySound(const std::string& name) = 0;
    // Keeps the window above ordinary windows, without moving or resizing it.
    virtual void SetTopmost() = 0;
    // Ends the event loop once the current handler returns; the game's FormDestroy then runs.
    virtual void Close() = 0;
    // Lets the user move the window with the pointer until the left button is released; returns then.
    // The press that started it is consumed.
    virtual void DragWindow(int32_t X, int32_t Y) = 0;
    // Tells the player about a failure the game cannot mend (a message box, and a line on stderr).
    virtual void ShowError(const std::string& title, const std::string& message) = 0;
    // True once the player or the system asked the program to end (a window-manager close request, a
    // termination signal). From then on waits return at once and no event is dispatched, so a running
    // handler finishes quickly and the program ends as after Close.
    virtual bool QuitRequested() const { return false; }

    // Reads at most limit bytes from the start of a file of the current directory: all of a shorter file,
    // never more than limit of a longer one. On Failed, error says why.
    virtual FileRead ReadFile(const std::string& name, size_t limit, std::vector<uint8_t>& bytes,
                              std::string& error) = 0;
    // Replaces a file of the current directory so that a failure midway leaves the old file whole. A
    // symbolic link stays and the file it leads to is replaced; a file the user may not write is left as
    // it is and the write fails. Returns an empty string on success, otherwise the reason.
    virtual std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    // Takes the lock that every copy of the game uses for a file of the current directory, so that
    // reading, merging and writing it is one step to the other copies; waits a little while for another
    // copy that holds it. The system frees the lock of a copy that ends in any way. Returns an empty
    // string once it is held, otherwise the reason; UnlockFile gives it up.
    virtual std::string LockFile(const std::string& name) = 0;
    virtual void UnlockFile(const std::string& name) = 0;
    // The same lock without waiting, for a file that a copy holds for as long as it runs: Taken once held
    // (until UnlockFile or this copy's end), HeldElsewhere while another copy holds it, Failed with the
    // reason in error when it cannot be had at all (a folder where the lock cannot be made).
    virtual LockTry TryLockFile(const std::string& name, std::string& error) = 0;

    // The text on the system's clipboard, or "" when it holds none; at most limit bytes are taken, and a
    // longer text is cut there.
    virtual std::string ClipboardText(size_t limit) {
        (void)limit;
        return "";
    }
    // Puts text on the system's clipboard.
    virtual void SetClipboardText(const std::string& text) { (void)text; }
    // Puts a sentence of the game's words to the player: spoken, or handed to a screen reader. Returns at
    // once and never fails; without a way to say it nothing happens.
    virtual void Say(const std::string& text, Importance importance) {
        (void)text;
        (void)importance;
    }
    // Control: stops the game's own sentence being said at once, and drops the steps and answers waiting;
    // the events waiting (a move, a reply) are still said. Never another program's speech. Returns at
    // once; the next sentence is said as usual.
    virtual void Silence() {}
    // Cuts off the game's own words that have become stale (Stale), being said or waiting. Where a screen
    // reader says the words (the page), the newest words replace the older ones anyway: nothing happens.
    virtual void DropWords(Stale what) { (void)what; }
    // The speaking rate from now on, -100 (slowest) to 100 (fastest), 0 the speech service's own; where a
    // screen reader says the words (the page), its own rate applies: false, and nothing changes.
    virtual bool SetSpeechRate(int32_t rate) {
        (void)rate;
        return false;
    }
    // Whether words are wanted from the start: asked for on the command line, or a screen reader runs.
    virtual SpeechWish SpeechWanted() const { return SpeechWish::None; }
};

} // namespace olv
