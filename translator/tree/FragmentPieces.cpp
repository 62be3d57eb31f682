#include "translator/tree/FragmentPieces.h"

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "grammar/FragmentTable.h"
#include "translator/sentence/SentenceState.h"

namespace {

using Row = std::vector<ParseNode*>;

uint32_t SymbolCode(std::string_view name) {
  const int code = FindGrammarSymbol(name);
  return code < 0 ? 0u : static_cast<uint32_t>(code);
}

// The phrase or word that a piece holds (the only child of its "GLOM" node); null for a span of
// raw words.
ParseNode* Content(ParseNode* piece) {
  return piece->symbol == kSymbolGlom ? piece->firstChild : nullptr;
}

std::string_view Category(ParseNode* piece) {
  const ParseNode* content = Content(piece);
  return ParseNodeSymbolName(content != nullptr ? content->symbol : piece->symbol);
}

bool IsOneOf(std::string_view category, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (category == name) return true;
  }
  return false;
}

bool IsAuxiliary(std::string_view category) {
  return IsOneOf(category, {"AUX", "AUXCAN", "AUXMAY", "AUXMUST", "HAVE", "BE"});
}

// Links children, in order, as the children of node, which has none yet.
void LinkAsChildren(ParseNode* node, const Row& children) {
  ParseNode* previous = nullptr;
  for (ParseNode* child : children) {
    child->next = nullptr;
    if (previous == nullptr) {
      ParseNodeSetFirstChild(node, child);
    } else {
      ParseNodeSetNextSibling(previous, child);
    }
    previous = child;
  }
}

// The pieces of the chain, in order, as the row of children of root; the chain links go.
void FlattenChain(ParseNode* root) {
  Row pieces;
  Row links;
  for (ParseNode* node = root; node != nullptr;) {
    ParseNode* next = nullptr;
    for (ParseNode* child = node->firstChild; child != nullptr; child = child->next) {
      if (child->symbol == kFragmentChainLink) {
        links.push_back(child);
        next = child;
      } else {
        pieces.push_back(child);
      }
    }
    node = next;
  }
  for (ParseNode* link : links) {
    link->firstChild = nullptr;
    link->next = nullptr;
    link->back = nullptr;
    delete link;
  }
  root->firstChild = nullptr;
  LinkAsChildren(root, pieces);
}

Row RowOf(ParseNode* root) {
  Row row;
  for (ParseNode* piece = root->firstChild; piece != nullptr; piece = piece->next)
    row.push_back(piece);
  return row;
}

// Takes what piece holds out of it and frees its "GLOM" node; a raw-words piece is its own
// content. piece is no longer in the row.
ParseNode* TakeContent(ParseNode* piece) {
  if (piece->symbol != kSymbolGlom) return piece;
  ParseNode* content = ParseNodeDetachFirstChild(piece);
  content->next = nullptr;
  delete piece;
  return content;
}

// The nodes become node's children, and node spans their words. Allocates nothing.
void Adopt(ParseNode* node, const Row& children) {
  LinkAsChildren(node, children);
  node->lastWord = children.back()->lastWord;
  node->lengthMinusOne = static_cast<uint16_t>(node->lastWord - children.front()->FirstWord());
}

void AdoptOne(ParseNode* node, ParseNode* child) {
  child->next = nullptr;
  ParseNodeSetFirstChild(node, child);
  node->lastWord = child->lastWord;
  node->lengthMinusOne = child->lengthMinusOne;
}

// Puts piece in the place of the pieces first..last of the row under root, which leave the row.
void ReplaceRun(ParseNode* root, const Row& row, size_t first, size_t last, ParseNode* piece) {
  ParseNode* before = first > 0 ? row[first - 1] : nullptr;
  ParseNode* after = last + 1 < row.size() ? row[last + 1] : nullptr;
  row[last]->next = nullptr;
  if (before == nullptr) {
    ParseNodeSetFirstChild(root, piece);
  } else {
    ParseNodeSetNextSibling(before, piece);
  }
  ParseNodeSetNextSibling(piece, after);
  row[first]->back = nullptr;
}

// ---- The English form of a verb phrase's verb ----

enum class VerbForm {
  kNone,           // no verb first, or a form without person (infinitive, participle, gerund)
  kFinite,         // a form only a clause with a subject has: "refers", "gave", "are", "will"
  kPastOrPerfect,  // "-ed": a past, or a participle
  kBase,           // "refer": a present without "-s", or an infinitive or a command
};

// The first verb of a verb phrase, past the adverbs and negations before it; null when a word of
// another class comes first.
const ParseNode* FirstVerb(const ParseNode* phrase) {
  for (const ParseNode* node = phrase; node != nullptr;) {
    if (node->firstChild != nullptr) {
      node = node->firstChild;
      continue;
    }
    const std::string_view name = ParseNodeSymbolName(node->symbol);
    if (!node->features.empty() && node->features[0] == 'V') return node;
    if (name != "ADV" && name != "NEG") return nullptr;
    while (node != phrase && node->next == nullptr) node = ParseNodeParent(node);
    node = node != phrase ? node->next : nullptr;
  }
  return nullptr;
}

