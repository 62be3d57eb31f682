// The iterator objects: file iterators behind the file's gate and mutex, and the array iterator.
#include "userdict/com/UDEntryIteratorObjects.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "core/files/FileException.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/UDFileErrors.h"
#include "userdict/com/UDFile.h"

using namespace platform;

namespace {

// The one place where a file iterator's failure becomes its HRESULT; call inside a catch block.
// A stream that cannot be read is a damaged file to the caller, who may skip that entry.
HRESULT AnswerForCurrentException() {
  // The bare throw raises the exception now being handled once more, so that its type can choose
  // the answer. Outside a catch block there would be nothing to raise and the process would end in
  // std::terminate.
  try {
    throw;
  } catch (int32_t result) {
    // A thrown int32_t is taken as a finished HRESULT and passed on unchanged.
    return result;
  } catch (const FileException&) {
    return STG_E_DOCFILECORRUPT;
  } catch (const CorruptUDFile&) {
    return STG_E_DOCFILECORRUPT;
  } catch (const std::runtime_error&) {
    return STG_E_DOCFILECORRUPT;  // a stream that ends inside a block
  } catch (...) {
    return E_FAIL;
  }
}

// Runs body with the file's gate shared (when asked) and its mutex held.
template <class Body>
HRESULT OnFile(UDFile& file, bool shareGate, Body&& body) {
  // Both holders live inside the try, so unwinding has released the mutex and then the gate before
  // the failure is turned into an answer. The gate comes before the mutex, as in UDFile's own
  // methods. In the opposite order, a reader holding the mutex could wait for a writer that holds
  // the gate and waits for the mutex.
  try {
    if (shareGate) {
      SharedUsageHolder reading(file.Gate());
      std::lock_guard<std::recursive_mutex> hold(file.FileMutex());
      return body();
    }
    // Without the gate the call waits only for the mutex, so it can run while a writer holds the
    // gate but is still reading the entry it was given.
    std::lock_guard<std::recursive_mutex> hold(file.FileMutex());
    return body();
  } catch (...) {
    return AnswerForCurrentException();
  }
}

// Makes a new group object at every call, so two reads at one position give two independent
// objects and changing one leaves the iterator alone. Detach hands the single reference to the
// caller.
HRESULT GiveCopy(const UDEntryInOSS_EX& record, IUDEntryGroup** entry) {
  *entry = MakeComObject<COM_UDEntryGroup_EJ>(record).Detach();
  return S_OK;
}

// One counter for all three iterator classes. It is atomic because iterators may be created on
// several threads at once; fetch_add returns the value before the step, so the first iterator gets
// 1.
std::atomic<uint64_t> nextSerial{1};

// The object behind an interface pointer of the other iterator, when it is of class T and
// answers the interface of T's kind.
template <class T>
T* SameClass(IUnknown* other, const IID& kind) {
  if (other == nullptr) return nullptr;
  // Both kinds derive from IUDEntryIterator alone, so either pointer is one.
  ComPtr<IUDEntryIterator> asKind;
  // A failed query means the object is of another kind; the callers then answer S_FALSE, not an
  // error.
  if (FAILED(QueryInterfaceInto(other, kind, asKind))) return nullptr;
  // An object without this interface is refused before the dynamic_cast below reads C++ type
  // information through its pointer.
  ComPtr<IInternalObjectIdentification> identity;
  if (FAILED(QueryInterfaceInto(other, IID_IInternalObjectIdentification, identity))) {
    return nullptr;
  }
  // The interface alone does not settle the class: the forward and the array iterator both answer
  // IID_IUDEntryIterator. The returned pointer carries no reference, because asKind is released on
  // return, so it is good only while the caller keeps other alive.
  return dynamic_cast<T*>(asKind.Get());
}

}  // namespace

IteratorIdentity::IteratorIdentity() : serial_(nextSerial.fetch_add(1)) {}

HRESULT IteratorIdentity::GetInternalObjectID(int32_t* pid, int32_t* thisPtr) {
  // Both pointers are checked before either is written, so a refused call leaves no half answer.
  // The value written is the serial cut to 32 bits: serial 4294967297 is reported as 1, the same
  // as serial 1.
  if (pid == nullptr || thisPtr == nullptr) return E_POINTER;
  *pid = static_cast<int32_t>(::getpid());
  *thisPtr = static_cast<int32_t>(static_cast<uint32_t>(serial_));
  return S_OK;
}

// Bidirectional

UDEntryBiDirIteratorFromIterator::UDEntryBiDirIteratorFromIterator(
    UDFile& file, const RandomAccessIterator<UDEntryInOSS_EX>& at)
    : fileObject_(static_cast<IUDFile*>(&file)), file_(file), iterator_(at) {}

// Members are destroyed after the destructor's body, when the mutex has already been let go, so
// the file iterator is reset here by hand while it is held. fileObject_ is released only after
// that, which keeps the file and its mutex alive until the unlock is done.
UDEntryBiDirIteratorFromIterator::~UDEntryBiDirIteratorFromIterator() {
  std::lock_guard<std::recursive_mutex> hold(file_.FileMutex());
  iterator_.reset();
}

