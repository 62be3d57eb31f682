// The converter from numeric tree-rule forms to named ones, one line at a time.
#include "grammar/source/GrammarSourceConverter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

#include "grammar/source/SourceTokens.h"

namespace {

// Symbols count as hints for "if" items alone, while the feature kind is handled alike for "if"
// and "do".
constexpr uint8_t kSymbolKind = 1;
constexpr uint8_t kFeatureKind = 11;

// A half-open byte range of the original line and the text to put there. Offsets are never
// adjusted for earlier edits, so the order of application matters.
struct Replacement {
  size_t begin = 0;
  size_t end = 0;
  std::string text;
};

// The whole unquoted token must be a decimal number that fits: "12" gives 12, while "12x", "-1", a
// quoted "12" or an overflowing value give nothing.
std::optional<unsigned> NumberOf(const SourceToken& token) {
  const std::string& text = token.text;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (token.quoted || text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The class letters seen so far in one term: those of feature patterns before those of symbols,
// which is the order in which they tell the layout of a pattern without a class letter.
struct TermHints {
  std::string featureLetters;
  std::string symbolLetters;

  std::string Letters() const { return featureLetters + symbolLetters; }
};

// Carries state from line to line, so one instance must see a source's lines in order. It keeps
// only a reference to the names, which must outlive it.
class LineConverter {
 public:
  explicit LineConverter(const GrammarNames& names) : names_(names) {}

  std::string Convert(std::string_view line) {
    std::vector<SourceToken> tokens;
    try {
      tokens = TokenizeSourceLine(line);
    } catch (const std::invalid_argument&) {
      return std::string(line);  // the compiler reports it
    }
    if (tokens.empty()) return std::string(line);
    // Reading line[0] needs the check above: a line with tokens cannot be empty.
    const bool indented = line[0] == ' ' || line[0] == '\t';
    if (!indented) {
      // Any unindented statement ends the current tree unless it is itself "tree", and the hints
      // never cross it.
      inTree_ = !tokens[0].quoted && tokens[0].text == "tree";
      hints_ = {};
      return std::string(line);
    }
    if (!inTree_ || tokens[0].quoted) return std::string(line);
    if (tokens[0].text == "term") {
      hints_ = {};
      return std::string(line);
    }
    if ((tokens[0].text != "if" && tokens[0].text != "do") || tokens.size() < 3) {
      return std::string(line);
    }
    return ConvertItem(line, tokens, tokens[0].text == "do");
  }

 private:
  std::string ConvertItem(std::string_view line, const std::vector<SourceToken>& tokens,
                          bool action) {
    std::vector<Replacement> replacements;
    const std::optional<unsigned> number = NumberOf(tokens[1]);
    // The kind is also looked up from a name, so an item that is already named still gets its
    // pattern converted and still adds hints.
    std::optional<unsigned> kind = number;
    const GrammarNames::KindName* named = nullptr;
    if (number) {
      // The range test comes before the narrowing cast; otherwise 257 would wrap to 1 and take the
      // wrong name.
      named = *number <= 0xFF ? names_.NameOfKind(action, static_cast<uint8_t>(*number)) : nullptr;
    } else if (!tokens[1].quoted) {
      named = names_.FindKind(action, tokens[1].text);
      if (named != nullptr) kind = named->kind;
    }
    constexpr size_t optionsFrom = 3;
    if (number && named != nullptr) {
      // When the text equals the kind's default, the name alone replaces both tokens and whatever
      // stood between them.
      if (named->defaultText && !tokens[2].quoted && tokens[2].text == *named->defaultText) {
        replacements.push_back({tokens[1].begin, tokens[2].end, named->name});
      } else {
        replacements.push_back({tokens[1].begin, tokens[1].end, named->name});
      }
    }
    const SourceToken& text = tokens[2];
    // True only if the name swallowed the text too; a second replacement there would overlap the
    // first.
    const bool textReplaced = !replacements.empty() && replacements.back().end == text.end;
    if (kind == kFeatureKind && !textReplaced) {
      // Naming comes before noting the letter, so a pattern is read with the hints of earlier
      // items only.
      const auto words = names_.NameFeaturePattern(text.text, hints_.Letters());
      if (words) replacements.push_back({text.begin, text.end, Joined(*words)});
      NoteFeatureLetter(text);
    } else if (kind == kSymbolKind && !action && !text.text.empty()) {
      hints_.symbolLetters += text.text[0];
    }
    for (size_t i = optionsFrom; i + 1 < tokens.size(); ++i) {
      if (!action || tokens[i].quoted || tokens[i].text != "nav") continue;
      const std::optional<unsigned> mode = NumberOf(tokens[i + 1]);
      // The bound keeps the cast from turning a larger number into a valid mode.
      const std::string* name =
          mode && *mode <= 3 ? names_.NameOfNavigation(static_cast<uint8_t>(*mode)) : nullptr;
      if (name != nullptr) replacements.push_back({tokens[i + 1].begin, tokens[i + 1].end, *name});
    }
    std::string out(line);
    // Working from the last replacement back keeps earlier offsets valid: a longer name put at
    // bytes 5 to 6 first would shift a range at 10 to 12.
    for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
      out.replace(r->begin, r->end - r->begin, r->text);
    }
    return out;
  }

  // A pattern's class letter, written or named ("class=V"), hints at the layout of later
  // patterns of the term.
  void NoteFeatureLetter(const SourceToken& text) {
    const std::string& t = text.text;
    // "class=" takes six characters, so a size of 7 means exactly one letter, at index 6.
    // Otherwise "V*" yields V, while a lone "*" or a pattern that starts with a wildcard yields
    // nothing.
    if (!text.quoted && t.starts_with("class=") && t.size() == 7) {
      hints_.featureLetters += t[6];
    } else if (t.size() > 1 && t.back() == '*' && t[0] != '?' && t[0] != '*') {
      hints_.featureLetters += t[0];
    }
  }

  const GrammarNames& names_;
  bool inTree_ = false;
  TermHints hints_;
};

}  // namespace

// Splits at newlines and puts each ending back as it was, including "\r\n" and a last line without
// a newline.
std::string ConvertGrammarSource(std::string_view text, const GrammarNames& names) {
  LineConverter converter(names);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    const bool lastLine = end == std::string_view::npos;
    if (lastLine) end = text.size();
    std::string_view line = text.substr(at, end - at);
    const bool carriageReturn = !line.empty() && line.back() == '\r';
    if (carriageReturn) line.remove_suffix(1);
    out += converter.Convert(line);
    if (carriageReturn) out += '\r';
    if (!lastLine) out += '\n';
    // On an unterminated last line this goes one past the size, which ends the loop.
    at = end + 1;
  }
  return out;
}
