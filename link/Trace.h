// Developer traces ("Received the wrong frame\n"): to standard error when
// K900_TRACE is set, otherwise nowhere. Tests may install their own sink.
#pragma once

namespace k900 {

using TraceSink = void (*)(const char* text);

void Trace(const char* text);
// nullptr puts the default sink back. Safe to call from any thread.
void SetTraceSink(TraceSink sink);

}  // namespace k900
