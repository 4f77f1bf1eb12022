#!/usr/bin/env bash
# The setup program's main job on this machine: a sandbox with 3ds Max 2019 and 2021, a registry
# that records them, a signed sample library and modules on a loopback HTTP server, and the
# setup window. With a display the window is yours to click; without one the window is walked
# through an installation and a removal, a picture of every page is saved, and the run fails
# unless everything was installed and then removed again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${BUILD_PACKAGES[@]}" xvfb xauth

# A build of its own, without the tests: the demo needs none of their packages.
out=${BRIXELLE_BUILD_DIR:-$root/build}/demo
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIXELLE_TESTS=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" --target brixelle-setup brixelle-demo

sandbox=${BRIXELLE_DEMO_DIR:-$root/out/demo}
source "$root/scripts/sandbox.sh"
# BRIXELLE_DEMO_VERSIONS chooses the 3ds Max versions of the sandbox (default: 2019 2021).
read -r -a versions <<<"${BRIXELLE_DEMO_VERSIONS:-2019 2021}"
make_sandbox "$sandbox" "${versions[@]}"
python3 "$root/tools/demo/make_sample.py" "$sandbox/server" "${versions[@]}"
sign_and_serve "$sandbox"
trap 'kill $server_pid 2>/dev/null || true' EXIT

echo "Sandbox:          $sandbox"
echo "Registry hives:   $BRIXELLE_REGISTRY_DIR"
echo "Download server:  $base"
if [ -n "${DISPLAY:-}" ] && [ -z "${BRIXELLE_DEMO_HEADLESS:-}" ]; then
    "$out/brixelle-setup" "$@"
    exit
fi

shots=${BRIXELLE_SCREENSHOTS:-$sandbox/screenshots}
# BRIXELLE_DEMO_PLATFORM=xcb under xvfb-run shows the window on a screen of a chosen size and dpi.
# Without either, the walk runs on a virtual 1920 by 1080 screen of its own.
walk() {
    if [ -n "${BRIXELLE_DEMO_PLATFORM:-}" ]; then
        QT_QPA_PLATFORM=$BRIXELLE_DEMO_PLATFORM "$out/brixelle-demo" "$@"
    else
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$out/brixelle-demo" "$@"
    fi
}
walk install "$shots"
echo "Installed into:   $sandbox/Autodesk/3ds Max {2019,2021} (plugins, MacroScripts, scripts/Startup, UI_ln)"
echo "Library:          $HOME/Brixelle"
walk uninstall "$shots"
# The same walk in other languages the window speaks, each into a folder of its own.
for language in ${BRIXELLE_DEMO_LANGUAGES-de fr ja ko}; do
    point_at_server "$sandbox"
    walk --language "$language" install "$shots/$language" >/dev/null
    walk --language "$language" uninstall "$shots/$language" >/dev/null
    echo "In $language:            $shots/$language"
done
echo "Screenshots:      $shots"
echo "Demo passed: installed, verified, removed and verified again."
