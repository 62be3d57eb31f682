// The persisted form of preference pairs: its exact bytes, the narrow fallback, and loads that
// either succeed whole or leave nothing changed.
#include "server/preferences/PreferencesStream.h"

#include "support/PreferencesStreamBytes.h"

#include "platform/ComObject.h"
#include "platform/HResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

using namespace platform;

namespace {

// The pairs start with a tag that no test stream holds, so the result tells the two outcomes
// apart: a successful load must have replaced Before, and a failed one must have left it as it
// was.
PreferencePairs Load(std::string_view bytes, HRESULT expected = S_OK) {
  PreferencePairs pairs = {{u"Before", u"load"}};
  const ComPtr<IStream> stream = StreamOver(bytes);
  EXPECT_EQ(LoadPreferencePairs(stream.Get(), &pairs), expected);
  return pairs;
}

std::string Save(const PreferencePairs& pairs) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(stream.Receive()), S_OK);
  EXPECT_EQ(SavePreferencePairs(stream.Get(), pairs), S_OK);
  return StreamContents(stream.Get());
}

// Must stay equal to the pairs that Load starts from, since the tests compare a failed Load with
// it.
const PreferencePairs kUnchanged = {{u"Before", u"load"}};

}  // namespace

TEST(PreferencesStream, SavedBytesAreExact) {
  // Even an empty set writes both sections: a narrow count of 0, the marker 1 and a UTF-16 count
  // of 0, four bytes each, which makes the 12 bytes below.
  EXPECT_EQ(Save({}), PreferencesStreamBytes().Count(0).Count(1).Count(0).Bytes());
  EXPECT_EQ(Save({}).size(), 12u);

  const std::string html = Save({{u"HTML", u"0"}});
  // Each string has a four-byte length before it. The narrow section takes 4 + (4 + 4) + (4 + 1) =
  // 17 bytes, the marker and second count 8, and the UTF-16 strings (4 + 8) + (4 + 2) = 18,
  // together 43.
  EXPECT_EQ(html.size(), 43u);
  EXPECT_EQ(html, PreferencesStreamBytes()
                      .Count(1).Narrow("HTML").Narrow("0")
                      .Count(1).Count(1).Wide(u"HTML").Wide(u"0")
                      .Bytes());
  // The size computed from the pairs alone has to agree with the bytes that a save really writes.
  EXPECT_EQ(SavedPreferencesSize({{u"HTML", u"0"}}), 43u);
}

TEST(PreferencesStream, NarrowSectionIsCodePage932) {
  // U+65E5 U+672C in code page 932.
  const std::string saved = Save({{u"Lang", u"\u65e5\u672c"}});
  // The searched bytes include the length prefix, so this also fixes that the prefix counts bytes,
  // four here, and not the two characters.
  EXPECT_NE(saved.find(PreferencesStreamBytes().Narrow("\x93\xfa\x96\x7b").Bytes()),
            std::string::npos);
  // With nothing after the narrow section, the loaded value can only come from decoding code page
  // 932.
  const std::string narrowOnly =
      PreferencesStreamBytes().Count(1).Narrow("Lang").Narrow("\x93\xfa\x96\x7b").Bytes();
  EXPECT_EQ(Load(narrowOnly), (PreferencePairs{{u"Lang", u"\u65e5\u672c"}}));
}

TEST(PreferencesStream, TextOutsideCodePage932SurvivesThroughTheUtf16Section) {
  // The value mixes a surrogate pair, a letter that code page 932 lacks and a lone surrogate. The
  // last one survives only if the UTF-16 units are stored as they are, without a check or a
  // conversion.
  const PreferencePairs pairs = {{u"Caf\u00e9", u"\U0001F600 \u00f1 \xd800"}};
  EXPECT_EQ(Load(Save(pairs)), pairs);
}

