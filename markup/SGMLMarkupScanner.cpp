// The scanner that cuts HTML and SGML text into markup and single text characters.
#include "markup/SGMLMarkupScanner.h"

#include <algorithm>

#include "core/pipeline/TokenKind.h"
#include "markup/MarkupScanError.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTokenKind.h"

namespace {

// Characters that may stand alone in a tag body.
bool IsOrdinary(char16_t c) {
  return c != u'>' && c != u'"' && c != u'[' && c != u']' && c != u'-';
}

// Ordinary characters whose only way on in a body is the next character: a run of them ends
// where the body from the first other character ends.
bool IsPlain(char16_t c) { return IsOrdinary(c) && c != u'\''; }

// Along a run of plain characters an answer is kept every this many positions, so that a later
// look-up inside the run soon meets one.
constexpr uint64_t kRunCheckpoint = 64;

bool IsReferenceNameUnit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'.' || c == u'-';
}

// Matched characters before this many are dropped from the buffer once they make up half of it.
constexpr std::size_t kCompactThreshold = 1 << 16;

}  // namespace

SGMLMarkupScanner::SGMLMarkupScanner(const MarkupTags* tags) : tags_(tags) {}

SGMLMarkupScanner::~SGMLMarkupScanner() = default;

bool SGMLMarkupScanner::Have(uint64_t at) {
  while (at - base_ >= buffer_.size()) {
    if (inputEnded_) return false;
    readBuffer_.resize(kReadSize);
    const int count = LexerInput(readBuffer_.data(), kReadSize);
    if (count < 0) throw MarkupScanError("the input of the markup scanner failed");
    if (count == 0) {
      inputEnded_ = true;
      return false;
    }
    const std::size_t delivered = std::min<std::size_t>(static_cast<std::size_t>(count), kReadSize);
    buffer_.append(readBuffer_.data(), delivered);
  }
  return true;
}

void SGMLMarkupScanner::Compact() {
  const std::size_t used = position_ - base_;
  if (used < kCompactThreshold || used < buffer_.size() / 2) return;
  buffer_.erase(0, used);
  base_ = position_;
  const uint64_t firstKept = base_ >> kMemoBlockBits;
  if (firstKept > firstMemoBlock_) {
    const auto dropped = std::min<uint64_t>(firstKept - firstMemoBlock_, memoBlocks_.size());
    memoBlocks_.erase(memoBlocks_.begin(), memoBlocks_.begin() + static_cast<std::ptrdiff_t>(dropped));
    firstMemoBlock_ = firstKept;
  }
}

int64_t SGMLMarkupScanner::Memo(uint64_t at) const {
  const uint64_t block = at >> kMemoBlockBits;
  if (block < firstMemoBlock_ || block - firstMemoBlock_ >= memoBlocks_.size()) return kUnknown;
  const int32_t* cells = memoBlocks_[block - firstMemoBlock_].get();
  if (cells == nullptr) return kUnknown;
  const int32_t cell = cells[at & ((uint64_t{1} << kMemoBlockBits) - 1)];
  return cell < 0 ? cell : static_cast<int64_t>(at) + cell;
}

void SGMLMarkupScanner::SetMemo(uint64_t at, int64_t end) {
  int32_t cell = static_cast<int32_t>(kNoEnd);
  if (end != kNoEnd) {
    const int64_t distance = end - static_cast<int64_t>(at);
    if (distance > INT32_MAX) throw MarkupScanError("a piece of markup is too long to scan");
    cell = static_cast<int32_t>(distance);
  }
  const uint64_t block = at >> kMemoBlockBits;
  // Every position asked about lies at or after base_.
  if (memoBlocks_.empty()) firstMemoBlock_ = base_ >> kMemoBlockBits;
  const uint64_t slot = block - firstMemoBlock_;
  if (slot >= memoBlocks_.size()) memoBlocks_.resize(slot + 1);
  std::unique_ptr<int32_t[]>& cells = memoBlocks_[slot];
  if (cells == nullptr) {
    const std::size_t size = std::size_t{1} << kMemoBlockBits;
    cells = std::make_unique<int32_t[]>(size);
    std::fill_n(cells.get(), size, static_cast<int32_t>(kUnknown));
  }
  cells[at & ((uint64_t{1} << kMemoBlockBits) - 1)] = cell;
}

void SGMLMarkupScanner::SetRunMemo(uint64_t at, uint64_t next, int64_t end) {
  SetMemo(at, end);
  for (uint64_t checkpoint = (at / kRunCheckpoint + 1) * kRunCheckpoint; checkpoint < next;
       checkpoint += kRunCheckpoint)
    SetMemo(checkpoint, end);
}

int64_t SGMLMarkupScanner::QuotedEnd(uint64_t at, char16_t quote) {
  for (uint64_t i = at + 1; Have(i); ++i) {
    const char16_t c = At(i);
    if (c == quote) return static_cast<int64_t>(i + 1);
    if (c == u'\n') return kNoEnd;
  }
  return kNoEnd;
}

