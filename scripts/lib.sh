# Shared by the project's scripts: installing what is missing and building.
# Sourced, not run. (scripts/x11.sh holds what shows the window on a
# private virtual display.)

# Debian packages the program needs to build and run, and to show its window
# on a virtual display when there is no display (xvfb, xauth, xdotool,
# x11-utils for xwininfo, imagemagick for the screenshot).
RUN_PACKAGES=(cmake g++ make qt6-base-dev qt6-qpa-plugins fonts-ipafont-gothic
    xvfb xauth xdotool x11-utils imagemagick)
# ...to build the Debian package (dpkg-shlibdeps, and `file`, which CPack
# uses to find the binaries to scan).
PACKAGE_PACKAGES=(dpkg-dev file)
# ...and to run the tests. libx11-dev: a test helper that asks the window to
# close as a window manager does. dbus, at-spi2-core, gir1.2-atspi-2.0 and
# python3-gi: reading the window's accessibility tree as a screen reader does.
# xclip: reading a box's text the way a pupil copies it.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" googletest libgtest-dev
    libx11-dev dbus at-spi2-core gir1.2-atspi-2.0 python3-gi xclip)
# ...the benchmarks, built with the tests (scripts/bench runs them):
# libbenchmark-dev for the click handlers' timings; the start-up probe uses
# libx11-dev too.
TEST_PACKAGES+=(libbenchmark-dev)
# ...checking the desktop files and the Debian package (man-db: its manual
# pages, English and Japanese, as man finds them).
TEST_PACKAGES+=(desktop-file-utils appstream lintian man-db)
# ...reading back the worksheet's PDF as a teacher's viewer does, the
# program's and the page's printed by Chromium and Firefox: poppler-utils
# (pdfinfo, pdftotext, pdffonts and pdftoppm).
TEST_PACKAGES+=(poppler-utils)
# ...and clang with its runtimes for the fuzz targets; the unversioned
# packages follow each release's default clang.
TEST_PACKAGES+=(clang libclang-rt-dev)
# ...the web page: Debian's emscripten (its system libraries come prebuilt in
# the package; it brings Node.js, which runs its tools), and Debian's Python
# to serve the page and to make the web app beside it, whose icons
# librsvg2-bin's rsvg-convert draws from the program's SVG icon; zopfli
# compresses the module in the page, as gzip does but 6% smaller...
PAGE_PACKAGES=(cmake make emscripten nodejs python3 fonts-ipafont-gothic librsvg2-bin zopfli)
# ...and its tests: GoogleTest's sources, compiled by em++ for the logic's
# tests under Node.js, and Debian's chromium driven headless over WebDriver,
# its screenshots read with python3-pil.
TEST_PACKAGES+=("${PAGE_PACKAGES[@]}" googletest chromium chromium-driver python3-selenium
    python3-pil)
# The same page tests run in Firefox and WebKit as well: firefox-esr, driven
# over WebDriver BiDi, which it speaks itself, by a small client over
# python3-websocket; webkit2gtk-driver, whose WebKitWebDriver drives
# WebKitGTK's MiniBrowser (the engine of Safari on iPads) on an Xvfb of the
# test's own (xvfb is above).
TEST_PACKAGES+=(firefox-esr python3-websocket webkit2gtk-driver)
# The Nu Html Checker (below), which holds the page and the app's index.html
# to HTML's rules, is a Java program: Debian's Java runtime runs it.
TEST_PACKAGES+=(default-jre-headless)

# ...and axe-core, which checks the page's accessibility in its tests, and
# the Nu Html Checker (vnu-jar), which Debian does not package: from the npm
# registry, pinned by tests/web/package-lock.json (ensure_page_test_tools),
# their install scripts not run (vnu-jar's would download a Java runtime
# where it finds none: the machine has Debian's). npm is Debian's
# package where Node.js is Debian's; a Node.js from elsewhere brings its own
# npm (and conflicts with Debian's), so the package is asked for only where
# there is no npm.
NPM_PACKAGES=(npm)

# emscripten's JavaScript tools look for Debian's node modules (acorn) here
# (the web presets set the same for a build started from an IDE).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The full output of apt and of each configure and build goes to a log; the
# terminal gets one line per stage and, on a failure, the end of the log and
# what to do next.
LOG_DIR=${LOG_DIR:-out/logs}

# Runs a command with its output in the log file $1; on failure prints the
# log's last lines, then the advice $2, and returns 1.
run_logged() {
    local log=$1 advice=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    if ! "$@" >"$log" 2>&1; then
        show_failure "$log" "$advice"
        return 1
    fi
}