std::span<const InterfaceMapEntry<UDEntryBiDirIteratorFromIterator>>
UDEntryBiDirIteratorFromIterator::InterfaceMap() {
  using Self = UDEntryBiDirIteratorFromIterator;
  // The base interface and IDispatch are answered with the bidirectional pointer, which derives
  // from both in a single line. The table is static because the returned span only points at it.
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, IUDEntryBidirectionalIterator>(IID_IUDEntryBidirectionalIterator),
      MapInterface<Self, IUDEntryBidirectionalIterator>(IID_IUDEntryIterator),
      MapInterface<Self, IUDEntryBidirectionalIterator>(IID_IDispatch),
      MapInterface<Self, IInternalObjectIdentification>(IID_IInternalObjectIdentification),
  };
  return map;
}

HRESULT UDEntryBiDirIteratorFromIterator::Current(IUDEntryGroup** entry) {
  return OnFile(file_, true, [&]() -> HRESULT {
    // The end is tested before the pointer, so a call with null still tells whether an entry
    // stands here: S_OK if so, DISP_E_BADINDEX at the end.
    if (iterator_->AtEnd()) return DISP_E_BADINDEX;
    if (entry == nullptr) return S_OK;
    return GiveCopy(iterator_->Current(), entry);
  });
}

HRESULT UDEntryBiDirIteratorFromIterator::AtEnd(int32_t* atEnd) {
  if (atEnd == nullptr) return E_POINTER;
  return OnFile(file_, true, [&]() -> HRESULT {
    *atEnd = iterator_->AtEnd() ? 1 : 0;
    return S_OK;
  });
}

HRESULT UDEntryBiDirIteratorFromIterator::Next() {
  return OnFile(file_, true, [&]() -> HRESULT {
    // The step off the last entry is allowed and lands on the end; only a step from the end itself
    // is refused.
    if (iterator_->AtEnd()) return DISP_E_BADINDEX;
    iterator_->Advance();
    return S_OK;
  });
}

HRESULT UDEntryBiDirIteratorFromIterator::Previous() {
  return OnFile(file_, true, [&]() -> HRESULT {
    // Stepping back from the end is allowed, since only the beginning is refused.
    if (iterator_->AtBegin()) return DISP_E_BADINDEX;
    iterator_->Retreat();
    return S_OK;
  });
}

HRESULT UDEntryBiDirIteratorFromIterator::Count(int32_t* count) {
  if (count == nullptr) return E_POINTER;
  return OnFile(file_, false, [&]() -> HRESULT {
    *count = static_cast<int32_t>(iterator_->Count());
    return S_OK;
  });
}

HRESULT UDEntryBiDirIteratorFromIterator::Position(int32_t* position) {
  if (position == nullptr) return E_POINTER;
  return OnFile(file_, false, [&]() -> HRESULT {
    *position = static_cast<int32_t>(iterator_->Position());
    return S_OK;
  });
}

HRESULT UDEntryBiDirIteratorFromIterator::SetPosition(uint32_t index) {
  return OnFile(file_, false, [&]() -> HRESULT {
    // The index is unsigned, so -1 from a caller arrives as 4294967295 and fails this one test.
    // With 5 entries, 5 is accepted and means the end, while 6 is refused.
    if (index > iterator_->Count()) return DISP_E_BADINDEX;
    iterator_->SetPosition(index);
    return S_OK;
  });
}

HRESULT UDEntryBiDirIteratorFromIterator::IsEqual(IUnknown* other) {
  auto* same = SameClass<UDEntryBiDirIteratorFromIterator>(other, IID_IUDEntryBidirectionalIterator);
  if (same == nullptr) return S_FALSE;
  if (same == this) return S_OK;
  // Must come before the comparison: the mutex taken below belongs to this file and protects the
  // other iterator only when both walk the same file object.
  if (&same->file_ != &file_) return S_FALSE;
  return OnFile(file_, false, [&]() -> HRESULT {
    return *iterator_ == *same->iterator_ ? S_OK : S_FALSE;
  });
}

// Forward

UDEntryForwardIteratorFromIterator::UDEntryForwardIteratorFromIterator(
    UDFile& file, const ForwardIterator<UDEntryInOSS_EX>& at)
    : fileObject_(static_cast<IUDFile*>(&file)), file_(file), iterator_(at) {}

UDEntryForwardIteratorFromIterator::~UDEntryForwardIteratorFromIterator() {
  // As with the bidirectional iterator, the reset must happen under the mutex and before
  // fileObject_ gives up the file.
  std::lock_guard<std::recursive_mutex> hold(file_.FileMutex());
  iterator_.reset();
}

std::span<const InterfaceMapEntry<UDEntryForwardIteratorFromIterator>>
UDEntryForwardIteratorFromIterator::InterfaceMap() {
  using Self = UDEntryForwardIteratorFromIterator;
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, IUDEntryIterator>(IID_IUDEntryIterator),
      MapInterface<Self, IUDEntryIterator>(IID_IDispatch),
      MapInterface<Self, IInternalObjectIdentification>(IID_IInternalObjectIdentification),
  };
  return map;
}

