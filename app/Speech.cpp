// A client of the speech service's protocol (SSIP) of the game's own, on a worker thread that alone owns
// the connection: every wait for the service has a deadline and is cut short by the end of the program,
// and whatever comes from the service is read as text, so that nothing it does can end the game. (The
// service's client library ends the whole program on an answer it cannot read.)
#include "app/Speech.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/platform/Translation.h"

extern char** environ;

namespace olv {

using Clock = std::chrono::steady_clock;

namespace {

// How long a service started by the game may take to come up (speech-dispatcher --spawn returns once it
// takes connections).
constexpr int kSpawnMs = 10000;
// The service's port when SPEECHD_ADDRESS names none (speech-dispatcher's default).
constexpr int kDefaultPort = 6560;

bool IsTalk(Importance importance) {
    return importance != Importance::Event;
}

} // namespace

// Shared by the game's thread and the worker, which may outlive the Speech object.
struct Speech::State {
    struct Item {
        std::string text;
        Importance importance = Importance::Event;
    };

    State() {
        if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) wake[0] = wake[1] = -1;
    }
    ~State() {
        for (int fd : wake) {
            if (fd >= 0) close(fd);
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Tells the worker that something changed. Called with the lock held.
    void Wake() {
        changed.notify_all();
        // A full pipe has woken the worker already.
        if (wake[1] >= 0 && write(wake[1], "w", 1) < 0) return;
    }
    // Drops the waiting steps and answers. Called with the lock held.
    void DropWaitingTalk() {
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                     [](const Item& item) { return IsTalk(item.importance); }),
                      waiting.end());
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> waiting; // not yet handed to the service, oldest first
    int answerMs = kSpeechAnswerMs;
    int rate = 0;
    bool started = false;
    bool stopping = false;
    bool failed = false;
    bool inCall = false; // the worker is handing something over
    bool saying = false; // the service says a sentence of ours (by its events), of this kind:
    Importance sayingKind = Importance::Event;
    bool cut = false;         // the sentence being said is to be cut off
    bool eventsHeard = false; // the service tells when a sentence ends; without, cutting cancels all
    int wake[2] = {-1, -1};
    std::thread worker;
};

namespace {

using State = Speech::State;

// Tells the failure once (unless the program is ending) and goes silent. Called with the lock held.
void FailLocked(State& state, const std::string& why) {
    if (!state.failed && !state.stopping)
        std::fprintf(stderr, "Olvendra: %s; the game goes on without speech.\n", why.c_str());
    state.failed = true;
    state.waiting.clear();
    state.saying = false;
    state.changed.notify_all();
}

// Where the service listens, as its client library reads SPEECHD_ADDRESS: "unix_socket:PATH",
// "inet_socket:HOST:PORT", or the user's own socket.
struct Address {
    bool inet = false;
    std::string path; // unix: the socket's path; inet: the host
    int port = kDefaultPort;
};

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool AddressOf(Address& address, std::string& error) {
    const std::string env = Env("SPEECHD_ADDRESS");
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t colon = env.find(':', start);
        parts.push_back(env.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (env.empty() || parts[0] == "unix_socket") {
        if (parts.size() > 1 && !parts[1].empty()) {
            address.path = parts[1];
            return true;
        }
        // The user's runtime folder, else the cache folder, as the library takes it.
        std::string folder = Env("XDG_RUNTIME_DIR");
        if (folder.empty()) folder = Env("XDG_CACHE_HOME");
        if (folder.empty()) folder = Env("HOME") + "/.cache";
        address.path = folder + "/speech-dispatcher/speechd.sock";
        return true;
    }
    if (parts[0] == "inet_socket") {
        address.inet = true;
        address.path = parts.size() > 1 && !parts[1].empty() ? parts[1] : "127.0.0.1";
        if (parts.size() > 2) address.port = std::atoi(parts[2].c_str());
        return true;
    }
    error = "SPEECHD_ADDRESS names no way of reaching it";
    return false;
}

// The connection and the worker's reading of it; every wait also wakes for the game's thread.
class Connection {
public:
    Connection(State& state, int fd) : state_(state), fd_(fd) {}
    ~Connection() {
        if (fd_ >= 0) close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Why the connection failed, once it has.
    const std::string& Failure() const { return failure_; }
    bool Ok() const { return failure_.empty(); }

    // Sends the bytes whole, within the deadline.
    bool Send(const std::string& bytes, Clock::time_point deadline) {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n =
                send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                if (!WaitFor(POLLOUT, deadline)) return false;
            } else {
                return Fail("the speech service stopped answering");
            }
        }
        return true;
    }

    // The answer to the command just sent: its code and the text of its lines. Events that came before it
    // are handed to onEvent. False when none comes by the deadline, or the connection failed.
    bool Answer(int& code, std::vector<std::string>& lines, Clock::time_point deadline) {
        for (;;) {
            if (!ReadReply(code, lines, deadline)) return false;
            if (code / 100 != 7) return true;
            Event(code, lines);
        }
    }

    // Reads the events the service has sent, without waiting; false when the connection failed.
    bool ReadEvents() {
        int code = 0;
        std::vector<std::string> lines;
        while (Complete()) {
            if (!ReadReply(code, lines, Clock::now())) return false;
            if (code / 100 != 7) return Fail("the speech service answered what this game cannot read");
            Event(code, lines);
        }
        return Ok();
    }
    // Takes in what the socket holds now; false when the connection failed.
    bool Drain() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                inbox_.append(buffer, static_cast<size_t>(n));
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                return true;
            } else {
                return Fail("the speech service stopped answering");
            }
        }
    }

    int Fd() const { return fd_; }
    int64_t saying = -1; // the id of the sentence of ours that the service says, -1 for none
    bool Fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
        return false;
    }

