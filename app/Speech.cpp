// Speaking through speech-dispatcher's client library on a worker thread that alone owns the connection.
#include "app/Speech.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <utility>

#include <libspeechd.h>

namespace olv {

// Shared by the game's thread and the worker, which may outlive the Speech object when the service
// hangs at the end.
struct Speech::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<std::string, Importance>> queue;
    bool started = false;
    bool stopping = false;
    bool failed = false;
    bool sending = false;  // the worker is handing a sentence over
    bool finished = false; // the worker has ended
    int socket = -1;       // the connection's socket while it is open, to cut a hung call short
    std::thread worker;
};

namespace {

// How long the end of the program waits for a sentence being handed over before it cuts it off.
constexpr int kEndWaitMs = 1000;

void Fail(Speech::State& state, const std::string& why) {
    std::lock_guard<std::mutex> lock(state.mutex);
    // A call cut short at the end of the program is no failure to tell.
    if (!state.stopping)
        std::fprintf(stderr, "Olvendra: %s; the game goes on without speech.\n", why.c_str());
    state.failed = true;
    state.queue.clear();
    state.changed.notify_all();
}

// The next sentence worth saying: a step that something newer already follows would be cut off at
// once, so it is dropped here. False when the worker is to end.
bool Next(Speech::State& state, std::pair<std::string, Importance>& sentence) {
    std::unique_lock<std::mutex> lock(state.mutex);
    state.sending = false;
    state.changed.notify_all();
    state.changed.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
    if (state.stopping) return false;
    while (state.queue.size() > 1 && state.queue.front().second == Importance::Step) state.queue.pop_front();
    sentence = std::move(state.queue.front());
    state.queue.pop_front();
    state.sending = true;
    return true;
}

void Work(const std::shared_ptr<Speech::State>& shared) {
    Speech::State& state = *shared;
    // A service that dies makes a write fail; on this thread that is an error to report, not SIGPIPE's
    // end of the whole program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    // 1. The connection, to SPEECHD_ADDRESS or the user's own socket; the library starts the service
    //    where the desktop has not, as screen readers let it.
    char* error = nullptr;
    SPDConnection* connection = spd_open2("olvendra", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (connection == nullptr) {
        Fail(state, std::string("no speech service answers (") +
                        (error != nullptr ? error : "no reason given") + ")");
        std::free(error);
    } else {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.socket = connection->socket;
        }
        // 2. Each sentence in turn; the library waits for the service's answer to each.
        std::pair<std::string, Importance> sentence;
        while (Next(state, sentence)) {
            const auto priority = static_cast<SPDPriority>(SpeechPriorityOf(sentence.second));
            if (spd_say(connection, priority, sentence.first.c_str()) < 0) {
                Fail(state, "the speech service stopped answering");
                break;
            }
        }
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.socket = -1;
        }
        spd_close(connection);
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sending = false;
    state.finished = true;
    state.changed.notify_all();
}

} // namespace

int SpeechPriorityOf(Importance importance) {
    return importance == Importance::Step ? SPD_TEXT : SPD_MESSAGE;
}

Speech::Speech() : state_(std::make_shared<State>()) {}

Speech::~Speech() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (!state_->started) return;
    state_->stopping = true;
    state_->queue.clear();
    state_->changed.notify_all();
    // A service that does not answer keeps the worker in a call: its socket is shut, which ends the
    // call; a worker still connecting is left behind, and ends with the program.
    if (!state_->changed.wait_for(lock, std::chrono::milliseconds(kEndWaitMs),
                                  [&] { return state_->finished; })) {
        if (state_->socket >= 0) shutdown(state_->socket, SHUT_RDWR);
        if (!state_->changed.wait_for(lock, std::chrono::milliseconds(kEndWaitMs),
                                      [&] { return state_->finished; })) {
            lock.unlock();
            state_->worker.detach();
            return;
        }
    }
    lock.unlock();
    state_->worker.join();
}

void Speech::Say(const std::string& text, Importance importance) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->failed || state_->stopping) return;
    state_->queue.emplace_back(text, importance);
    if (!state_->started) {
        state_->started = true;
        state_->worker = std::thread(Work, state_);
    }
    state_->changed.notify_all();
}

bool Speech::WaitUntilHandedOver(int ms) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
        return state_->failed || (state_->queue.empty() && !state_->sending);
    });
}

bool Speech::Failed() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->failed;
}

} // namespace olv
