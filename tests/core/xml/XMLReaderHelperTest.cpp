// Parsing through the XML reader base: roots, names, text and what hostile documents get.
#include "core/xml/XMLReaderHelper.h"

#include "core/xml/XMLElement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records what the callback saw while the document was still alive.
class Recorder final : public XMLReaderHelper {
 public:
  // The call is counted before the null check, so a test can tell a callback with a null root from
  // no callback at all. Names and texts are copied into strings, which outlive the parsed
  // document.
  void ReadDocumentElement(const XMLElement* root) override {
    ++calls;
    hadRoot = root != nullptr;
    if (root == nullptr) return;
    rootName = root->Name();
    rootText = root->Text();
    for (const XMLElement& child : root->ChildElements()) {
      childNames.push_back(child.Name());
      childTexts.push_back(child.Text());
    }
  }

  int calls = 0;
  bool hadRoot = false;
  std::u16string rootName;
  std::u16string rootText;
  std::vector<std::u16string> childNames;
  std::vector<std::u16string> childTexts;
};

TEST(XMLReaderHelper, TextThatIsNotWellFormedGivesNoRoot) {
  // The length 8 keeps the zero unit inside the text. Built from the bare literal, the string
  // would end at that unit and hold only the start tag.
  const std::u16string texts[] = {
      u"",
      u"   ",
      u"not xml at all",
      u"<a><b></a>",
      u"<a>",
      u"<a/><b/>",
      u"<a>x & y</a>",
      u"<a>\xD800</a>",   // lone high surrogate
      u"<a>\xDC00x</a>",  // lone low surrogate
      std::u16string(u"<a>\0</a>", 8),
      u"?xml version=\"1.0\"?><a/>",  // a file read without its first unit
  };
  for (const auto& text : texts) {
    Recorder reader;
    reader.Load(text);
    // A failed parse still reaches the callback, once and with a null root; that is how a reader
    // learns of the failure.
    EXPECT_EQ(reader.calls, 1);
    EXPECT_FALSE(reader.hadRoot) << "text of " << text.size() << " units";
  }
}

TEST(XMLReaderHelper, WalksChildElementsAndTheirText) {
  Recorder reader;
  // The comment and the processing instruction must not show up as children. The text of Other
  // joins its plain text, the CDATA content and the text of the nested In element in document
  // order, and Empty gives an empty string.
  reader.Load(
      u"<?xml version=\"1.0\"?>\r\n<Root version=\"1.0\">\r\n"
      u"\t<Entry>a &amp; b &lt;c&gt; &apos;&quot; &#65;&#x42;</Entry>\r\n"
      u"\t<!-- a comment -->\r\n\t<?pi data?>\r\n"
      u"\t<Other> spaced <![CDATA[<raw>]]> <In>inner</In>!</Other>\r\n"
      u"\t<Empty/>\r\n"
      u"</Root>\r\n");
  ASSERT_TRUE(reader.hadRoot);
  EXPECT_EQ(reader.rootName, u"Root");
  EXPECT_EQ(reader.childNames, (std::vector<std::u16string>{u"Entry", u"Other", u"Empty"}));
  EXPECT_EQ(reader.childTexts,
            (std::vector<std::u16string>{u"a & b <c> '\" AB", u" spaced <raw> inner!", u""}));
  // XML parsing turns every CR LF into LF; indentation stays in the root's own text.
  EXPECT_EQ(reader.rootText.substr(0, 4), u"\n\ta ");
}

TEST(XMLReaderHelper, KeepsTextBeyondAsciiAndIgnoresTheDeclaredEncoding) {
  Recorder reader;
  // The text is already UTF-16 when it is loaded. ISO-8859-1 has no U+4E2D or U+1F600, so obeying
  // the declaration would lose characters.
  reader.Load(
      u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
      u"<a><b>\u00F1and\u00FA \u4E2D \U0001F600</b></a>");
  ASSERT_TRUE(reader.hadRoot);
  ASSERT_EQ(reader.childTexts.size(), 1u);
  EXPECT_EQ(reader.childTexts[0], u"\u00F1and\u00FA \u4E2D \U0001F600");
}

