// Reading and writing grammar images field by field.
#include "grammar/GrammarImage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "grammar/GrammarLoadError.h"
#include "grammar/ImageCursor.h"
#include "grammar/ImageWriter.h"
#include "grammar/TransferTablesImage.h"

namespace {

// Turns a grammar's tables into one flat byte image and back. Loading runs a cursor once from
// front to back: the header, the core tables, then the optional tables that the feature bits
// announce; the collected contents go to GrammarTables::Create, which decides whether they make a
// grammar. Writing walks the same tables in the same order, so a reader and its writer must change
// together, field by field. Nothing in the image marks where a table starts, so one field read or
// written at the wrong width shifts everything after it.
constexpr uint8_t kMagic[8] = {'G', 'R', 'A', 'M', 'M', 'A', 'R', 0x1A};
constexpr size_t kLeftSymbolSize = 14;
constexpr size_t kClassSlots = 100;
// A class takes the same room whatever it holds: a 4-byte count and 100 slots of 4 bytes, 404
// bytes in all.
constexpr size_t kClassSize = 4 + 4 * kClassSlots;

// Shared by the rules' feature values and constraints and by the symbol groups, so a change here
// alters both kinds of record.
std::array<uint16_t, 3> ReadTriple(ImageCursor& in) {
  std::array<uint16_t, 3> out{};
  for (uint16_t& word : out) word = in.U16();
  return out;
}

void WriteTriple(ImageWriter& out, const std::array<uint16_t, 3>& words) {
  for (uint16_t word : words) out.U16(word);
}

// Fields are read one by one instead of copied as a struct, so padding and the machine's byte
// order do not matter. The widths add up to 2 + 12 + 18 + 6 + 4 = 42 bytes, which must stay equal
// to the record size that the rule count is checked with.
GrammarRule ReadRule(ImageCursor& in) {
  GrammarRule rule;
  rule.flags = in.U8();
  rule.firstWordIndex = in.U8();
  rule.resultSymbol = in.U16();
  // field4, field8 and field12 are kept just as read, so that WriteRule can put the same words
  // back.
  rule.field4 = in.U16();
  rule.leftSymbol = in.U16();
  rule.field8 = in.U16();
  rule.rightSymbol = in.U16();
  rule.field12 = in.U16();
  rule.features.resultValues = ReadTriple(in);
  rule.features.leftConstraint = ReadTriple(in);
  rule.features.rightConstraint = ReadTriple(in);
  rule.transferCode = in.U16();
  rule.features.operationCount = in.U16();
  rule.features.operationStart = in.U16();
  rule.weight = in.F32();
  return rule;
}

void WriteRule(ImageWriter& out, const GrammarRule& rule) {
  out.U8(rule.flags);
  out.U8(rule.firstWordIndex);
  out.U16(rule.resultSymbol);
  out.U16(rule.field4);
  out.U16(rule.leftSymbol);
  out.U16(rule.field8);
  out.U16(rule.rightSymbol);
  out.U16(rule.field12);
  WriteTriple(out, rule.features.resultValues);
  WriteTriple(out, rule.features.leftConstraint);
  WriteTriple(out, rule.features.rightConstraint);
  out.U16(rule.transferCode);
  out.U16(rule.features.operationCount);
  out.U16(rule.features.operationStart);
  out.F32(rule.weight);
}

FeaturePositionRecord ReadPosition(ImageCursor& in) {
  FeaturePositionRecord position;
  position.bitCount = in.U16();
  position.firstBit = in.U16();
  position.spare = in.U16();
  const uint16_t pairCount = in.U16();
  // Checked before the pairs are touched: the record has room for 50, and a larger count would
  // index past the bytes taken below.
  if (pairCount > FeaturePositionRecord::kMaxPairs) {
    in.Fail("a feature position record lists " + std::to_string(pairCount) +
            " pairs, more than 50");
  }
  // All 50 pair slots are taken whatever the count, so that the cursor ends at the next record:
  // with 3 pairs, 6 bytes are used and 94 passed over.
  const auto pairs = in.Bytes(2 * FeaturePositionRecord::kMaxPairs);
  for (size_t p = 0; p < pairCount; ++p) {
    position.pairs.push_back({static_cast<char>(pairs[2 * p]), pairs[2 * p + 1]});
  }
  return position;
}

SplitPatternRecord ReadSplitPattern(ImageCursor& in) {
  SplitPatternRecord record;
  const auto text = in.Bytes(SplitPatternRecord::kTextSize);
  // The search stays inside the field, so a text that fills it without a zero byte is refused and
  // does not run on into the flags. Bytes after the first zero are dropped.
  const void* end = std::memchr(text.data(), 0, text.size());
  if (end == nullptr) in.Fail("a split pattern text is not zero-terminated within 32 bytes");
  record.text.assign(reinterpret_cast<const char*>(text.data()),
                     static_cast<const uint8_t*>(end) - text.data());
  record.flags = in.U16();
  record.result = in.U16();
  record.splitOffset = in.U16();
  // Text, three words and this tail make up the fixed 64 bytes: 32 + 6 + 26. The tail is skipped
  // here and written as zeros.
  in.Bytes(SplitPatternRecord::kSize - SplitPatternRecord::kTextSize - 6);
  return record;
}

constexpr size_t kDialogNameSize = DialogRecord::kNameSize;

// A NUL-padded text field of fixed size, up to its first NUL.
std::string FixedText(ImageCursor& in, size_t size) {
  // Unlike a split pattern text, a field without a NUL is accepted and taken at its full size;
  // strnlen keeps the scan inside it.
  const auto bytes = in.Bytes(size);
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  return std::string(begin, strnlen(begin, size));
}

// The six tables have no marks of their own: once the feature bit is set, each one must be
// present, an empty one as a zero count.
void ReadScoringTables(ImageCursor& in, GrammarContents& contents) {
  uint32_t n = in.Count(4, "rule probability");
  contents.ruleProbabilities.reserve(n);
  for (; n > 0; --n) {
    RuleProbability probability;
    probability.grammarLine = in.U16();
    // The sign travels in the 16-bit pattern: 0xF800 becomes -2048, which is -1 in units of
    // 1/2048.
    probability.logProbability = static_cast<int16_t>(in.U16());
    contents.ruleProbabilities.push_back(probability);
  }
  n = in.Count(4 + kDialogNameSize, "dialog record");
  contents.dialogTable.reserve(n);
  for (; n > 0; --n) {
    DialogRecord record;
    record.grammarLine = in.U16();
    record.logProbability = static_cast<int16_t>(in.U16());
    record.name = FixedText(in, kDialogNameSize);
    contents.dialogTable.push_back(record);
  }
  n = in.Count(1, "comma-list rule mark");
  contents.commaListRuleFlags.reserve(n);
  for (; n > 0; --n) {
    contents.commaListRuleFlags.push_back(in.U8());
  }
  // Names vary in length, so 10 bytes is the smallest record, one with an empty name: 2 for the
  // length, 6 for three words, 2 for the flags and a filler. The count check is therefore only a
  // lower bound, and the name bytes are checked as they are taken.
  n = in.Count(10, "semantic class");
  contents.semanticClasses.reserve(n);
  for (; n > 0; --n) {
    SemanticClassRow row;
    const uint16_t length = in.U16();
    const auto name = in.Bytes(length);
    row.name.assign(reinterpret_cast<const char*>(name.data()), name.size());
    row.depthRow = static_cast<int16_t>(in.U16());
    row.firstAncestor = in.U16();
    row.ancestorCount = in.U16();
    row.flags = in.U8();
    in.U8();
    contents.semanticClasses.push_back(std::move(row));
  }
  n = in.Count(8, "semantic depth");
  contents.semanticDepths.reserve(n);
  for (; n > 0; --n) {
    SemanticDepthRow row;
    row.depth = static_cast<int16_t>(in.U16());
    row.spare = static_cast<int16_t>(in.U16());
    row.extra = in.U32();
    contents.semanticDepths.push_back(row);
  }
  n = in.Count(8, "semantic ancestor");
  contents.semanticAncestors.reserve(n);
  for (; n > 0; --n) {
    SemanticAncestorEntry entry;
    entry.ancestor = in.U16();
    entry.flag = in.U16();
    entry.specificity = in.F32();
    contents.semanticAncestors.push_back(entry);
  }
}

// Decides the feature bit. One table with content is enough, and then all six are written.
bool HasScoringTables(const GrammarContents& contents) {
  return !contents.ruleProbabilities.empty() || !contents.dialogTable.empty() ||
         !contents.commaListRuleFlags.empty() || !contents.semanticClasses.empty() ||
         !contents.semanticDepths.empty() || !contents.semanticAncestors.empty();
}

void WriteScoringTables(ImageWriter& out, const GrammarContents& contents) {
  out.U32(static_cast<uint32_t>(contents.ruleProbabilities.size()));
  for (const RuleProbability& probability : contents.ruleProbabilities) {
    out.U16(probability.grammarLine);
    out.U16(static_cast<uint16_t>(probability.logProbability));
  }
  out.U32(static_cast<uint32_t>(contents.dialogTable.size()));
  for (const DialogRecord& record : contents.dialogTable) {
    out.U16(record.grammarLine);
    out.U16(static_cast<uint16_t>(record.logProbability));
    // Clipped so that at least one NUL follows: in a 20-byte field, a 25-byte name keeps 19 bytes
    // and gets one zero, while a 5-byte name gets 15.
    const size_t length = std::min(record.name.size(), kDialogNameSize - 1);
    out.Bytes(std::span(reinterpret_cast<const uint8_t*>(record.name.data()), length));
    out.Zeros(kDialogNameSize - length);
  }
  out.U32(static_cast<uint32_t>(contents.commaListRuleFlags.size()));
  for (uint8_t flag : contents.commaListRuleFlags) out.U8(flag);
  out.U32(static_cast<uint32_t>(contents.semanticClasses.size()));
  for (const SemanticClassRow& row : contents.semanticClasses) {
    // The length field has 16 bits, so a longer name is cut to 65535 bytes and the stored length
    // still matches the bytes that follow it.
    const size_t length = std::min<size_t>(row.name.size(), 0xFFFF);
    out.U16(static_cast<uint16_t>(length));
    out.Bytes(std::span(reinterpret_cast<const uint8_t*>(row.name.data()), length));
    out.U16(static_cast<uint16_t>(row.depthRow));
    out.U16(row.firstAncestor);
    out.U16(row.ancestorCount);
    out.U8(row.flags);
    out.U8(0);
  }
  out.U32(static_cast<uint32_t>(contents.semanticDepths.size()));
  for (const SemanticDepthRow& row : contents.semanticDepths) {
    out.U16(static_cast<uint16_t>(row.depth));
    out.U16(static_cast<uint16_t>(row.spare));
    out.U32(row.extra);
  }
  out.U32(static_cast<uint32_t>(contents.semanticAncestors.size()));
  for (const SemanticAncestorEntry& entry : contents.semanticAncestors) {
    out.U16(entry.ancestor);
    out.U16(entry.flag);
    out.F32(entry.specificity);
  }
}

GrammarContents ReadContents(ImageCursor& in) {
  const auto magic = in.Bytes(sizeof kMagic);
  // Magic and version are tested before any count is read, so a foreign file is reported as such
  // and not as a broken table.
  if (std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) in.Fail("this is not a grammar image");
  const uint16_t version = in.U16();
  if (version != kGrammarImageVersion) {
    in.Fail("format version " + std::to_string(version) + " is not supported (expected " +
            std::to_string(kGrammarImageVersion) + ")");
  }
  const uint16_t featureBits = in.U16();
  // An unknown bit could announce tables that no reader below can place, so it is refused here.
  // The two known bits may be set alone or together.
  if ((featureBits & ~(kGrammarImageScoringTables | kGrammarImageTransferTables)) != 0) {
    in.Fail("unknown feature bits " + std::to_string(featureBits));
  }

  // Every count is checked against the bytes left before it is reserved for.
  GrammarContents contents;
  uint32_t n = in.Count(GrammarRuleRecord::kSize, "rule");
  contents.rules.reserve(n);
  for (; n > 0; --n) contents.rules.push_back(ReadRule(in));
  // One record per grammar symbol, tens of thousands: taken whole and decoded in place.
  n = in.Count(kLeftSymbolSize, "left-symbol");
  contents.leftSymbols.resize(n);
  // The count has been checked against the bytes left, so this one call covers all the blocks and
  // the indexing through at needs no further checks.
  const uint8_t* at = in.Bytes(kLeftSymbolSize * n).data();
  for (LeftSymbolRecord& block : contents.leftSymbols) {
    // Joins two bytes low first, whatever the machine's order: 0x34 0x12 gives 0x1234. The lambda
    // holds a copy of at, so it is made anew for each block, after at has moved on.
    const auto word = [at](size_t w) { return static_cast<uint16_t>(at[2 * w] | at[2 * w + 1] << 8); };
    block.firstRule = word(0);
    block.unaryCount0 = word(1);
    block.binaryCount0 = word(2);
    block.unaryCount1 = word(3);
    block.binaryCount1 = word(4);
    block.rightList0 = word(5);
    block.rightList1 = word(6);
    at += kLeftSymbolSize;
  }
  n = in.Count(4, "right-list");
  contents.rightLists.reserve(n);
  for (; n > 0; --n) {
    RightListEntry entry;
    entry.symbol = in.U16();
    entry.ruleCount = in.U16();
    contents.rightLists.push_back(entry);
  }
  n = in.Count(8, "operation unit");
  // The count is in units of four words, but operations is one flat list: 3 units become 12 words.
  // size_t{4} widens the product, which could wrap in 32 bits.
  contents.operations.reserve(size_t{4} * n);
  for (; n > 0; --n) {
    for (int w = 0; w < 4; ++w) contents.operations.push_back(in.U16());
  }
  n = in.Count(6, "symbol group");
  contents.symbolGroups.reserve(n);
  for (; n > 0; --n) {
    contents.symbolGroups.push_back(ReadTriple(in));
  }
  n = in.Count(FeaturePositionRecord::kSize, "feature position");
  contents.positions.reserve(n);
  for (; n > 0; --n) {
    contents.positions.push_back(ReadPosition(in));
  }
  n = in.Count(8, "value granule");
  contents.valueWords.reserve(size_t{4} * n);
  for (; n > 0; --n) {
    for (int w = 0; w < 4; ++w) contents.valueWords.push_back(in.U16());
  }
  // Two bytes is the shortest record, a length of zero with no name bytes.
  n = in.Count(2, "value name");
  contents.featureNames.reserve(n);
  for (; n > 0; --n) {
    const uint16_t length = in.U16();
    const auto bytes = in.Bytes(length);
    contents.featureNames.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Each table begins with its own 4-byte count, so that is the least it can take. An empty table
  // still gets an entry, which keeps the later tables at their index.
  for (uint32_t tables = in.Count(4, "split-pattern table"); tables > 0; --tables) {
    auto& table = contents.splitPatterns.emplace_back();
    for (uint32_t n = in.Count(SplitPatternRecord::kSize, "split pattern"); n > 0; --n) {
      table.push_back(ReadSplitPattern(in));
    }
  }
  for (uint32_t classes = in.Count(kClassSize, "symbol class"); classes > 0; --classes) {
    const uint32_t count = in.U32();
    // The slots are fixed in number, so a larger count cannot be met. The message uses the number
    // of classes stored so far, which is the index of this one.
    if (count > kClassSlots) {
      in.Fail("symbol class " + std::to_string(contents.symbolClasses.size()) + " lists " +
              std::to_string(count) + " symbols, more than 100");
    }
    auto& entries = contents.symbolClasses.emplace_back();
    // Every slot is read to keep the cursor in step, but only the first count of them are kept:
    // with a count of 3, 97 slots are passed over.
    for (size_t slot = 0; slot < kClassSlots; ++slot) {
      SymbolClassEntry entry;
      entry.symbol = in.U16();
      entry.flag = in.U8();
      in.U8();
      if (slot < count) entries.push_back(entry);
    }
  }
  if ((featureBits & kGrammarImageScoringTables) != 0) ReadScoringTables(in, contents);
  if ((featureBits & kGrammarImageTransferTables) != 0) contents.transfer = ReadTransferTables(in);
  // Leftover bytes mean that the image and this reader disagree on the layout, so the image is
  // refused even though every table could be read.
  if (in.Remaining() != 0) {
    in.Fail(std::to_string(in.Remaining()) + " bytes follow the last table");
  }
  return contents;
}

}  // namespace

std::unique_ptr<const GrammarTables> LoadGrammarImage(std::span<const uint8_t> image) {
  ImageCursor in(image);
  GrammarContents contents = ReadContents(in);
  // Layout faults have thrown by now; Create judges the contents themselves. They are held in a
  // local until then, so a throw leaves nothing behind.
  return GrammarTables::Create(std::move(contents));
}

std::vector<uint8_t> WriteGrammarImage(const GrammarTables& grammar) {
  const GrammarContents& contents = grammar.Contents();
  ImageWriter out;
  out.Bytes(kMagic);
  out.U16(kGrammarImageVersion);
  // The bits stand ahead of the tables, so both answers are needed before the first table is
  // written. The same two values choose the tables at the end, which keeps bits and tables in
  // step.
  const bool scoring = HasScoringTables(contents);
  const bool transfer = HasTransferTables(contents.transfer);
  out.U16(static_cast<uint16_t>((scoring ? kGrammarImageScoringTables : 0) |
                                (transfer ? kGrammarImageTransferTables : 0)));
  out.U32(static_cast<uint32_t>(contents.rules.size()));
  for (const GrammarRule& rule : contents.rules) WriteRule(out, rule);
  out.U32(static_cast<uint32_t>(contents.leftSymbols.size()));
  for (const LeftSymbolRecord& block : contents.leftSymbols) {
    // The order must match the word numbers 0 to 6 that ReadContents decodes.
    for (uint16_t word : {block.firstRule, block.unaryCount0, block.binaryCount0, block.unaryCount1,
                          block.binaryCount1, block.rightList0, block.rightList1}) {
      out.U16(word);
    }
  }
  out.U32(static_cast<uint32_t>(contents.rightLists.size()));
  for (const RightListEntry& entry : contents.rightLists) {
    out.U16(entry.symbol);
    out.U16(entry.ruleCount);
  }
  // The stored count is in units of four words, so the size of the list has to be a multiple of
  // four for the count and the words after it to agree.
  out.U32(static_cast<uint32_t>(contents.operations.size() / 4));
  for (uint16_t word : contents.operations) out.U16(word);
  out.U32(static_cast<uint32_t>(contents.symbolGroups.size()));
  for (const SymbolFeatureGroups& ids : contents.symbolGroups) WriteTriple(out, ids);
  out.U32(static_cast<uint32_t>(contents.positions.size()));
  for (const FeaturePositionRecord& position : contents.positions) {
    out.U16(position.bitCount);
    out.U16(position.firstBit);
    out.U16(position.spare);
    out.U16(static_cast<uint16_t>(position.pairs.size()));
    for (const FeatureLetter& pair : position.pairs) {
      out.U8(static_cast<uint8_t>(pair.letter));
      out.U8(pair.value);
    }
    // Fills up the 50 pair slots. The subtraction is unsigned, so a position may hold at most 50
    // pairs.
    out.Zeros(2 * (FeaturePositionRecord::kMaxPairs - position.pairs.size()));
  }
  out.U32(static_cast<uint32_t>(contents.valueWords.size() / 4));
  for (uint16_t word : contents.valueWords) out.U16(word);
  out.U32(static_cast<uint32_t>(contents.featureNames.size()));
  for (const std::string& name : contents.featureNames) {
    out.U16(static_cast<uint16_t>(name.size()));
    out.Bytes(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
  }
  out.U32(static_cast<uint32_t>(contents.splitPatterns.size()));
  for (const auto& table : contents.splitPatterns) {
    out.U32(static_cast<uint32_t>(table.size()));
    for (const SplitPatternRecord& record : table) {
      out.Bytes(
          std::span(reinterpret_cast<const uint8_t*>(record.text.data()), record.text.size()));
      // ReadSplitPattern needs a zero byte inside the 32-byte field, so a text may have at most 31
      // bytes.
      out.Zeros(SplitPatternRecord::kTextSize - record.text.size());
      out.U16(record.flags);
      out.U16(record.result);
      out.U16(record.splitOffset);
      out.Zeros(SplitPatternRecord::kSize - SplitPatternRecord::kTextSize - 6);
    }
  }
  out.U32(static_cast<uint32_t>(contents.symbolClasses.size()));
  for (const auto& entries : contents.symbolClasses) {
    out.U32(static_cast<uint32_t>(entries.size()));
    for (const SymbolClassEntry& entry : entries) {
      out.U16(entry.symbol);
      out.U8(entry.flag);
      out.U8(0);
    }
    // Unused slots become zeros: 3 entries take 12 bytes and 388 zeros follow, 400 bytes after the
    // count.
    out.Zeros(4 * (kClassSlots - entries.size()));
  }
  if (scoring) WriteScoringTables(out, contents);
  if (transfer) WriteTransferTables(out, contents.transfer);
  return out.Take();
}
