// A small entry representation for the learning tests: fine parts of speech with a grammar symbol
// and code strings, paraphrases with a translation key, and nothing else. It stands in until the
// temporary dictionary can build such entries; only the fields a learning key reads are real.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Dictionary_EX.h"
#include "dictionary/EntryRep_EX.h"

// Keeps a headword, fine parts of speech and paraphrases in memory and answers the virtual calls
// from which a learning key is built. AddFine and AddTranslation append to two vectors and hand
// back handles made of this entry and an index, and the getters later use that index to find the
// record. A fine POS has to be added before its paraphrases, because a paraphrase stores the index
// of its fine POS. The remaining overrides throw, so a test that strays beyond the supported
// fields stops at once. MakeLearningPair wraps the whole sequence for the usual case of one fine
// POS with one translation.
class LearningTestEntry final : public EntryRep_EX {
 public:
  struct FinePOSRecord {
    int16_t symbol = 0;
    FinePOSCodes codes;
  };
  struct ParaphraseRecord {
    // Index into fines_ of the same entry, not a handle, so the record holds no reference back to
    // its owner.
    uint32_t finePOS = 0;
    int32_t translationKey = 0;
  };

  // keepsText: whether GetHeadword points to the text (else callers must copy it).
  explicit LearningTestEntry(std::string headword, bool keepsText = true)
      : headword_(std::move(headword)), keepsText_(keepsText) {}

  // Adds a fine POS and returns its handle.
  FinePOS_EX AddFine(int16_t symbol, const FinePOSCodes& codes) {
    // Handles carry an index and not a pointer to the record, so they stay valid when a later
    // push_back moves the vector's storage.
    fines_.push_back({symbol, codes});
    // The record is already in place, so size() is at least 1 and the subtraction cannot wrap: the
    // first fine POS gets index 0, the second 1.
    return FinePOS_EX(this, static_cast<uint32_t>(fines_.size() - 1));
  }
  // Adds a paraphrase to the fine POS and returns its handle.
  Paraphrase_EX AddTranslation(const FinePOS_EX& fine, int32_t translationKey) {
    // Only the index of the handle is kept, so it must come from this same entry. A handle from
    // another entry would refer to whatever fine POS has that index here.
    paraphrases_.push_back({fine.GetIndex(), translationKey});
    return Paraphrase_EX(this, static_cast<uint32_t>(paraphrases_.size() - 1));
  }

  // The fields a learning key reads.
  const char* GetHeadword() override { return keepsText_ ? headword_.c_str() : nullptr; }
  // Fills the whole buffer, padding with zeros. For "bill", size 6 gives the four letters and two
  // zeros, while size 4 gives the letters with no terminator and size 3 gives "bil". A caller that
  // needs a C string must pass at least GetHeadwordLength() + 1.
  void CopyHeadword(char* buffer, uint32_t size) override {
    std::memset(buffer, 0, size);
    std::memcpy(buffer, headword_.data(), std::min<std::size_t>(size, headword_.size()));
  }
  // Counts bytes without a terminator, and works whether or not GetHeadword returns null, so it
  // can size the buffer for CopyHeadword.
  uint32_t GetHeadwordLength() override { return static_cast<uint32_t>(headword_.size()); }
  // The at() calls here and below throw std::out_of_range for an index that AddFine or
  // AddTranslation never returned.
  int16_t GetGrammarSymbol(uint32_t fp) override { return fines_.at(fp).symbol; }
  FinePOSCodes GetCodes(uint32_t fp) override { return fines_.at(fp).codes; }
  int32_t GetTranslationKey(uint32_t p) override { return paraphrases_.at(p).translationKey; }
  // Builds a new handle from the stored index, which leads from a paraphrase back to the symbol
  // and codes of its fine POS.
  FinePOS_EX GetParaphraseFinePOS(uint32_t p) override {
    return FinePOS_EX(this, paraphrases_.at(p).finePOS);
  }
  // Identity, not content: two entries with the same headword and the same records are still
  // different.
  bool Equals(const EntryRep_LangPair_* other) override { return other == this; }

