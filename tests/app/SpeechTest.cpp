// Speaking through the real client library (libspeechd) to a speech server of the test's own on a Unix
// socket, which writes down what it was asked to say: the priorities, a missing server, a server that
// dies in the middle of a game and one that stops answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/Speech.h"
#include "app/platform/Translation.h"
#include "tests/support/Languages.h"

namespace olv {
namespace {

class SpeechServer : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/olvendra-speech-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        socket_ = folder_ + "/speechd.sock";
        log_ = folder_ + "/said.log";
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket_).c_str(), 1);
        // Without a server the library would start speech-dispatcher itself; here that must fail.
        setenv("SPEECHD_CMD", "/bin/false", 1);
    }
    void TearDown() override {
        StopServer();
        std::system(("rm -rf " + folder_).c_str());
    }

    // The server of tests/support/ssip_server.py with the given options; returns once it takes
    // connections.
    void StartServer(const std::vector<std::string>& options = {}) {
        server_ = fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            std::vector<std::string> args = {"python3", OLV_SSIP_SERVER, socket_, log_};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        struct stat info {};
        while (stat(socket_.c_str(), &info) != 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "the speech server did not start";
            ASSERT_EQ(waitpid(server_, nullptr, WNOHANG), 0) << "the speech server ended at its start";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    void StopServer() {
        if (server_ <= 0) return;
        kill(server_, SIGKILL);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }
    // The server ended by itself within 20 s.
    bool ServerEnds() {
        for (int i = 0; i < 1000; ++i) {
            if (waitpid(server_, nullptr, WNOHANG) == server_) {
                server_ = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // What reached the server, from its log without the times: "PRIORITY<tab>TEXT" for a sentence,
    // "cancel<tab>" for CANCEL; the rest (what is heard, the rate, the language) left out.
    std::vector<std::string> Said() const {
        std::vector<std::string> lines;
        for (const std::string& line : Log()) {
            const std::string kind = line.substr(0, line.find('\t'));
            if (kind != "begin" && kind != "end" && kind != "cut" && kind != "rate" && kind != "language")
                lines.push_back(line);
        }
        return lines;
    }
    // Waits up to 20 s for the server's log to show the line (without its time).
    bool LogShows(const std::string& line) const {
        for (int i = 0; i < 1000; ++i) {
            const std::vector<std::string> log = Log();
            if (std::find(log.begin(), log.end(), line) != log.end()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The server's whole log without the times.
    std::vector<std::string> Log() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('\t') + 1));
        return lines;
    }
    // Waits up to 20 s for speech to fail.
    static bool FailsWithin20s(const Speech& speech) {
        for (int i = 0; i < 1000 && !speech.Failed(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return speech.Failed();
    }
    static int Lines(const std::string& text) {
        int lines = 0;
        for (char c : text) lines += c == '\n';
        return lines;
    }

    std::string folder_;
    std::string socket_;
    std::string log_;
    pid_t server_ = -1;
};

// Each sentence at its kind's priority, handed over only once the one before has been heard; a leading
// dot arrives as it was said.
// The service says each connection's words in the language that connection asks for, or with the voice
// of its default one: the game asks for its words' own as it connects, before the first sentence; English
// without a catalogue.
TEST_F(SpeechServer, AsksForTheLanguageOfTheWords) {
    StartServer();
    for (const char* language : {"pt_BR", ""}) {
        std::unique_ptr<test::InLanguage> words;
        if (*language != '\0') words = std::make_unique<test::InLanguage>(language);
        Speech speech;
        speech.Say(_("Speech on."), Importance::Event);
        ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
        EXPECT_FALSE(speech.Failed());
    }
    std::vector<std::string> asked;
    for (const std::string& line : Log()) {
        if (line.rfind("language\t", 0) == 0 || line.rfind("message\t", 0) == 0) asked.push_back(line);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"language\tpt-BR", "message\tVoz ligada.", "language\ten",
                                               "message\tSpeech on."}));
}

TEST_F(SpeechServer, OneSentenceAtATimeEventsAsMessagesStepsAndAnswersAsText) {
    StartServer({"--slowness", "0.02"});
    Speech speech;
    speech.Say("D3, turns 1.", Importance::Event);
    speech.Say("White C3, turns 1.", Importance::Event);
    speech.Say("Legal for black: D3 turns 1.", Importance::Answer);
    speech.Say(".5 starts with a dot", Importance::Event);
    ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
    speech.Say("A1, empty.", Importance::Step);
    ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
    EXPECT_FALSE(speech.Failed());
    EXPECT_EQ(Said(), (std::vector<std::string>{"message\tD3, turns 1.", "message\tWhite C3, turns 1.",
                                                "text\tLegal for black: D3 turns 1.",
                                                "message\t.5 starts with a dot", "text\tA1, empty."}));
    const std::vector<std::string> log = Log();
    for (int n = 2; n <= 5; ++n) {
        const auto arrival = std::find(log.begin(), log.end(), Said()[n - 1]);
        const auto heard = std::find(log.begin(), log.end(), "end\t" + std::to_string(n - 1));
        EXPECT_LT(heard, arrival) << "sentence " << n << " handed over before " << n - 1 << " was heard";
    }
}

// Control stops what is said and drops the steps and answers that wait, not the events: the reply waiting
// behind the move is still said. An answer or step drops those before it, which never reach the service.
TEST_F(SpeechServer, SilenceStopsWhatIsSaidAndDropsTheAnswersWaitingButNotTheEvents) {
    StartServer({"--slowness", "1000"}); // each sentence lasts until it is cut
    Speech speech;
    speech.Silence(); // nothing said yet: nothing to stop, and no connection for it
    speech.Say("Black D3, turns 1.", Importance::Event);
    ASSERT_TRUE(LogShows("begin\t1"));
    for (int i = 0; i < 50; ++i) speech.Say("Legal for white: C3 turns 1.", Importance::Answer);
    speech.Say("White C3, turns 1.", Importance::Event);
    speech.Say("C4, empty.", Importance::Step);
    speech.Silence();
    ASSERT_TRUE(LogShows("begin\t2"));
    speech.Silence();
    speech.Say("Speech off.", Importance::Event);
    ASSERT_TRUE(LogShows("begin\t3"));
    EXPECT_EQ(Said(),
              (std::vector<std::string>{"message\tBlack D3, turns 1.", "cancel\t",
                                        "message\tWhite C3, turns 1.", "cancel\t", "message\tSpeech off."}));
    EXPECT_TRUE(LogShows("cut\t1"));
}

// An answer asked while an event is said waits for it, and the game's next event waits for the answer:
// all three are heard whole, in order. A step or answer asked while another is said cuts it off, and the
// later of two waiting is the only one handed over.
TEST_F(SpeechServer, AnAnswerIsHeardBetweenTheEventsAroundItAndCutByTheNextAnswer) {
    StartServer({"--slowness", "0.05"});
    {
        Speech speech;
        speech.Say("D3, turns 1.", Importance::Event);
        speech.Say("Black 4, white 1. White to move.", Importance::Answer);
        speech.Say("White C3, turns 1.", Importance::Event);
        ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
        ASSERT_TRUE(LogShows("end\t3"));
    }
    const std::vector<std::string> heard = {"language\ten",
                                            "message\tD3, turns 1.",
                                            "begin\t1",
                                            "end\t1",
                                            "text\tBlack 4, white 1. White to move.",
                                            "begin\t2",
                                            "end\t2",
                                            "message\tWhite C3, turns 1.",
                                            "begin\t3",
                                            "end\t3"};
    EXPECT_EQ(Log(), heard);

    StopServer();
    std::remove(socket_.c_str());
    std::remove(log_.c_str());
    StartServer({"--slowness", "1000"});
    Speech later;
    later.Say("Legal for black: C4 turns 1, E6 turns 2.", Importance::Answer);
    ASSERT_TRUE(LogShows("begin\t1"));
    later.Say("C4, legal, turns 1.", Importance::Step);
    later.Say("Black 4, white 1. Your move, black.", Importance::Answer);
    ASSERT_TRUE(LogShows("begin\t2"));
    EXPECT_EQ(Said(), (std::vector<std::string>{"text\tLegal for black: C4 turns 1, E6 turns 2.", "cancel\t",
                                                "text\tBlack 4, white 1. Your move, black."}));
}

// The player's move cuts off the steps and answers but not an event being said; leaving a screen cuts
// off everything. The rate is set before the next sentence handed over.
TEST_F(SpeechServer, StaleWordsAreCutOffAndTheRateComesBeforeTheNextSentence) {
    StartServer({"--slowness", "1000"});
    Speech speech;
    speech.Say("White C3, turns 1.", Importance::Event);
    ASSERT_TRUE(LogShows("begin\t1"));
    speech.Say("Legal for black: C4 turns 1.", Importance::Answer);
    speech.DropWords(Stale::Answers);
    speech.Say("Title.", Importance::Event);
    speech.DropWords(Stale::All);
    speech.SetRate(60);
    speech.Say("Options menu.", Importance::Answer);
    ASSERT_TRUE(LogShows("begin\t2"));
    EXPECT_EQ(Said(),
              (std::vector<std::string>{"message\tWhite C3, turns 1.", "cancel\t", "text\tOptions menu."}));
    const std::vector<std::string> log = Log();
    EXPECT_LT(std::find(log.begin(), log.end(), "rate\t60"),
              std::find(log.begin(), log.end(), "text\tOptions menu."));
}

// A service that takes the connection and never answers: one line, within the time a call may take (not
// the hour it could wait).
TEST_F(SpeechServer, AServerThatNeverAnswersIsToldOnceAndHoldsNothingUp) {
    StartServer({"--hang-after", "0"});
    testing::internal::CaptureStderr();
    {
        Speech speech(300);
        speech.Say("Olvendra, Reversi.", Importance::Answer);
        EXPECT_TRUE(FailsWithin20s(speech));
        speech.Say("Title.", Importance::Answer);
        speech.Silence();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find("Olvendra: the speech service does not answer"), std::string::npos) << said;
    EXPECT_TRUE(Said().empty());
}

TEST_F(SpeechServer, WithoutAServerOneLineAndSilence) {
    testing::internal::CaptureStderr();
    {
        Speech speech;
        speech.Say("Olvendra, Reversi.", Importance::Event);
        ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
        EXPECT_TRUE(speech.Failed());
        speech.Say("Black D3.", Importance::Event);
        EXPECT_TRUE(speech.WaitUntilHandedOver(20000));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find("Olvendra: no speech service answers"), std::string::npos) << said;
    EXPECT_NE(said.find("without speech"), std::string::npos) << said;
}

TEST_F(SpeechServer, AServerThatDiesMidGameCostsOneLineAndNoSignal) {
    StartServer({"--die-after", "2", "--slowness", "0.02"});
    testing::internal::CaptureStderr();
    {
        Speech speech;
        speech.Say("Black D3, turns 1.", Importance::Event);
        speech.Say("White C3, turns 1.", Importance::Event);
        ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
        ASSERT_TRUE(ServerEnds());
        // The next sentence is written to a socket nobody reads: an error, not SIGPIPE.
        speech.Say("Black C4, turns 1.", Importance::Event);
        ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
        EXPECT_TRUE(speech.Failed());
        speech.Say("White B5, turns 1.", Importance::Event);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find("Olvendra: the speech service stopped answering"), std::string::npos) << said;
    EXPECT_EQ(Said().size(), 2u);
}

// A service that answers what the protocol has no answer for, or that ends half-way through an answer:
// one line, silence, and the program goes on (the client library of the service ended it, status 1).
TEST_F(SpeechServer, AServerThatAnswersGarbageOrEndsMidAnswerCostsOneLineAndNotTheProgram) {
    for (const char* option : {"--garbage", "--die-in-reply"}) {
        SCOPED_TRACE(option);
        StopServer();
        std::remove(socket_.c_str());
        StartServer({option});
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        {
            Speech speech;
            speech.Say("Olvendra, Reversi.", Importance::Answer);
            EXPECT_TRUE(FailsWithin20s(speech));
            speech.Say("Title.", Importance::Answer);
            speech.Silence();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, "");
        EXPECT_EQ(Lines(said), 1) << said;
        EXPECT_NE(said.find("without speech"), std::string::npos) << said;
    }
}

// A service that stops answering in the middle of a game, while a call waits for its answer (for an hour,
// as the game is told here): a sentence said meanwhile returns at once, and so does the end of the
// program. An end that waited for the call would take the hour; 5 s is far from both.
TEST_F(SpeechServer, AServerThatStopsAnsweringHoldsNothingUp) {
    StartServer({"--hang-after", "1", "--slowness", "0.02"});
    testing::internal::CaptureStderr();
    auto speech = std::make_unique<Speech>(3600 * 1000);
    speech->Say("D3, turns 1.", Importance::Event);
    ASSERT_TRUE(LogShows("end\t1"));
    speech->Say("White C3, turns 1.", Importance::Event); // its SPEAK is never answered
    EXPECT_FALSE(speech->WaitUntilHandedOver(300));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) speech->Say("C" + std::to_string(i % 8 + 1) + ", empty.", Importance::Step);
    speech->Silence();
    speech.reset();
    const auto endMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LT(endMs, 5000) << "the game waited for the service";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the end is no failure to tell";
    EXPECT_EQ(Said(), std::vector<std::string>{"message\tD3, turns 1."});
}

} // namespace
} // namespace olv
