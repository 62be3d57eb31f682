// Writing of learning-weights files: the XML document and the file's bytes.
#pragma once

#include "core/xml/XMLCreatorHelper.h"
#include "dictionary/learning/LearningKey.h"

#include <cstdint>
#include <string>
#include <vector>

// The file is the byte-order mark FF FE followed by the document's UTF-16 units, little-endian,
// with nothing after them. The document:
//
//   <?xml version="1.0"?>                                  CR LF after every line
//   <DictionaryUserWeightsData version="1.0">
//   TAB <Entry>                                           one per weight, in key order
//   TAB TAB <SourceText>...</SourceText>
//   TAB TAB <SourceFeatures>...</SourceFeatures>
//   TAB TAB <TranslationKey>...</TranslationKey>
//   TAB TAB <LearningWeight>0.250000</LearningWeight>     the weight as by "%f"
//   TAB </Entry>
//   </DictionaryUserWeightsData>
//
// A derived store supplies WriteEntries; the other pieces may be overridden.
class LearningDataExporter : public XMLCreatorHelper {
 public:
  // The whole document text.
  virtual std::u16string BuildDocument();

  // The lines of every entry, in key order.
  virtual std::u16string WriteEntries() = 0;

  // One entry element with its field lines.
  virtual std::u16string WriteEntry(const LearningKey& key, float weight);

  // The three key lines and the weight line, each indented by level tabs.
  virtual std::u16string WriteEntryFields(const LearningKey& key, float weight, uint32_t level);

  // The weight line: the float widened to double and formatted with six decimals.
  virtual std::u16string WriteWeight(float weight, uint32_t level);

  // The file's bytes for BuildDocument's text.
  std::vector<uint8_t> BuildFile();

 protected:
  LearningDataExporter() = default;
  LearningDataExporter(const LearningDataExporter&) = default;
  LearningDataExporter& operator=(const LearningDataExporter&) = default;
  ~LearningDataExporter() = default;

  // WriteEntry for every weight of the map in its order; what a store's WriteEntries returns.
  std::u16string WriteEntriesOf(const LearningWeights& weights);
};
