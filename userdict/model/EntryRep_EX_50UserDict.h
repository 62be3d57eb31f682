// One source form of one user-dictionary entry seen as an entry of the dictionary model: one fine
// part of speech and one paraphrase, with grammar codes from the entry's category and texts from
// the entry's fields. Read-only.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/model/Dictionary_EX.h"
#include "dictionary/model/EntryRep_EX.h"
#include "platform/ComPtr.h"
#include "userdict/model/UDFileInterfaces.h"

// An entry whose part of speech, types and form fit no category of the category table.
class UncategorisedUDEntry : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Holds a counted handle of its dictionary, so it stays usable after every other handle of the
// dictionary and the file object are released. The entry group is the view's own reference: the
// learning capability writes the learning words of that very object. No lock; the entry group
// calls must not run on two threads at once.
class EntryRep_EX_50UserDict final : public EntryRep_EX {
public:
  // Reads the entry's part of speech, types and category and the form's headword. Throws a failed
  // HRESULT as an int32_t and UncategorisedUDEntry for an entry that fits no category.
  EntryRep_EX_50UserDict(const Dictionary_EX& owner, const UDFileInterfaces& file,
                         IUDEntryGroup* group, uint32_t formIndex);

  IUDEntryGroup* Group() const { return group_.Get(); }
  uint32_t FormIndex() const { return form_; }
  uint32_t Category() const { return category_; }
  const Dictionary_EX& Owner() const { return owner_; }

  // EntryRep_LangPair_<Entry_EX>
  Dictionary_EX GetDictionary() override;
  uint32_t GetHeadwordLength() override;
  void CopyHeadword(char* buffer, uint32_t size) override;
  const char* GetHeadword() override;
  bool Equals(const EntryRep_LangPair_* other) override;

  // EntryRep_EX: the readers answer; every write throws NotSupportedOnReadOnlyDictionary.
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
  // The learning class of the entry's choice: 0, 2 or 5.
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
  // The translation (the plural one of a noun for keys with bit 1), in code page 1252.
  std::string GetStoredTranslationInflection(uint32_t p, uint32_t key) override;
  void SetStoredTranslationInflection(uint32_t p, uint32_t key, const std::string& text) override;
  // As stored, except that a reflexive verb's first word "lavarse" reads "se lavar".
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

private:
  [[noreturn]] void Refuse(const char* operation);
  EntryRep_EX_50UserDict* ViewOfForm(uint32_t formIndex);
  std::string NarrowText(platform::HRESULT (IUDEntryGroup::*getter)(platform::BSTR*));
  std::string FormText();

  Dictionary_EX owner_;
  UDFileInterfaces file_;
  platform::ComPtr<IUDEntryGroup> group_;
  uint32_t form_;
  uint32_t category_ = 0;
  std::string headword_;
  int32_t pos_ = 0;
  int32_t verbType_ = 0;
  int32_t subTypeB_ = 0;
  int32_t adjectiveType_ = 0;
};

// The form's text with the trailing particle words of its entry's kind removed (the last word of
// an adjective of type 2 and of verbs of types 2, 3 and 6, the last two of verbs of types 4
// and 8).
std::string UDHeadwordOfForm(const std::string& form, int32_t pos, int32_t verbType,
                             int32_t adjectiveType);
