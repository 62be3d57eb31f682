// The pieces of a sentence read in pieces are joined where they belong together: a verb group,
// and a subject with its verb phrase across what may stand between them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/ParseTreeNotation.h"
#include "translator/TranslationParams.h"
#include "translator/sentence/SentenceState.h"
#include "translator/tree/FragmentPieces.h"

namespace {

// English verb forms as the lexicon's first grammar code tells them apart.
constexpr char kThirdSingular[] = "S1____0000______________";
constexpr char kPlain[] = "P1I0__0000______________";
constexpr char kPast[] = "C2____0000______________";
constexpr char kPastOrParticiple[] = "C2_D110000______________";
constexpr char kParticiple[] = "0__D110000______________";

class FragmentPiecesTest : public testing::Test {
 protected:
  // The sentence's words, for the forms that only the word itself tells ("are").
  void Words(const std::vector<std::string>& words) {
    state_.words.clear();
    for (const std::string& text : words) {
      SentenceWord word;
      word.text = text;
      state_.words.push_back(word);
    }
  }

  // The tree of the notation, with the verbs of the given words marked as verbs of those forms.
  OwnedParseTree Tree(const char* notation, std::vector<std::pair<uint16_t, const char*>> verbs) {
    OwnedParseTree tree = ParseTreeFromNotation(notation);
    for (const auto& [word, code] : verbs) MarkVerb(tree.get(), word, code);
    return tree;
  }

  static const ParseNode* WordNode(const ParseNode* node, uint16_t word) {
    for (; node != nullptr; node = node->next) {
      if (node->firstChild == nullptr && node->lastWord == word) return node;
      if (const ParseNode* found = WordNode(node->firstChild, word)) return found;
    }
    return nullptr;
  }

  std::string Joined(const char* notation, std::vector<std::pair<uint16_t, const char*>> verbs) {
    OwnedParseTree tree = Tree(notation, std::move(verbs));
    JoinFragmentPieces(tree.get(), state_);
    return DumpParseTree(tree.get());
  }

  // A row of pieces with the verbs among its words, and the row the joins make of it.
  struct JoinCase {
    const char* what;
    std::vector<std::string> words;
    const char* notation;
    std::vector<std::pair<uint16_t, const char*>> verbs;
    const char* joined;
  };
  void ExpectJoined(const std::vector<JoinCase>& cases) {
    for (const JoinCase& c : cases) {
      SCOPED_TRACE(c.what);
      Words(c.words);
      EXPECT_EQ(Joined(c.notation, c.verbs), c.joined);
    }
  }

  // A row of pieces and the first three letters of one verb's feature string after the joins
  // ("VO0": a command).
  struct VerbCase {
    const char* what;
    std::vector<std::string> words;
    const char* notation;
    std::vector<std::pair<uint16_t, const char*>> verbs;
    uint16_t verb;
    const char* features;
  };
  void ExpectVerbFeatures(const std::vector<VerbCase>& cases) {
    for (const VerbCase& c : cases) {
      SCOPED_TRACE(c.what);
      Words(c.words);
      OwnedParseTree tree = Tree(c.notation, c.verbs);
      JoinFragmentPieces(tree.get(), state_);
      const ParseNode* verb = WordNode(tree.get(), c.verb);
      ASSERT_NE(verb, nullptr);
      EXPECT_EQ(verb->features.substr(0, 3), c.features);
    }
  }

 protected:
  static bool MarkVerb(ParseNode* node, uint16_t word, const char* code) {
    for (; node != nullptr; node = node->next) {
      if (node->firstChild == nullptr && node->lastWord == word && node->lengthMinusOne == 0) {
        node->features = "V_000000000000";
        std::snprintf(node->codes[0], sizeof node->codes[0], "%s", code);
        return true;
      }
      if (MarkVerb(node->firstChild, word, code)) return true;
    }
    return false;
  }

