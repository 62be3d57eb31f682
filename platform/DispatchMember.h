// Typed rows of dispatch tables: a thunk made from an interface member's signature unpacks the
// VARIANT arguments of a late-bound call, calls the member through its interface and packs the
// result.
//
//   DispMethod<&IFoo::Run>("Run", 7)                a method without a result
//   DispMethodWithResult<&IFoo::Clone>("Clone", 8)  a method whose last parameter is its result
//   DispPropertyGet<&IFoo::get_Name>("Name", 9)     a property get (last parameter is the result)
//   DispPropertyPut<&IFoo::put_Name>("Name", 9)     a property put (last parameter is the value)
#pragma once

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"
#include "platform/remoting/MemberRemoting.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

namespace platform {

namespace dispatch_detail {

// The value a by-reference argument points at, seen as a by-value VARIANT that owns nothing; a
// by-value argument is taken as it is.
HRESULT ViewArgument(const VARIANT& argument, VARIANT* view);

// In parameters, converted from the argument; what a conversion makes is owned here.
template <typename T> struct In;

template <> struct In<int32_t> {
  int32_t value = 0;
  HRESULT Load(const VARIANT& argument);
  int32_t Get() { return value; }
};
template <> struct In<uint32_t> {
  uint32_t value = 0;
  HRESULT Load(const VARIANT& argument);
  uint32_t Get() { return value; }
};
template <> struct In<float> {
  float value = 0;
  HRESULT Load(const VARIANT& argument);
  float Get() { return value; }
};
template <> struct In<BSTR> {
  BSTR borrowed = nullptr;
  ScopedBstr converted;
  HRESULT Load(const VARIANT& argument);
  BSTR Get() { return converted.Get() != nullptr ? converted.Get() : borrowed; }
};
template <> struct In<IDispatch*> {
  IDispatch* borrowed = nullptr;
  ComPtr<IDispatch> queried;
  HRESULT Load(const VARIANT& argument);
  IDispatch* Get() { return queried ? queried.Get() : borrowed; }
};
template <> struct In<IUnknown*> {
  IUnknown* value = nullptr;
  HRESULT Load(const VARIANT& argument);
  IUnknown* Get() { return value; }
};
// A VARIANT passed by value: the callee sees the caller's value without owning it.
template <> struct In<VARIANT> {
  VARIANT value;
  HRESULT Load(const VARIANT& argument);
  VARIANT Get() { return value; }
};

// The by-reference type tag of what an out or in-out pointer parameter points at.
template <typename T> struct ReferenceType;
template <> struct ReferenceType<int32_t> { static constexpr VARTYPE value = VT_I4; };
template <> struct ReferenceType<uint32_t> { static constexpr VARTYPE value = VT_UI4; };
template <> struct ReferenceType<float> { static constexpr VARTYPE value = VT_R4; };
template <> struct ReferenceType<BSTR> { static constexpr VARTYPE value = VT_BSTR; };
template <> struct ReferenceType<IDispatch*> { static constexpr VARTYPE value = VT_DISPATCH; };
template <> struct ReferenceType<IUnknown*> { static constexpr VARTYPE value = VT_UNKNOWN; };
template <> struct ReferenceType<VARIANT> { static constexpr VARTYPE value = VT_VARIANT; };

// Out and in-out parameters that are not the result: the caller passes a reference of exactly
// the parameter's type.
template <typename T> struct In<T*> {
  T* pointer = nullptr;
  HRESULT Load(const VARIANT& argument) {
    if (argument.vt != (VT_BYREF | ReferenceType<T>::value) || argument.byref == nullptr) {
      return DISP_E_TYPEMISMATCH;
    }
    pointer = static_cast<T*>(argument.byref);
    return S_OK;
  }
  T* Get() { return pointer; }
};

// The result parameter: a local the member fills, moved into the caller's result VARIANT.
template <typename T> struct Out;

template <> struct Out<int32_t*> {
  int32_t value = 0;
  int32_t* Get() { return &value; }
  void Store(VARIANT* result) { result->vt = VT_I4; result->lVal = value; }
};
template <> struct Out<uint32_t*> {
  uint32_t value = 0;
  uint32_t* Get() { return &value; }
  void Store(VARIANT* result) { result->vt = VT_UI4; result->ulVal = value; }
};
template <> struct Out<float*> {
  float value = 0;
  float* Get() { return &value; }
  void Store(VARIANT* result) { result->vt = VT_R4; result->fltVal = value; }
};
template <> struct Out<BSTR*> {
  ScopedBstr value;
  BSTR* Get() { return value.Receive(); }
  void Store(VARIANT* result) { result->vt = VT_BSTR; result->bstrVal = value.Release(); }
};
template <> struct Out<IDispatch**> {
  ComPtr<IDispatch> value;
  IDispatch** Get() { return value.Receive(); }
  void Store(VARIANT* result) { result->vt = VT_DISPATCH; result->pdispVal = value.Detach(); }
};
template <> struct Out<IUnknown**> {
  ComPtr<IUnknown> value;
  IUnknown** Get() { return value.Receive(); }
  void Store(VARIANT* result) { result->vt = VT_UNKNOWN; result->punkVal = value.Detach(); }
};
template <> struct Out<VARIANT*> {
  ScopedVariant value;
  VARIANT* Get() { return value.Get(); }
  void Store(VARIANT* result) {
    *result = *value.Get();
    VariantInit(value.Get());
  }
};

// The automation type of a parameter type, as a type description names it.
template <typename T> struct ParameterVarType;
template <> struct ParameterVarType<int32_t> { static constexpr VARTYPE value = VT_I4; };
template <> struct ParameterVarType<uint32_t> { static constexpr VARTYPE value = VT_UI4; };
template <> struct ParameterVarType<float> { static constexpr VARTYPE value = VT_R4; };
template <> struct ParameterVarType<BSTR> { static constexpr VARTYPE value = VT_BSTR; };
template <> struct ParameterVarType<IDispatch*> { static constexpr VARTYPE value = VT_DISPATCH; };
template <> struct ParameterVarType<IUnknown*> { static constexpr VARTYPE value = VT_UNKNOWN; };
template <> struct ParameterVarType<VARIANT> { static constexpr VARTYPE value = VT_VARIANT; };
template <typename T> struct ParameterVarType<T*> {
  static constexpr VARTYPE value = VT_BYREF | ParameterVarType<T>::value;
};

template <typename Member> struct MemberSignature;
template <typename Owner, typename... Parameters>
struct MemberSignature<HRESULT (Owner::*)(Parameters...)> {
  using OwnerType = Owner;
  using ParameterTypes = std::tuple<Parameters...>;
  static constexpr std::size_t kCount = sizeof...(Parameters);
  static constexpr std::array<VARTYPE, sizeof...(Parameters)> kVarTypes = {
      ParameterVarType<Parameters>::value...};
};

template <auto Member, bool LastIsResult, std::size_t... Visible>
HRESULT CallMember(IDispatch* self, DISPPARAMS* parameters, VARIANT* result,
                   uint32_t* argumentError, HRESULT* memberResult,
                   std::index_sequence<Visible...>) {
  using Signature = MemberSignature<decltype(Member)>;
  using Owner = typename Signature::OwnerType;
  using Types = typename Signature::ParameterTypes;
  constexpr std::size_t kVisible = sizeof...(Visible);
  if (parameters->cArgs != kVisible) return DISP_E_BADPARAMCOUNT;

  std::tuple<In<std::tuple_element_t<Visible, Types>>...> arguments;
  HRESULT bound = S_OK;
  // Parameter i is argument cArgs - 1 - i; the first that does not convert is reported.
  auto load = [&](auto& slot, std::size_t position) {
    if (FAILED(bound)) return;
    bound = slot.Load(parameters->rgvarg[position]);
    if (FAILED(bound) && argumentError != nullptr) {
      *argumentError = static_cast<uint32_t>(position);
    }
  };
  (load(std::get<Visible>(arguments), kVisible - 1 - Visible), ...);
  (void)load;
  if (FAILED(bound)) return bound;

  Owner* target = static_cast<Owner*>(self);
  if constexpr (LastIsResult) {
    Out<std::tuple_element_t<Signature::kCount - 1, Types>> out;
    *memberResult = (target->*Member)(std::get<Visible>(arguments).Get()..., out.Get());
    if (SUCCEEDED(*memberResult) && result != nullptr) {
      VariantClear(result);
      out.Store(result);
    }
  } else {
    *memberResult = (target->*Member)(std::get<Visible>(arguments).Get()...);
  }
  return S_OK;
}

template <auto Member, bool LastIsResult>
HRESULT Thunk(IDispatch* self, DISPPARAMS* parameters, VARIANT* result, uint32_t* argumentError,
              HRESULT* memberResult) {
  constexpr std::size_t kCount = MemberSignature<decltype(Member)>::kCount;
  static_assert(!LastIsResult || kCount > 0, "a member with a result has a parameter for it");
  return CallMember<Member, LastIsResult>(
      self, parameters, result, argumentError, memberResult,
      std::make_index_sequence<LastIsResult ? kCount - 1 : kCount>());
}

}  // namespace dispatch_detail

// A row with everything a type description and a call from another process need.
template <auto Member, DispatchKind Kind, bool LastIsResult>
constexpr DispatchMember MakeDispatchMember(std::string_view name, DISPID id) {
  using Signature = dispatch_detail::MemberSignature<decltype(Member)>;
  using Thunks = remoting::RemoteThunks<Member>;
  DispatchMember row;
  row.name = name;
  row.id = id;
  row.kind = Kind;
  row.thunk = &dispatch_detail::Thunk<Member, LastIsResult>;
  row.parameters = Signature::kVarTypes;
  row.lastIsResult = LastIsResult;
  row.slot = &Thunks::Slot;
  row.proxyEntry = &Thunks::Entry;
  row.stubCall = &Thunks::Stub;
  return row;
}

template <auto Member>
constexpr DispatchMember DispMethod(std::string_view name, DISPID id) {
  return MakeDispatchMember<Member, DispatchKind::Method, false>(name, id);
}
template <auto Member>
constexpr DispatchMember DispMethodWithResult(std::string_view name, DISPID id) {
  return MakeDispatchMember<Member, DispatchKind::Method, true>(name, id);
}
template <auto Member>
constexpr DispatchMember DispPropertyGet(std::string_view name, DISPID id) {
  return MakeDispatchMember<Member, DispatchKind::PropertyGet, true>(name, id);
}
template <auto Member>
constexpr DispatchMember DispPropertyPut(std::string_view name, DISPID id) {
  return MakeDispatchMember<Member, DispatchKind::PropertyPut, false>(name, id);
}

}  // namespace platform
