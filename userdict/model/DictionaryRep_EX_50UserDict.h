// A user-dictionary file object seen as a dictionary of the dictionary model: lookups, walks and
// capabilities answered through the file object's interfaces. Read-only as a dictionary; entries
// change through the file object and the learning capability.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/model/Dictionary_EX.h"
#include "dictionary/model/DictionaryRep_EX.h"
#include "platform/CriticalSection.h"
#include "userdict/model/UDFileInterfaces.h"

class UDFile;
class UDStatisticsInterface;
class Dictionary_EX_UD_MiscDictInfoIface;
class Dict_UD50_InOrderDictionaryIteratorInterface;
class Dict_EX50_UDBrowsingAndEditingInterface;

// User dictionaries are numbered from 10001 by their opener; a new one has this number.
inline constexpr uint16_t kNewUserDictionaryNumber = 10000;

// A new user dictionary over the file object (any interface of it). An object without
// IUDFileTranslation still gives a dictionary, whose lookups throw E_NOINTERFACE.
Dictionary_EX NewUserDictionary_EX_50(platform::IUnknown* file, bool editable);

// Lookup is serialised per dictionary by its lookup lock; capability requests by the capability
// lock; the two are never held together. Everything else takes no lock of the dictionary: the
// file object orders its readers and writers. Views and iterators hold counted handles of the
// dictionary; the capability objects, which the dictionary owns, do not.
class DictionaryRep_EX_50UserDict final : public DictionaryRep_EX {
public:
  DictionaryRep_EX_50UserDict(platform::IUnknown* file, bool editable);
  ~DictionaryRep_EX_50UserDict() override;
  DictionaryRep_EX_50UserDict(const DictionaryRep_EX_50UserDict&) = delete;
  DictionaryRep_EX_50UserDict& operator=(const DictionaryRep_EX_50UserDict&) = delete;

  // Switches the learning capability on (once) or off (which commits the file). Throws
  // std::bad_cast for a dictionary of another kind.
  static void EnableStatistics(const Dictionary_EX& dictionary, bool on);

  uint16_t GetDictionaryNumber() override;
  void SetDictionaryNumber(uint16_t number) override;
  // All clear; setting one is refused.
  CategoryMask GetCategoryMask() override;
  void SetCategoryMask(const CategoryMask& mask) override;
  // One view per source form of a valid entry whose headword is the word (letter case of a-z
  // ignored). The callback is told when the file holds longer forms beginning with the word.
  // A text that extends a word after which the file held no longer forms finds nothing without
  // asking the file, until the file changes.
  ForwardIterator<Entry_EX> Lookup(const char* text, uint32_t length,
                                   MaybeAnyLongerCallback* callback) override;
  // The forms of valid entries that begin with the prefix, entry after entry in the order of the
  // indexed forms, until an entry has none.
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) override;
  DictionaryInterface_* GetInterface(const std::string& name) override;
  bool IsEditable() override;
  // Every non-empty form of every entry (invalid ones too), the entries in group order, each
  // entry from its headword form.
  BidirectionalIterator<Entry_EX> BeginEntries() override;
  BidirectionalIterator<Entry_EX> EndEntries() override;
  // Refused: NotSupportedOnDictionary.
  BidirectionalIterator<Entry_EX> FindEntry(Entry_EX entry) override;
  Entry_EX AddEntry(const std::string& headword) override;
  void RemoveEntry(Entry_EX entry) override;
  void SetUserValue(uint32_t value) override;
  uint32_t GetUserValue() override;

  const UDFileInterfaces& File() const { return file_; }

private:
  [[noreturn]] void Refuse(const char* operation);
  uint64_t FileChanges() const;

  uint16_t number_ = kNewUserDictionaryNumber;
  uint32_t userValue_ = 0;
  bool editable_;
  UDFileInterfaces file_;
  // The engine's own file object, when the file is one: it tells when the file changed.
  UDFile* fileObject_ = nullptr;

  platform::CriticalSection capabilityLock_;
  std::unique_ptr<Dict_EX50_UDBrowsingAndEditingInterface> browsing_;
  std::unique_ptr<Dictionary_EX_UD_MiscDictInfoIface> misc_;
  std::unique_ptr<DictionaryInterface_> lowerCaseWords_;
  std::unique_ptr<DictionaryInterface_> canUseUpPeriod_;
  std::unique_ptr<DictionaryInterface_> singleWordsWithPeriods_;
  std::unique_ptr<UDStatisticsInterface> statistics_;
  std::unique_ptr<Dict_UD50_InOrderDictionaryIteratorInterface> inOrder_;

  // The last word for which the file held no longer forms, valid while the file has not changed.
  platform::CriticalSection lookupLock_;
  bool rememberedInvalid_ = true;
  std::string remembered_;
  uint64_t rememberedAtChange_ = 0;
};

// A word widened for the file: code page 1252, the narrow text's own.
std::u16string WidenUserDictionaryWord(const std::string& word);