private:
    // Whether the inbox holds the last line of a reply.
    bool Complete() const {
        for (size_t start = 0;;) {
            const size_t end = inbox_.find('\n', start);
            if (end == std::string::npos) return false;
            if (end - start >= 4 && inbox_[start + 3] == ' ') return true;
            start = end + 1;
        }
    }

    // A reply: lines "NNN-text" and a last line "NNN text", all with the same code.
    bool ReadReply(int& code, std::vector<std::string>& lines, Clock::time_point deadline) {
        lines.clear();
        code = -1;
        for (;;) {
            const size_t end = inbox_.find('\n');
            if (end == std::string::npos) {
                if (!WaitFor(POLLIN, deadline) || !Drain()) return false;
                continue;
            }
            std::string line = inbox_.substr(0, end);
            inbox_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const bool form = line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                              std::isdigit(static_cast<unsigned char>(line[1])) &&
                              std::isdigit(static_cast<unsigned char>(line[2])) &&
                              (line[3] == ' ' || line[3] == '-');
            const int lineCode = form ? std::atoi(line.substr(0, 3).c_str()) : -1;
            if (!form || (code >= 0 && lineCode != code))
                return Fail("the speech service answered what this game cannot read");
            code = lineCode;
            lines.push_back(line.substr(4));
            if (line[3] == ' ') return true;
        }
    }

    // An event of a sentence: its end (702), its cancelling (703) or its start (701).
    void Event(int code, const std::vector<std::string>& lines) {
        if ((code != 702 && code != 703) || lines.empty()) return;
        if (std::atoll(lines[0].c_str()) == saying) saying = -1;
    }

    // Waits for the socket until the deadline, or until the game's thread wakes the worker to end it.
    bool WaitFor(short events, Clock::time_point deadline) {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(state_.mutex);
                if (state_.stopping) return Fail("the program ends");
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return Fail("the speech service does not answer");
            pollfd ready[2] = {{fd_, events, 0}, {state_.wake[0], POLLIN, 0}};
            const int result = poll(ready, 2, static_cast<int>(left));
            if (result < 0 && errno != EINTR) return Fail("the speech service stopped answering");
            if (result > 0 && (ready[0].revents & (events | POLLHUP | POLLERR)) != 0) return true;
            if (result > 0 && (ready[1].revents & POLLIN) != 0) {
                char drained[64];
                while (read(state_.wake[0], drained, sizeof drained) > 0) {}
            }
        }
    }

    State& state_;
    int fd_;
    std::string inbox_;
    std::string failure_;
};

