// Makes the engine's interfaces cross between processes: every dual interface of the type
// library, and the callbacks that clients implement outside it (the fancy sink, the browsing
// lookup callback and change watcher). The server calls it when it starts, and so does every
// client process before it creates the engine with CLSCTX_LOCAL_SERVER.
#pragma once

// Safe to call more than once and from several threads.
void InstallEngineRemoting();
