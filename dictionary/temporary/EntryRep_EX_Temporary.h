// An entry of a temporary dictionary: every field of its fine parts of speech and paraphrases is
// kept in memory and can be written.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary/codes/ArgumentFrame.h"
#include "dictionary/temporary/DictionaryBackPointer.h"
#include "dictionary/model/EntryRep_EX.h"

class DictionaryRep_EX_Temporary;
class RebuiltFormMemo;

// Indexes: each fine POS and paraphrase record gets a serial number of its entry when it is made;
// serials are never reused, so a handle of a removed record finds nothing (the operation throws
// std::out_of_range) and a record made later never answers for an old handle, e.g. in the
// learning weights. A paraphrase belongs to the entry of the fine POS (a CF base) that holds it.
//
// The entry refers to its dictionary through a back pointer that the dictionary clears when it
// dies: GetDictionary and the dialect-dependent operations (which read the dictionary's user
// value) then throw DictionaryDestroyed; everything else keeps working.
//
// No locks: an entry is used by one thread at a time, like its dictionary.
class EntryRep_EX_Temporary : public EntryRep_EX {
 public:
  struct FinePOSRecord;

  // One form of a rendering: an inflection key as given and its text.
  struct Form {
    uint32_t key = 0;
    std::string text;
  };

  // One dialect's rendering of a paraphrase.
  struct DialectRendering {
    uint32_t dialect = 0;
    std::string transferPattern;
    std::string translationCode;
    uint32_t translationPOS = 0;
    std::vector<Form> forms;  // in order of creation
  };

  struct ParaphraseRecord {
    FinePOSRecord* owner = nullptr;  // the CF base that holds it
    uint32_t index = 0;
    std::vector<DialectRendering> renderings;  // in order of creation
    int32_t translationKey = 0;
    ArgumentFrame frame;
    std::unique_ptr<FeatureMask> mask;  // only while some bit is set
    int16_t pValue = 0;
    bool blocked = false;
  };

  struct FinePOSRecord {
    EntryRep_EX_Temporary* entry = nullptr;
    uint32_t index = 0;
    FinePOSRecord* cfBase = this;
    FinePOSRecord* nextCF = nullptr;
    int16_t pValues[2] = {0, 0};
    FinePOSCodes codes;
    int16_t grammarSymbol = 0;
    bool primed = false;
    bool lexicalFlag = false;
    uint8_t priority = 0;  // 4 bits, read as signed
    bool blocked = false;
    bool hidden = false;
    bool cannotBeginSent = false;
    bool cannotEndSent = false;
    bool cannotBeginAndEndSent = false;
    std::vector<FeatureSetting> features;                      // meaningful on a CF base
    std::list<std::unique_ptr<ParaphraseRecord>> paraphrases;  // on a CF base; newest first
  };

  EntryRep_EX_Temporary(DictionaryBackPointer<DictionaryRep_EX_Temporary> owner,
                        std::string headword);
  // Takes the entry's records out of CF groups that reach into other entries.
  ~EntryRep_EX_Temporary() override;

  EntryRep_EX_Temporary(const EntryRep_EX_Temporary&) = delete;
  EntryRep_EX_Temporary& operator=(const EntryRep_EX_Temporary&) = delete;

  // The stored headword, which orders the dictionary's entries.
  const std::string& Headword() const { return headword_; }

  // EntryRep_LangPair_<Entry_EX>
  Dictionary_EX GetDictionary() override;
  EntryRep_EX_Temporary* AsTemporary() override { return this; }
  // The owning dictionary, or null once it is gone.
  DictionaryRep_EX_Temporary* Owner() const { return owner_.Get(); }
  uint32_t GetHeadwordLength() override;
  void CopyHeadword(char* buffer, uint32_t size) override;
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

  // The stored record of a fine POS of this entry (std::out_of_range for none), for comparisons
  // that look at the records directly.
  const FinePOSRecord& StoredFinePOS(uint32_t fp) { return FinePOSAt(fp); }

  // A count of the changes of the entry's records (learning weights are not part of them). Every
  // write of the entry counts, and so does a change of a CF group made from another entry that
  // reaches one of its records.
  uint64_t Revision() const { return revision_; }
  // A number no other temporary entry of the process has had: with Revision, it names the
  // entry's content without holding the entry.
  uint64_t Serial() const { return serial_; }
  void NoteChange() { ++revision_; }
  // The caller has undone every change it made since Revision() answered revision, and nothing
  // else wrote the entry meanwhile: the entry counts as unchanged since then. Only record
  // numbers used meanwhile stay used.
  void ForgetUndoneChanges(uint64_t revision) { revision_ = revision; }

  // The notes of the rebuilt copies kept in this entry, made on first use.
  RebuiltFormMemo& RebuiltForms();

 private:
  FinePOSRecord& FinePOSAt(uint32_t fp);
  ParaphraseRecord& ParaphraseAt(uint32_t p);
  // fp's record, which must be its CF base (else CannotSetThatOnCF).
  FinePOSRecord& BaseAt(uint32_t fp);
  uint32_t NextIndex();

  // The rendering the owning dictionary's user value chooses, or null.
  const DialectRendering* ChosenRendering(uint32_t p);
  // The rendering of exactly the user value's dialect, added when missing.
  DialectRendering& RenderingToWrite(uint32_t p);

  DictionaryBackPointer<DictionaryRep_EX_Temporary> owner_;
  std::string headword_;
  std::list<std::unique_ptr<FinePOSRecord>> finePOSes_;  // newest first
  std::unordered_map<uint32_t, FinePOSRecord*> finePOSByIndex_;
  std::unordered_map<uint32_t, ParaphraseRecord*> paraphraseByIndex_;
  uint32_t lastIndex_ = 0;
  uint64_t revision_ = 0;
  uint64_t serial_;
  std::unique_ptr<RebuiltFormMemo> rebuiltForms_;
};