TEST(PreferencesStream, SectionsThatLoad) {
  // The count is that of the stored pairs, repeats included, so it is 2 although one tag results.
  const std::string narrowPairs = PreferencesStreamBytes()
                                      .Count(2).Narrow("HTML").Narrow("1")
                                      .Narrow("HTML").Narrow("second")  // a repeat keeps the first
                                      .Bytes();
  const PreferencePairs narrow = {{u"HTML", u"1"}};
  // A narrow section that is whole is enough for success. After a marker other than 1 nothing more
  // is read: the count of 9 in the second row has no pairs behind it and still does no harm.
  const struct {
    const char* name;
    std::string bytes;
    PreferencePairs pairs;
  } cases[] = {
      {"narrow section only", narrowPairs, narrow},
      {"marker 2", narrowPairs + PreferencesStreamBytes().Count(2).Count(9).Bytes(), narrow},
      {"half a marker", narrowPairs + "\x01\x00", narrow},
      {"tag only in the UTF-16 section",
       PreferencesStreamBytes().Count(0).Count(1).Count(1).Wide(u"SGML").Wide(u"1").Bytes(),
       {{u"SGML", u"1"}}},
      {"a complete UTF-16 section replaces the narrow one",
       narrowPairs + PreferencesStreamBytes().Count(1).Count(1).Wide(u"X").Wide(u"y").Bytes(),
       {{u"X", u"y"}}},
      {"strings at the limit",
       PreferencesStreamBytes().Count(1).Narrow(std::string(102400, 'a')).Narrow("").Bytes(),
       {{std::u16string(102400, u'a'), u""}}},
  };
  for (const auto& row : cases) EXPECT_EQ(Load(row.bytes), row.pairs) << row.name;
}

TEST(PreferencesStream, DamagedNarrowSectionChangesNothing) {
  // In the row over the limit all 102401 bytes are present, so the length itself is refused and
  // not a missing byte; 102400 loads in the test above. In the last row the tag is complete but
  // its value has two of five bytes, and the tag must not be kept either.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty stream", ""},
      {"count without pairs", PreferencesStreamBytes().Count(0xFFFFFFFFu).Bytes()},
      {"narrow string over the limit",
       PreferencesStreamBytes().Count(1).Count(102401).Bytes() + std::string(102401, 'a')},
      {"value cut short", PreferencesStreamBytes().Count(1).Narrow("HTML").Count(5).Bytes() + "ab"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(Load(row.bytes, STG_E_READFAULT), kUnchanged) << row.name;
  }
  // A null stream has its own error code, apart from the read fault of damaged bytes, and leaves
  // the pairs alone too.
  PreferencePairs pairs = kUnchanged;
  EXPECT_EQ(LoadPreferencePairs(nullptr, &pairs), STG_E_INVALIDPOINTER);
  EXPECT_EQ(pairs, kUnchanged);
}

TEST(PreferencesStream, DamagedUtf16SectionLosesNoPair) {
  const std::string narrow = PreferencesStreamBytes()
                                 .Count(3).Narrow("A").Narrow("?").Narrow("B").Narrow("b")
                                 .Narrow("C").Narrow("c")
                                 .Bytes();
  // The first UTF-16 pair is read; the second has a tag over the limit.
  const std::string damaged =
      narrow + PreferencesStreamBytes().Count(1).Count(3).Wide(u"A").Wide(u"\u00e9").Bytes() +
      PreferencesStreamBytes().Count(102401).Bytes();
  // The UTF-16 pair that was read whole overrides its narrow twin, so A gets its accent back in
  // place of the question mark, while B and C fall back to their narrow values.
  EXPECT_EQ(Load(damaged), (PreferencePairs{{u"A", u"\u00e9"}, {u"B", u"b"}, {u"C", u"c"}}));
}