TEST(XMLReaderHelper, NamesKeepTheirNamespacePrefix) {
  Recorder reader;
  // A default namespace on an element leaves its name unchanged; only a written prefix appears in
  // it.
  reader.Load(u"<w:Root xmlns:w=\"urn:example\"><w:Entry/><Entry xmlns=\"urn:other\"/></w:Root>");
  ASSERT_TRUE(reader.hadRoot);
  EXPECT_EQ(reader.rootName, u"w:Root");
  EXPECT_EQ(reader.childNames, (std::vector<std::u16string>{u"w:Entry", u"Entry"}));

  // A prefix without a declaration is no reason to reject the document.
  Recorder undeclared;
  undeclared.Load(u"<p:Root/>");
  ASSERT_TRUE(undeclared.hadRoot);
  EXPECT_EQ(undeclared.rootName, u"p:Root");
}

// Only the part up to the first colon is dropped, and only from the first argument: a:b:Entry
// matches b:Entry but not Entry, and Entry does not match w:Entry. The rest must be equal in full,
// including case.
TEST(XMLReaderHelper, MatchNameDropsOnlyThePrefix) {
  struct Case {
    std::u16string name;
    std::u16string expected;
    bool match;
  };
  const Case cases[] = {
      {u"Entry", u"Entry", true},
      {u"w:Entry", u"Entry", true},
      {u":Entry", u"Entry", true},
      {u"entry", u"Entry", false},
      {u"w:entry", u"Entry", false},
      {u"a:b:Entry", u"Entry", false},
      {u"a:b:Entry", u"b:Entry", true},
      {u"Entr", u"Entry", false},
      {u"Entryx", u"Entry", false},
      {u"", u"", true},
      {u"w:", u"", true},
      {u"Entry", u"w:Entry", false},
  };
  Recorder reader;
  for (const auto& c : cases) {
    EXPECT_EQ(reader.MatchName(c.name, c.expected), c.match);
    EXPECT_EQ(reader.Forward(c.name, c.expected), c.match);
  }
}

// Declared entities are neither fetched from files nor expanded into element text.
TEST(XMLReaderHelper, DoesNotFetchOrExpandDeclaredEntities) {
  // The process id keeps test runs at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("xmlreader-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path secret = dir / "secret.txt";
  // The temporary stream closes at the end of this statement, so the content is in the file before
  // the parser could look for it.
  std::ofstream(secret) << "SECRET";

  const std::string url = "file://" + secret.string();
  std::u16string text = u"<!DOCTYPE a [<!ENTITY ext SYSTEM \"";
  text += std::u16string(url.begin(), url.end());
  text += u"\"><!ENTITY int \"INTERNAL\">]><a><b>[&ext;][&int;]</b></a>";
  Recorder reader;
  reader.Load(text);
  // The directory goes before the assertions, because a failing ASSERT leaves the test at once and
  // would skip the removal.
  std::filesystem::remove_all(dir);

  ASSERT_TRUE(reader.hadRoot);
  ASSERT_EQ(reader.childTexts.size(), 1u);
  // The brackets show that both references left nothing behind while the text around them was
  // kept.
  EXPECT_EQ(reader.childTexts[0], u"[][]");
}

