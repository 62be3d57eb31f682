// The output stage that puts the markup of the source document back among the translated words.
#include "markup/output/HTMLAnnotator.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/records/AlternateRecord.h"
#include "core/records/AlternatesStore.h"
#include "core/pipeline/TokenKind.h"
#include "markup/MarkupTags.h"
#include "markup/output/MarkupPlacement.h"
#include "markup/state/MarkupStateTracker.h"
#include "markup/state/MarkupTokenClasses.h"

namespace {

using markup_placement::kFree;

bool IsTerminatorKind(int kind) {
  return kind == TokenKind::EndOfSentence || kind == TokenKind::SkippedSent ||
         kind == TokenKind::EndOfInput || kind == TokenKind::UserCancel;
}

// How far the open elements of a sentence are searched for the start tag that an end tag closes;
// beyond it the end tag counts as closing an element opened before the sentence. Only the choice
// of place for reordered words depends on it.
constexpr int kElementSearchDepth = 64;

// An id of the elements open in each segment of the sentence's markup: the open start tags
// (by name, ASCII case ignored) as a path in a tree of states, so that equal ids mean equal
// elements. An end tag with no open start tag of its name in the sentence closes an element
// from before the sentence: its segments get a state of their own.
std::vector<int32_t> SegmentStates(const std::vector<TokenId>& markup,
                                   const MarkupTokenClasses& classes, const MarkupTags& tags) {
  struct Node {
    int32_t parent;
    std::u16string name;
  };
  std::vector<Node> nodes{{-1, u""}};
  int32_t current = 0;
  std::vector<int32_t> states{current};
  states.reserve(markup.size() + 1);
  for (const TokenId token : markup) {
    const char16_t* text = classes.MarkupText(token);
    std::u16string name;
    int type = -1;
    if (text != nullptr && tags.ClassifyMarkup(text, &name, &type)) {
      for (char16_t& unit : name)
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
      if (type == MarkupType::StartTag && !tags.IsEmptyElementText(text)) {
        nodes.push_back({current, std::move(name)});
        current = static_cast<int32_t>(nodes.size() - 1);
      } else if (type == MarkupType::EndTag) {
        int32_t open = current;
        for (int depth = 0; open > 0 && depth < kElementSearchDepth; ++depth) {
          if (nodes[static_cast<std::size_t>(open)].name == name) break;
          open = nodes[static_cast<std::size_t>(open)].parent;
        }
        if (open > 0 && nodes[static_cast<std::size_t>(open)].name == name) {
          current = nodes[static_cast<std::size_t>(open)].parent;
        } else {
          nodes.push_back({current, u"/" + name});
          current = static_cast<int32_t>(nodes.size() - 1);
        }
      }
    }
    states.push_back(current);
  }
  return states;
}

}  // namespace

HTMLAnnotator::HTMLAnnotator(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                             TokenTextStore* store, AlternatesStore* alternates,
                             MarkupStateTracker* tracker)
    : Filter(upstream), tags_(tags), alternates_(alternates), tracker_(tracker) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

HTMLAnnotator::~HTMLAnnotator() = default;

void HTMLAnnotator::SetContextTokens(const std::vector<TokenId>&) {}

void HTMLAnnotator::AfterSentence() {}

TokenId* HTMLAnnotator::NextToken(TokenId* out) {
  while (outputQueue_.empty()) ReadSentence();
  *out = outputQueue_.front();
  outputQueue_.pop_front();
  return out;
}

void HTMLAnnotator::ReadSentence() {
  std::vector<TokenId> translation;
  TokenId token = 0;
  for (;;) {
    GetProducer()->NextToken(&token);
    if (IsTerminatorKind(GetTokenKind(token))) break;
    translation.push_back(token);
  }
  WriteSentence(translation, token);
  AfterSentence();
}

std::vector<TokenId> HTMLAnnotator::SourceSentence(TokenId terminator) const {
  if (tracker_ == nullptr) return {};
  std::vector<TokenId> source = tracker_->SourceTokensBefore(terminator);
  // The tracker's sentences end only at EndOfSentence; what stands up to an earlier terminator
  // of another kind belonged to the sentence that it ended.
  const auto lastEnd = std::find_if(source.rbegin(), source.rend(), [](TokenId token) {
    return IsTerminatorKind(GetTokenKind(token));
  });
  source.erase(source.begin(), lastEnd.base());
  return source;
}

