// The server process: joins the multithreaded apartment, registers or unregisters itself when
// its command line asks, and otherwise serves the engine class until the last object is gone.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// commandLine: the program's arguments as one line; modulePath: the full path of the server's
// executable, recorded as its local server on registration. Answers 0 after serving, and the
// registration's HRESULT after a RegServer or UnregServer switch.
//
// Serving registers the engine's class object in the process's class table and runs the message
// loop of the calling thread; when the server's count falls to 0 the class objects are
// suspended, the loop ends and the class object is revoked. whenServing, when given, is called
// once the class object is registered and before the loop begins (a client in the same process
// starts there).
int RunTranslationServer(std::string_view commandLine, std::string_view modulePath,
                         const std::function<void()>& whenServing = {});
