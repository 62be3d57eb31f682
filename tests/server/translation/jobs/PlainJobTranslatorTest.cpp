/*
 * Runs plain-text jobs and the alternates chain between fake client sources and sinks. The first
 * fixture looks at how a job is put together, how it fails or is cancelled, and what it records of
 * the client's settings. The second copies in the core lexicon, gives the job's core translator
 * parsing steps over the built-in grammar, and compares the Spanish text, the progress and the
 * word ranges that come out. In both, preferences are put first, the local preferences and the job
 * are built over them, and core steps are set before the run.
 */
#include "server/translation/jobs/QBEJBTranslator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeClientSink.h"
#include "FakeClientSource.h"
#include "JobTestSupport.h"
#include "core/features/FeatureNameTable.h"
#include "core/pipeline/UserCanceledException.h"
#include "english/EnglishSentenceEndFinder.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "platform/ComPtr.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ResultLadder.h"
#include "translator/driver/EtoJTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"

using namespace platform;

namespace {

using Chunk = FakeClientSource::Chunk;
using Answers = FakeClientSource::Answers;

// Lets a test see the source end's selections.
class InspectableAltChain : public QBEJAltTranslationChain {
public:
  using QBEJAltTranslationChain::QBEJAltTranslationChain;
  using QBEJAltTranslationChain::Source;
};

// A job's preferences over a temporary program directory; the system dictionary there is a
// small fixture unless a test copies in the core lexicon.
class PlainJobTest : public ::testing::Test {
protected:
  // The order matters: engine_.preferences is null until the first Put creates the object.
  PlainJobTest() {
    engine_.Put(u"Dictionary_0", u"x.sdes");
    preferences_ = std::make_unique<LocalPreferences>(engine_.preferences.Get(), nullptr, false);
  }

  DecorePrefs Settings() { return preferences_->CopyDecorePrefs(); }

