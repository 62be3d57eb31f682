// Reads the candidate texts out of a rule set's result iterator, for tests that compare them as
// a list.
#pragma once

#include <string>
#include <vector>

#include "core/model/Entry_EX.h"
#include "core/handles/ForwardIterator.h"
#include "dictionary/rulesets/RuleApplicationResult.h"

inline std::vector<std::string> CandidateTexts(
    ForwardIterator<RuleApplicationResult<Entry_EX>> candidates) {
  std::vector<std::string> texts;
  for (; !candidates.AtEnd(); candidates.Advance()) texts.emplace_back(candidates.Current().text);
  return texts;
}
