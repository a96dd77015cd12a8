#include "platform/foundation/uuid.h"

#include <openssl/rand.h>
#include <uuid/uuid.h>

namespace foundation {

std::string newUUIDString() {
  // The random bits come from BoringSSL's per-thread generator, which is fork
  // safe and buffered: libuuid's own makes several system calls per UUID,
  // which is most of the time of highlighting thousands of search results.
  uuid_t uuid;
  RAND_bytes(uuid, sizeof uuid);
  uuid[6] = static_cast<unsigned char>((uuid[6] & 0x0F) | 0x40);  // version 4: random
  uuid[8] = static_cast<unsigned char>((uuid[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  char text[37];
  uuid_unparse_upper(uuid, text);
  return std::string(text, 36);
}

}  // namespace foundation
