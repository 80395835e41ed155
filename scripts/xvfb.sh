# Sourced: start_xvfb DIR starts a virtual X display (its log in DIR), exports DISPLAY and sets
# $xvfb to its process, for the caller's exit trap to stop.
start_xvfb() {
  exec 3> "$1/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$1/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$1/display")"
}
