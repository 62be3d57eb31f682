// The acceptor of a text made by an affix rule: takes a found entry of the base form only when
// one of its readings fits the rule's template, and hands out an entry rebuilt for the word as
// written.
#pragma once

#include <string>

#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/morphology/AffixTemplate.h"
#include "dictionary/rulesets/EntryAcceptor.h"

class AffixRuleIteratorRep;

class AffixEntryAcceptorRep : public EntryAcceptor<Entry_EX>::EntryAcceptorRep_ {
 public:
  // word: the text before the rule rewrote it. The template is not copied: it must outlive the
  // acceptor (the rule tables' templates are constant data). iterator (may be null, not owned)
  // is told when an entry was accepted, so that it offers no further text of the rule's group,
  // and finds the word's entry in the temporary dictionary for every acceptor it made.
  AffixEntryAcceptorRep(std::string word, const AffixTemplate& affixTemplate,
                        AffixRuleIteratorRep* iterator = nullptr);

  // Refuses entries whose headword has fewer than 3 characters. Otherwise gives the entry of
  // the word in temporaryDictionary (made when missing) a new fine POS for every reading of the
  // found entry that fits the template, and answers that entry; refuses when none fits. A
  // reading already rebuilt there in the same form is not added again.
  bool Accept(Entry_EX& entry, const Dictionary_EX& temporaryDictionary) override;
  EntryAcceptorRep_* Clone() override;
  bool KeepsNoCallState() const override { return true; }
  void NotifyAccepted() override;

  // Adds to target the form the template makes of found (a reading of the entry with this
  // headword); false when found's grammar symbol or code strings do not fit. When target (an
  // entry of a temporary dictionary) already keeps that form, rebuilt from the same compiled
  // reading and unchanged since, it is taken as it stands, with the learning weights a rebuild
  // would give it: the outcome is the rebuild's, only fewer record numbers are used.
  bool AddFormFromTemplate(const Entry_EX& target, const FinePOS_EX& found,
                           const std::string& headword);

 private:
  // Rebuilds found's form into target and keeps an earlier equal copy instead when there is one
  // (merged then tells so); answers the fine POS kept.
  FinePOS_EX BuildForm(const Entry_EX& target, const FinePOS_EX& found,
                       const std::string& headword, bool* merged);
  // AddFormFromTemplate of a reading known to fit.
  void AddFittingForm(const Entry_EX& target, const FinePOS_EX& found, const std::string& headword);
  // True when found's grammar symbol and code strings fit the template.
  bool Fits(const FinePOS_EX& found) const;

  std::string word_;
  const AffixTemplate* template_;
  AffixRuleIteratorRep* iterator_;
};

// True when the acceptor that iterator makes for a text of the template would refuse entry
// without changing anything: its headword is too short, or the iterator already holds the word's
// entry in temporaryDictionary and no reading of entry fits the template.
bool AffixAcceptorRefusesQuietly(const AffixTemplate& affixTemplate,
                                 const AffixRuleIteratorRep& iterator, const Entry_EX& entry,
                                 const Dictionary_EX& temporaryDictionary);

// The paraphrase's base-form translation as the owning dictionary's current dialect selects it:
// the form of key 0 when the rendering lists no key or a key whose two low bits are 0, else the
// form of its first key.
std::string GetFinePOSTranslation(const Paraphrase_EX& paraphrase);
