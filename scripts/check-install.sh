#!/usr/bin/env bash
# Runs the README's Install commands exactly as written, in a fresh copy of the source tree, installing
# into a staging folder (DESTDIR) instead of the system and without sudo; then starts the installed
# program: --version, and a first frame on a virtual display when Xvfb is there.
#   scripts/check-install.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

fail() {
  echo "check-install: $*" >&2
  exit 1
}

# The first sh block under "## Install", as the README shows it.
commands=$(awk '
  /^## / { section = ($0 == "## Install") }
  section && /^```sh$/ && !done { inside = 1; next }
  inside && /^```$/ { inside = 0; done = 1; next }
  inside { print }
' README.md)
[ -n "$commands" ] || fail "README.md has no sh block under '## Install'"
grep -q 'cmake --install' <<<"$commands" || fail "the README's Install commands do not install"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  # A program that SIGTERM ends reports it in its status (128 + 15), which is no failure here.
  if [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; then wait "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; then wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The tree as a checkout has it: tracked and new files, nothing ignored (no build folders).
mkdir "$work/src"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar -C "$source_dir" --null -T - -cf - | tar -C "$work/src" -xf -

# The system's prefix is replaced by a staging folder: every install command honours DESTDIR, and
# nothing needs root there.
export DESTDIR=$work/stage
staged=$(sed -E 's/(^|&&|;|\|\|)([[:space:]]*)sudo[[:space:]]+/\1\2/g' <<<"$commands")
# A fresh Debian with only scripts/install-deps.sh run has no make (cmake only recommends it): hide it.
mkdir "$work/nomake"
for tool in make gmake; do
  printf '#!/bin/sh\necho "%s is not installed on a fresh Debian" >&2\nexit 127\n' "$tool" >"$work/nomake/$tool"
  chmod +x "$work/nomake/$tool"
done
echo "check-install: running the README's Install commands in a fresh copy, DESTDIR=$DESTDIR:"
echo "$staged"
(cd "$work/src" && PATH="$work/nomake:$PATH" bash -euo pipefail -c "$staged")

# An install build leaves the tests and benchmarks out.
mapfile -t caches < <(find "$work/src" -name CMakeCache.txt)
[ ${#caches[@]} -eq 1 ] || fail "expected one build folder, found ${#caches[@]}"
build=$(dirname "${caches[0]}")
for part in tests bench; do
  [ ! -e "$build/$part" ] || fail "the install build built $part ($build/$part)"
done

mapfile -t programs < <(find "$DESTDIR" -path '*/bin/bandora-free' -type f)
[ ${#programs[@]} -eq 1 ] || fail "no installed bin/bandora-free under $DESTDIR"
program=${programs[0]}

version=$(sed -nE 's/^project\([^ ]+ VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
answer=$(cd "$work" && "$program" --version)
[ "$answer" = "bandora-free $version" ] || fail "--version answered '$answer', not 'bandora-free $version'"
echo "check-install: $program --version: $answer"

if [ ! -x /usr/bin/Xvfb ]; then
  echo "check-install: Xvfb is not installed (scripts/install-deps.sh --test); the window start is skipped"
  exit 0
fi
# -noreset: the program connects more than once while it starts, and a server that resets when its
# last client leaves drops a connection that arrives meanwhile.
mkfifo "$work/display"
/usr/bin/Xvfb -displayfd 3 -screen 0 1024x800x24 -nolisten tcp -noreset 3>"$work/display" &
xvfb_pid=$!
read -r -t 30 number <"$work/display" || fail "Xvfb did not start"
mkdir -p "$work/run/prefs"
(
  cd "$work/run"
  exec env -u WAYLAND_DISPLAY -u BANDORA_BUNDLE_DIR -u BANDORA_ANALYTICS_URL -u BANDORA_REGISTRATION_URL \
    DISPLAY=":$number" SDL_VIDEODRIVER=x11 BANDORA_PREFS_DIR="$work/run/prefs" \
    BANDORA_FRAME_LOG="$work/run/frames.log" "$program"
) &
app_pid=$!
for _ in $(seq 300); do
  grep -q '^frame ' "$work/run/frames.log" 2>/dev/null && break
  kill -0 "$app_pid" 2>/dev/null || fail "the installed program ended before its first frame"
  sleep 0.1
done
grep -q '^frame ' "$work/run/frames.log" || fail "the installed program showed no frame within 30 s"
kill -0 "$app_pid" 2>/dev/null || fail "the installed program ended after its first frame"
echo "check-install: the installed program showed its window on :$number"