// The lexicon's first grammar code of an English verb form tells its kind: "S" a third person
// singular present, "C" a past (with "D" at its fourth place, a past that is also the
// participle), "P" a present without person marks; "0" starts the forms without person.
VerbForm FormOf(const ParseNode& verb, const SentenceState& state) {
  const std::string_view name = ParseNodeSymbolName(verb.symbol);
  if (IsOneOf(name, {"AUX", "AUXCAN", "AUXMAY", "AUXMUST"})) return VerbForm::kFinite;
  const std::string_view code = verb.codes[0];
  if (code.empty()) return VerbForm::kNone;
  switch (code[0]) {
    case 'S':
      return VerbForm::kFinite;
    case 'C':
      return code.size() > 3 && code[3] == 'D' ? VerbForm::kPastOrPerfect : VerbForm::kFinite;
    case 'P': {
      // "be" and "are" share their codes.
      if (verb.lastWord < state.words.size()) {
        const std::string& word = state.words[verb.lastWord].text;
        if (word == "are" || word == "Are" || word == "am") return VerbForm::kFinite;
      }
      return VerbForm::kBase;
    }
    default:
      return VerbForm::kNone;
  }
}

// Whether the verb phrase's verb is finite with a subject before it. A past that is also the
// participle is finite when it has its object ("opened the school"), or when its verb takes none
// ("resigned"); without one it is taken for a participle ("a copy represented in ..."). A form
// without person marks is finite only right after its subject ("Users need ...").
bool TakesSubject(const ParseNode* phrase, const SentenceState& state, bool rightAfterSubject) {
  const ParseNode* verb = FirstVerb(phrase);
  if (verb == nullptr) return false;
  switch (FormOf(*verb, state)) {
    case VerbForm::kFinite:
      return true;
    case VerbForm::kPastOrPerfect:
      return ParseNodeSymbolName(verb->symbol).starts_with("VI") ||
             (verb->next != nullptr && ParseNodeSymbolName(verb->next->symbol) == "NP");
    case VerbForm::kBase:
      return rightAfterSubject;
    case VerbForm::kNone:
      return false;
  }
  return false;
}

// Whether the verb phrase's verb is a participle that describes a noun before it: a form that is
// only the participle ("given"), or a past that is also one, without its object and of a verb
// that takes one ("files created by ..."); after "not" any such form ("links not supported":
// a past would say "did not").
bool IsDescribingParticiple(const ParseNode* phrase, const SentenceState& state, bool negated) {
  const ParseNode* verb = FirstVerb(phrase);
  if (verb == nullptr) return false;
  const std::string_view code = verb->codes[0];
  const bool participle = code.size() > 3 && code[3] == 'D';
  switch (FormOf(*verb, state)) {
    case VerbForm::kNone:
      return participle && code[0] == '0';
    case VerbForm::kPastOrPerfect:
      return negated || !TakesSubject(phrase, state, false);
    default:
      return false;
  }
}

// ---- Joining ----

// An auxiliary, a modal or "be", with negations and adverbs after it, and the verb phrase that
// follows: one verb phrase ("may not be used", "will therefore apply").
bool JoinVerbGroup(ParseNode* root, const Row& row, size_t first) {
  if (!IsAuxiliary(Category(row[first])) || Content(row[first])->firstChild != nullptr)
    return false;
  size_t last = first + 1;
  while (last < row.size()) {
    const std::string_view category = Category(row[last]);
    if (category == "VP") break;
    const bool auxiliary = IsAuxiliary(category) && Content(row[last])->firstChild == nullptr;
    if (!auxiliary && !IsOneOf(category, {"NEG", "ADVP"})) return false;
    ++last;
  }
  if (last == row.size()) return false;
  auto piece = std::make_unique<ParseNode>();
  auto phrase = std::make_unique<ParseNode>();
  piece->symbol = kSymbolGlom;
  phrase->symbol = SymbolCode("VP");
  Row parts;
  parts.reserve(last - first + 1);
  // Nothing below allocates: the row changes whole or not at all.
  ReplaceRun(root, row, first, last, piece.get());
  for (size_t i = first; i <= last; ++i) parts.push_back(TakeContent(row[i]));
  Adopt(phrase.get(), parts);
  AdoptOne(piece.get(), phrase.release());
  piece.release();
  return true;
}

// ---- An article cut off from the participle after it ----

// Transfer codes of the grammar's noun phrases: an article or determiner and its noun group, and
// an adjective (or participle) with the noun group it describes, said noun first.
constexpr uint16_t kArticleAndNounTransfer = 10;
constexpr uint16_t kDescribedNounTransfer = 11;

// The innermost of a chain of phrases of one symbol, each holding only the next.
ParseNode* Innermost(ParseNode* node) {
  while (node->firstChild != nullptr && node->firstChild->next == nullptr &&
         node->firstChild->symbol == node->symbol)
    node = node->firstChild;
  return node;
}

// Whether the verb can be a participle that describes a noun: the past of a verb that takes an
// object, when it is also the participle, or a form that is only the participle ("given").
bool CanDescribeNoun(const ParseNode& verb, const SentenceState& state) {
  if (!ParseNodeSymbolName(verb.symbol).starts_with("VT")) return false;
  const std::string_view code = verb.codes[0];
  if (code.size() <= 3 || code[3] != 'D') return false;
  const VerbForm form = FormOf(verb, state);
  return form == VerbForm::kPastOrPerfect || (form == VerbForm::kNone && code[0] == '0');
}

// The noun phrase that a piece is or that opens the clause it holds; null when none does.
ParseNode* OpeningNounPhrase(ParseNode* piece) {
  ParseNode* node = Content(piece);
  while (node != nullptr && IsOneOf(ParseNodeSymbolName(node->symbol), {"S", "S0"}))
    node = node->firstChild;
  return node != nullptr && ParseNodeSymbolName(node->symbol) == "NP" ? node : nullptr;
}

// The noun group a noun phrase holds alone, without article or determiner: a noun, a name in
// capitals or a noun group ("URL", "file name", "local file"); null otherwise.
ParseNode* BareNounGroup(ParseNode* phrase) {
  if (phrase == nullptr) return nullptr;
  ParseNode* group = Innermost(phrase)->firstChild;
  if (group == nullptr || group->next != nullptr) return nullptr;
  return IsOneOf(ParseNodeSymbolName(group->symbol), {"N", "ALLCAPWORD", "Nom"}) ? group : nullptr;
}