  SentenceState state_{TranslationParams{}};
};

TEST_F(FragmentPiecesTest, TheChainBecomesOneRowOfPieces) {
  Words({"nice", "day", "today"});
  EXPECT_EQ(Joined("GLOMTOP[0-2](GLOM[0](ADJP[0](ADJ[0])) #15000[1-2](GLOM[1](NP[1](N[1])) "
                   "GLOM[2](ADVP[2](ADV[2]))))",
                   {}),
            "GLOMTOP[0-2](GLOM[0](ADJP[0](ADJ[0])) GLOM[1](NP[1](N[1])) GLOM[2](ADVP[2](ADV[2])))");
}

TEST_F(FragmentPiecesTest, ATreeOfAWholeParseStaysAsItIs) {
  Words({"it", "runs"});
  EXPECT_EQ(Joined("S[0-1](NP[0](PRN[0]) VP[1](VI01[1]))", {{1, kThirdSingular}}),
            "S[0-1](NP[0](PRN[0]) VP[1](VI01[1]))");
}

// "The mayor, a former teacher, opened the school": the apposition goes between subject and
// verb in a parenthesis, where the verb rules look past it.
TEST_F(FragmentPiecesTest, ASubjectReachesItsVerbOverAnApposition) {
  Words({"the", "mayor", ",", "a", "teacher", ",", "opened", "the", "school"});
  EXPECT_EQ(Joined("GLOMTOP[0-8](GLOM[0-1](NP[0-1](ART[0] N[1])) #15000[2-8](GLOM[2](CMA[2]) "
                   "#15000[3-8](GLOM[3-4](NP[3-4](ART[3] N[4])) #15000[5-8](GLOM[5](CMA[5]) "
                   "GLOM[6-8](VP[6-8](VT01[6] NP[7-8](ART[7] N[8])))))))",
                   {{6, kPastOrParticiple}}),
            "GLOMTOP[0-8](GLOM[0-8](S0[0-8](NP[0-1](ART[0] N[1]) "
            "Paren[2-5](CMA[2] NP[3-4](ART[3] N[4]) CMA[5]) "
            "VP[6-8](VT01[6] NP[7-8](ART[7] N[8])))))");
}

// Between subject and verb: a comma alone, an adverb and a parenthesis.
TEST_F(FragmentPiecesTest, ASubjectReachesItsVerbOverACommaAnAdverbOrAParenthesis) {
  Words({"the", "men", "usually", ",", "came"});
  EXPECT_EQ(Joined("GLOMTOP[0-4](GLOM[0-1](NP[0-1](ART[0] N[1])) GLOM[2](ADVP[2](ADV[2])) "
                   "GLOM[3](CMA[3]) GLOM[4](VP[4](VI01[4])))",
                   {{4, kPast}}),
            "GLOMTOP[0-4](GLOM[0-4](S0[0-4](NP[0-1](ART[0] N[1]) "
            "Paren[2-3](ADVP[2](ADV[2]) CMA[3]) VP[4](VI01[4]))))");
}

// "The files, as shown in the list, are old": a conjunction and a participle between commas.
TEST_F(FragmentPiecesTest, ASubjectReachesItsVerbOverAConjunctionAndAParticiple) {
  Words({"files", ",", "as", "shown", ",", "are", "old"});
  EXPECT_EQ(
      Joined("GLOMTOP[0-6](GLOM[0](NP[0](N[0])) GLOM[1](CMA[1]) GLOM[2](CS[2](AS[2])) "
             "GLOM[3](VP[3](VT01[3])) GLOM[4](CMA[4]) GLOM[5-6](VP[5-6](BE[5] ADJP[6](ADJ[6]))))",
             {{3, kPastOrParticiple}, {5, kPlain}}),
      "GLOMTOP[0-6](GLOM[0-6](S0[0-6](NP[0](N[0]) "
      "Paren[1-4](CMA[1] CS[2](AS[2]) VP[3](VT01[3]) CMA[4]) VP[5-6](BE[5] ADJP[6](ADJ[6])))))");
}

// "A "contributor" is ...": the article and the opening quote go with the noun phrase, the
// closing quote after it, so that nothing ends the phrase between the noun and the verb.
TEST_F(FragmentPiecesTest, AQuotedSubjectKeepsItsQuotesAndArticle) {
  Words({"a", "\"", "contributor", "\"", "is", "a", "holder"});
  EXPECT_EQ(Joined("GLOMTOP[0-6](GLOM[0](ART[0]) GLOM[1](OPENQ[1]) GLOM[2](NP[2](N[2])) "
                   "GLOM[3](CLOSEQ[3]) GLOM[4-6](VP[4-6](BE[4] NP[5-6](ART[5] N[6]))))",
                   {{4, kThirdSingular}}),
            "GLOMTOP[0-6](GLOM[0-6](S0[0-6](NP[0-2](ART[0] OPENQ[1] NP[2](N[2])) CLOSEQ[3] "
            "VP[4-6](BE[4] NP[5-6](ART[5] N[6])))))");
}

// "The name may not be used": the modal and the negation join the verb phrase, which joins its
// subject.
TEST_F(FragmentPiecesTest, AModalAndNegationJoinTheVerbPhraseAndItsSubject) {
  Words({"the", "name", "may", "not", "be", "used"});
  EXPECT_EQ(
      Joined("GLOMTOP[0-5](GLOM[0-1](NP[0-1](ART[0] N[1])) GLOM[2](AUXMAY[2]) GLOM[3](NEG[3]) "
             "GLOM[4-5](VP[4-5](BE[4] VP[5](VT01[5]))))",
             {{2, kPlain}, {4, kPlain}, {5, kPastOrParticiple}}),
      "GLOMTOP[0-5](GLOM[0-5](S0[0-5](NP[0-1](ART[0] N[1]) "
      "VP[2-5](AUXMAY[2] NEG[3] VP[4-5](BE[4] VP[5](VT01[5]))))))");
}

// Right after its subject a plain present joins it ("users need"); "are" is finite as "is".
TEST_F(FragmentPiecesTest, APlainPresentJoinsOnlyASubjectRightBeforeIt) {
  Words({"\"", "users", "\"", "need", "it"});
  EXPECT_EQ(Joined("GLOMTOP[0-4](GLOM[0](OPENQ[0]) GLOM[1](NP[1](N[1])) GLOM[2](CLOSEQ[2]) "
                   "GLOM[3-4](VP[3-4](VT01[3] NP[4](PRN[4]))))",
                   {{3, kPlain}}),
            "GLOMTOP[0-4](GLOM[0-4](S0[0-4](NP[0-1](OPENQ[0] NP[1](N[1])) CLOSEQ[2] "
            "VP[3-4](VT01[3] NP[4](PRN[4])))))");
}

TEST_F(FragmentPiecesTest, AreIsFiniteAfterACommaWhereBeIsNot) {
  Words({"forms", ",", "are", "permitted"});
  EXPECT_EQ(Joined("GLOMTOP[0-3](GLOM[0](NP[0](N[0])) GLOM[1](CMA[1]) "
                   "GLOM[2-3](VP[2-3](BE[2] VP[3](VT01[3]))))",
                   {{2, kPlain}, {3, kPastOrParticiple}}),
            "GLOMTOP[0-3](GLOM[0-3](S0[0-3](NP[0](N[0]) Paren[1](CMA[1]) "
            "VP[2-3](BE[2] VP[3](VT01[3])))))");
}

// "Skip the files not found on disk", "key types not supported": a participle without its
// object describes the noun phrase that ends the piece before it, and has no person to take.
TEST_F(FragmentPiecesTest, AParticipleDescribesTheNounPhraseThatEndsThePieceBeforeIt) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    const char* notation;
    std::vector<std::pair<uint16_t, const char*>> verbs;
    uint16_t participle;
    const char* joined;
  };
  const std::vector<Case> cases = {
      {"after a noun phrase and \"not\"",
       {"types", "not", "supported"},
       "GLOMTOP[0-2](GLOM[0](NP[0](N[0])) GLOM[1](NEG[1]) GLOM[2](VP[2](VT01[2])))",
       {{2, kPastOrParticiple}},
       2,
       "GLOMTOP[0-2](GLOM[0-2](NP[0-2](NP[0](N[0]) RC1[1-2](NEG[1] VP[2](VT01[2])))))"},
      {"after the object that ends a command",
       {"skip", "the", "files", "found", "on", "disk"},
       "GLOMTOP[0-5](GLOM[0-2](VP[0-2](VT01[0] NP[1-2](ART[1] N[2]))) "
       "GLOM[3-5](VP[3-5](VP[3](VT01[3]) PP[4-5](PREP[4] NP[5](N[5])))))",
       {{0, kPlain}, {3, kPastOrParticiple}},
       3,
       "GLOMTOP[0-5](GLOM[0-5](VP[0-5](VT01[0] NP[1-5](NP[1-2](ART[1] N[2]) "
       "RC1[3-5](VP[3-5](VP[3](VT01[3]) PP[4-5](PREP[4] NP[5](N[5]))))))))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Words(c.words);
    OwnedParseTree tree = Tree(c.notation, c.verbs);
    JoinFragmentPieces(tree.get(), state_);
    EXPECT_EQ(DumpParseTree(tree.get()), c.joined);
    const ParseNode* verb = WordNode(tree.get(), c.participle);
    ASSERT_NE(verb, nullptr);
    EXPECT_EQ(verb->features.substr(0, 3), "V_N");
  }
}

