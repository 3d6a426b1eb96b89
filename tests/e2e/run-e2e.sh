#!/usr/bin/env bash
# The real program in an X server of its own under a small window manager, driven with xdotool as a user would:
# accept the splash window, New Land (F7), find the first row with Ctrl+F and type a new value over it, find the
# second row and type over it too, undo that with Ctrl+Z, Save (Ctrl+S) and compare the saved "land unit.fbi"
# byte for byte; Up goes back to the first row, and F1 there shows its help in a message box titled "Nirb"; a
# value of the wrong kind typed is counted in the caption, Ctrl+. goes back to it, and typing and undo update the count;
# Save As over another unit; Insert adds a field and Ctrl+Shift+Delete removes another, saved as those lines;
# File > Exit stores the window placement, and a second start opens the main window at the stored place and size.
# A third start opens a fixture mod given on the command line; in its field table (Ctrl+T) one field of its three
# units is raised by "*2", Save All (Ctrl+Shift+S) writes them, and each file is compared byte for byte with the
# one expected, which differs from the fixture in its changed line alone. A fourth start opens a unit of that mod,
# goes to its weapon (F12), changes the weapon's damage, renames it (F2), saves all and compares every file.
#
# Usage: run-e2e.sh PROGRAM DATA_FOLDER SCREENSHOT_FOLDER TEST_DATA_FOLDER
# A screenshot is taken at every step; when the test fails they are kept in SCREENSHOT_FOLDER as PNG files.
# Everything runs in a temporary folder, with its own HOME and XDG folders; nothing of the user's is touched.
set -uo pipefail