// An article or a determiner alone before the verb phrase of a participle is the article of the
// noun the participle describes: the participle's object in the same piece ("the | given URL")
// or the noun phrase that opens the next piece ("the | requested | URL was not found"). They
// become one noun phrase, as in a whole sentence: "el URL dado", "el URL pedido no se encontró".
bool JoinArticleAndParticiple(ParseNode* root, const Row& row, size_t at,
                              const SentenceState& state) {
  if (at + 1 >= row.size() || !IsOneOf(Category(row[at]), {"ART", "DET"}) ||
      Content(row[at])->firstChild != nullptr || Category(row[at + 1]) != "VP")
    return false;
  ParseNode* verbPhrase = Innermost(Content(row[at + 1]));
  ParseNode* verb = verbPhrase->firstChild;
  if (verb == nullptr || verb->firstChild != nullptr || !CanDescribeNoun(*verb, state))
    return false;
  const bool objectInPiece = verb->next != nullptr;
  if (objectInPiece && verb->next->next != nullptr) return false;
  if (!objectInPiece && at + 2 >= row.size()) return false;
  const size_t host = objectInPiece ? at + 1 : at + 2;
  ParseNode* nounPhrase = objectInPiece ? verb->next : OpeningNounPhrase(row[host]);
  if (nounPhrase == nullptr || ParseNodeSymbolName(nounPhrase->symbol) != "NP") return false;
  ParseNode* group = BareNounGroup(nounPhrase);
  if (group == nullptr) return false;
  auto described = std::make_unique<ParseNode>();
  auto nounGroup = std::make_unique<ParseNode>();
  described->symbol = SymbolCode("NP");
  described->transferCode = kArticleAndNounTransfer;
  nounGroup->symbol = SymbolCode("Nom");
  nounGroup->transferCode = kDescribedNounTransfer;
  Row groupParts;
  Row phraseParts;
  groupParts.reserve(2);
  phraseParts.reserve(2);
  // Nothing below allocates: the tree changes whole or not at all.
  ParseNode* holder = Innermost(nounPhrase);
  ParseNode* hostPiece = row[host];
  ReplaceRun(root, row, at, host, hostPiece);
  ParseNode* article = TakeContent(row[at]);
  ParseNodeDetachFirstChild(verbPhrase);
  ParseNodeDetachNext(verb);
  ParseNode* oldVerbPhrase = ParseNodeDetachFirstChild(row[at + 1]);
  if (objectInPiece) {
    ParseNodeSetFirstChild(row[at + 1], nounPhrase);
  } else {
    delete row[at + 1];
  }
  DeleteParseNode(oldVerbPhrase);
  ParseNodeDetachFirstChild(holder);
  groupParts.push_back(verb);
  groupParts.push_back(group);
  Adopt(nounGroup.get(), groupParts);
  phraseParts.push_back(article);
  phraseParts.push_back(nounGroup.release());
  Adopt(described.get(), phraseParts);
  ParseNodeSetFirstChild(holder, described.release());
  // The phrases from the noun phrase up to its piece now begin at the article.
  const uint16_t firstWord = article->FirstWord();
  for (ParseNode* node = holder; node != nullptr && node != root; node = ParseNodeParent(node))
    node->lengthMinusOne = static_cast<uint16_t>(node->lastWord - firstWord);
  return true;
}

// A preposition cut off from what follows it, a noun phrase or an adjective used as a noun
// ("uploaded for | unstable", "the effect | of | the change"), joins it again as one
// prepositional phrase, so that the joins below see the phrase whole.
bool JoinPrepositionalPhrase(ParseNode* root, const Row& row, size_t at) {
  if (at + 1 >= row.size() || Category(row[at]) != "PREP" ||
      Content(row[at])->firstChild != nullptr || !IsOneOf(Category(row[at + 1]), {"NP", "ADJP"}))
    return false;
  auto piece = std::make_unique<ParseNode>();
  auto phrase = std::make_unique<ParseNode>();
  piece->symbol = kSymbolGlom;
  phrase->symbol = SymbolCode("PP");
  Row parts;
  parts.reserve(2);
  // Nothing below allocates: the row changes whole or not at all.
  ReplaceRun(root, row, at, at + 1, piece.get());
  parts.push_back(TakeContent(row[at]));
  parts.push_back(TakeContent(row[at + 1]));
  Adopt(phrase.get(), parts);
  AdoptOne(piece.get(), phrase.release());
  piece.release();
  return true;
}

// "be" alone before a colon is the verb of a clause whose complement the colon introduces
// ("Valid values are: ...", "Possible values are: ..."): it becomes a verb phrase, which can then
// join its subject.
void ReadBeBeforeColon(const Row& row, size_t at) {
  if (at + 1 >= row.size() || Category(row[at]) != "BE" ||
      Content(row[at])->firstChild != nullptr || Category(row[at + 1]) != "COLON")
    return;
  auto phrase = std::make_unique<ParseNode>();
  phrase->symbol = SymbolCode("VP");
  // Nothing below allocates.
  AdoptOne(phrase.get(), ParseNodeDetachFirstChild(row[at]));
  ParseNodeSetFirstChild(row[at], phrase.release());
}

