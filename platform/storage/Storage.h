// Structured storage: a container of named streams (IStorage).
#pragma once

#include "platform/storage/Stream.h"

#include <cstdint>

namespace platform {

// Declares the COM interface through which callers create, open, rename and remove named streams
// in a container. Results come back through the last pointer argument, and the HRESULT tells
// whether the call worked.
inline constexpr IID IID_IStorage = MakeGuid("0000000B-0000-0000-C000-000000000046");

// Enumerators of elements are not offered here; the type is only named by the interface.
struct IEnumSTATSTG;
using SNB = char16_t**;

// COM callers reach these methods by their place in the virtual table, so their order and
// signatures are part of the contract: inserting or moving one breaks code built against the old
// layout.
struct IStorage : IUnknown {
  virtual HRESULT CreateStream(const char16_t* name, uint32_t mode, uint32_t reserved1,
                               uint32_t reserved2, IStream** stream) = 0;
  // The first reserved argument is a pointer here but an integer in CreateStream, so the two
  // argument lists are not interchangeable.
  virtual HRESULT OpenStream(const char16_t* name, void* reserved1, uint32_t mode,
                             uint32_t reserved2, IStream** stream) = 0;
  virtual HRESULT CreateStorage(const char16_t* name, uint32_t mode, uint32_t reserved1,
                                uint32_t reserved2, IStorage** storage) = 0;
  virtual HRESULT OpenStorage(const char16_t* name, IStorage* priority, uint32_t mode,
                              SNB exclude, uint32_t reserved, IStorage** storage) = 0;
  virtual HRESULT CopyTo(uint32_t excludedCount, const IID* excludedIids, SNB exclude,
                         IStorage* target) = 0;
  virtual HRESULT MoveElementTo(const char16_t* name, IStorage* target, const char16_t* newName,
                                uint32_t flags) = 0;
  virtual HRESULT Commit(uint32_t commitFlags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT EnumElements(uint32_t reserved1, void* reserved2, uint32_t reserved3,
                               IEnumSTATSTG** elements) = 0;
  virtual HRESULT DestroyElement(const char16_t* name) = 0;
  virtual HRESULT RenameElement(const char16_t* oldName, const char16_t* newName) = 0;
  virtual HRESULT SetElementTimes(const char16_t* name, const FILETIME* created,
                                  const FILETIME* accessed, const FILETIME* modified) = 0;
  virtual HRESULT SetClass(const CLSID& classId) = 0;
  virtual HRESULT SetStateBits(uint32_t stateBits, uint32_t mask) = 0;
  virtual HRESULT Stat(STATSTG* statistics, uint32_t statFlag) = 0;

protected:
  // Protected and not virtual: a holder cannot delete through the interface and must give up its
  // reference with Release.
  ~IStorage() = default;
};

}  // namespace platform
