// The compiled dictionary as a whole: opening, the key order through lookups, the one-entry
// search cache against a plain search, the longer-headword callback, prefix lookups, enumeration
// in both directions and the refused writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/CompiledDictionaryFixture.h"
#include "core/text/CaseFolding.h"
#include "core/files/FileException.h"
#include "core/handles/IteratorAtEnd.h"
#include "dictionary/compiled/CompiledDictionaryFormat.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/compiled/CompiledKeyOrder.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "support/TestEntryBuilder.h"

namespace fmt = CompiledDictionaryFormat;

namespace {

// Entries in this (enumeration) order; keys sort as bill, Bill, billboard, bills, new, new york,
// united, united states, united states of america, unity, zoo.
const char kWords[] = R"src(
dictionary-number 7
category-mask 1 80
entry bill
  pos N
entry Bill
  pos N
entry billboard
entry zoo
entry united
entry "united states"
entry "united states of america"
entry unity
entry bills
entry new
entry "new york"
)src";

// Zoo stands fourth here and last in the key order, and bills comes after unity, so a test can
// tell an enumeration from a walk through the keys.
const std::vector<std::string> kEntryOrder = {
    "bill",  "Bill",  "billboard", "zoo",     "united", "united states", "united states of america",
    "unity", "bills", "new",       "new york"};
// Bill and Bill are equal as keys and keep their entry order; a space sorts before letters, which
// puts united states ahead of unity.
const std::vector<std::string> kKeyOrder = {"bill",
                                            "Bill",
                                            "billboard",
                                            "bills",
                                            "new",
                                            "new york",
                                            "united",
                                            "united states",
                                            "united states of america",
                                            "unity",
                                            "zoo"};

// Counts the calls instead of keeping a flag, so a test can require exactly one call per lookup.
class CountsCalls : public MaybeAnyLongerCallback {
 public:
  void MaybeAnyLonger() override { ++calls; }
  int calls = 0;
};

// Takes the iterator by value, so the caller's own position does not move.
std::vector<std::string> Forward(BidirectionalIterator<Entry_EX> it) {
  std::vector<std::string> headwords;
  for (; !it.AtEnd(); it.Advance()) headwords.push_back(it.Current().GetHeadword());
  return headwords;
}

// The obviously right search the cache is checked against: every headword, sorted stably by the
// key order (the writer keys each entry by its headword and sorts the same way), filtered.
class PlainSearch {
 public:
  // The sort has to be stable: keys that differ only in case compare as equal, and their order in
  // the result is part of the answer. With an unstable sort, bill and Bill could change places and
  // the comparison would fail for no good reason.
  explicit PlainSearch(std::vector<std::string> headwords) : sorted_(std::move(headwords)) {
    std::stable_sort(
        sorted_.begin(), sorted_.end(),
        [](const std::string& a, const std::string& b) { return CompareCompiledKeys(a, b) < 0; });
  }
  // Goes through every key and never stops early, so it depends on the order only for the order of
  // its results.
  std::vector<std::string> Lookup(const std::string& word) const {
    std::vector<std::string> found;
    for (const std::string& key : sorted_) {
      if (CompareCompiledKeys(key, word) == 0) found.push_back(key);
    }
    return found;
  }
  // A key equal to the word also counts as beginning with it, so this is true for exact hits as
  // well as for longer keys.
  bool SomeKeyBeginsWith(const std::string& word) const {
    return std::any_of(sorted_.begin(), sorted_.end(),
                       [&](const std::string& key) { return CompiledKeyBeginsWith(key, word); });
  }
  std::vector<std::string> Prefix(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& key : sorted_) {
      if (CompiledKeyBeginsWith(key, prefix)) found.push_back(key);
    }
    return found;
  }

 private:
  std::vector<std::string> sorted_;
};

class CompiledWords : public ::testing::Test {
 protected:
  TempDirectory directory_;
  Dictionary_EX dictionary_ = OpenCompiledSource(directory_, kWords);
  // Borrowed from the handle above, and therefore declared after it. It is set once and does not
  // follow when a test assigns another dictionary to dictionary_.
  DictionaryRep_<Entry_EX>* rep_ = dictionary_.GetRep();
};

