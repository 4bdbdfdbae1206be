// Playing by ear on the recording platform: the words' keys answered at any moment from the position the
// player knows of, a move's words before its animation, what a repeat says, silence, brief and full words,
// the help said in full once, and every outcome of a key said.
#include <gtest/gtest.h>

#include <algorithm>

#include "match/GameRecord.h"
#include "match/Words.h"
#include "tests/support/GameFixture.h"

namespace olv::test {
namespace {

using Kind = RecordingPlatform::Kind;

KeyPress Letter(char c) {
    return {KeyCode::Character, c};
}
KeyPress Shifted(KeyCode code) {
    return {code, 0, false, true};
}

class ByEar : public GameTest {
protected:
    ByEar() { form.Speaking = 1; }

    // From the title to the player's first move against the computer (EASY), the start message gone.
    void StartGame() {
        StartFromTitle(0);
        Key(KeyCode::Enter);
        platform.ClearLog();
    }
    // The sentences said since the log was last cleared, with their importance.
    std::vector<std::pair<std::string, Importance>> Heard() const {
        std::vector<std::pair<std::string, Importance>> said;
        for (const auto& call : platform.Calls) {
            if (call.kind == Kind::Say) said.emplace_back(call.text, static_cast<Importance>(call.a));
        }
        return said;
    }
    size_t IndexOf(const std::string& sentence) const {
        const std::vector<std::string> said = platform.Said();
        return static_cast<size_t>(std::find(said.begin(), said.end(), sentence) - said.begin());
    }
};

// The keys that change nothing, pressed during the first wait of the player's own move, are answered
// during it from the position after the move, though its discs are still turning; the play keys pressed
// with them are dropped.
TEST_F(ByEar, TheWordsKeysAreAnsweredDuringAMovesAnimationFromThePositionAfterIt) {
    StartGame();
    GameCore after = form;
    after.At(3, 2) = kBlack;
    after.At(3, 3) = kBlack;
    after.Turn = 1;
    after.MoveCount = 1;
    after.BlackLastX = 3;
    after.BlackLastY = 2;
    bool queued = false;
    platform.OnSleep = [&](int32_t) {
        if (queued) return;
        queued = true;
        for (const KeyPress& key : {Letter('i'), Letter('l'), Letter('m'), Letter('u'), Letter('e'),
                                    Letter('5'), KeyPress{KeyCode::Enter}, Letter('w'), Letter('p')})
            platform.QueueKey(key);
    };
    Type("d3");
    const std::vector<std::string> expected = {
        "D3, turns 1.",
        CountsWords(after),
        LegalWords(after),
        "Last move: black D3.",
        "Wait.", // U, E, 5 and Enter are dropped, and the player hears so
        "Wait.",
        "Wait.",
        "Wait.",
        "No cursor yet, an arrow shows it. White to move.",
        "No cursor yet, an arrow shows it. White to move.", // P: the last sentence that was not a step
    };
    const std::vector<std::string> said = platform.Said();
    ASSERT_GE(said.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + expected.size()), expected);
    EXPECT_EQ(expected[1], "Black 4, white 1. White to move.");
    EXPECT_EQ(said[expected.size()].rfind("White ", 0), 0u) << "then the reply: " << said[expected.size()];
    // U, E5 and Enter were dropped: the reply stands and nothing else was played.
    EXPECT_EQ(form.MoveCount, 2);
    EXPECT_EQ(form.History.size(), 2u);
    EXPECT_TRUE(platform.Pending.empty());
}

// During the computer's search and the hint's, the words' keys are answered at once. The hint's search
// borrows the computer's fields for the player's side; the words describe the game as it is.
TEST_F(ByEar, TheWordsKeysAreAnsweredDuringTheSearches) {
    form.Difficulty = 2; // deep enough for the searches to dispatch in the middle of their nodes
    form.SearchDepth = DepthTable[2];
    StartGame();
    int32_t queued = 0;
    platform.OnProcess = [&] {
        if (queued == form.MoveCount / 2 + 1 || !platform.DispatchingInSearch) return;
        queued = form.MoveCount / 2 + 1;
        for (const KeyPress& key : {Letter('l'), Letter('i')}) platform.QueueKey(key);
    };
    Type("d3");
    ASSERT_EQ(queued, 1) << "the computer's search dispatched in the middle of its nodes";
    std::vector<std::string> said = platform.Said();
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[1], "Legal for white: C3 turns 1, E3 turns 1, C5 turns 1.");
    EXPECT_EQ(said[2], "Black 4, white 1. White to move.");
    EXPECT_EQ(said[3].rfind("White ", 0), 0u) << "the reply comes after them: " << said[3];
    platform.ClearLog();
    Key('h');
    ASSERT_EQ(queued, 2) << "the hint's search dispatched in the middle of its nodes";
    said = platform.Said();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], LegalWords(form));
    EXPECT_EQ(said[1], CountsWords(form));
    EXPECT_EQ(said[1].substr(said[1].size() - 17), "Your move, black.");
    EXPECT_EQ(said[2].rfind("Hint: ", 0), 0u) << said[2];
}

