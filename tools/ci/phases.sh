# Sourced: `phase NAME COMMAND...` runs the command and, when CARGOTOWN_PHASES names a file,
# adds a line "NAME<TAB>seconds<TAB>cores" to it (cores: what the phase could run on, nproc).
phase() {
  local name=$1 start=$EPOCHREALTIME status=0
  shift
  "$@" || status=$?
  if [ -n "${CARGOTOWN_PHASES:-}" ]; then
    awk -v n="$name" -v a="$start" -v b="$EPOCHREALTIME" -v c="$(nproc)" \
      'BEGIN { printf "%s\t%.1f\t%s\n", n, b - a, c }' >>"$CARGOTOWN_PHASES"
  fi
  return "$status"
}
