// Activation of a class whose server is another program: starting it, sharing it, losing it on
// either side, and the ways it can fail to come.
#include "platform/SampleDualInterfaces.h"
#include "support/ProcessWatch.h"
#include "support/RemotingSampleClass.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDirectory.h"

#include "platform/Registry.h"
#include "platform/activation/ClassTable.h"
#include "platform/remoting/Activation.h"
#include "platform/remoting/RemoteInterfaces.h"
#include "platform/remoting/RuntimeDirectory.h"
#include "platform/remoting/ServerLauncher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <type_traits>

using namespace platform;

namespace {

// Activates a class served by a separate program and follows that server process from start to
// end. The fixture registers the sample server in a registry of the test's own, and creating an
// object then yields a proxy whose serving process can be looked up. Some tests hold the proxies
// themselves, others spawn client programs that print the server's process id. Tests that get a
// server drop or kill its last client and then wait for the process to end, because the teardown
// reads what the servers wrote as errors.
constexpr CLSID kUnregisteredClass = MakeGuid("{5A1B2C3D-0000-4000-8000-00000000C1A7}");

// The test framework builds a new fixture for each test, so each has its own registry and runtime
// directories and cannot meet a server started by another.
class LocalActivation : public ::testing::Test {
protected:
  // The environment variables are already set here, since members are constructed before SetUp
  // runs; the registration therefore lands in the temporary registry.
  void SetUp() override {
    remoting::RegisterRemoteInterface<ISample>(DispatchTableOf(std::type_identity<ISample>()));
    RegisterProgram(REMOTING_SAMPLE_SERVER);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }
  void TearDown() override {
    CoUninitialize();
    // Every test waits for its servers to end: they must have ended without a word.
    EXPECT_EQ(ReadFileContents(runtime_.File("server-errors.txt")), "");
  }

  // Writes the program's path as the unnamed value of the class's LocalServer32 key. A second call
  // replaces the first path, which the failure test relies on.
  void RegisterProgram(const std::string& program) {
    const std::string key = "CLSID\\" + remoting::GuidText(kRemotingSampleClass) + "\\LocalServer32";
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_WRITE, &opened, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating zero, as REG_SZ data does: a path of 10 characters is stored
    // as 11 bytes.
    ASSERT_EQ(RegSetValueExA(opened, nullptr, REG_SZ,
                             reinterpret_cast<const uint8_t*>(program.c_str()),
                             static_cast<uint32_t>(program.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(opened);
  }

  // Asks for a local server only, so the class cannot be satisfied from inside the test process.
  static HRESULT Create(ComPtr<ISample>* sample) {
    return CoCreateInstance(kRemotingSampleClass, nullptr, CLSCTX_LOCAL_SERVER, IID_ISample,
                            reinterpret_cast<void**>(sample->Receive()));
  }

  static pid_t ServerOf(const ComPtr<ISample>& sample) {
    uint32_t process = 0;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so works only in void
    // functions.
    EXPECT_TRUE(remoting::ServingProcessOf(sample.Get(), &process));
    return static_cast<pid_t>(process);
  }

  // The order of these members matters: the variables below take their values from the
  // directories, and destruction in reverse order undoes the variables before the directories go.
  TempDirectory registry_;
  TempDirectory runtime_;
  ScopedEnvironment registryVariable_{kRegistryDirectoryVariable, registry_.Path()};
  ScopedEnvironment runtimeVariable_{remoting::kRuntimeDirectoryVariable, runtime_.Path()};
  // What the servers write on standard error (a sanitizer's reports among it) is kept.
  ScopedEnvironment errorsVariable_{remoting::kServerErrorsVariable,
                                    runtime_.File("server-errors.txt")};
};

}  // namespace

TEST_F(LocalActivation, StartsTheServerAndEndsItWithTheLastObject) {
  ComPtr<ISample> sample;
  ASSERT_EQ(Create(&sample), S_OK);
  const pid_t server = ServerOf(sample);
  EXPECT_NE(server, ::getpid());
  int32_t sum = 0;
  EXPECT_EQ(sample->Add(40, 2, &sum), S_OK);
  EXPECT_EQ(sum, 42);
  ScopedBstr name;
  EXPECT_EQ(sample->get_Name(name.Receive()), S_OK);
  EXPECT_EQ(BstrToString(name.Get()), u"served");

  // The class object reaches the same server.
  ComPtr<IClassFactory> factory;
  // The first object is still held, so the running server is there to be found even though the
  // context allows other kinds.
  ASSERT_EQ(CoGetClassObject(kRemotingSampleClass, CLSCTX_ALL, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(factory.Receive())),
            S_OK);
  ComPtr<ISample> second;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISample, reinterpret_cast<void**>(second.Receive())),
            S_OK);
  EXPECT_EQ(ServerOf(second), server);
  // The factory and second object go first, leaving the sample as the last thing that keeps the
  // server running.
  factory.Reset();
  second.Reset();

