// Speaking through the real client library (libspeechd) to a speech server of the test's own on a Unix
// socket, which writes down what it was asked to say: the priorities, a missing server, a server that
// dies in the middle of a game and one that stops answering.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/Speech.h"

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
    std::vector<std::string> Said() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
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

TEST_F(SpeechServer, EventsAreMessagesAndStepsAreText) {
    StartServer();
    Speech speech;
    speech.Say("Black D3, turns 1. Black 4, white 1.", Importance::Event);
    ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
    speech.Say("A1, empty.", Importance::Step);
    ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
    speech.Say(".5 starts with a dot", Importance::Event);
    ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
    EXPECT_FALSE(speech.Failed());
    EXPECT_EQ(Said(), (std::vector<std::string>{"message\tBlack D3, turns 1. Black 4, white 1.",
                                                "text\tA1, empty.", "message\t.5 starts with a dot"}));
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
    StartServer({"--die-after", "2"});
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

TEST_F(SpeechServer, AServerThatStopsAnsweringHoldsNothingUp) {
    StartServer({"--hang-after", "1"});
    Speech speech;
    speech.Say("Black D3, turns 1.", Importance::Event);
    ASSERT_TRUE(speech.WaitUntilHandedOver(20000));
    // The server now takes no sentence; Say still returns at once, and so does the end (below).
    for (int i = 0; i < 100; ++i) speech.Say("C" + std::to_string(i % 8 + 1) + ", empty.", Importance::Step);
    EXPECT_FALSE(speech.WaitUntilHandedOver(200));
    EXPECT_EQ(Said().size(), 1u);
}

} // namespace
} // namespace olv
