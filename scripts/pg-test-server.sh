#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests.
#
#   pg-test-server.sh start DIR   creates a cluster in DIR (an empty folder),
#                                 starts it on 127.0.0.1 on a free port and
#                                 writes DIR/env.sh with the connection settings
#   pg-test-server.sh stop DIR    stops it (the folder is left to the caller)
#
# With TREVOLK_PG_DURAVEL=1 the server flushes every commit to disk as a real
# one does (for bench_compartilhado); otherwise it skips the flushes.
#
# DIR/env.sh exports TREVOLK_PG_HOST, TREVOLK_PG_PORT, TREVOLK_PG_USER and
# PGPASSWORD (read by libpq, so no test passes the password around). The
# server listens only on the loopback interface and on a socket inside DIR.
# PostgreSQL refuses to run as root: as root the cluster belongs to the
# "postgres" account of the Debian package.
set -euo pipefail

acao="${1:-}"
pasta="${2:-}"
if [ -z "$acao" ] || [ -z "$pasta" ]; then
  echo "uso: $0 start|stop PASTA" >&2
  exit 2
fi
pasta="$(cd "$pasta" && pwd)"

bin=""
for d in /usr/lib/postgresql/*/bin; do
  [ -x "$d/pg_ctl" ] && bin="$d"
done
if [ -z "$bin" ] && command -v pg_ctl >/dev/null; then
  bin="$(dirname "$(command -v pg_ctl)")"
fi
if [ -z "$bin" ]; then
  echo "PostgreSQL não encontrado (pacote Debian postgresql): rode scripts/deps.sh" >&2
  exit 1
fi

como() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$acao" in
start)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$pasta"
  fi
  chmod 700 "$pasta"
  senha="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  usuario=trevolk_teste
  (umask 077 && printf '%s\n' "$senha" >"$pasta/senha")
  [ "$(id -u)" -eq 0 ] && chown postgres: "$pasta/senha"
  como "$bin/initdb" -D "$pasta/dados" -U "$usuario" --pwfile="$pasta/senha" \
    -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$pasta/initdb.log" 2>&1 || {
    cat "$pasta/initdb.log" >&2
    exit 1
  }
  rm -f "$pasta/senha"
  cat >>"$pasta/dados/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$pasta'
max_connections = 200
shared_buffers = 32MB
# The workstations' zone is set by each connection; UTC here shows it.
timezone = 'UTC'
EOF
  # Durability is not what the tests check: skip the flushes, unless a
  # measurement asks for a server that commits like a real one
  # (TREVOLK_PG_DURAVEL=1, for the bench).
  if [ "${TREVOLK_PG_DURAVEL:-0}" != 1 ]; then
    printf '%s\n' "fsync = off" "synchronous_commit = off" "full_page_writes = off" >>"$pasta/dados/postgresql.conf"
  fi
  iniciado=0
  for _ in 1 2 3 4 5 6 7 8; do
    porta=$((20000 + RANDOM % 30000))
    # A port someone answers on is taken.
    if (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; then
      continue
    fi
    if como "$bin/pg_ctl" -D "$pasta/dados" -l "$pasta/servidor.log" -o "-p $porta" -w -t 60 start >/dev/null; then
      iniciado=1
      break
    fi
  done
  if [ "$iniciado" -ne 1 ]; then
    echo "O PostgreSQL de teste não iniciou:" >&2
    tail -n 20 "$pasta/servidor.log" >&2 || true
    exit 1
  fi
  cat >"$pasta/env.sh" <<EOF
export TREVOLK_PG_HOST=127.0.0.1
export TREVOLK_PG_PORT=$porta
export TREVOLK_PG_USER=$usuario
export PGPASSWORD=$senha
EOF
  chmod 600 "$pasta/env.sh"
  echo "PostgreSQL de teste em 127.0.0.1:$porta ($pasta)"
  ;;
stop)
  if [ -f "$pasta/dados/postmaster.pid" ]; then
    como "$bin/pg_ctl" -D "$pasta/dados" -m immediate -w stop >/dev/null || true
  fi
  ;;
*)
  echo "uso: $0 start|stop PASTA" >&2
  exit 2
  ;;
esac
