// Which labels in parentheses open a sentence of their own, and which parentheses belong to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "translator/driver/LeadingLabel.h"

namespace {

// Tokens from a sketch: runs of letters and digits are words (numbers when they hold no letter),
// and each other character a token of its kind.
struct Sketch {
  explicit Sketch(std::u16string_view text) {
    auto alnum = [](char16_t c) {
      return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    };
    // Each turn takes the characters from i up to j and makes one token of them. As j starts at i
    // + 1, a turn takes at least one character and the loop ends.
    for (size_t i = 0; i < text.size();) {
      size_t j = i + 1;
      // Word is also what remains for a character that no branch below names, so "," and "/"
      // become Word tokens of one character.
      int kind = TokenKind::Word;
      if (alnum(text[i])) {
        bool letter = !(text[i] >= u'0' && text[i] <= u'9');
        // The run holds only digits and letters, and the ASCII letters all come after "9", so this
        // comparison finds a letter. "POP3" is therefore a Word, while the "7" of "Added in 7" is
        // a Number.
        for (; j < text.size() && alnum(text[j]); ++j) letter = letter || text[j] > u'9';
        if (!letter) kind = TokenKind::Number;
      } else if (text[i] == u' ') {
        kind = TokenKind::Space;
      } else if (text[i] == u'\n') {
        kind = TokenKind::Newline;
      } else if (text[i] == u'(') {
        kind = TokenKind::OpenParen;
      } else if (text[i] == u')') {
        kind = TokenKind::CloseParen;
      } else if (text[i] == u'.') {
        kind = TokenKind::Period;
      }
      TokenId token = 0;
      ids.NewToken(&token, kind);
      texts.SetText(token, text.data() + i, static_cast<uint32_t>(j - i));
      tokens.push_back(token);
      i = j;
    }
  }

  // The label's tokens, "|", and the sentence's; "-" without a label, "names" after a list of
  // names, "capital" after a label whose first word is capitalised.
  std::string Split() {
    // The end of the label is an index into tokens, that of the first token after it, and 0 means
    // no label. In "  (TLS)  Deprecated." two blanks, "(", "TLS" and ")" are tokens 0 to 4, so the
    // end is 5 and the bar is written before the next blank.
    const LeadingLabel label = FindLeadingLabel(tokens, &texts);
    if (label.end == 0) return "-";
    std::string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (i == label.end) out += '|';
      const char16_t* text = nullptr;
      int length = 0;
      texts.GetTextAndLength(tokens[i], &text, &length);
      // The cast to one byte loses nothing as long as the sketches are plain ASCII, so keep new
      // rows to that.
      for (int k = 0; k < length; ++k) out += static_cast<char>(text[k]);
    }
    if (label.names) out += " names";
    // This is about the label's first word, not the sentence's: "(iOS and macOS only) If so." goes
    // on with a capital "I" and still gets no "capital".
    if (label.capitalised) out += " capital";
    return out;
  }

  TokenIdAllocator ids;
  TokenTextStore texts;
  std::vector<TokenId> tokens;
};

TEST(LeadingLabel, LabelsBeforeASentence) {
  struct Row {
    const char* what;
    std::u16string text;
    const char* split;
  };
  // The rows pin the limits from both sides. Four words make a label and six do not, while five is
  // left open. A single name does not count as a list of names. The sentence after the label must
  // begin with a capital, and a blank or a line break must stand between them.
  const Row rows[] = {
      {"one name", u"(HTTP) Tells it.", "(HTTP)| Tells it. capital"},
      {"a list of names in capitals", u"(HTTP FTP FILE) Fetch it.",
       "(HTTP FTP FILE)| Fetch it. names capital"},
      {"digits in a name", u"(IMAP POP3) Use it.", "(IMAP POP3)| Use it. names capital"},
      {"words in small letters are no list of names", u"(iOS and macOS only) If so.",
       "(iOS and macOS only)| If so."},
      {"nor is a phrase in capitals", u"(LINUX OR BSD) Use it.", "(LINUX OR BSD)| Use it. capital"},
      {"two words joined by a slash", u"(GSS/kerberos) Set it.", "(GSS/kerberos)| Set it. capital"},
      {"blanks before the label stay with it", u"  (TLS)  Deprecated.",
       "  (TLS)|  Deprecated. capital"},
      {"a line break after the label", u"(TLS)\nDeprecated.", "(TLS)|\nDeprecated. capital"},
      {"a small letter after the label", u"(a) the right to copy.", "-"},
      {"no blank after the label", u"(s)Files.", "-"},
      {"a number in the parenthesis", u"(Added in 7) See it.", "-"},
      {"punctuation in the parenthesis", u"(Thus, it) Works.", "-"},
      {"too many words", u"(one two three four five six) Works.", "-"},
      {"an empty parenthesis", u"() Works.", "-"},
      {"a parenthesis that is the whole sentence", u"(HTTP)", "-"},
      {"a parenthesis that does not open the sentence", u"Use (HTTP) Now.", "-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new Sketch for each row gives it its own allocator, store and token list, so no row sees
    // the tokens of another.
    EXPECT_EQ(Sketch(row.text).Split(), row.split);
  }
}

}  // namespace