show_failure() {
    local log=$1 advice=$2
    {
        echo "--- the end of $log:"
        tail -n 25 "$log"
        echo "---"
        echo "$advice"
    } >&2
}

# Installs the packages that are not installed yet: one `apt-get update`,
# then one `apt-get install`, their output in $LOG_DIR/apt.log. Does nothing
# when all are there. Waits for another apt or dpkg to finish instead of
# failing on its lock.
ensure_packages() {
    local -A seen=()
    local missing=() p
    for p in "$@"; do
        [ -n "${seen[$p]:-}" ] && continue
        seen[$p]=1
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qFx 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ...), or install sudo, and run this again." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing ${#missing[@]} Debian packages (log: $LOG_DIR/apt.log): ${missing[*]}"
    local log=$LOG_DIR/apt.log advice="Installing the packages failed. Check the network (or the message above) and run this again: it goes on where it stopped."
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
    mkdir -p "$LOG_DIR"
    : >"$log"
    # A dpkg run that was cut short must be finished before apt installs
    # anything more.
    if [ -n "$(dpkg --audit 2>/dev/null)" ]; then
        "${sudo[@]}" dpkg --configure -a >>"$log" 2>&1 || true
    fi
    apt_progress "$log" &
    local ticker=$! status=0
    "${apt[@]}" update >>"$log" 2>&1 && "${apt[@]}" install -y "${missing[@]}" >>"$log" 2>&1 ||
        status=$?
    kill "$ticker" 2>/dev/null || true
    wait "$ticker" 2>/dev/null || true
    if [ "$status" -ne 0 ]; then
        show_failure "$log" "$advice"
        return 1
    fi
}

# Every 20 s while apt runs (it can take minutes), one line on how far it
# is, read from its log; nothing when nothing moved.
apt_progress() {
    local log=$1 last= now
    while sleep 20; do
        now=$(awk '/^[0-9]+ upgraded, [0-9]+ newly installed/ { total = $1 + $3; got = 0; set = 0 }
                   total && /^Get:/ { got++ }
                   total && /^Setting up / { set++ }
                   END { if (total) print total " packages with their dependencies: " \
                         got " downloaded, " set " set up" }' "$log")
        [ -n "$now" ] && [ "$now" != "$last" ] && echo "  $now"
        last=$now
    done
}

# The builds are CMakePresets.json's configure presets (tests/fuzz has its
# own for the fuzz build): the scripts name a preset and a build directory,
# and never repeat the presets' options.

# Configures the build directory $1 from the sources in $2 with the preset
# $3 and the cmake arguments that follow, unless its last configure finished
# with a cache that turns warnings into errors (every preset does) and holds
# the line $4 (empty: nothing more). A stamp written only after a configure
# succeeded tells a finished configure from one that failed or was
# interrupted, which is done again: from an empty cache (--fresh) when it
# never got as far as writing the Makefile, else over the old one, which
# keeps what is built (an empty cache would build everything anew).
configure_build() {
    local dir=$1 src=$2 preset=$3 want=$4
    shift 4
    local stamp=$dir/configure.done fresh=() line complete=1
    if [ -f "$stamp" ] && [ -f "$dir/CMakeCache.txt" ] && [ -f "$dir/Makefile" ]; then
        for line in CMAKE_COMPILE_WARNING_AS_ERROR:BOOL=ON ${want:+"$want"}; do
            grep -qFx "$line" "$dir/CMakeCache.txt" || complete=
        done
        [ -n "$complete" ] && return 0
    elif [ ! -f "$dir/Makefile" ]; then
        fresh=(--fresh)
    fi
    rm -f "$stamp"
    run_logged "$dir/configure.log" \
        "Configuring $dir/ failed. Mend the cause above and run this again: it configures again by itself." \
        cmake "${fresh[@]}" -S "$src" --preset "$preset" -B "$dir" "$@" || return 1
    touch "$stamp"
}

# Builds the directory $1 (only the target $2 when given), the full output in
# $1/build.log. Prints a line for each target it had to build, so a long
# build is never silent. A compiler warning is an error in every preset, so
# it fails the build like any other.
compile() {
    local dir=$1 target=() status=0
    [ -n "${2:-}" ] && target=(--target "$2")
    cmake --build "$dir" -j "$(nproc)" "${target[@]}" -- --no-print-directory 2>&1 |
        tee "$dir/build.log" |
        report_targets ||
        status=${PIPESTATUS[0]}
    if [ "$status" -ne 0 ]; then
        show_failure "$dir/build.log" \
            "The build failed; the whole output is in $dir/build.log. Mend the error and run this again."
        return 1
    fi
}

# Reads a build's output and prints, as it comes, the name of each target
# that had something to compile or link. (A shell loop, as awk may read a
# pipe in large blocks and print late.)
report_targets() {
    local line busy=
    while IFS= read -r line; do
        case $line in
        *"Building CXX object"* | *"Linking CXX"*) busy=1 ;;
        *"Built target "*)
            [ -n "$busy" ] && echo "  Built ${line#*Built }"
            busy=
            ;;
        esac
    done
}

