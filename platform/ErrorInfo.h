// Error information of the calling thread: the objects that describe an error beside an HRESULT,
// and the per-thread slot that holds the last one.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"

#include <cstdint>

namespace platform {

inline constexpr IID IID_IErrorInfo = MakeGuid("1CF2B120-547D-101B-8E65-08002B2BD119");
inline constexpr IID IID_ICreateErrorInfo = MakeGuid("22F03340-547D-101B-8E65-08002B2BD119");
inline constexpr IID IID_ISupportErrorInfo = MakeGuid("DF0B3D60-548F-101B-8E65-08002B2BD119");

// The reading side. Every string out parameter receives a new BSTR the caller frees.
struct IErrorInfo : IUnknown {
  virtual HRESULT GetGUID(GUID* guid) = 0;
  virtual HRESULT GetSource(BSTR* source) = 0;
  virtual HRESULT GetDescription(BSTR* description) = 0;
  virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
  virtual HRESULT GetHelpContext(uint32_t* helpContext) = 0;

protected:
  ~IErrorInfo() = default;
};

// The writing side of the same object. Null texts store the empty string.
struct ICreateErrorInfo : IUnknown {
  virtual HRESULT SetGUID(const GUID& guid) = 0;
  virtual HRESULT SetSource(const char16_t* source) = 0;
  virtual HRESULT SetDescription(const char16_t* description) = 0;
  virtual HRESULT SetHelpFile(const char16_t* helpFile) = 0;
  virtual HRESULT SetHelpContext(uint32_t helpContext) = 0;

protected:
  ~ICreateErrorInfo() = default;
};

// Answered by objects whose failing calls leave error information: S_OK for such an interface,
// S_FALSE otherwise.
struct ISupportErrorInfo : IUnknown {
  virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0;

protected:
  ~ISupportErrorInfo() = default;
};

// A new, empty error-information object (one reference, through *creator).
HRESULT CreateErrorInfo(ICreateErrorInfo** creator);
// Replaces the calling thread's error information (null clears it). The reserved value must be 0.
HRESULT SetErrorInfo(uint32_t reserved, IErrorInfo* info);
// Hands the calling thread's error information to the caller and clears it: S_OK with the object,
// S_FALSE and null when there is none.
HRESULT GetErrorInfo(uint32_t reserved, IErrorInfo** info);

}  // namespace platform
