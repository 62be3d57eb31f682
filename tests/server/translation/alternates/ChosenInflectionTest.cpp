// Acting on a chosen alternative: its inflection like the replaced word, whether another word
// belongs to the same alternatives, and learning the choice.
#include "server/translation/alternates/AlternateWordsInfoObject.h"

#include "AlternateWordsFixture.h"

#include "core/model/DictionaryLearningInterface_.h"
#include "server/translation/alternates/LearningStrength.h"
#include "userdict/LearningWeight.h"

#include <cmath>

using namespace platform;

namespace {

// Treats one alternative as chosen and checks the word it yields, whether another word shares the
// same alternatives, and the weight that learning the choice leaves behind. MakeObject has to run
// before the other helpers: it fills object_ and info_, two views of one object. Inflect and
// Matches go through the client interface, while Store and Weight look past it into the learning
// store of the candidate's dictionary. Weights belong to the dictionaries, so they outlast a new
// MakeObject within a test.
class ChosenInflectionTest : public AlternateWordsFixture {
protected:
  void MakeObject(const std::string& word, uint32_t sourcePOS, const std::string& shown,
                  uint16_t targetPOS = 0) {
    // Replaces the object of an earlier call, so indexes found before this no longer apply.
    object_ = MakeComObject<AlternateWordsInfoObject>(preferences_,
                                                      Generate(word, sourcePOS, shown, targetPOS));
    info_ = ComPtr<IAlternateWordsInfo2>(static_cast<IAlternateWordsInfo2*>(object_.Get()));
  }

  // Compares with the dictionary form of each candidate, not the inflected one: after a request
  // for "Fue" the verb is still found as "ir".
  int32_t IndexOf(const std::string& translation) const {
    const std::vector<AlternateWordCandidate>& list = object_->Alternates().candidates;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (TranslationTextOf(list[i].paraphrase) == translation) return static_cast<int32_t>(i);
    }
    ADD_FAILURE() << "no alternative " << translation;
    return 0;
  }

  struct Inflected {
    // Starts as a failure and with a word length of 9, so that S_OK and the expected length 0 must
    // really have been written by the call.
    HRESULT result = E_UNEXPECTED;
    std::u16string text;
    uint32_t srcPOS = 0, trgPOS = 0, dictWordLen = 9, dictID = 0;
  };

  Inflected Inflect(int32_t idx, std::u16string_view shown, uint32_t srcPOS, uint32_t trgPOS) {
    // The source text has no bearing on the result; the test of the older interface passes null
    // for it.
    const ScopedBstr source(u"whatever");
    const ScopedBstr target(shown);
    Inflected out;
    ScopedBstr text;
    out.result = info_->SimpleGenerateChosenInflection(source.Get(), srcPOS, target.Get(), trgPOS,
                                                       5, idx, text.Receive(), &out.srcPOS,
                                                       &out.trgPOS, &out.dictWordLen, &out.dictID);
    out.text = BstrToString(text.Get());
    return out;
  }

  int32_t Matches(std::u16string_view word, uint32_t srcPOS, std::u16string_view shown,
                  int32_t matchAny, int32_t matchCase, uint32_t trgPOS = 0) {
    const ScopedBstr source(word);
    const ScopedBstr target(shown);
    // -1 is neither match nor mismatch, so an answer that was never written shows up in the
    // comparison.
    int32_t result = -1;
    EXPECT_EQ(info_->CheckWordMatches(source.Get(), srcPOS, target.Get(), trgPOS, 0, matchAny,
                                      matchCase, &result),
              S_OK);
    return result;
  }

  // The learning store of the candidate's dictionary, and the candidate's sense as stored.
  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>& Store(int32_t idx, HandlePair& sense) {
    const AlternateWords& words = object_->Alternates();
    // Weights are kept for the sense as stored, which can differ from the candidate's rebuilt one,
    // hence the mapping. The result is dereferenced unchecked: the candidate must have a stored
    // pair and its dictionary a learning store.
    sense = *words.UnderlyingPair(words.candidates[static_cast<std::size_t>(idx)].Pair());
    return *Entry_EX(sense.reading.GetRep()).GetDictionary().GetLearningInterface(true);
  }

  std::optional<float> Weight(int32_t idx) {
    // Only a starting value: Store overwrites it with the stored pair, and that is the one looked
    // up.
    HandlePair pair = object_->Alternates().candidates[static_cast<std::size_t>(idx)].Pair();
    auto& store = Store(idx, pair);
    float weight = 0.0f;
    // No value means that no weight is recorded, which is kept apart from a recorded weight of 0.
    if (!store.GetWeight(pair.reading, pair.translation, &weight)) return std::nullopt;
    return weight;
  }

