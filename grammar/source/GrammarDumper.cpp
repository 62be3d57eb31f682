// Writing grammar tables as source, in the order the compiler reads them back.
#include "grammar/source/GrammarDumper.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "grammar/GrammarBuilder.h"
#include "grammar/GrammarLoadError.h"
#include "platform/CodePage.h"
#include "grammar/GrammarTables.h"
#include "grammar/TransferTablesImage.h"
#include "grammar/source/FeatureInstruction.h"

namespace {

[[noreturn]] void Refuse(const std::string& what) {
  throw GrammarLoadError("the grammar cannot be written as source: " + what);
}

// A text passes only if it holds no separator, quote or comment mark and cannot be taken for other
// notation: SymbolText writes codes with a leading ~ or $, and "-" stands for an absent value or
// set. Empty text fails, since unquoted it would vanish.
bool IsPlainToken(std::string_view text) {
  if (text.empty() || text[0] == '~' || text[0] == '$' || text == "->" || text == "-") return false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '"' || c == '#' || c == ';' || c == ':' || c == '/' ||
        c == '\n' || c == '\r' || c == '\0') {
      return false;
    }
  }
  return true;
}

// A name is used only when FindGrammarSymbol leads back to this very code. A code whose name is
// missing, is no plain token or resolves to another code falls back to $ and its number, so the
// symbol stays exact.
std::string SymbolText(uint16_t code) {
  if (code >= GrammarTables::kFirstAnonymousSymbol) return "~" + std::to_string(code);
  const char* name = GrammarSymbolName(code);
  if (name != nullptr && IsPlainToken(name) && FindGrammarSymbol(name) == code) return name;
  return "$" + std::to_string(code);
}

std::string Variant(const std::string& symbol, unsigned variant) {
  return variant == 0 ? symbol : symbol + ":1";
}

std::string SetText(uint16_t set) {
  if (set == 0) return "-";
  if (set == kCodeGroup) return "code";
  if (set >= kFeatureGroupCount || kEngineFeatureGroups[set].name.empty()) {
    Refuse("feature set " + std::to_string(set) + " has no name");
  }
  return std::string(kEngineFeatureGroups[set].name);
}

std::string Hex(uint16_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", word);
  return text;
}

// Puts a backslash before a quote or a backslash; other bytes go through unchanged, line breaks
// included.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Letter(uint8_t position) { return std::string(1, static_cast<char>('A' + position)); }

// The number is the value's granule index in valueWords. DumpValues starts after granule 0, which
// leaves 0 free to mean no value.
std::string ValueText(uint16_t id) { return id == 0 ? "-" : "v" + std::to_string(id); }

std::string Triple(const std::array<uint16_t, 3>& ids) {
  return ValueText(ids[0]) + " " + ValueText(ids[1]) + " " + ValueText(ids[2]);
}

// Walks the table from value to value. A value starts on a granule of four words with a flag word:
// the low byte is the feature set, 0x100 says that required words follow and 0x200 that forbidden
// words follow. The next value is found from the computed length, so a wrong word count would
// shift the ids after it.
void DumpValues(const GrammarContents& contents, std::string& out) {
  const auto& words = contents.valueWords;
  if (words.size() % 4 != 0) Refuse("the value table is not made of whole granules");
  for (size_t at = 4; at < words.size();) {
    const uint16_t flags = words[at];
    const uint16_t set = flags & 0xFF;
    if ((flags & ~0x3FF) != 0 || set == 0 || set >= kFeatureGroupCount ||
        (set != kCodeGroup && kEngineFeatureGroups[set].name.empty())) {
      Refuse("value " + std::to_string(at / 4) + " has flags " + Hex(flags));
    }
    const size_t count = kEngineFeatureGroups[set].wordCount;
    const bool required = (flags & 0x100) != 0, forbidden = (flags & 0x200) != 0;
    const size_t length = 1 + (required ? count : 0) + (forbidden ? count : 0);
    // Rounds up to the next granule. A value at word 8 with two required and two forbidden words
    // has length 5, so end is (8 + 5 + 3) / 4 * 4 = 16: words 13 to 15 are padding and the next
    // value is v4.
    const size_t end = (at + length + 3) / 4 * 4;
    if (end > words.size()) Refuse("value " + std::to_string(at / 4) + " runs past the table");
    // Padding must be zero because the source has no place for it.
    for (size_t i = at + length; i < end; ++i) {
      if (words[i] != 0) Refuse("value " + std::to_string(at / 4) + " has stray words");
    }
    out += "value " + ValueText(static_cast<uint16_t>(at / 4)) + " " + SetText(set);
    // A code value that only requires has a short form, by name when the code lies within
    // featureNames. Codes count from 1, so code 3 takes featureNames[2]. Other code values go on
    // to the hex form below.
    if (set == kCodeGroup && required && !forbidden) {
      const uint16_t code = words[at + 1];
      const bool named = code >= 1 && code <= contents.featureNames.size();
      // A bare number must not read back as a value name.
      if (!named && std::find(contents.featureNames.begin(), contents.featureNames.end(),
                              std::to_string(code)) != contents.featureNames.end()) {
        Refuse("code " + std::to_string(code) + " would read back as the value name of that text");
      }
      // Quoted, a name never reads as "require" or "forbid".
      out += " " + (named ? Quoted(contents.featureNames[code - 1u]) : std::to_string(code)) + "\n";
      at = end;
      continue;
    }
    size_t word = at + 1;
    if (required) {
      out += " require";
      for (size_t i = 0; i < count; ++i) out += " " + Hex(words[word++]);
    }
    if (forbidden) {
      out += " forbid";
      for (size_t i = 0; i < count; ++i) out += " " + Hex(words[word++]);
    }
    out += "\n";
    at = end;
  }
}