// Pieces that may stand between a subject and its verb inside commas: no clause, finite verb or
// mark that ends a clause. A verb phrase without person may ("The file, created by ..., is"),
// and a conjunction before one ("The files, as shown in the list, are").
bool CanBeInserted(ParseNode* piece, const SentenceState& state) {
  const std::string_view category = Category(piece);
  if (category == "VP") {
    const ParseNode* verb = FirstVerb(Content(piece));
    return verb != nullptr && (FormOf(*verb, state) == VerbForm::kNone ||
                               FormOf(*verb, state) == VerbForm::kPastOrPerfect);
  }
  return !IsOneOf(category,
                  {"S",        "S0",        "S01",    "S1",     "Q0",      "Q1",   "TO",  "PRD",
                   "COLON",    "SEMICOLON", "EXMRK",  "QMARK",  "EOSMARK", "BUT",  "CMA", "RC2",
                   "RAWWORDS", "AUX",       "AUXCAN", "AUXMAY", "AUXMUST", "HAVE", "BE"});
}

// The start of the parenthesis that ends at row[close] ("CLOSEPAREN"), or row.size().
size_t OpeningOf(const Row& row, size_t close) {
  int depth = 0;
  for (size_t i = close + 1; i-- > 0;) {
    const std::string_view category = Category(row[i]);
    if (category == "CLOSEPAREN") ++depth;
    if (category == "OPENPAREN" && --depth == 0) return i;
  }
  return row.size();
}

// Where the subject of the verb phrase at row[verb] may end, looking back over what may stand
// between them: adverbs and parentheses, and once a comma: the comma right after the subject,
// or an insertion between two commas (an apposition, a prepositional phrase, a participle) or
// after a relative clause's comma. row.size() for an unclosed parenthesis.
size_t SubjectEnd(const Row& row, size_t verb, const SentenceState& state) {
  size_t k = verb;
  bool comma = false;
  while (k > 0) {
    const size_t at = k - 1;
    const std::string_view category = Category(row[at]);
    if (category == "ADVP" || category == "Paren") {
      k = at;
    } else if (category == "CLOSEPAREN") {
      k = OpeningOf(row, at);
      if (k == row.size()) return k;
    } else if (category == "CMA" && !comma) {
      comma = true;
      size_t m = at;
      while (m > 0 && CanBeInserted(row[m - 1], state)) --m;
      const bool opened =
          m > 0 && (Category(row[m - 1]) == "RC2" || (Category(row[m - 1]) == "CMA" && m < at));
      k = opened ? m - 1 : at;
    } else {
      break;
    }
  }
  return k;
}

// The subject that ends before row[end]: a noun phrase, in quotes or not, with an article or a
// determiner that stands alone before it ("A "contributor" is ..."). Returns its first piece, or
// row.size().
size_t SubjectStart(const Row& row, size_t end) {
  if (end == 0 || end > row.size()) return row.size();
  size_t last = end - 1;
  const bool quoted = Category(row[last]) == "CLOSEQ";
  if (quoted) {
    if (last == 0) return row.size();
    --last;
  }
  // Prepositional phrases cut off from the noun phrase belong to it ("the effect | of the
  // change | remains"); not inside quotes.
  while (!quoted && last > 0 && Category(row[last]) == "PP") --last;
  if (Category(row[last]) != "NP") return row.size();
  size_t first = last;
  if (quoted) {
    // A pronoun in quotes is named, not the subject it would be: ""You" is you".
    const ParseNode* word = Content(row[last]);
    while (word->firstChild != nullptr) word = word->firstChild;
    if (ParseNodeSymbolName(word->symbol) == "PRN") return row.size();
    if (first == 0 || Category(row[first - 1]) != "OPENQ") return row.size();
    --first;
  }
  if (first > 0 && IsOneOf(Category(row[first - 1]), {"ART", "DET"})) --first;
  // A noun phrase after a preposition, "to", an article or a verb is their object, not a
  // subject.
  if (first > 0 && (IsOneOf(Category(row[first - 1]), {"PREP", "TO", "ART", "DET", "VP"}) ||
                    IsAuxiliary(Category(row[first - 1])))) {
    return row.size();
  }
  return first;
}

// The noun phrase that ends what a piece holds: the content itself, or the last phrase down its
// last children ("Skip | the files": the object of a command); null when none ends there.
ParseNode* NounPhraseAtEnd(ParseNode* piece) {
  ParseNode* node = Content(piece);
  if (node == nullptr) return nullptr;
  const uint16_t last = node->lastWord;
  while (node != nullptr && node->lastWord == last) {
    const std::string_view name = ParseNodeSymbolName(node->symbol);
    if (name == "NP") return node;
    if (!IsOneOf(name, {"VP", "PP", "S0", "S"})) return nullptr;
    ParseNode* child = node->firstChild;
    while (child != nullptr && child->next != nullptr) child = child->next;
    node = child;
  }
  return nullptr;
}

// Writes one field of the feature string of the phrase's first verb.
void MarkFirstVerb(const ParseNode* phrase, size_t field, char value) {
  ParseNode* verb = const_cast<ParseNode*>(FirstVerb(phrase));
  if (verb != nullptr && verb->features.size() > 2) verb->features[field] = value;
}

// The verb's feature string says it has no person, so that no subject rule gives it one.
void MarkWithoutPerson(const ParseNode* phrase) { MarkFirstVerb(phrase, 2, 'N'); }