// Connects without blocking, within the deadline; -1 with the reason otherwise, and nothing listening
// (a missing socket, a refused connection) tells the caller to start the service.
int Connect(const Address& address, Clock::time_point deadline, bool& nothingListens, std::string& error) {
    nothingListens = false;
    sockaddr_storage where{};
    socklen_t length = 0;
    if (address.inet) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(address.path.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
            error = "cannot find " + address.path;
            return -1;
        }
        std::memcpy(&where, found->ai_addr, found->ai_addrlen);
        length = found->ai_addrlen;
        freeaddrinfo(found);
        reinterpret_cast<sockaddr_in*>(&where)->sin_port = htons(static_cast<uint16_t>(address.port));
    } else {
        auto* unix = reinterpret_cast<sockaddr_un*>(&where);
        unix->sun_family = AF_UNIX;
        if (address.path.size() >= sizeof unix->sun_path) {
            error = "its socket's path is too long";
            return -1;
        }
        std::strncpy(unix->sun_path, address.path.c_str(), sizeof unix->sun_path - 1);
        length = sizeof(sockaddr_un);
    }
    const int fd = socket(where.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    int result = connect(fd, reinterpret_cast<sockaddr*>(&where), length);
    if (result != 0 && (errno == EINPROGRESS || errno == EAGAIN)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{fd, POLLOUT, 0};
        int failure = ETIMEDOUT;
        socklen_t size = sizeof failure;
        if (poll(&ready, 1, static_cast<int>(std::max<int64_t>(0, left))) == 1)
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size);
        errno = failure;
        result = failure == 0 ? 0 : -1;
    }
    if (result == 0) return fd;
    nothingListens = errno == ENOENT || errno == ECONNREFUSED;
    error = "cannot connect to " +
            (address.inet ? address.path + ":" + std::to_string(address.port) : address.path) + ": " +
            std::strerror(errno);
    close(fd);
    return -1;
}

// Starts the service where nothing listens, as its client library does (SPEECHD_CMD, else the installed
// speech-dispatcher, with --spawn, which returns once it listens), waiting for it within kSpawnMs. False
// with the reason when it did not start.
bool StartService(State& state, const Address& address, std::string& error) {
    if (address.inet && address.path != "127.0.0.1" && address.path != "localhost") {
        error = "a service elsewhere is not started from here";
        return false;
    }
    std::string command = Env("SPEECHD_CMD");
    if (command.empty()) command = "/usr/bin/speech-dispatcher";
    std::vector<std::string> args = {command, "--spawn", "--communication-method"};
    if (address.inet) {
        args.insert(args.end(), {"inet_socket", "--port", std::to_string(address.port)});
    } else {
        args.insert(args.end(), {"unix_socket", "--socket-path", address.path});
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        error = command + ": " + std::strerror(spawned);
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(kSpawnMs);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            error = command + " did not start";
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.stopping || Clock::now() > deadline) {
                error = command + " did not start in time";
                return false;
            }
        }
        pollfd ready{state.wake[0], POLLIN, 0};
        poll(&ready, 1, 20);
    }
}

// What the worker does next, decided under the lock.
struct Step {
    enum Kind { End, Cut, Rate, Speak, Wait } kind = Wait;
    State::Item item;
    int rate = 0;
};

