// Answering plurals from the copies a rewriting dictionary keeps: a stack that reuses them gives
// exactly what a stack that rebuilds on every lookup gives (entries, readings, renderings,
// learning weights and their order), also when learning weights, dialects or the kept copies
// themselves change between lookups; and so does a stack whose spelling rule set answers from
// its memo of texts without variants, and one whose lookups pass over the candidates they know
// the outcome of.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary/EntryDump.h"
#include "dictionary/composite/CandidatePassOver.h"
#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/temporary/RebuiltFormMemo.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"
#include "dictionary/morphology/VariantlessTextMemo.h"
#include "support/TempDirectory.h"
#include "support/TestEntryBuilder.h"

namespace {

constexpr const char* kCodes = "SSSC1101110M0__,000000000000000,________________________";

std::string Noun(const std::string& headword, const std::string& translation) {
  return "entry \"" + headword + "\"\n  pos N pvalues=100,200 codes=" + kCodes +
         "\n  paraphrase key=7 pos=N\n    dialect common code=NMS0\n      form 0 \"" +
         translation + "\"\n";
}

// Two readings, the first with two paraphrases rendered apart for two dialects.
std::string RichNoun(const std::string& headword) {
  return "entry \"" + headword + "\"\n  pos N pvalues=100,200 codes=" + kCodes +
         "\n  paraphrase key=1 pos=N\n    dialect common code=NMS0\n      form 0 \"" + headword +
         "-comun\"\n    dialect spain code=NFS0\n      form 0 \"" + headword +
         "-espana\"\n  paraphrase key=2 pos=N\n    dialect common code=NMS0\n      form 0 \"" +
         headword + "-otra\"\n  pos N pvalues=50,60 codes=" + kCodes +
         "\n  paraphrase key=3 pos=N\n    dialect common code=NMS0\n      form 0 \"" + headword +
         "-segunda\"\n";
}

std::string SystemSource() {
  std::string source = "dictionary-number 1\n";
  for (const char* word : {"station", "toy", "city", "friend", "box", "church", "center", "color",
                           "message", "theater", "harbor"}) {
    source += Noun(word, std::string(word) + "-es");
  }
  for (const char* word : {"report", "network", "painting"}) source += RichNoun(word);
  return source;
}

const std::vector<std::string> kWords = {
    "stations", "toys",   "cities",  "friends",  "boxes", "churches", "reports",
    "networks", "Reports", "PAINTINGS", "station", "toy",  "nothings", "paintings",
    "centres",  "centre", "colours", "Colour", "messages", "theatres", "Harbours"};

const char kText[] =
    "The reports about the networks of the stations were sent to their friends with toys in "
    "boxes while the churches of the cities kept the paintings and the reports in the centres of "
    "colour";

std::vector<std::string> TextWords() {
  std::vector<std::string> words;
  std::istringstream in(kText);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The whole answer to a lookup: every entry's dump and the learning weight of each of its
// (reading, paraphrase) pairs in the dictionary that holds it.
std::string Answer(const Dictionary_EX& stack, const std::string& word) {
  std::string answer = word + ":\n";
  for (ForwardIterator<Entry_EX> found = stack.LookupString(word); !found.AtEnd();
       found.Advance()) {
    const Entry_EX entry = found.Current();
    answer += DumpWholeEntry(entry);
    auto* weights = entry.GetDictionary().GetLearningInterface(/*requireAvailable=*/false);
    for (ForwardIterator<FinePOS_EX> fine = entry.GetRep()->GetFinePOSes(); !fine.AtEnd();
         fine.Advance()) {
      const FinePOS_EX reading = fine.Current();
      for (ForwardIterator<Paraphrase_EX> p =
               reading.GetRep()->GetParaphrases(reading.GetIndex());
           !p.AtEnd(); p.Advance()) {
        float weight = 0.0f;
        answer += weights != nullptr && weights->GetWeight(reading, p.Current(), &weight)
                      ? " weight " + std::to_string(weight)
                      : " no weight";
      }
      answer += "\n";
    }
  }
  return answer;
}

// The first reading of the first entry the stack finds for word.
FinePOS_EX FirstReading(const Dictionary_EX& stack, const std::string& word) {
  return stack.LookupString(word).Current().GetRep()->GetFinePOSes().Current();
}

// Looks the table and the text up through a fresh stack, with or without kept copies, changing
// between rounds what a rebuild reads: learning weights of the compiled readings, the compiled
// dictionary's dialect, and the kept copies themselves. The transcript of every answer, and the
// record number that a new reading of "reports" would get afterwards.
struct StackRun {
  std::string transcript;
  uint32_t nextRecord = 0;
};

StackRun LookUpEverything(bool reuse, bool variantMemo = true, bool passOver = true) {
  SetRebuiltFormReuse(reuse);
  SetVariantlessTextMemo(variantMemo);
  SetCandidatePassOver(passOver);
  TempDirectory directory;
  const Dictionary_EX system = OpenCompiledSource(directory, SystemSource());
  const Dictionary_EX user = MakeTemporaryDictionary();
  user.GetRep()->SetDictionaryNumber(10000);
  TestEntryBuilder(user, "toy")
      .FinePOS("N")
      .Codes("SSSC1101110M0__", "000000000000000", "________________________")
      .Paraphrase(7)
      .Rendering(0, "juguete (usuario)", "NMS0");
  const Dictionary_EX stack = MakeCompositeDictionary(WrapInRewritingDictionaries({system, user}));
  auto* learning = system.GetLearningInterface(/*requireAvailable=*/false);
  if (learning == nullptr) throw std::logic_error("the compiled dictionary learns nothing");
  const std::string weights = directory.Path() + "/weights.lrn";
  learning->AttachStatsFile(weights.c_str());

  StackRun run;
  const auto round = [&](const std::string& title) {
    run.transcript += "== " + title + "\n";
    for (const std::string& word : kWords) run.transcript += Answer(stack, word);
    for (const std::string& word : TextWords()) run.transcript += Answer(stack, word);
  };
  round("first");
  round("again");
  // Learning weights of compiled readings, one set and one taken back.
  const FinePOS_EX report = system.LookupString("report").Current().GetRep()->GetFinePOSes().Current();
  const Paraphrase_EX reportFirst = report.GetRep()->GetParaphrases(report.GetIndex()).Current();
  learning->SetWeight(report, reportFirst, 0.75f);
  const FinePOS_EX toy = system.LookupString("toy").Current().GetRep()->GetFinePOSes().Current();
  const Paraphrase_EX toyOnly = toy.GetRep()->GetParaphrases(toy.GetIndex()).Current();
  learning->SetWeight(toy, toyOnly, -0.5f);
  // Readings copied through spelling variants: "Colour" straight from the compiled reading,
  // "centres" from the plural rebuilt of it.
  for (const char* variant : {"color", "center"}) {
    const FinePOS_EX reading =
        system.LookupString(variant).Current().GetRep()->GetFinePOSes().Current();
    learning->SetWeight(reading, reading.GetRep()->GetParaphrases(reading.GetIndex()).Current(),
                        0.25f);
  }
  round("weights set");
  learning->RemoveWeight(toy, toyOnly);
  round("a weight taken back");
  // Another dialect chooses other renderings of the compiled readings.
  system.SetUserValue(2);
  round("spain");
  system.SetUserValue(0);
  round("common again");
  // A caller changes the kept copy it was handed, then removes one.
  const FinePOS_EX kept = FirstReading(stack, "stations");
  kept.GetRep()->SetPValue(kept.GetIndex(), 7, /*second=*/false);
  // The rebuilt plural that a spelling variant's copy is made from, and such a copy itself.
  const FinePOS_EX plural = FirstReading(stack, "centers");
  plural.GetRep()->SetPValue(plural.GetIndex(), 9, /*second=*/true);
  const FinePOS_EX lowered = FirstReading(stack, "theatres");
  lowered.GetRep()->SetPriority(lowered.GetIndex(), 3);
  round("a kept copy changed");
  const FinePOS_EX removed = FirstReading(stack, "networks");
  removed.GetRep()->RemoveFinePOS(removed);
  const FinePOS_EX removedLowered = FirstReading(stack, "Harbours");
  removedLowered.GetRep()->RemoveFinePOS(removedLowered);
  round("a kept copy removed");
  round("last");

  const Entry_EX reports = stack.LookupString("reports").Current();
  run.nextRecord = reports.GetRep()->AddFinePOS().GetIndex();
  learning->AttachStatsFile(nullptr);
  SetRebuiltFormReuse(true);
  SetVariantlessTextMemo(true);
  SetCandidatePassOver(true);
  return run;
}

}  // namespace

TEST(RebuiltFormReuse, AStackWithKeptCopiesAnswersAsOneThatRebuildsEveryTime) {
  const StackRun rebuilding = LookUpEverything(/*reuse=*/false);
  const StackRun reusing = LookUpEverything(/*reuse=*/true);
  ASSERT_FALSE(rebuilding.transcript.empty());
  EXPECT_EQ(reusing.transcript, rebuilding.transcript);
  // The kept copies were used: fewer rebuilds took fewer record numbers.
  EXPECT_LT(reusing.nextRecord, rebuilding.nextRecord);
}

// The spelling rule set's per-thread memo of texts without variants changes no answer either.
TEST(RebuiltFormReuse, AStackAskingTheVariantMemoAnswersAsOneThatAnalysesEveryText) {
  const StackRun analysing = LookUpEverything(/*reuse=*/true, /*variantMemo=*/false);
  const StackRun remembering = LookUpEverything(/*reuse=*/true, /*variantMemo=*/true);
  ASSERT_NE(analysing.transcript.find("color-es"), std::string::npos);
  EXPECT_EQ(remembering.transcript, analysing.transcript);
  EXPECT_EQ(remembering.nextRecord, analysing.nextRecord);
}

// Passing over the candidates whose entries were just found missing or would all be refused
// changes no answer, and no record number either: nothing skipped would have changed anything.
TEST(RebuiltFormReuse, AStackPassingOverKnownCandidatesAnswersAsOneThatTriesEach) {
  const StackRun trying = LookUpEverything(/*reuse=*/true, /*variantMemo=*/true,
                                           /*passOver=*/false);
  const StackRun passing = LookUpEverything(/*reuse=*/true, /*variantMemo=*/true,
                                            /*passOver=*/true);
  ASSERT_NE(trying.transcript.find("message-es"), std::string::npos);
  ASSERT_NE(trying.transcript.find("theater-es"), std::string::npos);
  EXPECT_EQ(passing.transcript, trying.transcript);
  EXPECT_EQ(passing.nextRecord, trying.nextRecord);
}