TEST_F(CompiledWords, HeaderValuesAndReadOnly) {
  EXPECT_EQ(rep_->GetDictionaryNumber(), 7);
  CategoryMask expected;
  expected.SetFeature(1);
  expected.SetFeature(80);
  EXPECT_EQ(rep_->GetCategoryMask(), expected);
  EXPECT_FALSE(rep_->IsEditable());
  EXPECT_EQ(dictionary_.GetUserValue(), 0u);
  // The user value can be set although the dictionary is not editable: it belongs to the open
  // dictionary and is not one of the refused writes.
  dictionary_.SetUserValue(5);
  EXPECT_EQ(dictionary_.GetUserValue(), 5u);
}

TEST_F(CompiledWords, EveryDictionaryWriteIsRefusedAndChangesNothing) {
  const Entry_EX bill = dictionary_.Lookup("billboard").Current();
  // Stored as functions so that one loop can require the same refusal of each, along with the
  // dictionary that the refusal names.
  const std::vector<std::function<void()>> writes = {
      [&] { rep_->SetDictionaryNumber(8); },
      [&] { rep_->SetCategoryMask(CategoryMask()); },
      [&] { rep_->AddEntry("new entry"); },
      [&] { rep_->RemoveEntry(bill); },
  };
  for (const auto& write : writes) {
    try {
      write();
      ADD_FAILURE() << "a write was accepted";
    } catch (const NotSupportedOnReadOnlyDictionary<Dictionary_EX>& refusal) {
      EXPECT_EQ(refusal.GetDictionary().GetSharedRep(), dictionary_.GetSharedRep());
    }
  }
  // A handler for the base class catches the refusal too.
  EXPECT_THROW(rep_->SetCategoryMask(CategoryMask()), NotSupportedOnDictionary<Dictionary_EX>);
  // The number, the mask and the whole entry list are read again, since a write could take effect
  // before it throws.
  EXPECT_EQ(rep_->GetDictionaryNumber(), 7);
  EXPECT_FALSE(rep_->GetCategoryMask().IsClear());
  EXPECT_EQ(Forward(rep_->BeginEntries()), kEntryOrder);
}

TEST_F(CompiledWords, KeysMatchWithoutRegardToTheCaseOfAToZ) {
  EXPECT_EQ(HeadwordsOf(dictionary_.Lookup("bill")), (std::vector<std::string>{"bill", "Bill"}));
  EXPECT_EQ(HeadwordsOf(dictionary_.Lookup("BILL")), (std::vector<std::string>{"bill", "Bill"}));
  EXPECT_EQ(HeadwordsOf(dictionary_.Lookup("billboard")), (std::vector<std::string>{"billboard"}));
  EXPECT_EQ(HeadwordsOf(dictionary_.Lookup("United States")),
            (std::vector<std::string>{"united states"}));
  // An exact lookup needs the whole key: bil only begins keys, billboards runs past one, and the
  // empty word equals none, although as a prefix it matches all of them.
  EXPECT_TRUE(dictionary_.Lookup("bil").AtEnd());
  EXPECT_TRUE(dictionary_.Lookup("billboards").AtEnd());
  EXPECT_TRUE(dictionary_.Lookup("").AtEnd());
  // The text ends at its first NUL within the length it is given.
  EXPECT_EQ(HeadwordsOf(rep_->Lookup("zoo\0keeper", 10, nullptr)),
            (std::vector<std::string>{"zoo"}));
  // The length ends the word here: only the first three characters are read, although the text
  // goes on.
  EXPECT_EQ(HeadwordsOf(rep_->Lookup("zookeeper", 3, nullptr)), (std::vector<std::string>{"zoo"}));
  // bill before billboard: the prefix lookup answers in key order.
  EXPECT_EQ(HeadwordsOf(dictionary_.LookupByPrefix("bill")),
            (std::vector<std::string>{"bill", "Bill", "billboard", "bills"}));
}