// A key of play pressed while the game works is dropped as ever, and the player hears "Wait." as a step:
// during an animation, and during the computer's search. A Shift alone is no key of play.
TEST_F(ByEar, APlayKeyDroppedWhileTheGameWorksIsAnsweredWithWait) {
    form.Difficulty = 2; // deep enough for the search to dispatch in the middle of its nodes
    form.SearchDepth = DepthTable[2];
    StartGame();
    bool waited = false;
    platform.OnSleep = [&](int32_t) {
        if (waited) return;
        waited = true;
        platform.QueueKey({KeyCode::Other, 0, false, true}); // Shift alone
        platform.QueueKey(Letter('u'));
    };
    bool searched = false;
    platform.OnProcess = [&] {
        if (searched || !platform.DispatchingInSearch) return;
        searched = true;
        platform.QueueKey(KeyPress{KeyCode::Enter});
    };
    Type("d3");
    ASSERT_TRUE(searched);
    const auto said = Heard();
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[1], std::make_pair(std::string("Wait."), Importance::Step));
    EXPECT_EQ(said[2], std::make_pair(std::string("Wait."), Importance::Step));
    EXPECT_EQ(said[3].first.rfind("White ", 0), 0u) << said[3].first;
    EXPECT_EQ(form.MoveCount, 2);
    Key('p');
    EXPECT_EQ(platform.Said().back(), said[3].first) << "P repeats the reply, not the wait";
}

// A move's words go as soon as it is decided: the player's before the first frame of its animation, the
// computer's reply before the first frame of its own.
TEST_F(ByEar, AMoveIsSaidBeforeItsAnimation) {
    StartGame();
    Type("d3");
    std::vector<char> order; // 'S' a sentence, 'P' a put frame's wait (40 ms), 'F' a flip frame's (20 ms)
    for (const auto& call : platform.Calls) {
        if (call.kind == Kind::Say) order.push_back('S');
        if (call.kind == Kind::Sleep) order.push_back(call.a == 40 ? 'P' : 'F');
    }
    const std::string seen(order.begin(), order.end());
    EXPECT_EQ(seen.substr(0, 4), "SPPP") << seen;
    const size_t reply = seen.find('S', 1);
    ASSERT_NE(reply, std::string::npos) << seen;
    EXPECT_EQ(seen.substr(reply, 4), "SPPP") << seen;
}

// P says the last sentence that was not a cursor step or a line read: the computer's reply stays to be
// heard again after the cursor has moved. An arrow at the edge says so and moves nothing.
TEST_F(ByEar, TheRepeatSkipsCursorStepsAndAnArrowAtTheEdgeSaysSo) {
    StartGame();
    Type("d3");
    const std::string reply = platform.Said().back();
    ASSERT_EQ(reply.rfind("White ", 0), 0u) << reply;
    platform.ClearLog();
    Key(KeyCode::Left); // the cursor shows on white's last move
    const int32_t row = form.CursorY;
    platform.SendKey(Shifted(KeyCode::Right));
    for (int32_t i = 0; i < 8; ++i) Key(KeyCode::Up);
    Key('p');
    const auto said = Heard();
    ASSERT_GE(said.size(), 4u);
    EXPECT_EQ(said.back(), std::make_pair(reply, Importance::Answer));
    EXPECT_EQ(said[1], std::make_pair(LineWords(form, form.CursorX, row, 1, 0), Importance::Step));
    EXPECT_EQ(said[said.size() - 2], std::make_pair(std::string("Edge."), Importance::Step));
    EXPECT_EQ(form.CursorY, 0);
}

// Control silences the game's own speech, whether the game waits or not, and changes nothing else.
TEST_F(ByEar, ControlSilencesTheGamesSpeechAtAnyMoment) {
    StartGame();
    Key(KeyCode::Control);
    EXPECT_EQ(platform.CountOf(Kind::Silence), 1);
    bool queued = false;
    platform.OnSleep = [&](int32_t) {
        if (!queued) platform.QueueKey({KeyCode::Control, 0, true});
        queued = true;
    };
    Type("d3");
    EXPECT_EQ(platform.CountOf(Kind::Silence), 2);
    EXPECT_EQ(form.MoveCount, 2);
}