int64_t SGMLMarkupScanner::BracketEnd(uint64_t at) {
  uint64_t i = at + 1;
  while (Have(i)) {
    const char16_t c = At(i);
    if (c == u']') return static_cast<int64_t>(i + 1);
    if (c == u'[') return kNoEnd;
    if (c == u'"') {
      const int64_t end = QuotedEnd(i, u'"');
      if (end == kNoEnd) return kNoEnd;
      i = static_cast<uint64_t>(end);
    } else {
      ++i;
    }
  }
  return kNoEnd;
}

// A body is a run of elements: an ordinary character, "-" before an ordinary character, a
// quoted string or a bracketed part. Where the run may end before a ">" depends only on the
// position, so each position's answer is kept; successors always lie further on, and they are
// worked out with an explicit stack so that long bodies need no deep recursion.
int64_t SGMLMarkupScanner::BodyEnd(uint64_t start) {
  if (Have(start)) {
    if (const int64_t known = Memo(start); known != kUnknown) return known;
  }
  pending_.clear();
  pending_.push_back(start);
  int64_t last = kNoEnd;
  while (!pending_.empty()) {
    const uint64_t at = pending_.back();
    if (!Have(at)) {
      pending_.pop_back();
      last = kNoEnd;
      continue;
    }
    if (const int64_t known = Memo(at); known != kUnknown) {
      last = known;
      pending_.pop_back();
      continue;
    }
    const char16_t c = At(at);
    if (IsPlain(c)) {
      // Each plain character leads only to the next one: the run ends where the body from its
      // first other character (or from a position already worked out) ends.
      uint64_t next = at + 1;
      while (Have(next) && IsPlain(At(next)) && Memo(next) == kUnknown) ++next;
      int64_t end = kNoEnd;  // the input ends inside the body
      if (Have(next)) {
        end = Memo(next);
        if (end == kUnknown) {
          pending_.push_back(next);
          continue;
        }
      }
      SetRunMemo(at, next, end);
      last = end;
      pending_.pop_back();
      continue;
    }
    // The positions at which the next element may start.
    int64_t next[2] = {kNoEnd, kNoEnd};
    if (c == u'>') {
      SetMemo(at, static_cast<int64_t>(at));
      last = static_cast<int64_t>(at);
      pending_.pop_back();
      continue;
    }
    if (c == u'"') {
      next[0] = QuotedEnd(at, c);
    } else if (c == u'[') {
      next[0] = BracketEnd(at);
    } else if (c == u'-') {
      if (Have(at + 1) && IsOrdinary(At(at + 1))) next[0] = static_cast<int64_t>(at + 2);
    } else if (c == u'\'') {
      // An ordinary character, or the opener of a string that may hold ">".
      next[0] = static_cast<int64_t>(at + 1);
      next[1] = QuotedEnd(at, c);
    }
    bool ready = true;
    int64_t best = kNoEnd;
    for (const int64_t successor : next) {
      if (successor == kNoEnd) continue;
      const uint64_t position = static_cast<uint64_t>(successor);
      if (!Have(position)) continue;  // the input ends inside the body
      const int64_t known = Memo(position);
      if (known == kUnknown) {
        pending_.push_back(position);
        ready = false;
      } else {
        best = std::max(best, known);
      }
    }
    if (!ready) continue;
    SetMemo(at, best);
    last = best;
    pending_.pop_back();
  }
  return last;
}

uint64_t SGMLMarkupScanner::StartTagLength(uint64_t at) {
  if (!Have(at + 1)) return 0;
  const char16_t first = At(at + 1);
  if (!IsOrdinary(first) || first == u'/') return 0;
  const int64_t close = BodyEnd(at + 2);
  if (close == kNoEnd) return 0;
  uint64_t end = static_cast<uint64_t>(close) + 1;
  if (Have(end) && At(end) == u'\n') ++end;
  return end - at;
}

uint64_t SGMLMarkupScanner::EndTagLength(uint64_t at) {
  uint64_t open = at;
  if (At(at) == u'\n') ++open;
  if (!Have(open + 1) || At(open) != u'<' || At(open + 1) != u'/') return 0;
  const int64_t close = BodyEnd(open + 2);
  if (close == kNoEnd) return 0;
  return static_cast<uint64_t>(close) + 1 - at;
}

uint64_t SGMLMarkupScanner::CharRefLength(uint64_t at) {
  uint64_t i = at + 1;
  if (Have(i) && At(i) == u'#') ++i;
  const uint64_t nameStart = i;
  while (Have(i) && IsReferenceNameUnit(At(i))) ++i;
  if (i == nameStart || !Have(i)) return 0;
  const char16_t terminator = At(i);
  if (terminator == u';') return i + 1 - at;
  // A blank or a line end after the name ends the reference and is given back, so the words on
  // either side stay apart once the reference has become its character.
  if (terminator == u' ' || terminator == u'\n') return i - at;
  return 0;
}