// A set's row gives the index of its first record, and the feature's place in the set is added to
// it. The source counts features from 1, so i = 0 is written as 1.
void DumpPositions(const GrammarContents& contents, std::string& out) {
  for (uint16_t set = 1; set < kFeatureGroupCount; ++set) {
    const FeatureGroupRow& row = kEngineFeatureGroups[set];
    for (uint16_t i = 0; i < row.featureCount; ++i) {
      const size_t index = size_t{row.firstFeature} + i;
      if (index >= contents.positions.size()) Refuse("the position table is short");
      const FeaturePositionRecord& p = contents.positions[index];
      if (p.spare != 0)
        Refuse("position record " + std::to_string(index + 1) + " has a spare word");
      // The default layout, one bit at the feature's own place and no letters, is left out:
      // feature i = 4 with its one bit at 4 writes nothing.
      if (p.bitCount == 1 && p.firstBit == i && p.pairs.empty()) continue;
      out += "position " + SetText(set) + " " + std::to_string(i + 1) + " bits " +
             std::to_string(p.bitCount) + " first " + std::to_string(p.firstBit);
      for (const FeatureLetter& pair : p.pairs) {
        const auto c = static_cast<unsigned char>(pair.letter);
        out += " ";
        // Controls, the space, bytes outside ASCII and the marks # " ; go out as hex: '#' with
        // value 2 becomes 0x23=2.
        if (c > 0x20 && c < 0x7F && c != '#' && c != '"' && c != ';') {
          out += pair.letter;
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "0x%02X", c);
          out += hex;
        }
        out += "=" + std::to_string(pair.value);
      }
      out += "\n";
    }
  }
}

// What a rule carries beyond its record: its comma-list mark and the prior of its transfer code
// (written on the first rule that has the code).
struct RuleExtras {
  bool commaList = false;
  // Points into contents.ruleProbabilities, so it is good only while those contents stand; null
  // means that the rule gets no prior line.
  const RuleProbability* prior = nullptr;
};

std::string LogProbabilityText(const RuleProbability& p) {
  std::string text = std::to_string(p.logProbability);
  if (p.grammarLine != 0) text += " line " + std::to_string(p.grammarLine);
  return text;
}