// Words about a screen the player has left are stale: each screen's first words come right after all that
// was said before is dropped. The player's own move drops the steps and answers (the legal squares asked
// for), not the computer's reply after it, which nothing drops.
TEST_F(ByEar, LeavingAScreenDropsItsWordsAndTheMovePlayedDropsTheAnswers) {
    form.Difficulty = 0;
    StartFromTitle(0);
    Key(KeyCode::Enter);
    Key('l');
    Type("d3");
    Key(KeyCode::Escape);
    std::vector<std::string> seen; // "drop all", "drop answers" and each sentence, in order
    for (const auto& call : platform.Calls) {
        if (call.kind == Kind::Say) seen.push_back(call.text);
        if (call.kind == Kind::Drop)
            seen.push_back(static_cast<Stale>(call.a) == Stale::All ? "drop all" : "drop answers");
    }
    auto before = [&](const std::string& start) {
        const auto at = std::find_if(seen.begin(), seen.end(),
                                     [&](const std::string& said) { return said.rfind(start, 0) == 0; });
        return at == seen.end() ? "<" + start + " not said>" : at == seen.begin() ? "<first>" : *(at - 1);
    };
    EXPECT_EQ(before("Options menu."), "drop all");
    EXPECT_EQ(before("New game."), "drop all");
    EXPECT_EQ(before("Your move, black."), "drop all");
    EXPECT_EQ(before("D3, turns 1."), "drop answers");
    EXPECT_EQ(before("White "), "D3, turns 1.");
    EXPECT_EQ(before("Olvendra, Reversi. Title."), "drop all");
}

// "h" is the hint or column H: the hint's words and mark wait until a row digit can no longer come, for
// 0.4 s of waits after its search. A digit that comes meanwhile makes it column H, and no hint is said.
TEST_F(ByEar, TheHintWaitsUntilARowDigitCanNoLongerCome) {
    StartGame();
    bool queued = false;
    platform.OnSleep = [&](int32_t) {
        if (!queued) platform.QueueKey(Letter('5'));
        queued = true;
    };
    Key('h');
    EXPECT_TRUE(queued) << "no wait after the search";
    EXPECT_EQ(platform.Said(), std::vector<std::string>{"H5, empty."});
    EXPECT_LT(form.HintSquare, 0);
    platform.OnSleep = nullptr;
    platform.ClearLog();
    Key('h');
    ASSERT_EQ(platform.Said().size(), 1u);
    EXPECT_EQ(platform.Said()[0].rfind("Hint: ", 0), 0u) << platform.Said()[0];
    EXPECT_EQ(platform.TotalSleepMs(), 400);
    EXPECT_GE(form.HintSquare, 0);
}

// Plus and minus make speech faster and slower in steps of 20 of the protocol's rate (0 the service's own,
// 100 the fastest), each said at the new rate, and at either end said as the end; the rate is kept beside
// the other speech choices and set again at the next start. It is a words' key: answered during a wait.
TEST_F(ByEar, PlusAndMinusChangeTheRateWhichIsKept) {
    StartGame();
    std::vector<std::string> seen;
    auto press = [&](char c) {
        platform.ClearLog();
        Key(c);
        seen.clear();
        for (const auto& call : platform.Calls) {
            if (call.kind == Kind::Say) seen.push_back(call.text);
            if (call.kind == Kind::Rate) seen.push_back("rate " + std::to_string(call.a));
        }
        return seen;
    };
    EXPECT_EQ(press('+'), (std::vector<std::string>{"rate 20", "Faster."}));
    for (int i = 0; i < 3; ++i) press('+');
    EXPECT_EQ(press('+'), (std::vector<std::string>{"rate 100", "Faster."}));
    EXPECT_EQ(press('+'), (std::vector<std::string>{"Fastest already."}));
    EXPECT_EQ(press('-'), (std::vector<std::string>{"rate 80", "Slower."}));
    EXPECT_EQ(platform.Files.at(kSpeechFileName), (std::vector<uint8_t>{2, 0, 80}));
    for (int i = 0; i < 8; ++i) press('-');
    EXPECT_EQ(press('-'), (std::vector<std::string>{"rate -100", "Slower."}));
    EXPECT_EQ(press('-'), (std::vector<std::string>{"Slowest already."}));
    EXPECT_EQ(platform.Files.at(kSpeechFileName), (std::vector<uint8_t>{2, 0, 156})); // -100
    // The next start, from the kept rate or from a damaged one.
    for (const auto& [kept, rate] : {std::pair<uint8_t, int32_t>{156, -100}, {60, 60}, {101, 0}, {155, 0}}) {
        RecordingPlatform later;
        later.Files[kSpeechFileName] = {1, 0, kept};
        TForm1 run(later);
        run.LoadSpeechChoice();
        ASSERT_EQ(later.CountOf(Kind::Rate), 1) << +kept;
        EXPECT_EQ(later.Calls.back().a, rate) << +kept;
    }
    platform.SetEventSink(&form);
    // During the move's animation.
    bool queued = false;
    platform.OnSleep = [&](int32_t) {
        if (!queued) platform.QueueKey({KeyCode::Character, '+'});
        queued = true;
    };
    platform.ClearLog();
    Type("d3");
    EXPECT_EQ(platform.Said()[1], "Faster.");
}

