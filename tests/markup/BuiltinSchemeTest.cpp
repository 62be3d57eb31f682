// The HTML scheme compiled into the program, and how built-in schemes are read and cached.
#include "markup/MarkupSchemeReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>

#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupSchemeCache.h"
#include "markup/SGMLMarkupTags.h"
#include "platform/ComPtr.h"
#include "platform/ResourceTable.h"
#include "support/BuiltinMarkupScheme.h"
#include "support/MarkupTablesDump.h"
#include "support/RecordingTranslationError.h"

namespace {

struct Read {
  SGMLMarkupTags tables;
  std::string reports;
};

// The reports are turned into text before the sink is released, so the result stays usable on its
// own. The store is optional; when one is given, the returned tables point at it, and it must
// outlive them.
Read ReadLocator(const std::string& locator, TokenTextStore* store = nullptr) {
  platform::ComPtr<RecordingTranslationError> sink =
      platform::MakeComObject<RecordingTranslationError>();
  Read result;
  MarkupSchemeReader reader;
  reader.Read(result.tables, locator, store, sink.Get());
  result.reports = DumpReports(*sink.Get());
  return result;
}

// Gives a reference into the built-in scheme's own tables, not a copy. Names are held in upper
// case, so pass u"IMG", not u"img".
const MarkupTagRecord& Record(const char16_t* name) {
  return BuiltinHTMLScheme().TagRecords().at(name);
}

TEST(BuiltinSchemeTest, DeclaresTheHtmlTagsAndReferences) {
  const Read read = ReadLocator("builtin://HTMLMarkup");
  EXPECT_EQ(read.reports, "");
  const SGMLMarkupTags& html = BuiltinHTMLScheme();
  EXPECT_EQ(html.TagRecords().size(), 91u);
  EXPECT_EQ(html.CharRefs().size(), 252u);
  // References are keyed by their character, which makes the characters distinct already.
  // Collecting the names in a set shows that no name stands for two characters either: a duplicate
  // would bring the size below 252.
  std::set<std::u16string> names;
  for (const auto& [unit, name] : html.CharRefs()) names.insert(name);
  EXPECT_EQ(names.size(), 252u);

  const std::pair<char16_t, const char16_t*> references[] = {
      {u'\u00E9', u"eacute"}, {u'\u20AC', u"euro"}, {u'\u2209', u"notin"},
      {u'\u2286', u"sube"},   {u'\u00A0', u"nbsp"}, {u'"', u"quot"},
      {u'&', u"amp"},         {u'<', u"lt"},        {u'>', u"gt"},
      {u'\u0152', u"OElig"},  {u'\u03C2', u"sigmaf"}, {u'\u00FF', u"yuml"},
  };
  for (const auto& [unit, name] : references) EXPECT_EQ(html.CharRefs().at(unit), name);
  EXPECT_EQ(DumpMarkupTables(SGMLMarkupTags()), "");

  // Only nbsp is preserved; only TITLE is translated everywhere.
  EXPECT_EQ(html.PreservedCharRefs(), MarkupNameSet{u"nbsp"});
  EXPECT_EQ(html.GlobalTranslateAttributes(), MarkupNameSet{u"TITLE"});
}

TEST(BuiltinSchemeTest, GivesTheTagsTheirBehaviour) {
  const MarkupTagFlags breaking{.breaking = true};
  // The whole flag set is compared, so a flag that is not listed must be false. SCRIPT, for
  // instance, must be treatAsEmpty without being empty.
  EXPECT_EQ(Record(u"CODE").flags, (MarkupTagFlags{.breaking = true, .dontTranslate = true}));
  EXPECT_EQ(Record(u"SCRIPT").flags, (MarkupTagFlags{.treatAsEmpty = true, .breaking = true}));
  EXPECT_EQ(Record(u"STYLE").flags, (MarkupTagFlags{.treatAsEmpty = true, .breaking = true}));
  EXPECT_EQ(Record(u"BR").flags, (MarkupTagFlags{.empty = true, .breaking = true}));
  EXPECT_EQ(Record(u"IMG").flags, MarkupTagFlags{.empty = true});
  EXPECT_EQ(Record(u"P").flags, breaking);
  EXPECT_EQ(Record(u"SPAN").flags, MarkupTagFlags{});

  int emptyTags = 0;
  int breakingTags = 0;
  for (const auto& [name, record] : BuiltinHTMLScheme().TagRecords()) {
    emptyTags += record.flags.empty ? 1 : 0;
    breakingTags += record.flags.breaking ? 1 : 0;
    EXPECT_FALSE(record.flags.dontCopy) << DumpUtf8(name);
    EXPECT_TRUE(record.dontCopyAttributes.empty()) << DumpUtf8(name);
    // The two flags exclude each other: when a declaration has both, the reader drops EMPTY and
    // reports it.
    EXPECT_FALSE(record.flags.empty && record.flags.treatAsEmpty) << DumpUtf8(name);
    const bool translatesAlt = name == u"APPLET" || name == u"AREA" || name == u"IMG";
    EXPECT_EQ(record.translateAttributes,
              translatesAlt ? MarkupNameSet{u"ALT"} : MarkupNameSet{})
        << DumpUtf8(name);
  }
  EXPECT_EQ(emptyTags, 13);
  EXPECT_EQ(breakingTags, 61);

  // Sizes of the name groups the table combines: inline 33, special 8, block 24, item 10.
  EXPECT_EQ(Record(u"P").canContain.size(), 41u);
  EXPECT_EQ(Record(u"A").canContain.size(), 40u);
  EXPECT_EQ(Record(u"PRE").canContain.size(), 32u);
  EXPECT_EQ(Record(u"CITE").canContain.size(), 33u);
  // All four groups add up to 33 + 8 + 24 + 10 = 75 names. The set holds the shared UL once, which
  // leaves 74.
  EXPECT_EQ(Record(u"DIV").canContain.size(), 74u);  // UL is inline and block
  EXPECT_EQ(Record(u"TABLE").canContain.size(), 72u);
  EXPECT_EQ(Record(u"BUTTON").canContain.size(), 54u);
  EXPECT_EQ(Record(u"HEAD").canContain,
            (MarkupNameSet{u"BASE", u"ISINDEX", u"LINK", u"META", u"OBJECT", u"SCRIPT",
                           u"STYLE", u"TITLE"}));
  EXPECT_EQ(Record(u"TD").requiredContainers, (MarkupNameSet{u"TABLE", u"TR"}));
  EXPECT_EQ(Record(u"OPTION").requiredContainers, (MarkupNameSet{u"OPTGROUP", u"SELECT"}));
  EXPECT_TRUE(Record(u"OPTION").canContain.empty());
}

TEST(BuiltinSchemeTest, IsServedFromTheCacheAfterItsFirstRead) {
  TokenTextStore store;
  const Read first = ReadLocator("builtin://HTMLMarkup", &store);
  EXPECT_EQ(first.tables.GetTokenTextStore(), &store);
  SGMLMarkupTags cached;
  ASSERT_TRUE(MarkupSchemeCache::Instance().Find("HTMLMarkup", /*useFileTime=*/false, cached));
  EXPECT_EQ(DumpMarkupTables(cached), DumpMarkupTables(first.tables));

  const Read second = ReadLocator("builtin://HTMLMarkup", &store);
  // A cached scheme must still come back tied to the caller's store, just as a freshly parsed one
  // does.
  EXPECT_EQ(second.tables.GetTokenTextStore(), &store);
  EXPECT_EQ(DumpMarkupTables(second.tables), DumpMarkupTables(first.tables));
}

TEST(BuiltinSchemeTest, ParsesAResourceOncePerProcess) {
  // The resource's bytes change under the table; a second read still gives the first parse.
  static std::array<char, 17> bytes{};
  // The text is exactly 16 characters, so the copy leaves out the literal's terminator. The array
  // is static because the resource table goes on referring to these bytes after the test body has
  // ended.
  std::memcpy(bytes.data(), "<TAG name=FIRST>", 16);
  ASSERT_TRUE(platform::RegisterResource(
      MarkupSchemeReader::kResourceType, "ParsedOnce",
      std::span(reinterpret_cast<const uint8_t*>(bytes.data()), 16)));
  EXPECT_EQ(DumpMarkupTables(ReadLocator("builtin://ParsedOnce").tables), "tag FIRST");
  // The replacement has the same length, so the registered span of 16 bytes covers a complete
  // declaration again. A second parse would therefore give "tag OTHER" and not a syntax report.
  std::memcpy(bytes.data(), "<TAG name=OTHER>", 16);
  EXPECT_EQ(DumpMarkupTables(ReadLocator("builtin://ParsedOnce").tables), "tag FIRST");
}

TEST(BuiltinSchemeTest, ReportsMissingAndEmptySchemes) {
  ASSERT_TRUE(platform::RegisterResource(MarkupSchemeReader::kResourceType, "EmptyScheme", {}));
  struct Case {
    const char* locator;
    const char* reports;
  };
  const Case cases[] = {
      {"builtin://NoSuchScheme", "27 3 'NoSuchScheme'"},
      {"builtin://EmptyScheme", "27 3 'EmptyScheme'"},
      {"builtin://htmlmarkup", "27 3 'htmlmarkup'"},
      {"builtin://", "27 3 ''"},
      // Other locators are left alone.
      {"BUILTIN://HTMLMarkup", ""},
      {"http://example.com/scheme", ""},
      {"file://relative", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const Read read = ReadLocator(c.locator);
    EXPECT_EQ(read.reports, c.reports) << c.locator;
    // Neither a failed lookup nor an ignored locator may leave anything in the tables.
    EXPECT_TRUE(read.tables.Empty()) << c.locator;
  }
}

}  // namespace
