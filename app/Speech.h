// The game's words spoken through the desktop's speech service (speech-dispatcher), on a thread of their
// own: the game never waits for the service, which may be missing, slow, stopped or dead.
#pragma once

#include <memory>
#include <string>

#include "app/platform/Platform.h"

namespace olv {

// The priorities of the speech service's protocol (SSIP) for the game's importances: a step is "text",
// which a newer "text" replaces and a "message" cancels, as the cursor's squares and the menu's lines
// should; an event is a "message", which nothing of lower priority interrupts and which never
// interrupts itself, so moves and results are said whole and in order.
int SpeechPriorityOf(Importance importance);

class Speech {
public:
    // Nothing is opened before the first sentence.
    Speech();
    // Sentences not yet handed to the service are dropped; a service that does not answer holds the end
    // up for at most a second.
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // Queues the sentence and returns at once. The first one connects to the service (starting it if the
    // desktop does that); a service that cannot be reached, or that fails later, earns one line on
    // stderr, and the game goes on silent.
    void Say(const std::string& text, Importance importance);
    // For tests: waits up to ms milliseconds until every queued sentence has been handed to the service
    // or speech has failed; true when it has.
    bool WaitUntilHandedOver(int ms);
    // Speech has failed and stays silent.
    bool Failed() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace olv
