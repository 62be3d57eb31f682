// The interfaces of a user-dictionary file object: editing and walking its entries (IUDFile) and
// the lookups that translation makes (IUDFileTranslation).
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "userdict/com/IUDEntryIterator.h"

inline constexpr platform::IID IID_IUDFile =
    platform::MakeGuid("D415E779-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IUDFileTranslation =
    platform::MakeGuid("D415E77A-7AFF-474B-B1AE-6E385B40B1F3");
// The class the file object reports; it is not registered.
inline constexpr platform::CLSID CLSID_UDFile =
    platform::MakeGuid("591E5F02-4F06-421B-A805-468636BC3FFE");

// Out pointers receive one reference. Entries passed in may be any object that answers
// IUDEntryGroup; they are read through its getters.
struct IUDFile : platform::IDispatch {
  virtual platform::HRESULT get_Entries(IUDEntryBidirectionalIterator** entries) = 0;
  virtual platform::HRESULT AllEntries(IUDEntryBidirectionalIterator** entries) = 0;
  // All entries in group order from the first whose headword is not ordered before word.
  virtual platform::HRESULT EntriesFrom(platform::BSTR word,
                                        IUDEntryBidirectionalIterator** entries) = 0;
  // The iterators (may be null) stand on the new entry, on the one that followed the deleted
  // entry, and on the replacement.
  virtual platform::HRESULT AddEntry(platform::IUnknown* entry,
                                     IUDEntryBidirectionalIterator** where) = 0;
  virtual platform::HRESULT DeleteEntry(platform::IUnknown* entry,
                                        IUDEntryBidirectionalIterator** where) = 0;
  virtual platform::HRESULT ReplaceEntry(platform::IUnknown* oldEntry,
                                         platform::IUnknown* newEntry,
                                         IUDEntryBidirectionalIterator** where) = 0;
  virtual platform::HRESULT get_IsOpen(int32_t* isOpen) = 0;
  virtual platform::HRESULT get_FileSize(int32_t* bytes) = 0;
  virtual platform::HRESULT get_EntryCount(int32_t* count) = 0;

protected:
  ~IUDFile() = default;
};

// The longer-forms flag (may be null) receives 1 when indexed texts longer than the word begin
// with it, else 0.
struct IUDFileTranslation : platform::IDispatch {
  // One position per indexed form, from the first indexed text not below the upper-cased word.
  virtual platform::HRESULT InflectionsFrom(platform::BSTR word,
                                            IUDEntryBidirectionalIterator** entries,
                                            int32_t* longer) = 0;
  virtual platform::HRESULT LookupWord(platform::BSTR word, IUDEntryIterator** entries) = 0;
  // Copies of every entry with an indexed text equal to the word, once per matching form.
  virtual platform::HRESULT LookupWordEx(platform::BSTR word, IUDEntryIterator** entries,
                                         int32_t* longer) = 0;
  // The entries indexed under the word, read from the file as the iterator moves.
  virtual platform::HRESULT FindInflectionPrefix(platform::BSTR word, IUDEntryIterator** entries,
                                                 int32_t* longer) = 0;

protected:
  ~IUDFileTranslation() = default;
};

const platform::DispatchTable& DispatchTableOf(std::type_identity<IUDFile>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IUDFileTranslation>);
