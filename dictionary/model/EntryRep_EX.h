// The abstract entry representation of the English-Spanish model: fine parts of speech, their CF
// groups and their paraphrases with regional renderings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/codes/ArgumentFrame.h"
#include "dictionary/model/EntryRep_LangPair_.h"
#include "dictionary/model/FeatureMask.h"
#include "dictionary/model/FeatureSetting.h"
#include "dictionary/codes/FinePOSCodes.h"

// Operations in their fixed slot order, after those of EntryRep_LangPair_<Entry_EX>.
//
// fp and p are the index of a FinePOS_EX or Paraphrase_EX handle made by this representation:
// only the representation interprets them, and callers take them from handles the representation
// handed out (FinePOS_EX::GetIndex, Paraphrase_EX::GetIndex) and call the operation on the
// handle's own representation.
//
// CF groups: the fine parts of speech that are inflected forms of one reading share a CF base
// (the base is its own base). Features and paraphrases are data of the group and live on the
// base: "base" operations answer the base's, and SetFeatures, AddParaphrase and RemoveParaphrase
// throw CannotSetThatOnCF on a member that is not a base. Group members may belong to other
// entries; handles made by GetCFBase, GetCFs and GetParaphrases carry the entry that holds their
// record.
//
// "Dialect" operations work on one rendering of the paraphrase chosen by the owning dictionary's
// user value (ChooseDialectRendering): a read with no rendering to choose answers an empty string,
// an empty list or 0; a write changes the rendering of exactly the user value's dialect, adding it
// when missing.
//
// Read-only representations throw NotSupportedOnReadOnlyDictionary<Dictionary_EX> from every
// write and change nothing.
class EntryRep_EX_50Compiled;
class EntryRep_EX_Temporary;

class EntryRep_EX : public EntryRep_LangPair_<Entry_EX> {
 public:
  ~EntryRep_EX() override;

  // The entry as an entry of a compiled dictionary, or null: what a cast would answer, asked
  // for every entry a rewriting lookup judges.
  virtual EntryRep_EX_50Compiled* AsCompiled() { return nullptr; }
  // The entry as an entry of a temporary dictionary, or null.
  virtual EntryRep_EX_Temporary* AsTemporary() { return nullptr; }

  // The entry's fine parts of speech in the entry's order. Adding or removing fine parts of
  // speech, paraphrases or group members while such an iterator is in use is not allowed.
  virtual ForwardIterator<FinePOS_EX> GetFinePOSes() = 0;

  // A new fine POS: symbol 0, flags false, priority 0, p-values 0, empty codes, no features, no
  // paraphrases, its own CF base.
  virtual FinePOS_EX AddFinePOS() = 0;

  // Removes the fine POS with its paraphrases (and, where the dictionary keeps learning weights,
  // their weights). Handles of the removed record must not be used afterwards.
  virtual void RemoveFinePOS(FinePOS_EX fine) = 0;

  virtual FinePOS_EX GetCFBase(uint32_t fp) = 0;

  // Makes fp a member of base's group, directly after base: GetCFs then answers base, fp, then
  // the members base had before. fp leaves its old group first; when it was that group's base,
  // the next member becomes the base of the rest.
  virtual void SetCFBase(uint32_t fp, FinePOS_EX base) = 0;

  // The members of fp's group, the base first.
  virtual ForwardIterator<FinePOS_EX> GetCFs(uint32_t fp) = 0;

  virtual int16_t GetGrammarSymbol(uint32_t fp) = 0;
  virtual void SetGrammarSymbol(uint32_t fp, int16_t symbol) = 0;
  virtual bool IsPrimed(uint32_t fp) = 0;
  virtual void SetPrimed(uint32_t fp, bool primed) = 0;
  virtual bool GetLexicalFlag(uint32_t fp) = 0;
  virtual void SetLexicalFlag(uint32_t fp, bool flag) = 0;
  virtual int GetPriority(uint32_t fp) = 0;
  virtual void SetPriority(uint32_t fp, int priority) = 0;
  virtual bool IsParaphraseBlocked(uint32_t p) = 0;
  virtual bool IsBlocked(uint32_t fp) = 0;
  virtual void SetParaphraseBlocked(uint32_t p, bool blocked) = 0;
  virtual void SetBlocked(uint32_t fp, bool blocked) = 0;
  virtual bool IsHidden(uint32_t fp) = 0;
  virtual void SetHidden(uint32_t fp, bool hidden) = 0;
  virtual bool CannotBeginSent(uint32_t fp) = 0;
  virtual void SetCannotBeginSent(uint32_t fp, bool value) = 0;
  virtual bool CannotEndSent(uint32_t fp) = 0;
  virtual void SetCannotEndSent(uint32_t fp, bool value) = 0;
  virtual bool CannotBeginAndEndSent(uint32_t fp) = 0;
  virtual void SetCannotBeginAndEndSent(uint32_t fp, bool value) = 0;