void HTMLAnnotator::WriteSentence(const std::vector<TokenId>& translation, TokenId terminator) {
  const MarkupTokenClasses classes(tags_, GetTokenTextStore());
  const std::vector<TokenId> source = SourceSentence(terminator);

  // The sentence's markup in order, the segment of every other source token, and where in the
  // source each markup token stands.
  std::vector<TokenId> markup;
  std::vector<std::size_t> markupAt;
  std::unordered_map<uint32_t, int32_t> segmentOf;
  std::unordered_set<uint32_t> markupSerials;
  segmentOf.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    const TokenId token = source[i];
    if (classes.IsMarkup(token)) {
      markup.push_back(token);
      markupAt.push_back(i);
      markupSerials.insert(GetTokenSerial(token));
    } else {
      segmentOf.emplace(GetTokenSerial(token), static_cast<int32_t>(markup.size()));
    }
  }

  // The source token of a translated word: the first token of the first record that lists it.
  std::unordered_map<uint32_t, TokenId> sourceOf;
  std::vector<AlternateRecord> records;
  if (alternates_ != nullptr && alternates_->Lookup(GetTokenSerial(terminator), records)) {
    for (const AlternateRecord& record : records) {
      for (const TokenId target : record.targetTokens)
        sourceOf.emplace(GetTokenSerial(target),
                         record.sourceTokens.empty() ? 0 : record.sourceTokens.front());
    }
  }

  std::vector<TokenId> tokens;
  std::vector<int32_t> wanted;
  for (const TokenId token : translation) {
    if (markupSerials.contains(GetTokenSerial(token))) continue;  // written from the record
    int32_t segment = kFree;
    if (const auto own = segmentOf.find(GetTokenSerial(token)); own != segmentOf.end()) {
      segment = own->second;
    } else if (const auto from = sourceOf.find(GetTokenSerial(token)); from != sourceOf.end()) {
      if (const auto at = segmentOf.find(GetTokenSerial(from->second)); at != segmentOf.end())
        segment = at->second;
    }
    tokens.push_back(token);
    wanted.push_back(segment);
  }
  const std::vector<int32_t> placed = markup_placement::PlaceInSegments(
      wanted, markup_placement::KeepsOrder(wanted) ? std::vector<int32_t>()
                                                   : SegmentStates(markup, classes, *tags_));

  // The segment of the next placed token after each position; the end of the markup after the
  // last one.
  std::vector<int32_t> nextPlaced(tokens.size() + 1, static_cast<int32_t>(markup.size()));
  for (std::size_t i = tokens.size(); i-- > 0;)
    nextPlaced[i] = placed[i] != kFree ? placed[i] : nextPlaced[i + 1];

  const auto isBlankAt = [&](std::size_t at) {
    return at < source.size() && classes.IsBlank(source[at]);
  };
  // Where a token that came from no source word goes within the markup from..to: a blank where
  // the source had a blank next to that markup, else after the end tags that close elements;
  // anything else in front of the markup.
  const auto freeSplit = [&](std::size_t from, std::size_t to, TokenId token) {
    if (!classes.IsBlank(token)) return from;
    for (std::size_t j = from; j <= to; ++j) {
      const bool blankBefore = j < to && markupAt[j] > 0 && isBlankAt(markupAt[j] - 1);
      const bool blankAfter = j > from && isBlankAt(markupAt[j - 1] + 1);
      if (blankBefore || blankAfter) return j;
    }
    std::size_t j = from;
    while (j < to && classes.IsEndTag(markup[j])) ++j;
    return j;
  };

  std::size_t written = 0;
  const auto writeMarkupUpTo = [&](std::size_t end) {
    for (; written < end; ++written) outputQueue_.push_back(markup[written]);
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (placed[i] != kFree) {
      writeMarkupUpTo(static_cast<std::size_t>(placed[i]));
    } else {
      const auto to = std::max(written, static_cast<std::size_t>(nextPlaced[i + 1]));
      writeMarkupUpTo(freeSplit(written, to, tokens[i]));
    }
    outputQueue_.push_back(tokens[i]);
  }
  writeMarkupUpTo(markup.size());
  outputQueue_.push_back(terminator);
}
