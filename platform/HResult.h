// Result codes of the COM-shaped interfaces, as 32-bit values with the engine's known codes.
#pragma once

#include <cstdint>

namespace platform {

// Negative values are failures; S_FALSE is a success that answers "no".
using HRESULT = int32_t;

// Spelled from their unsigned hexadecimal form; the conversion to a signed value is exact.
constexpr HRESULT MakeHResult(uint32_t bits) { return static_cast<HRESULT>(bits); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
inline constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
inline constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);
// A system "file not found" carried as an HRESULT.
inline constexpr HRESULT HRESULT_FILE_NOT_FOUND = MakeHResult(0x80070002u);
inline constexpr HRESULT STG_E_LOCKVIOLATION = MakeHResult(0x80030021u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResult(0x800401F0u);
inline constexpr HRESULT RPC_E_CHANGED_MODE = MakeHResult(0x80010106u);
inline constexpr HRESULT E_ABORT = MakeHResult(0x80004004u);

// Automation (dispatch, VARIANT and SAFEARRAY) failures.
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHResult(0x80020001u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003u);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHResult(0x80020004u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006u);
inline constexpr HRESULT DISP_E_NONAMEDARGS = MakeHResult(0x80020007u);
// Also the value that the browsing conversions answer for an array element of the wrong type.
inline constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008u);
inline constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009u);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000Au);
inline constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000Bu);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHResult(0x8002000Du);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000Eu);

// Structured-storage failures.
inline constexpr HRESULT STG_E_FILENOTFOUND = MakeHResult(0x80030002u);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHResult(0x80030050u);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHResult(0x80030070u);
inline constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHResult(0x80030109u);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHResult(0x80030001u);
inline constexpr HRESULT STG_E_PATHNOTFOUND = MakeHResult(0x80030003u);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHResult(0x80030005u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeHResult(0x80030009u);
inline constexpr HRESULT STG_E_WRITEFAULT = MakeHResult(0x8003001Du);
inline constexpr HRESULT STG_E_READFAULT = MakeHResult(0x8003001Eu);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHResult(0x80030057u);
inline constexpr HRESULT STG_E_INVALIDNAME = MakeHResult(0x800300FCu);
inline constexpr HRESULT STG_E_INVALIDFLAG = MakeHResult(0x800300FFu);

// Activation and marshalling failures.
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154u);
inline constexpr HRESULT CO_E_OBJISREG = MakeHResult(0x800401FBu);
inline constexpr HRESULT CO_E_OBJNOTREG = MakeHResult(0x800401FCu);
inline constexpr HRESULT CO_E_OBJNOTCONNECTED = MakeHResult(0x800401FDu);
inline constexpr HRESULT CO_E_SERVER_STOPPING = MakeHResult(0x80080008u);
// The local server's program could not be started, or did not become reachable in time.
inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = MakeHResult(0x80080005u);

// Calls between processes.
// The other process ended or closed the connection: every later call on its objects fails so.
inline constexpr HRESULT RPC_E_DISCONNECTED = MakeHResult(0x80010108u);
// A call that was under way when the connection ended.
inline constexpr HRESULT RPC_S_CALL_FAILED = MakeHResult(0x800706BEu);
// The server could not be reached at all.
inline constexpr HRESULT RPC_S_SERVER_UNAVAILABLE = MakeHResult(0x800706BAu);
// A message that does not follow the protocol.
inline constexpr HRESULT RPC_E_INVALID_DATA = MakeHResult(0x8001010Fu);
// An interface member the receiving side does not know.
inline constexpr HRESULT RPC_E_INVALIDMETHOD = MakeHResult(0x80010104u);
// A path too long for the system (here: a socket path past the address's room).
inline constexpr HRESULT HRESULT_FILENAME_EXCED_RANGE = MakeHResult(0x800700CEu);

// Type-information failures.
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHResult(0x8002802Bu);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MakeHResult(0x8002801Du);

inline constexpr HRESULT CO_E_ALREADYINITIALIZED = MakeHResult(0x800401F1u);

// The engine's own answer for an entry that a user dictionary already holds.
inline constexpr HRESULT E_NONUNIQUEENTRY = MakeHResult(0x80040201u);

constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }

}  // namespace platform
