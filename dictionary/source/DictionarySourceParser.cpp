// Reads the text source of a compiled dictionary (docs/dictionary-source-format.md).
#include "dictionary/source/DictionarySourceParser.h"

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/codes/ArgumentFrame.h"
#include "dictionary/codes/CodeAlphabet.h"
#include "dictionary/lookups/Conjugations.h"
#include "dictionary/source/DictionarySourceError.h"
#include "dictionary/codes/SemanticClassNames.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

// Limits of the compiled format that a source can break.
constexpr std::size_t kMaxFinePOS = 254;
constexpr std::size_t kMaxFeatures = 255;
constexpr std::size_t kMaxParaphrases = 63;
constexpr std::size_t kMaxRenderings = 255;
constexpr std::size_t kMaxForms = 4;
constexpr std::size_t kMaxCodeLength = 24;
// A 12-byte word can be given through words= only; the frame text notation stops at 10 bytes, or
// 11 with a leading "!".
constexpr std::size_t kMaxSlotWord = 12;
constexpr std::size_t kMaxSlotCodes = 8;
constexpr std::size_t kMaxHeadword = 255;

// One value on a line: a bare word or a quoted string, as code page 1252 bytes.
struct Atom {
  std::string text;
  // Quoting takes away special meaning: a quoted "5" is not a number, and a quoted flag, slot name
  // or "-" is not recognised as one.
  bool quoted = false;
};

// A positional value, or name=value[,value...].
struct Item {
  std::string name;  // empty for a positional value
  // Lex puts at least one value here, and exactly one for a positional value, so callers read
  // values[0] without a check.
  std::vector<Atom> values;
};

// Built by appending: GCC 12 at -O3 takes "\"" + std::string for an overlapping copy.
std::string Show(std::string_view text) {
  std::string shown;
  shown.reserve(text.size() + 2);
  shown += '"';
  shown += text;
  shown += '"';
  return shown;
}

