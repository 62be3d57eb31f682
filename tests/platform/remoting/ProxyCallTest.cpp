// Calls through generic proxies: arguments and results of every kind, errors with their
// information, interfaces asked for across the connection, and objects passed both ways.
#include "platform/SampleDualInterfaces.h"
#include "platform/remoting/LoopbackConnection.h"

#include "platform/DispParams.h"
#include "platform/ErrorInfo.h"
#include "platform/SafeArray.h"
#include "platform/automation/TypeInfo.h"
#include "platform/remoting/Activation.h"
#include "platform/remoting/RemoteInterfaces.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace platform;

namespace {

// Runs calls through a proxy and checks them against the real object, which the tests also hold,
// so both ends of a call can be inspected. Each test starts from a fresh fixture: the two sample
// interfaces are registered from their dispatch tables, the object is made, and the loopback
// connection gives an ISample proxy for it. Direct calls, error information, interface queries,
// passed objects and late binding all start from that one proxy. What a call delivered is read
// from the object's own fields, and what it returned from the caller's variables.
class ProxyCall : public ::testing::Test {
protected:
  void SetUp() override {
    // Both interfaces are registered before a proxy is made, since the tests call through ISample
    // and later ask the same proxy for IOtherSample.
    remoting::RegisterRemoteInterface<ISample>(DispatchTableOf(std::type_identity<ISample>()));
    remoting::RegisterRemoteInterface<IOtherSample>(
        DispatchTableOf(std::type_identity<IOtherSample>()));
    object = MakeComObject<SampleObject>();
    proxy = pair.ProxyFor<ISample>(static_cast<ISample*>(object.Get()), IID_ISample);
    // A fatal check here keeps the test body from running, so the tests can use the proxy without
    // testing it for null.
    ASSERT_TRUE(proxy);
  }

  // Members are destroyed in reverse order, so the proxy and then the object let go of their
  // references while the connection still exists.
  LoopbackConnection pair;
  ComPtr<SampleObject> object;
  ComPtr<ISample> proxy;
};

}  // namespace

TEST_F(ProxyCall, StringsAndNumbersGoAndComeBack) {
  // The length 10 is given because the text holds a zero: "café", a blank, the zero, a blank and
  // "end". Built from the pointer alone, the string would stop after five characters.
  const ScopedBstr name(std::u16string(u"caf\u00e9 \0 end", 10));
  ASSERT_EQ(proxy->put_Name(name.Get()), S_OK);
  EXPECT_EQ(object->name, std::u16string(u"caf\u00e9 \0 end", 10));  // embedded zero kept
  ScopedBstr back;
  ASSERT_EQ(proxy->get_Name(back.Receive()), S_OK);
  EXPECT_EQ(BstrToString(back.Get()), std::u16string(u"caf\u00e9 \0 end", 10));

  int32_t sum = 0;
  // One signed and one unsigned argument travel here: -7 + 50 = 43, so a lost sign would show in
  // the sum.
  ASSERT_EQ(proxy->Add(-7, 50u, &sum), S_OK);
  EXPECT_EQ(sum, 43);
}

TEST_F(ProxyCall, InOutParametersAreReadAndReplaced) {
  // The object doubles the scale it is given and replaces the text (freeing the old one), so
  // both values travel in both directions.
  ScopedVariant value;
  value->vt = VT_I4;
  value->lVal = 5;
  float scale = 1.5f;
  // The text must be an allocated BSTR, not a literal, because the call frees it and puts another
  // in its place. This test then owns the replacement and frees that one below.
  BSTR original = SysAllocString(u"before");
  ASSERT_EQ(proxy->Describe(*value.Get(), nullptr, &original, &scale), S_OK);
  EXPECT_EQ(object->lastValueType, VT_I4);
  // 1.5 and its double are exact in binary, so comparing floats for equality is sound here.
  EXPECT_EQ(scale, 3.0f);
  EXPECT_EQ(BstrToString(original), u"described");
  SysFreeString(original);
}