TEST_F(CompiledWords, TheCallbackHearsOfHitsAndOfLongerKeys) {
  // One call is expected when the word is a key or begins a longer one, and none otherwise. A hit
  // without longer keys still calls, so a caller may take the call only as a hint that a longer
  // key might exist, while silence means that there is none.
  struct Case {
    const char* word;
    bool found;
    int calls;
  };
  const Case cases[] = {
      {"bill", true, 1},   // a hit, and longer keys exist
      {"zoo", true, 1},    // a hit with no longer key still calls
      {"unit", false, 1},  // no hit, but "united" begins with it
      {"UNIT", false, 1},  // ... without regard to case
      {"unix", false, 0},  // neither equals nor begins any key
      {"zzz", false, 0},   // past every key
      {"a", false, 0},     // before every key, beginning none
      {"new yor", false, 1},
  };
  for (const Case& c : cases) {
    CountsCalls callback;
    EXPECT_EQ(!dictionary_.Lookup(c.word, &callback).AtEnd(), c.found) << c.word;
    EXPECT_EQ(callback.calls, c.calls) << c.word;
    // The callback is optional, and leaving it out must not change the answer.
    EXPECT_EQ(!dictionary_.Lookup(c.word, nullptr).AtEnd(), c.found) << c.word;
  }
}

TEST_F(CompiledWords, PrefixLookupsMakeEntriesOnDemand) {
  // An empty prefix matches every key, and the result comes in key order, not in the order of the
  // entries.
  EXPECT_EQ(HeadwordsOf(dictionary_.LookupByPrefix("")), kKeyOrder);
  EXPECT_EQ(HeadwordsOf(dictionary_.LookupByPrefix("UNITED")),
            (std::vector<std::string>{"united", "united states", "united states of america"}));
  EXPECT_EQ(HeadwordsOf(dictionary_.LookupByPrefix("zoo")), (std::vector<std::string>{"zoo"}));
  EXPECT_TRUE(dictionary_.LookupByPrefix("unitx").AtEnd());
  EXPECT_TRUE(dictionary_.LookupByPrefix("zoos").AtEnd());
  EXPECT_TRUE(dictionary_.LookupByPrefix("a").AtEnd());

  // Copies move independently and compare by position.
  ForwardIterator<Entry_EX> first = dictionary_.LookupByPrefix("new");
  // The copy starts at the same position but advances by itself: after one step it stands on new
  // york while the original is still on new. When the original follows, the two are equal again.
  ForwardIterator<Entry_EX> second = first;
  EXPECT_TRUE(first == second);
  second.Advance();
  EXPECT_FALSE(first == second);
  EXPECT_EQ(first.Current().GetHeadword(), "new");
  EXPECT_EQ(second.Current().GetHeadword(), "new york");
  first.Advance();
  EXPECT_TRUE(first == second);
  second.Advance();
  EXPECT_TRUE(second.AtEnd());
  // Reading at the end throws instead of giving an empty entry, so callers have to test AtEnd
  // first.
  EXPECT_THROW(second.Current(), IteratorAtEnd);
}

TEST_F(CompiledWords, EnumerationRunsBothWays) {
  EXPECT_EQ(Forward(rep_->BeginEntries()), kEntryOrder);

  std::vector<std::string> backward;
  BidirectionalIterator<Entry_EX> it = rep_->EndEntries();
  EXPECT_TRUE(it.AtEnd());
  EXPECT_THROW(it.Current(), IteratorAtEnd);
  while (!it.AtBegin()) {
    // The end position stands past the last entry, so the iterator has to step back before it can
    // be read. When the loop stops, the first entry has already been read.
    it.Retreat();
    backward.push_back(it.Current().GetHeadword());
  }
  EXPECT_EQ(backward, std::vector<std::string>(kEntryOrder.rbegin(), kEntryOrder.rend()));
  EXPECT_TRUE(it == rep_->BeginEntries());
  it.Retreat();  // not allowed past the first entry: it stays
  EXPECT_TRUE(it.AtBegin());
  EXPECT_EQ(it.Current().GetHeadword(), "bill");

  // Walking forward from the first entry arrives at EndEntries.
  BidirectionalIterator<Entry_EX> walk = rep_->BeginEntries();
  std::size_t steps = 0;
  // Compares with a newly made end iterator each time, so equality has to rest on position and not
  // on being a copy of the same object. Eleven steps are expected.
  for (; !(walk == rep_->EndEntries()); walk.Advance()) ++steps;
  EXPECT_EQ(steps, kEntryOrder.size());
}