// Builds d_ line by line while pointers mark the open entry, fine part of speech, paraphrase and
// rendering. A statement attaches to the innermost level it belongs to, and opening a new element
// first closes the old one with all that hangs below it. Any mistake throws, so no partial
// description gets out. An object serves for one Parse call, which moves the result away.
class Parser {
public:
  Parser(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

  CompiledDictionaryDescription Parse() {
    // A byte order mark left in place would be lexed as a word and refused, since code page 1252
    // has no such character.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    std::size_t start = 0;
    while (start < text_.size()) {
      std::size_t end = text_.find('\n', start);
      // The last line may lack its newline. A text that does end in one gives no extra empty line,
      // because start then equals the size.
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(start, end - start);
      // The lexer does not count a carriage return as a blank, so in a file with CRLF line ends it
      // would stick to the last bare word.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Counted before lexing, so that a mistake found anywhere in the line carries the line's own
      // number, starting at 1.
      ++line_;
      Statement(Lex(line));
      start = end + 1;
    }
    // The end of the text closes whatever is still open: a last rendering without forms is
    // reported here, and a last verb gets its entry.
    CloseEntry();
    ResolveCFBases();
    return std::move(d_);
  }

private:
  [[noreturn]] void Fail(const std::string& problem) const { throw DictionarySourceError(fileName_, line_, problem); }
  [[noreturn]] void FailAt(uint32_t line, const std::string& problem) const {
    throw DictionarySourceError(fileName_, line, problem);
  }

  // ---- Lexing -------------------------------------------------------------------------------

  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  // A value that holds one of these characters must be quoted. In "word#note" the word ends and a
  // comment starts; a quote directly after a bare word is refused by Lex.
  static bool EndsBare(char c) { return IsBlank(c) || c == '=' || c == ',' || c == '"' || c == '#'; }

  // UTF-8 to code page 1252; a character that 1252 cannot hold is an error, not a "?".
  std::string To1252(std::string_view utf8) const {
    // Decoding by hand keeps two mistakes apart: malformed UTF-8 is reported as such, and only
    // well-formed text reaches the conversion that may lack a character.
    std::u16string wide;
    for (std::size_t i = 0; i < utf8.size();) {
      const unsigned char lead = static_cast<unsigned char>(utf8[i]);
      uint32_t cp = 0;
      std::size_t length = 1;
      if (lead < 0x80) {
        cp = lead;
      } else if (lead >= 0xC2 && lead <= 0xDF) {
        cp = lead & 0x1F, length = 2;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        cp = lead & 0x0F, length = 3;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        cp = lead & 0x07, length = 4;
      } else {
        Fail("the text is not valid UTF-8");
      }
      // Checked before the continuation bytes are read, since a sequence cut off at the end would
      // otherwise be read past the view.
      if (i + length > utf8.size()) Fail("the text is not valid UTF-8");
      for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80) Fail("the text is not valid UTF-8");
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 =
        // 0xE9, the letter é.
        cp = (cp << 6) | (next & 0x3F);
      }
      // Two-byte overlong forms need no test, because the lead bytes C0 and C1 were already
      // refused above.
      const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
      if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) Fail("the text is not valid UTF-8");
      if (cp == 0) Fail("a text cannot hold the byte 0");
      if (cp >= 0x10000) {
        // A character above 0xFFFF becomes a surrogate pair: 0x1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00. Code page 1252 holds no such character, so the conversion below then
        // reports it.
        wide += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        wide += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        wide += static_cast<char16_t>(cp);
      }
      i += length;
    }
    bool usedDefault = false;
    std::optional<std::string> narrow = platform::WideToMultiByte(platform::CP_WINDOWS_1252, wide, &usedDefault);
    if (!narrow || usedDefault) Fail(Show(utf8) + " holds a character that code page 1252 cannot hold");
    return *narrow;
  }

  // Expects i on the opening quote and leaves it just past the closing one. Ordinary characters
  // and the escapes for quote and backslash gather in run and are converted together, while a \x
  // byte goes into the text unconverted.
  Atom LexQuoted(std::string_view line, std::size_t& i) const {
    ++i;  // the opening quote
    Atom atom{"", true};
    std::string run;  // UTF-8 not yet converted
    for (;;) {
      if (i >= line.size()) Fail("a quoted text has no closing quote");
      const char c = line[i++];
      if (c == '"') break;
      if (c != '\\') {
        run += c;
        continue;
      }
      if (i >= line.size()) Fail("a quoted text has no closing quote");
      const char escaped = line[i++];
      if (escaped == '"' || escaped == '\\') {
        run += escaped;
      } else if (escaped == 'x') {
        unsigned value = 0;
        const auto* first = line.data() + i;
        // Reads at most two digits, fewer when the line ends, and the test on end then demands
        // both. So \x41B is the byte 0x41 followed by the letter B, and \x4 before the closing
        // quote is refused.
        const auto [end, error] = std::from_chars(first, first + std::min<std::size_t>(2, line.size() - i), value, 16);
        if (error != std::errc() || end != first + 2) Fail("\\x needs two hexadecimal digits");
        i += 2;
        if (value == 0) Fail("a text cannot hold the byte 0");
        // What came before the escape is converted first, which keeps the bytes in order. It also
        // means that a UTF-8 character cannot be completed by a \x byte: its first part alone
        // fails as invalid.
        atom.text += To1252(run);
        run.clear();
        atom.text += static_cast<char>(value);  // a code page 1252 byte as it is
      } else {
        Fail(std::string("unknown escape \\") + escaped + " (use \\\", \\\\ or \\xHH)");
      }
    }
    atom.text += To1252(run);
    return atom;
  }

  Atom LexAtom(std::string_view line, std::size_t& i) const {
    if (i < line.size() && line[i] == '"') return LexQuoted(line, i);
    const std::size_t start = i;
    while (i < line.size() && !EndsBare(line[i])) ++i;
    // Reached for "key=" at the end of a line, for "key=a,,b" and for "key= 5", because no blanks
    // are allowed around "=" or ",". An empty value has to be written as a pair of quotes.
    if (i == start) Fail("a value is missing");
    return {To1252(line.substr(start, i - start)), false};
  }

  // Splits a line into items: pvalues=1,2 is one named item with two values, while two words set
  // apart by a blank are two positional items. A blank line or one with only a comment gives an
  // empty list, which Statement ignores.
  std::vector<Item> Lex(std::string_view line) const {
    std::vector<Item> items;
    std::size_t i = 0;
    for (;;) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i >= line.size() || line[i] == '#') break;
      if (line[i] == ',' || line[i] == '=') Fail(std::string("unexpected ") + Show(line.substr(i, 1)));
      Atom first = LexAtom(line, i);
      Item item;
      // Only a bare word can name an option. For "a"=b the quoted text becomes a positional value,
      // and the check below then refuses the "=".
      if (!first.quoted && i < line.size() && line[i] == '=') {
        item.name = first.text;
        ++i;
        item.values.push_back(LexAtom(line, i));
        while (i < line.size() && line[i] == ',') {
          ++i;
          item.values.push_back(LexAtom(line, i));
        }
      } else {
        item.values.push_back(std::move(first));
      }
      if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
        Fail(std::string("unexpected ") + Show(line.substr(i, 1)) + " after a value");
      }
      items.push_back(std::move(item));
    }
    return items;
  }

  // ---- Values -------------------------------------------------------------------------------

  // A decimal number with an optional sign, or 0x and hexadecimal digits; nothing when the atom
  // is not written as a number. A number too big for 62 bits comes back as one that is.
  static std::optional<int64_t> TryNumber(const Atom& atom) {
    std::string_view text = atom.text;
    if (atom.quoted) return std::nullopt;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
      negative = text[0] == '-';
      text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      base = 16;
      text.remove_prefix(2);
    }
    uint64_t magnitude = 0;
    // The sign is already cut off and from_chars takes none for an unsigned type, so "+-5" is not
    // a number. A value too large for 64 bits still consumes all its digits and is dealt with
    // below.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || end != text.data() + text.size() || error == std::errc::invalid_argument) {
      return std::nullopt;
    }
    constexpr uint64_t kTooBig = uint64_t{1} << 62;
    // One more than 2^62 lies outside every range that this parser asks for, so an enormous number
    // is reported as out of range and not as something other than a number. Its negation also fits
    // in int64_t.
    if (error == std::errc::result_out_of_range || magnitude > kTooBig) magnitude = kTooBig + 1;
    return negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  }

  // Returns a value only when it lies from min to max, both included. Callers narrow the result
  // without another check, so their bounds must suit the field they fill.
  int64_t Number(const Atom& atom, int64_t min, int64_t max, const std::string& what) const {
    const std::optional<int64_t> value = TryNumber(atom);
    if (!value) Fail(what + " " + Show(atom.text) + " is not a number");
    if (*value < min || *value > max) {
      Fail(what + " " + atom.text + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    }
    return *value;
  }

  // A name from a table, or its number.
  uint8_t NameOrNumber(const Atom& atom, const std::vector<std::pair<const char*, uint8_t>>& names, int64_t max,
                       const std::string& what) const {
    for (const auto& [name, value] : names) {
      if (!atom.quoted && atom.text == name) return value;
    }
    // Anything that starts with a digit is judged as a number, so a dialect 9 gets the message
    // about the range instead of the list of names. A quoted digit also comes here and is refused,
    // as quoted text is not a number.
    if (!atom.text.empty() && (std::isdigit(static_cast<unsigned char>(atom.text[0])) != 0)) {
      return static_cast<uint8_t>(Number(atom, 0, max, what));
    }
    std::string known;
    for (const auto& entry : names) known += std::string(known.empty() ? "" : ", ") + entry.first;
    Fail("unknown " + what + " " + Show(atom.text) + " (" + known + ", or 0-" + std::to_string(max) + ")");
  }

  // A grammar symbol by its code (0-32767, which also reaches symbols beyond the name list) or by
  // its name, compared byte for byte. No name is written as a number, so the two never clash.
  uint16_t GrammarSymbol(const Atom& atom) const {
    // TryNumber only decides how the atom is meant and Number then checks the range, so 40000 is
    // reported as outside 0 to 32767 and not as an unknown name.
    if (TryNumber(atom)) return static_cast<uint16_t>(Number(atom, 0, 32767, "the grammar symbol"));
    const int code = FindGrammarSymbol(atom.text);
    if (code < 0) Fail("unknown grammar symbol " + Show(atom.text) + " (a symbol name or a code 0-32767)");
    return static_cast<uint16_t>(code);
  }

  // A translation part of speech by its Spanish letter or by the letter's index (0-511, which also
  // reaches indexes beyond the letter list).
  uint16_t TranslationPOS(const Atom& atom) const {
    if (TryNumber(atom)) return static_cast<uint16_t>(Number(atom, 0, 511, "the translation part of speech"));
    const int code = POSLetters.CodeOf(atom.text);
    if (code < 0) {
      std::string letters;
      for (std::size_t i = 2; i < POSLetters.count; ++i) letters += std::string(i == 2 ? "" : " ") + POSLetters.names[i];
      Fail("unknown Spanish part-of-speech letter " + Show(atom.text) + " (" + letters + ", or 0-511)");
    }
    return static_cast<uint16_t>(code);
  }

  // The length counts code page 1252 bytes after conversion, so é counts as one although UTF-8
  // source takes two. A text of exactly maxLength passes; a longer one is an error and is not cut.
  std::string Text(const Atom& atom, std::size_t maxLength, const std::string& what) const {
    if (atom.text.size() > maxLength) {
      Fail(what + " " + Show(atom.text) + " is " + std::to_string(atom.text.size()) + " bytes, longer than " +
           std::to_string(maxLength));
    }
    return atom.text;
  }

  std::array<uint32_t, 3> FeatureBits(const std::vector<Item>& items, std::size_t from) const {
    std::array<uint32_t, 3> mask{};
    for (std::size_t i = from; i < items.size(); ++i) {
      if (!items[i].name.empty()) Fail("unexpected option " + Show(items[i].name));
      const auto feature = static_cast<uint32_t>(Number(items[i].values[0], 1, 80, "the feature number"));
      // Feature 1 is bit 0 of the first word, feature 33 is bit 0 of the second and feature 80 is
      // bit 15 of the third. A number given twice sets the same bit again.
      mask[(feature - 1) / 32] |= 1u << ((feature - 1) % 32);
    }
    return mask;
  }

  // ---- Statement structure ------------------------------------------------------------------

  // The options of a statement: positional values in order, named values by name, each once.
  struct Options {
    std::vector<Atom> positional;
    std::map<std::string, std::vector<Atom>> named;
  };

  // Skips item 0, the statement word. Unknown and repeated options are refused here, but the
  // number of positional values is left for the caller to check.
  Options Split(const std::vector<Item>& items, const std::string& keyword, std::set<std::string> allowed) const {
    Options options;
    for (std::size_t i = 1; i < items.size(); ++i) {
      const Item& item = items[i];
      if (item.name.empty()) {
        options.positional.push_back(item.values[0]);
        continue;
      }
      if (allowed.count(item.name) == 0) Fail(Show(keyword) + " has no option " + Show(item.name));
      if (!options.named.emplace(item.name, item.values).second) Fail("the option " + Show(item.name) + " is given twice");
    }
    return options;
  }

  // Null means that the option was not given, and the caller then keeps the field's default. The
  // pointer leads into options and is good only as long as that object lives.
  const Atom* One(const Options& options, const std::string& name) const {
    const auto found = options.named.find(name);
    if (found == options.named.end()) return nullptr;
    if (found->second.size() != 1) Fail("the option " + Show(name) + " takes one value");
    return &found->second[0];
  }

  void Positional(const Options& options, const std::string& keyword, std::size_t count, const std::string& what) const {
    if (options.positional.size() != count) Fail(Show(keyword) + " takes " + what);
  }

  void Statement(const std::vector<Item>& items) {
    if (items.empty()) return;
    // Refuses a line that begins with an option such as entry=x, or with a quoted word, before any
    // keyword is compared.
    if (!items[0].name.empty() || items[0].values[0].quoted) Fail("a line starts with a statement word");
    const std::string& keyword = items[0].values[0].text;
    if (keyword == "dictionary-number") return DictionaryNumber(items);
    if (keyword == "category-mask") return CategoryMask(items);
    if (keyword == "kept-word") return KeptWord(items);
    if (keyword == "entry") return Entry(items);
    if (keyword == "pos") return FinePOS(items);
    if (keyword == "feature") return Feature(items);
    if (keyword == "paraphrase") return Paraphrase(items);
    if (keyword == "frame") return Frame(items);
    if (keyword == "mask") return Mask(items);
    if (keyword == "dialect") return Dialect(items);
    if (keyword == "form" || keyword == "fallback") return Form(items, keyword == "fallback");
    if (keyword == "idiom-table") return IdiomTable(items);
    if (keyword == "idiom") return Idiom(items);
    if (keyword == "grammatical-form") return GrammaticalForm(items);
    if (keyword == "verb-forms") return VerbForms(items);
    // Tense names are tried last, so a fixed statement word above would win over a tense of the
    // same name.
    if (const std::optional<SpanishTense> tense = SpanishTenseNamed(keyword)) return TenseForms(items, *tense);
    Fail("unknown statement " + Show(keyword));
  }

  // Statements of the dictionary as a whole end the entry before them.
  void DictionaryLevel(const std::string& keyword) {
    // Comes first so that a pending verb is stored and an unfinished rendering is reported before
    // the new statement counts. A "pos" after such a statement needs a new "entry".
    CloseEntry();
    // The two exempt statements add one item per line and may repeat; the others set a single
    // value or table.
    if (!seen_.insert(keyword).second && keyword != "idiom" && keyword != "grammatical-form") {
      Fail(Show(keyword) + " is given twice");
    }
  }

  void DictionaryNumber(const std::vector<Item>& items) {
    DictionaryLevel("dictionary-number");
    const Options options = Split(items, "dictionary-number", {});
    Positional(options, "dictionary-number", 1, "one number");
    d_.dictionaryNumber = static_cast<uint16_t>(Number(options.positional[0], 0, 65535, "the dictionary number"));
  }

  void CategoryMask(const std::vector<Item>& items) {
    DictionaryLevel("category-mask");
    d_.categoryMask = FeatureBits(items, 1);
  }

  void KeptWord(const std::vector<Item>& items) {
    DictionaryLevel("kept-word");
    const Options options = Split(items, "kept-word", {});
    Positional(options, "kept-word", 1, "one number");
    d_.keptWord = static_cast<uint32_t>(Number(options.positional[0], 0, 0xFFFFFFFF, "the kept word"));
  }

  void IdiomTable(const std::vector<Item>& items) {
    DictionaryLevel("idiom-table");
    Positional(Split(items, "idiom-table", {}), "idiom-table", 0, "nothing");
    // This line alone gives an empty table, which the description tells apart from having none. An
    // "idiom" line sets the flag too, so this statement is needed only for the empty case.
    d_.hasAlmightyIdiomTable = true;
  }

  void Idiom(const std::vector<Item>& items) {
    DictionaryLevel("idiom");
    const Options options = Split(items, "idiom", {});
    Positional(options, "idiom", 3, "a punctuation kind, a text and a value");
    static const std::vector<std::pair<const char*, uint8_t>> kinds = {
        {"period", 0},      {"question-mark", 1}, {"exclamation-mark", 2},  {"dash", 3},
        {"double-quote", 4}, {"single-quote", 5}, {"right-parenthesis", 6}, {"right-bracket", 7}};
    // The result indexes almightyIdioms, so the limit of 7 and the names above must stay in step
    // with the size of that array.
    const uint8_t kind = NameOrNumber(options.positional[0], kinds, 7, "punctuation kind");
    // The range joins signed and unsigned 32-bit values: -1 and 0xFFFFFFFF store the same bits.
    const auto value = static_cast<uint32_t>(Number(options.positional[2], INT32_MIN, UINT32_MAX, "the idiom value"));
    d_.almightyIdioms[kind].push_back({options.positional[1].text, value});
    d_.hasAlmightyIdiomTable = true;
  }

  void GrammaticalForm(const std::vector<Item>& items) {
    DictionaryLevel("grammatical-form");
    const Options options = Split(items, "grammatical-form", {});
    Positional(options, "grammatical-form", 1, "one word");
    d_.grammaticalFormWords.push_back(options.positional[0].text);
  }

  // ---- Entries and what they hold -----------------------------------------------------------

  void CloseRendering() {
    // Only when a rendering closes is it known that no "form" line followed, so the message
    // carries the line of its "dialect" and not the current one. A "fallback" alone does not
    // satisfy the check.
    if (rendering_ != nullptr && rendering_->forms.empty()) {
      FailAt(renderingLine_, "the dialect rendering has no form; give it at least one \"form\" line");
    }
    rendering_ = nullptr;
  }
  void CloseParaphrase() {
    // Each Close function shuts the level below it first, so closing an outer level still runs the
    // check on the innermost rendering.
    CloseRendering();
    paraphrase_ = nullptr;
  }
  void CloseFinePOS() {
    CloseParaphrase();
    finePOS_ = nullptr;
  }
  void CloseEntry() {
    CloseFinePOS();
    entry_ = nullptr;
    // Follows the reset of entry_, because storing the verb's entry may move the entries that the
    // pointer led into.
    CloseVerbForms();
  }

  // ---- A verb's conjugated forms ------------------------------------------------------------

  void CloseVerbForms() {
    if (!verb_) return;
    if (std::none_of(verb_->forms.begin(), verb_->forms.end(), [](const std::string& f) { return !f.empty(); })) {
      FailAt(verb_->line, "the verb " + Show(verb_->infinitive) + " has no forms; give at least one tense line");
    }
    // The entry is stored only now that all tense lines are read. The order still follows the
    // source, since "entry" and "verb-forms" both close the open verb before they begin.
    d_.entries.push_back(ConjugationEntry(verb_->infinitive, verb_->forms));
    verb_.reset();
  }

  void VerbForms(const std::vector<Item>& items) {
    // Ends the previous entry or the previous verb, whichever is open, so the two kinds of block
    // cannot nest.
    CloseEntry();
    const Options options = Split(items, "verb-forms", {});
    Positional(options, "verb-forms", 1, "one infinitive");
    const std::string& infinitive = options.positional[0].text;
    if (!IsStorableConjugatedForm(infinitive)) Fail("the infinitive " + Show(infinitive) + " is not one word");
    // The limit applies to the headword that ConjugationHeadword builds from the infinitive, not
    // to the infinitive as written.
    if (ConjugationHeadword(infinitive).size() > kMaxHeadword) Fail("the infinitive " + Show(infinitive) + " is too long");
    verb_.emplace();
    verb_->infinitive = infinitive;
    verb_->line = line_;
  }

  // "present yo tú él nosotros vosotros ellos", "gerund FORM", "participle MS FS MP FP"; "-"
  // leaves a form out.
  void TenseForms(const std::vector<Item>& items, SpanishTense tense) {
    const std::string keyword(SpanishTenseName(tense));
    if (!verb_) Fail(Show(keyword) + " needs a \"verb-forms\" before it");
    const Options options = Split(items, keyword, {});
    const std::size_t count = SpanishTenseFormCount(tense);
    Positional(options, keyword, count, count == 1 ? std::string("one form") : std::to_string(count) + " forms");
    // A tense owns consecutive slots of the table, and value i goes to slot first + i. A form left
    // out must therefore still be written as "-", or the later ones would shift.
    const std::size_t first = SpanishTenseFirstSlot(tense);
    if (!verb_->tensesSeen.insert(tense).second) Fail(Show(keyword) + " is given twice for this verb");
    for (std::size_t i = 0; i < count; ++i) {
      const Atom& form = options.positional[i];
      // The slot stays empty, which is how the table marks a missing form. A verb whose tense
      // lines hold nothing but "-" is refused when it closes.
      if (!form.quoted && form.text == "-") continue;
      if (!IsStorableConjugatedForm(form.text)) Fail("the form " + Show(form.text) + " is not one word without \"|\"");
      // A "-" in this column was skipped above, so getting here with i at 0 means that a form was
      // written for a person the imperative does not have.
      if (tense == SpanishTense::kImperative && i == 0) Fail("the imperative has no first person singular; write \"-\"");
      verb_->forms[first + i] = form.text;
    }
  }

  void Entry(const std::vector<Item>& items) {
    CloseEntry();
    const Options options = Split(items, "entry", {});
    Positional(options, "entry", 1, "one headword");
    if (options.positional[0].text.empty()) Fail("the headword is empty");
    // Starts without fine parts of speech; later "pos" lines add them. Two "entry" lines with the
    // same headword give two entries, as nothing is merged here.
    d_.entries.push_back({options.positional[0].text, {}});
    entry_ = &d_.entries.back();
  }

  void FinePOS(const std::vector<Item>& items) {
    if (entry_ == nullptr) Fail("\"pos\" needs an \"entry\" before it");
    CloseFinePOS();
    if (entry_->finePOSes.size() == kMaxFinePOS) Fail("an entry holds at most 254 fine parts of speech");
    const Options options = Split(items, "pos", {"id", "cf", "priority", "pvalues", "codes"});
    if (options.positional.empty()) Fail("\"pos\" takes a grammar symbol first");
    FinePOSDescription f;
    f.grammarSymbol = GrammarSymbol(options.positional[0]);
    for (std::size_t i = 1; i < options.positional.size(); ++i) {
      const Atom& flag = options.positional[i];
      // Stays null for a quoted or unknown word, which the check below then reports. A flag given
      // twice just sets the same field again.
      bool* target = nullptr;
      if (!flag.quoted) {
        if (flag.text == "primed") target = &f.primed;
        if (flag.text == "lexical") target = &f.lexicalFlag;
        if (flag.text == "hidden") target = &f.hidden;
        if (flag.text == "blocked") target = &f.blocked;
        if (flag.text == "no-begin") target = &f.cannotBeginSent;
        if (flag.text == "no-end") target = &f.cannotEndSent;
        if (flag.text == "no-begin-end") target = &f.cannotBeginAndEndSent;
      }
      if (target == nullptr) {
        Fail("unknown fine-POS flag " + Show(flag.text) +
             " (primed, lexical, hidden, blocked, no-begin, no-end, no-begin-end)");
      }
      *target = true;
    }
    if (const Atom* priority = One(options, "priority")) f.priority = static_cast<uint8_t>(Number(*priority, 0, 7, "the priority"));
    if (const auto pvalues = options.named.find("pvalues"); pvalues != options.named.end()) {
      if (pvalues->second.size() != 2) Fail("\"pvalues\" takes two values, the first and the second p-value");
      f.firstPValue = static_cast<int16_t>(Number(pvalues->second[0], -32768, 32767, "the p-value"));
      f.secondPValue = static_cast<int16_t>(Number(pvalues->second[1], -32768, 32767, "the p-value"));
    }
    if (const auto codes = options.named.find("codes"); codes != options.named.end()) {
      if (codes->second.size() > 3) Fail("\"codes\" takes at most three code strings");
      // Strings fill the codes by position, so a single one goes into codes[0] and the others keep
      // their defaults.
      for (std::size_t k = 0; k < codes->second.size(); ++k) f.codes[k] = Text(codes->second[k], kMaxCodeLength, "the code string");
    }
    // Taken before the push, when the size is still the index that the new element will get: the
    // third "pos" of the second entry is {1, 2}. Indexes stay good when the vectors grow and move
    // their elements, which pointers would not.
    const FinePOSPlace place{static_cast<uint32_t>(d_.entries.size() - 1), static_cast<uint32_t>(entry_->finePOSes.size())};
    if (const Atom* id = One(options, "id")) {
      // On a duplicate, emplace leaves the first holder in place, so the message can name the line
      // where the label was defined.
      if (!labels_.emplace(id->text, std::make_pair(place, line_)).second) {
        Fail("the label " + Show(id->text) + " is already used on line " + std::to_string(labels_.at(id->text).second));
      }
    }
    // Only noted here, because the base may stand further down; ResolveCFBases joins the two after
    // the last line.
    if (const Atom* cf = One(options, "cf")) cfReferences_.push_back({place, cf->text, line_});
    finePOSIsMember_ = One(options, "cf") != nullptr;
    entry_->finePOSes.push_back(std::move(f));
    finePOS_ = &entry_->finePOSes.back();
  }

  void RequireBase(const std::string& keyword) const {
    if (finePOS_ == nullptr) Fail(Show(keyword) + " needs a \"pos\" before it");
    if (finePOSIsMember_) {
      Fail(Show(keyword) + " cannot follow a CF member (a \"pos\" with cf=); features and paraphrases belong on its CF base");
    }
  }

  void Feature(const std::vector<Item>& items) {
    RequireBase("feature");
    // Ends the open paraphrase, so a "frame", "mask" or "dialect" after a "feature" line needs a
    // new "paraphrase".
    CloseParaphrase();
    const Options options = Split(items, "feature", {});
    Positional(options, "feature", 2, "a feature number and a value");
    if (finePOS_->features.size() == kMaxFeatures) Fail("a fine POS holds at most 255 features");
    // Features are kept in source order, and a number given twice for one fine POS is stored
    // twice.
    finePOS_->features.push_back({static_cast<uint32_t>(Number(options.positional[0], 1, 80, "the feature number")),
                                  static_cast<uint16_t>(Number(options.positional[1], 0, 65535, "the feature value"))});
  }

  void Paraphrase(const std::vector<Item>& items) {
    RequireBase("paraphrase");
    CloseParaphrase();
    if (finePOS_->paraphrases.size() == kMaxParaphrases) Fail("a fine POS holds at most 63 paraphrases");
    const Options options = Split(items, "paraphrase", {"key", "pvalue", "pos"});
    ParaphraseDescription p;
    for (const Atom& flag : options.positional) {
      if (flag.quoted || flag.text != "blocked") Fail("unknown paraphrase flag " + Show(flag.text) + " (blocked)");
      p.blocked = true;
    }
    if (const Atom* key = One(options, "key")) p.translationKey = static_cast<int32_t>(Number(*key, INT32_MIN, INT32_MAX, "the translation key"));
    if (const Atom* pvalue = One(options, "pvalue")) p.pValue = static_cast<int16_t>(Number(*pvalue, -32768, 32767, "the p-value"));
    if (const Atom* pos = One(options, "pos")) p.translationPOS = TranslationPOS(*pos);
    finePOS_->paraphrases.push_back(std::move(p));
    paraphrase_ = &finePOS_->paraphrases.back();
    // The flag speaks of the current paraphrase only; left set, it would refuse slot lines for a
    // paraphrase that has no frame yet.
    frameFromText_ = false;
  }

  void RequireParaphrase(const std::string& keyword) const {
    if (paraphrase_ == nullptr) Fail(Show(keyword) + " needs a \"paraphrase\" before it");
  }

  // One argument slot in raw values, or the whole frame as one quoted frame text.
  void Frame(const std::vector<Item>& items) {
    RequireParaphrase("frame");
    // The open rendering ends here, so a "form" after a "frame" needs a new "dialect" line.
    CloseRendering();
    const Options options = Split(items, "frame", {"flags", "codes", "words"});
    // The quotes tell the two notations apart: one quoted value is a whole frame text, one bare
    // word names a slot.
    if (options.positional.size() == 1 && options.positional[0].quoted) {
      if (!options.named.empty()) Fail("a frame text takes no options");
      return FrameText(options.positional[0].text);
    }
    if (frameFromText_) Fail("the argument frame is already given in full by a frame text");
    Positional(options, "frame", 1, "a slot (subject, object1 or object2) and options");
    static const std::vector<std::pair<const char*, uint8_t>> slots = {{"subject", 0}, {"object1", 1}, {"object2", 2}};
    const Atom& slotName = options.positional[0];
    const auto found = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return !slotName.quoted && slotName.text == s.first; });
    if (found == slots.end()) Fail("unknown argument slot " + Show(slotName.text) + " (subject, object1, object2)");
    if (!paraphrase_->argumentFrame) {
      paraphrase_->argumentFrame.emplace();
      // Cleared together with the creation of the frame, since the marks may still be those of an
      // earlier paraphrase.
      frameSlotsSeen_ = {};
    }
    if (frameSlotsSeen_[found->second]) Fail("the slot " + Show(found->first) + " is given twice");
    frameSlotsSeen_[found->second] = true;
    ArgumentSlotDescription& slot = paraphrase_->argumentFrame->slots[found->second];
    if (const Atom* flags = One(options, "flags")) slot.flags = static_cast<uint8_t>(Number(*flags, 0, 7, "the slot flags"));
    if (const auto codes = options.named.find("codes"); codes != options.named.end()) {
      if (codes->second.size() > kMaxSlotCodes) Fail("a slot holds at most 8 class codes");
      for (const Atom& code : codes->second) {
        const int64_t value = Number(code, -32768, 65535, "the class code");
        if (value == 0) Fail("the class code 0 would end the slot's code list");
        // A negative value wraps to 16 bits, so -5 is stored as 65531 and may be written either
        // way.
        slot.codes.push_back(static_cast<uint16_t>(value));  // an excluded class is its negative
      }
    }
    if (const auto words = options.named.find("words"); words != options.named.end()) {
      if (words->second.size() > 2) Fail("a slot holds at most two words");
      slot.firstWord = Text(words->second[0], kMaxSlotWord, "the word");
      if (words->second.size() == 2) slot.secondWord = Text(words->second[1], kMaxSlotWord, "the word");
      if (slot.firstWord.empty() && !slot.secondWord.empty()) Fail("a second word needs a first word");
    }
  }

  // The frame notation ("SUBJ human OBJ1 -animate \"pay\""), read by ParseArgumentFrame. That
  // reader skips what it does not know and drops what does not fit; here each of those is a
  // mistake, so that a typing error never silently changes a frame.
  void FrameText(const std::string& text) {
    // Refuses a second frame text as well as one that follows slot lines. The opposite order, a
    // slot line after a frame text, is caught in Frame through frameFromText_.
    if (paraphrase_->argumentFrame) Fail("the paraphrase already has an argument frame");
    std::size_t codes = 0;
    std::size_t words = 0;
    std::string_view rest = text;
    // A fixed set of blanks, which unlike std::isspace does not depend on the locale and takes
    // negative char values without harm.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    for (;;) {
      while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
      if (rest.empty()) break;
      std::size_t length = 0;
      while (length < rest.size() && !isSpace(rest[length])) ++length;
      const std::string_view word = rest.substr(0, length);
      rest.remove_prefix(length);
      if (word == "N" || word == "SUBJ" || word == "OBJ1" || word == "OBJ2") {
        // The limits of eight codes and two words hold for each slot, so every slot heading starts
        // both counts anew.
        codes = words = 0;
      } else if (word.front() == '"') {
        // The notation drops the quotes, and keeps 10 bytes of a word (11 when it begins with "!").
        const std::size_t inner = word.size() >= 2 ? word.size() - 2 : 0;
        const std::size_t keeps = word.size() >= 2 && word[1] == '!' ? 11 : 10;
        // Words are split at blanks before their quotes are looked at, so a quoted phrase of two
        // words fails here on its first part. A lone quote character fails too, as it cannot be
        // both the opening and the closing one.
        if (word.size() < 2 || word.back() != '"') Fail("the frame word " + Show(word) + " has no closing quote");
        if (inner > keeps) {
          Fail("the frame word " + Show(word) + " is longer than " + std::to_string(keeps) + " bytes");
        }
        if (++words > 2) Fail("a slot holds at most two words: " + Show(word));
      } else {
        const std::string_view name = word.front() == '+' || word.front() == '-' ? word.substr(1) : word;
        // Code 0 is refused together with unknown names, because a 0 would end the slot's code
        // list.
        if (SemanticClassNames.CodeOf(name) <= 0) Fail("unknown semantic class " + Show(word) + " in the frame text");
        if (++codes > kMaxSlotCodes) Fail("a slot holds at most 8 class codes: " + Show(word));
      }
    }
    // The C string holds the whole text, because the lexer refuses the byte 0 both in plain text
    // and as an escape.
    const ArgumentFrame parsed = ParseArgumentFrame(text.c_str());
    ArgumentFrameDescription& frame = paraphrase_->argumentFrame.emplace();
    for (std::size_t s = 0; s < 3; ++s) {
      const ArgumentSlotInfo& from = parsed.slots[s];
      ArgumentSlotDescription& slot = frame.slots[s];
      // Copies only the bits that kValueFlags covers, so any other bit that the reader sets does
      // not reach the description.
      slot.flags = from.flags & ArgumentSlotInfo::kValueFlags;
      slot.codes.assign(from.codes, from.codes + from.CodeCount());
      // A word that fills all kWordSize bytes has no NUL after it; the bounded search then stops
      // at the end of the array and takes the word whole.
      const auto wordAt = [&](std::size_t w) {
        const char* bytes = from.words[w];
        return std::string(bytes, std::find(bytes, bytes + ArgumentSlotInfo::kWordSize, '\0'));
      };
      slot.firstWord = wordAt(0);
      // A second word is taken only after a first one, the same rule that Frame enforces for
      // words=.
      if (!slot.firstWord.empty()) slot.secondWord = wordAt(1);
    }
    frameFromText_ = true;
  }

  void Mask(const std::vector<Item>& items) {
    RequireParaphrase("mask");
    CloseRendering();
    if (paraphrase_->featureMask) Fail("the paraphrase already has a \"mask\"");
    paraphrase_->featureMask = FeatureBits(items, 1);
  }

  void Dialect(const std::vector<Item>& items) {
    RequireParaphrase("dialect");
    CloseRendering();
    if (paraphrase_->renderings.size() == kMaxRenderings) Fail("a paraphrase holds at most 255 dialect renderings");
    const Options options = Split(items, "dialect", {"pattern", "code"});
    Positional(options, "dialect", 1, "a dialect and options");
    static const std::vector<std::pair<const char*, uint8_t>> dialects = {
        {"common", 0}, {"latin", 1}, {"spain", 2}, {"mexico", 3}, {"peru", 4}, {"argentina", 5}};
    RenderingDescription r;
    // The numbers 6 and 7 are accepted although they have no name in the table.
    r.dialect = NameOrNumber(options.positional[0], dialects, 7, "dialect");
    if (const Atom* pattern = One(options, "pattern")) r.transferPattern = pattern->text;
    if (const Atom* code = One(options, "code")) r.translationCode = code->text;
    paraphrase_->renderings.push_back(std::move(r));
    rendering_ = &paraphrase_->renderings.back();
    // Kept for CloseRendering, which runs when a later line has already become the current one.
    renderingLine_ = line_;
  }

  void Form(const std::vector<Item>& items, bool fallback) {
    const std::string keyword = fallback ? "fallback" : "form";
    if (rendering_ == nullptr) Fail(Show(keyword) + " needs a \"dialect\" before it");
    const Options options = Split(items, keyword, {});
    Positional(options, keyword, 2, "an inflection key and a text");
    FormDescription form{static_cast<uint32_t>(Number(options.positional[0], 0, 0xFFFFFFFF, "the inflection key")),
                         options.positional[1].text};
    if (fallback) {
      if (rendering_->fallback) Fail("the rendering already has a \"fallback\"");
      rendering_->fallback = std::move(form);
    } else {
      if (rendering_->forms.size() == kMaxForms) Fail("a rendering holds at most 4 forms");
      rendering_->forms.push_back(std::move(form));
    }
    // A fallback takes up one of the four slots. Testing after both kinds of line makes their
    // order irrelevant: three forms and a fallback fit, and a fourth form fails whether it comes
    // before or after the fallback.
    if (rendering_->fallback && rendering_->forms.size() == kMaxForms) {
      Fail("a rendering with four forms has no free slot for a \"fallback\"");
    }
  }

  // Labels may be used before the "pos" that carries them, so CF bases are joined at the end.
  void ResolveCFBases() {
    // The first pass turns labels into places and refuses an unknown label or a reference to
    // itself. Each message uses the line noted with the reference, since line_ now stands at the
    // last line.
    for (const CFReference& reference : cfReferences_) {
      const auto found = labels_.find(reference.label);
      if (found == labels_.end()) FailAt(reference.line, "no \"pos\" has the id " + Show(reference.label));
      if (found->second.first == reference.member) FailAt(reference.line, "a fine POS cannot be its own CF base");
      d_.entries[reference.member.entry].finePOSes[reference.member.finePOS].cfBase = found->second.first;
    }
    // Needs a pass of its own, because only now is every cfBase set: if a names b and b names c, b
    // may still have looked like a base when a was joined. Refusing this keeps the links one level
    // deep and rules out cycles.
    for (const CFReference& reference : cfReferences_) {
      const auto& [base, baseLine] = labels_.at(reference.label);
      if (d_.entries[base.entry].finePOSes[base.finePOS].cfBase) {
        FailAt(reference.line, "the CF base " + Show(reference.label) + " (line " + std::to_string(baseLine) +
                                   ") is itself a CF member");
      }
    }
  }

  struct CFReference {
    FinePOSPlace member;
    std::string label;
    uint32_t line;
  };

  std::string_view text_;
  // A reference, so the caller's string must live as long as the parser; the same goes for the
  // characters behind text_.
  const std::string& fileName_;
  uint32_t line_ = 0;
  CompiledDictionaryDescription d_;
  std::set<std::string> seen_;
  // Like finePOS_, paraphrase_ and rendering_, this leads to the last element of a vector inside
  // d_. Adding to such a vector may move its elements, so close the old element before the push
  // and set the pointer again after it.
  EntryDescription* entry_ = nullptr;
  FinePOSDescription* finePOS_ = nullptr;
  bool finePOSIsMember_ = false;
  ParaphraseDescription* paraphrase_ = nullptr;
  std::array<bool, 3> frameSlotsSeen_{};
  bool frameFromText_ = false;  // the current paraphrase's frame came from a frame text
  RenderingDescription* rendering_ = nullptr;
  uint32_t renderingLine_ = 0;
  struct OpenVerb {
    std::string infinitive;
    uint32_t line = 0;
    // An empty string marks a form that was left out.
    ConjugationTable forms;
    std::set<SpanishTense> tensesSeen;
  };
  std::optional<OpenVerb> verb_;  // the "verb-forms" block being read
  // Maps a label to the fine POS that carries it and to its source line, which only the error
  // messages need.
  std::map<std::string, std::pair<FinePOSPlace, uint32_t>> labels_;
  std::vector<CFReference> cfReferences_;
};

}  // namespace

// Throws DictionarySourceError at the first mistake, so a description that is returned has passed
// all the checks above. The file name serves only for messages; no file is opened here.
CompiledDictionaryDescription ParseDictionarySource(std::string_view text, const std::string& fileName) {
  return Parser(text, fileName).Parse();
}
