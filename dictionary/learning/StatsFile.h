// The in-memory store of one learning-weights file, shared by the learning interfaces that attach
// it, with the reading and rewriting of the file.
#pragma once

#include <cstdio>
#include <exception>
#include <string>

#include "core/handles/DESharedRep.h"
#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/learning/LearningDataExporter.h"
#include "dictionary/learning/LearningDataImporter.h"
#include "dictionary/learning/LearningKey.h"
#include "platform/CriticalSection.h"

// Holds the file open, exclusively (deny-read-write), from construction to destruction. The use
// count says how many interfaces hold the store; StatsFileRegistry changes it, makes stores and
// finishes them. Every operation holds the store lock.
class StatsFile final
    : public DESharedRep,
      public LearningDataExporter,
      public LearningDataImporter {
 public:
  // Opens the file at canonicalPath (made when missing) and reads its weights. path is the path
  // as the caller gave it, kept for GetPath. Throws the file error of the open; after that
  // nothing throws but allocation: a file that does not read as a weights document leaves the
  // store empty and is noted for ReadFailure.
  StatsFile(const char* path, std::string canonicalPath);
  // Closes the file without writing it (Finish writes).
  ~StatsFile() override;

  StatsFile(const StatsFile&) = delete;
  StatsFile& operator=(const StatsFile&) = delete;

  // The same contracts as the learning interface's operations; the key is made under the lock.
  bool GetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float* weight);
  void RemoveWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase);
  void SetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float weight);
  void ClearAll();

  // Inserts the weight or replaces the weight of an equal key.
  void StoreWeight(const LearningKey& key, float weight) override;

  // The entry lines of every weight in key order. Keys holding units that XML cannot carry
  // (control characters other than tab, line feed and carriage return, lone surrogates, U+FFFE,
  // U+FFFF) are left out: one of them would make the whole file unreadable.
  std::u16string WriteEntries() override;

  // The path as the caller gave it, and the canonical path the store is shared and written by.
  std::string GetPath() const;
  const std::string& GetCanonicalPath() const { return canonicalPath_; }

  // Null when the file was read as a weights document (or had no text at all). Otherwise what
  // went wrong: CorruptFile with the path for content that is not a weights document, or the file
  // error of the read. Such a file is never rewritten.
  std::exception_ptr ReadFailure() const { return readFailure_; }

  // The last release's file side: rewrites the file from the weights through a new file renamed
  // over it (unless its content was not understood), then closes it. Throws the file error of a
  // failed rewrite after closing; the file then keeps its earlier content.
  void Finish();

 private:
  void ReadFromFile();
  void CloseFile();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string canonicalPath_;
  mutable platform::CriticalSection lock_;
  LearningWeights weights_;
  std::exception_ptr readFailure_;
};
