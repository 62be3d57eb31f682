// Opening the dictionaries a preferences object names, and the accessor over the result.
#include "server/engine/DictionarySetFromPreferences.h"
#include "server/engine/LocalPreferences.h"

#include "support/DictionarySetFiles.h"
#include "support/FakePreferences.h"

#include "core/files/FileException.h"
#include "core/files/LongPath.h"
#include "dictionary/model/DictionaryRep_.h"
#include "server/DictionarySetExceptions.h"

#include <gtest/gtest.h>

using platform::ComPtr;

namespace {

// The tests store locators under numbered tags in a fake preferences object, run the opening code
// over them with files made by files_, and then check the dictionary numbers, recorded names or
// exception types that come out. Each test gets a new fixture, but within one test the stored tags
// build up from one call to the next.
class DictionarySetFromPreferencesTest : public ::testing::Test {
protected:
  // Tags count from Dictionary_0 in argument order. Old values are overwritten, not removed, so a
  // list shorter than the one before it would leave the higher-numbered tags in place; the tests
  // here list the same number or more each time.
  void List(std::initializer_list<std::string> locators) {
    int n = 0;
    for (const std::string& locator : locators) {
      preferences_->values[u"Dictionary_" + platform::Utf8ToUtf16(std::to_string(n++))] =
          platform::Utf8ToUtf16(locator);
    }
  }

  // The flag has to be in the set before the call, because OpenDictionaries receives it only
  // through the set. The null error object means a failure shows itself to the test as an
  // exception alone.
  PreferencesDictionarySet Open(bool allowNoSystemDictionary = false) {
    PreferencesDictionarySet set;
    set.allowNoSystemDictionary = allowNoSystemDictionary;
    OpenDictionaries(set, preferences_->AsUnknown(), nullptr);
    return set;
  }

  // Keeps the order of the set, so comparing the result checks the opening order as well as the
  // numbers.
  static std::vector<uint16_t> Numbers(const PreferencesDictionarySet& set) {
    std::vector<uint16_t> numbers;
    for (const Dictionary_EX& dictionary : set.dictionaries) {
      numbers.push_back(dictionary.GetRep()->GetDictionaryNumber());
    }
    return numbers;
  }

