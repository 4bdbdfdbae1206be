// A platform for tests: the window is a bitmap, waits and sounds are recorded, files live in memory.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/platform/Platform.h"

namespace olv {

class RecordingPlatform : public Platform {
public:
    enum class Kind { Draw, Sleep, Sound, Topmost, Close, Drag, Error, Process, Say, Silence, Drop, Rate };
    struct Call {
        Kind kind;
        std::string text;                   // sound name, error title and message, a sentence said
        int32_t a = 0, b = 0, c = 0, d = 0; // Draw: x, y, w, h; Sleep: ms; Drag: X, Y; Say: importance;
                                            // Drop: what is stale; Rate: the rate
    };

    RecordingPlatform();

    // What the window shows: every DrawOnWindow lands here.
    Bitmap Window;
    std::vector<Call> Calls;
    std::map<std::string, std::vector<uint8_t>> Files;
    std::map<std::string, std::string> UnreadableFiles; // name -> reason a read fails
    std::string WriteFailure;                           // when set, every write fails with this reason
    // A full disk, as the real file system has it (PosixFilesTest): every write of bytes fails with "No
    // space left on device", and a file replaced by an empty one takes no space and is written.
    bool DiskFull = false;
    std::string LockFailure; // when set, every lock fails with this reason
    // File name -> the Id of the copy that holds its lock, 0 while none does; a test may set -1 for a copy
    // of the game of its own imagining, running in the same folder.
    std::map<std::string, int32_t> Locks;
    const int32_t Id;                 // this copy's, 1, 2, ... in the order the platforms were made
    std::vector<std::string> FileLog; // "lock NAME", "try NAME", "read NAME", "write NAME", "unlock NAME"
    // Called after each write has reached Files, with the file's name: e.g. to end the program there, as
    // a kill at that moment would, by throwing.
    std::function<void(const std::string&)> OnWrite;
    std::string Clipboard; // the system's clipboard
    bool Closed = false;
    bool QuitAsked = false; // what QuitRequested answers
    int32_t ProcessCalls = 0;
    // The search's calls, one every 1024 nodes. Every SearchDispatchEvery-th call runs ProcessMessages
    // (0: never); by default every call, so that handlers run inside the search as on the desktop, where
    // a search dispatches every 2 ms.
    int64_t SearchCalls = 0;
    int64_t SearchDispatchEvery = 1;
    // True while ProcessMessagesInSearch runs handlers.
    bool DispatchingInSearch = false;

    // An event waiting in the window's queue. As on the desktop, a drag of the window flushes the
    // queued mouse events (presses and pointer moves) and keeps the others, and every wait hands the
    // queued keys to FormKeyInWait and takes them out of the queue.
    struct Queued {
        bool mouse;
        std::function<void(WindowEvents&)> deliver;
        bool key = false;
        KeyPress press{}; // the key, when key is true
    };
    // Events that ProcessMessages delivers, oldest first. Like the desktop's queue, one dispatch takes
    // only what was queued when it began; events queued by the handlers wait for the next.
    std::deque<Queued> Pending;
    void QueueMouse(std::function<void(WindowEvents&)> deliver) {
        Pending.push_back({true, std::move(deliver)});
    }
    void QueueOther(std::function<void(WindowEvents&)> deliver) {
        Pending.push_back({false, std::move(deliver)});
    }
    void QueuePress(int32_t X, int32_t Y, MouseButton button = MouseButton::Left, ShiftState shift = ssLeft);
    void QueueMove(int32_t X, int32_t Y, ShiftState shift = 0);
    void QueuePaint();
    void QueueKey(const KeyPress& key);
    // The mouse wheel, steps away from the player; like the desktop's, a drag flushes it and a wait keeps it.
    void QueueWheel(int32_t steps);
    // A request from the window manager to close the window: QuitRequested answers true once dispatched.
    void QueueCloseRequest();
    // Called after every draw on the window, e.g. to keep the frames of a fade.
    std::function<void(const RecordingPlatform&)> OnDraw;
    // Called as each wait begins, with its length: what a kill or a lost display at that moment leaves.
    // Keys queued here are handed to the game during that wait.
    std::function<void(int32_t ms)> OnSleep;
    // Called as each dispatch begins, before it looks at the queue: events queued here are dispatched by
    // it, e.g. keys that reach the game inside the computer's search.
    std::function<void()> OnProcess;

    // Another copy of the game started in the folder of `first`: its files and locks are first's from now
    // on (Files and Locks of this platform are no longer used).
    void ShareFolderOf(RecordingPlatform& first) { folder_ = &first; }
    // This copy has ended, in any way: as the system does, every lock it held is free.
    void EndCopy();

    void SetEventSink(WindowEvents* sink) override { sink_ = sink; }
    void DrawOnWindow(const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                      int32_t y) override;
    void ProcessMessages() override;
    bool ProcessMessagesInSearch() override;
    void Sleep(int32_t ms) override;
    void PlaySound(const std::string& name) override;
    void SetTopmost() override;
    void Close() override;
    void DragWindow(int32_t X, int32_t Y) override;
    void ShowError(const std::string& title, const std::string& message) override;
    bool QuitRequested() const override { return QuitAsked; }
    FileRead ReadFile(const std::string& name, size_t limit, std::vector<uint8_t>& bytes,
                      std::string& error) override;
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::string LockFile(const std::string& name) override;
    void UnlockFile(const std::string& name) override;
    LockTry TryLockFile(const std::string& name, std::string& error) override;
    std::string ClipboardText(size_t limit) override { return Clipboard.substr(0, limit); }
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    void Say(const std::string& text, Importance importance) override;
    void Silence() override { Calls.push_back({Kind::Silence, ""}); }
    void DropWords(Stale what) override { Calls.push_back({Kind::Drop, "", static_cast<int32_t>(what)}); }
    bool SetSpeechRate(int32_t rate) override {
        Calls.push_back({Kind::Rate, "", rate});
        return true;
    }
    SpeechWish SpeechWanted() const override { return Wish; }
    SpeechWish Wish = SpeechWish::None; // what SpeechWanted answers

    // A key pressed in the window, delivered at once as the event loop delivers it between handlers.
    void SendKey(const KeyPress& key) {
        if (sink_ != nullptr) sink_->FormKeyDown(key);
    }
    void SendWheel(int32_t steps) {
        if (sink_ != nullptr) sink_->FormMouseWheel(steps);
    }

    // Views on the log.
    std::vector<std::string> Sounds() const;
    // The sentences said, oldest first; with only, those of that importance.
    std::vector<std::string> Said() const;
    std::vector<std::string> Said(Importance only) const;
    std::vector<int32_t> Sleeps() const;
    int32_t TotalSleepMs() const;
    int32_t CountOf(Kind kind) const;
    void ClearLog() { Calls.clear(); }

private:
    RecordingPlatform& Folder() { return folder_ != nullptr ? *folder_ : *this; }

    WindowEvents* sink_ = nullptr;
    RecordingPlatform* folder_ = nullptr; // the copy whose files and locks this one shares
};

} // namespace olv
