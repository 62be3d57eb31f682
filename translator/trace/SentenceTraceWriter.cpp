// Writing the sentence trace.
#include "translator/trace/SentenceTraceWriter.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/model/Entry_EX.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/rulesets/AffixEntryAcceptorRep.h"
#include "platform/CodePage.h"
#include "translator/driver/SentenceCoreSteps.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"
#include "translator/tree/ParseNode.h"

namespace {

// Node texts, words and headwords are code page 1252; the trace is UTF-8.
std::string Utf8(std::string_view narrow) {
  // When the conversion fails, the bytes go into the trace as they are, so no text is lost.
  const auto wide = platform::MultiByteToWide(platform::CP_WINDOWS_1252, narrow);
  return wide ? platform::Utf16ToUtf8(*wide) : std::string(narrow);
}

// The prefix tells the cases apart: "~" for a number from the anonymous range, "$" for a lower one
// that has no name.
std::string SymbolText(uint32_t symbol) {
  if (symbol >= kFirstAnonymousSymbol) return "~" + std::to_string(symbol);
  const std::string_view name = ParseNodeSymbolName(symbol);
  return name.empty() ? "$" + std::to_string(symbol) : std::string(name);
}

std::string Quoted(std::string_view narrow) { return "\"" + Utf8(narrow) + "\""; }

// Parts the node lacks are left out. Symbol N with text "casa", headword "house", features NFS0
// and transfer code 12 gives: N "casa" <house> [NFS0] t12. PassDone compares these lines, so
// whatever is missing here cannot show up as a change.
std::string DescribeNode(const ParseNode& node) {
  std::string line = SymbolText(node.symbol);
  if (node.text) line += " " + Quoted(node.TextView());
  if (node.sense) line += " <" + Utf8(Entry_EX(node.sense->reading.GetRep()).GetHeadword()) + ">";
  if (!node.features.empty()) line += " [" + Utf8(node.features) + "]";
  // 0 and 65535 name no transfer rule; ApplyPhraseAgreement skips the same two values.
  if (node.transferCode != 0 && node.transferCode != 65535) {
    line += " t" + std::to_string(node.transferCode);
  }
  return line;
}

std::string ParseRunText(int32_t result) {
  switch (result) {
    case kParseRunComplete:
      return "a parse of the whole sentence";
    case kParseRunPartial:
      return "a parse in pieces";
    case kParseRunNoUsableParse:
      return "no usable parse";
    default:
      return "failed with code " + std::to_string(result);
  }
}

std::string OutcomeText(SentenceOutcome outcome) {
  switch (outcome) {
    case SentenceOutcome::kParsedWhole:
      return "parsed whole";
    case SentenceOutcome::kFragments:
      return "translated in pieces";
    case SentenceOutcome::kUntranslated:
      break;
  }
  return "left untranslated";
}

// Joins the texts as they stand, with no blanks put between them, and trims the ends. Tokens
// without text are skipped; a null store gives an empty string.
std::string TextOfTokens(const std::vector<TokenId>& tokens, const TokenTextStore* store) {
  std::u16string text;
  for (const TokenId token : tokens) {
    const char16_t* piece = nullptr;
    if (store != nullptr && store->GetText(token, &piece) && piece != nullptr) text += piece;
  }
  // Line breaks of the text would break the trace's lines.
  for (char16_t& c : text) {
    if (c == u'\n' || c == u'\r') c = u' ';
  }
  const size_t first = text.find_first_not_of(u" \t");
  // Text of blanks alone comes back empty, which lets SentenceDone recognise a sentence without
  // words.
  if (first == std::u16string::npos) return {};
  const size_t last = text.find_last_not_of(u" \t");
  return platform::Utf16ToUtf8(text.substr(first, last - first + 1));
}

// "SYMBOL headword "translation"" for a reading of the chart.
std::string DescribeReading(const SentenceState& state,
                            const SentenceTrace::ChartReading& chartReading) {
  std::string text = SymbolText(chartReading.symbol);
  // A reading index past the state's list leaves only the symbol to write, so the check must
  // precede the access below.
  if (chartReading.reading >= state.readings.size()) return text;
  const FinePOS_EX& reading = state.readings[chartReading.reading];
  text += " " + Utf8(Entry_EX(reading.GetRep()).GetHeadword());
  const std::vector<Paraphrase_EX> translations = TranslationsOf(reading);
  if (!translations.empty()) text += " " + Quoted(GetFinePOSTranslation(translations.front()));
  if (chartReading.excluded) text += " (excluded)";
  return text;
}

}  // namespace

std::string DescribeParseTree(const ParseNode& root, size_t indent) {
  std::string out;
  // An explicit stack: a tree is as deep as its sentence is long.
  std::vector<std::pair<const ParseNode*, size_t>> stack{{&root, indent}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    out += std::string(depth * 2, ' ') + DescribeNode(*node) + "\n";
    std::vector<const ParseNode*> children;
    for (const ParseNode* c = node->firstChild; c != nullptr; c = c->next) children.push_back(c);
    // Pushed last to first, so the first child is popped next: with children A and B, A and its
    // whole subtree are written before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, depth + 1);
  }
  return out;
}

SentenceTraceWriter::SentenceTraceWriter(std::ostream& out, TraceDetail detail,
                                         std::shared_ptr<const GrammarLineMap> lines)
    : out_(out), detail_(detail), lines_(std::move(lines)) {}

