// CF groups of the temporary dictionary: linking, relinking, where features and paraphrases are
// read and written, and members in other entries.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/temporary/CannotSetThatOnCF.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "support/TestEntryBuilder.h"

namespace {

// Four fine parts of speech, one in each of the entries "b", "f", "g" and "h", so that every
// group reaches across entries and each member can be named by its entry's headword.
class CFGroups : public ::testing::Test {
 protected:
  CFGroups() {
    for (const char* name : {"b", "f", "g", "h"}) {
      TestEntryBuilder builder(dictionary, name);
      builder.FinePOS("N");
      finePOS.emplace(name, builder.CurrentFinePOS());
    }
  }

  FinePOS_EX& At(char name) { return finePOS.at(std::string(1, name)); }

  // SetCFBase (member, base).
  void Link(char member, char base) {
    At(member).GetRep()->SetCFBase(At(member).GetIndex(), At(base));
  }

  // "b=bgf f=bgf g=bgf h=h": each fine POS with the members of its group, base first, named by
  // the entries the iterator's handles carry.
  std::string Groups() {
    std::string dump;
    for (auto& [name, fine] : finePOS) {
      if (!dump.empty()) dump += ' ';
      dump += name + "=";
      std::string members;
      for (const FinePOS_EX& member : CollectAll(fine.GetRep()->GetCFs(fine.GetIndex()))) {
        members += Entry_EX(member.GetRep()).GetHeadword();
      }
      dump += members;
      const FinePOS_EX base = fine.GetRep()->GetCFBase(fine.GetIndex());
      EXPECT_EQ(Entry_EX(base.GetRep()).GetHeadword(), members.substr(0, 1))
          << "GetCFBase of " << name << " must be the first of GetCFs";
    }
    return dump;
  }

