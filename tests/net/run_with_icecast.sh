#!/bin/sh
# Starts a real Icecast2 server on 127.0.0.1 with three mounts fed by ffmpeg
# (/test.mp3 from an MP3 tone, /test.ogg Vorbis from a sine, /test.aac ADTS AAC from a
# 3 s loop whose decoding by ffmpeg is in QUENDRA_ICECAST_AAC_REFERENCE), runs the test
# program with QUENDRA_ICECAST_PORT and QUENDRA_ICECAST_PASSWORD, stops
# everything. When the server cannot start, the program runs with
# QUENDRA_ICECAST_SKIP naming the reason. The server also listens with TLS on
# QUENDRA_ICECAST_TLS_PORT, with a certificate of the test authority whose DER file
# (as a Windows path) is in QUENDRA_TEST_AUTHORITY. Usage: script PROGRAM [ARGS...]
dir=$(mktemp -d) && chmod 755 "$dir" && mkdir "$dir/log"
pids=""
trap 'kill $pids 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
QUENDRA_ICECAST_PASSWORD=quendra
export QUENDRA_ICECAST_PASSWORD QUENDRA_ICECAST_AAC_REFERENCE QUENDRA_ICECAST_PORT QUENDRA_ICECAST_SKIP QUENDRA_ICECAST_TLS_PORT QUENDRA_TEST_AUTHORITY
skip() { QUENDRA_ICECAST_SKIP=$1; shift; "$@"; exit $?; }
command -v icecast2 >/dev/null && command -v ffmpeg >/dev/null || skip "icecast2 or ffmpeg is not installed" "$@"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port) tls_port=$(free_port)
mkdir "$dir/certs" && sh "$(dirname "$0")/make_test_certs.sh" "$dir/certs" || skip "no test certificates" "$@"
cat "$dir/certs/good.crt" "$dir/certs/key.pem" >"$dir/icecast.pem"
base="http://127.0.0.1:$port" source="icecast://source:$QUENDRA_ICECAST_PASSWORD@127.0.0.1:$port"

# icecast2 refuses to run as root unless it changes owner; its log folder must then be its user's.
owner=""
if [ "$(id -u)" -eq 0 ] && id icecast2 >/dev/null 2>&1; then
    owner="<changeowner><user>icecast2</user><group>$(id -gn icecast2)</group></changeowner>"
    chown icecast2 "$dir/log" "$dir/icecast.pem"
fi
pw=$QUENDRA_ICECAST_PASSWORD share=/usr/share/icecast2
cat > "$dir/icecast.xml" <<XML
<icecast><hostname>127.0.0.1</hostname><listen-socket><port>$port</port><bind-address>127.0.0.1</bind-address></listen-socket>
<listen-socket><port>$tls_port</port><bind-address>127.0.0.1</bind-address><ssl>1</ssl></listen-socket>
<authentication><source-password>$pw</source-password><admin-user>admin</admin-user><admin-password>$pw</admin-password></authentication>
<paths><ssl-certificate>$dir/icecast.pem</ssl-certificate><basedir>$share</basedir><logdir>$dir/log</logdir><webroot>$share/web</webroot><adminroot>$share/admin</adminroot></paths>
<logging><errorlog>error.log</errorlog><accesslog>access.log</accesslog><loglevel>2</loglevel></logging>
<security><chroot>0</chroot>$owner</security></icecast>
XML
icecast2 -c "$dir/icecast.xml" >"$dir/icecast.out" 2>&1 &
pids="$!"
i=0; until curl -s -o /dev/null -m 1 "$base/" || [ $i -ge 50 ]; do sleep 0.2; i=$((i + 1)); done
[ $i -lt 50 ] || skip "icecast2 did not start: $(cat "$dir/icecast.out" "$dir/log/error.log" 2>/dev/null | head -c 300 | tr '\n' ' ')" "$@"

sox -q -n -r 44100 -c 2 -b 16 "$dir/tone.wav" synth 20 sine 440 vol 0.5
lame --quiet -b 128 "$dir/tone.wav" "$dir/tone.mp3"
ffmpeg -nostdin -loglevel error -re -stream_loop -1 -i "$dir/tone.mp3" -c:a copy -f mp3 -content_type audio/mpeg \
    -ice_name "Quendra MP3 Test" "$source/test.mp3" >"$dir/ffmpeg-mp3.out" 2>&1 &
pids="$pids $!"
ffmpeg -nostdin -loglevel error -re -f lavfi -i "sine=frequency=440:sample_rate=44100" -ac 2 -c:a libvorbis \
    -metadata title="Ogg Tone" -metadata artist="Sine" -f ogg -content_type application/ogg \
    -ice_name "Quendra Ogg Test" "$source/test.ogg" >"$dir/ffmpeg-ogg.out" 2>&1 &
pids="$pids $!"
# ADTS AAC radio from a 3 s loop (a sweep on the left, 440 Hz on the right: no two moments alike),
# and ffmpeg's decoding of three loops in a row, which holds every seam the listener hears.
ffmpeg -nostdin -loglevel error -f lavfi -i "aevalsrc=0.4*sin(2*PI*(300+200*t)*t)|0.4*sin(2*PI*440*t):s=44100:d=3" \
    -c:a aac -b:a 160k -f adts "$dir/loop.aac"
cat "$dir/loop.aac" "$dir/loop.aac" "$dir/loop.aac" >"$dir/loop3.aac"
ffmpeg -nostdin -loglevel error -i "$dir/loop3.aac" -f s16le -acodec pcm_s16le "$dir/loop3.s16"
ffmpeg -nostdin -loglevel error -re -stream_loop -1 -i "$dir/loop.aac" -c:a copy -f adts -content_type audio/aac \
    -ice_name "Quendra AAC Test" "$source/test.aac" >"$dir/ffmpeg-aac.out" 2>&1 &
pids="$pids $!"
mounts() { curl -s -m 2 -u "admin:$pw" "$base/admin/listmounts" | grep -o "mount=\"/test" | wc -l | tr -d " "; }
i=0; until [ "$(mounts)" = 3 ] || [ $i -ge 75 ]; do sleep 0.2; i=$((i + 1)); done
[ $i -lt 75 ] || { cat "$dir"/ffmpeg-*.out "$dir/log/error.log" >&2; echo "the ffmpeg sources did not reach icecast2" >&2; exit 1; }
curl -s -o /dev/null -u "admin:$pw" "$base/admin/metadata?mount=/test.aac&mode=updinfo&song=Quendra%20-%20AAC%20Tone"
QUENDRA_ICECAST_AAC_REFERENCE=$(printf 'Z:%s' "$dir/loop3.s16" | tr '/' '\\')  # only Windows programs read it
QUENDRA_ICECAST_PORT=$port QUENDRA_ICECAST_TLS_PORT=$tls_port
QUENDRA_TEST_AUTHORITY=$(printf 'Z:%s' "$dir/certs/ca.der" | tr '/' '\\')
"$@"
