// The keys of the game's words, the same on every screen: speech on and off, the counts, the legal
// squares and the last sentence again. None is a square's letter or a key of the game's play.
#include "app/Unit1.h"
#include "match/Words.h"

namespace olv {

namespace {

// The letters, as a table so that the help texts and the tests name the same keys.
constexpr char kSpeechKey = 's'; // speech on and off
constexpr char kCountsKey = 'i'; // the counts and whose turn
constexpr char kLegalKey = 'l';  // the legal squares with their turns
constexpr char kRepeatKey = 'p'; // the last sentence again

} // namespace

bool TForm1::WordsKey(const KeyPress& Key) {
    if (Key.Code != KeyCode::Character || Key.Ctrl) return false;
    const bool game = Stage == 2 || Stage == -1;
    switch (Key.Character) {
    case kSpeechKey:
        ToggleSpeech();
        return true;
    case kRepeatKey:
        if (!LastWords.empty()) Say(std::string(LastWords), Importance::Event);
        return true;
    case kCountsKey:
        if (game) Say(CountsWords(*this), Importance::Event);
        return game;
    case kLegalKey:
        if (Stage == 2) Say(LegalWords(*this), Importance::Event);
        return Stage == 2;
    default:
        return false;
    }
}

} // namespace olv
