// An entry of a compiled dictionary: every answer is read from the entry's records in the mapped
// file at the moment it is asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "core/handles/ThreadPooledAllocation.h"
#include "dictionary/model/EntryRep_EX.h"

class DictionaryRep_EX_50Compiled;

// Indexes: a FinePOS_EX made here carries the file offset of its fine-POS record, a
// Paraphrase_EX the offset of its paraphrase record. Every answer uses only the index and the
// file, so the entry a handle carries never changes an answer; two entries over the same record
// of the same dictionary are Equal.
//
// The entry BORROWS its dictionary: it holds a plain, uncounted pointer to it, the offset of its
// entry record and the dictionary's image (which points into the mapped file). Every lookup hit
// makes an entry, and counting the dictionary's use for each would make every thread write the
// one shared use count. So the dictionary must outlive every use of the entry, of its fine parts
// of speech and of its paraphrases: whoever keeps entries (or FinePOS_EX / Paraphrase_EX handles
// of them) beyond the Dictionary_EX handle it looked them up through keeps a Dictionary_EX of
// their dictionary itself, for as long as it keeps them. GetDictionary hands out a counted
// handle, which such a holder can keep. Nothing in the entry ever changes: every write throws
// NotSupportedOnReadOnlyDictionary<Dictionary_EX> and changes nothing.
//
// Missing optional data answer empty values: no feature list gives count 0 and no features, no
// argument frame an empty frame, no bitset a clear mask, no rendering (or a text offset of 0) an
// empty string and an empty key list. The dialect-dependent operations choose the rendering for
// the dictionary's user value (ChooseDialectRendering); the translation part of speech is one
// value per paraphrase, whatever the dialect. The form search takes the first of forms 1-3 whose
// key agrees with the asked key in bits 0-1, else form 4, whatever the number of forms.
//
// The file keeps code strings and argument frames in a byte layout of its own, not as the
// FinePOSCodes and ArgumentFrame values, so GetCodesPointer and GetArgumentFramePointer answer
// null and callers read GetCodes and GetArgumentFrame; GetFeatureMaskPointer answers null too.
//
// A damaged record throws CorruptDictionary. No locks: the file never changes.
// Every hit makes one, so it comes from the thread's pool.
class EntryRep_EX_50Compiled : public EntryRep_EX, public ThreadPooled {
 public:
  // Borrows the dictionary: it must outlive the entry.
  EntryRep_EX_50Compiled(DictionaryRep_EX_50Compiled* dictionary, uint32_t record);
  ~EntryRep_EX_50Compiled() override;

  EntryRep_EX_50Compiled(const EntryRep_EX_50Compiled&) = delete;
  EntryRep_EX_50Compiled& operator=(const EntryRep_EX_50Compiled&) = delete;

  EntryRep_EX_50Compiled* AsCompiled() override { return this; }

  uint32_t Record() const { return record_; }
  DictionaryRep_EX_50Compiled* Owner() const { return dictionary_; }

  // EntryRep_LangPair_<Entry_EX>
  Dictionary_EX GetDictionary() override;
  uint32_t GetHeadwordLength() override;
  void CopyHeadword(char* buffer, uint32_t size) override;
  // Points into the mapped file.
  const char* GetHeadword() override;
  bool Equals(const EntryRep_LangPair_* other) override;