// Joins a participle's verb phrase row[verb], with "not" or adverbs before it, to the noun phrase
// that ends the piece right before them, as a clause that describes it ("key types | not |
// supported", "Skip the files | not | found"): the participle gets no person and the verb rules
// let it agree with the noun. Returns the place in the row of the piece that holds the noun
// phrase, or row.size().
size_t JoinParticiple(ParseNode* root, const Row& row, size_t verb, const SentenceState& state) {
  if (Category(row[verb]) != "VP") return row.size();
  size_t first = verb;
  bool negated = false;
  while (first > 0 && IsOneOf(Category(row[first - 1]), {"NEG", "ADVP"})) {
    negated = negated || Category(row[first - 1]) == "NEG";
    --first;
  }
  if (first == 0) return row.size();
  const size_t host = first - 1;
  ParseNode* noun = NounPhraseAtEnd(row[host]);
  if (noun == nullptr || !IsDescribingParticiple(Content(row[verb]), state, negated))
    return row.size();
  auto phrase = std::make_unique<ParseNode>();
  auto clause = std::make_unique<ParseNode>();
  phrase->symbol = SymbolCode("NP");
  clause->symbol = SymbolCode("RC1");
  Row clauseParts;
  Row phraseParts;
  clauseParts.reserve(verb - host);
  phraseParts.reserve(2);
  // Nothing below allocates: the tree changes whole or not at all.
  MarkWithoutPerson(Content(row[verb]));
  ParseNodeInsertBefore(noun, phrase.get());
  phrase->next = nullptr;
  ParseNodeSetNextSibling(row[host], verb + 1 < row.size() ? row[verb + 1] : nullptr);
  for (size_t i = first; i <= verb; ++i) clauseParts.push_back(TakeContent(row[i]));
  Adopt(clause.get(), clauseParts);
  phraseParts.push_back(noun);
  phraseParts.push_back(clause.release());
  Adopt(phrase.get(), phraseParts);
  // The phrases from the piece down to the new noun phrase now end where the participle does.
  for (ParseNode* node = ParseNodeParent(phrase.get()); node != nullptr && node != root;
       node = ParseNodeParent(node)) {
    const uint16_t firstWord = node->FirstWord();
    node->lastWord = phrase->lastWord;
    node->lengthMinusOne = static_cast<uint16_t>(node->lastWord - firstWord);
  }
  phrase.release();
  return host;
}

// Whether the piece ends in a word that wants a noun phrase after it: a preposition, "be", or a
// verb that takes an object and has none ("Read | the books sold by ..."). (An article alone
// before a clause is its subject's, split off.)
bool WantsNounPhrase(ParseNode* piece) {
  if (Category(piece) == "BE") return true;
  ParseNode* node = Content(piece);
  while (node != nullptr && node->firstChild != nullptr) {
    node = node->firstChild;
    while (node->next != nullptr) node = node->next;
  }
  if (node == nullptr) return false;
  const std::string_view name = ParseNodeSymbolName(node->symbol);
  return name == "PREP" || name.starts_with("VT");
}

// A piece read as a clause whose verb is a participle without its object, with a verb phrase
// after it that wants a subject or a word before it (adverbs apart) that wants a noun phrase, is
// a noun phrase that the participle describes: "The licenses granted in this Section | are the
// only rights", "Read | the books sold by the woman". The clause becomes that noun phrase.
// Returns whether pieces after it left the row.
bool ReadDescribedNoun(const Row& row, size_t at, const SentenceState& state) {
  ParseNode* clause = Content(row[at]);
  if (clause == nullptr || ParseNodeSymbolName(clause->symbol) != "S0") return false;
  ParseNode* inner = Innermost(clause);
  ParseNode* noun = inner->firstChild;
  if (noun == nullptr || ParseNodeSymbolName(noun->symbol) != "NP") return false;
  ParseNode* phrase = noun->next;
  if (phrase == nullptr || phrase->next != nullptr || ParseNodeSymbolName(phrase->symbol) != "VP")
    return false;
  if (!IsDescribingParticiple(phrase, state, false)) return false;
  // Prepositional phrases cut off after the participle are its own ("Packages uploaded | for
  // unstable | reach testing").
  size_t after = at + 1;
  while (after < row.size() && Category(row[after]) == "PP") ++after;
  const bool subjectWanted =
      after < row.size() &&
      ((Category(row[after]) == "VP" && TakesSubject(Content(row[after]), state, true)) ||
       (IsAuxiliary(Category(row[after])) && Content(row[after])->firstChild == nullptr));
  size_t before = at;
  while (before > 0 && Category(row[before - 1]) == "ADVP") --before;
  const bool objectWanted = before > 0 && WantsNounPhrase(row[before - 1]);
  if (!subjectWanted && !objectWanted) return false;
  if (!subjectWanted) after = at + 1;
  auto described = std::make_unique<ParseNode>();
  described->symbol = SymbolCode("RC1");
  auto extended = after > at + 1 ? std::make_unique<ParseNode>() : nullptr;
  Row extendedParts;
  if (extended) {
    extended->symbol = SymbolCode("VP");
    extendedParts.reserve(after - at);
  }
  // Nothing below allocates.
  MarkWithoutPerson(phrase);
  noun->next = nullptr;
  ParseNodeSetNextSibling(noun, described.get());
  ParseNode* participle = phrase;
  if (extended) {
    ParseNodeSetNextSibling(row[at], after < row.size() ? row[after] : nullptr);
    extendedParts.push_back(phrase);
    for (size_t k = at + 1; k < after; ++k) extendedParts.push_back(TakeContent(row[k]));
    Adopt(extended.get(), extendedParts);
    participle = extended.release();
  }
  AdoptOne(described.release(), participle);
  // The phrases from the piece down to the noun phrase now end where the participle does.
  for (ParseNode* node = clause;; node = node->firstChild) {
    node->symbol = SymbolCode("NP");
    const uint16_t firstWord = node->FirstWord();
    node->lastWord = participle->lastWord;
    node->lengthMinusOne = static_cast<uint16_t>(node->lastWord - firstWord);
    if (node == inner) break;
  }
  const uint16_t firstWord = row[at]->FirstWord();
  row[at]->lastWord = participle->lastWord;
  row[at]->lengthMinusOne = static_cast<uint16_t>(row[at]->lastWord - firstWord);
  return after > at + 1;
}