  // P-values read as value / 32768.
  virtual int16_t GetParaphrasePValue(uint32_t p) = 0;
  virtual int16_t GetPValue(uint32_t fp, bool second) = 0;
  virtual void SetParaphrasePValue(uint32_t p, int16_t value) = 0;
  virtual void SetPValue(uint32_t fp, int16_t value, bool second) = 0;

  virtual FinePOSCodes GetCodes(uint32_t fp) = 0;
  // Copies at most 24 characters of each string and terminates it.
  virtual void SetCodes(uint32_t fp, const FinePOSCodes* codes) = 0;
  // The stored strings, valid as long as the record; null when the representation keeps none in
  // that form (then callers read GetCodes).
  virtual const FinePOSCodes* GetCodesPointer(uint32_t fp) = 0;

  // Base: the feature list.
  virtual uint32_t GetFeatureCount(uint32_t fp) = 0;
  virtual std::vector<FeatureSetting> GetFeatures(uint32_t fp) = 0;
  virtual void SetFeatures(uint32_t fp, const std::vector<FeatureSetting>& features) = 0;

  // Base: the paraphrases.
  virtual ForwardIterator<Paraphrase_EX> GetParaphrases(uint32_t fp) = 0;
  // A new paraphrase: not blocked, p-value 0, key 0, empty frame, no mask, no renderings.
  virtual Paraphrase_EX AddParaphrase(uint32_t fp) = 0;
  virtual void RemoveParaphrase(uint32_t fp, Paraphrase_EX para) = 0;
  // The CF base that holds the paraphrase.
  virtual FinePOS_EX GetParaphraseFinePOS(uint32_t p) = 0;

  // Dialect: the form of the inflection key (only its low two bits are compared; key 0 is the
  // base form). The stored form is what browsing shows; the other is what translation uses.
  virtual std::string GetStoredTranslationInflection(uint32_t p, uint32_t key) = 0;
  virtual void SetStoredTranslationInflection(uint32_t p, uint32_t key,
                                              const std::string& text) = 0;
  virtual std::string GetTranslationInflection(uint32_t p, uint32_t key) = 0;
  virtual void SetTranslationInflection(uint32_t p, uint32_t key, const std::string& text) = 0;

  // The dialect codes of all renderings, in their order.
  virtual std::vector<uint32_t> GetTranslationDialects(uint32_t p) = 0;
  // Dialect: the keys of the chosen rendering's forms, in their order.
  virtual std::vector<uint32_t> GetTranslationInflectionKeys(uint32_t p) = 0;
  // Dialect: the base-form translation, the form of key 0 when the chosen rendering lists no key
  // or a key whose two low bits are 0, else the form of its first key. A representation that
  // can choose its rendering once for both answers overrides it.
  virtual std::string GetBaseTranslation(uint32_t p);

  // Dialect: the index of the Spanish part-of-speech letter.
  virtual uint32_t GetTranslationPOS(uint32_t p) = 0;
  virtual void SetTranslationPOS(uint32_t p, uint32_t pos) = 0;

  // The key that identifies the translation, also in learning-weights files.
  virtual int32_t GetTranslationKey(uint32_t p) = 0;
  virtual void SetTranslationKey(uint32_t p, int32_t key) = 0;

  virtual ArgumentFrame GetArgumentFrame(uint32_t p) = 0;
  // Copies the three slots by the slot copy rule.
  virtual void SetArgumentFrame(uint32_t p, const ArgumentFrame* frame) = 0;
  // The stored frame, or null when the representation keeps none in that form.
  virtual const ArgumentFrame* GetArgumentFramePointer(uint32_t p) = 0;

  // All bits clear when no mask is stored; an all-clear mask removes the stored one.
  virtual FeatureMask GetFeatureMask(uint32_t p) = 0;
  virtual void SetFeatureMask(uint32_t p, const FeatureMask& mask) = 0;
  // The stored mask, or null (always null where no mask is kept in that form).
  virtual const FeatureMask* GetFeatureMaskPointer(uint32_t p) = 0;

  // Dialect: the transfer pattern, e.g. "(PREP :=%s)".
  virtual std::string GetTransferPattern(uint32_t p) = 0;
  virtual void SetTransferPattern(uint32_t p, const std::string& pattern) = 0;

  // Dialect: the Spanish grammar code, e.g. "NMS0".
  virtual std::string GetTranslationCode(uint32_t p) = 0;
  virtual void SetTranslationCode(uint32_t p, const std::string& code) = 0;
};
