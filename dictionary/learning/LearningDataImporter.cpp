// Parsing of learning-weights files and their entries.
#include "dictionary/learning/LearningDataImporter.h"

#include "core/xml/XMLElement.h"
#include "dictionary/learning/LearningDataNames.h"
#include "platform/UnicodeChar.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The number at the start of the text, as scanf's "%f" takes it: leading white space, an
// optional sign, digits with an optional point and fraction, an optional exponent; whatever
// follows is ignored. No infinities, NaNs or hexadecimal forms.
std::optional<float> ScanWeight(std::u16string_view text) {
  // The accepted characters are copied into a narrow string, because std::from_chars reads char
  // and takes neither leading white space nor a plus sign.
  size_t i = 0;
  while (i < text.size() && platform::IsWideSpace(text[i])) ++i;
  std::string number;
  // A minus is copied but a plus is just stepped over, since std::from_chars would fail on it.
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') number += '-';
    ++i;
  }
  // Counts the digits on both sides of the point together, so ".5" and "5." pass while "-" and "."
  // are turned away below.
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) number += static_cast<char>(text[i]);
  if (i < text.size() && text[i] == u'.') {
    number += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
      number += static_cast<char>(text[i]);
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    // Looks ahead with j and keeps the exponent apart until a digit is seen. "2e3x" gives 2000,
    // but "1.5e+" gives 1.5, with the unfinished exponent treated as ignored trailing text.
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) {
      exponent += static_cast<char>(text[j]);
      ++j;
    }
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) exponent += static_cast<char>(text[j]);
      number += exponent;
    }
  }
  float value = 0;
  // A number too large for float, such as "1e50", fails here with an error code and counts as no
  // number, so an infinity never comes out.
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

}  // namespace

// The outcome goes into documentStatus_ because this override returns nothing; ReadFile picks it
// up after Load. Read is set before the entries are walked, so a root without entries still counts
// as understood.
void LearningDataImporter::ReadDocumentElement(const XMLElement* root) {
  if (root == nullptr) {
    documentStatus_ = LearningFileStatus::NotWellFormed;
    return;
  }
  if (root->Name() != kLearningRootElement) {
    documentStatus_ = LearningFileStatus::WrongRoot;
    return;
  }
  documentStatus_ = LearningFileStatus::Read;
  ReadRoot(*root);
}

void LearningDataImporter::ReadRoot(const XMLElement& root) {
  for (const XMLElement& child : root.ChildElements()) {
    if (child.Name() == kLearningEntryElement) ReadEntry(child);
  }
}

void LearningDataImporter::ReadEntry(const XMLElement& entry) {
  LearningKey key;
  // Stays 0 when the entry has no LearningWeight or none that scans; the entry is stored all the
  // same.
  float weight = 0.0f;
  for (const XMLElement& child : entry.ChildElements()) {
    const std::u16string name = child.Name();
    if (name == kLearningSourceTextElement) {
      key.SourceText = child.Text();
    } else if (name == kLearningSourceFeaturesElement) {
      key.SourceFeatures = child.Text();
    } else if (name == kLearningTranslationKeyElement) {
      key.TranslationKey = child.Text();
    } else if (name == kLearningWeightElement) {
      if (const std::optional<float> value = ScanWeight(child.Text())) weight = *value;
    }
  }
  // Checked after the loop because the fields may come in any order.
  if (key.SourceText.empty() || key.SourceFeatures.empty() || key.TranslationKey.empty()) return;
  StoreWeight(key, weight);
}

LearningFileStatus LearningDataImporter::ReadFile(std::span<const uint8_t> bytes) {
  // Fewer than two units after the mark cannot hold a document: a new file or a bare mark.
  if (bytes.size() < 4) return LearningFileStatus::Empty;
  // The halving drops an odd last byte and the 1 taken off is the mark: 11 bytes give 5 - 1 = 4
  // units. The size check above keeps this from wrapping below zero.
  const size_t units = bytes.size() / 2 - 1;
  if (units >= kMaxDocumentUnits) return LearningFileStatus::TooLarge;

  std::u16string text(units, u'\0');
  // Exactly two bytes per unit, so the index 2 * i + 1 below stays inside the span.
  const std::span<const uint8_t> body = bytes.subspan(2, 2 * units);
  for (size_t i = 0; i < units; ++i) {
    text[i] = static_cast<char16_t>(body[2 * i] | (body[2 * i + 1] << 8));
  }
  // Set before Load so that a result from an earlier call cannot linger, and so that a document
  // for which ReadDocumentElement is never called is reported as not well-formed.
  documentStatus_ = LearningFileStatus::NotWellFormed;
  Load(text);
  return documentStatus_;
}