// The result's variant is bit 0 of the rule's own flags, but those of its parts come from the
// caller, which recovers them from the symbol blocks. Indented lines follow for what differs from
// the default, which is 1 for the weight and zero or empty for the rest.
void DumpRule(const GrammarContents& contents, const GrammarRule& rule, unsigned leftVariant,
              unsigned rightVariant, const RuleExtras& extras, std::string& out) {
  // Flags without a word or suffix below are refused, as are nonzero kept fields, because the rule
  // written without them would lose them silently.
  const uint8_t known = GrammarRule::kResultVariant | GrammarRule::kLeftMarked |
                        GrammarRule::kRightMarked | GrammarRule::kSpanFlagOnly | 0x80;
  if ((rule.flags & ~known) != 0 || rule.field4 != 0 || rule.field8 != 0 || rule.field12 != 0) {
    Refuse("a rule of " + SymbolText(rule.resultSymbol) + " sets flags or kept fields");
  }
  out += "rule " + Variant(SymbolText(rule.resultSymbol), rule.flags & 1) + " -> " +
         Variant(SymbolText(rule.leftSymbol), leftVariant);
  if (rule.rightSymbol != 0) out += " " + Variant(SymbolText(rule.rightSymbol), rightVariant);
  out += "\n";
  std::string flags;
  if (rule.flags & GrammarRule::kLeftMarked) flags += " left-marked";
  if (rule.flags & GrammarRule::kRightMarked) flags += " right-marked";
  if (rule.flags & GrammarRule::kSpanFlagOnly) flags += " span-flag-only";
  if (rule.flags & 0x80) flags += " dialog";
  if (extras.commaList) flags += " comma-list";
  if (!flags.empty()) out += "  flags" + flags + "\n";
  if (rule.firstWordIndex != 0) out += "  first-word " + std::to_string(rule.firstWordIndex) + "\n";
  const GrammarRuleRecord& f = rule.features;
  if (f.resultValues != std::array<uint16_t, 3>{})
    out += "  values " + Triple(f.resultValues) + "\n";
  if (f.leftConstraint != FeatureConstraint{}) out += "  left " + Triple(f.leftConstraint) + "\n";
  if (f.rightConstraint != FeatureConstraint{})
    out += "  right " + Triple(f.rightConstraint) + "\n";
  if (f.operationCount != 0) {
    // operationStart counts granules of four words while operationCount counts words: start 3 and
    // count 5 take words 12 to 16. subspan checks no bounds, so the range must already lie inside
    // operations.
    const auto words = std::span<const uint16_t>(contents.operations)
                           .subspan(size_t{f.operationStart} * 4, f.operationCount);
    std::vector<FeatureInstruction> program;
    if (const auto fault = DecodeFeatureProgram(words, program)) {
      Refuse("the feature program of a rule of " + SymbolText(rule.resultSymbol) + ": " + *fault);
    }
    std::string text;
    using Kind = FeatureInstruction::Kind;
    for (const FeatureInstruction& i : program) {
      if (!text.empty()) text += "; ";
      switch (i.kind) {
        case Kind::Pass:
          text += "pass " + Letter(i.target) + " " + Letter(i.source);
          break;
        case Kind::And:
          text += "and " + Letter(i.target) + " " + Letter(i.source);
          break;
        case Kind::Match:
          text += "match " + Letter(i.target) + " " + Letter(i.source);
          break;
        case Kind::Test:
          // The first operand goes with the left position, the second with the right: target 0,
          // source 2 and operands 5 and 7 give "test A 5 C 7".
          text += "test " + Letter(i.target) + " " + std::to_string(i.operand1) + " " +
                  Letter(i.source) + " " + std::to_string(i.operand2);
          break;
        case Kind::CopyLeft:
          text += "copy left " + Letter(i.source) + " to " + Letter(i.target);
          break;
        case Kind::CopyRight:
          text += "copy right " + Letter(i.source) + " to " + Letter(i.target);
          break;
        case Kind::Store:
          text += "store " + Letter(i.target);
          break;
        case Kind::Set:
          if (i.operand2 >= GrammarTables::kFirstAnonymousSymbol) {
            Refuse("\"set\" names the anonymous symbol " + std::to_string(i.operand2));
          }
          text += "set " + Letter(i.target) + " " + SymbolText(i.operand2) + " " +
                  std::to_string(i.operand1);
          break;
        case Kind::End:
          text += "end";
          break;
      }
    }
    out += "  ops " + text + "\n";
  }
  if (rule.transferCode != 0) out += "  transfer " + std::to_string(rule.transferCode) + "\n";
  if (extras.prior != nullptr) out += "  prior " + LogProbabilityText(*extras.prior) + "\n";
  if (rule.weight != 1.0f) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float. It
    // adds no closing zero, hence the explicit end.
    const auto result = std::to_chars(text, text + sizeof text, rule.weight);
    out += "  weight " + std::string(text, result.ptr) + "\n";
  }
}

