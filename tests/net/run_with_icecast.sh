#!/bin/sh
# Starts a real Icecast2 server on 127.0.0.1 with two mounts fed by ffmpeg
# (/test.mp3 from an MP3 tone, /test.ogg Vorbis from a sine), runs the test
# program with QUENDRA_ICECAST_PORT and QUENDRA_ICECAST_PASSWORD, stops
# everything. When the server cannot start, the program runs with
# QUENDRA_ICECAST_SKIP naming the reason. Usage: script PROGRAM [ARGS...]
dir=$(mktemp -d)
chmod 755 "$dir"
pids=""
trap 'for p in $pids; do kill $p 2>/dev/null; done; rm -rf "$dir"' EXIT INT TERM
password=quendra
program=$1
shift

run_skipped() {
    QUENDRA_ICECAST_SKIP="$1"
    export QUENDRA_ICECAST_SKIP
    "$program" "$@"
    exit $?
}

command -v icecast2 >/dev/null || run_skipped "icecast2 is not installed"
command -v ffmpeg >/dev/null || run_skipped "ffmpeg is not installed"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# icecast2 refuses to run as root unless it changes owner; its log folder must then be its user's.
owner=""
if [ "$(id -u)" -eq 0 ] && id icecast2 >/dev/null 2>&1; then
    owner="<changeowner><user>icecast2</user><group>$(id -gn icecast2)</group></changeowner>"
    mkdir -p "$dir/log" && chown icecast2 "$dir/log"
else
    mkdir -p "$dir/log"
fi
cat > "$dir/icecast.xml" <<XML
<icecast>
  <limits><clients>20</clients><sources>4</sources><burst-on-connect>1</burst-on-connect></limits>
  <authentication>
    <source-password>$password</source-password>
    <admin-user>admin</admin-user><admin-password>$password</admin-password>
  </authentication>
  <hostname>127.0.0.1</hostname>
  <listen-socket><port>$port</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <paths>
    <basedir>/usr/share/icecast2</basedir>
    <logdir>$dir/log</logdir>
    <webroot>/usr/share/icecast2/web</webroot>
    <adminroot>/usr/share/icecast2/admin</adminroot>
  </paths>
  <logging><errorlog>error.log</errorlog><accesslog>access.log</accesslog><loglevel>2</loglevel></logging>
  <security><chroot>0</chroot>$owner</security>
</icecast>
XML
icecast2 -c "$dir/icecast.xml" >"$dir/icecast.out" 2>&1 &
pids="$!"

up() { python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; }
i=0
while ! up && [ $i -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
up || run_skipped "icecast2 did not start: $(head -c 300 "$dir/icecast.out" "$dir/log/error.log" 2>/dev/null | tr '\n' ' ')"

sox -q -n -r 44100 -c 2 -b 16 "$dir/tone.wav" synth 20 sine 440 vol 0.5
lame --quiet -b 128 "$dir/tone.wav" "$dir/tone.mp3"
ffmpeg -nostdin -loglevel error -re -stream_loop -1 -i "$dir/tone.mp3" -c:a copy -f mp3 \
    -content_type audio/mpeg -ice_name "Quendra MP3 Test" \
    "icecast://source:$password@127.0.0.1:$port/test.mp3" >"$dir/ffmpeg-mp3.out" 2>&1 &
pids="$pids $!"
ffmpeg -nostdin -loglevel error -re -f lavfi -i "sine=frequency=440:sample_rate=44100" -ac 2 \
    -c:a libvorbis -metadata title="Ogg Tone" -metadata artist="Sine" -f ogg -content_type application/ogg \
    -ice_name "Quendra Ogg Test" "icecast://source:$password@127.0.0.1:$port/test.ogg" >"$dir/ffmpeg-ogg.out" 2>&1 &
pids="$pids $!"

mounted() { curl -s -m 2 -u "admin:$password" "http://127.0.0.1:$port/admin/listmounts" | grep -o "mount=\"/test" | wc -l | tr -d " " ; }
i=0
while [ "$(mounted)" != 2 ] && [ $i -lt 75 ]; do sleep 0.2; i=$((i + 1)); done
[ "$(mounted)" = 2 ] || { cat "$dir"/ffmpeg-*.out "$dir"/log/error.log >&2; curl -s -u "admin:$password" "http://127.0.0.1:$port/admin/listmounts" >&2; echo "the ffmpeg sources did not reach icecast2" >&2; exit 1; }

QUENDRA_ICECAST_PORT=$port
QUENDRA_ICECAST_PASSWORD=$password
export QUENDRA_ICECAST_PORT QUENDRA_ICECAST_PASSWORD
"$program" "$@"
