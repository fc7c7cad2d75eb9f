# Sourced by bench/key_latency.sh and bench/key_profile.sh: the keys typed
# into the calculator and the key floor, as bench/keywatch.c reads them.
# Both act on a key's release, Alt+H on its press. In Dec: a digit ("5",
# cleared after with Escape), "1 + 2 =" timed at "=" (Enter), and a switch to
# Hex with "12" shown (Alt+H; Alt+D and Escape after).

# calculator_program LABEL COMMAND [QUIET_MS]: the program line.
calculator_program() {
  echo "program|$1|${3:-}|6,2,473,21|exec $2"
  echo "init|$1|Alt+d"
}

# calculator_key LABEL KIND: the key line of one kind (digit, equals, type).
calculator_key() {
  case $2 in
  digit) echo "key|$1|digit|release||5|Escape" ;;
  equals) echo "key|$1|equals|release|1 KP_Add 2|Return|Escape" ;;
  type) echo "key|$1|type|press|1 2|Alt+h|Alt+d Escape" ;;
  esac
}

# The keysym timed in each kind, and whether from its press or its release.
calculator_timed_key() {
  case $1 in
  digit) echo "release 5" ;;
  equals) echo "release Return" ;;
  type) echo "press h" ;;
  esac
}