// "The files created by users | are old", "Read | the books sold by ...": a piece read as a
// clause whose verb is a participle without its object is the noun phrase it describes when a
// verb phrase after it wants a subject or a verb before it wants an object; otherwise it stays.
TEST_F(FragmentPiecesTest, AClauseOfAParticipleIsTheNounItDescribesWhereANeighbourWantsOne) {
  ExpectJoined({
      {"before a verb phrase that wants a subject",
       {"files", "created", "by", "users", "are", "old"},
       "GLOMTOP[0-5](GLOM[0-3](S0[0-3](NP[0](N[0]) VP[1-3](VP[1](VT01[1]) "
       "PP[2-3](PREP[2] NP[3](N[3]))))) GLOM[4-5](VP[4-5](BE[4] ADJP[5](ADJ[5]))))",
       {{1, kPastOrParticiple}, {4, kPlain}},
       "GLOMTOP[0-5](GLOM[0-5](S0[0-5](NP[0-3](NP[0](N[0]) RC1[1-3](VP[1-3](VP[1](VT01[1]) "
       "PP[2-3](PREP[2] NP[3](N[3]))))) VP[4-5](BE[4] ADJP[5](ADJ[5])))))"},
      {"after a verb without its object",
       {"read", "books", "sold", "here"},
       "GLOMTOP[0-3](GLOM[0](VP[0](VT01[0])) GLOM[1-3](S0[1-3](NP[1](N[1]) "
       "VP[2-3](VT01[2] ADVP[3](ADV[3])))))",
       {{0, kPlain}, {2, kPastOrParticiple}},
       "GLOMTOP[0-3](GLOM[0](VP[0](VT01[0])) GLOM[1-3](NP[1-3](NP[1](N[1]) "
       "RC1[2-3](VP[2-3](VT01[2] ADVP[3](ADV[3]))))))"},
      {"a past with its object is the clause's verb",
       {"read", "users", "created", "files"},
       "GLOMTOP[0-3](GLOM[0](VP[0](VT01[0])) GLOM[1-3](S0[1-3](NP[1](N[1]) "
       "VP[2-3](VT01[2] NP[3](N[3])))))",
       {{0, kPlain}, {2, kPastOrParticiple}},
       "GLOMTOP[0-3](GLOM[0](VP[0](VT01[0])) GLOM[1-3](S0[1-3](NP[1](N[1]) "
       "VP[2-3](VT01[2] NP[3](N[3])))))"},
      {"no neighbour wants a noun phrase",
       {"files", "created", "here", "."},
       "GLOMTOP[0-3](GLOM[0-2](S0[0-2](NP[0](N[0]) VP[1-2](VT01[1] ADVP[2](ADV[2])))) "
       "GLOM[3](PRD[3]))",
       {{1, kPastOrParticiple}},
       "GLOMTOP[0-3](GLOM[0-2](S0[0-2](NP[0](N[0]) VP[1-2](VT01[1] ADVP[2](ADV[2])))) "
       "GLOM[3](PRD[3]))"},
  });
}