TEST(XMLReaderHelper, RefusesExponentialEntitiesAndDeepNesting) {
  // Entity l0 is three units long and each further level refers ten times to the one below, so l9
  // would expand to 10^9 copies, or 3 * 10^9 units, from a short document.
  std::u16string laughs = u"<!DOCTYPE z [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    // One digit is enough for the name because the levels stop at 9.
    const std::u16string name = u"l" + std::u16string(1, char16_t(u'0' + i));
    const std::u16string ref = u"&l" + std::u16string(1, char16_t(u'0' + i - 1)) + u";";
    laughs += u"<!ENTITY " + name + u" \"";
    for (int j = 0; j < 10; ++j) laughs += ref;
    laughs += u"\">";
  }
  laughs += u"]><z>&l9;</z>";
  Recorder bomb;
  bomb.Load(laughs);
  EXPECT_EQ(bomb.calls, 1);
  EXPECT_FALSE(bomb.hadRoot);

  // The document is well formed, so only its depth of 100000 can be the reason for refusing it.
  // The next test needs 200 levels to be accepted, so a depth limit has to lie between the two.
  std::u16string deep;
  for (int i = 0; i < 100000; ++i) deep += u"<a>";
  for (int i = 0; i < 100000; ++i) deep += u"</a>";
  Recorder nested;
  nested.Load(deep);
  EXPECT_EQ(nested.calls, 1);
  EXPECT_FALSE(nested.hadRoot);
}

TEST(XMLReaderHelper, TextOfNestedElementsNeedsNoRecursion) {
  // Each level adds one x directly after its start tag, so the root's text must collect exactly
  // one unit from each of the 200 elements.
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += u"<a>x";
  for (int i = 0; i < 200; ++i) text += u"</a>";
  Recorder reader;
  reader.Load(text);
  ASSERT_TRUE(reader.hadRoot);
  EXPECT_EQ(reader.rootText, std::u16string(200, u'x'));
}

TEST(XMLReaderHelper, AnExceptionFromTheCallbackPassesThrough) {
  class Thrower final : public XMLReaderHelper {
   public:
    // Throws without looking at the root, so the malformed text below also ends in the exception:
    // the callback runs for it with a null root.
    void ReadDocumentElement(const XMLElement*) override { throw std::runtime_error("stop"); }
  };
  Thrower reader;
  EXPECT_THROW(reader.Load(u"<a><b/></a>"), std::runtime_error);
  EXPECT_THROW(reader.Load(u"broken"), std::runtime_error);
}

}  // namespace

namespace {

class AttributeReader final : public XMLReaderHelper {
 public:
  void ReadDocumentElement(const XMLElement* root) override {
    // A failing ASSERT leaves only this callback, not the test. The vectors then stay empty, and
    // the size check in the test stops it before they are indexed.
    ASSERT_NE(root, nullptr);
    for (const XMLElement& child : root->ChildElements()) {
      names.push_back(child.Attribute(u"Name"));
      lengths.push_back(child.SerializedLength());
    }
  }
  // An empty optional means the attribute is absent, which an empty string could not tell from an
  // empty value.
  std::vector<std::optional<std::u16string>> names;
  std::vector<size_t> lengths;
};

TEST(XMLReaderHelper, AttributesAndSerialisedLengthsOfElements) {
  AttributeReader reader;
  reader.Load(u"<r><a Name=\"x &amp; y\">t</a><b/><c x:Name=\"no\" xmlns:x=\"u\">\u00e9\U0001F600</c></r>");
  ASSERT_EQ(reader.names.size(), 3u);
  EXPECT_EQ(reader.names[0], std::optional<std::u16string>(u"x & y"));
  EXPECT_EQ(reader.names[1], std::nullopt);
  // The third element has x:Name only, and a lookup of Name does not match a prefixed attribute.
  EXPECT_EQ(reader.names[2], std::nullopt);
  // The length counts the escaped form: the ampersand in the value takes the five units of &amp;
  // again.
  EXPECT_EQ(reader.lengths[0], std::u16string_view(u"<a Name=\"x &amp; y\">t</a>").size());
  EXPECT_EQ(reader.lengths[1], std::u16string_view(u"<b/>").size());
  // Lengths are in UTF-16 units, so U+1F600 counts as two. The expected text puts the namespace
  // declaration before the attribute, though the source has them the other way round; the length
  // is the same either way.
  EXPECT_EQ(reader.lengths[2],
            std::u16string_view(u"<c xmlns:x=\"u\" x:Name=\"no\">\u00e9\U0001F600</c>").size());
}

}  // namespace
