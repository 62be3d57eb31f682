// English spelling variants and their process-wide cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/morphology/E_Source_Morphology_Rewriter.h"
#include "dictionary/morphology/SpellingVariantCache.h"

namespace {

using Texts = std::vector<std::string>;

class VariantList : public E_Source_Morphology_Rewriter::Output {
 public:
  void AddVariant(const char* variant) override { variants.emplace_back(variant); }
  Texts variants;
};

Texts Variants(const char* word) {
  VariantList list;
  AnalyzeEnglishSpelling(word, list);
  return list.variants;
}

// What the cache holds for a word now: null when it keeps nothing for it.
const SpellingVariantCache::Bucket* Cached(const char* word) {
  SpellingVariantCache::Holder holder = SpellingVariantCache::Instance().Find(word);
  return holder.GetBucket();
}

struct VariantCase {
  const char* word;
  Texts variants;
};

TEST(AnalyzeEnglishSpelling, GivesTheVariantsOfTheRuleTables) {
  const std::vector<VariantCase> cases = {
      // British and American spellings.
      {"colour", {"color"}},
      {"colours", {"colors"}},
      {"fourth", {}},                      // "ourth" stops the "our" rule where it matches
      {"organisation", {"organization"}},  // "isa" is no "ise"; the suffix rule applies
      {"organise", {"organize"}},
      {"centre", {"center"}},
      {"centres", {"centers"}},
      {"catalog", {"catalogue"}},
      {"catalogue", {"catalog"}},
      {"crises", {"crizes"}},  // the rules do not look at meaning
      {"COLOUR", {"COLor"}},   // brought-in letters are written in lower case
      // Doubled and single consonants.
      {"travelling", {"traveling"}},
      {"traveling", {"travelling"}},
      {"travelled", {"traveled"}},
      {"traveled", {"travelled"}},
      // Latin and English plurals.
      {"cacti", {}},  // the stem "cac" is shorter than 6
      {"octopi", {}},
      {"cactuses", {"cacti"}},
      {"Kowalski", {"Kowalskuses"}},  // stem "Kowals" has 6 characters
      {"formulae", {"formule", "formulas"}},
      {"encyclopaediae", {"encyclopediae", "encyclopaedie", "encyclopaedias"}},
      {"potatoes", {"potatos"}},
      {"plateaux", {"plateaus"}},
      {"indices", {"indixes"}},
      // Too short for any rule.
      {"ages", {}},
      {"as", {"ae"}},
      {"cat", {}},
  };
  for (const VariantCase& c : cases) {
    EXPECT_EQ(Variants(c.word), c.variants) << c.word;
    // A second analysis, from the cache or not, answers the same.
    EXPECT_EQ(Variants(c.word), c.variants) << c.word << " again";
  }
}

TEST(AnalyzeEnglishSpelling, VariantsTooLongForTheBufferAreNotMade) {
  // 84 characters: the "our" variant has 83 and fits; one of 93 would not.
  const std::string fits = std::string(81, 'b') + "our";
  EXPECT_EQ(Variants(fits.c_str()), Texts{std::string(81, 'b') + "or"});
  const std::string tooLong = std::string(90, 'b') + "ourx";  // variant of 93 characters
  EXPECT_EQ(Variants(tooLong.c_str()), Texts{});
}

TEST(SpellingVariantCache, KeepsWordsWithAtMostOneShortVariant) {
  Variants("colours");
  const SpellingVariantCache::Bucket* bucket = Cached("colours");
  ASSERT_NE(bucket, nullptr);
  EXPECT_EQ(bucket->count, 1u);
  EXPECT_STREQ(bucket->variant, "colors");

  Variants("cat");
  bucket = Cached("cat");
  ASSERT_NE(bucket, nullptr);
  EXPECT_EQ(bucket->count, 0u);

  // Several variants: the word is forgotten and analysed afresh every time.
  Variants("formulae");
  EXPECT_EQ(Cached("formulae"), nullptr);
  // Words of more than 24 characters are never kept.
  const std::string longWord(25, 'a');
  Variants(longWord.c_str());
  EXPECT_EQ(Cached(longWord.c_str()), nullptr);
}

TEST(SpellingVariantCache, AnswersFromTheBucketAndEvictsByByteSum) {
  // A planted answer shows that a cached word is not analysed again.
  {
    SpellingVariantCache::Holder holder = SpellingVariantCache::Instance().Insert("colours");
    ASSERT_NE(holder.GetBucket(), nullptr);
    holder.GetBucket()->count = 1;
    std::strcpy(holder.GetBucket()->variant, "planted");
  }
  EXPECT_EQ(Variants("colours"), Texts{"planted"});

  // "sroucol" has the same bytes, so the same bucket: it evicts "colours".
  Variants("sroucol");
  EXPECT_EQ(Cached("colours"), nullptr);
  EXPECT_EQ(Variants("colours"), Texts{"colors"});
}

TEST(SpellingVariantCache, HoldersReleaseTheLock) {
  // The lock is recursive, so only another thread shows whether it was left.
  Variants("colour");
  SpellingVariantCache& mine = SpellingVariantCache::Instance();
  { SpellingVariantCache::Holder holder = mine.Find("colour"); }
  bool entered = false;
  std::thread other([&] {
    SpellingVariantCache::Holder holder = mine.Find("x");
    entered = true;
  });
  other.join();
  EXPECT_TRUE(entered);
}

TEST(SpellingVariantCache, ThreadsAnalysingAtOnceGetTheSameAnswers) {
  // "colours" and "sroucol" share a bucket, so each thread keeps evicting its own words.
  const std::vector<VariantCase> cases = {{"colours", {"colors"}},
                                          {"sroucol", {}},
                                          {"formulae", {"formule", "formulas"}},
                                          {"cat", {}},
                                          {"centre", {"center"}}};
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        const VariantCase& c = cases[(round + t) % cases.size()];
        if (Variants(c.word) != c.variants) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
