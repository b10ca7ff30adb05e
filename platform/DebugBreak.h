#pragma once
// A break into the debugger that costs nothing without one.

namespace plat {

bool debuggerPresent();  // a tracer is attached to this process
void debugBreak();       // traps only under a debugger; otherwise does nothing

}  // namespace plat
