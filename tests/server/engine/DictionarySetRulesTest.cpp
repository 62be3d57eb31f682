// The rules a dictionary set must follow, seen as a client sees them: through a preferences
// object's validation, with the engine's error codes reported to the client's error object.
#include "server/engine/DictionarySetFromPreferences.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/TranslationPreferences.h"

#include "support/DictionarySetFiles.h"
#include "support/RecordingTranslationError.h"

#include "core/files/LearningWeightsPath.h"
#include "dictionary/model/DictionaryRep_.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "server/preferences/PreferenceTags.h"
#include "userdict/com/UDFileEJROT.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// The name expected in the record for a system dictionary, whatever locator the client gave.
constexpr char kBuiltinSystemName[] = "builtin://Quenbrook E to S Dictionary.sdes";

// Works on the engine's own preferences object instead of a fake. A test writes tags with List and
// Put, then either validates the object, with reports collected in errors_, or reads the opened
// set through LocalPreferences.
class DictionarySetRulesTest : public ::testing::Test {
protected:
  // EXPECT is used because the fatal ASSERT macros return from the function and cannot be used in
  // a constructor. Both pointers end up referring to one object through two interfaces.
  DictionarySetRulesTest() {
    EXPECT_EQ(TranslationPreferences::Create(object_.Receive()), S_OK);
    EXPECT_EQ(QueryInterfaceInto(object_.Get(), IID_ITranslationPreferences2, preferences_), S_OK);
  }

  // A failed ASSERT leaves only this helper, not the calling test.
  void Put(std::u16string_view tag, const std::string& value) {
    const ScopedBstr tagText(tag);
    const ScopedBstr valueText(Utf8ToUtf16(value));
    ASSERT_EQ(preferences_->put_Preference(tagText.Get(), valueText.Get()), S_OK);
  }

  // Clears every tag first, so nothing from an earlier case remains. For the same reason learning
  // tags have to be put after this call, or they would be lost.
  void List(const std::vector<std::string>& locators) {
    ASSERT_EQ(preferences_->ClearAllPreferences(), S_OK);
    for (std::size_t n = 0; n < locators.size(); ++n) {
      Put(DictionaryTag(static_cast<int32_t>(n)), locators[n]);
    }
  }

  HRESULT Validate() { return preferences_->Validate(ErrorObject()); }

  // The pointer is borrowed from errors_ and carries no reference of its own.
  IDispatch* ErrorObject() { return static_cast<ITranslationError*>(errors_.Get()); }

  // The first argument of a report, when it is text.
  static std::optional<std::string> TextArgument(const RecordingTranslationError::Report& report) {
    // The value of a VARIANT is a union, so bstrVal may be read only once vt says that it holds
    // text.
    const VARIANT* argument = report.arguments[0].Get();
    if (argument->vt != VT_BSTR) return std::nullopt;
    return Utf16ToUtf8(BstrToString(argument->bstrVal));
  }

  // Declared first and so destroyed last, after the COM pointers below have let go of their
  // objects.
  DictionarySetFiles files_;
  ComPtr<IDispatch> object_;
  ComPtr<ITranslationPreferences2> preferences_;
  ComPtr<RecordingTranslationError> errors_ = MakeComObject<RecordingTranslationError>();
};

TEST_F(DictionarySetRulesTest, EverySystemLocatorOpensTheProgramDirectorysDictionary) {
  // Absolute, relative, URL and builtin forms with differing letter case all have to lead to the
  // same dictionary. None of the paths is created, so opening them literally would fail.
  for (const std::string locator :
       {"C:\\anything\\Other.SDES", "file:///C:\\d\\Sys.sdes", "/nowhere/at/all.sdes",
        "relative.Sdes", "builtin://Quenbrook E to S Dictionary.sdes"}) {
    List({locator});
    LocalPreferences local(object_.Get(), nullptr, false);
    const DictionaryListRecord record = local.GetDictionary().record;
    EXPECT_EQ(record.names, std::vector<std::string>{kBuiltinSystemName}) << locator;
    EXPECT_EQ(record.numbers, std::vector<uint16_t>{DictionarySetFiles::kSystemNumber}) << locator;
    ASSERT_EQ(local.CopyDecorePrefs().dictionaries.size(), 1u) << locator;
  }
}

