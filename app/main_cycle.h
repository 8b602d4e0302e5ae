// The endless cycle of menu, editing and map; it ends only through quit.
#pragma once

namespace kmap {

struct Program;

[[noreturn]] void runMainCycle(Program& program);

}  // namespace kmap