  Dictionary_EX dictionary = MakeTemporaryDictionary();
  std::map<std::string, FinePOS_EX> finePOS;
};

TEST_F(CFGroups, LinkingAndRelinking) {
  struct Case {
    std::vector<std::pair<char, char>> links;  // (member, base), in order
    std::string groups;
  };
  const std::vector<Case> cases = {
      {{}, "b=b f=f g=g h=h"},
      {{{'f', 'b'}}, "b=bf f=bf g=g h=h"},
      // A new member goes directly after the base.
      {{{'f', 'b'}, {'g', 'b'}}, "b=bgf f=bgf g=bgf h=h"},
      // Relinking the base into a member's group: the next member becomes the base of the rest,
      // and the member leaves that group to become the new group's base.
      {{{'f', 'b'}, {'g', 'b'}, {'b', 'f'}}, "b=fb f=fb g=g h=h"},
      // A base with members joining another group leaves its members to the next of them.
      {{{'f', 'b'}, {'g', 'b'}, {'b', 'h'}}, "b=hb f=gf g=gf h=hb"},
      // Linking to a member of another group takes that member out to be a base.
      {{{'f', 'b'}, {'g', 'b'}, {'h', 'g'}}, "b=bf f=bf g=gh h=gh"},
      {{{'f', 'b'}, {'g', 'f'}}, "b=b f=fg g=fg h=h"},
      // A member made its own base is a group of its own.
      {{{'f', 'b'}, {'g', 'b'}, {'f', 'f'}}, "b=bg f=f g=bg h=h"},
      // Linking to the base one already has, or a base to itself, changes nothing.
      {{{'f', 'b'}, {'g', 'b'}, {'f', 'b'}}, "b=bgf f=bgf g=bgf h=h"},
      {{{'f', 'b'}, {'b', 'b'}}, "b=bf f=bf g=g h=h"},
  };
  for (const Case& c : cases) {
    for (auto& [name, fine] : finePOS) Link(name[0], name[0]);  // back to single groups
    for (auto [member, base] : c.links) Link(member, base);
    std::string links;
    for (auto [member, base] : c.links) links += std::string(1, member) + "->" + base + " ";
    EXPECT_EQ(Groups(), c.groups) << "after " << links;
  }
}

TEST_F(CFGroups, FeaturesAndParaphrasesAreTheBases) {
  EntryRep_EX* b = At('b').GetRep();
  const uint32_t fpB = At('b').GetIndex();
  const Paraphrase_EX para = b->AddParaphrase(fpB);
  b->SetFeatures(fpB, {{7, 1}, {9, 0}});
  Link('f', 'b');

  EntryRep_EX* f = At('f').GetRep();
  const uint32_t fpF = At('f').GetIndex();
  EXPECT_EQ(f->GetFeatureCount(fpF), 2u);
  EXPECT_EQ(f->GetFeatures(fpF), (std::vector<FeatureSetting>{{7, 1}, {9, 0}}));
  std::vector<Paraphrase_EX> paraphrases = CollectAll(f->GetParaphrases(fpF));
  ASSERT_EQ(paraphrases.size(), 1u);
  EXPECT_TRUE(SameRecord(paraphrases[0], para));
  EXPECT_EQ(Entry_EX(paraphrases[0].GetRep()).GetHeadword(), "b");
  EXPECT_TRUE(SameRecord(paraphrases[0].GetFinePOS(), At('b')));

  // A member's own fields are its own.
  f->SetGrammarSymbol(fpF, 22);
  EXPECT_EQ(b->GetGrammarSymbol(fpB), FindGrammarSymbol("N"));
  EXPECT_EQ(f->GetGrammarSymbol(fpF), 22);
}

TEST_F(CFGroups, AMemberRefusesFeaturesAndParaphrases) {
  EntryRep_EX* b = At('b').GetRep();
  const Paraphrase_EX para = b->AddParaphrase(At('b').GetIndex());
  b->SetFeatures(At('b').GetIndex(), {{7, 1}});
  Link('f', 'b');

  EntryRep_EX* f = At('f').GetRep();
  const uint32_t fpF = At('f').GetIndex();
  EXPECT_THROW(f->AddParaphrase(fpF), CannotSetThatOnCF);
  EXPECT_THROW(f->SetFeatures(fpF, {}), CannotSetThatOnCF);
  EXPECT_THROW(f->RemoveParaphrase(fpF, para), CannotSetThatOnCF);
  EXPECT_EQ(CollectAll(f->GetParaphrases(fpF)).size(), 1u);
  EXPECT_EQ(f->GetFeatureCount(fpF), 1u);
}

TEST_F(CFGroups, DataStaysWithTheRecordItWasSetOn) {
  EntryRep_EX* b = At('b').GetRep();
  b->AddParaphrase(At('b').GetIndex());
  b->SetFeatures(At('b').GetIndex(), {{7, 1}});
  Link('f', 'b');
  Link('b', 'f');  // b is now a member of f's group and answers f's (empty) data
  EXPECT_TRUE(b->GetParaphrases(At('b').GetIndex()).AtEnd());
  EXPECT_EQ(b->GetFeatureCount(At('b').GetIndex()), 0u);

  Link('b', 'b');  // its own base again: its paraphrase and features are back
  EXPECT_EQ(CollectAll(b->GetParaphrases(At('b').GetIndex())).size(), 1u);
  EXPECT_EQ(b->GetFeatureCount(At('b').GetIndex()), 1u);
}

TEST_F(CFGroups, RemovingTheBaseLeavesTheNextMemberAsBase) {
  Link('f', 'b');
  Link('g', 'b');
  At('b').GetRep()->RemoveFinePOS(At('b'));
  finePOS.erase("b");
  EXPECT_EQ(Groups(), "f=gf g=gf h=h");
}

TEST_F(CFGroups, ADeadEntrysMembersFormTheirOwnGroups) {
  Link('f', 'b');
  Link('g', 'b');
  Link('h', 'f');  // b and g in b=bg, f and h in f=fh
  {
    Entry_EX b(At('b').GetRep());
    Entry_EX f(At('f').GetRep());
    finePOS.erase("b");
    finePOS.erase("f");
    dictionary.GetRep()->RemoveEntry(b);
    dictionary.GetRep()->RemoveEntry(f);
  }
  EXPECT_EQ(Groups(), "g=g h=h");
}

TEST(CFGroupsAcrossDictionaries, AGroupMayReachIntoAnotherTemporaryDictionary) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder word(dictionary, "word");
  word.FinePOS("N");
  Dictionary_EX other = MakeTemporaryDictionary();
  TestEntryBuilder elsewhere(other, "word");
  elsewhere.FinePOS("N");
  word.Entry().GetRep()->SetCFBase(word.CurrentFinePOS().GetIndex(), elsewhere.CurrentFinePOS());
  EXPECT_EQ(CollectAll(word.Entry().GetRep()->GetCFs(word.CurrentFinePOS().GetIndex())).size(), 2u);
}

}  // namespace
