// Problems a chain met while it translated, kept for whoever runs the chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sentence that went on untranslated, or was translated only in pieces, for a reason its
// reader should hear of (a damaged dictionary, a file that could not be read, a sentence too long
// or too hard for the core in one go), named by the serial of its end token.
struct SentenceWarning {
  uint32_t endTokenSerial = 0;
  std::string cause;

  friend bool operator==(const SentenceWarning&, const SentenceWarning&) = default;
};

// One per chain, used on the chain's thread. The sentence driver adds warnings; the job that
// runs the chain reads them (or takes them, emptying the report) when it reports to its client.
class ChainErrorReport {
 public:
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