TEST_F(ProxyCall, VariantsWithArraysAndObjectsCross) {
  // Each bound is a count and then a lowest index: the first dimension runs from -1 to 0, the
  // second from 10 to 12. The index {0, 12} below is therefore the last corner of the six
  // elements.
  SAFEARRAYBOUND bounds[2] = {{2, -1}, {3, 10}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  ASSERT_NE(array, nullptr);
  const int32_t index[2] = {0, 12};
  VARIANT element;
  element.vt = VT_BSTR;
  element.bstrVal = SysAllocString(u"corner");
  ASSERT_EQ(SafeArrayPutElement(array, index, VT_VARIANT, &element), S_OK);
  // SafeArrayPutElement stored a copy, so the local string still has to be freed.
  VariantClear(&element);
  ScopedVariant value;
  value->vt = VT_ARRAY | VT_VARIANT;
  value->parray = array;
  float scale = 1;
  ScopedBstr text;
  ASSERT_EQ(proxy->Describe(*value.Get(), nullptr, text.Receive(), &scale), S_OK);
  EXPECT_EQ(object->lastValueType, VT_ARRAY | VT_VARIANT);
}

TEST_F(ProxyCall, FailuresBringTheirErrorInformation) {
  // Error information left on this thread by earlier work would otherwise be mistaken for what the
  // proxy brought back.
  SetErrorInfo(0, nullptr);
  EXPECT_EQ(proxy->Fail(), E_ACCESSDENIED);
  IErrorInfo* raw = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &raw), S_OK);
  // GetErrorInfo hands its reference to the caller, so the pointer is adopted without counting it
  // again.
  const ComPtr<IErrorInfo> info = ComPtr<IErrorInfo>::Adopt(raw);
  ScopedBstr description;
  info->GetDescription(description.Receive());
  EXPECT_EQ(BstrToString(description.Get()), u"the sample failed");
}

TEST_F(ProxyCall, InterfacesAreAskedForAcrossTheConnectionAndShareOneIdentity) {
  ComPtr<IOtherSample> other;
  // The proxy was made for ISample only; this query succeeds because the object behind it also has
  // IOtherSample.
  ASSERT_EQ(QueryInterfaceInto(proxy.Get(), IID_IOtherSample, other), S_OK);
  int32_t answer = 0;
  ASSERT_EQ(other->Ping(&answer), S_OK);
  EXPECT_EQ(answer, 99);

  ComPtr<IUnknown> fromSample;
  ComPtr<IUnknown> fromOther;
  ASSERT_EQ(QueryInterfaceInto(proxy.Get(), IID_IUnknown, fromSample), S_OK);
  ASSERT_EQ(QueryInterfaceInto(other.Get(), IID_IUnknown, fromOther), S_OK);
  // COM identity: asking any interface of one object for IUnknown must give the same pointer, and
  // clients compare these pointers to tell objects apart.
  EXPECT_EQ(fromSample.Get(), fromOther.Get());

  ComPtr<IUnknown> missing;
  EXPECT_EQ(QueryInterfaceInto(proxy.Get(), IID_IErrorInfo, missing), E_NOINTERFACE);

  uint32_t process = 0;
  EXPECT_TRUE(remoting::ServingProcessOf(proxy.Get(), &process));
  // The same question about the object itself is answered with false, which is how a caller can
  // tell a proxy from a local object.
  EXPECT_FALSE(remoting::ServingProcessOf(static_cast<ISample*>(object.Get()), &process));
}

