// Adding, replacing and deleting user-dictionary entries through browsing, the watchers' view of
// each change, and the creation of new user-dictionary files.
#include "EditingFixture.h"

#include "../RecordingWatcher.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;

namespace {

// Drives UpdateEntry and CreateNewUserDictionary on the fixture's user dictionary and checks the
// result code, the number of stored entries and the watcher's record after each step. The
// constructor registers the watcher before a test body runs, so the first change is already
// recorded. Update and Create wrap their strings for the call and leave the checks to the tests. A
// null original means adding and a null replacement means deleting.
class UpdateEntryTest : public EditingFixture {
protected:
  UpdateEntryTest() {
    EXPECT_EQ(As<IDictionaryBrowsing_DictionaryWatcher>(manager_.Get(),
                                                        IID_IDictionaryBrowsing_DictionaryWatcher)
                  ->AddDictionaryWatcher(watcher_.Get()),
              S_OK);
  }

  HRESULT Update(const std::u16string& name, IDispatch* original, IDispatch* replacement,
                 IDispatch* sink = nullptr) {
    // The wrapper is a named local so that the string outlives the call that reads it.
    const ScopedBstr text(name);
    return Editing()->UpdateEntry(text.Get(), original, replacement, sink);
  }

  HRESULT Create(const std::string& path) {
    const ScopedBstr text(Utf8ToUtf16(path));
    return Editing()->CreateNewUserDictionary(text.Get());
  }

  static std::string Bytes(const std::string& path) {
    // Binary mode keeps line endings as they are, so two results can be compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Initialized before the constructor body, which already needs it for the registration.
  const ComPtr<RecordingWatcher> watcher_ = ComPtr<RecordingWatcher>::Adopt(new RecordingWatcher);
};

TEST_F(UpdateEntryTest, AddReplaceAndDeleteEachBroadcast) {
  const ComPtr<IDispatch> house = MakeEntry(House());
  EntryFields homeFields = House();
  homeFields.translation[u"Singular"] = u"hogar";
  const ComPtr<IDispatch> home = MakeEntry(homeFields);

  // The count goes 0, 1, 1, 0: a replacement takes one entry out and puts one in.
  EXPECT_EQ(Update(UserName(), nullptr, house.Get()), S_OK);
  EXPECT_EQ(EntryCount(), 1);
  EXPECT_EQ(Update(UserName(), house.Get(), home.Get()), S_OK);
  EXPECT_EQ(EntryCount(), 1);
  EXPECT_EQ(Update(UserName(), home.Get(), nullptr), S_OK);
  EXPECT_EQ(EntryCount(), 0);
  // With both entries null nothing is stored or removed, yet the call succeeds and is broadcast as
  // the fourth change.
  EXPECT_EQ(Update(UserName(), nullptr, nullptr), S_OK);

  const auto calls = watcher_->Calls();
  // Stops the test on a mismatch, because the loop below indexes expected by the position in
  // calls.
  ASSERT_EQ(calls.size(), 4u);
  const std::vector<std::pair<IDispatch*, IDispatch*>> expected = {
      {nullptr, house.Get()}, {house.Get(), home.Get()}, {home.Get(), nullptr}, {nullptr, nullptr}};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].name, UserName());
    // Pointers are compared, so the watcher must receive the very objects passed to Update, not
    // equal copies.
    EXPECT_EQ(calls[i].oldEntry, expected[i].first);
    EXPECT_EQ(calls[i].newEntry, expected[i].second);
  }
}

