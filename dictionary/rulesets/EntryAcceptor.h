// The entry acceptor: judges whether an entry found for a rewritten candidate may stand for the
// word that was looked up, and may replace it by a rebuilt entry.
#pragma once

#include <cstdint>

#include "core/handles/CopyOnWriteHandle.h"
#include "core/handles/ThreadPooledAllocation.h"
#include "core/model/DictionaryModelFwd.h"

// A copy-on-write handle: copies share the representation, and every call first gives the
// handle a representation of its own. A lookup therefore always calls a short-lived clone, and a
// representation keeps nothing in its own fields from one call to the next; a lasting effect
// must go through a pointer that Clone copies. A representation that keeps nothing in its fields
// says so (KeepsNoCallState) and is called without a clone. The use count is a plain integer: an acceptor
// and its copies belong to the one thread that runs the lookup.
template <class E>
class EntryAcceptor {
 public:
  // Made for every candidate of a lookup, so it comes from the thread's pool.
  class EntryAcceptorRep_ : public ThreadPooled {
   public:
    virtual ~EntryAcceptorRep_() = default;
    // True when entry may stand for the candidate. The acceptor may assign another entry (one it
    // rebuilt in temporaryDictionary, the rewriting dictionary's own); what it assigns is what
    // the following acceptors and the caller see.
    virtual bool Accept(E& entry, const Dictionary_EX& temporaryDictionary) = 0;
    // A new copy, owned by the caller.
    virtual EntryAcceptorRep_* Clone() = 0;
    // Told that an entry was accepted by every acceptor of the lookup's chain.
    virtual void NotifyAccepted() = 0;
    // True for an acceptor whose calls never change its own fields: calling the shared
    // representation then gives what calling a fresh clone would, without making one.
    virtual bool KeepsNoCallState() const { return false; }
  };

  // Takes ownership of rep.
  explicit EntryAcceptor(EntryAcceptorRep_* rep) : handle_(&CloneRep, rep) {}

  bool Accept(E& entry, const Dictionary_EX& temporaryDictionary) {
    if (!handle_.GetRep()->KeepsNoCallState()) handle_.MakeUnique();
    return handle_.GetRep()->Accept(entry, temporaryDictionary);
  }

  void NotifyAccepted() {
    if (!handle_.GetRep()->KeepsNoCallState()) handle_.MakeUnique();
    handle_.GetRep()->NotifyAccepted();
  }

  EntryAcceptorRep_* GetRep() const { return handle_.GetRep(); }
  uint32_t GetUseCount() const { return handle_.GetUseCount(); }

 private:
  static EntryAcceptorRep_* CloneRep(EntryAcceptorRep_* rep) { return rep->Clone(); }

  CopyOnWriteHandle<EntryAcceptorRep_> handle_;
};
