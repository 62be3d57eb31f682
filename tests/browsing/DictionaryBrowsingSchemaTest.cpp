// The browsing schema's fixed answers.
#include "browsing/DictionaryBrowsingSchema.h"

#include "browsing/StringArrayValue.h"
#include "core/preferences/ITranslationPreferences.h"
#include "core/symbols/UserSemantics.h"
#include "platform/HResult.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Names = std::vector<std::u16string>;

// The helpers take pointers to interface methods, so one helper serves the properties of both
// languages. Each checks the result code, copies the answer into standard types and frees the COM
// value before it returns.
class DictionaryBrowsingSchemaTest : public ::testing::Test {
protected:
  using ListProperty = HRESULT (IDictionaryBrowsingSchema::*)(BSTR, VARIANT*);

  Names List(ListProperty property, const char16_t* argument) {
    const ScopedBstr name(argument);
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ((schema_.Get()->*property)(name.Get(), &value), S_OK);
    // An empty list must also arrive as an array of strings and not as an empty VARIANT.
    EXPECT_EQ(value.vt, VT_ARRAY | VT_BSTR);
    Names names = SafeArrayOfBSTRToWStrings(value);
    VariantClear(&value);
    return names;
  }
  // Overload for properties that take no argument. The number of arguments at the call decides
  // which of the two is chosen.
  Names List(HRESULT (IDictionaryBrowsingSchema::*property)(VARIANT*)) {
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ((schema_.Get()->*property)(&value), S_OK);
    Names names = SafeArrayOfBSTRToWStrings(value);
    VariantClear(&value);
    return names;
  }
  int32_t Shown(HRESULT (IDictionaryBrowsingSchema::*property)(BSTR, int32_t*),
                const char16_t* argument) {
    const ScopedBstr name(argument);
    // The starting value is neither 0 nor 1, so a getter that writes nothing cannot pass for an
    // answer.
    int32_t shown = -1;
    EXPECT_EQ((schema_.Get()->*property)(name.Get(), &shown), S_OK);
    return shown;
  }

  // The object returned by MakeComObject is a temporary, and only its raw pointer is passed on.
  // The member must hold a reference of its own to keep the schema alive through the test.
  ComPtr<IDictionaryBrowsingSchema> schema_{
      MakeComObject<DictionaryBrowsingSchema>().Get()};
};

TEST_F(DictionaryBrowsingSchemaTest, IdentityAndLanguages) {
  ComPtr<IDispatch> dispatch;
  ComPtr<IUnknown> unknown;
  ComPtr<IDictionaryBrowsingSchema> schema;
  EXPECT_EQ(QueryInterfaceInto(schema_.Get(), IID_IDispatch, dispatch), S_OK);
  EXPECT_EQ(QueryInterfaceInto(schema_.Get(), IID_IUnknown, unknown), S_OK);
  EXPECT_EQ(QueryInterfaceInto(schema_.Get(), IID_IDictionaryBrowsingSchema, schema), S_OK);
  // Both pointers are compared as IUnknown, since COM promises one address for that interface
  // alone.
  EXPECT_EQ(static_cast<IUnknown*>(dispatch.Get()), unknown.Get());
  EXPECT_EQ(schema.Get(), schema_.Get());
  ComPtr<IDispatch> none;
  EXPECT_EQ(QueryInterfaceInto(schema_.Get(), IID_ITranslationPreferences2, none), E_NOINTERFACE);
  EXPECT_EQ(schema_->QueryInterface(IID_IDispatch, nullptr), E_POINTER);

  ScopedBstr language;
  EXPECT_EQ(schema_->get_SourceLanguage(language.Receive()), S_OK);
  EXPECT_EQ(BstrToString(language.Get()), u"English");
  EXPECT_EQ(schema_->get_TranslationLanguage(language.Receive()), S_OK);
  EXPECT_EQ(BstrToString(language.Get()), u"Spanish");
}

TEST_F(DictionaryBrowsingSchemaTest, PartsOfSpeechAndInflections) {
  // The comparison covers the order as well as the names, and both languages must give the same
  // list.
  const Names pos = {u"Noun",        u"Verb",        u"Adjective",            u"Adverb",
                     u"Preposition", u"Conjunction", u"Prepositional Phrase", u"Special"};
  EXPECT_EQ(List(&IDictionaryBrowsingSchema::get_SourcePOSVector), pos);
  EXPECT_EQ(List(&IDictionaryBrowsingSchema::get_TranslationPOSVector), pos);

  const Names noun = {u"Singular", u"Plural"};
  EXPECT_EQ(List(&IDictionaryBrowsingSchema::get_SourceInflectionNames, u"Noun"), noun);
  EXPECT_EQ(List(&IDictionaryBrowsingSchema::get_TranslationInflectionNames, u"Noun"), noun);
  // For verbs the two languages use different names, which already shows in the first one:
  // Infinitive for the source and Verb Base Form for the translation.
  EXPECT_EQ(List(&IDictionaryBrowsingSchema::get_SourceInflectionNames, u"Verb").front(),
            u"Infinitive");
  EXPECT_EQ(List(&IDictionaryBrowsingSchema::get_TranslationInflectionNames, u"Verb").front(),
            u"Verb Base Form");
  // Letter case counts, and an unknown or empty part of speech gives S_OK with an empty list
  // instead of an error.
  EXPECT_TRUE(List(&IDictionaryBrowsingSchema::get_SourceInflectionNames, u"noun").empty());
  EXPECT_TRUE(List(&IDictionaryBrowsingSchema::get_SourceInflectionNames, u"").empty());
}

TEST_F(DictionaryBrowsingSchemaTest, PreferredShownInflections) {
  // The source side answers 1 even for a name it cannot know. The translation side below does look
  // at the name: Singular gives 1, while singular and the empty name give 0.
  EXPECT_EQ(Shown(&IDictionaryBrowsingSchema::get_SourceInflectionNamePreferredShown, u"nonsense"),
            1);
  const struct {
    const char16_t* name;
    int32_t shown;
  } cases[] = {{u"Past", 0}, {u"Special POS", 1}, {u"singular", 0}, {u"Singular", 1},
               {u"Verb Base Form", 1}, {u"", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(&IDictionaryBrowsingSchema::get_TranslationInflectionNamePreferredShown,
                    c.name),
              c.shown);
  }
}

TEST_F(DictionaryBrowsingSchemaTest, SemanticSlotsAndAtoms) {
  // A part of speech without slots gives an empty list. Where there are slots, as for Verb, their
  // names are the numbers counted from 1.
  EXPECT_TRUE(List(&IDictionaryBrowsingSchema::get_SemanticSlotNames, u"Adverb").empty());
  EXPECT_EQ(List(&IDictionaryBrowsingSchema::get_SemanticSlotNames, u"Verb"),
            (Names{u"1", u"2", u"3"}));
  const Names atoms = List(&IDictionaryBrowsingSchema::get_SemanticAtomNames);
  ASSERT_EQ(atoms.size(), UserSemantics::LabelCount());
  // Equal sizes would also hold if both lists were empty, and front and back need at least one
  // element, so the test stops here in that case.
  ASSERT_FALSE(atoms.empty());
  EXPECT_EQ(atoms.front(), UserSemantics::LabelAt(0));
  EXPECT_EQ(atoms.back(), UserSemantics::LabelAt(UserSemantics::LabelCount() - 1));
}

}  // namespace