// Joins the verb phrase row[verb] with its subject before it into one clause; returns the
// clause's place in the row, or row.size() when the verb phrase has no subject there. A quoted
// subject keeps its opening quote (and an article before it) in a noun phrase of its own and its
// closing quote after that phrase, where the verb rules look past it to the verb.
size_t JoinClause(ParseNode* root, const Row& row, size_t verb, const SentenceState& state) {
  if (Category(row[verb]) != "VP") return row.size();
  const size_t subjectEnd = SubjectEnd(row, verb, state);
  const size_t subjectStart = SubjectStart(row, subjectEnd);
  if (subjectStart == row.size()) return row.size();
  const bool quoted = Category(row[subjectEnd - 1]) == "CLOSEQ";
  const size_t phraseEnd = quoted ? subjectEnd - 1 : subjectEnd;
  if (!TakesSubject(Content(row[verb]), state, subjectEnd == verb)) return row.size();
  const bool wrapSubject = phraseEnd - subjectStart > 1;
  const bool insertion = subjectEnd < verb;
  auto piece = std::make_unique<ParseNode>();
  auto clause = std::make_unique<ParseNode>();
  auto subject = wrapSubject ? std::make_unique<ParseNode>() : nullptr;
  auto between = insertion ? std::make_unique<ParseNode>() : nullptr;
  piece->symbol = kSymbolGlom;
  clause->symbol = SymbolCode("S0");
  if (subject) subject->symbol = SymbolCode("NP");
  if (between) between->symbol = SymbolCode("Paren");
  Row subjectParts;
  Row betweenParts;
  Row clauseParts;
  subjectParts.reserve(phraseEnd - subjectStart);
  betweenParts.reserve(verb - subjectEnd);
  clauseParts.reserve(4);
  // Nothing below allocates: the row changes whole or not at all.
  ReplaceRun(root, row, subjectStart, verb, piece.get());
  for (size_t i = subjectStart; i < phraseEnd; ++i) subjectParts.push_back(TakeContent(row[i]));
  if (subject) {
    Adopt(subject.get(), subjectParts);
    clauseParts.push_back(subject.release());
  } else {
    clauseParts.push_back(subjectParts.front());
  }
  if (quoted) clauseParts.push_back(TakeContent(row[phraseEnd]));
  for (size_t i = subjectEnd; i < verb; ++i) betweenParts.push_back(TakeContent(row[i]));
  if (between) {
    Adopt(between.get(), betweenParts);
    clauseParts.push_back(between.release());
  }
  clauseParts.push_back(TakeContent(row[verb]));
  Adopt(clause.get(), clauseParts);
  AdoptOne(piece.get(), clause.release());
  piece.release();
  return subjectStart;
}

// ---- A verb phrase joined by a conjunction to the verb phrase before it ----

// Whether the verb phrase starts with a bare verb, also after "do not" or "don't": the form that
// shares the subject, the modal or the command of a verb phrase before it.
bool StartsWithBareVerb(const ParseNode* phrase, const SentenceState& state) {
  const ParseNode* first = phrase;
  while (first->firstChild != nullptr) first = first->firstChild;
  const std::string_view name = ParseNodeSymbolName(first->symbol);
  if (IsOneOf(name, {"AUX", "AUXNEGNP"}) && first->FirstWord() < state.words.size()) {
    const std::string& word = state.words[first->FirstWord()].text;
    return word == "do" || word == "Do" || word == "don" || word == "Don";
  }
  const ParseNode* verb = FirstVerb(phrase);
  return verb != nullptr && FormOf(*verb, state) == VerbForm::kBase;
}

// The verb phrase that ends what a piece holds and starts with a bare verb, the innermost one
// down its last children through clauses and verb phrases (not into a noun phrase, whose
// relative clause has a subject of its own): the verb under "will" in "Wget will add the files",
// the verb after the subject in "The files exist". Null when none ends the piece.
ParseNode* BareVerbPhraseAtEnd(ParseNode* piece, const SentenceState& state) {
  ParseNode* node = Content(piece);
  if (node == nullptr) return nullptr;
  ParseNode* found = nullptr;
  while (node != nullptr) {
    const std::string_view name = ParseNodeSymbolName(node->symbol);
    if (name == "VP" && StartsWithBareVerb(node, state)) found = node;
    if (!name.empty() && !IsOneOf(name, {"S", "S0", "VP"})) break;
    ParseNode* child = node->firstChild;
    while (child != nullptr && child->next != nullptr) child = child->next;
    node = child;
  }
  return found;
}

// Where the verb phrase that a conjunction at row[conjunction] joins to may end, looking back over
// its comma and the pieces that may be its own objects, phrases and parentheses cut off from it
// ("Decompress | only | the first stream | , | and | ignore ..."). row.size() when none may.
size_t CoordinatedPieceBefore(const Row& row, size_t conjunction) {
  size_t k = conjunction;
  if (k > 0 && Category(row[k - 1]) == "CMA") --k;
  while (k > 0) {
    const std::string_view category = Category(row[k - 1]);
    if (category == "CLOSEPAREN") {
      k = OpeningOf(row, k - 1);
      if (k == row.size()) return k;
    } else if (IsOneOf(category, {"PP", "NP", "ART", "DET", "ADVP", "ADJP"})) {
      --k;
    } else {
      break;
    }
  }
  return k > 0 ? k - 1 : row.size();
}