// "Packages uploaded | for | unstable | reach testing", "the effect | of | the change | remains":
// a preposition cut off from its noun phrase or adjective joins it, and the phrase belongs to the
// subject before it, so that the verb after them still has its subject.
TEST_F(FragmentPiecesTest, APrepositionCutOffFromItsObjectStaysWithTheSubject) {
  ExpectJoined({
      {"after a participle, an adjective used as a noun",
       {"packages", "uploaded", "for", "unstable", "reach", "testing"},
       "GLOMTOP[0-5](GLOM[0-1](S0[0-1](NP[0](N[0]) VP[1](VT01[1]))) GLOM[2](PREP[2]) "
       "GLOM[3](ADJP[3](ADJ[3])) GLOM[4-5](VP[4-5](VT01[4] NP[5](N[5]))))",
       {{1, kPastOrParticiple}, {4, kPlain}},
       "GLOMTOP[0-5](GLOM[0-5](S0[0-5](NP[0-3](NP[0](N[0]) RC1[1-3](VP[1-3](VP[1](VT01[1]) "
       "PP[2-3](PREP[2] ADJP[3](ADJ[3]))))) VP[4-5](VT01[4] NP[5](N[5])))))"},
      {"after a noun phrase",
       {"the", "effect", "of", "the", "change", "remains"},
       "GLOMTOP[0-5](GLOM[0-1](NP[0-1](ART[0] N[1])) GLOM[2](PREP[2]) "
       "GLOM[3-4](NP[3-4](ART[3] N[4])) GLOM[5](VP[5](VI01[5])))",
       {{5, kThirdSingular}},
       "GLOMTOP[0-5](GLOM[0-5](S0[0-5](NP[0-4](NP[0-1](ART[0] N[1]) "
       "PP[2-4](PREP[2] NP[3-4](ART[3] N[4]))) VP[5](VI01[5]))))"},
      {"no verb after: the participle's clause stays",
       {"packages", "uploaded", "for", "unstable", "."},
       "GLOMTOP[0-4](GLOM[0-1](S0[0-1](NP[0](N[0]) VP[1](VT01[1]))) GLOM[2](PREP[2]) "
       "GLOM[3](ADJP[3](ADJ[3])) GLOM[4](PRD[4]))",
       {{1, kPastOrParticiple}},
       "GLOMTOP[0-4](GLOM[0-1](S0[0-1](NP[0](N[0]) VP[1](VT01[1]))) "
       "GLOM[2-3](PP[2-3](PREP[2] ADJP[3](ADJ[3]))) GLOM[4](PRD[4]))"},
  });
}

// "Valid values are: ...": "be" alone before a colon is its clause's verb and joins the subject;
// before anything else it stays alone.
TEST_F(FragmentPiecesTest, BeAloneBeforeAColonJoinsItsSubject) {
  Words({"valid", "values", "are", ":", "on"});
  EXPECT_EQ(Joined("GLOMTOP[0-4](GLOM[0-1](NP[0-1](ADJ[0] N[1])) GLOM[2](BE[2]) "
                   "GLOM[3](COLON[3]) GLOM[4](NP[4](N[4])))",
                   {{2, kPlain}}),
            "GLOMTOP[0-4](GLOM[0-2](S0[0-2](NP[0-1](ADJ[0] N[1]) VP[2](BE[2]))) "
            "GLOM[3](COLON[3]) GLOM[4](NP[4](N[4])))");
  Words({"f", "is", "-", "on"});
  const char* beforeADash =
      "GLOMTOP[0-3](GLOM[0](NP[0](N[0])) GLOM[1](BE[1]) GLOM[2](DASH[2]) GLOM[3](NP[3](N[3])))";
  EXPECT_EQ(Joined(beforeADash, {{1, kThirdSingular}}), beforeADash);
}

