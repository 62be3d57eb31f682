// The English scanner's rules, one table per family, each text delivered as one upstream token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "english/TokenizerHarness.h"
#include "platform/CodePage.h"

namespace {

struct ScanCase {
  std::u16string text;
  // Tokens in the form "Kind:text", joined by "|", without the final end of input. The dump
  // escapes what would be ambiguous or invisible: a backslash is doubled, a bar inside a text
  // becomes "\|", and a tab becomes "\x09". C++ escaping comes on top of that, so one backslash in
  // the scanned text takes four in this literal, as in the row for "\d+".
  std::string expected;
};

void ExpectScans(const std::vector<ScanCase>& cases) {
  // A mismatch does not stop the loop, so one run reports every failing row of a table. The
  // failures all carry the source line below, so the printed text is what tells the rows apart.
  for (const ScanCase& c : cases)
    EXPECT_EQ(TokenizeToDump(c.text), c.expected) << "text: " << platform::Utf16ToUtf8(c.text);
}

// A comma or period stays in a number when a digit follows it, so "1,000.5" is one token while
// "12," and "3." give their mark back as a token of its own. Plain numbers do not check the size
// of comma groups, but ordinals do: "1,000th" is one Word, whereas "1,5th" falls apart into the
// Number "1,5" and the Word "th". Letters straight after the digits make a Word, as in "3.5kg";
// MeasureUnitSplitter divides such words in a later stage.
TEST(ScannerRulesTest, NumbersAndOrdinals) {
  ExpectScans({
      {u"1,000.5", "Number:1,000.5"},
      {u".5", "Number:.5"},
      {u"3.5kg", "Word:3.5kg"},
      {u"10.5%", "Number:10.5|Word:%"},
      {u"#1", "Word:#|Number:1"},
      {u"+5", "Plus:+|Number:5"},
      {u"2nd", "Word:2nd"},
      {u"4th", "Word:4th"},
      {u"11th", "Word:11th"},
      {u"1st", "Word:1st"},
      {u"44th", "Word:44th"},
      {u"21st", "Word:21st"},
      {u"23rd", "Word:23rd"},
      {u"21ST", "Word:21ST"},
      {u"1,002nd", "Word:1,002nd"},
      {u"1,000th", "Word:1,000th"},
      {u"1,5th", "Number:1,5|Word:th"},
      {u"12,", "Number:12|Word:,"},
      {u"3.", "Number:3|Period:."},
  });
}

// What follows the digits decides whether they form a sequence, so the scanner has to look past
// them and give back what it read. In "12-34.5" the period leads into a decimal, which leaves
// Number, Dash, Number; in "12-34.x" it does not, and "12-34" is a NumberSequence followed by a
// Period. A letter straight after the digits, as in "12-34x", also undoes the sequence.
TEST(ScannerRulesTest, NumberSequencesAndTelephoneNumbers) {
  // Several rows come both with a trailing blank and without one, because the end of the input
  // must close a number just as a blank does. A sequence takes at most three parts, so "1-2-3-4"
  // leaves "-" and "4" over. When a telephone number fails on its last character, as in "(555)
  // 123-4567x", the text is scanned again from the parenthesis as ordinary tokens, and no
  // character is lost.
  ExpectScans({
      {u"12/25/2003 ", "NumberSequence:12/25/2003|Space: "},
      {u"12/25/2003", "NumberSequence:12/25/2003"},
      {u"12 / 25 x", "NumberSequence:12 / 25|Space: |Word:x"},
      {u"1-2-3-4", "NumberSequence:1-2-3|Dash:-|Number:4"},
      {u"12-34.", "NumberSequence:12-34|Period:."},
      {u"12-34,", "NumberSequence:12-34|Word:,"},
      {u"12-34, no", "NumberSequence:12-34|Word:,|Space: |Word:no"},
      {u"12-34.5", "Number:12|Dash:-|Number:34.5"},
      {u"12-34x", "Number:12|Dash:-|Word:34x"},
      {u"12-34.x", "NumberSequence:12-34|Period:.|Word:x"},
      {u"(555) 123-4567 ", "PhoneNumber:(555) 123-4567|Space: "},
      {u"(555) 123-4567", "PhoneNumber:(555) 123-4567"},
      {u"(555)123-4567.", "PhoneNumber:(555)123-4567|Period:."},
      {u"(555) 123-4567, ok", "PhoneNumber:(555) 123-4567|Word:,|Space: |Word:ok"},
      {u"(555) 123-4567,", "PhoneNumber:(555) 123-4567|Word:,"},
      {u"(555) 123-4567x",
       "OpenParen:(|Number:555|CloseParen:)|Space: |Number:123|Dash:-|Word:4567x"},
  });
}

TEST(ScannerRulesTest, InternetNames) {
  ExpectScans({
      {u"Mail john@example.com.", "Word:Mail|Space: |InternetName:john@example.com|Period:."},
      {u"http://example.com/a?b=c.", "InternetName:http://example.com/a?b=c|Period:."},
      {u"see ftp://host/x!", "Word:see|Space: |InternetName:ftp://host/x|ExclamationMark:!"},
      {u"C:\\dir\\file.txt ", "InternetName:C:\\\\dir\\\\file.txt|Space: "},
      {u"www.example.com/index.html", "InternetName:www.example.com/index.html"},
      {u"docs/readme.md", "InternetName:docs/readme.md"},
      // A closing parenthesis that pairs with none in the name ends the aside around it.
      {u"(man/*.x) are", "OpenParen:(|InternetName:man/*.x|CloseParen:)|Space: |Word:are"},
      {u"(i.e. /var/lib/a/b.postinst)", "OpenParen:(|Word:i.e|Period:.|Space: |InternetName:/var/lib/a/b.postinst|CloseParen:)"},
      {u"(jwe@host.edu).", "OpenParen:(|InternetName:jwe@host.edu|CloseParen:)|Period:."},
      {u"(http://a.org/b).", "OpenParen:(|InternetName:http://a.org/b|CloseParen:)|Period:."},
      {u"(see http://a.org/C_(x)).", "OpenParen:(|Word:see|Space: |InternetName:http://a.org/C_(x)|CloseParen:)|Period:."},
      {u"x.y", "Word:x.y"},
      {u"e.g.", "Word:e.g|Period:."},
      {u"U.S.", "Word:U.S|Period:."},
  });
}

// Options, settings, manual references, variables, paths and format directives are one
// InternetName each, so that they pass through translation whole; where a word runs straight
// into the mark that would start one, the usual tokens stay.
TEST(ScannerRulesTest, CodeStrings) {
  // Quoted values belong to the name with their blanks and periods: "--match='^tmp.'." keeps the
  // period before the quote and gives back the one after it. Written straight onto a one-letter
  // option, a quoted text joins it too, but not when a blank follows the opening quote and more
  // text comes after, as in -N" appear ". A lone quoted blank, as in -d' ', does join. An option
  // alone in quotes, "-v", stays a Dash and a Word, while "-v file" starts with a name. The last
  // rows are near misses that a looser rule would swallow.
  ExpectScans({
      {u"--all", "InternetName:--all"},
      {u"use -q.", "Word:use|Space: |InternetName:-q|Period:."},
      {u"-x,-y", "InternetName:-x,-y"},
      {u"--sort=size,", "InternetName:--sort=size|Word:,"},
      {u"--color[=when] x", "InternetName:--color[=when]|Space: |Word:x"},
      {u"--skip='*.bak', x", "InternetName:--skip='*.bak'|Word:,|Space: |Word:x"},
      {u"--match='^tmp.'.", "InternetName:--match='^tmp.'|Period:."},
      {u"--label=\"Backup disk\" x", "InternetName:--label=\"Backup disk\"|Space: |Word:x"},
      {u"(-DOPT=/opt)", "OpenParen:(|InternetName:-DOPT=/opt|CloseParen:)"},
      {u"-k-", "InternetName:-k-"},
      {u"--proto2.0 and", "InternetName:--proto2.0|Space: |Word:and"},
      {u"--no-tls1.3.", "InternetName:--no-tls1.3|Period:."},
      {u"-O2.", "InternetName:-O2|Period:."},
      {u"LANG=C sort", "InternetName:LANG=C|Space: |Word:sort"},
      {u"If :signal=sig,", "Word:If|Space: |InternetName::signal=sig|Word:,"},
      {u"(:delay_{enter,exit}=usecs)",
       "OpenParen:(|InternetName::delay_{enter,exit}=usecs|CloseParen:)"},
      {u"Note:x=1", "Word:Note|Colon::|InternetName:x=1"},
      {u"(as -S\" \")", "OpenParen:(|Word:as|Space: |InternetName:-S\" \"|CloseParen:)"},
      {u"cut -d' ' -f2", "Word:cut|Space: |InternetName:-d' '|Space: |InternetName:-f2"},
      // A pattern or a name in quotes written onto a one-letter option.
      {u"log -G\"a\\(b\" x", "Word:log|Space: |InternetName:-G\"a\\\\(b\"|Space: |Word:x"},
      {u"-G\"Visual Studio 15\" .",
       "InternetName:-G\"Visual Studio 15\"|Space: |Period:."},
      {u"(-G'regex')", "OpenParen:(|InternetName:-G'regex'|CloseParen:)"},
      {u"add -N\" appear \"", "Word:add|Space: |InternetName:-N|OpenQuote:\"|Space: |Word:appear|Space: |OpenQuote:\""},
      {u"-n's x'", "InternetName:-n|SingleOpenQuote:'|Word:s|Space: |Word:x|SingleOpenQuote:'"},
      // Options that open a command line in quotes; an option alone in quotes.
      {u"\"--pty --wait\"", "OpenQuote:\"|InternetName:--pty|Space: |InternetName:--wait|OpenQuote:\""},
      {u"\"-v file\"", "OpenQuote:\"|InternetName:-v|Space: |Word:file|OpenQuote:\""},
      {u"OPTS=\"-a -b\".", "InternetName:OPTS=\"-a -b\"|Period:."},
      {u"X='y z' w", "InternetName:X='y z'|Space: |Word:w"},
      {u"MAX=<n>.", "InternetName:MAX=<n>|Period:."},
      {u"ls(1),", "InternetName:ls(1)|Word:,"},
      {u"dpkg-query(1)", "InternetName:dpkg-query(1)"},
      {u"open(3posix)", "InternetName:open(3posix)"},
      {u"3(b)(ii)", "InternetName:3(b)(ii)"},
      {u"$HOME/bin.", "InternetName:$HOME/bin|Period:."},
      {u"${PATH}", "InternetName:${PATH}"},
      {u"_MAX_LEN_", "InternetName:_MAX_LEN_"},
      {u"/var/tmp/ and", "InternetName:/var/tmp/|Space: |Word:and"},
      {u"./configure", "InternetName:./configure"},
      {u"../lib", "InternetName:../lib"},
      {u"~/.bashrc", "InternetName:~/.bashrc"},
      {u".tar.gz files", "InternetName:.tar.gz|Space: |Word:files"},
      {u"%H:%M,", "InternetName:%H:%M|Word:,"},
      {u"%-d", "InternetName:%-d"},
      {u"32-bit", "Word:32-bit"},
      {u"x86-64", "Word:x86-64"},
      {u"v1-to-v2.patch", "Word:v1-to-v2.patch"},
      {u"Tool-1.17.", "Word:Tool-1.17|Period:."},
      // Not code: a word runs into the mark, or nothing code-like follows it.
      {u"this--that", "Word:this|Dash:--|Word:that"},
      {u"and/or", "Word:and|Word:/|Word:or"},
      {u"pre-c99", "Word:pre-c99"},
      {u"re-run", "Word:re|Dash:-|Word:run"},
      {u"- item", "Dash:-|Space: |Word:item"},
      {u"\"-v\"", "OpenQuote:\"|Dash:-|Word:v|OpenQuote:\""},
      {u"-5", "Dash:-|Number:5"},
      {u"x = y", "Word:x|Space: |Word:=|Space: |Word:y"},
      {u"author(s)", "Word:author|OpenParen:(|Word:s|CloseParen:)"},
      {u"10%d", "Number:10|Word:%|Word:d"},
      {u"end.Next", "Word:end.Next"},
      {u"up...down", "Word:up|Period:.|Period:.|Period:.|Word:down"},
  });
}

// Items joined by commas, patterns, escapes, indexed names and versions with "+" keep every
// character together; prose and note marks keep their usual tokens.
TEST(ScannerRulesTest, CodeListsPatternsAndEscapes) {
  // For comma lists the number and the look of the items count. Two plain words, "size,owner",
  // stay separate tokens; a digit in a word ("from1,to2"), a setting ("size,owner=Owner") or a
  // third item ("pid,user,comm") makes one name. Periods for left-out items need an item after
  // them: "g1,g2,..,gN" is whole, but "g1,g2,.." ends the name at "g2". A bracket range must
  // ascend, so "[a-d]" is a name and "[z-a]" is not. Context matters as well: "!=" between blanks
  // is a Separator, in quotes an InternetName.
  ExpectScans({
      {u"-a,-b,", "InternetName:-a,-b|Word:,"},
      {u"from1,to2 ", "InternetName:from1,to2|Space: "},
      {u"2,last3", "InternetName:2,last3"},
      {u"-q-,--no-q", "InternetName:-q-,--no-q"},
      {u"size,owner=Owner)", "InternetName:size,owner=Owner|CloseParen:)"},
      {u"mode=0,user ", "InternetName:mode=0,user|Space: "},
      {u"size,owner and", "Word:size|Word:,|Word:owner|Space: |Word:and"},
      {u"[[:digit:]]+.", "InternetName:[[:digit:]]+|Period:."},
      {u"[a-f]*([0-9]x)+", "InternetName:[a-f]*([0-9]x)+"},
      // Bracket expressions of ranges, class names and intervals of repetitions.
      {u"[a-d] is", "InternetName:[a-d]|Space: |Word:is"},
      {u"[0-9A-Za-z].", "InternetName:[0-9A-Za-z]|Period:."},
      {u"[^a-z_.-],", "InternetName:[^a-z_.-]|Word:,"},
      {u"[:upper:]", "InternetName:[:upper:]"},
      {u"{n,m} ", "InternetName:{n,m}|Space: "},
      {u"{2,}.", "InternetName:{2,}|Period:."},
      {u"({,m})", "OpenParen:(|InternetName:{,m}|CloseParen:)"},
      {u"(\\d+)", "OpenParen:(|InternetName:\\\\d+|CloseParen:)"},
      {u"\\e[0m,", "InternetName:\\\\e[0m|Word:,"},
      {u"argv[1]", "InternetName:argv[1]"},
      {u"LGPLv2.1+", "InternetName:LGPLv2.1+"},
      {u"+Wall", "InternetName:+Wall"},
      {u"0~3p", "InternetName:0~3p"},
      {u"(*.tar.gz)", "OpenParen:(|InternetName:*.tar.gz|CloseParen:)"},
      // Periods for the items left out; a range written with two periods.
      {u"g1,g2,..,gN.", "InternetName:g1,g2,..,gN|Period:."},
      {u"1,2,...,n ", "InternetName:1,2,...,n|Space: "},
      {u"(1..SIGRTMAX)", "OpenParen:(|InternetName:1..SIGRTMAX|CloseParen:)"},
      {u"rev1..rev2 ", "InternetName:rev1..rev2|Space: "},
      {u"commit1...commit2,", "InternetName:commit1...commit2|Word:,"},
      {u"(r1...r2)", "OpenParen:(|InternetName:r1...r2|CloseParen:)"},
      // Alternatives in braces written into a name.
      {u"color.diff.{old,new}Moved.", "InternetName:color.diff.{old,new}Moved|Period:."},
      {u"GIT_CONFIG_{COUNT,KEY,VALUE} ", "InternetName:GIT_CONFIG_{COUNT,KEY,VALUE}|Space: "},
      {u"a{d,c,b}e", "InternetName:a{d,c,b}e"},
      // Values listed in braces after an option or a setting; alternatives in a path.
      {u"an --keep={all,none,some} option",
       "Word:an|Space: |InternetName:--keep={all,none,some}|Space: |Word:option"},
      {u"--algo={fast|slow}.", "InternetName:--algo={fast\\|slow}|Period:."},
      {u"\"fetch.mode={on-demand,never}\"",
       "OpenQuote:\"|InternetName:fetch.mode={on-demand,never}|OpenQuote:\""},
      {u"/dev/by-{id,uuid}/ link", "InternetName:/dev/by-{id,uuid}/|Space: |Word:link"},
      {u"/{usr,opt}/lib.", "InternetName:/{usr,opt}/lib|Period:."},
      // Three items or more without blanks are a program's fields or values, words included.
      {u"are lines,noncumulative,5.",
       "Word:are|Space: |InternetName:lines,noncumulative,5|Period:."},
      {u"-o pid,user,comm ", "InternetName:-o|Space: |InternetName:pid,user,comm|Space: "},
      // A method called with a quoted argument first.
      {u"[info.get('ID', 'x'),", "OpenBracket:[|InternetName:info.get('ID', 'x')|Word:,"},
      {u"via conf.read(\"a\", 2).", "Word:via|Space: |InternetName:conf.read(\"a\", 2)|Period:."},
      {u"see file.txt(s)", "Word:see|Space: |Word:file.txt|OpenParen:(|Word:s|CloseParen:)"},
      // Names ended by wildcards; a blank in quotes.
      {u"LC_* variables", "InternetName:LC_*|Space: |Word:variables"},
      {u"\"sig_???\".", "OpenQuote:\"|InternetName:sig_???|OpenQuote:\"|Period:."},
      {u"+, - and ' ' each",
       "Plus:+|Word:,|Space: |Dash:-|Space: |Word:and|Space: |InternetName:' '|Space: |Word:each"},
      {u"('*', \" \")",
       "OpenParen:(|SingleOpenQuote:'|Bullet:*|SingleOpenQuote:'|Word:,|Space: |InternetName:\" \"|"
       "CloseParen:)"},
      {u"\"--width=80\"", "OpenQuote:\"|InternetName:--width=80|OpenQuote:\""},
      // Prefixes in capitals, names after "@", names and comparisons that "!" opens, parameter
      // expansions.
      {u"the \"KEY_\" prefix",
       "Word:the|Space: |OpenQuote:\"|InternetName:KEY_|OpenQuote:\"|Space: |Word:prefix"},
      {u"by AB_CD_ or", "Word:by|Space: |InternetName:AB_CD_|Space: |Word:or"},
      {u"extra @list files", "Word:extra|Space: |InternetName:@list|Space: |Word:files"},
      {u"\"@net-io\".", "OpenQuote:\"|InternetName:@net-io|OpenQuote:\"|Period:."},
      {u"is !SAME.", "Word:is|Space: |InternetName:!SAME|Period:."},
      {u"[!FOUND=stop]", "OpenBracket:[|InternetName:!FOUND=stop|CloseBracket:]"},
      {u"a != b", "Word:a|Space: |Separator:!=|Space: |Word:b"},
      {u"\"!=\" or \"$=\"",
       "OpenQuote:\"|InternetName:!=|OpenQuote:\"|Space: |Word:or|Space: |"
       "OpenQuote:\"|InternetName:$=|OpenQuote:\""},
      {u"${#name} and ${name%%.*}",
       "InternetName:${#name}|Space: |Word:and|Space: |InternetName:${name%%.*}"},
      // Not code.
      {u"1,000", "Number:1,000"},
      {u"A_B_C", "Word:A_B_C"},
      {u"Stop!Now", "Word:Stop|ExclamationMark:!|Word:Now"},
      {u"me@host", "InternetName:me@host"},
      {u"Done! Yes", "Word:Done|ExclamationMark:!|Space: |Word:Yes"},
      {u"in 2020,the", "Word:in|Space: |Number:2020|Word:,|Word:the"},
      {u"1-999,999,999", "Number:1|Dash:-|Number:999,999,999"},
      {u"red,green", "Word:red|Word:,|Word:green"},
      {u"'a' 'b'",
       "SingleOpenQuote:'|Word:a|SingleOpenQuote:'|Space: |SingleOpenQuote:'|Word:b|SingleOpenQuote:'"},
      {u"Is it x_?", "Word:Is|Space: |Word:it|Space: |Word:x|Word:_|QuestionMark:?"},
      {u"g1,..,..,gN", "Word:g1|Word:,|Period:.|Period:.|Word:,|Period:.|Period:.|Word:,|Word:gN"},
      {u"g1,g2,..", "InternetName:g1,g2|Word:,|Period:.|Period:."},
      {u"wait..then", "Word:wait|Period:.|Period:.|Word:then"},
      {u"step 1...then", "Word:step|Space: |Number:1|Period:.|Period:.|Period:.|Word:then"},
      {u"a..z", "Word:a|Period:.|Period:.|Word:z"},
      {u"[1].", "OpenBracket:[|Number:1|CloseBracket:]|Period:."},
      {u"[:Upper:]", "OpenBracket:[|Colon::|Word:Upper|Colon::|CloseBracket:]"},
      {u"[file-name]", "OpenBracket:[|Word:file|Dash:-|Word:name|CloseBracket:]"},
      {u"[z-a]", "OpenBracket:[|Word:z|Dash:-|Word:a|CloseBracket:]"},
      {u"{0}", "OpenBrace:{|Number:0|CloseBrace:}"},
      {u"{,}", "OpenBrace:{|Word:,|CloseBrace:}"},
      {u"{one,two}", "OpenBrace:{|Word:one|Word:,|Word:two|CloseBrace:}"},
      {u"x{1,2}", "Word:x|OpenBrace:{|Number:1,2|CloseBrace:}"},
      {u"[...]", "OpenBracket:[|Period:.|Period:.|Period:.|CloseBracket:]"},
      {u"the [note]", "Word:the|Space: |OpenBracket:[|Word:note|CloseBracket:]"},
      {u"a + b", "Word:a|Space: |Plus:+|Space: |Word:b"},
  });
}

// A metavariable in angle brackets is one name with its brackets; brackets after a word, around
// blanks or around no word keep their usual tokens.
TEST(ScannerRulesTest, Metavariables) {
  // The brackets hold words parted by single blanks: "<date expression>" is one name, while the
  // two blanks in "<a  b>", the blank after "<" in "< b >" and the five words of "<a b c d e>"
  // each make it fall apart. A word straight before the bracket prevents a name, as in "a<b>", but
  // after "=" the brackets become part of the setting or option, blanks included. A colon before
  // them stays a token of its own.
  ExpectScans({
      {u"<file>.", "InternetName:<file>|Period:."},
      {u"the <ip-address>,", "Word:the|Space: |InternetName:<ip-address>|Word:,"},
      {u"<date expression> can", "InternetName:<date expression>|Space: |Word:can"},
      {u"(<sysexits.h>)", "OpenParen:(|InternetName:<sysexits.h>|CloseParen:)"},
      {u"\"<a b>\\<c>\\<d>\"",
       "OpenQuote:\"|InternetName:<a b>\\\\<c>\\\\<d>|OpenQuote:\""},
      {u":<port>", "Colon::|InternetName:<port>"},
      {u"<X display>", "InternetName:<X display>"},
      {u"DISPLAY=<X display> sets", "InternetName:DISPLAY=<X display>|Space: |Word:sets"},
      {u"--out=<file name>.", "InternetName:--out=<file name>|Period:."},
      // A range of two, written with two or three periods.
      {u"\"<commit1>..<commit2>\"", "OpenQuote:\"|InternetName:<commit1>..<commit2>|OpenQuote:\""},
      {u"<rev1>...<rev2>.", "InternetName:<rev1>...<rev2>|Period:."},
      // Not a metavariable.
      {u"a<b>", "Word:a|Word:<|Word:b|Word:>"},
      {u"<input >out", "Word:<|Word:input|Space: |Word:>|Word:out"},
      {u"< b >", "Word:<|Space: |Word:b|Space: |Word:>"},
      {u"<a  b>", "Word:<|Word:a|Space:  |Word:b|Word:>"},
      {u"<1>", "Word:<|Number:1|Word:>"},
      {u"<a b c d e>",
       "Word:<|Word:a|Space: |Word:b|Space: |Word:c|Space: |Word:d|Space: |Word:e|Word:>"},
  });
}

// The kind of a quote follows from its character, not from its place. Straight quotes, backquotes
// and doubled apostrophes are reported as opening even where they close, so both marks around "a"
// are OpenQuote; curved quotes and guillemets tell the two sides apart. Code that reads these
// tokens therefore cannot take OpenQuote as proof that a quotation starts. Apostrophes always part
// a word here: "don't" gives "don", "'" and "t".
TEST(ScannerRulesTest, ApostrophesAndQuotes) {
  ExpectScans({
      {u"don't", "Word:don|SingleOpenQuote:'|Word:t"},
      {u"a\u2019s", "Word:a|SingleCloseQuote:\u2019|Word:s"},
      {u"\u2018x", "SingleOpenQuote:\u2018|Word:x"},
      {u"\u02BC", "SingleOpenQuote:\u02BC"},
      {u"''", "OpenQuote:''"},
      {u"``hi''", "OpenQuote:``|Word:hi|OpenQuote:''"},
      {u"`", "SingleOpenQuote:`"},
      {u"\"a\"", "OpenQuote:\"|Word:a|OpenQuote:\""},
      {u"\u201Ca\u201D", "OpenQuote:\u201C|Word:a|CloseQuote:\u201D"},
      {u"\u00ABa\u00BB", "OpenQuote:\u00AB|Word:a|CloseQuote:\u00BB"},
      {u"\u00AB/etc\u00BB.", "OpenQuote:\u00AB|InternetName:/etc|CloseQuote:\u00BB|Period:."},
  });
}

// The length of a run picks its kind. One or two hyphens are a Dash and three a Separator; one or
// two asterisks are a Bullet and three a Separator. Blanks may stand inside a separator, so "== =
// ==" is one token, but "- -" has too few marks and stays three. A single underscore belongs to
// its word, as in "x_y", whereas two divide it, as in "z__w". Periods are not gathered: "..." is
// three tokens.
TEST(ScannerRulesTest, DashesSeparatorsAndBullets) {
  ExpectScans({
      {u"well-known", "Word:well|Dash:-|Word:known"},
      {u"--", "Dash:--"},
      {u"- -", "Dash:-|Space: |Dash:-"},
      {u"\u2014", "Dash:\u2014"},
      {u"\u0096\u0097", "Dash:\u0096\u0097"},
      {u"---", "Separator:---"},
      {u"\u2013\u2013\u2013 -", "Separator:\u2013\u2013\u2013 -"},
      {u"***", "Separator:***"},
      {u"== = ==", "Separator:== = =="},
      {u"+++", "Separator:+++"},
      {u"z__w", "Word:z|Separator:__|Word:w"},
      {u"x_y", "Word:x_y"},
      {u"x++", "Word:x|Word:++"},
      {u"**", "Bullet:**"},
      {u"* a", "Bullet:*|Space: |Word:a"},
      {u"\u2022 item", "Dash:\u2022|Space: |Word:item"},
      {u"\u00B7\u0095\u2023", "Dash:\u00B7|Dash:\u0095|Dash:\u2023"},
      {u"...", "Period:.|Period:.|Period:."},
      {u"a,b;c:d", "Word:a|Word:,|Word:b|Semicolon:;|Word:c|Colon::|Word:d"},
      {u"([{}])", "OpenParen:(|OpenBracket:[|OpenBrace:{|CloseBrace:}|CloseBracket:]|CloseParen:)"},
      {u"?!", "QuestionMark:?|ExclamationMark:!"},
  });
}

// Two blanks are a Space, but three are a Tab, as is a blank followed by a tab, so a wide gap and
// a real tab have the same kind. A carriage return with its line feed is one Newline, while "\n\n"
// gives two, which keeps an empty line visible to later stages. The no-break space and the
// vertical tab are Words, not blanks.
TEST(ScannerRulesTest, BlanksTabsAndNewLines) {
  ExpectScans({
      {u"\t", "Tab:\\x09"},
      {u" ", "Space: "},
      {u"  ", "Space:  "},
      {u"   ", "Tab:   "},
      {u" \t", "Tab: \\x09"},
      {u"\u3000\u2002", "Space:\u3000\u2002"},
      {u"a\r\nb", "Word:a|Newline:\\x0D\\x0A|Word:b"},
      {u"\n\n", "Newline:\\x0A|Newline:\\x0A"},
      {u"\r\r\n", "Newline:\\x0D|Newline:\\x0D\\x0A"},
      {u"\f", "Newline:\\x0C"},
      {u"\v", "Word:\\x0B"},
      {u"\u00A0", "Word:\u00A0"},
  });
}

TEST(ScannerRulesTest, ScriptRuns) {
  ExpectScans({
      {u"\u3042\u3044", "Word:\u3042\u3044"},
      {u"\u4E00\u30A2\uFF21", "Word:\u4E00\u30A2\uFF21"},
      {u"\u03B1\u03B2a", "Word:\u03B1\u03B2|Word:a"},
      {u"\u0410\u0411 \u05D0\u0627", "Word:\u0410\u0411|Space: |Word:\u05D0|Word:\u0627"},
      {u"\uAC00\uD7A3\u3131", "Word:\uAC00\uD7A3|Word:\u3131"},
      {u"\uFE70\uFEFF", "Word:\uFE70\uFEFF"},
      {u"\uFEFF", "Word:\uFEFF"},
      {u"\uFFF9\uFFF9", "Word:\uFFF9|Word:\uFFF9"},
      {u"\u00BF", "Word:\u00BF"},
      {u"\u00BFQu\u00E9?", "Word:\u00BF|Word:Qu\u00E9|QuestionMark:?"},
      {u"caf\u00E9 na\u0131ve", "Word:caf\u00E9|Space: |Word:na\u0131ve"},
      {u"\u00E9t\u00E9", "Word:\u00E9t\u00E9"},
      {u"\u02B0\u02B0", "Word:\u02B0|Word:\u02B0"},
      {u"\u2026\u3001", "Word:\u2026|Word:\u3001"},
      {u"\u00A9", "Word:\u00A9"},
      {u"\u0500x", "Word:\u0500|Word:x"},
  });
}

// Units on either side of the edges of the character groups the rules tell apart.
TEST(ScannerRulesTest, CharacterGroupEdges) {
  ExpectScans({
      {u"a\u024F\u0250", "Word:a\u024F|Word:\u0250"},
      {u"a\u036F\u0370", "Word:a\u036F|Word:\u0370"},
      {u"a\u1EFF\u1F00", "Word:a\u1EFF|Word:\u1F00"},
      {u"a\uFB4F\uFB50", "Word:a\uFB4F|Word:\uFB50"},
      {u"a\u00C0\u00BF", "Word:a\u00C0|Word:\u00BF"},
      {u"\u2015\u2016", "Dash:\u2015|Word:\u2016"},
      {u"\u200F\u2010", "Space:\u200F|Dash:\u2010"},
      {u"\u2021\u2022\u2024", "Word:\u2021|Dash:\u2022|Word:\u2024"},
      {u"\u303F\u3040", "Word:\u303F|Word:\u3040"},
      {u"\u30FF\u3100\u312F\u3130\u318F\u3190",
       "Word:\u30FF|Word:\u3100\u312F|Word:\u3130\u318F|Word:\u3190"},
      {u"\uD7A3\uD7A4", "Word:\uD7A3|Word:\uD7A4"},
      {std::u16string{char16_t{0xD800}, char16_t{0xDC00}, u'\uE000'},
       "Word:\\uD800\\uDC00|Word:\uE000"},
      {u"\uFE2F\uFE30\uFE4F\uFE50", "Word:\uFE2F|Word:\uFE30\uFE4F|Word:\uFE50"},
      {u"\uFFEF\uFFF0", "Word:\uFFEF|Word:\uFFF0"},
      // U+0080 is an address character; U+0081 to U+00FF are not.
      {u"\u0080@x", "InternetName:\u0080@x"},
      {u"\u0081@x", "Word:\u0081|Word:@|Word:x"},
      {u"\u0100@x", "InternetName:\u0100@x"},
  });
}

TEST(ScannerRulesTest, SentenceMarkers) {
  // The markers are found in different cases and inside a word, so "a%END%b" needs no blanks
  // around the marker, and the token keeps the marker's text as written. Without the closing "%"
  // nothing is a marker: "%ENDx" gives the Word "%", and scanning goes on at "ENDx".
  ExpectScans({
      {u"%END%", "EndOfSentence:%END%"},
      {u"%end%", "EndOfSentence:%end%"},
      {u"%Cont%", "ContinueSentence:%Cont%"},
      {u"a%END%b", "Word:a|EndOfSentence:%END%|Word:b"},
      {u"%ENDx", "Word:%|Word:ENDx"},
  });
}

}  // namespace