void SGMLMarkupScanner::StartRawIfAtomic(const char16_t* text, uint32_t length) {
  if (tags_ == nullptr || tags_->IsEmptyElement(text, length)) return;
  const auto record = tags_->FindTagRecord(text, length);
  if (record == tags_->TagRecords().end() || !record->second.flags.treatAsEmpty) return;
  rawStartTag_.assign(text, length);
  rawDepth_ = 1;
  condition_ = Condition::Raw;
}

void SGMLMarkupScanner::MatchInitial(int& kind, uint64_t& length) {
  const uint64_t at = position_;
  const char16_t c = At(at);
  kind = TokenKind::Word;
  length = 1;
  if (c == u'<') {
    const bool second = Have(at + 1);
    if (second && At(at + 1) == u'!' && Have(at + 3) && At(at + 2) == u'-' && At(at + 3) == u'-') {
      // An empty comment is one start tag; any other comment opener enters COMMENT.
      uint64_t i = at + 4;
      while (Have(i) && At(i) == u'-') ++i;
      if (Have(i) && At(i) == u'>') {
        kind = MarkupTokenKind::StartTag;
        length = i + 1 - at;
      } else {
        kind = MarkupTokenKind::CommentStart;
        length = 4;
        condition_ = Condition::Comment;
      }
    } else if (second && At(at + 1) == u'>') {
      kind = MarkupTokenKind::StartTag;
      length = (Have(at + 2) && At(at + 2) == u'\n') ? 3 : 2;
    } else if (second && At(at + 1) == u'/') {
      if (const uint64_t tag = EndTagLength(at)) {
        kind = MarkupTokenKind::EndTag;
        length = tag;
      }
    } else if (const uint64_t tag = StartTagLength(at)) {
      kind = MarkupTokenKind::StartTag;
      length = tag;
      StartRawIfAtomic(&buffer_[at - base_], static_cast<uint32_t>(length));
    }
  } else if (c == u'\n') {
    if (const uint64_t tag = EndTagLength(at)) {
      kind = MarkupTokenKind::EndTag;
      length = tag;
    }
  } else if (c == u'&') {
    if (const uint64_t reference = CharRefLength(at)) {
      kind = MarkupTokenKind::CharRef;
      length = reference;
    }
  } else if (c == u'-' && condition_ == Condition::Comment) {
    if (Have(at + 2) && At(at + 1) == u'-' && At(at + 2) == u'>') {
      kind = MarkupTokenKind::CommentEnd;
      length = 3;
      condition_ = Condition::Initial;
    }
  }
}

// Inside an atomic element only the end tag that closes it is markup. Start tags of the same
// element deepen it, and the start tag of another atomic element becomes the one to close; both
// come out as text. Each end tag is counted once, also when it is first seen with the line end
// before it.
void SGMLMarkupScanner::MatchRaw(int& kind, uint64_t& length) {
  const uint64_t at = position_;
  const char16_t c = At(at);
  kind = TokenKind::Word;
  length = 1;
  if (c != u'<' && c != u'\n') return;
  if (c == u'<' && Have(at + 1) && At(at + 1) != u'/') {
    if (const uint64_t tag = StartTagLength(at)) {
      const char16_t* text = &buffer_[at - base_];
      const std::u16string markup(text, static_cast<std::size_t>(tag));
      if (tags_->IsSameTag(rawStartTag_.c_str(), markup.c_str())) {
        ++rawDepth_;
      } else if (!tags_->IsEmptyElement(markup.data(), static_cast<uint32_t>(tag))) {
        const auto record = tags_->FindTagRecord(markup.data(), static_cast<uint32_t>(tag));
        if (record != tags_->TagRecords().end() && record->second.flags.treatAsEmpty) {
          rawStartTag_ = markup;
          rawDepth_ = 1;
        }
      }
    }
    return;
  }
  const uint64_t tag = EndTagLength(at);
  if (tag == 0) return;
  const uint64_t open = c == u'\n' ? at + 1 : at;
  if (open == rawEndCountedAt_) return;
  const char16_t* text = &buffer_[open - base_];
  const auto endLength = static_cast<uint32_t>(tag - (open - at));
  if (!tags_->IsMatchingEndTagChars(rawStartTag_.c_str(), text, endLength)) return;
  rawEndCountedAt_ = open;
  if (--rawDepth_ > 0) return;
  rawStartTag_.clear();
  condition_ = Condition::Initial;
  kind = MarkupTokenKind::EndTag;
  length = tag;
}

int SGMLMarkupScanner::yylex(int& kind) {
  kind = TokenKind::EndOfInput;
  matchText_ = nullptr;
  matchLength_ = 0;
  if (ended_) return 0;
  Compact();
  if (!Have(position_)) {
    ended_ = true;
    return 0;
  }
  uint64_t length = 1;
  if (condition_ == Condition::Raw)
    MatchRaw(kind, length);
  else
    MatchInitial(kind, length);
  matchText_ = &buffer_[position_ - base_];
  matchLength_ = static_cast<uint32_t>(length);
  position_ += length;
  return 1;
}