TEST_F(ProxyCall, AnObjectPassedBackArrivesAsItself) {
  // The client passes the server's own object (its proxy) back: the server sees its object.
  ComPtr<IDispatch> asDispatch;
  ASSERT_EQ(QueryInterfaceInto(proxy.Get(), IID_IDispatch, asDispatch), S_OK);
  ScopedVariant value;
  float scale = 1;
  ScopedBstr text;
  ASSERT_EQ(proxy->Describe(*value.Get(), asDispatch.Get(), text.Receive(), &scale), S_OK);
  // The cast goes through ISample to name one particular IDispatch of the object, since the
  // comparison is of addresses.
  EXPECT_EQ(object->lastObject, static_cast<IDispatch*>(static_cast<ISample*>(object.Get())));

  // A client object passed in becomes a proxy on the other side, which calls back.
  const ComPtr<SampleObject> clientObject = MakeComObject<SampleObject>();
  clientObject->name = u"client";
  ASSERT_EQ(proxy->Describe(*value.Get(), static_cast<ISample*>(clientObject.Get()),
                            text.Receive(), &scale),
            S_OK);
  // Had this side's own pointer arrived, the argument would have skipped the connection.
  EXPECT_NE(object->lastObject, static_cast<IDispatch*>(static_cast<ISample*>(clientObject.Get())));
}

TEST_F(ProxyCall, LateBindingGoesToTheObject) {
  // Lower case on purpose: names are matched without regard to case, so "add" finds Add, which has
  // id 2.
  std::u16string name = u"add";
  char16_t* names[] = {name.data()};
  DISPID id = 0;
  ASSERT_EQ(proxy->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 2);

  VARIANT arguments[2];
  arguments[0].vt = VT_UI4;  // the last argument comes first
  arguments[0].ulVal = 3;
  arguments[1].vt = VT_I4;
  arguments[1].lVal = 39;
  DISPPARAMS parameters;
  parameters.rgvarg = arguments;
  parameters.cArgs = 2;
  ScopedVariant result;
  ASSERT_EQ(proxy->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &parameters, result.Get(), nullptr,
                          nullptr),
            S_OK);
  EXPECT_EQ(result->vt, VT_I4);
  EXPECT_EQ(result->lVal, 42);

  // By-reference arguments come back changed: Describe's text and scale.
  BSTR text = SysAllocString(u"old");
  float scale = 2;
  // Again last first: describe[3] is the value, [2] the object, [1] the text and [0] the scale.
  // The two by-reference entries point at this test's own variables, which must hold the new
  // values after the call.
  VARIANT describe[4];
  describe[0].vt = VT_BYREF | VT_R4;
  describe[0].pfltVal = &scale;
  describe[1].vt = VT_BYREF | VT_BSTR;
  describe[1].pbstrVal = &text;
  describe[2].vt = VT_DISPATCH;
  describe[2].pdispVal = nullptr;
  describe[3].vt = VT_I4;
  describe[3].lVal = 1;
  parameters.rgvarg = describe;
  parameters.cArgs = 4;
  ASSERT_EQ(proxy->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(scale, 4.0f);
  EXPECT_EQ(BstrToString(text), u"described");
  SysFreeString(text);

  // A failing member reports through the exception record.
  parameters.cArgs = 0;
  EXCEPINFO exception;
  // Called directly, Fail returns E_ACCESSDENIED itself. Through Invoke the result is
  // DISP_E_EXCEPTION and the member's own code moves into scode.
  EXPECT_EQ(proxy->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, &exception,
                          nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(exception.scode, E_ACCESSDENIED);
  EXPECT_EQ(BstrToString(exception.bstrDescription), u"the sample failed");
  // The strings of a filled exception record belong to the caller; SysFreeString accepts null for
  // those left unset.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
}

TEST_F(ProxyCall, TypeInformationIsThisProcessesOwnDescription) {
  uint32_t count = 0;
  ASSERT_EQ(proxy->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* raw = nullptr;
  ASSERT_EQ(proxy->GetTypeInfo(0, 0, &raw), S_OK);
  const ComPtr<ITypeInfo> info = ComPtr<ITypeInfo>::Adopt(raw);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, IID_ISample);
  // The attributes belong to the type information that gave them and go back to it, so the guid is
  // compared before this call.
  info->ReleaseTypeAttr(attributes);
}