TEST_F(DictionarySetRulesTest, SetsAndTheirErrors) {
  const std::string system = "/d/Sys.sdes";
  const std::string user = files_.CreateUserDictionary("User.qbues");
  const std::string tech = files_.WriteCompiled("Tech.tdes", 7, 1);
  // Shares number 7 with tech but lies at another path, which separates a repeated locator
  // (accepted) from a clash of numbers (code 18).
  const std::string twin = files_.WriteCompiled("Twin.tdes", 7, 1);
  const std::string text = files_.File("words.txt");
  const std::string missing = files_.File("Missing.tdes");
  const std::string corrupt = files_.File("Corrupt.tdes");
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // dictionary is opened.
  std::ofstream(corrupt) << "not a compiled dictionary";
  const std::string learn = files_.File("learn");
  struct Case {
    const char* what;
    std::vector<std::string> locators;
    std::map<std::u16string, std::string> tags;
    HRESULT result;
    int32_t code;  // 0: nothing reported
    // Left empty when the argument is not to be checked; it does not mean that the report has to
    // come without one.
    std::optional<std::string> argument;
  };
  const Case cases[] = {
      {"system and user", {"file:///" + system, "file:///" + user}, {}, S_OK, 0, {}},
      {"two system", {system, "/e/Other.sdes"}, {}, E_FAIL, 12, {}},
      {"no system", {tech}, {}, E_FAIL, 11, {}},
      {"one technical twice", {system, tech, tech}, {}, S_OK, 0, {}},
      {"two technical, one number", {system, tech, twin}, {}, E_FAIL, 18, {}},
      {"learning without directory", {system}, {{u"UseLearning", "1"}}, E_FAIL, 17, {}},
      {"relative directory",
       {system},
       {{u"UseLearning", "1"}, {u"LearningDirectory", "learn"}},
       E_FAIL,
       26,
       "learn"},
      {"dotted directory",
       {system},
       {{u"UseLearning", "1"}, {u"LearningDirectory", files_.Directory() + "/x/../learn"}},
       E_FAIL,
       26,
       files_.Directory() + "/x/../learn"},
      {"file URL directory",
       {system, tech},
       {{u"UseLearning", "1"}, {u"LearningDirectory", "file:///" + learn}},
       S_OK,
       0,
       {}},
      {"trailing separator", {system}, {{u"UseLearning", "1"}, {u"LearningDirectory", learn + "/"}},
       S_OK, 0, {}},
      {"text file", {system, text}, {}, E_FAIL, 2, text},
      {"missing technical", {system, missing}, {}, E_FAIL, 2, missing},
      // Named after the dictionary, the failure keeps its class.
      {"corrupt technical", {system, corrupt}, {}, E_FAIL, 6, corrupt},
  };
  for (const Case& c : cases) {
    // The order matters: List wipes the previous case's tags, the extra tags follow, and the old
    // reports are dropped so that the count below belongs to this validation alone.
    List(c.locators);
    for (const auto& [tag, value] : c.tags) Put(tag, value);
    errors_->reports.clear();
    EXPECT_EQ(Validate(), c.result) << c.what;
    if (c.code == 0) {
      EXPECT_TRUE(errors_->reports.empty()) << c.what;
      continue;
    }
    // Fatal, unlike the checks around it, because the next lines read reports[0] and need it to
    // exist.
    ASSERT_EQ(errors_->reports.size(), 1u) << c.what;
    EXPECT_EQ(errors_->reports[0]->severity, 3) << c.what;
    EXPECT_EQ(errors_->reports[0]->code, c.code) << c.what;
    if (c.argument) {
      // A first argument that is not text comes back as nullopt, which differs from the expected
      // string and so fails here.
      EXPECT_EQ(TextArgument(*errors_->reports[0]), c.argument) << c.what;
    }
  }

  // A missing file named alone is the same failure.
  errors_->reports.clear();
  // The name goes in with the URL prefix, yet the report has to carry the plain path, just as it
  // does for a whole set.
  const ScopedBstr name(Utf8ToUtf16("file:///" + missing));
  EXPECT_EQ(preferences_->ValidateDictionary(name.Get(), ErrorObject()), E_FAIL);
  ASSERT_EQ(errors_->reports.size(), 1u);
  EXPECT_EQ(errors_->reports[0]->code, 2);
  EXPECT_EQ(TextArgument(*errors_->reports[0]), missing);
  // A technical dictionary passes by itself here, although a set holding only that dictionary is
  // refused with code 11.
  const ScopedBstr present(Utf8ToUtf16(tech));
  EXPECT_EQ(preferences_->ValidateDictionary(present.Get(), ErrorObject()), S_OK);
}