// Brief words by default; V switches to full words, said aloud and kept beside the speech choice, which
// stays "never chosen" when only V was pressed. The next start reads both back.
TEST_F(ByEar, BriefByDefaultFullOnVAndTheChoiceIsKept) {
    StartGame();
    Type("d3");
    EXPECT_EQ(platform.Said()[0], "D3, turns 1.");
    Key('v');
    EXPECT_EQ(Heard().back(), std::make_pair(std::string("Full words."), Importance::Event));
    EXPECT_EQ(platform.Files.at(kSpeechFileName), (std::vector<uint8_t>{2, 1, 0}));
    platform.ClearLog();
    Key(KeyCode::Backspace);
    Type("c4");
    EXPECT_EQ(platform.Said()[1], "Black C4, turns 1. Black 4, white 1.");
    {
        TForm1 secondRun(platform);
        secondRun.LoadSpeechChoice();
        EXPECT_EQ(secondRun.FullWords, 1);
        EXPECT_EQ(secondRun.Speaking, 0) << "the speech choice was never made";
    }
    platform.SetEventSink(&form);
    Key('s');
    Key('s');
    EXPECT_EQ(platform.Files.at(kSpeechFileName), (std::vector<uint8_t>{1, 1, 0}));
}

// The help of the title and the menu in full the first time each is heard in a run, briefly after; with
// full words in full every time. The title says that Enter resumes a game kept from an earlier run.
TEST_F(ByEar, TheHelpIsSaidInFullTheFirstTimeAndBrieflyAfter) {
    Press(180, 250);
    Key(KeyCode::Escape);
    Key(KeyCode::Enter);
    Key(KeyCode::Escape);
    Key('v');
    Key(KeyCode::Enter);
    const std::vector<std::string> expected = {
        MenuWords(Wording::Full),
        TitleWords(Wording::Full, false),
        MenuWords(Wording::Brief),
        TitleWords(Wording::Brief, false),
        "Full words.",
        MenuWords(Wording::Full),
    };
    EXPECT_EQ(platform.Said(), expected);
    for (const auto& [text, importance] : Heard()) {
        if (text != "Full words.") {
            EXPECT_EQ(importance, Importance::Answer) << text;
        }
    }
    // A game kept from an earlier run.
    StoredGame kept;
    kept.Moves = {SquareCode(3, 2)};
    kept.Played = 1;
    platform.Files[kGameFileName] = EncodeGameFile(kept);
    form.LoadStoredGame();
    Key('v');
    Key(KeyCode::Escape);
    EXPECT_EQ(platform.Said().back(), "Title. Enter resumes your game.");
}

// Every outcome of a key is said, also when the key could do nothing.
TEST_F(ByEar, EveryOutcomeOfAKeyIsSaid) {
    StartGame();
    Key('u');
    Key('r');
    Key('c', true);
    Type("d3");
    Key('c', true);
    platform.Clipboard = "hello";
    Key('v', true);
    const std::vector<std::string> said = platform.Said();
    EXPECT_EQ(said[0], "Nothing to take back.");
    EXPECT_EQ(said[1], "Nothing to play again.");
    EXPECT_EQ(said[2], "No move to copy.");
    EXPECT_EQ(said[said.size() - 2], "Record copied, 2 moves.");
    EXPECT_EQ(said.back(), "Not a record.");
    EXPECT_EQ(platform.Clipboard, "hello");
}

} // namespace
} // namespace olv::test
