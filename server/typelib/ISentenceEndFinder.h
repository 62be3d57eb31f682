// Finding sentence ends in a client's text: the current version and the two older ones.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

// Declares three versions of a service that reads a client's text source and reports where the
// next sentence ends. Each has its own id and none derives from another, so a client queries for
// the one it knows. The versions differ in how the source is typed, in whether errors can go to a
// separate object, and in whether one call can return several ends. A client walks through a text
// by passing on an end it was given as the next startFrom.
inline constexpr platform::IID IID_ISentenceEndFinder =
    platform::MakeGuid("D415E75D-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_ISentenceEndFinder2 =
    platform::MakeGuid("D415E75E-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_ISentenceEndFinder3 =
    platform::MakeGuid("D415E75F-7AFF-474B-B1AE-6E385B40B1F3");

// This version has no error object, so a failure reaches the caller only through the HRESULT.
struct ISentenceEndFinder : platform::IDispatch {
  virtual platform::HRESULT FindNextEnd(platform::IDispatch* translationSource, uint32_t startFrom,
                                        uint32_t* sentenceEnd) = 0;

 protected:
  ~ISentenceEndFinder() = default;
};

struct ISentenceEndFinder2 : platform::IDispatch {
  // The error object comes before the result, so sentenceEnd is the fourth parameter here and the
  // third in ISentenceEndFinder. Source and error object are plain IUnknown, which also admits
  // objects without IDispatch.
  virtual platform::HRESULT FindNextEnd(platform::IUnknown* translationSource, uint32_t startFrom,
                                        platform::IUnknown* errorInterface,
                                        uint32_t* sentenceEnd) = 0;

 protected:
  ~ISentenceEndFinder2() = default;
};

// If the full stop at position 2 ends the sentence that starts at 0, FindNextEnd gives 3. Both
// objects are IDispatch again, so a client holding only an IUnknown has to query first.
struct ISentenceEndFinder3 : platform::IDispatch {
  // The source-relative position just after the character that ends the sentence starting at
  // startFrom.
  virtual platform::HRESULT FindNextEnd(platform::IDispatch* translationSource, uint32_t startFrom,
                                        platform::IDispatch* errorInterface,
                                        uint32_t* sentenceEnd) = 0;
  // As many ends as the time allows, as an array.
  virtual platform::HRESULT FindNextEndsTimed(platform::IDispatch* translationSource,
                                              uint32_t startFrom,
                                              platform::IDispatch* errorInterface,
                                              uint32_t millisec,
                                              platform::VARIANT* sentenceEnds) = 0;

 protected:
  ~ISentenceEndFinder3() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ISentenceEndFinder>) {
  return IID_ISentenceEndFinder;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<ISentenceEndFinder2>) {
  return IID_ISentenceEndFinder2;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<ISentenceEndFinder3>) {
  return IID_ISentenceEndFinder3;
}

// The tables are found by interface type, like the ids, so the three methods named FindNextEnd
// each get the row that fits their own parameters.
const platform::DispatchTable& DispatchTableOf(std::type_identity<ISentenceEndFinder>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<ISentenceEndFinder2>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<ISentenceEndFinder3>);