TEST_F(DictionarySetRulesTest, UserDictionariesAreNumberedAfterTheCounter) {
  const std::string first = files_.CreateUserDictionary("First.qbues");
  const std::string second = files_.CreateUserDictionary("Second.qbues");
  // One user dictionary is given as a URL and the other as a plain path; the form makes no
  // difference to the numbering.
  List({"file:///C:\\d\\Sys.sdes", "file:///" + first, second});
  LocalPreferences local(object_.Get(), nullptr, false);
  EXPECT_EQ(local.GetDictionary().record.numbers,
            (std::vector<uint16_t>{DictionarySetFiles::kSystemNumber, 10001, 10002}));

  // Allowed to lack a system dictionary, the others open as usual.
  List({first});
  LocalPreferences allowed(object_.Get(), nullptr, /*allowNoSystemDictionary=*/true);
  // Numbering starts over for each set: the same file is 10001 again, although the set above had
  // already used 10001 and 10002.
  EXPECT_EQ(allowed.GetDictionary().record.numbers, std::vector<uint16_t>{10001});
}

// A second process is needed to hold the file as another program would. The child opens it and
// signals on one pipe, the parent validates meanwhile, and a byte on the other pipe lets the child
// finish.
TEST_F(DictionarySetRulesTest, AUserDictionaryHeldByAnotherProcessNamesItsPath) {
  const std::string user = files_.CreateUserDictionary("Held.qbues");
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Holds the file open until the parent is done with it.
    int code = 1;
    try {
      // The pointer lives to the end of the try block, so the file stays open through the blocking
      // read below.
      const ComPtr<IUDFile> held = OpenUserDictionaryFile(Utf8ToUtf16(user), 1);
      char byte = 'r';
      // The ready byte is sent only after the opening has succeeded, and the read then waits for
      // the parent. The exit code becomes 0 only if both transfers worked.
      if (::write(ready[1], &byte, 1) == 1 && ::read(release[0], &byte, 1) == 1) code = 0;
    } catch (...) {
    }
    // Ends the child without running destructors or exit handlers, so its copy of the fixture and
    // of the test runner does no cleanup that belongs to the parent.
    std::_Exit(code);
  }
  char byte = 0;
  // Blocks until the child has the file open; validating earlier would race with the child's
  // opening.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);

  List({"x.sdes", user});
  EXPECT_EQ(Validate(), E_FAIL);
  ASSERT_EQ(errors_->reports.size(), 1u);
  EXPECT_EQ(errors_->reports[0]->code, 2);
  EXPECT_EQ(TextArgument(*errors_->reports[0]), user);

  // Has to come before waitpid: the child is still waiting for this byte, so the other order would
  // leave both processes waiting.
  ASSERT_EQ(::write(release[1], &byte, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit code 0 confirms that the child had really opened the file and kept it until it was
  // released.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const int end : {ready[0], ready[1], release[0], release[1]}) ::close(end);
}

TEST_F(DictionarySetRulesTest, LearningWeightsFilesAreNamedAfterEachDictionary) {
  const std::string learn = files_.File("learn");
  // The two names differ only after their first dot. Cutting there would leave "Med" for both and
  // make them share one weights file.
  const std::string first = files_.WriteCompiled("Med.A.tdes", 7, 1);
  const std::string second = files_.WriteCompiled("Med.B.tdes", 8, 1);
  for (const std::string& dictionary : {first, second}) {
    // Only the last extension is dropped: Med.A.tdes gives "Med.A- Weights.xml" in the learning
    // directory.
    EXPECT_EQ(OpenLearningWeights(dictionary.c_str(), learn.c_str()),
              learn + "/" + std::filesystem::path(dictionary).stem().string() + "- Weights.xml");
  }
  EXPECT_NE(OpenLearningWeights(first.c_str(), learn.c_str()),
            OpenLearningWeights(second.c_str(), learn.c_str()));

  List({"x.sdes", first, second});
  Put(u"UseLearning", "1");
  Put(u"LearningDirectory", learn);
  EXPECT_EQ(Validate(), S_OK);
  EXPECT_TRUE(errors_->reports.empty());
  LocalPreferences local(object_.Get(), nullptr, false);
  // Covers all three dictionaries, so the system dictionary is expected to have a learning
  // interface as well.
  for (const Dictionary_EX& dictionary : local.CopyDecorePrefs().dictionaries) {
    EXPECT_NE(dictionary.GetLearningInterface(/*requireAvailable=*/false), nullptr);
  }
}

TEST_F(DictionarySetRulesTest, AnUnusableLearningDirectoryWarnsOncePerCompiledDictionary) {
  // A directory below a plain file can be neither made nor written.
  const std::string plain = files_.File("plain");
  std::ofstream(plain) << "not a directory";
  // One system, one technical and one user dictionary. The two compiled ones warn once each and
  // the user dictionary does not, hence 3 dictionaries but 2 reports below.
  List({"x.sdes", files_.WriteCompiled("Tech.tdes", 7, 1), files_.CreateUserDictionary("U.qbues")});
  Put(u"UseLearning", "1");
  Put(u"LearningDirectory", plain + "/learn");

  LocalPreferences local(object_.Get(), ErrorObject(), false);
  // An unusable learning directory does not stop the opening; the whole set is still there.
  EXPECT_EQ(local.CopyDecorePrefs().dictionaries.size(), 3u);
  ASSERT_EQ(errors_->reports.size(), 2u);
  for (const auto& report : errors_->reports) {
    EXPECT_EQ(report->severity, 2);
    EXPECT_EQ(report->code, 16);
    EXPECT_EQ(report->arguments[0].Get()->vt, VT_EMPTY);
  }
}

TEST(DictionaryLocatorText, PrefixesAndSuffixes) {
  // The prefix includes all three slashes, so what remains here is a relative path. An absolute
  // path needs a fourth slash, as the AddFileUrlPrefix check below shows.
  EXPECT_EQ(StripFileUrlPrefix("file:///d/a.tdes"), "d/a.tdes");
  EXPECT_EQ(StripFileUrlPrefix("builtin://x.sdes"), "builtin://x.sdes");
  EXPECT_EQ(AddFileUrlPrefix("/d/a.tdes"), "file:////d/a.tdes");
  for (const char* path : {"a.sdes", "/x/A.SDES", "C:\\x\\b.Sdes"}) {
    EXPECT_TRUE(HasSystemDictionarySuffix(path)) << path;
  }
  // The suffix has to end the path and include its dot; a match in the middle, in a directory name
  // or without the dot does not count.
  for (const char* path : {"a.sdes.tdes", "/x.sdes/b", "sdes", "a.sdesx"}) {
    EXPECT_FALSE(HasSystemDictionarySuffix(path)) << path;
  }
}

}  // namespace