// The lock covers only the lookup. The reference stays good after it is released because a
// std::map does not move its entries when others come or go, and a thread's entry is used and
// erased by that thread alone.
SentenceTraceWriter::Pending& SentenceTraceWriter::Current() {
  const std::lock_guard<std::mutex> hold(lock_);
  return pending_[std::this_thread::get_id()];
}

void SentenceTraceWriter::ParseStarts(const SentenceState& state,
                                      const std::vector<ChartReading>& readings) {
  if (detail_ != TraceDetail::kFull) return;
  Pending& pending = Current();
  pending.body += "words and their readings:\n";
  // Each word with its own readings, then the readings of longer spans that end at it.
  for (uint16_t last = 0; last < state.words.size(); ++last) {
    // The test comes before the decrement, so the unsigned index can reach 0 without wrapping: for
    // last = 2 the body sees first = 2, 1, 0.
    for (uint16_t first = last + 1; first-- > 0;) {
      std::string list;
      for (const ChartReading& reading : readings) {
        if (reading.firstWord != first || reading.lastWord != last) continue;
        list += (list.empty() ? "" : "; ") + DescribeReading(state, reading);
      }
      // A single word is listed even without readings, as "(none)", so that a gap shows; a longer
      // span appears only when it has some.
      if (list.empty() && first != last) continue;
      std::string words;
      for (uint16_t w = first; w <= last; ++w) words += (w == first ? "" : " ") + Utf8(state.words[w].text);
      // Indices count from 0, the trace from 1: first 1 and last 2 are written as "2-3".
      const std::string place = first == last ? std::to_string(last + 1)
                                              : std::to_string(first + 1) + "-" + std::to_string(last + 1);
      pending.body += "  " + place + " " + words + ": " + (list.empty() ? "(none)" : list) + "\n";
    }
  }
}

void SentenceTraceWriter::Parsed(const SentenceState& state, int32_t result) {
  if (detail_ != TraceDetail::kFull) return;
  Current().body +=
      "parse run at speed " + std::to_string(state.speed) + ": " + ParseRunText(result) + "\n";
}

void SentenceTraceWriter::TreeBuilt(const SentenceState&, const ParseNode* root, float score) {
  if (detail_ != TraceDetail::kFull) return;
  Pending& pending = Current();
  char scoreText[32];
  // The size limit makes snprintf cut off a huge score instead of writing past the buffer.
  std::snprintf(scoreText, sizeof scoreText, "%.3f", static_cast<double>(score));
  if (root == nullptr) {
    pending.body += "no parse tree\n";
    return;
  }
  // Kept as the base for the first PassDone. Both must use the same indent, or every comparison
  // would find a difference.
  pending.lastTree = DescribeParseTree(*root, 1);
  pending.body += std::string("the chosen parse, score ") + scoreText + ":\n" + pending.lastTree;
}

// There is no test of the detail here, unlike in the other callbacks that gather text: applied
// rules are written at both levels.
void SentenceTraceWriter::TreeRuleApplies(bool firstTable, size_t rule, const ParseNode& node) {
  Pending& pending = Current();
  std::string place = lines_ ? lines_->Describe(firstTable, rule) : std::string();
  if (place.empty()) place = "(no line map)";
  pending.body += std::string("  rule ") + (firstTable ? "first " : "main ") +
                  std::to_string(rule) + " " + place + " at " + DescribeNode(node) + "\n";
}

void SentenceTraceWriter::PassDone(std::string_view pass, const ParseNode& root) {
  if (detail_ != TraceDetail::kFull) return;
  Pending& pending = Current();
  std::string tree = DescribeParseTree(root, 1);
  // The comparison is between written trees, so "no change" means that nothing DescribeNode writes
  // has changed.
  if (tree == pending.lastTree) {
    pending.body += "after " + std::string(pass) + ": no change\n";
    return;
  }
  pending.body += "after " + std::string(pass) + ":\n" + tree;
  pending.lastTree = std::move(tree);
}

void SentenceTraceWriter::Generated(std::string_view target) {
  if (detail_ != TraceDetail::kFull) return;
  Current().body += "Spanish: " + Utf8(target) + "\n";
}

// Takes the thread's gathered text out of the map and writes the sentence as one block under the
// lock, so blocks of different threads do not mix. The map is searched directly because Current()
// would take the same non-recursive mutex again.
void SentenceTraceWriter::SentenceDone(const SentenceReport& report) {
  const std::lock_guard<std::mutex> hold(lock_);
  const auto found = pending_.find(std::this_thread::get_id());
  std::string body;
  if (found != pending_.end()) {
    body = std::move(found->second.body);
    // Erasing the entry also drops lastTree, so the thread's next sentence starts with nothing to
    // compare against.
    pending_.erase(found);
  }
  const std::string english = TextOfTokens(report.sourceTokens, report.texts);
  // The end of the input and blank stretches come as sentences of no words.
  if (english.empty() && body.empty()) return;
  // Counted only once the sentence is sure to be written, so the numbers have no gaps. With
  // several threads they follow the order of finishing, not that of the text.
  ++sentences_;
  out_ << "== sentence " << sentences_ << " (" << OutcomeText(report.outcome) << "): " << english
       << "\n"
       << body;
  if (detail_ == TraceDetail::kFull && report.outcome != SentenceOutcome::kUntranslated) {
    out_ << "output: " << TextOfTokens(report.outputTokens, report.texts) << "\n";
  }
  // Flushing after each sentence hands the finished blocks on even if the program stops later.
  out_.flush();
}