// The comma-list marks and priors of the rules. The source gives a prior only with a rule that
// has its transfer code, and the table only as long as the last prior given; marks only when
// some rule is marked.
std::vector<RuleExtras> ScoringExtras(const GrammarContents& contents) {
  std::vector<RuleExtras> extras(contents.rules.size());
  const auto& marks = contents.commaListRuleFlags;
  if (!marks.empty()) {
    if (std::find(marks.begin(), marks.end(), 1) == marks.end()) {
      Refuse("the comma-list rule marks hold no marked rule");
    }
    for (size_t r = 0; r < marks.size() && r < extras.size(); ++r) {
      // Rule 0 is not written, so a mark on it could not be given in the source; a mark above 1
      // has no word either.
      if (marks[r] > 1 || (r == 0 && marks[r] != 0)) {
        Refuse("comma-list rule mark " + std::to_string(r) + " is " + std::to_string(marks[r]));
      }
      extras[r].commaList = marks[r] == 1;
    }
  }
  const auto& priors = contents.ruleProbabilities;
  std::set<uint16_t> lines;
  for (size_t code = 0; code < priors.size(); ++code) {
    const RuleProbability& prior = priors[code];
    const bool given = prior.grammarLine != 0 || prior.logProbability != 0;
    // Zero entries inside the table are skipped, but a zero last entry is still attached, because
    // it sets the table's length. With five entries of which just code 2 is nonzero, codes 2 and 4
    // get a prior, the latter with log probability 0.
    if (!given && code + 1 != priors.size()) continue;
    // Code 0 means no transfer code, so it has no holder and a prior there is refused. The search
    // starts at rule 1, which needs a rule table that is not empty.
    const auto holder = code == 0 ? contents.rules.end()
                                  : std::find_if(contents.rules.begin() + 1, contents.rules.end(),
                                                 [&](const GrammarRule& rule) {
                                                   return rule.transferCode == code;
                                                 });
    if (holder == contents.rules.end()) {
      Refuse("the prior of transfer code " + std::to_string(code) + " belongs to no rule");
    }
    extras[static_cast<size_t>(holder - contents.rules.begin())].prior = &prior;
    lines.insert(prior.grammarLine);
  }
  // The source line of a dialog record has no field for the name, so any other name is refused.
  // Its grammar line must also occur among the priors gathered above.
  for (const DialogRecord& record : contents.dialogTable) {
    if (record.name != "dialog") Refuse("dialog record name " + Quoted(record.name));
    if (!lines.count(record.grammarLine)) {
      Refuse("dialog record line " + std::to_string(record.grammarLine) + " has no rule prior");
    }
  }
  return extras;
}

// Semantic classes exist in source only as the engine's own category table.
void DumpSemanticClasses(const GrammarContents& contents, std::string& out) {
  if (contents.semanticClasses.empty() && contents.semanticDepths.empty() &&
      contents.semanticAncestors.empty()) {
    return;
  }
  // The source line carries no data, so the engine's categories are built afresh and all three
  // tables must equal them; a difference could not be written.
  const GrammarContents core = GrammarBuilder().AddCoreSemanticClasses().Contents();
  if (contents.semanticClasses != core.semanticClasses ||
      contents.semanticDepths != core.semanticDepths ||
      contents.semanticAncestors != core.semanticAncestors) {
    Refuse("the semantic classes are not the engine's semantic categories");
  }
  out += "semantic-classes core\n";
}

// Tree-rule texts and conversion literals are code page 1252 in the image and UTF-8 in the source.
std::string SourceText(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
    return std::string(text);
  }
  const std::optional<std::u16string> wide =
      platform::MultiByteToWide(platform::CP_WINDOWS_1252, text);
  // U+FFFD in the result is taken as the sign of an undefined byte; once written, it could not be
  // turned back into that byte.
  if (!wide || wide->find(u'\uFFFD') != std::u16string::npos) {
    Refuse("text " + Quoted(text) + " holds a byte that code page 1252 does not define");
  }
  return platform::Utf16ToUtf8(*wide);
}

std::string TreeText(std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    Refuse("tree-rule text " + Quoted(text) + " holds a line break");
  }
  return Quoted(SourceText(text));
}

