// Writing automation values into messages and rebuilding them from messages. Every count read is
// checked against the bytes that are left before anything is allocated for it.
#include "platform/remoting/ValueWire.h"

#include "platform/ComPtr.h"
#include "platform/ErrorInfo.h"

#include <new>
#include <vector>

namespace platform::remoting {

namespace {

// Flattens automation values into a WireWriter in one process and rebuilds them from a WireReader
// in another. WriteVariant and WriteSafeArray call each other by way of WriteElement, as
// ReadVariant and ReadSafeArray do by way of ReadElement; the depth they pass along bounds that
// recursion. Interface pointers go through the caller's InterfaceWire. Writer and reader must stay
// in step field for field, since no field is tagged beyond a value's own type. Error records share
// the same encoding helpers, and the last two functions move them from and to the thread.
constexpr uint32_t kNullLength = 0xFFFFFFFFu;

bool IsArrayElementType(VARTYPE type) { return IsSafeArrayElementType(type); }

// The fewest bytes one element of the type takes in a message, so that a count can be checked
// against what is left before the array is made.
std::size_t SmallestEncoding(VARTYPE type) {
  // ReadSafeArray divides by this number, so it must not be 0. It must also stay a lower bound: a
  // figure above what WriteElement writes would make valid arrays look damaged.
  switch (type) {
    case VT_BOOL:
      return 2;
    case VT_VARIANT:
      return 2;  // the type alone (EMPTY)
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return 1;  // a null reference
    default:
      return 4;  // numbers, and a string's length
  }
}

const IID& InterfaceIdOfType(VARTYPE type) {
  return type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
}

HRESULT WriteElement(WireWriter& out, VARTYPE type, const void* element,
                     InterfaceWire& interfaces, int depth) {
  switch (type) {
    case VT_I4:
    case VT_UI4:
    case VT_ERROR:
      out.U32(*static_cast<const uint32_t*>(element));
      return S_OK;
    case VT_R4:
      out.F32(*static_cast<const float*>(element));
      return S_OK;
    case VT_BOOL:
      out.U16(static_cast<uint16_t>(*static_cast<const VARIANT_BOOL*>(element)));
      return S_OK;
    case VT_BSTR:
      WriteBstr(out, *static_cast<const BSTR*>(element));
      return S_OK;
    case VT_VARIANT:
      // The depth grows only here, for a VARIANT inside an array, so the limit counts nested
      // arrays and not elements.
      return WriteVariant(out, *static_cast<const VARIANT*>(element), interfaces, depth + 1);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return interfaces.WriteInterface(out, *static_cast<IUnknown* const*>(element),
                                       InterfaceIdOfType(type));
    default:
      return DISP_E_BADVARTYPE;
  }
}

// element holds nothing yet (zeroed, or an empty VARIANT).
bool ReadElement(WireReader& in, VARTYPE type, void* element, InterfaceWire& interfaces,
                 int depth) {
  switch (type) {
    case VT_I4:
    case VT_UI4:
    case VT_ERROR:
      return in.U32(static_cast<uint32_t*>(element));
    case VT_R4:
      return in.F32(static_cast<float*>(element));
    case VT_BOOL: {
      uint16_t bits = 0;
      if (!in.U16(&bits)) return false;
      *static_cast<VARIANT_BOOL*>(element) = static_cast<VARIANT_BOOL>(bits);
      return true;
    }
    case VT_BSTR:
      return ReadBstr(in, static_cast<BSTR*>(element));
    case VT_VARIANT:
      return ReadVariant(in, static_cast<VARIANT*>(element), interfaces, depth + 1);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return interfaces.ReadInterface(in, InterfaceIdOfType(type),
                                      static_cast<IUnknown**>(element));
    default:
      return in.Fail();
  }
}

}  // namespace

void WriteBstr(WireWriter& out, BSTR text) {
  if (text == nullptr) {
    // A null string gets a length that no string in a frame can reach, which keeps it apart from
    // an empty one, written as length 0.
    out.U32(kNullLength);
    return;
  }
  out.Units(text, SysStringLen(text));
}

bool ReadBstr(WireReader& in, BSTR* text) {
  *text = nullptr;
  uint32_t length = 0;
  if (!in.U32(&length)) return false;
  if (length == kNullLength) return true;
  // Checked before the string is allocated. With 5 bytes left the limit is 5 / 2 = 2 units, so a
  // length of 3 is refused. The null length has to be handled earlier, as this check would refuse
  // it too.
  if (length > in.Remaining() / 2) return in.Fail();
  std::span<const uint8_t> units;
  if (!in.Bytes(std::size_t{length} * 2, &units)) return false;
  BSTR made = SysAllocStringLen(nullptr, length);
  if (made == nullptr) return in.Fail();
  for (uint32_t i = 0; i < length; ++i) {
    made[i] = static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
  }
  *text = made;
  return true;
}

HRESULT WriteVariant(WireWriter& out, const VARIANT& value, InterfaceWire& interfaces, int depth) {
  // Depths 0 to 8 pass. A VARIANT at depth 0 holding an array of VARIANTs puts those at depth 1,
  // so a ninth level of arrays would bring depth 9. ReadVariant applies the same limit.
  if (depth > kMaximumValueDepth) return DISP_E_BADVARTYPE;
  VARIANT view;
  // What a by-reference VARIANT points at is written in its place, so the reader rebuilds a plain
  // value. If the view is still by reference it is refused, as an address means nothing in the
  // other process.
  if (FAILED(VariantReferencedValue(value, &view)) || (view.vt & VT_BYREF) != 0) {
    return DISP_E_BADVARTYPE;
  }
  if ((view.vt & VT_ARRAY) != 0) {
    const VARTYPE element = view.vt & VT_TYPEMASK;
    if ((view.vt & ~(VT_ARRAY | VT_TYPEMASK)) != 0 || !IsArrayElementType(element)) {
      return DISP_E_BADVARTYPE;
    }
    // The element type goes out twice, in the VARIANT's type and again in the array, and
    // ReadVariant refuses a message where the two differ. A null array has no type to compare.
    if (view.parray != nullptr && view.parray->vt != element) return DISP_E_BADVARTYPE;
    out.U16(view.vt);
    // The type is already in the message by now, so a failure in the array leaves an incomplete
    // value in out.
    return WriteSafeArray(out, view.parray, interfaces, depth);
  }
  switch (view.vt) {
    case VT_EMPTY:
    case VT_NULL:
      out.U16(view.vt);
      return S_OK;
    case VT_I4:
    case VT_UI4:
    case VT_ERROR:
      out.U16(view.vt);
      out.U32(view.ulVal);
      return S_OK;
    case VT_R4:
      out.U16(view.vt);
      out.F32(view.fltVal);
      return S_OK;
    case VT_BOOL:
      out.U16(view.vt);
      out.U16(static_cast<uint16_t>(view.boolVal));
      return S_OK;
    case VT_BSTR:
      out.U16(view.vt);
      WriteBstr(out, view.bstrVal);
      return S_OK;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      out.U16(view.vt);
      return interfaces.WriteInterface(out, view.punkVal, InterfaceIdOfType(view.vt));
    default:
      return DISP_E_BADVARTYPE;
  }
}

bool ReadVariant(WireReader& in, VARIANT* value, InterfaceWire& interfaces, int depth) {
  // Emptied before the first check, so that a failure leaves a VARIANT that can be cleared. For
  // the same reason vt is set only once the payload has been read: a type without its pointer
  // would make a later clear free garbage.
  VariantInit(value);
  if (depth > kMaximumValueDepth) return in.Fail();
  uint16_t type = 0;
  if (!in.U16(&type)) return false;
  if ((type & VT_ARRAY) != 0) {
    const VARTYPE element = type & VT_TYPEMASK;
    if ((type & ~(VT_ARRAY | VT_TYPEMASK)) != 0 || !IsArrayElementType(element)) return in.Fail();
    SAFEARRAY* array = nullptr;
    if (!ReadSafeArray(in, &array, interfaces, depth)) return false;
    // The array was made with its own element type, which a damaged message can set apart from the
    // VARIANT's. Code going by vt would then misread the slots. Nobody else owns the array yet, so
    // it is destroyed here.
    if (array != nullptr && array->vt != element) {
      SafeArrayDestroy(array);
      return in.Fail();
    }
    value->vt = type;
    value->parray = array;
    return true;
  }
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
      value->vt = type;
      return true;
    case VT_I4:
    case VT_UI4:
    case VT_ERROR:
      if (!in.U32(&value->ulVal)) return false;
      value->vt = type;
      return true;
    case VT_R4:
      if (!in.F32(&value->fltVal)) return false;
      value->vt = type;
      return true;
    case VT_BOOL: {
      uint16_t bits = 0;
      if (!in.U16(&bits)) return false;
      value->vt = type;
      value->boolVal = static_cast<VARIANT_BOOL>(bits);
      return true;
    }
    case VT_BSTR: {
      BSTR text = nullptr;
      if (!ReadBstr(in, &text)) return false;
      value->vt = VT_BSTR;
      value->bstrVal = text;
      return true;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IUnknown* object = nullptr;
      // ReadInterface can also refuse a reference that was read whole but names nothing known
      // here, so the reader is marked as failed explicitly.
      if (!interfaces.ReadInterface(in, InterfaceIdOfType(type), &object)) return in.Fail();
      value->vt = type;
      value->punkVal = object;
      return true;
    }
    default:
      return in.Fail();
  }
}