// "To include a literal ] | place it first": a base-form verb phrase after an opening purpose,
// with only its object or signs between, is a command; after another phrase it is not.
TEST_F(FragmentPiecesTest, ABaseFormAfterAnOpeningPurposeIsACommand) {
  ExpectVerbFeatures({
      {"after the purpose and a sign",
       {"to", "open", "it", "]", "use", "keys"},
       "GLOMTOP[0-5](GLOM[0](TO[0]) GLOM[1-2](VP[1-2](VT01[1] NP[2](PRN[2]))) "
       "GLOM[3](CLOSEPAREN[3]) GLOM[4-5](VP[4-5](VT01[4] NP[5](N[5]))))",
       {{1, kPlain}, {4, kPlain}},
       4,
       "VO0"},
      {"after an opening adverb and its comma",
       {"then", ",", "to", "open", "it", "-", "use", "keys"},
       "GLOMTOP[0-7](GLOM[0](ADVP[0](ADV[0])) GLOM[1](CMA[1]) GLOM[2](TO[2]) "
       "GLOM[3-4](VP[3-4](VT01[3] NP[4](PRN[4]))) GLOM[5](DASH[5]) "
       "GLOM[6-7](VP[6-7](VT01[6] NP[7](N[7]))))",
       {{3, kPlain}, {6, kPlain}},
       6,
       "VO0"},
      {"a third person is no command",
       {"to", "open", "it", "]", "uses", "keys"},
       "GLOMTOP[0-5](GLOM[0](TO[0]) GLOM[1-2](VP[1-2](VT01[1] NP[2](PRN[2]))) "
       "GLOM[3](CLOSEPAREN[3]) GLOM[4-5](VP[4-5](VT01[4] NP[5](N[5]))))",
       {{1, kPlain}, {4, kThirdSingular}},
       4,
       "V_0"},
      {"a purpose inside the sentence",
       {"files", "to", "open", "]", "use", "keys"},
       "GLOMTOP[0-5](GLOM[0](NP[0](N[0])) GLOM[1](TO[1]) GLOM[2](VP[2](VT01[2])) "
       "GLOM[3](CLOSEPAREN[3]) GLOM[4-5](VP[4-5](VT01[4] NP[5](N[5]))))",
       {{2, kPlain}, {4, kPlain}},
       4,
       "V_0"},
      {"a semicolon between",
       {"to", "open", "it", ";", "use", "keys"},
       "GLOMTOP[0-5](GLOM[0](TO[0]) GLOM[1-2](VP[1-2](VT01[1] NP[2](PRN[2]))) "
       "GLOM[3](SEMICOLON[3]) GLOM[4-5](VP[4-5](VT01[4] NP[5](N[5]))))",
       {{1, kPlain}, {4, kPlain}},
       4,
       "V_0"},
  });
}

// Pieces that stay apart: what is no subject, and verb phrases that are no predicate.
TEST_F(FragmentPiecesTest, PiecesThatAreNoSubjectAndPredicateStayApart) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    const char* notation;
    std::vector<std::pair<uint16_t, const char*>> verbs;
  };
  const std::vector<Case> cases = {
      {"a quoted noun phrase after a preposition is its object",
       {"of", "\"", "users", "\"", "are"},
       "GLOMTOP[0-4](GLOM[0](PREP[0]) GLOM[1](OPENQ[1]) GLOM[2](NP[2](N[2])) GLOM[3](CLOSEQ[3]) "
       "GLOM[4](VP[4](BE[4])))",
       {{4, kPlain}}},
      {"a past that is also the participle, without its object, after a comma",
       {"a", "copy", ",", "represented", "in", "XML"},
       "GLOMTOP[0-5](GLOM[0-1](NP[0-1](ART[0] N[1])) GLOM[2](CMA[2]) "
       "GLOM[3-5](VP[3-5](VP[3](VT01[3]) PP[4-5](PREP[4] NP[5](N[5])))))",
       {{3, kPastOrParticiple}}},
      {"a plain present after a comma: a list of commands",
       {"copy", "files", ",", "run", "it"},
       "GLOMTOP[0-4](GLOM[0-1](NP[0-1](N[0] N[1])) GLOM[2](CMA[2]) "
       "GLOM[3-4](VP[3-4](VT01[3] NP[4](PRN[4]))))",
       {{3, kPlain}}},
      {"a pronoun in quotes is named, not the subject",
       {"\"", "you", "\"", "is", "you"},
       "GLOMTOP[0-4](GLOM[0](OPENQ[0]) GLOM[1](NP[1](PRN[1])) GLOM[2](CLOSEQ[2]) "
       "GLOM[3-4](VP[3-4](BE[3] NP[4](PRN[4]))))",
       {{3, kThirdSingular}}},
      {"a clause before a comma is no subject",
       {"it", "works", ",", "opened"},
       "GLOMTOP[0-3](GLOM[0-1](S0[0-1](NP[0](PRN[0]) VP[1](VI01[1]))) GLOM[2](CMA[2]) "
       "GLOM[3](VP[3](VI01[3])))",
       {{1, kThirdSingular}, {3, kPast}}},
      {"a prepositional phrase after a command's object",
       {"remove", "files", "of", "users", "need"},
       "GLOMTOP[0-4](GLOM[0-1](VP[0-1](VT01[0] NP[1](N[1]))) "
       "GLOM[2-3](PP[2-3](PREP[2] NP[3](N[3]))) GLOM[4](VP[4](VI01[4])))",
       {{0, kPlain}, {4, kPlain}}},
      {"an unclosed parenthesis",
       {"files", "old", ")", "opened"},
       "GLOMTOP[0-3](GLOM[0](NP[0](N[0])) GLOM[1](ADJP[1](ADJ[1])) GLOM[2](CLOSEPAREN[2]) "
       "GLOM[3](VP[3](VI01[3])))",
       {{3, kPast}}},
  };
  const auto pieces = [](const std::string& notation) {
    size_t count = 0;
    for (size_t at = notation.find("GLOM["); at != std::string::npos;
         at = notation.find("GLOM[", at + 1))
      ++count;
    return count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Words(c.words);
    const std::string joined = Joined(c.notation, c.verbs);
    EXPECT_EQ(pieces(joined), pieces(c.notation)) << joined;
  }
}

