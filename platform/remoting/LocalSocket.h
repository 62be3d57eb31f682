// Unix-domain stream sockets between the processes of one user: connecting, listening, whole
// frames in and out, the peer's credentials and the greeting that opens every connection.
#pragma once

#include "platform/HResult.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::remoting {

// Connects to the socket at path. RPC_S_SERVER_UNAVAILABLE when nothing listens there (no socket,
// or a socket left by a server that ended), E_ACCESSDENIED when the user may not reach it.
HRESULT ConnectLocalSocket(const std::string& path, int* descriptor);

// Listens at path, removing a socket file left there before; the socket is made readable and
// writable by the owner only.
HRESULT ListenLocalSocket(const std::string& path, int* descriptor);

// Writes all bytes; false when the connection is gone. Never raises SIGPIPE.
bool WriteAll(int descriptor, const uint8_t* data, std::size_t count);
// Reads exactly count bytes, waiting at most timeoutMilliseconds in all (negative: no limit).
// False at the end of the stream, on an error or when the time is up.
bool ReadExact(int descriptor, uint8_t* data, std::size_t count, int timeoutMilliseconds = -1);
// Reads one frame: its length field, checked, then that many bytes into *frame (length field
// not included). False for a closed connection or a length out of range.
bool ReadFrame(int descriptor, std::vector<uint8_t>* frame, int timeoutMilliseconds = -1);

// The user and process of the peer, as the system recorded them when the connection was made.
bool PeerCredentials(int descriptor, uint32_t* userId, uint32_t* processId);

// The opening exchange. The client sends a Hello frame (magic, protocol version, process id) and
// waits (at most a few seconds) for the server's answer; the server checks the peer's user first
// and answers E_ACCESSDENIED, then closes, for any other user than expectedUser. Both check the
// other side's user: a connection to or from another user answers E_ACCESSDENIED.
HRESULT GreetServer(int descriptor, uint32_t* serverProcessId);
HRESULT WelcomeClient(int descriptor, uint32_t expectedUser, uint32_t* clientProcessId);

// How long one side waits for the other's greeting.
inline constexpr int kGreetingTimeoutMilliseconds = 10000;

}  // namespace platform::remoting
