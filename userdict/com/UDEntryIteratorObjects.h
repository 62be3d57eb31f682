// The COM iterator objects over a user-dictionary file's entries: a bidirectional walk of one of
// the file's indexes, a forward walk of the entries indexed under a word, and a walk of a fixed
// array of entry groups.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/handles/ForwardIterator.h"
#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "server/IInternalObjectIdentification.h"
#include "server/My_IDispatchImpl.h"
#include "userdict/RandomAccessIterator.h"
#include "userdict/UDEntryInOSS_EX.h"
#include "userdict/com/IUDEntryIterator.h"

class UDFile;

// Answers the process id and a 64-bit serial of the object, of which the interface carries the
// low 32 bits; equality never relies on that value but on the object itself.
class IteratorIdentity : public IInternalObjectIdentification {
public:
  platform::HRESULT GetInternalObjectID(int32_t* pid, int32_t* thisPtr) override;
  uint64_t SerialId() const { return serial_; }

protected:
  IteratorIdentity();
  ~IteratorIdentity() = default;

private:
  uint64_t serial_;
};

// Walks one of the file's random-access iterators. Reading steps share the file's gate; every
// touch of the file iterator (its destruction included) holds the file's mutex. Keeps the file
// object alive.
class UDEntryBiDirIteratorFromIterator final
    : public platform::ComObject<UDEntryBiDirIteratorFromIterator,
                                 My_IDispatchImpl<IUDEntryBidirectionalIterator>,
                                 IteratorIdentity> {
public:
  // Call with the file's mutex held; the iterator is copied (shared, cloned before it moves).
  UDEntryBiDirIteratorFromIterator(UDFile& file, const RandomAccessIterator<UDEntryInOSS_EX>& at);
  ~UDEntryBiDirIteratorFromIterator() override;

  static std::span<const platform::InterfaceMapEntry<UDEntryBiDirIteratorFromIterator>>
  InterfaceMap();

  platform::HRESULT Current(IUDEntryGroup** entry) override;
  platform::HRESULT AtEnd(int32_t* atEnd) override;
  platform::HRESULT Next() override;
  platform::HRESULT Count(int32_t* count) override;
  platform::HRESULT Position(int32_t* position) override;
  platform::HRESULT SetPosition(uint32_t index) override;
  platform::HRESULT IsEqual(platform::IUnknown* other) override;
  platform::HRESULT Previous() override;

private:
  platform::ComPtr<platform::IUnknown> fileObject_;
  UDFile& file_;
  std::optional<RandomAccessIterator<UDEntryInOSS_EX>> iterator_;
};

// Walks one of the file's forward iterators; Count, Position and SetPosition are not offered.
class UDEntryForwardIteratorFromIterator final
    : public platform::ComObject<UDEntryForwardIteratorFromIterator,
                                 My_IDispatchImpl<IUDEntryIterator>, IteratorIdentity> {
public:
  // Call with the file's mutex held.
  UDEntryForwardIteratorFromIterator(UDFile& file, const ForwardIterator<UDEntryInOSS_EX>& at);
  ~UDEntryForwardIteratorFromIterator() override;

  static std::span<const platform::InterfaceMapEntry<UDEntryForwardIteratorFromIterator>>
  InterfaceMap();

  platform::HRESULT Current(IUDEntryGroup** entry) override;
  platform::HRESULT AtEnd(int32_t* atEnd) override;
  platform::HRESULT Next() override;
  platform::HRESULT Count(int32_t* count) override;
  platform::HRESULT Position(int32_t* position) override;
  platform::HRESULT SetPosition(uint32_t index) override;
  platform::HRESULT IsEqual(platform::IUnknown* other) override;

private:
  platform::ComPtr<platform::IUnknown> fileObject_;
  UDFile& file_;
  std::optional<ForwardIterator<UDEntryInOSS_EX>> iterator_;
};

// Walks entry groups made at lookup time; independent of the file. Current hands out the same
// group object at every call, so changes made through it stay visible.
class UDEntryIteratorFromArray final
    : public platform::ComObject<UDEntryIteratorFromArray, My_IDispatchImpl<IUDEntryIterator>,
                                 IteratorIdentity> {
public:
  explicit UDEntryIteratorFromArray(std::vector<platform::ComPtr<IUDEntryGroup>> entries)
      : entries_(std::move(entries)) {}

  static std::span<const platform::InterfaceMapEntry<UDEntryIteratorFromArray>> InterfaceMap();

  platform::HRESULT Current(IUDEntryGroup** entry) override;
  platform::HRESULT AtEnd(int32_t* atEnd) override;
  platform::HRESULT Next() override;
  platform::HRESULT Count(int32_t* count) override;
  platform::HRESULT Position(int32_t* position) override;
  platform::HRESULT SetPosition(uint32_t index) override;
  platform::HRESULT IsEqual(platform::IUnknown* other) override;

private:
  std::vector<platform::ComPtr<IUDEntryGroup>> entries_;
  std::size_t position_ = 0;
};