  sample.Reset();
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(LocalActivation, ClientsStartingAtOnceShareOneServer) {
  std::vector<std::unique_ptr<SpawnedProgram>> clients;
  for (int i = 0; i < 4; ++i) {
    // All clients are spawned before any output is read, so that their activations overlap and
    // compete to start the server.
    clients.push_back(std::make_unique<SpawnedProgram>(
        std::vector<std::string>{REMOTING_SAMPLE_SERVER, "--client", "1"}));
  }
  std::vector<std::string> servers;
  for (auto& client : clients) {
    const std::optional<std::string> line = client->ReadLine();
    ASSERT_TRUE(line.has_value());
    servers.push_back(*line);
  }
  // Equal lines mean equal process ids, and so a single server for all the clients.
  for (const std::string& server : servers) EXPECT_EQ(server, servers.front());
  for (auto& client : clients) EXPECT_EQ(client->Wait(), 0);
  // Skips the four characters of "pid ": a line "pid 4711" gives 4711.
  const pid_t server = static_cast<pid_t>(std::stol(servers.front().substr(4)));
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(LocalActivation, AKilledServerFailsCallsAtOnceAndTheNextActivationStartsAnother) {
  ComPtr<ISample> sample;
  ASSERT_EQ(Create(&sample), S_OK);
  const pid_t server = ServerOf(sample);
  ASSERT_EQ(::kill(server, SIGKILL), 0);
  // Waiting for the end first keeps the calls below from reaching a server that is still dying.
  ASSERT_TRUE(WaitForProcessEnd(server));
  int32_t sum = 0;
  const auto started = std::chrono::steady_clock::now();
  const HRESULT failed = sample->Add(1, 1, &sum);
  // Two results are allowed because the client may not have noticed the broken connection yet: the
  // call is then already under way when it fails. By the second call the end is known, so only
  // RPC_E_DISCONNECTED will do.
  EXPECT_TRUE(failed == RPC_E_DISCONNECTED || failed == RPC_S_CALL_FAILED) << std::hex << failed;
  EXPECT_EQ(sample->Add(1, 1, &sum), RPC_E_DISCONNECTED);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

  ComPtr<ISample> again;
  // The dead proxy is still held here, and must not lead the new activation back to the lost
  // server.
  ASSERT_EQ(Create(&again), S_OK);
  const pid_t next = ServerOf(again);
  EXPECT_NE(next, server);
  EXPECT_EQ(again->Add(2, 3, &sum), S_OK);
  sample.Reset();
  again.Reset();
  EXPECT_TRUE(WaitForProcessEnd(next));
}

TEST_F(LocalActivation, AKilledClientLetsTheServerEnd) {
  SpawnedProgram client({REMOTING_SAMPLE_SERVER, "--client", "60"});
  const std::optional<std::string> line = client.ReadLine();
  ASSERT_TRUE(line.has_value());
  // Searching backwards from position 0 can match only at the start of the line, so this is a
  // prefix test.
  ASSERT_EQ(line->rfind("pid ", 0), 0u) << *line;
  const pid_t server = static_cast<pid_t>(std::stol(line->substr(4)));
  client.Kill();
  // A process ended by a signal is reported as 128 plus its number, here 128 + 9 = 137. It had no
  // chance to release its object itself.
  EXPECT_EQ(client.Wait(), 128 + SIGKILL);
  // The server lets go of the dead client's object, and with it of its last object.
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(LocalActivation, AServerThatCannotStartOrNeverAnswersFails) {
  ComPtr<ISample> sample;
  EXPECT_EQ(CoCreateInstance(kUnregisteredClass, nullptr, CLSCTX_LOCAL_SERVER, IID_ISample,
                             reinterpret_cast<void**>(sample.Receive())),
            REGDB_E_CLASSNOTREG);

  // Only the path is made up, no file is created, so the start itself fails and must be reported
  // well before any time limit.
  RegisterProgram(runtime_.File("no-such-program"));
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Create(&sample), CO_E_SERVER_EXEC_FAILURE);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

  // A program that never registers its class: the activation gives up at its time limit.
  const std::string script = runtime_.File("silent-server");
  {
    // The inner block closes the stream, so the script is complete before it is run.
    std::ofstream out(script);
    // With exec the sleep takes over the shell's process, leaving no child behind, and it ends by
    // itself after 5 seconds.
    out << "#!/bin/sh\nexec sleep 5\n";
  }
  ::chmod(script.c_str(), 0700);
  RegisterProgram(script);
  const ScopedEnvironment shortWait(remoting::kActivationTimeoutVariable, "300");
  started = std::chrono::steady_clock::now();
  EXPECT_EQ(Create(&sample), CO_E_SERVER_EXEC_FAILURE);
  const auto waited = std::chrono::steady_clock::now() - started;
  // The limit is 300 ms, with 50 ms of slack below. The upper bound stays under the script's 5
  // seconds, so waiting for the program to exit would fail the test.
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::seconds(4));
}