TEST(PreferencesStream, EveryTruncationEitherFailsWholeOrKeepsEveryTag) {
  const PreferencePairs pairs = {{u"Dictionary_0", u"builtin://x.sdes"},
                                 {u"HTML", u"0"},
                                 {u"Note", u"\u00e9t\u00e9 \u65e5"}};
  const std::string saved = Save(pairs);
  // The loop stops one byte before the full length, so each prefix is a real truncation. Cuts
  // inside the narrow section must fail; from its end onwards they must load.
  for (std::size_t cut = 0; cut < saved.size(); ++cut) {
    PreferencePairs loaded = kUnchanged;
    const ComPtr<IStream> stream = StreamOver(std::string_view(saved).substr(0, cut));
    const HRESULT result = LoadPreferencePairs(stream.Get(), &loaded);
    if (FAILED(result)) {
      EXPECT_EQ(result, STG_E_READFAULT) << cut;
      EXPECT_EQ(loaded, kUnchanged) << cut;
      continue;
    }
    ASSERT_EQ(loaded.size(), pairs.size()) << cut;
    // Only the tags are compared, because a pair whose UTF-16 form was cut off keeps its narrow
    // value, in which the accented letters of Note are lost.
    for (const auto& [tag, value] : pairs) EXPECT_TRUE(loaded.contains(tag)) << cut;
  }
}

TEST(PreferencesStream, SaveRefusesWhatCouldNotLoadAgain) {
  // 60000 characters of two bytes each in code page 932: over the narrow limit.
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.Receive()), S_OK);
  // The narrow form needs 120000 bytes against a limit of 102400, although the 60000 characters
  // alone would be under it. The stream is still empty afterwards, so the lengths have to be
  // checked before the first write.
  EXPECT_EQ(SavePreferencePairs(stream.Get(), {{u"Long", std::u16string(60000, u'\u65e5')}}),
            STG_E_WRITEFAULT);
  EXPECT_EQ(StreamContents(stream.Get()), "");
  EXPECT_EQ(SavePreferencePairs(nullptr, {}), STG_E_INVALIDPOINTER);
}

namespace {

// A stream that takes a fixed number of bytes, then writes short or fails.
class LimitedStream final : public ComObject<LimitedStream, IStream> {
public:
  static std::span<const InterfaceMapEntry<LimitedStream>> InterfaceMap() {
    static constexpr InterfaceMapEntry<LimitedStream> map[] = {
        MapInterface<LimitedStream, IStream>(IID_IStream)};
    return map;
  }
  // With S_OK as whenFull the stream never fails and only writes short; with a failure code it
  // returns that code once the room is used up.
  LimitedStream(uint32_t room, HRESULT whenFull) : room_(room), whenFull_(whenFull) {}

  HRESULT Write(const void*, uint32_t count, uint32_t* written) override {
    // The failure comes only from a call that starts with no room left. A call that crosses the
    // end is cut short and still returns S_OK, so the caller has to compare the written count.
    if (room_ == 0 && FAILED(whenFull_)) return whenFull_;
    const uint32_t taken = std::min(count, room_);
    room_ -= taken;
    *written = taken;
    return S_OK;
  }
  HRESULT Read(void*, uint32_t, uint32_t* read) override {
    *read = 0;
    return S_OK;
  }
  HRESULT Seek(int64_t, uint32_t, uint64_t*) override { return E_NOTIMPL; }
  HRESULT SetSize(uint64_t) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override { return E_NOTIMPL; }
  HRESULT Commit(uint32_t) override { return E_NOTIMPL; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(uint64_t, uint64_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(uint64_t, uint64_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG*, uint32_t) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

private:
  uint32_t room_;
  HRESULT whenFull_;
};

}  // namespace

TEST(PreferencesStream, WriteFailuresAreReturned) {
  const PreferencePairs pairs = {{u"HTML", u"0"}};
  // Of the 43 bytes, 8 hold the pair count and the first tag's length, and 10 end inside the tag.
  // A short write becomes STG_E_WRITEFAULT, while the stream's own failure is passed on unchanged.
  // Room for exactly 43 is enough.
  const struct {
    uint32_t room;
    HRESULT whenFull;
    HRESULT expected;
  } cases[] = {
      {10, S_OK, STG_E_WRITEFAULT},          // a short write
      {8, STG_E_MEDIUMFULL, STG_E_MEDIUMFULL},  // a failing write
      {43, STG_E_MEDIUMFULL, S_OK},
  };
  for (const auto& row : cases) {
    const ComPtr<LimitedStream> stream = MakeComObject<LimitedStream>(row.room, row.whenFull);
    EXPECT_EQ(SavePreferencePairs(stream.Get(), pairs), row.expected) << row.room;
  }
}