  ComPtr<AlternateWordsInfoObject> object_;
  ComPtr<IAlternateWordsInfo2> info_;
};

TEST_F(ChosenInflectionTest, ChosenWordTakesTheReplacedWordsCapitalAndRequestValues) {
  MakeObject("bank", kNounId, "banco");
  // The target part of speech asks for an inflected form, but a noun is not changed by it. Only
  // the capital of "Banco" carries over, turning "orilla" into "Orilla".
  const Inflected orilla = Inflect(IndexOf("orilla"), u"Banco", 777, 0x12003);
  ASSERT_EQ(orilla.result, S_OK);
  EXPECT_EQ(orilla.text, u"Orilla");
  EXPECT_EQ(orilla.srcPOS, 777u);         // echoed
  EXPECT_EQ(orilla.trgPOS, 0x2003u);      // its low 16 bits
  EXPECT_EQ(orilla.dictWordLen, 0u);
  EXPECT_EQ(orilla.dictID, 0u);           // the system dictionary, first locator
  const Inflected banca = Inflect(IndexOf("banca"), u"", 0, 0);
  EXPECT_EQ(banca.text, u"banca");        // an empty shown word gives no capital
  EXPECT_EQ(banca.dictID, 1u);            // the technical dictionary, second locator

  // The Spanish capital of a letter outside ASCII, and the older interface's name.
  MakeObject("name", kNounId, "nombre");
  ComPtr<IAlternateWordsInfo> older;
  ASSERT_EQ(QueryInterfaceInto(info_.Get(), IID_IAlternateWordsInfo, older), S_OK);
  // The first letter decides the capital and need not be ASCII: the accented E counts as upper
  // case, so the chosen word's first letter is raised to its own Spanish capital.
  const ScopedBstr shown(u"\u00C9l");
  ScopedBstr text;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(older->GenerateChosenInflection(nullptr, 0, shown.Get(), 0, 0, IndexOf("\xF1" "ame"),
                                            text.Receive(), &a, &b, &c, &d),
            S_OK);
  EXPECT_EQ(BstrToString(text.Get()), u"\u00D1ame");
}

TEST_F(ChosenInflectionTest, AChosenVerbTakesTheFormOfTheWordItReplaces) {
  // "went" translated as "Fue" (Tns3sPret with its inflection mark): marchar comes back in the
  // preterite, capitalised, and another "went" shown as "fue" belongs to the same alternatives.
  const uint32_t preterite = 0x2000 | 60;
  MakeObject("went", kIntransitiveVerbId, "Fue", static_cast<uint16_t>(preterite));
  EXPECT_EQ(IndexOf("ir"), 0) << "the shown preterite picks ir out";
  const Inflected marchar = Inflect(IndexOf("marchar"), u"Fue", kIntransitiveVerbId, preterite);
  ASSERT_EQ(marchar.result, S_OK);
  EXPECT_EQ(marchar.text, u"March\u00F3");
  EXPECT_EQ(marchar.trgPOS, preterite);
  // The form comes from this call's target part of speech, not from the request the list was made
  // for: form 65 gives the participle "ido" although the list was generated for the preterite.
  EXPECT_EQ(Inflect(IndexOf("ir"), u"fue", kIntransitiveVerbId, 0x2000 | 65).text, u"ido");

  // The shown translation is compared in the form this call asks for. Form 60 of "ir" is "fue", so
  // "fue" matches and the bare "ir" does not; with form 2 the same verb matches as "iremos".
  EXPECT_EQ(Matches(u"went", kIntransitiveVerbId, u"fue", 0, 0, preterite), 1);
  EXPECT_EQ(Matches(u"went", kIntransitiveVerbId, u"ir", 0, 0, preterite), 0);
  EXPECT_EQ(Matches(u"went", kIntransitiveVerbId, u"iremos", 0, 0, 0x2000 | 2), 1);
}

TEST_F(ChosenInflectionTest, IndexesOutsideTheListAreRefused) {
  MakeObject("bank", kNounId, "banco");
  // The two indexes that border the valid range 0 to 2.
  for (const int32_t idx : {-1, 3}) {
    SCOPED_TRACE(idx);
    EXPECT_EQ(Inflect(idx, u"banco", 0, 0).result, E_INVALIDARG);
    EXPECT_EQ(info_->LearnChoice(idx), E_INVALIDARG);
  }
}