// Tree rules term by term, laid out consecutively as the compiler lays them out again; the
// required bits are not written: the compiler derives them from the texts.
void DumpTreeRules(const TreeRuleTable& table, const char* name, std::string& out) {
  // Running totals of the terms and items written so far. A rule or term must start exactly at
  // them: after a first rule of two terms, the next must have firstTerm 2.
  size_t nextTerm = 0, nextItem = 0;
  for (size_t r = 0; r < table.rules.size(); ++r) {
    const TreeRule& rule = table.rules[r];
    const std::string what = std::string(name) + " tree rule " + std::to_string(r);
    if (rule.firstTerm != nextTerm || rule.termCount == 0) {
      Refuse(what + " shares, skips or lacks terms");
    }
    // Mask A holds politeness in bits 0 to 5 besides the bottom-up bit, and mask B holds singular
    // and plural. A mask A of 0x05 writes "politeness 0 2".
    if ((rule.maskA & 0x80) != 0 || (rule.maskB & ~3u) != 0) Refuse(what + " has unknown mask bits");
    out += std::string("tree ") + name;
    if ((rule.maskA & 0x3F) != 0) {
      out += " politeness";
      for (unsigned bit = 0; bit < 6; ++bit) {
        if (rule.maskA & (1u << bit)) out += " " + std::to_string(bit);
      }
    }
    if (rule.maskA & TreeRule::kBottomUp) out += " bottom-up";
    if (rule.maskB & 1) out += " singular";
    if (rule.maskB & 2) out += " plural";
    if (rule.grammarLine) out += " line " + std::to_string(rule.grammarLine);
    out += "\n";
    for (size_t t = rule.firstTerm; t < size_t{rule.firstTerm} + rule.termCount; ++t) {
      // at() throws on an index past the end; the totals are compared with the table sizes only
      // after the loop.
      const TreeRuleTerm& term = table.terms.at(t);
      if (term.firstItem != nextItem || (term.modes & 0xF0) != 0 || term.LinkMode() == 3 ||
          term.OverlapMode() == 3) {
        Refuse(what + " has a term the source cannot say");
      }
      out += "  term";
      if (term.LinkMode() == 1) out += " gap";
      if (term.LinkMode() == 2) out += " repeat";
      if (term.OverlapMode() == 1) out += " overlap-previous";
      if (term.OverlapMode() == 2) out += " overlap-next";
      out += "\n";
      for (size_t i = term.firstItem; i < size_t{term.firstItem} + term.itemCount; ++i) {
        const TreeRuleItem& item = table.items.at(i);
        const bool second = item.kind == 12 || item.kind == 19 || item.kind == 27;
        if (!item.IsAction()) {
          if (item.flags != 0 || item.navigation != 0 || !item.SecondText().empty()) {
            Refuse(what + " has a condition with action fields");
          }
          out += "  if " + std::to_string(item.kind) + " " + TreeText(item.text);
          if (item.parameter) out += " param " + std::to_string(item.parameter);
          out += "\n";
          continue;
        }
        // A second text belongs to the three kinds tested above and excludes a parameter; an
        // action that breaks either rule is refused.
        if ((item.flags & ~0x07u) != 0 || (!second && !item.SecondText().empty()) ||
            (second && item.parameter != 0)) {
          Refuse(what + " has an action the source cannot say");
        }
        out += "  do " + std::to_string(item.kind) + " " + TreeText(item.text);
        if (second) out += " second " + TreeText(item.SecondText());
        if (item.parameter) out += " param " + std::to_string(item.parameter);
        if (item.flags & TreeRuleItem::kInsertAfter) out += " after";
        if (item.flags & TreeRuleItem::kInsertBefore) out += " before";
        if (item.navigation) {
          // The low two bits are the first number, the upper six a signed count. Clearing the low
          // bits makes the division exact for negatives too: 0xFD gives 1 and -4 / 4, so "nav 1
          // -1".
          const int count = static_cast<int8_t>(item.navigation & 0xFC) / 4;
          out += " nav " + std::to_string(item.navigation & 3) + " " + std::to_string(count);
        }
        out += "\n";
      }
      nextItem += term.itemCount;
    }
    nextTerm += rule.termCount;
  }
  // The loop shows that the written records run on from 0 without gaps; this shows that none is
  // left over at the end.
  if (nextTerm != table.terms.size() || nextItem != table.items.size()) {
    Refuse(std::string(name) + " tree-rule terms or items belong to no rule");
  }
}

// Code 0 means no symbol here, so it is kept from SymbolText, which would write a name or $0.
std::string TransferSymbolText(uint16_t code) { return code == 0 ? "-" : SymbolText(code); }

