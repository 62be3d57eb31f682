// The English spelling-variant analysis.
#include "dictionary/morphology/E_Source_Morphology_Rewriter.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/text/StringUtilities.h"
#include "dictionary/morphology/SpellingVariantCache.h"
#include "dictionary/morphology/SpellingVariantRules.h"
#include "dictionary/morphology/SuffixPattern.h"

namespace {

void AddInfixVariants(const std::string& word, std::vector<std::string>& variants) {
  for (std::size_t place = 0; place < word.size(); ++place) {
    const char* at = word.c_str() + place;
    for (const SpellingVariantRule& rule : SpellingInfixRules()) {
      const std::size_t fromLength = std::strlen(rule.from);
      if (word.size() < fromLength || word.size() - fromLength < rule.minimum) continue;
      if (!PrefixEqualsNoCase(at, rule.from, static_cast<uint16_t>(fromLength))) continue;
      if (rule.stop != 0 || rule.to == nullptr) break;
      std::string variant = word.substr(0, place);
      variant += rule.to;
      variant += word.substr(place + fromLength);
      if (variant.size() + 1 >= kSpellingVariantBufferSize) continue;
      variants.push_back(std::move(variant));
    }
  }
}

// By a word's last byte, the suffix rules whose ending may match it (bit k: rule k); a table of
// more than 64 rules has every rule tried.
const std::array<uint64_t, 256>& SuffixRulesByLastByte() {
  static const std::array<uint64_t, 256> table = [] {
    std::array<uint64_t, 256> masks{};
    const auto rules = SpellingSuffixRules();
    for (unsigned byte = 0; byte < 256; ++byte) {
      for (std::size_t k = 0; k < rules.size(); ++k) {
        if (rules.size() > 64 ||
            SuffixPatternMayEndWith(rules[k].from, static_cast<char>(byte))) {
          masks[byte] |= uint64_t{1} << (k % 64);
        }
      }
    }
    return masks;
  }();
  return table;
}

void AddSuffixVariants(const char* word, std::vector<std::string>& variants) {
  char variant[kSpellingVariantBufferSize];
  const auto rules = SpellingSuffixRules();
  const std::size_t length = std::strlen(word);
  const auto last = static_cast<unsigned char>(length == 0 ? '\0' : word[length - 1]);
  // Most words end in a letter that only a few rules' endings can end with.
  const uint64_t candidates = SuffixRulesByLastByte()[last];
  for (std::size_t k = 0; k < rules.size(); ++k) {
    if (rules.size() <= 64 && ((candidates >> k) & 1u) == 0) continue;
    const SpellingVariantRule& rule = rules[k];
    if (RewriteSuffixPattern(variant, kSpellingVariantBufferSize, word, rule.to, rule.from,
                             static_cast<int16_t>(rule.minimum))) {
      variants.emplace_back(variant);
    }
  }
}

void Forget(SpellingVariantCache::Bucket* bucket) {
  if (bucket == nullptr) return;
  bucket->key[0] = '\0';
  bucket->count = 0;
}

// The cache can answer for a word only when it has no variant or exactly one short one;
// otherwise the word is forgotten again.
void Remember(SpellingVariantCache::Bucket* bucket, const std::vector<std::string>& variants) {
  if (bucket == nullptr || variants.empty()) return;
  if (variants.size() == 1 && variants.front().size() <= SpellingVariantCache::kMaxWordLength) {
    std::memcpy(bucket->variant, variants.front().c_str(), variants.front().size() + 1);
    bucket->count = 1;
    return;
  }
  Forget(bucket);
}

}  // namespace

void AnalyzeEnglishSpelling(const char* word, E_Source_Morphology_Rewriter::Output& output) {
  SpellingVariantCache& cache = SpellingVariantCache::Instance();
  {
    SpellingVariantCache::Holder found = cache.Find(word);
    if (SpellingVariantCache::Bucket* bucket = found.GetBucket()) {
      if (bucket->count == 1) output.AddVariant(bucket->variant);
      return;
    }
  }
  SpellingVariantCache::Holder inserted = cache.Insert(word);
  std::vector<std::string> variants;
  try {
    const std::string text(word);
    if (text.size() >= 5) AddInfixVariants(text, variants);
    AddSuffixVariants(word, variants);
  } catch (...) {
    // An analysis cut short must not be remembered as "no variant".
    Forget(inserted.GetBucket());
    throw;
  }
  // The bucket is settled before output sees anything, so an output that throws cannot leave a
  // half-told word in the cache.
  Remember(inserted.GetBucket(), variants);
  for (const std::string& variant : variants) output.AddVariant(variant.c_str());
}
