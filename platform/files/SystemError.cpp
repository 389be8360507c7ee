/*
 * Wraps strerror() for a given error number or the calling thread's errno.
 */
#include "SystemError.h"

#include <cerrno>
#include <cstring>

namespace files {

QString SystemError::text(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

QString SystemError::last()
{
    return text(errno);
}

} // namespace files
