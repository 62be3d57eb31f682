// Publishing classes on sockets, the accept threads and the count of connected clients.
#include "platform/remoting/LocalServer.h"

#include "platform/remoting/CallExecutor.h"
#include "platform/remoting/Connection.h"
#include "platform/remoting/LocalSocket.h"
#include "platform/remoting/RuntimeDirectory.h"
#include "platform/remoting/ServerLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform::remoting {

namespace {

// Serves published classes to other processes over Unix-domain sockets. A published class has a
// lock file, a listening socket, a stop pipe and an accept thread, kept together in one
// Publication. The accept thread counts a client in and passes it to the incoming-call pool, where
// it is greeted and becomes a Connection; its end counts it out, and a count of zero runs the idle
// handler. One LocalServer object does this for the whole process, and its mutex guards the
// publications, the handler and the count.
struct Publication {
  CLSID classId;
  std::string socketPath;
  int lockDescriptor = -1;
  int listenDescriptor = -1;
  int stopPipe[2] = {-1, -1};
  std::thread acceptor;
};

class LocalServer {
public:
  HRESULT Publish(const CLSID& classId) {
    std::string socketPath;
    HRESULT result = ServerSocketPath(classId, &socketPath);
    if (FAILED(result)) return result;
    auto publication = std::make_unique<Publication>();
    publication->classId = classId;
    publication->socketPath = socketPath;
    const std::string lockPath = socketPath + ".serving";
    // flock belongs to this one opening of the file, so publishing a class twice fails even within
    // one process. O_CLOEXEC keeps the lock from living on in a program started from here.
    publication->lockDescriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (publication->lockDescriptor < 0) return HResultFromErrno(errno);
    // Held for as long as the class is published; the system lets it go if the process dies.
    if (::flock(publication->lockDescriptor, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(publication->lockDescriptor);
      return error == EWOULDBLOCK ? CO_E_OBJISREG : HResultFromErrno(error);
    }
    result = ListenLocalSocket(socketPath, &publication->listenDescriptor);
    if (SUCCEEDED(result) && ::pipe2(publication->stopPipe, O_CLOEXEC) != 0) {
      result = HResultFromErrno(errno);
    }
    if (SUCCEEDED(result)) {
      // The Publication stays at its heap address while the unique_ptr moves into the vector and
      // later out of it, so the thread can keep this pointer.
      Publication* raw = publication.get();
      try {
        publication->acceptor = std::thread([this, raw] { Accept(*raw); });
      } catch (const std::system_error&) {
        result = E_OUTOFMEMORY;
      }
    }
    if (FAILED(result)) {
      Close(*publication, /*removeSocket=*/publication->listenDescriptor >= 0);
      return result;
    }
    std::lock_guard<std::mutex> hold(lock_);
    publications_.push_back(std::move(publication));
    return S_OK;
  }

  void Withdraw(const CLSID& classId) {
    // Taken out of the list under the lock but joined without it: Accept needs lock_ to count a
    // client, so joining under the lock could wait forever.
    std::unique_ptr<Publication> withdrawn;
    {
      std::lock_guard<std::mutex> hold(lock_);
      for (auto it = publications_.begin(); it != publications_.end(); ++it) {
        if ((*it)->classId == classId) {
          withdrawn = std::move(*it);
          publications_.erase(it);
          break;
        }
      }
    }
    if (!withdrawn) return;
    const char stop = 1;
    (void)!::write(withdrawn->stopPipe[1], &stop, 1);
    // The thread must be gone before Close, since it polls these descriptors and their numbers
    // could be reused once closed.
    if (withdrawn->acceptor.joinable()) withdrawn->acceptor.join();
    Close(*withdrawn, /*removeSocket=*/true);
  }

  void SetIdleHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> hold(lock_);
    idle_ = std::move(handler);
  }

  std::size_t Served() {
    std::lock_guard<std::mutex> hold(lock_);
    return served_;
  }