  // Everything else is outside these tests.
  Dictionary_EX GetDictionary() override { Unused(); }
  ForwardIterator<FinePOS_EX> GetFinePOSes() override { Unused(); }
  // Fine parts of speech are added through AddFine, which takes the symbol and codes at once
  // because the setters for them throw.
  FinePOS_EX AddFinePOS() override { Unused(); }
  void RemoveFinePOS(FinePOS_EX) override { Unused(); }
  FinePOS_EX GetCFBase(uint32_t) override { Unused(); }
  void SetCFBase(uint32_t, FinePOS_EX) override { Unused(); }
  ForwardIterator<FinePOS_EX> GetCFs(uint32_t) override { Unused(); }
  void SetGrammarSymbol(uint32_t, int16_t) override { Unused(); }
  bool IsPrimed(uint32_t) override { Unused(); }
  void SetPrimed(uint32_t, bool) override { Unused(); }
  bool GetLexicalFlag(uint32_t) override { Unused(); }
  void SetLexicalFlag(uint32_t, bool) override { Unused(); }
  int GetPriority(uint32_t) override { Unused(); }
  void SetPriority(uint32_t, int) override { Unused(); }
  bool IsParaphraseBlocked(uint32_t) override { Unused(); }
  bool IsBlocked(uint32_t) override { Unused(); }
  void SetParaphraseBlocked(uint32_t, bool) override { Unused(); }
  void SetBlocked(uint32_t, bool) override { Unused(); }
  bool IsHidden(uint32_t) override { Unused(); }
  void SetHidden(uint32_t, bool) override { Unused(); }
  bool CannotBeginSent(uint32_t) override { Unused(); }
  void SetCannotBeginSent(uint32_t, bool) override { Unused(); }
  bool CannotEndSent(uint32_t) override { Unused(); }
  void SetCannotEndSent(uint32_t, bool) override { Unused(); }
  bool CannotBeginAndEndSent(uint32_t) override { Unused(); }
  void SetCannotBeginAndEndSent(uint32_t, bool) override { Unused(); }
  int16_t GetParaphrasePValue(uint32_t) override { Unused(); }
  int16_t GetPValue(uint32_t, bool) override { Unused(); }
  void SetParaphrasePValue(uint32_t, int16_t) override { Unused(); }
  void SetPValue(uint32_t, int16_t, bool) override { Unused(); }
  void SetCodes(uint32_t, const FinePOSCodes*) override { Unused(); }
  // Throws although GetCodes works: the codes can be read here only as a copy.
  const FinePOSCodes* GetCodesPointer(uint32_t) override { Unused(); }
  uint32_t GetFeatureCount(uint32_t) override { Unused(); }
  std::vector<FeatureSetting> GetFeatures(uint32_t) override { Unused(); }
  void SetFeatures(uint32_t, const std::vector<FeatureSetting>&) override { Unused(); }
  ForwardIterator<Paraphrase_EX> GetParaphrases(uint32_t) override { Unused(); }
  // AddTranslation is the way to add a paraphrase, since it also sets the translation key.
  Paraphrase_EX AddParaphrase(uint32_t) override { Unused(); }
  void RemoveParaphrase(uint32_t, Paraphrase_EX) override { Unused(); }
  std::string GetStoredTranslationInflection(uint32_t, uint32_t) override { Unused(); }
  void SetStoredTranslationInflection(uint32_t, uint32_t, const std::string&) override { Unused(); }
  std::string GetTranslationInflection(uint32_t, uint32_t) override { Unused(); }
  void SetTranslationInflection(uint32_t, uint32_t, const std::string&) override { Unused(); }
  std::vector<uint32_t> GetTranslationDialects(uint32_t) override { Unused(); }
  std::vector<uint32_t> GetTranslationInflectionKeys(uint32_t) override { Unused(); }
  uint32_t GetTranslationPOS(uint32_t) override { Unused(); }
  void SetTranslationPOS(uint32_t, uint32_t) override { Unused(); }
  void SetTranslationKey(uint32_t, int32_t) override { Unused(); }
  ArgumentFrame GetArgumentFrame(uint32_t) override { Unused(); }
  void SetArgumentFrame(uint32_t, const ArgumentFrame*) override { Unused(); }
  const ArgumentFrame* GetArgumentFramePointer(uint32_t) override { Unused(); }
  FeatureMask GetFeatureMask(uint32_t) override { Unused(); }
  void SetFeatureMask(uint32_t, const FeatureMask&) override { Unused(); }
  const FeatureMask* GetFeatureMaskPointer(uint32_t) override { Unused(); }
  std::string GetTransferPattern(uint32_t) override { Unused(); }
  void SetTransferPattern(uint32_t, const std::string&) override { Unused(); }
  std::string GetTranslationCode(uint32_t) override { Unused(); }
  void SetTranslationCode(uint32_t, const std::string&) override { Unused(); }

 private:
  // Being noreturn, it lets overrides with a return type consist of this call alone. Throwing,
  // where a made-up zero or empty value could slip into a key unnoticed, makes a read of an
  // unsupported field visible. Since std::out_of_range derives from std::logic_error, a handler
  // for the latter catches bad indices as well.
  [[noreturn]] static void Unused() {
    throw std::logic_error("the learning test entry does not offer this operation");
  }

  std::string headword_;
  // False makes GetHeadword return null, which sends callers down the path through
  // GetHeadwordLength and CopyHeadword.
  bool keepsText_;
  std::vector<FinePOSRecord> fines_;
  std::vector<ParaphraseRecord> paraphrases_;
};

// One fine POS with one translation, in an entry of its own that the handles keep alive.
struct LearningPair {
  FinePOS_EX fine;
  Paraphrase_EX paraphrase;
};

// Each call makes a separate entry, so both handles have index 0 in every pair, and two pairs
// built from equal arguments still belong to entries that Equals tells apart.
inline LearningPair MakeLearningPair(const std::string& headword, int16_t symbol,
                                     const FinePOSCodes& codes, int32_t translationKey) {
  // Allocated with new because the entry has to outlive this function; the returned handles are
  // what refers to it afterwards.
  auto* entry = new LearningTestEntry(headword);
  const FinePOS_EX fine = entry->AddFine(symbol, codes);
  return {fine, entry->AddTranslation(fine, translationKey)};
}
