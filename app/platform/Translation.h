// The game's words in the player's language: the message catalogue in use (GNU gettext's compiled .mo
// form, read by a small reader of our own, so that a catalogue works where the system has no locale for
// its language, and in the page), the lookup of a sentence and the filling of its placeholders.
//
// A sentence the player meets is written in English in the code, marked for the catalogues (po/, see the
// README) and looked up where it is made:
//   _("Speech on.")                                         a sentence
//   Format(_("Taken back to move %1$d."), {moves})          with its numbered placeholders filled
//   Format(_n("Record copied, %1$d move.", "Record copied, %1$d moves.", n), {n})
//                                                           a form for each count
//   N_("easy")                                              marked only: a table's entry, looked up
//                                                           with _() where it is used
// A comment beginning "TRANSLATORS:" just above the line tells translators what they cannot see.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The catalogues' extraction (po/CMakeLists.txt) finds the sentence; nothing happens to it here.
#define N_(english) english

namespace olv {

// The sentence in the language in use; the English itself where the catalogue has no translation of it.
const char* _(const char* english);
// The form of a sentence with a count that the language in use gives that count: in English `one` for 1
// and `other` for every other count; Polish has three forms, for 1, for 2 to 4, 22 to 24 ... and for the
// rest.
const char* _n(const char* one, const char* other, int64_t count);

// A value for a placeholder: a text, or a whole number written in decimal digits.
class FormatArg {
public:
    FormatArg(std::string text) : text_(std::move(text)) {}
    FormatArg(const char* text) : text_(text) {}
    template <typename Number, typename = std::enable_if_t<std::is_integral_v<Number>>>
    FormatArg(Number number) : text_(std::to_string(number)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The sentence with each placeholder %1$s, %1$d, %2$s ... replaced by that argument (%% is a percent
// sign): numbered, so that a translation puts them in the order its language needs. A placeholder
// without an argument is left out.
std::string Format(const char* sentence, std::initializer_list<FormatArg> args);

// A rule that picks a sentence's form for a count: the C expression of a catalogue's Plural-Forms header
// ("n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2"), compiled once.
class PluralRule {
public:
    // English's: form 0 for 1, form 1 for every other count.
    PluralRule();
    // False when the text is not such an expression (the rule is then English's).
    bool Parse(const std::string& expression);
    // The form for the count (may be beyond the catalogue's forms: the caller checks).
    uint64_t FormOf(uint64_t n) const;

    struct Node {
        int32_t Op;      // a character of the operator, or one of the kinds in Translation.cpp
        uint64_t Value;  // a number's value
        int32_t A, B, C; // the operands' nodes, -1 for none
    };

private:
    std::vector<Node> nodes_;
    int32_t root_ = -1;
};

// One language's compiled catalogue: its sentences, the forms of those with a count and its header's
// language and plural rule.
class Catalogue {
public:
    // Reads the bytes of a .mo file; false with the reason when they are not one (nothing is kept then).
    bool Read(const std::vector<uint8_t>& bytes, std::string& error);
    // The translation of a sentence, nullptr when there is none.
    const char* Find(const char* english) const;
    // The form for `count` of a sentence with forms, nullptr when there is none.
    const char* FindForm(const char* one, int64_t count) const;
    // The header's language, as "de" or "pt_BR"; "" when it names none.
    const std::string& Language() const { return language_; }
    size_t Size() const { return messages_.size(); }

private:
    std::unordered_map<std::string, std::vector<std::string>> messages_; // each form of the translation
    std::string language_;
    PluralRule plural_;
    uint64_t forms_ = 2;
};

// Replaces the catalogue in use for the whole program: set at the start, before anything is said; null
// for English.
void UseCatalogue(std::unique_ptr<Catalogue> catalogue);

// The language of the words in use, as the speech service and the page's lang attribute name it ("de",
// "pt-BR"): the catalogue's own, "en" when there is none.
std::string WordsLanguage();

// The parts of a text between separators: "pl:de" at ':' is {"pl", "de"}; "" is {""}.
std::vector<std::string> SplitAt(const std::string& text, char separator);

// The name of the catalogue ("de", "pt_BR") for the first of the languages wanted that has one, as gettext
// looks for them: "pt_BR.UTF-8" and "pt-BR" look for pt_BR and then pt, "de_AT@euro" for de_AT@euro,
// de_AT, de@euro and de. English, wanted before any language with a catalogue, is the game's own
// sentences: "". `has` tells whether a catalogue of that name is at hand.
std::string ChooseCatalogue(const std::vector<std::string>& wanted,
                            const std::function<bool(const std::string&)>& has);

} // namespace olv
