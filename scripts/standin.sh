# The stand-in server's state folder, demo database and process, shared by the scripts that
# run it (sourced, not run). Every function takes the state folder first.

standin_python=/usr/bin/python3
standin_devserver=$(cd "$(dirname "${BASH_SOURCE[0]}")/../devserver" && pwd)

# Makes the state folder (mode 0700) and, once per folder, the digest suffixes that client
# and server share, in STATE/client-settings.ini.
standin_prepare() {
  local state=$1
  mkdir -p "$state"
  chmod 700 "$state"
  local shared=$state/client-settings.ini
  if [[ ! -s $shared ]]; then
    local password_suffix user_name_suffix
    password_suffix=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n' | tr 'a-f' 'A-F')
    user_name_suffix=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n' | tr 'a-f' 'A-F')
    (umask 077 && printf '[Security]\nPasswordDigestSuffix=%s\nUserNameDigestSuffix=%s\n' "$password_suffix" \
      "$user_name_suffix" >"$shared")
  fi
}

# standin_demo STATE USER...: makes the demo database with these users. Each gets a generated
# password, handed to the demo maker inside one process (never on a command line); only its
# verifier is stored. Prints one line "NAME PASSWORD" per user on standard output, and
# nothing else; fails, leaving no database, when the database cannot be made.
standin_demo() {
  local state=$1
  shift
  local shared=$state/client-settings.ini
  if ! PYTHONPATH=$standin_devserver "$standin_python" -m standin.demousers "$state" "$shared" "$@"; then
    rm -f "$state/server.sqlite3" "$state/server.sqlite3-wal" "$state/server.sqlite3-shm"
    echo "${0##*/}: the demo database could not be made" >&2
    return 1
  fi
}

# Starts the server on loopback (stopping one already running for STATE) and waits until it
# is ready; STATE/ready.json then names its ports.
standin_start() {
  "$standin_python" "$standin_devserver/fixture.py" start --state-dir "$1" --client-settings "$1/client-settings.ini" \
    >/dev/null
}

# Stops the server of STATE; harmless when none runs.
standin_stop() {
  "$standin_python" "$standin_devserver/fixture.py" stop --state-dir "$1" >/dev/null 2>&1 || true
}

# Prints the main port of the running server of STATE.
standin_port() {
  PYTHONPATH=$standin_devserver "$standin_python" -m standin.control "$1/ready.json" port
}

# standin_control STATE COMMAND: sends one command line to the control port of the running
# server of STATE and prints the answer; fails unless the answer is "ok ...". (The command
# stands on this process's command line: give no password through it.)
standin_control() {
  PYTHONPATH=$standin_devserver "$standin_python" -m standin.control "$1/ready.json" send "$2"
}
