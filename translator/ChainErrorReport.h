// Problems a chain met while it translated, kept for whoever runs the chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sentence that went on untranslated, or was translated only in pieces, for a reason its
// reader should hear of (a damaged dictionary, a file that could not be read, a sentence too long
// or too hard for the core in one go), named by the serial of its end token and placed in the
// text that the chain read.
struct SentenceWarning {
  uint32_t endTokenSerial = 0;
  std::string cause;
  // Where the sentence's first word or punctuation mark stands in the chain's input: its offset
  // in 16-bit characters of the token texts read before it, and its line (1 for the first; a
  // line ends at each LF).
  uint64_t sourceOffset = 0;
  uint32_t line = 1;

  friend bool operator==(const SentenceWarning&, const SentenceWarning&) = default;
};

// One per chain, used on the chain's thread. The sentence driver adds warnings; the job that
// runs the chain reads them (or takes them, emptying the report) when it reports to its client.
class ChainErrorReport {
 public:
  void Warn(SentenceWarning warning) { warnings_.push_back(std::move(warning)); }
  void Warn(uint32_t endTokenSerial, std::string cause) {
    warnings_.push_back({endTokenSerial, std::move(cause)});
  }
  const std::vector<SentenceWarning>& Warnings() const { return warnings_; }
  std::vector<SentenceWarning> TakeWarnings() {
    std::vector<SentenceWarning> taken;
    taken.swap(warnings_);
    return taken;
  }

 private:
  std::vector<SentenceWarning> warnings_;
};
