/*
 * Repeats the POSIX write on whatever remains until nothing is left; a false result can therefore
 * come after part of the bytes has already gone out.
 */
#include "console/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace davururi {

bool writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace davururi