TEST_F(CompiledWords, FindEntryFindsTheRecordInEntryOrder) {
  const Entry_EX unity = dictionary_.Lookup("unity").Current();
  BidirectionalIterator<Entry_EX> found = rep_->FindEntry(unity);
  ASSERT_FALSE(found.AtEnd());
  EXPECT_TRUE(found.Current().GetRep()->Equals(unity.GetRep()));
  // The iterator found is a position in the enumeration: unity is followed by bills there, whereas
  // in key order zoo would come next.
  found.Advance();
  EXPECT_EQ(found.Current().GetHeadword(), "bills");

  // The capitalised entry, not the first one with an equal key.
  const std::vector<Entry_EX> bills = CollectAll(dictionary_.Lookup("bill"));
  ASSERT_EQ(bills.size(), 2u);
  EXPECT_EQ(rep_->FindEntry(bills[1]).Current().GetHeadword(), "Bill");

  // The same file opened again is another dictionary; a temporary entry is another class.
  const Dictionary_EX again = OpenCompiledSource(directory_, kWords);
  // An entry of another dictionary is answered with the end position, even where that dictionary
  // has the same content and the same headword.
  EXPECT_TRUE(rep_->FindEntry(again.Lookup("unity").Current()) == rep_->EndEntries());
  const Dictionary_EX temporary = MakeTemporaryDictionary();
  const Entry_EX other = temporary.GetRep()->AddEntry("unity");
  EXPECT_TRUE(rep_->FindEntry(other).AtEnd());
}

TEST_F(CompiledWords, EntriesKeepTheirDictionaryReadable) {
  ForwardIterator<Entry_EX> prefix = dictionary_.LookupByPrefix("united");
  const Entry_EX entry = dictionary_.Lookup("zoo").Current();
  dictionary_ = OpenCompiledSource(directory_, "entry other\n");  // drops the last other handle
  EXPECT_EQ(entry.GetHeadword(), "zoo");
  EXPECT_EQ(entry.GetDictionary().GetRep()->GetDictionaryNumber(), 7);
  EXPECT_EQ(HeadwordsOf(prefix).size(), 3u);
}

// Sequences of lookups, many of them extending the word before, give what a plain search gives,
// whatever the cache holds from the lookup before, and before and after the dictionary's first
// searches make it take a sample of its keys.
TEST(CompiledDictionaryCache, AnswersAsAPlainSearchDoes) {
  // The seed is fixed and the standard defines this generator's sequence, so a failure can be
  // repeated.
  std::mt19937 random(20240611);
  // Few letters, in both cases, and a space: equal keys, keys that differ only in case and keys
  // that begin others then turn up often among 400 short words.
  const std::string letters = "abAB ";
  const auto randomWord = [&](std::size_t maxLength) {
    std::string word;
    // The length lies between 1 and maxLength, so this never makes an empty word.
    const std::size_t length = 1 + random() % maxLength;
    for (std::size_t i = 0; i < length; ++i) word += letters[random() % letters.size()];
    return word;
  };
  CompiledDictionaryDescription description;
  std::vector<std::string> headwords;
  for (int i = 0; i < 400; ++i) {
    headwords.push_back(randomWord(9));
    description.entries.push_back({headwords.back(), {}});
  }
  // Built from the same list in the same order, duplicates included, so that entries with equal
  // keys come out in the same order on both sides.
  const PlainSearch plain(headwords);
  TempDirectory directory;
  const Dictionary_EX dictionary = OpenCompiledDescription(directory, description);

  std::string word;
  for (int i = 0; i < 5000; ++i) {
    // A quarter of the words are new, a quarter extend the previous one by a letter, a quarter are
    // existing headwords, and the rest are headwords with one to three letters added. The word is
    // kept between rounds, so extensions can pile up.
    switch (random() % 4) {
      case 0:
        word = randomWord(10);
        break;  // anywhere
      case 1:
        word += letters[random() % letters.size()];
        break;  // one longer
      case 2:
        word = headwords[random() % headwords.size()];
        break;
      default:
        word = headwords[random() % headwords.size()] + randomWord(3);
        break;
    }
    CountsCalls callback;
    const std::vector<std::string> expected = plain.Lookup(word);
    ASSERT_EQ(HeadwordsOf(dictionary.Lookup(word.c_str(), &callback)), expected)
        << "\"" << word << "\"";
    // Only whether there was a call is compared: it is due when the word was found or when some
    // key begins with it.
    ASSERT_EQ(callback.calls != 0, !expected.empty() || plain.SomeKeyBeginsWith(word)) << word;
    // Prefix lookups are mixed in between the exact ones, so the exact lookup after one is also
    // checked with the cache in whatever state it was left.
    if (i % 8 == 0) {
      ASSERT_EQ(HeadwordsOf(dictionary.LookupByPrefix(word)), plain.Prefix(word)) << word;
    }
  }
}

