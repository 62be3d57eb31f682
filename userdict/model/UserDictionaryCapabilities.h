// The information, in-order and browsing capabilities of a user dictionary.
#pragma once

#include "core/model/Dictionary.h"
#include "core/model/Entry_EX.h"
#include "userdict/model/UDFileInterfaces.h"
#include "userdict/model/UserDictionaryCapabilityInterfaces.h"

class DictionaryRep_EX_50UserDict;
class EntryRep_EX_50UserDict;

// Sizes from the file object; 0 and false when it has no IUDFile.
class Dictionary_EX_UD_MiscDictInfoIface final
    : public Dictionary<Entry_EX>::MiscelaneousDictionaryInfoInterface_ {
public:
  explicit Dictionary_EX_UD_MiscDictInfoIface(const UDFileInterfaces& file) : file_(file) {}
  uint32_t NumberOfEntries() override;
  uint32_t FileSize() override;
  bool Modifiable() override;

private:
  UDFileInterfaces file_;
};

// Iterators over one view per entry, at its headword form. The owner is not counted: the
// dictionary owns this object; the iterators it hands out count the dictionary themselves.
class Dict_UD50_InOrderDictionaryIteratorInterface final
    : public Dictionary<Entry_EX>::InOrderDictionaryIteratorInterface_ {
public:
  Dict_UD50_InOrderDictionaryIteratorInterface(DictionaryRep_EX_50UserDict* owner,
                                               const UDFileInterfaces& file)
      : owner_(owner), file_(file) {}
  BidirectionalIterator<Entry_EX> Begin() override;
  BidirectionalIterator<Entry_EX> End() override;
  BidirectionalIterator<Entry_EX> Find(Entry_EX entry) override;
  uint32_t EntryCount() override;
  // DISP_E_BADINDEX (an int32_t) beyond the count.
  BidirectionalIterator<Entry_EX> At(uint32_t index) override;
  // std::bad_cast for an iterator of anything else.
  uint32_t IndexOf(BidirectionalIterator<Entry_EX> iterator) override;

private:
  platform::ComPtr<IUDEntryBidirectionalIterator> NewWalk();
  BidirectionalIterator<Entry_EX> Wrap(IUDEntryBidirectionalIterator* walk);

  DictionaryRep_EX_50UserDict* owner_;
  UDFileInterfaces file_;
};

class Dict_EX50_UDBrowsingAndEditingInterface final : public UDBrowsingAndEditingInterface_ {
public:
  explicit Dict_EX50_UDBrowsingAndEditingInterface(platform::IDispatch* file) : file_(file) {}
  // std::invalid_argument for a paraphrase of another dictionary's entry.
  platform::ComPtr<platform::IDispatch> EntryGroupOf(Paraphrase_EX paraphrase) override;
  platform::ComPtr<platform::IDispatch> GetFile() override { return file_; }

private:
  platform::ComPtr<platform::IDispatch> file_;
};

// The user-dictionary view behind a paraphrase's fine part of speech, or behind a fine part of
// speech; std::invalid_argument for another dictionary's entry.
EntryRep_EX_50UserDict& UserDictionaryViewOf(const Paraphrase_EX& paraphrase);
EntryRep_EX_50UserDict& UserDictionaryViewOf(const FinePOS_EX& finePOS);
