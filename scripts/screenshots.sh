#!/usr/bin/env bash
# Takes the screenshots that the README shows: the console with its log, the document browser,
# the document editor and the message reader, as a user sees them against the stand-in
# server's demo data. Run it again when the windows change.
#
# Installs what is missing (the build's packages, and Xvfb, xdotool, ImageMagick and optipng),
# builds, makes a fresh server state under build/screenshots-state with the demo database
# (alice, bob and carol, with generated passwords that only this script sees), lets alice's
# actions be audited so that the console's log shows them, and starts the server and the
# client on an X display of its own. It logs on as alice, opens each window in turn, captures
# it and writes docs/screenshots/*.png; then it takes each of those windows again at the size
# windows open at (*-opening.png), and opens the other windows and dialogs, each captured at the
# size it opens at (*-opening.png) and closed again; the wizards page by page. Menus are driven from the keyboard, lists by typing
# an item's name; the first row of a side pane is clicked where it stands in a window of the
# size below. Each window is waited for by its title, so a change that breaks a step stops
# the script with the step named.
#
#   BUILD_DIR       the build folder (default: build/)
#   SCREEN_DISPLAY  the X display number to use (default: 99)
set -euo pipefail
shopt -s inherit_errexit
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
state=$build/screenshots-state
out=$top/docs/screenshots
display=:${SCREEN_DISPLAY:-99}
window_size=(900 560)
opening_size=(640 480) # Settings::DefaultWidth and DefaultHeight
source "$top/scripts/standin.sh"

"$top/scripts/install-deps.sh"
"$top/scripts/install-deps.sh" xvfb xdotool imagemagick optipng
BUILD_DIR=$build "$top/scripts/build.sh" >/dev/null
client=$build/application/QuorvaneClient

# Everything this script starts is stopped however it ends.
xvfb_pid=
client_pid=
cleanup() {
  [[ -n $client_pid ]] && kill "$client_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  standin_stop "$state"
}
trap cleanup EXIT

# A fresh server with the demo data; alice audits everything (audit and detail bits 1 to 20).
standin_stop "$state"
rm -rf "$state"
standin_prepare "$state"
passwords=$(standin_demo "$state" alice bob carol)
password=
while read -r name secret; do
  [[ $name == alice ]] && password=$secret
done < <(printf '%s\n' "$passwords")
unset passwords
standin_start "$state"
standin_control "$state" "audits alice 2097150" >/dev/null

# The client's own home, settings and temporary folders, its settings pointing at the server.
home=$state/client
mkdir -p "$home/.config/Keltorin" "$home/tmp" "$home/runtime"
chmod 700 "$home/runtime"
{
  printf '[NetworkSettings]\nServerName=localhost\nServerPort=%s\n\n' "$(standin_port "$state")"
  cat "$state/client-settings.ini"
} >"$home/.config/Keltorin/QuorvaneClient.conf"

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.2
done
# An X server already on that display would be driven instead of ours: stop.
kill -0 "$xvfb_pid" 2>/dev/null || { echo "screenshots.sh: display $display is taken; set SCREEN_DISPLAY" >&2; exit 1; }

# The web engine's sandbox does not run for root: without it there.
((EUID == 0)) && export QTWEBENGINE_DISABLE_SANDBOX=1
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/runtime TMPDIR=$home/tmp \
  SSL_CERT_FILE=$state/ca.pem "$client" >"$state/client.log" 2>&1 &
client_pid=$!

# The id of the visible window whose title matches, once it shows (at most 30 s).
window() {
  local id
  if ! id=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1); then
    import -window root "$state/failure.png" || true
    echo "screenshots.sh: no window titled like '$1' ($2); the screen is in $state/failure.png" >&2
    exit 1
  fi
  echo "$id"
}

# The window of that title, at the screenshots' size, raised and with the keyboard focus.
bring_up() {
  local id
  id=$(window "$1" "$2")
  xdotool windowsize "$id" "${window_size[@]}" windowraise "$id"
  xdotool windowfocus --sync "$id"
  sleep 1
  echo "$id"
}