// Synthesis records in the order of their elements and pairs, which is the order the compiler
// lays them out again; a layout it would not make is refused.
// A record's grammar line and weight are the prior of its transfer code, which the source writes
// with the rules; the compiler copies every prior into the table, which so reaches the last one.
void DumpSynthesis(const TransferTables& t, const std::vector<RuleProbability>& priors,
                   std::string& out) {
  std::vector<uint16_t> codes;
  for (size_t c = 0; c < t.synthesisRules.size(); ++c) {
    const SynthesisRule& r = t.synthesisRules[c];
    // A record beyond the priors is compared with an empty prior, so its line and weight must
    // equal the defaults.
    const RuleProbability prior = c < priors.size() ? priors[c] : RuleProbability{};
    if (r.grammarLine != prior.grammarLine || r.weight != prior.logProbability) {
      Refuse("synthesis record " + std::to_string(c) + " holds weight " + std::to_string(r.weight) +
             " line " + std::to_string(r.grammarLine) + ", not the prior of its transfer code");
    }
    if (c != 0 && (r.flag || r.spare6 || r.spare10 || r.elementCount || r.firstElement ||
                   r.pairCount || r.firstPair)) {
      codes.push_back(static_cast<uint16_t>(c));
    }
  }
  // Code 0 is left out of the list above, so content in its record would go unwritten.
  if (!t.synthesisRules.empty()) {
    const SynthesisRule& zero = t.synthesisRules[0];
    if (zero.flag || zero.spare6 || zero.spare10 || zero.elementCount || zero.pairCount) {
      Refuse("synthesis record 0 is not empty");
    }
  }
  // The length is not written, so it must be the one that records and priors imply: with the last
  // filled record at 7 and five priors, max(8, 5) = 8 entries.
  const size_t length =
      std::max(codes.empty() ? size_t{0} : codes.back() + size_t{1}, priors.size());
  if (HasTransferTables(t) && t.synthesisRules.size() != length) {
    Refuse("the synthesis table does not end at its last record or its last transfer code's prior");
  }
  // Codes need not follow the order of their elements, so the list is put in storage order, which
  // the check against the running totals below relies on. Records with equal starts keep their
  // code order.
  std::stable_sort(codes.begin(), codes.end(), [&](uint16_t a, uint16_t b) {
    const SynthesisRule& x = t.synthesisRules[a];
    const SynthesisRule& y = t.synthesisRules[b];
    return std::pair(x.firstElement, x.firstPair) < std::pair(y.firstElement, y.firstPair);
  });
  size_t nextElement = 0, nextTerm = 0, nextPair = 0;
  for (const uint16_t c : codes) {
    const SynthesisRule& r = t.synthesisRules[c];
    if (r.firstElement != nextElement || r.firstPair != nextPair) {
      Refuse("synthesis record " + std::to_string(c) + " shares or skips elements or pairs");
    }
    out += "synthesis " + std::to_string(c);
    if (r.flag) out += " flag " + std::to_string(r.flag);
    if (r.spare6) out += " spare6 " + std::to_string(r.spare6);
    if (r.spare10) out += " spare10 " + std::to_string(r.spare10);
    out += "\n";
    for (size_t e = r.firstElement; e < size_t{r.firstElement} + r.elementCount; ++e) {
      const SynthesisElement& element = t.elements.at(e);
      if (element.firstTerm != nextTerm) {
        Refuse("synthesis element " + std::to_string(e) + " shares or skips terms");
      }
      // An element's terms are written before the line of the element that owns them.
      for (size_t i = element.firstTerm; i < size_t{element.firstTerm} + element.termCount; ++i) {
        const SynthesisTerm& term = t.synthesisTerms.at(i);
        if (term.termClass != 21 && term.termClass != 22) {
          Refuse("synthesis term " + std::to_string(i) + " has class " +
                 std::to_string(term.termClass));
        }
        out += "  term " + TransferSymbolText(term.symbol) + " " + std::to_string(term.termClass) +
               " " + std::to_string(term.nesting);
        if (term.spare) out += " spare " + std::to_string(term.spare);
        out += "\n";
      }
      nextTerm += element.termCount;
      // Agreement bits beyond the low three have no word; a value of 5 writes "gender number".
      if ((element.elementClass != 0 && (element.elementClass < kElementChildFirst ||
                                         element.elementClass > kElementMarkerLast)) ||
          (element.agreementBits & ~7u) != 0) {
        Refuse("synthesis element " + std::to_string(e) + " has class " +
               std::to_string(element.elementClass) + " or agreement bits the source cannot say");
      }
      out += "  element " + TransferSymbolText(element.symbol) + " " +
             std::to_string(element.elementClass);
      if (element.agreementBits & 1) out += " gender";
      if (element.agreementBits & 2) out += " person";
      if (element.agreementBits & 4) out += " number";
      out += "\n";
    }
    nextElement += r.elementCount;
    if (r.pairCount != 0) {
      out += "  pairs";
      for (size_t p = r.firstPair; p < size_t{r.firstPair} + r.pairCount; ++p) {
        const ConversionPair& pair = t.pairs.at(p);
        // A separator shortens to "sep" only with selector 0; with another it keeps the full form,
        // so that the selector is not lost.
        if (pair.code == kConversionSeparator && pair.selector == 0) {
          out += " sep";
        } else {
          out += " " + std::to_string(pair.code) + "/" + TransferSymbolText(pair.selector);
        }
      }
      out += "\n";
    }
    nextPair += r.pairCount;
  }
  if (nextElement != t.elements.size() || nextTerm != t.synthesisTerms.size() ||
      nextPair != t.pairs.size()) {
    Refuse("synthesis elements, terms or pairs belong to no record");
  }
}

