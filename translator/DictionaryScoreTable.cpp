// How much the engine prefers each dictionary of a job.
#include "translator/DictionaryScoreTable.h"

// Collects one score per dictionary number, shifts the scores so that the lowest is 0, and answers
// lookups from the shifted table.
void DictionaryScoreTable::Insert(uint16_t number, double score) { scores_.emplace(number, score); }

void DictionaryScoreTable::Finish() {
  double low = 32767.0;
  double high = -32768.0;
  for (const auto& [number, score] : scores_) {
    if (score <= low) low = score;
    if (score >= high) high = score;
  }
  // Scores 2, 5 and 9 become 0, 3 and 7 with spread 7, so a number not held scores 8.
  for (auto& entry : scores_) entry.second -= low;
  spread_ = high - low;
  finished_ = 1;
}

double DictionaryScoreTable::Score(uint16_t number) const {
  if (number >= 30001 && number <= 32767) return spread_ + 1.0;
  auto found = scores_.find(number);
  return found != scores_.end() ? found->second : spread_ + 1.0;
}