// "the | given URL", "the | requested | URL was lost": an article cut off from the participle
// after it is the article of the noun the participle describes, in the same piece or opening the
// next; a participle with an object of its own, or a verb of another form, keeps its piece.
TEST_F(FragmentPiecesTest, AnArticleJoinsTheNounItsParticipleDescribes) {
  ExpectJoined({
      {"the noun is the participle's object",
       {"the", "given", "URL"},
       "GLOMTOP[0-2](GLOM[0](ART[0]) GLOM[1-2](VP[1-2](VP[1-2](VT01[1] NP[2](N[2])))))",
       {{1, kParticiple}},
       "GLOMTOP[0-2](GLOM[0-2](NP[0-2](NP[0-2](ART[0] Nom[1-2](VT01[1] N[2])))))"},
      {"the noun opens the next piece's clause",
       {"the", "requested", "file", "was", "lost"},
       "GLOMTOP[0-4](GLOM[0](ART[0]) GLOM[1](VP[1](VT01[1])) "
       "GLOM[2-4](S0[2-4](NP[2](N[2]) VP[3-4](BE[3] VP[4](VT01[4])))))",
       {{1, kPastOrParticiple}, {3, kPast}, {4, kPastOrParticiple}},
       "GLOMTOP[0-4](GLOM[0-4](S0[0-4](NP[0-2](NP[0-2](ART[0] Nom[1-2](VT01[1] N[2]))) "
       "VP[3-4](BE[3] VP[4](VT01[4])))))"},
      {"a determiner and a noun group",
       {"each", "chosen", "file", "name"},
       "GLOMTOP[0-3](GLOM[0](DET[0]) GLOM[1-3](VP[1-3](VT01[1] NP[2-3](Nom[2-3](N[2] N[3])))))",
       {{1, kParticiple}},
       "GLOMTOP[0-3](GLOM[0-3](NP[0-3](NP[0-3](DET[0] Nom[1-3](VT01[1] Nom[2-3](N[2] N[3]))))))"},
      {"the object has its own article",
       {"the", "opened", "the", "door"},
       "GLOMTOP[0-3](GLOM[0](ART[0]) GLOM[1-3](VP[1-3](VT01[1] NP[2-3](ART[2] N[3]))))",
       {{1, kPastOrParticiple}},
       "GLOMTOP[0-3](GLOM[0](ART[0]) GLOM[1-3](VP[1-3](VT01[1] NP[2-3](ART[2] N[3]))))"},
      {"a third person is no participle",
       {"the", "uses", "files"},
       "GLOMTOP[0-2](GLOM[0](ART[0]) GLOM[1-2](VP[1-2](VT01[1] NP[2](N[2]))))",
       {{1, kThirdSingular}},
       "GLOMTOP[0-2](GLOM[0](ART[0]) GLOM[1-2](VP[1-2](VT01[1] NP[2](N[2]))))"},
      {"a base form alone at the end",
       {"a", "rewrite"},
       "GLOMTOP[0-1](GLOM[0](ART[0]) GLOM[1](VP[1](VT01[1])))",
       {{1, kPlain}},
       "GLOMTOP[0-1](GLOM[0](ART[0]) GLOM[1](VP[1](VT01[1])))"},
  });
}