Step NextStep(State& state, const Connection& connection, int rateSet, bool heardEvents) {
    Step step;
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.stopping || state.failed) {
        step.kind = Step::End;
        return step;
    }
    // The service tells when a sentence ends; without its events every sentence is handed over at once,
    // and a cut cancels all that the service holds of ours.
    state.eventsHeard = heardEvents;
    state.saying = heardEvents && connection.saying >= 0;
    if (state.cut) {
        state.cut = false;
        if (state.saying || !heardEvents) {
            step.kind = Step::Cut;
            return step;
        }
    }
    if (state.saying || state.waiting.empty()) {
        state.inCall = false;
        state.changed.notify_all();
        return step;
    }
    state.inCall = true;
    if (state.rate != rateSet) {
        step.kind = Step::Rate;
        step.rate = state.rate;
        return step;
    }
    step.kind = Step::Speak;
    step.item = std::move(state.waiting.front());
    state.waiting.pop_front();
    state.saying = heardEvents;
    state.sayingKind = step.item.importance;
    return step;
}

// The sentence as the protocol carries it: one line (the game's words have no line breaks to keep), a
// leading dot doubled, and the line that ends it.
std::string SpeakData(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    if (!line.empty() && line[0] == '.') line.insert(0, ".");
    return line + "\r\n.\r\n";
}

// A command and its answer within answerMs; false when it fails or is refused (code 300 and up).
bool Command(Connection& connection, const std::string& command, int answerMs, int& code,
             std::vector<std::string>& lines) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(answerMs);
    return connection.Send(command + "\r\n", deadline) && connection.Answer(code, lines, deadline) &&
           code < 300;
}

// Hands the sentences over one at a time, each once the service has said the one before (or at once
// without its events), until the end or a failure.
void Converse(State& state, Connection& connection) {
    int code = 0;
    std::vector<std::string> lines;
    // 1. Who speaks, and the events that say when a sentence of ours has been heard. A service that has
    //    no events (another implementation of the protocol) takes every sentence at once, by its priorities.
    //    Every setting of the connection (SET SELF ...) is made here, before the first sentence.
    const char* user = std::getenv("USER");
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr) user = entry->pw_name;
    if (!Command(connection,
                 std::string("SET SELF CLIENT_NAME \"") + (user != nullptr ? user : "unknown") +
                     ":olvendra:main\"",
                 state.answerMs, code, lines) &&
        !connection.Ok()) {
        return;
    }
    const bool heardEvents = Command(connection, "SET SELF NOTIFICATION ALL on", state.answerMs, code, lines);
    if (!connection.Ok()) return;
    // The words' own language, or the service reads them with the voice of its default one; a service that
    // refuses it speaks on in its own.
    Command(connection, "SET SELF LANGUAGE " + WordsLanguage(), state.answerMs, code, lines);
    if (!connection.Ok()) return;
    int rateSet = 0;
    int prioritySet = -1;
    // 2. The sentences.
    for (;;) {
        const Step step = NextStep(state, connection, rateSet, heardEvents);
        bool ok = true;
        switch (step.kind) {
        case Step::End:
            return;
        case Step::Cut:
            ok = Command(connection, "CANCEL self", state.answerMs, code, lines);
            connection.saying = -1;
            break;
        case Step::Rate:
            Command(connection, "SET SELF RATE " + std::to_string(step.rate), state.answerMs, code, lines);
            rateSet = step.rate;
            break;
        case Step::Speak: {
            const int priority = SpeechPriorityOf(step.item.importance);
            if (priority != prioritySet) {
                static const char* const kNames[] = {"important", "message", "text", "notification",
                                                     "progress"};
                ok = Command(connection, std::string("SET SELF PRIORITY ") + kNames[priority], state.answerMs,
                             code, lines);
                prioritySet = priority;
            }
            const auto deadline = Clock::now() + std::chrono::milliseconds(state.answerMs);
            ok = ok && Command(connection, "SPEAK", state.answerMs, code, lines) && code == 230 &&
                 connection.Send(SpeakData(step.item.text), deadline) &&
                 connection.Answer(code, lines, deadline) && code == 225 && !lines.empty();
            if (ok) connection.saying = std::atoll(lines[0].c_str());
            if (!ok && connection.Ok()) connection.Fail("the speech service refused a sentence");
            break;
        }
        case Step::Wait: {
            pollfd ready[2] = {{connection.Fd(), POLLIN, 0}, {state.wake[0], POLLIN, 0}};
            if (poll(ready, 2, -1) > 0 && (ready[1].revents & POLLIN) != 0) {
                char drained[64];
                while (read(state.wake[0], drained, sizeof drained) > 0) {}
            }
            ok = (ready[0].revents == 0 || connection.Drain()) && connection.ReadEvents();
            break;
        }
        }
        if (!ok && !connection.Ok()) return;
    }
}

