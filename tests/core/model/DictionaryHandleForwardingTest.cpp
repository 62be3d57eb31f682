// The word-length guard of dictionary lookups and the headword copy of entry handles.
#include "core/model/DictionaryHandleForwarding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/SpyDictionaryRep.h"

namespace {

// Checks the guard that stands between callers and a dictionary: words and prefixes of up to 255
// bytes are passed on, while longer ones give an iterator already at its end without the
// dictionary being asked. SpyDictionaryRep records the lookups that get through, so its lists show
// what the guard let pass. The flag in this callback shows whether the guard called it instead of
// just handing it on. The last test covers reading a headword, either through the entry's text
// pointer or through a bounded copy.
class SetsAFlag : public MaybeAnyLongerCallback {
public:
  void MaybeAnyLonger() override { called = true; }
  bool called = false;
};

TEST(LookupWithinLimit, WordsOfAtMost255BytesReachTheDictionary) {
  SpyDictionaryRep dictionary;
  SetsAFlag callback;
  // The two lengths sit on either side of the limit, so an off-by-one in the guard fails one of
  // the checks.
  const std::string longest(255, 'a');
  const std::string tooLong(256, 'a');

  ForwardIterator<Entry_EX> found = LookupCStringWithinLimit(dictionary, longest.c_str(), &callback);
  ASSERT_EQ(dictionary.lookups.size(), 1u);
  EXPECT_EQ(dictionary.lookups[0].length, 255u);
  EXPECT_EQ(dictionary.lookups[0].text, longest);
  EXPECT_EQ(dictionary.lookups[0].callback, &callback);

  ForwardIterator<Entry_EX> none = LookupCStringWithinLimit(dictionary, tooLong.c_str(), &callback);
  EXPECT_TRUE(none.AtEnd());
  EXPECT_EQ(dictionary.lookups.size(), 1u) << "a 256-byte word must not reach the dictionary";

  // A string object is measured by its length, zero bytes included.
  const std::string withZero("ab\0cd", 5);
  // Counting up to the first zero byte would give 2; the recorded length of 5 shows that the given
  // size is used.
  LookupWithinLimit(dictionary, withZero.data(), withZero.size(), nullptr);
  ASSERT_EQ(dictionary.lookups.size(), 2u);
  EXPECT_EQ(dictionary.lookups[1].length, 5u);
  EXPECT_EQ(dictionary.lookups[1].callback, nullptr);
  LookupWithinLimit(dictionary, tooLong.data(), tooLong.size(), nullptr);
  EXPECT_EQ(dictionary.lookups.size(), 2u);

  EXPECT_FALSE(callback.called) << "the guard itself never calls the callback";
}

TEST(LookupWithinLimit, ANullWordIsRefused) {
  SpyDictionaryRep dictionary;
  // A null word is a caller's error and throws, unlike a word that is too long, which quietly
  // finds nothing.
  EXPECT_THROW(LookupCStringWithinLimit(dictionary, nullptr, nullptr), std::invalid_argument);
  EXPECT_TRUE(dictionary.lookups.empty());
}

TEST(LookupByPrefixWithinLimit, PrefixesOfAtMost255BytesReachTheDictionary) {
  SpyDictionaryRep dictionary;
  LookupByPrefixWithinLimit(dictionary, std::string(255, 'p'));
  EXPECT_TRUE(LookupByPrefixWithinLimit(dictionary, std::string(256, 'p')).AtEnd());
  // Just the 255-byte prefix was recorded; the 256-byte one was answered with an ended iterator.
  ASSERT_EQ(dictionary.prefixLookups.size(), 1u);
  EXPECT_EQ(dictionary.prefixLookups[0].size(), 255u);
}

TEST(ReadHeadword, CopiesAtMost255CharactersWithoutATextPointer) {
  struct Case {
    std::string headword;
    bool exposesText;
    std::string expected;
  };
  const std::string long300(300, 'h');
  // The 300-character headword comes back whole when the entry exposes its text, but is cut to 255
  // when it has to be copied. The 255-character one fits exactly and loses nothing.
  for (const Case& c : {Case{"house", true, "house"}, Case{"house", false, "house"},
                        Case{long300, true, long300}, Case{long300, false, std::string(255, 'h')},
                        Case{std::string(255, 'x'), false, std::string(255, 'x')}}) {
    SpyEntryRep entry(c.headword, c.exposesText);
    EXPECT_EQ(ReadHeadword(entry), c.expected) << c.headword.size() << " " << c.exposesText;
    // With a text pointer the copying call must not be made at all; without one, a single call has
    // to do.
    EXPECT_EQ(entry.copyCalls, c.exposesText ? 0 : 1);
    if (!c.exposesText) {
      // The limit passed is 255 whatever the headword's length, so even "house" is requested with
      // it.
      EXPECT_EQ(entry.lastCopySize, 255u);
    }
  }
}

}  // namespace
