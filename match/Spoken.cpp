// Whether the game's words are put to the player, the choice kept across starts, and the last sentence.
#include <cstdio>

#include "app/Unit1.h"
#include "match/Words.h"

namespace olv {

void TForm1::Say(const std::string& text, Importance importance) {
    LastWords = text;
    if (Speaking == 1) platform().Say(text, importance);
}

void TForm1::LoadSpeechChoice() {
    // 1. Asked for on the command line: on, whatever was kept.
    const SpeechWish wish = platform().SpeechWanted();
    Speaking = wish == SpeechWish::Asked ? 1 : 0;
    if (wish == SpeechWish::Asked) return;
    // 2. The player's own choice, kept from an earlier start; 3. without one, a running screen reader.
    std::vector<uint8_t> bytes;
    std::string error;
    const FileRead read = platform().ReadFile(kSpeechFileName, 1, bytes, error);
    if (read == FileRead::Read && bytes.size() == 1 && bytes[0] <= 1) {
        Speaking = bytes[0];
        return;
    }
    if (read == FileRead::Failed)
        std::fprintf(stderr, "Olvendra: %s cannot be read (%s); speech follows the desktop.\n",
                     kSpeechFileName, error.c_str());
    Speaking = wish == SpeechWish::ScreenReader ? 1 : 0;
}

void TForm1::ToggleSpeech() {
    // Said while speech is on: "off" before it goes, "on" once it is back.
    if (Speaking == 1) Say(SpeechWords(false), Importance::Event);
    Speaking ^= 1;
    if (Speaking == 1) Say(SpeechWords(true), Importance::Event);
    const std::string error = platform().WriteFile(kSpeechFileName, {Speaking});
    if (!error.empty())
        std::fprintf(stderr, "Olvendra: the choice of speech cannot be kept in %s: %s\n", kSpeechFileName,
                     error.c_str());
}

} // namespace olv
