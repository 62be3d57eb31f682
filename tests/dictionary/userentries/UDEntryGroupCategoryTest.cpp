// The category of a user-dictionary entry read through its automation interface.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/userentries/UDCategoryTable.h"
#include "dictionary/userentries/UDEntryGroupCategory.h"
#include "support/FakeUDEntryGroup.h"

namespace {

// Owns one reference to a fake entry.
class EntryHolder {
 public:
  // The new object starts with one reference, which the holder takes over without another AddRef.
  EntryHolder() : entry_(new FakeUDEntryGroup) {}
  // The reference is given back through Release and not with delete, since the object's lifetime
  // is governed by its count.
  ~EntryHolder() { entry_->Release(); }
  // A copy would release the same reference a second time, so copying is ruled out.
  EntryHolder(const EntryHolder&) = delete;
  EntryHolder& operator=(const EntryHolder&) = delete;
  FakeUDEntryGroup* operator->() const { return entry_; }
  FakeUDEntryGroup* get() const { return entry_; }

 private:
  FakeUDEntryGroup* entry_;
};

// The numbers are signed and the forms UTF-16, as the entry's interface has them, whereas the
// plain choices use unsigned numbers and byte strings.
void Fill(FakeUDEntryGroup* entry, int32_t pos, int32_t verbType, int32_t subTypeB,
          int32_t adjectiveType, std::vector<std::u16string> forms) {
  entry->pos = pos;
  entry->verbType = verbType;
  entry->subTypeB = subTypeB;
  entry->adjectiveType = adjectiveType;
  // Forms beyond those given are not cleared, so an entry filled twice could keep a participle
  // from the first time. The tests therefore fill a new entry for each case.
  for (std::size_t i = 0; i < forms.size(); ++i) entry->sourceForms[i] = forms[i];
}

std::string RowName(std::optional<uint32_t> row) {
  return row ? UDCategoryTable()[*row].grammarCodeRow : "(none)";
}

TEST(UDEntryGroupCategory, CategoriesOfEntries) {
  const struct {
    const char* what;
    int32_t pos, verbType, subTypeB, adjectiveType;
    std::vector<std::u16string> forms;
    int32_t form;
    std::optional<uint32_t> row;
  } cases[] = {
      {"combined past", 4, 5, 0, 0, {u"walk", u"walked", u"", u"walks"}, 1, 12},
      {"separate past", 4, 5, 0, 0, {u"go", u"went", u"gone", u"goes"}, 1, 9},
      {"separate participle", 4, 5, 0, 0, {u"go", u"went", u"gone", u"goes"}, 2, 10},
      {"proper noun", 3, 0, 0, 0, {u"Smith", u"Smiths"}, 0, 5},
      {"proper noun plural", 3, 0, 0, 0, {u"Smith", u"Smiths"}, 1, 6},
      {"accented capital", 3, 0, 0, 0, {u"\u00C9tude"}, 0, 3},
      {"adverb", 2, 0, 0, 0, {u"Fast"}, 0, 2},
      {"adverbial preposition", 6, 0, 2, 0, {u"inside"}, 0, 63},
      {"prepositional phrase", 7, 0, 0, 0, {u"in time"}, 0, 64},
      {"adjective without a type", 1, 0, 0, 0, {u"red"}, 0, std::nullopt},
      {"verb without a type", 4, 0, 0, 0, {u"go"}, 0, std::nullopt},
      {"preposition without a type", 6, 0, 0, 0, {u"in"}, 0, std::nullopt},
      {"plural of an adverb", 2, 0, 0, 0, {u"fast", u"fast"}, 1, std::nullopt},
      {"no such part of speech", 9, 0, 0, 0, {u"x"}, 0, std::nullopt},
      {"negative part of speech", -3, 0, 0, 0, {u"x"}, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    EntryHolder entry;
    Fill(entry.get(), c.pos, c.verbType, c.subTypeB, c.adjectiveType, c.forms);
    const std::optional<uint32_t> row = LookupUDCategory(entry.get(), c.form);
    EXPECT_EQ(row, c.row) << c.what << ": got " << RowName(row);
    // The row is checked against the count only when there is one, since reading an empty optional
    // is undefined.
    if (row) {
      EXPECT_LT(*row, kUDCategoryCount);
    }
  }
}

// Through the interface, every combination of choices gets the row that the plain choices get.
TEST(UDEntryGroupCategory, AgreesWithTheLookupFromPlainChoices) {
  // The first set has an empty participle and small letters, the second a participle of its own
  // and capitals, and the third no text at all. Together they reach both the split of the past
  // forms and the split of the nouns.
  const std::vector<std::vector<std::u16string>> formSets = {
      {u"walk", u"walked", u"", u"walks", u"walking"},
      {u"Go", u"Went", u"Gone", u"Goes", u"Going"},
      {u"", u"", u"", u"", u""},
  };
  // The ranges run past the valid values on purpose: parts of speech 0 and 8 and verb type 10 have
  // no category, and both lookups must agree on that too. This makes 9 * 11 * 4 * 4 * 3 = 4752
  // entries with five forms each, or 23760 comparisons.
  for (int32_t pos = 0; pos <= 8; ++pos)
    for (int32_t verbType = 0; verbType <= 10; ++verbType)
      for (int32_t subTypeB = 0; subTypeB <= 3; ++subTypeB)
        for (int32_t adjectiveType = 0; adjectiveType <= 3; ++adjectiveType)
          for (const auto& forms : formSets) {
            EntryHolder entry;
            Fill(entry.get(), pos, verbType, subTypeB, adjectiveType, forms);
            UDCategoryChoices choices;
            choices.pos = static_cast<uint32_t>(pos);
            choices.verbType = static_cast<uint32_t>(verbType);
            choices.subTypeB = static_cast<uint32_t>(subTypeB);
            choices.adjectiveType = static_cast<uint32_t>(adjectiveType);
            for (std::size_t i = 0; i < forms.size(); ++i) {
              // Copying each UTF-16 unit into a char is correct here because the forms are plain
              // ASCII. Other text would need a real conversion to code page 1252.
              choices.sourceForms[i] = std::string(forms[i].begin(), forms[i].end());
            }
            // The loop stops before 5, where the two lookups differ: the plain one returns no row,
            // while the entry refuses the index and the lookup throws.
            for (int32_t form = 0; form < 5; ++form) {
              // ASSERT ends the test at the first difference, which the printed choices identify,
              // instead of reporting thousands.
              ASSERT_EQ(LookupUDCategory(entry.get(), form),
                        LookupUDCategory(choices, static_cast<uint32_t>(form)))
                  << pos << " " << verbType << " " << subTypeB << " " << adjectiveType << " "
                  << form;
            }
          }
}

TEST(UDEntryGroupCategory, AFailedReadIsThrownAsItsResult) {
  const platform::HRESULT failure = platform::MakeHResult(0x80070666u);
  for (const char* getter :
       {"get_POS", "get_VerbType", "get_SubTypeB", "get_AdjectiveType", "get_SourceInflection"}) {
    EntryHolder entry;
    // A verb asked for its past needs the source forms as well as the choices, so each getter in
    // the list is reached. That includes get_AdjectiveType, whose failure counts although a verb
    // has no adjective type.
    Fill(entry.get(), 4, 5, 0, 0, {u"go", u"went", u"gone"});
    entry->failures[getter] = failure;
    // The exception is caught by hand because its value matters: it must be the getter's own
    // result, which EXPECT_THROW would not compare.
    try {
      (void)LookupUDCategory(entry.get(), 1);
      ADD_FAILURE() << getter << " failed unnoticed";
    } catch (int32_t thrown) {
      EXPECT_EQ(thrown, failure) << getter;
    }
  }
  // A form index the entry refuses.
  EntryHolder entry;
  Fill(entry.get(), 3, 0, 0, 0, {u"cat"});
  try {
    (void)LookupUDCategory(entry.get(), 5);
    ADD_FAILURE() << "form 5 was read";
  } catch (int32_t thrown) {
    EXPECT_EQ(thrown, platform::E_FAIL);
  }
  // A null entry is reported by an exception too, so a caller can tell it from an entry without a
  // category.
  EXPECT_THROW((void)LookupUDCategory(nullptr, 0), int32_t);
  // The holder's reference is the only one left, so the lookup that threw kept none.
  EXPECT_EQ(entry->References(), 1u);
}

TEST(UDEntryGroupCategory, SourceFormsInCodePage1252) {
  EntryHolder entry;
  Fill(entry.get(), 3, 0, 0, 0, {u"Stra\u00DFe \u0100", u""});
  // U+00DF is the byte 0xDF in code page 1252, while U+0100 has no place there and becomes a
  // question mark. The literal is split because the hex escape would otherwise take the following
  // "e" as another digit.
  EXPECT_EQ(GetUDSourceInflectionA(entry.get(), 0), "Stra\xDF" "e ?");
  EXPECT_EQ(GetUDSourceInflectionA(entry.get(), 1), "");
  EXPECT_THROW(GetUDSourceInflectionA(entry.get(), -1), int32_t);
  EXPECT_THROW(GetUDSourceInflectionA(nullptr, 0), int32_t);
  // Only the forms the lookup needs are read: the form asked for, and form 2 of a verb.
  EntryHolder noun;
  Fill(noun.get(), 3, 0, 0, 0, {u"cat", u"cats"});
  EXPECT_EQ(LookupUDCategory(noun.get(), 1), std::optional<uint32_t>(4));
  // A noun needs just the form asked for, because its participle slot plays no part.
  EXPECT_EQ(noun->reads["get_SourceInflection"], 1);
  EntryHolder verb;
  Fill(verb.get(), 4, 1, 0, 0, {u"take", u"took", u"taken"});
  EXPECT_EQ(LookupUDCategory(verb.get(), 2), std::optional<uint32_t>(16));
  // Here the form asked for is form 2 itself, and it is still read twice: once as the form and
  // once to see whether the verb has a participle.
  EXPECT_EQ(verb->reads["get_SourceInflection"], 2);
}

}  // namespace
