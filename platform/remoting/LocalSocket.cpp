// Socket calls behind the connections between processes.
#include "platform/remoting/LocalSocket.h"

#include "platform/remoting/RuntimeDirectory.h"
#include "platform/remoting/WireFormat.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::remoting {

namespace {

// Opens Unix-domain stream sockets and moves length-prefixed frames over them. Connecting and
// listening hand back a descriptor that the caller then has to close. ReadFrame builds on
// ReadExact, which applies the time limit, and the greeting builds on the frames: GreetServer
// sends Hello and waits for HelloReply, while WelcomeClient does the reverse on the server. Both
// ask the system for the peer's user before they read anything from it.
bool MakeAddress(const std::string& path, sockaddr_un* address) {
  // The terminating zero needs a place too: with the 108 bytes of sun_path on Linux, a path of 107
  // bytes fits and one of 108 does not.
  if (path.size() >= sizeof address->sun_path) return false;
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Milliseconds left of a time limit (negative: none).
int Remaining(std::chrono::steady_clock::time_point deadline, int limit) {
  if (limit < 0) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // Never negative here, since poll takes that as no limit. With the time used up, 0 still lets
  // poll report bytes that have already arrived.
  return left.count() <= 0 ? 0 : static_cast<int>(left.count());
}

// The fields go out in the order in which ReceiveHello takes them in; a change to one side needs
// the same change to the other.
HRESULT SendHello(int descriptor, FrameKind kind, HRESULT status) {
  FrameHeader header;
  header.kind = kind;
  WireWriter out(header);
  out.Bytes(kHelloMagic.data(), kHelloMagic.size());
  out.U32(kProtocolVersion);
  out.U32(static_cast<uint32_t>(::getpid()));
  out.I32(status);
  if (!out.Finish()) return E_UNEXPECTED;
  return WriteAll(descriptor, out.Data().data(), out.Size()) ? S_OK : RPC_S_CALL_FAILED;
}

// Reads the other side's greeting: its kind, magic and version must be right.
HRESULT ReceiveHello(int descriptor, FrameKind kind, uint32_t* processId, HRESULT* status) {
  std::vector<uint8_t> frame;
  if (!ReadFrame(descriptor, &frame, kGreetingTimeoutMilliseconds)) return RPC_S_CALL_FAILED;
  FrameHeader header;
  std::span<const uint8_t> body;
  if (!ReadFrameHeader(frame, &header, &body) || header.kind != kind) return RPC_E_INVALID_DATA;
  WireReader in(body);
  std::span<const uint8_t> magic;
  uint32_t version = 0;
  // AtEnd refuses a body with bytes left over. *processId and *status may already be written when
  // a later check fails, so they count only with S_OK.
  if (!in.Bytes(kHelloMagic.size(), &magic) || !in.U32(&version) || !in.U32(processId) ||
      !in.I32(status) || !in.AtEnd()) {
    return RPC_E_INVALID_DATA;
  }
  if (std::memcmp(magic.data(), kHelloMagic.data(), kHelloMagic.size()) != 0 ||
      version != kProtocolVersion) {
    return RPC_E_INVALID_DATA;
  }
  return S_OK;
}

}  // namespace

HRESULT ConnectLocalSocket(const std::string& path, int* descriptor) {
  *descriptor = -1;
  sockaddr_un address{};
  if (!MakeAddress(path, &address)) return HRESULT_FILENAME_EXCED_RANGE;
  const int made = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (made < 0) return HResultFromErrno(errno);
  int result = 0;
  do {
    result = ::connect(made, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(made);
    if (error == ENOENT || error == ECONNREFUSED) return RPC_S_SERVER_UNAVAILABLE;
    return HResultFromErrno(error);
  }
  *descriptor = made;
  return S_OK;
}

HRESULT ListenLocalSocket(const std::string& path, int* descriptor) {
  *descriptor = -1;
  sockaddr_un address{};
  if (!MakeAddress(path, &address)) return HRESULT_FILENAME_EXCED_RANGE;
  const int made = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (made < 0) return HResultFromErrno(errno);
  // Only the process that holds the class's serving lock gets here, so a socket file at the path
  // is one a server left behind.
  ::unlink(path.c_str());
  // bind creates the file with a mode that depends on the umask. Setting the mode before listen
  // means that no client can connect until access is narrowed to the owner.
  if (::bind(made, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(made, 64) != 0) {
    const int error = errno;
    ::close(made);
    ::unlink(path.c_str());
    return HResultFromErrno(error);
  }
  *descriptor = made;
  return S_OK;
}

bool WriteAll(int descriptor, const uint8_t* data, std::size_t count) {
  while (count > 0) {
    // send may take only a part: of 100 bytes it may accept 60, and the next round offers the
    // remaining 40.
    const ssize_t written = ::send(descriptor, data, count, MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool ReadExact(int descriptor, uint8_t* data, std::size_t count, int timeoutMilliseconds) {
  // Fixed once for the whole read, so a peer that sends one byte at a time cannot stretch the
  // limit. A negative limit leaves it unused.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (count > 0) {
    if (timeoutMilliseconds >= 0) {
      pollfd wait{descriptor, POLLIN, 0};
      const int ready = ::poll(&wait, 1, Remaining(deadline, timeoutMilliseconds));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
    }
    const ssize_t got = ::recv(descriptor, data, count, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // The peer closed its end; data may hold the part read so far.
    if (got == 0) return false;
    data += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

bool ReadFrame(int descriptor, std::vector<uint8_t>* frame, int timeoutMilliseconds) {
  uint8_t lengthBytes[4];
  if (!ReadExact(descriptor, lengthBytes, sizeof lengthBytes, timeoutMilliseconds)) return false;
  // Least significant byte first: the bytes 10 01 00 00 in hexadecimal give 0x110, a length of
  // 272.
  const uint32_t length = static_cast<uint32_t>(lengthBytes[0]) |
                          (static_cast<uint32_t>(lengthBytes[1]) << 8) |
                          (static_cast<uint32_t>(lengthBytes[2]) << 16) |
                          (static_cast<uint32_t>(lengthBytes[3]) << 24);
  // Checked before the buffer is sized, so a wrong length cannot ask for up to 4 GiB of memory.
  if (!AcceptableFrameLength(length)) return false;
  frame->resize(length);
  // The time limit starts afresh for the body.
  return ReadExact(descriptor, frame->data(), length, timeoutMilliseconds);
}

bool PeerCredentials(int descriptor, uint32_t* userId, uint32_t* processId) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials) {
    return false;
  }
  *userId = credentials.uid;
  *processId = static_cast<uint32_t>(credentials.pid);
  return true;
}

HRESULT GreetServer(int descriptor, uint32_t* serverProcessId) {
  uint32_t user = 0;
  uint32_t process = 0;
  if (!PeerCredentials(descriptor, &user, &process)) return RPC_S_CALL_FAILED;
  if (user != ::geteuid()) return E_ACCESSDENIED;
  HRESULT sent = SendHello(descriptor, FrameKind::Hello, S_OK);
  if (FAILED(sent)) return sent;
  HRESULT status = S_OK;
  const HRESULT received = ReceiveHello(descriptor, FrameKind::HelloReply, serverProcessId, &status);
  if (FAILED(received)) return received;
  // received tells whether a valid reply came; status is the server's verdict inside it, such as
  // E_ACCESSDENIED for a refused user.
  return status;
}

// Leaves the descriptor open on failure; the caller closes it, as Welcome does in LocalServer.
HRESULT WelcomeClient(int descriptor, uint32_t expectedUser, uint32_t* clientProcessId) {
  uint32_t user = 0;
  uint32_t process = 0;
  if (!PeerCredentials(descriptor, &user, &process)) return RPC_S_CALL_FAILED;
  if (user != expectedUser) {
    // Told before anything of it is read, so another user learns nothing but the refusal.
    SendHello(descriptor, FrameKind::HelloReply, E_ACCESSDENIED);
    return E_ACCESSDENIED;
  }
  HRESULT status = S_OK;
  const HRESULT received = ReceiveHello(descriptor, FrameKind::Hello, clientProcessId, &status);
  if (FAILED(received)) return received;
  // Sent last, so a client that reads S_OK knows that its own Hello was accepted.
  return SendHello(descriptor, FrameKind::HelloReply, S_OK);
}

}  // namespace platform::remoting