  // EntryRep_EX
  ForwardIterator<FinePOS_EX> GetFinePOSes() override;
  FinePOS_EX AddFinePOS() override;
  void RemoveFinePOS(FinePOS_EX fine) override;
  FinePOS_EX GetCFBase(uint32_t fp) override;
  void SetCFBase(uint32_t fp, FinePOS_EX base) override;
  ForwardIterator<FinePOS_EX> GetCFs(uint32_t fp) override;
  int16_t GetGrammarSymbol(uint32_t fp) override;
  void SetGrammarSymbol(uint32_t fp, int16_t symbol) override;
  bool IsPrimed(uint32_t fp) override;
  void SetPrimed(uint32_t fp, bool primed) override;
  bool GetLexicalFlag(uint32_t fp) override;
  void SetLexicalFlag(uint32_t fp, bool flag) override;
  int GetPriority(uint32_t fp) override;
  void SetPriority(uint32_t fp, int priority) override;
  bool IsParaphraseBlocked(uint32_t p) override;
  bool IsBlocked(uint32_t fp) override;
  void SetParaphraseBlocked(uint32_t p, bool blocked) override;
  void SetBlocked(uint32_t fp, bool blocked) override;
  bool IsHidden(uint32_t fp) override;
  void SetHidden(uint32_t fp, bool hidden) override;
  bool CannotBeginSent(uint32_t fp) override;
  void SetCannotBeginSent(uint32_t fp, bool value) override;
  bool CannotEndSent(uint32_t fp) override;
  void SetCannotEndSent(uint32_t fp, bool value) override;
  bool CannotBeginAndEndSent(uint32_t fp) override;
  void SetCannotBeginAndEndSent(uint32_t fp, bool value) override;
  int16_t GetParaphrasePValue(uint32_t p) override;
  int16_t GetPValue(uint32_t fp, bool second) override;
  void SetParaphrasePValue(uint32_t p, int16_t value) override;
  void SetPValue(uint32_t fp, int16_t value, bool second) override;
  FinePOSCodes GetCodes(uint32_t fp) override;
  void SetCodes(uint32_t fp, const FinePOSCodes* codes) override;
  const FinePOSCodes* GetCodesPointer(uint32_t fp) override;
  uint32_t GetFeatureCount(uint32_t fp) override;
  std::vector<FeatureSetting> GetFeatures(uint32_t fp) override;
  void SetFeatures(uint32_t fp, const std::vector<FeatureSetting>& features) override;
  ForwardIterator<Paraphrase_EX> GetParaphrases(uint32_t fp) override;
  Paraphrase_EX AddParaphrase(uint32_t fp) override;
  void RemoveParaphrase(uint32_t fp, Paraphrase_EX para) override;
  FinePOS_EX GetParaphraseFinePOS(uint32_t p) override;
  std::string GetStoredTranslationInflection(uint32_t p, uint32_t key) override;
  void SetStoredTranslationInflection(uint32_t p, uint32_t key, const std::string& text) override;
  std::string GetTranslationInflection(uint32_t p, uint32_t key) override;
  void SetTranslationInflection(uint32_t p, uint32_t key, const std::string& text) override;
  std::vector<uint32_t> GetTranslationDialects(uint32_t p) override;
  std::vector<uint32_t> GetTranslationInflectionKeys(uint32_t p) override;
  std::string GetBaseTranslation(uint32_t p) override;
  uint32_t GetTranslationPOS(uint32_t p) override;
  void SetTranslationPOS(uint32_t p, uint32_t pos) override;
  int32_t GetTranslationKey(uint32_t p) override;
  void SetTranslationKey(uint32_t p, int32_t key) override;
  ArgumentFrame GetArgumentFrame(uint32_t p) override;
  void SetArgumentFrame(uint32_t p, const ArgumentFrame* frame) override;
  const ArgumentFrame* GetArgumentFramePointer(uint32_t p) override;
  FeatureMask GetFeatureMask(uint32_t p) override;
  void SetFeatureMask(uint32_t p, const FeatureMask& mask) override;
  const FeatureMask* GetFeatureMaskPointer(uint32_t p) override;
  std::string GetTransferPattern(uint32_t p) override;
  void SetTransferPattern(uint32_t p, const std::string& pattern) override;
  std::string GetTranslationCode(uint32_t p) override;
  void SetTranslationCode(uint32_t p, const std::string& code) override;

 private:
  [[noreturn]] void Refuse(const char* operation);
  CompiledFinePOSRecord FinePOSAt(uint32_t fp) const { return image_->ReadFinePOS(fp); }
  CompiledFinePOSRecord BaseAt(uint32_t fp) const { return image_->ReadCFBase(FinePOSAt(fp)); }
  // The rendering the dictionary's user value chooses, if any.
  std::optional<CompiledDialectRecord> ChosenRendering(uint32_t p);

  DictionaryRep_EX_50Compiled* dictionary_;  // borrowed, not counted
  uint32_t record_;
  const CompiledDictionaryImage* image_;
};
