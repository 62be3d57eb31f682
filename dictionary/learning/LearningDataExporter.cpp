// The document text and file bytes of learning-weights files.
#include "dictionary/learning/LearningDataExporter.h"

#include "dictionary/learning/LearningDataNames.h"
#include "platform/NumberFormat.h"

#include <utility>

namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

// WriteStartTag serves for end tags too: given "/Entry" in place of "Entry", it writes the closing
// form.
std::u16string EndTagName(std::u16string_view name) {
  std::u16string endName = u"/";
  endName += name;
  return endName;
}

}  // namespace

// Each piece ends its own line, so the text from WriteEntries must be empty or end with a line
// end. Otherwise the root's end tag would land on the last entry's line.
std::u16string LearningDataExporter::BuildDocument() {
  std::u16string document = u"<?xml version=\"1.0\"?>";
  document += kLineEnd;
  document +=
      WriteStartTagAttribute(kLearningRootElement, kLearningVersionAttribute, kLearningVersion);
  document += kLineEnd;
  document += WriteEntries();
  document += WriteStartTag(EndTagName(kLearningRootElement));
  document += kLineEnd;
  return document;
}

std::u16string LearningDataExporter::WriteEntry(const LearningKey& key, float weight) {
  std::u16string entry = WriteIndent(1);
  entry += WriteStartTag(kLearningEntryElement);
  entry += kLineEnd;
  // The fields sit one level deeper than the entry's own tags, which are indented by 1.
  entry += WriteEntryFields(key, weight, 2);
  entry += WriteIndent(1);
  entry += WriteStartTag(EndTagName(kLearningEntryElement));
  entry += kLineEnd;
  return entry;
}

std::u16string LearningDataExporter::WriteEntryFields(const LearningKey& key, float weight,
                                                      uint32_t level) {
  // The array fixes the order of the lines. It holds pointers into key, so no text is copied and
  // the pointers need to last no longer than this call.
  const std::pair<std::u16string_view, const std::u16string*> fields[] = {
      {kLearningSourceTextElement, &key.SourceText},
      {kLearningSourceFeaturesElement, &key.SourceFeatures},
      {kLearningTranslationKeyElement, &key.TranslationKey},
  };
  std::u16string lines;
  for (const auto& [name, text] : fields) {
    lines += WriteIndent(level);
    lines += WriteTextElement(name, *text);
    lines += kLineEnd;
  }
  lines += WriteWeight(weight, level);
  return lines;
}

std::u16string LearningDataExporter::WriteWeight(float weight, uint32_t level) {
  // Six decimals bound what survives a save: 0.25 becomes "0.250000", while 0.0000004 becomes
  // "0.000000" and reads back as zero.
  const std::string number = platform::FormatFixed(static_cast<double>(weight), 6);
  std::u16string line = WriteIndent(level);
  // The formatted number is plain ASCII, so widening it char by char gives the right UTF-16 units.
  line += WriteTextElement(kLearningWeightElement, std::u16string(number.begin(), number.end()));
  line += kLineEnd;
  return line;
}

std::vector<uint8_t> LearningDataExporter::BuildFile() {
  const std::u16string document = BuildDocument();
  std::vector<uint8_t> bytes;
  // Two bytes for the mark and two per unit: a document of 10 units takes 22 bytes.
  bytes.reserve(2 + 2 * document.size());
  const auto putUnit = [&bytes](char16_t unit) {
    // Splitting by value puts the low byte first whatever the machine's byte order, so U+FEFF
    // comes out as FF FE.
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  };
  putUnit(u'\xFEFF');
  for (const char16_t unit : document) putUnit(unit);
  return bytes;
}

std::u16string LearningDataExporter::WriteEntriesOf(const LearningWeights& weights) {
  std::u16string entries;
  for (const auto& [key, weight] : weights) {
    // Grows ahead of need: a large store would otherwise copy its text many times.
    if (entries.capacity() - entries.size() < 1000) entries.reserve(2 * (entries.size() + 1000));
    // An entry longer than the spare room still fits, because the string grows by itself; the
    // reserve above merely saves copying. With 5000 units held and under 1000 spare, it asks for
    // 12000.
    entries += WriteEntry(key, weight);
  }
  return entries;
}
