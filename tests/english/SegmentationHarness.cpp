// Test support: a text through the English segmentation stages, described sentence by sentence.
#include "SegmentationHarness.h"


#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindRegistry.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/EnglishSentenceEndFinder.h"
#include "english/LexTokenizer.h"
#include "english/MeasureUnitSplitter.h"
#include "markup/MarkupTokenKind.h"
#include "platform/CodePage.h"
#include "support/PipelineSpies.h"
#include "support/TokenStreamDump.h"

namespace {

// Only these four characters count as blanks, and only at the two ends, so a line break inside a
// sentence stays in the result. Text made up entirely of blanks gives "".
std::string Trimmed(std::u16string_view text) {
  const auto isSpace = [](char16_t u) { return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return platform::Utf16ToUtf8(text);
}

void Append(std::string& list, const std::string& item) {
  if (!list.empty()) list += ' ';
  list += item;
}

// Passes tokens on and remembers the kind each serial had.
class KindRecorder : public Filter {
public:
  TokenId* NextToken(TokenId* out) override {
    GetProducer()->NextToken(out);
    // The kind is read before the token moves on to the next stage, so a later change of kind
    // can't alter the record. emplace keeps the first kind if a serial comes by twice.
    kinds.emplace(GetTokenSerial(*out), GetTokenKind(*out));
    return out;
  }
  std::map<uint32_t, int> kinds;
};

}  // namespace

SourceItems SourceItemsOf(std::string_view utf8) {
  const std::u16string text = platform::Utf8ToUtf16(utf8);
  SourceItems items;
  std::size_t at = 0;
  while (at < text.size()) {
    // For "a<b>c", open is 1 and close is 3, which gives Word "a" and StartTag "<b>"; at becomes 4
    // and the next round gives Word "c". A "<" with no ">" after it is no tag: textEnd becomes the
    // text's size and the rest is one Word.
    const std::size_t open = text.find(u'<', at);
    const std::size_t close = open == std::u16string::npos ? open : text.find(u'>', open);
    const std::size_t textEnd = close == std::u16string::npos ? text.size() : open;
    if (textEnd > at) items.emplace_back(TokenKind::Word, text.substr(at, textEnd - at));
    // Must come before the tag is cut: here open or close may be npos, and the substr below needs
    // both to be real positions.
    if (textEnd == text.size()) break;
    const std::u16string tag = text.substr(open, close - open + 1);
    items.emplace_back(tag.starts_with(u"</") ? MarkupTokenKind::EndTag : MarkupTokenKind::StartTag,
                       tag);
    at = close + 1;
  }
  return items;
}

SourceItems ScanWithFrontStages(const SourceItems& items) {
  CallLog log;
  ListSource source("source", &log, items);
  TokenIdAllocator allocator;
  TokenTextStore store;
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  LexTokenizer tokenizer(&source, &allocator, &store, /*compounds=*/nullptr);
  MeasureUnitSplitter splitter(&tokenizer, &allocator, &store);
  SourceItems tokens;
  for (TokenId token : PullUntilEnd(splitter)) {
    const char16_t* text = nullptr;
    int length = 0;
    // The text is copied into the items because the store is a local and ends with this function.
    store.GetTextAndLength(token, &text, &length);
    tokens.emplace_back(GetTokenKind(token),
                        text == nullptr ? std::u16string() : std::u16string(text, length));
  }
  return tokens;
}

std::string KindName(int kind) {
  const std::string name = TokenKindRegistry::Instance()->NameOf(kind);
  return name.empty() ? std::to_string(kind) : name;
}

namespace {

// Source items through the given front stages, then the finder.
Segmentation RunFinder(const SourceItems& items, bool scan, const SegmentationOptions& options) {
  CallLog log;
  ListSource source("source", &log, items);
  LexTokenizer tokenizer;
  MeasureUnitSplitter splitter;
  KindRecorder recorder;
  EnglishSentenceEndFinder finder;
  EnglishSentenceEnder::MarkedTokenSet marked;
  finder.SetMarkedTokenSet(&marked);
  // Given tags also switch the paragraph rules off, so layout expectations from plain text don't
  // carry over to such a run.
  if (options.markupTags != nullptr) {
    finder.SetMarkupTags(options.markupTags);
    finder.SetParagraphRules(false);
  }
  if (options.dictionaries != nullptr) finder.SetDictionaries(*options.dictionaries);
  CollectingTerminalConsumer terminal("terminal", &log);
  TokenIdAllocator allocator;
  TokenTextStore store;
  std::vector<Filter*> stages;
  if (scan) stages = {&tokenizer, &splitter};
  // The recorder has to stand directly before the finder: behind the front stages, so their kinds
  // are the baseline, and ahead of the finder, so its changes show up as differences.
  stages.push_back(&recorder);
  stages.push_back(&finder);
  WireAndPump(source, stages, terminal, allocator, store);

  Segmentation result;
  result.tokens = terminal.tokens;
  std::u16string sentence;
  // The last token, the end of the stream, is left out of the texts. Writing i + 1 on the left
  // keeps an empty list from wrapping the unsigned size.
  for (std::size_t i = 0; i + 1 < terminal.tokens.size(); ++i) {
    const TokenId token = terminal.tokens[i];
    const std::u16string& text = terminal.texts[i];
    // Added before the kind is checked, so the text of a sentence end counts too: "One%END%two"
    // gives the sentences "One | two" yet joins back to the full input.
    result.joined += text;
    if (GetTokenKind(token) == TokenKind::EndOfSentence) {
      if (!result.sentences.empty()) result.sentences += " | ";
      result.sentences += Trimmed(sentence);
      sentence.clear();
      continue;
    }
    sentence += text;
    if (marked.count(GetTokenSerial(token)) != 0) Append(result.marked, platform::Utf16ToUtf8(text));
    if (text.empty()) continue;
    const auto scannedKind = recorder.kinds.find(GetTokenSerial(token));
    // A serial the recorder never saw belongs to a token made after it, so it is listed even
    // though there is no earlier kind to compare.
    if (scannedKind == recorder.kinds.end() || scannedKind->second != GetTokenKind(token))
      Append(result.rekinded, platform::Utf16ToUtf8(text) + "=" + KindName(GetTokenKind(token)));
  }
  result.unterminated = Trimmed(sentence);
  return result;
}

}  // namespace

Segmentation SegmentTokens(const SourceItems& scanned, const SegmentationOptions& options) {
  return RunFinder(scanned, /*scan=*/false, options);
}

Segmentation Segment(std::string_view utf8, const SegmentationOptions& options) {
  return RunFinder(SourceItemsOf(utf8), /*scan=*/true, options);
}
