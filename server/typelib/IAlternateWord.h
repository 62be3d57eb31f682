// The engine's alternate-word requests: the current version and the two older ones.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

// Declares three generations of one request, which asks for alternates to a translated word, each
// with its own interface id. None derives from another: they share a method name but differ in
// parameters, so a client has to query for the exact version it was built against. The two later
// versions hand back a single result object, while the first fills separate arrays and takes
// follow-up requests itself. The overloads at the end let templates get from an interface type to
// its id and dispatch table.
inline constexpr platform::IID IID_IAlternateWord3 =
    platform::MakeGuid("D415E718-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IAlternateWord2 =
    platform::MakeGuid("D415E717-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IAlternateWord =
    platform::MakeGuid("D415E716-7AFF-474B-B1AE-6E385B40B1F3");

// The word is given by its place in the original source sentence.
struct IAlternateWord3 : platform::IDispatch {
  // The sentence and the two positions stand where IAlternateWord2 has srcWord; the remaining
  // parameters are the same and in the same order.
  virtual platform::HRESULT GenerateAlternateWords(platform::BSTR origSrcSentence,
                                                   uint32_t srcWordStart, uint32_t srcWordEnd,
                                                   uint32_t srcPOS, platform::BSTR trgWord,
                                                   uint32_t trgPOS, uint32_t dictWordLen,
                                                   platform::IDispatch** alternateWordsInfo) = 0;

 protected:
  // Protected and not virtual: deleting through an interface pointer does not compile, so clients
  // can only let go with Release, and the destructor takes no slot in the virtual table.
  ~IAlternateWord3() = default;
};

struct IAlternateWord2 : platform::IDispatch {
  // Only the word itself is passed here, so the implementation gets no sentence context from the
  // call.
  virtual platform::HRESULT GenerateAlternateWords(platform::BSTR srcWord, uint32_t srcPOS,
                                                   platform::BSTR trgWord, uint32_t trgPOS,
                                                   uint32_t dictWordLen,
                                                   platform::IDispatch** alternateWordsInfo) = 0;

 protected:
  ~IAlternateWord2() = default;
};

// Listed by the engine's class but not answered by the engine object; its results come back
// as parallel arrays.
struct IAlternateWord : platform::IDispatch {
  // The six VARIANT results belong together: the same position in each describes one alternate.
  virtual platform::HRESULT GenerateAlternateWords(
      platform::BSTR srcWord, uint32_t srcPOS, platform::BSTR trgWord, uint32_t trgPOS,
      uint32_t dictWordLen, platform::VARIANT* alternatesTexts,
      platform::VARIANT* alternatesSrcPOSes, platform::VARIANT* alternatesTrgPOSes,
      platform::VARIANT* alternatesDictWordLens, platform::VARIANT* alternatesDictIDs,
      platform::VARIANT* alternatesEnabledFlags) = 0;
  // No result object exists in this version, so the word is described again with the same five
  // leading parameters as in GenerateAlternateWords, and chosenIdx picks among its alternates.
  virtual platform::HRESULT GenerateChosenInflection(
      platform::BSTR srcWord, uint32_t srcPOS, platform::BSTR trgWord, uint32_t trgPOS,
      uint32_t dictWordLen, int32_t chosenIdx, int32_t learnThis, platform::BSTR* alternateText,
      uint32_t* alternateSrcPOS, uint32_t* alternateTrgPOS, uint32_t* alternatesDictWordLen,
      uint32_t* alternateDictID) = 0;
  // The declaration order of the methods is the binary layout that compiled clients call through,
  // so new methods cannot be inserted or moved without a new interface id.
  virtual platform::HRESULT EnableAlternate(platform::BSTR srcWord, uint32_t srcPOS,
                                            platform::BSTR trgWord, uint32_t trgPOS,
                                            uint32_t dictWordLen, int32_t chosenIdx,
                                            uint32_t enablex) = 0;

 protected:
  ~IAlternateWord() = default;
};

// The empty type_identity argument only selects the overload, so no object of the interface is
// needed. The reference stays valid because the id is an inline constant with static storage.
inline const platform::IID& InterfaceIdOf(std::type_identity<IAlternateWord3>) {
  return IID_IAlternateWord3;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IAlternateWord2>) {
  return IID_IAlternateWord2;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IAlternateWord>) {
  return IID_IAlternateWord;
}

// Only declared here, so unlike the ids these tables need a definition linked in. A new interface
// version needs both overloads.
const platform::DispatchTable& DispatchTableOf(std::type_identity<IAlternateWord3>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IAlternateWord2>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IAlternateWord>);
