// The catalogue in use, its reader and the plural rules of its header, and the filling of placeholders.
#include "app/platform/Translation.h"

#include <cctype>

#include "app/platform/Bytes.h"

namespace olv {

namespace {

std::unique_ptr<Catalogue>& InUse() {
    static std::unique_ptr<Catalogue> catalogue;
    return catalogue;
}

// 1. Plural rules: a small parser of the C expressions that Plural-Forms headers use, by precedence from
//    the lowest: ?:, ||, &&, == !=, < > <= >=, + -, * / %, !, then n, numbers and parentheses.

// The kinds of node besides the operators' own characters.
constexpr int32_t kCount = 'n';
constexpr int32_t kNumber = '0';
constexpr int32_t kOr = '|';
constexpr int32_t kAnd = '&';
constexpr int32_t kEqual = '=';
constexpr int32_t kNotEqual = 'N';
constexpr int32_t kLessEqual = 'l';
constexpr int32_t kGreaterEqual = 'g';
// Deeper nesting or a longer rule than any language's is taken for a damaged header, not followed down
// the stack (the longest rules, Arabic's and Slovenian's, have some 50 nodes).
constexpr int32_t kMaxDepth = 64;
constexpr size_t kMaxNodes = 400;

class RuleParser {
public:
    RuleParser(const std::string& text, std::vector<PluralRule::Node>& nodes) : text_(text), nodes_(nodes) {}

    // The whole text as one expression; -1 when it is not one.
    int32_t Whole() {
        const int32_t root = Choice(0);
        Skip();
        return failed_ || at_ != text_.size() ? -1 : root;
    }

private:
    void Skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    bool Take(const char* token) {
        Skip();
        const std::string_view rest(text_.c_str() + at_);
        const std::string_view wanted(token);
        if (rest.substr(0, wanted.size()) != wanted) return false;
        // "<" is not the start of "<=", nor "|" of "||" alone.
        if (wanted.size() == 1 && rest.size() > 1 && rest[1] == '=' &&
            (wanted == "<" || wanted == ">" || wanted == "!"))
            return false;
        at_ += wanted.size();
        return true;
    }
    int32_t Add(int32_t op, int32_t a = -1, int32_t b = -1, int32_t c = -1, uint64_t value = 0) {
        if (nodes_.size() >= kMaxNodes) return Fail();
        nodes_.push_back({op, value, a, b, c});
        return static_cast<int32_t>(nodes_.size() - 1);
    }
    int32_t Fail() {
        failed_ = true;
        return -1;
    }

    int32_t Choice(int32_t depth) {
        if (depth > kMaxDepth) return Fail();
        const int32_t test = Binary(0, depth);
        if (failed_ || !Take("?")) return test;
        const int32_t yes = Choice(depth + 1);
        if (failed_ || !Take(":")) return Fail();
        const int32_t no = Choice(depth + 1);
        return failed_ ? -1 : Add('?', test, yes, no);
    }

    // The binary operators by level, the lowest first.
    int32_t Binary(int32_t level, int32_t depth) {
        struct Operator {
            const char* token;
            int32_t op;
        };
        static const std::vector<std::vector<Operator>> kLevels = {
            {{"||", kOr}},
            {{"&&", kAnd}},
            {{"==", kEqual}, {"!=", kNotEqual}},
            {{"<=", kLessEqual}, {">=", kGreaterEqual}, {"<", '<'}, {">", '>'}},
            {{"+", '+'}, {"-", '-'}},
            {{"*", '*'}, {"/", '/'}, {"%", '%'}},
        };
        if (level == static_cast<int32_t>(kLevels.size())) return Unary(depth);
        int32_t left = Binary(level + 1, depth);
        for (bool more = true; more && !failed_;) {
            more = false;
            for (const Operator& candidate : kLevels[static_cast<size_t>(level)]) {
                if (!Take(candidate.token)) continue;
                const int32_t right = Binary(level + 1, depth);
                if (failed_) return -1;
                left = Add(candidate.op, left, right);
                more = true;
                break;
            }
        }
        return failed_ ? -1 : left;
    }

    int32_t Unary(int32_t depth) {
        if (depth > kMaxDepth) return Fail();
        if (Take("!")) {
            const int32_t operand = Unary(depth + 1);
            return failed_ ? -1 : Add('!', operand);
        }
        if (Take("(")) {
            const int32_t inner = Choice(depth + 1);
            return failed_ || !Take(")") ? Fail() : inner;
        }
        Skip();
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            return Add(kCount);
        }
        if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return Fail();
        uint64_t value = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            if (value > 1000000000) return Fail(); // no rule counts that high
            value = value * 10 + static_cast<uint64_t>(text_[at_++] - '0');
        }
        return Add(kNumber, -1, -1, -1, value);
    }

    const std::string& text_;
    std::vector<PluralRule::Node>& nodes_;
    size_t at_ = 0;
    bool failed_ = false;
};