// A verb phrase with a bare verb after "and", "or" or "but", cut off from the verb phrase that
// ends an earlier piece (with the phrases of that one and a comma between), is coordinated with
// it, as in a whole sentence: it shares that phrase's subject, modal or command ("Wget will add
// the new files, | and | update the old ones": "y actualizará", not "y actualizar"; "The files
// exist | but | do not match": "pero no coinciden"). The conjunction is row[conjunction]; returns
// whether pieces left the row.
bool JoinCoordinatedVerbPhrase(ParseNode* root, const Row& row, size_t conjunction,
                               const SentenceState& state) {
  const size_t verb = conjunction + 1;
  if (verb >= row.size() || Content(row[verb]) == nullptr || Category(row[verb]) != "VP" ||
      Content(row[conjunction]) == nullptr ||
      !IsOneOf(Category(row[conjunction]), {"CONJ", "CONJinitial", "OR", "BUT"}) ||
      Content(row[conjunction])->firstChild != nullptr ||
      !StartsWithBareVerb(Content(row[verb]), state))
    return false;
  const size_t at = CoordinatedPieceBefore(row, conjunction);
  if (at == row.size()) return false;
  ParseNode* before = BareVerbPhraseAtEnd(row[at], state);
  if (before == nullptr) return false;
  auto joined = std::make_unique<ParseNode>();
  joined->symbol = SymbolCode("VP");
  Row parts;
  parts.reserve(verb - at + 1);
  // Nothing below allocates: the tree changes whole or not at all.
  ParseNodeInsertBefore(before, joined.get());
  joined->next = nullptr;
  ParseNodeSetNextSibling(row[at], verb + 1 < row.size() ? row[verb + 1] : nullptr);
  parts.push_back(before);
  for (size_t i = at + 1; i <= verb; ++i) parts.push_back(TakeContent(row[i]));
  Adopt(joined.get(), parts);
  // The phrases from the piece down to the joined phrase now end where the second one does.
  for (ParseNode* node = ParseNodeParent(joined.get()); node != nullptr && node != root;
       node = ParseNodeParent(node)) {
    const uint16_t firstWord = node->FirstWord();
    node->lastWord = joined->lastWord;
    node->lengthMinusOne = static_cast<uint16_t>(node->lastWord - firstWord);
  }
  joined.release();
  return true;
}

// A "not" that is a piece of its own stands in the row itself: the transfer rules pass over it to
// the pieces beside it ("The doors | not | opened": the participle agrees with "doors"), which
// they cannot do where it ends a piece.
void UnwrapNegations(ParseNode* root, const Row& row) {
  for (size_t i = 0; i < row.size(); ++i) {
    ParseNode* content = Content(row[i]);
    if (content == nullptr || content->firstChild != nullptr || Category(row[i]) != "NEG") {
      continue;
    }
    ParseNodeDetachFirstChild(row[i]);
    ReplaceRun(root, row, i, i, content);
    delete row[i];
  }
}

// The verb's feature string makes it a command to "tú", as a verb that opens a sentence.
void MarkCommand(const ParseNode* phrase) { MarkFirstVerb(phrase, 1, 'O'); }

// A purpose that opens the sentence ("to" and its verb phrase, after opening adverbs and their
// comma) and a verb phrase in the base form after it, with only the purpose's object or signs
// between: the verb phrase is the command the purpose is for, as in a whole sentence ("To enable
// this run 'configure'", "To destroy a group use ..."): "To include a literal ] | place it
// first" is "Para incluir un literal ] colócalo primero", not "colocarlo".
void ReadCommandAfterPurpose(const Row& row, const SentenceState& state) {
  size_t at = 0;
  while (at < row.size() && IsOneOf(Category(row[at]), {"ADVP", "CMA"})) ++at;
  if (at + 2 >= row.size() || Category(row[at]) != "TO" || Category(row[at + 1]) != "VP") return;
  for (size_t k = at + 2; k < row.size(); ++k) {
    const std::string_view category = Category(row[k]);
    if (category == "VP") {
      const ParseNode* verb = FirstVerb(Content(row[k]));
      if (verb != nullptr && FormOf(*verb, state) == VerbForm::kBase) MarkCommand(Content(row[k]));
      return;
    }
    if (!IsOneOf(category, {"NP", "ADJP", "CMA", "CLOSEPAREN", "DASH", "HYPHEN", "MATHSYMBOL"}))
      return;
  }
}

// The verb's feature string makes it a negated command, said in the present subjunctive ("no
// borres").
void MarkNegatedCommand(const ParseNode* phrase) { MarkFirstVerb(phrase, 1, 'J'); }

// The children of node with those of its anonymous children in their place, in order.
void VisibleChildren(ParseNode* node, Row& children) {
  for (ParseNode* child = node->firstChild; child != nullptr; child = child->next) {
    if (child->firstChild != nullptr && ParseNodeSymbolName(child->symbol).empty()) {
      VisibleChildren(child, children);
    } else {
      children.push_back(child);
    }
  }
}

// Makes the verb phrase a command when its verb is in the base form, also after "don't"
// ("no habilites").
void ReadCommand(ParseNode* phrase, const SentenceState& state) {
  const ParseNode* verb = FirstVerb(phrase);
  if (verb != nullptr) {
    if (FormOf(*verb, state) == VerbForm::kBase) MarkCommand(phrase);
    return;
  }
  ParseNode* negation = phrase->firstChild;
  if (negation == nullptr || negation->firstChild != nullptr ||
      ParseNodeSymbolName(negation->symbol) != "AUXNEGNP" || negation->next == nullptr)
    return;
  verb = FirstVerb(negation->next);
  if (verb != nullptr && FormOf(*verb, state) == VerbForm::kBase)
    MarkNegatedCommand(negation->next);
}

