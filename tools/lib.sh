# Shared by tools/run and tools/test: installs what is missing, prepares the
# project's own Wine prefix and a display. Source it; it defines functions only.

KOBACHI_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KOBACHI_BUILD="${KOBACHI_BUILD:-$KOBACHI_ROOT/build}"
export WINEPREFIX="$KOBACHI_BUILD/wineprefix"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=ja_JP.UTF-8

log() { printf '[kobachi] %s\n' "$*" >&2; }

kobachi_wanted_packages() {
    cat "$KOBACHI_ROOT"/tools/packages.d/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u
}

kobachi_missing_packages() {
    local pkg
    for pkg in $(kobachi_wanted_packages); do
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' ||
            echo "$pkg"
    done
}

kobachi_install_packages() {
    local missing
    missing="$(kobachi_missing_packages)"
    if [ -n "$missing" ]; then
        log "installing: $(echo $missing)"
        dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
    fi
    if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
        log "generating the ja_JP.UTF-8 locale"
        sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
        locale-gen >/dev/null
    fi
}

# Registry settings of the prefix: fonts that stand in for the Japanese system
# faces, the virtual desktop that every program of the prefix shares unless
# told otherwise (Default, where the tests run), and the desktop of tools/run
# (Kobachi), which shows Wine's taskbar with its notification area.
kobachi_write_prefix_settings() {
    local reg="$KOBACHI_BUILD/prefix-settings.reg"
    cat >"$reg.utf8" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"
"MS PGothic"="IPAPGothic"
"MS Gothic"="IPAGothic"
"MS UI Gothic"="IPAPGothic"
"ＭＳ Ｐ明朝"="IPAPGothic"
"ＭＳ 明朝"="IPAGothic"
"MS Shell Dlg"="IPAPGothic"
"MS Shell Dlg 2"="IPAPGothic"
"Tahoma"="IPAPGothic"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x1024"
"Kobachi"="1280x1024"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops\Kobachi]
"EnableShell"=dword:00000001

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"mscoree"=""
"mshtml"=""
REG
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$reg.utf8" | sed 's/\x0a\x00/\x0d\x00\x0a\x00/g'; } >"$reg"
    wine regedit /S "$reg" >/dev/null 2>&1
    wineserver -w
}

kobachi_prepare_prefix() {
    mkdir -p "$KOBACHI_BUILD"
    local stamp="$WINEPREFIX/.kobachi-prefix-v3"
    if [ ! -f "$stamp" ]; then
        log "creating the Wine prefix $WINEPREFIX"
        rm -rf "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        wineserver -w
        kobachi_write_prefix_settings
        # Wine finds the caption-button font only inside the prefix under a
        # Japanese locale.
        cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
        touch "$stamp"
    fi
}

# Uses the caller's display when there is one, otherwise starts Xvfb.
kobachi_prepare_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return
    fi
    local n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
        KOBACHI_XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 50); do
            xdpyinfo >/dev/null 2>&1 && return
            sleep 0.1
        done
    done
    log "could not start Xvfb"
    return 1
}

# One wineserver for the whole run; every Wine process of the run attaches to it.
kobachi_start_wineserver() {
    wineserver -p
}

kobachi_stop_wineserver() {
    wineserver -k 2>/dev/null || true
}

kobachi_jobs() { nproc 2>/dev/null || echo 2; }

