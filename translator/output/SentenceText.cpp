#include "translator/output/SentenceText.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "core/model/Entry_EX.h"
#include "dictionary/model/EntryRep_EX.h"
#include "platform/CodePage.h"
#include "platform/SpanishCase.h"
#include "platform/UnicodeChar.h"
#include "translator/sentence/EntryTerm.h"
#include "translator/sentence/LabelBeforeDash.h"
#include "translator/sentence/OpeningLabel.h"
#include "translator/sentence/SentenceWord.h"
#include "translator/tree/ParseNode.h"

namespace {

constexpr char kInvertedExclamation = '\xA1';
constexpr char kInvertedQuestion = '\xBF';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A letter of code page 1252, accented letters included.
bool IsLetter1252(char c) {
  const std::optional<std::u16string> wide =
      platform::MultiByteToWide(platform::CP_WINDOWS_1252, std::string_view(&c, 1));
  return wide && wide->size() == 1 && platform::IsWideAlpha((*wide)[0]);
}

// A small letter of code page 1252, accented letters included.
bool IsLowerCase1252(char c) {
  const std::optional<std::u16string> wide =
      platform::MultiByteToWide(platform::CP_WINDOWS_1252, std::string_view(&c, 1));
  return wide && wide->size() == 1 && platform::IsWideLower((*wide)[0]);
}

// A character that continues a file name or a path after a leading period (".gz", "./configure",
// "../lib"); a capital after a period more often starts a sentence glued to the one before.
bool IsCodeCharacter(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || c == '_' || c == '/' || c == '~';
}

// Text written as code, which keeps its case at the start of a sentence: a name with a digit, an
// underscore or a sign in it ("fn=35", "uncompressed_name", "c99"), an option, a path, a name
// whose capitals come after a small first letter ("iOS", "macOS", "pkgConfig").
bool IsCodeText(std::string_view piece) {
  if (piece.size() < 2 || piece.find(' ') != std::string_view::npos) return false;
  if (piece.front() == '-' || piece.front() == '.' || piece.front() == '/') return true;
  if (piece.front() >= 'a' && piece.front() <= 'z' &&
      std::ranges::any_of(piece, [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return true;
  }
  return piece.find_first_of("0123456789_=/$%(~") != std::string_view::npos;
}

// A word without small letters, accented ones included.
bool HasNoSmallLetter(std::string_view text) {
  for (const char c : text) {
    if ((c >= 'a' && c <= 'z') || (static_cast<unsigned char>(c) >= 0x80 && IsLowerCase1252(c))) {
      return false;
    }
  }
  return true;
}

// A sentence shouted from end to end ("THERE IS NO WARRANTY FOR THE PROGRAM"): no small letter
// anywhere and two words in capitals at least, so that a lone name ("GNU.") is not one.
bool IsWrittenInCapitals(std::span<const SentenceWord> words) {
  int capitalWords = 0;
  for (const SentenceWord& word : words) {
    if (!HasNoSmallLetter(word.text)) return false;
    if ((word.wordFlags & kAllCapitalsFlag) != 0) ++capitalWords;
  }
  return capitalWords >= 2;
}

// A run of source words, first to last.
struct KeptWords {
  uint16_t first = 0;
  uint16_t last = 0;
};

constexpr size_t kNoLabel = static_cast<size_t>(-1);

// The closing parenthesis of a label that opens the line ("(HTTP) Tell curl to ...", "(SELinux
// only) Security context ..."), when the source capitalises the word after it: that word starts
// the sentence proper and keeps its capital in Spanish.
size_t ClosingOfOpeningLabel(std::span<const SentenceWord> words) {
  if (words.size() < 4 || words[0].text != "(") return kNoLabel;
  for (size_t w = 1; w + 1 < words.size(); ++w) {
    if (words[w].text == "(") return kNoLabel;
    if (words[w].text != ")") continue;
    const std::string& next = words[w + 1].text;
    const bool capitalised = !next.empty() && next.front() >= 'A' && next.front() <= 'Z' &&
                             !HasNoSmallLetter(next);
    return w > 1 && capitalised ? w : kNoLabel;
  }
  return kNoLabel;
}

class SentenceWriter {
 public:
  SentenceWriter(bool capitalise, std::span<const SentenceWord> sourceWords)
      : capitaliseNext_(capitalise),
        sourceWords_(sourceWords),
        allCapitals_(IsWrittenInCapitals(sourceWords)),
        labelClose_(capitalise ? ClosingOfOpeningLabel(sourceWords) : kNoLabel),
        labelColon_(capitalise ? ColonAfterOpeningLabel(sourceWords) : 0),
        entryTermWords_(capitalise ? EntryTermWords(sourceWords) : 0),
        labelDash_(capitalise ? DashAfterOpeningLabel(sourceWords) : 0) {}

  // The node, its children, then its following siblings.
  void Write(ParseNode* node) {
    for (; node != nullptr; node = node->next) {
      node->targetStart = Length();
      std::string_view piece = node->TextView();
      if (!piece.empty()) WritePiece(*node, piece);
      Write(node->firstChild);
      node->targetEnd = Length();
    }
  }

  std::string Take() { return std::move(out_); }
  uint16_t Length() const { return static_cast<uint16_t>(out_.size()); }

 private:
  void WritePiece(ParseNode& node, std::string_view piece) {
    // Source text that a conversion code copied in braces goes out without them.
    const bool braced = piece.size() >= 2 && piece.front() == '{' && piece.back() == '}';
    if (braced) piece = piece.substr(1, piece.size() - 2);
    // An abbreviation that ends the sentence ends it with its own period: "etc.", not "etc..".
    if (piece == "." && out_.size() >= 2 && out_.back() == '.' &&
        IsLetter1252(out_[out_.size() - 2])) {
      node.targetStart = Length();
      return;
    }
    const std::optional<KeptWords> keptWords = KeptSourceWords(node, piece, braced);
    if (!FollowsGluedKeptWords(keptWords, piece) && !OpensValueOfKeptSetting(node) &&
        NeedsBlank(node, piece)) {
      out_ += ' ';
    }
    lastKeptWords_ = keptWords;
    if (node.symbol == kSymbolOpenQ) {
      insideQuotes_ = !insideQuotes_;
      afterQuote_ = true;
    } else if (node.symbol == kSymbolCloseQ) {
      insideQuotes_ = false;
      afterQuote_ = true;
    } else {
      afterQuote_ = false;
    }
    node.targetStart = Length();
    const bool capitalising = capitaliseNext_;
    const size_t at = out_.size();
    out_ += piece;
    // The Spanish of words in capitals keeps their capitals, the words a rule adds too when the
    // whole sentence is shouted ("THERE IS NO WARRANTY FOR THE PROGRAM": "PARA EL PROGRAMA").
    // A plural mark that the grammar writes after the word ("ARCHIVO(s)") stays as written.
    if (allCapitals_ || TranslatesCapitalsWords(node)) {
      const size_t end = allCapitals_ ? out_.size() : std::min(out_.size(), out_.find('(', at));
      for (size_t i = at; i < end; ++i) out_[i] = platform::ToUpperSpanish1252(out_[i]);
    }
    // Opening marks leave the capital for the first real word after them; a pattern that opens
    // with a bracket ("[0-9]", "{2,}") is a word of its own.
    const char first = piece.empty() ? '\0' : piece.front();
    const bool openingBracket = (first == '(' || first == '[' || first == '{') && piece.size() == 1;
    if (first != kInvertedExclamation && first != kInvertedQuestion && !openingBracket) {
      if (capitaliseNext_ && at < out_.size() && !IsCodeText(piece) &&
          !KeepsSmallFirstWord(node, piece, braced) && !WritesOpeningLabel(keptWords) &&
          !WritesEntryTerm(keptWords) && !WritesLabelBeforeDash(node, braced)) {
        out_[at] = platform::ToUpperSpanish1252(out_[at]);
      }
      capitaliseNext_ = false;
    }
    // A quotation takes a capital; a quoted word that the source writes in small letters (a
    // value, a keyword: 'valid values are "on" and "off"') keeps them.
    if (node.symbol == kSymbolOpenQ) capitaliseNext_ = capitalising || !QuotesSmallLetters(node);
    if (labelClose_ != kNoLabel && (node.flags & kNodeSourceWordsFlag) != 0 &&
        node.FirstWord() == labelClose_ && node.lastWord == labelClose_) {
      capitaliseNext_ = true;
    }
    // The sentence proper after an option's label and its colon keeps its capital.
    if (labelColon_ != 0 && (node.flags & kNodeSourceWordsFlag) != 0 &&
        node.FirstWord() == labelColon_ && node.lastWord == labelColon_) {
      capitaliseNext_ = true;
    }
    // The sentence after a list's term keeps its capital: "raw Comprime ...".
    if (entryTermWords_ == 1 && WritesEntryTerm(keptWords)) capitaliseNext_ = true;
    // What a label and its dash name keeps the case the source gives it: "link - dispositivo de
    // red", "store - Poner el método ...".
    if (WritesLabelBeforeDash(node, braced)) {
      const std::string& next = sourceWords_[labelDash_ + 1].text;
      capitaliseNext_ = !next.empty() && next.front() >= 'A' && next.front() <= 'Z';
    }
    // A word the source stresses between asterisks goes out between them ("*todas*").
    if (IsStressedWord(node) && at < out_.size()) {
      out_.insert(at, 1, '*');
      out_ += '*';
    }
  }

  bool IsStressedWord(const ParseNode& node) const {
    return (node.flags & kNodeSourceWordsFlag) != 0 && node.lengthMinusOne == 0 &&
           node.lastWord < sourceWords_.size() &&
           (sourceWords_[node.lastWord].marks & kEmphasisMark) != 0;
  }

  // The piece is the label that opens the line and its dash, copied in braces as the source
  // writes them ("link -" of "link - network device.").
  bool WritesLabelBeforeDash(const ParseNode& node, bool braced) const {
    return labelDash_ != 0 && braced && node.lastWord == labelDash_ &&
           node.lengthMinusOne < node.lastWord + 1;
  }

  // The piece is the label of an option list as the source writes it, in small letters: a name
  // the user types ("hold: Allow ...").
  bool WritesOpeningLabel(std::optional<KeptWords> keptWords) const {
    return labelColon_ != 0 && keptWords && keptWords->last < labelColon_;
  }

  // The piece is the term and header that open an entry of a list, as the source writes them
  // ("suid SUID saved user ID.").
  bool WritesEntryTerm(std::optional<KeptWords> keptWords) const {
    return entryTermWords_ != 0 && keptWords && keptWords->first == 0 &&
           keptWords->last < entryTermWords_;
  }

  // The node's own text translates words in capitals ("should NOT", "sort by WORD"), and the
  // dictionary does not spell the word in capitals itself: an acronym's entry gives its own
  // spelling ("OK" is "Aceptar").
  bool TranslatesCapitalsWords(const ParseNode& node) const {
    if ((node.flags & kNodeSourceWordsFlag) == 0 || node.lastWord >= sourceWords_.size()) {
      return false;
    }
    bool capitals = false;
    for (size_t w = node.FirstWord(); w <= node.lastWord; ++w) {
      const SentenceWord& word = sourceWords_[w];
      if (IsCapitalsWord(w)) {
        capitals = true;
      } else if (!HasNoSmallLetter(word.text)) {
        return false;
      }
    }
    if (!capitals || !node.sense) return capitals;
    const std::string headword = Entry_EX(node.sense->reading.GetRep()).GetHeadword();
    return !HasNoSmallLetter(headword) || headword.empty();
  }

  // A word in capitals, or a one-letter word among them ("FOR A PARTICULAR PURPOSE") but not
  // the first word, which prose capitalises anyway ("A FILE is given").
  bool IsCapitalsWord(size_t w) const {
    const auto flagged = [&](size_t n) {
      return n < sourceWords_.size() && (sourceWords_[n].wordFlags & kAllCapitalsFlag) != 0;
    };
    if (flagged(w)) return true;
    const std::string& text = sourceWords_[w].text;
    return w > 0 && text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z' &&
           (flagged(w - 1) || flagged(w + 1));
  }

  // The source words that the node writes as they stand ("chroot(2)", "GB", "#", "L-F"), if it
  // writes such: a word's node, or source text copied in braces ("{lines = L-F}").
  std::optional<KeptWords> KeptSourceWords(const ParseNode& node, std::string_view piece,
                                           bool braced) const {
    if (((node.flags & kNodeSourceWordsFlag) == 0 && !braced) ||
        node.lastWord >= sourceWords_.size() || node.lengthMinusOne > node.lastWord) {
      return std::nullopt;
    }
    const KeptWords words{node.FirstWord(), node.lastWord};
    for (uint16_t w = words.first; w <= words.last; ++w) {
      const std::string& text = sourceWords_[w].text;
      if (!piece.starts_with(text)) return std::nullopt;
      piece.remove_prefix(text.size());
      if (w < words.last && sourceWords_[w].followedByBlank) {
        if (!piece.starts_with(' ')) return std::nullopt;
        piece.remove_prefix(1);
      }
    }
    if (!piece.empty()) return std::nullopt;
    return words;
  }

  // Code that the source writes without a blank ("chroot(2)ing", "PKCS#11", "2GB", "L-F+1")
  // stays one piece: words kept as written right after the words they were glued to.
  // Spanish sets a percent sign apart from its number ("50 %").
  bool FollowsGluedKeptWords(std::optional<KeptWords> words, std::string_view piece) const {
    return words && lastKeptWords_ && words->first == lastKeptWords_->last + 1 &&
           !sourceWords_[lastKeptWords_->last].followedByBlank && piece != "%";
  }

  // An opening quote that the source glues to a setting kept as written opens its value
  // ('context="system_u:object_r:tmp_t'), even where the source never closes it.
  bool OpensValueOfKeptSetting(const ParseNode& node) const {
    return node.symbol == kSymbolOpenQ && (node.flags & kNodeSourceWordsFlag) != 0 &&
           lastKeptWords_ && node.FirstWord() == lastKeptWords_->last + 1 &&
           !sourceWords_[lastKeptWords_->last].followedByBlank && !out_.empty() &&
           out_.back() == '=';
  }

  // The piece is the sentence's first source word as written, in small letters, and names a
  // program: a command's name or a noun marked as a name (the 1 of its third code, as a word no
  // dictionary has gets). Prose capitalises its first word, so a name in small letters there
  // is written so on purpose: "curl does not change ...", "grep searches for PATTERNS". A word
  // of the language that a help line begins with ("color the output") still takes its capital,
  // and so does a word that Spanish moves to the front ("deprecated option ignored"):
  // inside a sentence small letters tell nothing. A name of several words kept as written
  // that begins with that word is such a name too: "git clone, git fetch and git pull ...", and
  // so is a run of source words copied as written, joined by the signs of a name:
  // "add.ignore-errors is deprecated" (git-add(1)), "dselect-upgrade follows the changes"
  // (apt-get(8)).
  bool KeepsSmallFirstWord(const ParseNode& node, std::string_view piece, bool braced) const {
    if ((node.flags & kNodeSourceWordsFlag) == 0 || node.FirstWord() != 0 ||
        sourceWords_.empty()) {
      return false;
    }
    const std::string& word = sourceWords_[node.FirstWord()].text;
    if (word.empty() || word.front() < 'a' || word.front() > 'z') return false;
    const std::string_view symbol = ParseNodeSymbolName(node.symbol);
    const bool name = symbol == "IDENTIFIER" || (symbol == "N" && node.codes[2][16] == '1');
    if (node.lengthMinusOne != 0) {
      if (braced && piece.size() > word.size() && piece.starts_with(word) &&
          piece.find(' ') == std::string_view::npos) {
        return true;
      }
      return name && piece.size() > word.size() && piece.starts_with(word) &&
             piece[word.size()] == ' ';
    }
    return name && piece == word;
  }

  // The source word after the opening quote node begins with a small letter.
  bool QuotesSmallLetters(const ParseNode& quote) const {
    if ((quote.flags & kNodeSourceWordsFlag) == 0) return false;
    const size_t next = static_cast<size_t>(quote.lastWord) + 1;
    if (next >= sourceWords_.size() || sourceWords_[next].text.empty()) return false;
    return IsLowerCase1252(sourceWords_[next].text.front());
  }

  bool NeedsBlank(const ParseNode& node, std::string_view piece) const {
    if (out_.empty()) return false;
    const char last = out_.back();
    if (last == '(' || last == '[' || last == '{') return false;
    if (insideQuotes_ && afterQuote_) return false;
    if (last == kInvertedExclamation || last == kInvertedQuestion) return false;
    if (piece.empty()) return true;
    // A closing mark joins the word before; a file name or a path that begins with a period
    // (".gz", "./configure", "../lib") is a word of its own, and so is a setting written with
    // its colon (":signal=sig").
    const bool codeAfterColon = piece.front() == ':' && piece.size() > 1 && IsLetter1252(piece[1]);
    // So is a name that "!" negates ("!TREESAME") and a comparison that begins with it ("!=").
    const bool negatedCode = piece.front() == '!' && piece.size() > 1 &&
                             (IsLetter1252(piece[1]) || piece[1] == '=' || piece[1] == '$');
    if (std::string_view("!),.:;?]}").find(piece.front()) != std::string_view::npos &&
        (piece.front() != '.' || piece.size() == 1 ||
         !(IsCodeCharacter(piece[1]) || piece.substr(0, 3) == "../")) &&
        !codeAfterColon && !negatedCode) {
      return false;
    }
    if (piece == "'s") return false;
    if (node.symbol == kSymbolCloseQ) return false;
    if (JoinsNumberBeforeColon(node, piece)) return false;
    // Currency signs before an amount: "$", "£", "¤", "¥".
    if ((last == '$' || last == '\xA3' || last == '\xA4' || last == '\xA5') && IsDigit(piece.front())) {
      return false;
    }
    // "3-x", "3.-x": a suffix after a number.
    if ((IsDigit(last) || last == '.') && piece.size() >= 2 && piece[0] == '-' &&
        IsLetter1252(piece[1])) {
      return false;
    }
    return true;
  }

  // A number that the source writes right after a colon and a number, with no blank between
  // them: a clock time or a ratio ("02:34:56", "16:9"), which must come out as written.
  bool JoinsNumberBeforeColon(const ParseNode& node, std::string_view piece) const {
    if (!IsDigit(piece.front()) || out_.size() < 2 || out_.back() != ':' ||
        !IsDigit(out_[out_.size() - 2]) || (node.flags & kNodeSourceWordsFlag) == 0) {
      return false;
    }
    const size_t first = node.FirstWord();
    if (first == 0 || first > sourceWords_.size()) return false;
    const SentenceWord& colon = sourceWords_[first - 1];
    return colon.text == ":" && !colon.followedByBlank;
  }

  std::string out_;
  bool capitaliseNext_;
  std::span<const SentenceWord> sourceWords_;
  bool allCapitals_;
  size_t labelClose_;
  size_t labelColon_;
  size_t entryTermWords_;
  size_t labelDash_;
  bool insideQuotes_ = false;
  bool afterQuote_ = false;
  std::optional<KeptWords> lastKeptWords_;  // the source words the last piece kept as written
};

}  // namespace

std::string GenerateSentenceText(ParseNode* root, bool capitaliseFirst,
                                 std::span<const SentenceWord> sourceWords) {
  SentenceWriter writer(capitaliseFirst, sourceWords);
  writer.Write(root);
  if (root != nullptr) root->targetEnd = writer.Length();
  return writer.Take();
}