HRESULT UDEntryForwardIteratorFromIterator::Current(IUDEntryGroup** entry) {
  return OnFile(file_, true, [&]() -> HRESULT {
    if (iterator_->AtEnd()) return DISP_E_BADINDEX;
    if (entry == nullptr) return S_OK;
    return GiveCopy(iterator_->Current(), entry);
  });
}

HRESULT UDEntryForwardIteratorFromIterator::AtEnd(int32_t* atEnd) {
  if (atEnd == nullptr) return E_POINTER;
  return OnFile(file_, true, [&]() -> HRESULT {
    *atEnd = iterator_->AtEnd() ? 1 : 0;
    return S_OK;
  });
}

HRESULT UDEntryForwardIteratorFromIterator::Next() {
  return OnFile(file_, true, [&]() -> HRESULT {
    if (iterator_->AtEnd()) return DISP_E_BADINDEX;
    iterator_->Advance();
    return S_OK;
  });
}

// These three answer E_NOTIMPL whatever the argument and write nothing through the pointer.
HRESULT UDEntryForwardIteratorFromIterator::Count(int32_t*) { return E_NOTIMPL; }
HRESULT UDEntryForwardIteratorFromIterator::Position(int32_t*) { return E_NOTIMPL; }
HRESULT UDEntryForwardIteratorFromIterator::SetPosition(uint32_t) { return E_NOTIMPL; }

HRESULT UDEntryForwardIteratorFromIterator::IsEqual(IUnknown* other) {
  // Bidirectional and array iterators answer this interface too; the class test in SameClass is
  // what turns them away.
  auto* same = SameClass<UDEntryForwardIteratorFromIterator>(other, IID_IUDEntryIterator);
  if (same == nullptr) return S_FALSE;
  if (same == this) return S_OK;
  if (&same->file_ != &file_) return S_FALSE;
  return OnFile(file_, false, [&]() -> HRESULT {
    return *iterator_ == *same->iterator_ ? S_OK : S_FALSE;
  });
}

// Array

std::span<const InterfaceMapEntry<UDEntryIteratorFromArray>> UDEntryIteratorFromArray::InterfaceMap() {
  using Self = UDEntryIteratorFromArray;
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, IUDEntryIterator>(IID_IUDEntryIterator),
      MapInterface<Self, IUDEntryIterator>(IID_IDispatch),
      MapInterface<Self, IInternalObjectIdentification>(IID_IInternalObjectIdentification),
  };
  return map;
}

HRESULT UDEntryIteratorFromArray::Current(IUDEntryGroup** entry) {
  // Neither gate nor mutex is needed here, because the groups are held by this object and the file
  // is not read.
  if (position_ >= entries_.size()) return DISP_E_BADINDEX;
  if (entry == nullptr) return S_OK;
  *entry = ComPtr<IUDEntryGroup>(entries_[position_]).Detach();
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::AtEnd(int32_t* atEnd) {
  if (atEnd == nullptr) return E_POINTER;
  *atEnd = position_ >= entries_.size() ? 1 : 0;
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::Next() {
  // With 3 groups, Next succeeds from positions 0, 1 and 2 and is refused at 3, so position_ never
  // passes the size.
  if (position_ >= entries_.size()) return DISP_E_BADINDEX;
  ++position_;
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::Count(int32_t* count) {
  if (count == nullptr) return E_POINTER;
  *count = static_cast<int32_t>(entries_.size());
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::Position(int32_t* position) {
  // The end has no position to report here: after SetPosition with the size itself, AtEnd gives 1
  // and Position answers DISP_E_BADINDEX. This test also comes before the null check.
  if (position_ >= entries_.size()) return DISP_E_BADINDEX;
  if (position == nullptr) return E_POINTER;
  *position = static_cast<int32_t>(position_);
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::SetPosition(uint32_t index) {
  if (index > entries_.size()) return DISP_E_BADINDEX;
  position_ = index;
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::IsEqual(IUnknown* other) {
  // An array iterator equals only itself; two lookups of the same word give iterators that compare
  // as S_FALSE. A null argument gives a null pointer from SameClass, which cannot equal this.
  return SameClass<UDEntryIteratorFromArray>(other, IID_IUDEntryIterator) == this ? S_OK : S_FALSE;
}

const DispatchTable& DispatchTableOf(std::type_identity<IUDEntryIterator>) {
  static constexpr DispatchTable table{&IID_IUDEntryIterator, "IUDEntryIterator", {}, nullptr};
  return table;
}

const DispatchTable& DispatchTableOf(std::type_identity<IUDEntryBidirectionalIterator>) {
  static constexpr DispatchTable table{&IID_IUDEntryBidirectionalIterator,
                                       "IUDEntryBidirectionalIterator", {}, nullptr};
  return table;
}