  DictionarySetFiles files_;
  FakeEngineContext engine_;
  std::unique_ptr<LocalPreferences> preferences_;
};

TEST_F(PlainJobTest, ASentenceSourceGetsThePlainSentenceEnder) {
  for (Answers answers : {Answers::Characters, Answers::Sentences}) {
    const ComPtr<FakeClientSource> source = NewSource(answers, {});
    const ComPtr<FakeClientSink> sink = NewSink(true, false);
    QBEJBTranslator job(preferences_.get(), source->AsUnknown(), sink->AsUnknown(), nullptr,
                        Settings());
    Filter* finder = job.GetSentenceEndFinder();
    const bool sentences = answers == Answers::Sentences;
    EXPECT_EQ(job.SourceDeliversSentences(), sentences);
    EXPECT_EQ(dynamic_cast<EnglishSentenceEndFinder*>(finder) == nullptr, sentences);
    // Both kinds of source get an EnglishSentenceEnder; with characters it is an
    // EnglishSentenceEndFinder as well. That is why the check above asks for the finder type and
    // this one does not depend on the answer.
    EXPECT_NE(dynamic_cast<EnglishSentenceEnder*>(finder), nullptr);
    // Neither building the job nor asking for its finder connects it.
    EXPECT_FALSE(job.IsConnected());
  }
}

TEST_F(PlainJobTest, TheAlternatesChainSelectsOnlyAWholeSelection) {
  struct Case {
    uint32_t start, end;
    std::vector<EJProducerFromITranslationSource::Selection> selections;
  };
  // All ones at either end means that end is not set, and then the chain selects nothing instead
  // of half a range.
  const Case cases[] = {
      {2, 7, {{2, 7}}},
      {0xFFFFFFFFu, 7, {}},
      {2, 0xFFFFFFFFu, {}},
  };
  for (const Case& c : cases) {
    const ComPtr<FakeClientSource> source = NewSource(Answers::Characters, {});
    const ComPtr<FakeClientSink> sink = NewSink(true, false);
    InspectableAltChain chain(preferences_.get(), source->AsUnknown(), sink->AsUnknown(), nullptr,
                              Settings(), c.start, c.end);
    EXPECT_EQ(chain.Source().Selections(), c.selections);
    EXPECT_EQ(chain.GetCoreTranslator(), &chain.AltCore());
  }
}

TEST_F(PlainJobTest, FailuresOfTheClientEndTheJobThroughTheResultLadder) {
  struct Case {
    const char* what;
    HRESULT readFailure, writeAnswer;
    bool sinkInterfaces;
    HRESULT expected;
  };
  const Case cases[] = {
      {"a failing source", E_ACCESSDENIED, S_OK, true, E_ACCESSDENIED},
      {"a failing sink", S_OK, STG_E_MEDIUMFULL, true, STG_E_MEDIUMFULL},
      {"a sink without its interfaces", S_OK, S_OK, false, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    // The failing chunk has text too, but the source answers with the failure before it hands out
    // any.
    const ComPtr<FakeClientSource> source = NewSource(
        Answers::Characters, {{.text = u"w0 w1. w2.", .failure = c.readFailure}});
    const ComPtr<FakeClientSink> sink = NewSink(c.sinkInterfaces, false);
    sink->answer = c.writeAnswer;
    // Built outside RunForResult, so an exception from the constructor would break the test. A
    // sink without its interfaces must therefore show up during Run, not here.
    QBEJBTranslator job(preferences_.get(), source->AsUnknown(), sink->AsUnknown(), nullptr,
                        Settings());
    // Each client failure code must come back unchanged, not replaced by a general one.
    EXPECT_EQ(RunForResult([&] { job.Run(); }), c.expected) << c.what;
  }
}

TEST_F(PlainJobTest, ACancelledJobEndsAsCancelled) {
  const ComPtr<FakeClientSource> source =
      NewSource(Answers::Characters, {{.text = u"w0 w1."}, {.text = u"w2."}});
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  QBEJBTranslator job(preferences_.get(), source->AsUnknown(), sink->AsUnknown(), nullptr,
                      Settings());
  job.Cancel();
  // The first run shows the exception itself, the second what the result ladder makes of it.
  // Cancel was called once, before both, so a cancelled job stays cancelled for later runs.
  EXPECT_THROW(job.Run(), UserCanceledException);
  EXPECT_EQ(RunForResult([&] { job.Run(); }), E_ABORT);
  // The cancellation is noticed before the first read, although two chunks are waiting.
  EXPECT_EQ(source->reads, 0);
  EXPECT_TRUE(sink->plainTexts.empty());
}

TEST_F(PlainJobTest, TheJobKeepsWhatItRecordedOfTheClientsSettings) {
  // "The big dog barks.": The 0-3, big 4-7, dog 8-11, barks 12-17.
  const ComPtr<FakeClientSource> source = NewSource(
      Answers::Sentences, {{.text = u"The big dog barks.",
                            .starts = {0, 8},
                            .lengths = {11, 3},
                            .names = {u"Noun Phrase", u"Noun"}},
                           {.text = u"Nothing set."}});
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  QBEJBTranslator job(preferences_.get(), source->AsUnknown(), sink->AsUnknown(), nullptr,
                      Settings());
  job.Run();

  auto text = [&](uint32_t serial) {
    const char16_t* chars = nullptr;
    // The store is asked by token id, so the serial is shifted up by eight bits. A serial without
    // text gives "?", which would show up in the comparisons below.
    return job.GetTokenTextStore()->GetText(serial << 8, &chars) ? std::u16string(chars)
                                                                 : std::u16string(u"?");
  };
  std::map<std::u16string, uint16_t> words;
  // Keyed by text, so this works only because no word with a setting occurs twice in the two
  // chunks.
  for (const auto& [serial, code] : job.PosWordMap()) words[text(serial)] = code;
  // "dog" lies in both spans and keeps 1, the code of the noun, not 0x41 of the phrase. "barks"
  // and the words of the second chunk have no setting and are missing.
  EXPECT_EQ(words, (std::map<std::u16string, uint16_t>{{u"The", 0x41}, {u"big", 0x41},
                                                        {u"dog", 1}}));

  // The records are keyed by the sentences' end tokens: look through every serial the job used.
  std::vector<std::pair<uint16_t, std::u16string>> spans;
  int sentencesWithSpans = 0;
  for (uint32_t serial = 1; serial < 4096; ++serial) {
    const std::vector<POSSpanRecord>* records = job.TokenRecords().Find(serial);
    if (records == nullptr) continue;
    ++sentencesWithSpans;
    // Unlike the word map, the span records keep overlapping settings apart: "dog" is in the
    // phrase and again in a record of its own.
    for (const POSSpanRecord& record : *records) {
      std::u16string joined;
      for (TokenId token : record.tokens) joined += text(GetTokenSerial(token)) + u"|";
      spans.emplace_back(record.posMask, joined);
    }
  }
  // Two sentences ran, but only the first came with settings, so the second leaves no records.
  EXPECT_EQ(sentencesWithSpans, 1);
  EXPECT_EQ(spans, (std::vector<std::pair<uint16_t, std::u16string>>{{0x41, u"The|big|dog|"},
                                                                     {1, u"dog|"}}));
}

// The built-in grammar, loaded once for the binary.
const GrammarTables& Grammar() {
  // A local static is loaded on first use and lives to the end of the program, longer than the
  // parsing steps that are built over it. The feature names go in while the tables can still be
  // changed; afterwards they are held as const.
  static const std::unique_ptr<const GrammarTables> grammar = [] {
    auto loaded = LoadBuiltInGrammar();
    loaded->SupplyFeatureNames(FeatureNameTable::Instance());
    return loaded;
  }();
  return *grammar;
}

// Jobs over the core lexicon as the system dictionary, translated with the built-in grammar.
class TranslatingJobTest : public ::testing::Test {
protected:
  // UseCoreLexicon comes first: it copies the dictionary and its Put creates the preferences
  // object that LocalPreferences is built over.
  void SetUp() override {
    if (!UseCoreLexicon(files_, engine_)) GTEST_SKIP() << "the build has no core lexicon";
    preferences_ = std::make_unique<LocalPreferences>(engine_.preferences.Get(), nullptr, false);
    steps_ = std::make_unique<ParsingCoreSteps>(Grammar());
  }

  // Runs a plain job over the chunks and returns what the sink received.
  void Translate(const std::vector<std::u16string>& chunks, FakeClientSink& sink,
                 FakeProgress* progress = nullptr, Answers answers = Answers::Characters) {
    std::vector<Chunk> sourceChunks;
    for (const std::u16string& chunk : chunks) sourceChunks.push_back({.text = chunk});
    TranslateChunks(sourceChunks, sink, progress, answers);
  }
  void TranslateChunks(const std::vector<Chunk>& sourceChunks, FakeClientSink& sink,
                 FakeProgress* progress, Answers answers) {
    const ComPtr<FakeClientSource> source = NewSource(answers, sourceChunks);
    QBEJBTranslator job(preferences_.get(), source->AsUnknown(), sink.AsUnknown(),
                        progress != nullptr ? static_cast<ISimpleTranslationProgress*>(progress)
                                            : nullptr,
                        preferences_->CopyDecorePrefs());
    // Must come before Run. The cast is to a reference, so a core translator of another type
    // throws instead of giving a null pointer. The job gets a raw pointer; steps_ belongs to the
    // fixture and outlives it.
    dynamic_cast<EtoJTranslator&>(*job.GetCoreTranslator()).SetCoreSteps(steps_.get());
    job.Run();
    // Saved here because the job is gone when this function returns.
    progressAtEnd_ = job.Progress();
  }

  DictionarySetFiles files_;
  FakeEngineContext engine_;
  std::unique_ptr<LocalPreferences> preferences_;
  std::unique_ptr<ParsingCoreSteps> steps_;
  int progressAtEnd_ = 0;
};

std::u16string Joined(const std::vector<std::u16string>& texts) {
  std::u16string all;
  for (const std::u16string& text : texts) all += text;
  return all;
}

TEST_F(TranslatingJobTest, PlainTextComesOutSpanishSentenceBySentence) {
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  const ComPtr<FakeProgress> progress = ComPtr<FakeProgress>::Adopt(new FakeProgress(0.0f));
  // The CR LF between the sentences is split between two chunks: two line ends.
  const std::u16string first = u"The house is big.\r";
  const std::u16string second = u"\nThe red car is new.";
  Translate({first, second}, *sink.Get(), progress.Get());

  ASSERT_EQ(sink->plainTexts.size(), 2u);
  // The CR that ends the first chunk and the LF that opens the second are not joined into one line
  // end, so two come out.
  EXPECT_EQ(Joined(sink->plainTexts), u"La casa es grande.\n\nEl coche rojo es nuevo.");
  // 18 characters in the first chunk and 20 in the second, 38 together.
  const int delivered = static_cast<int>(first.size() + second.size());  // no CR LF to fold
  EXPECT_EQ(progressAtEnd_, delivered);
  ASSERT_EQ(progress->notes.size(), 2u) << "a report at every sentence end";
  EXPECT_LE(progress->notes[0], progress->notes[1]);
  // The last report, made at the final sentence end, already covers all of the delivered text.
  EXPECT_EQ(progress->notes[1], delivered);
}

TEST_F(TranslatingJobTest, ARichSinkLearnsWhereEachWordCameFrom) {
  const ComPtr<FakeClientSink> sink = NewSink(true, true);
  Translate({u"A white cat sleeps.\r\nThe water is cold."}, *sink.Get());

  EXPECT_TRUE(sink->plainTexts.empty());
  EXPECT_EQ(progressAtEnd_, 38) << "39 characters, the CR LF counted as one";
  ASSERT_EQ(sink->fancy.size(), 2u);
  std::u16string translations;
  for (const auto& sentence : sink->fancy) translations += sentence.translation;
  EXPECT_EQ(translations, u"Un gato blanco duerme.\r\nEl agua est\u00E1 fr\u00EDa.")
      << "line ends go to a rich sink as CR LF";

  const FakeClientSink::FancySentence& cat = sink->fancy[0];
  // "A white cat sleeps." with its full stop; the CR LF after it is not counted in the sentence's
  // source length.
  EXPECT_EQ(cat.sourceLength, 19u);
  bool foundCat = false;
  for (const DictSourceRecord& record : cat.records) {
    ASSERT_EQ(record.sourceRanges.size(), 1u);
    ASSERT_EQ(record.targetRanges.size(), 1u);
    const TextRange source = record.sourceRanges[0];
    const TextRange target = record.targetRanges[0];
    // Checked for each record before the text is cut out below, since substr throws when the start
    // lies past the end.
    ASSERT_LE(target.start + target.length, cat.translation.size());
    if (source.start == 8 && source.length == 3) {  // "cat"
      foundCat = true;
      EXPECT_EQ(cat.translation.substr(target.start, target.length), u"gato");
      EXPECT_EQ(record.GetDictID(), 0u) << "the system dictionary is the client's dictionary 0";
    }
  }
  // Guards against a pass in which no record starts at the word and nothing was compared.
  EXPECT_TRUE(foundCat);
}

TEST_F(TranslatingJobTest, ASentenceSourceTranslatesEachChunkAsOneSentence) {
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  Translate({u"The house is big.", u"The tables are clean."}, *sink.Get(), nullptr,
            Answers::Sentences);
  // Each chunk is written on its own, and nothing is put between the two.
  ASSERT_EQ(sink->plainTexts.size(), 2u);
  EXPECT_EQ(sink->plainTexts[0], u"La casa es grande.");
  EXPECT_EQ(sink->plainTexts[1], u"Las mesas est\u00E1n limpias.");
}

TEST_F(TranslatingJobTest, ASettingOfTheClientReachesTheTranslation) {
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  // Start 4 and length 5 cover "house" exactly.
  const std::vector<Chunk> chunks = {
      {.text = u"The house is big.", .starts = {4}, .lengths = {5}, .names = {u"Untranslated"}}};
  TranslateChunks(chunks, *sink.Get(), nullptr, Answers::Sentences);
  ASSERT_EQ(sink->plainTexts.size(), 1u);
  // The word itself is kept, yet the article before it is still the feminine "La" that "casa"
  // would take.
  EXPECT_EQ(sink->plainTexts[0], u"La house es grande.") << "the span marked untranslated stays";
}

TEST_F(TranslatingJobTest, TheAlternatesChainTranslatesAroundTheSelection) {
  const ComPtr<FakeClientSource> source =
      NewSource(Answers::Characters, {{.text = u"We saw the man in the river."}});
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  // "We saw the " is 11 characters long, so 11 to 14 is "man", end not included.
  QBEJAltTranslationChain chain(preferences_.get(), source->AsUnknown(), sink->AsUnknown(),
                                nullptr, preferences_->CopyDecorePrefs(), 11, 14);
  // The steps go straight to the chain's alternate translator, and before the run, which needs
  // them for parsing.
  chain.AltCore().SetCoreSteps(steps_.get());
  chain.ApplySettingsAndRun();

  EXPECT_EQ(chain.AltCore().Regions().Closed(), (std::vector<SelectionRegion>{{11, 14}}))
      << "the selection reaches the alternate translator at the word's offsets";
  // With no text at all the loop below would check nothing and pass.
  ASSERT_GE(sink->plainTexts.size(), 1u);
  for (const std::u16string& text : sink->plainTexts) {
    EXPECT_NE(text.find(u"hombre"), std::u16string::npos);
  }
}

}  // namespace