// The documented pattern: united, then united states, and a cached word of three letters.
TEST_F(CompiledWords, LongerLookupsAfterShorterOnesAnswerAsFreshOnes) {
  // All sequences run on the one dictionary of the fixture, so the first word of a sequence also
  // meets what the last word of the one before left behind.
  const std::vector<std::vector<std::string>> sequences = {
      {"united", "united states", "united states of america"},
      {"United", "united states"},
      {"new", "new york"},
      {"unit", "united states"},
      {"zoo", "zoos", "zoo"},                  // a scan that runs off the end keeps the cache
      {"united states of america", "united"},  // a shorter word goes back to the binary search
      {"bills", "bill"},
  };
  for (const auto& sequence : sequences) {
    for (const std::string& word : sequence) {
      // Opened anew for every word, so its answer cannot depend on an earlier lookup.
      const Dictionary_EX fresh = OpenCompiledSource(directory_, kWords);
      EXPECT_EQ(HeadwordsOf(dictionary_.Lookup(word.c_str())),
                HeadwordsOf(fresh.Lookup(word.c_str())))
          << word;
    }
  }
}

TEST(CompiledDictionaryCache, LookupsFromSeveralThreadsAgree) {
  CompiledDictionaryDescription description;
  std::vector<std::string> headwords;
  for (int i = 0; i < 3000; ++i) {
    // 7919 shares no factor with 3000, so the products modulo 3000 run through every number once
    // in mixed order: word0, word1919, word838 and so on. Each headword is therefore unique, and a
    // lookup must find exactly one entry.
    headwords.push_back("word" + std::to_string(i * 7919 % 3000));
    description.entries.push_back({headwords.back(), {}});
  }
  TempDirectory directory;
  const Dictionary_EX dictionary = OpenCompiledDescription(directory, description);
  std::vector<std::thread> threads;
  // One slot per thread, so no two threads write the same element; the totals are read only after
  // all have joined.
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value, because the loop changes t while the threads are
    // running.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 3000; ++i) {
        // The strides 3, 4, 5 and 6 send the threads through the words in different orders, so
        // their lookups keep displacing one another in the shared cache.
        const std::string& word = headwords[(i * (t + 3)) % headwords.size()];
        const std::vector<std::string> found = HeadwordsOf(dictionary.Lookup(word.c_str()));
        if (found != std::vector<std::string>{word}) ++mismatches[t];
        // No headword contains an x, so this must miss. It extends the word just found, which is
        // the pattern that could make use of the cache, while other threads may be changing it.
        if (!dictionary.Lookup((word + "x").c_str()).AtEnd()) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// --- Opening ---

std::vector<uint8_t> SmallFile() {
  CompiledDictionaryDescription description;
  description.entries.push_back({"word", {}});
  return WriteCompiledDictionary(description);
}

// F_GETFD changes nothing and fails for a number that is not open. Freed numbers are reused, so
// the answer is about this file only if nothing opened since then has taken the number.
bool IsOpenDescriptor(int descriptor) { return ::fcntl(descriptor, F_GETFD) != -1; }

// Whether the process has a mapping of the file at path.
bool IsMapped(const std::string& path) {
  // On Linux this file lists one mapping per line, with the path of a mapped file at the end of
  // the line.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(path) != std::string::npos) return true;
  }
  return false;
}

