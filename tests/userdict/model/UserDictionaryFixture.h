// A user dictionary over a file in a temporary directory, with helpers that describe what its
// lookups and walks yield.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/userentries/UDCategoryTable.h"
#include "support/TempDirectory.h"
#include "userdict/com/UDFile.h"
#include "userdict/com/UDFileObjectFixtures.h"
#include "userdict/model/DictionaryRep_EX_50UserDict.h"
#include "userdict/model/EntryRep_EX_50UserDict.h"

// Gives each test its own user dictionary over a new file in a temporary directory, with helpers
// that reach the concrete classes and turn finds into comparable strings. The member order
// matters: dir_ must exist before file_ is opened in it, and dictionary_ is built from file_.
class UserDictionaryTest : public ::testing::Test {
protected:
  UserDictionaryTest()
      : file_(udfile_fixtures::Open(Path(), 0)),
        dictionary_(NewUserDictionary_EX_50(file_.Get(), /*editable=*/true)) {}

  std::string Path() const { return dir_.File("user.qbues"); }
  void Add(const UDEntryInOSS_EX& record) { udfile_fixtures::Add(file_.Get(), record); }
  UDFile& FileObject() { return *static_cast<UDFile*>(file_.Get()); }
  DictionaryRep_EX_50UserDict& Rep() {
    return static_cast<DictionaryRep_EX_50UserDict&>(*dictionary_.GetRep());
  }

  // Throws std::bad_cast for an entry of any other dictionary kind, so a wrong entry fails the
  // test at once.
  static EntryRep_EX_50UserDict& ViewOf(const Entry_EX& entry) {
    return dynamic_cast<EntryRep_EX_50UserDict&>(*entry.GetRep());
  }
  // "headword:form" of a view.
  static std::string Describe(const Entry_EX& entry) {
    return entry.GetHeadword() + ":" + std::to_string(ViewOf(entry).FormIndex());
  }
  // Walks a copy, but copies of a lookup share the file position, so the caller's iterator should
  // not be stepped afterwards.
  template <class Iterator>
  static std::vector<std::string> All(Iterator it) {
    std::vector<std::string> seen;
    for (; !it.AtEnd(); it.Advance()) seen.push_back(Describe(it.Current()));
    return seen;
  }
  static std::string CategoryName(const Entry_EX& entry) {
    return UDCategoryTable()[ViewOf(entry).Category()].grammarCodeRow;
  }

  TempDirectory dir_;
  platform::ComPtr<IUDFile> file_;
  Dictionary_EX dictionary_;
};
