// Connect, or start the server and connect; then ask it.
#include "platform/remoting/Activation.h"

#include "platform/Registry.h"
#include "platform/activation/ClassTable.h"
#include "platform/remoting/Connection.h"
#include "platform/remoting/LocalSocket.h"
#include "platform/remoting/ProxyEntries.h"
#include "platform/remoting/ProxyManager.h"
#include "platform/remoting/RuntimeDirectory.h"
#include "platform/remoting/ServerLauncher.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::remoting {

namespace {

using Clock = std::chrono::steady_clock;

// The program registered for the class, or nothing.
bool LocalServerProgram(const CLSID& classId, std::string* program) {
  // GuidText supplies the class id in the form the key names use; the program is the key's default
  // value, read below with a null value name.
  const std::string key = "CLSID\\" + GuidText(classId) + "\\LocalServer32";
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  uint32_t type = 0;
  uint32_t size = 0;
  // The first query asks only for type and size, so the buffer can be made to fit. A size of 1
  // would be a lone terminator, hence size > 1.
  bool found = RegQueryValueExA(opened, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
               (type == REG_SZ || type == REG_EXPAND_SZ) && size > 1;
  if (found) {
    std::vector<uint8_t> data(size);
    found = RegQueryValueExA(opened, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
    // A registry string may be stored without its terminator, so strnlen stops at size at the
    // latest. A value that begins with a null gives an empty program, which the return below
    // counts as not found.
    if (found) program->assign(reinterpret_cast<const char*>(data.data()), strnlen(reinterpret_cast<const char*>(data.data()), size));
  }
  RegCloseKey(opened);
  return found && !program->empty();
}

// Orders ids by their bytes in memory, which is not the order of their text. The map needs only a
// consistent order in which equal ids compare equal.
struct GuidOrder {
  bool operator()(const GUID& a, const GUID& b) const {
    return std::memcmp(&a, &b, sizeof(GUID)) < 0;
  }
};

// The connection to each class's server, shared while it lasts.
class ClientConnections {
public:
  // Hands back a connection already pinned, so the caller owes one Unpin(). An entry whose
  // connection has gone or ended is erased, and null sends the caller on to connect anew.
  std::shared_ptr<Connection> Find(const CLSID& classId) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = byClass_.find(classId);
    if (found == byClass_.end()) return nullptr;
    std::shared_ptr<Connection> connection = found->second.lock();
    if (!connection || connection->Ended()) {
      byClass_.erase(found);
      return nullptr;
    }
    connection->Pin();
    return connection;
  }

  // Replaces an earlier entry. If two threads connect for one class at once, the later one stays
  // in the table and the earlier connection lives on through its own holders.
  void Keep(const CLSID& classId, const std::shared_ptr<Connection>& connection) {
    std::lock_guard<std::mutex> hold(lock_);
    byClass_[classId] = connection;
  }

  // Erases the entry only if it still names this connection or a dead one: another thread may have
  // kept a newer connection meanwhile, and that one must stay.
  void Forget(const CLSID& classId, const Connection* connection) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = byClass_.find(classId);
    if (found == byClass_.end()) return;
    const std::shared_ptr<Connection> known = found->second.lock();
    if (!known || known.get() == connection) byClass_.erase(found);
  }

private:
  std::mutex lock_;
  // Weak, so that the table never keeps a connection alive by itself.
  std::map<CLSID, std::weak_ptr<Connection>, GuidOrder> byClass_;
};

// Never destroyed, so activations that run while the process exits still find a valid table.
ClientConnections& Connections() {
  static ClientConnections* connections = new ClientConnections;
  return *connections;
}

// Connects and greets. RPC_S_SERVER_UNAVAILABLE when nothing listens.
HRESULT Connect(const std::string& socketPath, std::shared_ptr<Connection>* connection) {
  int descriptor = -1;
  HRESULT result = ConnectLocalSocket(socketPath, &descriptor);
  if (FAILED(result)) return result;
  uint32_t serverProcess = 0;
  result = GreetServer(descriptor, &serverProcess);
  if (FAILED(result)) {
    ::close(descriptor);
    // A server that closes the connection unanswered is on its way out.
    return result == RPC_S_CALL_FAILED ? RPC_S_SERVER_UNAVAILABLE : result;
  }
  *connection = Connection::Start(descriptor, ConnectionRole::Client, serverProcess);
  // No close here: Start has taken over the descriptor, and the Connection it gave up on has
  // closed it.
  if (!*connection) return E_OUTOFMEMORY;
  (*connection)->Pin();
  return S_OK;
}

// Holds the class's launch lock while one client finds or starts the server.
class LaunchLock {
public:
  // Tries without blocking and sleeps 5 ms between tries, because flock has no timeout of its own
  // and the deadline must hold. The lock belongs to the open file, so O_CLOEXEC matters: a started
  // program that inherited the descriptor would go on holding the lock.
  HRESULT Take(const std::string& socketPath, Clock::time_point deadline) {
    const std::string path = socketPath + ".launch";
    descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor_ < 0) return HResultFromErrno(errno);
    while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return HResultFromErrno(errno);
      // Checked only after a failed try, so a free lock is taken even when the deadline has
      // passed.
      if (Clock::now() >= deadline) return CO_E_SERVER_EXEC_FAILURE;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return S_OK;
  }
  ~LaunchLock() {
    // Closing the descriptor gives up the lock; the lock file itself stays for the next client.
    if (descriptor_ >= 0) ::close(descriptor_);
  }

private:
  int descriptor_ = -1;
};

