// Whether the game's words are put to the player and how fully, both choices kept across starts, and the
// last sentence.
#include <algorithm>
#include <cstdio>

#include "app/Unit1.h"
#include "app/platform/Translation.h"
#include "match/Words.h"

namespace olv {

namespace {

// olvend-speech.dat: byte 0 the speech chosen with S (0 off, 1 on, 2 never chosen: the command line or a
// screen reader decides), byte 1 the wording chosen with V (0 brief, 1 full), byte 2 the rate chosen with
// plus and minus (-100 to 100 as a signed byte, 0 the speech service's own). A file of one or two bytes,
// as earlier versions write, holds only the first ones.
constexpr uint8_t kSpeechNotChosen = 2;
constexpr size_t kSpeechFileSize = 3;
// A step of the rate keys: ten steps from the slowest to the fastest. Practised listeners use two to three
// times the service's own pace: with espeak-ng, 40 to 80 (measured: 0.52 of the time at 50, 0.34 at 100).
constexpr int32_t kRateStep = 20;
constexpr int32_t kSlowest = -100;
constexpr int32_t kFastest = 100;

} // namespace

void TForm1::Say(const std::string& text, Importance importance) {
    // A step (a cursor's square, a line read) is no sentence to repeat: P says what came before it.
    if (importance != Importance::Step) LastWords = text;
    if (Speaking == 1) platform().Say(text, importance);
}

void TForm1::DropWords(Stale what) {
    if (Speaking == 1) platform().DropWords(what);
}

Wording TForm1::HelpWording(bool& said) {
    if (FullWords == 1) return Wording::Full;
    if (said) return Wording::Brief;
    // Marked only once it is heard: speech turned on later still hears it in full.
    said = Speaking == 1;
    return Wording::Full;
}

void TForm1::LoadSpeechChoice() {
    // 1. The file: the player's own choices from an earlier start.
    std::vector<uint8_t> bytes;
    std::string error;
    const FileRead read = platform().ReadFile(kSpeechFileName, kSpeechFileSize, bytes, error);
    if (read == FileRead::Failed)
        std::fprintf(
            stderr, "%s\n",
            Format(
                // TRANSLATORS: %1$s is the file of the choices of speech, %2$s the system's reason.
                _("Olvendra: %1$s cannot be read (%2$s); speech follows the command line and the desktop."),
                {kSpeechFileName, error})
                .c_str());
    const bool kept = read == FileRead::Read && !bytes.empty() && bytes[0] <= 1;
    FullWords = read == FileRead::Read && bytes.size() >= 2 && bytes[1] == 1 ? 1 : 0;
    const int32_t rate = read == FileRead::Read && bytes.size() >= 3 ? static_cast<int8_t>(bytes[2]) : 0;
    SpeechRate = rate >= kSlowest && rate <= kFastest ? rate : 0;
    platform().SetSpeechRate(SpeechRate);
    // 2. Asked for on the command line: on, whatever was kept; else the kept choice; else a running
    //    screen reader.
    const SpeechWish wish = platform().SpeechWanted();
    if (wish == SpeechWish::Asked) {
        Speaking = 1;
    } else if (kept) {
        Speaking = bytes[0];
    } else {
        Speaking = wish == SpeechWish::ScreenReader ? 1 : 0;
    }
    speechChosen_ = kept ? bytes[0] : kSpeechNotChosen;
}

void TForm1::KeepSpeechChoice() {
    const std::string error =
        platform().WriteFile(kSpeechFileName, {speechChosen_, FullWords, static_cast<uint8_t>(SpeechRate)});
    if (!error.empty())
        std::fprintf(
            stderr, "%s\n",
            // TRANSLATORS: %1$s is the file of the choices of speech, %2$s the system's reason.
            Format(_("Olvendra: the choice of speech cannot be kept in %1$s: %2$s"), {kSpeechFileName, error})
                .c_str());
}

void TForm1::ToggleSpeech() {
    // Said while speech is on: "off" before it goes, "on" once it is back.
    if (Speaking == 1) Say(SpeechWords(false), Importance::Event);
    Speaking ^= 1;
    if (Speaking == 1) Say(SpeechWords(true), Importance::Event);
    speechChosen_ = Speaking;
    KeepSpeechChoice();
}

void TForm1::ChangeSpeechRate(bool faster) {
    const int32_t rate = std::clamp(SpeechRate + (faster ? kRateStep : -kRateStep), kSlowest, kFastest);
    if (rate == SpeechRate) {
        Say(RateWords(faster, true), Importance::Answer);
        return;
    }
    // Where a screen reader says the words, its own rate holds and the keys change nothing.
    if (!platform().SetSpeechRate(rate)) return;
    SpeechRate = rate;
    Say(RateWords(faster, false), Importance::Answer);
    KeepSpeechChoice();
}

void TForm1::ToggleWording() {
    FullWords ^= 1;
    Say(WordingWords(Wordiness()), Importance::Event);
    KeepSpeechChoice();
}

} // namespace olv