  DictionarySetFiles files_;
  ComPtr<FakePreferences> preferences_{
      ComPtr<FakePreferences>::Adopt(new FakePreferences(FakePreferences::Answers::Both))};
};

TEST_F(DictionarySetFromPreferencesTest, OpensEachKindAndNumbersUserDictionaries) {
  const std::string technical = files_.WriteCompiled("Tech.tdes", 7, 1);
  const std::string first = files_.CreateUserDictionary("First.qbues");
  const std::string second = files_.CreateUserDictionary("Second.QBUES");
  // The four locators mix plain paths with file URLs and lower with upper case suffixes, and the
  // system path is one the test never makes. The suffix alone has to settle the kind.
  List({"/elsewhere/Other.SDES", "file:///" + technical, first, "file:///" + second});

  const PreferencesDictionarySet set = Open();
  // Compiled dictionaries keep their own numbers, here 1 and 7, while user dictionaries get 10001
  // and 10002 in the order they are listed.
  EXPECT_EQ(Numbers(set), (std::vector<uint16_t>{1, 7, 10001, 10002}));
  // The system locator is recorded under its builtin name whatever path was given, and the first
  // user dictionary, listed without a prefix, gains one.
  EXPECT_EQ(set.registeredNames,
            (std::vector<std::string>{"builtin://Quenbrook E to S Dictionary.sdes",
                                      "file:///" + technical, "file:///" + first,
                                      "file:///" + second}));
  EXPECT_EQ(set.registeredNumbers, (std::vector<int32_t>{1, 7, 10001, 10002}));

  // The accessor reads the same stored tags, so its record has to agree with the set opened
  // directly.
  LocalPreferences local(static_cast<ITranslationPreferences2*>(preferences_.Get()), nullptr, false);
  const DictionaryListRecord record = local.GetDictionary().record;
  EXPECT_EQ(record.names, set.registeredNames);
  EXPECT_EQ(record.numbers, (std::vector<uint16_t>{1, 7, 10001, 10002}));
  EXPECT_EQ(local.CopyDecorePrefs().dictionaries.size(), 4u);
}

TEST_F(DictionarySetFromPreferencesTest, SystemDictionaryRules) {
  List({files_.WriteCompiled("Tech.tdes", 7, 1)});
  EXPECT_THROW(Open(), NoSystemDictionarySpecified);
  EXPECT_EQ(Open(/*allowNoSystemDictionary=*/true).dictionaries.size(), 1u);

  List({"a.sdes", "b.sdes"});
  EXPECT_THROW(Open(), TooManySystemDictionariesSpecified);

  // Both files carry number 7. Naming one path twice is accepted and keeps both entries, which
  // gives 3 dictionaries; two different paths with the same number are refused.
  const std::string same = files_.WriteCompiled("Same.tdes", 7, 1);
  const std::string other = files_.WriteCompiled("Other.tdes", 7, 1);
  List({"x.sdes", same, same});
  EXPECT_EQ(Open().dictionaries.size(), 3u);
  List({"x.sdes", same, other});
  EXPECT_THROW(Open(), MoreThanOneTDWithSameIDSpecified);
}

TEST_F(DictionarySetFromPreferencesTest, FileFailuresNameTheDictionary) {
  const std::string text = files_.File("words.txt");
  List({"x.sdes", text});
  try {
    Open();
    FAIL() << "a dictionary of no known kind was opened";
  } catch (const FileException& failure) {
    EXPECT_EQ(std::string(failure.FileName()), text);
  }
  const std::string missing = files_.File("Missing.qbues");
  List({"x.sdes", missing});
  // Both a normal return and a FileException fail the test; only a thrown int32_t, the type an
  // HRESULT travels as, lets it pass.
  try {
    Open();
    FAIL() << "a missing user dictionary was opened";
  } catch (const FileException&) {
    FAIL() << "the open-file table reports a missing file as its HRESULT";
  } catch (int32_t) {
  }
}

// The three steps add to the same tags: learning without a directory, then with a relative one,
// then with a file URL that holds a full path.
TEST_F(DictionarySetFromPreferencesTest, LearningNeedsAFullPathDirectory) {
  List({"x.sdes", files_.CreateUserDictionary("User.qbues")});
  preferences_->values[u"UseLearning"] = u"1";
  EXPECT_THROW(Open(), UseLearningButNoLearningDirectorySpecified);
  preferences_->values[u"LearningDirectory"] = u"relative/learn";
  EXPECT_THROW(Open(), LearningDirectoryNotFullPath);
  preferences_->values[u"LearningDirectory"] =
      platform::Utf8ToUtf16("file:///" + files_.File("learn"));
  const PreferencesDictionarySet set = Open();
  ASSERT_EQ(set.dictionaries.size(), 2u);
  EXPECT_NE(set.dictionaries[1].GetLearningInterface(/*requireAvailable=*/false), nullptr);
}

TEST_F(DictionarySetFromPreferencesTest, DefaultSystemDictionaryOfTheProgramDirectory) {
  EXPECT_EQ(OpenDefaultSystemDictionary().GetRep()->GetDictionaryNumber(),
            DictionarySetFiles::kSystemNumber);
  // The removal has to follow the successful opening. The failure after it shows that the second
  // call goes back to the file instead of reusing the first result.
  std::remove(files_.File("Quenbrook E to S Dictionary.sdes").c_str());
  EXPECT_THROW(OpenDefaultSystemDictionary(), FileException);
}

TEST_F(DictionarySetFromPreferencesTest, RecordedNames) {
  // The prefix is put before the path as it stands, so an absolute path keeps its own "/".
  EXPECT_EQ(RecordedDictionaryName("/d/User.qbues"), "file:////d/User.qbues");
  // A name that already has the prefix is left alone, so recording it twice does not add a second
  // one.
  EXPECT_EQ(RecordedDictionaryName("file:////d/User.qbues"), "file:////d/User.qbues");
  EXPECT_EQ(RecordedDictionaryName("d/User.qbues"), "file:///d/User.qbues");
  EXPECT_EQ(RecordedDictionaryName("C:\\x\\Sys.Sdes"), "builtin://Quenbrook E to S Dictionary.sdes");
  // The dot belongs to a directory name, so it does not start an extension; only the last path
  // component counts.
  EXPECT_EQ(PathExtension("/a.b/c"), "");
  EXPECT_EQ(PathExtension("C:\\a\\c.tdes"), ".tdes");
}

}  // namespace
