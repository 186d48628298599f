// Linked into the programs the wasm build runs under Node.js. emscripten's libc gives every program the
// same process id, so names made from it (the tests' temporary folders) collide between programs run
// side by side; the real one keeps them apart.
#include <emscripten.h>

extern "C" int __wrap_getpid() {
  return EM_ASM_INT({ return process.pid; });
}
