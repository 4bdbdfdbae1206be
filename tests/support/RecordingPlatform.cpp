// The recording fake of the platform used by the headless tests.
#include "tests/support/RecordingPlatform.h"

#include <algorithm>
#include <iterator>

namespace olv {

namespace {
int32_t gPlatformsMade = 0;
} // namespace

RecordingPlatform::RecordingPlatform() : Window(kWindowSize, kWindowSize), Id(++gPlatformsMade) {}

void RecordingPlatform::EndCopy() {
    for (auto& lock : Folder().Locks) {
        if (lock.second == Id) lock.second = 0;
    }
}

void RecordingPlatform::DrawOnWindow(const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                                     int32_t x, int32_t y) {
    CopyRect(Window, x, y, source, sx, sy, w, h);
    Calls.push_back({Kind::Draw, "", x, y, w, h});
    if (OnDraw) OnDraw(*this);
}

void RecordingPlatform::ProcessMessages() {
    ++ProcessCalls;
    if (OnProcess) OnProcess();
    if (Pending.empty() || sink_ == nullptr || QuitAsked) return;
    Calls.push_back({Kind::Process, "", static_cast<int32_t>(Pending.size())});
    // As on the desktop, a quit request stops the dispatch and what is left stays queued; a drag run by
    // a handler may flush some of what was counted here.
    for (size_t left = Pending.size(); left > 0 && !Pending.empty() && !QuitAsked; --left) {
        const Queued event = std::move(Pending.front());
        Pending.pop_front();
        event.deliver(*sink_);
    }
}

bool RecordingPlatform::ProcessMessagesInSearch() {
    ++SearchCalls;
    if (Closed || QuitAsked) return true; // as the desktop's: the caller then asks QuitRequested
    if (SearchDispatchEvery == 0 || SearchCalls % SearchDispatchEvery != 0) return false;
    DispatchingInSearch = true;
    ProcessMessages();
    DispatchingInSearch = false;
    return true;
}

void RecordingPlatform::QueuePress(int32_t X, int32_t Y, MouseButton button, ShiftState shift) {
    QueueMouse([=](WindowEvents& w) { w.FormMouseDown(button, shift, X, Y); });
}

void RecordingPlatform::QueueMove(int32_t X, int32_t Y, ShiftState shift) {
    QueueMouse([=](WindowEvents& w) { w.FormMouseMove(shift, X, Y); });
}

void RecordingPlatform::QueueKey(const KeyPress& key) {
    Pending.push_back({false, [key](WindowEvents& events) { events.FormKeyDown(key); }, true, key});
}

void RecordingPlatform::QueueWheel(int32_t steps) {
    QueueMouse([steps](WindowEvents& w) { w.FormMouseWheel(steps); });
}

void RecordingPlatform::QueuePaint() {
    QueueOther([](WindowEvents& w) { w.FormPaint(); });
}

void RecordingPlatform::QueueCloseRequest() {
    QueueOther([this](WindowEvents&) { QuitAsked = true; });
}

void RecordingPlatform::Sleep(int32_t ms) {
    Calls.push_back({Kind::Sleep, "", ms});
    if (OnSleep) OnSleep(ms);
    // As the desktop's wait: every key queued is taken out and handed to FormKeyInWait, in order; the
    // game answers the keys it can take during a wait and the others are gone. Nothing else is handled.
    if (QuitAsked) return;
    std::vector<KeyPress> keys;
    for (const Queued& event : Pending) {
        if (event.key) keys.push_back(event.press);
    }
    Pending.erase(std::remove_if(Pending.begin(), Pending.end(), [](const Queued& e) { return e.key; }),
                  Pending.end());
    for (const KeyPress& key : keys) {
        if (sink_ != nullptr) sink_->FormKeyInWait(key);
    }
}

void RecordingPlatform::Say(const std::string& text, Importance importance) {
    Calls.push_back({Kind::Say, text, static_cast<int32_t>(importance)});
}

std::vector<std::string> RecordingPlatform::Said() const {
    std::vector<std::string> said;
    for (const Call& call : Calls) {
        if (call.kind == Kind::Say) said.push_back(call.text);
    }
    return said;
}

std::vector<std::string> RecordingPlatform::Said(Importance only) const {
    std::vector<std::string> said;
    for (const Call& call : Calls) {
        if (call.kind == Kind::Say && call.a == static_cast<int32_t>(only)) said.push_back(call.text);
    }
    return said;
}

void RecordingPlatform::PlaySound(const std::string& name) {
    Calls.push_back({Kind::Sound, name});
}

void RecordingPlatform::SetTopmost() {
    Calls.push_back({Kind::Topmost, ""});
}

void RecordingPlatform::Close() {
    Closed = true;
    Calls.push_back({Kind::Close, ""});
}

void RecordingPlatform::DragWindow(int32_t X, int32_t Y) {
    Calls.push_back({Kind::Drag, "", X, Y});
    // The release, and the presses and moves made before it, belonged to the drag.
    Pending.erase(std::remove_if(Pending.begin(), Pending.end(), [](const Queued& e) { return e.mouse; }),
                  Pending.end());
}

void RecordingPlatform::ShowError(const std::string& title, const std::string& message) {
    Calls.push_back({Kind::Error, title + "\n" + message});
}

FileRead RecordingPlatform::ReadFile(const std::string& name, size_t limit, std::vector<uint8_t>& bytes,
                                     std::string& error) {
    FileLog.push_back("read " + name);
    if (auto bad = UnreadableFiles.find(name); bad != UnreadableFiles.end()) {
        error = bad->second;
        return FileRead::Failed;
    }
    auto& files = Folder().Files;
    auto file = files.find(name);
    if (file == files.end()) return FileRead::Missing;
    // Like the real file, only the start a caller asks for.
    bytes.assign(file->second.begin(), file->second.begin() + std::min(limit, file->second.size()));
    return FileRead::Read;
}

std::string RecordingPlatform::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    FileLog.push_back("write " + name);
    if (!WriteFailure.empty()) return WriteFailure;
    if (DiskFull && !bytes.empty()) return "No space left on device";
    Folder().Files[name] = bytes;
    if (OnWrite) OnWrite(name);
    return "";
}

