#!/usr/bin/env bash
# Fails when engine or tool code outside src/platform/ includes an operating-system, SDL, font or
# audio-device header, or when platform code includes engine headers: those services are reached
# only through the platform layer. Engine code outside src/platform/ does not use <filesystem>
# either: game files are reached through platform/files.h. The authors' tool in tools/ may use
# it to walk and create the folders it packs and unpacks.
set -euo pipefail
cd "$(dirname "$0")/.."
system='(SDL[^/]*\.h|SDL2/.*|unistd\.h|fcntl\.h|sys/.*|dirent\.h|dlfcn\.h|iconv\.h|spawn\.h|pthread\.h|poll\.h|pwd\.h|grp\.h|glob\.h|fnmatch\.h|wordexp\.h|termios\.h|sched\.h|semaphore\.h|syslog\.h|netdb\.h|netinet/.*|arpa/.*|libgen\.h|langinfo\.h|mqueue\.h|aio\.h|utime\.h|strings\.h|ft2build\.h|freetype/.*|fontconfig/.*|hb\.h|hb-.*\.h|harfbuzz/.*|alsa/.*|pulse/.*|pipewire/.*)'
status=0
outside=$(find src tools -name '*.cpp' -o -name '*.h' | grep -v '^src/platform/' | sort)
if found=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<$system>" $outside); then
  echo "platform headers outside src/platform/:" >&2
  echo "$found" >&2
  status=1
fi
engine=$(find src -name '*.cpp' -o -name '*.h' | grep -v '^src/platform/' | sort)
if found=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<filesystem>|std::filesystem' $engine); then
  echo "<filesystem> or std::filesystem outside src/platform/:" >&2
  echo "$found" >&2
  status=1
fi
if found=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src/platform/*.cpp src/platform/*.h | grep -v '"platform/'); then
  echo "src/platform/ includes engine headers:" >&2
  echo "$found" >&2
  status=1
fi
exit $status
