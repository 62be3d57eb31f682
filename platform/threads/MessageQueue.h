// Each thread's message queue: other threads post to it by thread id, and the thread reads it in
// a GetMessageA / DispatchMessageA loop that WM_QUIT ends.
#pragma once

#include <cstdint>

namespace platform {

// There are no windows here; a window handle is only ever null.
struct WindowObject;
using HWND = WindowObject*;

inline constexpr uint32_t WM_NULL = 0x0;
inline constexpr uint32_t WM_QUIT = 0x12;
inline constexpr uint32_t WM_USER = 0x400;

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
};

struct MSG {
  HWND hwnd = nullptr;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  // GetTickCount when the message was posted.
  uint32_t time = 0;
  POINT pt;
};

// Waits for the calling thread's next message whose number lies between filterMin and filterMax
// (both 0: any message) and takes it out of the queue. Answers 0 for WM_QUIT, a positive value
// for any other message, and -1 for a null message pointer or a window handle.
int32_t GetMessageA(MSG* message, HWND window, uint32_t filterMin, uint32_t filterMax);

// Thread messages have no window procedure to go to; answers 0.
intptr_t DispatchMessageA(const MSG* message);

// Appends a message to the queue of a live thread, which keeps it even when the thread has not
// yet begun to read its queue. False for an id that names no live thread of the process.
bool PostThreadMessageA(uint32_t threadId, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace platform
