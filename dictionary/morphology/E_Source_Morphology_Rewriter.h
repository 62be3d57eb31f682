// English spelling variants of a single word, computed through the thread's cache.
#pragma once

#include <cstddef>

class E_Source_Morphology_Rewriter {
 public:
  // Receives the variants of one analysis.
  class Output {
   public:
    virtual void AddVariant(const char* variant) = 0;

   protected:
    ~Output() = default;
  };
};

// Hands every spelling variant of word (NUL-terminated) to output, infix variants place by place
// and then suffix variants, each in table order; may hand none. A word analysed before is
// answered from SpellingVariantCache when it had at most one variant. Holds the cache's lock
// while it hands variants out, so output must not analyse spelling itself on another thread's
// behalf; the lock is left on every exit path.
void AnalyzeEnglishSpelling(const char* word, E_Source_Morphology_Rewriter::Output& output);

// A variant needs fewer bytes than this, its NUL included.
inline constexpr std::size_t kSpellingVariantBufferSize = 91;
