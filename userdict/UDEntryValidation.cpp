// The validation rules of user-dictionary entry records, each failure reported with its field,
// rule code and index.
#include "userdict/UDEntryInOSS_EX.h"

#include <string>
#include <vector>

#include "core/symbols/ArgumentSlotInfo.h"
#include "core/text/StringUtilities.h"
#include "core/symbols/UserSemantics.h"
#include "core/text/WideNarrow.h"
#include "core/text/WideToMultiByteCP932.h"

namespace {

// Field numbers of the reports.
constexpr uint32_t kFieldPOS = 1;
constexpr uint32_t kFieldVerbType = 2;
constexpr uint32_t kFieldPrepositionType = 3;
constexpr uint32_t kFieldAdjectiveType = 4;
constexpr uint32_t kFieldCodeC = 5;
constexpr uint32_t kFieldInflections = 8;
constexpr uint32_t kFieldSemantics = 9;
constexpr uint32_t kFieldTranslation = 10;
constexpr uint32_t kFieldInflectedTranslation = 11;

// All three limits are inclusive: a word of 80 bytes passes and one of 81 fails. Word sizes are
// counted in the narrow text that WordsOf produces, the translation's length in UTF-16 units.
constexpr std::size_t kMaxWordBytes = 80;
constexpr std::size_t kMaxWords = 255;
constexpr std::size_t kMaxTranslationLength = 1023;

// The words of a form's narrow text, separated by ASCII white space.
std::vector<std::string> WordsOf(const std::u16string& text) {
  const std::string narrow = WideToMultiByteCP932(text.c_str());
  std::vector<std::string> words;
  const char* cursor = narrow.c_str();
  // NextWord moves the cursor on, and an empty word means the text is used up, so an empty or
  // all-blank form gives an empty list.
  for (std::string word = NextWord(cursor); !word.empty(); word = NextWord(cursor)) {
    words.push_back(std::move(word));
  }
  return words;
}

// Remembers that some rule failed while letting the remaining rules run, so one pass can report
// several failures. The verdict is kept even without a sink.
class Reporter {
public:
  explicit Reporter(UDEntryInOSS_EX::ErrorCallback* sink) : sink_(sink) {}
  void Fail(uint32_t field, uint32_t code, uint32_t index = 0, const char* text = nullptr) {
    valid_ = false;
    if (sink_ != nullptr) sink_->Report(field, code, index, text);
  }
  bool Valid() const { return valid_; }

private:
  UDEntryInOSS_EX::ErrorCallback* sink_;
  bool valid_ = true;
};

// Counts the trailing words that all forms of a verb must share. The verb types and counts match
// TrailingParticleWords in UDFile_EX_50.cpp, which cuts these words from the index keys, so the
// two have to change together.
uint32_t ParticleCount(const UDEntryInOSS_EX& record) {
  if (record.POS != UDEntryInOSS_EX::kVerb) return 0;
  switch (record.VerbType) {
    case 2:
    case 3:
    case 6:
      return 1;
    case 4:
    case 8:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// The first non-empty form sets the particles, and each later form must end in the same words. For
// VerbType 2, "pick up" and "picked up" agree, while "picked off" is reported with code 2 and its
// index.
bool UDEntryInOSS_EX::CheckParticles(ErrorCallback* sink) const {
  Reporter report(sink);
  if (POS == kAdjective && AdjectiveType == 2) {
    // Adjectives use one form, so looking at form 0 is enough. The form needs a word besides its
    // trailing one.
    if (WordsOf(SourceInflection[0]).size() < 2) report.Fail(kFieldInflections, 1);
    return report.Valid();
  }
  const uint32_t particles = ParticleCount(*this);
  if (particles == 0) return true;
  const uint32_t count = SourceInflectionCount();
  std::vector<std::string> baseParticles;
  bool haveBase = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (SourceInflection[i].empty()) continue;
    const std::vector<std::string> words = WordsOf(SourceInflection[i]);
    if (!haveBase) {
      // A first form without room for a word plus its particles leaves nothing to compare the
      // others with, so the check ends here. VerbType 4 needs at least 3 words.
      if (words.size() < particles + 1) {
        report.Fail(kFieldInflections, 3, i);
        return false;
      }
      baseParticles.assign(words.end() - particles, words.end());
      haveBase = true;
      continue;
    }
    if (words.size() < particles + 1) {
      report.Fail(kFieldInflections, 2, i);
      continue;
    }
    // Compares from the last word backwards, case included. With two particles a form can be
    // reported twice, once for each that differs.
    for (uint32_t k = 0; k < particles; ++k) {
      if (words[words.size() - 1 - k] != baseParticles[particles - 1 - k]) {
        report.Fail(kFieldInflections, 2, i);
      }
    }
  }
  return report.Valid();
}

bool UDEntryInOSS_EX::Validate(ErrorCallback* sink) const {
  // Only a valid result is reused. An invalid record runs through the rules again, so that a sink
  // passed later still receives its failures.
  if (Validated && ValidResult) return true;
  Reporter report(sink);

  if (POS < 1 || POS > 7) report.Fail(kFieldPOS, 11);
  if (POS != kVerb && VerbType != 0) report.Fail(kFieldVerbType, 15);
  if (POS == kVerb && (VerbType < 1 || VerbType > 9)) report.Fail(kFieldVerbType, 11);
  if (POS != kPreposition && SubTypeB != 0) report.Fail(kFieldPrepositionType, 16);
  if (POS != kAdjective && AdjectiveType != 0) report.Fail(kFieldAdjectiveType, 17);
  if (POS == kAdjective && AdjectiveType != 1 && AdjectiveType != 2) {
    report.Fail(kFieldAdjectiveType, 11);
  }
  if (CodeC > 2) report.Fail(kFieldCodeC, 11);

  const uint32_t count = SourceInflectionCount();
  // The value count stands for "no headword". An out-of-range POS gives count 0, so it is reported
  // with code 11 and then also with code 7 below.
  uint32_t headword = count;
  for (uint32_t i = 0; i < count; ++i) {
    if (!SourceInflection[i].empty()) {
      headword = i;
      break;
    }
  }
  if (headword == count) {
    report.Fail(kFieldInflections, 7);
  } else {
    const std::vector<std::string> words = WordsOf(SourceInflection[headword]);
    for (const std::string& word : words) {
      if (word.size() > kMaxWordBytes) {
        report.Fail(kFieldInflections, 5, headword);
        break;
      }
    }
    if (words.size() > kMaxWords) report.Fail(kFieldInflections, 6, headword);
  }

  if (TextA.empty()) report.Fail(kFieldTranslation, 8);
  if (TextA.size() > kMaxTranslationLength) report.Fail(kFieldTranslation, 9);

  // Forms beyond those the part of speech uses must be empty: for a noun, indexes 2 to 4.
  // Normalize clears them before an entry is stored.
  for (uint32_t i = count; i < SourceInflection.size(); ++i) {
    if (!SourceInflection[i].empty()) report.Fail(kFieldInflections, 18, i);
  }
  const uint32_t slots = ArgumentFrameCount();
  for (uint32_t i = slots; i < SemanticSlot.size(); ++i) {
    if (!SemanticSlot[i].empty()) report.Fail(kFieldSemantics, 19, i);
  }
  for (uint32_t i = 0; i < slots && i < SemanticSlot.size(); ++i) {
    if (SemanticSlot[i].empty()) continue;
    ArgumentSlotInfo slot;
    bool tooMany = false;
    try {
      UserSemantics::ParseLabels(slot, WideToNarrowString(SemanticSlot[i].c_str()),
                                 /*flag=*/true, &tooMany);
    } catch (const UserSemantics::InvalidSemanticLabel& error) {
      // The reported word lives no longer than this handler, so a sink that keeps it must copy it.
      report.Fail(kFieldSemantics, 20, i, error.Word().c_str());
      continue;
    }
    if (tooMany) report.Fail(kFieldSemantics, 21, i, "8");
  }

  if (POS != kNoun && POS != kVerb && !TextB.empty()) report.Fail(kFieldInflectedTranslation, 22);
  // CheckParticles counts failures in its own Reporter, so its verdict has to be joined to this
  // one below.
  const bool particlesAgree = CheckParticles(sink);

  Validated = true;
  ValidResult = report.Valid() && particlesAgree;
  return ValidResult;
}
