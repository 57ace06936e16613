#!/bin/sh
# A private CUPS daemon for tests: its own configuration, spool and socket in DIR,
# raw queues whose device is a capture backend writing each job to DIR/capture/.
#
#   private-cupsd.sh start DIR            start cupsd (as root) and wait until it answers
#   private-cupsd.sh stop DIR             stop the daemon started in DIR
#   private-cupsd.sh add-queue DIR NAME [--default] [--hold] [--no-cancel] [--info TEXT] [--model TEXT] [--uri URI]
#                                          --no-cancel: the queue refuses to cancel jobs (policy "nocancel")
#                                          --refuse-documents: jobs are created, their documents refused (policy "nodocs")
#   private-cupsd.sh submit DIR NAME FILE [--hold] [--title TEXT]   prints the job id
#   private-cupsd.sh env DIR              prints CUPS_SERVER=...
#
# Clients reach it with CUPS_SERVER=DIR/cups.sock.
set -eu

die() { echo "private-cupsd: $*" >&2; exit 1; }

[ $# -ge 2 ] || die "usage: $0 start|stop|add-queue|submit|env DIR ..."
cmd=$1
dir=$2
shift 2
sock="$dir/cups.sock"

answers() { lpstat -h "$sock" -r 2>/dev/null | grep -q "scheduler is running"; }

start() {
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  sock="$dir/cups.sock"
  chmod 0755 "$dir"
  mkdir -p "$dir/etc/ppd" "$dir/etc/ssl" "$dir/spool/tmp" "$dir/cache" "$dir/state/certs" "$dir/log" \
           "$dir/capture" "$dir/serverbin/daemon" "$dir/serverbin/backend" "$dir/serverbin/filter" \
           "$dir/serverbin/notifier" "$dir/serverbin/driver"
  chown root:lp "$dir/spool" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/state/certs"
  chmod 0710 "$dir/spool"
  chmod 1770 "$dir/spool/tmp"
  chmod 0770 "$dir/cache"
  chmod 0755 "$dir/state"
  chmod 0711 "$dir/state/certs"
  chmod 0777 "$dir/capture"
  sysbin=/usr/lib/cups
  ln -sf "$sysbin/daemon/cups-exec" "$dir/serverbin/daemon/cups-exec"
  for f in "$sysbin"/daemon/cups-deviced "$sysbin"/daemon/cups-driverd; do
    [ -e "$f" ] && ln -sf "$f" "$dir/serverbin/daemon/"
  done
  if [ -d "$sysbin/filter" ]; then
    for f in "$sysbin"/filter/*; do [ -e "$f" ] && ln -sf "$f" "$dir/serverbin/filter/"; done
  fi

  # The capture backend: argv[6] or standard input into DIR/capture/QUEUE-JOBID, written
  # under a temporary name first so a reader never sees half a job.
  cat > "$dir/serverbin/backend/capture" <<BACKEND
#!/bin/sh
[ \$# -eq 0 ] && { echo 'direct capture "Unknown" "Capture printer"'; exit 0; }
out="$dir/capture/\${PRINTER:-unknown}-\$1"
# A device URI mentioning "block" holds the job in processing while DIR/capture/.block exists.
case "\${DEVICE_URI:-}" in *block*)
  n=0; while [ -e "$dir/capture/.block" ] && [ \$n -lt 600 ]; do sleep 0.1; n=\$((n + 1)); done ;;
esac
if [ \$# -ge 6 ]; then cat "\$6" > "\$out.part"; else cat > "\$out.part"; fi || exit 1
mv "\$out.part" "\$out"
exit 0
BACKEND
  # 0700: cupsd runs a backend that others cannot execute as root.
  chmod 0700 "$dir/serverbin/backend/capture"

  cat > "$dir/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/serverbin
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/etc/printcap
FileDevice No
CONF

  cat > "$dir/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
MaxJobs 0
PreserveJobHistory No
JobRetryLimit 0
ErrorPolicy stop-printer
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy nocancel>
  JobPrivateAccess all
  JobPrivateValues none
  <Limit Cancel-Job Cancel-Jobs Cancel-My-Jobs Purge-Jobs>
    AuthType Default
    Require user tarvik-nobody
    Order deny,allow
    Allow all
  </Limit>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
<Policy nodocs>
  JobPrivateAccess all
  JobPrivateValues none
  <Limit Send-Document Print-Job>
    AuthType Default
    Require user tarvik-nobody
    Order deny,allow
    Allow all
  </Limit>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF

  [ -e "$dir/daemon.pid" ] && die "a daemon already runs in $dir"
  rm -f "$sock"
  # Own session, output to the error log: the caller's pipes close when this script ends.
  setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
    </dev/null >>"$dir/log/cupsd.out" 2>&1 &
  echo $! > "$dir/daemon.pid"

  i=0
  until answers; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$(cat "$dir/daemon.pid")" 2>/dev/null; then
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
      stop
      die "cupsd did not start"
    fi
    sleep 0.1
  done
}

stop() {
  [ -f "$dir/daemon.pid" ] || return 0
  pid=$(cat "$dir/daemon.pid")
  if kill "$pid" 2>/dev/null; then
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do i=$((i + 1)); sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/daemon.pid"
}

add_queue() {
  [ $# -ge 1 ] || die "add-queue needs a queue name"
  name=$1
  shift
  default=no hold=no nocancel=no nodocs=no info= model= uri=
  while [ $# -gt 0 ]; do
    case $1 in
      --default) default=yes ;;
      --hold) hold=yes ;;
      --no-cancel) nocancel=yes ;;
      --refuse-documents) nodocs=yes ;;
      --info) info=$2; shift ;;
      --model) model=$2; shift ;;
      --uri) uri=$2; shift ;;
      *) die "unknown option $1" ;;
    esac
    shift
  done
  [ -n "$uri" ] || uri="capture:/$name"
  set -- -h "$sock" -p "$name" -E -v "$uri"
  [ -n "$info" ] && set -- "$@" -D "$info"
  [ $nocancel = yes ] && set -- "$@" -o printer-op-policy=nocancel
  [ $nodocs = yes ] && set -- "$@" -o printer-op-policy=nodocs
  if [ -n "$model" ]; then
    # A PPD with no filters: raw documents still go straight to the backend.
    ppd="$dir/$name.ppd"
    cat > "$ppd" <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "CAPTURE.PPD"
*Manufacturer: "Capture"
*Product: "(Capture)"
*ModelName: "$model"
*ShortNickName: "$model"
*NickName: "$model"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: Label
*PageSize Label/Label: "<</PageSize[288 216]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: Label
*ImageableArea Label/Label: "0 0 288 216"
*DefaultPaperDimension: Label
*PaperDimension Label/Label: "288 216"
PPD
    set -- "$@" -P "$ppd"
  fi
  lpadmin "$@" 2>"$dir/lpadmin.err" || { cat "$dir/lpadmin.err" >&2; die "lpadmin failed for $name"; }
  [ $default = yes ] && lpadmin -h "$sock" -d "$name" 2>>"$dir/lpadmin.err"
  # A disabled queue keeps every job pending: the "stuck jobs" of the tests.
  [ $hold = yes ] && cupsdisable -h "$sock" "$name"
  return 0
}

submit() {
  [ $# -ge 2 ] || die "submit needs a queue name and a file"
  name=$1 file=$2
  shift 2
  hold= title=
  while [ $# -gt 0 ]; do
    case $1 in
      --hold) hold=yes ;;
      --title) title=$2; shift ;;
      *) die "unknown option $1" ;;
    esac
    shift
  done
  set -- -h "$sock" -d "$name" -o raw
  [ -n "$hold" ] && set -- "$@" -H hold
  [ -n "$title" ] && set -- "$@" -t "$title"
  out=$(lp "$@" -- "$file") || die "lp failed for $name"
  # "request id is NAME-42 (1 file(s))"
  id=${out#*request id is }
  id=${id%% *}
  echo "${id##*-}"
}

case $cmd in
  start) start ;;
  stop) stop ;;
  add-queue) add_queue "$@" ;;
  submit) submit "$@" ;;
  env) echo "CUPS_SERVER=$sock" ;;
  *) die "unknown command $cmd" ;;
esac
