// The player's language: the catalogue chosen from the environment as gettext reads it (on a machine that
// has no locale for it), its reader and its plural rules, and the catalogue format's damaged forms.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>

#include "app/Language.h"
#include "app/platform/Translation.h"
#include "tests/support/Languages.h"

namespace olv {
namespace {

std::vector<uint8_t> BuildCatalogue(const std::string& language) {
    std::ifstream in(test::BuildCatalogues() + "/" + language + "/LC_MESSAGES/olvendra.mo", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The language variables as a test sets them, all others unset; restored afterwards.
class PlayersLanguage : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            if (value != nullptr) saved_[name] = value;
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const char* name : kNames) {
            const auto kept = saved_.find(name);
            if (kept != saved_.end()) {
                setenv(name, kept->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        UseCatalogue(nullptr);
        std::setlocale(LC_ALL, "C");
    }
    std::map<std::string, std::string> saved_;
};

TEST(Language, TheLanguagesWantedAsGettextReadsTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> variables;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "it_IT"}}, {"it_IT"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pl:pt_BR"}}, {"pl", "pt_BR"}},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "es"}}, {"es"}},
        // C and POSIX ask for the program's own words, whatever LANGUAGE says.
        {{{"LC_ALL", "C"}, {"LANGUAGE", "de"}}, {}},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "de"}}, {}},
        {{{"LANGUAGE", "de"}}, {}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}, {"de_DE.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, {"de_DE.UTF-8"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        const auto variable = [&](const char* name) {
            const auto found = c.variables.find(name);
            return found != c.variables.end() ? found->second.c_str() : nullptr;
        };
        EXPECT_EQ(LanguagesWanted(variable), c.wanted) << shown;
    }
}

TEST(Language, TheCatalogueOfTheFirstLanguageWantedThatHasOne) {
    const auto has = [](const std::string& name) {
        for (const char* language : {"de", "es", "fr", "it", "pl", "pt_BR"}) {
            if (name == language) return true;
        }
        return false;
    };
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"de_DE.UTF-8"}, "de"},
        {{"de_AT@euro"}, "de"},
        {{"pt_BR.UTF-8"}, "pt_BR"},
        {{"pt-BR"}, "pt_BR"}, // as a browser names it
        {{"fr-CA", "de"}, "fr"},
        {{"ja_JP.UTF-8", "pl"}, "pl"},
        {{"pt_PT"}, ""}, // Brazilian Portuguese is no catalogue for Portugal's, as in gettext
        {{"pt", "it"}, "it"},
        {{"en_US.UTF-8", "de"}, ""}, // English first: the game's own words
        {{"en-GB"}, ""},
        {{"ja_JP.UTF-8"}, ""},
        {{"", "es"}, "es"},
        {{}, ""},
    };
    for (const auto& [wanted, name] : cases) {
        std::string shown;
        for (const std::string& language : wanted) shown += language + " ";
        EXPECT_EQ(ChooseCatalogue(wanted, has), name) << shown;
    }
}

TEST(Language, PluralRulesOfTheCatalogues) {
    PluralRule polish;
    ASSERT_TRUE(polish.Parse("(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)"));
    const std::pair<uint64_t, uint64_t> forms[] = {{0, 2},   {1, 0},   {2, 1},   {4, 1},  {5, 2},  {11, 2},
                                                   {12, 2},  {14, 2},  {21, 2},  {22, 1}, {24, 1}, {25, 2},
                                                   {101, 2}, {102, 1}, {112, 2}, {122, 1}};
    for (const auto& [n, form] : forms) EXPECT_EQ(polish.FormOf(n), form) << n;
    PluralRule french;
    ASSERT_TRUE(french.Parse("(n > 1)"));
    EXPECT_EQ(french.FormOf(0), 0u);
    EXPECT_EQ(french.FormOf(1), 0u);
    EXPECT_EQ(french.FormOf(2), 1u);
    const PluralRule english;
    EXPECT_EQ(english.FormOf(1), 0u);
    EXPECT_EQ(english.FormOf(0), 1u);
    // What is no rule is refused, and a division by zero is no crash.
    for (const char* broken :
         {"", "n ==", "(n", "n ? 1", "n ? 1 : ", "x", "n == 1)", "1 +* 2", "99999999999999999999"}) {
        PluralRule rule;
        EXPECT_FALSE(rule.Parse(broken)) << broken;
    }
    PluralRule deep;
    EXPECT_FALSE(deep.Parse(std::string(10000, '(') + "n" + std::string(10000, ')')));
    std::string chain = "n";
    for (int i = 0; i < 10000; ++i) chain += "+n";
    PluralRule longRule;
    EXPECT_FALSE(longRule.Parse(chain));
    PluralRule zero;
    ASSERT_TRUE(zero.Parse("n / 0 + n % 0"));
    EXPECT_EQ(zero.FormOf(7), 0u);
}

