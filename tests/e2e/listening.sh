# Helpers of the end-to-end runs that listen, sourced after xsession.sh:
# a sound server of the run's own (PulseAudio, with one null sink and no
# sound card), the program's sound played into it as into a desktop's, and
# what the sink plays recorded from its monitor, 16-bit stereo at 44.1 kHz.
# The caller calls stop_listening on exit (before stop_session).

sound_server_pid=
recorder_pid=

# Starts the server and the recording, before the display (the server then
# looks for no desktop session bus); the program is then started as usual.
start_listening() {
  local pulse=$scratch/pulse
  mkdir -p "$pulse"
  printf 'autospawn = no\n' > "$pulse/client.conf"
  export PULSE_SERVER=unix:$pulse/native PULSE_CLIENTCONFIG=$pulse/client.conf
  export PULSE_RUNTIME_PATH=$pulse PULSE_STATE_PATH=$pulse
  # OpenAL Soft on the backend a desktop's sound goes through.
  export ALSOFT_DRIVERS=pulse
  env -u DISPLAY pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
    -L "module-null-sink sink_name=heard rate=44100 channels=2" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse/native" \
    --log-target=stderr > "$scratch/pulse.txt" 2>&1 &
  sound_server_pid=$!
  for _ in $(seq 1 50); do
    if pactl info > /dev/null 2>&1; then
      parec --device=heard.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
        > "$scratch/heard.raw" 2> "$scratch/parec.txt" &
      recorder_pid=$!
      return
    fi
    kill -0 "$sound_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$scratch/pulse.txt"
  fail "no sound server could be started"
}

# Where the recording is now, in frames: the moment of what the test does.
heard_frame() { echo $(($(stat -c %s "$scratch/heard.raw") / 4)); }

# Ends the recording and makes it a wave file, the name given.
finish_listening() {
  [[ -n "$recorder_pid" ]] && end_process "$recorder_pid"
  recorder_pid=
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$scratch/heard.raw" "$1"
}

stop_listening() {
  [[ -n "$recorder_pid" ]] && end_process "$recorder_pid"
  [[ -n "$sound_server_pid" ]] && end_process "$sound_server_pid"
  return 0
}