  // Started by an activation: a client that never connects must not leave the server running.
  void WatchForAClient() {
    try {
      std::thread([this] {
        std::this_thread::sleep_for(ActivationTimeout());
        // accepted_ never goes down, unlike served_. A client that came and left before the
        // timeout leaves accepted_ at 1 and served_ at 0; Ended has seen to the handler by then,
        // so it is not run again here.
        if (accepted_.load() == 0) RunIdleHandler();
      }).detach();
    } catch (const std::system_error&) {
    }
  }

private:
  static void Close(Publication& publication, bool removeSocket) {
    if (publication.listenDescriptor >= 0) ::close(publication.listenDescriptor);
    // The socket is removed while the serving lock is still held, so it is never another
    // server's socket.
    if (removeSocket) ::unlink(publication.socketPath.c_str());
    for (int& end : publication.stopPipe) {
      if (end >= 0) ::close(end);
    }
    // Last, because closing it gives up the lock. The lock file stays on disk, so a later server
    // locks the same file.
    if (publication.lockDescriptor >= 0) ::close(publication.lockDescriptor);
  }

  void Accept(Publication& publication) {
    for (;;) {
      pollfd waits[2] = {{publication.listenDescriptor, POLLIN, 0},
                         {publication.stopPipe[0], POLLIN, 0}};
      const int ready = ::poll(waits, 2, -1);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (waits[1].revents != 0) return;
      if ((waits[0].revents & POLLIN) == 0) continue;
      const int client = ::accept4(publication.listenDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      accepted_.fetch_add(1);
      {
        std::lock_guard<std::mutex> hold(lock_);
        // Counted before the greeting, so a client still waiting for a pool thread already keeps
        // the count above zero.
        ++served_;
      }
      // The greeting may wait for a slow client: it runs on a thread of the pool.
      RunIncomingCall([this, client] { Welcome(client); });
    }
  }

  // Owes one call of Ended for the client that Accept counted: made here if the greeting fails,
  // otherwise by the callback given to Connection::Start.
  void Welcome(int client) {
    uint32_t clientProcess = 0;
    if (FAILED(WelcomeClient(client, static_cast<uint32_t>(::geteuid()), &clientProcess))) {
      ::close(client);
      Ended();
      return;
    }
    // A connection that cannot start has already ended, and counted itself out.
    Connection::Start(client, ConnectionRole::Server, clientProcess,
                      [this](Connection&) { Ended(); });
  }

  void Ended() {
    bool idle = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      // Lowered and tested under one lock: when two clients end together the count goes 2, 1, 0
      // and just one of them sees zero.
      idle = --served_ == 0;
    }
    if (idle) RunIdleHandler();
  }

  void RunIdleHandler() {
    std::function<void()> handler;
    {
      std::lock_guard<std::mutex> hold(lock_);
      handler = idle_;
    }
    if (handler) RunIncomingCall(std::move(handler));
  }

  std::mutex lock_;
  std::vector<std::unique_ptr<Publication>> publications_;
  std::function<void()> idle_;
  std::size_t served_ = 0;
  std::atomic<uint64_t> accepted_{0};
};

LocalServer& TheServer() {
  // Never deleted: the accept threads and the detached watcher keep using it, and destroying a
  // Publication with an unjoined thread would terminate the process.
  static LocalServer* server = new LocalServer;
  return *server;
}

}  // namespace

// ReportActivationReady stands first in the condition, so it is called after a failure too; the
// watch starts only if it returns true and the class was published.
HRESULT PublishClass(const CLSID& classId) {
  const HRESULT published = TheServer().Publish(classId);
  // The client that started this process waits for the registration, whether it worked or not.
  if (ReportActivationReady() && SUCCEEDED(published)) TheServer().WatchForAClient();
  return published;
}

void WithdrawClass(const CLSID& classId) { TheServer().Withdraw(classId); }

void SetLocalServerIdleHandler(std::function<void()> handler) {
  TheServer().SetIdleHandler(std::move(handler));
}

std::size_t ServedConnectionCount() { return TheServer().Served(); }

void CloseAllConnections() { CloseEveryConnection(); }

}  // namespace platform::remoting