TEST(CompiledDictionaryOpen, DamagedHeadersAreRefusedAndTheDescriptorClosed) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::string message;
  };
  // Each message is compared from its beginning only, so details at its end are left open. The key
  // array case sets just bit 25, the first above the 25-bit offset, so the offset that remains is
  // 0.
  const std::vector<Case> cases = {
      {"empty", [](auto& b) { b.clear(); },
       "the file is 0 bytes, shorter than its 126-byte header"},
      {"short", [](auto& b) { b.resize(125); },
       "the file is 125 bytes, shorter than its 126-byte header"},
      {"magic text", [](auto& b) { b[0] = 'q'; },
       "the file does not begin with the compiled dictionary"},
      {"magic padding", [](auto& b) { b[40] = 1; },
       "the file does not begin with the compiled dictionary"},
      {"stamp", [](auto& b) { b[64] ^= 1; }, "the stamp at offset 64 is"},
      {"entry order", [](auto& b) { fmt::StoreU32(&b[70], 0); }, "the entry-order array offset"},
      {"key array", [](auto& b) { fmt::StoreU32(&b[90], 0x2000000); }, "the key array offset"},
      {"key-entry array", [](auto& b) { fmt::StoreU32(&b[78], 0); }, "the key-entry array offset"},
      {"key count", [](auto& b) { fmt::StoreU32(&b[82], 1'000'000); }, "the key array at offset"},
  };
  TempDirectory directory;
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = SmallFile();
    c.damage(bytes);
    const std::string path = WriteFixtureFile(directory, "damaged.sdes", bytes);
    // Opened by the test itself, so that it knows the number and can check afterwards that the
    // failed opening closed it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    try {
      OpenCompiledDictionary(descriptor);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CorruptDictionary& error) {
      // The damage is no system error and only a descriptor was given, so the exception carries
      // code 0 and an empty file name.
      EXPECT_EQ(error.Code(), 0) << c.name;
      EXPECT_STREQ(error.FileName(), "") << c.name;
      EXPECT_EQ(std::string(error.what()).find("corrupt compiled dictionary: " + c.message), 0u)
          << c.name << ": " << error.what();
    }
    // Ownership passes with the call even when it throws: the caller must not close the descriptor
    // again, and neither the descriptor nor the mapping may stay behind.
    EXPECT_FALSE(IsOpenDescriptor(descriptor)) << c.name << ": the descriptor was left open";
    EXPECT_FALSE(IsMapped(path)) << c.name << ": the mapping was left behind";
  }
}

TEST(CompiledDictionaryOpen, ADirectoryIsRefused) {
  TempDirectory directory;
  // Opening a directory for reading succeeds on Linux, so the refusal has to come from the
  // dictionary code. It takes the same form as for a damaged file, and the descriptor is closed as
  // well.
  const int descriptor = ::open(directory.Path().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  EXPECT_THROW(OpenCompiledDictionaryFile(descriptor), CorruptDictionary);
  EXPECT_FALSE(IsOpenDescriptor(descriptor));
}

TEST(CompiledDictionaryOpen, TheDictionaryOwnsItsDescriptorUntilItGoes) {
  TempDirectory directory;
  const std::string path = WriteFixtureFile(directory, "good.sdes", SmallFile());
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  // The header is read from wherever the descriptor stands.
  ASSERT_EQ(::lseek(descriptor, 50, SEEK_SET), 50);
  {
    // The block ends the life of the only handle. Inside it both the descriptor and the mapping
    // must be present; after it both must be gone.
    const Dictionary_EX dictionary = OpenCompiledDictionaryFile(descriptor);
    EXPECT_EQ(HeadwordsOf(dictionary.Lookup("WORD")), (std::vector<std::string>{"word"}));
    EXPECT_TRUE(IsOpenDescriptor(descriptor));
    EXPECT_TRUE(IsMapped(path));
  }
  EXPECT_FALSE(IsMapped(path));
  EXPECT_FALSE(IsOpenDescriptor(descriptor));
}

}  // namespace