// "(HTTP) | Write the headers", "• | Search for files", "1. | open files": a base-form verb phrase
// that opens the sentence after a bullet, a parenthesis or a list number is a command, and so is
// the one after the comma of an opening phrase in the piece that opens the sentence ("To stop it,
// don't enable it"); a third person, a participle, a verb after a preposition or after a
// parenthesis after a noun, or after a number that is no list number, is not.
TEST_F(FragmentPiecesTest, ABaseFormAfterAnOpeningBulletOrParenthesisIsACommand) {
  ExpectVerbFeatures({
      {"after a parenthesis",
       {"(", "HTTP", ")", "write", "files"},
       "GLOMTOP[0-4](GLOM[0](OPENPAREN[0]) GLOM[1](NP[1](N[1])) GLOM[2](CLOSEPAREN[2]) "
       "GLOM[3-4](VP[3-4](VT01[3] NP[4](N[4]))))",
       {{3, kPlain}},
       3,
       "VO0"},
      {"after a bullet and an adverb",
       {"*", "then", "remove", "files"},
       "GLOMTOP[0-3](GLOM[0](BULLET[0]) GLOM[1](ADVP[1](ADV[1])) "
       "GLOM[2-3](VP[2-3](VT01[2] NP[3](N[3]))))",
       {{2, kPlain}},
       2,
       "VO0"},
      {"a third person is no command",
       {"(", "HTTP", ")", "writes", "files"},
       "GLOMTOP[0-4](GLOM[0](OPENPAREN[0]) GLOM[1](NP[1](N[1])) GLOM[2](CLOSEPAREN[2]) "
       "GLOM[3-4](VP[3-4](VT01[3] NP[4](N[4]))))",
       {{3, kThirdSingular}},
       3,
       "V_0"},
      {"after an opening purpose and its comma, negated",
       {"to", "stop", "it", ",", "don't", "enable", "it"},
       "GLOMTOP[0-6](GLOM[0-6](VP[0-6](VP[0-6](#15302[0-3](#15024[0-2](TO[0] "
       "VP[1-2](VT01[1] NP[2](PRN[2]))) CMA[3]) VP[4-6](AUXNEGNP[4] "
       "VP[5-6](VT01[5] NP[6](PRN[6])))))))",
       {{1, kPlain}, {5, kPlain}},
       5,
       "VJ0"},
      {"after a preposition cut off and an opening phrase's comma",
       {"with", "more", "files", ",", "sort", "them"},
       "GLOMTOP[0-5](GLOM[0](PREP[0]) GLOM[1-5](VP[1-5](VP[1-5](PP[1-2](PREP[1] NP[2](N[2])) "
       "CMA[3] VP[4-5](VT01[4] NP[5](PRN[5]))))))",
       {{4, kPlain}},
       4,
       "VO0"},
      {"a participle after the comma",
       {"to", "stop", "it", ",", "used", "twice"},
       "GLOMTOP[0-5](GLOM[0-5](VP[0-5](VP[0-5](#15302[0-3](#15024[0-2](TO[0] "
       "VP[1-2](VT01[1] NP[2](PRN[2]))) CMA[3]) VP[4-5](VT01[4] ADVP[5](ADV[5]))))))",
       {{1, kPlain}, {4, kPastOrParticiple}},
       4,
       "V_0"},
      {"a verb after a preposition cut off is its object",
       {"like", "clean", ",", "it", "works"},
       "GLOMTOP[0-4](GLOM[0](PREP[0]) GLOM[1](VP[1](VT01[1])) GLOM[2](CMA[2]) "
       "GLOM[3-4](S0[3-4](NP[3](PRN[3]) VP[4](VI01[4]))))",
       {{1, kPlain}, {4, kThirdSingular}},
       1,
       "V_0"},
      {"after a list number and its period",
       {"1", ".", "open", "files"},
       "GLOMTOP[0-3](GLOM[0-1](S[0-1](NP[0](NUMBER[0](DECINUMBER[0])) PRD[1])) "
       "GLOM[2-3](VP[2-3](VT01[2] NP[3](N[3]))))",
       {{2, kPlain}},
       2,
       "VO0"},
      {"after a list number, its parenthesis and an opening phrase's comma",
       {"2", ")", "at", "prompts", ",", "type", "names"},
       "GLOMTOP[0-6](GLOM[0](NP[0](NUMBER[0](DECINUMBER[0]))) GLOM[1](CLOSEPAREN[1]) "
       "GLOM[2-6](VP[2-6](VP[2-6](PP[2-3](PREP[2] NP[3](N[3])) CMA[4] "
       "VP[5-6](VT01[5] NP[6](N[6]))))))",
       {{5, kPlain}},
       5,
       "VO0"},
      {"a number with its noun is no list number",
       {"2", "users", ")", "write", "files"},
       "GLOMTOP[0-4](GLOM[0-1](NP[0-1](NUMBER[0](DECINUMBER[0]) N[1])) GLOM[2](CLOSEPAREN[2]) "
       "GLOM[3-4](VP[3-4](VT01[3] NP[4](N[4]))))",
       {{3, kPlain}},
       3,
       "V_0"},
      {"a parenthesis after a noun",
       {"users", "(", "all", ")", "write", "files"},
       "GLOMTOP[0-5](GLOM[0](NP[0](N[0])) GLOM[1](OPENPAREN[1]) GLOM[2](DET[2]) "
       "GLOM[3](CLOSEPAREN[3]) GLOM[4-5](VP[4-5](VT01[4] NP[5](N[5]))))",
       {{4, kPlain}},
       4,
       "V_0"},
  });
}

