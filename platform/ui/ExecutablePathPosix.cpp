/*
 * Reads the path that the /proc/self/exe link points to, giving "" when reading fails.
 */
#include <unistd.h>

#include <climits>

#include "platform/ui/ExecutablePath.h"

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "";
  return std::string(buffer, size_t(length));
}
