// Two small dual interfaces and an object that implements both, for the tests of the object base
// and of table-driven late binding. Their dispatch tables are in SampleDualInterfaces.cpp.
#pragma once

#include "platform/ComObject.h"
#include "platform/DualInterfaceImpl.h"
#include "platform/ErrorInfo.h"

#include <atomic>
#include <string>
#include <type_traits>

inline constexpr platform::IID IID_ISample = platform::MakeGuid("6D1C2E01-0000-4000-8000-000000000001");
inline constexpr platform::IID IID_IOtherSample =
    platform::MakeGuid("6D1C2E01-0000-4000-8000-000000000002");

struct ISample : platform::IDispatch {
  virtual platform::HRESULT get_Name(platform::BSTR* name) = 0;
  virtual platform::HRESULT put_Name(platform::BSTR value) = 0;
  virtual platform::HRESULT Add(int32_t a, uint32_t b, int32_t* sum) = 0;
  virtual platform::HRESULT Describe(platform::VARIANT value, platform::IDispatch* object,
                                     platform::BSTR* text, float* scale) = 0;
  virtual platform::HRESULT Fail() = 0;

protected:
  ~ISample() = default;
};

// Reuses dispatch id 3 for a member of its own.
struct IOtherSample : platform::IDispatch {
  virtual platform::HRESULT Ping(int32_t* answer) = 0;

protected:
  ~IOtherSample() = default;
};

const platform::DispatchTable& DispatchTableOf(std::type_identity<ISample>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IOtherSample>);

class SampleObject final
    : public platform::ComObject<SampleObject, platform::DualInterfaceImpl<ISample>,
                                 platform::DualInterfaceImpl<IOtherSample>> {
public:
  static std::span<const platform::InterfaceMapEntry<SampleObject>> InterfaceMap();

  platform::HRESULT get_Name(platform::BSTR* name) override;
  platform::HRESULT put_Name(platform::BSTR value) override;
  platform::HRESULT Add(int32_t a, uint32_t b, int32_t* sum) override;
  platform::HRESULT Describe(platform::VARIANT value, platform::IDispatch* object,
                             platform::BSTR* text, float* scale) override;
  platform::HRESULT Fail() override;
  platform::HRESULT Ping(int32_t* answer) override;

  std::u16string name;
  platform::VARTYPE lastValueType = platform::VT_EMPTY;
  platform::IDispatch* lastObject = nullptr;
  // Set while the object lives; cleared by the destructor, which may run on another thread.
  std::atomic<bool>* alive = nullptr;

private:
  // Only Release deletes the object.
  ~SampleObject() override {
    if (alive != nullptr) *alive = false;
  }
};