# menu MENU_INDEX DOWN... : opens the menu bar's menu at that index from the keyboard, then
# presses each of the keys given and Return.
menu() {
  local index=$1
  shift
  xdotool key alt
  sleep 0.3
  for ((i = 0; i < index; ++i)); do xdotool key Right; done
  xdotool key Down "$@" Return
  sleep 1
}

# capture ID NAME: the window's picture as docs/screenshots/NAME.png, as small as it goes.
capture() {
  xdotool windowraise "$1"
  sleep 1
  import -window "$1" "$out/$2.png"
  optipng -quiet -o5 -strip all "$out/$2.png"
}

mkdir -p "$out"

# The console: its log on, then the logon as alice.
console=$(bring_up '^Console$' "the console at start")
menu 2                      # View > View Log
menu 1                      # Edit > Network Settings...
dialog=$(window '^Network Settings$' "the network settings dialog")
capture "$dialog" network-settings-opening
xdotool windowfocus --sync "$dialog" key Escape
xdotool windowfocus --sync "$console"
menu 0                      # File > Log On...
dialog=$(window '^Log On$' "the logon dialog")
capture "$dialog" logon-opening
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 alice
xdotool key Tab
printf '%s' "$password" | xdotool type --delay 20 --file -
unset password
# Under Xvfb the first Return after typing is sometimes lost: it is pressed until the dialog goes.
for _ in 1 2 3; do
  sleep 1
  xdotool search --onlyvisible --name '^Log On$' >/dev/null || break
  xdotool windowfocus --sync "$dialog" key Return
done
window '^Console \[' "the console after the logon" >/dev/null

# The document browser: the home folder, then Projects.
menu 0 Down Right Down Down # File > New > Document Browser
browser=$(bring_up '^Document Browser' "the document browser")
xdotool mousemove --window "$browser" 70 76 click 1   # the side pane's first row: Home Folder
sleep 2
xdotool mousemove --window "$browser" 600 500 click 1 # the main pane
xdotool type --delay 30 Projects
xdotool key Return
sleep 2

# The document editor on "Project plan", opened from the browser.
xdotool mousemove --window "$browser" 600 500 click 1
sleep 1.5
xdotool type --delay 30 'Project plan'
xdotool key Return
editor=$(bring_up '^Project plan' "the document editor")
capture "$editor" document-editor
capture "$browser" document-browser

# The message browser and a reader on the reply that bob sent.
xdotool windowfocus --sync "$console"
menu 0 Down Right Down      # File > New > Message Browser
messages=$(bring_up '^Message Browser' "the message browser")
xdotool mousemove --window "$messages" 70 71 click 1  # the side pane's first row: Messages
sleep 2
# The list's second row, which is bob's reply (rows chosen from the keyboard do not enable the
# message commands: it is clicked).
xdotool mousemove --window "$messages" 440 112 click 1
sleep 1
menu 1                      # Edit > Edit Message
# A message's window title begins with the isolation mark around its subject: found unanchored.
reader=$(bring_up 'RE: Welcome' "the message reader")
capture "$reader" message-reader

capture "$console" console

# The same windows again at the size every window opens at, to see that each shows its columns
# and controls whole there.
for each in console:"$console" document-browser:"$browser" document-editor:"$editor" \
  message-browser:"$messages" message-reader:"$reader"; do
  xdotool windowsize "${each#*:}" "${opening_size[@]}"
  sleep 1
  capture "${each#*:}" "${each%%:*}-opening"
done
# dismiss ID: closes the dialog of that id from the keyboard, and waits until it has gone.
dismiss() {
  xdotool windowfocus --sync "$1" key Escape
  for _ in $(seq 20); do
    xdotool search --onlyvisible --name . | grep -qx "$1" || break
    sleep 0.5
  done
  sleep 1
}

# opened TITLE NAME STEP: waits for the window of that title, which opens at its own size, and
# captures it as NAME-opening.png.
opened() {
  local id
  id=$(window "$1" "$3")
  capture "$id" "$2-opening"
  echo "$id"
}

