/*
 * Fills a buffer from the system's preferred random generator, which needs no algorithm handle; a
 * negative NTSTATUS becomes an error carrying its number.
 */
#include <windows.h>
#include <bcrypt.h>

#include "app/bridge/system_random.h"

namespace tarvik::app {

Status fill_system_random(unsigned char* out, std::size_t size) {
  NTSTATUS status = BCryptGenRandom(nullptr, out, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) return fail("BCryptGenRandom failed with status " + std::to_string(static_cast<long>(status)));
  return ok();
}

}  // namespace tarvik::app