# The program alone (preset program), into build/ or $BUILD_DIR: a new build
# directory is configured without the tests, which need packages the
# program does not; one that scripts/test configured with them is used as it
# is, building only the program. Extra arguments go to cmake.
build_program() {
    local dir=${BUILD_DIR:-build}
    echo "Building the program ($dir/)..."
    configure_build "$dir" . program "" "$@" &&
        compile "$dir" density-drill
}

# The program with its tests and benchmarks (preset tests), into build/ or
# $BUILD_DIR.
build_tests() {
    local dir=${BUILD_DIR:-build}
    echo "Building the program and its tests ($dir/)..."
    configure_build "$dir" . tests "BUILD_TESTING:BOOL=ON" "$@" &&
        compile "$dir"
}

# The same with AddressSanitizer and UndefinedBehaviorSanitizer (preset
# asan), into build-asan/.
build_sanitized() {
    echo "Building the program and its tests with sanitizers (build-asan/)..."
    configure_build build-asan . asan "BUILD_TESTING:BOOL=ON" &&
        compile build-asan
}

# The fuzz targets (clang with libFuzzer, the logic only; tests/fuzz's
# preset fuzz), into build-fuzz/.
build_fuzzers() {
    echo "Building the fuzz targets with clang (build-fuzz/)..."
    configure_build build-fuzz tests/fuzz fuzz "" &&
        compile build-fuzz
}

# The web page, compiled to WebAssembly by emscripten (preset web) into
# build-web/, and the web app made from it. As for the program: a new build
# directory is configured without the tests; one that scripts/test
# configured with them is used as it is, building only the page and the
# app. Release: no debug information in the files a pupil's browser loads.
build_page() {
    echo "Building the web page and the web app (build-web/)..."
    configure_build build-web . web "" &&
        compile build-web density-drill-app
}

# The page with the logic's tests for Node.js and the page's browser tests
# (preset web-tests), into build-web/.
build_web_tests() {
    echo "Building the web page and its tests with emscripten (build-web/)..."
    # The page's print is held against the program of build_tests' build.
    configure_build build-web . web-tests "BUILD_TESTING:BOOL=ON" \
        "-DDRILL_PROGRAM=$PWD/${BUILD_DIR:-build}/density-drill" &&
        compile build-web
}

# Copies the built page, the one self-contained file density-drill.html, to
# the path $1.
copy_page() {
    mkdir -p "$(dirname "$1")"
    cp build-web/src/web/density-drill.html "$1"
}

# Copies the built web app's files into the folder $1, which holds nothing
# else afterwards.
copy_app() {
    rm -rf "$1"
    mkdir -p "$1"
    cp build-web/src/web/app/density-drill/* "$1"
}

# Installs the page tests' tools from the npm registry into
# tests/web/node_modules, exactly as tests/web/package-lock.json pins them
# (npm ci), once: again only when the lock file changes, so that the tests
# run without the network afterwards. The full output goes to
# $LOG_DIR/npm.log.
ensure_page_test_tools() {
    local dir=tests/web stamp=tests/web/node_modules/.installed-from-lock
    if [ -f "$stamp" ] && cmp -s "$stamp" "$dir/package-lock.json"; then
        return 0
    fi
    if ! command -v npm >/dev/null; then
        ensure_packages "${NPM_PACKAGES[@]}" || return 1
    fi
    echo "Installing the page tests' tools from the npm registry ($dir/node_modules)..."
    run_logged "$LOG_DIR/npm.log" \
        "Installing the page tests' tools (npm ci in $dir) failed. Check the network and run this again." \
        npm ci --prefix "$dir" --prefer-offline --no-audit --no-fund --ignore-scripts || return 1
    cp "$dir/package-lock.json" "$stamp"
}

# Qt wants a private runtime directory; give it one instead of a warning.
ensure_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
        XDG_RUNTIME_DIR=${TMPDIR:-/tmp}/density-drill-runtime-$(id -u)
        mkdir -p -m 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
    fi
}

