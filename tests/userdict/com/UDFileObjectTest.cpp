// The user-dictionary file object and its iterator objects: loading, saving, the entry methods
// with their answers for each failure, and the walks over the file's entries.
#include "userdict/com/UDFile.h"

#include <gtest/gtest.h>

#include "userdict/com/UDFileObjectFixtures.h"
#include "platform/TaskMemory.h"
#include "support/ChildProcess.h"
#include "support/FakeUDEntryGroup.h"
#include "support/TempDirectory.h"
#include "userdict/com/UDEntryIteratorObjects.h"

namespace {

using namespace platform;
using namespace record_fixtures;
using namespace udfile_fixtures;

// Gives each test a new file with three entries, held open through the table of open files. The
// entries sort as apple, pear, walk, and the expected walks and positions below depend on that
// order.
class UDFileObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    file_ = Open(Path(), 0);
    ASSERT_TRUE(file_);
    Add(file_.Get(), Noun(u"apple", u"apples", u"manzana"));
    Add(file_.Get(), Noun(u"pear", u"pears", u"pera"));
    Add(file_.Get(), Verb(5, {u"walk", u"walked", u"walked", u"walks", u"walking"}, u"andar"));
  }

  std::string Path() const { return dir_.File("user.qbues"); }
  ComPtr<IPersistFile> Persist() {
    ComPtr<IPersistFile> persist;
    QueryInterfaceInto(file_.Get(), IID_IPersistFile, persist);
    return persist;
  }
  // Starts at -1, so a getter that fails without writing can't pass for an empty file.
  int32_t EntryCount() {
    int32_t count = -1;
    file_->get_EntryCount(&count);
    return count;
  }
  // Returns an iterator at the first entry not before the word; an empty word gives the start of
  // the file. The check is an EXPECT because ASSERT macros need a function that returns void.
  ComPtr<IUDEntryBidirectionalIterator> From(const std::u16string& word) {
    ComPtr<IUDEntryBidirectionalIterator> it;
    ScopedBstr text(word);
    EXPECT_EQ(file_->EntriesFrom(text.Get(), it.Receive()), S_OK);
    return it;
  }

  // Members are destroyed in reverse order, so file_ lets go of the file before the directory goes
  // away; keep dir_ declared first.
  TempDirectory dir_;
  ComPtr<IUDFile> file_;
};