TEST(Language, EachCatalogueReadsWithItsLanguageAndForms) {
    for (const char* language : {"de", "es", "fr", "it", "pl", "pt_BR"}) {
        Catalogue catalogue;
        std::string error;
        ASSERT_TRUE(catalogue.Read(BuildCatalogue(language), error)) << language << ": " << error;
        EXPECT_EQ(catalogue.Language(), language);
        EXPECT_GT(catalogue.Size(), 150u) << language;
        EXPECT_NE(catalogue.Find("Speech on."), nullptr) << language;
        EXPECT_EQ(catalogue.Find("a sentence the game never says"), nullptr);
    }
    Catalogue polish;
    std::string error;
    ASSERT_TRUE(polish.Read(BuildCatalogue("pl"), error));
    EXPECT_STREQ(polish.FindForm("Record copied, %1$d move.", 22), "Skopiowano zapis, %1$d ruchy.");
}

// A catalogue from outside may be damaged anywhere: it is refused with a reason, never read beyond its
// end, and nothing of it is kept.
TEST(Language, ADamagedCatalogueIsRefused) {
    const std::vector<uint8_t> whole = BuildCatalogue("de");
    ASSERT_GT(whole.size(), 100u);
    const auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = whole;
        for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"not a catalogue", std::vector<uint8_t>(whole.size(), 'x')},
        {"its header cut", std::vector<uint8_t>(whole.begin(), whole.begin() + 12)},
        {"its strings cut", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)},
        {"a count beyond its tables", patched(8, 0x7fffffff)},
        {"a table beyond its end", patched(12, 0xfffffff0)},
        {"a later format", patched(4, 0x00020000)},
    };
    for (const auto& [what, bytes] : cases) {
        Catalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.Read(bytes, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_EQ(catalogue.Size(), 0u) << what;
    }
}

TEST(Language, PlaceholdersFilledByNumber) {
    EXPECT_EQ(Format("%2$s to %1$s, %3$d%%", {"A1", "B2", 7}), "B2 to A1, 7%");
    EXPECT_EQ(Format("%s and %d", {"one", 2}), "one and 2");
    // A placeholder a damaged catalogue names beyond the arguments is left out, not read.
    EXPECT_EQ(Format("%1$s %9$s %x", {"a"}), "a  %x");
}

// The environment's language, on this machine where only C.UTF-8 exists as a locale: the game finds its
// catalogue itself.
TEST_F(PlayersLanguage, TheEnvironmentsLanguageWithoutItsLocale) {
    setenv("LANG", "de_DE.UTF-8", 1);
    UsePlayersLanguage(test::BuildCatalogues());
    EXPECT_STREQ(_("Speech on."), "Sprachausgabe an.");
    EXPECT_EQ(WordsLanguage(), "de");
    setenv("LANGUAGE", "pt_BR:de", 1);
    UsePlayersLanguage(test::BuildCatalogues());
    EXPECT_STREQ(_("Speech on."), "Voz ligada.");
    EXPECT_EQ(WordsLanguage(), "pt-BR");
}

TEST_F(PlayersLanguage, NoCatalogueForTheLanguageLeavesEnglish) {
    setenv("LANG", "de_DE.UTF-8", 1);
    UsePlayersLanguage(test::BuildCatalogues());
    setenv("LANG", "ja_JP.UTF-8", 1);
    UsePlayersLanguage(test::BuildCatalogues());
    EXPECT_STREQ(_("Speech on."), "Speech on.");
    EXPECT_EQ(WordsLanguage(), "en");
    // A damaged catalogue: one line, and English.
    char folder[] = "/tmp/olvendra-catalogues-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string messages = std::string(folder) + "/pl/LC_MESSAGES";
    ASSERT_EQ(
        std::system(("mkdir -p " + messages + " && echo damaged >" + messages + "/olvendra.mo").c_str()), 0);
    setenv("LANG", "pl_PL.UTF-8", 1);
    testing::internal::CaptureStderr();
    UsePlayersLanguage(folder);
    const std::string said = testing::internal::GetCapturedStderr();
    std::system((std::string("rm -rf ") + folder).c_str());
    EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
    EXPECT_STREQ(_("Speech on."), "Speech on.");
}

// Only the messages and the character types follow the locale: numbers stay C's, so the X server's
// "1.5" dots per inch is never read as 1 under a language with a decimal comma.
TEST_F(PlayersLanguage, OnlyMessagesAndCharacterTypesFollowTheLocale) {
    setenv("LC_ALL", "C.UTF-8", 1);
    UsePlayersLanguage(test::BuildCatalogues());
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "C");
}

} // namespace
} // namespace olv