if [[ $# -ne 4 ]]; then
    echo "usage: $0 PROGRAM DATA_FOLDER SCREENSHOT_FOLDER TEST_DATA_FOLDER" >&2
    exit 2
fi
program=$(realpath "$1")
data=$(realpath "$2")
shots_out=$3
test_data=$(realpath "$4")
here=$(dirname "$(realpath "$0")")

# X clients on Linux reach a display through an abstract socket first, and abstract sockets belong to the network
# namespace, not to the file system: on a machine where another X server (another test run, another sandbox)
# holds the same display number, the window manager and the program would talk to that server instead of ours.
# A network namespace of our own keeps the display private; where one cannot be made, the run goes on as it is.
if [[ -z ${NIRB_E2E_ISOLATED:-} ]] && command -v unshare >/dev/null && unshare --net true 2>/dev/null; then
    NIRB_E2E_ISOLATED=1 exec unshare --net "$0" "$@"
fi

# Seconds one step may take (the sanitizer build on a busy machine is slow), and the whole run at most, so that
# the test ends, and cleans up, before CTest's own timeout would kill it.
step_timeout=${NIRB_E2E_STEP_TIMEOUT:-30}
deadline=$((SECONDS + ${NIRB_E2E_TOTAL_TIMEOUT:-240}))

new_value=e2etank
# The placement written for the second start, in twips (15 to a pixel): 600 x 500 pixels at 100, 80.
stored_left=1500 stored_top=1200 stored_width=9000 stored_height=7500

log() { printf 'e2e: %s\n' "$*"; }

for tool in Xvfb openbox xdotool xprop xwininfo xwd; do
    command -v "$tool" >/dev/null || { log "FAILED: $tool is missing (make deps-test installs it)"; exit 1; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/nirb-e2e.XXXXXX") || exit 1
work=$tmp/work
mkdir -p "$work" "$tmp/shots" "$tmp/home" "$tmp/config" "$tmp/cache" "$tmp/data" "$tmp/state"
mkdir -m 700 "$tmp/runtime"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache XDG_DATA_HOME=$tmp/data
export XDG_STATE_HOME=$tmp/state XDG_RUNTIME_DIR=$tmp/runtime
# The system folders as the base directory rules give them, whatever the caller set: the window manager finds
# its theme and configuration there, and ends when it finds none.
export XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg
unset QT_QPA_PLATFORM XAUTHORITY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
settings=$XDG_CONFIG_HOME/Nirb/Nirb.conf

xvfb_pid='' wm_pid='' nirb_pid='' passed=0 shot_number=0
rm -rf "$shots_out"

# True while the process runs (an ended child that has not been waited for is no longer running).
running() {
    local fields
    [[ -n $1 ]] && read -r -a fields 2>/dev/null <"/proc/$1/stat" && [[ ${fields[2]} != Z ]]
}

stop() {
    local pid=$1 i
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null
    for ((i = 0; i < 50; i++)); do
        running "$pid" || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

to_png() {
    local python=/usr/bin/python3
    [[ -x $python ]] || python=$(command -v python3) || return 1
    "$python" "$here/xwd-to-png.py" "$1" "$2"
}

show_log() {
    [[ -s $2 ]] || return 0
    log "$1:"
    tail -n 40 "$2" | sed 's/^/    /'
}

cleanup() {
    stop "$nirb_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    if ((!passed)); then
        local shot name
        mkdir -p "$shots_out"
        for shot in "$tmp"/shots/*.xwd; do
            [[ -e $shot ]] || continue
            name=${shot##*/}
            to_png "$shot" "$shots_out/${name%.xwd}.png" 2>/dev/null || cp "$shot" "$shots_out/"
        done
        cp "$tmp"/*.log "$shots_out/" 2>/dev/null
        show_log "the program's output" "$tmp/nirb.log"
        show_log "the window manager's output" "$tmp/wm.log"
        show_log "the X server's output" "$tmp/xvfb.log"
        log "screenshots of each step and the logs: $shots_out"
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'log "interrupted"; exit 1' INT TERM HUP

# A screenshot of the whole screen, named after the step.
shot() {
    [[ -n ${DISPLAY:-} ]] || return 0
    shot_number=$((shot_number + 1))
    sleep 0.2 # a window just shown is painted a moment later
    timeout 10 xwd -root -silent -out "$tmp/shots/$(printf '%02d' "$shot_number")-$1.xwd" 2>/dev/null ||
        log "no screenshot for $1"
}

fail() {
    log "FAILED: $*"
    shot failure
    exit 1
}

# Runs the command until it succeeds; false after the step timeout. Fails at once when the X server, the window
# manager or the program ends meanwhile.
wait_until() {
    local end=$((SECONDS + step_timeout))
    ((end < deadline)) || end=$deadline
    until "$@"; do
        running "$xvfb_pid" || fail "the X server ended"
        [[ -z $wm_pid ]] || running "$wm_pid" || fail "the window manager ended"
        if [[ -n $nirb_pid ]] && ! running "$nirb_pid"; then
            local status=0
            wait "$nirb_pid" || status=$?
            nirb_pid=''
            fail "the program ended unasked, with status $status"
        fi
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

press() { timeout 10 xdotool key --delay 40 "$@" || fail "could not press $*"; }
type_text() { timeout 10 xdotool type --delay 40 "$1" || fail "could not type $1"; }
activate() { timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || fail "could not activate window $1"; }

# The first visible window that matches the xdotool search, in $found.
found=''
find_window() {
    found=$(timeout 5 xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
    [[ -n $found ]]
}
no_window() { ! find_window "$@"; }

# A drop-down menu of the program is open: a window of the popup menu type or, as Qt makes a menu's window
# again without that type once a file dialog has been shown, another override-redirect window of the program.
menu_open() {
    local window
    for window in $(timeout 5 xdotool search --onlyvisible --classname '^nirb$' 2>/dev/null); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_POPUP_MENU' && return 0
        [[ $window != "${main:-}" ]] &&
            timeout 5 xwininfo -id "$window" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}

# The window's outer bounds, frame included, in pixels, in $outer ("left top width height").
outer=''
measure_outer() {
    local info x y width height extents left=0 right=0 top=0 bottom=0
    info=$(timeout 5 xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    width=$(sed -n 's/^ *Width: *//p' <<<"$info")
    height=$(sed -n 's/^ *Height: *//p' <<<"$info")
    [[ -n $x && -n $y && -n $width && -n $height ]] || return 1
    extents=$(timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)
    if [[ $extents =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]]; then
        left=${BASH_REMATCH[1]} right=${BASH_REMATCH[2]} top=${BASH_REMATCH[3]} bottom=${BASH_REMATCH[4]}
    fi
    outer="$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}
outer_is() { measure_outer "$1" && [[ $outer == "$2" ]]; }

# Starts the program in the working folder with the given arguments.
start_program() {
    (cd "$work" && exec "$program" "$@") >>"$tmp/nirb.log" 2>&1 &
    nirb_pid=$!
}

# Accepts the splash window with Enter and gives back the main window in $main.
accept_splash() {
    wait_until find_window --classname '^nirb$' || fail "no splash window appeared"
    local splash=$found
    activate "$splash"
    shot "$1-splash"
    press Return
    # The caption names the file given, once it is open.
    wait_until find_window --name '^NIRB \(Unit Field Editor\)' || fail "no main window appeared after OK"
    main=$found
    activate "$main"
    shot "$1-main-window"
}

# File > Exit through the keyboard; the program must end by itself, successfully.
exit_program() {
    activate "$main"
    press alt+f
    wait_until menu_open || fail "Alt+F opened no File menu"
    shot "$1-file-menu"
    press x
    local pid=$nirb_pid
    nirb_pid='' # it is meant to end now
    wait_until ended_pid "$pid" || { nirb_pid=$pid; fail "the program did not end after File > Exit"; }
    local rc=0
    wait "$pid" || rc=$?
    ((rc == 0)) || fail "the program ended with status $rc after File > Exit"
}
ended_pid() { ! running "$1"; }

# One value of the [Settings] group of the settings file.
setting() {
    tr -d '\r' <"$settings" | awk -v key="$1" '
        /^\[/ { inside = ($0 == "[Settings]"); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }'
}

# The stored placement must be the outer bounds the window had on the screen (to the pixel), given in pixels.
check_stored_placement() {
    local bounds key value i=0
    read -r -a bounds <<<"$1"
    for key in MainLeft MainTop MainWidth MainHeight; do
        value=$(setting "$key")
        [[ $value =~ ^-?[0-9]+(\.[0-9]+)?$ ]] || fail "$key in [Settings] of Nirb.conf is '$value', not a number"
        awk -v v="$value" -v p="${bounds[i]}" 'BEGIN { d = v - p * 15; exit !(d > -15 && d < 15) }' ||
            fail "$key in Nirb.conf is $value twips, but the window's was ${bounds[i]} pixels"
        i=$((i + 1))
    done
}

# --- The working folder: the catalog and the three templates -------------------------------------------------
for file in "nirb.cfg" "land unit.cfg" "sea unit.cfg" "air unit.cfg"; do
    cp "$data/$file" "$work/" || fail "no $file in $data"
done
template=$work/"land unit.cfg"
saved=$work/"land unit.fbi"

# The first row of the template is the one edited; the catalog must document it, so that F1 has help to show.
# The second row is edited and the edit undone.
field_names=$(tr -d '\r' <"$template" | awk '
    /^[ \t]*\{[ \t]*$/ { inside = 1; next }
    inside && rows < 2 { sub(/^[ \t]+/, ""); sub(/=.*/, ""); print; rows++ }')
first_field=$(sed -n 1p <<<"$field_names")
second_field=$(sed -n 2p <<<"$field_names")
[[ -n $first_field && -n $second_field ]] || fail "the land template has fewer than two rows"
tr -d '\r' <"$work/nirb.cfg" | awk -F';' -v field="$first_field" '
    index($1, field "=") == 1 && $3 != "" { documented = 1 } END { exit !documented }' ||
    fail "the catalog has no help for $first_field, the template's first row"

# What Save must write: the template's rows in order, the first with the new value, in the fixed layout
# (CR LF line ends, a tab before each row and each brace).
expected=$tmp/expected.fbi
{
    printf '[UNITINFO]\r\n\t{\r\n'
    tr -d '\r' <"$template" | awk -v value="$new_value" '
        /^[ \t]*\{[ \t]*$/ { inside = 1; next }
        /^[ \t]*\}[ \t]*$/ { inside = 0; next }
        inside {
            sub(/^[ \t]+/, ""); sub(/[ \t]+$/, "")
            if (!edited) { sub(/=.*/, "=" value ";"); edited = 1 }
            printf "\t%s\r\n", $0
        }'
    printf '\t}\r\n'
} >"$expected"
cmp -s "$expected" "$template" && fail "the expected file does not differ from the template"

# --- An X server on a free display, and a window manager -----------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() { [[ $(wc -l <"$tmp/display") -ge 1 ]]; }
wait_until display_known || fail "the X server did not start"
DISPLAY=:$(head -n 1 "$tmp/display")
export DISPLAY
log "X server on $DISPLAY"

# The window manager is started again when it ends while it starts up (seen once on a CI machine), the last
# time with a configuration and theme of our own in case the system's cannot be read. Where no window manager
# can run at all, the test cannot do what it is for and says it is skipped, with the window manager's output.
own_wm_config() {
    local theme=$XDG_DATA_HOME/themes/nirb-e2e/openbox-3
    mkdir -p "$theme"
    printf '%s\n' 'border.width: 1' 'padding.width: 2' 'window.active.title.bg: flat solid' \
        'window.active.title.bg.color: #3465a4' 'window.inactive.title.bg: flat solid' \
        'window.inactive.title.bg.color: #888a85' 'window.active.label.text.color: #ffffff' \
        'window.inactive.label.text.color: #ffffff' >"$theme/themerc"
    printf '%s\n' '<?xml version="1.0"?>' '<openbox_config xmlns="http://openbox.org/3.4/rc">' \
        '<theme><name>nirb-e2e</name></theme>' '</openbox_config>' >"$tmp/openbox-rc.xml"
}
wm_ready() { timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for attempt in 1 2 3; do
    wm_options=()
    if ((attempt == 3)); then
        own_wm_config
        wm_options=(--config-file "$tmp/openbox-rc.xml")
    fi
    openbox --sm-disable "${wm_options[@]}" >>"$tmp/wm.log" 2>&1 &
    wm_pid=$!
    for ((i = 0; i < 10 * step_timeout; i++)); do
        wm_ready && break 2
        running "$wm_pid" || break
        sleep 0.1
    done
    running "$wm_pid" && fail "the window manager did not start"
    wait "$wm_pid"
    log "the window manager ended with status $? while it started (attempt $attempt)"
    wm_pid=''
done
if [[ -z $wm_pid ]]; then
    log "SKIPPED: no window manager can run on this machine"
    show_log "the window manager's output" "$tmp/wm.log"
    passed=1 # nothing of the program's to keep
    exit 77
fi

# --- First start: New Land, edit, save, F1, Save As over another unit, exit -------------------------------
start_program
accept_splash 1
log "main window is up"

press F7
wait_until find_window --name '^NIRB \(Unit Field Editor\) +land unit\.fbi$' ||
    fail "F7 did not open the land template (no land unit.fbi in the caption)"
shot 1-new-land

# Ctrl+F, a field name and Return: the find box closes and the row's value is selected, so typing replaces it.
find_field() {
    activate "$main"
    press ctrl+f
    wait_until find_window --name '^Find$' || fail "Ctrl+F opened no find box"
    activate "$found"
    type_text "$1"
    shot "1-find-$1"
    press Return
    wait_until no_window --name '^Find$' || fail "Return did not close the find box for $1"
    activate "$main"
}
find_field "$first_field"
type_text "$new_value"
shot 1-typed
find_field "$second_field"
type_text "e2eundone"
shot 1-typed-second
press ctrl+z
shot 1-undone
press ctrl+s
saved_as_expected() { cmp -s "$expected" "$saved"; }
if ! wait_until saved_as_expected; then
    if [[ -e $saved ]]; then
        log "saved file differs from the expected one:"
        cmp "$expected" "$saved"
        diff <(od -c "$expected") <(od -c "$saved") | head -n 20
    fi
    fail "Ctrl+S did not save the expected land unit.fbi"
fi
shot 1-saved
log "land unit.fbi saved byte for byte as expected"

# Ctrl+Z left the focus on the second row; Up goes back to the first.
press Up F1
wait_until find_window --name '^Nirb$' || fail "F1 on $first_field showed no message box titled Nirb"
box=$found
owner=$(timeout 5 xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null)
[[ $owner == *"window id # $(printf '0x%x' "$main")" ]] || fail "the help box does not belong to the main window ($owner)"
shot 1-field-help
activate "$box"
press Return
wait_until no_window --name '^Nirb$' || fail "Enter did not close the help box"
log "F1 showed the help box, Enter closed it"

# Down from the first row walks past the explosion and weapon rows without changing them: the file Ctrl+S
# writes again is the one saved before, and the caption carries no mark of unsaved changes.
activate "$main"
press ctrl+Home
press $(printf 'Down %.0s' {1..70})
shot 1-walked-down
# The file taken away on disk is said at once; the unit stays open, and Ctrl+S writes it again.
rm -f "$saved"
wait_until find_window --name '^Nirb$' || fail "the file deleted on disk was not said"
activate "$found"
press Return
wait_until no_window --name '^Nirb$' || fail "Enter did not close the message of the deleted file"
activate "$main"
press ctrl+s
wait_until saved_as_expected || fail "walking down the rows with Down changed the unit"
wait_until find_window --name '^NIRB \(Unit Field Editor\) +land unit\.fbi$' ||
    fail "the caption does not name land unit.fbi without a changed mark"
log "Down through the choice rows changed nothing: saved byte for byte as before"

# A value of the wrong kind is a problem, counted in the caption as it is typed; Ctrl+. from the row above goes
# back to it with its value selected, and typing a number over it clears the count. Two undos then leave the
# unit as it was saved.
problem_caption='^NIRB \(Unit Field Editor\) +land unit\.fbi \*  \(1 problem\)$'
find_field FootprintX
type_text "wide"
wait_until find_window --name "$problem_caption" || fail "a FootprintX of 'wide' was not counted in the caption"
shot 1-problem
press Up ctrl+period
type_text "4"
wait_until find_window --name '^NIRB \(Unit Field Editor\) +land unit\.fbi \*$' ||
    fail "Ctrl+. did not select the value of the row with the problem, or typing a number over it kept the count"
press ctrl+z
wait_until find_window --name "$problem_caption" || fail "Ctrl+Z did not bring the problem back"
press ctrl+z
wait_until find_window --name '^NIRB \(Unit Field Editor\) +land unit\.fbi$' || fail "the second Ctrl+Z kept the count"
shot 1-problem-undone
log "a problem typed was counted in the caption, Ctrl+. went back to it, typing fixed it, undo brought it back"

# Save As a name typed without an extension whose ".fbi" file exists already: the editor asks before it
# replaces another unit, and Yes writes the unit there.
other=$work/copy.fbi
printf '[UNITINFO]\r\n\t{\r\n\tName=Theirs;\r\n\t}\r\n' >"$other"
activate "$main"
press alt+f
wait_until menu_open || fail "Alt+F opened no File menu"
press a
dialog_active() {
    local active
    active=$(timeout 5 xdotool getactivewindow 2>/dev/null) && [[ -n $active && $active != "$main" ]]
}
wait_until dialog_active || fail "File > Save As showed no file dialog"
shot 1-save-as-dialog
press ctrl+a
type_text "$work/copy"
press Return
wait_until find_window --name '^Nirb$' || fail "Save As over an existing copy.fbi asked nothing"
activate "$found"
shot 1-replace-question
grep -q 'Name=Theirs' "$other" || fail "copy.fbi was replaced before the question was answered"
press alt+y
copied_as_expected() { cmp -s "$expected" "$other"; }
wait_until copied_as_expected || fail "Yes did not save the unit over copy.fbi"
wait_until no_window --name '^Nirb$' || fail "the question stayed open after Yes"
shot 1-saved-as
log "Save As over an existing copy.fbi asked first, and Yes saved the unit there"

# Insert opens the Add Field box on the first row; a name typed in any letter case and Return add the catalog's
# field after that row with its default. Ctrl+Shift+Delete on the second row removes it. Saved into the unit's
# own text, the file differs by exactly those two lines.
with_fields=$tmp/with-fields.fbi
awk 'NR == 3 { print; printf "\tCanfly=1;\r\n"; next } NR == 4 { next } { print }' "$expected" >"$with_fields"
find_field "$first_field"
press Insert
wait_until find_window --name '^Add Field$' || fail "Insert opened no Add Field box"
activate "$found"
type_text "canfly"
shot 1-add-field
press Return
wait_until no_window --name '^Add Field$' || fail "Return did not add the field and close the Add Field box"

activate "$main"
find_field "$second_field"
press ctrl+shift+Delete
shot 1-removed-field
press ctrl+s
added_as_expected() { cmp -s "$with_fields" "$other"; }
if ! wait_until added_as_expected; then
    diff <(od -c "$with_fields") <(od -c "$other") | head -n 20
    fail "the unit with Canfly added and $second_field removed was not saved as expected"
fi
shot 1-saved-fields
log "Insert added Canfly, Ctrl+Shift+Delete removed $second_field, and the save changed only those lines"

measure_outer "$main" || fail "could not measure the main window"
on_screen=$outer
exit_program 1
[[ -f $settings ]] || fail "File > Exit stored no settings (no $settings)"
check_stored_placement "$on_screen"
log "File > Exit stored the placement (left, top, width, height: $on_screen pixels)"

# --- Second start: the stored size comes back -----------------------------------------------------------------
tr -d '\r' <"$settings" | awk -v l="$stored_left" -v t="$stored_top" -v w="$stored_width" -v h="$stored_height" '
    /^MainLeft=/ { $0 = "MainLeft=" l } /^MainTop=/ { $0 = "MainTop=" t }
    /^MainWidth=/ { $0 = "MainWidth=" w } /^MainHeight=/ { $0 = "MainHeight=" h } { print }' >"$tmp/Nirb.conf"
mv "$tmp/Nirb.conf" "$settings"
want="$((stored_left / 15)) $((stored_top / 15)) $((stored_width / 15)) $((stored_height / 15))"
start_program
accept_splash 2
wait_until outer_is "$main" "$want" ||
    fail "the main window's outer bounds are $outer pixels (left, top, width, height), not the stored $want"
log "second start: the main window's outer bounds are $want pixels, as stored"
exit_program 2
check_stored_placement "$want"

# --- Third start: a mod, one field of three units raised by *2 in the field table, Save All ------------------
mod=$work/mod
cp -R "$test_data/e2e-mod" "$mod" || fail "no e2e-mod in $test_data"
saved_mod=$test_data/e2e-mod-saved
mod_units=(units/armtank.fbi units/ARMLAB.FBI units/sub/corscout.fbi)
for unit in "${mod_units[@]}"; do
    cmp -s "$mod/$unit" "$saved_mod/$unit" && fail "the expected $unit does not differ from the fixture's"
done
start_program "$mod"
accept_splash 3
press ctrl+t
wait_until find_window --name '^Field Table$' || fail "Ctrl+T opened no field table over the mod given"
table=$found
activate "$table"
shot 3-field-table

# The name box has the focus: the field's name and Return add its column.
type_text BuildTime
press Return
shot 3-column-added
# Shift+Tab from the set box (Alt+S) reaches the cells; End goes to the last column, the new one, on the first
# unit, and Shift+Down twice selects down to the third: the field's cell of all three.
press alt+s shift+Tab End shift+Down shift+Down
shot 3-cells-selected
press alt+s
type_text '*2'
press Return
shot 3-cells-set
press ctrl+shift+s
saved_mod_as_expected() {
    local unit
    for unit in "${mod_units[@]}"; do
        cmp -s "$saved_mod/$unit" "$mod/$unit" || return 1
    done
}
if ! wait_until saved_mod_as_expected; then
    for unit in "${mod_units[@]}"; do
        cmp -s "$saved_mod/$unit" "$mod/$unit" && continue
        log "$unit differs from the expected file:"
        diff <(od -c "$saved_mod/$unit") <(od -c "$mod/$unit") | head -n 20
    done
    fail "Save All did not write the three units with BuildTime doubled, byte for byte"
fi
shot 3-saved-all
log "the field table raised BuildTime of three units by *2, and Save All wrote only those lines"
activate "$main"
exit_program 3

# --- Fourth start: a unit's weapon, its damage changed and saved, the weapon renamed across the mod ------------
# The mod of the last start comes back beside the unit given. F12 on the unit's Weapon1 row opens the weapon's
# file at its heading; its [DAMAGE] default is typed over and saved (Ctrl+S); F2 renames the weapon the cursor is
# in, in its file and in every unit naming it, and Save All writes them: each file of the mod is compared byte
# for byte with the one expected.
renamed_mod=$test_data/e2e-mod-renamed
start_program "$mod/units/armtank.fbi"
accept_splash 4
caption_has() { [[ $(xdotool getwindowname "$main" 2>/dev/null) == *"$1"* ]]; }
wait_until caption_has armtank.fbi || fail "the unit given was not opened"
find_field Weapon1
press F12
wait_until caption_has guns.tdf || fail "F12 on Weapon1 did not open the weapon's file"
shot 4-weapon-file
find_field default
type_text 25
press ctrl+s
damage_saved() { tr -d '\r' <"$mod/weapons/guns.tdf" | grep -qx $'\t\tdefault=25;'; }
wait_until damage_saved || fail "the weapon's damage typed over was not saved"
log "F12 opened the unit's weapon at its heading, and its damage was typed over and saved"
# The panel must have read the mod before a rename is taken.
sleep 1
press F2
wait_until find_window --name '^Rename Weapon$' || fail "F2 opened no rename of the weapon"
activate "$found"
type_text E2E_CANNON
shot 4-rename
press Return
wait_until find_window --name '^Nirb$' || fail "the rename said nothing"
activate "$found"
press Return
wait_until no_window --name '^Nirb$' || fail "the rename's message did not close"
activate "$main"
press ctrl+shift+s
renamed_as_expected() {
    cmp -s "$renamed_mod/weapons/guns.tdf" "$mod/weapons/guns.tdf" &&
        cmp -s "$renamed_mod/units/armtank.fbi" "$mod/units/armtank.fbi" &&
        cmp -s "$saved_mod/units/ARMLAB.FBI" "$mod/units/ARMLAB.FBI" &&
        cmp -s "$saved_mod/units/sub/corscout.fbi" "$mod/units/sub/corscout.fbi"
}
if ! wait_until renamed_as_expected; then
    for file in weapons/guns.tdf units/armtank.fbi; do
        cmp -s "$renamed_mod/$file" "$mod/$file" && continue
        log "$file differs from the expected file:"
        diff <(od -c "$renamed_mod/$file") <(od -c "$mod/$file") | head -n 20
    done
    fail "Save All did not write the weapon's new name into its file and its unit alone, byte for byte"
fi
shot 4-saved-all
log "F2 renamed the weapon, and Save All wrote its header and the unit naming it, and nothing else"
activate "$main"
exit_program 4

passed=1
log "passed in $SECONDS s"
