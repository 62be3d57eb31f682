// Automation values on the wire: strings, VARIANTs, arrays, interface references and error
// information, written by one process and rebuilt by the other.
//
//   BSTR       u32 length in units (0xFFFFFFFF: null), then the units
//   VARIANT    u16 type, then by type: nothing (EMPTY, NULL), 4 bytes (I4, UI4, R4, ERROR),
//              2 bytes (BOOL), a BSTR, an interface reference (DISPATCH, UNKNOWN) or an array
//              (ARRAY with one of the element types); a reference is written as what it points at
//   SAFEARRAY  u8 present, u16 element type, u16 dimensions (1..32), per dimension u32 count and
//              i32 lower bound (dimension 1 first), then the elements in storage order
//   interface  written by the connection (InterfaceWire): u8 kind, u64 object id, 16-byte id
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/SafeArray.h"
#include "platform/Variant.h"
#include "platform/remoting/WireFormat.h"

#include <string>

namespace platform::remoting {

// Arrays inside VARIANTs inside arrays nest at most this deep.
inline constexpr int kMaximumValueDepth = 8;
inline constexpr uint32_t kMaximumArrayDimensions = 32;

// How interface pointers cross: the connection exports the sender's objects and makes proxies
// for the other side's.
class InterfaceWire {
public:
  // Writes a reference to object's iid interface (object may be null).
  virtual HRESULT WriteInterface(WireWriter& out, IUnknown* object, const IID& iid) = 0;
  // Reads a reference: *object receives a counted pointer to the interface iid, or null for a
  // null reference. False for a reference that is damaged or names nothing this side knows.
  virtual bool ReadInterface(WireReader& in, const IID& iid, IUnknown** object) = 0;

protected:
  ~InterfaceWire() = default;
};

void WriteBstr(WireWriter& out, BSTR text);
// *text receives a new string (null for a null one). False for a damaged message or when memory
// runs out.
bool ReadBstr(WireReader& in, BSTR* text);

// DISP_E_BADVARTYPE for a type that does not cross (a reference to a reference, a type this
// layer does not know); interface references may fail as the connection says.
HRESULT WriteVariant(WireWriter& out, const VARIANT& value, InterfaceWire& interfaces,
                     int depth = 0);
// *value must be empty; on failure it is left empty and everything read is freed.
bool ReadVariant(WireReader& in, VARIANT* value, InterfaceWire& interfaces, int depth = 0);

HRESULT WriteSafeArray(WireWriter& out, const SAFEARRAY* array, InterfaceWire& interfaces,
                       int depth = 0);
// *array receives a new array, or null for a null one.
bool ReadSafeArray(WireReader& in, SAFEARRAY** array, InterfaceWire& interfaces, int depth = 0);

// The error information that a failing call leaves on its thread.
struct ErrorRecord {
  GUID guid;
  std::u16string source;
  std::u16string description;
  std::u16string helpFile;
  uint32_t helpContext = 0;
};

// u8 present, then the record's fields.
void WriteErrorRecord(WireWriter& out, const ErrorRecord* record);
// *present tells whether a record was there.
bool ReadErrorRecord(WireReader& in, ErrorRecord* record, bool* present);

// Takes the calling thread's error information into a record (false when there is none), and
// sets a record as the calling thread's error information.
bool TakeThreadErrorRecord(ErrorRecord* record);
void SetThreadErrorRecord(const ErrorRecord& record);

}  // namespace platform::remoting
