// dictionary-coverage: the share of the word tokens of an English text that a compiled
// dictionary finds through the translator's rewriting composite stack, names and numbers apart.
// Run by hand, for example:
//   dictionary-coverage build/dev/data/system.sdes /usr/share/common-licenses/GPL-3
#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"

namespace {

// One word of the text in code page 1252 (Latin-1 range); empty when it holds other characters.
struct Token {
  std::string word;
  // True for the first token of the text and the first after a sentence end; IsName needs it
  // because a capital there proves nothing.
  bool sentenceStart = false;
};

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; }

// Words are runs of letters, digits and inner hyphens; an apostrophe ends a word and what follows
// it ("'s", "n't") is not counted.
std::vector<Token> Tokenize(const std::string& utf8) {
  std::string text;  // Latin-1
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      // A two-byte UTF-8 sequence gives five bits from its lead byte and six from the next. For
      // example, C3 A9 becomes (3 << 6) | 0x29 = 0xE9, the Latin-1 é. A no-break space, 0xA0,
      // becomes a plain space.
      text += static_cast<char>(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
      text += code == 0xA0 ? ' ' : static_cast<char>(code);
    } else {
      // Quotes, dashes and the like: a separator.
      while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
      text += ' ';
    }
  }
  std::vector<Token> tokens;
  bool sentenceStart = true;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!IsLetter(c) && !(c >= '0' && c <= '9')) {
      // The flag stays set across spaces, quotes and other separators until a token takes it. A
      // single line break does not set it, so a sentence wrapped over two lines stays one
      // sentence; an empty line does, which covers headings without a full stop.
      if (c == '.' || c == '!' || c == '?' || c == ':' ||
          (c == '\n' && i + 1 < text.size() && text[i + 1] == '\n'))
        sentenceStart = true;
      ++i;
      continue;
    }
    // The character at i is already known to be a letter or digit, so end moves at least once and
    // no token is empty. IsName relies on that when it reads the first character.
    std::size_t end = i;
    while (end < text.size()) {
      const auto d = static_cast<unsigned char>(text[end]);
      if (IsLetter(d) || (d >= '0' && d <= '9')) {
        ++end;
      } else if (d == '-' && end + 1 < text.size() && IsLetter(static_cast<unsigned char>(text[end + 1]))) {
        // A hyphen joins only when a letter follows: "well-known" is one token, while "1990-95"
        // gives "1990" and "95", and a trailing hyphen is dropped.
        ++end;
      } else {
        break;
      }
    }
    tokens.push_back({text.substr(i, end - i), sentenceStart});
    sentenceStart = false;
    i = end;
    if (i < text.size() && text[i] == '\'') {
      // Skips the apostrophe and the letters after it, so "dog's" yields "dog" and the "s" never
      // becomes a token of its own.
      ++i;
      while (i < text.size() && IsLetter(static_cast<unsigned char>(text[i]))) ++i;
    }
  }
  return tokens;
}

// One digit anywhere is enough, so "3rd" and "x86" count as numbers too.
bool IsNumber(const std::string& word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A capitalised word inside a sentence, or a word in capitals, is taken for a name.
bool IsName(const Token& token) {
  const auto first = static_cast<unsigned char>(token.word[0]);
  // 0xC0 to 0xDE is the range of accented capitals in Latin-1.
  const bool capital = (first >= 'A' && first <= 'Z') || (first >= 0xC0 && first <= 0xDE);
  if (!capital) return false;
  // A single letter is not taken as a word in capitals: "A" opening a sentence stays an ordinary
  // word, while "GPL" in the same place is a name.
  const bool allCapitals = token.word.size() > 1 &&
                           std::none_of(token.word.begin(), token.word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return !token.sentenceStart || allCapitals;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t shownMisses = 40;
  if (argc > 1 && std::string(argv[1]) == "--all-misses") {
    // The largest size_t, so the limit in the printing loop never cuts the list short.
    shownMisses = static_cast<std::size_t>(-1);
    // Shifts the arguments by one, so that below argv[1] is the dictionary with or without the
    // option.
    ++argv;
    --argc;
  }
  if (argc < 3) {
    std::cerr << "usage: dictionary-coverage [--all-misses] DICTIONARY.sdes TEXT...\n"
                 "Prints the share of the texts' word tokens (names and numbers apart) that the\n"
                 "dictionary finds through the rewriting composite stack, and the commonest misses.\n";
    return 2;
  }
  try {
    const int descriptor = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      std::cerr << "dictionary-coverage: cannot open \"" << argv[1] << "\"\n";
      return 1;
    }
    const Dictionary_EX stack =
        MakeCompositeDictionary(WrapInRewritingDictionaries({OpenCompiledDictionary(descriptor)}));
    std::size_t counted = 0, found = 0, names = 0, numbers = 0;
    std::map<std::string, std::size_t> misses;
    // Remembers the outcome for each spelling, so the dictionary is asked once per distinct word.
    // The key keeps its case: "The" and "the" are looked up separately.
    std::map<std::string, bool> known;
    for (int a = 2; a < argc; ++a) {
      std::ifstream in(argv[a], std::ios::binary);
      if (!in) {
        std::cerr << "dictionary-coverage: cannot open \"" << argv[a] << "\"\n";
        // An unreadable text ends the run before any figure is printed, so a share never covers
        // only part of the texts asked for.
        return 1;
      }
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (const Token& token : Tokenize(text)) {
        // Numbers are tested before names, so a token such as "GPL3" counts as a number.
        if (IsNumber(token.word)) {
          ++numbers;
          continue;
        }
        if (IsName(token)) {
          ++names;
          continue;
        }
        ++counted;
        // emplace leaves an existing entry alone and reports added as false; only a new spelling
        // reaches the lookup. The totals still grow with every repeat, as the share is over
        // tokens, not distinct words.
        auto [it, added] = known.emplace(token.word, false);
        if (added) it->second = !stack.LookupString(token.word).AtEnd();
        if (it->second) {
          ++found;
        } else {
          ++misses[token.word];
        }
      }
    }
    // With 200 counted and 190 found this prints 95.00%. A text without countable words prints
    // 0.00% instead of dividing by zero.
    std::printf("word tokens: %zu (names %zu and numbers %zu apart); found %zu = %.2f%%\n", counted, names, numbers,
                found, counted ? 100.0 * static_cast<double>(found) / static_cast<double>(counted) : 0.0);
    std::vector<std::pair<std::size_t, std::string>> commonest;
    for (const auto& [word, n] : misses) commonest.emplace_back(n, word);
    // Highest count first, ties in byte order of the word. Each word occurs once in the list, so
    // the order is the same on every run.
    std::sort(commonest.begin(), commonest.end(), [](const auto& x, const auto& y) { return x.first != y.first ? x.first > y.first : x.second < y.second; });
    std::printf("commonest misses:");
    for (std::size_t i = 0; i < commonest.size() && i < shownMisses; ++i)
      std::printf(" %s(%zu)", commonest[i].second.c_str(), commonest[i].first);
    std::printf("\n");
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "dictionary-coverage: " << error.what() << "\n";
  }
  return 1;
}
