// Eight threads looking words up at once in shared compiled dictionaries, each through the
// dictionaries directly and through a rewriting composite of its own, must see exactly what one
// thread alone sees.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/EntryDump.h"
#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/composite/LookupMemo.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"
#include "support/TempDirectory.h"
#include "support/TestEntryBuilder.h"

namespace {

std::string Noun(const std::string& headword) {
  return "entry \"" + headword +
         "\"\n  pos N pvalues=100,200 codes=SSSC1101110M0__,000000000000000,"
         "________________________\n  paraphrase key=7 pos=N\n    dialect common code=NMS0\n"
         "      form 0 \"" +
         headword + "-es\"\n";
}

std::string SystemSource() {
  std::string source = "dictionary-number 1\n";
  for (const char* noun : {"child", "station", "toy", "center", "city", "email", "theater",
                           "family", "harbor", "network", "printer", "colorful", "united",
                           "united states", "new", "new york"}) {
    source += Noun(noun);
  }
  source +=
      "entry walk\n  pos VT01 id=walk codes=P1I0__0000______________\n  paraphrase key=3 "
      "pos=V\n    dialect common code=V_000000000000\n      form 0 \"caminar\"\n"
      "entry walked\n  pos VT01 cf=walk codes=C2____0000______________\n";
  return source;
}

// Hits, plurals, British spellings, hyphens, capitals, multiword extensions and misses.
const std::vector<std::string> kWords = {
    "children", "stations", "Toys",          "centres",     "cities",   "e-mail",  "theatres",
    "families", "harbours", "networks",      "printers",    "colourful", "walked", "walk",
    "united",   "united states", "United States", "new",     "new york", "zorblax", "a",
    "networkzxqHYPHENprinter", "Quintaro",   "toy",        "stationss"};

// Everything a caller can read of the word's entries: the whole dump of each, in order.
std::string Answers(const Dictionary_EX& dictionary, const std::string& word) {
  std::string answers;
  for (ForwardIterator<Entry_EX> it = dictionary.LookupString(word); !it.AtEnd(); it.Advance()) {
    answers += DumpWholeEntry(it.Current()) + "\n";
  }
  return answers + "|" + std::to_string(dictionary.LookupString(word).AtEnd());
}

// The answers for every word, looked up starting at word `first` and wrapping around.
std::vector<std::string> AllAnswers(const Dictionary_EX& system, const Dictionary_EX& technical,
                                    std::size_t first) {
  const Dictionary_EX composite =
      MakeCompositeDictionary(WrapInRewritingDictionaries({system, technical}));
  std::vector<std::string> answers(kWords.size());
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    const std::size_t w = (first + i) % kWords.size();
    const std::string& word = kWords[w];
    answers[w] = Answers(composite, word) + "#" + Answers(system, word) + "#" +
                 Answers(technical, word) + "#" +
                 ::testing::PrintToString(HeadwordsOf(system.LookupByPrefix(word)));
  }
  return answers;
}

// Runs `answersOf(thread, round)` on eight threads for twenty rounds each and counts, per thread,
// the words whose answers differ from `expected`. Each thread and round starts elsewhere, so the
// threads' searches interleave differently every time.
template <typename AnswersOf>
std::vector<int> MismatchesOnEightThreads(const std::vector<std::string>& expected,
                                          AnswersOf answersOf) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      auto answersOfRound = answersOf(t);
      for (int round = 0; round < kRounds; ++round) {
        const std::vector<std::string> answers =
            answersOfRound(static_cast<std::size_t>(t * 3 + round));
        for (std::size_t w = 0; w < answers.size(); ++w) {
          if (answers[w] != expected[w]) ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return mismatches;
}

// A system dictionary and a technical one, compiled from source into a directory of their own.
class ConcurrentLookups : public ::testing::Test {
 protected:
  TempDirectory directory;
  const Dictionary_EX system = OpenCompiledSource(directory, SystemSource());
  const Dictionary_EX technical =
      OpenCompiledSource(directory, "dictionary-number 100\n" + Noun("network printer") +
                                        Noun("printer") + Noun("toy store"));
};

TEST_F(ConcurrentLookups, EightThreadsSeeWhatOneThreadSees) {
  const std::vector<std::string> expected = AllAnswers(system, technical, 0);

  const std::vector<int> mismatches = MismatchesOnEightThreads(expected, [&](int) {
    return [&](std::size_t first) { return AllAnswers(system, technical, first); };
  });
  EXPECT_EQ(mismatches, std::vector<int>(8, 0));
  // The stack found something for the words it should.
  EXPECT_NE(expected[1].find("station"), std::string::npos);
  EXPECT_EQ(expected[19].substr(0, 2), "|1");
}

// Every word's entries as the lookup dictionary over the memo reads them all, from word `first`
// on and wrapping around.
std::vector<std::string> EveryEntryAnswers(const Dictionary_EX& system,
                                           const Dictionary_EX& technical,
                                           const std::shared_ptr<LookupMemo>& memo,
                                           std::size_t first) {
  const Dictionary_EX lookup = MakeCompositeLookupDictionary({system, technical}, memo);
  auto& composite = dynamic_cast<CompositeDictionaryRep_EX&>(*lookup.GetRep());
  std::vector<std::string> answers(kWords.size());
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    const std::size_t w = (first + i) % kWords.size();
    const std::string& word = kWords[w];
    for (const Entry_EX& entry : composite.LookupEveryEntry(
             word.data(), static_cast<uint32_t>(word.size()), nullptr)) {
      answers[w] += DumpWholeEntry(entry) + "\n";
    }
  }
  return answers;
}

TEST_F(ConcurrentLookups, ThreadsSharingALookupMemoSeeWhatALookupWithoutItFinds) {
  const std::shared_ptr<LookupMemo> none;
  const std::vector<std::string> expected = EveryEntryAnswers(system, technical, none, 0);

  const std::vector<int> mismatches = MismatchesOnEightThreads(expected, [&](int) {
    // Each thread's memo of its own; kept for the same dictionaries and variant, they share
    // what they keep.
    auto memo = std::make_shared<LookupMemo>();
    memo->KeepFor({system, technical}, 0);
    return [&, memo](std::size_t first) {
      return EveryEntryAnswers(system, technical, memo, first);
    };
  });
  EXPECT_EQ(mismatches, std::vector<int>(8, 0));
  EXPECT_NE(expected[1].find("station"), std::string::npos);
}

}  // namespace