std::string RecordingPlatform::LockFile(const std::string& name) {
    FileLog.push_back("lock " + name);
    if (!LockFailure.empty()) return LockFailure;
    // One holder at a time, as the desktop's flock: taking a held lock again is a fault of the game, and
    // another copy's lock is not given up within the wait.
    int32_t& holder = Folder().Locks[name];
    if (holder == Id) return "the lock is already held";
    if (holder != 0) return "another copy of the game holds its lock";
    holder = Id;
    return "";
}

LockTry RecordingPlatform::TryLockFile(const std::string& name, std::string& error) {
    FileLog.push_back("try " + name);
    if (!LockFailure.empty()) {
        error = LockFailure;
        return LockTry::Failed;
    }
    int32_t& holder = Folder().Locks[name];
    if (holder == Id) {
        error = "the lock is already held";
        return LockTry::Failed;
    }
    if (holder != 0) return LockTry::HeldElsewhere;
    holder = Id;
    return LockTry::Taken;
}

void RecordingPlatform::UnlockFile(const std::string& name) {
    FileLog.push_back("unlock " + name);
    int32_t& holder = Folder().Locks[name];
    if (holder == Id) holder = 0;
}

std::vector<std::string> RecordingPlatform::Sounds() const {
    std::vector<std::string> names;
    for (const Call& call : Calls) {
        if (call.kind == Kind::Sound) names.push_back(call.text);
    }
    return names;
}

std::vector<int32_t> RecordingPlatform::Sleeps() const {
    std::vector<int32_t> waits;
    for (const Call& call : Calls) {
        if (call.kind == Kind::Sleep) waits.push_back(call.a);
    }
    return waits;
}

int32_t RecordingPlatform::TotalSleepMs() const {
    int32_t total = 0;
    for (int32_t ms : Sleeps()) total += ms;
    return total;
}

int32_t RecordingPlatform::CountOf(Kind kind) const {
    int32_t n = 0;
    for (const Call& call : Calls) n += call.kind == kind;
    return n;
}

} // namespace olv
