// The server process: joins the multithreaded apartment, registers or unregisters itself when
// its command line asks, and otherwise serves the engine class until the last object is gone.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// commandLine: the program's arguments as one line; modulePath: the full path of the server's
// executable, recorded as its local server and as the type library's file on registration.
// Answers 0 after serving, and the first failure of the registration (the server's entries, then
// the type library's) after a RegServer or UnregServer switch.
//
// Serving registers the type library, makes the engine's interfaces cross between processes and
// registers the engine's class object for local-server activation, so that clients in other
// processes reach it through the class's socket (platform/remoting/LocalServer.h); then it runs
// the message loop of the calling thread. When the server's count falls to 0 the class objects
// are suspended, the loop ends, the class object is revoked and the connections still open are
// closed. The server also ends when no client is connected and no object lives. A class object
// that cannot be registered (another process serves the class) ends serving at once.
// whenServing, when given, is called once the class object is registered and before the loop
// begins (a client in the same process starts there).
int RunTranslationServer(std::string_view commandLine, std::string_view modulePath,
                         const std::function<void()>& whenServing = {});
