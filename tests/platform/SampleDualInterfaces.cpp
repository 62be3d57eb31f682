// The sample object and the dispatch tables of its two interfaces.
#include "platform/SampleDualInterfaces.h"

#include "platform/DispatchMember.h"

using namespace platform;

namespace {

// Binds two dual interfaces to one object for late-bound calls. The member tables pair names and
// dispatch ids with methods, DispatchTableOf selects a table by interface type, and the interface
// map ties interface ids to the object's bases. The method bodies leave visible results, such as
// recorded arguments, changed in-out values or an error record, so a caller can check what
// arrived.
constexpr DispatchMember kSample[] = {
    DispPropertyGet<&ISample::get_Name>("Name", 1),
    DispPropertyPut<&ISample::put_Name>("Name", 1),
    DispMethodWithResult<&ISample::Add>("Add", 2),
    DispMethod<&ISample::Describe>("Describe", 3).InOut({2, 3}),
    DispMethod<&ISample::Fail>("Fail", 4),
};
constexpr DispatchMember kOther[] = {
    DispMethodWithResult<&IOtherSample::Ping>("Ping", 3),
};

}  // namespace

const DispatchTable& DispatchTableOf(std::type_identity<ISample>) {
  static constexpr DispatchTable table{&IID_ISample, "ISample", kSample, nullptr};
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<IOtherSample>) {
  static constexpr DispatchTable table{&IID_IOtherSample, "IOtherSample", kOther, nullptr};
  return table;
}

// Both interfaces derive from IDispatch, so a request for IID_IDispatch needs one fixed answer.
// Here it is ISample, whose table has no Ping.
std::span<const InterfaceMapEntry<SampleObject>> SampleObject::InterfaceMap() {
  static constexpr InterfaceMapEntry<SampleObject> map[] = {
      MapInterface<SampleObject, ISample>(IID_ISample),
      MapInterface<SampleObject, ISample>(IID_IDispatch),
      MapInterface<SampleObject, IOtherSample>(IID_IOtherSample),
  };
  return map;
}

HRESULT SampleObject::get_Name(BSTR* value) {
  *value = SysAllocStringLen(name.data(), static_cast<uint32_t>(name.size()));
  return S_OK;
}
HRESULT SampleObject::put_Name(BSTR value) {
  name = BstrToString(value);
  return S_OK;
}
// The unsigned operand is converted to signed before adding: 5 and 0xFFFFFFFF give 4.
HRESULT SampleObject::Add(int32_t a, uint32_t b, int32_t* sum) {
  *sum = a + static_cast<int32_t>(b);
  return S_OK;
}
HRESULT SampleObject::Describe(VARIANT value, IDispatch* object, BSTR* text, float* scale) {
  lastValueType = value.vt;
  lastObject = object;
  // The incoming string is freed before its pointer is overwritten, or it would leak.
  SysFreeString(*text);
  *text = SysAllocString(u"described");
  *scale *= 2;
  return S_OK;
}
HRESULT SampleObject::Fail() {
  ComPtr<ICreateErrorInfo> creator;
  CreateErrorInfo(creator.Receive());
  creator->SetDescription(u"the sample failed");
  ComPtr<IErrorInfo> info;
  QueryInterfaceInto(creator.Get(), IID_IErrorInfo, info);
  // The record is set before the failure code is returned, so the caller can fetch the description
  // afterwards.
  SetErrorInfo(0, info.Get());
  return E_ACCESSDENIED;
}
HRESULT SampleObject::Ping(int32_t* answer) {
  *answer = 99;
  return S_OK;
}