HRESULT WriteSafeArray(WireWriter& out, const SAFEARRAY* array, InterfaceWire& interfaces,
                       int depth) {
  if (array == nullptr) {
    out.U8(0);
    return S_OK;
  }
  if (!IsArrayElementType(array->vt) || array->bounds.empty() ||
      array->bounds.size() > kMaximumArrayDimensions) {
    return DISP_E_BADVARTYPE;
  }
  out.U8(1);
  out.U16(array->vt);
  out.U16(static_cast<uint16_t>(array->bounds.size()));
  // The element count is the product of the dimensions; lower bounds only shift the indices. Sizes
  // 2 and 3 give 6 elements, and a size of 0 gives none.
  uint64_t count = 1;
  for (const SAFEARRAYBOUND& bound : array->bounds) {
    out.U32(bound.cElements);
    out.I32(bound.lLbound);
    count *= bound.cElements;
  }
  const auto* data = static_cast<const uint8_t*>(array->pvData);
  for (uint64_t i = 0; i < count; ++i) {
    const HRESULT written =
        WriteElement(out, array->vt, data + i * array->cbElements, interfaces, depth);
    if (FAILED(written)) return written;
  }
  return S_OK;
}

bool ReadSafeArray(WireReader& in, SAFEARRAY** array, InterfaceWire& interfaces, int depth) {
  *array = nullptr;
  uint8_t present = 0;
  if (!in.U8(&present)) return false;
  if (present == 0) return true;
  if (present != 1) return in.Fail();
  uint16_t element = 0;
  uint16_t dimensions = 0;
  if (!in.U16(&element) || !in.U16(&dimensions)) return false;
  if (!IsArrayElementType(element) || dimensions == 0 || dimensions > kMaximumArrayDimensions) {
    return in.Fail();
  }
  std::vector<SAFEARRAYBOUND> bounds(dimensions);
  uint64_t count = 1;
  for (SAFEARRAYBOUND& bound : bounds) {
    if (!in.U32(&bound.cElements) || !in.I32(&bound.lLbound)) return false;
    // Checking after each dimension stops the product from growing out of hand before the next
    // multiplication. For VT_I4 with 100 bytes left after the second bound, the limit is 100 / 4 =
    // 25, so sizes 5 and 6, making 30, are refused.
    count *= bound.cElements;
    // Every element takes bytes of its own, so a count beyond what is left is damage.
    if (count > in.Remaining() / SmallestEncoding(element)) return in.Fail();
  }
  SAFEARRAY* made = SafeArrayCreate(element, dimensions, bounds.data());
  if (made == nullptr) return in.Fail();
  auto* data = static_cast<uint8_t*>(made->pvData);
  for (uint64_t i = 0; i < count; ++i) {
    if (!ReadElement(in, element, data + i * made->cbElements, interfaces, depth)) {
      // Slots not reached yet are still zero, so a half-filled array can be destroyed and frees
      // the elements read so far. *array stays null, which leaves the caller nothing to clean up.
      SafeArrayDestroy(made);
      return in.Fail();
    }
  }
  *array = made;
  return true;
}