# glance TITLE NAME WHAT: as opened, then closes the dialog again.
glance() {
  local id
  id=$(opened "$@")
  dismiss "$id"
}

# new_window STEP [NAME]: the id of a visible window (titled like NAME, when given) that was not
# in $shown, once it shows (at most 30 s).
new_window() {
  local id search=(--classname .)
  (($# > 1)) && search=(--name "$2")
  for _ in $(seq 60); do
    id=$(comm -13 <(printf '%s\n' "$shown") <(xdotool search --onlyvisible "${search[@]}" | sort) | head -1)
    [[ -n $id ]] && { echo "$id"; return; }
    sleep 0.5
  done
  echo "screenshots.sh: no new window ($1)" >&2
  exit 1
}

# The other windows, each as it opens. The console's own: the keys held, the restore and
# reset-password wizards.
xdotool windowfocus --sync "$console"
menu 0 Down Right Down Down Down Down # File > New > Document Keys
opened '^My Document Keyring' document-keys "the document keys" >/dev/null
xdotool windowfocus --sync "$console"
menu 0 Down Right Down Down Down Down Down # File > New > Folder Keys
opened '^My Folder Keyring' folder-keys "the folder keys" >/dev/null
xdotool windowfocus --sync "$console"
menu 3                      # Tools > Restore Document...
glance '^Restore Document Wizard' restore-document-wizard "the restore wizard"
xdotool windowfocus --sync "$console"
menu 3 Down                 # Tools > Reset Password...
glance '^Reset Password Wizard' reset-password-wizard "the reset-password wizard"

# The user and group browser with the group Team shown, its group dialogs and the users'
# selection. Its tool bar's buttons are clicked where they stand.
xdotool windowfocus --sync "$console"
menu 0 Down Right           # File > New > User/Group Browser
groups=$(window '^My Groups' "the user and group browser")
xdotool mousemove --window "$groups" 60 72 click 1 # the side pane's first row: Team
sleep 2
capture "$groups" user-group-browser-opening
xdotool mousemove --window "$groups" 105 42 click 1 # Edit Group
glance '^Edit Group$' edit-group "the edit group dialog"
xdotool mousemove --window "$groups" 30 42 click 1 # New Group
glance '^Create Group$' create-group "the create group dialog"
xdotool mousemove --window "$groups" 65 42 click 1 # New User: the users' selection
glance '^Select Users$' select-users "the select users dialog"

# The web browser.
xdotool windowfocus --sync "$console"
shown=$(xdotool search --onlyvisible --name . | sort)
menu 0 Down Right Down Down Down # File > New > Web Browser
# The new window, whatever its page has made of its title by now.
web=$(new_window "the web browser" ' \[localhost\]$')
capture "$web" web-browser-opening

# The keyring of "Project plan", chosen in the browser at the opening size, and its key wizards.
xdotool windowraise "$browser"
xdotool mousemove --window "$browser" 330 103 click 1 # the main pane's second row: Project plan
sleep 1
xdotool mousemove --window "$browser" 261 42 click 1 # Open Keyring
keyring=$(opened '^Project plan Document Keyring' document-keyring "the document keyring")
xdotool mousemove --window "$keyring" 30 42 click 1 # New
wizard=$(opened '^Create Document Key Wizard' create-document-key-wizard "the document key wizard")
for _ in $(seq 10); do # Next, to the page that chooses the users
  xdotool mousemove --window "$wizard" 662 576 click 1
  sleep 1
done
capture "$wizard" create-document-key-wizard-users-opening
dismiss "$wizard"
xdotool mousemove --window "$keyring" 80 93 click 1 # the first key
sleep 1
xdotool mousemove --window "$keyring" 213 42 click 1 # Set Expiration Date
wizard=$(opened '^Set Expiration Date Wizard' set-expiration-date-wizard "the expiration date wizard")
xdotool mousemove --window "$wizard" 505 457 click 1 # Next
sleep 1
capture "$wizard" set-expiration-date-wizard-date-opening
dismiss "$wizard"

# The other set wizards of the keyring of "Project plan" on its first key (still chosen), page by
# page, each selection page also as the choice that shows more of it leaves it; the expiration
# date wizard's last page. Pages are turned from the keyboard (Alt+N), choices clicked where
# they stand.
# pages ID NAME...: captures the wizard's page as NAME-opening, each further NAME after Next.
pages() {
  local id=$1 name
  shift
  capture "$id" "$1-opening"
  shift
  for name in "$@"; do
    xdotool windowfocus --sync "$id" key alt+n
    sleep 1
    capture "$id" "$name-opening"
  done
}
# chosen ID X Y NAME: clicks the wizard where given and captures it as NAME-opening.
chosen() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 1
  capture "$1" "$4-opening"
}
# set_wizard BUTTON TITLE NAME PAGE CHOICE_Y: opens the set wizard of the keyring's tool bar
# button at x BUTTON, captures its pages (NAME, NAME-PAGE, then NAME-PAGE-chosen after the
# click on its second choice at y CHOICE_Y, then NAME-confirmation) and closes it.
set_wizard() {
  local id
  xdotool mousemove --window "$ring" "$1" 42 click 1
  id=$(window "$2" "the wizard $3")
  pages "$id" "$3" "$3-$4"
  chosen "$id" 60 "$5" "$3-$4-chosen"
  pages "$id" "$3-$4-chosen" "$3-confirmation"
  dismiss "$id"
}
ring=$keyring
set_wizard 145 '^Set Active Hours Wizard' set-active-hours-wizard hours 113
set_wizard 179 '^Set Session Duration Wizard' set-session-duration-wizard duration 113
set_wizard 247 '^Set Passcode Wizard' set-passcode-wizard passcode 113
set_wizard 289 '^Set Document Version Wizard' set-document-version-wizard version 113
xdotool mousemove --window "$keyring" 213 42 click 1 # Set Expiration Date
wizard=$(window '^Set Expiration Date Wizard' "the expiration date wizard")
pages "$wizard" set-expiration-date-wizard set-expiration-date-wizard-date set-expiration-date-wizard-confirmation
dismiss "$wizard"

# The keyring of the folder Projects, chosen in the browser's home folder; then that of the
# folder Personal, which no one holds a key to, with its key wizard page by page: all users
# chosen, the wizard goes on to its last page.
xdotool windowraise "$browser"
xdotool mousemove --window "$browser" 60 76 click 1 # the side pane's first row: Home Folder
sleep 2
xdotool mousemove --window "$browser" 330 103 click 1 # the main pane's second row: Projects
sleep 1
xdotool mousemove --window "$browser" 261 42 click 1 # Open Keyring
opened '^Projects Folder Keyring' folder-keyring "the folder keyring" >/dev/null
xdotool windowraise "$browser"
xdotool mousemove --window "$browser" 330 76 click 1 # the main pane's first row: Personal
sleep 1
xdotool mousemove --window "$browser" 261 42 click 1 # Open Keyring
ring=$(window '^Personal Folder Keyring' "the keyring of Personal")
xdotool mousemove --window "$ring" 30 42 click 1 # New
wizard=$(window '^Create Folder Key Wizard' "the folder key wizard")
pages "$wizard" create-folder-key-wizard create-folder-key-wizard-permissions create-folder-key-wizard-active \
  create-folder-key-wizard-months create-folder-key-wizard-days create-folder-key-wizard-hours \
  create-folder-key-wizard-duration create-folder-key-wizard-expiration create-folder-key-wizard-passcode \
  create-folder-key-wizard-users
xdotool mousemove --window "$wizard" 215 525 click 1 # Include All
sleep 1
xdotool mousemove --window "$wizard" 467 525 click 1 # Add All
sleep 1
pages "$wizard" create-folder-key-wizard-users-chosen create-folder-key-wizard-confirmation
dismiss "$wizard"

# The restore wizard's later pages: the deleted "Old draft" chosen, to be restored into a folder
# chosen on the next page.
xdotool windowfocus --sync "$console"
menu 3                      # Tools > Restore Document...
wizard=$(window '^Restore Document Wizard' "the restore wizard")
xdotool windowfocus --sync "$wizard" key alt+n
sleep 1
capture "$wizard" restore-document-wizard-documents-opening
xdotool mousemove --window "$wizard" 100 250 click 1 # the first deleted document
sleep 1
chosen "$wizard" 60 418 restore-document-wizard-documents-chosen
pages "$wizard" restore-document-wizard-documents-chosen restore-document-wizard-folder
xdotool mousemove --window "$wizard" 100 150 click 1 # the first folder
sleep 1
pages "$wizard" restore-document-wizard-folder-chosen restore-document-wizard-confirmation
dismiss "$wizard"

# The message browser's search and options, and a new message: the Create Message dialog, then
# the message editor. Its tool bar's buttons are clicked where they stand.
xdotool windowraise "$messages"
xdotool mousemove --window "$messages" 410 42 click 1 # Search Messages
glance '^Search for Messages' message-search "the message search"
xdotool mousemove --window "$messages" 452 42 click 1 # Options
glance '^Message Browser Options' message-browser-options "the message browser options"
xdotool mousemove --window "$messages" 63 42 click 1 # New Message
dialog=$(opened '^Create Message$' create-message "the create message dialog")
xdotool windowfocus --sync "$dialog"
xdotool type --delay 30 'Fitting'
for _ in 1 2 3; do
  sleep 1
  xdotool search --onlyvisible --name '^Create Message$' >/dev/null || break
  xdotool windowfocus --sync "$dialog" key Return
done
opened 'Fitting' message-editor "the message editor" >/dev/null

# The document editor's find and options dialogs.
xdotool windowfocus --sync "$editor"
menu 1 Up Up                # Edit > Find...
glance '^Find Text$' find-text "the find dialog"
xdotool windowfocus --sync "$editor"
menu 6 Down                 # Tools > Options...
glance '^Document Editor Options$' document-editor-options "the document editor options"

# The document browser's dialogs in the folder Projects: its document search, a new folder and a
# new document, and the renames of a document and of a folder. Its tool bar's buttons are
# clicked where they stand at the opening size.
xdotool windowraise "$browser"
xdotool mousemove --window "$browser" 60 130 click 1 # the side pane's third row: Projects
sleep 1
xdotool mousemove --window "$browser" 301 42 click 1 # Search
glance '^Search for Documents in .Projects.$' folder-document-search "the folder document search"
xdotool mousemove --window "$browser" 30 42 click 1 # New Folder
glance '^Create Folder$' create-folder "the create folder dialog"
xdotool mousemove --window "$browser" 65 42 click 1 # New Document
glance '^Create Document$' create-document "the create document dialog"
xdotool mousemove --window "$browser" 330 103 click 1 # the main pane's second row: Project plan
sleep 1
xdotool mousemove --window "$browser" 220 42 click 1 # Rename
glance '^Rename Document$' rename-document "the rename document dialog"
xdotool mousemove --window "$browser" 330 76 click 1 # the main pane's first row: 2024
sleep 1
xdotool mousemove --window "$browser" 220 42 click 1 # Rename
glance '^Rename Folder$' rename-folder "the rename folder dialog"

# The document editor's replace, insert table and spell checker dialogs, its web pages with their
# Add URL dialog, and its revision history.
xdotool windowfocus --sync "$editor"
menu 1 Up                   # Edit > Replace...
glance '^Find and Replace Text$' replace-text "the replace dialog"
xdotool windowfocus --sync "$editor"
menu 3 Up Up                # Insert > Table...
glance '^Insert Table$' insert-table "the insert table dialog"
xdotool windowfocus --sync "$editor"
menu 6                      # Tools > Check Spelling...
glance '^Spell Checker$' spell-checker "the spell checker"
xdotool windowfocus --sync "$editor"
menu 2 Up Up                # View > Web Pages
sleep 1
capture "$editor" document-editor-web-pages-opening
xdotool mousemove --window "$editor" 618 298 click 1 # the web pages' Add
glance '^Add URL$' add-url "the add URL dialog"
xdotool windowfocus --sync "$editor"
menu 2 Up Up                # View > Web Pages, off again
menu 2 Up                   # View > Revision History
sleep 1
capture "$editor" document-editor-revisions-opening
menu 2 Up                   # View > Revision History, off again

# A deleted document's revision, from the restore wizard: the document's row, then its revision.
xdotool windowfocus --sync "$console"
menu 3                      # Tools > Restore Document...
wizard=$(window '^Restore Document Wizard' "the restore wizard")
xdotool windowfocus --sync "$wizard" key alt+n # Next
sleep 2
xdotool mousemove --window "$wizard" 130 245 click 1 # the deleted document: Old draft
sleep 2
xdotool mousemove --window "$wizard" 520 222 click --repeat 2 1 # its revision
glance "^Document 'Old draft'" document-revision "the revision dialog"
dismiss "$wizard"

# The console's picture directories, and the options of a web browser of its own.
xdotool windowfocus --sync "$console"
menu 1 Down                 # Edit > Picture Directories...
glance '^Picture Directories$' picture-directories "the picture directories"
xdotool windowfocus --sync "$console"
shown=$(xdotool search --onlyvisible --name . | sort)
menu 0 Down Right Down Down Down # File > New > Web Browser
web=$(new_window "a second web browser" ' \[localhost\]$')
xdotool windowfocus --sync "$web"
menu 3                      # Tools > Options...
glance '^Web Browser Options$' web-browser-options "the web browser options"

# The message editor's document selection, and the rename of the message folder Archive.
composer=$(window 'Fitting' "the message editor")
xdotool windowraise "$composer"
xdotool mousemove --window "$composer" 615 52 click 1 # Add Document
glance '^Select Documents$' select-documents "the select documents dialog"
xdotool windowraise "$messages"
xdotool mousemove --window "$messages" 90 91 click 1 # the side pane's second row: Archive
sleep 2
xdotool mousemove --window "$messages" 179 42 click 1 # Edit Message Folder
glance '^Edit Message Folder$' rename-message-folder "the message folder's rename"

# The keys that bob grants alice. Her key to his notes asks for its passcode on the pad, whose
# buttons are clicked (the demo's PASSCODE, 2468); the document then opens. Her key to his folder
# Projects opens a document browser of its own, whose search (an untitled dialog) finds the
# documents of that folder that she holds keys to.
keys=$(window '^My Document Keyring' "the document keys")
xdotool windowraise "$keys"
xdotool windowfocus --sync "$keys"
xdotool type --delay 30 'Notes of Bob'
menu 0                      # File > Open
dialog=$(opened '^Set Passcode$' passcode-pad "the passcode pad")
for button in 137:57 50:93 223:93 137:129 50:165; do # 2, 4, 6, 8 and Enter, clicked
  xdotool mousemove --window "$dialog" "${button%:*}" "${button#*:}" click 1
  sleep 0.3
done
window '^Notes of Bob' "the document editor on bob's notes" >/dev/null
keys=$(window '^My Folder Keyring' "the folder keys")
xdotool windowraise "$keys"
xdotool windowfocus --sync "$keys"
xdotool type --delay 30 Projects
shown=$(xdotool search --onlyvisible --classname . | sort)
menu 0                      # File > Open
keyed=$(new_window "the document browser of bob's Projects")
sleep 2
shown=$(xdotool search --onlyvisible --classname . | sort)
xdotool mousemove --window "$keyed" 301 42 click 1 # Search
dialog=$(new_window "the folder key's document search")
sleep 1
xdotool mousemove --window "$dialog" 480 120 click 1 # the criterion's text: Document name Equal
sleep 0.5
xdotool type --delay 30 'Notes of Bob'
xdotool mousemove --window "$dialog" 589 492 click 1 # Search
sleep 2
capture "$dialog" folder-key-document-search-opening

echo "screenshots.sh: wrote $(cd "$out" && echo *.png) in docs/screenshots"
