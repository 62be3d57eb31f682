// Iterators over the entries of a user-dictionary file, as the file object hands them out.
#pragma once

#include <cstdint>
#include <type_traits>

#include "dictionary/userentries/IUDEntryGroup.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

inline constexpr platform::IID IID_IUDEntryIterator =
    platform::MakeGuid("D415E778-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IUDEntryBidirectionalIterator =
    platform::MakeGuid("D415E776-7AFF-474B-B1AE-6E385B40B1F3");

// Members in virtual-table order after IDispatch's. Reading or stepping at the end and positions
// out of range answer DISP_E_BADINDEX and leave the position alone.
struct IUDEntryIterator : platform::IDispatch {
  // The entry at the position; a null out pointer answers S_OK and reads nothing.
  virtual platform::HRESULT Current(IUDEntryGroup** entry) = 0;
  // 1 at the end, else 0.
  virtual platform::HRESULT AtEnd(int32_t* atEnd) = 0;
  virtual platform::HRESULT Next() = 0;
  virtual platform::HRESULT Count(int32_t* count) = 0;
  virtual platform::HRESULT Position(int32_t* position) = 0;
  // The count itself is the end; a larger index (a negative one included) is refused.
  virtual platform::HRESULT SetPosition(uint32_t index) = 0;
  // S_OK when other stands at the same place of the same sequence, S_FALSE otherwise.
  virtual platform::HRESULT IsEqual(platform::IUnknown* other) = 0;

protected:
  ~IUDEntryIterator() = default;
};

struct IUDEntryBidirectionalIterator : IUDEntryIterator {
  virtual platform::HRESULT Previous() = 0;

protected:
  ~IUDEntryBidirectionalIterator() = default;
};

// Outside the type library: late-bound calls find no member.
const platform::DispatchTable& DispatchTableOf(std::type_identity<IUDEntryIterator>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IUDEntryBidirectionalIterator>);
