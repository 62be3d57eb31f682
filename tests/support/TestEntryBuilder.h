// Builds dictionary entries for tests: an entry, its fine parts of speech with their codes and
// values, and their paraphrases with regional renderings, written through the model's own
// operations. Header-only; used by the dictionary tests and meant for any later test that needs
// entries.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"

// Each call works on the most recently added fine POS or paraphrase, e.g.
//
//   Dictionary_EX dictionary = MakeTemporaryDictionary();
//   TestEntryBuilder go(dictionary, "go");
//   go.FinePOS("VT01").Codes("000", "", "").PValues(0, 100)
//       .Paraphrase(/*translationKey=*/7).Rendering(kDialectCommon, "ir", "V_000").Form(1, "va");
//   TestEntryBuilder went(dictionary, "went");
//   went.FinePOS("VT01").Codes("S200").CFOf(go.CurrentFinePOS());
//
// Renderings are written for their dialect by setting the dictionary's user value for the call;
// the user value is restored afterwards. A missing current record is a mistake in the test and
// throws std::logic_error.
class TestEntryBuilder {
 public:
  // Adds a new entry with the headword to an editable dictionary.
  TestEntryBuilder(Dictionary_EX dictionary, const std::string& headword)
      : dictionary_(dictionary), entry_(dictionary.GetRep()->AddEntry(headword)) {}

  // Wraps an existing entry.
  explicit TestEntryBuilder(Entry_EX entry) : dictionary_(entry.GetDictionary()), entry_(entry) {}

  // A new fine POS whose grammar symbol is the named one (core/symbols/GrammarSymbolNames.h).
  TestEntryBuilder& FinePOS(std::string_view symbolName) {
    const int symbol = FindGrammarSymbol(symbolName);
    if (symbol < 0) throw std::logic_error("no grammar symbol \"" + std::string(symbolName) + "\"");
    return FinePOS(static_cast<int16_t>(symbol));
  }

  TestEntryBuilder& FinePOS(int16_t symbol) {
    finePOS_ = entry_.GetRep()->AddFinePOS();
    paraphrase_.reset();
    entry_.GetRep()->SetGrammarSymbol(FinePOSIndex(), symbol);
    return *this;
  }

  TestEntryBuilder& Codes(std::string_view first, std::string_view second = {},
                          std::string_view third = {}) {
    const FinePOSCodes codes = FinePOSCodes::Make(first, second, third);
    entry_.GetRep()->SetCodes(FinePOSIndex(), &codes);
    return *this;
  }

  TestEntryBuilder& PValues(int16_t first, int16_t second) {
    entry_.GetRep()->SetPValue(FinePOSIndex(), first, /*second=*/false);
    entry_.GetRep()->SetPValue(FinePOSIndex(), second, /*second=*/true);
    return *this;
  }

  TestEntryBuilder& Features(const std::vector<FeatureSetting>& features) {
    entry_.GetRep()->SetFeatures(FinePOSIndex(), features);
    return *this;
  }

  // Makes the current fine POS a member of base's CF group.
  TestEntryBuilder& CFOf(const FinePOS_EX& base) {
    entry_.GetRep()->SetCFBase(FinePOSIndex(), base);
    return *this;
  }

  // A new paraphrase of the current fine POS, which must be its CF base.
  TestEntryBuilder& Paraphrase(int32_t translationKey = 0) {
    paraphrase_ = entry_.GetRep()->AddParaphrase(FinePOSIndex());
    entry_.GetRep()->SetTranslationKey(ParaphraseIndex(), translationKey);
    return *this;
  }

  // The current paraphrase's rendering for dialect: its base form (key 0), code, pattern and
  // part-of-speech letter index. Later Form calls add to this rendering.
  TestEntryBuilder& Rendering(uint32_t dialect, const std::string& translation,
                              const std::string& translationCode = "",
                              const std::string& transferPattern = "",
                              uint32_t translationPOS = 0) {
    renderingDialect_ = dialect;
    WithUserValue(dialect, [&](EntryRep_EX* rep, uint32_t p) {
      rep->SetTranslationInflection(p, 0, translation);
      rep->SetTranslationCode(p, translationCode);
      rep->SetTransferPattern(p, transferPattern);
      rep->SetTranslationPOS(p, translationPOS);
    });
    return *this;
  }

  // Another form of the last rendering.
  TestEntryBuilder& Form(uint32_t key, const std::string& text) {
    if (!renderingDialect_) throw std::logic_error("Form needs a Rendering first");
    WithUserValue(*renderingDialect_, [&](EntryRep_EX* rep, uint32_t p) {
      rep->SetTranslationInflection(p, key, text);
    });
    return *this;
  }

  // The current paraphrase's feature mask, from feature numbers (1 to 96 as bits 0 to 95).
  TestEntryBuilder& Mask(std::initializer_list<uint32_t> features) {
    FeatureMask mask;
    for (uint32_t feature : features) mask.SetFeature(feature);
    entry_.GetRep()->SetFeatureMask(ParaphraseIndex(), mask);
    return *this;
  }

  const Entry_EX& Entry() const { return entry_; }

  FinePOS_EX CurrentFinePOS() const {
    if (!finePOS_) throw std::logic_error("no fine part of speech added yet");
    return *finePOS_;
  }

  Paraphrase_EX CurrentParaphrase() const {
    if (!paraphrase_) throw std::logic_error("no paraphrase added yet");
    return *paraphrase_;
  }

 private:
  uint32_t FinePOSIndex() const { return CurrentFinePOS().GetIndex(); }
  uint32_t ParaphraseIndex() const { return CurrentParaphrase().GetIndex(); }

  template <class Write>
  void WithUserValue(uint32_t dialect, Write write) {
    const Paraphrase_EX paraphrase = CurrentParaphrase();
    const uint32_t saved = dictionary_.GetUserValue();
    dictionary_.SetUserValue(dialect);
    try {
      write(paraphrase.GetRep(), paraphrase.GetIndex());
    } catch (...) {
      dictionary_.SetUserValue(saved);
      throw;
    }
    dictionary_.SetUserValue(saved);
  }

  Dictionary_EX dictionary_;
  Entry_EX entry_;
  std::optional<FinePOS_EX> finePOS_;
  std::optional<Paraphrase_EX> paraphrase_;
  std::optional<uint32_t> renderingDialect_;
};

// Every element of an iterator, in order.
template <class T>
std::vector<T> CollectAll(ForwardIterator<T> iterator) {
  std::vector<T> elements;
  for (; !iterator.AtEnd(); iterator.Advance()) elements.push_back(iterator.Current());
  return elements;
}

// The headwords of the entries an iterator yields, in order.
inline std::vector<std::string> HeadwordsOf(ForwardIterator<Entry_EX> iterator) {
  std::vector<std::string> headwords;
  for (; !iterator.AtEnd(); iterator.Advance())
    headwords.push_back(iterator.Current().GetHeadword());
  return headwords;
}

// True when both handles name the same record (the same entry and index).
template <class Handle>
bool SameRecord(const Handle& a, const Handle& b) {
  return a.GetRep()->Equals(b.GetRep()) && a.GetIndex() == b.GetIndex();
}
