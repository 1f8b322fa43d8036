// Text drawing.
#include <cstdarg>
#include <cstdio>

#include "internal.h"

namespace kit {
void StartText() {}
void EndText() {}
}  // namespace kit

using namespace kit;

int DrawTextAt(int x, int y, const char* text, KitColor color, KitColor) {
  KitCall call = MakeCall(KitOp::DrawText);
  call.x = x;
  call.y = y;
  call.color = color;
  if (gSettings.logCalls) call.text = text ? text : "";
  LogCall(call);
  return 0;
}

int DrawFormattedTextAt(int x, int y, KitColor color, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return DrawTextAt(x, y, text, color, 0);
}
