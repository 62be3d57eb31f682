// The spelling-variant rule set.
#include "dictionary/rulesets/Morphology_E_Source_RewriterRuleSetRep.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "core/text/StringUtilities.h"
#include "core/handles/VectorByValueForwardIteratorRep_.h"
#include "dictionary/rulesets/PValueLoweringEntryAcceptor.h"
#include "dictionary/rulesets/TrivialEntryAcceptor.h"
#include "dictionary/morphology/VariantlessTextMemo.h"

namespace {

using Result = RuleApplicationResult<Entry_EX>;

constexpr std::size_t kMaxTextLength = Result::kTextSize - 1;

}  // namespace

std::string ReplaceWordInText(const char* variant, const char* textStart, const char* wordStart,
                              const char* rest) {
  std::string text(textStart, static_cast<std::size_t>(wordStart - textStart));
  text += variant;
  text += rest;
  return text;
}

void xxCompositeWordOutputter::AddVariant(const char* variant) {
  const std::size_t length =
      std::strlen(variant) + std::strlen(rest_) + static_cast<std::size_t>(wordStart_ - textStart_);
  if (length > kMaxTextLength) return;
  results_.emplace_back(ReplaceWordInText(variant, textStart_, wordStart_, rest_),
                        PValueLoweringEntryAcceptor());
}

ForwardIterator<Result> Morphology_E_Source_RewriterRuleSetRep::Apply(const Result& input,
                                                                      MaybeAnyLongerCallback*) {
  std::vector<Result> results;
  results.emplace_back(input.text, TrivialEntryAcceptor<Entry_EX>());
  xxCompositeWordOutputter outputter(results, input.text);
  const char* cursor = input.text;
  for (std::string word = NextWord(cursor); !word.empty(); word = NextWord(cursor)) {
    outputter.SetWord(cursor - word.size(), cursor);
    AnalyzeEnglishSpelling(word.c_str(), outputter);
  }
  return ForwardIterator<Result>(
      new VectorByValueForwardIteratorRep_<Result, std::vector<Result>>(std::move(results)));
}

namespace {

// Notes whether the analysis hands over a variant that Apply would offer.
class VariantFinder : public E_Source_Morphology_Rewriter::Output {
 public:
  VariantFinder(const char* textStart) : textStart_(textStart) {}

  void SetWord(const char* wordStart, const char* rest) {
    wordStart_ = wordStart;
    restLength_ = std::strlen(rest);
    handed_ = false;
  }

  // The length test of xxCompositeWordOutputter::AddVariant.
  void AddVariant(const char* variant) override {
    handed_ = true;
    const std::size_t length =
        std::strlen(variant) + restLength_ + static_cast<std::size_t>(wordStart_ - textStart_);
    if (length <= kMaxTextLength) found_ = true;
  }

  bool Found() const { return found_; }
  // Whether the analysis of the current word handed over any variant at all, fitting or not.
  bool Handed() const { return handed_; }

 private:
  const char* textStart_;
  const char* wordStart_ = nullptr;
  std::size_t restLength_ = 0;
  bool found_ = false;
  bool handed_ = false;
};

}  // namespace

bool Morphology_E_Source_RewriterRuleSetRep::LeavesUnchanged(const Result& input) const {
  if (!VariantlessTextMemoOn()) return HasNoVariant(input.text, nullptr);
  VariantlessTextMemo& memo = VariantlessTextMemo::Instance();
  const std::string_view text(input.text);
  if (const std::optional<bool> known = memo.Find(text)) return *known;
  const bool variantless = HasNoVariant(input.text, &memo);
  memo.Remember(text, variantless);
  return variantless;
}

bool Morphology_E_Source_RewriterRuleSetRep::HasNoVariant(const char* text,
                                                          VariantlessTextMemo* memo) {
  VariantFinder finder(text);
  const char* cursor = text;
  for (std::string word = NextWord(cursor); !word.empty(); word = NextWord(cursor)) {
    const char* wordStart = cursor - word.size();
    // A word of a longer text that has no variant alone has none that fits the longer text
    // either; the words of phrase candidates are mostly words already asked about alone. (The
    // caller has already asked for a text that is this word alone.)
    const bool alone = wordStart == text && *cursor == '\0';
    if (memo != nullptr && !alone && memo->Find(word) == std::optional<bool>(true)) continue;
    finder.SetWord(wordStart, cursor);
    AnalyzeEnglishSpelling(word.c_str(), finder);
    if (finder.Found()) return false;
    // No variant at all: the word alone is variantless too.
    if (memo != nullptr && !alone && !finder.Handed()) memo->Remember(word, true);
  }
  return true;
}

RuleSet<Entry_EX>::RuleSetRep_* Morphology_E_Source_RewriterRuleSetRep::Clone() {
  return new Morphology_E_Source_RewriterRuleSetRep;
}

RuleSet<Entry_EX> MakeMorphologyRuleSet() {
  return RuleSet<Entry_EX>(new Morphology_E_Source_RewriterRuleSetRep);
}
