// The acceptor of candidates that need no judgement: every entry is accepted unchanged.
#pragma once

#include "dictionary/rulesets/EntryAcceptor.h"

template <class E>
class TrivialEntryAcceptor : public EntryAcceptor<E> {
 public:
  class TrivialEntryAcceptorRep : public EntryAcceptor<E>::EntryAcceptorRep_ {
   public:
    bool Accept(E&, const Dictionary_EX&) override { return true; }
    typename EntryAcceptor<E>::EntryAcceptorRep_* Clone() override {
      return new TrivialEntryAcceptorRep;
    }
    void NotifyAccepted() override {}
    bool KeepsNoCallState() const override { return true; }
  };

  TrivialEntryAcceptor() : EntryAcceptor<E>(new TrivialEntryAcceptorRep) {}
};