// Whether the phrase is a number alone ("3").
bool IsNumberAlone(const ParseNode* phrase) {
  const ParseNode* node = phrase;
  while (node->firstChild != nullptr && node->firstChild->next == nullptr) node = node->firstChild;
  return node->firstChild == nullptr && ParseNodeSymbolName(node->symbol) == "DECINUMBER";
}

// The place in the row after the number of a numbered list item that opens it, "1." (a clause of
// the number and the period) or "2)" (the number and a closing parenthesis); 0 when the row opens
// with none.
size_t AfterListNumber(const Row& row) {
  const ParseNode* first = row.empty() ? nullptr : Content(row[0]);
  if (first == nullptr) return 0;
  const std::string_view category = ParseNodeSymbolName(first->symbol);
  if (category == "S") {
    const ParseNode* number = first->firstChild;
    const ParseNode* period = number != nullptr ? number->next : nullptr;
    const bool numbered = period != nullptr && period->next == nullptr &&
                          ParseNodeSymbolName(number->symbol) == "NP" && IsNumberAlone(number) &&
                          ParseNodeSymbolName(period->symbol) == "PRD";
    return numbered ? 1 : 0;
  }
  const bool numbered = category == "NP" && IsNumberAlone(first) && row.size() > 1 &&
                        Category(row[1]) == "CLOSEPAREN";
  return numbered ? 2 : 0;
}

// The verb phrase that opens the sentence after a bullet, a parenthesis or the number of a
// numbered list item (adverbs and commas apart) is a command when its verb is in the base form:
// "(HTTP) Write the headers to the file" is "(HTTP) Escribe los encabezados al archivo", "•
// Search for files ..." "• Busca archivos ...", "1. have a wonderful idea" (git-rebase(1)) "1.
// ten una idea maravillosa", "4. turn off memory display" (top(1)) "4. apaga ...", "4. Run
// ./configure, with some options if you wish." (valgrind's README) "4. corre ./configure, ...".
// So is the verb phrase after an opening phrase and its comma inside the phrase that opens the
// sentence (also after a preposition cut off from it), as in a whole sentence: "To break this
// cycle, don't enable it" is "Para romper este ciclo, no lo habilites", "With more than one
// file, precede each with a header" "Con más de un archivo, precede cada uno ...", "2) at the
// signal prompt, type 0" (top(1)) "2) en el indicador de señal, escribe 0".
void ReadCommandAfterOpening(const Row& row, const SentenceState& state) {
  size_t at = AfterListNumber(row);
  bool opened = at > 0;
  while (at < row.size()) {
    const std::string_view category = Category(row[at]);
    if (category == "OPENPAREN" && at == 0) {
      size_t close = at + 1;
      while (close < row.size() && Category(row[close]) != "CLOSEPAREN") ++close;
      if (close == row.size()) return;
      opened = true;
      at = close + 1;
    } else if (category == "BULLET") {
      opened = true;
      ++at;
    } else if (IsOneOf(category, {"ADVP", "CMA"}) ||
               (category == "PREP" && Content(row[at])->firstChild == nullptr)) {
      ++at;
    } else {
      break;
    }
  }
  if (at == row.size() || Category(row[at]) != "VP") return;
  ParseNode* phrase = Content(row[at]);
  // A verb that opens the row itself is a command by the grammar's rules already; one after a
  // preposition is its object ("Like | clean, ...": "Como limpiar").
  if (opened) ReadCommand(phrase, state);
  Row children;
  VisibleChildren(Innermost(phrase), children);
  const size_t count = children.size();
  if (count >= 3 && ParseNodeSymbolName(children[count - 2]->symbol) == "CMA" &&
      ParseNodeSymbolName(children[count - 1]->symbol) == "VP")
    ReadCommand(children[count - 1], state);
}

}  // namespace

void JoinFragmentPieces(ParseNode* root, const SentenceState& state) {
  static const uint32_t chainTop = SymbolCode(kFragmentChainTop);
  if (root == nullptr || root->symbol != chainTop) return;
  FlattenChain(root);
  Row row = RowOf(root);
  for (size_t i = 0; i < row.size(); ++i) {
    if (JoinVerbGroup(root, row, i)) row = RowOf(root);
  }
  for (size_t i = 0; i < row.size(); ++i) {
    if (JoinArticleAndParticiple(root, row, i, state)) row = RowOf(root);
  }
  for (size_t i = 0; i < row.size(); ++i) {
    if (JoinPrepositionalPhrase(root, row, i)) row = RowOf(root);
  }
  for (size_t i = 0; i < row.size(); ++i) {
    if (ReadDescribedNoun(row, i, state)) row = RowOf(root);
  }
  for (size_t i = 0; i < row.size(); ++i) {
    const size_t phrase = JoinParticiple(root, row, i, state);
    if (phrase == row.size()) continue;
    row = RowOf(root);
    i = phrase;
  }
  for (size_t i = 0; i < row.size(); ++i) ReadBeBeforeColon(row, i);
  for (size_t i = 0; i < row.size(); ++i) {
    const size_t clause = JoinClause(root, row, i, state);
    if (clause == row.size()) continue;
    // Go on after the clause, which stands where its subject stood.
    row = RowOf(root);
    i = clause;
  }
  // After a join the pieces that followed the conjunction have moved up: look at place i again.
  for (size_t i = 0; i < row.size();) {
    if (JoinCoordinatedVerbPhrase(root, row, i, state)) {
      row = RowOf(root);
    } else {
      ++i;
    }
  }
  ReadCommandAfterPurpose(row, state);
  ReadCommandAfterOpening(row, state);
  UnwrapNegations(root, row);
}
