#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the missing Debian packages listed in
# packages.txt, then configures and builds into build/. Sourced, not run.
set -euo pipefail

TOP="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TAVROLUX_BUILD_DIR:-$TOP/build}"
SAN_BUILD_DIR="${TAVROLUX_SAN_BUILD_DIR:-$TOP/build-san}"

tavrolux_install_packages() {
  local wanted missing=()
  wanted=$(grep -v '^[[:space:]]*#' "$TOP/packages.txt" | awk 'NF {print $1}')
  for p in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "error: need root or sudo to install: ${missing[*]}" >&2; return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# With TAVROLUX_QUIET_BUILD=1 (run.sh) the build's output goes to build/build.log and only its
# last lines are shown, when it fails.
tavrolux_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  local gen=()
  command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
  if [ "${TAVROLUX_QUIET_BUILD:-0}" = 1 ]; then
    mkdir -p "$BUILD_DIR"
    local log="$BUILD_DIR/build.log"
    echo "Building Tavrolux (details in $log)..."
    if ! { [ -f "$BUILD_DIR/CMakeCache.txt" ] ||
             cmake -S "$TOP" -B "$BUILD_DIR" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo; } >"$log" 2>&1 ||
       ! cmake --build "$BUILD_DIR" -j "$jobs" >>"$log" 2>&1; then
      tail -n 30 "$log" >&2
      echo "error: the build failed; the whole log is $log" >&2
      return 1
    fi
    return 0
  fi
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$TOP" -B "$BUILD_DIR" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$BUILD_DIR" -j "$jobs"
}

# The second build of test.sh: clang with AddressSanitizer and UndefinedBehaviorSanitizer over
# everything (the game executable and the tests), plus the fuzzers. It reuses the asset root of
# the first build instead of generating its own.
tavrolux_build_sanitized() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  local gen=()
  command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
  if [ ! -f "$SAN_BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$TOP" -B "$SAN_BUILD_DIR" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DTAVROLUX_SANITIZE=address,undefined -DTAVROLUX_BUILD_FUZZERS=ON \
      -DTAVROLUX_BUILD_BENCH=OFF -DTAVROLUX_ASSETS_FROM="$BUILD_DIR/assets"
  fi
  cmake --build "$SAN_BUILD_DIR" -j "$jobs"
}
