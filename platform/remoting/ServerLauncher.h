// Starting a local server's program for an activation, as COM does: the program runs with the
// single argument "-Embedding", detached from the client (its own session, its standard streams
// on /dev/null, no descriptor of the client's but one), and tells the client when it is ready.
//
// The one descriptor is the write end of a pipe, numbered in the environment variable
// ENGINE_ACTIVATION_FD. The server closes it once it has registered its class object for local
// activation (CoRegisterClassObject); the client sees the end of the pipe then, or when the
// program could not be started or ended early.
#pragma once

#include "platform/HResult.h"

#include <chrono>
#include <string>

namespace platform::remoting {

inline constexpr const char* kActivationDescriptorVariable = "ENGINE_ACTIVATION_FD";
// When set, the file the started server's standard error is appended to (instead of /dev/null),
// so that its diagnostics and sanitizer reports are kept.
inline constexpr const char* kServerErrorsVariable = "ENGINE_SERVER_ERRORS";
// How long an activation waits for a server in all; ENGINE_ACTIVATION_TIMEOUT_MS overrides it.
inline constexpr const char* kActivationTimeoutVariable = "ENGINE_ACTIVATION_TIMEOUT_MS";
std::chrono::milliseconds ActivationTimeout();

// Starts program and waits until it is ready or the deadline passes. S_OK when the server
// closed its end in time (it may still have failed: the caller connects to find out);
// CO_E_SERVER_EXEC_FAILURE when the time ran out or the program could not be started.
HRESULT LaunchLocalServer(const std::string& program,
                          std::chrono::steady_clock::time_point deadline);

// In the server: closes the activation pipe, once, if the process was started by an activation.
// Answers whether it was.
bool ReportActivationReady();

}  // namespace platform::remoting
