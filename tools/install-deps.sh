#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and benchmarks need; only what is missing.
set -euo pipefail
packages=(
  g++ cmake make pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libgl-dev libglm-dev libtweeny-dev nlohmann-json3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libnotify-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core locales
  # tools/fuzz.sh: clang and its runtime libraries, libFuzzer's among them
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The number-parsing tests run under a decimal-comma locale, so it must exist.
comma_locale="de_DE.UTF-8"
has_locale() { locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; }
[ ${#missing[@]} -eq 0 ] && has_locale && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Installing packages needs root or sudo; install them by hand: ${missing[*]} (and generate $comma_locale)" >&2
    exit 1
  fi
  sudo="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  # Through env, since sudo drops the caller's environment.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! has_locale; then
  echo "Generating the $comma_locale locale"
  # Listed in locale.gen, so that a later locale-gen keeps it.
  grep -qx "$comma_locale UTF-8" /etc/locale.gen 2>/dev/null ||
    echo "$comma_locale UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