// "Wget will add the files, and update indexes": a verb phrase with a bare verb after a
// conjunction joins the verb phrase that ends the piece before it, under the modal that both
// share; also after "do not", and over the first phrase's own phrases cut off from it. The verb
// under the modal is joined, not one of a relative clause inside the noun phrase that ends the
// piece.
TEST_F(FragmentPiecesTest, ABareVerbPhraseAfterAConjunctionJoinsTheVerbPhraseBeforeIt) {
  ExpectJoined({
      {"under a modal, after a comma and a conjunction",
       {"Wget", "will", "add", "the", "files", ",", "and", "update", "indexes"},
       "GLOMTOP[0-8](GLOM[0-4](S0[0-4](NP[0](N[0]) VP[1-4](AUX[1] VP[2-4](VT01[2] "
       "NP[3-4](ART[3] N[4]))))) GLOM[5](CMA[5]) GLOM[6](CONJ[6]) "
       "GLOM[7-8](VP[7-8](VT01[7] NP[8](N[8]))))",
       {{2, kPlain}, {7, kPlain}},
       "GLOMTOP[0-8](GLOM[0-8](S0[0-8](NP[0](N[0]) VP[1-8](AUX[1] VP[2-8](VP[2-4](VT01[2] "
       "NP[3-4](ART[3] N[4])) CMA[5] CONJ[6] VP[7-8](VT01[7] NP[8](N[8])))))))"},
      {"a command, and a negated one after \"but\"",
       {"store", "names", "but", "do", "not", "store", "paths"},
       "GLOMTOP[0-6](GLOM[0-1](VP[0-1](VT01[0] NP[1](N[1]))) GLOM[2](BUT[2]) "
       "GLOM[3-6](VP[3-6](AUX[3] NEG[4] VP[5-6](VT01[5] NP[6](N[6])))))",
       {{0, kPlain}, {5, kPlain}},
       "GLOMTOP[0-6](GLOM[0-6](VP[0-6](VP[0-1](VT01[0] NP[1](N[1])) BUT[2] "
       "VP[3-6](AUX[3] NEG[4] VP[5-6](VT01[5] NP[6](N[6]))))))"},
      {"with a phrase and a parenthesis of the first verb phrase between",
       {"store", "names", "(", "all", ")", ",", "and", "do", "not", "store", "paths"},
       "GLOMTOP[0-10](GLOM[0-1](VP[0-1](VT01[0] NP[1](N[1]))) GLOM[2](OPENPAREN[2]) "
       "GLOM[3](NP[3](N[3])) GLOM[4](CLOSEPAREN[4]) GLOM[5](CMA[5]) GLOM[6](CONJ[6]) "
       "GLOM[7-10](VP[7-10](AUX[7] NEG[8] VP[9-10](VT01[9] NP[10](N[10])))))",
       {{0, kPlain}, {9, kPlain}},
       "GLOMTOP[0-10](GLOM[0-10](VP[0-10](VP[0-1](VT01[0] NP[1](N[1])) OPENPAREN[2] NP[3](N[3]) "
       "CLOSEPAREN[4] CMA[5] CONJ[6] VP[7-10](AUX[7] NEG[8] VP[9-10](VT01[9] NP[10](N[10]))))))"},
      {"not into the relative clause of the noun phrase",
       {"Wget", "will", "add", "files", "users", "delete", "or", "update", "indexes"},
       "GLOMTOP[0-8](GLOM[0-5](S0[0-5](NP[0](N[0]) VP[1-5](AUX[1] VP[2-5](VT01[2] "
       "NP[3-5](N[3] RC1[4-5](S0[4-5](NP[4](N[4]) VP[5](VT01[5])))))))) GLOM[6](OR[6]) "
       "GLOM[7-8](VP[7-8](VT01[7] NP[8](N[8]))))",
       {{2, kPlain}, {5, kPlain}, {7, kPlain}},
       "GLOMTOP[0-8](GLOM[0-8](S0[0-8](NP[0](N[0]) VP[1-8](AUX[1] VP[2-8](VP[2-5](VT01[2] "
       "NP[3-5](N[3] RC1[4-5](S0[4-5](NP[4](N[4]) VP[5](VT01[5]))))) OR[6] "
       "VP[7-8](VT01[7] NP[8](N[8])))))))"},
  });
}

// What stays apart: a verb phrase whose verb is not bare, and a verb phrase after a piece that
// ends in no verb phrase.
TEST_F(FragmentPiecesTest, VerbPhrasesThatShareNothingStayApart) {
  ExpectJoined({
      {"a third person after the conjunction",
       {"Wget", "will", "add", "files", "and", "updates", "indexes"},
       "GLOMTOP[0-6](GLOM[0-3](S0[0-3](NP[0](N[0]) VP[1-3](AUX[1] VP[2-3](VT01[2] "
       "NP[3](N[3]))))) GLOM[4](CONJ[4]) GLOM[5-6](VP[5-6](VT01[5] NP[6](N[6]))))",
       {{2, kPlain}, {5, kThirdSingular}},
       "GLOMTOP[0-6](GLOM[0-3](S0[0-3](NP[0](N[0]) VP[1-3](AUX[1] VP[2-3](VT01[2] "
       "NP[3](N[3]))))) GLOM[4](CONJ[4]) GLOM[5-6](VP[5-6](VT01[5] NP[6](N[6]))))"},
      {"a prepositional phrase before the conjunction",
       {"of", "files", "and", "update", "indexes"},
       "GLOMTOP[0-4](GLOM[0-1](PP[0-1](PREP[0] NP[1](N[1]))) GLOM[2](CONJ[2]) "
       "GLOM[3-4](VP[3-4](VT01[3] NP[4](N[4]))))",
       {{3, kPlain}},
       "GLOMTOP[0-4](GLOM[0-1](PP[0-1](PREP[0] NP[1](N[1]))) GLOM[2](CONJ[2]) "
       "GLOM[3-4](VP[3-4](VT01[3] NP[4](N[4]))))"},
  });
}

}  // namespace
