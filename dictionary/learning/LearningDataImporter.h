// Reading of learning-weights files into a store of weights.
#pragma once

#include "core/xml/XMLReaderHelper.h"
#include "dictionary/learning/LearningKey.h"

#include <cstddef>
#include <cstdint>
#include <span>

class XMLElement;

// What reading a learning-weights file found. Only Read and Empty mean that the file holds no
// weights beyond those stored, so that rewriting it from the store loses nothing; after any other
// result the file's content was not understood and nothing was stored.
enum class LearningFileStatus {
  Read,           // a weights document; its entries were stored
  Empty,          // no document text at all (a new file, or only the byte-order mark)
  NotWellFormed,  // not an XML document in UTF-16 after a byte-order mark
  WrongRoot,      // an XML document whose root is not the weights root
  TooLarge,       // too long to be a weights file; not read
};

// Reads a file written by LearningDataExporter. A derived store supplies StoreWeight; the walk
// may be overridden piece by piece.
class LearningDataImporter : public XMLReaderHelper {
 public:
  // Files with this many UTF-16 units after the byte-order mark, or more, are not read.
  static constexpr size_t kMaxDocumentUnits = 268435455;

  // Reads the document under a root named exactly "DictionaryUserWeightsData" (no prefix);
  // another root, or none, is only noted for ReadFile.
  void ReadDocumentElement(const XMLElement* root) override;

  // Reads every child element named exactly "Entry"; other children are skipped.
  virtual void ReadRoot(const XMLElement& root);

  // Stores one entry when its SourceText, SourceFeatures and TranslationKey texts are all
  // present and non-empty; drops it otherwise. A repeated field replaces the earlier one. A
  // LearningWeight that does not start with a number leaves the weight as it was (0 at first).
  virtual void ReadEntry(const XMLElement& entry);

  // Inserts the weight, or replaces the weight of an equal key.
  virtual void StoreWeight(const LearningKey& key, float weight) = 0;

  // Reads a whole file. The first two bytes (the byte-order mark) are skipped unread, the rest is
  // taken as little-endian UTF-16 and an odd last byte is ignored. Entries are handed to
  // StoreWeight as they are read; the result says whether the file was understood.
  [[nodiscard]] LearningFileStatus ReadFile(std::span<const uint8_t> bytes);

 protected:
  LearningDataImporter() = default;
  LearningDataImporter(const LearningDataImporter&) = default;
  LearningDataImporter& operator=(const LearningDataImporter&) = default;
  ~LearningDataImporter() = default;

 private:
  LearningFileStatus documentStatus_ = LearningFileStatus::NotWellFormed;
};
