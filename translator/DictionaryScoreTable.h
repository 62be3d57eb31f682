// How much the engine prefers each dictionary of a job when several offer readings for the same
// words: one score per dictionary number, the lower the better.
#pragma once

#include <cstdint>
#include <map>

class DictionaryScoreTable {
 public:
  // The spread before Finish.
  static constexpr double kUnfinishedSpread = -32768.0;

  // Adds the pair unless the number is already there: the first score of a number wins.
  void Insert(uint16_t number, double score);

  // Makes the lowest score 0 and records the spread between the highest and the lowest. Runs
  // once, after the last Insert; an empty table gets the spread -65535.
  void Finish();

  // The numbers 30001 to 32767 (the sentences' temporary dictionaries) score spread + 1, just
  // above every listed dictionary, whatever is stored for them. So does a number that the table
  // does not hold: every dictionary that supplies readings is listed, and an unlisted one is
  // least preferred.
  double Score(uint16_t number) const;

  bool IsFinished() const { return finished_ != 0; }
  double Spread() const { return spread_; }
  const std::map<uint16_t, double>& Scores() const { return scores_; }

  friend bool operator==(const DictionaryScoreTable&, const DictionaryScoreTable&) = default;

 private:
  uint8_t finished_ = 0;
  double spread_ = kUnfinishedSpread;
  std::map<uint16_t, double> scores_;
};