// A pinned connection to the class's server, started when none runs.
HRESULT Reach(const CLSID& classId, const std::string& program, Clock::time_point deadline,
              bool* launched, std::shared_ptr<Connection>* connection) {
  // The cheapest way comes first: a shared connection, then a running server's socket, and only
  // then the launch lock.
  if ((*connection = Connections().Find(classId))) return S_OK;
  std::string socketPath;
  HRESULT result = ServerSocketPath(classId, &socketPath);
  if (FAILED(result)) return result;
  result = Connect(socketPath, connection);
  // Only an absent server is worth starting. Any other failure, such as a refused greeting, would
  // not be cured by a launch and goes straight to the caller.
  if (result != RPC_S_SERVER_UNAVAILABLE) {
    if (SUCCEEDED(result)) Connections().Keep(classId, *connection);
    return result;
  }
  LaunchLock lock;
  result = lock.Take(socketPath, deadline);
  if (FAILED(result)) return result;
  // Another client may have started it while this one waited for the lock.
  result = Connect(socketPath, connection);
  if (result == RPC_S_SERVER_UNAVAILABLE && !*launched) {
    *launched = true;
    result = LaunchLocalServer(program, deadline);
    if (SUCCEEDED(result)) result = Connect(socketPath, connection);
    // The program was started but still nothing listens, so this is reported as a failed start
    // rather than as an absent server.
    if (result == RPC_S_SERVER_UNAVAILABLE) result = CO_E_SERVER_EXEC_FAILURE;
  }
  // The launch lock is still held here and goes on return, so a client waiting for it tries the
  // socket only after this attempt is over.
  if (SUCCEEDED(result)) Connections().Keep(classId, *connection);
  return result;
}

// Asks the server for the class object or a new object.
HRESULT Ask(Connection& connection, const CLSID& classId, bool createInstance, const IID& iid,
            void** object) {
  // A control frame addresses no object, so the interface id field carries the class id. The
  // wanted iid travels in the body, and only for a new object.
  FrameHeader header;
  header.kind = FrameKind::Control;
  header.interfaceId = classId;
  header.member = static_cast<uint32_t>(createInstance ? ControlOperation::CreateInstance
                                                       : ControlOperation::GetClassObject);
  WireWriter request(header);
  if (createInstance) request.Guid(iid);
  std::vector<uint8_t> reply;
  ProxyReply answer;
  const HRESULT sent = SendProxyCall(connection, request, &reply, &answer);
  if (FAILED(sent)) return sent;
  // A class object arrives as IClassFactory whatever iid the caller wants; the query at the end
  // turns it into iid.
  const IID& sentAs = createInstance ? iid : IID_IClassFactory;
  IUnknown* received = nullptr;
  if (answer.outsFollow) {
    ConnectionInterfaceWire interfaces(connection);
    if (!interfaces.ReadInterface(answer.outs, sentAs, &received)) answer.outs.Fail();
  }
  // Adopted before the checks, so each return below gives the received reference back.
  const ComPtr<IUnknown> held = ComPtr<IUnknown>::Adopt(received);
  if (!FinishProxyReply(connection, answer)) return RPC_E_INVALID_DATA;
  if (FAILED(answer.result)) return answer.result;
  if (!held) return E_NOINTERFACE;
  // The caller gets a reference of its own from this query, and held then drops the first one.
  return held->QueryInterface(iid, object);
}

}  // namespace

// Each round reaches a server and asks it once. Only a server that went away leads to another
// round; other failures are returned at once.
HRESULT ActivateLocalServer(const CLSID& classId, bool createInstance, const IID& iid,
                            void** object) {
  *object = nullptr;
  std::string program;
  if (!LocalServerProgram(classId, &program)) return REGDB_E_CLASSNOTREG;
  // One deadline covers all rounds, so repeated tries do not extend the activation time.
  const Clock::time_point deadline = Clock::now() + ActivationTimeout();
  bool launched = false;
  for (;;) {
    std::shared_ptr<Connection> connection;
    HRESULT result = Reach(classId, program, deadline, &launched, &connection);
    if (SUCCEEDED(result)) {
      result = Ask(*connection, classId, createInstance, iid, object);
      // Unpinned only after the answer was read: a proxy received by then is among the
      // connection's imports and keeps it open. With nothing imported or exported and no other
      // pin, this closes it.
      connection->Unpin();
      // A server that is stopping, or went away meanwhile: the next one is asked.
      if (result == CO_E_SERVER_STOPPING || result == RPC_E_DISCONNECTED ||
          result == RPC_S_CALL_FAILED) {
        // Without this the next round could be handed the same connection again.
        Connections().Forget(classId, connection.get());
        if (Clock::now() < deadline) {
          // Left true, this would keep Reach from starting a successor to the server that has
          // gone.
          launched = false;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          continue;
        }
        return CO_E_SERVER_EXEC_FAILURE;
      }
      return result;
    }
    return result;
  }
}

bool ServingProcessOf(void* object, uint32_t* processId) {
  // Only a proxy has a manager, so null here means an object that lives in this process.
  ProxyManager* manager = ProxyManagerOf(static_cast<IUnknown*>(object));
  if (manager == nullptr) return false;
  *processId = manager->GetConnection().PeerProcessId();
  return true;
}

}  // namespace platform::remoting