TEST_F(UpdateEntryTest, ADuplicateIsReportedAndRefusedWithoutBroadcast) {
  const ComPtr<IDispatch> first = MakeEntry(House());
  // A separate object with the same fields, so the clash comes from the content and not from the
  // pointer.
  const ComPtr<IDispatch> second = MakeEntry(House());
  ASSERT_EQ(Update(UserName(), nullptr, first.Get()), S_OK);
  const ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
  EXPECT_EQ(Update(UserName(), nullptr, second.Get(), static_cast<ITranslationError*>(sink.Get())),
            E_NONUNIQUEENTRY);
  ASSERT_EQ(sink->reports.size(), 1u);
  EXPECT_EQ(sink->reports[0]->code, 152);
  EXPECT_EQ(sink->reports[0]->severity, 2);
  ComPtr<IDispatch> which;
  Details(*sink->reports[0])->get_WhichEntry(which.Receive());
  // The report names the refused newcomer, not the entry already stored.
  EXPECT_EQ(which.Get(), second.Get());
  // Only the first, successful add was broadcast.
  EXPECT_EQ(watcher_->Calls().size(), 1u);
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(UpdateEntryTest, ARefusedReplacementKeepsTheOriginal) {
  const ComPtr<IDispatch> house = MakeEntry(House());
  EntryFields carFields = House();
  carFields.source = {{u"Singular", u"car"}, {u"Plural", u"cars"}};
  carFields.translation = {{u"Singular", u"coche"}};
  const ComPtr<IDispatch> car = MakeEntry(carFields);
  EntryFields emptyFields = House();
  emptyFields.translation.clear();  // no translation: refused by the file
  const ComPtr<IDispatch> invalid = MakeEntry(emptyFields);
  ASSERT_EQ(Update(UserName(), nullptr, house.Get()), S_OK);
  ASSERT_EQ(Update(UserName(), nullptr, car.Get()), S_OK);

  // car is stored as an entry of its own, so putting it in place of house would give two equal
  // entries.
  EXPECT_EQ(Update(UserName(), house.Get(), car.Get()), E_NONUNIQUEENTRY);
  EXPECT_EQ(Update(UserName(), house.Get(), invalid.Get()), E_INVALIDARG);
  // Both originals survive the two failed replacements.
  EXPECT_EQ(EntryCount(), 2);
  // Still stored: deleting it works.
  EXPECT_EQ(Update(UserName(), house.Get(), nullptr), S_OK);
  // An original that is not stored changes nothing.
  EXPECT_EQ(Update(UserName(), house.Get(), invalid.Get()), E_INVALIDARG);
  // house was deleted just above, so there is nothing left to delete.
  EXPECT_EQ(Update(UserName(), house.Get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(EntryCount(), 1);
  EXPECT_EQ(watcher_->Calls().size(), 3u);  // two adds and the one delete
}

TEST_F(UpdateEntryTest, OnlyUserDictionariesOfThePreferencesAreEdited) {
  const ComPtr<IDispatch> house = MakeEntry(House());
  // One name is the system dictionary, one a file outside the preferences, and one is empty.
  for (const std::u16string& name : {std::u16string(kSystemDictionaryName),
                                     std::u16string(u"file:///nowhere/Other.qbues"),
                                     std::u16string()}) {
    EXPECT_EQ(Update(name, nullptr, house.Get()), E_INVALIDARG);
  }
  // The manager is a dispatch object, so it can be passed here, but it does not hold an entry's
  // fields.
  EXPECT_EQ(Update(UserName(), nullptr, manager_.Get()), E_INVALIDARG);  // not an entry
  EXPECT_TRUE(watcher_->Calls().empty());
  EXPECT_EQ(EntryCount(), 0);
}

TEST_F(UpdateEntryTest, NewEntryGivesADifferentObjectEachTime) {
  ComPtr<IDispatch> a;
  ComPtr<IDispatch> b;
  ASSERT_EQ(Editing()->NewEntry(a.Receive()), S_OK);
  ASSERT_EQ(Editing()->NewEntry(b.Receive()), S_OK);
  // Both objects are still held here. Had the first been released, the second could have reused
  // its address.
  EXPECT_NE(a.Get(), b.Get());
}

TEST_F(UpdateEntryTest, CreateNewUserDictionaryMakesOnlyNewQbuesFiles) {
  // The suffix is accepted in upper case too.
  EXPECT_EQ(Create(files_.File("Upper.QBUES")), S_OK);
  EXPECT_TRUE(std::filesystem::exists(files_.File("Upper.QBUES")));
  // The suffix must end the file name itself: in dir.qbues/Name it belongs to the directory and
  // does not count.
  for (const char* name : {"Other.qbue", "NoSuffix", "dir.qbues/Name", "Other.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Create(files_.File(name)), E_INVALIDARG);
    EXPECT_FALSE(std::filesystem::exists(files_.File(name)));
  }

  // An existing file that nobody here holds is refused and left as it was.
  ASSERT_EQ(Update(UserName(), nullptr, MakeEntry(House()).Get()), S_OK);
  const std::string before = Bytes(userPath_);
  const std::string closed = files_.File("Closed.qbues");
  // The copy has the same bytes under another path, which this test never opens, so Create meets a
  // file that merely exists.
  std::filesystem::copy_file(userPath_, closed);
  EXPECT_EQ(Create(closed), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(Bytes(closed), before);

  // A file open in this process is handed back untouched.
  const ComPtr<IUDFile> held = OpenUserDictionaryFile(Utf8ToUtf16(userPath_), 1);
  // The path exists here as well, but held keeps the file open, which turns the refusal into
  // success.
  EXPECT_EQ(Create(userPath_), S_OK);
  EXPECT_EQ(Bytes(userPath_), before);
}

}  // namespace
