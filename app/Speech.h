// The game's words spoken through the desktop's speech service (speech-dispatcher), by a client of the
// game's own on a thread of its own: the game never waits for the service, which may be missing, slow,
// stopped, dead or speaking nonsense, and nothing the service does can end the game.
#pragma once

#include <memory>
#include <string>

#include "app/platform/Platform.h"

namespace olv {

// The priorities of the speech service's protocol (SSIP, doc/ssip.texi of speech-dispatcher) for the
// game's kinds of sentence, as other programs' speech meets them: events are "message" (a screen reader's
// own messages wait for one), steps and answers "text" (a screen reader's key echo cuts one off).
int SpeechPriorityOf(Importance importance);

// How long a call to the service may go unanswered before the game tells the player and goes on silent.
constexpr int kSpeechAnswerMs = 2000;

// The speaking rate of the service's protocol: 0 the service's own, -100 the slowest, 100 the fastest.
constexpr int kSlowestRate = -100;
constexpr int kFastestRate = 100;

class Speech {
public:
    // Nothing is opened before the first sentence. answerMs: how long the service may leave a call
    // unanswered (the connection included) before it is taken for stopped.
    explicit Speech(int answerMs = kSpeechAnswerMs);
    // Never waits, neither for the service nor for its thread: sentences not yet handed over are dropped,
    // a call waiting for the service is left, and the thread ends by itself.
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // Queues the sentence and returns at once. The first one connects to the service (starting it as the
    // desktop's client library does where it is not running); a service that cannot be reached, that
    // leaves a call unanswered for answerMs, or that fails or answers nonsense later earns one line on
    // stderr, and the game goes on silent.
    // The service is handed one sentence at a time and says when it has been heard (its events), so that
    // the game itself decides what is cut (Platform::Say, Silence, DropWords):
    // - a step or an answer cuts off the steps and answers being said or waiting;
    // - an event waits for what was said before it, and is never cut by a step or an answer.
    void Say(const std::string& text, Importance importance);
    // Control: stops what is being said and drops the steps and answers that wait; the events that wait are
    // still said. Returns at once.
    void Silence();
    // Steps and answers (Stale::Answers), or everything (Stale::All), being said or waiting, are cut off.
    void DropWords(Stale what);
    // The rate of the sentences handed over from now on, kSlowestRate to kFastestRate.
    void SetRate(int rate);
    // For tests: waits up to ms milliseconds until every queued sentence has been handed to the service or
    // dropped, or speech has failed; true when it has.
    bool WaitUntilHandedOver(int ms);
    // Speech has failed and stays silent.
    bool Failed() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace olv