// The code and the data terms are written for each definition, the other fields only when nonzero
// or nonempty, so an absent word means zero or empty.
void DumpConversions(const TransferTables& t, std::string& out) {
  for (const ConversionDefinition& d : t.definitions) {
    out += "conversion " + std::to_string(d.code) + " terms " + std::to_string(d.dataTerms);
    if (d.extraAllowed) out += " extra " + std::to_string(d.extraAllowed);
    if (d.pushDown) out += " push " + std::to_string(d.pushDown);
    if (d.embedding) out += " embed " + std::to_string(d.embedding);
    if (d.topLevelMinusOne) out += " top-minus-one " + std::to_string(d.topLevelMinusOne);
    if (!d.literal.empty()) out += " literal " + Quoted(SourceText(d.literal));
    if (!d.selectors.empty()) {
      out += " select";
      for (const uint16_t s : d.selectors) {
        out += s == kConversionNewNode ? std::string(" new") : " " + std::to_string(s);
      }
    }
    out += "\n";
  }
}

}  // namespace

// Builds the source text in memory and returns it whole, or throws through Refuse when a part has
// no source form. Anonymous symbols come first, and names come before the values that quote them.
// The variants of rule parts and the scoring extras are collected before the rules are written,
// because a rule's record holds neither.
std::string DumpGrammarSource(const GrammarTables& grammar) {
  const GrammarContents& contents = grammar.Contents();
  std::string out = "# A compiled grammar written back as source.\n";

  // 0 means that no anonymous symbol was seen. The type is wider than a symbol code, so the loop
  // that counts up to it below cannot wrap and run on.
  uint32_t lastAnonymous = 0;
  auto seeAnonymous = [&](uint16_t code) {
    if (code >= GrammarTables::kFirstAnonymousSymbol && code != GrammarTables::kEndOfSymbolList) {
      lastAnonymous = std::max<uint32_t>(lastAnonymous, code);
    }
  };
  for (size_t r = 1; r < contents.rules.size(); ++r) {
    seeAnonymous(contents.rules[r].resultSymbol);
    seeAnonymous(contents.rules[r].leftSymbol);
    seeAnonymous(contents.rules[r].rightSymbol);
  }
  for (size_t s = 0; s < contents.symbolGroups.size(); ++s) {
    if (contents.symbolGroups[s] != SymbolFeatureGroups{}) seeAnonymous(static_cast<uint16_t>(s));
  }
  for (const auto& entries : contents.symbolClasses) {
    for (const SymbolClassEntry& e : entries) seeAnonymous(e.symbol);
  }
  for (const SynthesisElement& e : contents.transfer.elements) seeAnonymous(e.symbol);
  for (const SynthesisTerm& t : contents.transfer.synthesisTerms) seeAnonymous(t.symbol);
  for (const ConversionPair& p : contents.transfer.pairs) {
    if (p.code != kConversionSeparator) seeAnonymous(p.selector);
  }
  if (lastAnonymous != 0) {
    out += "anonymous";
    // Codes in between are listed even if no table uses them: with just the third anonymous code
    // in use, three are written.
    for (uint32_t code = GrammarTables::kFirstAnonymousSymbol; code <= lastAnonymous; ++code) {
      out += " ~" + std::to_string(code);
    }
    out += "\n";
  }

  // Names go out in table order, because a code value refers to a name by its place in this list.
  for (const std::string& name : contents.featureNames) {
    if (name.find_first_of("\r\n") != std::string::npos) {
      Refuse("value name " + Quoted(name) + " holds a line break");
    }
    out += "name " + (IsPlainToken(name) ? name : Quoted(name)) + "\n";
  }
  for (size_t s = 0; s < contents.symbolGroups.size(); ++s) {
    const SymbolFeatureGroups& sets = contents.symbolGroups[s];
    if (sets == SymbolFeatureGroups{}) continue;
    out += "sets " + SymbolText(static_cast<uint16_t>(s)) + " " + SetText(sets[0]) + " " +
           SetText(sets[1]) + " " + SetText(sets[2]) + "\n";
  }
  DumpPositions(contents, out);
  DumpValues(contents, out);

  // Each rule's part variants come from the block and right list that hold it.
  std::vector<int> leftVariant(contents.rules.size(), -1), rightVariant(contents.rules.size(), 0);
  // Left variants begin at -1, so that a rule which no block covers is noticed below; right
  // variants begin at 0, which also serves the rules with one part.
  for (const LeftSymbolRecord& block : contents.leftSymbols) {
    for (unsigned v = 0; v < 2; ++v) {
      for (uint32_t r = block.UnaryStart(v); r < block.UnaryStart(v) + block.UnaryCount(v); ++r) {
        leftVariant.at(r) = static_cast<int>(v);
      }
      if (block.BinaryCount(v) == 0) continue;
      // A block's binary rules lie one after another in the order of its right list, so r runs on
      // from entry to entry: start 10 with counts 2 and 3 gives rules 10 and 11, then 12 to 14.
      uint32_t r = block.BinaryStart(v);
      for (const RightListEntry& entry : grammar.RightList(block.RightList(v))) {
        if (entry.symbol == GrammarTables::kEndOfSymbolList) break;
        for (uint16_t i = 0; i < entry.ruleCount; ++i, ++r) {
          leftVariant.at(r) = static_cast<int>(v);
          // The lowest bit of an entry's symbol is the variant of the right part.
          rightVariant.at(r) = entry.symbol & 1;
        }
      }
    }
  }
  // Must run before the rules are written: it decides which rule carries which prior, and it
  // checks the dialog records written after them.
  const std::vector<RuleExtras> extras = ScoringExtras(contents);
  for (size_t r = 1; r < contents.rules.size(); ++r) {
    if (leftVariant[r] < 0) Refuse("rule " + std::to_string(r) + " lies in no symbol block");
    DumpRule(contents, contents.rules[r], static_cast<unsigned>(leftVariant[r]),
             static_cast<unsigned>(rightVariant[r]), extras[r], out);
  }
  for (const DialogRecord& record : contents.dialogTable) {
    out += "dialog " + std::to_string(record.grammarLine) + " " +
           std::to_string(record.logProbability) + "\n";
  }
  DumpSemanticClasses(contents, out);

  // The index is the class number, so skipping an empty class does not renumber the others.
  for (size_t c = 0; c < contents.symbolClasses.size(); ++c) {
    if (contents.symbolClasses[c].empty()) continue;
    out += "class " + std::to_string(c);
    for (const SymbolClassEntry& e : contents.symbolClasses[c]) {
      out += " " + SymbolText(e.symbol);
      if (e.flag != 0) out += "/" + std::to_string(e.flag);
    }
    out += "\n";
  }
  // The five bits add up to 0x1F, the mask tested below, so a new flag needs both an entry here
  // and a wider mask. Flags of 5 write "at-clause-start looks-after".
  static constexpr std::pair<uint16_t, const char*> kSplitFlags[] = {
      {1, "at-clause-start"}, {2, "looks-before"},         {4, "looks-after"},
      {8, "reports"},         {16, "not-after-dash-pair"},
  };
  for (size_t t = 0; t < contents.splitPatterns.size(); ++t) {
    for (const SplitPatternRecord& p : contents.splitPatterns[t]) {
      if ((p.flags & ~0x1F) != 0) Refuse("split pattern " + Quoted(p.text) + " has unknown flags");
      out += "split " + std::to_string(t) + " " + Quoted(p.text) + " offset " +
             std::to_string(p.splitOffset);
      if (p.result != 0) out += " result " + std::to_string(p.result);
      for (const auto& [bit, name] : kSplitFlags) {
        if (p.flags & bit) out += std::string(" ") + name;
      }
      out += "\n";
    }
  }
  DumpTreeRules(contents.transfer.mainRules, "main", out);
  DumpTreeRules(contents.transfer.firstRules, "first", out);
  // Takes the priors as well, since a record's weight and line must match what the rules above
  // have written.
  DumpSynthesis(contents.transfer, contents.ruleProbabilities, out);
  DumpConversions(contents.transfer, out);
  return out;
}