void WriteErrorRecord(WireWriter& out, const ErrorRecord* record) {
  if (record == nullptr) {
    out.U8(0);
    return;
  }
  out.U8(1);
  out.Guid(record->guid);
  // ReadErrorRecord repeats this order. These strings have no null form: an empty one is length 0,
  // and kNullLength would be refused as too long.
  for (const std::u16string* text : {&record->source, &record->description, &record->helpFile}) {
    out.Units(text->data(), static_cast<uint32_t>(text->size()));
  }
  out.U32(record->helpContext);
}

// On failure *present stays false, but record may already hold some fields, so use it only when
// both answers are true.
bool ReadErrorRecord(WireReader& in, ErrorRecord* record, bool* present) {
  *present = false;
  uint8_t flag = 0;
  if (!in.U8(&flag)) return false;
  if (flag == 0) return true;
  if (flag != 1 || !in.Guid(&record->guid)) return in.Fail();
  for (std::u16string* text : {&record->source, &record->description, &record->helpFile}) {
    uint32_t length = 0;
    if (!in.U32(&length)) return false;
    if (length > in.Remaining() / 2) return in.Fail();
    std::span<const uint8_t> units;
    if (!in.Bytes(std::size_t{length} * 2, &units)) return false;
    text->resize(length);
    for (uint32_t i = 0; i < length; ++i) {
      (*text)[i] = static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
    }
  }
  if (!in.U32(&record->helpContext)) return false;
  *present = true;
  return true;
}

