/*
 * Reads the small rule texts that nodes carry and runs them over the constituents after each
 * carrier. RuleTextReader turns a text into terms in written order, and NodeRuleMatcher pairs
 * them, last written first, with nodes after the carrier. Matching only records nodes; Apply
 * changes the tree once the whole rule has matched, so a failed match leaves it as it was.
 * Carriers later in the walk see the changes made by earlier ones.
 */
#include "translator/transfer/NodeRuleText.h"

#include "core/symbols/GrammarSymbolNames.h"
#include "translator/transfer/PresenceBitmap.h"
#include "translator/transfer/TreeWalk.h"
#include "translator/tree/ParseNodeCopies.h"

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) { return IsUpper(c) || IsLower(c) || IsDigit(c) || c == '-' || c == '_'; }

class RuleTextReader {
 public:
  explicit RuleTextReader(std::string_view text) : text_(text) {}

  // Terms are parted by one character that is not a word character, "*", ":" or "?". Blanks alone
  // do not part them: "NP,VP" gives two terms, while "NP VP" fails at the V.
  ParsedNodeRule Read() {
    ParsedNodeRule rule;
    SkipBlanks();
    while (!AtEnd()) {
      if (rule.terms.size() == kMaxNodeRuleTerms) return Fail(rule, "more than 10 terms");
      NodeRuleTerm term;
      if (!Term(term)) return Fail(rule, error_);
      rule.terms.push_back(std::move(term));
      SkipBlanks();
      if (AtEnd()) break;
      const char separator = text_[pos_++];
      if (IsWordChar(separator) || separator == '*' || separator == ':' || separator == '?') {
        return Fail(rule, "a separator is missing between terms");
      }
      SkipBlanks();
      if (AtEnd()) return Fail(rule, "a separator ends the text");
    }
    if (rule.terms.empty()) return Fail(rule, "no terms");
    return rule;
  }

 private:
  bool Term(NodeRuleTerm& term) {
    // One mark makes the term repeatable (2), two marks allow a gap (1).
    if (Take('?')) term.linkMode = Take('?') ? 1 : 2;
    SkipBlanks();
    const bool partOfSpeech = Take(':');
    if (partOfSpeech) SkipBlanks();
    std::string word;
    // A star in front wins over one behind, so "*ing*" tests only the end. A lone "*" leaves an
    // empty word in EndsWith mode, which every symbol name passes.
    const bool endsWith = Take('*');
    while (!AtEnd() && IsWordChar(Peek())) word += text_[pos_++];
    const bool beginsWith = Take('*');
    if (word.empty() && !endsWith) return Error("a term has no test");
    if (word.size() > kMaxNodeRuleWord) return Error("a word is longer than 30 characters");
    term.mode = endsWith     ? NodeRuleTerm::MatchMode::EndsWith
                : beginsWith ? NodeRuleTerm::MatchMode::BeginsWith
                             : NodeRuleTerm::MatchMode::Exact;
    if (partOfSpeech) {
      term.test = NodeRuleTerm::TestKind::PartOfSpeech;
    } else if (endsWith || word.empty() || IsUpper(word[0]) || IsDigit(word[0])) {
      term.test = NodeRuleTerm::TestKind::Symbol;
    } else if (IsLower(word[0])) {
      term.test = NodeRuleTerm::TestKind::Headword;
      // Underscores let a headword of several words be written as one: "in_front" is tested as "in
      // front".
      for (char& c : word) {
        if (c == '_') c = ' ';
      }
    } else {
      return Error("a test word begins with neither a letter nor a digit");
    }
    term.word = std::move(word);
    SkipBlanks();
    // An apostrophe and one block in braces may follow the word; both are passed over without
    // effect.
    Take('\'');
    SkipBlanks();
    if (Take('{')) {
      while (!AtEnd() && Peek() != '}') ++pos_;
      if (!Take('}')) return Error("a block is not closed");
      SkipBlanks();
    }
    if (!Take(':')) {
      term.operation = NodeRuleTerm::TestOnly;
      return true;
    }
    if (AtEnd()) return Error("an operation is missing");
    switch (text_[pos_++]) {
      case '+':
        term.operation = NodeRuleTerm::WrapAfter;
        break;
      case '=':
        term.operation = NodeRuleTerm::LastChild;
        break;
      case '#':
        term.operation = NodeRuleTerm::Itself;
        break;
      case '-':
        term.operation = NodeRuleTerm::WrapBefore;
        break;
      // Any other character is used up as the operation sign too and means InsertAfter.
      default:
        term.operation = NodeRuleTerm::InsertAfter;
        break;
    }
    SkipBlanks();
    if (!AtEnd() && IsUpper(Peek())) {
      std::string symbol;
      // A hyphen belongs to the symbol unless a lower-case letter follows it: "NP-of" gives the
      // symbol "NP" and leaves "-of" to be read as the new text.
      while (!AtEnd() &&
             (IsUpper(Peek()) || IsLower(Peek()) || IsDigit(Peek()) || Peek() == '_' ||
              (Peek() == '-' && !(pos_ + 1 < text_.size() && IsLower(text_[pos_ + 1]))))) {
        symbol += text_[pos_++];
      }
      if (symbol.size() > kMaxNodeRuleWord) return Error("a word is longer than 30 characters");
      const int code = FindGrammarSymbol(symbol);
      // An unknown symbol name is no error: it becomes 0, which leaves the target's symbol
      // unchanged.
      term.newSymbol = code > 0 ? static_cast<uint32_t>(code) : 0;
    }
    if (!AtEnd() && (IsLower(Peek()) || Peek() == '-')) {
      std::string text;
      // The text may hold blanks inside but ends before an underscore; blanks at its end are
      // dropped, so that a space before the next sign does not become part of it.
      while (!AtEnd() && (IsWordChar(Peek()) || Peek() == ' ') && Peek() != '_')
        text += text_[pos_++];
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (text.size() > kMaxNodeRuleText) return Error("a new text is longer than 60 characters");
      term.newText = std::move(text);
    }
    SkipBlanks();
    if (Take(':')) {
      SkipBlanks();
      std::string classWord;
      while (!AtEnd() && IsWordChar(Peek())) classWord += text_[pos_++];
      // Once the second colon is there, the class is 1 unless the first letter of the class word
      // equals a one-letter entry of the table; then it is that entry's index, the last equal
      // entry winning.
      term.newClass = 1;
      for (size_t i = 0; i < kPartOfSpeechLetters.size() && !classWord.empty(); ++i) {
        if (kPartOfSpeechLetters[i].size() == 1 && kPartOfSpeechLetters[i][0] == classWord[0])
          term.newClass = static_cast<uint32_t>(i);
      }
    }
    return true;
  }

