// A validation details object for tests: the four properties in plain fields, failures injected
// per getter. Built on the engine's own object base, so it also answers late-bound calls.
#pragma once

#include "server/IUDValidationErrorDetails.h"
#include "server/My_IDispatchImpl.h"

#include "platform/ComObject.h"

#include <map>
#include <string>

// Holds the details of a validation error in public fields, which a test can set or inspect
// directly and a client reaches through the interface's properties. Reference counting and
// interface queries come from the base, which is given the table from InterfaceMap. Three of the
// getters consult the injected failures first; the entry getter and the setters do not.
class FakeValidationErrorDetails final
    : public platform::ComObject<FakeValidationErrorDetails,
                                 My_IDispatchImpl<IUDValidationErrorDetails>> {
 public:
  // IDispatch is listed through the details interface, so a query for either id leads to the same
  // interface of the object.
  static std::span<const platform::InterfaceMapEntry<FakeValidationErrorDetails>> InterfaceMap() {
    using Self = FakeValidationErrorDetails;
    // Static storage keeps the table alive after the return, as the span refers to it without
    // copying.
    static constexpr platform::InterfaceMapEntry<Self> map[] = {
        platform::MapInterface<Self, IUDValidationErrorDetails>(IID_IUDValidationErrorDetails),
        platform::MapInterface<Self, IUDValidationErrorDetails>(platform::IID_IDispatch),
    };
    return map;
  }

  int32_t fieldCode = 0;
  std::u16string whichInflection;
  std::u16string miscData;
  // Borrowed, with no reference held: the test must keep the entry alive while it is set here.
  platform::IDispatch* whichEntry = nullptr;
  // Getter name ("get_FieldCode", "get_WhichInflection", "get_MiscData") to the failure it
  // answers instead.
  std::map<std::string, platform::HRESULT> failures;

  platform::HRESULT get_FieldCode(int32_t* value) override {
    // S_OK is zero and so reads as false; any other code, success codes included, ends the call
    // before the value is written.
    if (const platform::HRESULT failure = Failure("get_FieldCode")) return failure;
    *value = fieldCode;
    return platform::S_OK;
  }
  platform::HRESULT put_FieldCode(int32_t value) override {
    fieldCode = value;
    return platform::S_OK;
  }
  platform::HRESULT get_WhichInflection(platform::BSTR* value) override {
    if (const platform::HRESULT failure = Failure("get_WhichInflection")) return failure;
    return Give(whichInflection, value);
  }
  platform::HRESULT put_WhichInflection(platform::BSTR value) override {
    // Keeps its own copy, so the caller may free its string straight away.
    whichInflection = platform::BstrToString(value);
    return platform::S_OK;
  }
  platform::HRESULT get_MiscData(platform::BSTR* value) override {
    if (const platform::HRESULT failure = Failure("get_MiscData")) return failure;
    return Give(miscData, value);
  }
  platform::HRESULT put_MiscData(platform::BSTR value) override {
    miscData = platform::BstrToString(value);
    return platform::S_OK;
  }
  platform::HRESULT get_WhichEntry(platform::IDispatch** value) override {
    *value = whichEntry;
    // The caller receives a reference of its own to release, although the field holds none. With
    // no entry set, the answer is null and S_OK.
    if (whichEntry != nullptr) whichEntry->AddRef();
    return platform::S_OK;
  }
  platform::HRESULT put_WhichEntry(platform::IDispatch* value) override {
    whichEntry = value;  // the tests keep the entry alive themselves
    return platform::S_OK;
  }

 private:
  // A getter without an entry in the map yields S_OK, which the callers take as leave to go on.
  platform::HRESULT Failure(const std::string& getter) const {
    const auto found = failures.find(getter);
    return found == failures.end() ? platform::S_OK : found->second;
  }
  // Allocates a new string for each call, which the caller must free; the field itself is not
  // exposed.
  static platform::HRESULT Give(const std::u16string& text, platform::BSTR* value) {
    *value = platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    return platform::S_OK;
  }
};