TEST_F(UDFileObjectTest, LoadSaveAndNameFollowTheirRules) {
  ComPtr<IPersistFile> persist = Persist();
  ScopedBstr name(Utf8ToUtf16(Path()));
  // A second Load on an object that has its file is refused, and the count shows that the loaded
  // entries survive the attempt.
  EXPECT_EQ(persist->Load(name.Get(), 0), CO_E_ALREADYINITIALIZED);
  EXPECT_EQ(EntryCount(), 3);
  EXPECT_EQ(persist->Save(name.Get(), 1), E_NOTIMPL);
  // A null name means the current file, the one form of Save that is supported here; saving under
  // a given name is not, even if it is the file's own.
  EXPECT_EQ(persist->Save(nullptr, 1), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  char16_t* current = nullptr;
  ASSERT_EQ(persist->GetCurFile(&current), S_OK);
  EXPECT_EQ(std::u16string(current), Utf8ToUtf16(Path()));
  // GetCurFile hands out a string in task memory that belongs to the caller.
  CoTaskMemFree(current);
  EXPECT_EQ(persist->GetCurFile(nullptr), E_POINTER);
  CLSID id;
  EXPECT_EQ(persist->GetClassID(&id), S_OK);
  EXPECT_EQ(id, CLSID_UDFile);
  int32_t open = 0;
  EXPECT_EQ(file_->get_IsOpen(&open), S_OK);
  EXPECT_EQ(open, 1);
}

TEST(UDFileObjectWithoutFile, AnswersAsTheNewStateDoes) {
  TempDirectory dir;
  // Made directly and not through Open, which throws when loading fails and would leave no object
  // to question.
  const ComPtr<UDFile> object = MakeComObject<UDFile>();
  ScopedBstr missing(Utf8ToUtf16(dir.File("missing.qbues")));
  // The failed Load has to leave the object as new, and all answers below are given in that state:
  // the persistence and entry methods fail, while the two property getters succeed with 0.
  EXPECT_EQ(object->Load(missing.Get(), 0), STG_E_FILENOTFOUND);
  char16_t* name = nullptr;
  EXPECT_EQ(object->GetCurFile(&name), E_FAIL);
  EXPECT_EQ(object->IsDirty(), E_FAIL);
  EXPECT_EQ(object->Save(nullptr, 0), E_FAIL);
  EXPECT_EQ(object->SaveCompleted(nullptr), E_FAIL);
  // Starts at a value no getter should give, so the zeros prove that the getters wrote it.
  int32_t value = 7;
  EXPECT_EQ(object->get_EntryCount(&value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(object->get_IsOpen(&value), S_OK);
  EXPECT_EQ(value, 0);
  ComPtr<IUDEntryBidirectionalIterator> it;
  EXPECT_EQ(object->AllEntries(it.Receive()), E_FAIL);
  ComPtr<IUDEntryIterator> lookup;
  EXPECT_EQ(object->LookupWord(nullptr, lookup.Receive()), E_FAIL);
  EXPECT_EQ(object->InterfaceSupportsErrorInfo(IID_IUDFile), S_OK);
  EXPECT_EQ(object->InterfaceSupportsErrorInfo(IID_IUDFileTranslation), S_FALSE);
}

// Each failure that ends an entry method, with the answer of that method.
TEST_F(UDFileObjectTest, FailuresMapToEachMethodsAnswers) {
  UDEntryInOSS_EX invalid = Noun(u"", u"", u"nada");  // no source form at all
  const UDEntryInOSS_EX stored = Noun(u"apple", u"apples", u"manzana");
  const UDEntryInOSS_EX absent = Noun(u"plum", u"plums", u"ciruela");
  // Starts with the one reference the holder adopts.
  const ComPtr<FakeUDEntryGroup> failing = ComPtr<FakeUDEntryGroup>::Adopt(new FakeUDEntryGroup);
  failing->pos = 3;
  // The getter's own error code has to come back from AddEntry unchanged.
  failing->failures["get_POS"] = DISP_E_OVERFLOW;
  ComPtr<IUDEntryGroup> apple = Group(stored);
  ComPtr<IUDEntryGroup> pear = Group(Noun(u"pear", u"pears", u"pera"));
  struct Case {
    const char* what;
    HRESULT got;
    HRESULT expected;
  };
  // The initializers run in order, so every call is made before the first result is compared. Each
  // one has to leave the file as it was, or the later cases would meet other entries. Replacing
  // apple by pear fails because the result would equal the pear already stored.
  const Case cases[] = {
      {"add invalid", file_->AddEntry(Group(invalid).Get(), nullptr), E_INVALIDARG},
      {"add equal", file_->AddEntry(Group(stored).Get(), nullptr), E_NONUNIQUEENTRY},
      {"add failing getter", file_->AddEntry(static_cast<IUDEntryGroup*>(failing.Get()), nullptr), DISP_E_OVERFLOW},
      {"add null", file_->AddEntry(nullptr, nullptr), E_POINTER},
      {"delete absent", file_->DeleteEntry(Group(absent).Get(), nullptr), E_INVALIDARG},
      {"replace by invalid", file_->ReplaceEntry(apple.Get(), Group(invalid).Get(), nullptr),
       E_INVALIDARG},
      {"replace onto another", file_->ReplaceEntry(apple.Get(), pear.Get(), nullptr),
       E_NONUNIQUEENTRY},
      {"replace absent", file_->ReplaceEntry(Group(absent).Get(), Group(absent).Get(), nullptr),
       E_INVALIDARG},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_EQ(EntryCount(), 3);
  // Reading the group stops at the part of speech that failed, before any source form is asked
  // for.
  EXPECT_EQ(failing->reads["get_SourceInflection"], 0);
}

// A full disk, played by a file-size limit in a child process.
TEST(UDFileObjectDiskFull, AddAnswersMediumFull) {
  TempDirectory dir;
  const std::string path = dir.File("full.qbues");
  // The size limit holds for a whole process, so it's set in a child and can't disturb the other
  // tests. The exit code tells the stage that failed: 1 creating the file, 2 setting the limit, 3
  // the answer or the count after the add.
  const int code = RunInChildProcess([&] {
    const ComPtr<UDFile> file = MakeComObject<UDFile>();
    ScopedBstr name(Utf8ToUtf16(path));
    if (file->Load(name.Get(), STGM_CREATE) != S_OK) return 1;
    int32_t size = 0;
    file->get_FileSize(&size);
    // Set only after the file exists, so creation succeeds and the add has just 64 bytes of growth
    // to use.
    if (!LimitFileSizeInChild(static_cast<rlim_t>(size) + 64)) return 2;
    const HRESULT added = file->AddEntry(Group(Noun(u"apple", u"apples", u"manzana")).Get(), nullptr);
    int32_t count = -1;
    file->get_EntryCount(&count);
    // The count must be 0 as well: an entry that couldn't be written may not stay behind in
    // memory.
    return added == STG_E_MEDIUMFULL && count == 0 ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
}

TEST_F(UDFileObjectTest, ChangesLandAndIteratorsStandOnThem) {
  ComPtr<IUDEntryBidirectionalIterator> at;
  ASSERT_EQ(file_->AddEntry(Group(Noun(u"banana", u"bananas", u"plátano")).Get(), at.Receive()),
            S_OK);
  // After an add the iterator stands on the new entry, after a delete on the one that followed the
  // deleted entry, and after a replace on the replacement. Walk runs to the end, so it shows both
  // the position and what follows it.
  EXPECT_EQ(Walk(at.Get()), (std::vector<std::u16string>{u"banana/plátano", u"pear/pera",
                                                          u"walk/andar"}));
  ASSERT_EQ(file_->DeleteEntry(Group(Noun(u"pear", u"pears", u"pera")).Get(), at.Receive()), S_OK);
  EXPECT_EQ(Walk(at.Get()), (std::vector<std::u16string>{u"walk/andar"}));
  ASSERT_EQ(file_->ReplaceEntry(Group(Noun(u"apple", u"apples", u"manzana")).Get(),
                                Group(Noun(u"apple", u"apples", u"poma")).Get(), at.Receive()),
            S_OK);
  EXPECT_EQ(Walk(at.Get()).front(), u"apple/poma");
  EXPECT_EQ(EntryCount(), 3);
}

TEST_F(UDFileObjectTest, ExactLookupsAreCopiesInAnArray) {
  ComPtr<IUDFileTranslation> translation = Translation(file_.Get());
  ComPtr<IUDEntryIterator> found;
  // Upper case on purpose: the lookup ignores case and finds the stored "walked".
  ScopedBstr word(u"WALKED");
  int32_t longer = 7;
  ASSERT_EQ(translation->LookupWordEx(word.Get(), found.Receive(), &longer), S_OK);
  EXPECT_EQ(longer, 0);
  int32_t count = 0;
  EXPECT_EQ(found->Count(&count), S_OK);
  EXPECT_EQ(count, 2);  // past and past participle
  ComPtr<IUDEntryGroup> first, again;
  ASSERT_EQ(found->Current(first.Receive()), S_OK);
  ASSERT_EQ(found->Current(again.Receive()), S_OK);
  // The array iterator keeps its copies and returns the same object at every call, unlike the
  // bidirectional iterator, which makes a new one each time.
  EXPECT_EQ(first.Get(), again.Get());
  ASSERT_EQ(file_->DeleteEntry(first.Get(), nullptr), S_OK);
  // The group is a copy of the entry, so its texts outlive the deletion of that entry from the
  // file.
  EXPECT_EQ(Text(first.Get(), 0), u"walk");

  ScopedBstr nothing(u"zebra");
  // A word without entries is no error: the call succeeds with an iterator that is already at its
  // end, where Current, Next and Position all answer DISP_E_BADINDEX. The third argument may be
  // null.
  ASSERT_EQ(translation->LookupWordEx(nothing.Get(), found.Receive(), nullptr), S_OK);
  int32_t atEnd = 0;
  EXPECT_EQ(found->AtEnd(&atEnd), S_OK);
  EXPECT_EQ(atEnd, 1);
  EXPECT_EQ(found->Current(first.Receive()), DISP_E_BADINDEX);
  EXPECT_EQ(found->Next(), DISP_E_BADINDEX);
  int32_t position = 0;
  EXPECT_EQ(found->Position(&position), DISP_E_BADINDEX);
}

TEST_F(UDFileObjectTest, BidirectionalIteratorsStepCountAndCompare) {
  ComPtr<IUDEntryBidirectionalIterator> it = From(u"");
  // The iterator is at the first entry, so stepping back is refused; the Next and Previous that
  // follow must lead back to apple.
  EXPECT_EQ(it->Previous(), DISP_E_BADINDEX);
  ASSERT_EQ(it->Next(), S_OK);
  ASSERT_EQ(it->Previous(), S_OK);
  EXPECT_EQ(Walk(it.Get()).front(), u"apple/manzana");
  int32_t count = 0;
  EXPECT_EQ(it->Count(&count), S_OK);
  EXPECT_EQ(count, 3);
  // With three entries the positions run from 0 to 3, where 3 is the end and still allowed. 4 is
  // the first one refused, and -1 arrives as the largest unsigned value. Positions count from the
  // start of the file, so it doesn't matter that Walk has left the iterator at its end.
  EXPECT_EQ(it->SetPosition(4), DISP_E_BADINDEX);
  EXPECT_EQ(it->SetPosition(static_cast<uint32_t>(-1)), DISP_E_BADINDEX);
  ASSERT_EQ(it->SetPosition(3), S_OK);
  int32_t atEnd = 0;
  it->AtEnd(&atEnd);
  EXPECT_EQ(atEnd, 1);
  ASSERT_EQ(it->SetPosition(1), S_OK);
  int32_t position = -1;
  EXPECT_EQ(it->Position(&position), S_OK);
  EXPECT_EQ(position, 1);

  // Copies of one entry are new objects at every call.
  ComPtr<IUDEntryGroup> a, b;
  it->Current(a.Receive());
  it->Current(b.Receive());
  // Both groups are still held here, so different addresses do mean different objects.
  EXPECT_NE(a.Get(), b.Get());

  ComPtr<IUDEntryBidirectionalIterator> one = From(u"pear"), two = From(u"pear");
  EXPECT_EQ(one->IsEqual(one.Get()), S_OK);
  // Bidirectional iterators compare by where they stand: two separate objects at pear are equal
  // until one of them moves.
  EXPECT_EQ(one->IsEqual(two.Get()), S_OK);
  ASSERT_EQ(two->Next(), S_OK);
  EXPECT_EQ(one->IsEqual(two.Get()), S_FALSE);

  ComPtr<IUDFileTranslation> translation = Translation(file_.Get());
  ComPtr<IUDEntryIterator> array1, array2;
  ScopedBstr word(u"pear");
  translation->LookupWord(word.Get(), array1.Receive());
  translation->LookupWord(word.Get(), array2.Receive());
  EXPECT_EQ(array1->IsEqual(array1.Get()), S_OK);
  // Array iterators are equal only to themselves, even after the same lookup, and comparing the
  // two kinds gives S_FALSE and not an error.
  EXPECT_EQ(array1->IsEqual(array2.Get()), S_FALSE);
  EXPECT_EQ(one->IsEqual(array1.Get()), S_FALSE);
}

TEST_F(UDFileObjectTest, PrefixIteratorsWalkTheWordsEntriesOnly) {
  ComPtr<IUDFileTranslation> translation = Translation(file_.Get());
  ComPtr<IUDEntryIterator> it;
  ScopedBstr word(u"walked");
  int32_t longer = 7;
  ASSERT_EQ(translation->FindInflectionPrefix(word.Get(), it.Receive(), &longer), S_OK);
  EXPECT_EQ(longer, 0);
  // "walked" is two inflections of one entry. The exact lookup above counts both, while this walk
  // gives the entry once.
  EXPECT_EQ(Walk(it.Get()), (std::vector<std::u16string>{u"walk/andar"}));
  int32_t value = 0;
  // This iterator can only be walked forward: counting and positioning are not offered.
  EXPECT_EQ(it->Count(&value), E_NOTIMPL);
  EXPECT_EQ(it->Position(&value), E_NOTIMPL);
  EXPECT_EQ(it->SetPosition(0), E_NOTIMPL);

  ScopedBstr prefix(u"pe");
  ASSERT_EQ(translation->FindInflectionPrefix(prefix.Get(), it.Receive(), &longer), S_OK);
  // No inflection is exactly "pe", so the walk is at its end at once, but "pear" and "pears" begin
  // with it and set the flag to 1.
  EXPECT_EQ(longer, 1);
  int32_t atEnd = 0;
  it->AtEnd(&atEnd);
  EXPECT_EQ(atEnd, 1);

  ComPtr<IUDEntryBidirectionalIterator> inflections;
  ASSERT_EQ(translation->InflectionsFrom(prefix.Get(), inflections.Receive(), &longer), S_OK);
  // InflectionsFrom, by contrast, starts at the first inflection not before the given text, so
  // "pe" leads to pear.
  EXPECT_EQ(Walk(inflections.Get()).front(), u"pear/pera");
}

TEST_F(UDFileObjectTest, AnIteratorKeepsTheFileOpenUntilItGoes) {
  ComPtr<IUDEntryBidirectionalIterator> it = From(u"");
  file_.Reset();
  // The iterator holds the file object, so the table still lists the file after the test's own
  // reference is gone, and the entries can still be read.
  EXPECT_EQ(UDFileEJROT::TheFileTable().Size(), 1u);
  EXPECT_EQ(Walk(it.Get()).size(), 3u);
  it.Reset();
  EXPECT_EQ(UDFileEJROT::TheFileTable().Size(), 0u);
  // Mode 1 opens an existing file, so the three entries now come from disk, although no test code
  // called Save.
  file_ = Open(Path(), 1);
  EXPECT_EQ(EntryCount(), 3);
}

}  // namespace