  bool Error(const char* what) {
    error_ = what;
    return false;
  }
  // Terms read before the error are dropped, so a failed rule never carries a usable part. The
  // move is spelled out because rule is a reference and would otherwise be copied.
  static ParsedNodeRule Fail(ParsedNodeRule& rule, const std::string& why) {
    rule.terms.clear();
    rule.error = why;
    return std::move(rule);
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Must not be called at the end of the text; callers test AtEnd first.
  char Peek() const { return text_[pos_]; }
  bool Take(char c) {
    if (!AtEnd() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void SkipBlanks() {
    while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::string error_;
};

// Search steps over nodes with these symbols to their next sibling, neither testing them nor going
// into their children.
bool Transparent(const ParseNode* node) {
  return node->symbol == kSymbolSkip || node->symbol == kSymbolCloseQ ||
         node->symbol == kSymbolGone || node->symbol == kSymbolOpenQ;
}

// The constituent that starts after node's whole subtree: its next sibling, or that of the nearest
// ancestor that has one. Null at the end of the tree.
ParseNode* Following(ParseNode* node) {
  while (node != nullptr && node->next == nullptr) node = ParseNodeParent(node);
  return node != nullptr ? node->next : nullptr;
}

bool ModeMatches(const NodeRuleTerm& term, std::string_view value) {
  switch (term.mode) {
    case NodeRuleTerm::MatchMode::BeginsWith:
      return value.starts_with(term.word);
    case NodeRuleTerm::MatchMode::EndsWith:
      return value.ends_with(term.word);
    default:
      return value == term.word;
  }
}

bool TermHolds(const NodeRuleTerm& term, const ParseNode* node) {
  switch (term.test) {
    case NodeRuleTerm::TestKind::Symbol:
      return ModeMatches(term, ParseNodeSymbolName(node->symbol));
    case NodeRuleTerm::TestKind::Headword:
      return node->sense && ModeMatches(term, NodeHeadword(*node));
    default:
      return ModeMatches(term, node->posClass < kPartOfSpeechLetters.size()
                                   ? kPartOfSpeechLetters[node->posClass]
                                   : std::string_view());
  }
}

class NodeRuleMatcher {
 public:
  // Keeps a reference to the terms, so the vector must outlive the matcher. nodes_ runs in
  // matching order: nodes_[0] belongs to the last written term.
  explicit NodeRuleMatcher(const std::vector<NodeRuleTerm>& terms)
      : terms_(terms), nodes_(terms.size(), nullptr) {}

  // The text's terms from the last to the first, against the constituents after the carrier.
  bool Match(ParseNode* carrier) { return MatchFrom(0, carrier); }

  // To be called only after Match has returned true, as nodes_ may otherwise hold the leavings of
  // a failed attempt. Repeatable terms have a null node here and so change nothing.
  void Apply() {
    for (size_t i = 0; i < terms_.size(); ++i) {
      const NodeRuleTerm& term = Reversed(i);
      ParseNode* node = nodes_[i];
      if (node == nullptr || term.operation == NodeRuleTerm::TestOnly) continue;
      ParseNode* target = node;
      switch (term.operation) {
        case NodeRuleTerm::InsertAfter:
          target = new ParseNode;
          target->flags = kNodeGeneratedFlag;
          // The new node takes over the following siblings first; after the next line node->next
          // would be the new node itself.
          ParseNodeSetNextSibling(target, node->next);
          ParseNodeSetNextSibling(node, target);
          break;
        case NodeRuleTerm::WrapAfter:
        case NodeRuleTerm::WrapBefore:
          target = new ParseNode;
          target->flags = kNodeGeneratedFlag;
          PushDownIntoChild(node, target, term.operation == NodeRuleTerm::WrapBefore);
          break;
        case NodeRuleTerm::LastChild:
          if (node->firstChild != nullptr) {
            target = node->firstChild;
            while (target->next != nullptr) target = target->next;
          }
          break;
        default:
          break;
      }
      // The labels go to the new node when one was made, to the last child for LastChild, and to
      // the matched node for Itself or for LastChild on a node without children.
      if (term.newSymbol != 0) target->symbol = term.newSymbol;
      if (term.newClass != 0) target->posClass = term.newClass;
      if (!term.newText.empty()) SetNodeString(target->text, term.newText.c_str());
    }
  }

 private:
  const NodeRuleTerm& Reversed(size_t i) const { return terms_[terms_.size() - 1 - i]; }

  // Matches the terms from index i on against what follows previous, the node matched before them.
  bool MatchFrom(size_t i, ParseNode* previous) {
    if (i == terms_.size()) return true;
    const NodeRuleTerm& term = Reversed(i);
    if (term.linkMode == 2) {
      nodes_[i] = nullptr;
      // Tries the rest of the rule after no occurrence of the term, then after one, then two, so
      // the shortest run wins. With "NP,?AP" and AP AP NP after the carrier, NP is looked for at
      // once, then after the first AP, then found after the second. The guard bounds the number of
      // occurrences.
      for (int guard = 0; guard < 10000 && previous != nullptr; ++guard) {
        if (MatchFrom(i + 1, previous)) return true;
        previous = Search(term, previous, 0);
      }
      return false;
    }
    // The first node found is final: when a later term fails, no other candidate is tried for this
    // one.
    ParseNode* found = Search(term, previous, term.linkMode);
    if (found == nullptr) return false;
    nodes_[i] = found;
    return MatchFrom(i + 1, found);
  }

  // Tests the constituent after previous and then its chain of first children, since all of them
  // begin at the same place; the outermost that holds wins. With linkMode 1 the search goes on
  // after the last node of the chain, and so moves through the rest of the tree.
  static ParseNode* Search(const NodeRuleTerm& term, ParseNode* previous, unsigned linkMode) {
    for (ParseNode* start = Following(previous); start != nullptr;) {
      ParseNode* last = start;
      for (ParseNode* node = start; node != nullptr;) {
        if (Transparent(node)) {
          node = last = node->next;
          continue;
        }
        if (TermHolds(term, node)) return node;
        last = node;
        node = node->firstChild;
      }
      if (linkMode != 1 || last == nullptr) return nullptr;
      start = Following(last);
    }
    return nullptr;
  }

  const std::vector<NodeRuleTerm>& terms_;
  std::vector<ParseNode*> nodes_;
};

}  // namespace

ParsedNodeRule ParseNodeRuleText(std::string_view text) { return RuleTextReader(text).Read(); }

void ApplyNodeRules(ParseNode* root, const NodeRuleReport& report) {
  ForEachPreOrder(root, [&](ParseNode* node) {
    if (!node->ruleText || node->ruleText[0] == '\0') return;
    const std::string text(node->ruleText.get());
    const ParsedNodeRule rule = ParseNodeRuleText(text);
    // An unreadable text is reported if there is a receiver; a readable one that does not match is
    // passed over silently.
    if (!rule.error.empty()) {
      if (report) report(text, rule.error);
      return;
    }
    NodeRuleMatcher matcher(rule.terms);
    if (matcher.Match(node)) matcher.Apply();
  });
}