void Work(const std::shared_ptr<State>& shared) {
    State& state = *shared;
    // 1. The connection, to SPEECHD_ADDRESS or the user's own socket; the service is started where
    //    nothing listens, as screen readers let it be.
    Address address;
    std::string error;
    int fd = -1;
    if (AddressOf(address, error)) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(state.answerMs);
        bool nothingListens = false;
        fd = Connect(address, deadline, nothingListens, error);
        std::string spawnError;
        if (fd < 0 && nothingListens && StartService(state, address, spawnError)) {
            fd = Connect(address, Clock::now() + std::chrono::milliseconds(state.answerMs), nothingListens,
                         error);
        } else if (fd < 0 && nothingListens) {
            error += "; " + spawnError;
        }
    }
    if (fd < 0) {
        std::lock_guard<std::mutex> lock(state.mutex);
        FailLocked(state, "no speech service answers (" + error + ")");
        state.inCall = false;
        return;
    }
    // 2. The conversation, until the end or a failure.
    Connection connection(state, fd);
    Converse(state, connection);
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!connection.Ok()) FailLocked(state, connection.Failure());
    state.inCall = false;
    state.saying = false;
    state.changed.notify_all();
}

} // namespace

int SpeechPriorityOf(Importance importance) {
    return importance == Importance::Event ? 1 : 2; // "message", "text"
}

Speech::Speech(int answerMs) : state_(std::make_shared<State>()) {
    state_->answerMs = answerMs;
}

Speech::~Speech() {
    // Waits for nothing: the worker, woken, ends by itself with the state it shares.
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->started) return;
    state_->stopping = true;
    state_->waiting.clear();
    state_->Wake();
    state_->worker.detach();
}

void Speech::Say(const std::string& text, Importance importance) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->failed || state_->stopping) return;
    if (IsTalk(importance)) {
        state_->DropWaitingTalk();
        if (state_->saying && IsTalk(state_->sayingKind)) state_->cut = true;
    }
    state_->waiting.push_back({text, importance});
    if (!state_->started) {
        state_->started = true;
        state_->inCall = true; // connecting
        state_->worker = std::thread(Work, state_);
    }
    state_->Wake();
}

void Speech::Silence() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->started || state_->failed || state_->stopping) return;
    state_->DropWaitingTalk();
    if (state_->saying || !state_->eventsHeard) state_->cut = true;
    state_->Wake();
}

void Speech::DropWords(Stale what) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->started || state_->failed || state_->stopping) return;
    if (what == Stale::All) {
        state_->waiting.clear();
    } else {
        state_->DropWaitingTalk();
    }
    if (!state_->eventsHeard || (state_->saying && (what == Stale::All || IsTalk(state_->sayingKind))))
        state_->cut = true;
    state_->Wake();
}

void Speech::SetRate(int rate) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->rate = std::clamp(rate, kSlowestRate, kFastestRate);
    if (state_->started) state_->Wake();
}

bool Speech::WaitUntilHandedOver(int ms) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
        return state_->failed || (state_->waiting.empty() && !state_->inCall);
    });
}

bool Speech::Failed() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->failed;
}

} // namespace olv