bool TakeThreadErrorRecord(ErrorRecord* record) {
  IErrorInfo* raw = nullptr;
  // With no error information GetErrorInfo answers S_FALSE, a success code, hence the comparison
  // with S_OK. The call also clears the thread's error information, so a second one finds nothing.
  if (GetErrorInfo(0, &raw) != S_OK || raw == nullptr) return false;
  const ComPtr<IErrorInfo> info = ComPtr<IErrorInfo>::Adopt(raw);
  info->GetGUID(&record->guid);
  ScopedBstr text;
  info->GetSource(text.Receive());
  record->source = BstrToString(text.Get());
  info->GetDescription(text.Receive());
  record->description = BstrToString(text.Get());
  info->GetHelpFile(text.Receive());
  record->helpFile = BstrToString(text.Get());
  info->GetHelpContext(&record->helpContext);
  return true;
}

// Builds a new error object and puts it on the calling thread. The setters belong to
// ICreateErrorInfo while SetErrorInfo takes an IErrorInfo, hence the query. If either step fails,
// the thread's earlier error information stays in place.
void SetThreadErrorRecord(const ErrorRecord& record) {
  ComPtr<ICreateErrorInfo> creator;
  if (FAILED(CreateErrorInfo(creator.Receive()))) return;
  creator->SetGUID(record.guid);
  creator->SetSource(record.source.c_str());
  creator->SetDescription(record.description.c_str());
  creator->SetHelpFile(record.helpFile.c_str());
  creator->SetHelpContext(record.helpContext);
  ComPtr<IErrorInfo> info;
  if (SUCCEEDED(QueryInterfaceInto(creator.Get(), IID_IErrorInfo, info))) {
    SetErrorInfo(0, info.Get());
  }
}

}  // namespace platform::remoting
