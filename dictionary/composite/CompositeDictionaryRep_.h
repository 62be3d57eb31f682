// The base of composite dictionaries: an ordered list of member dictionaries, fixed when it is
// made.
#pragma once

#include <utility>
#include <vector>

#include "core/model/Entry_EX.h"
#include "dictionary/model/DictionaryRep_.h"

// D is the dictionary handle (Dictionary_EX). Adds no operation of its own.
template <class D>
class CompositeDictionaryRep_ : public DictionaryRep_<Entry_EX> {
 public:
  explicit CompositeDictionaryRep_(std::vector<D> members) : members_(std::move(members)) {}

  const std::vector<D>& GetMembers() const { return members_; }

 private:
  std::vector<D> members_;
};
