/*
 * Maps an errno value to a result code, where the same error can differ between reading and
 * writing.
 */
#include "ui/io_result.h"

#include <cerrno>

uint16_t IoResultFromErrno(int err, bool writing) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EROFS: return 150;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return writing ? 101 : static_cast<uint16_t>(1000 + err);
    case EIO: return writing ? 101 : 100;
    // Out-of-range values give plain 1000, so the sum fits 16 bits.
    default: return static_cast<uint16_t>(1000 + (err > 0 && err < 60000 ? err : 0));
  }
}
