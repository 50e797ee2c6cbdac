# browse ARGS...: headless Chromium without any network activity of its own,
# in a new empty profile under $work; its console messages go to standard
# error (--enable-logging). Sourced by the extra stages that look at a page.
browse() {
  local profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --disable-default-apps --disable-extensions --mute-audio --hide-scrollbars \
    --user-data-dir="$profile" --enable-logging=stderr --v=0 "$@" </dev/null
}