uint64_t Evaluate(const std::vector<PluralRule::Node>& nodes, int32_t at, uint64_t n) {
    const PluralRule::Node& node = nodes[static_cast<size_t>(at)];
    const auto a = [&] { return Evaluate(nodes, node.A, n); };
    const auto b = [&] { return Evaluate(nodes, node.B, n); };
    switch (node.Op) {
    case kCount:
        return n;
    case kNumber:
        return node.Value;
    case '?':
        return a() != 0 ? b() : Evaluate(nodes, node.C, n);
    case kOr:
        return a() != 0 || b() != 0;
    case kAnd:
        return a() != 0 && b() != 0;
    case kEqual:
        return a() == b();
    case kNotEqual:
        return a() != b();
    case '<':
        return a() < b();
    case '>':
        return a() > b();
    case kLessEqual:
        return a() <= b();
    case kGreaterEqual:
        return a() >= b();
    case '+':
        return a() + b();
    case '-':
        return a() - b();
    case '*':
        return a() * b();
    case '/':
    case '%': {
        // A division by zero is a damaged rule's: form 0 rather than a crash.
        const uint64_t divisor = b();
        if (divisor == 0) return 0;
        return node.Op == '/' ? a() / divisor : a() % divisor;
    }
    case '!':
        return a() == 0;
    default:
        return 0;
    }
}

// 2. The header: "Name: value" lines.
std::string HeaderField(const std::string& header, const std::string& name) {
    size_t at = 0;
    while (at < header.size()) {
        const size_t end = std::min(header.find('\n', at), header.size());
        const std::string_view line(header.c_str() + at, end - at);
        if (line.substr(0, name.size() + 1) == name + ":") {
            std::string value(line.substr(name.size() + 1));
            const size_t first = value.find_first_not_of(' ');
            return first == std::string::npos ? "" : value.substr(first);
        }
        at = end + 1;
    }
    return "";
}

// "nplurals=3; plural=(n==1 ? 0 : ...);" as its count of forms and its rule; false when it is not one.
bool ReadPluralForms(const std::string& field, uint64_t& forms, PluralRule& rule) {
    const size_t count = field.find("nplurals=");
    const size_t plural = field.find("plural=", count == std::string::npos ? 0 : count + 9);
    if (count == std::string::npos || plural == std::string::npos) return false;
    const char* digits = field.c_str() + count + 9;
    forms = 0;
    for (; std::isdigit(static_cast<unsigned char>(*digits)) && forms < 100; ++digits) {
        forms = forms * 10 + static_cast<uint64_t>(*digits - '0');
    }
    std::string expression = field.substr(plural + 7);
    const size_t end = expression.find(';');
    if (end != std::string::npos) expression.resize(end);
    return forms >= 1 && forms < 100 && rule.Parse(expression);
}

// The numbers of a .mo file, in the byte order of the machine that wrote it: its magic number tells which.
class MoNumbers {
public:
    MoNumbers(const std::vector<uint8_t>& bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}
    // The number at `at`; false when it lies beyond the file.
    bool At(uint64_t at, uint32_t& number) const {
        if (at + 4 > bytes_.size()) return false;
        const uint8_t* p = bytes_.data() + at;
        number = swapped_ ? uint32_t{p[3]} | uint32_t{p[2]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[0]} << 24
                          : ReadLittle32(p);
        return true;
    }
    // Entry `index` of the string table at `table`: its bytes, without the NUL the format puts after
    // each. False when it reaches beyond the file.
    bool String(uint32_t table, uint32_t index, std::string& text) const {
        const uint64_t entry = uint64_t{table} + uint64_t{index} * 8;
        uint32_t length = 0;
        uint32_t offset = 0;
        if (!At(entry, length) || !At(entry + 4, offset)) return false;
        if (uint64_t{offset} + length + 1 > bytes_.size()) return false;
        text.assign(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
        return true;
    }

private:
    const std::vector<uint8_t>& bytes_;
    bool swapped_;
};

// "pt_BR.UTF-8@euro" or "pt-BR" as the names gettext looks for, the most precise first.
std::vector<std::string> NamesFor(std::string wanted) {
    for (char& c : wanted) c = c == '-' ? '_' : c;
    std::string modifier;
    const size_t at = wanted.find('@');
    if (at != std::string::npos) {
        modifier = wanted.substr(at);
        wanted.resize(at);
    }
    const size_t dot = wanted.find('.');
    if (dot != std::string::npos) wanted.resize(dot);
    const std::string language = wanted.substr(0, wanted.find('_'));
    std::vector<std::string> names;
    for (const std::string& name : {wanted, language}) {
        if (!modifier.empty()) names.push_back(name + modifier);
        names.push_back(name);
    }
    return names;
}

} // namespace

PluralRule::PluralRule() {
    Parse("n != 1");
}

bool PluralRule::Parse(const std::string& expression) {
    std::vector<Node> nodes;
    const int32_t root = RuleParser(expression, nodes).Whole();
    if (root < 0) return false;
    nodes_ = std::move(nodes);
    root_ = root;
    return true;
}

uint64_t PluralRule::FormOf(uint64_t n) const {
    return Evaluate(nodes_, root_, n);
}