# Runs a command until it succeeds; false when it has not within the seconds given.
kobachi_wait_until() { # seconds, command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

kobachi_desktop_shown() { # desktop name
    xwininfo -root -tree 2>/dev/null | grep -qF "\"$1 - Wine desktop\""
}

# Starts the prefix's long-lived processes (wineserver, services, the virtual
# desktop, Default unless another is named) detached from the caller's terminal
# and pipes, so that test runners that read a test's output are not kept
# waiting by them. Returns once the desktop's window is on the display.
kobachi_start_session() {
    local desktop="${1:-Default}"
    # A wineserver left from an earlier run may hold a desktop on a display
    # that is gone.
    kobachi_stop_wineserver
    wineserver -w 2>/dev/null || true
    kobachi_start_wineserver
    wine cmd /c exit </dev/null >/dev/null 2>&1
    setsid wine explorer.exe "/desktop=$desktop,1280x1024" </dev/null >/dev/null 2>&1 &
    kobachi_wait_until 60 kobachi_desktop_shown "$desktop" || { log "the desktop $desktop did not appear"; return 1; }
}

# The Windows tests run in shards. Each shard has its own Xvfb display and its
# own copy of the prepared prefix, so its own wineserver and virtual desktop:
# tests that move the pointer, hold the foreground, register hot keys or change
# the system colours and the registry meet only the tests of their own shard.
# ctest hands every Windows test one shard as a "desktop" resource, and
# tools/wine-shard runs the test there (see the README).
KOBACHI_SHARDS="$KOBACHI_BUILD/win/shards"

# As many shards as there are cores, up to the point where more stop helping
# (KOBACHI_SHARD_COUNT chooses another number).
kobachi_shard_count() {
    local jobs
    jobs="$(kobachi_jobs)"
    echo "${KOBACHI_SHARD_COUNT:-$((jobs < KOBACHI_MAX_SHARDS ? jobs : KOBACHI_MAX_SHARDS))}"
}
KOBACHI_MAX_SHARDS=8

# A process by its id and start time, so that an id the system has given to
# another process since is never taken for it.
kobachi_process_tag() { # pid
    [ -r "/proc/$1/stat" ] && echo "$1 $(cut -d' ' -f22 "/proc/$1/stat")"
}

kobachi_stop_shard() { # number
    local dir="$KOBACHI_SHARDS/$1"
    if [ -d "$dir/wineprefix" ]; then
        WINEPREFIX="$dir/wineprefix" wineserver -k 2>/dev/null || true
    fi
    if [ -f "$dir/xvfb.pid" ]; then
        local tag
        read -r tag <"$dir/xvfb.pid" || true
        local pid="${tag%% *}"
        [ -n "$pid" ] && [ "$(kobachi_process_tag "$pid")" = "$tag" ] && kill "$pid" 2>/dev/null
        rm -f "$dir/xvfb.pid"
    fi
    rm -f "$dir/env"
}

# One try at starting shard $1: its prefix copy brought to the prepared prefix
# (only what a test changed is copied again), its display (Xvfb picks a free
# number) and its session.
kobachi_try_shard() { # number
    local dir="$KOBACHI_SHARDS/$1"
    rsync -a --delete "$WINEPREFIX/" "$dir/wineprefix/" || { log "shard $1: the prefix was not copied"; return 1; }
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" </dev/null >/dev/null 2>&1 &
    kobachi_process_tag $! >"$dir/xvfb.pid"
    kobachi_wait_until 30 test -s "$dir/display" || { log "shard $1: Xvfb did not start"; return 1; }
    (
        export DISPLAY=":$(head -n 1 "$dir/display")" WINEPREFIX="$dir/wineprefix"
        kobachi_start_session
    ) || { log "shard $1: the Wine session did not start"; return 1; }
}

# Tries to start a shard this many times; between tries the shard's wineserver
# and Xvfb are stopped and its prefix is copied afresh.
KOBACHI_SHARD_TRIES=3

# Starts shard $1 (see kobachi_try_shard) and writes its env file, which
# tools/wine-shard reads. A start that fails (a desktop that never appeared
# on a loaded machine) is tried again from scratch before the shard gives up.
kobachi_start_shard() { # number
    local dir="$KOBACHI_SHARDS/$1"
    mkdir -p "$dir"
    kobachi_stop_shard "$1"
    local try=1
    until kobachi_try_shard "$1"; do
        kobachi_stop_shard "$1"
        WINEPREFIX="$dir/wineprefix" wineserver -w 2>/dev/null || true
        if [ "$try" -ge "$KOBACHI_SHARD_TRIES" ]; then
            log "shard $1: gave up after $try tries"
            return 1
        fi
        try=$((try + 1))
        log "shard $1: starting it again from a fresh copy of the prefix (try $try of $KOBACHI_SHARD_TRIES)"
        rm -rf "$dir/wineprefix"
    done
    [ "$try" -eq 1 ] || log "shard $1: started at try $try"
    local display
    display=":$(head -n 1 "$dir/display")"
    # All a Wine process of the shard needs, so that a test started by hand
    # under ctest runs as it does under tools/test.
    printf '%s\n' "DISPLAY=$display" "WINEPREFIX=$dir/wineprefix" "WINEARCH=$WINEARCH" "LANG=$LANG" \
        "WINEDEBUG=$WINEDEBUG" "WINEDLLOVERRIDES=\"$WINEDLLOVERRIDES\"" >"$dir/env"
}

# Starts shards 1 to $1 side by side and writes the resource spec that offers
# them to ctest (--resource-spec-file).
kobachi_start_shards() { # count
    local n failed=0
    local pids=()
    for n in $(seq 1 "$1"); do
        kobachi_start_shard "$n" &
        pids+=($!)
    done
    for n in "${pids[@]}"; do wait "$n" || failed=1; done
    local ids=""
    for n in $(seq 1 "$1"); do ids+="${ids:+, }{\"id\": \"$n\", \"slots\": 1}"; done
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktop": [%s]}]}\n' "$ids" \
        >"$KOBACHI_SHARDS/resources.json"
    return "$failed"
}

kobachi_stop_shards() {
    local dir
    for dir in "$KOBACHI_SHARDS"/*/; do
        [ -d "$dir" ] && kobachi_stop_shard "$(basename "$dir")"
    done
}