TEST_F(ChosenInflectionTest, WordsOfTheSameAlternatives) {
  MakeObject("look", kTransitiveVerbId, "buscar");
  struct Case {
    std::u16string word;
    uint32_t srcPOS;
    std::u16string shown;
    int32_t matchAny, matchCase, result;
  };
  // The first two rows accept any translation, so only the part of speech or the source word can
  // make them fail. The later rows come in pairs that differ in a single flag or word, which pins
  // each result to that difference.
  const Case cases[] = {
      {u"look", kNounId, u"buscar", 1, 0, 0},             // another part of speech
      {u"walk", kTransitiveVerbId, u"buscar", 1, 0, 0},   // not a source form
      {u"looked", kTransitiveVerbId, u"buscar", 0, 0, 1}, // an inflected form of the group
      {u"LOOKED", kTransitiveVerbId, u"buscar", 0, 0, 1},
      {u"LOOKED", kTransitiveVerbId, u"buscar", 0, 1, 0},
      {u"look", kTransitiveVerbId, u"mirar", 0, 0, 0},    // not the shown translation
      {u"look", kTransitiveVerbId, u"mirar", 1, 0, 1},    // any translation will do
      {u"look", kTransitiveVerbId, u"BUSCAR", 0, 0, 1},
      {u"look", kTransitiveVerbId, u"BUSCAR", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.word + u"/" + c.shown));
    EXPECT_EQ(Matches(c.word, c.srcPOS, c.shown, c.matchAny, c.matchCase), c.result);
  }
}

TEST_F(ChosenInflectionTest, LearningStrengthGivesTheNumberOfSteps) {
  // Names are compared without regard to case; an unknown or empty one counts as "Normal", two
  // steps.
  const std::pair<std::u16string, int> cases[] = {
      {u"Weak", 1}, {u"normal", 2}, {u"sTrOnG", 3}, {u"Mighty", 2}, {u"", 2}};
  for (const auto& [strength, steps] : cases) {
    SCOPED_TRACE(Utf16ToUtf8(strength));
    Put(preferences_, u"LearningStrength", strength);
    MakeObject("bank", kNounId, "banco");
    const int32_t banca = IndexOf("banca");
    HandlePair sense = object_->Alternates().candidates[static_cast<std::size_t>(banca)].Pair();
    // Clears what the previous strength left, since the weight outlives the object and the steps
    // would add up. Store is evaluated before the arguments are used, so RemoveWeight already gets
    // the stored pair.
    Store(banca, sense).RemoveWeight(sense.reading, sense.translation);

    ASSERT_EQ(info_->LearnChoice(banca), S_OK);
    float expected = 0.0f;
    // Rounded to float after every step, as the store hands weights out as float. Carrying a
    // double from step to step could differ in the last bit and break the exact comparison.
    for (int i = 0; i < steps; ++i) expected = static_cast<float>(IncreaseLearningWeight(expected));
    EXPECT_EQ(Weight(banca), expected);
  }
  // The last case took two steps from no weight. The fixed number notices a change in
  // IncreaseLearningWeight itself, which the loop above would simply follow.
  EXPECT_NEAR(*Weight(IndexOf("banca")), 0.0049937f, 1e-7);
}

TEST_F(ChosenInflectionTest, LearningADisabledChoiceEnablesItAgain) {
  // One step only, so the expected weight is a single increase.
  Put(preferences_, u"LearningStrength", u"Weak");
  MakeObject("bank", kNounId, "banco");
  const int32_t banco = IndexOf("banco");
  ASSERT_EQ(info_->EnableAlternate(banco, 0), S_OK);
  ASSERT_EQ(info_->LearnChoice(banco), S_OK);
  // Switching off left the weight at -1, and one step lifts it to about -0.995.
  EXPECT_EQ(Weight(banco), static_cast<float>(IncreaseLearningWeight(-1.0f)));
  EXPECT_NEAR(*Weight(banco), -0.995f, 1e-6);
  int32_t enabled = 0;
  ASSERT_EQ(info_->GetEnabled(banco, &enabled), S_OK);
  // The weight is still negative, yet the sense is enabled: what disables a sense is the blocked
  // weight, not the sign.
  EXPECT_EQ(enabled, 1);

  // The demoted duplicate merged into "banco" keeps its disabled mark: merged senses do not
  // learn.
  const HandlePair merged = object_->Alternates().candidates[static_cast<std::size_t>(banco)].mergedPairs.at(0);
  EXPECT_TRUE(object_->Alternates().IsDisabled(merged));
}

// Checks the mapping without an object. "Strongest" shows that the whole name has to agree, not
// just its beginning, and null preferences give the default of two steps.
TEST(LearningSteps, StrengthNames) {
  EXPECT_EQ(LearningStepsOf("WEAK"), 1u);
  EXPECT_EQ(LearningStepsOf("Normal"), 2u);
  EXPECT_EQ(LearningStepsOf("strong"), 3u);
  EXPECT_EQ(LearningStepsOf("Strongest"), 2u);
  EXPECT_EQ(LearningStepsOfPreferences(nullptr), 2u);
}

}  // namespace