bool Catalogue::Read(const std::vector<uint8_t>& bytes, std::string& error) {
    // 1. The header: magic, revision, count, the tables of originals and translations.
    constexpr uint32_t kMagic = 0x950412de;
    constexpr uint32_t kSwappedMagic = 0xde120495;
    const uint32_t magic = bytes.size() >= 4 ? ReadLittle32(bytes.data()) : 0;
    if (magic != kMagic && magic != kSwappedMagic) {
        error = "it is not a compiled catalogue";
        return false;
    }
    const MoNumbers numbers(bytes, magic == kSwappedMagic);
    uint32_t revision = 0;
    uint32_t count = 0;
    uint32_t originals = 0;
    uint32_t translations = 0;
    if (!numbers.At(4, revision) || !numbers.At(8, count) || !numbers.At(12, originals) ||
        !numbers.At(16, translations)) {
        error = "it ends within its header";
        return false;
    }
    if (revision >> 16 > 1) {
        error = "its format is a later one than this game reads";
        return false;
    }
    // 2. Each message: its original (the singular up to a NUL, after a context and \4 when it has one)
    //    and its forms; the header is the translation of "".
    std::unordered_map<std::string, std::vector<std::string>> messages;
    std::string language;
    PluralRule plural;
    uint64_t forms = 2;
    for (uint32_t i = 0; i < count; ++i) {
        std::string english;
        std::string translated;
        if (!numbers.String(originals, i, english) || !numbers.String(translations, i, translated)) {
            error = "message " + std::to_string(i + 1) + " reaches beyond its end";
            return false;
        }
        english.resize(std::min(english.find('\0'), english.size()));
        if (!english.empty()) {
            messages[english] = SplitAt(translated, '\0');
            continue;
        }
        language = HeaderField(translated, "Language");
        const std::string field = HeaderField(translated, "Plural-Forms");
        if (!field.empty() && !ReadPluralForms(field, forms, plural)) {
            error = "its Plural-Forms are no rule: " + field;
            return false;
        }
    }
    messages_ = std::move(messages);
    language_ = language;
    plural_ = plural;
    forms_ = forms;
    return true;
}

const char* Catalogue::Find(const char* english) const {
    const auto found = messages_.find(english);
    if (found == messages_.end() || found->second.empty() || found->second[0].empty()) return nullptr;
    return found->second[0].c_str();
}

const char* Catalogue::FindForm(const char* one, int64_t count) const {
    const auto found = messages_.find(one);
    if (found == messages_.end()) return nullptr;
    // gettext takes the count as unsigned: a negative one is no count the game says.
    const uint64_t form = plural_.FormOf(static_cast<uint64_t>(count < 0 ? -count : count));
    if (form >= forms_ || form >= found->second.size() || found->second[form].empty()) return nullptr;
    return found->second[form].c_str();
}

const char* _(const char* english) {
    const Catalogue* catalogue = InUse().get();
    const char* translated = catalogue != nullptr ? catalogue->Find(english) : nullptr;
    return translated != nullptr ? translated : english;
}

const char* _n(const char* one, const char* other, int64_t count) {
    const Catalogue* catalogue = InUse().get();
    const char* translated = catalogue != nullptr ? catalogue->FindForm(one, count) : nullptr;
    if (translated != nullptr) return translated;
    return count == 1 ? one : other;
}

std::string Format(const char* sentence, std::initializer_list<FormatArg> args) {
    std::string text;
    size_t next = 0; // for a placeholder without a number, %s, as C's printf counts them
    for (const char* c = sentence; *c != '\0'; ++c) {
        if (*c != '%') {
            text += *c;
            continue;
        }
        if (c[1] == '%') {
            text += '%';
            ++c;
            continue;
        }
        // %N$s or %N$d, or %s / %d.
        const char* at = c + 1;
        size_t index = next++;
        if (std::isdigit(static_cast<unsigned char>(*at)) && at[1] == '$') {
            index = static_cast<size_t>(*at - '1');
            at += 2;
        }
        if (*at != 's' && *at != 'd') {
            text += *c; // not a placeholder: kept as written
            continue;
        }
        if (index < args.size()) text += (args.begin() + index)->Text();
        c = at;
    }
    return text;
}

void UseCatalogue(std::unique_ptr<Catalogue> catalogue) {
    InUse() = std::move(catalogue);
}

std::string WordsLanguage() {
    const Catalogue* catalogue = InUse().get();
    if (catalogue == nullptr || catalogue->Language().empty()) return "en";
    std::string tag = catalogue->Language();
    for (char& c : tag) c = c == '_' ? '-' : c;
    return tag.substr(0, tag.find_first_of(".@"));
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return parts;
        at = end + 1;
    }
}

std::string ChooseCatalogue(const std::vector<std::string>& wanted,
                            const std::function<bool(const std::string&)>& has) {
    for (const std::string& language : wanted) {
        if (language.empty()) continue;
        for (const std::string& name : NamesFor(language)) {
            if (name == "en") return ""; // the game's own words
            if (has(name)) return name;
        }
    }
    return "";
}

} // namespace olv
